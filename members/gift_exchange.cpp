/*
 * Builds and settles an exchange of member points for gift products. Picked gifts collect as lines
 * in jxc_dhzp under a document number and the operator's name, and that pair is how the
 * confirmation finds them again. Confirming takes the points, claims the final number, writes the
 * header and cost expense, posts ledger rows, lowers the stock and refreshes the month totals;
 * undoing a line walks the same tables backwards. The functions keep no state between calls, so
 * the caller carries on with the number each result returns. Steps inside a transaction depend on
 * their order, because later queries read what earlier ones wrote.
 */
#include "members/gift_exchange.h"

#include "members/texts.h"

#include "common/doc_numbers.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/value.h"
#include "posting/moving_average.h"
#include "posting/stock_totals.h"

#include <cmath>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }
long long idValue(qint64 id) { return static_cast<long long>(id); }
double amount(double v) { return db::roundTo(v, 8); }

// A product with no stock row in the warehouse counts as 0, since the empty answer converts to 0.
double stockOf(db::TF_DataModule& dm, const QString& warehouse, const QString& goods)
{
    return dm.getSqlValue(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn=? and g_sn=?"), {warehouse, goods}).toDouble();
}

common::documents::DocKind makeExchangeKind()
{
    common::documents::DocKind k;
    k.storage = &common::documents::kDH;
    k.caption = QStringLiteral("兑换赠品");
    // The entry query narrows to one operator, so two people entering under the same number see
    // their own lines; the document query takes the number alone.
    k.entryLinesSql = QStringLiteral("select a.*,b.g_name from jxc_dhzp a left join jxc_goods b on a.g_sn=b.g_sn "
                                     "where a.gl_djh=? and a.a_name=? order by a.id");
    k.documentLinesSql = QStringLiteral("select a.*,b.g_name from jxc_dhzp a left join jxc_goods b on a.g_sn=b.g_sn "
                                        "where a.gl_djh=? order by a.id");
    k.numberDay = common::documents::NumberDay::Today;
    k.keepsDateSetting = false;
    return k;
}

common::documents::LineRepository exchangeLines(db::TF_DataModule& dm)
{
    return common::documents::LineRepository(dm, common::documents::kDH);
}

}  // namespace

const common::documents::DocKind& exchangeKind()
{
    static const common::documents::DocKind kind = makeExchangeKind();
    return kind;
}

QString provisionalExchangeNumber(db::TF_DataModule& dm)
{
    return common::documents::provisionalNumber(dm, exchangeKind(), dm.clock().todayText());
}

