// Settling one sale, customer return, purchase receipt or purchase return: the tied voucher,
// the settled amount and the note, and what later changes of the voucher do to them.

#include "finance/document_settlement.h"
#include "finance/texts.h"
#include "finance/vouchers.h"
#include "tests/finance/fixture.h"

#include <gtest/gtest.h>

using namespace finance_tests;

namespace {

// The case tables below hold pointers to these strings, so they have to outlive the tests.
const QString kSale = QStringLiteral("XS24031010001");
const QString kReturn = QStringLiteral("XT24031010001");
const QString kReceipt = QStringLiteral("CJ24031010001");

// Due 100, paid 30, discount 10, settled 20 so far.
void addDocuments(Db& d)
{
    // The sale's note is not empty, so the tests can see that settling appends to it and keeps
    // what was there.
    d.dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, kh_sn, u_sn, ls_yfje, ls_sfje, ls_yhje, "
                                  "ls_hkje, ls_note, ls_kmmc, ls_status) values (?, '2024-03-10', ?, ?, 100, 30, 10, 20, "
                                  "'首批', '现金', 1)"),
                   {kSale, kParty, kStaff});
    // A return has a negative amount due and starts with 5 settled. Its empty note shows what
    // settling writes when there is nothing to append to.
    d.dm().execSql(QStringLiteral("insert into jxc_xsthd (gl_djh, th_xsrq, kh_sn, u_sn, th_yfje, th_sfje, th_hkje, "
                                  "th_note, th_kmmc, th_status) values (?, '2024-03-10', ?, ?, -40, 0, 5, '', '', 1)"),
                   {kReturn, kParty, kStaff});
    // The purchase receipt uses the same party code, which names a supplier on this side. Nothing
    // is paid or settled on it yet.
    d.dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn, j_jhrq, ghs_sn, u_sn, j_yfje, j_sfje, j_hkje, j_note, "
                                  "j_status) values (?, '2024-03-10', ?, ?, 500, 0, 0, '', 1)"),
                   {kReceipt, kParty, kStaff});
}

// A valid input; tests change the amount or empty one field. The remark has blanks around it on
// purpose: the stored notes are expected to end right after 转账.
finance::SettleInput settle(double amount, bool clearOnly = false)
{
    return {.amount = amount, .handler = kStaff, .account = kCash, .date = QStringLiteral("2024-03-12"),
            .remark = QStringLiteral(" 转账 "), .clearOnly = clearOnly};
}

}  // namespace

TEST(Settlement, SaleProposesTheOpenAmountAndWritesATiedVoucher)
{
    Db d;
    addDocuments(d);
    // The flag picks the customer side. Reading also resolves the party and staff codes to the
    // names checked below.
    const auto doc = finance::readSettleDocument(d.dm(), true, kSale);
    ASSERT_TRUE(doc.found);
    EXPECT_EQ(doc.partyName, u"普通客户");
    EXPECT_EQ(doc.handlerName, u"默认员工");
    EXPECT_EQ(doc.account, kCash);
    // Due 100 - paid 30 - settled 20 = 50.
    EXPECT_EQ(finance::proposedAmount(doc), 50);   // the discount is not subtracted

    const auto out = finance::settleDocument(d.dm(), d.state, doc, settle(50));
    ASSERT_EQ(out.refusal, QString());
    EXPECT_EQ(out.resultValue, u"50");
    EXPECT_EQ(out.voucherNo, QStringLiteral("SK24031210001"));
    EXPECT_FALSE(out.approved);
    // The voucher names its sale in gl_djh2. Changing or deleting it later relies on this tie.
    // False is k_check: the voucher is still pending.
    EXPECT_EQ(d.rows(QStringLiteral("select gl_djh, k_rq, k_fkfs, k_sfje, k_djtxt, gl_djh2, k_note, k_check, k_flag "
                                    "from jxc_ysyfk_dj")),
              QStringList{QStringLiteral("SK24031210001 2024-03-12 现金 50 单据收款 XS24031010001 "
                                         "单据【XS24031010001】收款 转账 False -1")});
    // The sale's settled amount goes from 20 to 70 at once, although the voucher is not approved.
    // The new text follows the old note after two blanks and names the voucher.
    EXPECT_EQ(d.rows(QStringLiteral("select ls_hkje, ls_note from jxc_lsxsd")),
              QStringList{QStringLiteral("70 首批  收款:SK24031210001金额:50，收款日期：2024-03-12 转账")});
    EXPECT_EQ(d.value(QStringLiteral("select log_note from jxc_log")), QStringLiteral("增加收款，客户：普通客户，金额：50"));
    // The ledger gets its row on approval, so a pending voucher leaves it empty.
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk")), u"0");
}

