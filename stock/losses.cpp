/*
 * Runs the stock documents that write goods off or book a surplus in, from line entry to approval
 * and reporting. The loss and overflow variants share one code path: a DocStorage supplies table
 * names, column prefix and date column, which are spliced into the SQL, while user values travel
 * as positional parameters in the order of their placeholders. Where just a number is at hand, its
 * prefix picks the variant. Picked goods become drafts priced at warehouse cost, the rules turn
 * drafts into line values, and approveLoss copies the stored lines into the ledger and posts stock
 * from those ledger rows. The queries at the end read approved documents only.
 */
#include "stock/losses.h"

#include "common/documents/movement_kind.h"
#include "common/documents/picker_lists.h"
#include "common/documents/query_filters.h"
#include "common/documents/storage.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "posting/stock_totals.h"
#include "posting/unpost_steps.h"
#include "posting/stock_rows.h"
#include "stock/texts.h"

namespace stock {

using common::documents::ColumnValues;
using common::documents::DocHeader;
using common::documents::DocRef;
using common::documents::kBS;
using common::documents::kBY;
using common::documents::PendingSearch;
using common::documents::Query;
using namespace common::documents;

namespace {

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Compares addresses, not contents: a copy of kBY would count as a loss. Storage must therefore be
// passed on by reference, all the way from kBS or kBY to here.
bool isOverflow(const DocStorage& s)
{
    return &s == &kBY;
}

QString wording(const DocStorage& s)
{
    return text(isOverflow(s) ? texts::kOverflowCaption : texts::kLossCaption);
}

// Builds either kind from its storage. The select gives the prefixed line columns neutral names
// (sl, dj, zje, dnote), so shared document code can read both kinds alike; with a prefix of bs_,
// for instance, a.%2sl becomes a.bs_sl.
DocKind makeKind(const DocStorage& s)
{
    const bool overflow = isOverflow(s);
    const QString lines = QString::fromLatin1(s.lineTable);
    const QString p = QString::fromLatin1(s.columnPrefix);
    // Goods and class are joined through min(id) because a code may occur in more than one row; a
    // plain join on the code would then show a document line several times.
    const QString select = QStringLiteral(R"(
        select a.*, a.%2sl as sl, a.%2dj as dj, a.%2zje as zje, a.%2note as dnote, b.g_name, b.g_jm, b.dw_name,
               b.gg_name, b.color_name, b.g_sccs, c.gc_name
        from %1 a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        left join jxc_goodsclass c on c.id=(select min(id) from jxc_goodsclass where gc_sn=b.gc_sn))")
                               .arg(lines, p);
    DocKind k = movementKind(s, select);
    k.caption = wording(s);
    k.pendingCaption = QStringLiteral("待审核报损报溢单");
    k.noLinesText = text(texts::kLossNoGoods);
    k.staffFlag = QStringLiteral("u_kc");
    k.entryRight = {QStringLiteral("kcgl"), 3};
    k.saveQuestionApprove = text(texts::kLossSaveApproveQuestion);
    k.saveQuestionPending = text(texts::kLossSavePendingQuestion);
    k.pendingLogText = overflow ? QStringLiteral("增加未审核商品报溢单") : QStringLiteral("增加未审核商品报损单");
    k.deletedLogText = overflow ? QStringLiteral("删除商品报溢单：") : QStringLiteral("删除商品报损单：");
    k.lastLineDeletedLogText = k.deletedLogText;
    return k;
}

// Reads the current cost from the stock row with the lowest id for this goods and warehouse. A
// null cost counts as 0.
double warehouseCost(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    return dm.getSqlValue(QStringLiteral("select ifnull(kc_cbj,0) from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
                          {product, warehouse})
        .toDouble();
}

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const DocKind& lossKind()
{
    static const DocKind kind = makeKind(kBS);
    return kind;
}

const DocKind& overflowKind()
{
    static const DocKind kind = makeKind(kBY);
    return kind;
}

const LossRules& lossRules()
{
    static const LossRules rules;
    return rules;
}

// The case of the prefix does not matter: "by0001" is an overflow like "BY0001". Any other number,
// even an empty one, falls to the loss kind.
const DocKind& lossOrOverflowKind(const QString& number)
{
    return number.startsWith(u"BY", Qt::CaseInsensitive) ? overflowKind() : lossKind();
}


// ---- the rules -------------------------------------------------------------------------------

ColumnValues LossRules::headerValues(const common::RunState& s, const DocHeader& h) const
{
    // The storage comes from the header's own number, so the number must be set before the values
    // are asked for.
    return commonHeaderValues(s, lossOrOverflowKind(h.number).stored(), h);
}

QString LossRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    // One pending list holds both kinds: the number says which this is.
    approveLoss(dm, state, lossOrOverflowKind(doc.number).stored(), doc.number);
    // approveLoss tells the kind by the storage's address, so stored() has to hand back kBS or kBY
    // itself for the sign and the texts to come out right.
    return {};
}

// The kind shown is ignored, since the pending list mixes both; a row's number alone decides.
const DocKind& LossRules::pendingKind(const DocKind&, const QString& number) const
{
    return lossOrOverflowKind(number);
}

void LossRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    DocumentRules::openLine(dm, state, d);
    // Stops here for a stored line. Reading the cost again would revalue it at today's warehouse
    // cost and lose the one captured when it was picked.
    if (!d.isNew())
        return;
    d.form.setPrice(warehouseCost(dm, d.goods.code, d.doc.warehouseCode));
    const QString today = dm.clock().todayText();
    // The fields follow the order quickAdd reads from jxc_tkc: t_ph, t_yxq, t_scrq, t_mjph. Both
    // dates start as today and both numbers empty.
    d.batch = {QString(), today, today, QString()};
}

common::documents::LineValues LossRules::lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                                    const LineDraft& d) const
{
    // The base values come first and the four fields below are set on top of them. The total is
    // worked out again from price and quantity, so a changed quantity cannot leave an old amount
    // behind: 3 at 2.50 gives 7.50.
    common::documents::LineValues v = DocumentRules::lineValues(dm, state, d);
    v.set(&LineColumns::qty, d.form.qty);
    v.set(&LineColumns::price, d.form.price);
    v.set(&LineColumns::total, lossLineAmount(state, d.form.price, d.form.qty));
    v.set(&LineColumns::remark, common::safeTextKeepSigns(d.remark.trimmed()));
    return v;
}

