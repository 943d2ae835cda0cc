/*
 * Brings workbook rows into a document in two steps, with the operator's scratch rows between
 * them. Reading picks the cells by position; staging checks each row and stores it with its mark,
 * a note and the goods' own data. The import then copies the rows marked 0 or 1 into the kind's
 * line table by one statement built from its column names. Nothing but the scratch table links the
 * two steps, so both must run under the same operator name, and staging again replaces what was
 * there.
 */
#include "common/documents/line_import.h"

#include "common/documents/doc_numbering.h"
#include "common/mapping_import.h"
#include "common/run_state.h"
#include "common/sheet_writer.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/schema/all_tables.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace common::documents {

namespace {

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// The staged rows, their preview and the statement that writes them read these.
constexpr char kScratchTable[] = "jxc_tempspxf2";

struct CheckText {
    const char16_t* note;
    int mark;
};
// A new RowCheck needs a case here and one in fails: without the latter it cannot fail, and
// without the former its failure would read as importable.
CheckText checkText(const LineImportShape& shape, RowCheck check)
{
    switch (check) {
    case RowCheck::NameDiffers: return {kRowNameDiffers, 1};
    case RowCheck::NoGoods: return {kRowNoGoods, 2};
    case RowCheck::QtyEmpty: return {kRowQtyEmpty, 2};
    case RowCheck::QtyNotNumber: return {shape.qtyNotNumber, 2};
    case RowCheck::QtyNotPositive: return {kRowQtyNotPositive, 2};
    case RowCheck::PriceEmpty: return {kRowPriceEmpty, 2};
    case RowCheck::PriceNotNumber: return {shape.priceNotNumber, 2};
    case RowCheck::PriceNegative: return {kRowPriceNegative, 2};
    case RowCheck::PriceNotPositive: return {kRowPriceNotPositive, 2};
    case RowCheck::DateEmpty: return {kRowDateEmpty, 2};
    case RowCheck::DateInvalid: return {kRowDateInvalid, 2};
    }
    return {kRowImportable, 0};
}

// A production date as it is stored: the workbook's "/" written as "-".
QString storedDate(const QString& date)
{
    // Only the separator changes; nothing is padded or reordered. DateInvalid tests this same
    // text, so what passes the check is what gets staged.
    QString d = date;
    return d.replace(u'/', u'-');
}

// The checks are kept apart so that a cell gets the note that fits it: an empty quantity fails
// QtyEmpty but not QtyNotNumber, and one that is no number has no value for QtyNotPositive to
// compare. A price of 0 passes PriceNegative and fails PriceNotPositive. Unknown goods are left to
// NoGoods, as NameDiffers needs goods to compare with.
bool fails(RowCheck check, const ImportRow& row, const ImportGoods* goods)
{
    const std::optional<double> qty = cellNumber(row.qty);
    const std::optional<double> price = cellNumber(row.price);
    switch (check) {
    case RowCheck::NameDiffers: return goods && goods->name != row.name;
    case RowCheck::NoGoods: return !goods;
    case RowCheck::QtyEmpty: return row.qty.isEmpty();
    case RowCheck::QtyNotNumber: return !row.qty.isEmpty() && !qty;
    case RowCheck::QtyNotPositive: return qty && *qty <= 0;
    case RowCheck::PriceEmpty: return row.price.isEmpty();
    case RowCheck::PriceNotNumber: return !row.price.isEmpty() && !price;
    case RowCheck::PriceNegative: return price && *price < 0;
    case RowCheck::PriceNotPositive: return price && *price <= 0;
    case RowCheck::DateEmpty: return row.productionDate.isEmpty();
    case RowCheck::DateInvalid:
        return !row.productionDate.isEmpty()
               && !QDate::fromString(storedDate(row.productionDate), QStringLiteral("yyyy-MM-dd")).isValid();
    }
    return false;
}

// The goods of the sheet's codes by code, as the database compares codes (without letter
// case); of two goods under one code the first. With `warehouse` only goods with a stock row
// there.
QHash<QString, ImportGoods> goodsOf(db::TF_DataModule& dm, const std::vector<ImportRow>& rows,
                                    const std::optional<QString>& warehouse)
{
    // Each code is asked for once, in the spelling that comes first in the sheet; empty codes are
    // left out.
    QStringList codes;
    {
        QSet<QString> seen;
        for (const ImportRow& r : rows)
            if (!r.code.isEmpty() && !seen.contains(importKey(r.code))) {
                seen.insert(importKey(r.code));
                codes << r.code;
            }
    }
    QHash<QString, ImportGoods> goods;
    // A statement takes a limited number of parameters, so the codes go in portions: 1200 codes
    // make queries of 500, 500 and 200.
    constexpr qsizetype kChunk = 500;
    for (qsizetype from = 0; from < codes.size(); from += kChunk) {
        const QStringList chunk = codes.mid(from, kChunk);
        db::Params params;
        for (const QString& c : chunk)
            params.emplace_back(c);
        QString stocked;
        if (warehouse) {
            stocked = QStringLiteral(" and exists (select 1 from jxc_kcsp k where k.g_sn=g.g_sn and k.ck_sn=?)");
            // Bound last because its question mark stands after the list of codes.
            params.emplace_back(*warehouse);
        }
        db::Statement st(dm.ADOConn, QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_sptm, g.g_lsj from jxc_goods g "
                                                    "where g.g_sn in (%1)%2 order by g.id")
                                         .arg(QStringList(chunk.size(), QStringLiteral("?")).join(u','), stocked));
        st.bind(params);
        while (st.step()) {
            // Keyed by importKey of the stored code, so a lookup by importKey of the sheet's code
            // meets it whatever the spelling of the two.
            const QString key = importKey(st.value(0).toText());
            // The rows come by id, so the goods with the lowest id stay.
            if (!goods.contains(key))
                goods.insert(key, {st.value(0).toText(), st.value(1).toText(), st.value(2).toText(), st.value(3).toText(),
                                   st.value(4).toDouble()});
        }
    }
    return goods;
}

