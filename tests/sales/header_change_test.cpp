// The header change of a pending sale, customer return and sales order: what each kind checks
// before it moves, what it writes, and the dialog as the pending pages open it.

#include "sales/header_change.h"
#include "sales/windows/header_dialogs.h"
#include "sales/windows/order_window.h"
#include "sales/windows/return_window.h"
#include "sales/windows/sale_window.h"
#include "tests/sales/fixture.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace common::documents;
using namespace sales;
using namespace sales_tests;
using testing_support::TestDatabase;
using ui::Button;

namespace {

const QString kReturn = QStringLiteral("XT22082810001");
const QString kOrder = QStringLiteral("XD22082810001");
const QString kOtherWarehouse = QStringLiteral("100002");   // the syringe is stocked there, the pseudo goods is not
const QString kEmptyWarehouse = QStringLiteral("100003");   // nothing was ever stocked there
const QString kPseudo = QString::fromLatin1(kPseudoGoods);

struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,?,0)"), {kPseudo, kWarehouse});
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name) values (?,'二号库'),(?,'三号库')"),
                   {kOtherWarehouse, kEmptyWarehouse});
        dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,?,40)"), {kSyringe, kOtherWarehouse});
        dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kt_sn,kh_forbid) "
                                  "select '100002','华康医院','HKYY',kt_sn,0 from jxc_khxx where kh_sn=?"),
                   {kCustomer});
        state = adminState(dm);
        state.formFontSize = 9;
        state.canChangeDocDate = true;
        state.courierPrintEnabled = true;
        state.invoiceEnabled = true;
        // A pending sale dated to the second with a syringe line of batch B1 and the pseudo
        // goods, a return and an order of the same two goods.
        dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_status,ls_note,ls_yf,ls_bzf,"
                                  "ls_yffs,ls_fpno,ls_fpje,ht_sn) values (?,?,?,'100001','2022-08-28 10:11:12',0,'旧',"
                                  "0,0,'','FP1',20,'HT1')"),
                   {kFirst, kCustomer, kWarehouse});
        dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_type,ghs_sn,gl_djh) values ('HT1','kh',?,?)"),
                   {kCustomer, kFirst});
        dm.execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_status,th_fpje) "
                                  "values (?,?,?,'100001',?,0,-20)"),
                   {kReturn, kCustomer, kWarehouse, kToday});
        dm.execSql(QStringLiteral("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_status) values (?,?,?,'100001',?,0)"),
                   {kOrder, kCustomer, kWarehouse, kToday});
        for (const auto& [table, number, qty] :
             {std::tuple{"jxc_lsxssp", kFirst, "ls"}, {"jxc_xsthsp", kReturn, "th"}, {"jxc_xssp", kOrder, "ls"}})
            for (const QString& goods : {kSyringe, kPseudo})
                dm.execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,a_name,%2_sl,%2_zsl,t_ph,t_yxq,t_scrq,t_mjph) "
                                          "values (?,?,'admin',2,2,'B1','2024-05','2022-01-01','M1')")
                               .arg(QLatin1String(table), QLatin1String(qty)),
                           {number, goods});
    }
    QString value(const char* sql, const db::Params& params = {}) { return dm.getSqlValue(QString::fromUtf8(sql), params); }
};

HeaderChange change(const QString& number, const QString& proposed, const QString& date)
{
    HeaderChange c;
    c.dated = {number, proposed, date, QString(250, u'注')};
    c.party = QStringLiteral("100002");
    c.warehouse = kWarehouse;
    c.handler = QStringLiteral("100001");
    c.invoiceNo = QStringLiteral(" FP2 ");
    c.invoiceAmount = 30;
    return c;
}

// Opens the pending page of the window and presses its header button (or chooses the list's
// menu item) with `inDialog` run on the dialog it opened.
enum class Press { Button, MenuItem };
template <class Dialog>
void changeOnPendingPage(ui::DocumentWindow& w, const std::function<void(Dialog&)>& inDialog, Press press = Press::Button)
{
    w.show();
    w.pages()->setCurrentWidget(w.pendingPage());
    ui::PendingPage& page = *w.pendingPage();
    page.btnSearch2Click();
    ASSERT_TRUE(page.btnChangeHeader->isVisible() && page.btnChangeHeader->isEnabled());
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shown = true;
        inDialog(*d);
        if (d->isVisible())
            d->reject();
    });
    if (press == Press::MenuItem) {
        ASSERT_TRUE(page.actChangeDate->isVisible() && page.actChangeDate->isEnabled());
        page.actChangeDate->trigger();
    } else {
        page.btnChangeHeader->click();
    }
    EXPECT_TRUE(shown);
}

}  // namespace

