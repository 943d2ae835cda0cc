/*
 * Describes the customer lending window as data and wires up the finished window. Small column
 * helpers feed the entry grid, the pending page and the goods picker, and lendingLayout() gathers
 * these layouts with the line dialog into one EntryLayout. That layout is built before the
 * DocumentWindow base exists, so the functions producing it can use no window state. What needs
 * the window, such as printing the screen, previewing a stored lending and the query page with its
 * changing tab caption, is attached in the constructor body as lambdas that run later.
 */
#include "sales/windows/lending_window.h"

#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/printing/print_variables.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "sales/windows/lending_pages.h"
#include "sales/windows/sales_family.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/quantity_line_layout.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::LineGridColumn;
using ui::moneyColumn;
using ui::qtyColumn;
using ui::textColumn;

namespace {

// A lending's line columns from its line shape.
using enum ui::LineField;
// Columns are asked for by role (Qty, BatchNo) or by extra name ("rent"), and kJH.line supplies
// the database fields. The grids thus follow the stored line shape without repeating its field
// names.
const ui::LineShapeColumns kLines(kJH.line);

// The goods as the entry and pending grids begin them.
QList<LineGridColumn> goodsColumns()
{
    return {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
            textColumn("gg_name", "规格型号")};
}

// What is lent: the quantity, the rent and deposit and the account they are paid into.
QList<LineGridColumn> lentColumns()
{
    // The names "rent", "deposit" and "account" must match the extras of kJH.line. The line dialog
    // uses the same three names for its inputs, so renaming one means changing both places.
    const ui::LineShapeColumns& c = kLines;
    return {c(Qty, "数量"), c.extra("rent", "租金", ColumnFormat::Amount),
            c.extra("deposit", "押金", ColumnFormat::Amount, ui::ColumnShow::Always, true), c.extra("account", "收款账户")};
}

// The maker and the batch, as both grids end.
QList<LineGridColumn> batchColumns()
{
    const ui::LineShapeColumns& c = kLines;
    return {textColumn("g_sccs", "生产厂商"), c(BatchNo, "批号"), c(Expiry, "有效期"), c(Produced, "生产日期"),
            c(SterileNo, "灭菌批号")};
}

// Entry grid and pending lines share the goods, lent and batch helpers, so a column changed in one
// of them changes in both grids. Only what differs, here the registration, is written in place.
QList<LineGridColumn> entryColumns()
{
    return goodsColumns() + QList<LineGridColumn>{textColumn("color_name", "注册证号")} + lentColumns() + batchColumns();
}

// The pending page's lines behind their number, with their operator in place of the registration.
QList<LineGridColumn> pendingLineColumns()
{
    return QList<LineGridColumn>{textColumn("gl_djh", "单据号")} + goodsColumns() + lentColumns()
           + QList<LineGridColumn>{textColumn("a_name", "操作员")} + batchColumns();
}

// Starts from the settings common to customer documents and then assigns the lending's own. The
// order matters: setCustomerPending() has to run first, or it could overwrite what is set below.
ui::PendingLayout lendingPendingLayout()
{
    ui::PendingLayout l;
    setCustomerPending(l);
    l.objectName = QStringLiteral("cxTab2");
    // Tells the user the rule behind approval: a pending lending leaves stock unchanged and may
    // still be edited, while approval moves the stock and locks the document.
    l.explanation = {QStringLiteral("说明："), QStringLiteral("“待审核”的借货单只有变成“已审核”状态后，"),
                     QStringLiteral("库存才会发生变化。“已审核”状态的单据不允许再修改，"),
                     QStringLiteral("“待审核”的单据允许修改。")};
    l.listColumns = {textColumn("gl_djh", "单据号"),  textColumn("jh_rq", "借货日期"), textColumn("kh_name", "客户名称"),
                     textColumn("ck_name", "仓库"),    textColumn("u_name", "经办人"),  textColumn("a_name", "操作员"),
                     textColumn("jh_note", "备注")};
    l.lineColumns = pendingLineColumns();
    l.keyLabel = QStringLiteral("请输入客户/单据号/备注/仓库信息进行查询：");
    l.approveOneQuestion = QString::fromUtf16(kLendingApproveOneQuestion);
    l.approveRight = {QStringLiteral("rcgl"), 4};
    l.addLinesRight = {QStringLiteral("rcgl"), 4};
    // Copied from the line above, so adding lines and deleting need the same right. The copy is
    // taken at this moment; a change to addLinesRight further down would not reach deleteRight.
    l.deleteRight = l.addLinesRight;
    l.changesDate = true;
    return l;
}

}  // namespace

