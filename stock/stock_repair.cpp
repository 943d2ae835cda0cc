#include "stock/stock_repair.h"

#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "stock/texts.h"

#include <cmath>

namespace stock {

using posting::detail::stored;

namespace {

// Two figures stored to 8 decimals are the same figure.
constexpr double kSame = 0.000000005;

void retotalProduct(db::TF_DataModule& dm, const QString& product)
{
    dm.execSql(QStringLiteral(
                   "update jxc_goods set g_kc=round((select total(kc_sl) from jxc_kcsp where g_sn=?1),8) where g_sn=?1"),
               {product});
}

void retotalPairFromBatches(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    dm.execSql(QStringLiteral(R"(
        update jxc_kcsp set kc_sl=round((select total(t_sl) from jxc_tkc where g_sn=?1 and ck_sn=?2),8)
        where g_sn=?1 and ck_sn=?2)"),
               {product, warehouse});
}

// The pair's last ledger row, 0 when it has none.
std::int64_t lastLedgerRow(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    return dm.getSqlValue(QStringLiteral("select id from jxc_goodslist where g_sn=? and ck_sn=? "
                                         "order by gl_kdrq desc, id desc limit 1"),
                          {product, warehouse})
        .toLongLong();
}

void priceLastLedgerRow(db::TF_DataModule& dm, std::int64_t row, double price)
{
    if (row == 0)
        return;
    dm.execSql(QStringLiteral("update jxc_goodslist set gl_pjjj=?1, gl_kczje=round(ifnull(gl_kc,0)*?1,8) where id=?2"),
               {price, qint64(row)});
}

}  // namespace

bool comparesBookStock(const common::RunState& state)
{
    return state.goodsReceiptEnabled || state.goodsIssueEnabled;
}

QString lastLedgerRowsSql(bool oneWarehouse)
{
    // The index on product, warehouse, date and id serves the window.
    return QStringLiteral(R"(
        select id from (select id, row_number() over (partition by g_sn, ck_sn order by gl_kdrq desc, id desc) as rn
                        from jxc_goodslist%1) last_rows where rn=1)")
        .arg(oneWarehouse ? QStringLiteral(" where ck_sn=?1") : QString());
}

common::documents::Query reconciliationQuery(const common::RunState& state, const ReconcileFilter& filter)
{
    db::Params params;
    const bool one = !filter.warehouse.isEmpty();
    if (one)
        params.emplace_back(filter.warehouse);
    const QString compared = comparesBookStock(state) ? QStringLiteral("b.kc_zsl") : QStringLiteral("b.kc_sl");
    QString sql = QStringLiteral(R"(
        select a.g_sn, a.g_name, a.g_jm, a.dw_name, a.g_pjjj, b.kc_sl, b.kc_zsl, b.ck_sn, d.ck_name, d.gl_kc,
               d.gl_kczje, a.gg_name, a.color_name
        from jxc_goodslist d
        join jxc_kcsp b on b.g_sn=d.g_sn and b.ck_sn=d.ck_sn
        join jxc_goods a on a.id=(select min(id) from jxc_goods where g_sn=d.g_sn)
        where d.id in (%1) and abs(ifnull(%2,0)-ifnull(d.gl_kc,0))>%3)")
                      .arg(lastLedgerRowsSql(one), compared, QString::number(kSame, 'f', 9));
    const QString key = db::searchKey(filter.key);
    if (!key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                                       QStringLiteral("a.gg_name"), QStringLiteral("a.color_name"),
                                       QStringLiteral("d.ck_name")},
                                      key, params);
    sql += QStringLiteral(" order by a.g_sn, b.ck_sn");
    return {sql, params};
}

std::vector<ReconcileRow> reconciliationRows(db::TF_DataModule& dm, const common::RunState& state,
                                             const ReconcileFilter& filter)
{
    const auto [sql, params] = reconciliationQuery(state, filter);
    db::Statement st(dm.ADOConn, sql);
    st.bind(params);
    std::vector<ReconcileRow> rows;
    while (st.step())
        rows.push_back({st.value(0).toText(), st.value(7).toText(), st.value(8).toText(),
                        stored(st.value(5).toDouble()), stored(st.value(6).toDouble()),
                        stored(st.value(9).toDouble()), stored(st.value(10).toDouble())});
    return rows;
}