// Every goods of a sale or an order must be stocked in the new warehouse but the pseudo goods;
// a return's pseudo goods must be there too.
TEST(SalesHeaderChange, WarehouseRefusalsByKind)
{
    Fixture f;
    const auto refused = [](const QString& goods) {
        return QStringLiteral("当前仓库中不存在商品：“") + goods + QStringLiteral("”，不能更换仓库！");
    };
    struct Case {
        const DocStorage* kind;
        QString number;
        QString warehouse;
        QString refusal;
    };
    const Case cases[] = {
        {&kXS, kFirst, kOtherWarehouse, {}},
        {&kXD, kOrder, kOtherWarehouse, {}},
        {&kXT, kReturn, kOtherWarehouse, refused(kPseudo)},
        {&kXS, kFirst, kEmptyWarehouse, refused(kSyringe)},
        {&kXD, kOrder, kEmptyWarehouse, refused(kSyringe)},
        {&kXT, kReturn, kEmptyWarehouse, refused(kSyringe)},
        {&kXT, kReturn, kWarehouse, {}},
    };
    for (const Case& c : cases) {
        HeaderChange h = change(c.number, c.number, kToday);
        h.warehouse = c.warehouse;
        EXPECT_EQ(headerChangeRefusal(f.dm, salesHeaderChange(*c.kind), h), c.refusal)
            << c.number.toStdString() << " to " << c.warehouse.toStdString();
    }
}

// A sale's batches short in the chosen warehouse: refused without negative stock, asked with;
// the other kinds do not look at batches.
TEST(SalesHeaderChange, SaleBatchesShortAreRefusedOrAsked)
{
    Fixture f;
    f.dm.execSql(QStringLiteral("update jxc_lsxssp set ls_sl=50,ls_zsl=50 where g_sn=?"), {kSyringe});
    const QString shortage = QStringLiteral("该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“") + kSyringe;
    ScriptedQuestions ask;
    EXPECT_FALSE(confirmHeaderChange(f.dm, f.state, salesHeaderChange(kXS), change(kFirst, kFirst, kToday), ask));
    ASSERT_EQ(ask.shown.size(), 1);
    EXPECT_TRUE(ask.shown[0].startsWith(shortage) && ask.shown[0].endsWith(QStringLiteral("”：不能销售！")))
        << ask.shown[0].toStdString();
    f.state.allowNegativeStock = true;
    ask.answers = {false, true};
    EXPECT_FALSE(confirmHeaderChange(f.dm, f.state, salesHeaderChange(kXS), change(kFirst, kFirst, kToday), ask));
    EXPECT_TRUE(confirmHeaderChange(f.dm, f.state, salesHeaderChange(kXS), change(kFirst, kFirst, kToday), ask));
    EXPECT_TRUE(ask.shown.last().endsWith(QStringLiteral("”：销售将会出现负库存，是否继续？")));
    f.dm.execSql(QStringLiteral("update jxc_xssp set ls_sl=50,ls_zsl=50"));
    EXPECT_TRUE(confirmHeaderChange(f.dm, f.state, salesHeaderChange(kXD), change(kOrder, kOrder, kToday), ask));
    EXPECT_EQ(ask.shown.size(), 3);
}

