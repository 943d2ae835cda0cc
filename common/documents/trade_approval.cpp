/*
 * Approves a document by checking that it has lines, preparing a step that writes to its header,
 * and handing that step to the posting the caller supplied. The step is passed as a callback, so
 * the header is written when the posting calls it and not before. Both entry points end in the
 * same helper, which turns the posting's answer into an outcome.
 */
#include "common/documents/trade_approval.h"

#include "common/approval_hooks.h"
#include "common/lookups.h"
#include "db/data_module.h"
#include "db/errors.h"

namespace common::documents {

namespace {

bool hasLines(db::TF_DataModule& dm, const DocStorage& kind, const QString& number)
{
    return !common::getFirstId(dm, name(kind.lineTable), name(kind.number), number).isEmpty();
}

ApprovalOutcome posted(const PostingApproval& approve, const std::function<void(const QString&)>& beforePosting)
{
    bool approved = false;
    // Only a DbError becomes a refusal; another exception passes on to the caller.
    try {
        approved = approve(beforePosting);
    } catch (const db::DbError& e) {
        return {ApprovalOutcome::Result::Refused, e.message()};
    }
    return {approved ? ApprovalOutcome::Result::Approved : ApprovalOutcome::Result::AlreadyApproved, {}};
}

}  // namespace

ApprovalOutcome approveAsItStands(db::TF_DataModule& dm, const DocStorage& kind, const QString& number,
                                  const PostingApproval& approve)
{
    if (!hasLines(dm, kind, number))
        return {};
    const QString prefix = QString::fromLatin1(kind.columnPrefix);
    // Due 100 and paid 95.5 give 4.5, null counting as 0. The status must already be 1 when the
    // posting calls this step, or no row changes.
    const QString discount =
        QStringLiteral("update %1 set %2=round(ifnull(%3,0)-ifnull(%4,0),8) where %5=? and %6=1 and %7=0")
            .arg(name(kind.headerTable), prefix + QStringLiteral("yhje"), name(kind.due), name(kind.paid),
                 name(kind.number), name(kind.status), prefix + QStringLiteral("jsfs"));
    // The text is captured by reference, so the posting must run the step before it returns.
    return posted(approve, [&dm, &discount](const QString& n) { dm.execSql(discount, {n}); });
}

ApprovalOutcome approveWithValues(db::TF_DataModule& dm, const DocStorage& kind, const QString& number,
                                  const QString& date, const PostingApproval& approve,
                                  const std::function<void(const QString&)>& writeValues)
{
    if (!hasLines(dm, kind, number))
        return {};
    // Checked ahead of the posting, so a date that is refused leaves nothing written.
    const QString allowed = common::canCheckDj(number, date);
    if (allowed != u"ok")
        return {ApprovalOutcome::Result::Refused, allowed};
    return posted(approve, writeValues);
}

}  // namespace common::documents