void recomputeStock(db::TF_DataModule& dm, const common::RunState& state, const QString& start,
                    const QString& warehouse, const Progress& progress)
{
    const bool one = !warehouse.isEmpty();
    const QString scope = one ? QStringLiteral(" and ck_sn=?") : QString();
    const db::Params scopeParams = one ? db::Params{warehouse} : db::Params{};
    db::Transaction tx(dm.ADOConn);
    // Only within the scope that is walked again afterwards: elsewhere the balances still
    // count these rows.
    dm.execSql(QStringLiteral("delete from jxc_goodslist where gl_flag='qc' and ghs_name in ('期初结转','库存同步')") + scope,
               scopeParams);
    dm.execSql(QStringLiteral("delete from jxc_kcsp where id not in (select min(id) from jxc_kcsp group by g_sn, ck_sn)")
                   + scope,
               scopeParams);

    db::Params firstParams{start};
    if (one)
        firstParams.emplace_back(warehouse);
    std::vector<std::int64_t> firstRows;
    {
        db::Statement st(dm.ADOConn, QStringLiteral(R"(
            select (select l.id from jxc_goodslist l where l.g_sn=k.g_sn and l.ck_sn=k.ck_sn and l.gl_kdrq>=?1
                    order by l.gl_kdrq, l.id limit 1)
            from jxc_kcsp k where k.g_sn<>'00000000')")
                                     + (one ? QStringLiteral(" and k.ck_sn=?2") : QString())
                                     + QStringLiteral(" order by k.ck_sn, k.g_sn"));
        st.bind(firstParams);
        while (st.step()) {
            const db::Value v = st.value(0);
            if (!v.isNull())
                firstRows.push_back(v.toInteger());
        }
    }
    const int total = int(firstRows.size());
    for (int i = 0; i < total; ++i) {
        posting::recalcMovingAvgCost(dm, state, firstRows[size_t(i)]);
        if (progress)
            progress(i + 1, total);
    }
    dm.execSql(QStringLiteral(
        "update jxc_goods set g_kc=round((select total(k.kc_sl) from jxc_kcsp k where k.g_sn=jxc_goods.g_sn),8)"));
    dm.execSql(QStringLiteral(R"(
        update jxc_kcsp set kc_xssl=(select round(total(l.gl_sl),8) from jxc_goodslist l
                                     where l.g_sn=jxc_kcsp.g_sn and l.ck_sn=jxc_kcsp.ck_sn and l.gl_flag in ('xs','xt'))
        where exists (select 1 from jxc_goodslist l where l.g_sn=jxc_kcsp.g_sn and l.ck_sn=jxc_kcsp.ck_sn
                      and l.gl_flag in ('xs','xt'))
          and abs(ifnull(kc_xssl,0)-(select total(l.gl_sl) from jxc_goodslist l where l.g_sn=jxc_kcsp.g_sn
                                     and l.ck_sn=jxc_kcsp.ck_sn and l.gl_flag in ('xs','xt')))>0.000000005)"));
    tx.commit();
}

QStringList syncModes(const common::RunState& state)
{
    if (comparesBookStock(state))
        return {QStringLiteral("用结存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换结存数量"),
                QStringLiteral("用当前库存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换当前库存数量")};
    return {QStringLiteral("用结存数量替换当前库存数量"), QStringLiteral("用当前库存数量替换结存数量")};
}

void foldBatches(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double quantity)
{
    const double sum = stored(
        dm.getSqlValue(QStringLiteral("select total(t_sl) from jxc_tkc where g_sn=? and ck_sn=?"), {product, warehouse})
            .toDouble());
    const double q = stored(quantity);
    if (std::abs(sum - q) < kSame)
        return;
    dm.execSql(QStringLiteral("update jxc_tkc set t_sl=0 where g_sn=? and ck_sn=?"), {product, warehouse});
    dm.execSql(QStringLiteral(R"(
        update jxc_tkc set t_sl=?3 where id=(select id from jxc_tkc where g_sn=?1 and ck_sn=?2
                                             order by t_yxq desc, id limit 1))"),
               {product, warehouse, q});
}

namespace {

// The 'qc' row that moves the ledger balance from `row.ledgerStock` to `balance`, dated today;
// nothing when they agree.
void writeSyncRow(db::TF_DataModule& dm, const common::RunState& state, const ReconcileRow& row, double balance)
{
    const double d = stored(balance - row.ledgerStock);
    if (std::abs(d) < kSame)
        return;
    const QString today = dm.clock().todayText();
    const double c = posting::getCostPriceAt(dm, state, row.product, row.warehouse, today);
    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, gl_dj,
                                   gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl,
                                   gl_fdmc, gl_dqkc, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_checker, gl_chkrq,
                                   gl_note, gl_dzl, gl_tax, gl_taxdj, gl_taxje, gl_je, gl_lsj)
        select 'qc', '', ?1, g_sn, g_name, g_jm, dw_name, gg_name, color_name, ?2, ?3, round(cast(?2 as double precision)*?3,8), 0, '', ?4, ?5, ?6,
               '', '同步', ?3, '', 0, ?7, ?8, ?2, ?9, round(cast(?2 as double precision)*?9,8), '', ?1, '库存同步', 1, 0, ?2, 0, round(cast(?2 as double precision)*?3,8), 0
        from jxc_goods where id=(select min(id) from jxc_goods where g_sn=?10))"),
               {today, c, d, state.curOperatorName, row.warehouse, row.warehouseName, row.ledgerStock, row.ledgerValue,
                stored(balance), row.product});
}

