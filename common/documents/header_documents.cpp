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

QString insertHeaderRow(db::TF_DataModule& dm, const DocStorage& s, const QString& date, const ColumnValues& values)
{
    db::Transaction tx(dm.ADOConn);
    const QString number = nextHeaderNumber(dm, s, date);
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
    tx.commit();
    return number;
}

bool markApproved(db::TF_DataModule& dm, const DocStorage& s, const QString& number, const QString& checker,
                  const QString& day)
{
    const QString status = db::identifier(name(s.status));
    dm.execSql(QStringLiteral("update %1 set %2=?, %3=?, %4=? where %5=? and (%2 is null or %2<>?)")
                   .arg(table(s), status, db::identifier(name(s.checker)), db::identifier(name(s.checkDate)),
                        db::identifier(name(s.number))),
               {kApprovedValue, checker, day, number, kApprovedValue});
    return dm.ADOConn.changes() > 0;
}

bool markPending(db::TF_DataModule& dm, const DocStorage& s, const QString& number)
{
    const QString status = db::identifier(name(s.status));
    dm.execSql(QStringLiteral("update %1 set %2=?, %3='', %4='' where %5=? and %2=?")
                   .arg(table(s), status, db::identifier(name(s.checker)), db::identifier(name(s.checkDate)),
                        db::identifier(name(s.number))),
               {kPendingValue, number, kApprovedValue});
    return dm.ADOConn.changes() > 0;
}

bool isApproved(db::TF_DataModule& dm, const DocStorage& s, const QString& number)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? and %3=? limit 1")
                               .arg(table(s), db::identifier(name(s.number)), db::identifier(name(s.status))),
                           {number, kApprovedValue})
                .isEmpty();
}

bool isApprovedRow(db::TF_DataModule& dm, const DocStorage& s, std::int64_t id)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from %1 where id=? and %2=? limit 1")
                               .arg(table(s), db::identifier(name(s.status))),
                           {static_cast<long long>(id), kApprovedValue})
                .isEmpty();
}

}  // namespace common::documents
