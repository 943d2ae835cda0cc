/*
 * Keeps the gift items that have their own stock and builds the queries behind the gift lists. The
 * statement functions only assemble SQL text with its parameters and leave running it to the
 * caller, while the others work on the database at once. Receipts decide how freely an item can be
 * handled: once one is booked under its code, saving changes just the points and deleting has no
 * effect. Filters are appended to a finished where clause, and parameters must stay in the order
 * of their placeholders.
 */
#include "members/gift_items.h"

#include "members/texts.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "db/value.h"

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }
long long idValue(qint64 id) { return static_cast<long long>(id); }

// Appends one "and" condition matching the typed text in any of the fields; blank input adds
// nothing and so leaves the list unfiltered. The statement must already have a where clause, and
// further placeholders may only follow in the order they are added.
void addContains(Statement& st, const QStringList& fields, const QString& typed)
{
    if (const QString k = db::searchKey(common::safeText(typed.trimmed())); !k.isEmpty())
        st.sql += QStringLiteral(" and ") + db::anyFieldContains(fields, k, st.params);
}

}  // namespace

Statement exchangeLinesStatement(const QDate& from, const QDate& to, const QString& memberKey, const QString& giftKey)
{
    Statement st;
    // The inner join to the header leaves out lines of exchanges not yet confirmed. Product and
    // warehouse are joined through their lowest id, so a code stored twice does not show a line
    // twice.
    st.sql = QStringLiteral(
        "select a.id,a.gl_djh,a.g_sn,a.dh_sl,a.dh_jf,a.a_name,b.dh_dhrq,b.hy_sn,b.ck_sn,c.hy_bh,c.hy_name,d.g_name,e.ck_name "
        "from jxc_dhzp a inner join jxc_dhd b on a.gl_djh=b.gl_djh "
        "left join jxc_hyxx c on c.hy_sn=b.hy_sn "
        "left join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "left join jxc_ckxx e on e.id=(select min(id) from jxc_ckxx where ck_sn=b.ck_sn) "
        "where b.dh_dhrq>=? and b.dh_dhrq<=?");
    st.params = {db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    addContains(st, {QStringLiteral("c.hy_bh"), QStringLiteral("c.hy_name")}, memberKey);
    addContains(st, {QStringLiteral("a.g_sn"), QStringLiteral("d.g_name"), QStringLiteral("d.g_jm")}, giftKey);
    st.sql += QStringLiteral(" order by a.id desc");
    return st;
}

Statement giftProductsStatement(bool offered)
{
    // g_sy is the flag offerGiftProduct sets and withdrawGiftProduct clears, so each product of
    // this selection moves between the two lists.
    return {QStringLiteral("select * from jxc_goods where g_jy=0 and g_sn<>'00000000' and g_iszp<>0 and ") +
                (offered ? QStringLiteral("g_sy<>0") : QStringLiteral("g_sy=0")) + QStringLiteral(" order by g_sn"),
            {}};
}

bool giftItemHasReceipts(db::TF_DataModule& dm, const QString& code)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from jxc_zpjh where zp_sn=? limit 1"), {code}).isEmpty();
}

// Answers the refusal text, or an empty string when saved. The checks of the typed values run
// before the transaction is opened.
QString saveGiftItem(db::TF_DataModule& dm, std::optional<qint64> id, const GiftItem& item)
{
    const QString code = common::safeText(item.code.trimmed());
    const QString name = common::safeTextKeepSigns(item.name.trimmed());
    if (code.isEmpty())
        return msg(texts::kGiftCodeRequired);
    if (name.isEmpty())
        return msg(texts::kGiftNameRequired);
    if (item.stock < 0)
        return msg(texts::kGiftStockNegative);
    if (item.points < 0)
        return msg(texts::kGiftPointsNegative);
    db::Transaction tx(dm.ADOConn);
    // A changed item leaves its own row out of the search, or keeping its code would count as a
    // duplicate. A new item passes -1 as the id to leave out, so the search covers the existing
    // items.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_zpxx where zp_sn=? and id<>? limit 1"), {code, idValue(id.value_or(-1))})
             .isEmpty())
        return msg(texts::kGiftCodeTaken);
    const double stock = db::roundTo(item.stock, 8);
    const double points = db::roundTo(item.points, 8);
    if (!id) {
        dm.execSql(QStringLiteral("insert into jxc_zpxx (zp_sn,zp_name,zp_jm,zp_sl,zp_jf) values (?,?,?,?,?)"),
                   {code, name, common::getPinyinInitials(name), stock, points});
    } else {
        // Receipts are filed under the stored code, and the typed one may differ, so the old code
        // is looked up first.
        const QString oldCode = dm.getSqlValue(QStringLiteral("select zp_sn from jxc_zpxx where id=?"), {idValue(*id)});
        if (giftItemHasReceipts(dm, oldCode))
            // Received items keep code, name and stock: only the points can change.
            dm.execSql(QStringLiteral("update jxc_zpxx set zp_jf=? where id=?"), {points, idValue(*id)});
        else
            dm.execSql(QStringLiteral("update jxc_zpxx set zp_sn=?,zp_name=?,zp_jm=?,zp_sl=?,zp_jf=? where id=?"),
                       {code, name, common::getPinyinInitials(name), stock, points, idValue(*id)});
    }
    tx.commit();
    return {};
}

