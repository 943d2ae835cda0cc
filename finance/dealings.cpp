/*
 * Builds the SQL, grid filters and printouts for the dealings with customers and suppliers, one
 * code path serving both through a DealingsSide that supplies table names, column names, prefixes
 * and titles. The query builders return SQL text with its bound values. The placeholders are
 * positional, so a fragment's value has to be pushed in the order in which its question mark
 * appears in the final text. The document list joins two header tables with a union, while the fee
 * summary first totals the goods lines of a document and then adds up the headers. The print
 * functions work on rows the caller has already loaded and rely on the column aliases chosen in
 * the queries.
 */
#include "finance/dealings.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "finance/party_ledger.h"
#include "report/engine/list_layout.h"

namespace finance {

using common::documents::Query;

namespace {

// Table and field names from this descriptor are concatenated into SQL text rather than bound, so
// they must stay fixed literals and never come from input. The prefixes also decide the print kind
// and the Out and Back filters.
DealingsSide makeCustomer()
{
    DealingsSide s;
    s.customer = true;
    s.ledgerKind = QStringLiteral("kh");
    s.partyField = QStringLiteral("kh_sn");
    s.partyNameField = QStringLiteral("kh_name");
    s.partyTable = QStringLiteral("jxc_khxx");
    s.noteField = QStringLiteral("kh_note");
    s.contactTable = QStringLiteral("jxc_khlx");
    s.kindField = QStringLiteral("fktype");
    s.outPrefix = QStringLiteral("XS");
    s.backPrefix = QStringLiteral("XT");
    s.statementTemplate = QStringLiteral("khdzd.fr3");
    s.statementDataset = QStringLiteral("khdzd");
    s.statementTitle = QStringLiteral("客户对账单");
    s.feeTitle = QStringLiteral("客户消费统计表");
    s.settleInFeeMode = QStringLiteral("收款只能在单据表进行！");
    return s;
}

// Must fill the same fields as makeCustomer, because the shared code reads them without checking
// for blanks. The kindField value differs between the sides and becomes a column alias in the
// document list.
DealingsSide makeSupplier()
{
    DealingsSide s;
    s.customer = false;
    s.ledgerKind = QStringLiteral("ghs");
    s.partyField = QStringLiteral("ghs_sn");
    s.partyNameField = QStringLiteral("ghs_name");
    s.partyTable = QStringLiteral("jxc_ghsxx");
    s.noteField = QStringLiteral("ghs_note");
    s.contactTable = QStringLiteral("jxc_ghslx");
    s.kindField = QStringLiteral("zflx");
    s.outPrefix = QStringLiteral("CJ");
    s.backPrefix = QStringLiteral("CT");
    s.statementTemplate = QStringLiteral("ghsdzd.fr3");
    s.statementDataset = QStringLiteral("ghsdzd");
    s.statementTitle = QStringLiteral("供货商对账单");
    s.feeTitle = QStringLiteral("供货商消费统计表");
    s.settleInFeeMode = QStringLiteral("付款只能在单据表进行！");
    return s;
}

// One part of the document list: a header table with its column names.
struct Part {
    // The table and column names are spliced into the statement as identifiers, which cannot be
    // bound, so they may only be literals from this source.
    const char* table;
    const char* number;
    const char* party;
    const char* date;
    const char* prefix;   // column prefix: ls_, th_, j_
    // When false, partQuery selects constants in place of the discount and fee columns, so both
    // halves of the union keep the same column list.
    bool discount;        // sales and receipts carry a discount and fees
    // Bound as a value and decoded as UTF-8; it appears in the column named by the side's
    // kindField.
    const char* label;
    // Goes into the SQL inside quotes and comes back as dsort, where "1" puts sales or receipts
    // ahead of the returns marked "2".
    const char* sort;
};

// Yields an empty fragment when warehouse binding is off or the role code is 100001, and then
// pushes nothing. Otherwise it pushes the operator code for the fragment it returns, so the caller
// must append that text at once, inside a where clause, before adding other placeholders.
QString restriction(const common::RunState& state, db::Params& params)
{
    if (!state.operatorWarehouseBinding || state.curRoleCode == u"100001")
        return {};
    params.push_back(state.curOperatorCode);
    return QStringLiteral(" and ") + common::warehouseHasOperatorSql();
}

// An empty result means that the callers leave the search condition out altogether instead of
// matching against nothing.
QString numberKey(const DealingsSearch& s)
{
    return db::searchKey(common::safeText(common::trimBlanks(s.number)));
}

// Values are pushed in the order label, date range, operator, number key, party, matching the text
// from left to right. A new condition needs its push at the same point in that sequence.
QString partQuery(const DealingsSide& side, const Part& p, const common::RunState& state, const DealingsSearch& s,
                  db::Params& params)
{
    const QString x = QLatin1String(p.prefix);
    const auto c = [&x](const char* name) { return QStringLiteral("a.") + x + QLatin1String(name); };
    // The open amount is due minus paid, minus discount where the table has one, minus settled
    // later. A sale of 1000 with 600 paid, 50 discounted and 200 settled later leaves 150.
    const QString open = c("yfje") + QStringLiteral("-") + c("sfje")
                         + (p.discount ? QStringLiteral("-") + c("yhje") : QString()) + QStringLiteral("-") + c("hkje");
    const QString fees = p.discount ? c("yf") + QStringLiteral(" as yf, ") + c("bzf") + QStringLiteral(" as bzf, ") + c("yffs")
                                          + QStringLiteral(" as yffs")
                                    : QStringLiteral("0 as yf, 0 as bzf, '' as yffs");
    const QString jm = side.customer ? QStringLiteral("kh_jm") : QStringLiteral("ghs_jm");
    // The account card keeps a document whose handler or warehouse row is gone.
    const QString names = s.wholeHistory ? QStringLiteral(" left join") : QStringLiteral(" join");
    // The label's placeholder stands in the select list, ahead of the where clause, so it has to
    // be the first value of this part.
    params.push_back(QString::fromUtf8(p.label));
    // The arg call applies to the first literal only, and the pieces after it are plain
    // concatenation. The party table is an inner join in both modes, so a document without its
    // party row is left out even from the whole history.
    QString sql = QStringLiteral("select a.%1 as djh, a.%2 as %3, a.ck_sn, a.%4 as rq, ")
                      .arg(QLatin1String(p.number), QLatin1String(p.party), side.partyField, QLatin1String(p.date))
                  + c("yfje") + QStringLiteral(" as yfje, ") + c("sfje") + QStringLiteral(" as sfje, ") + open
                  + QStringLiteral(" as wfje, ") + (p.discount ? c("yhje") : QStringLiteral("0"))
                  + QStringLiteral(" as yhje, ? as ") + side.kindField + QStringLiteral(", a.u_sn, a.a_name, ") + c("note")
                  + QStringLiteral(" as dnote, k.") + side.partyNameField + QStringLiteral(", k.") + jm
                  + QStringLiteral(", u.u_name, c.ck_name, '") + QLatin1String(p.sort) + QStringLiteral("' as dsort, ")
                  + c("checker") + QStringLiteral(" as checker, ") + c("chkrq") + QStringLiteral(" as chkrq, ") + c("hkje")
                  + QStringLiteral(" as hkje, ") + fees + QStringLiteral(" from ") + QLatin1String(p.table)
                  + QStringLiteral(" a join ") + side.partyTable + QStringLiteral(" k on k.") + side.partyField
                  + QStringLiteral("=a.") + QLatin1String(p.party) + names + QStringLiteral(" jxc_user u on u.u_sn=a.u_sn")
                  + names + QStringLiteral(" jxc_ckxx c on c.ck_sn=a.ck_sn where ") + c("status") + QStringLiteral("=1");
    if (!s.wholeHistory) {
        sql += QStringLiteral(" and a.%1>=? and a.%1<=?").arg(QLatin1String(p.date));
        params.push_back(db::dateText(s.from));
        // Dates are compared as text. With an end date of 2024-03-31, a document at "2024-03-31
        // 14:20:00" would sort after the bare date and be lost; the added time keeps the whole
        // last day.
        params.push_back(db::dateText(s.to) + QStringLiteral(" 23:59:59"));
    }
    sql += restriction(state, params);
    if (const QString key = numberKey(s); !key.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("a.") + QLatin1String(p.number)}, key, params);
    if (s.party) {
        sql += QStringLiteral(" and a.") + QLatin1String(p.party) + QStringLiteral("=?");
        params.push_back(*s.party);
    }
    return sql;
}

}  // namespace

