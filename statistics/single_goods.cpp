/*
 * Works out the sales of one goods for a year, a month and a day, and its sold quantity over time,
 * and opens the results in datasets for a table and two charts. For the table, document lines are
 * summed in three scopes, shares, cost and profit are derived in memory, and the figures are
 * written as numbered rows under the operator's name and read back by number. The charts skip the
 * scratch table and group ledger rows directly. The stock flow summary uses the same scratch table
 * jxc_tempspxf, so each build first deletes the operator's rows from it.
 */
#include "statistics/single_goods.h"

#include "common/statistics/statistic.h"
#include "db/data_module.h"

#include <array>

namespace statistics {

namespace {

// Year, month and day figures of one analysis item.
struct Figures {
    double year = 0, month = 0, day = 0;
};

// The periods as text prefixes of one date, such as 2024, 2024-03 and 2024-03-05; scopeSums relies
// on month and day lying inside the year.
struct Periods {
    QString year, month, day;
};

// Sold quantity and amount of a scope (all goods, a class, one goods) per period: sale lines
// minus return lines of every document dated in the period.
std::pair<Figures, Figures> scopeSums(db::TF_DataModule& dm, const Periods& p, const QString& classCode,
                                      const QString& goodsNo)
{
    // Runs one query over one kind of document and returns six numbers: quantity for year, month
    // and day at 0 to 2, then amount for the same periods at 3 to 5.
    const auto side = [&](const char* lines, const char* header, const char* dateField, const char* qtyField,
                          const char* amountField) {
        const QString date = QStringLiteral("h.") + QLatin1String(dateField);
        // Each sum compares the front of the date with a period of equal length: for 2024-03-05
        // the first 4 characters must be 2024, the first 7 2024-03 and the first 10 the whole
        // date. The coalesce gives 0 where no row matches and the sum would be null.
        const QString sums = QStringLiteral(
            "coalesce(sum(case when substr(%1, 1, %2)=? then l.%3 else 0 end), 0)");
        SqlBuilder b;
        QStringList columns;
        db::Params values;
        // Columns and values must grow in the same loop, because the placeholders are filled by
        // position; the year of the where clause follows as the seventh value.
        for (const char* field : {qtyField, amountField}) {
            for (const auto& [length, period] : {std::pair{4, p.year}, std::pair{7, p.month}, std::pair{10, p.day}}) {
                columns << sums.arg(date).arg(length).arg(QLatin1String(field));
                values.push_back(period);
            }
        }
        // Month and day belong to this year, so reading only its rows loses nothing for the
        // shorter periods.
        values.push_back(p.year);
        b.add(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                  QLatin1String(lines) + QStringLiteral(" l join ") + QLatin1String(header) +
                  QStringLiteral(" h on l.gl_djh=h.gl_djh join jxc_goods g on l.g_sn=g.g_sn where substr(") + date +
                  QStringLiteral(", 1, 4)=?"),
              values);
        // An empty class or goods code is how the caller asks for a scope without that limit.
        b.startsWith(QStringLiteral("g.gc_sn"), classCode);
        b.equals(QStringLiteral("l.g_sn"), goodsNo);
        const Query built = b.query();
        db::Dataset& rows = dm.openSelectQuery(built.sql, built.params);
        std::array<double, 6> v{};
        for (int i = 0; i < 6; ++i)
            v[size_t(i)] = rows.isEmpty() ? 0 : rows.value(0, i).toDouble();
        rows.close();
        return v;
    };
    const auto sold = side("jxc_lsxssp", "jxc_lsxsd", "ls_xsrq", "ls_sl", "ls_zje");
    const auto back = side("jxc_xsthsp", "jxc_xsthd", "th_xsrq", "th_sl", "th_zje");
    // `at` is the position of the year figure, 0 for quantity and 3 for amount. Rounding to 8
    // decimals drops the residue that subtracting doubles leaves, and a period with more returned
    // than sold comes out negative.
    const auto net = [&](int at) {
        return Figures{db::roundTo(sold[size_t(at)] - back[size_t(at)], 8), db::roundTo(sold[size_t(at) + 1] - back[size_t(at) + 1], 8),
                       db::roundTo(sold[size_t(at) + 2] - back[size_t(at) + 2], 8)};
    };
    return {net(0), net(3)};
}

// Sets each period of x against the same period of y, so the part goes first and the whole second:
// a profit of 30 on an amount of 120 is a margin of 25.
Figures share(const Figures& x, const Figures& y)
{
    return {percentOf(x.year, y.year), percentOf(x.month, y.month), percentOf(x.day, y.day)};
}

}  // namespace

void clearSingleGoodsAnalysis(db::TF_DataModule& dm, const QString& operatorName)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
    dm.execSql(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {operatorName});
    tx.commit();
}