void setPair(db::TF_DataModule& dm, const ReconcileRow& row, const char* columns, double value)
{
    dm.execSql(QStringLiteral("update jxc_kcsp set %1 where g_sn=? and ck_sn=?")
                   .arg(QString::fromLatin1(columns)),
               {stored(value), row.product, row.warehouse});
}

}  // namespace

void synchroniseStock(db::TF_DataModule& dm, const common::RunState& state, int mode,
                      const std::vector<ReconcileRow>& rows)
{
    const bool book = comparesBookStock(state);
    db::Transaction tx(dm.ADOConn);
    for (const ReconcileRow& r : rows) {
        if (!book && mode == 0) {
            foldBatches(dm, r.product, r.warehouse, r.ledgerStock);
            setPair(dm, r, "kc_sl=?1, kc_zsl=?1", r.ledgerStock);
            retotalProduct(dm, r.product);
        } else if (!book && mode == 1) {
            // The current stock it promises: the balance becomes kc_sl.
            setPair(dm, r, "kc_zsl=?1", r.currentStock);
            writeSyncRow(dm, state, r, r.currentStock);
            foldBatches(dm, r.product, r.warehouse, r.currentStock);
        } else if (book && mode == 0) {
            setPair(dm, r, "kc_zsl=?1", r.ledgerStock);
            foldBatches(dm, r.product, r.warehouse, r.ledgerStock);
            retotalProduct(dm, r.product);
        } else if (book && mode == 1) {
            writeSyncRow(dm, state, r, r.bookStock);
            foldBatches(dm, r.product, r.warehouse, r.currentStock);
        } else if (book && mode == 2) {
            setPair(dm, r, "kc_zsl=?1", r.currentStock);
            foldBatches(dm, r.product, r.warehouse, r.currentStock);
        } else if (book && mode == 3) {
            setPair(dm, r, "kc_sl=?1", r.bookStock);
            foldBatches(dm, r.product, r.warehouse, r.bookStock);
            retotalProduct(dm, r.product);
        }
    }
    tx.commit();
}

