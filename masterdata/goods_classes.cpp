/*
 * Keeps the class tree in jxc_goodsclass consistent while classes are added, renamed, moved and
 * deleted. Two links hold the tree together: gc_pid names the parent's gc_key, and gc_sn starts
 * with the code of the class above, so a prefix search finds a whole subtree. Adding and renaming
 * go through the dataset the tree shows, while deleting and moving write SQL straight to the
 * table. The refusal functions return a text, empty when the step may go ahead, and are the
 * caller's to ask before addChildClass and deleteClassTree.
 */
#include "masterdata/goods_classes.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "db/errors.h"
#include "masterdata/goods.h"
#include "masterdata/texts.h"

#include <optional>
#include <vector>

namespace masterdata {

qint64 nextClassKey(db::TF_DataModule& dm)
{
    const QString max = dm.getSqlValue(QStringLiteral("select max(gc_key) from jxc_goodsclass"));
    qint64 key = max.isEmpty() ? 1 : max.toLongLong() + 1;
    // With a largest key of 19 the sum is 20, so 21 is returned; a largest key of 9 still gives
    // 10, since only keys above 10 are passed over.
    if (key > 10 && key % 10 == 0)
        ++key;
    return key;
}

QString addChildRefusal(const QString& parentCode)
{
    if (parentCode.size() >= kDeepestClassCodeLength)
        return QString::fromUtf16(kClassAtBottom);
    return {};
}

qint64 addChildClass(db::TF_DataModule& dm, db::Dataset& classes, qint64 parentKey)
{
    qint64 key = 0;
    try {
        // The key is read and the row written in one transaction, so a failure in
        // setNewClassFields also takes back the row already posted. Being local to the try block,
        // tx is unwound before the handler below reads the table again.
        db::Transaction tx(dm.ADOConn);
        key = nextClassKey(dm);
        classes.append();
        classes.fieldByName(u"gc_key") = static_cast<long long>(key);
        classes.fieldByName(u"gc_pid") = static_cast<long long>(parentKey);
        classes.fieldByName(u"gc_name") = QString::fromUtf16(kNewClassName);
        classes.post();
        common::setNewClassFields(dm, classes);
        tx.commit();
    } catch (...) {
        // The rows in memory go back to what the table holds after the rollback.
        classes.cancel();
        if (classes.active())
            classes.requery();
        throw;
    }
    return key;
}

void renameGoodsClass(db::Dataset& classes, qint64 key, const QString& name)
{
    if (!classes.locate(u"gc_key", static_cast<long long>(key)))
        return;
    common::renameClass(classes, name);
}

QString deleteClassRefusal(db::TF_DataModule& dm, qint64 key)
{
    const QString pid = dm.getSqlValue(QStringLiteral("select gc_pid from jxc_goodsclass where gc_key=?"),
                                       {static_cast<long long>(key)});
    const QString code = dm.getSqlValue(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"),
                                        {static_cast<long long>(key)});
    if (pid == u"0" || code == u"1000")
        return QString::fromUtf16(kClassBuiltIn);
    db::Params params;
    // The prefix search also finds products filed in the classes below, which matters because
    // deleteClassTree removes those classes as well.
    const QString inClass = db::fieldStartsWith(QStringLiteral("gc_sn"), code, params);
    if (!dm.getSqlValue(QStringLiteral("select g_sn from jxc_goods where %1 limit 1").arg(inClass), params).isEmpty())
        return QString::fromUtf16(kClassHasGoods);
    return {};
}

// Follows gc_pid rather than codes, and tests nothing itself, so deleteClassRefusal has to be
// asked first. The union drops keys already found, which ends the recursion even if parent keys
// form a loop.
void deleteClassTree(db::TF_DataModule& dm, qint64 key)
{
    // The tree's own rows: the class and, through the parent keys, all below it.
    dm.execSql(QStringLiteral("with recursive sub(k) as (select gc_key from jxc_goodsclass where gc_key=? union "
                              "select c.gc_key from jxc_goodsclass c, sub where c.gc_pid=sub.k) delete from jxc_goodsclass where gc_key in (select k from sub)"),
               {static_cast<long long>(key)});
}

namespace {

struct ClassRow {
    qint64 id = 0;
    QString code;
    qint64 key = 0;
    qint64 parent = 0;
};

std::optional<ClassRow> classByKey(db::TF_DataModule& dm, qint64 key)
{
    db::Statement st(dm.ADOConn, QStringLiteral("select id, gc_sn, gc_key, gc_pid from jxc_goodsclass where gc_key=? order by id limit 1"));
    st.bind({static_cast<long long>(key)});
    if (!st.step())
        return std::nullopt;
    return ClassRow{st.value(0).toInteger(), st.value(1).toText(), st.value(2).toInteger(), st.value(3).toInteger()};
}

// Whether the class with key `inner` is the class with key `outer` or lies below it.
bool isWithin(db::TF_DataModule& dm, qint64 inner, qint64 outer)
{
    return !dm.getSqlValue(QStringLiteral("with recursive sub(k) as (select gc_key from jxc_goodsclass where gc_key=? union "
                                          "select c.gc_key from jxc_goodsclass c, sub where c.gc_pid=sub.k) "
                                          "select 1 from sub where k=? limit 1"),
                           {static_cast<long long>(outer), static_cast<long long>(inner)})
                .isEmpty();
}

// The name of the class below (or at) `code` whose code, grown by `growth`, passes `limit`; "" for none.
QString tooDeepClass(db::TF_DataModule& dm, const QString& code, int growth, int limit)
{
    db::Params params;
    const QString below = db::fieldStartsWith(QStringLiteral("gc_sn"), code, params);
    params.emplace_back(growth);
    params.emplace_back(limit);
    return dm.getSqlValue(QStringLiteral("select gc_name from jxc_goodsclass where %1 and len(gc_sn)+?>? "
                                         "order by len(gc_sn) desc, id limit 1")
                              .arg(below),
                          params);
}

// One class takes the next key, its children their parent along.
void shiftKey(db::TF_DataModule& dm, qint64 from, qint64 to)
{
    // The key `to` must be free when this runs; otherwise the children of both classes would end
    // up under one parent key.
    dm.execSql(QStringLiteral("update jxc_goodsclass set gc_key=? where gc_key=?"), {static_cast<long long>(to), static_cast<long long>(from)});
    dm.execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=?"), {static_cast<long long>(to), static_cast<long long>(from)});
}

// Puts the source at its key beside the target, the classes between moving up or down by one;
// answers the source's new key.
qint64 placeBeside(db::TF_DataModule& dm, const ClassRow& source, const ClassRow& target, ClassMove mode)
{
    constexpr long long kParked = -9999;
    const qint64 s = source.key;
    const qint64 t = target.key;
    const bool sameParent = source.parent == target.parent;
    // The new parent is set before the shifts, so if the parent's own key is one of those that
    // move, shiftKey corrects the source's gc_pid along with it.
    if (!sameParent)
        dm.execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"),
                   {static_cast<long long>(target.parent), static_cast<long long>(source.id)});
    // Parking the source and its children's parent key at -9999 frees key s for the first shift;
    // without it the neighbour taking s would inherit the source's children.
    dm.execSql(QStringLiteral("update jxc_goodsclass set gc_key=? where id=?"), {kParked, static_cast<long long>(source.id)});
    dm.execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=?"), {kParked, static_cast<long long>(s)});

