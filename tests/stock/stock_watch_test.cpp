// Watching stock without windows: the monthly snapshot rebuilt from the ledger and the cost
// table over it, the expiry cut-off, the batch trace both ways of the hyphen, the stock alarm
// and a product's receipts and issues.

#include "stock/stock_cost.h"
#include "stock/stock_watch.h"
#include "tests/stock/fixture.h"

#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// One jxc_goodslist row. Stock and value are balances, quantity and amount the movement, and
// nothing here checks that they agree.
struct LedgerRow {
    const char* flag;
    const char* date;
    const char* product;
    QString warehouse;
    double stock = 0;   // gl_kc after the row
    double value = 0;   // gl_kczje after the row
    double quantity = 0;
    double amount = 0;  // gl_zje; gl_je is 90 % of it and gl_taxje the rest
    // The cost gl_zcb is written as amount minus profit: a sale of 9 with profit 3 gets 6, a
    // return of -1.5 with profit -0.25 gets -1.25.
    double profit = 0;
};

// Inserts one by one in list order, which matters for rows with the same gl_kdrq: the one listed
// later is the later movement. Rows of one day share a document number, since it is built from the
// first ten characters of the date.
void addLedgerRows(stock_tests::Fixture& f, std::initializer_list<LedgerRow> rows)
{
    for (const LedgerRow& r : rows)
        f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_kc, gl_kczje, "
                                    "gl_sl, gl_zje, gl_je, gl_taxje, gl_lr, gl_zcb) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {QString::fromLatin1(r.flag), QStringLiteral("D%1").arg(QString::fromLatin1(r.date).left(10)),
                      QString::fromLatin1(r.date), QString::fromLatin1(r.product), r.warehouse, r.stock, r.value,
                      r.quantity, r.amount, r.amount * 0.9, r.amount * 0.1, r.profit, r.amount - r.profit});
}

// Returns all of jxc_kcjs as text in a fixed order, so that two calls can be compared to show that
// a refused or broken rebuild left the table alone.
QStringList snapshot(stock_tests::Fixture& f)
{
    QStringList rows;
    db::Dataset& ds = f.dm.openSelectQuery(QStringLiteral(
        "select js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, js_xslr, js_xscb from jxc_kcjs "
        "order by js_rq, ck_sn"));
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList cells;
        for (int c = 0; c < ds.fieldCount(); ++c)
            cells << ds.field(c).asString();
        rows << cells.join(u' ');
    }
    ds.close();
    return rows;
}

// Runs a built query, SQL in first and parameters in second. The rows keep the query's own order,
// so a comparison with an expected list also checks the sorting. An empty cell shows as nothing
// between two bars.
QStringList rowsOf(stock_tests::Fixture& f, const common::documents::Query& q, const QStringList& fields)
{
    QStringList rows;
    db::Dataset& ds = f.dm.openSelectQuery(q.first, q.second);
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList cells;
        for (const QString& field : fields)
            cells << ds.fieldByName(field).asString();
        rows << cells.join(u'|');
    }
    ds.close();
    return rows;
}

