/*
 * Sets up the goods-acceptance window on top of the shared document-entry window. Layout functions
 * describe the entry grid, the pending page, the goods picker and the line dialog, and the
 * constructor adds what a layout cannot hold: the print and view callbacks and two further query
 * pages. Both callbacks collect header values, from the open form or from the stored document, and
 * end in printAcceptance, which reads the lines itself. Taking a whole receipt runs the other way:
 * the receipt's header is read, its lines are moved in the database, and only then is the form
 * filled and its grid reloaded.
 */
#include "purchasing/windows/acceptance_window.h"

#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/texts.h"
#include "purchasing/windows/acceptance_pages.h"
#include "purchasing/windows/receipt_window.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/open_sources_page.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"
#include "ui/printing/list_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace purchasing {

using namespace common::documents;
using ui::LineGridColumn;
using ui::qtyColumn;
using ui::textColumn;

namespace {

ui::PendingLayout acceptancePendingLayout()
{
    ui::PendingLayout l;
    l.objectName = QStringLiteral("cxTab2");
    l.explanation = ui::pendingExplanation(QStringLiteral("入库单"), false);
    l.listColumns = {textColumn("ghs_name", "供货商名称"), textColumn("gl_djh", "单据号"),
                     textColumn("rk_rq", "开单日期"),      textColumn("ck_name", "仓库"),
                     qtyColumn("rk_zsl", "入库数量"),      textColumn("u_name", "经办人"),
                     textColumn("a_name", "操作员"),       textColumn("rk_note", "备注")};
    l.lineColumns = acceptanceLineColumns();
    l.approveOneQuestion = QString::fromUtf16(kApproveSelectedQuestion);
    // The two numbers are positions within the cggl right. Adding and deleting lines share
    // position 8 while approving needs 9, so a user may prepare documents without being able to
    // approve them. acceptanceAllowed tests the same positions, so keep both in step.
    l.approveRight = {QStringLiteral("cggl"), 9};
    l.addLinesRight = {QStringLiteral("cggl"), 8};
    l.deleteRight = l.addLinesRight;
    return l;
}

// The entry print: the lines under the number with their products, header values as given.
void printAcceptance(db::TF_DataModule& dm, const QString& number,
                     const common::PrintVariables& variables, report::ReportOutput& output, QWidget* parent)
{
    // The dataset belongs to the data module and is fetched by name, so each print reopens it on
    // the lines of the document being printed.
    db::Dataset& rows = dm.query(u"Q_GoodsPrin");
    dm.openQuery(rows, acceptanceKind().documentLinesSql, {number});
    common::PrintVariables all = variables;
    // The number is added to a copy, so the caller's list stays as it was. Neither callback
    // supplies djh itself.
    all.emplace_back(QStringLiteral("djh"), number);
    const common::PrintResult result =
        common::printTemplateFile(dm, QStringLiteral("cgrk.fr3"), QStringLiteral("frxDBDataset1"), rows, all, output);
    // Closed before the result is examined, so a print that reports a failure does not leave the
    // rows open behind the message.
    rows.close();
    if (!result.ok())
        ui::notice(result.message, parent);
}

ui::PickerLayout acceptancePickerLayout()
{
    // One column list serves both the all-goods and the class view of the picker, so a change here
    // shows in both.
    const QList<LineGridColumn> lines = {textColumn("g_sn", "商品编号"),    textColumn("g_name", "商品名称"),
                                         textColumn("dw_name", "单位"),     textColumn("gg_name", "规格型号"),
                                         qtyColumn("jh_sl", "进货数量"),    qtyColumn("jh_rksl", "入库数量"),
                                         textColumn("j_sn", "单据号"),      textColumn("g_sccs", "生产厂商")};
    ui::PickerLayout l;
    l.objectName = QStringLiteral("TF_Cgrk_Add");
    l.caption = QStringLiteral("增加商品(验收入库)");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询：");
    l.searchLabelOnEnter = l.searchLabel;
    l.allColumns = lines;
    l.classColumns = lines;
    l.allFooter = QStringLiteral("合计：");
    l.classFooter = QStringLiteral("合计");
    using enum ui::LineField;
    // c builds a column from a line field and a caption, taking the field's column name from the
    // shape of the scratch table. The product number and name are not taken from that shape and
    // are named directly.
    const ui::LineShapeColumns c(kCheckScratch.line);
    l.scratchColumns = {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), c(Unit, "单位"),
                        c(Qty, "数量"),                 c(Produced, "生产日期"),         c(BatchNo, "生产批号"),
                        c(Expiry, "有效期至"),          c(SterileNo, "灭菌批号")};
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_Thsp2"), QStringLiteral("Q_GoodsListTh")};
    l.closeQuestion = QString::fromUtf16(kUnsavedQuestion);
    // Up to a width of 1300 the scratch grid keeps 457; above that it gets half the width less
    // 100. A width of 1400 gives 600, and 1301 gives 650 - 100 = 550, so the size jumps at the
    // limit.
    l.scratchWidth = [](int width) { return width <= 1300 ? 457 : width / 2 - 100; };
    l.wholeCaption = QStringLiteral("整单入库");
    // The field holds the receipt number, the same key by which takeWholeReceipt looks the receipt
    // up.
    l.wholeField = QStringLiteral("j_sn");
    return l;
}

