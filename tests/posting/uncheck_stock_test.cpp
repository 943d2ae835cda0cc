// Cancelling the approval of stock and lending documents: approve then cancel leaves every
// figure as it was; the refusals and questions on the way.

#include "db/data_module.h"
#include "posting/uncheck.h"
#include "tests/posting/ledger_fixture.h"

#include <gtest/gtest.h>

using namespace posting_tests;
using posting::UnpostResult;

namespace {

const QString kP1 = QStringLiteral("P1");
const QString kP2 = QStringLiteral("P2");
const QString kP3 = QStringLiteral("P3");

// The approvals below post as the stock and lending windows do: the approved header, the
// lines where the cancellation reads them, the ledger rows with their stock, batch and month
// totals, and the value difference as an expense or income under the number.
void expense(Store& s, const QString& number, double amount, const QString& note)
{
    // The sign of the amount picks the kind: below zero is 费用 with flag 1, anything else, zero
    // included, is 收入 with flag 2. The amount itself keeps its sign, so a loss of 54 is stored as
    // -54.
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_note, fy_sc, fy_flag, fy_kmmc, fy_chk)
        values (?, ?, ?, ?, ?, ?, ?, '现金', '1'))"),
                   {number, kDocDate, amount < 0 ? "费用" : "收入", amount, note, amount < 0 ? "费用" : "收入",
                    amount < 0 ? "1" : "2"});
}

// Fills the fields that all document kinds share and leaves the rest of StockMove at its defaults.
// Callers set link, kind, stockSign, rentTotal or productStock on the result before they post it.
// The quantity is signed: negative takes goods out unless the caller changes stockSign.
StockMove move(const char* flag, const QString& number, const QString& product, const QString& warehouse,
               double quantity, double price, const char* batch)
{
    return {.flag = flag, .number = number, .date = kDocDate, .product = product, .warehouse = warehouse,
            .quantity = quantity, .price = price, .batch = QString::fromLatin1(batch)};
}

// Moves 5 pieces of P1, batch A, from the main warehouse to the branch: one approved header, one
// line, and a pair of ledger moves of +5 and -5 at the same price. There is no value difference,
// so no expense row is written.
void approveTransfer(Store& s, const QString& n)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq)
        values (?, ?, ?, ?, 1, 'admin', '2022-08-28'))"),
                   {n, kMain, kBranch, kDocDate});
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_zsl, db_dj, t_ph, t_yxq) values (?, 'P1', 5, 5, 10, 'A', '2024-12-31'))"),
                   {n});
    StockMove in = move("db", n, kP1, kBranch, 5, 10, "A");
    // Both halves of the transfer switch productStock off. Their quantities add up to zero for the
    // product; only the split between the two warehouses changes.
    in.productStock = false;
    StockMove out = move("db", n, kP1, kMain, -5, 10, "A");
    out.productStock = false;
    s.post(in);
    s.post(out);
}

// Posts the difference between counted and book quantity for each line. P1 gives 8 - 10 = -2 at
// 10, which is -20; P2 gives 18 - 17 = 1 at 6, which is 6. The total of -14 is negative, so it is
// booked as an expense.
void approveStockCount(Store& s, const QString& n)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_kcpd (gl_djh, pd_rq, ck_sn, pd_status, pd_checker, pd_chkrq) values (?, ?, ?, 1, 'admin', '2022-08-28'))"),
                   {n, kDocDate, kMain});
    struct Counted {
        const char* product;
        double counted, book, price;
        const char* batch;
    };
    double total = 0;
    for (const Counted& c : {Counted{"P1", 8, 10, 10, "A"}, Counted{"P2", 18, 17, 6, "C"}}) {
        s.dm().execSql(QStringLiteral(R"(
            insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, pd_dj, pd_zje, t_ph, t_yxq)
            values (?, ?, ?, ?, ?, ?, ?, '2024-12-31'))"),
                       {n, c.product, c.counted, c.book, c.price, (c.counted - c.book) * c.price, c.batch});
        // The id has to be read before s.post runs, since a further insert on the connection would
        // replace it. It then serves twice: as the line's own id2 and as the link that ties the
        // ledger move to this count line.
        const long long line = s.dm().ADOConn.lastInsertId();
        s.dm().execSql(QStringLiteral("update jxc_kcpdsp set id2=id where id=?"), {line});
        StockMove m = move("pd", n, QString::fromLatin1(c.product), kMain, c.counted - c.book, c.price, c.batch);
        m.link = line;
        s.post(m);
        total += (c.counted - c.book) * c.price;
    }
    expense(s, n, total, QStringLiteral("商品盘点单") + n + QStringLiteral("成本差额"));
}

