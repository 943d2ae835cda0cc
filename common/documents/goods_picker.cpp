/*
 * Builds the goods list statements of a picker and moves the collected scratch rows onto a
 * document. GoodsQuery assembles SQL from its parts, and its load() chooses between the full
 * statement and the quick one whose stock is filled in memory. PickerVariant gives the defaults a
 * document kind can override. shapedTransfer() pairs line columns with scratch columns, and
 * transferScratch() turns the pairs into one insert from a select. Both rely on ?1 being the
 * document number and ?2 the operator's name.
 */
#include "common/documents/goods_picker.h"

#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"

#include <QStringList>

namespace common::documents {

// ---- goods lists ---------------------------------------------------------------------------

void GoodsQuery::narrowToClass(const PickerFilter& filter)
{
    if (filter.tab != PickerTab::ClassGoods)
        return;
    // Needs a where clause in select already. The class code is bound last, to match its ? at the
    // end of the text; quickSelect and quickParams are left as they are.
    select += QStringLiteral(" and ") + qualifier + QStringLiteral("gc_sn=?");
    params.emplace_back(filter.classCode);
}

QString GoodsQuery::orderOf(const QString& field) const
{
    if (field.compare(u"kc_sl", Qt::CaseInsensitive) == 0)
        return stockColumn;
    return qualifier + db::identifier(field);
}

QString GoodsQuery::statement(const QString& field, bool descending) const
{
    if (field.isEmpty())
        return select + QStringLiteral(" order by ") + defaultOrder;
    // Empty figures (goods without a stock row) sort as the file sorts them, below every value,
    // on the server too.
    return select + QStringLiteral(" order by ") + orderOf(field)
           + (descending ? QStringLiteral(" desc nulls last") : QStringLiteral(" nulls first"));
}

void GoodsQuery::load(GoodsList& list, db::Connection& conn, const QString& field, bool descending) const
{
    // The quick statement serves the default order alone: its kc_sl is null until the rows are in
    // memory, so the database could not sort by it. A chosen column runs the full statement,
    // without a stock side.
    if (field.isEmpty() && !quickSelect.isEmpty())
        list.load(conn, quickSelect + QStringLiteral(" order by ") + defaultOrder, quickParams, stock);
    else
        list.load(conn, statement(field, descending), params);
}

GoodsList::Columns PickerVariant::listColumns() const
{
    GoodsList::Columns s;
    s.numberFields = {QStringLiteral("g_jj"), QStringLiteral("g_sj"), QStringLiteral("kc_sl")};
    s.searchFields = {QStringLiteral("g_name"),  QStringLiteral("g_jm"),       QStringLiteral("g_sn"),
                      QStringLiteral("g_sptm"),  QStringLiteral("gg_name"),    QStringLiteral("color_name"),
                      QStringLiteral("g_tym")};
    s.caseSensitive = false;
    return s;
}

bool PickerVariant::alreadyAdded(db::TF_DataModule& dm, const PickContext& c, const QString& goods) const
{
    if (scratchHasGoods(dm, c.doc.operatorName, goods))
        return true;
    // The document is asked second, and just when it has a kind and a number; the test of kind
    // guards the dereference after it.
    return c.doc.kind && !c.doc.number.isEmpty() && LineRepository(dm, c.doc.kind->stored()).hasGoods(c.doc.number, goods);
}

QString PickerVariant::scratchListSql() const
{
    // The qualified name picks the free function; a bare scratchListSql() would call this method
    // again without end.
    return common::documents::scratchListSql();
}

CellEditRules PickerVariant::cellRules(const RunState& state) const
{
    CellEditRules r;
    r.decimals = lineDecimals(state);
    r.movedFollowsQty = false;
    return r;
}

// ---- the scratch list ----------------------------------------------------------------------

QString scratchListSql()
{
    // g_sj is price times discount rate, so 20 at 0.9 shows 18. The left join keeps rows whose
    // goods are missing from jxc_goods, while a null or zero ts_dzl leaves a row off the list.
    return QStringLiteral(R"(
        select a.*, b.g_name, b.gg_name, b.color_name, a.ts_dj*a.ts_dzl as g_sj
        from jxc_tempspxf2 a left join jxc_goods b on b.g_sn=a.g_sn
        where a.a_name=? and a.ts_dzl>0 order by a.id desc)");
}

void clearScratch(db::TF_DataModule& dm, const QString& operatorName)
{
    db::schema::clearOperatorTempRows(dm, operatorName);
}

bool scratchHasGoods(db::TF_DataModule& dm, const QString& operatorName, const QString& goods)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from jxc_tempspxf2 where g_sn=? and a_name=? limit 1"),
                           {goods, operatorName})
                .isEmpty();
}