// The sale moves with every line to the number of its new date, keeping its time of day; the
// freight payer follows freight and packing fee; the contract follows the number and the
// customer; the remark is cut to 200.
TEST(SalesHeaderChange, SaleWritesItsHeaderLinesAndContract)
{
    struct Case {
        const char* what;
        const char* date;
        double freight;
        double packing;
        bool wePay;
        const char* number;
        const char* payer;
    };
    const Case cases[] = {
        {"same date, freight they pay", "2022-08-28", 5, 0, false, "XS22082810001", "对方付运费"},
        {"new date, packing we pay", "2022-08-20", 0, 3, true, "XS22082010001", "我方付运费"},
        {"nothing to pay, ticked", "2022-08-20", 0, 0, true, "XS22082010001", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        const QString number = QString::fromLatin1(c.number);
        HeaderChange h = change(kFirst, number, QString::fromLatin1(c.date));
        h.freight = c.freight;
        h.packing = c.packing;
        h.wePayFreight = c.wePay;
        EXPECT_EQ(applyHeaderChange(f.dm, f.state, salesHeaderChange(kXS), h), number) << c.what;
        EXPECT_EQ(f.value("select ls_xsrq||'|'||kh_sn||'|'||ls_fpno||'|'||ls_fpje||'|'||ls_yffs||'|'||length(ls_note) "
                          "from jxc_lsxsd where gl_djh=?",
                          {number}),
                  QString::fromLatin1(c.date) + QStringLiteral(" 10:11:12|100002|FP2|30.0|") + QString::fromUtf8(c.payer)
                      + QStringLiteral("|200"))
            << c.what;
        EXPECT_EQ(f.value("select count(*) from jxc_lsxssp where gl_djh=?", {number}), QStringLiteral("2")) << c.what;
        EXPECT_EQ(f.value("select ghs_sn||'|'||gl_djh from jxc_htgl where ht_sn='HT1'"), QStringLiteral("100002|") + number)
            << c.what;
    }
}

// A return keeps its invoice amount as stored, negative, and has no freight; an order moves to
// the number of its new date with its lines.
TEST(SalesHeaderChange, ReturnAndOrderWriteTheirOwnColumns)
{
    Fixture f;
    HeaderChange h = change(kReturn, QStringLiteral("XT22082010001"), QStringLiteral("2022-08-20"));
    h.invoiceAmount = -20;
    h.freight = 5;
    EXPECT_EQ(applyHeaderChange(f.dm, f.state, salesHeaderChange(kXT), h), QStringLiteral("XT22082010001"));
    EXPECT_EQ(f.value("select th_xsrq||'|'||kh_sn||'|'||th_fpno||'|'||th_fpje||'|'||length(th_note) from jxc_xsthd"),
              QStringLiteral("2022-08-20|100002|FP2|-20.0|200"));
    EXPECT_EQ(f.value("select count(*) from jxc_xsthsp where gl_djh='XT22082010001'"), QStringLiteral("2"));

    const DateChangeProposal proposal(kOrder, kToday);
    ScriptedQuestions ask;
    const QString moved = proposal.dateChanged(f.dm, QStringLiteral("2022-08-20"), kOrder, ask).number;
    EXPECT_EQ(moved, QStringLiteral("XD22082010001"));
    EXPECT_EQ(applyHeaderChange(f.dm, f.state, salesHeaderChange(kXD), change(kOrder, moved, QStringLiteral("2022-08-20"))),
              moved);
    EXPECT_EQ(f.value("select ls_xsrq||'|'||kh_sn||'|'||length(ls_note)||'|'||(select count(*) from jxc_xssp where "
                      "gl_djh=?1) from jxc_xsd where gl_djh=?1",
                      {moved}),
              QStringLiteral("2022-08-20|100002|200|2"));
}

// "修改" of the pending sales: a later date is asked about and No brings back the opening date
// and number; another date proposes its number, going back shows the old one again; F5 moves
// header and lines, and the list finds the sale under its new number. A customer no longer
// offered shows as stored and stays.
TEST(SalesHeaderChange, PendingSaleMovedThroughTheDialog)
{
    Fixture f;
    f.dm.execSql(QStringLiteral("update jxc_khxx set kh_forbid=1 where kh_sn=?"), {kCustomer});
    const QString customerName = f.value("select kh_name from jxc_khxx where kh_sn=?", {kCustomer});
    TF_Spxs w(f.dm, f.state);
    changeOnPendingPage<TF_ModiDateXs>(w, [&](TF_ModiDateXs& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改开单日期"));
        EXPECT_EQ(d.gldjh->text(), kFirst);
        EXPECT_EQ(d.comParty->currentText(), customerName);
        EXPECT_TRUE(d.tyf->isVisible() && d.chkYf->isVisible() && d.tfpno->isVisible());
        EXPECT_EQ(d.tfpno->text(), QStringLiteral("FP1"));
        d.dateCg->setDate(QDate(2022, 8, 20));
        EXPECT_EQ(d.gldjh->text(), QStringLiteral("XS22082010001"));
        f.messages.answers = {Button::No};
        d.dateCg->setDate(QDate(2022, 8, 30));
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("您选择的日期：2022-08-30，\r\n\r\n大于计算机的当前日期：2022-08-28，"
                                                        "\r\n\r\n确认继续吗？"));
        EXPECT_EQ(d.dateCg->date(), QDate(2022, 8, 28));
        EXPECT_EQ(d.gldjh->text(), kFirst);
        d.dateCg->setDate(QDate(2022, 8, 20));
        d.tyf->setValue(5);
        QTest::keyClick(&d, Qt::Key_F5);
    });
    EXPECT_EQ(f.value("select ls_xsrq||'|'||kh_sn||'|'||ls_yffs from jxc_lsxsd where gl_djh='XS22082010001'"),
              QStringLiteral("2022-08-20 10:11:12|") + kCustomer + QStringLiteral("|对方付运费"));
    EXPECT_EQ(f.value("select count(*) from jxc_lsxssp where gl_djh='XS22082010001'"), QStringLiteral("2"));
    EXPECT_EQ(w.pendingPage()->currentNumber(), QStringLiteral("XS22082010001"));
    EXPECT_EQ(w.pendingPage()->lines().recordCount(), 2);
    w.reject();
}

