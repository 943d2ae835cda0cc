#include "common/documents/line_writer.h"

#include "common/documents/doc_numbering.h"
#include "common/documents/document_rules.h"
#include "common/documents/goods_picker.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "db/data_module.h"

namespace common::documents {

const DocStorage& linesOf(const DocStorage& kind, LineTarget target)
{
    return target == LineTarget::ScratchNew || target == LineTarget::ScratchRow ? kScratch : kind;
}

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
        values.emplace_back(name(kind.number), out.number);
        byOperator();
        out.id = lines.insert(values);
        tx.commit();
        break;
    }
    case LineTarget::ScratchNew:
        byOperator();
        out.id = lines.insert(values);
        break;
    case LineTarget::PendingLine:
        // Whoever changes a pending line becomes its operator.
        byOperator();
        lines.update(lineId, values);
        break;
    case LineTarget::EntryLine:
    case LineTarget::ScratchRow:
        lines.update(lineId, values);
        break;
    }
    return out;
}

bool editCell(db::TF_DataModule& dm, const RunState& state, const DocStorage& table, CellEditRules rules,
              std::int64_t id, CellField field, const QString& typed, const std::function<void()>& after)
{
    const std::optional<double> value = parseCellValue(typed);
    LineRepository rows(dm, table);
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
    return editCell(dm, state, kScratch, variant.cellRules(state), id, field, typed,
                    [&] { variant.afterCellEdit(dm, state, id, field); });
}

}  // namespace common::documents
