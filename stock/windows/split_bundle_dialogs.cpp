/*
 * Sets up the dialogs through which lines come onto a split or bundle document and are changed
 * there, and the query dialog that narrows the approved lists. What differs between the two kinds
 * is decided by one flag taken from the document kind, so a single layout function serves both.
 * The picker is handed a callback that ends in editConversionLine, so a line opened from the
 * picker and one opened from a list go through the same line dialog. The picker and the line
 * dialog run modally inside their function and hand back what was written, with nothing kept
 * between calls.
 */
#include "stock/windows/split_bundle_dialogs.h"

#include "common/lookups.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/moving_average.h"
#include "stock/opening_stock.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "ui/documents/line_grid.h"
#include "stock/windows/stock_query_dialogs.h"
#include "stock/windows/window_parts.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

using namespace common::documents;
using ui::ColumnFormat;

namespace {

// The flag also picks the price column: a bundle's components are taken out of a warehouse, so
// their list shows the stock cost kc_cbj, while split targets show the reference purchase price
// g_jj.
ui::PickerLayout pickerLayout(bool bundle)
{
    const QList<LineGridColumn> goods = {
        textColumn("g_sn", "商品编号"),
        textColumn("g_name", "商品名称"),
        textColumn("dw_name", "单位"),
        textColumn("gg_name", "规格型号"),
        bundle ? costColumn("kc_cbj", "成本价") : costColumn("g_jj", "参考进价"),
        {QStringLiteral("kc_sl"), QStringLiteral("库存数"), ColumnFormat::Qty},
        textColumn("g_sccs", "生产厂商")};
    ui::PickerLayout l = ui::goodsPickerLayout(
        {.objectName = bundle ? QStringLiteral("TF_Cfkb_Add2") : QStringLiteral("TF_Cfkb_Add"),
         .caption = bundle ? QStringLiteral("增加商品(捆绑商品)") : QStringLiteral("增加商品(拆分商品)"),
         .goods = goods,
         .narrowScratchWidth = bundle ? 500 : 494});
    // The rows are in the base unit, and the warehouse's name comes with the row's warehouse.
    using enum ui::LineField;
    // c builds its columns from the line shape of kConversionScratch, so a change of that shape
    // carries over to them. The three name columns are spelled out by hand.
    const ui::LineShapeColumns c(kConversionScratch.line);
    l.scratchColumns = {textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"), c(Price, "单价"),
                        c(Qty, "数量"), c(Total, "总金额"), textColumn("ck_name", bundle ? "出库仓库" : "入库仓库"),
                        c(BatchNo, "生产批号"), c(Produced, "生产日期"), c(Expiry, "有效期至"),
                        c(SterileNo, "灭菌批号")};
    l.closedDatasets = {QStringLiteral("Q_GoodsJh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    return l;
}

}  // namespace

// ---- the pickers and the line dialog ----------------------------------------------------------

ui::LineDialogLayout conversionLineLayout(const DocKind& kind)
{
    const bool bundle = isBundle(kind.stored());
    ui::LineDialogLayout l;
    l.objectName = bundle ? QStringLiteral("TF_Cfkb_Sele2") : QStringLiteral("TF_Cfkb_Sele");
    l.caption = bundle ? QStringLiteral("商品信息(商品捆绑)") : QStringLiteral("商品信息(商品拆分)");
    l.qtyLabel = bundle ? QStringLiteral("捆绑数量") : QStringLiteral("数量");
    l.money = ui::LineMoneyInputs::PriceOnly;
    l.priceLabel = bundle ? QStringLiteral("捆绑成本") : QStringLiteral("拆分成本");
    // The right is read from the state handed to the function, not captured here, so a layout
    // built earlier still follows the operator's current right.
    l.priceShown = [](const common::RunState& s) { return s.canSeeCostPrice; };
    l.unit = false;
    // A component's batch comes from the list only.
    l.batchNo = bundle ? ui::InputUse::Shown : ui::InputUse::Typed;
    l.batchNoLength = 64;
    l.remark = ui::InputUse::Hidden;
    l.proposalFillsExpiry = true;
    // Only a split asks for a warehouse per line, because each target can go into a different one.
    // A bundle's line dialog has no such box.
    if (!bundle)
        l.inputs = {{.name = QStringLiteral("warehouse"), .caption = QStringLiteral("入库仓库"),
                     .type = ui::LineInput::Type::Choice, .objectName = QStringLiteral("comCk")}};
    l.batchTab = QStringLiteral("商品批次信息");
    l.batchDataset = QStringLiteral("Q_Tkcpc");
    l.width = 900;
    l.height = 520;
    return l;
}

// The result of exec is not looked at: written() alone tells whether a line was stored, and it is
// empty when the dialog was left.
std::optional<LineWritten> editConversionLine(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                                              const DocKind& kind, const LineRequest& request, QWidget* parent)
{
    ui::LineDialog dialog(dm, state, host, conversionLineRules(), conversionLineLayout(kind), request, parent);
    dialog.exec();
    return dialog.written();
}

std::optional<TransferOutcome> pickConversionLines(db::TF_DataModule& dm, common::RunState& state,
                                                   const DocumentHost& host, DocTarget target, const DocKind& kind,
                                                   const QString& excluded, double coefficient, double lineCoefficient,
                                                   QWidget* parent)
{
    const bool bundle = isBundle(kind.stored());
    // The picker takes the variant by reference, so the variant is declared first and destroyed
    // last. The first branch names the base pointer type outright, because the two make_unique
    // results have no common type of their own.
    const std::unique_ptr<PickerVariant> variant =
        bundle ? std::unique_ptr<PickerVariant>(std::make_unique<BundleComponentVariant>(excluded))
               : std::make_unique<SplitTargetVariant>(excluded, coefficient);
    // The callback holds kind by reference, which is enough because the picker does not outlive
    // this call.
    ui::GoodsPicker picker(dm, state, host, target, *variant, pickerLayout(bundle), parent,
                           [&kind, lineCoefficient](db::TF_DataModule& d, common::RunState& s, QWidget* over,
                                                    const DocumentHost& window, const LineRequest& r) {
                               // The request arrives const, so a copy carries the proposed
                               // quantity. With coefficient 0 and lineCoefficient 12, the split
                               // variant gets 0 while a line dialog opened from the picker
                               // proposes 12.
                               LineRequest request = r;
                               request.proposedQty = lineCoefficient;
                               return editConversionLine(d, s, window, kind, request, over);
                           });
    picker.exec();
    return picker.outcome();
}

// ---- the advanced query ----------------------------------------------------------------------

TF_Cfkb_Cx::TF_Cfkb_Cx(db::TF_DataModule& dm, common::RunState& state, bool bundle, QWidget* parent)
    : QDialog(parent), comCk(new QComboBox(this)), comUser(new QComboBox(this))
{
    setObjectName(QStringLiteral("TF_Cfkb_Cx"));
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    ui::fillStockWarehouses(comCk, dm, state, true, false);
    fillStockHandlers(comUser, dm, state);
    auto* form = new QFormLayout;
    form->addRow(bundle ? QStringLiteral("捆绑仓库：") : QStringLiteral("拆分仓库："), comCk);
    form->addRow(QStringLiteral("经 办 人："), comUser);
    QPushButton* ok = ui::namedButton(this, "btnOk", QStringLiteral("确定(F5)"));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(ui::dialogButtonRow({ok, exit}));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyFormFont(this, state.formFontSize);
    // The preview object is a child of the dialog and is deleted with it. The main key goes
    // through the button's click, so keyboard and mouse take one path.
    new ui::KeyPreview(this, [this, ok](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [ok] { ok->click(); }); });
}

}  // namespace stock
