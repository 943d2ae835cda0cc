// The expenses and incomes window: an expense entered through its dialog (refused at 0,
// saved and printed through F4), approved into the journal from the menu, found on the
// statistics page, cancelled; the type list and the departments answering the dialog.

#include "finance/windows/expense_dialog.h"
#include "finance/windows/expense_types_window.h"
#include "finance/windows/expenses_window.h"
#include "masterdata/windows/department_windows.h"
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
#include <QToolButton>
#include <gtest/gtest.h>

using namespace finance_tests;

namespace {

// ASSERT_TRUE needs a void function and leaves only this helper when a copy fails, so the calling
// test goes on and fails later at its print checks. QFile::copy does not overwrite, so a name can
// be given once per database folder.
void copyTemplates(Db& d, std::initializer_list<const char*> names)
{
    // QFile::copy creates no folders, so the report folder has to exist before the loop. mkpath
    // also succeeds when it is already there.
    QDir().mkpath(d.t.folder() + QStringLiteral("report"));
    for (const char* n : names)
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(n),
                                d.t.folder() + QStringLiteral("report/") + QLatin1String(n)));
}

// The pages are joined with nothing between them, so a contains() check finds its text whichever
// page it was printed on.
QString pdfText(const QString& pdf)
{
    return testing_support::pdfPages(pdf).join(QString());
}

}  // namespace

TEST(ExpensesWindow, ExpenseEnteredPrintedApprovedListedAndCancelled)
{
    Db d;
    d.state.companyShortName = QStringLiteral("康宁");
    copyTemplates(d, {"fyd.fr3", "fyjsrmxb.fr3", "fyjsrhzb.fr3"});
    // Declared before the window, so it is destroyed after it and can still record a message shown
    // while the window closes.
    ui::ScriptedMessages messages;
    finance::TF_Fyjsr w(d.dm(), d.state);
    const QString pdf = d.t.folder() + QStringLiteral("fy.pdf");
    // Each call makes a new output on the same path, so the text of one print has to be read
    // before the next print is started.
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    // Takes the place of running the dialog: it gets the finished dialog, presses the keys a user
    // would and hands back the result the window acts on. The cast to a reference throws if the
    // window opens another kind of dialog.
    w.runDialog = [](QDialog& dialog) {
        auto& e = dynamic_cast<finance::ExpenseDialog&>(dialog);
        EXPECT_EQ(e.windowTitle(), u"费用信息");
        EXPECT_EQ(e.comYhzh->itemText(e.comYhzh->count() - 1), u"不记入账户");
        EXPECT_EQ(e.comDept->itemText(e.comDept->count() - 1), u"添加新部门...");
        // The amount has not been touched yet, so this save must be refused. The second F4 below,
        // with 100 entered, goes through.
        QTest::keyClick(&e, Qt::Key_F4);
        EXPECT_EQ(e.result(), 0) << "refused at 0, the dialog stays";
        e.tfyje->setText(QStringLiteral("100"));
        e.tnote->setText(QStringLiteral("办公用品"));
        QTest::keyClick(&e, Qt::Key_F4);
        return e.result();
    };
    w.show();
    w.pages->setCurrentIndex(0);
    w.findChild<QPushButton*>(QStringLiteral("btnAddFy"))->click();
    // An assertion rather than an expectation, because front() on an empty list is undefined.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.front().text, u"金额必须填写！");
    // F4 was pressed twice but one row exists, so the refused attempt wrote nothing.
    ASSERT_EQ(w.pending().recordCount(), 1);
    // The dialog took 100 and the list shows -100.00: an expense is kept with a negative amount,
    // while the income in the next test stays positive.
    EXPECT_EQ(w.entryPage->grid()->footerText(u"fy_je"), u"-100.00");
    // The number is the prefix FY followed by the day as yymmdd, 220828 for 2022-08-28, and a
    // counter part. The later queries look the expense up by it.
    EXPECT_EQ(d.value(QStringLiteral("select gl_djh from jxc_yyfy")), u"FY22082810001");
    // F4 saved and printed in one step, so the file already holds the voucher although no print
    // button was clicked. Its title starts with the short company name set above, and 100 appears
    // in words as 壹佰元整.
    const QString voucher = pdfText(pdf);
    for (const char* text : {"康宁付款单", "壹佰元整", "FY22082810001", "办公用品"})
        EXPECT_TRUE(voucher.contains(QString::fromUtf8(text))) << text << "\n" << voucher.toStdString();

    // Approval works on the current row, so the cursor is placed before the menu action is called.
    w.pending().first();
    w.btnCheckClick();
    EXPECT_EQ(messages.lastText(), u"您确定要审核当前信息吗！");
    EXPECT_EQ(w.pending().recordCount(), 0);
    // Approval posts a row to the cash journal under the expense's own number and with its sign,
    // which is how the cancellation further down can be checked by number.
    EXPECT_EQ(d.value(QStringLiteral("select xj_je from jxc_xjyh where gl_djh='FY22082810001' and xj_dlx='费用付款'")),
              u"-100");

    // No search is called here: the approved expense has to be in the detail list once the page is
    // shown.
    w.pages->setCurrentIndex(1);
    ASSERT_EQ(w.detail().recordCount(), 1);
    w.findChild<QPushButton*>(QStringLiteral("btnPrint2"))->click();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("费用及收入明细表")));
    // The radio button decides what the shared print button produces: the detail report before
    // this click, the totals report after it.
    w.rbSummary->click();
    ASSERT_EQ(w.summary().recordCount(), 1);
    EXPECT_EQ(w.summary().text(0, w.summary().fieldIndex(u"fyje")), u"-100");
    w.findChild<QPushButton*>(QStringLiteral("btnPrint2"))->click();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("费用及收入统计表")));

    // Back to the detail list, because cancelling needs a single current row and the summary holds
    // totals.
    w.rbDetail->click();
    w.detail().first();
    w.btnUnCheckClick();
    EXPECT_EQ(messages.lastText(), u"您确定要取消审核当前信息吗！");
    EXPECT_EQ(w.detail().recordCount(), 0);
    // Cancelling removes the journal row but keeps the expense itself, which goes back to
    // unapproved with fy_chk 0.
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_xjyh where gl_djh='FY22082810001'")), u"0");
    EXPECT_EQ(d.value(QStringLiteral("select fy_chk from jxc_yyfy")), u"0");
}

