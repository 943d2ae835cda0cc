/*
 * Carries workbook rows into existing products in two steps, with scratch tables between them. A
 * check empties the operator's scratch rows, tests each sheet row and stages it with a mark and a
 * text, whether it passed or not, so that the preview queries can show it. An import then takes
 * the operator's rows marked "0", changes the product tables and empties the scratch rows again.
 * Units have their own check and import, while prices and shelves share one staging helper and one
 * update helper and differ in the test and the column. Each step runs in its own transaction.
 */
#include "masterdata/goods_template_imports.h"

#include "common/lookups.h"
#include "common/mapping_import.h"
#include "common/run_state.h"
#include "common/sheet_writer.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/schema/all_tables.h"
#include "db/workbook.h"
#include "masterdata/goods_names.h"
#include "masterdata/texts.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace masterdata {

using common::importKey;
using common::importKeys;

namespace {

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}


void writeCaptions(const QString& path, const QList<std::pair<QString, double>>& captions)
{
    QList<common::SheetColumn> columns;
    for (const auto& [caption, width] : captions)
        columns << common::SheetColumn{caption, {}, width};
    common::writeCaptionWorkbook(path, columns);
}

// The products the rows are checked against: name and base unit by code.
struct Product {
    QString name;
    QString unit;
};
// Keyed by importKey, so look-ups must pass their code through it too. Where several products
// share a code, the lowest id wins, because the rows come in id order and later ones are skipped;
// the preview and unit import queries pick the same product with min(id).
QHash<QString, Product> productsByCode(db::TF_DataModule& dm)
{
    QHash<QString, Product> products;
    db::Statement st(dm.ADOConn, QStringLiteral("select g_sn, g_name, dw_name from jxc_goods order by id"));
    while (st.step()) {
        const QString code = importKey(st.value(0).toText());
        if (!products.contains(code))
            products.insert(code, {st.value(1).toText(), st.value(2).toText()});
    }
    return products;
}


// A row may be shorter than the template, and a column beyond its end reads as empty text, so the
// checks treat a missing cell like a blank one.
QString cell(const QStringList& row, int column)
{
    return column < row.size() ? row[column] : QString();
}

// The scratch rows of the price and shelf checks.
db::RowInserts priceShelfRows(db::TF_DataModule& dm)
{
    // The order of these columns is the order in which stagePriceShelfRows adds its values: code,
    // note, value, reason text, mark, operator. The two must change together.
    return db::RowInserts(dm.ADOConn, QStringLiteral("jxc_tempspxf"),
                          {QStringLiteral("g_sn"), QStringLiteral("ts_note"), QStringLiteral("ts_dj"),
                           QStringLiteral("t_zp"), QStringLiteral("ghs_sn"), QStringLiteral("a_name")},
                          QStringLiteral("(?,?,?,?,?,?)"));
}

// Counts scratch rows, so two importable rows of one product count as two. The table name is
// spliced in and must be a literal.
int markedRows(db::TF_DataModule& dm, const QString& table, const QString& operatorName)
{
    return dm.getSqlValue(QStringLiteral("select count(*) from %1 where a_name=? and ghs_sn='0'").arg(table),
                          {operatorName})
        .toInt();
}

}  // namespace

void writeUnitsTemplate(const QString& path)
{
    writeCaptions(path, {{QStringLiteral("商品编号"), 14},
                         {QStringLiteral("商品名称"), 24},
                         {QStringLiteral("单位名称"), 10},
                         {QStringLiteral("转换系数"), 10},
                         {QStringLiteral("商品条码"), 18}});
}

void writePricesTemplate(const QString& path)
{
    writeCaptions(path, {{QStringLiteral("商品编号"), 14}, {QStringLiteral("商品名称"), 24}, {QStringLiteral("单价"), 10}});
}

void writeShelvesTemplate(const QString& path)
{
    writeCaptions(path,
                  {{QStringLiteral("商品编号"), 14}, {QStringLiteral("商品名称"), 24}, {QStringLiteral("库位名称"), 14}});
}

// ---- auxiliary units -------------------------------------------------------------------------

