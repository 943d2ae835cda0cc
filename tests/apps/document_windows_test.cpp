// The document windows as the main window opens them (kept for the run, sharing the data
// module's datasets) and as an operator uses them: goods picked through each kind's picker and
// line dialog, documents saved, approved through the pending page and its approval dialog, and
// the pending pages of one kind after another kind's window was used.

#include "apps/corvane/module_windows.h"
#include "common/documents/storage.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/balances.h"
#include "posting/documents.h"
#include "purchasing/windows/purchase_query_window.h"
#include "tests/purchasing/typing.h"
#include "tests/sales/fixture.h"
#include "ui/documents/approval_dialog.h"
#include "ui/documents/document_window.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/trade_panel.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace common::documents;
using testing_support::TestDatabase;
using ui::Button;

namespace {

const QString kSecondWarehouse = QStringLiteral("100002");

// Master data, stock of one batch, a second warehouse, a receipt waiting for its acceptance and
// a sale waiting for its goods issue; the back office's module windows over them.
struct Books {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;
    shell::ModuleWindows windows{dm, state, corvane::windowClasses()};
    std::function<void(ui::DocumentWindow&)> use;

    Books()
    {
        using namespace sales_tests;
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("update jxc_goods set g_kc=40 where g_sn=?"), {kSyringe});
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1, u_cg=1"));
        dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name) values (?,'二仓库')"), {kSecondWarehouse});
        state = adminState(dm);
        state.formFontSize = 9;
        state.canSeeSalePrice = true;
        state.canSeeCostPrice = true;
        state.cashBankEnabled = true;
        state.dblClickAutoSelect = true;
        state.allowNegativeStock = true;
        state.goodsReceiptEnabled = true;
        state.goodsIssueEnabled = true;
        dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_yhje,"
                                  "j_jsfs,j_kmmc,j_note,j_crk) values ('CJ22082710001','100001',?,'2022-08-27',30,0,"
                                  "'100001','admin',0,0,1,'现金','',0)"),
                   {kWarehouse});
        dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,dw_name,g_sptm,jh_dj,jh_sl,jh_zsl,jh_dzl,jh_tax,"
                                  "jh_taxdj,jh_je,jh_taxje,jh_zje,jh_rksl,jh_qxsl,t_ph,t_mjph,t_yxq,t_scrq) values "
                                  "('CJ22082710001',?,'admin','支',?,6,5,5,1,0,6,30,0,30,0,0,'B2','M2','2024-08',"
                                  "'2022-08-01')"),
                   {kSyringe, kSyringeBarcode});
        EXPECT_TRUE(posting::approvePurchaseReceipt(dm, state, QStringLiteral("CJ22082710001")));
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status,ls_jsfs,"
                                  "ls_kmmc,a_name) values ('XS22082710001',?,?,'100001','2022-08-27',120,0,0,1,'现金',"
                                  "'admin')"),
                   {kCustomer, kWarehouse});
        dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_taxdj,ls_zje,ls_dzl,"
                                  "ls_tax,g_zhxs,ls_cbj,ls_zcb,ls_cksl,t_ph,t_yxq,t_scrq,t_mjph,dw_name,g_sptm) values "
                                  "('XS22082710001',?,'admin',12,10,10,120,12,120,1,0,1,6,60,0,'B1','2024-05',"
                                  "'2022-01-01','M1','支',?)"),
                   {kSyringe, kSyringeBarcode});
        EXPECT_TRUE(posting::approveSale(dm, state, QStringLiteral("XS22082710001")));
        // The windows show modally for the operator; here each opening runs the steps of the test.
        windows.setModalRunner([this](QDialog& w) {
            w.show();
            auto* document = dynamic_cast<ui::DocumentWindow*>(&w);
            EXPECT_NE(document, nullptr) << w.objectName().toStdString();
            if (document && use)
                use(*document);
            w.hide();
            return int(QDialog::Accepted);
        });
    }

    // Opens the module window as the main window does and runs the steps on it.
    void open(const char16_t* window, std::function<void(ui::DocumentWindow&)> steps)
    {
        use = std::move(steps);
        windows.open(window);
        use = nullptr;
    }
    QString value(const QString& sql, const db::Params& params = {}) { return dm.getSqlValue(sql, params); }
    // The notices the operator was shown since the last look, one a line; questions are
    // answered Yes and pass.
    std::string shown()
    {
        QStringList texts;
        for (const ui::Message& m : messages.shown)
            if (m.kind == ui::MessageKind::Notice)
                texts << m.text;
        messages.shown.clear();
        return texts.join(u'\n').toStdString();
    }
};

