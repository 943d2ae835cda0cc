/*
 * Draws document numbers, settles them at save and resolves numbers that several headers share. No
 * counter is kept: the next number comes from the highest one already stored under the prefix and
 * day, so a number counts as used once a row carries it. claimDocNo tests a proposal against
 * headers, lines and till tables, and on a clash draws a fresh number and moves the operator's
 * lines to it. fixDuplicateDocNo renumbers headers already written, one creator at a time. While a
 * number is shared, a_name is what ties lines to their header.
 */
#include "common/doc_numbers.h"

#include "common/codes.h"
#include "common/texts.h"
#include "db/data_module.h"
#include "db/errors.h"

namespace common {

using db::identifier;

namespace {

// Tables whose numbers belong to the same sequence as the kind's own.
QStringList sharedSequenceTables(const QString& prefix)
{
    if (prefix == u"XS")
        return {QStringLiteral("jxc_posxssp"), QStringLiteral("jxc_lsxssptemp")};
    if (prefix == u"XT")
        return {QStringLiteral("jxc_posthsp")};
    if (prefix == u"YF" || prefix == u"FK" || prefix == u"YS" || prefix == u"SK")
        return {QStringLiteral("jxc_ysyfk_dj")};
    return {};
}

// Takes the highest number by text order, which matches serial order as long as the numbers under
// one stem have the same width. Table and column names cannot be bound as parameters, so they go
// through identifier().
QString maxNumber(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& stem)
{
    return dm.getSqlValue(QStringLiteral("select max(%1) as sn from %2 where %1 like ?").arg(identifier(column), identifier(table)),
                          {stem + u'%'});
}

}  // namespace

QString getNextDocNo(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& prefix)
{
    return getNextDocNoForDate(dm, table, column, prefix, dm.clock().todayText());
}

QString getNextDocNoForDate(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& prefix,
                            const QString& date)
{
    const QDate day = QDate::fromString(date.left(10), u"yyyy-MM-dd");
    if (!day.isValid())
        throw db::DbError(QString::fromUtf16(kDocDateInvalid).arg(date));
    const QString stem = prefix + day.toString(u"yyMMdd");

    QString candidate = maxNumber(dm, table, column, stem);
    // The candidate has to top the shared tables too, or two documents of one day could receive
    // the same number from different tables.
    for (const QString& extra : sharedSequenceTables(prefix)) {
        const QString other = maxNumber(dm, extra, QStringLiteral("gl_djh"), stem);
        if (other > candidate)
            candidate = other;
    }
    // A day without numbers leaves a text shorter than the 13 characters of prefix, date and
    // serial, so the serial starts afresh: "XS" on 2022-12-14 gives XS22121410001.
    if (candidate.size() < 13)
        return stem + QStringLiteral("10001");
    return docNoAfter(candidate, date);
}

QString docNoAfter(const QString& number, const QString& date)
{
    bool ok = false;
    // Counts on a two-letter prefix: the first 8 characters are prefix and date, the next 5 the
    // serial. XS22121410001 reads as 10001 and gives XS22121410002.
    int serial = number.mid(8, 5).toInt(&ok);
    if (!ok)
        throw db::DbError(QString::fromUtf16(kDocSerialNotNumber).arg(number));
    // The floor lifts a lower serial, such as 00007, to 10001, which keeps five digits. 99999
    // would become 100000 and break the text ordering, so it is refused.
    serial = std::max(serial, 10000) + 1;
    if (serial > 99999)
        throw db::DbError(QString::fromUtf16(kDocNumbersUsedUp).arg(date.left(10)));
    return number.left(8) + QString::number(serial);
}

// Headers are not looked at here; claimDocNo checks them itself. A line whose a_name is null
// counts as foreign to a named operator through the coalesce.
bool isDocNoTaken(db::TF_DataModule& dm, const QString& lineTable, const QString& column, const QString& number,
                  const QString& operatorName)
{
    const QString lines = identifier(lineTable);
    const QString col = identifier(column);
    const bool anyLine = !dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(lines, col), {number}).isEmpty();
    if (anyLine) {
        // Another operator's line with the number makes it theirs.
        const bool foreign = !dm.getSqlValue(
            QStringLiteral("select 1 from %1 where %2=? and coalesce(a_name,'')<>? limit 1").arg(lines, col),
            {number, operatorName}).isEmpty();
        if (foreign)
            return true;
    }
    const auto heldBy = [&](const char* table) {
        return !dm.getSqlValue(QStringLiteral("select 1 from %1 where gl_djh=? limit 1").arg(QString::fromLatin1(table)), {number})
                    .isEmpty();
    };
    if (number.startsWith(u"XS"))
        return heldBy("jxc_lsxssptemp") || heldBy("jxc_posxssp");
    if (number.startsWith(u"XT"))
        return heldBy("jxc_posthsp");
    return false;
}

void moveOperatorLines(db::TF_DataModule& dm, const QString& lineTable, const QString& column, const QString& from,
                       const QString& to, const QString& operatorName)
{
    dm.execSql(QStringLiteral("update %1 set %2=? where %2=? and a_name=?").arg(identifier(lineTable), identifier(column)),
               {to, from, operatorName});
}