ui::PickerLayout lendingPickerLayout()
{
    // Written out instead of calling goodsColumns(), because the picker also shows the
    // registration and the quantity in stock, and captions the specification differently.
    const QList<LineGridColumn> goods = {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"),
                                         textColumn("dw_name", "单位"),  textColumn("gg_name", "规格"),
                                         textColumn("color_name", "注册证号"),
                                         {QStringLiteral("kc_sl"), QStringLiteral("库存"), ColumnFormat::Qty}};
    ui::PickerLayout l = ui::goodsPickerLayout({.objectName = QStringLiteral("TF_Khjhgl_Add"),
                                                .caption = QStringLiteral("增加借货商品"),
                                                .goods = goods,
                                                .narrowScratchWidth = 488,
                                                .classDataset = QStringLiteral("Q_GClass9")});
    using enum ui::LineField;
    // The staged rows have a line shape of their own, so the columns are looked up in
    // kLendingScratch and not in kLines, whose fields are those of the stored lending lines.
    const ui::LineShapeColumns c(kLendingScratch.line);
    l.scratchColumns = {textColumn("g_name", "商品名称"),
                        textColumn("dw_name", "单位"),
                        textColumn("gg_name", "规格型号"),
                        textColumn("color_name", "注册证号"),
                        c(Qty, "数量"),
                        c.extra("rent", "租金", ColumnFormat::Amount),
                        c.extra("deposit", "押金", ColumnFormat::Amount),
                        c.extra("account", "账户"),
                        c(BatchNo, "批号"),
                        c(Expiry, "有效期"),
                        c(Produced, "生产日期"),
                        c(SterileNo, "灭菌批号")};
    // Assigned, not appended: whatever list goodsPickerLayout() returned is replaced.
    // lendingLayout() does the opposite and adds to its list.
    l.closedDatasets = {QStringLiteral("Q_GList8"), QStringLiteral("Q_GList9")};
    return l;
}

namespace {

// "商品信息(商品借货)": the quantity of a batch taken from the warehouse's, with rent, deposit and
// the account in place of prices.
ui::LineDialogLayout lendingLineLayout()
{
    // Takes the general quantity dialog and adjusts it: the four batch inputs are shown, the
    // remark is hidden, and rent, deposit and account are added as named extra inputs.
    ui::LineDialogLayout l = ui::quantityLineLayout(QStringLiteral("TF_Khjhgl_Sele"), QStringLiteral("商品信息(商品借货)"),
                                                    QStringLiteral("借货信息"));
    l.batchNo = ui::InputUse::Shown;
    l.sterileNo = ui::InputUse::Shown;
    l.produced = ui::InputUse::Shown;
    l.expiry = ui::InputUse::Shown;
    l.remark = ui::InputUse::Hidden;
    // The rent is entered per unit and per day: the caption names the day, the tooltip the unit.
    // It is the one input here with its decimals fixed, at 2; the account is a choice and not free
    // text.
    l.inputs = {{.name = QStringLiteral("rent"), .caption = QStringLiteral("每天租金："), .objectName = QStringLiteral("tzj"),
                 .toolTip = QStringLiteral("单位数量的租金"), .decimals = 2},
                {.name = QStringLiteral("deposit"), .caption = QStringLiteral("借货押金："), .objectName = QStringLiteral("tyj")},
                {.name = QStringLiteral("account"), .caption = QStringLiteral("收款账户："),
                 .type = ui::LineInput::Type::Choice, .objectName = QStringLiteral("comYhzh")}};
    l.batchTab = QStringLiteral("该商品批次记录");
    l.batchDataset = QStringLiteral("Q_Tkcpc");
    l.batchReceivedDate = true;
    return l;
}

}  // namespace