// January holds two rows of one date in the main warehouse (the later id counts), the branch
// last moved in November, the pseudo product and a warehouse that no longer exists stay out;
// February has a count row only, March an old snapshot row outside the rebuild.
void stockLedger(stock_tests::Fixture& f)
{
    // The list is not in date order. For G3 in the main warehouse the row of 31 January is
    // followed by those of 20 January and 12 December, so a rebuild going by id alone would end on
    // the wrong balance.
    addLedgerRows(f, {{"cj", "2023-11-05", "G2", kBranch, 5, 12.5, 5, 12.5},
                      {"cj", "2024-01-10 09:00:00", "G1", kMain, 10, 20, 10, 20},
                      {"xs", "2024-01-10 09:00:00", "G1", kMain, 7, 14, 3, 9, 3},
                      {"xt", "2024-01-31 23:59:59", "G3", kMain, 1, 1.25, -1, -1.5, -0.25},
                      {"ct", "2024-01-20", "G3", kMain, 0, 0, -2, -2.5},
                      {"qc", "2024-01-05", "00000000", kMain, 100, 100, 100, 100},
                      {"cj", "2024-01-06", "G1", QStringLiteral("100009"), 50, 100, 50, 100},
                      {"pd", "2024-02-01", "G1", kMain, 3, 6, -4, -8},
                      {"cj", "2023-12-12", "G3", kMain, 2, 2.5, 2, 2.5}});
    // The January figures of 99 and 1 cannot come from the ledger, so a rebuild that skipped the
    // row or added to it would show.
    f.dm.execSql(QStringLiteral("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
                                "js_xslr, js_xscb) values ('2024-01', ?, 99, 99, 1, 1, 1, 1, 1, 1), "
                                "('2024-03', ?, 8, 16, 0, 0, 0, 0, 0, 0)"),
                 {kMain, kMain});
}

}  // namespace