// The modal dialog on top once it is open.
template <class Dialog = QDialog>
Dialog* topDialog()
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// Presses a key where the dialog's focus is.
void press(QWidget& dialog, Qt::Key key)
{
    QWidget* focus = dialog.focusWidget();
    QTest::keyClick(focus ? focus : &dialog, key);
}

// Runs `steps` once the next modal dialog is open; a dialog the steps left open is closed so
// that a failing test cannot hang.
void whenOpen(QWidget* owner, std::function<void(QDialog&)> steps, bool* ran)
{
    QTimer::singleShot(0, owner, [steps = std::move(steps), ran] {
        QDialog* d = topDialog();
        ASSERT_NE(d, nullptr);
        *ran = true;
        steps(*d);
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
}

// F2, "加入所选商品" on the first listed goods with its line dialog answered by F5, then the
// picker's "确定(F5)": the lines it put onto the entry page.
int pickThroughLineDialog(Books& b, ui::DocumentWindow& w)
{
    bool picked = false;
    whenOpen(
        &w,
        [&](QDialog& d) {
            auto* picker = qobject_cast<ui::GoodsPicker*>(&d);
            ASSERT_NE(picker, nullptr) << d.objectName().toStdString();
            ASSERT_GT(picker->activeList().count(), 0) << d.objectName().toStdString();
            bool answered = false;
            whenOpen(
                picker,
                [](QDialog& line) {
                    // A dialog that starts without a quantity gets one typed.
                    auto* qty = line.findChild<ui::NumberEdit*>(QStringLiteral("tsl"));
                    if (qty && qty->isVisible() && qty->value() <= 0)
                        purchasing_tests::typeInto(qty, QStringLiteral("1"));
                    press(line, Qt::Key_F5);
                },
                &answered);
            picker->btnSele->click();
            EXPECT_TRUE(answered) << "the line dialog opened";
            EXPECT_GT(picker->scratchCount(), 0) << b.shown();
            press(*picker, Qt::Key_F5);
            EXPECT_FALSE(picker->isVisible()) << b.shown();
            picked = true;
        },
        &picked);
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_TRUE(picked);
    return w.lineCount();
}

struct KindCase {
    const char16_t* window;
    const DocStorage* storage;
};

// Every kind entered on a document window with a picker and a pending page.
const KindCase kKinds[] = {
    {u"TF_Cgjh", &kCJ},   {u"TF_Cgth", &kCT}, {u"TF_Cgd", &kCD},  {u"TF_Cgrk", &kRK},
    {u"TF_Spxs", &kXS},   {u"TF_Xsth", &kXT}, {u"TF_Spdd", &kXD}, {u"TF_Khjhgl", &kJH},
    {u"TF_Spck", &kCK},   {u"TF_Kcdb", &kDB}, {u"TF_Kcpd", &kPD}, {u"TF_Bsby", &kBS},
};

std::string nameOf(const KindCase& c)
{
    return QString::fromUtf16(c.window).toStdString();
}

QString lineCount(Books& b, const DocStorage& s, const QString& number)
{
    return b.value(QStringLiteral("select count(*) from %1 where %2=?").arg(name(s.lineTable), name(s.number)), {number});
}

}  // namespace

TEST(DocumentWindows, EveryPickerPutsWhatItsLineDialogWroteOntoTheDocument)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(nameOf(c));
        Books b;
        b.open(c.window, [&](ui::DocumentWindow& w) {
            EXPECT_GT(pickThroughLineDialog(b, w), 0) << b.shown();
            EXPECT_NE(lineCount(b, *c.storage, w.number()), QStringLiteral("0"));
        });
        EXPECT_EQ(b.shown(), "");
    }
}

