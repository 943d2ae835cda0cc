/*
 * Holds the statistics windows' message texts as UTF-16 literals, some with line breaks inside
 * them, and takes the administrator message over from the common texts.
 */
#pragma once
// The statistics' own messages, one constant each.

#include "common/texts.h"

namespace statistics::texts {

inline constexpr char16_t kUncheckInDetailOnly[] = u"取消审核操作只能在“明细表”进行。";
inline constexpr char16_t kSyncInDetailOnly[] = u"价格同步作只能在“明细表”进行。";
using common::kAdministratorOnly;
inline constexpr char16_t kPriceSyncQuestion[] = u"价格同步会修改数据，\r\n\r\n并且不可恢复。现在是否同步？";
inline constexpr char16_t kDifferenceCheckQuestion[] = u"金额核对会修改数据，\r\n\r\n并且不可恢复。现在是否核对？";
inline constexpr char16_t kPriceSyncDone[] = u"单价同步完成！";

}  // namespace statistics::texts
