// The customer and supplier account cards: the amount labels, the documents and their lines,
// the columns the rights show, the note and the contacts of the party the card shows.

#include "finance/account_cards.h"
#include "finance/windows/account_card_window.h"
#include "masterdata/windows/department_windows.h"
#include "tests/common/print_fixture.h"
#include "tests/finance/fixture.h"
#include "ui/data_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace finance_tests;
using testing_support::insertRow;

namespace {

// A customer "仁和诊所" (300001) with a sale of 1000 (600 paid) and a return of 200, each with
// its ledger rows; a second customer without documents.
void customerWithDocuments(Db& d)
{
    insertRow(d.dm(), "jxc_ckxx", {{"ck_sn", "200001"}, {"ck_name", "器械仓"}});
    insertRow(d.dm(), "jxc_khxx", {{"kh_sn", "300001"}, {"kh_name", "仁和诊所"}, {"kh_jm", "RHZS"}, {"kh_lxr", "李医生"},
                                   {"kh_tele", "0571-1234"}, {"kh_address", "杭州"}, {"kh_forbid", 0}, {"kt_sn", "1001"}});
    // This customer has no documents or ledger rows, which gives the empty card its case.
    insertRow(d.dm(), "jxc_khxx", {{"kh_sn", "300002"}, {"kh_name", "康复中心"}, {"kh_jm", "KFZX"}, {"kh_forbid", 0}, {"kt_sn", "1001"}});
    insertRow(d.dm(), "jxc_goods", {{"g_sn", "G1"}, {"g_name", "纱布"}, {"dw_name", "包"}});
    insertRow(d.dm(), "jxc_lsxsd", {{"gl_djh", "XS24010110001"}, {"kh_sn", "300001"}, {"ck_sn", "200001"},
                                    {"ls_xsrq", "2024-01-01"}, {"ls_yfje", 1000}, {"ls_sfje", 600}, {"u_sn", "100001"},
                                    {"ls_status", 1}});
    // The return's handler is gone: it still counts.
    insertRow(d.dm(), "jxc_xsthd", {{"gl_djh", "XT24010210001"}, {"kh_sn", "300001"}, {"ck_sn", "200001"},
                                    {"th_xsrq", "2024-01-02"}, {"th_yfje", -200}, {"th_sfje", -200}, {"u_sn", "999999"},
                                    {"th_status", 1}});
    // Status 0 keeps this sale off the card: it must not be listed, and its 50 must not be added
    // to the amount due.
    insertRow(d.dm(), "jxc_lsxsd", {{"gl_djh", "XS24010310001"}, {"kh_sn", "300001"}, {"ck_sn", "200001"},
                                    {"ls_xsrq", "2024-01-03"}, {"ls_yfje", 50}, {"u_sn", "100001"}, {"ls_status", 0}});
    insertRow(d.dm(), "jxc_goodslist", {{"gl_flag", "xs"}, {"gl_djh", "XS24010110001"}, {"g_sn", "G1"}, {"gl_sl", 10},
                                        {"gl_dj", 100}, {"gl_je", 1000}, {"gl_zje", 1000}});
    insertRow(d.dm(), "jxc_goodslist", {{"gl_flag", "xt"}, {"gl_djh", "XT24010210001"}, {"g_sn", "G1"}, {"gl_sl", -2},
                                        {"gl_dj", 100}, {"gl_je", -200}, {"gl_zje", -200}});
    insertRow(d.dm(), "jxc_ysyfk", {{"gl_djh", "XS24010110001"}, {"k_rq", "2024-01-01"}, {"k_ljje", 400}, {"k_type", "kh"},
                                    {"k_ghskh", "300001"}});
    // The later ledger row carries the balance the card must show, 1234.567, and not the 400 of
    // the first row or the sum of both.
    insertRow(d.dm(), "jxc_ysyfk", {{"gl_djh", "XT24010210001"}, {"k_rq", "2024-01-02"}, {"k_ljje", 1234.567},
                                    {"k_type", "kh"}, {"k_ghskh", "300001"}});
}

// Collects one field over all rows. It reads by row number through a const reference, so the
// current record stays put; that matters for the documents, whose current record decides which
// lines are shown.
QStringList column(const db::Dataset& rows, QStringView field)
{
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r)
        out << rows.text(r, rows.fieldIndex(field));
    return out;
}

// Chooses a party as a user would: type part of its name or short code, wait for the panel, accept
// with F5. The window must already be shown, otherwise the panel cannot be visible.
void take(finance::AccountCardWindow& w, const char* typed)
{
    w.tKey->setText(QString::fromUtf8(typed));
    // setText does not emit textEdited, which Qt keeps for edits by the user, so the signal is
    // sent by hand to make the panel search.
    Q_EMIT w.tKey->textEdited(w.tKey->text());
    ASSERT_TRUE(w.partyPanel->isVisible());
    QTest::keyClick(w.tKey, Qt::Key_F5);
}

}  // namespace