db::Value number(const std::optional<double>& v)
{
    // A missing number becomes an empty value and not 0. Rounding to 8 decimals drops binary
    // remainders, such as the tail of 3 * 0.1.
    return v ? db::Value(db::roundTo(*v, 8)) : db::Value();
}

QString col(const char* column)
{
    // Column names cannot be bound as parameters, so they enter the SQL text as quoted
    // identifiers.
    return db::identifier(name(column));
}

// A total as the settings keep totals.
double rounded(const RunState& state, double v)
{
    return state.roundTotals ? db::roundTo(v, state.totalDecimals) : v;
}

}  // namespace

std::optional<std::vector<ImportRow>> readImportRows(const QString& path, const ImportPositions& p)
{
    // The highest position read is the width asked for, and the indexing below relies on rows of
    // that width: position 5 reads c[4].
    const int width = std::max({p.code, p.name, p.price, p.qty, p.discount, p.productionDate, p.remark});
    const std::optional<std::vector<QStringList>> cells = readTemplateRows(path, width);
    if (!cells)
        return std::nullopt;
    std::vector<ImportRow> rows;
    rows.reserve(cells->size());
    for (const QStringList& c : *cells) {
        const auto at = [&c](int position) { return position > 0 ? c[position - 1] : QString(); };
        // The order is that of ImportRow's fields, where the discount comes last.
        rows.push_back({at(p.code), at(p.name), at(p.price), at(p.qty), at(p.productionDate), at(p.remark), at(p.discount)});
    }
    return rows;
}

ImportVerdict checkImportRow(const LineImportShape& shape, const ImportRow& row, const ImportGoods* goods)
{
    ImportVerdict v{0, text(kRowImportable)};
    // There is no early exit, so the order of the checks decides the mark. Were QtyEmpty to run
    // before NameDiffers and both fail, the 2 would be replaced by 1 and the row imported;
    // warnings therefore belong ahead of errors.
    for (RowCheck check : shape.checks)
        if (fails(check, row, goods)) {
            const CheckText t = checkText(shape, check);
            v = {t.mark, text(t.note)};
        }
    return v;
}

