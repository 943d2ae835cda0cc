#include "purchasing/header_change.h"

#include "common/contracts.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "purchasing/photos.h"

namespace purchasing {

using namespace common::documents;

namespace {

bool isReturn(const DocStorage& kind)
{
    return &kind == &kCT;
}

bool isOrder(const DocStorage& kind)
{
    return &kind == &kCD;
}

bool isReceipt(const DocStorage& kind)
{
    return &kind == &kCJ;
}

db::Value amount(double v)
{
    return db::Value(db::roundTo(v, 8));
}

}  // namespace

QString headerChangeRefusal(db::TF_DataModule& dm, const DocStorage& kind, const PurchaseHeaderChange& c)
{
    if (!isReturn(kind))
        return {};
    const QString goods = dm.getSqlValue(
        QStringLiteral("select g_sn from jxc_thsp a where gl_djh=? and not exists "
                       "(select 1 from jxc_kcsp k where k.g_sn=a.g_sn and k.ck_sn=?) order by id limit 1"),
        {c.dated.oldNumber, c.warehouse});
    if (goods.isEmpty())
        return {};
    return QStringLiteral("当前仓库中不存在商品：“") + goods + QStringLiteral("”，不能更换仓库！");
}

bool confirmHeaderChange(db::TF_DataModule& dm, const common::RunState& s, const DocStorage& kind,
                         const PurchaseHeaderChange& c, Questions& ask)
{
    if (!isReturn(kind))
        return true;
    const QString shortage = posting::checkBatchStock(dm, s, c.dated.oldNumber, c.warehouse, name(kCT.prefix));
    if (shortage.isEmpty())
        return true;
    if (s.allowNegativeStock)
        return ask.confirm(shortage);
    ask.notice(shortage);
    return false;
}

QString applyHeaderChange(db::TF_DataModule& dm, const common::RunState& s, const DocStorage& kind,
                          const PurchaseHeaderChange& c)
{
    const QString& old = c.dated.oldNumber;
    db::Transaction tx(dm.ADOConn);
    const bool pending = !dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? and %3=0 limit 1")
                                             .arg(name(kind.headerTable), name(kind.number), name(kind.status)),
                                         {old})
                              .isEmpty();
    if (!pending)
        return old;
    const QString number = applyDateChange(dm, s, kind, c.dated);
    const QString p = name(kind.columnPrefix);
    db::Params values{c.supplier, c.warehouse, c.handler};
    QString sql = QStringLiteral("update %1 set ghs_sn=?, ck_sn=?, u_sn=?").arg(name(kind.headerTable));
    // An order carries no invoice and no freight.
    if (!isOrder(kind)) {
        sql += QStringLiteral(", %1fpno=?, %1fpje=?").arg(p);
        values.insert(values.end(), {c.invoiceNo.trimmed(), amount(c.invoiceAmount)});
    }
    if (isReceipt(kind)) {
        QString payer;
        if (c.freight > 0 || c.packing > 0)
            payer = c.wePayFreight ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
        sql += QStringLiteral(", j_yf=?, j_bzf=?, j_yffs=?");
        values.insert(values.end(), {amount(c.freight), amount(c.packing), payer});
    }
    sql += QStringLiteral(" where %1=? and %2=0").arg(name(kind.number), name(kind.status));
    values.emplace_back(number);
    dm.execSql(sql, values);
    if (*kind.contract) {
        const QString contract =
            dm.getSqlValue(QStringLiteral("select %1 from %2 where %3=? order by id limit 1")
                               .arg(name(kind.contract), name(kind.headerTable), name(kind.number)),
                           {number});
        if (!contract.trimmed().isEmpty())
            common::linkContract(dm, contract, c.supplier, number);
    }
    tx.commit();
    if (number != old && isReceipt(kind) && s.purchasePhotoEnabled)
        movePhotos(dm.programFolder(), old, number);
    return number;
}

}  // namespace purchasing
