/*
 * Builds the statements of statistics, runs them and writes their rows to workbooks. SqlBuilder
 * appends each piece of text together with its values, so the n-th ? of the finished Query meets
 * the n-th value; pieces must therefore be added in the order in which the statement reads. The
 * Query then goes to runStatistic, which fills the data module's shared dataset, or to
 * writeStatisticXls, which fills one of its own. Column rights decide through isShown what is
 * displayed, and the workbook functions do not consult them.
 */
#include "common/statistics/statistic.h"

#include "common/run_state.h"
#include "common/sheet_writer.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/round_even.h"
#include "db/search.h"

namespace statistics {

namespace {

bool numeric(ColumnKind kind)
{
    return kind != ColumnKind::Text;
}

// Holds the dataset by reference, so the dataset must outlive the sheet. Field indexes are looked
// up once in the constructor; fields_ and columns_ run in parallel and share the column number.
class StatisticSheet : public common::SheetSource {
public:
    StatisticSheet(const db::Dataset& rows, const Statistic& statistic) : rows_(rows), columns_(statistic.columns)
    {
        for (const Column& c : columns_)
            fields_ << rows.fieldIndex(c.field);
    }
    QList<common::SheetColumn> columns() const override
    {
        QList<common::SheetColumn> out;
        for (const Column& c : columns_) {
            // Price and Amount get two decimals. Percent and Rate take the numeric width but no
            // format, so their digits are not cut in the sheet.
            const bool money = c.kind == ColumnKind::Amount || c.kind == ColumnKind::Price;
            out.push_back({c.caption, money ? QStringLiteral("0.00") : QString(), numeric(c.kind) ? 12.0 : 16.0});
        }
        return out;
    }
    int rowCount() const override { return rows_.recordCount(); }
    common::SheetCell cell(int row, int column) const override
    {
        const int f = fields_[column];
        // A null stays an empty cell; without this test a numeric column would show it as 0.
        if (f < 0 || rows_.value(row, f).isNull())
            return {};
        const QString text = rows_.text(row, f);
        if (numeric(columns_[column].kind))
            return common::SheetCell::ofNumber(text.toDouble());
        return common::SheetCell::ofDateText(text);
    }

private:
    const db::Dataset& rows_;
    QList<Column> columns_;
    QList<int> fields_;
};

}  // namespace

ColumnRights columnRights(const common::RunState& state)
{
    // The four flags are filled by position: cost, sale, tax, discount. All are bool, so a changed
    // member order in ColumnRights would swap rights without a compile error.
    return {state.canSeeCostPrice, state.canSeeSalePrice, state.taxEnabled, state.discountEnabled};
}

bool isShown(const Column& column, const ColumnRights& r)
{
    // Hidden outranks every right, Shown::Always included.
    if (column.hidden)
        return false;
    switch (column.shown) {
    case Shown::Always: return true;
    case Shown::Cost: return r.cost;
    case Shown::Sale: return r.sale;
    case Shown::CostAndSale: return r.cost && r.sale;
    case Shown::SaleTax: return r.tax && r.sale;
    case Shown::CostTax: return r.tax && r.cost;
    case Shown::Tax: return r.tax;
    case Shown::Discount: return r.discount;
    }
    return true;
}

SqlBuilder& SqlBuilder::add(const QString& text, const db::Params& values)
{
    sql_ += text;
    params_.insert(params_.end(), values.begin(), values.end());
    return *this;
}

SqlBuilder& SqlBuilder::where(const QString& condition, const db::Params& values)
{
    // The leading "and" means the text added before must already end in a condition. A condition
    // containing "or" needs its own parentheses, because "and" binds tighter.
    return add(QStringLiteral(" and ") + condition, values);
}

SqlBuilder& SqlBuilder::startsWith(const QString& field, const QString& prefix)
{
    if (prefix.isEmpty())
        return *this;
    db::Params values;
    const QString condition = db::fieldStartsWith(field, prefix, values);
    return where(condition, values);
}

SqlBuilder& SqlBuilder::anyContains(const QStringList& fields, const QString& typed)
{
    // Stored names went through the same normalising, so a key like "5ml/支" finds them.
    const QString key = db::searchKey(common::safeTextKeepSigns(typed.trimmed()));
    // Tested after the normalising, since typed text such as "^" loses its last character there.
    if (key.isEmpty())
        return *this;
    db::Params values;
    const QString condition = db::anyFieldContains(fields, key, values);
    return where(condition, values);
}

SqlBuilder& SqlBuilder::equals(const QString& field, const QString& value)
{
    if (value.isEmpty())
        return *this;
    return where(field + QStringLiteral("=?"), {value});
}

QString percentSql(const QString& numerator, const QString& divisor)
{
    // The divisor's text stands twice, before and after the numerator. If the texts hold ? marks,
    // the values must be bound as divisor, numerator, divisor.
    return QStringLiteral("case when round(%2, 8)=0 then 0 else roundeven((%1)*100/(%2), 2) end").arg(numerator, divisor);
}

double percentOf(double numerator, double divisor)
{
    // A divisor of 0.000000001 rounds to 0 at eight places and gives 0; numerator 1 with divisor 3
    // gives 33.33.
    if (db::roundTo(divisor, 8) == 0)
        return 0;
    return db::roundHalfEven(numerator * 100 / divisor, 2);
}

void addSalesPeriod(SqlBuilder& b, const QString& field, const QDate& from, const QDate& to)
{
    // Wrapped in coalesce the column is out of reach of the indexes, on both engines, and
    // compares as it is (a missing date as "", which the from-date leaves out anyway): an
    // index by salesman and date walks a whole ledger's dates at several times a pass's cost.
    addSalesDates(b, QStringLiteral("coalesce(") + field + QStringLiteral(", '')"), from, to);
}

void addSalesDates(SqlBuilder& b, const QString& field, const QDate& from, const QDate& to)
{
    b.where(field + QStringLiteral(">=?"), {from.toString(QStringLiteral("yyyy-MM-dd"))});
    // The comparison is on text: a last-day entry with the time 14:20:00 sorts after the bare day,
    // so the limit carries the day's last second.
    b.where(field + QStringLiteral("<=?"), {to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")});
}

void addPurchaseDates(SqlBuilder& b, const QString& field, const QDate& from, const QDate& to)
{
    b.where(field + QStringLiteral(">=?"), {from.toString(QStringLiteral("yyyy-MM-dd"))});
    b.where(field + QStringLiteral("<=?"), {to.toString(QStringLiteral("yyyy-MM-dd"))});
}

void runStatistic(db::TF_DataModule& dm, const Statistic& statistic, const Query& query)
{
    db::Dataset& rows = dm.query(statistic.dataset);
    // Copied before openQuery puts the new statement into the same dataset.
    const QString previousSql = rows.sql();
    const db::Params previousParams = rows.params();
    const bool wasOpen = rows.active();
    try {
        dm.openQuery(rows, query.sql, query.params);
    } catch (...) {
        // The grid keeps what it showed: the previous statement read again.
        if (wasOpen) {
            // A second failure is swallowed, so that the rethrow below still passes on the first
            // error, the one that explains what went wrong.
            try {
                dm.openQuery(rows, previousSql, previousParams);
            } catch (...) {
            }
        }
        throw;
    }
}

QString documentPrintKind(const QString& number, const QStringList& prefixes)
{
    // The number's letters are upper-cased but the list is compared as it is, so `prefixes` must
    // hold upper-case entries.
    const QString prefix = number.left(2).toUpper();
    if (!prefixes.contains(prefix))
        return {};
    if (prefix == u"XS")
        return QStringLiteral("spxs");
    if (prefix == u"XT")
        return QStringLiteral("xsth");
    if (prefix == u"CJ")
        return QStringLiteral("cgjh");
    if (prefix == u"CT")
        return QStringLiteral("cgth");
    return {};
}

QString unlessAll(const QString& text)
{
    static const QStringList kAll = {QStringLiteral("所有仓库"), QStringLiteral("所有单据"), QStringLiteral("所有员工"),
                                     QStringLiteral("所有业务员"), QStringLiteral("所有地区"), QStringLiteral("所有类型")};
    // The empty result fits equals and startsWith, which add no condition for an empty value.
    return kAll.contains(text) ? QString() : text;
}

void writeStatisticXls(const db::Dataset& rows, const Statistic& statistic, const QString& path)
{
    common::writeXls(path, StatisticSheet(rows, statistic));
}

void writeStatisticXls(db::TF_DataModule& dm, const Statistic& statistic, const Query& query, const QString& path)
{
    // A local dataset keeps the shared one of the same name, and a grid showing it, untouched.
    db::Dataset rows(statistic.dataset, dm.ADOConn);
    rows.setSql(query.sql, query.params);
    rows.open();
    writeStatisticXls(rows, statistic, path);
}

}  // namespace statistics