// Two pieces of P1 at 10 go out, worth 20, and four pieces of P2 at 6 come in, worth 24. The
// difference of 4 is positive and is booked as income. P2 is settled only after its own move has
// been posted.
void approveSplit(Store& s, const QString& n)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, cf_status, cf_checker, cf_chkrq, t_ph)
        values (?, ?, ?, 'P1', 10, 2, 1, 'admin', '2022-08-28', 'B'))"),
                   {n, kMain, kDocDate});
    s.post(move("cf", n, kP1, kMain, -2, 10, "B"));
    s.post(move("cf", n, kP2, kMain, 4, 6, "C"));
    s.settleAverage(kP2);
    expense(s, n, 4, QStringLiteral("拆分单") + n + QStringLiteral("成本差额"));
}

// The reverse of a split: one P3 worth 30 comes in, made from one P1 at 10 and two P2 at 6,
// together 22. The difference of 8 is income. Each component is settled right after its own move,
// before the next one is posted.
void approveBundle(Store& s, const QString& n)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_kbd (gl_djh, ck_sn, kb_kbrq, g_sn, kb_cbj, kb_sl, kb_status, kb_checker, kb_chkrq, t_ph)
        values (?, ?, ?, 'P3', 30, 1, 1, 'admin', '2022-08-28', 'K'))"),
                   {n, kMain, kDocDate});
    s.post(move("kb", n, kP3, kMain, 1, 30, "K"));
    s.post(move("kb", n, kP1, kMain, -1, 10, "A"));
    s.settleAverage(kP1);
    s.post(move("kb", n, kP2, kMain, -2, 6, "C"));
    s.settleAverage(kP2);
    expense(s, n, 8, QStringLiteral("捆绑单") + n + QStringLiteral("成本差额"));
}

// Two lines of one product in one warehouse, from two batches.
void approveLoss(Store& s, const QString& n)
{
    // The header only; the two moves carry the lines. They take 3 at 10 and 2 at 12, so 30 + 24 =
    // 54 leaves the stock and is booked as -54.
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status, bs_checker, bs_chkrq) values (?, ?, ?, 1, 'admin', '2022-08-28'))"),
                   {n, kMain, kDocDate});
    s.post(move("bs", n, kP1, kMain, -3, 10, "A"));
    s.post(move("bs", n, kP1, kMain, -2, 12, "B"));
    expense(s, n, -54, QStringLiteral("报损单") + n + QStringLiteral("成本差额"));
}

// Found goods go into the branch, not the main warehouse: 4 pieces of P2 at 6.5 make the income of
// 26.
void approveOverflow(Store& s, const QString& n)
{
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_byd (gl_djh, ck_sn, by_byrq, by_status, by_checker, by_chkrq) values (?, ?, ?, 1, 'admin', '2022-08-28'))"),
                   {n, kBranch, kDocDate});
    s.post(move("by", n, kP2, kBranch, 4, 6.5, "C"));
    expense(s, n, 26, QStringLiteral("报溢单") + n + QStringLiteral("成本差额"));
}

// A pending lending of `quantity` P1 from batch A of the main warehouse, as its window saves it.
void saveLending(Store& s, const QString& n, const QString& date, double quantity)
{
    // Status 0 keeps the lending pending, and no ledger row is posted here. Its single line starts
    // with jh_hhsl and jh_yj2 at zero; these are the two figures that a give-back raises later and
    // its cancellation lowers again.
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_khjh (kh_sn, jh_rq, gl_djh, ck_sn, jh_status, jh_flag) values ('100001', ?, ?, ?, 0, 'jh'))"),
                   {date, n, kMain});
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_khjhsp (gl_djh, g_sn, jh_dj, jh_zje, jh_sl, jh_hhsl, jh_xssl, jh_sl2, jh_yj, jh_yj2, jh_zj,
                                jh_flag, t_ph, t_yxq)
        values (?, 'P1', 10, ?, ?, 0, 0, ?, 50, 0, 1, '借货', 'A', '2024-12-31'))"),
                   {n, quantity * 10, quantity, quantity});
}

