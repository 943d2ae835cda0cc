/*
 * Turns gathered values into one written line and recomputes a line after a cell edit.
 * `LineValues` holds values by meaning; `columns()` resolves them against the shape of the table
 * that `linesOf` picks for the target, and `writeLine` adds operator and number where the target
 * calls for them before handing over to `LineRepository`. Cell edits take another path:
 * `editLineCell` and `editScratchCell` choose the table, the rules and the follow-up step, and
 * `editCell` reads, recomputes and writes the money columns within one transaction.
 */
#include "common/documents/line_writer.h"

#include "common/documents/doc_numbering.h"
#include "common/documents/document_rules.h"
#include "common/documents/goods_picker.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"

namespace common::documents {

// Both scratch targets go to the kind's own scratch storage if it names one, otherwise to the
// shared `kScratch`. The other targets use the kind itself.
const DocStorage& linesOf(const DocStorage& kind, LineTarget target)
{
    if (target != LineTarget::ScratchNew && target != LineTarget::ScratchRow)
        return kind;
    return kind.scratch ? *kind.scratch : kScratch;
}

double storedFigure(double v)
{
    const double r = db::roundTo(v, 8);
    // Negative zero compares equal to zero, so this also replaces it: -0.000000001 rounds to -0.0
    // and comes back as 0.0.
    return r == 0 ? 0.0 : r;
}

// A replaced value keeps its place, so setting a field again does not change the column order.
LineValues& LineValues::set(Field field, db::Value value)
{
    for (auto& [f, v] : fields_)
        if (f == field) {
            v = std::move(value);
            return *this;
        }
    fields_.emplace_back(field, std::move(value));
    return *this;
}

// Names are compared by their text, but only the pointer is kept, so the name must outlive this
// object, as a string literal does.
LineValues& LineValues::setExtra(const char* name, db::Value value)
{
    for (auto& [n, v] : extras_)
        if (std::string_view(n) == name) {
            v = std::move(value);
            return *this;
        }
    extras_.emplace_back(name, std::move(value));
    return *this;
}

LineValues& LineValues::setMoney(const LineMoney& m)
{
    const std::pair<Field, double> money[] = {
        {&LineColumns::price, m.price},         {&LineColumns::qty, m.qty},
        {&LineColumns::baseQty, m.baseQty},     {&LineColumns::taxRate, m.taxRate},
        {&LineColumns::taxPrice, m.taxPrice},   {&LineColumns::discount, m.discount},
        {&LineColumns::amount, m.amount},       {&LineColumns::taxAmount, m.taxAmount},
        {&LineColumns::total, m.total},         {&LineColumns::movedQty, m.movedQty},
    };
    // The moved quantity is set for every line; `columns()` drops it where the shape has no column
    // for it.
    for (const auto& [field, value] : money)
        set(field, storedFigure(value));
    return *this;
}

LineValues& LineValues::setBatch(const LineBatch& b)
{
    set(&LineColumns::batchNo, common::safeText(b.ph.trimmed()));
    set(&LineColumns::sterileNo, common::safeText(b.mjph.trimmed()));
    set(&LineColumns::produced, b.scrq.trimmed());
    set(&LineColumns::expiry, b.yxq.trimmed());
    return *this;
}

LineValues& LineValues::copyBatch(const LineBatch& b)
{
    set(&LineColumns::batchNo, b.ph);
    set(&LineColumns::sterileNo, b.mjph);
    set(&LineColumns::produced, b.scrq);
    set(&LineColumns::expiry, b.yxq);
    return *this;
}

// All regular fields come before the extras, whatever the order of the calls. If an extra and a
// field lead to the same column, the field's value is the one written.
ColumnValues LineValues::columns(const LineColumns& shape) const
{
    ColumnValues out;
    const auto add = [&out](const char* column, const db::Value& value) {
        if (*column == 0)
            return;
        const QString c = name(column);
        for (const auto& [written, v] : out)
            if (written == c)
                return;
        out.emplace_back(c, value);
    };
    for (const auto& [field, value] : fields_)
        add(shape.*field, value);
    for (const auto& [extra, value] : extras_)
        add(shape.extra(extra), value);
    return out;
}

LineWritten writeLine(db::TF_DataModule& dm, const DocStorage& kind, LineTarget target, const DocContext& doc,
                      std::int64_t lineId, const LineValues& values)
{
    // The shape comes from the same `linesOf` call that picks the table in the other overload, so
    // columns and table belong together.
    return writeLine(dm, kind, target, doc, lineId, values.columns(linesOf(kind, target).line));
}

// `values` is taken by copy because operator and number are appended to it. It must not hold those
// columns already, or the statement would name them twice.
LineWritten writeLine(db::TF_DataModule& dm, const DocStorage& kind, LineTarget target, const DocContext& doc,
                      std::int64_t lineId, ColumnValues values)
{
    LineRepository lines(dm, linesOf(kind, target));
    const auto byOperator = [&] { values.emplace_back(QStringLiteral("a_name"), doc.operatorName); };
    LineWritten out{doc.number, lineId};
    switch (target) {
    case LineTarget::EntryNew: {
        db::Transaction tx(dm.ADOConn);
        out.number = ensureFreeBeforeAdd(dm, kind, doc.number, doc.date, doc.operatorName);
        // Added only after the number is settled, since `out.number` may differ from `doc.number`.
        values.emplace_back(name(kind.number), out.number);
        byOperator();
        out.id = lines.insert(values);
        tx.commit();
        break;
    }
    // A scratch row gets an operator but no document number; the result just repeats the number
    // passed in.
    case LineTarget::ScratchNew:
        byOperator();
        out.id = lines.insert(values);
        break;
    case LineTarget::PendingLine:
        // Whoever changes a pending line becomes its operator.
        byOperator();
        lines.update(lineId, values);
        break;
    // The operator stored on the line stays as it is, and empty values write nothing.
    case LineTarget::EntryLine:
    case LineTarget::ScratchRow:
        lines.update(lineId, values);
        break;
    }
    return out;
}

// `rules` is a copy, so the unit factor can be filled in for this edit alone. `after` runs once
// the new figures are written but before the commit, so it can read the changed line and its own
// writes are committed with it.
bool editCell(db::TF_DataModule& dm, const RunState& state, const DocStorage& table, CellEditRules rules,
              std::int64_t id, CellField field, const QString& typed, const std::function<void()>& after)
{
    const std::optional<double> value = parseCellValue(typed);
    LineRepository rows(dm, table);
    // The factor depends on the line's product and unit, and is looked up only when a quantity is
    // edited with multiple units on.
    if (field == CellField::Qty && state.multiUnitEnabled)
        rules.unitFactor = getUnitFactor(dm, rows.text(id, QStringLiteral("g_sn")), rows.text(id, QStringLiteral("dw_name")));
    db::Transaction tx(dm.ADOConn);
    const CellEdit edit = applyCellEdit(rows.money(id), field, value, rules);
    rows.writeMoney(id, edit.line);
    if (after)
        after();
    tx.commit();
    return edit.belowMinDiscount;
}

bool editLineCell(db::TF_DataModule& dm, const RunState& state, const DocKind& kind, const DocumentRules& rules,
                  std::int64_t id, CellField field, const QString& typed)
{
    return editCell(dm, state, kind.stored(), rules.cellRules(state), id, field, typed,
                    [&] { rules.afterCellEdit(dm, state, id, field); });
}

bool editScratchCell(db::TF_DataModule& dm, const RunState& state, const PickerVariant& variant, std::int64_t id,
                     CellField field, const QString& typed)
{
    // The lambda's references stay valid because `editCell` runs it before returning.
    return editCell(dm, state, kScratch, variant.cellRules(state), id, field, typed,
                    [&] { variant.afterCellEdit(dm, state, id, field); });
}

}  // namespace common::documents
