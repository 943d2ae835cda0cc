/*
 * Builds a small stock ledger for the posting tests and reads ledger tables back as text. Stock
 * moves go through one routine that writes the ledger line, adjusts the stock figures and then
 * calls the posting code for average cost and batches; the ready-made scenario is a series of such
 * moves. Products have to exist before their moves, because product stock is only updated, not
 * inserted. Snapshots turn the tables into named lists of rows, so a test can compare the whole
 * ledger before and after an action.
 */
#include "tests/posting/ledger_fixture.h"

#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "posting/moving_average.h"
#include "posting/stock_totals.h"

namespace posting_tests {

namespace {

// Row order comes entirely from the query, so callers that compare results need an order by. A
// query without rows gives an empty list.
QStringList rowTexts(db::TF_DataModule& dm, const QString& sql, QChar separator)
{
    QStringList out;
    db::Statement q(dm.ADOConn, sql);
    while (q.step()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.value(i).toText();
        out << cells.join(separator);
    }
    return out;
}

}  // namespace

// Each query has a fixed order, so equal ledgers give equal snapshots. Only the listed columns
// count: a change to a top-up's last payout date, for example, goes unnoticed. Batches whose
// quantity rounds to 0 are left out, so a used-up batch equals one that was never there.
Snapshot ledgerSnapshot(db::TF_DataModule& dm)
{
    static const std::pair<const char*, const char*> kFigures[] = {
        {"current stock", "select g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj from jxc_kcsp order by g_sn, ck_sn"},
        {"products", "select g_sn, g_kc, g_pjjj, g_cgpl, g_xspl from jxc_goods order by g_sn"},
        {"batches", "select g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph, t_sl from jxc_tkc where round(t_sl, 8)<>0 "
                    "order by g_sn, ck_sn, t_ph, t_yxq, t_scrq, t_mjph"},
        {"stock ledger", "select id, gl_djh, g_sn, ck_sn, gl_sl, gl_sqsl, gl_sqje, gl_kc, gl_kczje, gl_pjjj "
                         "from jxc_goodslist order by id"},
        {"month totals", "select js_rq, ck_sn, js_sl, js_zje from jxc_kcjs order by js_rq, ck_sn"},
        {"party ledger", "select id, gl_djh, k_ghskh, k_type, k_yfje, k_sfje, k_ljje from jxc_ysyfk order by id"},
        {"party balances", "select 'kh', kh_sn, kh_lwje from jxc_khxx union all "
                           "select 'ghs', ghs_sn, ghs_lwje from jxc_ghsxx order by 1, 2"},
        {"cash journal", "select id, gl_djh, xj_kmmc, xj_je, xj_ljje from jxc_xjyh order by id"},
        {"invoices", "select id, gl_djh, fp_yfje, fp_ljje from jxc_fpdjb order by id"},
        {"expenses", "select id, gl_djh, fy_je, fy_note from jxc_yyfy order by id"},
        {"vouchers", "select id, gl_djh, gl_djh2, k_check from jxc_ysyfk_dj order by id"},
        {"members", "select hy_sn, hy_jf, hy_zjf, hy_zje, hy_cs, hy_zhje, hy_ye, hl_sn from jxc_hyxx order by hy_sn"},
        {"top-ups", "select id, gl_djh, hy_sn, xf_je, hs_zsfs, hs_zsje from jxc_hyxf order by id"},
        {"order lines", "select 'cg', id2, jh_rksl, jh_qxsl from jxc_cgsp union all "
                        "select 'xs', id2, ls_cksl, ls_dhbz from jxc_xssp order by 1, 2"},
        {"lending lines", "select id, gl_djh, jh_hhsl, jh_xssl, jh_yj2 from jxc_khjhsp order by id"},
    };
    Snapshot s;
    for (const auto& [name, sql] : kFigures) {
        // Indexing creates the entry even when the query returns no rows, so an empty table still
        // appears under its name.
        std::vector<std::string>& texts = s[name];
        for (const QString& row : rowTexts(dm, QString::fromUtf8(sql), u'|'))
            texts.push_back(row.toStdString());
    }
    return s;
}

QStringList rows(Store& s, const QString& sql)
{
    return rowTexts(s.dm(), sql, u' ');
}

Store::Store()
{
    state.curOperatorName = QStringLiteral("admin");
    state.curOperatorCode = QStringLiteral("100001");
    state.curRoleCode = QStringLiteral("100001");
    dm().execSql(QStringLiteral(
        "insert into jxc_ckxx (ck_sn, ck_name, ck_default) values ('100002', '分仓库', 0)"));
}

// Starts with no stock and no warehouse row; the first move in a warehouse creates that row. The
// given average also becomes g_jj.
void Store::addProduct(const QString& code, double average)
{
    dm().execSql(QStringLiteral(R"(
        insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, g_pjjj, g_cgpl, g_xspl, g_zhxs, g_jj)
        values (?, ?, ?, '个', 0, ?, 0, 0, 1, ?))"),
                 {code, QStringLiteral("商品") + code, code, average, average});
}

