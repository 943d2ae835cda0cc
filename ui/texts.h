#pragma once
// What the shared widgets say: the message service's titles, the document windows' questions
// and hints, the grids' notes; one constant per text. A text the logic of the document entry
// says as well is common::documents', named here.

#include "common/documents/texts.h"

namespace ui {

// The message service.
inline constexpr char16_t kNoticeTitle[] = u"系统提示";
inline constexpr char16_t kConfirmTitle[] = u"信息提醒";
inline constexpr const auto& kSaveQuestion = common::documents::kUnsavedDocumentQuestion;

// Grids: a busy database, reading in the background, a stored layout.
inline constexpr char16_t kDatabaseBusy[] = u"数据库正忙，请稍候…";
// How far a grid's reading in the background is.
inline constexpr char16_t kRowsRead[] = u"已读取 %1 行…";
inline constexpr char16_t kLayoutSaved[] = u"布局调整成功！";

// The document windows.
inline constexpr const auto& kDeleteLineQuestion = common::documents::kDeleteRowQuestion;
inline constexpr const auto& kDeleteDocumentQuestion = common::documents::kDeletePendingQuestion;
// Before the approval dialog opens, when the selected document could not be read into it.
inline constexpr char16_t kApprovalUnreadable[] = u"无法读取所选单据，未做审核：";
// When a picker closes with rows on its scratch list, where the kind words it no other way.
using common::documents::kPickerCloseQuestion;
using common::documents::kNoHandlerRefusal;
using common::documents::kApprovedNoModify;

// The hint of the party box of the trading kinds.
inline constexpr char16_t kPartySearchHint[] = u"输入编号,名称,拼音简码,联系电话,联系地址进行查询";
// The hint of a goods search box, in the pickers and the goods list alike.
inline constexpr char16_t kGoodsSearchHint[] = u"可以输入商品编号、商品名称、名称简码进行查询";

}  // namespace ui
