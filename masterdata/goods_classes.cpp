#include "masterdata/goods_classes.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "masterdata/goods.h"

namespace masterdata {

qint64 nextClassKey(db::TF_DataModule& dm)
{
    const QString max = dm.getSqlValue(QStringLiteral("select max(gc_key) from jxc_goodsclass"));
    qint64 key = max.isEmpty() ? 1 : max.toLongLong() + 1;
    if (key > 10 && key % 10 == 0)
        ++key;
    return key;
}

QString addChildRefusal(const QString& parentCode)
{
    if (parentCode.size() >= kDeepestClassCodeLength)
        return QStringLiteral("该类别层数已到底层，不能添加下级类别！");
    return {};
}

qint64 addChildClass(db::TF_DataModule& dm, db::Dataset& classes, qint64 parentKey)
{
    qint64 key = 0;
    try {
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
        return QStringLiteral("该类别是系统内置类别，不能删除！");
    db::Params params;
    const QString inClass = db::fieldStartsWith(QStringLiteral("gc_sn"), code, params);
    if (!dm.getSqlValue(QStringLiteral("select g_sn from jxc_goods where %1 limit 1").arg(inClass), params).isEmpty())
        return QStringLiteral("该类别下有商品信息，不能删除！");
    return {};
}

void deleteClassTree(db::TF_DataModule& dm, qint64 key)
{
    // The tree's own rows: the class and, through the parent keys, all below it.
    dm.execSql(QStringLiteral("with recursive sub(k) as (select gc_key from jxc_goodsclass where gc_key=? union "
                              "select c.gc_key from jxc_goodsclass c, sub where c.gc_pid=sub.k) delete from jxc_goodsclass where gc_key in (select k from sub)"),
               {static_cast<long long>(key)});
}

QString findClassName(db::TF_DataModule& dm, const QString& text)
{
    db::Params params;
    const QString shortCode = db::fieldStartsWith(QStringLiteral("gc_jm"), text, params);
    const QString name = db::fieldStartsWith(QStringLiteral("gc_name"), text, params);
    return dm.getSqlValue(QStringLiteral("select gc_name from jxc_goodsclass where (%1 or %2) and gc_pid<>0 "
                                         "order by gc_key limit 1")
                              .arg(shortCode, name),
                          params);
}

}  // namespace masterdata
