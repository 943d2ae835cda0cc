/*
 * Builds the money reports: open balances per party, one party's documents, the operating
 * statement, the balance sheet, two pies and two monthly charts. The query builders return SQL
 * with its bound values for the caller to run, while the statements and pies are computed at once
 * into lines of code, text and amounts. writeStatementLines stores such lines under the operator's
 * name and has to run before the query from statementLinesQuery, which reads them back in code
 * order. The codes therefore fix the display order, and codes and texts together let
 * statementDetailQuery find the documents behind a line. The print functions lay out rows whose
 * field names must match the column aliases of these queries.
 */
#include "finance/statements.h"

#include "common/text.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "db/search.h"
#include "report/engine/list_layout.h"

#include <algorithm>

namespace finance {

using common::documents::Query;

namespace {

// Both texts are bound against fy_sc, so they must equal the stored values exactly; typeSums also
// decides by kExpense whether to flip the sign.
const QString kIncome = QStringLiteral("收入");
const QString kExpense = QStringLiteral("费用");

// The upper limit of a day for text comparison: a row stamped later that day still passes "<=",
// whereas the bare date would sort before it and drop the row.
QString endOf(const QDate& day)
{
    return db::dateText(day) + QStringLiteral(" 23:59:59");
}

// A sum over all dates, or with the date column within the period when one is given.
struct Period {
    // Both pointers are set or both are null, as within() tests only `from` before it reads both.
    // They are borrowed, so the dates must outlive the Period.
    const QDate* from = nullptr;
    const QDate* to = nullptr;
    QString within(const char* column, db::Params& params) const
    {
        // Without dates neither text nor values are added, so the same statement sums over all
        // dates.
        if (!from)
            return {};
        // The values go in at the moment the text is made: call this only when every placeholder
        // earlier in the statement already has its value in params.
        params.push_back(db::dateText(*from));
        params.push_back(endOf(*to));
        // The column name becomes part of the SQL text, so it has to be a constant from the code.
        return QStringLiteral(" and %1>=? and %1<=?").arg(QLatin1String(column));
    }
};

// The statements passed here wrap their sum in coalesce(..., 0), so an empty table gives 0 rather
// than null.
double sum(db::TF_DataModule& dm, const QString& sql, const db::Params& params)
{
    return dm.getSqlValue(sql, params).toDouble();
}

// Rows of (text, amount) in the statement's order.
std::vector<std::pair<QString, double>> pairs(db::TF_DataModule& dm, const QString& sql, const db::Params& params)
{
    std::vector<std::pair<QString, double>> out;
    db::Statement q(dm.ADOConn, sql);
    q.bind(params);
    while (q.step())
        out.emplace_back(q.value(0).toText(), q.value(1).toDouble());
    return out;
}

// Adds k_yfje of the three document kinds, leaving out rows whose gl_djh starts with WX. The
// coalesce keeps rows without a number: substr of null is null, and null<>'WX' would not be true,
// so they would vanish from the sum.
double salesIncome(db::TF_DataModule& dm, const Period& p)
{
    db::Params params;
    QString sql = QStringLiteral("select coalesce(sum(k_yfje),0) from jxc_ysyfk where k_djlx in ('XS', 'XT', 'YS') and "
                                 "coalesce(substr(gl_djh,1,2),'')<>'WX'");
    sql += p.within("k_rq", params);
    return sum(dm, sql, params);
}

// Sales and returned goods are summed alike with no sign applied here, so a return lowers the cost
// only through the sign stored in gl_zcb.
double salesCost(db::TF_DataModule& dm, const Period& p)
{
    db::Params params;
    QString sql = QStringLiteral("select coalesce(sum(gl_zcb),0) from jxc_goodslist where gl_flag in ('xs', 'xt')");
    sql += p.within("gl_kdrq", params);
    return sum(dm, sql, params);
}

// The period selects by the document's date k_rq, not by when it was paid: the result is what the
// documents dated in the period still leave open according to their present k_sfje.
double unpaidPayables(db::TF_DataModule& dm, const Period& p)
{
    db::Params params;
    QString sql = QStringLiteral("select coalesce(sum(k_yfje-k_sfje),0) from jxc_ysyfk where k_djlx='YF'");
    sql += p.within("k_rq", params);
    return sum(dm, sql, params);
}

// The types of the kind with their sums, by type; expenses shown positive.
std::vector<std::pair<QString, double>> typeSums(db::TF_DataModule& dm, const QString& kind, const Period& p)
{
    // The kind goes in first because fy_sc=? stands before the date placeholders that within()
    // adds.
    db::Params params{kind};
    QString sql = QStringLiteral("select fy_lx, coalesce(sum(fy_je),0) from jxc_yyfy where fy_sc=?");
    sql += p.within("fy_rq", params);
    // Grouping is appended last, since the date condition still belongs to the where clause.
    sql += QStringLiteral(" group by fy_lx order by fy_lx");
    auto rows = pairs(dm, sql, params);
    // By the type's characters, the same on every engine whatever its collation.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Expense sums have the opposite sign in the table, so -120 becomes 120 here; income keeps its
    // sign.
    if (kind == kExpense)
        for (auto& r : rows)
            r.second = -r.second;
    return rows;
}

// Two blanks per level, so level 2 gives four. statementDetailQuery trims them off again before it
// compares the text.
QString indent(int level, const QString& text)
{
    return QString(level * 2, u' ') + text;
}

// A line's period amount and its amount over all dates.
struct Figure {
    double period = 0;
    double total = 0;
};

// Runs the same sum twice, first with the dates and then with an empty Period, so both columns of
// a line follow the same conditions.
template <class Sum>
Figure figure(const QDate& from, const QDate& to, Sum sum)
{
    return {sum(Period{&from, &to}), sum(Period{})};
}

// One line per type of the kind under the group: codes group + "101", "102", ... with the
// period sums of the same types (0 for a type without rows in the period); their total.
Figure typeLines(db::TF_DataModule& dm, StatementLines& lines, const QString& group, const QString& kind,
                 const QDate& from, const QDate& to)
{
    // The period sums are a subset of the sums over all dates, so walking the types of the latter
    // below misses none.
    const auto period = typeSums(dm, kind, Period{&from, &to});
    Figure total;
    // Starting at 101 keeps the suffix at three digits up to 999. The first type under "102" gets
    // "102101", which sorts after "102" and before "200", and statementDetailQuery recognises type
    // lines by these six characters.
    int n = 101;
    for (const auto& [type, amount] : typeSums(dm, kind, Period{})) {
        // Stays 0 when the type has no rows in the period; the type is listed all the same for its
        // total.
        double inPeriod = 0;
        for (const auto& [t, a] : period)
            if (t == type)
                inPeriod = a;
        lines.push_back({group + QString::number(n++), indent(2, type), inPeriod, amount});
        total.total += amount;
        total.period += inPeriod;
    }
    return total;
}

// The pie slices of the types: codes group + "1", "2", ...
void sliceLines(StatementLines& lines, const QString& group, const std::vector<std::pair<QString, double>>& types)
{
    int n = 1;
    for (const auto& [type, amount] : types)
        lines.push_back({group + QString::number(n++), type, 0, amount});
}

// The running balance of the last row up to the limit of every party of the kind, summed.
double partiesBalance(db::TF_DataModule& dm, const QString& kind, const QString& limit)
{
    return sum(dm,
               QStringLiteral("select coalesce(sum(k_ljje),0) from (select k_ljje, row_number() over (partition by k_ghskh "
                              "order by k_rq desc, id desc) as rn from jxc_ysyfk where k_type=? and k_rq<=?) z where rn=1"),
               {kind, limit});
}

}  // namespace

Query partyBalancesQuery(const QString& key)
{
    db::Params params;
    // A key of blanks only is trimmed to nothing; the filter is then left out and every party with
    // an open balance is listed.
    const QString k = db::searchKey(common::safeText(common::trimBlanks(key)));
    // Makes one half of the union. `x` is the column prefix of the table; `ys` and `yf` are SQL
    // expressions, where "0" fills the amount column that does not apply to this kind of party.
    // Parties with a zero balance and forbidden ones are left out. All arguments but the sort
    // number are pasted as text, so they must be constants.
    const auto side = [&](const char* table, const char* x, const char* ys, const char* yf, const char* type, int sort) {
        const QString p = QLatin1String(x);
        QString sql = QStringLiteral("select %1_sn as dwsn, %1_name as dwname, %1_jm as dwjm, %2 as ysje, %3 as yfje, "
                                     "'%4' as dwlx, %6 as dwsort from %5 where %1_lwje<>0 and %1_forbid=0")
                          .arg(p, QLatin1String(ys), QLatin1String(yf), QString::fromUtf8(type), QLatin1String(table))
                          .arg(sort);
        if (!k.isEmpty())
            sql += QStringLiteral(" and ")
                   + db::anyFieldContains({p + QStringLiteral("_sn"), p + QStringLiteral("_name"), p + QStringLiteral("_jm")},
                                          k, params);
        return sql;
    };
    // Customers come first in the text but carry sort number 2, so the final order lists suppliers
    // before them. Both halves need the same columns in the same order for the union.
    QString sql = side("jxc_khxx", "kh", "kh_lwje", "0", "客户", 2);
    sql += QStringLiteral(" union all ") + side("jxc_ghsxx", "ghs", "0", "ghs_lwje", "供货商", 1);
    // The types in their characters' order ("供货商" before "客户") on every engine.
    sql += QStringLiteral(" order by dwsort, dwsn");
    return {sql, params};
}

Query partyLedgerQuery(const QString& partyType, const QString& party, const QDate& from, const QDate& to,
                       PartyDocuments which)
{
    // Any type text other than the supplier's is treated as a customer.
    const bool supplier = partyType == u"供货商";
    // The four values follow the placeholders: k_type, party code, start and end.
    db::Params params{supplier ? QStringLiteral("ghs") : QStringLiteral("kh"), party, db::dateText(from), endOf(to)};
    // The inner join requires the party to exist in its own table, while the left join on the user
    // keeps documents whose handler is not found and shows them with an empty name.
    QString sql = QStringLiteral("select a.k_rq as rq, a.gl_djh as djh, a.k_djtxt as zflx, a.k_yfje as yfje, a.k_sfje as sfje, "
                                 "a.k_yfje-a.k_sfje as wfje, a.a_name, u.u_name, a.k_note as dnote from jxc_ysyfk a ")
                  + (supplier ? QStringLiteral("join jxc_ghsxx p on p.ghs_sn=a.k_ghskh ")
                              : QStringLiteral("join jxc_khxx p on p.kh_sn=a.k_ghskh "))
                  + QStringLiteral("left join jxc_user u on u.u_sn=a.u_sn where a.k_type=? and a.k_ghskh=? and a.k_rq>=? "
                                   "and a.k_rq<=?");
    // Owing means any difference other than zero, so a document settled beyond its amount counts
    // here too. For any other choice than these two no condition is added.
    if (which == PartyDocuments::Owing)
        sql += QStringLiteral(" and a.k_yfje-a.k_sfje<>0");
    else if (which == PartyDocuments::Settled)
        sql += QStringLiteral(" and a.k_yfje-a.k_sfje=0");
    sql += QStringLiteral(" order by a.k_rq desc, a.id desc");
    return {sql, params};
}

// Collects every figure before writing a line, because the group headings stand above the lines
// they add up.
StatementLines operatingStatement(db::TF_DataModule& dm, const QDate& from, const QDate& to)
{
    // Turns a plain sum function into a Figure by running it for the period and for all dates.
    const auto of = [&](double (*sum)(db::TF_DataModule&, const Period&)) {
        return figure(from, to, [&](const Period& p) { return sum(dm, p); });
    };
    const Figure sales = of(salesIncome);
    const Figure cost = of(salesCost);
    const Figure payable = of(unpaidPayables);
    StatementLines incomes;
    const Figure income = typeLines(dm, incomes, QStringLiteral("102"), kIncome, from, to);
    StatementLines expenses;
    const Figure expense = typeLines(dm, expenses, QStringLiteral("202"), kExpense, from, to);
    const Figure in{sales.period + income.period, sales.total + income.total};
    const Figure out{cost.period + expense.period + payable.period, cost.total + expense.total + payable.total};

    // The lines are added in ascending order of their codes, the order in which
    // statementLinesQuery later returns them. A new line needs a code that sorts into its place as
    // text.
    StatementLines lines;
    lines.push_back({QStringLiteral("100"), QStringLiteral("[收入类]"), in.period, in.total});
    lines.push_back({QStringLiteral("101"), indent(1, QStringLiteral("销售收入")), sales.period, sales.total});
    lines.push_back({QStringLiteral("102"), indent(1, QStringLiteral("其他收入")), income.period, income.total});
    lines.insert(lines.end(), incomes.begin(), incomes.end());
    lines.push_back({QStringLiteral("200"), QStringLiteral("[支出类]"), out.period, out.total});
    lines.push_back({QStringLiteral("201"), indent(1, QStringLiteral("销售成本")), cost.period, cost.total});
    lines.push_back({QStringLiteral("202"), indent(1, QStringLiteral("其他费用")), expense.period, expense.total});
    lines.insert(lines.end(), expenses.begin(), expenses.end());
    lines.push_back({QStringLiteral("204"), indent(1, QStringLiteral("应付款项")), payable.period, payable.total});
    lines.push_back({QStringLiteral("300"), QStringLiteral("[总利润]"), in.period - out.period, in.total - out.total});
    return lines;
}

// Finds the documents behind a clicked line. The fixed lines are recognised by their text and the
// type lines by the shape of their code, so renaming a line in operatingStatement requires the
// same change here.
std::optional<Query> statementDetailQuery(const QString& code, const QString& text, const QDate& from, const QDate& to)
{
    const QString line = common::trimBlanks(text);
    db::Params params;
    // Rows of the party ledger for the given kinds. `amount` and `kinds` are pasted into the SQL
    // and must be constants; only the dates are bound.
    const auto ledger = [&](const QString& amount, const QString& kinds) {
        params.push_back(db::dateText(from));
        params.push_back(endOf(to));
        return Query{QStringLiteral("select a.k_rq as rq, a.k_djtxt as lx, ") + amount
                         + QStringLiteral(" as je, a.gl_djh, u.u_name, a.k_note as dnote from jxc_ysyfk a left join jxc_user u "
                                          "on u.u_sn=a.u_sn where a.k_djlx in (")
                         + kinds + QStringLiteral(") and a.k_rq>=? and a.k_rq<=?")
                         + (amount == u"a.k_yfje" ? QStringLiteral(" and coalesce(substr(a.gl_djh,1,2),'')<>'WX'") : QString())
                         + QStringLiteral(" order by a.id desc"),
                     params};
    };
    // Rows of jxc_yyfy matching one condition with a single placeholder, whose value goes in
    // before the dates. Amounts come as stored, so expenses carry the opposite sign to the one in
    // the statement.
    const auto money = [&](const QString& condition, const QString& value) {
        params.push_back(value);
        params.push_back(db::dateText(from));
        params.push_back(endOf(to));
        return Query{QStringLiteral("select f.fy_rq as rq, f.fy_lx as lx, f.fy_je as je, f.gl_djh, u.u_name, f.fy_note as dnote "
                                    "from jxc_yyfy f left join jxc_user u on u.u_sn=f.u_sn where ")
                         + condition + QStringLiteral(" and f.fy_rq>=? and f.fy_rq<=? order by f.fy_rq desc, f.id desc"),
                     params};
    };
    if (line == u"销售收入")
        return ledger(QStringLiteral("a.k_yfje"), QStringLiteral("'XS', 'XT', 'YS'"));
    if (line == u"应付款项")
        return ledger(QStringLiteral("a.k_yfje-a.k_sfje"), QStringLiteral("'YF'"));
    if (line == u"销售成本") {
        // The first placeholder stands in the select list: the label shown for every row is bound
        // ahead of the two dates.
        params = {QStringLiteral("销售或顾客退货"), db::dateText(from), endOf(to)};
        return Query{QStringLiteral("select gl_kdrq as rq, ? as lx, gl_zcb as je, gl_djh, u_name, g_name as dnote from "
                                    "jxc_goodslist where gl_flag in ('xs', 'xt') and gl_kdrq>=? and gl_kdrq<=? order by id desc"),
                     params};
    }
    if (line == u"其他收入")
        return money(QStringLiteral("f.fy_sc=?"), kIncome);
    if (line == u"其他费用")
        return money(QStringLiteral("f.fy_sc=?"), kExpense);
    // Only type lines have six characters, such as "202103"; their trimmed text is the type itself
    // and serves as the value to look for.
    if (code.size() == 6 && (code.startsWith(u"102") || code.startsWith(u"202")))
        return money(QStringLiteral("f.fy_lx=?"), line);
    // Group headings and the profit line have no documents of their own, so there is nothing to
    // open.
    return std::nullopt;
}

// Assets, cash, banks and party balances are taken up to the end of the day. The stock value has
// no date condition: it comes from the quantities and cost prices in jxc_kcsp at the time of the
// call.
StatementLines balanceSheet(db::TF_DataModule& dm, const QDate& day)
{
    const QString limit = endOf(day);
    const double stock = sum(dm, QStringLiteral("select coalesce(sum(kc_sl*kc_cbj),0) from jxc_kcsp"), {});
    const double assets = sum(dm, QStringLiteral("select coalesce(sum(zc_je),0) from jxc_gdzc where zc_rq<=?"), {limit});
    double cash = 0;
    StatementLines banks;
    double bankTotal = 0;
    // Takes the balance of the newest row of each account up to the limit, counting only rows with
    // xj_chk='1'; of two rows with the same time the greater id wins.
    for (const auto& [account, balance] :
         pairs(dm,
               QStringLiteral("select xj_kmmc, xj_ljje from (select xj_kmmc, xj_ljje, row_number() over (partition by xj_kmmc "
                              "order by xj_rq desc, id desc) as rn from jxc_xjyh where xj_chk='1' and xj_rq<=?) z "
                              "where rn=1"),
               {limit})) {
        // The cash account has a line of its own and must not enter the bank total, or it would
        // count twice in the assets.
        if (account == u"现金") {
            cash = balance;
            continue;
        }
        // The code stays empty until the accounts are sorted, because it numbers them in their
        // final order.
        banks.push_back({{}, indent(2, account), 0, balance});
        bankTotal += balance;
    }
    // All texts have the same indent, so this orders by account name, independent of the order the
    // database returned.
    std::sort(banks.begin(), banks.end(), [](const StatementLine& a, const StatementLine& b) { return a.text < b.text; });
    int n = 1;
    // Codes such as "1041" and "1042" sort after "104" and before "109", which keeps the accounts
    // beneath their total.
    for (StatementLine& b : banks)
        b.code = QStringLiteral("104") + QString::number(n++);
    const double receivable = partiesBalance(dm, QStringLiteral("kh"), limit);
    const double payable = partiesBalance(dm, QStringLiteral("ghs"), limit);
    // The first line adds stock, fixed assets, cash, banks and receivables. The period amount is 0
    // throughout, as a balance on one day has no period.
    StatementLines lines{
        {QStringLiteral("100"), QStringLiteral("[资产合计]"), 0, stock + assets + cash + bankTotal + receivable},
        {QStringLiteral("101"), indent(1, QStringLiteral("库存商品总值")), 0, stock},
        {QStringLiteral("102"), indent(1, QStringLiteral("固定资产总值")), 0, assets},
        {QStringLiteral("103"), indent(1, QStringLiteral("现金")), 0, cash},
        {QStringLiteral("104"), indent(1, QStringLiteral("全部银行合计")), 0, bankTotal}};
    lines.insert(lines.end(), banks.begin(), banks.end());
    lines.push_back({QStringLiteral("109"), indent(1, QStringLiteral("应收款合计")), 0, receivable});
    lines.push_back({QStringLiteral("200"), QStringLiteral("[负债合计]"), 0, payable});
    lines.push_back({QStringLiteral("201"), indent(1, QStringLiteral("应付款合计")), 0, payable});
    return lines;
}

// Sales slice plus one slice per income type, all without dates. Sales and returns come from two
// tables and are simply added, so returns reduce the slice only if th_yfje is stored negative.
StatementLines incomePie(db::TF_DataModule& dm)
{
    const double sales = sum(dm, QStringLiteral("select coalesce(sum(ls_yfje),0) from jxc_lsxsd"), {})
                         + sum(dm, QStringLiteral("select coalesce(sum(th_yfje),0) from jxc_xsthd"), {});
    StatementLines lines{{QStringLiteral("101"), QStringLiteral("销售收入"), 0, sales}};
    sliceLines(lines, QStringLiteral("102"), typeSums(dm, kIncome, {}));
    return lines;
}

StatementLines expensePie(db::TF_DataModule& dm)
{
    // Cost is derived here as amount less profit, gl_zje-gl_lr, whereas salesCost adds up gl_zcb.
    const double cost =
        sum(dm, QStringLiteral("select coalesce(sum(gl_zje-gl_lr),0) from jxc_goodslist where gl_flag in ('xs', 'xt')"), {});
    StatementLines lines{{QStringLiteral("201"), QStringLiteral("销售成本"), 0, cost}};
    sliceLines(lines, QStringLiteral("202"), typeSums(dm, kExpense, {}));
    return lines;
}

// Replaces the operator's stored lines as a whole, so an operator has one statement at a time and
// writing another overwrites it. Other operators' lines are kept apart by a_name.
void writeStatementLines(db::TF_DataModule& dm, const QString& operatorName, const StatementLines& lines)
{
    // Clearing and inserting belong to one transaction, so the old lines are not given up before
    // the new ones are complete.
    db::Transaction tx(dm.ADOConn);
    db::schema::clearOperatorTempRows(dm, operatorName);
    for (const StatementLine& l : lines)
        dm.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn, ts_note, ts_dj, ts_zje, a_name) values (?, ?, ?, ?, ?)"),
                   {l.code, l.text, l.period, l.amount, operatorName});
    tx.commit();
}

