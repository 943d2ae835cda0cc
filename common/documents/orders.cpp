/*
 * Approves orders, lists them and copies their lines into the document that takes them over, with
 * one set of SQL templates for every order kind. `expand` fills the templates with the names from
 * an `OrderTracking`. Approval gives each order line a lasting `id2`; `takeOrderLines` stores that
 * value in `id3` and the order's number in `gl_djh2` of the new line. A later approval finds the
 * taken lines through these links and recounts the moved quantity from approved documents. What is
 * still open is ordered less moved quantity, rounded to eight places.
 */
#include "common/documents/orders.h"

#include "common/doc_numbers.h"
#include "common/documents/doc_numbering.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/search.h"

namespace common::documents {

namespace {

// Puts the order's and the taking document's tables and columns into a statement.
QString expand(const char* sql, const OrderTracking& o)
{
    const DocStorage& d = *o.order;
    const DocStorage& t = *o.taker;
    const PartyTable p = partyTable(d.partyKind);
    QString s = QString::fromUtf8(sql);
    // The braces belong to each token, so `{p}` cannot match inside `{party}` or `{price}`. `{p}`
    // is a prefix that joins the text after it: with the prefix `ab_`, `{p}note` becomes
    // `ab_note`. A column the shape lacks expands to nothing, so a statement must not use its
    // token for such a kind.
    const std::pair<const char16_t*, const char*> tokens[] = {
        {u"{oh}", d.headerTable},          {u"{ol}", d.lineTable},          {u"{onum}", d.number},
        {u"{odate}", d.date},              {u"{ostatus}", d.status},        {u"{ochecker}", d.checker},
        {u"{ocheck}", d.checkDate},        {u"{p}", d.columnPrefix},        {u"{party}", d.party},
        {u"{partyTable}", p.table},        {u"{partyCode}", p.code},        {u"{partyName}", p.name},
        {u"{partyShort}", p.shortCode},    {u"{qty}", d.line.qty},          {u"{moved}", d.line.movedQty},
        {u"{done}", o.done},               {u"{cancelled}", d.line.cancelledQty},
        {u"{price}", d.line.price},        {u"{discount}", d.line.discount}, {u"{remark}", d.line.remark},
        {u"{taxRate}", d.line.taxRate},    {u"{taxPrice}", d.line.taxPrice}, {u"{baseQty}", d.line.baseQty},
        {u"{amount}", d.line.amount},      {u"{taxAmount}", d.line.taxAmount}, {u"{total}", d.line.total},
        {u"{th}", t.headerTable},          {u"{tl}", t.lineTable},          {u"{tnum}", t.number},
        {u"{tstatus}", t.status},          {u"{tqty}", t.line.qty},         {u"{tmoved}", t.line.movedQty},
        {u"{tprice}", t.line.price},       {u"{tdiscount}", t.line.discount}, {u"{tremark}", t.line.remark},
        {u"{ttaxRate}", t.line.taxRate},   {u"{ttaxPrice}", t.line.taxPrice}, {u"{tbaseQty}", t.line.baseQty},
        {u"{tamount}", t.line.amount},     {u"{ttaxAmount}", t.line.taxAmount}, {u"{ttotal}", t.line.total},
    };
    for (const auto& [token, value] : tokens)
        s.replace(QString::fromUtf16(token), name(value));
    return s;
}

}  // namespace

// Runs in one transaction: duplicates of the number are settled, the header is marked, then the
// moved and done columns of the lines are brought up to date. The lines are touched only when this
// call changed the header's status.
ApprovalOutcome approveOrder(db::TF_DataModule& dm, const RunState& state, const OrderTracking& o,
                             const QString& number, std::int64_t keepId)
{
    db::Transaction tx(dm.ADOConn);
    // Another operator's header saved under the same number moves to a number of its own with
    // its lines; the approver's own stray copies go.
    fixDuplicateDocNo(dm, *o.order, number, keepId);
    // The status condition lets just one approval succeed, and `min(id)` limits the change to a
    // single header under the number.
    dm.execSql(expand("update {oh} set {ostatus}=1,{ochecker}=?,{ocheck}=? "
                      "where id=(select min(id) from {oh} where {onum}=?) and {ostatus}=0", o),
               {state.curOperatorName, dm.clock().todayText(), number});
    // `changes()` reports on the latest statement, so it has to be read before another one runs.
    const bool approved = dm.ADOConn.changes() > 0;
    if (!approved) {
        // Committed even so, to keep what `fixDuplicateDocNo` has done.
        tx.commit();
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    }
    // Lines approved before keep what the approved documents taking them over filled; the
    // others start from nothing.
    dm.execSql(expand(R"(
        update {ol} set {moved}=round(coalesce((select sum(s.{tqty}) from {tl} s
            where s.gl_djh2={ol}.{onum} and s.id3={ol}.id2 and s.g_sn={ol}.g_sn
              and exists (select 1 from {th} h where h.{tnum}=s.{tnum} and h.{tstatus}=1)),0),8)
        where {onum}=? and coalesce(id2,0)<>0)", o),
               {number});
    // A line without an `id2` takes its own id. That value is what taking documents link to, and
    // being nonzero it sends the line through the recount above at the next approval.
    dm.execSql(expand("update {ol} set {moved}=0,id2=id where {onum}=? and coalesce(id2,0)=0", o), {number});
    // Where the cancelled quantity is a column of its own it starts from nothing; the done
    // flag follows what was filled.
    const bool ownCancelled = name(o.order->line.cancelledQty) != name(o.done);
    // With 10 ordered and 7 moved the line stays open; at 10 moved it is done. The `{moved}>0`
    // part keeps a line of zero quantity from counting as done before anything has moved. If
    // cancelled and done are the same column, only the flag is assigned.
    dm.execSql(expand(ownCancelled ? "update {ol} set {cancelled}=0,{done}=case when round({moved}-{qty},8)>=0 and {moved}>0 "
                                     "then 1 else 0 end where {onum}=?"
                                   : "update {ol} set {done}=case when round({moved}-{qty},8)>=0 and {moved}>0 "
                                     "then 1 else 0 end where {onum}=?",
                      o),
               {number});
    tx.commit();
    return {ApprovalOutcome::Result::Approved, {}};
}

bool OrderRules::printsOnSave(const RunState& s) const
{
    return s.printSalesOnSave;
}

// The outcome is not passed on here; a caller that needs to know whether the order was already
// approved uses `approveWith`.
QString OrderRules::approve(db::TF_DataModule& dm, RunState& state, const DocRef& doc) const
{
    approveOrder(dm, state, orders_, doc.number, doc.headerId);
    return {};
}

// The approval values are not used for orders; the operator and the day come from the state and
// the clock.
ApprovalOutcome OrderRules::approveWith(db::TF_DataModule& dm, RunState& state, const DocRef& doc,
                                        const ApprovalValues&) const
{
    return approveOrder(dm, state, orders_, doc.number, doc.headerId);
}

// Only the header changes. The lines keep `id2` and their moved quantity, so approving again can
// recount what was taken. Returns false when no approved header has the number.
bool cancelOrderApproval(db::TF_DataModule& dm, const OrderTracking& o, const QString& number)
{
    dm.execSql(expand("update {oh} set {ostatus}=0,{ochecker}='',{ocheck}='' where {onum}=? and {ostatus}=1", o), {number});
    return dm.ADOConn.changes() > 0;
}

// Builds either a list of order lines or a list of headers, both limited to approved orders. The
// marks are positional, so each condition that holds a `?` must add its parameter at the same
// point in the sequence.
Query orderQuery(const RunState& state, const OrderTracking& o, const OrderSearch& s)
{
    db::Params params;
    QString sql;
    // The goods table is joined through `min(id)`, so a product code stored twice does not double
    // the order line. `dsl` is the quantity still open.
    if (s.lines)
        sql = expand(R"(
            select a.*,h.{odate},h.{p}kmmc,h.{ochecker},h.{ocheck},h.{p}note,h.ck_sn,h.u_sn,h.{party},k.{partyName},
              c.ck_name,u.u_name,b.g_name,b.g_jm,b.gg_name,b.color_name,b.g_sccs,
              round(coalesce(a.{qty},0)-coalesce(a.{moved},0),8) as dsl
            from {ol} a join {oh} h on h.{onum}=a.{onum}
            left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn))",
                     o);
    else
        sql = expand("select h.*,k.{partyName},c.ck_name,u.u_name from {oh} h", o);
    // These joins serve both forms because each calls the header `h`. Party, warehouse and user
    // are also joined by their lowest id, so repeated codes add no rows.
    sql += expand(R"(
        left join {partyTable} k on k.id=(select min(id) from {partyTable} where {partyCode}=h.{party})
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
        where h.{ostatus}=1 and h.{odate}>=? and h.{odate}<=?)",
                  o);
    params.emplace_back(s.from.toString(u"yyyy-MM-dd"));
    // Dates are compared as text. A value with a time of day sorts after the bare day, so without
    // this suffix orders from later on the last day would be left out.
    params.emplace_back(s.to.toString(u"yyyy-MM-dd") + QStringLiteral(" 23:59:59"));
    // Both an empty code and `-1` mean no choice of warehouse.
    if (!s.warehouse.isEmpty() && s.warehouse != u"-1") {
        sql += QStringLiteral(" and h.ck_sn=?");
        params.emplace_back(s.warehouse);
    }
    // The binding applies only if the search asks for it, the setting is on and the operator is
    // not in the admin role.
    if (s.warehouseBound && state.operatorWarehouseBinding && state.curRoleCode != QStringView(kAdminRole)) {
        sql += QStringLiteral(" and h.ck_sn in (select ck_sn from jxc_ckxx where ") + warehouseHasOperatorSql() + u')';
        params.emplace_back(state.curOperatorCode);
    }
    // In the line list each line must have something open; in the header list one such line is
    // enough. Rounding keeps tiny floating point remainders from counting as open.
    if (s.outstandingOnly)
        sql += s.lines ? expand(" and round(coalesce(a.{qty},0)-coalesce(a.{moved},0),8)>0", o)
                       : expand(" and exists (select 1 from {ol} x where x.{onum}=h.{onum} "
                                "and round(coalesce(x.{qty},0)-coalesce(x.{moved},0),8)>0)",
                                o);
    // A key that comes out empty adds no condition, so the search then depends on the other
    // filters alone.
    const QString key = db::searchKey(s.key);
    if (!key.isEmpty()) {
        const auto text = [&o](const char* column) { return expand(column, o); };
        QStringList fields = {text("coalesce(h.{onum},'')"), text("coalesce(k.{partyName},'')"),
                              text("coalesce(k.{partyShort},'')"), text("coalesce(h.{party},'')")};
        if (s.remarksSearched)
            fields.insert(1, text("coalesce(h.{p}note,'')"));
        if (s.lines && s.remarksSearched)
            fields << text("coalesce(a.{remark},'')");
        // The aliases `a` and `b` exist only in the line form, so these fields must stay out of
        // the header search.
        if (s.lines)
            fields << QStringLiteral("coalesce(b.g_name,'')") << QStringLiteral("coalesce(b.g_jm,'')")
                   << QStringLiteral("coalesce(a.g_sn,'')");
        if (s.lines && s.remarksSearched)
            fields << QStringLiteral("coalesce(b.gg_name,'')");
        // `anyFieldContains` is given `params` as well, so it has to come after the parameters of
        // the earlier conditions.
        sql += QStringLiteral(" and ") + db::anyFieldContains(fields, key, params);
    }
    sql += s.lines ? expand(" order by a.{onum} desc,a.id desc", o) : QStringLiteral(" order by h.id desc");
    return {sql, params};
}