TemplateCheck checkUnitRows(db::TF_DataModule& dm, const QString& operatorName, const std::vector<QStringList>& rows)
{
    db::Transaction tx(dm.ADOConn);
    // Drops what an earlier check of this operator left, so a repeated check replaces the former
    // rows and the import cannot pick up stale ones.
    db::schema::clearOperatorTempRows(dm, operatorName);
    const QHash<QString, Product> products = productsByCode(dm);
    // A barcode counts as taken whether it is a product's main one, belongs to an auxiliary unit
    // or is an extra one; blank ones are left out.
    QSet<QString> barcodes = importKeys(dm, QStringLiteral(R"(
        select g_sptm from jxc_goods where g_sptm<>'' union select g_sptm from jxc_goodsdw where g_sptm<>''
        union select g_sptm from jxc_goodstm where g_sptm<>'')"));
    QSet<QString> units = importKeys(dm, QStringLiteral("select dw_name from jxc_dw"));
    db::RowInserts staged(dm.ADOConn, QStringLiteral("jxc_tempspxf2"),
                          {QStringLiteral("g_sn"), QStringLiteral("dw_name"), QStringLiteral("ts_sl"),
                           QStringLiteral("g_sptm"), QStringLiteral("ts_note"), QStringLiteral("ghs_sn"),
                           QStringLiteral("a_name")},
                          QStringLiteral("(?,?,?,?,?,?,?)"));
    TemplateCheck check;
    for (const QStringList& row : rows) {
        const QString code = cell(row, 0), name = cell(row, 1), unit = cell(row, 2), factorText = cell(row, 3),
                      barcode = cell(row, 4);
        const auto product = products.constFind(importKey(code));
        const bool found = product != products.constEnd();
        // An empty cell and an unreadable one both give no number, so the checks below look at
        // factorText as well to tell them apart. The 0 that factor then falls back to is never
        // judged, because those tests ask for number first.
        const std::optional<double> read = factorText.isEmpty() ? std::nullopt : common::cellNumber(factorText);
        const bool number = read.has_value();
        const double factor = read.value_or(0);
        // Every check runs; the last that fails is the row's text and mark.
        QString note = text(kRowImportable);
        QString mark = QStringLiteral("0");
        // Overwrites both note and mark, so the order of the checks decides what the user sees. A
        // row that names the product's base unit with factor 1 first gets kRowFactorZeroOrOne and
        // then ends with kRowUnitIsBase.
        const auto fails = [&](const char16_t* why, const char* m) {
            note = text(why);
            mark = QString::fromLatin1(m);
        };
        if (!found)
            fails(kRowGoodsMissing, "2");
        // Without a product the name is compared with empty text. The mark "1" keeps a row out of
        // the import just as "2" does, since only "0" is taken.
        if (name != (found ? product->name : QString()))
            fails(kRowNameMismatch, "1");
        if (factorText.isEmpty() || (number && (factor == 0 || factor == 1)))
            fails(kRowFactorZeroOrOne, "2");
        if (!factorText.isEmpty() && !number)
            fails(kRowFactorNotANumber, "2");
        else if (number && factor <= 0)
            fails(kRowFactorNegative, "2");
        if (!barcode.isEmpty() && barcodes.contains(importKey(barcode)))
            fails(kRowBarcodeTaken, "2");
        if (found && product->unit == unit)
            fails(kRowUnitIsBase, "2");
        if (unit.isEmpty())
            fails(kRowUnitRequired, "2");
        ++check.total;
        if (mark != u"0")
            ++check.failed;
        // The values follow the column list of staged above. A factor that is no number is stored
        // as an empty value, and the note tells the reason.
        staged.add({code, unit, number ? db::Value(db::roundTo(factor, 8)) : db::Value(), barcode, note, mark,
                    operatorName});
        // The key is built from the sanitised name because addUnitName stores it in that form.
        // Remembering it in units matters, as addUnitName does not look for an existing name: a
        // sheet with the same new unit on ten rows adds it once.
        const QString unitKey = importKey(common::safeText(unit));
        if (!unit.isEmpty() && !units.contains(unitKey)) {
            addUnitName(dm, unit);
            units.insert(unitKey);
        }
    }
    // Has to come before the commit, so that rows still held back are written inside this
    // transaction.
    staged.flush();
    tx.commit();
    return check;
}

// The left join keeps rows whose code matches no product, with empty product columns, so that they
// can be shown with their note. The min(id) subquery limits the match to one product, so a shared
// code does not list a scratch row twice.
QString unitsPreviewSql()
{
    return QStringLiteral(R"(
        select t.id, t.ghs_sn, t.g_sn, t.dw_name, t.ts_sl, t.g_sptm, t.ts_note, g.g_name, g.gg_name, g.color_name
        from jxc_tempspxf2 t left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.a_name=? order by t.id)");
}

void importUnitRows(db::TF_DataModule& dm, const QString& operatorName)
{
    db::Transaction tx(dm.ADOConn);
    // Ordered by id so that, of two rows for the same product and unit, the later one is handled
    // last and stands.
    db::Dataset& q = dm.openSelectQuery(
        QStringLiteral("select id, g_sn, dw_name from jxc_tempspxf2 where a_name=? and ghs_sn='0' order by id"),
        {operatorName});
    // The rows are copied out and the dataset closed before the loop starts changing tables, so
    // the loop does not depend on an open query.
    std::vector<std::pair<db::Value, std::pair<QString, QString>>> rows;
    for (int r = 0; r < q.recordCount(); ++r)
        rows.push_back({q.value(r, 0), {q.text(r, 1), q.text(r, 2)}});
    q.close();
    QStringList products;
    for (const auto& [id, unit] : rows) {
        // A later row of the same product and unit replaces an earlier one, as it replaces a
        // unit the product had.
        dm.execSql(QStringLiteral("delete from jxc_goodsdw where g_sn=? and dw_name=?"), {unit.first, unit.second});
        // Prices and costs are those of the product times the row's factor: a g_sj of 2.5 with a
        // ts_sl of 12 gives 30. A null price stays null. The barcode and the factor come from the
        // scratch row itself.
        dm.execSql(QStringLiteral(R"(
            insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj)
            select t.g_sn, t.dw_name, t.g_sptm, t.ts_sl, round(g.g_jj*t.ts_sl,8), round(g.g_sj*t.ts_sl,8),
                   round(g.g_sj1*t.ts_sl,8), round(g.g_sj2*t.ts_sl,8), round(g.g_sj3*t.ts_sl,8), round(g.g_sj4*t.ts_sl,8),
                   round(g.g_sj5*t.ts_sl,8), round(g.g_lsj*t.ts_sl,8), round(g.g_scjj*t.ts_sl,8), round(g.g_cbj*t.ts_sl,8),
                   round(g.g_pjjj*t.ts_sl,8)
            from jxc_tempspxf2 t join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
            where t.id=?)"),
                   {id});
        // Each product is noted once, so its second unit is worked out once, after all its rows
        // are in place.
        if (!products.contains(unit.first))
            products << unit.first;
    }
    for (const QString& product : std::as_const(products))
        common::updateGoodsSecondUnit(dm, product);
    // Inside the transaction, so the new units and the removal of their scratch rows are committed
    // together and a second import finds nothing to do.
    db::schema::clearOperatorTempRows(dm, operatorName);
    tx.commit();
}

