// Expenses and incomes: saving, approval into the cash journal and back, rows that other
// documents booked under their own numbers, and the types.

#include "finance/expenses.h"
#include "finance/texts.h"
#include "tests/finance/fixture.h"

#include <gtest/gtest.h>

using namespace finance_tests;
using finance::ExpenseKind;

namespace {

// Takes expenses and incomes through saving, approval and cancellation, and checks after each step
// what stands in the expense table, the cash journal and the account balance. Amounts are entered
// as positive numbers, and an expense is stored negative, so approval can post it to the journal
// with its stored sign. Approval and cancellation work by document number, and one number may
// cover several expense rows. The tests go through the finance functions where they can, and write
// rows by SQL where another kind of document would have booked them.
const QString kDept = QStringLiteral("100001");

// A complete, valid input; the tests blank one field or change the account to reach a particular
// case. The date also shows up in the generated number: 2024-03-05 gives FY240305 followed by a
// running part.
finance::ExpenseInput expense(double amount, const QString& account = kCash)
{
    return {.type = QStringLiteral("费用"), .handler = kStaff, .department = kDept, .account = account,
            .amount = amount, .date = QStringLiteral("2024-03-05"), .note = QStringLiteral("办公用品")};
}

QStringList journal(Db& d, const QString& number)
{
    // Ordering by id returns the rows in the order they were posted. The columns are joined with
    // blanks, so a row without a ghs_name ends in a blank, as in "付款单 -300 现金 ".
    return d.rows(QStringLiteral("select xj_dlx, xj_je, xj_kmmc, ghs_name from jxc_xjyh where gl_djh=? order by id"),
                  {number});
}

}  // namespace

TEST(Expenses, ExpenseRoundTripThroughTheJournal)
{
    Db d;
    d.state.companyShortName = QStringLiteral("康宁");
    const auto out = finance::addExpense(d.dm(), d.state, ExpenseKind::Expense, expense(100));
    ASSERT_EQ(out.refusal, QString());
    EXPECT_EQ(out.number, QStringLiteral("FY24030510001"));
    // The entered 100 is stored as -100, with fy_chk 0 until approval. For display,
    // shownExpenseAmount turns the sign back for flag "1", giving 100 again.
    EXPECT_EQ(d.rows(QStringLiteral("select fy_je, fy_chk, fy_sc, fy_flag, fy_kmmc from jxc_yyfy")),
              QStringList{QStringLiteral("-100 0 费用 1 现金")});
    EXPECT_EQ(finance::shownExpenseAmount(QStringLiteral("1"), -100), 100);

    ASSERT_TRUE(finance::approveExpense(d.dm(), d.state, out.number).approved());
    // The second call must report failure and leave the journal as it is. Posting twice would give
    // two rows and a balance of -200 instead of -100.
    EXPECT_FALSE(finance::approveExpense(d.dm(), d.state, out.number).approved()) << "a second approval posts nothing";
    EXPECT_EQ(journal(d, out.number), QStringList{QStringLiteral("费用付款 -100 现金 默认部门")});
    EXPECT_EQ(posting::getAccountLatestBalance(d.dm(), kCash), -100);

    // The voucher is looked up by row id, unlike approval, which takes the number. Its title
    // starts with the company's short name set at the top, and the amount is spelled out from the
    // positive value: 100 becomes 壹佰元整.
    const auto vars = finance::expenseVoucherVariables(d.dm(), d.state, out.id);
    EXPECT_EQ(vars[0].second, u"康宁付款单");
    EXPECT_EQ(vars[1].second, u"壹佰元整");

    // Cancelling removes the journal row instead of posting a counter entry, so the journal is
    // empty again and the balance returns from -100 to 0.
    ASSERT_TRUE(finance::unapproveExpense(d.dm(), out.number));
    EXPECT_EQ(journal(d, out.number), QStringList{});
    EXPECT_EQ(posting::getAccountLatestBalance(d.dm(), kCash), 0);
}