// "商品信息(验收入库)": the receipt line beside the quantity and the acceptance record.
ui::LineDialogLayout acceptanceLineLayout()
{
    ui::LineDialogLayout l = ui::checkLineLayout(QStringLiteral("入库数量"), QStringLiteral("质量状况"),
                                                 QStringLiteral("验收人员"), 32);
    l.objectName = QStringLiteral("TF_Cgrk_Sele");
    l.caption = QStringLiteral("商品信息(验收入库)");
    return l;
}

}  // namespace

ui::EntryLayout acceptanceLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Cgrk");
    l.texts.partyLabel = QStringLiteral("供货商：");
    l.texts.partyHint = QString::fromUtf16(ui::kPartySearchHint);
    l.texts.warehouseLabel = QStringLiteral("收货仓库：");
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = QStringLiteral("收货日期：");
    l.texts.addButton = QStringLiteral("商品添加(F2)");
    l.columns = acceptanceLineColumns();
    l.handlerLabel = QStringLiteral("经  办  人：");
    // The supplier field is copied from the receipt's layout, so a change to the receipt's party
    // settings also reaches this window.
    l.party = receiptLayout().party;
    l.linesDataset = QStringLiteral("Q_Rksp");
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Shdj"), QStringLiteral("Q_Shsp"),
                        QStringLiteral("Q_Rksp2"),     QStringLiteral("Q_Rkd"),  QStringLiteral("Q_Rklist"),
                        QStringLiteral("Q_Rkhz2"),     QStringLiteral("Q_Rkhz"), QStringLiteral("Q_Jhd"),
                        QStringLiteral("Q_Jhsp")};
    l.pending = acceptancePendingLayout();
    l.dialogs = ui::kindDialogs(acceptanceRules(), acceptanceLineLayout(),
                                {[](const DocContext&) -> const PickerVariant& { return acceptancePickerVariant(); },
                                 [](const common::RunState&) { return acceptancePickerLayout(); },
                                 [](QWidget* window, const QString& receipt) {
                                     // The callback receives a plain QWidget, so the cast picks
                                     // out this window class; with any other window the call does
                                     // nothing.
                                     if (auto* w = dynamic_cast<TF_Cgrk*>(window))
                                         w->takeWholeReceipt(receipt);
                                 }});
    return l;
}

bool acceptanceAllowed(db::TF_DataModule& dm, const common::RunState& state)
{
    // One right is enough, and the loop stops at the first one held. A user who has only position
    // 12 is let in on the third lookup.
    for (int position : {8, 9, 12})
        if (common::hasRight(dm, state, u"cggl", position))
            return true;
    return false;
}

// ---- the window --------------------------------------------------------------------------------

