#pragma once
// A statistic as data: the columns its grid shows (with the rights that show them and the
// footer sums), the shared dataset its rows go into, and the template that prints them. The
// windows build their grids from it; the daily mail exports the same columns without one.
//
// The statements are composed from fixed pieces by `SqlBuilder`: only texts of this code
// become SQL, every value is bound.

#include "db/value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Dataset;
class TF_DataModule;
}
namespace common {
struct RunState;
}
namespace report {
struct ListLayout;
}

namespace statistics {

// What a column holds decides its format and whether the footer sums it.
enum class ColumnKind {
    Text,
    Quantity,   // quantity format, summed
    Balance,    // quantity format, not summed (a stock before or after a row)
    Amount,     // amount format, summed
    Price,      // amount format, not summed
    Percent,    // the plain number (margins, shares)
    Rate,       // four decimals always shown (commission rates)
};

// Which rights show a column (the rest are always shown). Not the document grids' rule
// (ui::ColumnShow with ui::ColumnRights): there a price follows the one price right of the
// document's kind, while a statistic puts purchase costs, sale prices and the profits between
// them in one grid, so each column names the right or rights it needs.
enum class Shown {
    Always,
    Cost,         // canSeeCostPrice
    Sale,         // canSeeSalePrice
    CostAndSale,  // profits and margins
    SaleTax,      // taxEnabled and canSeeSalePrice
    CostTax,      // taxEnabled and canSeeCostPrice (the purchase side)
    Tax,          // taxEnabled alone
    Discount,     // discountEnabled
};

struct Column {
    QString field;
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    Shown shown = Shown::Always;
    bool hidden = false;   // carried, never shown
};

// A caption above a group of a grid's columns.
struct Band {
    QString caption;
    QStringList fields;
};

struct Statistic {
    QString dataset;       // the data module's dataset ("Q_Sptj1")
    QList<Column> columns;
    QString countField;    // the footer's count stands under this column
    QString countLabel;    // "合计：", "品种合计：", "记录数：" ...
    QString templateName;  // "spxstjmxb.fr3"; empty when the page prints nothing
    QString printDataset;  // the name the template knows the rows by
    QList<Band> bands = {};   // none: the grid has no band row
    // A layout the window keeps, printed in place of a template file; the rows go under the
    // layout's dataset.
    std::shared_ptr<const report::ListLayout> layout = {};
    // Where the count's label stands when it has a column of its own ("合计数：" under "单号",
    // the count under "日期"); empty: the label goes before the count.
    QString countLabelField = {};
};

// The rights and settings that columns follow.
struct ColumnRights {
    bool cost = false;
    bool sale = false;
    bool tax = false;
    bool discount = false;
};
ColumnRights columnRights(const common::RunState& state);
bool isShown(const Column& column, const ColumnRights& rights);
// "打印" of the sales statistics needs both price rights.
inline bool maySalesPrint(const ColumnRights& r) { return r.cost && r.sale; }

struct Query {
    QString sql;
    db::Params params;
};

// Conditions joined by "and", each with its values in the order the text names them.
class SqlBuilder {
public:
    // Appends `text` (a fixed piece of this code) with its values.
    SqlBuilder& add(const QString& text, const db::Params& values = {});
    // " and <condition>" when the condition is given.
    SqlBuilder& where(const QString& condition, const db::Params& values = {});
    // The field starts with the text, literally (a class and its sub-classes); nothing when empty.
    SqlBuilder& startsWith(const QString& field, const QString& prefix);
    // One of the fields contains the key, literally; nothing when the key is empty.
    SqlBuilder& anyContains(const QStringList& fields, const QString& key);
    SqlBuilder& equals(const QString& field, const QString& value);   // nothing when the value is empty
    Query query() const { return {sql_, params_}; }

private:
    QString sql_;
    db::Params params_;
};

// "case when round(d, 8) = 0 then 0 else roundeven(n * 100 / d, 2) end": a percentage as the
// statistics show it, 0 on a zero divisor (compared after rounding, so a fully returned sale
// with a rounding rest is 0 too).
QString percentSql(const QString& numerator, const QString& divisor);
// The same in code, for figures computed outside a statement.
double percentOf(double numerator, double divisor);

// The date range as the sales side compares it: from "yyyy-MM-dd" through to "yyyy-MM-dd
// 23:59:59", on the ledger's date text.
void addSalesDates(SqlBuilder& b, const QString& field, const QDate& from, const QDate& to);
// The same range as a plain filter that no index walk takes up. A statistic's period is
// mostly a large part of the ledger, and one pass over it costs a fraction of a walk along
// an index that looks every row up on its own (the salesman index, by name and date, would
// otherwise serve the date range of every statement once the planner knows its spread).
void addSalesPeriod(SqlBuilder& b, const QString& field, const QDate& from, const QDate& to);

// The range as the purchase side compares it: purchase dates carry no time, so the to-date is
// the day itself.
void addPurchaseDates(SqlBuilder& b, const QString& field, const QDate& from, const QDate& to);

// Opens the statistic's statement into its dataset. When it fails the dataset shows its
// previous rows again and the error goes on to the caller.
void runStatistic(db::TF_DataModule& dm, const Statistic& statistic, const Query& query);

// A statistic's rows written as an .xls workbook, every column of the statistic whatever the
// rights, numbers as numbers: the rows of an open dataset, or of a statement opened into a
// dataset of its own (the daily mail's workbooks, made with no window).
void writeStatisticXls(const db::Dataset& rows, const Statistic& statistic, const QString& path);
void writeStatisticXls(db::TF_DataModule& dm, const Statistic& statistic, const Query& query, const QString& path);

// The print kind of a document number ("spxs" for XS, "xsth" for XT, "cgjh" for CJ, "cgth"
// for CT) among the prefixes a window views; empty when it views no such document.
QString documentPrintKind(const QString& number, const QStringList& prefixes);

// A combo's "all" item ("所有仓库", "所有单据", "所有员工", "所有地区", "所有类型") means no filter.
QString unlessAll(const QString& text);

}  // namespace statistics
