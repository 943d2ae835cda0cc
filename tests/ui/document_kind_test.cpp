// A document kind made only of a descriptor, a rules object and a layout, over the purchase
// receipt's tables: the proof that a new kind needs no window code of its own, and that the
// needs of the next kinds (a barcode rule that asks, a discount floor with a step after the
// cell, a date to the second, a warehouse fixed by its lines) are met by the shape.

#include "common/documents/document_rules.h"
#include "common/documents/line_repository.h"
#include "common/documents/line_writer.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"
#include "ui/documents/approval_dialog.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <tuple>

using namespace common::documents;
using testing_support::TestDatabase;
using ui::Button;

namespace {

const QString kMinimumText = QStringLiteral("打折率不能低于最低折扣！");

// Holds the storage record, the texts and the two line queries; behaviour comes from the rules and
// looks from the layout. No warehouse or money setting is made here, so those keep their defaults.
DocKind testKind()
{
    DocKind k;
    k.storage = &kCJ;
    k.caption = QStringLiteral("测试单据");
    k.pendingCaption = QStringLiteral("待审核测试单据");
    // Takes the number and then the operator's name, so an operator sees just his own lines of an
    // unsaved document. documentLinesSql takes the number alone and lists everyone's.
    k.entryLinesSql = QStringLiteral("select a.*, b.g_name from jxc_jhsp a left join jxc_goods b on b.g_sn=a.g_sn "
                                     "where a.j_sn=? and a.a_name=? order by a.id");
    k.documentLinesSql =
        QStringLiteral("select a.* from jxc_jhsp a where a.j_sn=? order by a.id");
    k.partyMissingText = QStringLiteral("请选择供货商！");
    k.saveQuestionPending = QStringLiteral("保存吗？");
    k.saveQuestionApprove = QStringLiteral("保存并审核吗？");
    k.pendingLogText = QStringLiteral("增加未审核测试单据");
    return k;
}

// A barcode is the goods code; a second scan of the same goods asks first. Discounts stop at
// 0.8, and every cell edit leaves its mark in the remark. Documents are dated to the second
// and keep the warehouse of their lines; approval only sets the status.
struct TestRules : DocumentRules {
    // Gives the column and value pairs of the header row. Status 0 marks the document as pending,
    // the state approve() looks for, and both money columns start at 0.
    ColumnValues headerValues(const common::RunState&, const DocHeader& h) const override
    {
        return {{QStringLiteral("ghs_sn"), h.party},       {QStringLiteral("ck_sn"), h.warehouse},
                {QStringLiteral("j_jhrq"), h.date},        {QStringLiteral("a_name"), h.operatorName},
                {QStringLiteral("j_note"), h.note},        {QStringLiteral("j_status"), 0},
                {QStringLiteral("j_yfje"), 0},             {QStringLiteral("j_sfje"), 0}};
    }
    bool datedToTheSecond(const common::RunState&) const override { return true; }
    // The window reads this as a lock on the warehouse combo: it is disabled once a line exists
    // and enabled again when saving has emptied the entry page.
    bool warehouseFixedByLines() const override { return true; }
    ScanOutcome scan(db::TF_DataModule& dm, const common::RunState&, const ScanRequest& r, Questions& ask) const override
    {
        ScanOutcome out;
        out.number = r.number;
        // The question is asked only when the goods are already there, as && stops at the first
        // false. On No the outcome goes back with its number alone and nothing has been written.
        if (LineRepository(dm, kCJ).hasGoods(r.number, r.barcode) && !ask.confirm(QStringLiteral("再加一行吗？")))
            return out;
        DocContext doc;
        doc.number = r.number;
        doc.date = r.date;
        doc.operatorName = r.operatorName;
        // One piece at 2 makes 2 for each of the sums. They are set by hand and have to agree,
        // because moneyValues() is handed the finished figures.
        LineMoney m;
        m.price = 2;
        m.qty = m.baseQty = 1;
        m.taxPrice = m.amount = m.total = 2;
        ColumnValues values{{QStringLiteral("g_sn"), r.barcode}};
        for (auto& v : LineRepository(dm, kCJ).moneyValues(m))
            values.push_back(std::move(v));
        // The outcome takes number and id from the writer, so the window learns which line was
        // really stored.
        const LineWritten written = writeLine(dm, kCJ, LineTarget::EntryNew, doc, 0, values);
        out.number = written.number;
        out.lineId = written.id;
        return out;
    }
    CellEditRules cellRules(const common::RunState& state) const override
    {
        // Starts from the base rules, so the floor is the one thing that differs.
        CellEditRules r = DocumentRules::cellRules(state);
        r.minDiscount = 0.8;
        return r;
    }
    // Leaves a mark in the stored row by which the test can tell that the step ran. It runs after
    // a refused value too: 0.5 ends as 1.0 and the remark is still set.
    void afterCellEdit(db::TF_DataModule& dm, const common::RunState&, std::int64_t id, CellField) const override
    {
        dm.execSql(QStringLiteral("update jxc_jhsp set jh_bz='改' where id=?"), {qint64(id)});
    }
    QString belowMinDiscountText(const common::RunState&) const override { return kMinimumText; }
    bool approves() const override { return true; }
    // The condition on j_status=0 means approving a second time changes nothing and keeps the
    // first checker. The empty text returned goes with an approval that succeeded.
    QString approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const override
    {
        dm.execSql(QStringLiteral("update jxc_jhd set j_status=1, j_checker=? where id=? and j_status=0"),
                   {state.curOperatorName, qint64(doc.headerId)});
        return {};
    }
};

// Describes the window without any window code. The object names matter beyond the looks: the
// tests find the approval dialog by TF_Test_Check. Columns with a CellField can be edited in
// place, and the Discount one is where the floor of the rules applies.
ui::EntryLayout testLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Test");
    l.texts.partyLabel = QStringLiteral("供货商：");
    l.texts.warehouseLabel = QStringLiteral("仓库：");
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = QStringLiteral("日期：");
    l.texts.addButton = QStringLiteral("添加(F2)");
    l.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                 {QStringLiteral("jh_sl"), QStringLiteral("数量"), ui::ColumnFormat::Qty, ui::ColumnShow::Always,
                  CellField::Qty, true},
                 {QStringLiteral("jh_dzl"), QStringLiteral("折扣"), ui::ColumnFormat::Text, ui::ColumnShow::Always,
                  CellField::Discount}};
    l.party.datasetName = QStringLiteral("Q_Ghsxx");
    l.party.codeField = QStringLiteral("ghs_sn");
    l.party.nameField = QStringLiteral("ghs_name");
    // With a default supplier the tests can save without choosing one first.
    l.party.defaultCode = [](db::TF_DataModule&) { return QStringLiteral("100001"); };
    l.party.defaultName = [](db::TF_DataModule&) { return QStringLiteral("普通供货商"); };
    l.linesDataset = QStringLiteral("Q_Jhsp");
    // The pending page and the approval dialog are optional parts, and a kind gets them by filling
    // these members. A test may still alter the approval part in its own copy of the layout.
    ui::PendingLayout& p = l.pending.emplace();
    p.listColumns = {{QStringLiteral("j_sn"), QStringLiteral("单据号")}};
    p.lineColumns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")}};
    l.approval = ui::ApprovalLayout{QStringLiteral("TF_Test_Check"), QStringLiteral("供货商："), QString(), QString(),
                                    QString(), QStringLiteral("j_sn2")};
    return l;
}