// Builds one select per kind, joins them with union all and sorts the whole by number in an outer
// select. Warehouse and search conditions sit inside each half, so their parameters are added once
// per kind, in the order the halves appear in the text.
Query LossRules::pendingQuery(const common::RunState& state, const DocKind&, const PendingSearch& search) const
{
    db::Params params;
    QString sql;
    for (const DocStorage* s : {&kBS, &kBY}) {
        const QString p = QString::fromLatin1(s->columnPrefix);
        if (!sql.isEmpty())
            sql += QStringLiteral(" union all ");
        // Both halves must yield the same columns in the same order for the union. Date and note
        // are therefore repeated under the loss names and the overflow names as well as the
        // neutral ones, whichever table the row comes from; djlx carries the kind's caption.
        sql += QStringLiteral(R"(
            select a.id, a.gl_djh, a.%2 as rq, a.%2 as bs_bsrq, a.%2 as by_byrq, a.%3note as dnote, a.%3note as bs_note, a.%3note as by_note, a.a_name, a.ck_sn, a.u_sn, c.ck_name,
                   u.u_name, '%4' as djlx
            from %1 a
            left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
            left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn)
            where a.%3status=0)")
                   .arg(QString::fromLatin1(s->headerTable), QString::fromLatin1(s->date), p, wording(*s));
        sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("ifnull(a.gl_djh,'')"), QStringLiteral("ifnull(a.%1note,'')").arg(p)},
                                      search.key, params);
    }
    sql = QStringLiteral("select * from (") + sql + QStringLiteral(") l order by l.gl_djh")
          + (search.descending ? QStringLiteral(" desc") : QString());
    return {sql, params};
}

// ---- the approval ----------------------------------------------------------------------------