// A sale another operator approved while the dialog was open is left as it is, and the
// operator is told so rather than shown a change that did not happen.
TEST(SalesHeaderChange, ASaleApprovedMeanwhileIsNotChangedAndSaysSo)
{
    Fixture f;
    const QString dated = f.value("select ls_xsrq from jxc_lsxsd where gl_djh=?", {kFirst});
    TF_Spxs w(f.dm, f.state);
    changeOnPendingPage<TF_ModiDateXs>(w, [&](TF_ModiDateXs& d) {
        d.dateCg->setDate(QDate(2022, 8, 20));
        f.dm.execSql(QStringLiteral("update jxc_lsxsd set ls_status=1 where gl_djh=?"), {kFirst});
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("该单据已审核，不能修改！"));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(f.value("select ls_xsrq from jxc_lsxsd where gl_djh=?", {kFirst}), dated);
    EXPECT_EQ(f.value("select count(*) from jxc_lsxsd where gl_djh='XS22082010001'"), QStringLiteral("0"));
    w.reject();
}

// "更改日期(&Z)" of the pending list: a batch short in the warehouse is asked about with
// negative stock allowed, and Yes moves the sale. It takes the number the entry page showed
// for that date, so the entry page moves on to the next one.
TEST(SalesHeaderChange, MenuItemMovesASaleOntoTheEntryPagesNumber)
{
    Fixture f;
    f.state.allowNegativeStock = true;
    f.dm.execSql(QStringLiteral("update jxc_lsxssp set ls_sl=50,ls_zsl=50 where g_sn=?"), {kSyringe});
    TF_Spxs w(f.dm, f.state);
    w.show();
    w.findChild<QDateTimeEdit*>(QStringLiteral("dateCg"))->setDate(QDate(2022, 8, 20));
    ASSERT_EQ(w.number(), QStringLiteral("XS22082010001"));
    changeOnPendingPage<TF_ModiDateXs>(
        w,
        [&](TF_ModiDateXs& d) {
            d.dateCg->setDate(QDate(2022, 8, 20));
            EXPECT_EQ(d.gldjh->text(), QStringLiteral("XS22082010001"));
            f.messages.answers = {Button::Yes};
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_TRUE(f.messages.lastText().endsWith(QStringLiteral("”：销售将会出现负库存，是否继续？")));
        },
        Press::MenuItem);
    EXPECT_EQ(f.value("select ls_xsrq||'|'||(select count(*) from jxc_lsxssp where gl_djh=?1) from jxc_lsxsd "
                      "where gl_djh=?1",
                      {QStringLiteral("XS22082010001")}),
              QStringLiteral("2022-08-20 10:11:12|2"));
    EXPECT_EQ(w.number(), QStringLiteral("XS22082010002"));
    EXPECT_EQ(w.pendingPage()->currentNumber(), QStringLiteral("XS22082010001"));
    w.reject();
}

// "更改" of the pending returns opens the same dialog without freight; a handler no longer
// among the salesmen must be chosen again. "修改" of the pending orders moves the order.
TEST(SalesHeaderChange, ReturnAndOrderWindowsOpenTheirDialogs)
{
    Fixture f;
    f.dm.execSql(QStringLiteral("update jxc_xsthd set u_sn='999999'"));
    TF_Xsth r(f.dm, f.state);
    changeOnPendingPage<TF_ModiDateXs>(r, [&](TF_ModiDateXs& d) {
        EXPECT_FALSE(d.tyf->isVisible());
        EXPECT_TRUE(d.tfpje->isVisible());
        EXPECT_EQ(d.tfpje->value(), -20);
        d.btnSaveClick();
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("请选择经办人！"));
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(r.pendingPage()->btnChangeHeader->text(), QStringLiteral("更改"));
    EXPECT_EQ(f.value("select u_sn from jxc_xsthd"), QStringLiteral("999999"));
    r.reject();

    TF_Spdd o(f.dm, f.state);
    changeOnPendingPage<TF_Spdd_Modi>(o, [&](TF_Spdd_Modi& d) {
        EXPECT_FALSE(d.tyf->isVisible() || d.tfpno->isVisible());
        d.comCk2->setCurrentIndex(d.comCk2->findText(QStringLiteral("三号库")));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("当前仓库中不存在商品：“") + kSyringe + QStringLiteral("”，不能更换仓库！"));
        d.comCk2->setCurrentIndex(d.comCk2->findText(QStringLiteral("二号库")));
        d.dateCg->setDate(QDate(2022, 8, 20));
        QTest::keyClick(&d, Qt::Key_F5);
    });
    EXPECT_EQ(f.value("select ck_sn||'|'||ls_xsrq from jxc_xsd where gl_djh='XD22082010001'"),
              kOtherWarehouse + QStringLiteral("|2022-08-20"));
    EXPECT_EQ(f.value("select count(*) from jxc_xssp where gl_djh='XD22082010001'"), QStringLiteral("2"));
    o.reject();
}
