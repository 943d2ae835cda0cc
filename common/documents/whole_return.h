#pragma once
// A return made of a whole document (a receipt returned to its supplier, a sale brought back)
// marks that document in its header: its return mark ({prefix}th) and the return's number in
// the source's link column. The mark is set once, so two returns cannot both take the whole
// document; deleting the pending return frees it again.

#include "common/documents/storage.h"
#include "db/data_module.h"

namespace common::documents {

struct WholeReturnSource {
    const DocStorage* source = nullptr;   // kCJ, kXS
    const char* link = "";                // "j_dhdid": the return's number on the source
    bool approvedOnly = false;            // only an approved source is marked
};

// Marks `sourceNo` as returned whole by `returnNo`, inside the save's transaction; false when
// another return marked it first (or it is not there to mark). True, marking nothing, for a
// return not made of a whole document (`sourceNo` "").
inline bool markWholeReturnSource(db::TF_DataModule& dm, const WholeReturnSource& w, const QString& returnNo,
                                  const QString& sourceNo)
{
    if (sourceNo.isEmpty())
        return true;
    const DocStorage& s = *w.source;
    const QString approved = w.approvedOnly ? QStringLiteral(" and %1=1").arg(name(s.status)) : QString();
    dm.execSql(QStringLiteral("update %1 set %2=1,%3=? where %4=?%5 and coalesce(%2,0)=0")
                   .arg(name(s.headerTable), headerColumn(s, "th"), name(w.link), name(s.number), approved),
               {returnNo, sourceNo});
    return dm.ADOConn.changes() != 0;
}

// The document returned whole by `returnNo` is free to be returned whole again.
inline void releaseWholeReturnSource(db::TF_DataModule& dm, const WholeReturnSource& w, const QString& returnNo)
{
    const DocStorage& s = *w.source;
    dm.execSql(QStringLiteral("update %1 set %2=0,%3='' where %3=?").arg(name(s.headerTable), headerColumn(s, "th"), name(w.link)),
               {returnNo});
}

}  // namespace common::documents