QString giftItemDeleteRefusal(db::TF_DataModule& dm, const QString& code)
{
    return giftItemHasReceipts(dm, code) ? msg(texts::kGiftItemHasBusiness) : QString();
}

void deleteGiftItem(db::TF_DataModule& dm, qint64 id)
{
    db::Transaction tx(dm.ADOConn);
    // The receipt test is repeated inside the delete, so an item that got a receipt after
    // giftItemDeleteRefusal was asked stays. The caller is not told.
    dm.execSql(QStringLiteral("delete from jxc_zpxx where id=? and zp_sn not in (select zp_sn from jxc_zpjh)"), {idValue(id)});
    tx.commit();
}

QString receiveGiftItem(db::TF_DataModule& dm, const common::RunState& state, const QString& code, double quantity)
{
    if (quantity < 0)
        return msg(texts::kReceiptNegative);
    const double q = db::roundTo(quantity, 8);
    db::Transaction tx(dm.ADOConn);
    // The receipt and the raised stock are one transaction, so the stock cannot rise without its
    // receipt. An empty stock counts as 0: null and a receipt of 5 give 5, where plain addition
    // would leave null.
    dm.execSql(QStringLiteral("insert into jxc_zpjh (zp_sn,zp_jhrq,zp_sl,zp_note,a_name) values (?,?,?,'进货',?)"),
               {code, dm.clock().todayText(), q, state.curOperatorName});
    dm.execSql(QStringLiteral("update jxc_zpxx set zp_sl=coalesce(zp_sl,0)+? where zp_sn=?"), {q, code});
    tx.commit();
    return {};
}

Statement giftItemsStatement(const QString& key)
{
    // The condition that is always true gives addContains a where clause to append to.
    Statement st{QStringLiteral("select * from jxc_zpxx where 1=1"), {}};
    addContains(st, {QStringLiteral("zp_sn"), QStringLiteral("zp_name"), QStringLiteral("zp_jm")}, key);
    st.sql += QStringLiteral(" order by id desc");
    return st;
}

Statement giftMovementsStatement(const QString& code, const QDate& from, const QDate& to)
{
    // Stacks three sources under the first select's column names: receipts count positive,
    // exchanged and given items negative, so 10 received and 3 exchanged show as 10 and -3. px
    // keeps the sources in that order, newest id first within each. The code is bound three times,
    // and the dates belong to the receipts alone.
    return {QStringLiteral(
                "select * from ("
                "select a.id,a.zp_sn,a.zp_jhrq,a.zp_sl,a.zp_note,a.a_name,b.zp_name,1 as px from jxc_zpjh a "
                "inner join jxc_zpxx b on a.zp_sn=b.zp_sn where a.zp_sn=? and a.zp_jhrq>=? and a.zp_jhrq<=? "
                "union all "
                "select a.id,a.g_sn,b.dh_dhrq,-a.dh_sl,b.dh_note,a.a_name,c.zp_name,2 from jxc_dhzp a "
                "inner join jxc_dhd b on a.gl_djh=b.gl_djh inner join jxc_zpxx c on c.zp_sn=a.g_sn where a.g_sn=? "
                "union all "
                "select a.id,a.zp_sn,b.zp_zsrq,-a.zp_sl,b.zp_note,a.a_name,c.zp_name,3 from jxc_zszp a "
                "inner join jxc_zsd b on a.gl_djh=b.gl_djh inner join jxc_zpxx c on c.zp_sn=a.zp_sn where a.zp_sn=?"
                ") m order by px, id desc"),
            {code, db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59"), code, code}};
}

}  // namespace members