Period exchangePeriod(int frequency, const QDate& today)
{
    switch (frequency) {
    case 1: return {today, today};
    // Qt numbers Monday 1 to Sunday 7, and % 7 turns Sunday into 0: a Wednesday (3) goes back
    // three days, while a Sunday stays where it is.
    case 2: {
        // Weeks start on Sunday.
        const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
        return {sunday, sunday.addDays(6)};
    }
    case 3: {
        // Stepping a month on from the first and one day back finds the last day whatever the
        // month's length: 1 February 2024 goes to 1 March, then to 29 February.
        const QDate first(today.year(), today.month(), 1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    // Every other frequency means no limit: both dates stay invalid, valid() is false and
    // exchangeInPeriod answers "" without a query.
    default: return {};
    }
}

QString exchangeInPeriod(db::TF_DataModule& dm, const QString& memberCode, int frequency, const QDate& today)
{
    const Period p = exchangePeriod(frequency, today);
    if (!p.valid())
        return {};
    // The end of the day is appended because dh_dhrq holds a time too; against the bare date,
    // exchanges made during the last day would be missed. With several in the period, the one with
    // the lowest id is reported.
    return dm.getSqlValue(QStringLiteral("select dh_dhrq from jxc_dhd where hy_sn=? and dh_dhrq>=? and dh_dhrq<=? order by id"),
                          {memberCode, db::dateText(p.from), db::dateText(p.to) + QStringLiteral(" 23:59:59")});
}

QString exchangedNotice(int frequency, const QString& when)
{
    // Any value but 1 and 2 reads as the month, so this belongs after exchangeInPeriod has found
    // an exchange, which it does for 1 to 3 only.
    const char16_t* period = frequency == 1 ? texts::kToday : frequency == 2 ? texts::kThisWeek : texts::kThisMonth;
    return QString::fromUtf16(texts::kExchangedAt).arg(QString::fromUtf16(period), when);
}

PickResult addGiftLine(db::TF_DataModule& dm, const common::RunState& state, const GiftPick& pick)
{
    PickResult r;
    r.docNo = pick.docNo;
    if (!pick.walkIn && !pick.memberLoaded) {
        r.refusal = msg(texts::kChooseMemberFirst);
        return r;
    }
    // Nothing picked is not an error: the refusal stays empty and the number comes back unchanged.
    if (pick.goodsCode.isEmpty())
        return r;
    // Tests for a single item, as one pick adds one. The line's whole quantity is compared in
    // confirmExchange when negative stock is not allowed.
    if (stockOf(dm, pick.warehouse, pick.goodsCode) < 1) {
        r.refusal = msg(texts::kGiftShort);
        return r;
    }
    // The product's points per item are copied into a new line below, so a later change of the
    // product's points leaves lines already picked as they are.
    const double points = dm.getSqlValue(QStringLiteral("select g_zpjf from jxc_goods where g_sn=?"), {pick.goodsCode}).toDouble();
    if (pick.walkIn && points != 0) {
        r.refusal = msg(texts::kWalkInZeroOnly);
        return r;
    }
    db::Transaction tx(dm.ADOConn);
    // The number can change here, so the lines below use r.docNo and not pick.docNo, and the
    // caller must go on with the returned one.
    r.docNo = common::documents::ensureFreeBeforeAdd(dm, common::documents::kDH, r.docNo, dm.clock().todayText(),
                                                     state.curOperatorName);
    auto lines = exchangeLines(dm);
    // Picking the same gift again raises its line instead of adding a second one: 2 items at 50
    // points hold 100, and the next pick makes it 3 and 150. The undo counts on this, as it finds
    // the ledger row by number and product.
    if (const auto line = lines.operatorLine(r.docNo, state.curOperatorName, pick.goodsCode, {}))
        dm.execSql(QStringLiteral("update jxc_dhzp set dh_sl=dh_sl+1,dh_jf=dh_jf+dh_zpjf where id=?"), {static_cast<long long>(*line)});
    else
        lines.insert({{QStringLiteral("gl_djh"), r.docNo},
                      {QStringLiteral("g_sn"), pick.goodsCode},
                      {QStringLiteral("dh_zpjf"), amount(points)},
                      {QStringLiteral("dh_sl"), 1},
                      {QStringLiteral("dh_jf"), amount(points)},
                      {QStringLiteral("a_name"), state.curOperatorName}});
    tx.commit();
    return r;
}

QString setGiftLineQuantity(db::TF_DataModule& dm, const common::RunState& state, qint64 lineId, double quantity,
                            const QString& warehouse)
{
    // Zero is refused as well; a line is taken out through deleteGiftLine.
    if (quantity <= 0)
        return msg(texts::kQuantityPositive);
    db::Transaction tx(dm.ADOConn);
    const QString goods = dm.getSqlValue(QStringLiteral("select g_sn from jxc_dhzp where id=?"), {idValue(lineId)});
    // A raised quantity is held to the stock like the first pick.
    if (!state.allowNegativeStock && quantity > stockOf(dm, warehouse, goods))
        return msg(texts::kGiftShort);
    // The line's points are worked out afresh from its own points per item, not adjusted: 50
    // points and a quantity of 3 give 150 whatever stood there before.
    dm.execSql(QStringLiteral("update jxc_dhzp set dh_sl=?,dh_jf=dh_zpjf*? where id=?"), {amount(quantity), amount(quantity), idValue(lineId)});
    tx.commit();
    return {};
}

// Removes the line and nothing else, which fits an exchange still being entered. A confirmed line
// has moved points and stock and must go through undoExchangeLine.
void deleteGiftLine(db::TF_DataModule& dm, qint64 lineId)
{
    db::Transaction tx(dm.ADOConn);
    exchangeLines(dm).remove(lineId);
    tx.commit();
}

// Runs the checks and all the bookings in one transaction and sets done only after the commit. The
// frequency rule is not queried here: the caller passes its result in exchangedInPeriod.
ExchangeResult confirmExchange(db::TF_DataModule& dm, const common::RunState& state, const ExchangeInput& in)
{
    ExchangeResult r;
    if (in.exchangedInPeriod) {
        r.refusal = msg(texts::kExchangedInPeriod);
        return r;
    }
    db::Transaction tx(dm.ADOConn);
    db::Dataset& totals = dm.openSelectQuery(
        QStringLiteral("select count(*) as n,coalesce(sum(dh_jf),0) as p,coalesce(sum(dh_sl),0) as q from jxc_dhzp "
                       "where gl_djh=? and a_name=?"),
        {in.docNo, state.curOperatorName});
    const int lines = int(totals.fieldByName(u"n").asInteger());
    const double points = amount(totals.fieldByName(u"p").asFloat());
    const double items = amount(totals.fieldByName(u"q").asFloat());
    totals.close();
    if (lines == 0)
        return r;
    if (in.walkIn && points != 0) {
        r.refusal = msg(texts::kWalkInZeroOnlyOnConfirm);
        return r;
    }
    if (!in.walkIn && in.memberCode.isEmpty()) {
        r.refusal = msg(texts::kChooseMember);
        return r;
    }
    // Walk-in exchanges are booked on a fixed member code, so header and ledger always carry a
    // member; its name is read from the member table.
    const QString member = in.walkIn ? QString::fromUtf16(kWalkInMember) : in.memberCode;
    const QString memberName = in.walkIn ? dm.getSqlValue(QStringLiteral("select hy_name from jxc_hyxx where hy_sn=?"), {member})
                                         : in.memberName;
    // The points are taken only while they are there: two exchanges cannot overdraw one card.
    const double held = dm.getSqlValue(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn=?"), {member}).toDouble();
    // Only whole points count: a card with 99.7 has 99 to spend. The tiny addition keeps a balance
    // stored as 99.9999999999 from being cut to 99.
    if (std::trunc(held + 1e-9) < points) {
        r.refusal = msg(texts::kPointsShort);
        return r;
    }
    // The balance is tested again inside the update, so the test and the deduction are one
    // statement. A walk-in passes through with 0 points, which still needs its member row: with no
    // row matched, changes() is 0 and the exchange is refused.
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)-? where hy_sn=? and coalesce(hy_jf,0)>=?"),
               {points, member, points});
    if (dm.ADOConn.changes() == 0) {
        r.refusal = msg(texts::kPointsShort);
        return r;
    }
    // The stock is checked again here: it may have gone since the lines were picked.
    if (!state.allowNegativeStock) {
        // The left join keeps gifts without a stock row in this warehouse and counts them as 0, so
        // they are short too. One short line is enough to refuse the whole exchange.
        const QString shortLine = dm.getSqlValue(
            QStringLiteral("select a.g_sn from jxc_dhzp a left join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? "
                           "where a.gl_djh=? and a.a_name=? and a.dh_sl>coalesce(b.kc_sl,0) limit 1"),
            {in.warehouse, in.docNo, state.curOperatorName});
        if (!shortLine.isEmpty()) {
            // The points are already deducted at this stage. Nothing here gives them back; the
            // refusal relies on the transaction ending without a commit.
            r.refusal = msg(texts::kGiftShort);
            return r;
        }
    }
    const QString today = dm.clock().todayText();
    // Settled once more here: another exchange may have been saved under it meanwhile.
    const QString docNo = common::claimDocNo(dm, common::documents::kDH, in.docNo, today, state.curOperatorName);
    dm.execSql(QStringLiteral("insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,dh_note,a_name,ck_sn) values (?,?,?,?,?,'兑换',?,?)"),
               {docNo, member, dm.clock().nowText(), items, points, state.curOperatorName, in.warehouse});

    // Taken at the cost prices before posting, because the loop below recalculates the moving
    // average. Two items at 3.50 and one at 4.00 make 11.00.
    const double cost = amount(dm.getSqlValue(QStringLiteral("select coalesce(sum(a.dh_sl*b.kc_cbj),0) from jxc_dhzp a "
                                                             "inner join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? "
                                                             "where a.gl_djh=? and a.a_name=?"),
                                              {in.warehouse, docNo, state.curOperatorName})
                                   .toDouble());
    // The expense is stored negative, -11.00 in that example, which is why undoExchangeLine adds a
    // line's cost to shrink it. Gifts without cost get no expense row.
    if (cost != 0)
        dm.execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,fy_flag,de_sn,fy_kmmc,fy_chk) "
                                  "values (?,?,'费用',?,?,?,?,'费用','1','100001','现金','1')"),
                   {docNo, today, -cost, common::getDefaultStaffCode(dm),
                    QStringLiteral("兑换赠品数量 ") + db::Value(items).toText() + QStringLiteral(" 的成本费用"), state.curOperatorName});

    // Remembers the highest ledger id so that the rows inserted next can be told apart as those of
    // this number with a greater id.
    const qint64 before = dm.getSqlValue(QStringLiteral("select coalesce(max(id),0) from jxc_goodslist")).toLongLong();
    // Writes one ledger row per line, priced at the warehouse's cost. The min(id) subselects join
    // a single product and a single warehouse row, so a code held twice cannot double a ledger row
    // and with it the stock taken off.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, gl_dj, gl_sl,
                                   gl_zje, gl_lr, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc,
                                   gl_dqkc, gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_sqsl, gl_sqje, gl_note, gl_tax,
                                   gl_taxdj, gl_taxje, gl_je, gl_lsj)
        select 'dh', a.gl_djh, ?, a.g_sn, c.g_name, c.g_jm, c.dw_name, c.gg_name, c.color_name, b.kc_cbj, a.dh_sl,
               a.dh_sl*b.kc_cbj, 0, 1, ?, a.a_name, b.ck_sn, d.ck_name, ?, ?, a.dh_sl, '',
               0, 0, b.kc_cbj, 0, ?, ?, 0, 0, '兑换', 0,
               b.kc_cbj, 0, a.dh_sl*b.kc_cbj, 0
        from jxc_dhzp a
        inner join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=?
        left join jxc_goods c on c.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        left join jxc_ckxx d on d.id=(select min(id) from jxc_ckxx where ck_sn=b.ck_sn)
        where a.gl_djh=? and a.a_name=? order by a.id)"),
               {today, common::getDefaultStaffName(dm), member, memberName, state.curOperatorName, today, in.warehouse, docNo,
                state.curOperatorName});
    db::Dataset& rows = dm.openSelectQuery(QStringLiteral("select id,g_sn,gl_sl from jxc_goodslist where gl_djh=? and id>? order by id"),
                                           {docNo, idValue(before)});
    // The rows are copied out and the query closed before the loop, so no result set is open while
    // stock and costs are being changed.
    std::vector<std::tuple<qint64, QString, double>> posted;
    for (rows.first(); !rows.eof(); rows.next())
        posted.emplace_back(rows.fieldByName(u"id").asInteger(), rows.fieldByName(u"g_sn").asString(), rows.fieldByName(u"gl_sl").asFloat());
    rows.close();
    // Each row's stock is taken off, in the warehouse and in the product's total, before its
    // average cost is recalculated. The undo keeps that order too.
    for (const auto& [id, goods, quantity] : posted) {
        dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl-?,kc_zsl=kc_zsl-? where ck_sn=? and g_sn=?"),
                   {quantity, quantity, in.warehouse, goods});
        dm.execSql(QStringLiteral("update jxc_goods set g_kc=g_kc-? where g_sn=?"), {quantity, goods});
        posting::recalcMovingAvgCost(dm, state, id);
    }
    common::writeLog(dm, state, QStringLiteral("增加赠品兑换单") + docNo + QStringLiteral("，共") + QString::number(posted.size()) +
                                    QStringLiteral("种商品"));
    const QString month = today.left(7);
    // The totals come after the last row is posted and before the commit, so they are saved or
    // dropped together with the exchange.
    posting::refreshMonthStockTotals(dm, month);
    posting::refreshWarehouseMonthTotal(dm, in.warehouse, month);
    tx.commit();
    r.done = true;
    r.docNo = docNo;
    return r;
}