// Sorting the codes as text puts each line directly under its group: "102", "102101", "102102",
// "200".
Query statementLinesQuery(const QString& operatorName)
{
    return {QStringLiteral("select g_sn, ts_note, ts_dj, ts_zje from jxc_tempspxf where a_name=? order by g_sn"),
            {operatorName}};
}

// Pads the month to two digits, so 2024 and "3" give "2024-03". An empty month gives "2024-00",
// which sorts before January; text of two or more characters is kept as it is.
QString monthText(int year, const QString& month)
{
    const QString m = common::trimBlanks(month);
    return QString::number(year) + u'-' + (m.size() < 2 ? QString(2 - m.size(), u'0') + m : m);
}

// Both months are inclusive and must have the form monthText gives: they are compared as text with
// the first seven characters of the date, where "2024-9" would sort after "2024-10". A month
// without rows yields no point. Both charts use the same aliases, js_rq and xslr, so one chart can
// show either.
Query monthlyChartQuery(MonthlyChart chart, const QString& firstMonth, const QString& lastMonth)
{
    if (chart == MonthlyChart::Profit)
        return {QStringLiteral("select substr(gl_kdrq,1,7) as js_rq, sum(gl_lr) as xslr from jxc_goodslist where gl_flag in "
                               "('xs', 'xt') and ck_sn in (select ck_sn from jxc_ckxx) and substr(gl_kdrq,1,7)>=? and "
                               "substr(gl_kdrq,1,7)<=? group by substr(gl_kdrq,1,7) order by js_rq"),
                {firstMonth, lastMonth}};
    // The minus turns the stored expenses into positive values, as typeSums does.
    return {QStringLiteral("select substr(fy_rq,1,7) as js_rq, -sum(fy_je) as xslr from jxc_yyfy where fy_sc=? and "
                           "substr(fy_rq,1,7)>=? and substr(fy_rq,1,7)<=? group by substr(fy_rq,1,7) order by js_rq"),
            {kExpense, firstMonth, lastMonth}};
}