TEST(AccountCard, AmountLabels)
{
    // Whole amounts show no decimals and others at most two, without a trailing zero. Only an
    // exact 0 shows as "0"; 0.001 rounds to nothing but still shows as "0.00".
    const struct {
        double value;
        const char* shown;
    } cases[] = {{0, "0"}, {1234.567, "1234.57"}, {1500, "1500"}, {0.001, "0.00"}, {-200, "-200"}, {800.1, "800.1"}};
    for (const auto& c : cases)
        EXPECT_EQ(finance::cardAmountText(c.value), QString::fromUtf8(c.shown)) << c.value;
}

TEST(AccountCard, CustomerDocumentsLinesAndAmounts)
{
    Db d;
    d.state.canSeeSalePrice = true;
    customerWithDocuments(d);
    ui::ScriptedMessages messages;
    finance::AccountCardWindow w(d.dm(), d.state, finance::customerDealings());
    w.show();
    take(w, "RHZS");
    EXPECT_EQ(w.party(), u"300001");
    EXPECT_EQ(w.lName->text(), u"仁和诊所");
    EXPECT_EQ(column(w.documents(), u"djh"), (QStringList{QStringLiteral("XS24010110001"), QStringLiteral("XT24010210001")}));
    EXPECT_EQ(column(w.documents(), u"fktype").last(), u"销售退货支出");
    // The posted documents are summed with their signs: 1000 - 200 = 800 due, and 600 - 200 = 400
    // paid.
    EXPECT_EQ(w.lDue->text(), u"800") << "the return lowers what is due";
    EXPECT_EQ(w.lPaid->text(), u"400");
    EXPECT_EQ(w.lBalance->text(), u"1234.57");
    // No document has been chosen yet, so these are the lines of the first one, the sale.
    EXPECT_EQ(column(w.lines(), u"sl"), QStringList{QStringLiteral("10")});

    // Moving the current record is enough to change the lines; the test makes no call to reload
    // them.
    w.documents().next();
    EXPECT_EQ(column(w.lines(), u"zje"), QStringList{QStringLiteral("-200")}) << "a return's lines as posted";

    // A customer without documents: the three labels stay "0".
    take(w, "KFZX");
    EXPECT_EQ(w.documents().recordCount(), 0);
    for (QLabel* l : {w.lDue, w.lPaid, w.lBalance})
        EXPECT_EQ(l->text(), u"0");
    // The balance text itself is "0.00" for a party without ledger rows, so the label's "0" does
    // not come from this function's result.
    EXPECT_EQ(finance::cardBalanceText(d.dm(), finance::customerDealings(), QStringLiteral("300002")), u"0.00");
    EXPECT_TRUE(messages.shown.empty());
}