// A month's stock is the sum of the last balances up to its end, not of that month's rows alone:
// the branch's one row is from November, yet it gives 5 and 12.5 in both January and February.
TEST(StockCost, RebuildTakesEachPairsLastLedgerRowOfTheMonth)
{
    stock_tests::Fixture f;
    stockLedger(f);
    std::vector<std::pair<int, int>> heard;
    // The result counts months, not rows: it is 2 although four snapshot rows are written.
    EXPECT_EQ(rebuildMonthStock(f.dm, QStringLiteral("2024-01"), QStringLiteral("2024-02"),
                                [&](int done, int total) { heard.emplace_back(done, total); }),
              2);
    // The nine ledger rows read, then the two months written.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{10, 11}, {11, 11}}));
    // In January the main warehouse has G1 at 7 worth 14 and G3 at 1 worth 1.25, together 8 and
    // 15.25. In February the count brings G1 to 3 worth 6 and G3 carries over, giving 4 and 7.25.
    EXPECT_EQ(snapshot(f), (QStringList{QStringLiteral("2024-01 100001 8 15.25 0 0 0 0 0 0"),
                                        QStringLiteral("2024-01 100002 5 12.5 0 0 0 0 0 0"),
                                        QStringLiteral("2024-02 100001 4 7.25 0 0 0 0 0 0"),
                                        QStringLiteral("2024-02 100002 5 12.5 0 0 0 0 0 0"),
                                        QStringLiteral("2024-03 100001 8 16 0 0 0 0 0 0")}));

    // Months the wrong way round rebuild nothing; a month that is no month is refused first.
    const QStringList before = snapshot(f);
    EXPECT_EQ(rebuildMonthStock(f.dm, QStringLiteral("2024-12"), QStringLiteral("2024-01")), 0);
    EXPECT_THROW(rebuildMonthStock(f.dm, QStringLiteral("2024-01"), QStringLiteral("2024-13")), std::invalid_argument);
    EXPECT_EQ(snapshot(f), before);

    // A failure after the first month was written leaves every month as it was.
    f.dm.execSql(QStringLiteral("update jxc_goodslist set gl_kc=gl_kc+1"));
    // With each balance raised by 1, January in the main warehouse would now come to 8 + 2 = 10.
    // Without that shift a January written and not rolled back would look the same as before, and
    // the last comparison would prove nothing.
    EXPECT_THROW(rebuildMonthStock(f.dm, QStringLiteral("2024-01"), QStringLiteral("2024-02"),
                                   [](int done, int) {
                                       // 10 is the nine ledger rows plus the first month, so this
                                       // throws with January written and February still to come.
                                       if (done == 10)
                                           throw std::runtime_error("stopped");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(snapshot(f), before);
}

TEST(StockCost, TableSetsTheSnapshotBesideTheMonthsPurchasesAndSales)
{
    stock_tests::Fixture f;
    stockLedger(f);
    // Needed before the query, which takes its months and stock from jxc_kcjs: without it January
    // would show the 99 and February would be missing.
    rebuildMonthStock(f.dm, QStringLiteral("2024-01"), QStringLiteral("2024-02"));
    const QStringList fields = {QStringLiteral("js_rq"),  QStringLiteral("ckname"), QStringLiteral("sl"),
                                QStringLiteral("zje"),    QStringLiteral("cgsl"),   QStringLiteral("cgje"),
                                QStringLiteral("cgje3"),  QStringLiteral("cgtaxje3"), QStringLiteral("xssl"),
                                QStringLiteral("xsje"),   QStringLiteral("xslr"),   QStringLiteral("xsje3")};
    // December has purchases but no snapshot row: not listed. February has no purchase or
    // sale: empty cells. Returns count negative.
    const struct {
        // Empty stands for all warehouses, whose snapshots are then summed: February is 4 + 5 = 9
        // pieces worth 7.25 + 12.5 = 19.75. The branch has no March because that old row belongs
        // to the main warehouse.
        QString warehouse;
        QStringList rows;
    } cases[] = {
        {QString(),
         {QStringLiteral("2024-03|所有仓库|8|16||||||||"), QStringLiteral("2024-02|所有仓库|9|19.75||||||||"),
          QStringLiteral("2024-01|所有仓库|13|27.75|8|17.5|15.75|1.75|2|7.5|2.75|6.75")}},
        {kBranch, {QStringLiteral("2024-02|分仓库|5|12.5||||||||"), QStringLiteral("2024-01|分仓库|5|12.5||||||||")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warehouse.toStdString());
        const QString name = c.warehouse.isEmpty() ? QStringLiteral("所有仓库") : QStringLiteral("分仓库");
        EXPECT_EQ(rowsOf(f, stockCostQuery({QStringLiteral("2023-12"), QStringLiteral("2024-03"), c.warehouse, name}),
                         fields),
                  c.rows);
    }
}

TEST(ExpiryQuery, CutOffMonthAndTheBatchesNeverListed)
{
    // Empty text and a lone hyphen count as 1 day. A leading space is accepted and a negative
    // number is kept, so the cut-off can also lie in the past.
    for (const auto& [typed, days] : {std::pair{"", 1}, std::pair{"60", 60}, std::pair{" -30", -30}, std::pair{"-", 1}})
        EXPECT_EQ(expiryDays(QString::fromLatin1(typed)), days) << typed;
    const QDate today(2024, 3, 15);
    // 15 March 2024 plus 60 days is 14 May, less 60 days is 15 January; the day is then dropped.
    EXPECT_EQ(expiryCutoffMonth(today, 60), QStringLiteral("2024-05"));
    EXPECT_EQ(expiryCutoffMonth(today, -60), QStringLiteral("2024-01"));

    stock_tests::Fixture f;
    const struct {
        const char* batch;
        const char* expiry;
        double stock;
        QString warehouse;
    } batches[] = {
        {"A", "2024-05", 1, kMain},     {"B", "2024-05-31", 1, kMain}, {"C", "2024-06", 1, kMain},
        {"D", "2024-06-01", 1, kMain},  {"E", "2023-01", 1, kBranch},  {"", "2023-01", 1, kMain},
        {"G", "", 1, kMain},            {"H", "0000-00", 1, kMain},    {"I", "2023-01", 0, kMain},
        {"J", "2023-01", -1, kMain},
    };
    for (const auto& b : batches)
        f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl, t_jhrq) "
                                    "values ('G1', ?, ?, ?, '', '', ?, '2023-01-01')"),
                     {b.warehouse, QString::fromLatin1(b.batch), QString::fromLatin1(b.expiry), b.stock});
    const QStringList fields = {QStringLiteral("t_ph"), QStringLiteral("t_yxq"), QStringLiteral("ck_name"),
                                QStringLiteral("g_name")};
    const struct {
        QString cutoff;
        QString warehouse;
        QString key;
        QStringList rows;
    } cases[] = {
        {QStringLiteral("2024-05"), {}, {},
         {QStringLiteral("A|2024-05|主仓库|注射器"), QStringLiteral("B|2024-05-31|主仓库|注射器"),
          QStringLiteral("E|2023-01|分仓库|注射器")}},
        {QStringLiteral("2024-01"), {}, {}, {QStringLiteral("E|2023-01|分仓库|注射器")}},
        {QStringLiteral("2024-05"), kMain, QStringLiteral("注射"),
         {QStringLiteral("A|2024-05|主仓库|注射器"), QStringLiteral("B|2024-05-31|主仓库|注射器")}},
        {QStringLiteral("2024-05"), {}, QStringLiteral("口罩"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.cutoff + c.warehouse + c.key).toStdString());
        // The query takes key, warehouse, cut-off, which is not the order of the case's members.
        // All three are QString, so a swap would still compile.
        EXPECT_EQ(rowsOf(f, expiryQuery(f.state, {c.key, c.warehouse, c.cutoff}), fields), c.rows);
    }
}

TEST(BatchTrace, FindsTheBatchTypedEitherWayOfTheHyphen)
{
    stock_tests::Fixture f;
    // Blank input gives an empty SQL text rather than a query over all batches, so a caller has to
    // test for it before running the result.
    EXPECT_TRUE(batchTraceQuery(QStringLiteral("  ")).first.isEmpty());
    // The batch numbers as the line dialogs store them, the expiries as typed.
    const struct {
        const char* flag;
        const char* number;
        const char* batch;
        const char* expiry;
        double quantity;
    } rows[] = {
        {"cj", "CJ24010110001", "A－1", "2024-05", 10},
        {"xs", "XS24011010001", "A－1", "2024-05", 4},
        {"bs", "BS24020110001", "A－1", "2024-05", -2},
        {"cj", "CJ24010110002", "B－7", "2025-01", 5},
    };
    // The rows share one date, so the order expected below does not come from it: the row inserted
    // last is listed first.
    for (const auto& r : rows)
        f.dm.execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, t_ph, t_yxq, t_mjph, "
                                    "gl_sl) values (?, ?, '2024-01-01', 'G1', ?, ?, ?, '', ?)"),
                     {QString::fromLatin1(r.flag), QString::fromLatin1(r.number), kMain, QString::fromUtf8(r.batch),
                      QString::fromLatin1(r.expiry), r.quantity});
    const QStringList fields = {QStringLiteral("gl_djh"), QStringLiteral("gl_sl")};
    const QStringList batchA = {QStringLiteral("BS24020110001|-2"), QStringLiteral("XS24011010001|4"),
                                QStringLiteral("CJ24010110001|10")};
    // Letter case and the width of the hyphen make no difference, and the text is also tried
    // against the expiry and the document number, where a leading part is enough. A_1 must find
    // nothing: as a LIKE wildcard the underscore would match the hyphen in A－1.
    for (const auto& [typed, found] :
         {std::pair{QStringLiteral("a-1"), batchA}, std::pair{QStringLiteral("A－1"), batchA},
          std::pair{QStringLiteral("2024-05"), batchA}, std::pair{QStringLiteral("CJ2401011000"),
                                                                  QStringList{QStringLiteral("CJ24010110002|5"),
                                                                              QStringLiteral("CJ24010110001|10")}},
          std::pair{QStringLiteral("A_1"), QStringList{}}}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(rowsOf(f, batchTraceQuery(typed), fields), found);
    }
}