// Turns a lending already written by saveLending into an approved one, so that call has to come
// first; with an unknown number the updates match nothing and no move is posted. Each line is then
// posted as its own stock move.
void approveLending(Store& s, const QString& n)
{
    s.dm().execSql(QStringLiteral("update jxc_khjh set jh_status=1, jh_checker='admin', jh_chkrq='2022-08-28' "
                                  "where gl_djh=?"),
                   {n});
    s.dm().execSql(QStringLiteral("update jxc_khjhsp set id2=id where gl_djh=?"), {n});
    db::Dataset& lines = s.dm().openSelectQuery(
        QStringLiteral("select a.id, a.jh_sl, b.jh_rq from jxc_khjhsp a join jxc_khjh b on b.gl_djh=a.gl_djh "
                       "where a.gl_djh=? order by a.id"),
        {n});
    for (lines.first(); !lines.eof(); lines.next()) {
        StockMove m = move("jh", n, kP1, kMain, lines.fieldByName(u"jh_sl").asFloat(), 10, "A");
        // The date comes from the header and not from kDocDate, because the earlier lending is
        // dated 2022-08-15 and has to be posted on that day.
        m.date = lines.fieldByName(u"jh_rq").asString();
        // The quantity stays positive as it stands in the line; the sign of -1 is what makes the
        // move take goods out.
        m.stockSign = -1;
        m.kind = QStringLiteral("jh");
        // Ties the ledger row to the lending line by its id. The give-back uses the same line id
        // as its link.
        m.link = lines.fieldByName(u"id").asInteger();
        s.post(m);
    }
    // The dataset is held by reference, so leaving the function would not close it.
    lines.close();
}

// The number has to equal the JH entry in kCases: the approval there updates by that number and
// would find nothing under another one.
void saveLendingOfTheDay(Store& s)
{
    saveLending(s, QStringLiteral("JH22082010001"), kDocDate, 2);
}

// Shared by the give-back helper and the tests that look at the lending line, so all of them mean
// the same document.
const QString kEarlierLending = QStringLiteral("JH22081510001");

// Lends 3 pieces and approves the lending, which gives approveGiveBack a line with goods still
// out. It must run before approveGiveBack, which looks that line up by number.
void lendEarlier(Store& s)
{
    saveLending(s, kEarlierLending, QStringLiteral("2022-08-15"), 3);
    approveLending(s, kEarlierLending);
}

// Two of the three lent pieces come back with a rent of 4.
void approveGiveBack(Store& s, const QString& n)
{
    // saveLending writes one line per document, so the number alone identifies the line.
    const QString lendingLine = s.value(QStringLiteral("select id from jxc_khjhsp where gl_djh=?"), {kEarlierLending});
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_khjh (kh_sn, jh_rq, gl_djh, ck_sn, jh_status, jh_flag, jh_checker, jh_chkrq)
        values ('100001', ?, ?, ?, 1, 'hh', 'admin', ?))"),
                   {kDocDate, n, kMain, kDocDate});
    // The line repeats the 3 pieces lent next to the 2 given back and is worth 2*10 = 20. It
    // points to the lending twice: gl_djh2 holds the document number and id2 the id of the lending
    // line.
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_khjhsp (gl_djh, g_sn, jh_dj, jh_zje, jh_sl, jh_hhsl, gl_djh2, jh_zzj, jh_flag, id2, t_ph, t_yxq)
        values (?, 'P1', 10, 20, 3, 2, ?, 4, '还货', ?, 'A', '2024-12-31'))"),
                   {n, kEarlierLending, lendingLine});
    // The lending line keeps running sums, so the give-back adds its 2 pieces and its rent of 4 to
    // what is there. Cancelling has to subtract the same amounts.
    s.dm().execSql(QStringLiteral("update jxc_khjhsp set jh_hhsl=jh_hhsl+2, jh_yj2=jh_yj2+4 where id=?"), {lendingLine});
    // A positive quantity with stockSign left at its default brings the 2 pieces back into batch
    // A, the reverse of the lending's move. The rent of 4 travels with the move and is also booked
    // as income below.
    StockMove m = move("hh", n, kP1, kMain, 2, 10, "A");
    m.link = lendingLine.toLongLong();
    m.kind = QStringLiteral("hh");
    m.rentTotal = 4;
    s.post(m);
    expense(s, n, 4, QStringLiteral("还货单") + n + QStringLiteral("产生的借货收入"));
}

