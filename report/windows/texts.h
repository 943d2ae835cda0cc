#pragma once
// The texts the report windows show.

namespace report {

inline constexpr char16_t kDesignerSaveQuestion[] = u"报表模板已修改，是否保存？";
inline constexpr char16_t kDesignerNotTemplate[] = u"报表模板文件不能打开：";

}  // namespace report