// The stock compared depends on the warehouse: without one it is g_kc of the product, with one it
// is kc_sl of jxc_kcsp. G1 has 2 in the first, below its minimum of 5, but 6 in the second, so it
// is listed in one case and not in the other.
TEST(StockAlarm, AllWarehousesAndOne)
{
    stock_tests::Fixture f;
    f.dm.execSql(QStringLiteral("delete from jxc_goods"));
    // G3 with 0 against a minimum of 0 is not listed, so the stock must be strictly below. G2 has
    // no minimum at all, which is not the same as 0: G4 at -1 against 0 does raise an alarm.
    const struct {
        const char* code;
        double stock;
        const char* minimum;   // "" none
        bool disabled;
    } goods[] = {
        {"G1", 2, "5", false}, {"G2", 3, "", false}, {"G3", 0, "0", false}, {"G4", -1, "0", false},
        {"G5", 1, "5", true},  {"00000000", -3, "0", false},
    };
    for (const auto& g : goods)
        f.dm.execSql(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_jm, g_kc, g_zdkc, g_jy) values (?, ?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(g.code), QStringLiteral("商品") + QString::fromLatin1(g.code),
                      QString::fromLatin1(g.code), g.stock,
                      *g.minimum ? db::Value(QString::fromLatin1(g.minimum).toInt()) : db::Value(), g.disabled ? 1 : 0});
    // G5 is disabled, which keeps it out of the list over all warehouses but not out of the main
    // warehouse's, where 1 against 5 is expected. The branch gets no rows here and so no alarms.
    for (const auto& [code, stock] : {std::pair{"G1", 6.0}, std::pair{"G2", 0.0}, std::pair{"G5", 1.0}, std::pair{"G4", -1.0}})
        f.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl) values (?, ?, ?, ?)"),
                     {QString::fromLatin1(code), kMain, stock, stock});
    const QStringList fields = {QStringLiteral("g_sn"), QStringLiteral("kc"), QStringLiteral("g_zdkc")};
    const struct {
        QString warehouse;
        QString key;
        QStringList rows;
    } cases[] = {
        {{}, {}, {QStringLiteral("G4|-1|0"), QStringLiteral("G1|2|5")}},
        {{}, QStringLiteral("g1"), {QStringLiteral("G1|2|5")}},
        {kMain, {}, {QStringLiteral("G4|-1|0"), QStringLiteral("G5|1|5")}},
        {kBranch, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.warehouse + c.key).toStdString());
        EXPECT_EQ(rowsOf(f, alarmQuery({c.warehouse, c.key}), fields), c.rows);
    }
    setMinimumStock(f.dm, QStringLiteral("G2"), 4);
    EXPECT_EQ(f.value("select g_zdkc from jxc_goods where g_sn='G2'"), QStringLiteral("4"));
}