// One row per document kind for the approve-then-cancel test: how to set it up, how to approve it,
// and where its cancellation can be read back.
struct StockCase {
    const char* number;
    // Receives the number from the same row, so that document, ledger rows and expense all carry
    // it.
    void (*approve)(Store&, const QString&);
    const char* header;      // where the status is read back; nullptr when the document goes
    const char* columns;     // the prefix of its status, checker and check-date columns
    // The log text up to the number; the test appends the number itself. It is compared exactly,
    // including the colon that the stock count's text ends with.
    const char* log;
    // Runs before the first snapshot, for whatever has to exist already and must survive the
    // cancellation. Most kinds need nothing and leave it null.
    void (*before)(Store&) = nullptr;
};

// The lending is saved as pending beforehand, so its cancellation must lead back to that pending
// document. The give-back has no header to read back, since cancelling it removes both the
// document and its lines.
const StockCase kCases[] = {
    {"DB22082010001", approveTransfer, "jxc_kcdbd", "db_", "取消审核库存调拨单"},
    {"PD22082010001", approveStockCount, "jxc_kcpd", "pd_", "取消审核库存盘点单："},
    {"CF22082010001", approveSplit, "jxc_cfd", "cf_", "取消审核商品拆分单"},
    {"KB22082010001", approveBundle, "jxc_kbd", "kb_", "取消审核商品捆绑单"},
    {"BS22082010001", approveLoss, "jxc_bsd", "bs_", "取消审核商品报损单"},
    {"BY22082010001", approveOverflow, "jxc_byd", "by_", "取消审核商品报溢单"},
    {"JH22082010001", approveLending, "jxc_khjh", "jh_", "取消审核客户借货单", saveLendingOfTheDay},
    {"HH22082010001", approveGiveBack, nullptr, nullptr, "取消审核客户还货单", lendEarlier},
};

}  // namespace