// The order matters: the old rows go first, then the scope sums are taken, then cost and profit
// are derived from them, and only then are the rows written and read.
void buildSingleGoodsAnalysis(db::TF_DataModule& dm, const QString& operatorName, const QString& goodsNo,
                              const QDate& today)
{
    const Periods periods{today.toString(QStringLiteral("yyyy")), today.toString(QStringLiteral("yyyy-MM")),
                          today.toString(QStringLiteral("yyyy-MM-dd"))};
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
    dm.execSql(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {operatorName});
    const QString classCode = dm.getSqlValue(QStringLiteral("select gc_sn from jxc_goods where g_sn=?"), {goodsNo});
    // One cost, from the stock row with the lowest id, is applied to all three periods. Without
    // such a row the cost is 0 and the profit equals the amount.
    const QString costText =
        dm.getSqlValue(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? order by id limit 1"), {goodsNo});
    const double cost = costText.isEmpty() ? 0 : costText.toDouble();

    const auto [allQty, allAmount] = scopeSums(dm, periods, QString(), QString());
    // A goods without a class counts its class as every goods, as a prefix of nothing would.
    const auto [classQty, classAmount] = scopeSums(dm, periods, classCode, QString());
    const auto [qty, amount] = scopeSums(dm, periods, QString(), goodsNo);
    // With a cost of 6, a month that sold 5 for 50 costs 30 and earns 20.
    const Figures costOfSales{db::roundTo(qty.year * cost, 8), db::roundTo(qty.month * cost, 8),
                              db::roundTo(qty.day * cost, 8)};
    const Figures profit{db::roundTo(amount.year - costOfSales.year, 8), db::roundTo(amount.month - costOfSales.month, 8),
                         db::roundTo(amount.day - costOfSales.day, 8)};

    // The number decides the place in the table, not the position here: item 13 is listed before
    // 11 and 12 but is read after them. Items 1 to 4 are the bases of the shares and stay out of
    // the table.
    const std::pair<int, std::pair<const char16_t*, Figures>> items[] = {
        {1, {u"全部数量", allQty}},
        {2, {u"全部金额", allAmount}},
        {3, {u"本类数量", classQty}},
        {4, {u"本类金额", classAmount}},
        {5, {u"销售数量", qty}},
        {6, {u"销售金额(元)", amount}},
        {7, {u"销售量占全部商品的百分比(%)", share(qty, allQty)}},
        {8, {u"销售额占全部商品的百分比(%)", share(amount, allAmount)}},
        {9, {u"销售量占本类商品的百分比(%)", share(qty, classQty)}},
        {10, {u"销售额占本类商品的百分比(%)", share(amount, classAmount)}},
        {13, {u"销售成本(元)", costOfSales}},
        {11, {u"销售毛利(元)", profit}},
        {12, {u"销售毛利率(%)", share(profit, amount)}},
    };
    for (const auto& [number, item] : items) {
        const auto& [label, f] = item;
        // The columns ts_dj, ts_sl and ts_zje carry the year, month and day figures here, whatever
        // the item measures.
        dm.execSql(QStringLiteral("insert into jxc_tempspxf (ts_dzl, ts_note, ts_dj, ts_sl, ts_zje, a_name) "
                                  "values (?, ?, ?, ?, ?, ?)"),
                   {number, QString::fromUtf16(label), f.year, f.month, f.day, operatorName});
    }
    dm.openQuery(dm.query(u"Q_Tjfx"),
                 QStringLiteral("select ts_dzl, ts_note, ts_dj, ts_sl, ts_zje from jxc_tempspxf "
                                "where a_name=? and ts_dzl>4 order by ts_dzl"),
                 {operatorName});
    tx.commit();
}

// Sums gl_sl over sales and returns. The ledger keeps returns with a negative quantity, so the
// plain sum is net: 5 sold and 2 returned on a date give 3. A date without rows gives no point.
void openDailySales(db::TF_DataModule& dm, const QString& goodsNo, const QDate& from, const QDate& to)
{
    SqlBuilder b;
    b.add(QStringLiteral("select gl_kdrq, sum(gl_sl) as sl from jxc_goodslist a "
                         "where (a.gl_flag='xs' or a.gl_flag='xt') and a.g_sn=?"),
          {goodsNo});
    // The date limits must be added before the grouping, since the builder puts the text together
    // in the order of the calls.
    addSalesDates(b, QStringLiteral("a.gl_kdrq"), from, to);
    b.add(QStringLiteral(" group by gl_kdrq order by gl_kdrq"));
    const Query q = b.query();
    dm.openQuery(dm.query(u"Q_ChartDpfx1"), q.sql, q.params);
}

// The leading 0 also keeps months in order when compared as text: 2023-09 sorts before 2023-10,
// while 2023-9 would sort after it.
QString monthText(int year, int month)
{
    return QString::number(year) + u'-' + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

void openMonthlySales(db::TF_DataModule& dm, const QString& goodsNo, int fromYear, int fromMonth, int toYear,
                      int toMonth)
{
    // Both end months are included. The bounds have the same form as the first 7 characters of the
    // date, so a text comparison selects the range.
    dm.openQuery(dm.query(u"Q_ChartDpfx2"),
                 QStringLiteral("select substr(gl_kdrq, 1, 7) as kdrq, sum(gl_sl) as sl from jxc_goodslist "
                                "where (gl_flag='xs' or gl_flag='xt') and g_sn=? and substr(gl_kdrq, 1, 7)>=? "
                                "and substr(gl_kdrq, 1, 7)<=? group by substr(gl_kdrq, 1, 7) "
                                "order by substr(gl_kdrq, 1, 7)"),
                 {goodsNo, monthText(fromYear, fromMonth), monthText(toYear, toMonth)});
}

}  // namespace statistics