StagedRows stageImportRows(db::TF_DataModule& dm, const RunState& state, const LineImportShape& shape,
                           const QString& warehouse, const std::vector<ImportRow>& rows, const ImportProgress& progress)
{
    const QString& me = state.curOperatorName;
    const int total = int(rows.size());
    // Progress is told about a hundred times: 2500 rows give a step of 25. The minimum of 1 keeps
    // the remainder below from dividing by 0 when there are fewer than 100 rows.
    const int step = std::max(1, total / 100);
    StagedRows out;
    db::Transaction tx(dm.ADOConn);
    // Rows left from an earlier sheet would otherwise be imported along with the new ones, since
    // the import goes by operator and mark alone.
    db::schema::clearOperatorTempRows(dm, me);
    const QHash<QString, ImportGoods> goods =
        goodsOf(dm, rows, shape.goodsInWarehouse ? std::optional<QString>(warehouse) : std::nullopt);
    // Names, question marks and the values added below match by position; a new column has to be
    // put into all three at the same place.
    db::RowInserts staged(dm.ADOConn, name(kScratchTable),
                          {QStringLiteral("g_sn"), QStringLiteral("ts_dj"), QStringLiteral("ts_sl"),
                           QStringLiteral("ts_zje"), QStringLiteral("ts_dzl"), QStringLiteral("ghs_sn"),
                           QStringLiteral("ts_note"), QStringLiteral("dw_name"), QStringLiteral("g_sptm"),
                           QStringLiteral("ts_lsj"), QStringLiteral("t_scrq"), QStringLiteral("t_ph"),
                           QStringLiteral("a_name")},
                          QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < total; ++i) {
        if (progress && i % step == 0)
            progress(i, total);
        const ImportRow& row = rows[std::size_t(i)];
        const auto found = goods.constFind(importKey(row.code));
        // Points into the hash, which is const and outlives the loop.
        const ImportGoods* g = found == goods.constEnd() ? nullptr : &*found;
        const ImportVerdict v = checkImportRow(shape, row, g);
        if (v.mark == 2)
            ++out.failed;
        // An empty price or quantity is 0; a cell that is no number stays empty (its row is marked 2).
        const std::optional<double> price = row.price.isEmpty() ? 0.0 : cellNumber(row.price);
        const std::optional<double> qty = row.qty.isEmpty() ? 0.0 : cellNumber(row.qty);
        // A discount left empty, at 0 or no number is none.
        const std::optional<double> rate = cellNumber(row.discount);
        const double discount = rate && *rate != 0 ? *rate : 1.0;
        // Needs both numbers, else it stays empty. A quantity of 3 at 12.5 with a rate of 0.8
        // gives 30.
        std::optional<double> amount;
        if (price && qty)
            amount = rounded(state, *qty * *price * discount);
        // Goods that were found lend the row their stored code; otherwise the sheet's code stays,
        // so the preview can show it. The mark is stored as text, which is how the import compares
        // it.
        staged.add({g ? g->code : row.code, number(price), number(qty), number(amount), db::roundTo(discount, 8),
                    QString::number(v.mark), v.note,
                    g ? g->unit : QString(), g ? g->barcode : QString(), g ? g->retailPrice : 0.0,
                    storedDate(row.productionDate), row.remark, me});
    }
    // Comes before the commit so that the last rows belong to the same transaction.
    staged.flush();
    tx.commit();
    out.total = total;
    if (progress)
        progress(total, total);
    return out;
}

Query importPreviewQuery(const QString& operatorName)
{
    // The left join keeps rows whose code has no goods, and joining on the smallest id keeps a
    // code shared by several goods from listing a row twice.
    return {QStringLiteral(R"(
        select t.id, t.ghs_sn, t.g_sn, g.g_name, t.dw_name, g.gg_name, g.color_name, t.ts_dj, t.ts_sl, t.ts_note,
               t.t_scrq, t.t_ph
        from jxc_tempspxf2 t left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.a_name=? order by t.id)"),
            {operatorName}};
}

namespace {

// The cost of each row that goes onto its scratch row, the goods' costs read together.
void stageCosts(db::TF_DataModule& dm, const RunState& state, const LineImportShape& shape, const DocContext& doc,
                const ImportProgress& progress)
{
    struct Row {
        std::int64_t id;
        QString goods;
        double qty;
    };
    std::vector<Row> rows;
    QStringList goods;
    {
        QSet<QString> seen;
        // The filter has to be the same as that of the INSERT in importStagedLines, or lines would
        // be written without their cost. The rows are read to the end before the updates write to
        // the same table.
        db::Statement st(dm.ADOConn, QStringLiteral("select id, g_sn, ts_sl from jxc_tempspxf2 "
                                                    "where a_name=? and ghs_sn in ('0','1') order by id"));
        st.bind({doc.operatorName});
        while (st.step()) {
            rows.push_back({st.value(0).toInteger(), st.value(1).toText(), st.value(2).toDouble()});
            if (!seen.contains(rows.back().goods)) {
                seen.insert(rows.back().goods);
                goods << rows.back().goods;
            }
        }
    }
    const int total = int(rows.size());
    if (progress)
        progress(0, total);
    // One call covers the goods of all the rows; the date is cut to its first 10 characters, the
    // day without a time.
    const QHash<QString, double> costs = shape.costs(dm, state, goods, doc.warehouseCode, doc.date.left(10));
    db::RowUpdates updates(dm.ADOConn, name(kScratchTable), {QStringLiteral("ts_cbj"), QStringLiteral("ts_zcb")});
    const int step = std::max(1, total / 100);
    for (int i = 0; i < total; ++i) {
        if (progress && i % step == 0)
            progress(i, total);
        const Row& r = rows[std::size_t(i)];
        // Goods missing from the result cost 0.
        const double cost = costs.value(r.goods);
        // The total is taken from the cost before it is rounded: 3 at 1.3333 make 3.9999, kept as
        // 4 where totals have 2 decimals.
        updates.add(r.id, {db::roundTo(cost, 8), db::roundTo(rounded(state, r.qty * cost), 8)});
    }
    updates.flush();
}

}  // namespace

