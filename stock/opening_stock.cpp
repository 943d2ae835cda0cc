/*
 * Opens stock for products that have no business yet, batch by batch or for a whole class at once,
 * and removes such openings again. One opening touches five places that must agree: the batch rows
 * in jxc_tkc, the stock row in jxc_kcsp, the opening row in jxc_goodslist, the product's own stock
 * and prices in jxc_goods, and the warehouse's month row in jxc_kcjs. Each writing function
 * therefore works in a single transaction and refreshes the month rows before it changes stock.
 * Adding and changing do not check for business themselves; the caller asks the two refusal
 * functions first.
 */
#include "stock/opening_stock.h"

#include "common/documents/line_calc.h"
#include "common/documents/storage.h"
#include "common/lookups.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "posting/stock_totals.h"
#include "stock/texts.h"

#include <cmath>

namespace stock {

namespace {

using posting::detail::stored;

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The four batch fields, as a batch row is matched on them.
constexpr char kSameBatch[] =
    "ifnull(t_scrq,'')=? and ifnull(t_ph,'')=? and ifnull(t_mjph,'')=? and ifnull(t_yxq,'')=?";

// The order is that of the question marks in kSameBatch: production, batch, sterile, expiry. A
// stored null matches an empty field there.
db::Params batchParams(const OpeningBatch& e)
{
    return {e.production, e.batch, e.sterile, e.expiry};
}

// The columns of an opening ledger row, in the order both its statements give them.
constexpr char kOpeningRowColumns[] = R"(
    insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,
        gl_dj, gl_pjjj, gl_taxdj, gl_sl, gl_sysl, gl_kc, gl_zje, gl_je, gl_kczje,
        gl_lr, gl_dqkc, gl_sqsl, gl_sqje, gl_tax, gl_taxje, gl_lsj, gl_dzl,
        u_name, a_name, gl_checker, ck_sn, ck_name, ghs_sn, gl_fdmc, ghs_name,
        t_yxq, t_ph, t_mjph, t_scrq, gl_chkrq, gl_note))";

// The opening ledger row of the product in the warehouse, from its product row; its running
// figures are then written by the moving-average walk, as every other row's are, so a
// recompute finds nothing to change.
void insertOpeningRow(db::TF_DataModule& dm, const common::RunState& state, const OpeningBatch& e, double price,
                      double quantity, double value)
{
    // Numbered parameters let one value fill several columns: ?2 is the price in three of them, ?3
    // the quantity and ?4 the value likewise. The empty gl_djh matters, since updateQcjz finds the
    // opening row again by it. Name, unit and other product columns are copied from the first
    // goods row with the code.
    dm.execSql(QString::fromLatin1(kOpeningRowColumns) + QStringLiteral(R"(
        select 'qc', '', ?1, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name,
            ?2, ?2, ?2, ?3, ?3, ?3, ?4, ?4, ?4, 0, 0, 0, 0, 0, 0, 0, 1,
            ?5, ?6, ?6, ?7, (select ck_name from jxc_ckxx where ck_sn=?7 order by id limit 1), '', '', ?8,
            ?9, ?10, ?11, ?12, ?13, g.g_bz
        from jxc_goods g where g.g_sn=?14 order by g.id limit 1)"),
               {openingLedgerDate(dm.clock().today()), stored(price), stored(quantity), stored(value),
                common::getDefaultStaffName(dm), state.curOperatorName, e.warehouse,
                text(texts::kOpeningSupplierName), e.expiry, e.batch, e.sterile, e.production, dm.clock().todayText(),
                e.product});
    // Takes the id of the row just inserted, so no other insert may come between the two
    // statements.
    posting::recalcMovingAvgCost(dm, state, dm.ADOConn.lastInsertId());
}