// For each kind: prepare, take a snapshot, approve, cancel, and compare with the snapshot. The
// header, the log row and a second cancellation are then checked, as equal figures alone would not
// show that the document is open again.
TEST(UncheckStockDocuments, ApproveThenCancelLeavesEveryFigureAsItWas)
{
    for (const StockCase& c : kCases) {
        SCOPED_TRACE(c.number);
        // A new store per case keeps the figures of one kind out of the next and starts the
        // recorded questions and notices from empty.
        Store s;
        s.stockUp();
        const QString n = QString::fromLatin1(c.number);
        db::Transaction setUp(s.dm().ADOConn);
        if (c.before)
            c.before(s);
        // Rows of other documents that merely mention the number stay.
        s.dm().execSql(QStringLiteral(R"(
            insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_note, fy_sc, fy_flag, fy_kmmc, fy_chk)
            values ('FY22082010001', ?, '费用', -5, ?, '费用', '1', '现金', '1'))"),
                       {kDocDate, QStringLiteral("补记") + n + QStringLiteral("的搬运费")});
        setUp.commit();
        // Taken after the setup is committed, so the lending from the before hook belongs to the
        // state that has to be restored.
        const Snapshot before = ledgerSnapshot(s.dm());
        {
            // The approval is committed and its transaction goes out of scope before the
            // cancellation starts on the same connection.
            db::Transaction approval(s.dm().ADOConn);
            c.approve(s, n);
            approval.commit();
        }
        // Without this, an approval that posted nothing would let the comparison after the
        // cancellation pass for no reason. Being an ASSERT, it ends the whole test and not just
        // this case.
        ASSERT_NE(ledgerSnapshot(s.dm()), before);

        // Only the number is passed; its two-letter prefix decides which cancellation runs. No
        // answers are scripted, and the confirmation then counts as a yes.
        EXPECT_EQ(posting::unCheckDocument(s.dm(), s.state, s.prompts, n), UnpostResult::Ok);
        EXPECT_EQ(ledgerSnapshot(s.dm()), before);
        EXPECT_TRUE(s.prompts.notices.empty());
        ASSERT_EQ(s.prompts.questions.size(), 1u);
        if (c.header) {
            // Table and column names cannot be bound as parameters, so they are put in with arg,
            // while the number is bound. The expected 0// means status 0 with empty checker and
            // date. They have to be empty strings, because a NULL in either would make the whole
            // concatenation NULL.
            EXPECT_EQ(s.value(QStringLiteral("select %1status || '/' || %1checker || '/' || %1chkrq from %2 where gl_djh=?")
                                  .arg(QLatin1String(c.columns), QLatin1String(c.header)),
                              {n}),
                      QStringLiteral("0//"));
        } else {
            EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_khjh where gl_djh=?"), {n}), QStringLiteral("0"));
            EXPECT_EQ(s.value(QStringLiteral("select count(*) from jxc_khjhsp where gl_djh=?"), {n}), QStringLiteral("0"));
        }
        // The newest log row has to belong to this cancellation, so it is read before the second
        // attempt below.
        EXPECT_EQ(s.value(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
                  QString::fromUtf8(c.log) + n);

        // A second cancellation finds nothing approved and asks nothing.
        EXPECT_EQ(posting::unCheckDocument(s.dm(), s.state, s.prompts, n), UnpostResult::NotApproved);
        EXPECT_EQ(ledgerSnapshot(s.dm()), before);
        EXPECT_EQ(s.prompts.questions.size(), 1u);
    }
}

TEST(UncheckStockDocuments, NoAnswerChangesNothingAndCancelAllAsksNothing)
{
    Store s;
    s.stockUp();
    const QString n = QStringLiteral("BS22082010001");
    approveLoss(s, n);
    const Snapshot approved = ledgerSnapshot(s.dm());

    // One scripted answer: no to the confirmation. The declined call must leave the approval fully
    // in place, which the second half of the test then relies on.
    s.prompts.answers = {false};
    EXPECT_EQ(posting::unCheckLoss(s.dm(), s.state, s.prompts, n), UnpostResult::Declined);
    EXPECT_EQ(s.prompts.questions, (std::vector<QString>{QStringLiteral("您的操作将取消当前选中的已审核单据：") + n
                                                         + QStringLiteral("，确认吗？")}));
    EXPECT_EQ(ledgerSnapshot(s.dm()), approved);

    // The wrapper answers the confirmation itself instead of passing it on, so the number of
    // questions recorded by s.prompts stays at the one from the declined call.
    posting::BatchCancelPrompts quiet(s.prompts);
    EXPECT_EQ(posting::unCheckLoss(s.dm(), s.state, quiet, n), UnpostResult::Ok);
    EXPECT_EQ(s.prompts.questions.size(), 1u);
}

// A count can be cancelled only while no counted product has moved on a later day. The same sale
// of P1 is posted once on the count day and once on the day after, and only the second blocks the
// cancellation.
TEST(UncheckStockDocuments, StockCountStaysWhenACountedProductMovedAfterTheCountDay)
{
    const QString n = QStringLiteral("PD22082010001");
    // Compared as plain text, the value with a time would sort after 2022-08-20 and look later, so
    // this row makes sure that whole days are compared.
    const std::pair<const char*, UnpostResult> kLaterSales[] = {
        {"2022-08-20 15:00:00", UnpostResult::Ok},   // later the same day: no obstacle
        {"2022-08-21", UnpostResult::Refused},
    };
    for (const auto& [date, expected] : kLaterSales) {
        SCOPED_TRACE(date);
        Store s;
        s.stockUp();
        approveStockCount(s, n);
        // The number stays the same in both rounds although it suggests the 21st; the date field
        // alone makes the difference.
        s.post({.flag = "xs", .number = QStringLiteral("XS22082110001"), .date = QString::fromLatin1(date),
                .product = kP1, .warehouse = kMain, .quantity = 1, .price = 15, .batch = QStringLiteral("A"),
                .stockSign = -1});
        const Snapshot approved = ledgerSnapshot(s.dm());

        EXPECT_EQ(posting::unCheckStockCount(s.dm(), s.state, s.prompts, n), expected);
        // The question is put in both rounds, so the confirmation comes before the check for later
        // movements. Its text differs from that of the other kinds and does not name the number.
        EXPECT_EQ(s.prompts.questions, (std::vector<QString>{QStringLiteral("您的操作将取消当前的单据，确认吗？")}));
        if (expected == UnpostResult::Refused) {
            // The notice names the count day, the later document that stands in the way and the
            // count itself, so the user knows what to cancel first.
            EXPECT_EQ(s.prompts.notices,
                      (std::vector<QString>{QStringLiteral("在【2022-08-20】日期之后盘点商品已发生业务，\r\n\r\n单号为：【"
                                                           "XS22082110001】，\r\n\r\n该盘点单 PD22082010001 不能撤销！")}));
            EXPECT_EQ(ledgerSnapshot(s.dm()), approved);
        }
    }
}