namespace {

const QString kAmount = QStringLiteral("number:0.00");

// The names must match the [date1] and [date2] marks in the report headers.
std::vector<std::pair<QString, QString>> dates(const QDate& from, const QDate& to)
{
    return {{QStringLiteral("date1"), db::dateText(from)}, {QStringLiteral("date2"), db::dateText(to)}};
}

}  // namespace

common::PrintResult printPartyBalances(db::TF_DataModule& dm, const db::Dataset& rows, report::ReportOutput& output)
{
    // The layout, the sum expressions and the print call must all use this one name, or the
    // columns and totals would not find their rows.
    const QString ds = QStringLiteral("Q_Cwbb1");
    report::ListLayout list;
    list.name = QStringLiteral("应收应付汇总表");
    list.title = list.name;
    list.header = {{{}, QStringLiteral("打印时间：[DATE] [TIME]")}};
    list.dataset = ds;
    list.columns = {{QStringLiteral("往来单位"), QStringLiteral("dwname"), 70},
                    {QStringLiteral("我方应收金额"), QStringLiteral("ysje"), 35, kAmount},
                    {QStringLiteral("我方应付金额"), QStringLiteral("yfje"), 35, kAmount},
                    {QStringLiteral("单位类型"), QStringLiteral("dwlx"), 30}};
    // Each closing cell gives its first column, counted from 0, and how many columns it spans; the
    // four cells cover the four columns above.
    list.closing = {{0, 1, QStringLiteral("合计")},
                    {1, 1, report::sumExpression(ds, QStringLiteral("ysje")), kAmount},
                    {2, 1, report::sumExpression(ds, QStringLiteral("yfje")), kAmount},
                    {3, 1, {}}};
    return common::printList(dm, report::listTemplate(list), ds, rows, {}, output);
}