// The product's stock row, its opening row and its prices taken again from its batches.
void updateQcjz(db::TF_DataModule& dm, const common::RunState& state, const OpeningBatch& e, const QString& month)
{
    const int v = posting::detail::stockValueDecimals(state);
    const int a = posting::detail::amountDecimals(state);
    double q = 0, value = 0;
    {
        // total() gives 0 and not null when no batch is left, so the figures below need no null
        // check.
        db::Statement st(dm.ADOConn, QStringLiteral(
            "select total(t_sl), total(t_sl*t_dj) from jxc_tkc where g_sn=? and ck_sn=?"));
        st.bind({e.product, e.warehouse});
        if (st.step()) {
            q = std::abs(stored(st.value(0).toDouble()));
            value = std::abs(stored(st.value(1).toDouble()));
        }
    }
    // A quantity of 0 sets value and price to 0 and avoids the division. Otherwise the price is
    // the weighted average: 10 pieces at 5 and 20 at 8 give a quantity of 30, a value of 210 and a
    // price of 7.
    const double total = q != 0 ? db::roundTo(value, v) : 0.0;
    const double price = q != 0 ? db::roundTo(std::abs(total / q), a) : 0.0;
    dm.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=?, kc_sl=?, kc_zsl=? where g_sn=? and ck_sn=?"),
               {stored(price), stored(q), stored(q), e.product, e.warehouse});
    // The figures cover all batches of the product in this warehouse, but the row has room for one
    // set of batch fields and takes those of the batch just added or changed. An empty gl_djh
    // tells the opening row from rows that belong to a document.
    dm.execSql(QStringLiteral(R"(
        update jxc_goodslist set gl_dj=?1, gl_taxdj=?1, gl_pjjj=?1, gl_sl=?2, gl_kc=?2, gl_zje=?3, gl_je=?3,
            gl_kczje=?3, t_yxq=?4, t_mjph=?5, t_ph=?6, t_scrq=?7
        where g_sn=?8 and ck_sn=?9 and ifnull(gl_djh,'')='')"),
               {stored(price), stored(q), stored(total), e.expiry, e.sterile, e.batch, e.production, e.product,
                e.warehouse});
    // A stock row without its opening row (stock that came without a ledger row) gets one, so
    // ledger and stock never part.
    if (dm.ADOConn.changes() == 0) {
        // changes() counts the rows the update matched, even where the values stayed the same, so
        // 0 means that there is no opening row. It has to be read before another statement writes.
        insertOpeningRow(dm, state, e, price, q, total);
    } else {
        // The update wrote the row's figures directly, so the moving-average walk starts again
        // from the earliest opening row.
        const qint64 row = dm.getSqlValue(QStringLiteral(
            "select min(id) from jxc_goodslist where g_sn=? and ck_sn=? and ifnull(gl_djh,'')=''"),
                                          {e.product, e.warehouse})
                               .toLongLong();
        posting::recalcMovingAvgCost(dm, state, row);
    }
    // The stock is summed over all warehouses, while the prices are set to the average just worked
    // out for this one.
    dm.execSql(QStringLiteral(R"(
        update jxc_goods set g_kc=round((select total(kc_sl) from jxc_kcsp where g_sn=?1), 8),
            g_jj=?2, g_scjj=?2, g_pjjj=?2 where g_sn=?1)"),
               {e.product, stored(price)});
    posting::refreshWarehouseMonthTotal(dm, e.warehouse, month);
}

// `condition` goes into the statement as it stands, so it must be a text fixed in code; product
// and warehouse are bound.
bool hasLedgerRow(db::TF_DataModule& dm, const QString& product, const QString& warehouse, const char* condition)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from jxc_goodslist where g_sn=? and ck_sn=? and %1 limit 1")
                               .arg(QLatin1String(condition)),
                           {product, warehouse})
                .isEmpty();
}

}  // namespace

QString openingLedgerDate(const QDate& today)
{
    // January 1 five years back: on 2024-05-17 the result is "2019-01-01".
    return QString::number(today.year() - 5) + QStringLiteral("-01-01");
}

QString openingAddRefusal(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    // Goes by the row's flag, while openingChangeRefusal goes by the document number. A row with
    // another flag but no number therefore stops an addition and not a change.
    return hasLedgerRow(dm, product, warehouse, "ifnull(gl_flag,'')<>'qc'") ? text(texts::kOpeningHasBusiness)
                                                                               : QString();
}

QString openingChangeRefusal(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    return hasLedgerRow(dm, product, warehouse, "ifnull(gl_djh,'')<>''") ? text(texts::kOpeningChangeHasBusiness)
                                                                          : QString();
}