TEST(Settlement, OutcomesByDocumentAndSettings)
{
    struct Case {
        const char* name;
        bool customer;
        const QString* number;
        bool clearOnly;
        bool approveOnSave;
        const char* settled;   // the document's settled amount and note afterwards
        int vouchers;
        int ledgerRows;
        int cashRows;
    };
    // Each case settles 100 on top of what the document had: 20 gives 120, 5 gives 105, 0 gives
    // 100. On the sale that is more than the 50 open and is still accepted. Clearing alone changes
    // the document and writes no voucher; a voucher reaches the ledger and the cash journal when
    // it is approved on save.
    const Case cases[] = {
        {"clear only", true, &kSale, true, false, "120 首批  单据清款:100，清款日期：2024-03-12 转账", 0, 0, 0},
        {"approve on save", true, &kSale, false, true,
         "120 首批  收款:SK24031210001金额:100，收款日期：2024-03-12 转账", 1, 1, 1},
        {"customer return", true, &kReturn, false, false,
         "105   收款:SK24031210001金额:100，收款日期：2024-03-12 转账", 1, 0, 0},
        {"purchase receipt", false, &kReceipt, false, true,
         "100   付款:FK24031210001金额:100，付款日期：2024-03-12 转账", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database per case, so the table counts below belong to this case alone and the
        // voucher counter starts afresh.
        Db d;
        addDocuments(d);
        d.state.approveOnSave = c.approveOnSave;
        // The log is compared by difference, so rows written before the settlement do not count.
        const int logs = d.logRows();
        const auto doc = finance::readSettleDocument(d.dm(), c.customer, *c.number);
        const auto out = finance::settleDocument(d.dm(), d.state, doc, settle(100, c.clearOnly));
        ASSERT_EQ(out.refusal, QString());
        EXPECT_EQ(out.approved, c.approveOnSave);
        // The description gives the table and number column, and headerColumn the column names for
        // that table, so one query serves sales, returns and receipts.
        const auto& s = finance::settledDocument(c.customer, *c.number);
        using common::documents::headerColumn;
        EXPECT_EQ(d.rows(QStringLiteral("select %1, %2 from %3 where %4=?")
                             .arg(headerColumn(s, "hkje"), headerColumn(s, "note"), QLatin1String(s.headerTable),
                                  QLatin1String(s.number)),
                         {*c.number})
                      .join(u'|'),
                  QString::fromUtf8(c.settled));
        EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk_dj")).toInt(), c.vouchers);
        EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk")).toInt(), c.ledgerRows);
        // Limited to the two voucher kinds, so other rows of the cash journal do not disturb the
        // count.
        EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_xjyh where xj_dlx in ('收款单','付款单')")).toInt(),
                  c.cashRows);
        // Clearing the debt alone writes no log row; a voucher its own, and its posting another.
        EXPECT_EQ(d.logRows() - logs, c.clearOnly ? 0 : c.approveOnSave ? 2 : 1);
    }
}

TEST(Settlement, RefusalsWriteNothing)
{
    Db d;
    addDocuments(d);
    // Read once and used for all three attempts, which works because a refused settlement leaves
    // the document as it was.
    const auto doc = finance::readSettleDocument(d.dm(), false, kReceipt);
    finance::SettleInput noHandler = settle(10);
    noHandler.handler.clear();
    finance::SettleInput noAccount = settle(10);
    noAccount.account.clear();
    // Handler and account are valid here, so the amount alone causes the refusal. The wording says
    // payment because the document is on the purchase side.
    EXPECT_EQ(finance::settleDocument(d.dm(), d.state, doc, settle(0)).refusal, u"付款不能为0！");
    EXPECT_EQ(finance::settleDocument(d.dm(), d.state, doc, noHandler).refusal, u"经办人不能为空！");
    EXPECT_EQ(finance::settleDocument(d.dm(), d.state, doc, noAccount).refusal,
              QString::fromUtf16(finance::texts::kPaymentNoAccount));
    EXPECT_EQ(d.value(QStringLiteral("select j_hkje from jxc_jhd")), u"0");
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from jxc_ysyfk_dj")), u"0");
}