// Records one move and returns the id of its ledger line. Quantity and amount stay unsigned in the
// line; stockSign only decides the direction in stock, month totals and batches. Without a
// transaction of its own, it leaves grouping several moves to the caller.
std::int64_t Store::post(const StockMove& m)
{
    const double amount = m.quantity * m.price;
    // All named batches share one expiry date, so moves with the same batch name carry the same
    // batch details. Without a name the expiry stays empty too.
    const posting::Batch batch{.ph = m.batch, .yxq = m.batch.isEmpty() ? QString() : QStringLiteral("2024-12-31")};
    dm().execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, ck_sn, gl_dj, gl_sl, gl_zje, gl_je,
            gl_taxdj, gl_pjjj, gl_sysl, gl_dzl, gl_lr, gl_kc, gl_kczje, gl_sqsl, gl_sqje, t_ph, t_yxq, t_scrq, t_mjph,
            id2, gl_fdmc, gl_checker, gl_chkrq)
        values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, 0, 0, 0, 0, 0, ?, ?, '', '', ?, ?, 'admin', ?))"),
                 {m.flag, m.number, m.date, m.product, QStringLiteral("商品") + m.product, m.warehouse, m.price,
                  m.quantity, amount, amount, m.price, m.rentTotal, batch.ph, batch.yxq, m.link, m.kind,
                  dm().clock().todayText()});
    // Must be read before the jxc_kcsp insert below, which would replace it with the id of the
    // stock row.
    const std::int64_t id = dm().ADOConn.lastInsertId();
    const double q = m.stockSign * m.quantity;
    // Sales count as positive here although they lower stock: selling 4 gives q = -4 and sold = 4.
    const double sold = QLatin1String(m.flag) == u"xs" ? m.quantity : 0.0;
    // The count comes back as text, hence the comparison with "0". The first move in a warehouse
    // inserts the row with its own price as cost; later moves change only quantities here and
    // leave kc_cbj alone. Rounding to 8 places keeps floating-point residue from piling up.
    if (value(QStringLiteral("select count(*) from jxc_kcsp where g_sn=? and ck_sn=?"), {m.product, m.warehouse})
        == u"0") {
        dm().execSql(QStringLiteral(
                         "insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) values (?, ?, ?, ?, ?, ?)"),
                     {m.product, m.warehouse, q, q, sold, m.price});
    } else {
        dm().execSql(QStringLiteral(R"(
            update jxc_kcsp set kc_sl=round(kc_sl+?, 8), kc_zsl=round(kc_zsl+?, 8), kc_xssl=round(kc_xssl+?, 8)
            where g_sn=? and ck_sn=?)"),
                     {q, q, sold, m.product, m.warehouse});
    }
    if (m.productStock)
        dm().execSql(QStringLiteral("update jxc_goods set g_kc=round(g_kc+?, 8) where g_sn=?"), {q, m.product});
    // A plain update, so nothing happens when the month has no row for this warehouse. The key is
    // the year and month of the move, "2022-08" for 2022-08-25, and the amount is at the move's
    // own price: selling 4 at 15 takes off 60.
    if (m.monthTotals) {
        dm().execSql(QStringLiteral(
                         "update jxc_kcjs set js_sl=round(js_sl+?, 8), js_zje=round(js_zje+?, 8) where js_rq=? and ck_sn=?"),
                     {q, m.stockSign * amount, m.date.left(7), m.warehouse});
    }
    // Called with the id of the new line once the line and the stock rows already include this
    // move.
    posting::recalcMovingAvgCost(dm(), state, id);
    posting::addBatchStock(dm(), m.product, m.warehouse, q, batch);
    return id;
}