QString claimDocNo(db::TF_DataModule& dm, const documents::DocStorage& kind, const QString& proposed,
                   const QString& date, const QString& operatorName)
{
    using documents::name;
    if (dm.ADOConn.transactionDepth() == 0)
        throw db::DbError(QString::fromUtf16(kDocNumberOutsideSave)
);
    const QString lines = name(kind.lineTable);
    const QString column = name(kind.number);
    if (!existsValue(dm, name(kind.headerTable), column, proposed)
        && !isDocNoTaken(dm, lines, column, proposed, operatorName))
        return proposed;
    // The operator's lines still carry the proposal, so for the same day the draw lands above it.
    // Moving them puts the fresh number into the line table, where later draws find it.
    const QString fresh = getNextDocNoForDate(dm, lines, column, name(kind.prefix), date);
    moveOperatorLines(dm, lines, column, proposed, fresh, operatorName);
    return fresh;
}

void fixDuplicateDocNo(db::TF_DataModule& dm, const documents::DocStorage& k, const QString& number,
                       std::int64_t keepId)
{
    using documents::name;
    const QString header = name(k.headerTable);
    const QString lines = name(k.lineTable);
    const QString col = name(k.number);
    const QString status = name(k.status);
    const QString dateCol = name(k.date);
    const QString kind = name(k.prefix);

    db::Transaction tx(dm.ADOConn);
    // Nothing has been written yet, so this return needs no commit.
    if (dm.getSqlValue(QStringLiteral("select count(*) from %1 where %2=?").arg(header, col), {number}).toInt() <= 1)
        return;

    // The number stays with an approved document: its creator's pending copies go.
    const QString approvedBy = dm.getSqlValue(
        QStringLiteral("select a_name from %1 where %2=1 and %3=? order by id desc limit 1").arg(header, status, col), {number});
    // Asked separately because a_name may be blank: an empty approvedBy does not prove that no
    // approved header exists.
    const bool approved = !dm.getSqlValue(
        QStringLiteral("select 1 from %1 where %2=1 and %3=? limit 1").arg(header, status, col), {number}).isEmpty();
    if (approved) {
        dm.execSql(QStringLiteral("delete from %1 where %2=0 and %3=? and a_name=?").arg(header, status, col), {number, approvedBy});
        // If no other creator has a pending copy, the work is done, but the deletion above still
        // has to be committed.
        if (dm.getSqlValue(QStringLiteral("select count(*) from %1 where %2=0 and %3=?").arg(header, status, col), {number}).toInt() == 0) {
            tx.commit();
            return;
        }
    }

    // One group per creator of pending copies, the earliest first.
    db::Dataset& groups = dm.query(u"QueryTmp2");
    dm.openQuery(groups,
                 QStringLiteral("select a_name, min(id) as rid from %1 where %2=0 and %3=? group by a_name order by rid")
                     .arg(header, status, col),
                 {number});
    // The groups are copied out and the dataset closed before the loop below changes the header
    // table they were read from.
    std::vector<std::pair<QString, QString>> creators;
    for (groups.first(); !groups.eof(); groups.next())
        creators.emplace_back(groups.fieldByName(u"a_name").asString(), groups.fieldByName(u"rid").asString());
    groups.close();

    // The creator of the chosen document keeps the number (without a choice, the earliest);
    // where an approved one keeps it, the chosen copy is the one that moves.
    const QString chosenBy =
        keepId == 0 ? QString()
                    : dm.getSqlValue(QStringLiteral("select a_name from %1 where id=? and %2=0 and %3=?").arg(header, status, col),
                                     {static_cast<long long>(keepId), number});
    // creators.size() is an index the loop never reaches, so beside an approved header every
    // pending creator moves. Otherwise, with header 5 by A and 7 by B pending, keepId 0 leaves
    // keeper at 0 and B moves; keepId 7 sets it to 1 and A moves.
    size_t keeper = approved ? creators.size() : 0;
    for (size_t i = 0; i < creators.size() && !chosenBy.isEmpty(); ++i) {
        if (creators[i].first != chosenBy)
            continue;
        // The earliest copy moves by default. If a creator has 7 and 9 pending and keepId is 9, 9
        // is renumbered and 7 falls to the delete below.
        if (approved)
            creators[i].second = QString::number(keepId);
        else
            keeper = i;
    }
    for (size_t i = 0; i < creators.size(); ++i) {
        if (i == keeper)
            continue;
        const auto& [creator, rid] = creators[i];
        const QString date = dm.getSqlValue(QStringLiteral("select %1 from %2 where id=?").arg(dateCol, header), {rid}).left(10);
        // Drawn anew in each pass, because lines moved by an earlier pass already carry their
        // number and the search then steps past it.
        const QString fresh = getNextDocNoForDate(dm, lines, col, kind, date);
        dm.execSql(QStringLiteral("update %1 set %2=? where id=?").arg(header, col), {fresh, rid});
        // Lines are told apart by creator, not by header, so all of the creator's lines follow the
        // one renumbered header; the creator's other pending copies are then deleted.
        moveOperatorLines(dm, lines, col, number, fresh, creator);
        dm.execSql(QStringLiteral("delete from %1 where %2=0 and %3=? and a_name=? and id<>?").arg(header, status, col),
                   {number, creator, rid});
    }
    tx.commit();
}

}  // namespace common
