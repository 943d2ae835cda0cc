#pragma once
// The statistics' own messages, one constant each.

namespace statistics::texts {

inline constexpr char16_t kUncheckInDetailOnly[] = u"取消审核操作只能在“明细表”进行。";
inline constexpr char16_t kSyncInDetailOnly[] = u"价格同步作只能在“明细表”进行。";

}  // namespace statistics::texts