// "条码打印" in the lines' menu of the purchase and sales windows: the document's goods into the
// label queue, one copy each, a queued goods gaining one; the other document windows have no
// such item.
TEST(DocumentWindows, ThePurchaseAndSalesWindowsQueueTheirGoodsForLabels)
{
    const std::set<QString> withLabels = {QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Cgth"), QStringLiteral("TF_Cgd"),
                                          QStringLiteral("TF_Cgrk"), QStringLiteral("TF_Spxs"), QStringLiteral("TF_Xsth"),
                                          QStringLiteral("TF_Spdd")};
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(nameOf(c));
        Books b;
        b.open(c.window, [&](ui::DocumentWindow& w) {
            ASSERT_GT(pickThroughLineDialog(b, w), 0) << b.shown();
            QAction* labels = nullptr;
            for (QAction* a : w.findChildren<QAction*>())
                if (a->text() == QStringLiteral("条码打印"))
                    labels = a;
            ASSERT_NE(labels, nullptr);
            QTableView* grid = w.grid()->view;
            emit grid->customContextMenuRequested(QPoint(4, 4));
            for (QMenu* m : w.findChildren<QMenu*>())
                m->hide();
            const bool offered = withLabels.count(QString::fromUtf16(c.window)) > 0;
            EXPECT_EQ(labels->isVisible(), offered);
            if (!offered)
                return;
            EXPECT_TRUE(labels->isEnabled());
            const QString goods = w.lines().text(0, w.lines().fieldIndex(name(c.storage->line.goods)));
            labels->trigger();
            EXPECT_EQ(b.value(QStringLiteral("select g_sn||':'||cast(tm_sl as integer) from jxc_tm")),
                      goods + QStringLiteral(":1"));
            labels->trigger();
            EXPECT_EQ(b.value(QStringLiteral("select count(*)||':'||cast(sum(tm_sl) as integer) from jxc_tm")),
                      QStringLiteral("1:2"))
                << "a queued goods gains one";
        });
        EXPECT_EQ(b.shown(), "");
    }
}

// A pending document of every kind; then each kind's pending page, right after another kind's
// window was used, lists its documents without a word and shows the selected one's lines.
TEST(DocumentWindows, APendingPageShowsItsOwnDocumentsAfterAnotherKindsWindow)
{
    Books b;
    b.state.approveOnSave = false;
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(nameOf(c));
        b.open(c.window, [&](ui::DocumentWindow& w) {
            ASSERT_GT(pickThroughLineDialog(b, w), 0) << b.shown();
            b.messages.answers = {Button::Yes, Button::Yes};
            EXPECT_TRUE(w.btnOKClick()) << b.shown();
        });
        b.shown();
    }
    const auto pendingShown = [&](ui::DocumentWindow& w) {
        w.pages()->setCurrentWidget(w.pendingPage());
        ui::PendingPage& page = *w.pendingPage();
        ASSERT_GT(page.list().recordCount(), 0);
        ASSERT_TRUE(page.lines().active()) << "the lines of the selected document at once";
        EXPECT_GT(page.lines().recordCount(), 0);
        EXPECT_EQ(page.lines().fieldByName(name(page.documentKind().stored().number)).asString(), page.currentNumber());
    };
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        const KindCase& before = kKinds[(i + 1) % std::size(kKinds)];
        const KindCase& c = kKinds[i];
        SCOPED_TRACE(nameOf(before) + " then " + nameOf(c));
        b.open(before.window, pendingShown);
        b.open(c.window, [&](ui::DocumentWindow& w) {
            pendingShown(w);
            // Another document chosen, and an approval dialog left with Esc where the kind has one.
            w.pendingPage()->gridList->view->setCurrentIndex(w.pendingPage()->gridList->model->index(0, 0));
            if (w.layout().approval) {
                bool ran = false;
                whenOpen(&w, [](QDialog& d) { press(d, Qt::Key_Escape); }, &ran);
                w.pendingPage()->actCheck->trigger();
                EXPECT_TRUE(ran);
            }
        });
        EXPECT_EQ(b.shown(), "");
    }
}