// Members are made in the order they stand, so t must come before dm, which refers to it. The
// tests declare the fixture before the window, so everything handed to the window outlives it.
struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;
    DocKind kind = testKind();
    TestRules rules;

    Fixture()
    {
        // A moment with seconds other than zero, so a date cut off at the day or the minute would
        // show.
        t.clock().set(QDateTime(QDate(2022, 8, 28), QTime(9, 30, 15)));
        dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name) values ('100001','主仓库'),('100002','二仓库')"));
        state.curOperatorName = QStringLiteral("admin");
        state.curRoleCode = QStringLiteral("100001");
        state.amountDecimals = 2;
    }
    QString value(const char* sql, const db::Params& params = {})
    {
        return dm.getSqlValue(QString::fromUtf8(sql), params);
    }
};

// Calls the handler of the barcode field directly, so the window needs no keyboard focus for a
// scan.
void scan(ui::DocumentWindow& w, const QString& barcode)
{
    w.barcodePanel()->tSptm->setText(barcode);
    w.tSptmKeyDown();
}

}  // namespace

TEST(DocumentKind, ANewKindIsADescriptorRulesAndALayout)
{
    Fixture f;
    // The window gets the kind, the rules and the layout and nothing else that is particular to
    // this kind.
    ui::DocumentWindow w(f.dm, f.state, f.kind, f.rules, testLayout());
    w.show();
    EXPECT_EQ(w.objectName(), QStringLiteral("TF_Test"));
    // The fixture's date appears in the number as 220828, between CJ and 10001.
    EXPECT_EQ(w.number(), QStringLiteral("CJ22082810001"));
    EXPECT_EQ(w.tradePanel(), nullptr) << "a kind without money has no trade panel";
    EXPECT_EQ(w.documentDate(), QStringLiteral("2022-08-28 09:30:15"));
    auto* warehouse = w.findChild<QComboBox*>(QStringLiteral("comCk"));
    EXPECT_TRUE(warehouse->isEnabled());

    // A line from the barcode rule; the same goods again asks, and No adds nothing.
    scan(w, QStringLiteral("G1"));
    ASSERT_EQ(w.lineCount(), 1);
    EXPECT_FALSE(warehouse->isEnabled()) << "the warehouse stays with the lines";
    // Answers are scripted before the step that asks. On No, scan() returns ahead of writeLine, so
    // the count stays at 1.
    f.messages.answers = {Button::No};
    scan(w, QStringLiteral("G1"));
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("再加一行吗？"));
    EXPECT_EQ(w.lineCount(), 1);

    // A discount under the floor is refused back to none, and the kind's step after the cell runs.
    const std::int64_t id = w.lines().fieldByName(u"id").asInteger();
    // 0.5 lies under the floor of 0.8, so the stored discount goes back to 1.0, which is no
    // discount, instead of up to 0.8. The id is read from the current line of the entry list.
    w.setChange(QStringLiteral("0.5"), CellField::Discount, id);
    EXPECT_EQ(f.messages.lastText(), kMinimumText);
    EXPECT_EQ(f.value("select jh_dzl||'|'||jh_bz from jxc_jhsp where id=?", {qint64(id)}), QStringLiteral("1.0|改"));

    // Saved with F5, dated to the second.
    f.messages.answers = {Button::Yes};
    // The key goes to the barcode field, where an operator's cursor would be, and the window must
    // still take it as its own save key.
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(f.value("select j_sn||'|'||j_jhrq||'|'||j_status||'|'||ck_sn from jxc_jhd"),
              QStringLiteral("CJ22082810001|2022-08-28 09:30:15|0|100001"));
    // Saving empties the entry page, and with no lines left the warehouse can be chosen again.
    EXPECT_EQ(w.lineCount(), 0);
    EXPECT_TRUE(warehouse->isEnabled());

    // Approved from the pending page through the approval dialog.
    w.pages()->setCurrentWidget(w.pendingPage());
    ASSERT_EQ(w.pendingPage()->list().recordCount(), 1);
    bool ran = false;
    // The approval dialog holds trigger() until it closes, so the reaction is queued beforehand
    // and runs in the dialog's own event loop. A failed ASSERT leaves only the lambda; ran tells
    // the test whether the dialog was really met.
    QTimer::singleShot(0, &w, [&] {
        auto* d = w.findChild<ui::ApprovalDialog*>(QStringLiteral("TF_Test_Check"));
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->lSn->text(), QStringLiteral("CJ22082810001"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    w.pendingPage()->actCheck->trigger();
    ASSERT_TRUE(ran);
    // The checker is curOperatorName as approve() wrote it. With status 1 the document is no
    // longer pending and leaves the list.
    EXPECT_EQ(f.value("select j_status||'|'||j_checker from jxc_jhd"), QStringLiteral("1|admin"));
    EXPECT_EQ(w.pendingPage()->list().recordCount(), 0);
}

// An approval dialog that cannot read the selected document does not open: the operator is told
// why and the document stays as it was saved.
TEST(DocumentKind, AnApprovalDialogThatCannotReadItsDocumentDoesNotOpen)
{
    Fixture f;
    ui::EntryLayout layout = testLayout();
    // The saved document has no such column, so the dialog cannot read it. The rest of the layout
    // stays as it is, which keeps this the one cause.
    layout.approval->originalNoField = QStringLiteral("j_nothing");
    ui::DocumentWindow w(f.dm, f.state, f.kind, f.rules, layout);
    w.show();
    scan(w, QStringLiteral("G1"));
    f.messages.answers = {Button::Yes};
    // Saves through the button's handler; its result confirms that there is a document to approve.
    ASSERT_TRUE(w.btnOKClick());
    w.pages()->setCurrentWidget(w.pendingPage());
    bool opened = false;
    // No dialog is expected here. Should one open all the same, it is noted and closed, so the
    // test fails instead of waiting in it for ever.
    QTimer::singleShot(0, &w, [&] {
        if (auto* d = w.findChild<ui::ApprovalDialog*>(); d && d->isVisible()) {
            opened = true;
            d->reject();
        }
    });
    w.pendingPage()->actCheck->trigger();
    EXPECT_FALSE(opened);
    // Compares only the beginning, which leaves room for the reason after it.
    EXPECT_TRUE(f.messages.lastText().startsWith(QString::fromUtf16(ui::kApprovalUnreadable))) << f.messages.lastText().toStdString();
    EXPECT_EQ(f.value("select j_status from jxc_jhd"), QStringLiteral("0"));
}

// ---- a kind of quantities only -----------------------------------------------------------------
// Goods written off a warehouse by the batch, without price or money, over the loss tables: a
// record, a rules object that writes the common header and approves, a picker variant that
// lists the warehouse's goods, and the layouts. Everything else is the pattern's.

namespace {

// The names of unit and barcode are empty because these lines keep neither. Rows rest in this
// table between the picker and the document.
constexpr DocStorage kQtyScratch{
    .lineTable = "jxc_tempspxf", .line = {.unit = "", .barcode = "", .qty = "ts_sl", .remark = "ts_note"}};
// Names the header and line columns so that the common code can build its statements. The scratch
// pointer needs a record that lasts as long as this one, hence two constants at namespace level.
constexpr DocStorage kQtyKind{
    .prefix = "BS", .headerTable = "jxc_bsd", .lineTable = "jxc_bssp", .number = "gl_djh", .columnPrefix = "bs_",
    .date = "bs_bsrq", .status = "bs_status", .checker = "bs_checker", .checkDate = "bs_chkrq",
    .line = {.unit = "", .barcode = "", .qty = "bs_sl", .remark = "bs_note"}, .scratch = &kQtyScratch};

// Has no text for a missing party, as the kind has none. Both queries share one beginning, whose
// closing space lets the where clause be joined on.
DocKind qtyKind()
{
    DocKind k;
    k.storage = &kQtyKind;
    k.caption = QStringLiteral("数量单据");
    k.pendingCaption = QStringLiteral("待审核数量单据");
    const QString select = QStringLiteral("select a.*, b.g_name from jxc_bssp a left join jxc_goods b on b.g_sn=a.g_sn ");
    k.entryLinesSql = select + QStringLiteral("where a.gl_djh=? and a.a_name=? order by a.id");
    k.documentLinesSql = select + QStringLiteral("where a.gl_djh=? order by a.id");
    k.saveQuestionPending = QStringLiteral("保存吗？");
    k.saveQuestionApprove = QStringLiteral("保存并审核吗？");
    k.pendingLogText = QStringLiteral("增加未审核数量单据");
    k.newGoodsRight = {QStringLiteral("kcgl"), 1};
    return k;
}

// The common header covers all this kind needs, so no column is listed here. approve() finds the
// document by its number and, as in the other kind, touches it only while it is pending.
struct QtyRules : DocumentRules {
    ColumnValues headerValues(const common::RunState& state, const DocHeader& h) const override
    {
        return commonHeaderValues(state, kQtyKind, h);
    }
    QString approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const override
    {
        dm.execSql(QStringLiteral("update jxc_bsd set bs_status=1, bs_checker=? where gl_djh=? and bs_status=0"),
                   {state.curOperatorName, doc.number});
        return {};
    }
};

// One object for the window, the dialogs and the picker, which hold on to it by reference. It is
// static so that it outlives them, and it has no data of its own that one test could leave to the
// next.
const QtyRules& qtyRules()
{
    static const QtyRules rules;
    return rules;
}

struct QtyPicker : PickerVariant {
    GoodsQuery goodsQuery(const common::RunState&, const DocContext& doc, const PickerFilter& filter) const override
    {
        // The inner join keeps goods without a stock row in the document's warehouse off the list.
        // Its question mark is the first in the statement, so the warehouse code must be the first
        // parameter, set before the class filter is applied.
        GoodsQuery q;
        q.select = QStringLiteral("select a.id, a.g_sn, a.g_name, a.g_jm, a.g_sptm, a.gg_name, a.g_tym, b.kc_sl "
                                  "from jxc_goods a join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=?");
        q.params = {doc.warehouseCode};
        // Both joined tables have a g_sn, so a bare column name in an added condition would be
        // ambiguous.
        q.qualifier = QStringLiteral("a.");
        q.narrowToClass(filter);
        q.defaultOrder = QStringLiteral("a.g_sn");
        return q;
    }
    // Adds one piece without opening the line dialog and asks nothing. The draft goes through the
    // same opening and writing calls as the kind's other lines, and a row id above 0 counts as
    // success.
    bool quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                  const PickedGoods& goods, PickerQuestions&) const override
    {
        LineDraft line = openDraft(dm, state, qtyRules(), context.doc, {.target = LineTarget::ScratchNew, .goods = goods.code});
        line.form.qty = 1;
        return writeDraft(dm, state, qtyRules(), line).id > 0;
    }
    // The transfer is derived from kQtyKind, whose scratch pointer names the record that scratch()
    // returns below. The two have to agree, or the picker would fill one table and the transfer
    // would look in another.
    TransferTarget transfer(const common::RunState&) const override { return shapedTransfer(kQtyKind); }
    const DocStorage& scratch() const override { return kQtyScratch; }
    // Picked rows are found by the operator's name alone, without a document number.
    QString scratchListSql() const override
    {
        return QStringLiteral("select a.*, b.g_name from jxc_tempspxf a left join jxc_goods b on b.g_sn=a.g_sn "
                              "where a.a_name=? order by a.id");
    }
};

// Has no party and no approval dialog, so pending documents are approved by a plain question. The
// same column list serves the entry page and the pending page. The dialogs' object names are the
// ones the test searches for.
ui::EntryLayout qtyLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Qty");
    l.texts.warehouseLabel = QStringLiteral("仓库：");
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = QStringLiteral("日期：");
    l.texts.addButton = QStringLiteral("添加商品(F2)");
    l.texts.newGoodsButton = QStringLiteral("新商品添加(F9)");
    const QList<ui::LineGridColumn> lines = {ui::textColumn("g_sn", "商品编号"), ui::qtyColumn("bs_sl", "数量"),
                                             ui::textColumn("t_ph", "产品批号")};
    l.columns = lines;
    l.linesDataset = QStringLiteral("Q_Bsby");
    ui::PendingLayout& p = l.pending.emplace();
    p.listColumns = {ui::textColumn("gl_djh", "单据号")};
    p.lineColumns = lines;
    p.approveOneQuestion = QStringLiteral("审核吗？");
    p.deleteRight = {QStringLiteral("kcgl"), 1};
    ui::LineDialogLayout line;
    line.objectName = QStringLiteral("TF_Qty_Sele");
    line.caption = QStringLiteral("商品信息(%1)");
    // The dialog shows neither money nor unit, in keeping with the empty unit name in the storage
    // record. The batch tab lists what Q_Sppc holds.
    line.money = ui::LineMoneyInputs::None;
    line.unit = false;
    line.batchTab = QStringLiteral("商品批次信息");
    line.batchDataset = QStringLiteral("Q_Sppc");
    ui::PickerLayout picker;
    picker.objectName = QStringLiteral("TF_Qty_Add");
    picker.caption = QStringLiteral("增加商品(数量单据)");
    picker.allColumns = picker.classColumns = {ui::textColumn("g_sn", "商品编号"), ui::textColumn("g_name", "商品名称")};
    picker.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    picker.scratchColumns = {ui::textColumn("g_name", "商品名称"), ui::qtyColumn("ts_sl", "数量"),
                             ui::textColumn("t_ph", "产品批号")};
    // Both functions are called long after this one has returned. The variant is handed out by
    // reference and must therefore be static, while the picker layout is a local and is captured
    // by value.
    l.dialogs = ui::kindDialogs(qtyRules(), line,
                                {[](const DocContext&) -> const PickerVariant& {
                                     static const QtyPicker variant;
                                     return variant;
                                 },
                                 [picker](const common::RunState&) { return picker; }});
    return l;
}

// Answers the line dialog that opens next: the batch tab's first row taken where asked, the
// quantity typed, F5.
void answerLineDialog(QWidget* over, double qty, bool takeBatch, bool* ran)
{
    // Has to be called before the step that opens the dialog, because that step does not return
    // until the dialog closes. The values are captured by copy, as this function is over when the
    // timer fires; the flag behind ran must still exist then.
    QTimer::singleShot(0, over, [=] {
        auto* d = over->findChild<ui::LineDialog*>(QStringLiteral("TF_Qty_Sele"));
        ASSERT_NE(d, nullptr);
        *ran = true;
        if (takeBatch)
            d->takeBatch(0);
        d->tsl->setValue(qty);
        QTest::keyClick(d, Qt::Key_F5);
    });
}

}  // namespace

