/*
 * Finds and reads members, prices the open sale for them, and moves sales between the open and the
 * held state. The code from findMember is what readMember, memberExpired and pendingInstalment
 * take, and the resulting TillMember drives repriceLines. Open lines live in jxc_lsxssp; a held
 * sale is a header in jxc_posxsd marked 'gd' with its lines in jxc_posxssp. holdSale and
 * resumeHeldSale carry the rows across in opposite directions, each in one transaction, and the
 * sale number ties them together. The held header stores only the member's code, so after resuming
 * the card has to be read again.
 */
#include "pos/members_at_till.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "members/cards.h"
#include "pos/open_sale.h"
#include "pos/pricing.h"
#include "pos/sale_payment.h"
#include "pos/texts.h"

namespace pos {

// Several members can share a phone number or a name, so the search goes on past a row whose
// password does not match. The key must equal a column in full. A status of 0 or null leaves the
// member out.
std::optional<QString> findMember(db::TF_DataModule& dm, const QString& key, const QString& typedPassword)
{
    const QString k = common::safeTextKeepSigns(common::trimBlanks(key));
    db::Statement rows(dm.ADOConn,
                       QStringLiteral("select hy_sn, hy_mm from jxc_hyxx where coalesce(hy_status,0)<>0 and "
                                      "(hy_bh=? or hy_tele=? or hy_mobile=? or hy_jm=? or hy_name=?) order by id"));
    rows.bind({k, k, k, k, k});
    // The stored form is compared here, never in the statement.
    while (rows.step())
        if (members::checkMemberPassword(rows.value(1).toText(), typedPassword))
            return rows.value(0).toText();
    return std::nullopt;
}

std::optional<TillMember> readMember(db::TF_DataModule& dm, const QString& memberCode)
{
    // The left join keeps a member whose class row does not exist; the class name and discount
    // then come back null.
    db::Statement row(dm.ADOConn, QStringLiteral("select h.hy_bh, h.hy_sn, h.hl_sn, h.hy_name, f.hl_name, f.hl_zk, h.hy_jf, "
                                                 "h.hy_zhje from jxc_hyxx h left join jxc_hyfl f on f.hl_sn=h.hl_sn "
                                                 "where h.hy_sn=? order by h.id limit 1"));
    row.bind({memberCode});
    if (!row.step())
        return std::nullopt;
    TillMember m;
    m.cardNo = row.value(0).toText();
    m.code = row.value(1).toText();
    m.classCode = row.value(2).toText();
    m.name = row.value(3).toText();
    m.className = row.value(4).toText();
    // Only a null discount becomes 1, meaning full price. A stored 0 stays 0.
    m.discount = row.value(5).isNull() ? 1 : row.value(5).toDouble();
    m.points = row.value(6).toText();
    m.balance = row.value(7).toText();
    return m;
}

bool memberExpired(db::TF_DataModule& dm, const QString& memberCode, const QDate& today)
{
    const QString expiry = dm.getSqlValue(QStringLiteral("select hy_dqrq from jxc_hyxx where hy_sn=? order by id limit 1"),
                                          {memberCode});
    // The dates are compared as text, which needs the stored date to have the same year-first
    // layout as dateText. A card without an expiry date never expires, and one that expires today
    // is still valid, because equal texts are not greater.
    return !expiry.isEmpty() && db::dateText(today) > expiry;
}

double pendingInstalment(db::TF_DataModule& dm, const QString& memberCode, const QDate& today)
{
    // Returns the amount of the first row of the given mode that is due, or 0. The query leaves
    // out rows whose hs_zsje is smaller than one instalment. A release date that is empty or
    // unreadable counts as due, and left(10) cuts off a time of day.
    const auto first = [&](int mode, auto due) {
        db::Statement rows(dm.ADOConn, QStringLiteral("select hs_myje, xf_zsrq from jxc_hyxf where hy_sn=? and hs_zsfs=? "
                                                      "and hs_zsje>=hs_myje order by id"));
        rows.bind({memberCode, mode});
        while (rows.step()) {
            const QDate last = QDate::fromString(rows.value(1).toText().left(10), QStringLiteral("yyyy-MM-dd"));
            if (!last.isValid() || due(last))
                return rows.value(0).toDouble();
        }
        return 0.0;
    };
    // Counts calendar months, not elapsed days. A release on 2023-12-31 is month 24288 and
    // 2024-01-01 is month 24289, so the next instalment is due one day later.
    const double monthly = first(2, [&](const QDate& last) {
        return (today.year() * 12 + today.month()) - (last.year() * 12 + last.month()) >= 1;
    });
    // A due monthly instalment hides a daily one, so one sale never gets the sum of both.
    if (monthly != 0)
        return monthly;
    return first(4, [&](const QDate& last) { return last.daysTo(today) >= 1; });
}

// Works in two passes: a flat discount over the sale's lines, then a price for each goods item
// that overwrites it. On a member day the second pass is skipped and the flat one stands. Each
// pass computes from ls_dj, not from an already discounted price, so repricing again does not add
// up discounts.
void repriceLines(db::TF_DataModule& dm, const common::RunState& state, const QString& number, const TillMember& member)
{
    const QString gift = QString::fromUtf16(kGiftMark);
    db::Transaction tx(dm.ADOConn);
    if (member.present()) {
        // The member-day discount replaces the class discount; the two are not multiplied.
        const double d = state.isMemberDay ? state.memberDayDiscount : member.discount;
        // With ls_dj 10, ls_sl 3 and a discount of 0.9, ls_dhdj becomes 9 and ls_zje 27. Gift
        // lines are not filtered out here; their amounts stay 0 because their price is 0.
        dm.execSql(QStringLiteral("update jxc_lsxssp set ls_dzl=?, ls_dhdj=ls_dj*?, ls_zje=ls_sl*ls_dj*? where gl_djh=?"),
                   {d, d, d, number});
    } else {
        dm.execSql(QStringLiteral("update jxc_lsxssp set ls_dzl=1, ls_zje=ls_sl*ls_dj, ls_dhdj=ls_dj "
                                  "where gl_djh=? and coalesce(t_zp,'')<>?"),
                   {number, gift});
    }
    if (!state.isMemberDay) {
        // Goods on several lines are priced once, and the updates below reach all their lines
        // through g_sn.
        db::Dataset& goods = dm.openSelectQuery(
            QStringLiteral("select distinct g.g_sn, g.g_sj, g.g_dzll, g.g_tjsp, g.g_tjqx, g.g_ks, g.g_js, g.g_tj, g.g_hyj, "
                           "g.g_dxdz from jxc_lsxssp l join jxc_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? and coalesce(l.t_zp,'')<>?"),
            {number, gift});
        struct Repriced {
            QString goods;
            LinePrice price;
        };
        // The prices are collected first and the dataset is closed before the updates, so no line
        // changes while the goods are still being read.
        std::vector<Repriced> prices;
        for (int r = 0; r < goods.recordCount(); ++r) {
            const auto text = [&](const char* f) { return goods.text(r, goods.fieldIndex(QString::fromLatin1(f))); };
            const auto num = [&](const char* f) { return db::Value(text(f)).toDouble(); };
            PriceInputs in;
            in.basePrice = num("g_sj");
            in.hasMember = member.present();
            in.memberClassDiscount = member.discount;
            // An empty goods discount means 1, while a stored 0 is passed on as 0.
            in.goodsDiscount = text("g_dzll").isEmpty() ? 1 : num("g_dzll");
            in.special = specialInForce(db::Value(text("g_tjsp")).toBool(), db::Value(text("g_tjqx")).toBool(), text("g_ks"),
                                        text("g_js"), dm.clock().now());
            in.specialPrice = num("g_tj");
            in.memberPrice = num("g_hyj");
            // A discount for this goods and member class is looked up only if the goods is flagged
            // for it. Without a matching row, classDiscount keeps its default.
            if (db::Value(text("g_dxdz")).toBool()) {
                const QString found = dm.getSqlValue(
                    QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn=? and coalesce(hl_sn,'')=? order by id limit 1"),
                    {text("g_sn"), member.classCode});
                if (!found.isEmpty())
                    in.classDiscount = db::Value(found).toDouble();
            }
            prices.push_back({text("g_sn"), priceLine(in)});
        }
        goods.close();
        for (const Repriced& p : prices) {
            const double price = p.price.price;
            const double d = p.price.discount;
            // Lines with a factor of 1 or none take the new base price. A price of 12.5 at a
            // discount of 0.8 gives ls_dhdj 10, and three units give ls_zje 30.
            dm.execSql(QStringLiteral("update jxc_lsxssp set ls_dj=?, ls_dzl=?, ls_dhdj=?, ls_zje=ls_sl*? "
                                      "where gl_djh=? and g_sn=? and coalesce(g_zhxs,1)=1 and coalesce(t_zp,'')<>?"),
                       {price, d, db::roundTo(price * d, 8), db::roundTo(price * d, 8), number, p.goods, gift});
            // Lines with a factor above 1 keep their own ls_dj, since g_sj is not written to them;
            // only the discount and the amounts that follow from it change.
            dm.execSql(QStringLiteral("update jxc_lsxssp set ls_dzl=?, ls_dhdj=ls_dj*?, ls_zje=ls_sl*ls_dj*? "
                                      "where gl_djh=? and g_sn=? and g_zhxs>1 and coalesce(t_zp,'')<>?"),
                       {d, d, d, number, p.goods, gift});
        }
    }
    tx.commit();
}

void holdSale(db::TF_DataModule& dm, const common::RunState& state, const TillSession& session, const QString& store,
              const QString& staff, const QString& total)
{
    const QString cashier = state.curOperatorName;
    db::Transaction tx(dm.ADOConn);
    // The session is matched by card number, but the header stores hy_sn, which the other member
    // queries here use as key.
    const QString member =
        session.member.present()
            ? dm.getSqlValue(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=? order by id limit 1"), {session.member.cardNo})
            : QString();
    // The copy must come before the delete below, which removes the cashier's open lines of this
    // sale.
    copyTillLines(dm, session.saleNo, cashier, false);
    // The note 'gd' is what the resume, delete and list functions look for. The paid amount starts
    // at 0, and a staff value of -1 is stored as an empty text.
    dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_note,a_name,u_sn,ck_sn) "
                              "values (?,?,?,?,0,'gd',?,?,?)"),
               {session.saleNo, member, dm.clock().todayText(), db::Value(total).toDouble(), cashier,
                staff == u"-1" ? QString() : staff, store});
    dm.execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and a_name=?"), {session.saleNo, cashier});
    tx.commit();
}