void correctBatch(db::TF_DataModule& dm, const common::RunState& state, const BatchCorrection& c)
{
    db::Transaction tx(dm.ADOConn);
    db::Statement old(dm.ADOConn, QStringLiteral("select g_sn, ck_sn, t_sl, t_ph, t_yxq, t_mjph from jxc_tkc where id=?"));
    old.bind({qint64(c.rowId)});
    if (!old.step())
        return;
    const QString product = old.value(0).toText();
    const QString warehouse = old.value(1).toText();
    const QString oldQty = old.value(2).toText();
    const QString oldBatch = old.value(3).toText();
    const QString oldExpiry = old.value(4).toText();
    const QString oldSterile = old.value(5).toText();
    // Stored the way every document stores its batch, so the row still matches them.
    const QString batch = common::safeText(c.batch.trimmed());
    const QString sterile = common::safeText(c.sterileBatch.trimmed());
    dm.execSql(QStringLiteral("update jxc_tkc set t_sl=?, t_ph=?, t_yxq=?, t_scrq=?, t_mjph=? where id=?"),
               {stored(c.quantity), batch, c.expiry, c.production.trimmed(), sterile, qint64(c.rowId)});
    retotalPairFromBatches(dm, product, warehouse);
    retotalProduct(dm, product);
    common::writeLog(dm, state,
                     QStringLiteral("单品核对") + product + QStringLiteral("，数量：") + oldQty + QStringLiteral("改成")
                         + c.quantityText + QStringLiteral("，批号：") + oldBatch + QStringLiteral("改成") + batch
                         + QStringLiteral("，有效期：") + oldExpiry + QStringLiteral("改成") + c.expiry
                         + QStringLiteral("，灭菌批号：") + oldSterile + QStringLiteral("改成") + sterile);
    tx.commit();
}

common::documents::Query averageCostQuery(const AverageCostFilter& filter)
{
    db::Params params;
    QString sql = QStringLiteral(R"(
        select a.id, a.g_sn, b.g_name, b.gg_name, b.dw_name, a.ck_sn, c.ck_name, a.kc_cbj, a.kc_sl
        from jxc_kcsp a
        join jxc_goods b on b.g_sn=a.g_sn
        left join jxc_ckxx c on c.ck_sn=a.ck_sn
        where b.g_jy=0 and a.g_sn<>'00000000')");
    const QString key = db::searchKey(filter.key);
    // The key tests the product's own columns, so that the engine narrows the products before
    // it joins their stock rows.
    if (!key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("b.g_sn"), QStringLiteral("b.g_jm"), QStringLiteral("b.g_name")}, key,
                                      params);
    if (!filter.warehouse.isEmpty()) {
        sql += QStringLiteral(" and a.ck_sn=?");
        params.emplace_back(filter.warehouse);
    }
    if (filter.zeroOnly)
        sql += QStringLiteral(" and ifnull(a.kc_cbj,0)=0");
    sql += QStringLiteral(" order by a.g_sn, a.id");
    return {sql, params};
}

QString correctAverageCost(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                           const QString& warehouse, double price)
{
    if (price < 0)
        return QString::fromUtf16(texts::kNegativeAverage);
    const double p = stored(price);
    db::Transaction tx(dm.ADOConn);
    if (warehouse != u"-1") {
        dm.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=? where g_sn=? and ck_sn=?"), {p, product, warehouse});
        priceLastLedgerRow(dm, lastLedgerRow(dm, product, warehouse), p);
        db::Statement sums(dm.ADOConn,
                           QStringLiteral("select total(kc_cbj*kc_zsl), total(kc_zsl) from jxc_kcsp where g_sn=?"));
        sums.bind({product});
        double a = 0;
        if (sums.step() && std::abs(sums.value(1).toDouble()) >= kSame)
            a = std::abs(db::roundTo(sums.value(0).toDouble() / sums.value(1).toDouble(),
                                     posting::detail::amountDecimals(state)));
        if (a != 0)
            dm.execSql(QStringLiteral("update jxc_goods set g_pjjj=?1, g_cbj=?1 where g_sn=?2"), {stored(a), product});
    } else {
        dm.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=? where g_sn=?"), {p, product});
        dm.execSql(QStringLiteral("update jxc_goods set g_pjjj=?1, g_cbj=?1 where g_sn=?2"), {p, product});
        db::Statement houses(dm.ADOConn, QStringLiteral("select ck_sn from jxc_ckxx order by ck_sn"));
        std::vector<QString> codes;
        while (houses.step())
            codes.push_back(houses.value(0).toText());
        for (const QString& code : codes)
            priceLastLedgerRow(dm, lastLedgerRow(dm, product, code), p);
    }
    tx.commit();
    return {};
}

}  // namespace stock
