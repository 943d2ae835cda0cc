/*
 * Assembles the goods issue window: the layouts of its entry page, pending page, picker and line
 * dialog, and the two further tabs for queries and open sales. The layout functions start from
 * shared defaults and then replace what differs, so the assignments must come after the shared
 * call. The picker and the open sales tab both lead to issueWholeSale(), which checks stock, has
 * the lines issued under the entry page's number and then fills that page from the sale. Errors
 * thrown on that path are shown to the user and turned into false.
 */
#include "sales/windows/issue_window.h"

#include "common/documents/line_repository.h"
#include "common/documents/storage.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "sales/windows/issue_pages.h"
#include "sales/windows/sales_family.h"
#include "ui/combo_fill.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/open_sources_page.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::LineGridColumn;
using ui::qtyColumn;
using ui::textColumn;

namespace {

ui::PendingLayout issuePendingLayout()
{
    ui::PendingLayout l;
    // Sets the shared customer defaults first. The lines below override some of them, so moving
    // this call down would undo those changes.
    setCustomerPending(l);
    l.explanation = {QStringLiteral("说明："), QStringLiteral("“待审核”的复核出库单只有变成“已审核”状态后，商品"),
                     QStringLiteral("库才会发生变化。“已审核”状态的单据不允许再修改，“待审核”"),
                     QStringLiteral("的单据允许修改。")};
    l.listColumns = {textColumn("gl_djh", "单据号"),  textColumn("rq", "开单日期"),   textColumn("ck_name", "仓库"),
                     qtyColumn("ck_zsl", "出库数量"), textColumn("kh_name", "客户名称"), textColumn("u_name", "经办人"),
                     textColumn("a_name", "操作员"),  textColumn("ck_note", "备注")};
    l.lineColumns = issueLineColumns();
    l.partyLabel.clear();
    l.approveOneQuestion = QString::fromUtf16(kIssueApproveOneQuestion);
    l.approveRight = {QStringLiteral("xsgl"), 9};
    l.addLinesRight = {QStringLiteral("xsgl"), 6};
    // Deleting takes a copy of the right for adding lines, so this must stay after that
    // assignment. A later change to the one does not carry over to the other.
    l.deleteRight = l.addLinesRight;
    return l;
}

}  // namespace

// One column list for three places: the entry grid, the pending page's lines and the document
// lines of the query page. A column added here appears in all of them, so each of their datasets
// must supply the field.
QList<LineGridColumn> issueLineColumns()
{
    using enum ui::LineField;
    // Columns built through `c` take their field from the issue's line shape, while textColumn()
    // names the field directly. A renamed field in the shape is thus followed only by the former.
    const ui::LineShapeColumns c(kCK.line);
    return QList<LineGridColumn>{textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), c(Unit, "单位"),
                                 textColumn("gg_name", "规格型号"), textColumn("g_yjlx", "器械类型"),
                                 textColumn("color_name", "注册证号"), c(Qty, "出库数量"), c.extra("source", "销售单号"),
                                 c(Produced, "生产日期"), c(BatchNo, "生产批号"), c(Expiry, "有效期至"),
                                 c(SterileNo, "灭菌批号")}
           + ui::checkRecordColumns(c, "复核员");
}

// Lays out the picker: open sales lines to choose from, and the scratch list of lines already
// taken.
ui::PickerLayout issuePickerLayout()
{
    const QList<LineGridColumn> lines = {
        textColumn("gl_djh", "销售单号"),  textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),
        textColumn("dw_name", "单位"),     textColumn("gg_name", "规格型号"), qtyColumn("ls_sl", "销售数量"),
        qtyColumn("ls_cksl", "出库数量"),  qtyColumn("dsl", "待出库数量"),  {QStringLiteral("kc_sl"), QStringLiteral("库存"), ColumnFormat::Qty},
        textColumn("t_ph", "生产批号"),    textColumn("t_yxq", "有效期至"),  textColumn("ls_xsrq", "销售日期")};
    ui::PickerLayout l = ui::goodsPickerLayout({.objectName = QStringLiteral("TF_Spck_Add"),
                                                .caption = QStringLiteral("商品添加(复核出库)"),
                                                .goods = lines,
                                                .footer = QStringLiteral("记录数："),
                                                .narrowScratchWidth = 520});
    // The sale's number comes with the row's sales line.
    using enum ui::LineField;
    // The scratch list has a line shape of its own, so its columns are built from kCheckScratch
    // and not from the kCK shape used for saved issue lines.
    const ui::LineShapeColumns c(kCheckScratch.line);
    l.scratchColumns = {textColumn("gl_djh2", "销售单号"),      textColumn("g_name", "商品名称"),
                        c(Unit, "单位"),                       c(Qty, "出库数量"),
                        c(BatchNo, "生产批号"),                c(Expiry, "有效期至"),
                        c.extra("delivered", "交货日期"),      c.extra("quality", "外观质量"),
                        c.extra("conclusion", "验收结论"),     c.extra("checker", "复核员")};
    l.closedDatasets = {QStringLiteral("Q_Thsp2"), QStringLiteral("Q_GoodsListTh")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    l.wholeCaption = QStringLiteral("整单出库");
    // Names the field holding the sale number. In the list above, gl_djh is the sale number,
    // whereas the scratch list carries it as gl_djh2.
    l.wholeField = QStringLiteral("gl_djh");
    return l;
}