TEST(StockAlarm, MovementsCountEveryDocumentLine)
{
    stock_tests::Fixture f;
    f.dm.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn, ghs_name) values ('200001', '康达器械')"));
    f.dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name) values ('300001', '仁和诊所')"));
    f.dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name) values ('400001', '王库管')"));
    // A receipt with two equal lines, a pending one, a purchase return, a sale timed on the
    // last day, a customer return, and a sale in the other warehouse.
    const auto header = [&](const char* table, const char* columns, const QString& number, const QString& date,
                            const QString& party, const QString& warehouse, int status) {
        // The values are bound by position, so the column list must name number, date, party and
        // status in this order; the warehouse and the fixed user follow.
        f.dm.execSql(QStringLiteral("insert into %1 (%2, ck_sn, u_sn, a_name) values (?, ?, ?, ?, ?, '400001', 'admin')")
                         .arg(QString::fromLatin1(table), QString::fromLatin1(columns)),
                     {number, date, party, status, warehouse});
    };
    const auto line = [&](const char* table, const char* columns, const QString& number, double quantity) {
        f.dm.execSql(QStringLiteral("insert into %1 (%2, g_sn) values (?, ?, 'G1')")
                         .arg(QString::fromLatin1(table), QString::fromLatin1(columns)),
                     {number, quantity});
    };
    header("jxc_jhd", "j_sn, j_jhrq, ghs_sn, j_status", QStringLiteral("CJ24030110001"), QStringLiteral("2024-03-01"),
           QStringLiteral("200001"), kMain, 1);
    line("jxc_jhsp", "j_sn, jh_sl", QStringLiteral("CJ24030110001"), 3);
    // Equal to the line above in the columns set here. Both must come out, so the query may not
    // merge duplicates, as a plain SQL UNION would.
    line("jxc_jhsp", "j_sn, jh_sl", QStringLiteral("CJ24030110001"), 3);
    header("jxc_jhd", "j_sn, j_jhrq, ghs_sn, j_status", QStringLiteral("CJ24030210001"), QStringLiteral("2024-03-02"),
           QStringLiteral("200001"), kMain, 0);
    line("jxc_jhsp", "j_sn, jh_sl", QStringLiteral("CJ24030210001"), 9);
    header("jxc_thd", "gl_djh, th_thrq, ghs_sn, th_status", QStringLiteral("CT24030510001"), QStringLiteral("2024-03-05"),
           QStringLiteral("200001"), kMain, 1);
    line("jxc_thsp", "gl_djh, th_sl", QStringLiteral("CT24030510001"), 1);
    // As text, 2024-03-15 17:30:00 sorts after 2024-03-15, so a plain comparison with the end date
    // would lose this sale.
    header("jxc_lsxsd", "gl_djh, ls_xsrq, kh_sn, ls_status", QStringLiteral("XS24031510001"),
           QStringLiteral("2024-03-15 17:30:00"), QStringLiteral("300001"), kMain, 1);
    line("jxc_lsxssp", "gl_djh, ls_sl", QStringLiteral("XS24031510001"), 2);
    header("jxc_xsthd", "gl_djh, th_xsrq, kh_sn, th_status", QStringLiteral("XT24031010001"), QStringLiteral("2024-03-10"),
           QStringLiteral("300001"), kMain, 1);
    line("jxc_xsthsp", "gl_djh, th_sl", QStringLiteral("XT24031010001"), 1);
    header("jxc_lsxsd", "gl_djh, ls_xsrq, kh_sn, ls_status", QStringLiteral("XS24030810001"), QStringLiteral("2024-03-08"),
           QStringLiteral("300001"), kBranch, 1);
    line("jxc_lsxssp", "gl_djh, ls_sl", QStringLiteral("XS24030810001"), 5);

    const QStringList fields = {QStringLiteral("djh"),  QStringLiteral("dnote"), QStringLiteral("ghskh"),
                                QStringLiteral("rksl"), QStringLiteral("cksl"),  QStringLiteral("ck_name"),
                                QStringLiteral("u_name")};
    const QString receipt = QStringLiteral("CJ24030110001|进货入库|康达器械|3|0|主仓库|王库管");
    // The first case drops the branch's sale, the second the receipt and the purchase return, both
    // before 6 March. The rows are not in date order: XT of the 10th follows XS of the 15th.
    const struct {
        QString warehouse;
        QDate from;
        QStringList rows;
    } cases[] = {
        {kMain,
         QDate(2024, 3, 1),
         {receipt, receipt, QStringLiteral("CT24030510001|退货出库|康达器械|0|1|主仓库|王库管"),
          QStringLiteral("XS24031510001|销售出库|仁和诊所|0|2|主仓库|王库管"),
          QStringLiteral("XT24031010001|退货入库|仁和诊所|1|0|主仓库|王库管")}},
        {{},
         QDate(2024, 3, 6),
         {QStringLiteral("XS24030810001|销售出库|仁和诊所|0|5|分仓库|王库管"),
          QStringLiteral("XS24031510001|销售出库|仁和诊所|0|2|主仓库|王库管"),
          QStringLiteral("XT24031010001|退货入库|仁和诊所|1|0|主仓库|王库管")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warehouse.toStdString());
        EXPECT_EQ(rowsOf(f, movementQuery({QStringLiteral("G1"), c.warehouse, c.from, QDate(2024, 3, 15)}), fields),
                  c.rows);
    }
}