ApprovalOutcome approveLoss(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& s,
                            const QString& number)
{
    const bool overflow = isOverflow(s);
    const QString header = QString::fromLatin1(s.headerTable);
    const QString lines = QString::fromLatin1(s.lineTable);
    const QString p = QString::fromLatin1(s.columnPrefix);
    const QString today = dm.clock().todayText();
    // Everything from here to the commit is one unit: the status change, the ledger rows and the
    // postings made from them.
    db::Transaction tx(dm.ADOConn);
    db::Statement head(dm.ADOConn, QStringLiteral("select id, %1, ck_sn, u_sn from %2 where gl_djh=? and %3status=0 "
                                                  "order by id limit 1")
                                       .arg(QString::fromLatin1(s.date), header, p));
    head.bind({number});
    if (!head.step())
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    const qint64 id = head.value(0).toInteger();
    // Keeps the day only, so "2024-05-17 09:30:00" becomes "2024-05-17". The ledger and the value
    // booking carry this document date; the approval day goes into the checker columns.
    const QString date = head.value(1).toText().left(10);
    const QString staff = head.value(3).toText();
    // The status is tested again in the update itself, so a document that stopped being pending
    // after the select changes no row.
    dm.execSql(QStringLiteral("update %1 set %2status=1, %2checker=?, %2chkrq=? where id=? and %2status=0").arg(header, p),
               {state.curOperatorName, today, id});
    // The count belongs to the last statement run, so it has to be read before the delete below.
    if (dm.ADOConn.changes() == 0)
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    // Removes other headers still pending under the same number. It must follow the update: before
    // it, the document being approved would match as well.
    dm.execSql(QStringLiteral("delete from %1 where gl_djh=? and %2status=0").arg(header, p), {number});

    // The minus is put in front of quantity and amounts in the insert. A loss of 3 at 2.50 is
    // written with gl_sl -3 and gl_zje -7.50, an overflow with 3 and 7.50; gl_sysl takes the
    // unsigned 3 either way.
    const QString sign = overflow ? QString() : QStringLiteral("-");
    // The highest ledger id before the insert marks the border: postNewLedgerRows takes only rows
    // above it, so older rows under the same number are not posted twice. An empty ledger gives 0.
    const qint64 before = dm.getSqlValue(QStringLiteral("select ifnull(max(id),0) from jxc_goodslist")).toLongLong();
    // Writes one ledger row per document line, in line order. The header is joined by its id (?7),
    // not by number, so the lines cannot be multiplied by a second header. Names of goods, handler
    // and warehouse are copied as they stand now; the left joins keep a line whose goods, user or
    // warehouse record is gone.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,
            gl_dj, gl_taxdj, gl_sl, gl_zje, gl_je, gl_sysl, gl_lr, gl_tax, gl_taxje, gl_dqkc, gl_kc, gl_kczje,
            gl_sqsl, gl_sqje, gl_lsj, gl_dzl, gl_pjjj, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_fdmc,
            t_ph, t_yxq, t_scrq, t_mjph, gl_checker, gl_chkrq, gl_bz, gl_note)
        select ?1, ?2, ?3, b.g_sn, d.g_name, d.g_jm, d.dw_name, d.gg_name, d.color_name,
            ifnull(b.%2dj,0), ifnull(b.%2dj,0), %3ifnull(b.%2sl,0), %3ifnull(b.%2zje,0), %3ifnull(b.%2zje,0),
            ifnull(b.%2sl,0), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, ifnull(d.g_pjjj,0),
            e.u_name, b.a_name, c.ck_sn, f.ck_name, '', ?4, '',
            b.t_ph, b.t_yxq, b.t_scrq, b.t_mjph, ?5, ?6, b.%2note, c.%2note
        from %1 b join %4 c on c.id=?7
        left join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        left join jxc_user e on e.id=(select min(id) from jxc_user where u_sn=c.u_sn)
        left join jxc_ckxx f on f.id=(select min(id) from jxc_ckxx where ck_sn=c.ck_sn)
        where b.gl_djh=?2 order by b.id)")
                   .arg(lines, p, sign, header),
               {QString::fromLatin1(s.ledgerFlag), number, date, wording(s), state.curOperatorName, today, id});

    // Has to come before the rows are posted, because posting needs the month's totals row to
    // exist. The key is the month of the document date, such as "2024-05".
    posting::refreshMonthStockTotals(dm, date.left(7));
    const std::vector<posting::detail::PostedRow> rows = postNewLedgerRows(dm, state, number, before);
    double value = 0;
    // Product stock is moved here, since postNewLedgerRows covers the warehouse side only. The
    // same pass adds up the amounts that are booked as a single value difference below.
    for (const posting::detail::PostedRow& r : rows) {
        posting::detail::moveProduct(dm, r.product, r.quantity);
        value += r.amount;
    }
    common::writeLog(dm, state,
                     (overflow ? QStringLiteral("增加已审核商品报溢单") : QStringLiteral("增加已审核商品报损单")) + number
                         + QStringLiteral("，共") + QString::number(rows.size()) + QStringLiteral("种商品"));
    posting::bookValueDifference(dm, state, number, date, staff, value, overflow,
                        (overflow ? QStringLiteral("报溢单") : QStringLiteral("报损单")) + number + QStringLiteral("成本差额"));
    tx.commit();
    return {ApprovalOutcome::Result::Approved, {}};
}