common::PrintResult printPartyLedger(db::TF_DataModule& dm, const db::Dataset& rows, const QString& partyName,
                                     const QDate& from, const QDate& to, report::ReportOutput& output)
{
    const QString ds = QStringLiteral("Q_Cwbb2");
    report::ListLayout list;
    list.name = QStringLiteral("应收应付明细表");
    list.title = list.name;
    list.header = {{QStringLiteral("往来单位：[dwName]"), QStringLiteral("统计时间：[date1]至[date2]")}};
    list.dataset = ds;
    // The fields are aliases from partyLedgerQuery; its open amount wfje is not printed.
    list.columns = {{QStringLiteral("日期"), QStringLiteral("rq"), 22},
                    {QStringLiteral("单号"), QStringLiteral("djh"), 28},
                    {QStringLiteral("内容摘要"), QStringLiteral("zflx"), 22},
                    {QStringLiteral("应付金额"), QStringLiteral("yfje"), 22, kAmount},
                    {QStringLiteral("实付金额"), QStringLiteral("sfje"), 22, kAmount},
                    {QStringLiteral("经办人"), QStringLiteral("u_name"), 18},
                    {QStringLiteral("操作员"), QStringLiteral("a_name"), 18},
                    {QStringLiteral("备注"), QStringLiteral("dnote"), 30}};
    // One cell across all eight columns holds both totals, so its span has to change whenever a
    // column is added or removed.
    list.closing = {{0, 8,
                     QStringLiteral("应付合计：") + report::sumExpression(ds, QStringLiteral("yfje"))
                         + QStringLiteral("    实付合计：") + report::sumExpression(ds, QStringLiteral("sfje"))}};
    auto vars = dates(from, to);
    // Fills the [dwName] mark in the header, next to the two dates.
    vars.emplace_back(QStringLiteral("dwName"), partyName);
    return common::printList(dm, report::listTemplate(list), ds, rows, vars, output);
}