TF_Cgrk::TF_Cgrk(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, acceptanceKind(), acceptanceRules(), acceptanceLayout(), parent)
{
    setWindowTitle(QStringLiteral("验收入库"));
    // Both callbacks below take copies of this lambda and of company, because the locals are gone
    // once the constructor returns while the callbacks live on in dialogs.
    const auto supplierVariables = [this](const QString& supplier) {
        common::PrintVariables v;
        db::Statement st(dm_.ADOConn, QStringLiteral("select ghs_name, ghs_lxr, ghs_tele, ghs_address, ghs_xkzh, ghs_zczh "
                                                     "from jxc_ghsxx where ghs_sn=? order by id limit 1"));
        st.bind({supplier});
        const bool found = st.step();
        const char* names[] = {"ghsName", "ghsLxr", "ghsTele", "ghsAddress", "xkzh", "zczh"};
        // The names follow the order of the select list. All six variables are added even when the
        // supplier is not found, then with empty values, so the template still meets every name.
        for (int i = 0; i < 6; ++i)
            v.emplace_back(QString::fromLatin1(names[i]), found ? st.value(i).toText() : QString());
        return v;
    };
    const auto company = [this] {
        return common::PrintVariables{{QStringLiteral("comName"), state_.companyName},
                                      {QStringLiteral("comTele"), state_.companyPhone},
                                      {QStringLiteral("comAddress"), state_.companyAddress}};
    };
    // Prints from the form: date, note, warehouse and handler are those now on screen, and only
    // the supplier's details and the lines come from the database. The checker is passed empty
    // here, whereas the view callback fills it from the stored document.
    dialogs.print = [this, supplierVariables, company](const QString& number, ui::PrintMode mode) {
        const DocHeader h = header();
        common::PrintVariables v = company();
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, QString>>{
                 {"ckName", warehouseName()}, {"jhDate", h.date}, {"Note", h.note.trimmed()},
                 {"uName", handlerName()}, {"chkName", QString()}})
            v.emplace_back(QString::fromLatin1(name), value);
        for (auto& s : supplierVariables(partyCode()))
            v.push_back(std::move(s));
        if (mode == ui::PrintMode::Preview) {
            report::PreviewOutput preview(this);
            printAcceptance(dm_, number, v, preview, this);
        } else {
            keepOnNextShow();
            report::PrinterOutput printer;
            printAcceptance(dm_, number, v, printer, this);
        }
    };
    dialogs.view = [this, supplierVariables, company](const QString& number) {
        common::PrintVariables v = company();
        // Each join goes through the smallest id for its code, so a warehouse or user code entered
        // twice cannot multiply the document's row. The left joins keep the document even when a
        // code matches nothing.
        db::Statement st(dm_.ADOConn, QStringLiteral(R"(
            select c.ck_name, a.rk_rq, a.rk_note, u.u_name, a.rk_checker, a.ghs_sn from jxc_rkd a
            left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
            left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn)
            where a.gl_djh=? order by a.id limit 1)"));
        st.bind({number});
        QString supplier;
        if (st.step()) {
            const char* names[] = {"ckName", "jhDate", "Note", "uName", "chkName"};
            // Columns 0 to 4 become print variables in the order of names; column 5 is the
            // supplier code, which serves only for the lookup that follows.
            for (int i = 0; i < 5; ++i)
                v.emplace_back(QString::fromLatin1(names[i]), st.value(i).toText());
            supplier = st.value(5).toText();
        }
        for (auto& s : supplierVariables(supplier))
            v.push_back(std::move(s));
        report::PreviewOutput preview(this);
        printAcceptance(dm_, number, v, preview, this);
    };
    dialogs.printList = printing::pendingListPrint(dm_, state_, *this, QStringLiteral("待审核入库单"));
    // Both page pointers must be set before the currentChanged slot below is connected, because
    // the slot compares the current page with them.
    query = new AcceptanceQueryPage(dm, state, *this, pages());
    pages()->addTab(query, QStringLiteral("入库查询"));
    awaiting = new AwaitingReceiptsPage(dm, state, *this, pages());
    pages()->addTab(awaiting, QStringLiteral("待入库单据查询"));
    // Lines are taken from the supplier's receipts: while there are any, the supplier stays.
    connect(&lines(), &db::Dataset::reset, this, [this] {
        const bool free = lines().recordCount() == 0;
        // The supplier's input and its button are found by object name, so renaming either widget
        // would silently end the locking. Removing the last line enables them again once the
        // dataset resets.
        for (const char* name : {"tghs", "btnSeleGhs"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setEnabled(free);
    });
    // Each switch to one of these two pages runs its enter().
    connect(pages(), &QTabWidget::currentChanged, this, [this](int) {
        if (pages()->currentWidget() == query)
            query->enter();
        else if (pages()->currentWidget() == awaiting)
            awaiting->enter();
    });
}

// Resolves the handler code in the form's header to a name; should a code occur twice, the row
// with the lowest id decides.
QString TF_Cgrk::handlerName() const
{
    const DocHeader h = header();
    return dm_.getSqlValue(QStringLiteral("select u_name from jxc_user where u_sn=? order by id limit 1"), {h.trade.handler});
}

// Called from the picker's whole-document callback. The database step comes before any change to
// the form, so an error there is shown and the header and grid stay as they were.
void TF_Cgrk::takeWholeReceipt(const QString& receipt)
{
    try {
        // Only a receipt with status 1 is found. For any other number the function returns without
        // a message and changes nothing.
        db::Statement st(dm_.ADOConn, QStringLiteral(R"(
            select h.ghs_sn, g.ghs_name, h.ck_sn, h.u_sn, h.j_note from jxc_jhd h
            left join jxc_ghsxx g on g.id=(select min(id) from jxc_ghsxx where ghs_sn=h.ghs_sn)
            where h.j_sn=? and h.j_status=1 order by h.id limit 1)"));
        st.bind({receipt});
        if (!st.step())
            return;
        DocHeader h;
        h.party = st.value(0).toText();
        const QString partyName = st.value(1).toText();
        h.warehouse = st.value(2).toText();
        h.trade.handler = st.value(3).toText();
        h.note = st.value(4).toText();
        // All five values have been copied out by now, so the read can end before the other
        // statements run on the database.
        st.reset();
        const QString acceptor =
            dm_.getSqlValue(QStringLiteral("select u_name from jxc_user where u_sn=? order by id limit 1"), {h.trade.handler});
        // The qualification is needed: inside this member the plain name would find the member
        // itself, not the free function that moves the lines. The grid is then reloaded by the
        // number this call returns rather than by the number the form had before.
        const QString settled =
            purchasing::takeWholeReceipt(dm_, number(), documentDate(), state_.curOperatorName, receipt, acceptor);
        applyHeader(h, partyName);
        reloadEntryLines(settled);
        pages()->setCurrentIndex(0);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace purchasing