// ---- prices and shelves ----------------------------------------------------------------------

QList<PriceColumn> priceColumns(const common::RunState& state)
{
    QList<PriceColumn> columns{{QStringLiteral("预设售价"), QStringLiteral("g_sj")},
                               {QStringLiteral("预设进价"), QStringLiteral("g_jj")}};
    if (state.gradeWholesalePrices) {
        const QString levels[] = {QStringLiteral("一级"), QStringLiteral("二级"), QStringLiteral("三级"),
                                  QStringLiteral("四级"), QStringLiteral("五级")};
        // Caption and column run in step: i = 0 gives "一级批发价" with g_sj1, and i = 4 gives "五级批发价"
        // with g_sj5. A column added here must also be in the list importPriceRows accepts.
        for (int i = 0; i < 5; ++i)
            columns << PriceColumn{levels[i] + QStringLiteral("批发价"), QStringLiteral("g_sj%1").arg(i + 1)};
    }
    if (state.retailPriceEnabled)
        columns << PriceColumn{QStringLiteral("零售价"), QStringLiteral("g_lsj")};
    return columns;
}

namespace {

// What a row of the price or shelf template is staged with: its ts_note, its ts_dj and why
// it cannot go (kRowImportable when it can).
struct PriceShelfRow {
    QString note;
    db::Value value;
    // Compared with kRowImportable by address and not by text, so a check must assign the shared
    // constant itself.
    const char16_t* reason;
};

// Checks every row against the products and stages it with its result, marked "0" when it
// can go and "2" when not, before anything is written.
TemplateCheck stagePriceShelfRows(db::TF_DataModule& dm, const QString& operatorName,
                                  const std::vector<QStringList>& rows,
                                  const std::function<PriceShelfRow(const QStringList& row)>& check)
{
    db::Transaction tx(dm.ADOConn);
    db::schema::clearOperatorTempRows(dm, operatorName);
    const QHash<QString, Product> products = productsByCode(dm);
    db::RowInserts staged = priceShelfRows(dm);
    TemplateCheck result;
    for (const QStringList& row : rows) {
        const QString code = cell(row, 0);
        // The caller's check runs first and a missing product then overrides its reason, so an
        // unknown code with an empty price is reported as a missing product.
        PriceShelfRow r = check(row);
        if (!products.contains(importKey(code)))
            r.reason = kRowGoodsMissing;
        const bool importable = r.reason == kRowImportable;
        ++result.total;
        if (!importable)
            ++result.failed;
        // Refused rows are staged as well, since the preview reads this table and shows why they
        // cannot go.
        staged.add({code, r.note, r.value, text(r.reason), importable ? QStringLiteral("0") : QStringLiteral("2"),
                    operatorName});
    }
    staged.flush();
    tx.commit();
    return result;
}

}  // namespace