    const bool after = mode == ClassMove::After;
    qint64 key = 0;
    // With s = 5 and t = 8, classes 6 and 7 become 5 and 6; After also turns 8 into 7 and gives
    // the source 8, Before gives it 7. Going upwards, each shift frees the key the next one needs.
    if (s < t) {
        const qint64 last = after ? t : t - 1;
        for (qint64 k = s + 1; k <= last; ++k)
            shiftKey(dm, k, k - 1);
        key = last;
    } else {
        // The mirror case runs downwards for the same reason. With s = 8 and t = 5, After moves 7
        // to 8 and 6 to 7 and gives the source 6; Before also moves 5 to 6 and gives it 5.
        const qint64 first = after ? t + 1 : t;
        for (qint64 k = s - 1; k >= first; --k)
            shiftKey(dm, k, k + 1);
        key = first;
    }
    dm.execSql(QStringLiteral("update jxc_goodsclass set gc_key=? where id=?"), {static_cast<long long>(key), static_cast<long long>(source.id)});
    dm.execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=?"), {static_cast<long long>(key), kParked});
    if (sameParent)
        dm.execSql(QStringLiteral("update jxc_goodsclass set gc_pid=(select gc_pid from jxc_goodsclass where id=?) where id=?"),
                   {static_cast<long long>(source.id), static_cast<long long>(target.id)});
    return key;
}

// Every class below the old code (the class itself included) takes the new code in its place,
// and so do its products.
void recode(db::TF_DataModule& dm, const QString& oldCode, const QString& newCode)
{
    db::Params params;
    const QString below = db::fieldStartsWith(QStringLiteral("gc_sn"), oldCode, params);
    // The rows are collected before any is changed, because the updates rewrite gc_sn, the very
    // column the query selects by.
    std::vector<std::pair<qint64, QString>> classes;
    {
        db::Statement st(dm.ADOConn, QStringLiteral("select id, gc_sn from jxc_goodsclass where %1 order by id").arg(below));
        st.bind(params);
        while (st.step())
            classes.emplace_back(st.value(0).toInteger(), st.value(1).toText());
    }
    for (const auto& [id, code] : classes) {
        // Only the leading part is exchanged: from 1000001 to 1000002003, the code 1000001004
        // becomes 1000002003004. Products match on the full old code, so each class moves just its
        // own.
        const QString moved = newCode + code.mid(oldCode.size());
        dm.execSql(QStringLiteral("update jxc_goodsclass set gc_sn=? where id=?"), {moved, static_cast<long long>(id)});
        dm.execSql(QStringLiteral("update jxc_goods set gc_sn=? where gc_sn=?"), {moved, code});
    }
}

}  // namespace