common::PrintResult printOperatingStatement(db::TF_DataModule& dm, const db::Dataset& rows, const QDate& from,
                                            const QDate& to, report::ReportOutput& output)
{
    const QString ds = QStringLiteral("Q_Cwbb3");
    report::ListLayout list;
    list.name = QStringLiteral("经营情况表");
    list.title = list.name;
    list.header = {{QStringLiteral("统计日期：[date1]至[date2]")}};
    list.dataset = ds;
    // Expects the rows of statementLinesQuery: ts_dj is the amount within the period and ts_zje
    // the one over all dates. There is no closing row, as the group totals are already lines of
    // the statement.
    list.columns = {{QStringLiteral("科目名称"), QStringLiteral("ts_note"), 80},
                    {QStringLiteral("发生金额"), QStringLiteral("ts_dj"), 45, kAmount},
                    {QStringLiteral("累计金额"), QStringLiteral("ts_zje"), 45, kAmount}};
    return common::printList(dm, report::listTemplate(list), ds, rows, dates(from, to), output);
}

common::PrintResult printBalanceSheet(db::TF_DataModule& dm, const db::Dataset& rows, const QDate& day,
                                      report::ReportOutput& output)
{
    const QString ds = QStringLiteral("Q_Cwbb5");
    report::ListLayout list;
    list.name = QStringLiteral("资产负债表");
    list.title = list.name;
    list.header = {{QStringLiteral("资产负债日：[date1]")}};
    list.dataset = ds;
    // Leaves out ts_dj, which balanceSheet fills with 0 on every line.
    list.columns = {{QStringLiteral("科目名称"), QStringLiteral("ts_note"), 100},
                    {QStringLiteral("期末金额"), QStringLiteral("ts_zje"), 60, kAmount}};
    return common::printList(dm, report::listTemplate(list), ds, rows, {{QStringLiteral("date1"), db::dateText(day)}},
                             output);
}

}  // namespace finance
