/*
 * Picks and changes the number of a document that is still being entered. A number comes from
 * either saved headers or stored lines: the line table also shows documents others have not saved
 * yet. When a number changes, the operator's lines are moved inside the same transaction, and
 * callers must go on with the returned number.
 */
#include "common/documents/doc_numbering.h"

#include "common/doc_numbers.h"
#include "db/data_module.h"

namespace common::documents {

QString provisionalNumber(db::TF_DataModule& dm, const DocKind& kind, const QString& date)
{
    const DocStorage& s = kind.stored();
    // Kinds numbered by the day of entry ignore `date` here.
    if (kind.numberDay == NumberDay::Today)
        return getNextDocNo(dm, name(s.headerTable), name(s.number), name(s.prefix));
    return getNextDocNoForDate(dm, name(s.headerTable), name(s.number), name(s.prefix), date);
}

QString ensureFreeBeforeAdd(db::TF_DataModule& dm, const DocStorage& s, const QString& number, const QString& date,
                            const QString& operatorName)
{
    db::Transaction tx(dm.ADOConn);
    if (!isDocNoTaken(dm, name(s.lineTable), name(s.number), number, operatorName))
        return number;
    // Counted over the lines, since a header count would miss unsaved documents.
    const QString fresh = getNextDocNoForDate(dm, name(s.lineTable), name(s.number), name(s.prefix), date);
    moveOperatorLines(dm, name(s.lineTable), name(s.number), number, fresh, operatorName);
    tx.commit();
    return fresh;
}

QString renumberForDate(db::TF_DataModule& dm, const DocStorage& s, const QString& number, const QString& date,
                        const QString& operatorName)
{
    db::Transaction tx(dm.ADOConn);
    QString fresh = getNextDocNoForDate(dm, name(s.headerTable), name(s.number), name(s.prefix), date);
    if (isDocNoTaken(dm, name(s.lineTable), name(s.number), fresh, operatorName))
        fresh = getNextDocNoForDate(dm, name(s.lineTable), name(s.number), name(s.prefix), date);
    // An unchanged number leaves the lines untouched.
    if (fresh != number)
        moveOperatorLines(dm, name(s.lineTable), name(s.number), number, fresh, operatorName);
    tx.commit();
    return fresh;
}

}  // namespace common::documents
