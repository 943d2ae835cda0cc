/*
 * Stores documents that consist of a header row alone and switches their approval on and off.
 * Table and column names come from the DocStorage of the kind and pass through db::identifier,
 * while values are bound. A new row gets its number in the same transaction that inserts it.
 * Approval and cancellation name the expected old status in their where clause and judge by the
 * count of changed rows whether this call did the work.
 */
#include "common/documents/header_documents.h"

#include "common/doc_numbers.h"
#include "db/data_module.h"

#include <QStringList>

namespace common::documents {

namespace {

// Status values are bound as text: a bit column takes them as 0/1, a text column as stored.
const QString kApprovedValue = QStringLiteral("1");
const QString kPendingValue = QStringLiteral("0");

QString table(const DocStorage& s)
{
    return db::identifier(name(s.headerTable));
}

}  // namespace

QString nextHeaderNumber(db::TF_DataModule& dm, const DocStorage& s, const QString& date)
{
    return getNextDocNoForDate(dm, name(s.numberTable), name(s.number), name(s.prefix), date);
}

// Columns, marks and parameters all start with the number and grow together, so two values give
// three of each. `values` must not contain the number column, which would then be listed twice.
void insertHeaderRowAs(db::TF_DataModule& dm, const DocStorage& s, const QString& number, const ColumnValues& values)
{
    QStringList cols{db::identifier(name(s.number))};
    QStringList marks{QStringLiteral("?")};
    db::Params params{number};
    for (const auto& [col, value] : values) {
        cols << db::identifier(col);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    dm.execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(table(s), cols.join(u','), marks.join(u',')),
               params);
}

QString insertHeaderRow(db::TF_DataModule& dm, const DocStorage& s, const QString& date, const ColumnValues& values)
{
    db::Transaction tx(dm.ADOConn);
    // Drawing and inserting share the transaction; a number drawn before it could be taken by
    // another save.
    const QString number = nextHeaderNumber(dm, s, date);
    insertHeaderRowAs(dm, s, number, values);
    tx.commit();
    return number;
}

namespace {

// "status=?" and, for kinds that record who approved and when, those two columns.
QString statusSet(const DocStorage& s, bool approving)
{
    // The marks come in the order status, checker, day, and markApproved has to bind in that
    // order. Cancelling writes '' as a literal, so there only the status takes a parameter.
    QString set = db::identifier(name(s.status)) + QStringLiteral("=?");
    if (*s.checker)
        set += QStringLiteral(", %1=%2").arg(db::identifier(name(s.checker)), approving ? QStringLiteral("?") : QStringLiteral("''"));
    if (*s.checkDate)
        set += QStringLiteral(", %1=%2").arg(db::identifier(name(s.checkDate)), approving ? QStringLiteral("?") : QStringLiteral("''"));
    return set;
}

}  // namespace

bool markApproved(db::TF_DataModule& dm, const DocStorage& s, const QString& number, const QString& checker,
                  const QString& day)
{
    const QString status = db::identifier(name(s.status));
    db::Params params{kApprovedValue};
    if (*s.checker)
        params.push_back(checker);
    if (*s.checkDate)
        params.push_back(day);
    // The where clause needs the number and then the approved value a second time, after those of
    // the set clause.
    params.push_back(number);
    params.push_back(kApprovedValue);
    // A null status counts as pending. It needs its own test because `<>` against null is not true
    // in SQL.
    dm.execSql(QStringLiteral("update %1 set %2 where %3=? and (%4 is null or %4<>?)")
                   .arg(table(s), statusSet(s, true), db::identifier(name(s.number)), status),
               params);
    // Reads the count left by the update just run, so no other statement may come between.
    return dm.ADOConn.changes() > 0;
}

bool markPending(db::TF_DataModule& dm, const DocStorage& s, const QString& number)
{
    dm.execSql(QStringLiteral("update %1 set %2 where %3=? and %4=?")
                   .arg(table(s), statusSet(s, false), db::identifier(name(s.number)),
                        db::identifier(name(s.status))),
               {kPendingValue, number, kApprovedValue});
    return dm.ADOConn.changes() > 0;
}

bool isApproved(db::TF_DataModule& dm, const DocStorage& s, const QString& number)
{
    // One approved row is enough for true, even where several rows share the number.
    return !dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? and %3=? limit 1")
                               .arg(table(s), db::identifier(name(s.number)), db::identifier(name(s.status))),
                           {number, kApprovedValue})
                .isEmpty();
}

// Looks at a single row by its id, so other rows under the same number do not count.
bool isApprovedRow(db::TF_DataModule& dm, const DocStorage& s, std::int64_t id)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from %1 where id=? and %2=? limit 1")
                               .arg(table(s), db::identifier(name(s.status))),
                           {static_cast<long long>(id), kApprovedValue})
                .isEmpty();
}

}  // namespace common::documents