// A document saved with a paid amount and an account, approved through its pending page and its
// approval dialog as it stands: the approval keeps what was saved, and the cash journal and the
// party's balance take it.
TEST(DocumentWindows, TheApprovalDialogApprovesWhatWasSaved)
{
    const struct Case {
        const char16_t* window;
        const DocStorage* storage;
        int cashSign;
    } cases[] = {
        {u"TF_Cgjh", &kCJ, -1},
        {u"TF_Cgth", &kCT, -1},
        {u"TF_Spxs", &kXS, +1},
        {u"TF_Xsth", &kXT, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.window).toStdString());
        Books b;
        b.state.goodsReceiptEnabled = false;
        b.state.goodsIssueEnabled = false;
        const DocStorage& s = *c.storage;
        const QString party = QStringLiteral("100001");
        const QString partyKind = name(partyTable(s.partyKind).kind);
        const double balanceBefore = posting::getPartyLatestBalance(b.dm, b.state, party, partyKind);
        QString number;
        b.open(c.window, [&](ui::DocumentWindow& w) {
            ASSERT_GT(pickThroughLineDialog(b, w), 0) << b.shown();
            // Half paid into the second account, the rest to the party's account.
            auto* settle = w.tradePanel()->findChild<QComboBox*>(QStringLiteral("comJsfs"));
            if (settle->isVisible())
                settle->setCurrentIndex(1);
            auto* paid = w.tradePanel()->findChild<ui::NumberEdit*>(QStringLiteral("tsfje"));
            purchasing_tests::typeInto(paid, QString::number(w.tradePanel()->value().due / 2));
            auto* account = w.findChild<QComboBox*>(QStringLiteral("comYhzh"));
            account->setCurrentIndex(account->findText(QStringLiteral("工行帐号")));
            number = w.number();
            b.messages.answers = {Button::Yes};
            ASSERT_TRUE(w.btnOKClick()) << b.shown();
            b.shown();

            w.pages()->setCurrentWidget(w.pendingPage());
            ASSERT_EQ(w.pendingPage()->list().recordCount(), 1);
            bool ran = false;
            whenOpen(
                &w,
                [&](QDialog& d) {
                    auto& approval = dynamic_cast<ui::ApprovalDialog&>(d);
                    EXPECT_EQ(b.shown(), "") << "the dialog filled itself";
                    EXPECT_EQ(approval.lSn->text(), number);
                    EXPECT_EQ(approval.comYhzh->currentText(), QStringLiteral("工行帐号"));
                    press(d, Qt::Key_F5);
                },
                &ran);
            w.pendingPage()->actCheck->trigger();
            EXPECT_TRUE(ran);
        });
        EXPECT_EQ(b.shown(), "");
        const auto header = [&](const char* column) {
            return b.value(QStringLiteral("select %1 from %2 where %3=?")
                               .arg(QString::fromLatin1(column), name(s.headerTable), name(s.number)),
                           {number});
        };
        const double due = header(s.due).toDouble();
        const double paid = header(s.paid).toDouble();
        EXPECT_EQ(header(s.status), QStringLiteral("1"));
        EXPECT_NE(paid, 0);
        EXPECT_NE(paid, due);
        EXPECT_EQ(header(headerColumn(s, "kmmc").toLatin1().constData()), QStringLiteral("工行帐号"));
        EXPECT_EQ(b.value(QStringLiteral("select xj_kmmc from jxc_xjyh where gl_djh=?"), {number}), QStringLiteral("工行帐号"));
        EXPECT_EQ(b.value(QStringLiteral("select xj_je from jxc_xjyh where gl_djh=?"), {number}).toDouble(),
                  c.cashSign * paid);
        EXPECT_DOUBLE_EQ(posting::getPartyLatestBalance(b.dm, b.state, party, partyKind) - balanceBefore, due - paid);
    }
}