void removeScratchRow(db::TF_DataModule& dm, std::int64_t id, const DocStorage& scratch)
{
    LineRepository(dm, scratch).remove(id);
}

std::int64_t appendScratchRow(db::TF_DataModule& dm, const ColumnValues& values)
{
    return LineRepository(dm, kScratch).insert(values);
}

TransferTarget shapedTransfer(const DocStorage& kind)
{
    TransferTarget t;
    // The target keeps the address of kind, which must outlive it.
    t.kind = &kind;
    t.scratch = kind.scratch ? kind.scratch : &kScratch;
    const LineColumns& line = kind.line;
    const LineColumns& rows = t.scratch->line;
    t.columns.push_back({name(kind.number), QStringLiteral("?1")});
    using Field = const char* LineColumns::*;
    // An empty column name means the shape lacks that field. A field goes over just when both
    // shapes name it; otherwise the insert leaves the line column out and the table's default
    // applies.
    for (Field f : {&LineColumns::goods, &LineColumns::unit, &LineColumns::barcode, &LineColumns::price,
                    &LineColumns::qty, &LineColumns::baseQty, &LineColumns::taxRate, &LineColumns::taxPrice,
                    &LineColumns::discount, &LineColumns::amount, &LineColumns::taxAmount, &LineColumns::total,
                    &LineColumns::movedQty, &LineColumns::cancelledQty, &LineColumns::remark, &LineColumns::bookQty,
                    &LineColumns::batchNo, &LineColumns::expiry, &LineColumns::produced, &LineColumns::sterileNo})
        if (*(line.*f) != 0 && *(rows.*f) != 0)
            t.columns.push_back({name(line.*f), name(rows.*f)});
    for (const LineExtra& e : line.extras)
        if (*e.name != 0 && *rows.extra(e.name) != 0)
            // A link to a source line waits as text on the picked rows.
            t.columns.push_back({name(e.column), std::string_view(e.name) == "link" ? scratchInteger(rows.extra(e.name))
                                                                                    : name(rows.extra(e.name))});
    t.columns.push_back({QStringLiteral("a_name"), QStringLiteral("?2")});
    return t;
}

TransferOutcome transferScratch(db::TF_DataModule& dm, const RunState&, const TransferTarget& target, const DocContext& doc)
{
    const DocStorage& kind = *target.kind;
    TransferOutcome out;
    db::Transaction tx(dm.ADOConn);
    const QString scratch = db::identifier(name(target.scratch->lineTable));
    if (target.dropsEmptyGoods)
        dm.execSql(QStringLiteral("delete from %1 where a_name=? and coalesce(g_sn,'')=''").arg(scratch),
                   {doc.operatorName});
    out.number = doc.number;
    if (doc.target == DocTarget::Entry && target.renumbersEntry)
        out.number = ensureFreeBeforeAdd(dm, kind, doc.number, doc.date, doc.operatorName);

    QStringList columns;
    QStringList values;
    for (const LineMapping& m : target.columns) {
        columns << db::identifier(m.lineColumn);
        values << m.scratchExpression;
    }
    const QString lines = db::identifier(name(kind.lineTable));
    QString skip;
    // The coalesce in the subquery matters: a single null g_sn there would make "not in" yield
    // null and hold back rows that are not on the document. With A1 on the document, scratch rows
    // A1 and B2 give one new line, for B2.
    if (target.skipsGoodsOnDocument)
        skip = QStringLiteral(" and coalesce(g_sn,'') not in (select coalesce(g_sn,'') from %1 where %2=?1)")
                   .arg(lines, db::identifier(name(kind.number)));
    // The multi-argument arg() fills its places in one pass, so a % inside a scratch expression is
    // not taken for another place.
    dm.execSql(QStringLiteral("insert into %1 (%2) select %3 from %4 where a_name=?2%5 order by id")
                   .arg(lines, columns.join(u','), values.join(u','), scratch, skip),
               {out.number, doc.operatorName});
    // Read before clearScratch(), because changes() reports on the latest statement that changed
    // rows.
    out.lines = dm.ADOConn.changes();
    clearScratch(dm, doc.operatorName);
    // The number, the new lines and the emptied scratch list become permanent together here.
    tx.commit();
    return out;
}

}  // namespace common::documents
