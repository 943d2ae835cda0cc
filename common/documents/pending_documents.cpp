/*
 * Removes documents that still wait for approval, by single line or whole. Both functions open one
 * transaction on the kind's tables, delete, write their log entry inside it and commit last, so
 * the log and the deletion stand or fall together. Deleting a line ends either in the header's
 * removal or in new totals.
 */
#include "common/documents/pending_documents.h"

#include "common/contracts.h"
#include "common/documents/line_repository.h"
#include "common/operator_log.h"
#include "db/data_module.h"

namespace common::documents {

namespace {

// Only the pending headers go: an approved copy of the number is not this page's.
void deleteHeaders(db::TF_DataModule& dm, const DocStorage& s, const QString& number)
{
    // Table and column names cannot be bound as values, so they come from the storage record; only
    // the number is a parameter.
    dm.execSql(QStringLiteral("delete from %1 where %2=? and %3=0").arg(name(s.headerTable), name(s.number), name(s.status)),
               {number});
}

}  // namespace

bool deletePendingLine(db::TF_DataModule& dm, const RunState& state, const DocKind& kind, const DocumentRules& rules,
                       const QString& number, std::int64_t lineId)
{
    const DocStorage& s = kind.stored();
    db::Transaction tx(dm.ADOConn);
    LineRepository lines(dm, s);
    lines.remove(lineId);
    // Asked after the removal, so the deleted line no longer counts: of two lines one still
    // answers 1 and the totals are recomputed, of one line nothing answers and the header goes.
    const bool empty = dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(name(s.lineTable), name(s.number)),
                                      {number})
                           .isEmpty();
    if (empty) {
        deleteHeaders(dm, s, number);
        writeLog(dm, state, kind.lastLineDeletedLogText + number);
    } else {
        rules.recomputePendingTotals(dm, state, kind, number);
    }
    tx.commit();
    return empty;
}

void deletePendingDocument(db::TF_DataModule& dm, const RunState& state, const DocKind& kind, const QString& number)
{
    const DocStorage& s = kind.stored();
    db::Transaction tx(dm.ADOConn);
    // Read first, because the header row that holds it is deleted next.
    const QString contract = dm.getSqlValue(
        QStringLiteral("select ht_sn from %1 where %2=? and %3=0 order by id limit 1").arg(name(s.headerTable), name(s.number),
                                                                                           name(s.status)),
        {number});
    deleteHeaders(dm, s, number);
    dm.execSql(QStringLiteral("delete from %1 where %2=?").arg(name(s.lineTable), name(s.number)), {number});
    writeLog(dm, state, kind.deletedLogText + number);
    if (!contract.isEmpty())
        deleteContract(dm, contract);
    tx.commit();
}

}  // namespace common::documents