LineImportOutcome importStagedLines(db::TF_DataModule& dm, const RunState& state, const LineImportShape& shape,
                                    const DocContext& doc, const ImportProgress& progress)
{
    const DocStorage& kind = *shape.kind;
    const LineColumns& line = kind.line;
    LineImportOutcome out;
    db::Transaction tx(dm.ADOConn);
    // Settled before any line is written, because the lines carry the number returned here, which
    // may differ from doc.number.
    out.number = ensureFreeBeforeAdd(dm, kind, doc.number, doc.date.left(10), doc.operatorName);
    // Has to run before the INSERT, which can only copy costs already on the scratch rows.
    if (shape.costs)
        stageCosts(dm, state, shape, doc, progress);

    QStringList columns;
    QStringList values;
    // Skips a column the kind does not have, and adds to both lists together so that names and
    // values stay paired. The value goes into the statement as SQL text, so it must come from code
    // and not from input.
    const auto put = [&](const char* column, const char* value) {
        if (*column) {
            columns << col(column);
            values << QString::fromLatin1(value);
        }
    };
    // ?1 is the document's number and ?2, in the condition, the operator's name.
    put(kind.number, "?1");
    put("g_sn", "g_sn");
    put("a_name", "a_name");
    put("dw_name", "dw_name");
    put(line.barcode, "g_sptm");
    put(line.price, "ts_dj");
    put(line.qty, "ts_sl");
    // Staging took the unit from the goods themselves, so no factor applies and the base quantity
    // equals the quantity.
    put(line.baseQty, "ts_sl");
    // Imported lines carry no tax: the price with tax repeats the price, and the total repeats the
    // amount.
    put(line.taxRate, "0");
    put(line.taxPrice, "ts_dj");
    put(line.discount, "ts_dzl");
    put(line.amount, "ts_zje");
    put(line.taxAmount, "0");
    put(line.total, "ts_zje");
    put(line.movedQty, shape.movesLater && shape.movesLater(state) ? "0" : "ts_sl");
    // When the sheet has no remark the column is left out of the INSERT and gets the table's
    // default.
    if (shape.positions.remark > 0)
        put(line.remark, "t_ph");
    for (const ImportedColumn& c : shape.ownColumns)
        put(c.column, c.value);
    dm.execSql(QStringLiteral("insert into %1 (%2) select %3 from %4 where a_name=?2 and ghs_sn in ('0','1') order by id")
                   .arg(col(kind.lineTable), columns.join(u','), values.join(u','), col(kScratchTable)),
               {out.number, doc.operatorName});
    // Must be read before the scratch rows are cleared, as it counts the rows of the latest
    // statement.
    out.lines = dm.ADOConn.changes();
    db::schema::clearOperatorTempRows(dm, doc.operatorName);
    tx.commit();
    if (progress)
        progress(1, 1);
    return out;
}

void writeImportTemplate(const QString& path, const LineImportShape& shape)
{
    QList<SheetColumn> columns;
    // The captions become columns in this order, so they have to agree with the shape's positions,
    // by which a filled-in template is read back.
    for (const TemplateCaption& c : shape.templateCaptions) {
        SheetColumn column{text(c.text), {}, 14};
        if (c.required)
            column.captionStyle = {true, 0xFF0000};
        columns << column;
    }
    writeCaptionWorkbook(path, columns);
}

}  // namespace common::documents