// The descriptor is built on the first call and lives until the program ends, so callers may keep
// the reference.
const DealingsSide& customerDealings()
{
    static const DealingsSide side = makeCustomer();
    return side;
}

const DealingsSide& supplierDealings()
{
    static const DealingsSide side = makeSupplier();
    return side;
}

// The two partQuery calls share one parameter list, so the first half of the union has to be built
// before the second. Both halves use the same side and therefore return the same columns.
Query dealingsDocumentQuery(const DealingsSide& side, const common::RunState& state, const DealingsSearch& s)
{
    static const Part kSale{"jxc_lsxsd", "gl_djh", "kh_sn", "ls_xsrq", "ls_", true, "商品销售付款", "1"};
    static const Part kSaleReturn{"jxc_xsthd", "gl_djh", "kh_sn", "th_xsrq", "th_", false, "销售退货支出", "2"};
    static const Part kReceipt{"jxc_jhd", "j_sn", "ghs_sn", "j_jhrq", "j_", true, "进货支付", "1"};
    static const Part kPurchaseReturn{"jxc_thd", "gl_djh", "ghs_sn", "th_thrq", "th_", false, "退货还款", "2"};
    db::Params params;
    QString sql = partQuery(side, side.customer ? kSale : kReceipt, state, s, params);
    sql += QStringLiteral(" union all ");
    sql += partQuery(side, side.customer ? kSaleReturn : kPurchaseReturn, state, s, params);
    // The sort uses result aliases because it applies to the whole union. In the dated list dsort
    // stays ascending even when the dates descend, so a sale still precedes a return with the same
    // rq.
    if (s.wholeHistory)
        sql += QStringLiteral(" order by dsort, rq, djh");
    else
        sql += s.descending ? QStringLiteral(" order by rq desc, dsort, djh desc") : QStringLiteral(" order by rq, dsort, djh");
    return {sql, params};
}