// Every column of a document window's line grid is a field of the kind's entry lines: a column
// the statement lacks would stand empty however the lines are written.
TEST(DocumentWindows, EveryEntryGridShowsFieldsOfItsLines)
{
    Books b;
    int checked = 0;
    const auto check = [&checked](QWidget& w) {
        auto* window = qobject_cast<ui::DocumentWindow*>(&w);
        if (!window)
            return;
        const db::Dataset& rows = window->lines();
        ASSERT_TRUE(rows.active()) << window->objectName().toStdString();
        for (ui::LineGridModel* m : w.findChildren<ui::LineGridModel*>()) {
            if (&m->dataset() != &rows)
                continue;
            ++checked;
            for (int c = 0; c < m->columnCount(); ++c)
                EXPECT_TRUE(rows.hasField(m->column(c).field))
                    << window->objectName().toStdString() << ": " << m->column(c).field.toStdString();
        }
    };
    b.windows.setModalRunner([&](QDialog& d) {
        d.show();
        check(d);
        d.hide();
        return int(QDialog::Rejected);
    });
    for (const shell::WindowClass& c : corvane::windowClasses()) {
        if (!QString::fromUtf16(c.name).startsWith(u"TF_") || QStringView(c.name) == u"TF_Ztgl")
            continue;
        b.windows.open(c.name);
        if (QDialog* w = b.windows.instance(c.name))
            check(*w);
        b.windows.release(c.name);
    }
    EXPECT_GT(checked, 0) << "no entry grid was looked at";
}

// "整单退货" on the purchase return window: the browser it opens takes the approved receipt,
// whose lines and amounts come onto the return with its supplier and warehouse fixed, and the
// save returns the whole receipt to that supplier; the next return is free again.
TEST(DocumentWindows, AWholePurchaseReturnKeepsTheReceiptsSupplier)
{
    Books b;
    b.state.approveOnSave = false;
    b.open(u"TF_Cgth", [&](ui::DocumentWindow& w) {
        auto* supplier = w.findChild<QWidget*>(QStringLiteral("tghs"));
        auto* warehouse = w.findChild<QWidget*>(QStringLiteral("comCk"));
        bool ran = false;
        whenOpen(
            &w,
            [&](QDialog& d) {
                auto* browser = qobject_cast<purchasing::TF_Jthcx*>(&d);
                ASSERT_NE(browser, nullptr) << d.objectName().toStdString();
                db::Dataset& docs = browser->documents();
                const int field = docs.fieldIndex(u"djh");
                int row = -1;
                for (int r = 0; r < docs.recordCount(); ++r)
                    if (docs.text(r, field) == u"CJ22082710001")
                        row = r;
                ASSERT_GE(row, 0);
                browser->gridDocuments->view()->setCurrentIndex(browser->gridDocuments->model()->index(row, 0));
                browser->btnZdth->click();
            },
            &ran);
        w.findChild<QPushButton*>(QStringLiteral("btnExtra"))->click();
        ASSERT_TRUE(ran);
        QApplication::processEvents();
        ASSERT_EQ(w.lineCount(), 1) << b.shown();
        EXPECT_EQ(w.partyName(), QStringLiteral("普通供货商"));
        EXPECT_FALSE(supplier->isEnabled()) << "the receipt's supplier stays";
        EXPECT_FALSE(warehouse->isEnabled()) << "and so does its warehouse";
        EXPECT_DOUBLE_EQ(w.tradePanel()->value().due, 30);
        b.messages.answers = {Button::Yes, Button::Yes};
        EXPECT_TRUE(w.btnOKClick()) << b.shown();
        EXPECT_TRUE(supplier->isEnabled()) << "the next return takes any supplier";
    });
    EXPECT_EQ(b.value(QStringLiteral("select ghs_sn||'|'||ck_sn||'|'||th_yfje||'|'||th_thrq from jxc_thd")),
              QStringLiteral("100001|") + sales_tests::kWarehouse + QStringLiteral("|-30.0|2022-08-28"));
    EXPECT_EQ(b.value(QStringLiteral("select count(*)||'|'||sum(th_sl)||'|'||max(t_ph) from jxc_thsp")), u"1|5.0|B2");
    EXPECT_EQ(b.value(QStringLiteral("select j_th from jxc_jhd where j_sn='CJ22082710001'")), u"1");
}