bool resumeHeldSale(db::TF_DataModule& dm, const common::RunState& state, const QString& number, QString* member)
{
    db::Transaction tx(dm.ADOConn);
    // The member code has to be read now, because the next statement removes the header that holds
    // it.
    const QString code = dm.getSqlValue(
        QStringLiteral("select hy_sn from jxc_posxsd where gl_djh=? and pos_note='gd' order by id limit 1"), {number});
    // Only the till that removes the held header takes the sale: two tills never resume it twice.
    dm.execSql(QStringLiteral("delete from jxc_posxsd where gl_djh=? and pos_note='gd'"), {number});
    // changes() refers to the delete just run, so no other statement may come between. With 0 rows
    // the function leaves before the commit, the copying of lines and the write to member.
    if (dm.ADOConn.changes() == 0)
        return false;
    // Restores the open columns from the held ones: pos_zje fills all three amounts, the tax
    // fields become 0, and the discounted price is computed again, for example 20 * 0.85 = 17. The
    // lines go to the current operator, who need not be the one who held the sale, and keep their
    // order by id.
    dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_cksl,ls_zje,ls_zhje,ls_je,ls_dzl,ls_dhdj,"
                              "ls_tax,ls_taxje,ls_taxdj,ls_lsj,ls_cbj,ls_zcb,ls_zsl,t_zp,t_yxq,t_ph,t_mjph,t_scrq,dw_name,"
                              "g_sptm,g_zhxs,g_tmbz,a_name) "
                              "select gl_djh,g_sn,pos_dj,pos_sl,pos_sl,pos_zje,pos_zje,pos_zje,pos_dzl,pos_dj*pos_dzl,0,0,"
                              "pos_dj,pos_lsj,pos_cbj,pos_zcb,pos_zsl,t_zp,t_yxq,t_ph,t_mjph,t_scrq,dw_name,g_sptm,g_zhxs,"
                              "g_tmbz,? from jxc_posxssp where gl_djh=? order by id"),
               {state.curOperatorName, number});
    dm.execSql(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {number});
    tx.commit();
    // The caller may pass a null pointer if it does not need the code. The value is set only after
    // the commit.
    if (member)
        *member = code;
    return true;
}