// Builds the whole layout the window is constructed from. setCustomerEntry() comes before the
// texts and columns, so the lending's own values win over the common customer ones.
ui::EntryLayout lendingLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Khjhgl");
    setCustomerEntry(l);
    l.texts.partyLabel = QStringLiteral("客户名称：");
    l.texts.warehouseLabel = QStringLiteral("出货仓库：");
    l.texts.numberLabel = QStringLiteral("单号");
    l.texts.dateLabel = QStringLiteral("借货日期：");
    l.texts.addButton = QStringLiteral("添加商品(F2)");
    l.texts.noWarehouseText = QString::fromUtf16(kNoWarehouseForReturn);
    l.columns = entryColumns();
    l.handlerLabel = QStringLiteral("经办人：");
    l.barcodeBox = false;
    l.linesDataset = QStringLiteral("Q_Jhadd");
    // Appended, so entries already in the list stay. Apart from Q_GoodsPrin these are the datasets
    // behind the six grids of LendingQueryPage; a dataset added to that page belongs here too.
    l.closedDatasets << QStringLiteral("Q_GoodsPrin") << QStringLiteral("Q_Khjh3") << QStringLiteral("Q_Khjh5")
                     << QStringLiteral("Q_Khjh6") << QStringLiteral("Q_Thxs") << QStringLiteral("Q_Dhxsd")
                     << QStringLiteral("Q_Dhxssp");
    l.pending = lendingPendingLayout();
    // The first lambda spells out its return type because a plain lambda would return a copy of
    // the variant. The reference it hands on requires lendingPickerVariant() to return an object
    // that outlives the call.
    l.dialogs = ui::kindDialogs(lendingRules(), lendingLineLayout(),
                                {[](const DocContext&) -> const PickerVariant& { return lendingPickerVariant(); },
                                 [](const common::RunState&) { return lendingPickerLayout(); }});
    return l;
}

TF_Khjhgl::TF_Khjhgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, lendingKind(), lendingRules(), lendingLayout(), parent)
{
    setWindowTitle(QStringLiteral("客户借货管理"));
    // The entry page prints the lending as it stands on screen.
    setEntryPrint(*this, dm, state, QStringLiteral("khjh"), [this] {
        // Runs when the user prints, so header, handler and customer are read from the screen at
        // that moment and unsaved input is included. The date keeps its first 10 characters:
        // "2024-03-05 14:20:00" prints as "2024-03-05". Without a comUser box the handler's name
        // stays empty.
        const DocHeader h = header();
        auto* handler = findChild<QComboBox*>(QStringLiteral("comUser"));
        common::PrintVariables v = {
            {QStringLiteral("djName"), QStringLiteral("借货")},
            {QStringLiteral("ckName"), warehouseName()},
            {QStringLiteral("jhDate"), h.date.left(10)},
            {QStringLiteral("Note"), h.note.trimmed()},
            {QStringLiteral("uName"), handler ? handler->currentText() : QString()},
            {QStringLiteral("khName"), partyName().trimmed()},
        };
        const common::PrintVariables contact = common::customerContactVariables(dm_, partyCode());
        v.insert(v.end(), contact.begin(), contact.end());
        return v;
    });
    // Unlike the entry print, this loads the stored document by its number, using the same "khjh"
    // key. The preview object lives on the stack, so it exists just for the duration of this call.
    dialogs.view = [this](const QString& number) {
        report::PreviewOutput preview(this);
        printing::printStoredDocument(dm_, state_, number, QStringLiteral("khjh"), preview, this);
    };
    dialogs.printList = printing::pendingListPrint(dm_, state_, *this, QStringLiteral("待审核借货单"));
    // Created in the body because pages() belongs to the base, which must be complete first. The
    // rows are loaded through the enter() callback when the page is opened, not here.
    query = new LendingQueryPage(dm, state, pages());
    addPage(query, QStringLiteral("借货查询"), [this] { query->enter(); });
    // The query page switches between lendings and give-backs and reports its new caption. The tab
    // index is looked up at each signal, so the tab is found even if pages are added or moved.
    connect(query, &LendingQueryPage::captionChanged, this, [this](const QString& caption) {
        pages()->setTabText(pages()->indexOf(query), caption);
    });
}

}  // namespace sales