// `dj` is the price after discount: a price of 50 at a discount of 0.9 gives 45. `dsl` is the
// quantity still open.
Query orderLinesQuery(const OrderTracking& o, const QString& number)
{
    return {expand(R"(
        select a.*,a.{price}*a.{discount} as dj,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,
          round(coalesce(a.{qty},0)-coalesce(a.{moved},0),8) as dsl
        from {ol} a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        where a.{onum}=? order by a.id)",
                   o),
            {number}};
}

// Takes either a whole order or chosen lines; when both are given the whole order wins. With
// neither, it returns before touching the database and reports no lines.
TakenOrder takeOrderLines(db::TF_DataModule& dm, const OrderTracking& o, const OrderTakeOver& take)
{
    TakenOrder out;
    out.number = take.number;
    if (take.order.isEmpty() && take.lineIds.empty())
        return out;
    // q: what the new line takes of the order line. The amounts follow from the order line's
    // stored values, the base quantity in the order line's proportion or by its unit factor.
    const QString q = take.orderedQty ? expand("coalesce(o.{qty},0)", o)
                                      : expand("round(coalesce(o.{qty},0)-coalesce(o.{moved},0),8)", o);
    // For an order line of 10 with a base quantity of 120 and 4 already moved, `q` is 6 and the
    // base becomes 120/10*6 = 72. A unit factor of 12 gives the same 72. The zero test avoids
    // dividing by an ordered quantity of 0.
    const QString baseQty = *o.unitFactor ? QStringLiteral("round(coalesce(o.%1,1)*#q,8)").arg(name(o.unitFactor))
                                          : expand("round(case when coalesce(o.{qty},0)=0 then 0 "
                                                   "else o.{baseQty}/o.{qty}*#q end,8)",
                                                   o);
    QString columns;
    QString values;
    // Both lists grow together so each extra column lines up with its value. The value is an SQL
    // expression placed in the select as it stands, and may refer to the order line as `o`.
    for (const TakenColumn& c : o.takenColumns) {
        columns += u',' + name(c.column);
        values += u',' + QString::fromUtf8(c.value);
    }
    // The numbered marks are shared by both ways of taking: `?1` is the number, `?2` the operator,
    // `?3` the order number or line id. With price 10, taxed price 11.3, discount 0.9 and a
    // quantity of 6, the amount is 54, the tax 7.02 and the total 61.02.
    QString insert = expand(R"(
        insert into {tl} ({tnum},{tprice},{ttaxRate},{ttaxPrice},{tdiscount},dw_name,g_sptm,{tremark},g_sn,t_ph,t_mjph,
          t_scrq,t_yxq,{tqty},{ttotal},{tamount},{ttaxAmount},{tbaseQty},{tmoved},a_name,gl_djh2,id3,g_tmbz#columns)
        select ?1,o.{price},o.{taxRate},o.{taxPrice},o.{discount},o.dw_name,o.g_sptm,o.{remark},o.g_sn,o.t_ph,o.t_mjph,
          o.t_scrq,o.t_yxq,#q,round(o.{taxPrice}*#q*o.{discount},8),round(o.{price}*#q*o.{discount},8),
          round((o.{taxPrice}-o.{price})*#q*o.{discount},8),#base,#moved,?2,o.{onum},o.id2,''#values
        from {ol} o)",
                            o);
    // The order matters: the base expression itself contains `#q`, so `#base` must be filled in
    // before `#q` is replaced. The names in braces are already expanded by now.
    insert.replace(QStringLiteral("#columns"), columns)
        .replace(QStringLiteral("#values"), values)
        .replace(QStringLiteral("#base"), baseQty)
        .replace(QStringLiteral("#q"), q)
        .replace(QStringLiteral("#moved"), take.movedFollowsQty ? q : QStringLiteral("0"));
    // Taking the remainder skips lines with nothing left; taking the ordered quantity applies no
    // such filter.
    const QString outstanding =
        take.orderedQty ? QString() : expand(" and round(coalesce(o.{qty},0)-coalesce(o.{moved},0),8)>0", o);

    db::Transaction tx(dm.ADOConn);
    // The number may change here, so the parameters are bound from `out.number` afterwards.
    out.number = ensureFreeBeforeAdd(dm, *o.taker, take.number, take.date, take.operatorName);
    const db::Params bound{out.number, take.operatorName};
    if (!take.order.isEmpty()) {
        // The whole order replaces what the operator entered; another operator's lines stay.
        dm.execSql(expand("delete from {tl} where {tnum}=? and a_name=?", o), {out.number, take.operatorName});
        db::Params params = bound;
        params.emplace_back(take.order);
        dm.execSql(insert + expand(" where o.{onum}=?3", o) + outstanding + QStringLiteral(" order by o.id"), params);
        out.lines += dm.ADOConn.changes();
        out.order = take.order;
    } else {
        // Chosen lines are added to what the operator already entered, in the order given. A line
        // that is already filled inserts nothing when remainders are taken, so `out.lines` can be
        // smaller than the number of ids.
        for (const std::int64_t id : take.lineIds) {
            db::Params params = bound;
            params.emplace_back(id);
            dm.execSql(insert + QStringLiteral(" where o.id=?3") + outstanding, params);
            out.lines += dm.ADOConn.changes();
        }
        // The order reported is the one the first chosen line belongs to.
        out.order = dm.getSqlValue(expand("select {onum} from {ol} where id=?", o), {take.lineIds.front()});
    }
    tx.commit();
    return out;
}

// If several headers share the number, an approved one is preferred, then the lowest id. When none
// is found, the result carries just the number.
OrderHeader readOrderHeader(db::TF_DataModule& dm, const OrderTracking& o, const QString& number)
{
    db::Dataset ds(QStringLiteral("order"), dm.ADOConn);
    ds.setSql(expand(R"(
        select h.*,k.{partyName} as party_name,c.ck_name,u.u_name from {oh} h
        left join {partyTable} k on k.id=(select min(id) from {partyTable} where {partyCode}=h.{party})
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
        where h.{onum}=? order by h.{ostatus} desc,h.id limit 1)",
                     o),
              {number});
    ds.open();
    OrderHeader out;
    out.header.number = number;
    if (ds.isEmpty())
        return out;
    const auto field = [&ds](const QString& column) { return ds.fieldByName(column).asString(); };
    out.header.party = field(name(o.order->party));
    out.header.warehouse = field(QStringLiteral("ck_sn"));
    out.header.note = field(headerColumn(*o.order, "note"));
    out.header.date = field(name(o.order->date));
    out.header.trade.handler = field(QStringLiteral("u_sn"));
    // Text that is not a whole number reads as 0.
    out.header.trade.settleMode = field(headerColumn(*o.order, "jsfs")).toInt();
    out.header.trade.accountName = field(headerColumn(*o.order, "kmmc"));
    // The order's number becomes the original number in the trade part of the header.
    out.header.trade.originalNo = number;
    // Read through the alias from the select, so the lookup does not depend on how the party table
    // names its column.
    out.partyName = field(QStringLiteral("party_name"));
    out.warehouseName = field(QStringLiteral("ck_name"));
    out.handlerName = field(QStringLiteral("u_name"));
    return out;
}

}  // namespace common::documents