QString moveGoodsClass(db::TF_DataModule& dm, qint64 sourceKey, qint64 targetKey, ClassMove mode)
{
    db::Transaction tx(dm.ADOConn);
    const std::optional<ClassRow> source = classByKey(dm, sourceKey);
    const std::optional<ClassRow> target = classByKey(dm, targetKey);
    if (!source || !target || source->parent == 0)
        throw db::DbError(QString::fromUtf16(kPickClass));
    if (source->code == target->code)
        return QString::fromUtf16(kMoveSameClass);
    if (mode != ClassMove::Child && target->parent == 0)
        return QString::fromUtf16(kMoveBesideRoot);
    if (isWithin(dm, target->key, source->key))
        return QString::fromUtf16(kMoveIntoOwnSubtree);
    // Under the target: the test of the codes' length as the dialog has always made it. Beside
    // it: the moved codes may reach the deepest level, not pass it.
    const QString tooDeep =
        mode == ClassMove::Child
            ? tooDeepClass(dm, source->code, int(target->code.size()), kDeepestClassCodeLength - 1)
            : tooDeepClass(dm, source->code, int(target->code.size() - source->code.size()), kDeepestClassCodeLength);
    // Beside a target with a 10-character code, a source coded with 7 grows by 3: a descendant of
    // 13 characters reaches 16 and passes, one of 16 would reach 19 and is named in the refusal.
    if (!tooDeep.isEmpty())
        return QString::fromUtf16(kMoveTooDeep).arg(tooDeep);

    qint64 key = source->key;
    if (mode == ClassMove::Child)
        dm.execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"),
                   {static_cast<long long>(target->key), static_cast<long long>(source->id)});
    else
        key = placeBeside(dm, *source, *target, mode);
    // The new code is asked for by the key the class holds now, after its parent and key are
    // written, since placeBeside may have changed the key.
    recode(dm, source->code, common::getNewClassCode(dm, QString::number(key)));
    tx.commit();
    return {};
}

QString findClassName(db::TF_DataModule& dm, const QString& text)
{
    db::Params params;
    // Both searches add to the same params, so their order here must match that of %1 and %2 in
    // the query. The parentheses there keep the root out of both alternatives.
    const QString shortCode = db::fieldStartsWith(QStringLiteral("gc_jm"), text, params);
    const QString name = db::fieldStartsWith(QStringLiteral("gc_name"), text, params);
    return dm.getSqlValue(QStringLiteral("select gc_name from jxc_goodsclass where (%1 or %2) and gc_pid<>0 "
                                         "order by gc_key limit 1")
                              .arg(shortCode, name),
                          params);
}

}  // namespace masterdata
