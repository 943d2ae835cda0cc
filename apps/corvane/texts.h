#pragma once
// What the back office's main window says, one constant per text. A "%1" stands where the name
// of an operation goes (QString::arg).

namespace corvane {

// A module button whose right the operator lacks, or whose window needs a warehouse there is none of.
inline constexpr char16_t kNoRightOrWarehouse[] = u"您没有权限进行%1！\r\n\r\n或者没有可用的仓库。";
inline constexpr char16_t kExitQuestion[] = u"是否要退出系统？";

}  // namespace corvane