std::vector<posting::detail::PostedRow> postNewLedgerRows(db::TF_DataModule& dm, const common::RunState& state,
                                                          const QString& number, qint64 after)
{
    // All rows are read before the first is posted. They are then posted in id order, which
    // matters when one goods stands on several lines, as each posting builds on the stock left by
    // the one before.
    const std::vector<posting::detail::PostedRow> rows = posting::detail::readLedgerRows(
        dm,
        QStringLiteral("select %1 from jxc_goodslist where gl_djh=? and id>%2 order by id")
            .arg(posting::detail::ledgerRowColumns())
            .arg(after),
        number);
    for (const posting::detail::PostedRow& r : rows)
        posting::postWarehouseRow(dm, state, r);
    return rows;
}

// ---- lines -----------------------------------------------------------------------------------

double lossLineAmount(const common::RunState& state, double price, double quantity)
{
    // The tiny addend lifts products that binary fractions leave just below a half: 1.005 × 1 is
    // held as 1.00499…, which would round to 1.00 at two decimals and gives 1.01 with it.
    return db::roundTo(price * quantity + 0.000000001, posting::detail::totalDecimals(state));
}

// ---- the picker ------------------------------------------------------------------------------

GoodsQuery LossPickerVariant::goodsQuery(const common::RunState&, const DocContext& doc, const PickerFilter& filter) const
{
    // The inner join on the document's warehouse drops goods without a stock row there. Goods with
    // a nonzero g_jy and the code 00000000 are left out; a null g_jy counts as 0.
    return listedGoodsQuery(filter, {.select = QStringLiteral(R"(
        select a.id, a.g_sn, a.g_name, a.g_jm, a.dw_name, a.gg_name, a.g_sptm, a.color_name, a.g_sccs, a.g_tym,
               b.kc_sl
        from jxc_goods a join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=?
        where ifnull(a.g_jy,0)=0 and a.g_sn<>'00000000')"),
                                   .params = {doc.warehouseCode},
                                   .stockColumn = QStringLiteral("b.kc_sl")});
}

// Adds a line without opening the entry form: it opens a scratch draft, replaces its batch if one
// is in stock, sets the quantity and writes it. True means the written line received an id.
bool LossPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                                 const PickedGoods& goods, PickerQuestions&) const
{
    LineDraft line = openDraft(dm, state, lossRules(), context.doc, {.target = LineTarget::ScratchNew, .goods = goods.code});
    // Expiry is compared as text and null counts as empty, so a batch without an expiry date is
    // chosen before one of "2025-03-01"; equal dates go by the lower id.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select t_ph, t_yxq, t_scrq, t_mjph from jxc_tkc where g_sn=? and ck_sn=? and t_sl>0
        order by ifnull(t_yxq,''), id limit 1)"));
    st.bind({goods.code, context.doc.warehouseCode});
    if (st.step())
        line.batch = {st.value(0).toText(), st.value(1).toText(), st.value(2).toText(), st.value(3).toText()};
    // Ends the read before the draft is written on the same connection.
    st.reset();
    line.form.qty = 1;
    return writeDraft(dm, state, lossRules(), line).id > 0;
}

// Must follow the same prefix rule as lossOrOverflowKind, because the variant fixes the line table
// the picked goods go to.
const LossPickerVariant& lossPickerVariant(const QString& number)
{
    static const LossPickerVariant loss(false);
    static const LossPickerVariant overflow(true);
    return number.startsWith(u"BY", Qt::CaseInsensitive) ? overflow : loss;
}

// ---- the query page ----------------------------------------------------------------------------

namespace {

// The joins and conditions every view shares, over header h and lines b.
QString lossFilters(const common::RunState& state, const LossSearch& f, const DocStorage& s, bool lineNote,
                    db::Params& params)
{
    const QString p = QString::fromLatin1(s.columnPrefix);
    // Opens the where clause, so everything added later starts with "and". The conditions refer to
    // h and b alone, which lets the summary use them without the warehouse and user joins.
    QString sql = QStringLiteral(" where h.%1status=1").arg(p)
                  + dayRange(QStringLiteral("h.") + QString::fromLatin1(s.date), f.from, f.to, params);
    sql += common::operatorWarehouseFilter(state, QStringLiteral("h.ck_sn"), params);
    sql += chosenValue(QStringLiteral("h.ck_sn"), f.warehouse, params);
    sql += chosenValue(QStringLiteral("h.u_sn"), f.staff, params);
    // A blank search adds no condition. Otherwise the key is looked for in the number and in one
    // note, the line's or the header's, as lineNote says; the documents view has no b to search.
    const QString key = common::safeText(f.key.trimmed());
    if (!key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("ifnull(h.gl_djh,'')"),
                                       QStringLiteral("ifnull(%1.%2note,'')").arg(lineNote ? QStringLiteral("b") : QStringLiteral("h"), p)},
                                      key, params);
    return sql;
}