TemplateCheck checkPriceRows(db::TF_DataModule& dm, const QString& operatorName, const std::vector<QStringList>& rows)
{
    return stagePriceShelfRows(dm, operatorName, rows, [](const QStringList& row) {
        const QString priceText = cell(row, 2);
        const std::optional<double> price = common::cellNumber(priceText);
        // The product name of the sheet is kept in ts_note for display only; unlike the unit
        // check, this one does not compare it with the stored name.
        PriceShelfRow r{cell(row, 1), price ? db::Value(db::roundTo(*price, 8)) : db::Value(), kRowImportable};
        // Empty text is tested before the number, so a blank cell is reported as required and not
        // as unreadable. A price of 0 passes, as only values below 0 are refused.
        if (priceText.isEmpty())
            r.reason = kRowPriceRequired;
        else if (!price)
            r.reason = kRowPriceNotANumber;
        else if (*price < 0)
            r.reason = kRowPriceNegative;
        return r;
    });
}

TemplateCheck checkShelfRows(db::TF_DataModule& dm, const QString& operatorName, const std::vector<QStringList>& rows)
{
    return stagePriceShelfRows(dm, operatorName, rows, [](const QStringList& row) {
        const QString shelf = cell(row, 2);
        // The shelf name travels in ts_note, the column importShelfRows copies into hj_name; ts_dj
        // stays empty.
        return PriceShelfRow{shelf, db::Value(), shelf.isEmpty() ? kRowShelfRequired : kRowImportable};
    });
}

QString pricesPreviewSql()
{
    // Serves both dialogs: ts_note holds the sheet's product name after a price check and the
    // shelf name after a shelf check, and t_zp holds the result text.
    return QStringLiteral(R"(
        select t.id, t.ghs_sn, t.g_sn, t.ts_note, t.ts_dj, t.t_zp, g.g_name, g.gg_name, g.dw_name
        from jxc_tempspxf t left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.a_name=? order by t.id)");
}

namespace {

// Sets a column of every product with a row marked "0" to that row's value (the last row of
// a product standing), then empties the scratch rows.
int setFromMarkedRows(db::TF_DataModule& dm, const QString& operatorName, const QString& column, const QString& value)
{
    db::Transaction tx(dm.ADOConn);
    // Has to be counted before the scratch rows are cleared below.
    const int done = markedRows(dm, QStringLiteral("jxc_tempspxf"), operatorName);
    // With importable rows of ids 5 and 8 for one product holding 10 and 12, the descending order
    // and the limit pick 12. The outer where clause is essential: without it, products not in the
    // sheet would have the column set to null. Products that share a code are all set. The
    // operator is bound twice, once for each subquery.
    dm.execSql(QStringLiteral(R"(
        update jxc_goods set %1=(select t.%2 from jxc_tempspxf t where t.a_name=? and t.ghs_sn='0'
                                 and t.g_sn=jxc_goods.g_sn order by t.id desc limit 1)
        where g_sn in (select g_sn from jxc_tempspxf where a_name=? and ghs_sn='0'))")
                   .arg(db::identifier(column), db::identifier(value)),
               {operatorName, operatorName});
    db::schema::clearOperatorTempRows(dm, operatorName);
    tx.commit();
    return done;
}

}  // namespace

int importPriceRows(db::TF_DataModule& dm, const QString& operatorName, const PriceColumn& column)
{
    // The column comes from the fixed list, never from what was typed or read.
    static const QStringList kColumns = {QStringLiteral("g_sj"),  QStringLiteral("g_jj"),  QStringLiteral("g_sj1"),
                                         QStringLiteral("g_sj2"), QStringLiteral("g_sj3"), QStringLiteral("g_sj4"),
                                         QStringLiteral("g_sj5"), QStringLiteral("g_lsj")};
    // The name becomes part of the update statement, so anything outside the list is turned away
    // with 0, before a transaction starts and with the scratch rows left as they are.
    if (!kColumns.contains(column.column))
        return 0;
    return setFromMarkedRows(dm, operatorName, column.column, QStringLiteral("ts_dj"));
}

int importShelfRows(db::TF_DataModule& dm, const QString& operatorName)
{
    return setFromMarkedRows(dm, operatorName, QStringLiteral("hj_name"), QStringLiteral("ts_note"));
}

}  // namespace masterdata
