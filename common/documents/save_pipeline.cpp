/*
 * Saves a document in two stages. The first writes the header and the kind's own steps in one
 * transaction; the second, entered only with approveOnSave, runs after that commit, so a refused
 * approval leaves the saved document in place. Each early return in the second stage reports how
 * far the approval came.
 */
#include "common/documents/save_pipeline.h"

#include "common/approval_hooks.h"
#include "common/doc_numbers.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "db/data_module.h"

#include <QStringList>

namespace common::documents {

namespace {

void insertHeader(db::TF_DataModule& dm, const DocKind& kind, const QString& number, const ColumnValues& header)
{
    const DocStorage& s = kind.stored();
    QStringList cols{db::identifier(name(s.number))};
    QStringList marks{QStringLiteral("?")};
    db::Params params{number};
    // Columns, markers and parameters grow together, starting with the number, so the nth marker
    // always binds the nth column.
    for (const auto& [col, value] : header) {
        cols << db::identifier(col);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    dm.execSql(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(db::identifier(name(s.headerTable)), cols.join(u','), marks.join(u',')),
               params);
}

}  // namespace

QString pendingLogText(const DocKind& kind, const QString& number, int lineCount)
{
    return kind.pendingLogText + number + QStringLiteral("，共") + QString::number(lineCount) + QStringLiteral("种商品");
}

SaveOutcome saveDocument(db::TF_DataModule& dm, RunState& state, const DocKind& kind, const DocumentRules& rules,
                         const DocHeader& header, Questions* ask)
{
    SaveOutcome out;
    const DocStorage& s = kind.stored();
    // False also when approval on save is set but the kind has none; such a document is then
    // logged as pending.
    const bool approveNow = state.approveOnSave && rules.approves();
    std::int64_t headerId = 0;
    {
        db::Transaction tx(dm.ADOConn);
        out.number = header.number;
        if (kind.claimsNumberAtSave)
            out.number = claimDocNo(dm, s, header.number, header.date, state.curOperatorName);
        insertHeader(dm, kind, out.number, rules.headerValues(state, header));
        // Taken directly after the header's insert, before afterHeader or the log can insert rows
        // of their own and change the last id.
        headerId = dm.ADOConn.lastInsertId();
        rules.afterHeader(dm, state, out.number, header);
        if (!approveNow)
            writeLog(dm, state, pendingLogText(kind, out.number, header.lineCount));
        tx.commit();
    }
    // Follows the commit, when the claimed number is final; it is skipped when the number stayed
    // as entered.
    if (out.number != header.number)
        rules.afterRenumber(dm, state, header.number, out.number);
    if (!state.approveOnSave)
        return out;
    if (!rules.approves()) {
        out.approval = SaveOutcome::Approval::NotInstalled;
        return out;
    }
    // Answers "ok" or the text that becomes the refusal.
    const QString allowed = canCheckDj(out.number, header.date);
    if (allowed != u"ok") {
        out.approval = SaveOutcome::Approval::Refused;
        out.refusal = allowed;
        return out;
    }
    const DocRef doc{out.number, header.date, headerId};
    // A declined question gives Refused with an empty refusal text, so the approval value, not the
    // text, tells the result.
    if (ask && !rules.askBeforeApproval(dm, state, doc, nullptr, *ask)) {
        out.approval = SaveOutcome::Approval::Refused;
        return out;
    }
    // An empty answer from approve means success.
    out.refusal = rules.approve(dm, state, doc);
    out.approval = out.refusal.isEmpty() ? SaveOutcome::Approval::Approved : SaveOutcome::Approval::Refused;
    return out;
}

QString saveQuestion(const DocKind& kind, const RunState& state)
{
    return state.approveOnSave ? kind.saveQuestionApprove : kind.saveQuestionPending;
}

// The first failing test wins: with no lines and no handler, only the missing lines are named.
QString saveRefusal(const DocKind& kind, const SaveChecks& c)
{
    if (c.lineCount <= 0)
        return kind.noLinesText.isEmpty() ? QString::fromUtf16(kNoLinesRefusal) : kind.noLinesText;
    // The party is tested only for kinds that have one and state a text for it; a box of blanks
    // counts as empty.
    if (kind.party() != PartyKind::None && !kind.partyMissingText.isEmpty() && c.partyText.trimmed().isEmpty())
        return kind.partyMissingText;
    if (!c.hasHandler)
        return QString::fromUtf16(kNoHandlerRefusal);
    if (!c.hasWarehouse)
        return kind.warehouseMissingText.isEmpty() ? QString::fromUtf16(kNoWarehouseRefusal) : kind.warehouseMissingText;
    return {};
}

}  // namespace common::documents