TEST(AccountCard, PriceAndTaxColumnsFollowTheRights)
{
    Db d;
    // The first four values are the input, the last three the expected visibility. A customer card
    // follows the sale price right and a supplier card the cost price right; the other right does
    // not help. The tax columns need that same right and taxes switched on.
    const struct {
        bool customer, sale, cost, tax;
        bool price, total, taxes;
    } cases[] = {
        {true, true, false, true, true, true, true},     {true, false, true, true, false, false, false},
        {true, true, false, false, true, true, false},   {false, false, true, true, true, true, true},
        {false, true, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        d.state.canSeeSalePrice = c.sale;
        d.state.canSeeCostPrice = c.cost;
        d.state.taxEnabled = c.tax;
        // The window is built after the rights are set and anew for each case, so columns hidden
        // in one case cannot affect the next.
        finance::AccountCardWindow w(d.dm(), d.state, c.customer ? finance::customerDealings() : finance::supplierDealings());
        w.show();
        EXPECT_EQ(w.lineGrid->isColumnVisible(u"dj"), c.price) << c.customer << c.sale << c.cost << c.tax;
        EXPECT_EQ(w.lineGrid->isColumnVisible(u"zje"), c.total) << c.customer << c.sale << c.cost << c.tax;
        for (const char16_t* f : {u"je", u"tax", u"taxdj", u"taxje"})
            EXPECT_EQ(w.lineGrid->isColumnVisible(f), c.taxes) << c.customer << c.sale << c.cost << c.tax;
    }
}

TEST(AccountCard, SupplierLinesAreTheDocumentsOwn)
{
    Db d;
    insertRow(d.dm(), "jxc_ckxx", {{"ck_sn", "200001"}, {"ck_name", "器械仓"}});
    insertRow(d.dm(), "jxc_goods", {{"g_sn", "G1"}, {"g_name", "纱布"}, {"dw_name", "包"}});
    insertRow(d.dm(), "jxc_jhsp", {{"j_sn", "CJ24010110001"}, {"g_sn", "G1"}, {"jh_sl", 5}, {"jh_dj", 3}, {"jh_zje", 15}});
    insertRow(d.dm(), "jxc_thsp", {{"gl_djh", "CT24010210001"}, {"g_sn", "G1"}, {"th_sl", 2}, {"th_dj", 3}, {"th_zje", 6}});
    // Both calls pass the same dealings, so the number alone has to lead to the purchase line or
    // the return line. The lines are stored without any document heading, which the query must not
    // need.
    const auto lines = [&](const char* number) {
        const auto [sql, params] = finance::cardLinesQuery(finance::supplierDealings(), QString::fromLatin1(number));
        return d.rows(sql, params);
    };
    // The values are joined by single blanks: price 3, quantity 5, then four empty values for the
    // fields left unset above, then the total 15.
    EXPECT_EQ(lines("CJ24010110001"), QStringList{QStringLiteral("G1 纱布 包 3 5     15")});
    // The supplier's return keeps its positive quantity 2, whereas a customer's return is stored
    // with -2.
    EXPECT_EQ(lines("CT24010210001"), QStringList{QStringLiteral("G1 纱布 包 3 2     6")}) << "quantities as entered";
}

TEST(AccountCard, NoteAndContactsStayTheShownPartys)
{
    Db d;
    customerWithDocuments(d);
    ui::ScriptedMessages messages;
    finance::AccountCardWindow w(d.dm(), d.state, finance::customerDealings());
    // Stands in for the step that opens the contact window: the real window is used, filled in and
    // saved with F5 before the hook returns. It gets the party's code from the card.
    w.addContact = [&](const QString& party) {
        masterdata::TF_Khlx_Add add(d.dm(), d.state, party, &w);
        add.show();
        add.tnote->setPlainText(QStringLiteral("回访'满意'"));
        QTest::keyClick(&add, Qt::Key_F5);
    };
    // Here the hook receives the id of the contact record, not the party's code.
    w.modifyContact = [&](qint64 id) {
        masterdata::TF_Khlx_Modi modi(d.dm(), d.state, id, &w);
        modi.show();
        modi.tnote->setPlainText(QStringLiteral("再次回访"));
        QTest::keyClick(&modi, Qt::Key_F5);
    };
    // The dealings window opens on the card's customer; whatever it chooses, the card keeps its own.
    int dealings = 0;
    w.openDealings = [&](const QString& code, const QString& name) {
        ++dealings;
        EXPECT_EQ(code, u"300001");
        EXPECT_EQ(name, u"仁和诊所");
    };
    w.show();
    take(w, "仁和");
    auto* modify = w.findChild<QPushButton*>(QStringLiteral("btnModifyContact"));
    auto* remove = w.findChild<QPushButton*>(QStringLiteral("btnDeleteContact"));
    w.pages->setCurrentIndex(1);
    // With no contact in the list both buttons must do nothing, without a message or a question.
    modify->click();
    remove->click();
    EXPECT_TRUE(messages.shown.empty()) << "nothing to change or delete";

    // The blanks around the note are there to be trimmed when it is saved.
    w.tNote->setPlainText(QStringLiteral("  月结客户  "));
    w.findChild<QPushButton*>(QStringLiteral("btnSaveNote"))->click();
    EXPECT_EQ(d.value(QStringLiteral("select kh_note from jxc_khxx where kh_sn='300001'")), u"月结客户");

    w.findChild<QPushButton*>(QStringLiteral("btnDealings"))->click();
    EXPECT_EQ(dealings, 1);
    w.findChild<QPushButton*>(QStringLiteral("btnAddContact"))->click();
    // The straight quotes typed in the hook are stored as ‘, and the row belongs to the customer
    // on the card.
    EXPECT_EQ(d.rows(QStringLiteral("select kh_sn, lx_note from jxc_khlx")), QStringList{QStringLiteral("300001 回访‘满意‘")});
    // The card's own list already holds the new contact, so it is reloaded once the hook returns.
    ASSERT_EQ(column(w.contacts(), u"lx_note"), QStringList{QStringLiteral("回访‘满意‘")});

    modify->click();
    EXPECT_EQ(column(w.contacts(), u"lx_note"), QStringList{QStringLiteral("再次回访")});
    // The one scripted answer is used up by the first click, which must keep the contact. The
    // second click has no scripted answer left and goes through with the deletion.
    messages.answers = {ui::Button::No};
    remove->click();
    EXPECT_EQ(w.contacts().recordCount(), 1);
    remove->click();
    EXPECT_EQ(messages.lastText(), u"您确定要删除该联系信息吗！");
    EXPECT_EQ(w.contacts().recordCount(), 0);
    // Confirms that the row is gone from the table and not just from the list on the card.
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_khlx")), u"0");
}