TEST(ExpensesWindow, ApproveOnSaveAndModifyKeepsTheNumber)
{
    Db d;
    d.state.approveOnSave = true;
    ui::ScriptedMessages messages;
    finance::TF_Fyjsr w(d.dm(), d.state);
    QString amount = QStringLiteral("30");
    // The amount is captured by reference, so the same runner enters 30 on the first run and 45.5
    // on the second. F5 saves here, where the first test used F4 to save and print.
    w.runDialog = [&](QDialog& dialog) {
        auto& e = dynamic_cast<finance::ExpenseDialog&>(dialog);
        e.tfyje->setText(amount);
        QTest::keyClick(&e, Qt::Key_F5);
        return e.result();
    };
    w.show();
    w.pages->setCurrentIndex(0);
    w.findChild<QPushButton*>(QStringLiteral("btnAddSr"))->click();
    // With approval on save the row is approved (1) at once, and the income keeps its positive 30.
    EXPECT_EQ(d.rows(QStringLiteral("select fy_chk, fy_je, fy_sc from jxc_yyfy")), QStringList{QStringLiteral("1 30 收入")});
    EXPECT_EQ(d.value(QStringLiteral("select xj_dlx from jxc_xjyh where gl_djh like 'SR%'")), u"收入收款");

    // A pending income changed through its dialog stays pending under its number.
    d.state.approveOnSave = false;
    // The row is set back by SQL, behind the window's back, so the pending list has to be searched
    // again before it shows up. The journal row of the first approval stays, which is why the
    // checks below read jxc_yyfy alone.
    d.dm().execSql(QStringLiteral("update jxc_yyfy set fy_chk='0'"));
    w.searchPending();
    ASSERT_EQ(w.pending().recordCount(), 1);
    w.pending().first();
    amount = QStringLiteral("45.5");
    w.btnModiClick();
    // The amount changes in place: still one row, still 0 for pending, and the number given at the
    // first save.
    EXPECT_EQ(d.rows(QStringLiteral("select fy_chk, fy_je, gl_djh from jxc_yyfy")),
              QStringList{QStringLiteral("0 45.5 SR22082810001")});
}