TEST(DocumentKind, AQuantityKindIsARecordRulesAndLayouts)
{
    Fixture f;
    // Stock and batches agree, five pieces each, and every goods has a single batch, so taking the
    // first batch row gives P1 for G1 and P2 for G2.
    for (const char* sql : {
             "insert into jxc_goods (g_sn, g_name, dw_name, g_jy) values ('G1','甲','个',0),('G2','乙','个',0)",
             "insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('G1','100001',5),('G2','100001',5)",
             "insert into jxc_tkc (g_sn, ck_sn, t_sl, t_ph, t_yxq) values ('G1','100001',5,'P1','2025-01-01'),"
             "('G2','100001',5,'P2','2025-02-01')"})
        f.dm.execSql(QString::fromUtf8(sql));
    const DocKind kind = qtyKind();
    ui::DocumentWindow w(f.dm, f.state, kind, qtyRules(), qtyLayout());
    // Stands in for the dialog that would make new goods. F9 below gets G2 from it and goes
    // straight on to the line dialog.
    w.dialogs.newGoods = [] { return QStringLiteral("G2"); };
    w.show();
    ASSERT_EQ(w.tradePanel(), nullptr);
    // Kept because the stored lines are looked up by it later.
    const QString number = w.number();

    // The picker: G1 through the line dialog with its batch (a new scratch row), then the row
    // changed through the same dialog, then both onto the document.
    bool picked = false, added = false, changed = false;
    // Runs inside the picker's event loop, and each line dialog opened from here runs a loop of
    // its own within that. Each reaction is therefore queued just before the click that needs it.
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ui::GoodsPicker*>(QStringLiteral("TF_Qty_Add"));
        ASSERT_NE(picker, nullptr);
        picked = true;
        ASSERT_EQ(picker->allGoods().count(), 2);
        // The list is ordered by g_sn, so row 0 is G1.
        picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(0, 0));
        answerLineDialog(picker, 2, true, &added);
        picker->btnSeleClick();
        ASSERT_EQ(picker->scratchCount(), 1);
        EXPECT_EQ(f.value("select g_sn||'|'||t_ph from jxc_tempspxf"), QStringLiteral("G1|P1"));
        EXPECT_EQ(f.value("select ts_sl from jxc_tempspxf").toDouble(), 2);
        // Without taking a batch again, the row keeps P1 and just its quantity goes from 2 to 3.
        answerLineDialog(picker, 3, false, &changed);
        picker->btnModiClick();
        EXPECT_EQ(f.value("select ts_sl from jxc_tempspxf").toDouble(), 3) << "the row changed, no row added";
        // F5 in the picker moves the scratch rows onto the document: afterwards there is one entry
        // line and the scratch table is empty.
        QTest::keyClick(picker, Qt::Key_F5);
    });
    w.show_Add_Form();
    // An ASSERT that fails inside a timer ends only that lambda, so the flags prove that all three
    // dialogs opened.
    ASSERT_TRUE(picked && added && changed);
    ASSERT_EQ(w.lineCount(), 1);
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));

    // A new entry line through F9, and the current line changed.
    bool newLine = false, changedLine = false;
    answerLineDialog(&w, 4, true, &newLine);
    QTest::keyClick(&w, Qt::Key_F9);
    ASSERT_TRUE(newLine);
    ASSERT_EQ(w.lineCount(), 2);
    // After F9 the current line may be the new one, so G1 is sought out before the change.
    w.lines().locate(u"g_sn", db::Value(QStringLiteral("G1")));
    answerLineDialog(&w, 1, false, &changedLine);
    w.btnModiClick();
    ASSERT_TRUE(changedLine);
    // G1 went from 2 to 3 in the picker and to 1 here, still with batch P1; G2 was entered as 4.
    // One row for each shows that changing a line did not add another.
    for (const auto& [goods, qty, batch] : {std::tuple{"G1", 1.0, "P1"}, std::tuple{"G2", 4.0, "P2"}}) {
        const db::Params key{number, QString::fromLatin1(goods)};
        EXPECT_EQ(f.value("select count(*) from jxc_bssp where gl_djh=? and g_sn=? and a_name='admin'", key),
                  QStringLiteral("1"));
        EXPECT_EQ(f.value("select bs_sl from jxc_bssp where gl_djh=? and g_sn=?", key).toDouble(), qty);
        EXPECT_EQ(f.value("select t_ph from jxc_bssp where gl_djh=? and g_sn=?", key), QString::fromLatin1(batch));
    }

    // Saved pending; a line of the pending document changed; approved as saved.
    f.messages.answers = {Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(f.value("select gl_djh||'|'||bs_status||'|'||ck_sn||'|'||a_name from jxc_bsd"),
              number + QStringLiteral("|0|100001|admin"));
    w.pages()->setCurrentWidget(w.pendingPage());
    ASSERT_EQ(w.pendingPage()->list().recordCount(), 1);
    // Called by hand to load the lines of the selected document before one of them is changed.
    w.pendingPage()->setShspList();
    ASSERT_EQ(w.pendingPage()->lines().recordCount(), 2);
    w.pendingPage()->lines().locate(u"g_sn", db::Value(QStringLiteral("G2")));
    bool pendingLine = false;
    // Queued over the pending page, since the dialog is looked up among the children of the widget
    // that opens it.
    answerLineDialog(w.pendingPage(), 5, false, &pendingLine);
    w.pendingPage()->modiGoodsClick();
    ASSERT_TRUE(pendingLine);
    // There is one document in the table, so the goods code is enough to find the line, now
    // changed from 4 to 5.
    EXPECT_EQ(f.value("select bs_sl from jxc_bssp where g_sn='G2'").toDouble(), 5);
    f.messages.answers = {Button::Yes};
    // No dialog opens here: the question from the layout is answered with Yes, and approve() of
    // the rules sets the status and the checker.
    w.pendingPage()->checkOneClick();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("审核吗？"));
    EXPECT_EQ(f.value("select bs_status||'|'||bs_checker from jxc_bsd"), QStringLiteral("1|admin"));
    EXPECT_EQ(w.pendingPage()->list().recordCount(), 0);
}