// The prefix must open the number here, whereas the grid filters accept it anywhere in the number.
QString dealingsPrintKind(const DealingsSide& side, const QString& number)
{
    if (number.startsWith(side.outPrefix))
        return side.customer ? QStringLiteral("spxs") : QStringLiteral("cgjh");
    if (number.startsWith(side.backPrefix))
        return side.customer ? QStringLiteral("xsth") : QStringLiteral("cgth");
    return {};
}

// For a customer, rows flagged 'xt' change sign: 3 pieces for 45.00 come out as -3 and -45.00. The
// join to jxc_goods adds no columns but drops lines whose product row is gone; the supplier branch
// has no such join and no sign change.
Query dealingsLinesQuery(const DealingsSide& side, const QString& number)
{
    if (side.customer)
        return {QStringLiteral("select g.*, case when g.gl_flag='xt' then -g.gl_sl else g.gl_sl end as sl, "
                               "case when g.gl_flag='xt' then -g.gl_zje else g.gl_zje end as zje "
                               "from jxc_goodslist g join jxc_goods t on t.g_sn=g.g_sn where g.gl_djh=? order by g.id"),
                {number}};
    return {QStringLiteral("select g.*, g.gl_sl as sl, g.gl_zje as zje from jxc_goodslist g where g.gl_djh=? order by g.id"),
            {number}};
}