TEST(ExpensesWindow, TypeListAndDepartmentsAnswerTheDialog)
{
    Db d;
    ui::ScriptedMessages messages;
    finance::ExpenseDialog income(d.dm(), d.state, finance::ExpenseKind::Income);
    // As the program gives it.
    income.chooseDepartments = [](db::TF_DataModule& dm, const common::RunState& state, QWidget* parent,
                                  const std::function<int(QDialog&)>& run) {
        // The departments window has to live until chosen() is read, so it is built, run and asked
        // within this call. The choice comes from the window and not from the result of the run,
        // which is 0 here.
        masterdata::TF_Dept departments(dm, state, parent);
        departments.runDialog = run;
        run(departments);
        return departments.chosen();
    };
    // One runner serves both windows the income dialog can open. A pointer cast gives null on the
    // wrong type, so each branch takes just its own window.
    income.runDialog = [&](QDialog& dialog) {
        if (auto* types = dynamic_cast<finance::TF_Fylx*>(&dialog)) {
            EXPECT_EQ(types->types().recordCount(), 1) << "only the income types";
            // The type list opens its edit dialog through its own runner, so this one has to be
            // set before btnAdd is clicked.
            types->runDialog = [&](QDialog& inner) {
                auto& edit = dynamic_cast<finance::TF_Fylx_Sele&>(inner);
                // 运费 is refused as a duplicate although the one income type listed is 收入, so names
                // are unique across incomes and expenses together. The dialog stays open and the
                // second name is saved.
                edit.tname->setText(QStringLiteral("运费"));
                QTest::keyClick(&edit, Qt::Key_F5);
                EXPECT_EQ(messages.lastText(), u"类型已经存在，不能加入！");
                edit.tname->setText(QStringLiteral("利息"));
                QTest::keyClick(&edit, Qt::Key_F5);
                return edit.result();
            };
            types->btnAdd->click();
            EXPECT_EQ(types->types().recordCount(), 2);
            // The first row is the built-in 收入. Its deletion is refused, so both types are still
            // there when the combo box is read below.
            types->types().first();
            types->btnDele->click();
            EXPECT_EQ(messages.lastText(), u"系统内置类型，不能删除！");
        } else if (auto* departments = dynamic_cast<masterdata::TF_Dept*>(&dialog)) {
            departments->show();
            departments->btnOK->click();
        }
        // The result is 0 even though a type was added, so the income dialog has to reload its
        // types whatever the type list returns.
        return 0;
    };
    income.btnFylx->click();
    QStringList offered;
    for (int i = 0; i < income.comFy->count(); ++i)
        offered << income.comFy->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("收入"), QStringLiteral("利息")}));
    EXPECT_EQ(income.comFy->currentIndex(), 0);

    finance::ExpenseDialog expense(d.dm(), d.state, finance::ExpenseKind::Expense);
    // This dialog is built after 利息 was saved and still does not offer it, so a new type belongs
    // to the kind of dialog it was added from.
    EXPECT_EQ(expense.comFy->findText(QStringLiteral("利息")), -1);

    // "添加新部门..." opens the departments and selects the one picked there.
    income.comDept->setCurrentIndex(income.comDept->count() - 1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    Q_EMIT income.comDept->activated(income.comDept->count() - 1);
    EXPECT_EQ(income.comDept->currentText(), u"默认部门");
}
