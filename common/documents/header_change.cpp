/*
 * Carries out the edit of a pending document's header. headerChangeRefusal looks for goods without
 * a stock row, confirmHeaderChange puts a batch shortage to the operator, and applyHeaderChange
 * writes. The write repeats neither check, so a caller has to run them first with the same
 * HeaderChange. What differs between kinds comes from HeaderChangeKind, whose null hooks and false
 * flags switch steps off.
 */
#include "common/documents/header_change.h"

#include "common/contracts.h"
#include "common/documents/document_rules.h"
#include "common/documents/line_writer.h"
#include "common/documents/texts.h"
#include "common/run_state.h"
#include "db/data_module.h"

namespace common::documents {

QString freightPayer(double freight, double packing, bool wePay)
{
    // The payer is kept only where there is something to pay: freight 0 and packing 5 name a
    // payer, both at 0 give "" whatever wePay says.
    if (freight <= 0 && packing <= 0)
        return {};
    return wePay ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
}

QString headerChangeRefusal(db::TF_DataModule& dm, const HeaderChangeKind& kind, const HeaderChange& c)
{
    if (kind.stockRows == StockRowsNeeded::None)
        return {};
    const DocStorage& s = kind.stored();
    const QString pseudo = kind.stockRows == StockRowsNeeded::GoodsButPseudo ? QStringLiteral(" and a.g_sn<>?") : QString();
    // Values bind by position. The pseudo goods condition stands after the other two marks in the
    // SQL, so its value has to come last.
    db::Params values{c.dated.oldNumber, c.warehouse};
    if (!pseudo.isEmpty())
        values.emplace_back(QString::fromLatin1(kPseudoGoods));
    const QString goods = dm.getSqlValue(
        QStringLiteral("select a.g_sn from %1 a where a.%2=? and not exists "
                       "(select 1 from jxc_kcsp k where k.g_sn=a.g_sn and k.ck_sn=?)%3 order by a.id limit 1")
            .arg(name(s.lineTable), name(s.number), pseudo),
        values);
    if (goods.isEmpty())
        return {};
    return QString::fromUtf16(kGoodsNotInWarehouse).arg(goods);
}

bool confirmHeaderChange(db::TF_DataModule& dm, const RunState& s, const HeaderChangeKind& kind,
                         const HeaderChange& c, Questions& ask)
{
    if (!kind.batchShortage)
        return true;
    const QString shortage = kind.batchShortage(dm, s, c.dated.oldNumber, c.warehouse);
    if (shortage.isEmpty())
        return true;
    if (s.allowNegativeStock)
        return ask.confirm(shortage);
    ask.notice(shortage);
    return false;
}

QString applyHeaderChange(db::TF_DataModule& dm, const RunState& s, const HeaderChangeKind& kind,
                          const HeaderChange& c)
{
    const DocStorage& stored = kind.stored();
    const QString& old = c.dated.oldNumber;
    db::Transaction tx(dm.ADOConn);
    // Read inside the transaction and before any write, since the document may have been approved
    // while the dialog was open. Leaving here has changed nothing.
    const bool pending = !dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? and %3=0 limit 1")
                                             .arg(name(stored.headerTable), name(stored.number), name(stored.status)),
                                         {old})
                              .isEmpty();
    if (!pending)
        return {};
    // Has to come first: the number it answers may differ from the proposed one, and the
    // statements below find the document by it.
    const QString number = applyDateChange(dm, s, stored, c.dated);
    const QString p = name(stored.columnPrefix);
    db::Params values{c.party, c.warehouse, c.handler};
    QString sql = QStringLiteral("update %1 set %2=?, ck_sn=?, u_sn=?").arg(name(stored.headerTable), name(stored.party));
    // Each optional piece of SQL adds its values at the same moment, which keeps marks and values
    // in step; the number follows last, for the where clause.
    if (kind.invoice) {
        sql += QStringLiteral(", %1fpno=?, %1fpje=?").arg(p);
        values.insert(values.end(), {c.invoiceNo.trimmed(), storedFigure(c.invoiceAmount)});
    }
    if (kind.freight) {
        sql += QStringLiteral(", %1yf=?, %1bzf=?, %1yffs=?").arg(p);
        values.insert(values.end(), {storedFigure(c.freight), storedFigure(c.packing), freightPayer(c.freight, c.packing, c.wePayFreight)});
    }
    sql += QStringLiteral(" where %1=? and %2=0").arg(name(stored.number), name(stored.status));
    values.emplace_back(number);
    dm.execSql(sql, values);
    // An empty column name means the kind has no contract. The contract is not part of the change,
    // so it is read from the header and bound again with the new party and number.
    if (*stored.contract) {
        const QString contract =
            dm.getSqlValue(QStringLiteral("select %1 from %2 where %3=? order by id limit 1")
                               .arg(name(stored.contract), name(stored.headerTable), name(stored.number)),
                           {number});
        if (!contract.trimmed().isEmpty())
            linkContract(dm, contract, c.party, number);
    }
    tx.commit();
    // The change is already committed here, so a failure in this hook does not undo it.
    if (number != old && kind.numberMoved)
        kind.numberMoved(dm, s, old, number);
    return number;
}

}  // namespace common::documents