TEST(Expenses, RefusalsAndNoAccount)
{
    Db d;
    // Each input lacks exactly one field, so the message can be traced to that field alone. A
    // missing type is worded differently for expenses and incomes, hence the same input is tried
    // with both kinds.
    finance::ExpenseInput noType = expense(10);
    noType.type.clear();
    finance::ExpenseInput noDept = expense(10);
    noDept.department.clear();
    finance::ExpenseInput noHandler = expense(10);
    noHandler.handler.clear();
    EXPECT_EQ(finance::expenseRefusal(ExpenseKind::Expense, expense(0)), u"金额必须填写！");
    EXPECT_EQ(finance::expenseRefusal(ExpenseKind::Expense, noType), u"请选择费用类型！");
    EXPECT_EQ(finance::expenseRefusal(ExpenseKind::Income, noType), u"请选择收入类型！");
    EXPECT_EQ(finance::expenseRefusal(ExpenseKind::Expense, noHandler), u"请选择经办人！");
    EXPECT_EQ(finance::expenseRefusal(ExpenseKind::Expense, noDept), u"请选择部门！");

    // The no-account choice is a valid account value, not a missing one: saving and approval
    // succeed, but no cash moves, so the journal stays empty. Cancelling must still succeed
    // although there is no journal row to remove.
    const auto out = finance::addExpense(d.dm(), d.state, ExpenseKind::Income,
                                         expense(30, QString::fromUtf16(finance::texts::kNoAccount)));
    EXPECT_EQ(out.number, QStringLiteral("SR24030510001"));
    ASSERT_TRUE(finance::approveExpense(d.dm(), d.state, out.number).approved());
    EXPECT_EQ(journal(d, out.number), QStringList{});
    ASSERT_TRUE(finance::unapproveExpense(d.dm(), out.number));
}

// A purchase's freight and packing under its own number, once cancelled here, post one row
// each; cancelling again leaves the purchase's own payment row. A count's cost difference
// moves no cash.
TEST(Expenses, RowsOfOtherDocuments)
{
    Db d;
    const QString receipt = QStringLiteral("CJ24030510001");
    // Both rows are inserted as already approved (fy_chk '1') and share the receipt's number, but
    // no journal rows exist for them. This is the state another document leaves behind when it
    // books its own side costs.
    for (const auto& [type, amount] : {std::pair{"运费", -20.0}, std::pair{"包装费", -5.0}})
        d.dm().execSql(QStringLiteral("insert into jxc_yyfy (fy_rq, gl_djh, fy_lx, fy_je, fy_flag, u_sn, de_sn, fy_kmmc, "
                                      "fy_chk, fy_note, a_name, fy_sc) values ('2024-03-05', ?, ?, ?, '1', ?, ?, ?, '1', "
                                      "'', 'admin', '费用')"),
                       {receipt, QString::fromUtf8(type), amount, kStaff, kDept, kCash});
    // The receipt's own payment, under the same number as its costs. It is the row that cancelling
    // the costs must not touch, so removal by number alone would be wrong. It is inserted with
    // xj_ljje 0, yet its -300 counts in the balance checked below.
    d.dm().execSql(QStringLiteral("insert into jxc_xjyh (gl_djh, xj_rq, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje) "
                                  "values (?, '2024-03-05', '付款单', -300, ?, '1', 0)"),
                   {receipt, kCash});
    ASSERT_TRUE(finance::unapproveExpense(d.dm(), receipt));
    EXPECT_EQ(journal(d, receipt), QStringList{QStringLiteral("付款单 -300 现金 ")});
    // The number is passed twice, but the first pass leaves nothing pending, so the count is 1. It
    // counts documents, not rows: that one approval posts both the -20 and the -5.
    const auto all = finance::approveAllExpenses(d.dm(), d.state, {receipt, receipt});
    EXPECT_EQ(all.approved, 1);
    EXPECT_EQ(journal(d, receipt), (QStringList{QStringLiteral("付款单 -300 现金 "),
                                                QStringLiteral("费用付款 -20 现金 默认部门"),
                                                QStringLiteral("费用付款 -5 现金 默认部门")}));
    // -300 for the payment, -20 for freight and -5 for packing make -325.
    EXPECT_EQ(posting::getAccountLatestBalance(d.dm(), kCash), -325);
    ASSERT_TRUE(finance::unapproveExpense(d.dm(), receipt));
    EXPECT_EQ(journal(d, receipt), QStringList{QStringLiteral("付款单 -300 现金 ")});

    // The type here is the plain 费用 that posted -100 in the first test, and the account is cash
    // again, so neither of them is what keeps this row out of the journal. Both calls still have
    // to succeed, since the approval mark changes even when nothing is posted.
    const QString count = QStringLiteral("PD24030510001");
    d.dm().execSql(QStringLiteral("insert into jxc_yyfy (fy_rq, gl_djh, fy_lx, fy_je, fy_flag, u_sn, de_sn, fy_kmmc, "
                                  "fy_chk, fy_note, a_name, fy_sc) values ('2024-03-05', ?, '费用', -8, '1', ?, ?, ?, "
                                  "'1', '', 'admin', '费用')"),
                   {count, kStaff, kDept, kCash});
    ASSERT_TRUE(finance::unapproveExpense(d.dm(), count));
    ASSERT_TRUE(finance::approveExpense(d.dm(), d.state, count).approved());
    EXPECT_EQ(journal(d, count), QStringList{});
}

