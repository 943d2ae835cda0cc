/*
 * Builds and runs the SQL for one storage's line table, with table and column names from `s_` and
 * row values bound as parameters. `table()` and `numberColumn()` quote the two names the
 * statements share. `money()` and `moneyValues()` are a pair: one reads the money columns into a
 * `LineMoney`, the other turns a `LineMoney` back into column values for `insert()` or `update()`.
 * No transaction is opened here, so a caller that must keep a read and a write together opens its
 * own, as `editCell` does. The data module and the storage are held by reference and must outlive
 * the repository.
 */
#include "common/documents/line_repository.h"

#include "common/documents/line_writer.h"

#include "db/data_module.h"

#include <QStringList>

namespace common::documents {

using db::identifier;

QString LineRepository::table() const
{
    return identifier(name(s_.lineTable));
}

QString LineRepository::numberColumn() const
{
    return identifier(name(s_.number));
}

LineMoney LineRepository::money(std::int64_t id) const
{
    const LineColumns& c = s_.line;
    QStringList cols;
    for (const char* col : {c.price, c.qty, c.baseQty, c.taxRate, c.taxPrice, c.discount, c.amount, c.taxAmount, c.total})
        cols << identifier(name(col));
    // An empty column name means the table has no such column. The moved quantity is then left out
    // of the select, since a blank name would break the column list, and `m.movedQty` keeps its
    // initial value.
    const bool moved = *c.movedQty != 0;
    if (moved)
        cols << identifier(name(c.movedQty));
    db::Dataset ds(QStringLiteral("line"), dm_.ADOConn);
    ds.setSql(QStringLiteral("select %1 from %2 where id=?").arg(cols.join(u','), table()), {db::Value(qint64(id))});
    ds.open();
    LineMoney m;
    if (ds.isEmpty())
        return m;
    // Fields are looked up by the plain name, while the select above uses the quoted one.
    auto num = [&](const char* col) { return ds.fieldByName(name(col)).asFloat(); };
    m.price = num(c.price);
    m.qty = num(c.qty);
    m.baseQty = num(c.baseQty);
    m.taxRate = num(c.taxRate);
    m.taxPrice = num(c.taxPrice);
    m.discount = num(c.discount);
    m.amount = num(c.amount);
    m.taxAmount = num(c.taxAmount);
    m.total = num(c.total);
    if (moved)
        m.movedQty = num(c.movedQty);
    return m;
}

ColumnValues LineRepository::moneyValues(const LineMoney& m) const
{
    // Amounts are kept to eight places, as the numeric(28,8) columns always kept them.
    auto v = [](double x) { return db::Value(storedFigure(x)); };
    const LineColumns& c = s_.line;
    ColumnValues values{
        {name(c.price), v(m.price)},         {name(c.qty), v(m.qty)},
        {name(c.baseQty), v(m.baseQty)},     {name(c.taxRate), v(m.taxRate)},
        {name(c.taxPrice), v(m.taxPrice)},   {name(c.discount), v(m.discount)},
        {name(c.amount), v(m.amount)},       {name(c.taxAmount), v(m.taxAmount)},
        {name(c.total), v(m.total)},
    };
    // The same test as in `money()`, so a shape without the column is never asked to store it.
    if (*c.movedQty != 0)
        values.emplace_back(name(c.movedQty), v(m.movedQty));
    return values;
}

QString LineRepository::text(std::int64_t id, const QString& column) const
{
    return dm_.getSqlValue(QStringLiteral("select %1 from %2 where id=?").arg(identifier(column), table()),
                           {db::Value(qint64(id))});
}

// Names, marks and parameters grow in step, so the nth `?` receives the nth value. `values` needs
// at least one column to form a valid statement. The id is read from the connection, so nothing
// else may insert between the two calls.
std::int64_t LineRepository::insert(const ColumnValues& values)
{
    QStringList cols;
    QStringList marks;
    db::Params params;
    for (const auto& [col, value] : values) {
        cols << identifier(col);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    dm_.execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(table(), cols.join(u','), marks.join(u',')),
                params);
    return dm_.ADOConn.lastInsertId();
}

void LineRepository::update(std::int64_t id, const ColumnValues& values)
{
    // An empty set list would not be valid SQL, and there is nothing to change.
    if (values.empty())
        return;
    QStringList sets;
    db::Params params;
    for (const auto& [col, value] : values) {
        sets << identifier(col) + QStringLiteral("=?");
        params.push_back(value);
    }
    // The id is bound last because its mark follows those of the set list.
    params.push_back(db::Value(qint64(id)));
    dm_.execSql(QStringLiteral("update %1 set %2 where id=?").arg(table(), sets.join(u',')), params);
}

void LineRepository::remove(std::int64_t id)
{
    dm_.execSql(QStringLiteral("delete from %1 where id=?").arg(table()), {db::Value(qint64(id))});
}

void LineRepository::removeOperatorLines(const QString& number, const QString& operatorName)
{
    dm_.execSql(QStringLiteral("delete from %1 where %2=? and a_name=?").arg(table(), numberColumn()),
                {number, operatorName});
}

int LineRepository::operatorLineCount(const QString& number, const QString& operatorName) const
{
    return dm_.getSqlValue(QStringLiteral("select count(*) from %1 where %2=? and a_name=?").arg(table(), numberColumn()),
                           {number, operatorName})
        .toInt();
}

// The optional conditions are gathered in `sameBarcode` and land after `g_sn=?`, so the barcode
// must be the fourth parameter. The gift condition binds nothing. When several lines match, the
// one with the lowest id is taken, and no match gives `nullopt`.
std::optional<std::int64_t> LineRepository::operatorLine(const QString& number, const QString& operatorName,
                                                         const QString& goods, const QString& barcode) const
{
    db::Params params{number, operatorName, goods};
    QString sameBarcode;
    if (*s_.line.barcode != 0) {
        sameBarcode = QStringLiteral(" and %1=?").arg(identifier(name(s_.line.barcode)));
        params.push_back(barcode);
    }
    // A gift line is free: a unit added to the goods is sold on a line of its own.
    if (const char* gift = s_.line.extra("gift"); *gift != 0)
        sameBarcode += QStringLiteral(" and coalesce(%1,'')=''").arg(identifier(name(gift)));
    const QString id = dm_.getSqlValue(
        QStringLiteral("select id from %1 where %2=? and a_name=? and g_sn=?%3 order by id limit 1")
            .arg(table(), numberColumn(), sameBarcode),
        params);
    if (id.isEmpty())
        return std::nullopt;
    return id.toLongLong();
}

// Selects a constant and stops at the first row: any text back means a line exists.
bool LineRepository::hasGoods(const QString& number, const QString& goods) const
{
    return !dm_.getSqlValue(QStringLiteral("select 1 from %1 where %2=? and g_sn=? limit 1").arg(table(), numberColumn()),
                            {number, goods})
                .isEmpty();
}

// The `coalesce` keeps lines whose product code is null, because null compared with `<>` is not
// true and would drop them. With lines of 100 and 20 and a pseudo product line of -5 this gives
// 120, where `allTotal()` gives 115.
double LineRepository::dueTotal(const QString& number) const
{
    return dm_.getSqlValue(QStringLiteral("select sum(%1) from %2 where %3=? and coalesce(g_sn,'')<>?")
                               .arg(identifier(name(s_.line.total)), table(), numberColumn()),
                           {number, name(kPseudoGoods)})
        .toDouble();
}

// SQLite's `total()` yields 0.0 when there are no rows, where `sum()` yields null.
double LineRepository::allTotal(const QString& number) const
{
    return dm_.getSqlValue(QStringLiteral("select total(%1) from %2 where %3=?")
                               .arg(identifier(name(s_.line.total)), table(), numberColumn()),
                           {number})
        .toDouble();
}

}  // namespace common::documents