// Always uses the date range; wholeHistory and descending have no effect here.
Query dealingsFeeQuery(const DealingsSide& side, const common::RunState& state, const DealingsSearch& s)
{
    db::Params params;
    const QString h = side.customer ? QStringLiteral("jxc_lsxsd") : QStringLiteral("jxc_jhd");
    const QString lines = side.customer ? QStringLiteral("jxc_lsxssp") : QStringLiteral("jxc_jhsp");
    const QString x = side.customer ? QStringLiteral("ls_") : QStringLiteral("j_");
    const QString no = side.customer ? QStringLiteral("gl_djh") : QStringLiteral("j_sn");
    const QString qty = side.customer ? QStringLiteral("ls_sl") : QStringLiteral("jh_sl");
    const QString date = side.customer ? QStringLiteral("ls_xsrq") : QStringLiteral("j_jhrq");
    const QString party = side.partyField;
    // Collapses the goods lines to one row per document before the headers are summed. Joined
    // directly, a document with 20 freight and three lines would count 60. A document without
    // lines drops out through the inner join.
    QString inner = QStringLiteral("select a.%1 as no, sum(l.%2) as sl from %3 a join %4 l on l.%1=a.%1 "
                                   "join jxc_ckxx c on c.ck_sn=a.ck_sn where a.%5status=1 and a.%6>=? and a.%6<=? "
                                   "and (a.%5yf>0 or a.%5bzf>0)")
                        .arg(no, qty, h, lines, x, date);
    params.push_back(db::dateText(s.from));
    params.push_back(db::dateText(s.to) + QStringLiteral(" 23:59:59"));
    // The restriction is a where condition, so it must go in before the group by.
    inner += restriction(state, params) + QStringLiteral(" group by a.") + no;
    // The subquery's dates and operator come earlier in the text than the party and key
    // conditions, hence their values are pushed first. The "1=1" lets each optional condition
    // start with "and".
    QString sql = QStringLiteral("select k.%1, a.%2, a.%3yffs as yffs, sum(a.%3yfje) as yfje, sum(a.%3sfje) as sfje, "
                                 "sum(a.%3yhje) as yhje, sum(a.%3yf) as yf, sum(a.%3bzf) as bzf, sum(q.sl) as sl "
                                 "from %4 a join (")
                      .arg(side.partyNameField, party, x, h)
                  + inner
                  + QStringLiteral(") q on q.no=a.%1 join %2 k on k.%3=a.%3 where 1=1").arg(no, side.partyTable, party);
    if (s.party) {
        sql += QStringLiteral(" and a.") + party + QStringLiteral("=?");
        params.push_back(*s.party);
    }
    if (const QString key = numberKey(s); !key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("k.") + party,
                                       QStringLiteral("k.") + (side.customer ? QStringLiteral("kh_jm") : QStringLiteral("ghs_jm")),
                                       QStringLiteral("k.") + side.partyNameField},
                                      key, params);
    // Grouping includes the fee payer, so a party whose documents name two different payers gets
    // two rows.
    sql += QStringLiteral(" group by a.%1, k.%2, a.%3yffs order by a.%1").arg(party, side.partyNameField, x);
    return {sql, params};
}

// The lambdas copy the prefix, so the filter does not depend on the descriptor after this call.
db::Dataset::Filter dealingsFilter(const DealingsSide& side, DealingsFilter filter)
{
    switch (filter) {
    case DealingsFilter::All: return {};
    case DealingsFilter::Out:
        return [p = side.outPrefix](const db::RowRef& r) { return r.text(u"djh").contains(p); };
    case DealingsFilter::Back:
        return [p = side.backPrefix](const db::RowRef& r) { return r.text(u"djh").contains(p); };
    case DealingsFilter::Open:
        // The open amount comes from subtractions that can leave a tiny residue in floating point:
        // 0.3-0.1-0.2 gives about -2.8e-17. Rounding to 8 places makes that zero, so a settled
        // document is not shown as open.
        return [](const db::RowRef& r) { return db::roundTo(r.number(u"wfje"), 8) != 0; };
    case DealingsFilter::Discounted:
        // Returns carry a constant 0 in yhje, so this filter leaves only sales or receipts.
        return [](const db::RowRef& r) { return db::roundTo(r.number(u"yhje"), 8) != 0; };
    }
    return {};
}

