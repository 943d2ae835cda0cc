// The cash and bank journal window: a pay-out entered and approved, found in the summary,
// and its voucher printed.

#include "finance/windows/accounts_window.h"
#include "finance/windows/cash_journal_window.h"
#include "finance/windows/cash_movement_dialog.h"
#include "report/engine/output.h"
#include "tests/finance/fixture.h"
#include "tests/report/pdf_text.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace finance_tests;

// Drives the cash journal window as a user would, through its buttons, keys and dialogs, against a
// test database. Replaced hooks run the dialogs and send the print to a PDF file, and message
// boxes are recorded so their texts can be checked. The first test follows one pay-out through its
// life: entry, printing while pending, approval, then the summary. The second opens the account
// list from the window and, from that list, a further dialog for a new account.
TEST(CashWindow, PayOutEnteredApprovedSummedAndPrinted)
{
    Db d;
    d.state.companyShortName = QStringLiteral("康宁");
    d.state.currencySymbol = QStringLiteral("￥");
    // The folder must exist first, because QFile::copy does not create it. The voucher's template
    // is then placed under the test's own data folder.
    QDir().mkpath(d.t.folder() + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/xjyhd.fr3"), d.t.folder() + QStringLiteral("report/xjyhd.fr3")));
    // Gives cash an opening balance of 500, dated inside the month the summary is read for.
    d.dm().execSql(QStringLiteral("update jxc_xjyh set xj_je=500, xj_ljje=500, xj_rq='2022-08-01' where xj_kmmc=?"), {kCash});
    ui::ScriptedMessages messages;
    finance::TF_Xjyh w(d.dm(), d.state);
    const QString pdf = d.t.folder() + QStringLiteral("cash.pdf");
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    // The first F5 is refused because the amount is 0, which leaves the dialog open for a second
    // try. The reference cast throws if a different dialog turns up.
    w.runDialog = [](QDialog& dialog) {
        auto& m = dynamic_cast<finance::CashMovementDialog&>(dialog);
        EXPECT_EQ(m.windowTitle(), u"出款");
        m.tfyje->setText(QStringLiteral("0"));
        QTest::keyClick(&m, Qt::Key_F5);
        m.tfyje->setText(QStringLiteral("1234.56"));
        QTest::keyClick(&m, Qt::Key_F5);
        return m.result();
    };
    w.show();
    EXPECT_EQ(messages.shown.size(), 0u);
    w.pages->setCurrentIndex(0);
    w.findChild<QPushButton*>(QStringLiteral("btnCk"))->click();
    EXPECT_EQ(messages.shown.front().text, u"金额必须填写！");
    ASSERT_EQ(w.pending().recordCount(), 1);
    // The pay-out was typed as a positive amount but is listed as negative. It is also larger than
    // the 500 in cash, and is accepted all the same.
    EXPECT_EQ(w.entryPage->grid()->footerText(u"xj_je"), u"-1234.56");

    // Makes the new row current before the voucher button is pressed.
    w.pending().first();
    w.findChild<QPushButton*>(QStringLiteral("btnView"))->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"康宁付款单", "壹仟贰佰叁拾肆元", "XC22082810001", "附加说明"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();

    w.findChild<QPushButton*>(QStringLiteral("btnCheck"))->click();
    EXPECT_EQ(messages.lastText(), u"您确定要审核当前信息吗！");
    // Approval takes the row out of the pending list, so the printing above had to come first.
    EXPECT_EQ(w.pending().recordCount(), 0);

    w.pages->setCurrentIndex(1);
    // The account is picked before the summary button is clicked, so the summary covers cash
    // alone.
    w.comYhzh2->setCurrentIndex(w.comYhzh2->findText(kCash));
    w.rbSummary->click();
    ASSERT_EQ(w.summary().recordCount(), 1);
    // 500 - 1234.56. The sum matches the balance because the opening row lies in the same range.
    EXPECT_EQ(w.summary().text(0, w.summary().fieldIndex(u"ljje")), u"-734.56");
    EXPECT_EQ(w.summary().text(0, w.summary().fieldIndex(u"sfje")), u"-734.56");

    w.findChild<QPushButton*>(QStringLiteral("btnRecalc"))->click();
    EXPECT_EQ(messages.lastText(), u"重新计算完成！");
}

TEST(CashWindow, AccountSetUpAddsAndRefusesThroughItsDialogs)
{
    Db d;
    ui::ScriptedMessages messages;
    finance::TF_Xjyh w(d.dm(), d.state);
    int opened = 0;
    // The account list opens a dialog of its own, so it gets its own runner before its add button
    // is clicked.
    w.runDialog = [&](QDialog& dialog) {
        if (auto* accounts = dynamic_cast<finance::TF_Yhzh*>(&dialog)) {
            accounts->runDialog = [&](QDialog& inner) {
                ++opened;
                auto edits = inner.findChildren<QLineEdit*>();
                // type, name, amount, note in the order the dialog made them
                edits[0]->setText(QStringLiteral("农行"));
                edits[1]->setText(QStringLiteral("农行帐号"));
                edits[2]->setText(QStringLiteral("25"));
                QTest::keyClick(&inner, Qt::Key_F5);
                return inner.result();
            };
            accounts->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
            EXPECT_EQ(accounts->rows().recordCount(), 4);
            accounts->rows().first();
            accounts->findChild<QPushButton*>(QStringLiteral("btnDel"))->click();
            // The first row is the cash account, which may not be deleted.
            EXPECT_EQ(messages.lastText(), u"“现金”不能删除！");
        }
        return 0;
    };
    w.show();
    w.btnAccounts->click();
    // Guards the checks inside the runner: had another dialog come up, they would have been
    // skipped without a failure.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(d.value(QStringLiteral("select xj_je from jxc_xjyh where xj_kmmc='农行帐号' and xj_dlx='期初金额'")), u"25");
}
