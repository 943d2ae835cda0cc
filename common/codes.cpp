/*
 * Works out new codes by reading the largest stored one and adding 1. Table codes, account set
 * codes and member card numbers share the six-digit rule of nextSixDigit, while product classes
 * and goods build on a parent code or a class prefix. Computing a code stores nothing, so the same
 * call gives the same code again until a row with it is saved. Only setNewClassFields and
 * renameClass write, through the current row of the dataset they are given.
 */
#include "common/codes.h"

#include "common/text.h"
#include "common/texts.h"
#include "db/data_module.h"
#include "db/errors.h"

namespace common {

using db::identifier;

namespace {

// A stored maximum read as a number; a text that is none is an error, as it always was.
qlonglong codeNumber(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw db::DbError(QString::fromUtf16(kCodeNotNumber).arg(text));
    return n;
}

// An empty maximum starts the series at 100001, "100001" gives "100002", and "999999" throws with
// the name in what. There is no lower bound: a stored "12" gives "13".
QString nextSixDigit(const QString& max, const QString& what)
{
    if (max.isEmpty())
        return QStringLiteral("100001");
    const qlonglong next = codeNumber(max) + 1;
    if (next > 999999)
        throw db::DbError(QString::fromUtf16(kCodesUsedUp).arg(what));
    return QString::number(next);
}

// Table and column names cannot be bound as parameters, so they go through identifier() before
// being put into the text.
QString maxOf(db::TF_DataModule& dm, bool accountSets, const QString& table, const QString& column)
{
    const QString sql = QStringLiteral("select max(%1) as sn from %2").arg(identifier(column), identifier(table));
    return accountSets ? dm.getZtSqlValue(sql) : dm.getSqlValue(sql);
}

}  // namespace

QString getNextCode(db::TF_DataModule& dm, const QString& table, const QString& column)
{
    return nextSixDigit(maxOf(dm, false, table, column), QStringLiteral("编码"));
}

QString getNextZtCode(db::TF_DataModule& dm, const QString& table, const QString& column)
{
    return nextSixDigit(maxOf(dm, true, table, column), QStringLiteral("帐套编码"));
}

QString getNextMemberNo(db::TF_DataModule& dm, const QString& table, const QString& column)
{
    // The filter keeps card numbers of another length or with letters out of the maximum, where
    // codeNumber would throw on them.
    const QString max = dm.getSqlValue(
        QStringLiteral("select max(%1) as sn from %2 where len(%1)=6 and isnumeric(%1)").arg(identifier(column), identifier(table)));
    const QString next = nextSixDigit(max, QStringLiteral("会员卡号"));
    // Leading zeros are lost in the number: "000012" becomes "13", which is too short, so the
    // series starts at 100001.
    return next.size() < 6 ? QStringLiteral("100001") : next;
}

// Counts on from the code passed in without a query, so several codes can be drawn in a row before
// any is stored.
QString codeAfter(const QString& code, const QString& what)
{
    return nextSixDigit(code, what);
}

// The class row must already be stored with its gc_pid, as the parent is looked up by gc_key.
// Classes under "1" get 1000 to 9999; deeper ones get the parent's code plus 100 to 999, so "1000"
// has the children "1000100", "1000101" and so on.
QString getNewClassCode(db::TF_DataModule& dm, const QString& classKey)
{
    const QString parent = dm.getSqlValue(QStringLiteral("select gc_pid from jxc_goodsclass where gc_key=?"), {classKey});
    if (parent == u"1") {
        const QString max = dm.getSqlValue(QStringLiteral("select max(gc_sn) as gcsn from jxc_goodsclass where len(gc_sn)=4"));
        if (max.isEmpty())
            return QStringLiteral("1000");
        const qlonglong next = codeNumber(max) + 1;
        if (next > 9999)
            throw db::DbError(QString::fromUtf16(kTopClassCodesUsedUp));
        return QString::number(next);
    }
    const QString parentCode = dm.getSqlValue(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {parent});
    // The length condition leaves out the parent itself and its grandchildren, which the pattern
    // matches too.
    const QString sibling = dm.getSqlValue(
        QStringLiteral("select max(gc_sn) as gcsn from jxc_goodsclass where gc_sn like ? and len(gc_sn)=?"),
        {parentCode + u'%', int(parentCode.size()) + 3});
    if (sibling.isEmpty())
        return parentCode + QStringLiteral("100");
    // Only the last three digits are counted up, so a deep code never has to fit a number and a
    // carry cannot reach the parent's part.
    const qlonglong next = codeNumber(sibling.right(3)) + 1;
    if (next > 999)
        throw db::DbError(QString::fromUtf16(kSubclassCodesUsedUp)
);
    return sibling.left(sibling.size() - 3) + QString::number(next);
}

void setNewClassFields(db::TF_DataModule& dm, db::Dataset& classes)
{
    const QString key = classes.fieldByName(u"gc_key").asString();
    classes.edit();
    classes.fieldByName(u"gc_sn") = getNewClassCode(dm, key);
    classes.fieldByName(u"gc_jm") = getPinyinInitials(classes.fieldByName(u"gc_name").asString());
    classes.fieldByName(u"gc_cid") = key;
    classes.post();
}

void renameClass(db::Dataset& classes, const QString& name)
{
    classes.edit();
    classes.fieldByName(u"gc_name") = name;
    classes.fieldByName(u"gc_jm") = getPinyinInitials(name);
    classes.post();
}

// Short keys are filled to three digits, so "2" and "20" both give "200"; an empty key stays
// empty.
QString goodsCodePrefix(const QString& classKey)
{
    QString prefix = classKey.trimmed();
    if (prefix.size() == 1 || prefix.size() == 2)
        prefix = prefix.leftJustified(3, u'0');
    return prefix;
}

namespace {

// The first product code of a prefix: "200" gives "20000001".
QString firstGoodsCode(const QString& prefix)
{
    return prefix.leftJustified(9, u'0').left(7) + u'1';
}

QString maxGoodsCode(db::TF_DataModule& dm, const QString& prefix, int length)
{
    return dm.getSqlValue(QStringLiteral("select max(g_sn) from jxc_goods where g_sn like ? and isnumeric(g_sn) and len(g_sn)=?"),
                          {prefix + u'%', length});
}

// The largest eight-digit code of the prefix + 1, or its first code.
QString nextEightDigit(db::TF_DataModule& dm, const QString& prefix)
{
    bool ok = false;
    const qlonglong max = maxGoodsCode(dm, prefix, 8).toLongLong(&ok);
    return ok ? QString::number(max + 1) : firstGoodsCode(prefix);
}

}  // namespace

// Follows the length of the newest numeric code under the prefix, up to eight digits, so a shop
// using shorter codes keeps them.
QString getNewGoodsCode(db::TF_DataModule& dm, const QString& classKey)
{
    const QString prefix = goodsCodePrefix(classKey);
    const QString newest = dm.getSqlValue(
        QStringLiteral("select g_sn from jxc_goods where isnumeric(g_sn) and g_sn like ? order by id desc limit 1"),
        {prefix + u'%'});
    if (newest.isEmpty())
        return nextEightDigit(dm, prefix);

    const int length = newest.size() > 8 ? 8 : int(newest.size());
    bool ok = false;
    const qlonglong max = maxGoodsCode(dm, prefix, length).toLongLong(&ok);
    if (!ok || max == 0)
        return firstGoodsCode(prefix);
    // With prefix "200", "20099999" + 1 is "20100000", which has left the prefix, so numbering
    // goes on under "201".
    const QString next = QString::number(max + 1);
    if (next.left(prefix.size()) == prefix)
        return next;
    // The serials of this prefix are used up: go on under the prefix the codes ran into.
    return nextEightDigit(dm, next.left(prefix.size()));
}

// Selects the id rather than the column itself, so a row matching an empty value still counts as
// found.
bool existsValue(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& value)
{
    return !dm.getSqlValue(QStringLiteral("select id from %1 where %2=? order by id desc limit 1")
                               .arg(identifier(table), identifier(column)),
                           {value})
                .isEmpty();
}

}  // namespace common