TEST(UncheckStockDocuments, TransferChecksTheBatchesOfTheReceivingWarehouse)
{
    Store s;
    s.stockUp();
    const QString n = QStringLiteral("DB22082010001");
    approveTransfer(s, n);
    // The branch sells most of batch A: 12 held, 9 sold, 3 left of the 5 received.
    s.post({.flag = "xs", .number = QStringLiteral("XS22082610001"), .date = QStringLiteral("2022-08-26"),
            .product = kP1, .warehouse = kBranch, .quantity = 9, .price = 15, .batch = QStringLiteral("A"),
            .stockSign = -1});
    const Snapshot approved = ledgerSnapshot(s.dm());
    const QString shortage = QStringLiteral("该单据对应的批号、有效期、生产日期中至少一种商品库存不足，\r\n\r\n“P1”");

    // Cancelling takes the 5 received pieces out of the branch again, but only 3 are left. With
    // negative stock forbidden this is a refusal with a notice and no way to go on.
    s.state.allowNegativeStock = false;
    EXPECT_EQ(posting::unCheckTransfer(s.dm(), s.state, s.prompts, n), UnpostResult::Refused);
    EXPECT_EQ(s.prompts.notices, (std::vector<QString>{shortage + QStringLiteral("：不能出库！")}));

    s.state.allowNegativeStock = true;
    // Two questions are expected now: yes to the cancellation itself, then no to going below zero.
    // The second no must leave everything as approved.
    s.prompts.answers = {true, false};
    EXPECT_EQ(posting::unCheckTransfer(s.dm(), s.state, s.prompts, n), UnpostResult::Declined);
    EXPECT_EQ(s.prompts.questions.back(), shortage + QStringLiteral("：出库将会出现负库存，是否继续？"));
    EXPECT_EQ(ledgerSnapshot(s.dm()), approved);

    EXPECT_EQ(posting::unCheckTransfer(s.dm(), s.state, s.prompts, n), UnpostResult::Ok);
    // With both questions answered yes the cancellation goes through: 3 left less the 5 taken out
    // gives -2 in the branch's batch.
    EXPECT_EQ(s.value(QStringLiteral("select t_sl from jxc_tkc where g_sn='P1' and ck_sn=? and t_ph='A'"), {kBranch}),
              QStringLiteral("-2"));
}

TEST(UncheckStockDocuments, GiveBackNeverLeavesTheLendingLineBelowZero)
{
    Store s;
    s.stockUp();
    lendEarlier(s);
    const QString n = QStringLiteral("HH22082010001");
    approveGiveBack(s, n);
    // Lowers the lending line to 1 piece and a rent of 3, less than the 2 pieces and the 4 that
    // the cancellation takes off. Plain subtraction would give -1 for both; the expected value is
    // 0 for both.
    s.dm().execSql(QStringLiteral("update jxc_khjhsp set jh_hhsl=1, jh_yj2=3 where gl_djh=?"), {kEarlierLending});
    EXPECT_EQ(posting::unCheckGiveBack(s.dm(), s.state, s.prompts, n), UnpostResult::Ok);
    EXPECT_EQ(s.value(QStringLiteral("select jh_hhsl from jxc_khjhsp where gl_djh=?"), {kEarlierLending}),
              QStringLiteral("0"));
    EXPECT_EQ(s.value(QStringLiteral("select jh_yj2 from jxc_khjhsp where gl_djh=?"), {kEarlierLending}),
              QStringLiteral("0"));
}