QString addOpeningBatch(db::TF_DataModule& dm, const common::RunState& state, const OpeningBatch& e)
{
    const QString today = dm.clock().todayText();
    const QString month = today.left(7);
    db::Transaction tx(dm.ADOConn);
    db::Params same{e.product, e.warehouse};
    for (const db::Value& p : batchParams(e))
        same.push_back(p);
    // Checked before anything is written, so the early return leaves nothing half done.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_tkc where g_sn=? and ck_sn=? and ") + QLatin1String(kSameBatch)
                            + QStringLiteral(" limit 1"),
                        same)
             .isEmpty())
        return text(texts::kOpeningBatchExists);

    // Comes before the batch is stored, so that a month row made now holds the stock without it
    // and the update below adds it once.
    posting::refreshMonthStockTotals(dm, month);
    const int v = posting::detail::stockValueDecimals(state);
    dm.execSql(QStringLiteral(R"(
        update jxc_kcjs set js_sl=round(ifnull(js_sl,0)+?, 8), js_zje=round(ifnull(js_zje,0)+?, 8)
        where js_rq=? and ck_sn=?)"),
               {stored(e.quantity), stored(db::roundTo(e.price * e.quantity, v)), month, e.warehouse});
    dm.execSql(QStringLiteral(R"(
        insert into jxc_tkc (g_sn, t_jhrq, t_scrq, t_ph, t_mjph, t_yxq, t_sl, t_dj, ck_sn)
        values (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
               {e.product, today, e.production, e.batch, e.sterile, e.expiry, stored(e.quantity), stored(e.price),
                e.warehouse});
    // The batch row is already in at this point, so updateQcjz finds it among the batches it sums.
    // Without a stock row this is the product's first batch in the warehouse, and the rows are
    // created from its own quantity and price.
    const bool furtherBatch =
        !dm.getSqlValue(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=? limit 1"), {e.product, e.warehouse})
             .isEmpty();
    if (furtherBatch) {
        updateQcjz(dm, state, e, month);
    } else {
        // Adds to g_kc because the product may already have stock in other warehouses; the prices
        // are replaced.
        dm.execSql(QStringLiteral(
            "update jxc_goods set g_kc=round(ifnull(g_kc,0)+?1, 8), g_jj=?2, g_scjj=?2, g_pjjj=?2 where g_sn=?3"),
                   {stored(e.quantity), stored(e.price), e.product});
        dm.execSql(QStringLiteral(
            "insert into jxc_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn, kc_zsl) values (?, ?, 0, ?, ?, ?)"),
                   {stored(e.quantity), stored(e.price), e.product, e.warehouse, stored(e.quantity)});
        // The price is rounded before it is multiplied. With two decimals set for both, 1.234
        // becomes 1.23 and 10 pieces are valued at 12.30.
        const double price = db::roundTo(e.price, posting::detail::amountDecimals(state));
        insertOpeningRow(dm, state, e, e.price, e.quantity, db::roundTo(price * e.quantity, v));
    }
    tx.commit();
    return {};
}

void changeOpeningBatch(db::TF_DataModule& dm, const common::RunState& state, std::int64_t rowId,
                        const OpeningBatch& e)
{
    const QString today = dm.clock().todayText();
    const QString month = today.left(7);
    db::Transaction tx(dm.ADOConn);
    posting::refreshMonthStockTotals(dm, month);
    db::Params same{e.product, e.warehouse, qint64(rowId)};
    for (const db::Value& p : batchParams(e))
        same.push_back(p);
    const QString others = QStringLiteral(" from jxc_tkc where g_sn=? and ck_sn=? and id<>? and ") + QLatin1String(kSameBatch);
    // Every row it merges with adds its quantity, so no stock is lost.
    const double merged = dm.getSqlValue(QStringLiteral("select total(t_sl)") + others, same).toDouble();
    // The same tail and parameters as the sum, so exactly the rows that were counted are deleted.
    // The sum has to be taken first.
    dm.execSql(QStringLiteral("delete") + others, same);
    dm.execSql(QStringLiteral(R"(
        update jxc_tkc set t_jhrq=?, t_scrq=?, t_ph=?, t_mjph=?, t_yxq=?, t_sl=?, t_dj=? where id=?)"),
               {today, e.production, e.batch, e.sterile, e.expiry, stored(merged + e.quantity), stored(e.price),
                qint64(rowId)});
    // Runs after the merge, as it takes stock, ledger and prices from the batch rows as they now
    // stand.
    updateQcjz(dm, state, e, month);
    tx.commit();
}

std::optional<QDate> proposedExpiry(const QString& production, int shelfLifeMonths, const QDate& today,
                                    bool expiryToDay)
{
    std::optional<QDate> expiry = common::documents::expiryFromProduction(production, shelfLifeMonths, today);
    // With expiryToDay the day before is proposed: 2026-03-01 becomes 2026-02-28. No computed
    // expiry stays none.
    if (expiry && expiryToDay)
        expiry = expiry->addDays(-1);
    return expiry;
}

QString expiryText(const QDate& date, bool expiryToDay)
{
    return date.toString(expiryToDay ? u"yyyy-MM-dd" : u"yyyy-MM");
}

int bulkOpen(db::TF_DataModule& dm, const common::RunState& state, const BulkOpening& run)
{
    const QString today = dm.clock().todayText();
    const QString month = today.left(7);
    const int v = posting::detail::stockValueDecimals(state);
    const int a = posting::detail::amountDecimals(state);
    // The ledger insert below rounds quantities to qd places, values to v and averages to a. A
    // quantity of 10 at a g_jj of 2.5 gives a value of 25, an average of 25/10=2.5 and a stock
    // value of 25. If the quantity rounds to 0, the average comes from g_pjjj and the stock value
    // is 0.
    const int qd = posting::detail::quantityDecimals(state);
    // The products to open, named by the same condition in every statement; the stock rows go
    // in last, as they end the condition.
    const QString chosen = QStringLiteral(
        " from jxc_goods g where g.g_sn<>'00000000' and (?1='' or g.gc_sn=?1)"
        " and not exists (select 1 from jxc_kcsp k where k.g_sn=g.g_sn and k.ck_sn=?2)");
    // One quantity for all chosen products. Each statement that uses `chosen` must bind the class
    // as ?1, empty for all classes, and the warehouse as ?2.
    const double q = stored(run.quantity);

    db::Transaction tx(dm.ADOConn);
    posting::refreshMonthStockTotals(dm, month);
    // The opening row's running figures as the moving-average walk derives them from the row:
    // the average of its own value, the stock value at that average.
    dm.execSql(QString::fromLatin1(kOpeningRowColumns) + QStringLiteral(R"(
        select 'qc', '', ?3, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name,
            ifnull(g.g_jj,0), x.average, ifnull(g.g_jj,0), ?4, ?4, round(?4, ?11), x.value, x.value,
            case when round(?4, ?11)=0 then 0 else round(x.average*round(?4, ?11), ?12) end,
            0, 0, 0, 0, 0, 0, 0, 1,
            ?5, ?6, ?6, ?2, (select ck_name from jxc_ckxx where ck_sn=?2 order by id limit 1), '', '', ?7,
            ?8, ?9, ?10, ?13, ?14, g.g_bz
        from (select g.id, round(?4*ifnull(g.g_jj,0), ?12) as value,
                     round(case when round(?4, ?11)<>0 then abs(round(?4*ifnull(g.g_jj,0), ?12)/?4)
                                else ifnull(g.g_pjjj,0) end, ?15) as average)")
                   + chosen + QStringLiteral(") x join jxc_goods g on g.id=x.id order by g.g_sn"),
               {run.classCode, run.warehouse, openingLedgerDate(dm.clock().today()), q, common::getDefaultStaffName(dm),
                state.curOperatorName, text(texts::kOpeningSupplierName), run.expiry, run.batch, run.sterile, qd, v,
                run.production, today, a});
    dm.execSql(QStringLiteral(R"(
        insert into jxc_tkc (g_sn, t_jhrq, t_scrq, t_ph, t_mjph, t_yxq, t_sl, t_dj, ck_sn)
        select g.g_sn, ?3, ?4, ?5, ?6, ?7, ?8, ifnull(g.g_jj,0), ?2)") + chosen + QStringLiteral(" order by g.g_sn"),
               {run.classCode, run.warehouse, today, run.production, run.batch, run.sterile, run.expiry, q});
    // Overwrites g_pjjj, which the ledger insert above falls back on for a zero quantity, so that
    // insert has to run first. A missing g_jj becomes 0 here, as the other statements already
    // treat it.
    dm.execSql(QStringLiteral(R"(
        update jxc_goods set g_kc=round(ifnull(g_kc,0)+?3, 8), g_scjj=ifnull(g_jj,0), g_pjjj=ifnull(g_jj,0),
            g_jj=ifnull(g_jj,0)
        where g_sn in (select g.g_sn)") + chosen + u')',
               {run.classCode, run.warehouse, q});
    dm.execSql(QStringLiteral(R"(
        insert into jxc_kcsp (kc_sl, kc_zsl, kc_cbj, kc_xssl, g_sn, ck_sn)
        select ?3, ?3, ifnull(g.g_jj,0), 0, g.g_sn, ?2)") + chosen + QStringLiteral(" order by g.g_sn"),
               {run.classCode, run.warehouse, q});
    // The number of stock rows just inserted; read at once, before the month refresh can write. A
    // repeated run for the same class and warehouse finds these products already stocked and
    // passes them over.
    const int opened = dm.ADOConn.changes();
    posting::refreshWarehouseMonthTotal(dm, run.warehouse, month);
    tx.commit();
    return opened;
}

QString BulkDeleteResult::summary() const
{
    return QString::fromUtf16(common::kGoodsDeleted) + QString::number(deleted) + QString::fromUtf16(common::kGoodsCountEnd);
}

BulkDeleteResult bulkDeleteOpening(db::TF_DataModule& dm, const common::RunState& state, const QString& warehouse,
                                   const std::vector<ChosenProduct>& chosen)
{
    BulkDeleteResult out;
    const QString month = dm.clock().todayText().left(7);
    QStringList done;
    db::Transaction tx(dm.ADOConn);
    for (const ChosenProduct& p : chosen) {
        // A product may be chosen more than once; later entries are skipped so that it is counted,
        // logged or noted a single time.
        if (done.contains(p.code))
            continue;
        done << p.code;
        // Pending documents count as business too.
        QString business = dm.getSqlValue(QStringLiteral(R"(
            select a.j_sn from jxc_jhsp a join jxc_jhd b on b.j_sn=a.j_sn
            where a.g_sn=? and b.ck_sn=? order by a.id limit 1)"),
                                          {p.code, warehouse});
        if (business.isEmpty())
            business = dm.getSqlValue(QStringLiteral(R"(
                select a.gl_djh from jxc_lsxssp a join jxc_lsxsd b on b.gl_djh=a.gl_djh
                where a.g_sn=? and b.ck_sn=? order by a.id limit 1)"),
                                      {p.code, warehouse});
        if (business.isEmpty())
            business = dm.getSqlValue(QStringLiteral(
                "select ifnull(gl_djh,'') from jxc_goodslist where g_sn=? and ck_sn=? and ifnull(gl_flag,'')<>'qc' "
                "order by id limit 1"),
                                      {p.code, warehouse});
        // A ledger row without a document number also leaves `business` empty, just like no row at
        // all, so the second look is needed to tell the two apart.
        const bool hasBusiness = !business.isEmpty()
                                 || hasLedgerRow(dm, p.code, warehouse, "ifnull(gl_flag,'')<>'qc'");
        if (hasBusiness) {
            out.notes << text(common::kBatchRefusalCode) + p.code + text(common::kBatchRefusalName) + p.name
                             + text(common::kBatchRefusalBusiness) + business + text(common::kBatchRefusalBusinessEnd);
            // A refused product leaves a note, and the run goes on with the others.
            continue;
        }
        double quantity = 0, cost = 0;
        {
            db::Statement st(dm.ADOConn, QStringLiteral(
                "select ifnull(kc_sl,0), ifnull(kc_cbj,0) from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1"));
            st.bind({p.code, warehouse});
            if (st.step()) {
                quantity = stored(st.value(0).toDouble());
                cost = stored(st.value(1).toDouble());
            }
        }
        common::writeLog(dm, state,
                         QStringLiteral("删除期初建账商品数据商品编号：") + p.code + QStringLiteral("，商品名称：") + p.name
                             + QStringLiteral("，操作员：") + state.curOperatorName + QStringLiteral("，仓库编号：")
                             + warehouse + QStringLiteral("，库存数量：") + db::Value(quantity).toText());
        // The month is refreshed while the stock row is still there, so a month row made now
        // holds the stock and is lowered once.
        posting::refreshMonthStockTotals(dm, month);
        // Lowers the month by quantity and value: 10 pieces at a cost of 2.5 take off 10 and 25.
        // Without a stock row the quantity is still 0 and there is nothing to lower.
        if (quantity != 0) {
            dm.execSql(QStringLiteral(R"(
                update jxc_kcjs set js_sl=round(ifnull(js_sl,0)-?, 8), js_zje=round(ifnull(js_zje,0)-?, 8)
                where js_rq=? and ck_sn=?)"),
                       {quantity, stored(quantity * cost), month, warehouse});
        }
        dm.execSql(QStringLiteral("delete from jxc_kcsp where g_sn=? and ck_sn=?"), {p.code, warehouse});
        // Takes off this warehouse's quantity alone, so stock of the product elsewhere stays in
        // g_kc.
        dm.execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)-?, 8) where g_sn=?"), {quantity, p.code});
        // Needs no condition on the flag: a product with any row other than 'qc' in this warehouse
        // was refused above.
        dm.execSql(QStringLiteral("delete from jxc_goodslist where g_sn=? and ck_sn=?"), {p.code, warehouse});
        dm.execSql(QStringLiteral("delete from jxc_tkc where g_sn=? and ck_sn=?"), {p.code, warehouse});
        ++out.deleted;
    }
    tx.commit();
    return out;
}

}  // namespace stock
