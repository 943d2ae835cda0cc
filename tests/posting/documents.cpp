/*
 * Writes trading documents directly into the database as pending, has the posting code approve
 * them, and reads the resulting ledgers back as plain text. The kind of a document picks a row of
 * table and column names, from which write() builds its inserts; approve() uses the same kind to
 * choose the posting function. Both work on the object's one database, and the settings in its
 * state go into every approval, so a test changes them before approving. The readers all go
 * through rows(), which makes each record one string that a test can compare whole.
 */
#include "tests/posting/documents.h"

#include "posting/documents.h"

namespace posting_tests {

namespace {

// The names in which the four kinds differ. Column names are put together from a prefix and a
// common ending, such as "ls_" and "sl".
struct KindTables {
    const char* header;
    const char* lines;
    const char* number;
    const char* p;          // header column prefix
    const char* date;
    const char* party;
    const char* lp;         // line column prefix
    int sign;               // returns store their header amounts negative
    bool salesSide;         // lines carry cost, retail price and unit factor
};

// Kept in the order of the enum Kind, because tablesOf() uses the enum value as index:
// CustomerReturn is 2 and finds jxc_xsthd. A new kind needs its row at the matching position. Both
// returns use the prefix th_, but their date and party columns differ.
constexpr KindTables kKinds[] = {
    {"jxc_jhd", "jxc_jhsp", "j_sn", "j_", "j_jhrq", "ghs_sn", "jh_", 1, false},
    {"jxc_lsxsd", "jxc_lsxssp", "gl_djh", "ls_", "ls_xsrq", "kh_sn", "ls_", 1, true},
    {"jxc_xsthd", "jxc_xsthsp", "gl_djh", "th_", "th_xsrq", "kh_sn", "th_", -1, true},
    {"jxc_thd", "jxc_thsp", "gl_djh", "th_", "th_thrq", "ghs_sn", "th_", -1, false},
};

const KindTables& tablesOf(Kind k)
{
    return kKinds[static_cast<int>(k)];
}

using Columns = std::vector<std::pair<QString, db::Value>>;

// Name, mark and value are added in the same pass, so the nth mark belongs to the nth value.
// Values are bound; table and column names become part of the statement and must come from the
// code.
void insert(db::TF_DataModule& dm, const char* table, const Columns& columns)
{
    QStringList names, marks;
    db::Params values;
    for (const auto& [name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    dm.execSql(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(QLatin1String(table), names.join(u','), marks.join(u',')),
               values);
}

QString col(const char* prefix, const char* name)
{
    return QLatin1String(prefix) + QLatin1String(name);
}

}  // namespace

// Quantities, prices and counters of both products start at 0, so later figures come from postings
// alone. The operator set here is the one expected as checker of approved documents.
Books::Books()
{
    state.curOperatorName = QStringLiteral("admin");
    const char* products[][2] = {{"10000001", "一次性导管"}, {"10000002", "医用口罩"}};
    for (const auto& p : products) {
        dm().execSql(QStringLiteral(R"(
            insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_jj, g_kc, g_cgpl, g_xspl, gg_name)
            values (?, ?, 'YYSP', '支', 0, 0, 0, 0, 0, '标准'))"),
                     {p[0], p[1]});
    }
}

// Saves lines first and the header last, since the header needs the total of the lines. Nothing is
// posted here.
void Books::write(const Doc& d)
{
    const KindTables& k = tablesOf(d.kind);
    double due = 0;
    for (const Line& l : d.lines) {
        // A pseudo-product line has neither quantity nor price and gives its amount directly. With
        // 2 x 5 on one line and -1 on such a line, the document is due 9.
        const double amount = l.amount.value_or(l.qty * l.price);
        due += amount;
        // The quantity is stored twice, in the line's unit and in base units: 1 box with factor 12
        // gives 1 and 12. As there is no tax, the prices and amounts with and without tax are
        // equal.
        Columns line{{QString::fromLatin1(k.number), d.number},
                     {QStringLiteral("g_sn"), l.product},
                     {col(k.lp, "sl"), l.qty},
                     {col(k.lp, "zsl"), l.qty * l.factor},
                     {col(k.lp, "dj"), l.price},
                     {col(k.lp, "je"), amount},
                     {col(k.lp, "zje"), amount},
                     {col(k.lp, "taxdj"), l.price},
                     {col(k.lp, "tax"), 0},
                     {col(k.lp, "taxje"), 0},
                     {col(k.lp, "dzl"), 1},
                     {QStringLiteral("a_name"), QStringLiteral("admin")},
                     {QStringLiteral("t_ph"), l.batch},
                     {QStringLiteral("t_yxq"), QStringLiteral("2025-12-31")},
                     {QStringLiteral("t_scrq"), QString()},
                     {QStringLiteral("t_mjph"), QString()},
                     {QStringLiteral("dw_name"), QStringLiteral("支")}};
        // Cost and quantity are both in the line's unit, so the total cost needs no factor: 5 at a
        // cost of 6 gives 30. Purchase lines get none of these columns.
        if (k.salesSide) {
            line.push_back({col(k.lp, "cbj"), l.cost});
            line.push_back({col(k.lp, "zcb"), l.cost * l.qty});
            line.push_back({col(k.lp, "lsj"), l.price});
            line.push_back({QStringLiteral("g_zhxs"), l.factor});
        }
        if (d.kind == Kind::Sale) {
            line.push_back({QStringLiteral("t_zp"), l.gift});
            line.push_back({QStringLiteral("g_tmbz"), QString()});
        }
        insert(dm(), k.lines, line);
    }
    // Only the header amounts take the sign. A return of 3 at 12 with 36 paid is saved as -36 and
    // -36, while its line keeps the positive 3 and 36. Status 0 makes the document pending.
    Columns header{{QString::fromLatin1(k.number), d.number},
                   {QString::fromLatin1(k.party), d.party},
                   {QStringLiteral("ck_sn"), d.warehouse},
                   {QString::fromLatin1(k.date), d.date},
                   {col(k.p, "yfje"), k.sign * due},
                   {col(k.p, "sfje"), k.sign * d.paid},
                   {QStringLiteral("u_sn"), d.handler},
                   {col(k.p, "note"), QStringLiteral("测试")},
                   {QStringLiteral("a_name"), QStringLiteral("admin")},
                   {col(k.p, "status"), 0},
                   {col(k.p, "jsfs"), d.mode},
                   {col(k.p, "kmmc"), QStringLiteral("现金")},
                   {col(k.p, "fpje"), 0},
                   {col(k.p, "fpno"), QString()}};
    insert(dm(), k.header, header);
}

bool Books::approve(const Doc& d)
{
    write(d);
    return approve(d.kind, d.number);
}

bool Books::approve(Kind kind, const QString& number, db::TF_DataModule* on)
{
    // Another data module can be passed so that two connections approve the same document; the
    // settings are shared either way.
    db::TF_DataModule& target = on ? *on : dm();
    switch (kind) {
    case Kind::Receipt:
        return posting::approvePurchaseReceipt(target, state, number);
    case Kind::Sale:
        return posting::approveSale(target, state, number);
    case Kind::CustomerReturn:
        return posting::approveCustomerReturn(target, state, number);
    case Kind::PurchaseReturn:
        return posting::approvePurchaseReturn(target, state, number);
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new kind is not handled.
    return false;
}

// An empty value still takes its place, so it shows as two blanks in a row or as a blank at the
// end.
QStringList Books::rows(const QString& sql, const db::Params& params)
{
    db::Dataset& q = dm().openSelectQuery(sql, params);
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            cells << q.text(r, c);
        out << cells.join(u' ');
    }
    q.close();
    return out;
}

QStringList Books::ledger(const QString& number)
{
    return rows(QStringLiteral("select gl_flag, gl_sl, gl_dj, gl_je, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist "
                               "where gl_djh=? order by id"),
                {number});
}

// Gives an empty string when the product has no row in the warehouse. Several rows would be joined
// by a bar, so a duplicate shows up in the comparison.
QString Books::stock(const QString& product, const QString& warehouse)
{
    return rows(QStringLiteral("select kc_sl, kc_zsl, kc_xssl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"),
                {product, warehouse})
        .join(u'|');
}

QStringList Books::batches(const QString& product)
{
    // Covers all warehouses and lists the batches in order of creation, not by number.
    return rows(QStringLiteral("select t_ph, t_sl from jxc_tkc where g_sn=? order by id"), {product});
}

QString Books::goods(const QString& product)
{
    return rows(QStringLiteral("select g_kc, g_pjjj, g_scjj, g_cgpl, g_xspl, ghs_sn from jxc_goods where g_sn=?"),
                {product})
        .join(u'|');
}

QStringList Books::party(const QString& kind)
{
    // Sorted by date and then id, the order in which the running balances build on each other.
    return rows(QStringLiteral("select k_djlx, k_yfje, k_sfje, k_ljje from jxc_ysyfk where k_type=? "
                               "order by k_rq, id"),
                {kind});
}

QStringList Books::cash()
{
    // Keeps to rows with a document number, in the order of the journal's running balance.
    return rows(QStringLiteral("select xj_dlx, xj_je, xj_ljje from jxc_xjyh where gl_djh<>'' order by xj_rq, id"));
}

}  // namespace posting_tests