void deleteHeldSale(db::TF_DataModule& dm, const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    // The lines go first because this statement finds them through the 'gd' header; with the
    // header already gone it would match nothing. The same condition keeps the lines of a sale
    // that is not held.
    dm.execSql(QStringLiteral("delete from jxc_posxssp where gl_djh=? and gl_djh in "
                              "(select gl_djh from jxc_posxsd where pos_note='gd')"),
               {number});
    dm.execSql(QStringLiteral("delete from jxc_posxsd where gl_djh=? and pos_note='gd'"), {number});
    tx.commit();
}

void openHeldSales(db::TF_DataModule& dm, const QDate& from, const QDate& to, const QString& key)
{
    // The upper bound carries the last second of the day, so sales stored with a time on the end
    // date are included.
    db::Params params{db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    QString condition;
    const QString k = db::searchKey(common::safeText(key));
    // The key's condition is placed after the two dates in the SQL, so its parameters must follow
    // theirs in params.
    if (!k.isEmpty())
        condition = QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("coalesce(h.hy_name,'')"),
                                                                     QStringLiteral("coalesce(h.hy_bh,'')")},
                                                                    k, params);
    // The left join keeps held sales without a member in the list. Once a key is given they drop
    // out, since their number and name count as empty.
    dm.openQuery(dm.query(u"Q_PosJg"),
                 QStringLiteral("select d.id, d.gl_djh, d.pos_xsrq, h.hy_bh, h.hy_name, d.pos_yfje, d.a_name "
                                "from jxc_posxsd d left join jxc_hyxx h on h.hy_sn=d.hy_sn "
                                "where d.pos_note='gd' and d.pos_xsrq>=? and d.pos_xsrq<=?%1 order by d.id")
                     .arg(condition),
                 params);
}

void openHeldLines(db::TF_DataModule& dm, const QString& number)
{
    // Both parts of the name are coalesced, because joining text with null gives null in SQL. A
    // marked gift line thus shows its mark behind the goods name, and a line whose goods row is
    // gone still appears.
    dm.openQuery(dm.query(u"Q_PosJg2"),
                 QStringLiteral("select p.id, p.g_sn, coalesce(g.g_name,'') || coalesce(p.t_zp,'') as g_name, p.pos_dj, "
                                "p.pos_dzl, p.pos_dj*p.pos_dzl as zhdj, p.pos_sl, p.pos_zje from jxc_posxssp p "
                                "left join jxc_goods g on g.g_sn=p.g_sn where p.gl_djh=? order by p.id"),
                 {number});
}

}  // namespace pos