// "商品信息(复核出库)": the open sales line beside the quantity and the outbound check.
ui::LineDialogLayout issueLineLayout()
{
    ui::LineDialogLayout l = ui::checkLineLayout(QStringLiteral("出库数量"), QStringLiteral("外观质量"),
                                                 QStringLiteral("复核员"), 0);
    l.objectName = QStringLiteral("TF_Spck_Sele");
    l.caption = QStringLiteral("商品信息(复核出库)");
    return l;
}

// Gathers the parts above into the layout handed to the base window. The texts are set after
// setCustomerEntry(), so that they replace its defaults.
ui::EntryLayout issueLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Spck");
    setCustomerEntry(l);
    l.texts.warehouseLabel = QStringLiteral("出货仓库：");
    l.texts.dateLabel = QStringLiteral("收货日期：");
    l.texts.addButton = QStringLiteral("商品添加(F2)");
    l.columns = issueLineColumns();
    l.handlerLabel = QStringLiteral("经办人：");
    l.barcodeBox = true;
    l.linesDataset = QStringLiteral("Q_Cksp");
    l.pending = issuePendingLayout();
    // The first lambda spells out its reference return type: without it the variant would be
    // returned by value, as a copy. The last one receives the picker's window as a plain QWidget
    // together with the sale number.
    l.dialogs = ui::kindDialogs(goodsIssueRules(), issueLineLayout(),
                                {[](const DocContext&) -> const PickerVariant& { return issuePickerVariant(); },
                                 [](const common::RunState&) { return issuePickerLayout(); },
                                 [](QWidget* window, const QString& sale) {
                                     // The cast gives null for any other kind of window, and the
                                     // request is then dropped. The bool result is not needed,
                                     // since issueWholeSale() shows its own messages.
                                     if (auto* w = dynamic_cast<TF_Spck*>(window))
                                         w->issueWholeSale(sale);
                                 }});
    return l;
}

// ---- the window --------------------------------------------------------------------------------

TF_Spck::TF_Spck(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, goodsIssueKind(), goodsIssueRules(), issueLayout(), parent)
{
    setWindowTitle(QStringLiteral("复核出库"));
    // The entry page prints the issue as it stands on screen, before it is saved.
    setEntryPrint(*this, dm, state, QStringLiteral("spck"), [this] {
        // Read when printing starts and not when the window is built, so the variables hold what
        // the controls show at that moment.
        const DocHeader h = header();
        const QString customer = partyCode();
        // Fetches one column of the customer by its code. A column name cannot be bound as a
        // parameter, so it is spliced into the text and must come from the literals below, while
        // the code is bound. If several customers share a code, the lowest id wins. Each use runs
        // a query of its own, five per print.
        const auto field = [this, &customer](const char* column) {
            return dm_.getSqlValue(QStringLiteral("select %1 from jxc_khxx where kh_sn=? order by id limit 1")
                                       .arg(QLatin1String(column)),
                                   {customer});
        };
        // Looked up by object name. If there is no such combo the pointer is null, and uName is
        // printed empty.
        auto* handler = findChild<QComboBox*>(QStringLiteral("comUser"));
        return common::PrintVariables{
            {QStringLiteral("khName"), partyName().trimmed()},
            {QStringLiteral("khLxr"), field("kh_lxr")},
            {QStringLiteral("khTele"), field("kh_tele")},
            {QStringLiteral("khAddress"), field("kh_address")},
            {QStringLiteral("xkzh"), field("kh_xkzh")},
            {QStringLiteral("zczh"), field("kh_zczh")},
            {QStringLiteral("ckName"), warehouseName()},
            {QStringLiteral("jhDate"), h.date},
            {QStringLiteral("Note"), h.note},
            {QStringLiteral("uName"), handler ? handler->currentText() : QString()},
            {QStringLiteral("chkName"), QString()},
        };
    });
    dialogs.view = [this](const QString& number) {
        report::PreviewOutput preview(this);
        printing::printStoredDocument(dm_, state_, number, QStringLiteral("spck"), preview, this);
    };
    dialogs.printList = printing::pendingListPrint(dm_, state_, *this, QStringLiteral("待审核出库单"));
    query = new IssueQueryPage(dm, state, pages());
    pages()->addTab(query, QStringLiteral("出库查询"));
    openSales = new OpenSalesPage(dm, state, pages());
    pages()->addTab(openSales, QStringLiteral("待出库单据查询"));
    // Without this assignment the tab's whole-issue button would do nothing, as the page skips an
    // empty callback.
    openSales->wholeIssue = [this](const QString& saleNo) { return issueWholeSale(saleNo); };
    // Each of the two added tabs is entered whenever it becomes the current one; other tabs are
    // left alone here.
    connect(pages(), &QTabWidget::currentChanged, this, [this](int) {
        if (pages()->currentWidget() == query)
            query->enter();
        else if (pages()->currentWidget() == openSales)
            openSales->enter();
    });
}

