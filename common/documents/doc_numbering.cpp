#include "common/documents/doc_numbering.h"

#include "common/doc_numbers.h"
#include "db/data_module.h"

namespace common::documents {

QString provisionalNumber(db::TF_DataModule& dm, const DocKind& kind, const QString& date)
{
    if (kind.numberDay == NumberDay::Today)
        return getNextDocNo(dm, kind.headerTable, kind.header.number, kind.prefix);
    return getNextDocNoForDate(dm, kind.headerTable, kind.header.number, kind.prefix, date);
}

QString ensureFreeBeforeAdd(db::TF_DataModule& dm, const DocKind& kind, const QString& number, const QString& date,
                            const QString& operatorName)
{
    db::Transaction tx(dm.ADOConn);
    if (!isDocNoTaken(dm, kind.lineTable, kind.line.number, number, operatorName))
        return number;
    const QString fresh = getNextDocNoForDate(dm, kind.lineTable, kind.line.number, kind.prefix, date);
    moveOperatorLines(dm, kind.lineTable, kind.line.number, number, fresh, operatorName);
    tx.commit();
    return fresh;
}

QString renumberForDate(db::TF_DataModule& dm, const DocKind& kind, const QString& number, const QString& date,
                        const QString& operatorName)
{
    db::Transaction tx(dm.ADOConn);
    QString fresh = getNextDocNoForDate(dm, kind.headerTable, kind.header.number, kind.prefix, date);
    if (isDocNoTaken(dm, kind.lineTable, kind.line.number, fresh, operatorName))
        fresh = getNextDocNoForDate(dm, kind.lineTable, kind.line.number, kind.prefix, date);
    if (fresh != number)
        moveOperatorLines(dm, kind.lineTable, kind.line.number, number, fresh, operatorName);
    tx.commit();
    return fresh;
}

}  // namespace common::documents