// A long note keeps its first 200 characters.
TEST(Settlement, NoteIsCut)
{
    Db d;
    addDocuments(d);
    // 190 characters leave room for 10 more: two blanks, the three of 收款: and the first five of
    // the voucher number, SK240. The old note is kept whole and the new text is cut.
    d.dm().execSql(QStringLiteral("update jxc_lsxsd set ls_note=?"), {QString(190, u'备')});
    const auto doc = finance::readSettleDocument(d.dm(), true, kSale);
    ASSERT_EQ(finance::settleDocument(d.dm(), d.state, doc, settle(10)).refusal, QString());
    const QString note = d.value(QStringLiteral("select ls_note from jxc_lsxsd"));
    EXPECT_EQ(note.size(), 200);
    EXPECT_TRUE(note.endsWith(QStringLiteral("  收款:SK240")));
}

// Changing a tied voucher's amount moves its document's settled amount by the difference;
// deleting it takes its amount back off, never below 0, on the document its tie names.
TEST(Settlement, TiedVoucherChangesMoveTheSettledAmount)
{
    struct Case {
        const char* name;
        const QString* number;
        double settledAmount;
        double modifiedTo;   // 0: not modified
        const char* afterModify;
        const char* afterDelete;
    };
    // The sale starts at 20, and a voucher of 50 makes it 70. Changed to 60 it is 70 + 10 = 80,
    // changed to 40 it is 70 - 10 = 60, and deleting the changed voucher returns to 20 both times.
    // The return goes from 5 to 35 and is not modified.
    const Case cases[] = {
        {"sale, modified up", &kSale, 50, 60, "80", "20"},
        {"sale, modified down", &kSale, 50, 40, "60", "20"},
        {"return, deleted below zero", &kReturn, 30, 0, "35", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db d;
        addDocuments(d);
        const auto& kind = finance::voucherKind(finance::VoucherType::Collection);
        const auto doc = finance::readSettleDocument(d.dm(), true, *c.number);
        const auto out = finance::settleDocument(d.dm(), d.state, doc, settle(c.settledAmount));
        const auto& s = finance::settledDocument(true, *c.number);
        const QString settledSql = QStringLiteral("select %1 from %2 where gl_djh=?")
                                       .arg(common::documents::headerColumn(s, "hkje"), QLatin1String(s.headerTable));
        // Changing and deleting take the row id, while settling reports the voucher number, so the
        // id is looked up.
        const auto id = d.value(QStringLiteral("select id from jxc_ysyfk_dj where gl_djh=?"), {out.voucherNo}).toLongLong();
        if (c.modifiedTo != 0) {
            // The input has no field for the tied document. The tie has to survive the change, or
            // the deletion below could not take the amount back off the sale.
            finance::VoucherInput in{.party = kParty, .date = QStringLiteral("2024-03-12"), .handler = kStaff,
                                     .account = kCash, .note = {}, .amount = c.modifiedTo, .writeOff = 0};
            ASSERT_EQ(finance::modifyVoucher(d.dm(), d.state, kind, id, in), QString());
        }
        EXPECT_EQ(d.value(settledSql, {*c.number}), QString::fromLatin1(c.afterModify));
        // With 5 settled and a voucher of 30, plain subtraction would give -25. The expected 0
        // shows that the amount stops there.
        if (c.modifiedTo == 0)   // the return's settled amount is lowered below the voucher's
            d.dm().execSql(QStringLiteral("update jxc_xsthd set th_hkje=5"));
        // Deletion takes off the voucher's current amount, 60 or 40 after the change, not the 50
        // it was written with.
        ASSERT_EQ(finance::deleteVoucher(d.dm(), kind, id), QString());
        EXPECT_EQ(d.value(settledSql, {*c.number}), c.modifiedTo == 0 ? QStringLiteral("0")
                                                                       : QString::fromLatin1(c.afterDelete));
    }
}
