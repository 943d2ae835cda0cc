/*
 * Proposes a number when a pending document's date is changed, then applies the new date, number
 * and remark. DateChangeProposal only reads, so its number is not reserved and may be used by
 * someone else while the dialog is open. applyDateChange therefore tests it again inside its
 * transaction and draws another if needed, then updates the header first and the lines only if the
 * header was still pending.
 */
#include "common/documents/date_change.h"

#include "common/doc_numbers.h"
#include "common/documents/texts.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"

namespace common::documents {

namespace {

// The kinds whose numbers follow their date when it is changed.
constexpr NumberedLines kNumberedLines[] = {
    {"CJ", "jxc_jhsp", "j_sn"},      {"CT", "jxc_thsp", "gl_djh"},  {"XS", "jxc_lsxssp", "gl_djh"},
    {"XT", "jxc_xsthsp", "gl_djh"},  {"CF", "jxc_cfsp", "gl_djh"},  {"KB", "jxc_kbsp", "gl_djh"},
    {"BS", "jxc_bssp", "gl_djh"},    {"BY", "jxc_bysp", "gl_djh"},  {"DB", "jxc_dbsp", "gl_djh"},
    {"PD", "jxc_kcpdsp", "gl_djh"},  {"JH", "jxc_khjhsp", "gl_djh"},
    {"CD", "jxc_cgsp", "gl_djh"},    {"XD", "jxc_xssp", "gl_djh"},
};

// Any line or header with the number counts, the operator's own included. isDocNoTaken adds the
// till tables for "XS" and "XT".
bool numberInUse(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& kind, const QString& number)
{
    const auto held = [&](const char* table) {
        return !dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(name(table), name(kind.number)),
                               {number})
                    .isEmpty();
    };
    return held(kind.lineTable) || held(kind.headerTable)
           || isDocNoTaken(dm, name(kind.lineTable), name(kind.number), number, state.curOperatorName);
}

}  // namespace

// The result points into the constant table, so it stays valid and must not be freed.
const NumberedLines* numberedLinesOf(const QString& number)
{
    const QString prefix = number.left(2);
    for (const NumberedLines& n : kNumberedLines)
        if (prefix == QLatin1String(n.prefix))
            return &n;
    return nullptr;
}

QString laterDateQuestion(const QString& date, const QString& today)
{
    return QString::fromUtf16(kLaterDateQuestion).arg(date, today);
}

DateChangeProposal::Step DateChangeProposal::dateChanged(db::TF_DataModule& dm, const QString& picked,
                                                         const QString& shown, Questions& ask) const
{
    // Tested before the later-date question, so going back to the opening date never asks, even if
    // that date lies after today.
    if (picked == date_)
        return {number_, false};
    const QString today = dm.clock().todayText();
    // Dates as "yyyy-MM-dd" sort as text in calendar order, so "2022-12-15" is later than
    // "2022-12-14".
    if (picked > today && !ask.confirm(laterDateQuestion(picked, today)))
        return {number_, true};
    const NumberedLines* lines = numberedLinesOf(shown);
    if (!lines)
        return {shown, false};
    return {getNextDocNoForDate(dm, name(lines->lineTable), name(lines->column), name(lines->prefix), picked), false};
}

QString applyDateChange(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& kind,
                        const DateChange& change)
{
    // The cut comes last, so the 200 characters bound the text as it is stored.
    const QString note = leftChars(safeTextKeepSigns(change.note.trimmed()), 200);
    db::Transaction tx(dm.ADOConn);
    QString target = change.newNumber;
    // An unchanged number is in use by this very document, so testing it would renumber the
    // document for no reason. In the update below, "2022-12-14 09:30:00" moved to 2022-12-20
    // becomes "2022-12-20 09:30:00".
    if (target != change.oldNumber && numberInUse(dm, state, kind, target))
        target = getNextDocNoForDate(dm, name(kind.lineTable), name(kind.number), name(kind.prefix), change.date);
    // A document dated to the second keeps its time of day; only the day changes.
    dm.execSql(QStringLiteral("update %1 set %2=?, %3=case when length(%3)>10 then ?||substr(%3,11) else ? end, "
                              "%4=? where %2=? and %5=0")
                   .arg(name(kind.headerTable), name(kind.number), name(kind.date), headerColumn(kind, "note"),
                        name(kind.status)),
               {target, change.date, change.date, note, change.oldNumber});
    // Must directly follow the header update, whose row count it reads. Zero means the document is
    // gone or no longer pending, so its lines must keep the old number.
    if (dm.ADOConn.changes() == 0)
        return change.oldNumber;
    // Unlike moveOperatorLines this has no operator filter: every line under the old number
    // follows the header.
    dm.execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(name(kind.lineTable), name(kind.number)),
               {target, change.oldNumber});
    tx.commit();
    return target;
}

}  // namespace common::documents