// Issues all that is open on one sale and shows the result on the entry page. Returns true once
// the page has been filled, and false if stock was short and not accepted, or if an error was
// thrown. Stock is checked before anything is issued, so a refusal at that point leaves the entry
// page as it was.
bool TF_Spck::issueWholeSale(const QString& saleNo)
{
    try {
        const QString warehouse = dm_.getSqlValue(
            QStringLiteral("select ck_sn from jxc_lsxsd where gl_djh=? and ls_status=1 order by id limit 1"), {saleNo});
        const QString shortText = wholeIssueShortText(dm_, state_, saleNo, warehouse);
        if (!shortText.isEmpty()) {
            // A non-empty text means that stock is short. If negative stock is not allowed the
            // text is a final notice; if it is, the same text becomes a question and the user may
            // go on.
            if (!state_.allowNegativeStock) {
                ui::notice(shortText, this);
                return false;
            }
            if (!ui::confirm(shortText, this))
                return false;
        }
        auto* handler = findChild<QComboBox*>(QStringLiteral("comUser"));
        // Both qualifiers are needed. Unqualified, issueWholeSale would find this member function,
        // which takes one argument, and number would mean the variable being declared on this
        // line.
        const QString number = sales::issueWholeSale(dm_, this->number(), documentDate(), state_.curOperatorName, saleNo,
                                                     handler ? handler->currentText() : QString(), true);
        // Reads the names to show for the sale. Each join picks the lowest id for its code, so
        // with two customers of the same kh_sn, ids 3 and 8, only 3 is joined and the sale still
        // gives one row. Left joins keep the sale when a customer, warehouse or user is not found.
        db::Statement st(dm_.ADOConn, QStringLiteral(R"(
            select h.kh_sn, k.kh_name, c.ck_name, u.u_name, h.ls_note from jxc_lsxsd h
            left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=h.kh_sn)
            left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
            left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
            where h.gl_djh=? and h.ls_status=1 order by h.id limit 1)"));
        st.bind({saleNo});
        TakenOver doc;
        QString staff;
        // If no row is found, doc and staff keep their empty defaults, and the page is still
        // switched to the issue's number.
        if (st.step()) {
            doc.partyCode = st.value(0).toText();
            doc.partyName = st.value(1).toText();
            doc.warehouseName = st.value(2).toText();
            staff = st.value(3).toText();
            doc.note = st.value(4).toText();
        }
        // Ends the select before the window is reloaded; the values needed have already been
        // copied into doc and staff.
        st.reset();
        setNumber(number);
        takeOver(doc);
        // findText() returns -1 for a name not in the list, and setting that index would clear the
        // selection. In that case the present handler stays.
        if (handler && handler->findText(staff) >= 0)
            handler->setCurrentIndex(handler->findText(staff));
        // Goes to the first tab, as the call may have come from the open sales tab.
        pages()->setCurrentIndex(0);
        return true;
    } catch (const std::exception& e) {
        // Caught here because this runs from button handlers, and exceptions must not pass through
        // Qt's event loop.
        ui::showError(e, this);
        return false;
    }
}

}  // namespace sales