// Leaves the month totals alone, because stockUp has them worked out in one go after all openings.
void Store::opening(const QString& product, const QString& warehouse, double quantity, double price,
                    const QString& batch)
{
    post({.flag = "qc", .number = QStringLiteral("QC22080110001"), .date = QStringLiteral("2022-08-01"),
          .product = product, .warehouse = warehouse, .quantity = quantity, .price = price, .batch = batch,
          .monthTotals = false});
}

// Weights each warehouse's cost by its stock: 12 at 10 and 4 at 14 give (120 + 56) / 16 = 11. The
// product needs stock, since SQLite turns a division by zero into null.
void Store::settleAverage(const QString& product)
{
    dm().execSql(QStringLiteral(R"(
        update jxc_goods set g_pjjj=(select abs(round(total(kc_cbj*kc_zsl)/total(kc_zsl), 2)) from jxc_kcsp
                                     where g_sn=jxc_goods.g_sn)
        where g_sn=?)"),
                 {product});
}

void Store::stockUp()
{
    db::Transaction tx(dm().ADOConn);
    addProduct(QStringLiteral("P1"), 10);
    addProduct(QStringLiteral("P2"), 6);
    addProduct(QStringLiteral("P3"), 30);
    opening(QStringLiteral("P1"), kMain, 10, 10, QStringLiteral("A"));
    opening(QStringLiteral("P1"), kMain, 6, 12, QStringLiteral("B"));
    opening(QStringLiteral("P1"), kBranch, 8, 11, QStringLiteral("A"));
    opening(QStringLiteral("P2"), kMain, 20, 6, QStringLiteral("C"));
    opening(QStringLiteral("P2"), kBranch, 5, 6.5, QStringLiteral("C"));
    opening(QStringLiteral("P3"), kMain, 2, 30, QStringLiteral("K"));
    // Comes before the sales because post can only adjust month rows that already exist.
    posting::refreshMonthStockTotals(dm(), QStringLiteral("2022-08"));
    const QString later = QStringLiteral("2022-08-25");
    const QString sale = QStringLiteral("XS22082510001");
    // The three sale lines share one number and span both warehouses, taking 4 and 1 of P1 and 3
    // of P2. P3 is never sold.
    post({.flag = "xs", .number = sale, .date = later, .product = QStringLiteral("P1"), .warehouse = kMain,
          .quantity = 4, .price = 15, .batch = QStringLiteral("A"), .stockSign = -1});
    post({.flag = "xs", .number = sale, .date = later, .product = QStringLiteral("P2"), .warehouse = kMain,
          .quantity = 3, .price = 9, .batch = QStringLiteral("C"), .stockSign = -1});
    post({.flag = "xs", .number = sale, .date = later, .product = QStringLiteral("P1"), .warehouse = kBranch,
          .quantity = 1, .price = 15, .batch = QStringLiteral("A"), .stockSign = -1});
    // Done last, since the averages are computed from the warehouse rows as the final sale leaves
    // them.
    for (const char* p : {"P1", "P2", "P3"})
        settleAverage(QString::fromLatin1(p));
    tx.commit();
}

}  // namespace posting_tests