// Needs the header under the alias h and supplies c and u. Here too min(id) keeps repeated codes
// from doubling rows.
QString lossJoins()
{
    return QStringLiteral(R"(
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn))");
}

}  // namespace

Query lossQuery(const common::RunState& state, const LossSearch& f)
{
    const DocStorage& s = f.overflow ? kBY : kBS;
    const QString p = QString::fromLatin1(s.columnPrefix);
    const QString header = QString::fromLatin1(s.headerTable);
    const QString lines = QString::fromLatin1(s.lineTable);
    const QString date = QString::fromLatin1(s.date);
    db::Params params;
    QString sql;
    switch (f.view) {
    case LossView::Documents:
        sql = QStringLiteral("select h.*, h.%1 as rq, h.%2note as dnote, h.%2checker as checker, h.%2chkrq as chkrq, "
                             "c.ck_name, u.u_name from %3 h")
                  .arg(date, p, header)
              + lossJoins() + lossFilters(state, f, s, false, params) + QStringLiteral(" order by h.gl_djh desc");
        break;
    case LossView::Summary: {
        // Grouping also names the goods columns, yet each code stays one row, because min(id) ties
        // it to a single goods record.
        sql = QStringLiteral(R"(
            select b.g_sn, sum(b.%1sl) as sl, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz
            from %2 b join %3 h on h.gl_djh=b.gl_djh
            left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn))")
                  .arg(p, lines, header)
              + lossFilters(state, f, s, true, params);
        // Applies to losses only. The parameter is added after those of lossFilters, as its
        // placeholder stands after theirs. Through ifnull a loss without a note compares as empty
        // and stays in the ordinary summary; a bare null would fail the <> test and vanish.
        if (!f.overflow) {
            sql += f.countLossesOnly ? QStringLiteral(" and ifnull(h.bs_note,'')=?") : QStringLiteral(" and ifnull(h.bs_note,'')<>?");
            params.emplace_back(QStringLiteral("盘点库存报损"));
        }
        sql += QStringLiteral(" group by b.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz "
                              "order by b.g_sn");
        break;
    }
    case LossView::Details:
        // The header's a_name is renamed h_name because the line has an a_name of its own, already
        // selected through b.*.
        sql = QStringLiteral(R"(
            select b.*, b.%1sl as sl, b.%1dj as dj, b.%1zje as zje, b.%1note as dnote, h.%2 as rq, h.a_name as h_name,
                   h.%1checker as checker, h.%1chkrq as chkrq, g.g_name, g.gg_name, c.ck_name, u.u_name
            from %3 b join %4 h on h.gl_djh=b.gl_djh
            left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn))")
                  .arg(p, date, lines, header)
              + lossJoins() + lossFilters(state, f, s, true, params) + QStringLiteral(" order by b.gl_djh desc, b.id");
        break;
    }
    return {sql, params};
}

Query lossGoodsLinesQuery(const common::RunState& state, const LossSearch& f, const QString& product)
{
    const DocStorage& s = f.overflow ? kBY : kBS;
    const QString p = QString::fromLatin1(s.columnPrefix);
    db::Params params;
    QString sql = QStringLiteral(R"(
        select b.*, b.%1sl as sl, b.%1dj as dj, b.%1zje as zje, b.%1note as dnote, h.%2 as rq, h.a_name as h_name,
               h.%1checker as checker, h.%1chkrq as chkrq, c.ck_name, u.u_name
        from %3 b join %4 h on h.gl_djh=b.gl_djh)")
                      .arg(p, QString::fromLatin1(s.date), QString::fromLatin1(s.lineTable), QString::fromLatin1(s.headerTable))
                  + lossJoins() + lossFilters(state, f, s, true, params);
    // The goods condition comes after the shared filters, so the product has to be the last
    // parameter.
    sql += QStringLiteral(" and b.g_sn=? order by h.id desc, b.id");
    params.emplace_back(product);
    return {sql, params};
}

}  // namespace stock