void undoExchangeLine(db::TF_DataModule& dm, const common::RunState& state, qint64 lineId)
{
    db::Transaction tx(dm.ADOConn);
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select a.gl_djh,a.g_sn,a.dh_sl,a.dh_jf,b.hy_sn,b.ck_sn from jxc_dhzp a "
                                                       "inner join jxc_dhd b on a.gl_djh=b.gl_djh where a.id=?"),
                                        {idValue(lineId)});
    // Without a header the line is not confirmed, or it was undone before, and there is nothing to
    // give back.
    if (q.isEmpty()) {
        q.close();
        return;
    }
    const QString docNo = q.fieldByName(u"gl_djh").asString();
    const QString goods = q.fieldByName(u"g_sn").asString();
    const double items = q.fieldByName(u"dh_sl").asFloat();
    const double points = q.fieldByName(u"dh_jf").asFloat();
    const QString member = q.fieldByName(u"hy_sn").asString();
    const QString warehouse = q.fieldByName(u"ck_sn").asString();
    q.close();

    // The header is reduced before the test for the last line, which reads what is left in it.
    dm.execSql(QStringLiteral("update jxc_dhd set dh_sl=dh_sl-?,dh_jf=dh_jf-? where gl_djh=?"), {items, points, docNo});
    dm.execSql(QStringLiteral("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)+? where hy_sn=?"), {points, member});
    dm.execSql(QStringLiteral("delete from jxc_dhzp where id=?"), {idValue(lineId)});
    // Judged by the header's remaining quantity, not by counting lines: of 3 items, undoing a line
    // of 2 leaves 1 and the header stays; undoing the line of 1 then leaves 0 and it goes.
    const bool last = dm.getSqlValue(QStringLiteral("select 1 from jxc_dhd where gl_djh=? and dh_sl>0"), {docNo}).isEmpty();
    if (last) {
        dm.execSql(QStringLiteral("delete from jxc_dhd where gl_djh=?"), {docNo});
        dm.execSql(QStringLiteral("delete from jxc_dhzp where gl_djh=?"), {docNo});
    }
    dm.execSql(QStringLiteral("update jxc_goods set g_kc=g_kc+? where g_sn=?"), {items, goods});
    dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+? where ck_sn=? and g_sn=?"),
               {items, items, warehouse, goods});
    double lineCost = 0;
    const QString ledger = dm.getSqlValue(QStringLiteral("select id from jxc_goodslist where gl_djh=? and g_sn=? and gl_flag='dh'"),
                                          {docNo, goods});
    if (!ledger.isEmpty()) {
        // The cost must be read before the row is deleted, and the recalculation gets the row's id
        // while it still exists, with Exclude telling it to leave that row out.
        lineCost = dm.getSqlValue(QStringLiteral("select gl_zje from jxc_goodslist where id=?"), {ledger.toLongLong()}).toDouble();
        posting::recalcMovingAvgCost(dm, state, ledger.toLongLong(), posting::LedgerRow::Exclude);
        dm.execSql(QStringLiteral("delete from jxc_goodslist where id=?"), {ledger.toLongLong()});
    }
    // The expense shrinks by this line's cost and goes with the exchange's last line.
    if (last)
        dm.execSql(QStringLiteral("delete from jxc_yyfy where gl_djh=?"), {docNo});
    else if (lineCost != 0)
        dm.execSql(QStringLiteral("update jxc_yyfy set fy_je=fy_je+? where gl_djh=?"), {amount(lineCost), docNo});
    const QString month = dm.clock().todayText().left(7);
    posting::refreshMonthStockTotals(dm, month);
    posting::refreshWarehouseMonthTotal(dm, warehouse, month);
    tx.commit();
}

QString offerGiftProduct(db::TF_DataModule& dm, const QString& goodsCode, int points, bool offer)
{
    // Zero is allowed, and it is what makes a gift open to walk-in customers.
    if (points < 0)
        return msg(texts::kNegativePoints);
    db::Transaction tx(dm.ADOConn);
    // Without offer only the points change and g_sy keeps its value, so a product can be repriced
    // without moving between the offered and the other list.
    if (offer)
        dm.execSql(QStringLiteral("update jxc_goods set g_zpjf=?,g_sy=1 where g_sn=?"), {points, goodsCode});
    else
        dm.execSql(QStringLiteral("update jxc_goods set g_zpjf=? where g_sn=?"), {points, goodsCode});
    tx.commit();
    return {};
}

void withdrawGiftProduct(db::TF_DataModule& dm, const QString& goodsCode)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_goods set g_zpjf=0,g_sy=0 where g_sn=?"), {goodsCode});
    tx.commit();
}

}  // namespace members