// None of the numbers below exists in the store, so a result of Refused rather than NotApproved
// shows that the right is checked before the document is looked at.
TEST(UncheckDocuments, EveryKindRefusesAnOperatorWithoutItsRight)
{
    Store s;
    // A role with 0 in every rights column. The state is then switched to it, with an operator
    // name other than the built-in one.
    s.dm().execSql(QStringLiteral(R"(
        insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, whgl, qtcz)
        values ('100002', '开单员', '0', '0', '0', '0', '0', '0', '0', '0'))"));
    s.state.curRoleCode = QStringLiteral("100002");
    s.state.curOperatorName = QStringLiteral("clerk");
    // Covers four trading and eight stock kinds, each with its own wording, so a prefix routed to
    // the wrong cancellation would show up as a wrong text.
    const std::pair<const char*, const char*> kRefusals[] = {
        {"CJ22082010001", "您没有取消审核采购进货单的权限！"}, {"CT22082010001", "您没有取消审核采购退货单的权限！"},
        {"XS22082010001", "您没有取消审核商品销售单的权限！"}, {"XT22082010001", "您没有取消审核顾客退货单的权限！"},
        {"DB22082010001", "您没有取消审核库存调拨单的权限！"}, {"PD22082010001", "您没有取消审核库存盘点单的权限！"},
        {"CF22082010001", "您没有取消审核商品拆分单的权限！"}, {"KB22082010001", "您没有取消审核商品捆绑单的权限！"},
        {"BS22082010001", "您没有取消审核商品报损单的权限！"}, {"BY22082010001", "您没有取消审核商品报溢单的权限！"},
        {"JH22082010001", "您没有取消审核客户借货单的权限！"}, {"HH22082010001", "您没有取消审核客户还货单的权限！"},
    };
    for (const auto& [number, refusal] : kRefusals) {
        // The prompts are shared by all rounds; without clearing, the exact comparison below would
        // also see earlier refusals.
        s.prompts.notices.clear();
        EXPECT_EQ(posting::unCheckDocument(s.dm(), s.state, s.prompts, QString::fromLatin1(number)),
                  UnpostResult::Refused)
            << number;
        EXPECT_EQ(s.prompts.notices, (std::vector<QString>{QString::fromUtf8(refusal)})) << number;
    }
    // The prefix SK belongs to none of the kinds that can be cancelled here and gets a result of
    // its own instead of a refusal.
    EXPECT_EQ(posting::unCheckDocument(s.dm(), s.state, s.prompts, QStringLiteral("SK22082010001")),
              UnpostResult::UnknownKind);
    EXPECT_TRUE(s.prompts.questions.empty());
}

// Of the 3 pieces lent, 2 are already back in stock. Cancelling the lending would return all 3 and
// leave the warehouse with 2 too many, so the give-back has to be cancelled first.
TEST(UncheckStockDocuments, ALendingWithGoodsGivenBackStays)
{
    Store s;
    s.stockUp();
    lendEarlier(s);
    approveGiveBack(s, QStringLiteral("HH22082010001"));
    s.dm().execSql(QStringLiteral("update jxc_khjhsp set jh_hhsl=2 where gl_djh=?"), {kEarlierLending});
    const auto before = ledgerSnapshot(s.dm());
    EXPECT_EQ(posting::unCheckLending(s.dm(), s.state, s.prompts, kEarlierLending), UnpostResult::Refused);
    // Only the last notice is compared; the unchanged snapshot below shows that the refusal came
    // before any stock was written.
    EXPECT_EQ(s.prompts.notices.back(),
              QStringLiteral("该借货单已有还货或销售，请先取消审核相关的还货单，才能取消审核借货单！"));
    EXPECT_EQ(ledgerSnapshot(s.dm()), before) << "the lent goods must not come back twice";
}
