#pragma once
// The document query: approved documents of the ten kinds that move stock, dated in a
// period, in one list with the goods lines of one of them. The kinds are one table of data
// from which the list's union and the lines' statement are built.

#include "common/statistics/statistic.h"

namespace statistics {

struct DocumentQueryFilter {
    QDate from;
    QDate to;
    QString key;             // number, source number (receipts and sales) or remark contains it
    QString boundOperator;   // the operator's code when he sees only his own warehouses
};

const Statistic& documentList();    // Q_Djcx1
Query documentListQuery(const DocumentQueryFilter& f);
const Statistic& documentLines();   // Q_Djcx2
// The lines of a listed document; an empty statement for a number of no listed kind.
Query documentLinesQuery(const QString& number);
// The print kind of `printStoredDocument` for a listed number; empty for none (gift
// exchanges are listed but have no print).
QString documentQueryPrintKind(const QString& number);

}  // namespace statistics