std::vector<std::pair<QString, QString>> statementVariables(db::TF_DataModule& dm, const DealingsSide& side,
                                                            const QString& partyName,
                                                            const std::optional<QString>& party, const QDate& from,
                                                            const QDate& to)
{
    const QString name = party ? common::trimBlanks(partyName) : QStringLiteral("所有");
    // Only the end date reaches the balance; the start date is merely printed. No chosen party is
    // passed on as an empty code, matching the "所有" in the title, for example "所有客户对账单".
    const double balance = statementBalance(dm, side.ledgerKind, party.value_or(QString()), to);
    return {{QStringLiteral("bTitle"), name + side.statementTitle},
            {QStringLiteral("sLjjeAll"), db::realText(db::roundTo(balance, 8))},
            {QStringLiteral("date1"), db::dateText(from)},
            {QStringLiteral("date2"), db::dateText(to)}};
}

// The template refers to its rows by the dataset name, so statementTemplate and statementDataset
// in the descriptor have to be changed together.
common::PrintResult printStatement(db::TF_DataModule& dm, const DealingsSide& side, const db::Dataset& rows,
                                   const std::vector<std::pair<QString, QString>>& variables,
                                   report::ReportOutput& output)
{
    return common::printTemplateFile(dm, side.statementTemplate, side.statementDataset, rows, variables, output);
}

common::PrintResult printDealingsFees(db::TF_DataModule& dm, const DealingsSide& side, const db::Dataset& rows,
                                      const QDate& from, const QDate& to, report::ReportOutput& output)
{
    // The same dataset name must reach the layout, the sum expressions and printList, or the
    // columns and totals would not find their rows.
    const QString ds = QStringLiteral("khqk");
    const QString money = QStringLiteral("number:0.00");
    report::ListLayout list;
    list.name = side.feeTitle;
    list.title = side.feeTitle;
    list.header = {{QStringLiteral("统计日期：[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")}};
    list.dataset = ds;
    // The field names are the aliases produced by dealingsFeeQuery; renaming one there means
    // changing it here and in the totals below.
    list.columns = {{side.customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), side.partyNameField, 50},
                    {QStringLiteral("消费数量"), QStringLiteral("sl"), 24, money},
                    {QStringLiteral("消费金额"), QStringLiteral("yfje"), 28, money},
                    {QStringLiteral("运费"), QStringLiteral("yf"), 24, money},
                    {QStringLiteral("包装费"), QStringLiteral("bzf"), 24, money},
                    {QStringLiteral("付费方式"), QStringLiteral("yffs"), 40}};
    // Totals are addressed by column index from 0 to 5, so inserting or moving a column above
    // requires renumbering these entries.
    list.closing = {{0, 1, QStringLiteral("合计：")},
                    {1, 1, report::sumExpression(ds, QStringLiteral("sl")), money},
                    {2, 1, report::sumExpression(ds, QStringLiteral("yfje")), money},
                    {3, 1, report::sumExpression(ds, QStringLiteral("yf")), money},
                    {4, 1, report::sumExpression(ds, QStringLiteral("bzf")), money},
                    {5, 1, {}}};
    return common::printList(dm, report::listTemplate(list), ds, rows,
                             {{QStringLiteral("date1"), db::dateText(from)}, {QStringLiteral("date2"), db::dateText(to)}},
                             output);
}

}  // namespace finance