TEST(Expenses, SummaryAndTypes)
{
    Db d;
    // The id is looked up by the current name at each call. After the rename below, 房租 would no
    // longer be found.
    const auto idOf = [&](const char* name) {
        return d.value(QStringLiteral("select id from jxc_fylx where fy_lx=?"), {QString::fromUtf8(name)}).toLongLong();
    };
    struct Case {
        const char* name;
        bool income;
        const char16_t* refusal;   // nullptr: added
    };
    // The order matters: the second entry is refused because the first has just added 房租. 收入 is
    // refused without having been added here, as it is one of the types already present.
    const Case adds[] = {
        {"房租", false, nullptr},
        {"房租", true, finance::texts::kTypeExists},   // also against the other direction
        {"收入", false, finance::texts::kTypeExists},
        {"利息", true, nullptr},
        {"  ", false, nullptr},                        // nothing happens
    };
    for (const Case& c : adds)
        EXPECT_EQ(finance::addExpenseType(d.dm(), QString::fromUtf8(c.name), {}, c.income),
                  c.refusal ? QString::fromUtf16(c.refusal) : QString())
            << c.name;
    EXPECT_EQ(d.value(QStringLiteral("select fy_fx from jxc_fylx where fy_lx='利息'")), u"1");
    // A blank name returns the same empty text as a successful add, so the count has to tell them
    // apart. 房租 and 利息 join the 5 types already there to make 7; a stored blank would make 8.
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_fylx")), u"7");

    EXPECT_EQ(finance::deleteExpenseType(d.dm(), idOf("费用")), QString::fromUtf16(finance::texts::kBuiltinTypeNoDelete));
    EXPECT_EQ(finance::modifyExpenseType(d.dm(), idOf("收入"), QStringLiteral("其他收入"), {}),
              QString::fromUtf16(finance::texts::kBuiltinTypeNoRename));

    // A type counts as in use once an expense row carries it, so a 房租 expense has to be saved
    // before the deletion can be refused.
    finance::ExpenseInput rent = expense(50);
    rent.type = QStringLiteral("房租");
    const auto out = finance::addExpense(d.dm(), d.state, ExpenseKind::Expense, rent);
    ASSERT_TRUE(finance::approveExpense(d.dm(), d.state, out.number).approved());
    EXPECT_EQ(finance::deleteExpenseType(d.dm(), idOf("房租")), QString::fromUtf16(finance::texts::kTypeInUse));
    // A rename carries the rows along, so they stay in the summary.
    ASSERT_EQ(finance::modifyExpenseType(d.dm(), idOf("房租"), QStringLiteral("租金"), QStringLiteral("门店")), QString());
    // The three empty values leave the summary restricted by dates alone. The amount keeps its
    // stored sign, -50 for the 50 entered, and the last column is the note given to the type in
    // the rename, not the note of the expense.
    const auto [sql, params] = finance::expenseSummaryQuery({QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}, {}});
    EXPECT_EQ(d.rows(sql, params), QStringList{QStringLiteral("默认部门 租金 -50 门店")});
}
