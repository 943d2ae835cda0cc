/*
 * Carries a till return from picking a sale to the booked refund. Its working state is the rows of
 * jxc_xsthsp, told apart by return number and cashier: loadSale fills them from the sale,
 * setReturnQuantity and deleteReturnLine trim them, and postTillReturn turns what is left into
 * documents. Until then the rows have no approved header in jxc_xsthd, so they take nothing off
 * what other returns are offered. openTillDocuments and openTillDocumentLines only read, to find
 * the sale to take back.
 */
#include "pos/till_return.h"

#include "common/doc_numbers.h"
#include "common/documents/storage.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "pos/texts.h"
#include "posting/documents.h"
#include "posting/member_credit.h"

#include <cmath>

namespace pos {

// Cuts the decimal text after the wanted digits and adds one step if the cut lost something. With
// 7.05 and one decimal the text is cut to 7.0, which is below 7.05, so 7.1 comes out. A ceiling on
// the scaled binary number would go wrong on exact amounts: 1.1 * 100 is a little over 110 in a
// double and would give 1.11.
double refundTotal(double total, int decimals)
{
    const QString text = db::realText(total);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return total;
    // With no decimals the point has to go too, so the text before it is taken: 12.341 gives 12,
    // which is less than the total, and so 13.
    if (decimals <= 0) {
        const double whole = db::Value(text.left(point)).toDouble();
        return whole < total ? whole + 1 : whole;
    }
    // A text shorter than the cut is taken whole: 12.3 with two decimals stays 12.3, equals the
    // total and gets no step.
    const double cut = db::Value(text.left(point + 1 + decimals)).toDouble();
    const double step = std::pow(10.0, -decimals);
    return db::roundTo(cut < total ? cut + step : cut, decimals);
}

// The number is derived from the headers in jxc_xsthd, and lines that were loaded but never posted
// have no header there. Such leftovers can therefore stand under the very number handed out and
// must go first. Only this cashier's are deleted; loadSale deals with a number that another
// cashier's lines use.
QString provisionalReturnNo(db::TF_DataModule& dm, const QString& cashier)
{
    const QString number = common::getNextDocNo(dm, QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
    dm.execSql(QStringLiteral("delete from jxc_xsthsp where gl_djh=? and a_name=?"), {number, cashier});
    return number;
}

// The left join keeps a line whose goods record is missing, with empty names. The order by id is
// the order in which loadSale inserted the lines, which is that of the sale.
void openReturnLines(db::TF_DataModule& dm, const QString& returnNo, const QString& cashier)
{
    dm.openQuery(dm.query(u"Q_Posth"),
                 QStringLiteral("select s.*, g.g_name, g.gg_name, g.g_jm, g.color_name from jxc_xsthsp s "
                                "left join jxc_goods g on g.g_sn=s.g_sn where s.gl_djh=? and s.a_name=? order by s.id"),
                 {returnNo, cashier});
}

// Fills the provisional lines from one sale. `source` may be null; otherwise it is set as soon as
// the sale is found, so it is filled for GiftReleased and NothingLeft too and left untouched only
// for NotFound. Both early answers come before the transaction and change no lines.
LoadResult loadSale(db::TF_DataModule& dm, const common::RunState& state, QString& returnNo, const QString& saleNo,
                    ReturnSource* source)
{
    const QString number = common::safeText(common::trimBlanks(saleNo));
    db::Statement head(dm.ADOConn, QStringLiteral("select d.pos_xsrq, h.hy_bh, d.hy_sn, d.u_sn, d.ck_sn, d.kh_sn, d.pos_zftype "
                                                  "from jxc_posxsd d left join jxc_hyxx h on h.hy_sn=d.hy_sn "
                                                  "where d.gl_djh=? and coalesce(d.pos_note,'')<>'gd' order by d.id limit 1"));
    head.bind({number});
    if (!head.step())
        return LoadResult::NotFound;
    ReturnSource s{number,
                   head.value(0).toText(),
                   head.value(1).toText(),
                   head.value(2).toText(),
                   head.value(3).toText(),
                   head.value(4).toText(),
                   head.value(5).toText()};
    const QString giftType = head.value(6).toText();
    if (source)
        *source = s;
    if (giftType == u"1")
        return LoadResult::GiftReleased;

    const QString cashier = state.curOperatorName;
    db::Transaction tx(dm.ADOConn);
    // The check and the replacement number both look at the line table, not at the headers,
    // because the clash is with lines another cashier has loaded and not yet posted. It has to
    // come before the delete below, which goes by number alone and would otherwise remove that
    // cashier's lines.
    if (common::isDocNoTaken(dm, QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), returnNo, cashier))
        returnNo = common::getNextDocNo(dm, QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
    dm.execSql(QStringLiteral("delete from jxc_xsthsp where gl_djh=?"), {returnNo});
    // What approved returns took back of each sale line is no longer on offer.
    const QString offered = QStringLiteral(
        "(l.ls_sl - coalesce((select sum(r.th_sl) from jxc_xsthsp r join jxc_xsthd h on h.gl_djh=r.gl_djh "
        "where r.id2=l.id and h.th_status=1), 0))");
    // A line still offered in full takes over the sale's own amounts, so their rounding survives;
    // a partly returned one is worked out as price times rate times quantity. For 3 pieces sold at
    // 3.33 for 10.00, a full return gives 10.00, but with one already back it gives 6.66 at rate
    // 1. The offered quantity goes to th_zhje as well as th_sl, and setReturnQuantity leaves
    // th_zhje alone. Lines with nothing left are skipped. The expression holds no placeholder of
    // its own, so the three bound values keep their order.
    dm.execSql(QStringLiteral("insert into jxc_xsthsp (gl_djh,id2,th_dj,th_dzl,th_sl,th_zhje,th_zje,th_je,th_tax,th_taxdj,"
                              "th_taxje,th_lsj,th_cbj,th_zcb,th_zsl,t_yxq,t_ph,t_scrq,t_mjph,g_sn,dw_name,g_sptm,g_zhxs,a_name) "
                              "select ?, l.id, l.ls_dj, l.ls_dzl, %1, %1, "
                              "case when %1=l.ls_sl then l.ls_zje else l.ls_dj*l.ls_dzl*%1 end, "
                              "case when %1=l.ls_sl then l.ls_je else l.ls_dj*l.ls_dzl*%1 end, "
                              "l.ls_tax, l.ls_taxdj, l.ls_taxje, l.ls_lsj, l.ls_cbj, l.ls_cbj*%1, %1*coalesce(l.g_zhxs,1), "
                              "l.t_yxq, l.t_ph, l.t_scrq, l.t_mjph, l.g_sn, l.dw_name, l.g_sptm, l.g_zhxs, ? "
                              "from jxc_lsxssp l where l.gl_djh=? and %1>0 order by l.id")
                   .arg(offered),
               {returnNo, cashier, number});
    const bool any = !dm.getSqlValue(QStringLiteral("select 1 from jxc_xsthsp where gl_djh=? limit 1"), {returnNo}).isEmpty();
    const bool hadLines = !dm.getSqlValue(QStringLiteral("select 1 from jxc_lsxssp where gl_djh=? limit 1"), {number}).isEmpty();
    tx.commit();
    // NothingLeft needs both: no line was loaded although the sale has lines. A sale without any
    // lines in jxc_lsxssp counts as Loaded, with an empty return.
    return any || !hadLines ? LoadResult::Loaded : LoadResult::NothingLeft;
}

// Zero is refused and the full offer is allowed: with 3 offered, 3 passes, 3.5 is too high and 0
// is not positive. setReturnQuantity does not repeat this check, so a new quantity has to pass
// here first.
QString quantityRefusal(double quantity, double offered)
{
    if (quantity <= 0)
        return QString::fromUtf16(kReturnQuantityNotPositive);
    if (quantity > offered)
        return QString::fromUtf16(kReturnQuantityTooHigh);
    return {};
}

// Everything that depends on the quantity is recomputed in one statement, so amount, base quantity
// and cost cannot drift apart. At price 12.5, rate 0.8 and quantity 3 the amount is 30; with
// g_zhxs 6 the th_zsl is 18, and a null g_zhxs counts as 1.
void setReturnQuantity(db::TF_DataModule& dm, std::int64_t lineId, double q)
{
    dm.execSql(QStringLiteral("update jxc_xsthsp set th_sl=?, th_zje=th_dj*th_dzl*?, th_je=th_dj*th_dzl*?, "
                              "th_zsl=?*coalesce(g_zhxs,1), th_zcb=th_cbj*? where id=?"),
               {q, q, q, q, q, db::Value(qint64(lineId))});
}

void deleteReturnLine(db::TF_DataModule& dm, std::int64_t lineId)
{
    dm.execSql(QStringLiteral("delete from jxc_xsthsp where id=?"), {db::Value(qint64(lineId))});
}

// Filters by number and cashier exactly as the copy in postTillReturn does, so the sum covers the
// same lines that would be posted.
double returnLinesTotal(db::TF_DataModule& dm, const QString& returnNo, const QString& cashier)
{
    return db::Value(dm.getSqlValue(QStringLiteral("select sum(th_zje) from jxc_xsthsp where gl_djh=? and a_name=?"),
                                    {returnNo, cashier}))
        .toDouble();
}

// Negative while the tenders fall short: 10 and 5 against a total of 12.35 give 2.65, 10 alone
// gives -2.35. The rounding removes binary residue, so that tenders that match the total give 0.
double refundChange(const Refund& refund)
{
    double sum = 0;
    for (double t : refund.tenders)
        sum += t;
    return db::roundTo(sum - refund.total, 2);
}

void openTillDocuments(db::TF_DataModule& dm, const common::RunState& state, const QDate& from, const QDate& to,
                       const QString& key)
{
    // Dates are compared as text with the time behind them. Without the time on the upper end, a
    // sale stamped later on the last day would sort after the bare date and be left out. These two
    // values must stay first, since each condition below appends its own and the inserted text
    // follows the date placeholders.
    db::Params params{db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    QString condition;
    // The same rule as storeCondition in the till start: role 100001 sees every store even when
    // operators are bound to warehouses.
    if (state.operatorWarehouseBinding && state.curRoleCode != u"100001")
        condition += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("c.ck_asn")}, state.curOperatorCode, params);
    const QString k = db::searchKey(common::safeText(key));
    if (!k.isEmpty())
        condition += QStringLiteral(" and ")
                     + db::anyFieldContains({QStringLiteral("d.gl_djh"), QStringLiteral("coalesce(h.hy_name,'')"),
                                             QStringLiteral("coalesce(h.hy_bh,'')"), QStringLiteral("coalesce(d.hy_sn,'')")},
                                            k, params);
    dm.openQuery(dm.query(u"Q_Poslsz"),
                 QStringLiteral("select d.*, u.u_name, c.ck_name, h.hy_bh, h.hy_name from jxc_posxsd d "
                                "left join jxc_user u on u.u_sn=d.u_sn left join jxc_ckxx c on c.ck_sn=d.ck_sn "
                                "left join jxc_hyxx h on h.hy_sn=d.hy_sn "
                                "where coalesce(d.pos_note,'')<>'gd' and d.pos_xsrq>=? and d.pos_xsrq<=?%1 "
                                "order by d.gl_djh desc")
                     .arg(condition),
                 params);
}

// t_zp is joined onto the goods name. Both parts need their coalesce, because in SQL joining text
// with null gives null and would blank the whole name.
void openTillDocumentLines(db::TF_DataModule& dm, const QString& number)
{
    dm.openQuery(dm.query(u"Q_Poslsz2"),
                 QStringLiteral("select p.id, d.pos_xsrq, p.gl_djh, h.hy_bh, h.hy_name, p.g_sn, "
                                "coalesce(g.g_name,'') || coalesce(p.t_zp,'') as g_name, p.pos_dj, p.pos_dzl, p.pos_sl, "
                                "p.pos_zje, p.dw_name, g.gg_name, g.color_name, p.t_ph, p.t_yxq from jxc_posxssp p "
                                "join jxc_goods g on g.g_sn=p.g_sn left join jxc_posxsd d on d.gl_djh=p.gl_djh "
                                "left join jxc_hyxx h on h.hy_sn=d.hy_sn where p.gl_djh=? order by p.id"),
                 {number});
}

// Writes the till mirror, then the approved return header, then the member and customer postings.
// They share one transaction that is committed last, so an error on the way leaves no half-booked
// return committed.
QString postTillReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& returnNo,
                       const ReturnSource& source, const Refund& refund)
{
    const QString cashier = state.curOperatorName;
    const QString today = dm.clock().todayText();
    const double t = refund.total;
    const auto& r = refund.tenders;
    db::Transaction tx(dm.ADOConn);
    // The claim may settle on a number other than returnNo, so everything below goes by `number`,
    // and the line queries count on the cashier's lines standing under it.
    const QString number = common::claimDocNo(dm, common::documents::kXT, returnNo, today, cashier);
    // Quantities, amounts and total costs change sign while unit prices and the rate stay
    // positive, so price times rate times quantity still holds: 3 pieces at 12.5 and rate 0.8
    // become -3 and -30.
    dm.execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name,t_yxq,t_ph,"
                              "t_mjph,t_scrq,pos_cbj,pos_zcb,pos_lsj,pos_zsl,dw_name,g_sptm,g_zhxs,t_zp) "
                              "select gl_djh,g_sn,th_dj,-th_sl,-th_zje,th_dzl,-th_zje,a_name,t_yxq,t_ph,t_mjph,t_scrq,th_cbj,"
                              "-th_zcb,th_lsj,-th_zsl,dw_name,g_sptm,g_zhxs,'' from jxc_xsthsp "
                              "where gl_djh=? and a_name=? order by id"),
               {number, cashier});
    // The discount that the sale gave, taken back and therefore negative: 12.5 * 3 less 30 is 7.5,
    // stored as -7.5.
    const double given = -db::Value(dm.getSqlValue(QStringLiteral("select sum(th_dj*th_sl-th_zje) from jxc_xsthsp "
                                                                  "where gl_djh=? and a_name=?"),
                                                   {number, cashier}))
                              .toDouble();
    // The tenders are written by position, 0 to pos_xj, then pos_czk, pos_yhk, pos_djq, pos_wxje
    // and 5 to pos_zfbje. Reordering Tender without this list would book refunds under the wrong
    // means of payment. pos_xsrq takes the time along, which shiftStartTime relies on to accept a
    // document as a shift start.
    dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,kh_sn,ck_sn,u_sn,pos_xsrq,pos_yfje,pos_sfje,pos_mlje,pos_yhje,"
                              "pos_yhzkje,a_name,pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_wxje,pos_zfbje,pos_zlje,"
                              "pos_zjf,pos_bcjf,pos_jfye) values (?,?,?,?,?,?,?,?,0,0,?,?,?,1,?,?,?,?,?,?,?,0,0,0)"),
               {number, source.member, source.customer, source.store, source.staff, dm.clock().nowText(), -t, -t,
                db::roundTo(given, 8), cashier, refund.remark.trimmed(), -r[0], -r[1], -r[2], -r[3], -r[4], -r[5],
                db::Value(refund.changeText).toDouble()});
    // The header is born approved, with th_status 1 and the cashier as checker. That status is
    // what makes loadSale subtract these lines the next time the same sale is loaded.
    dm.execSql(QStringLiteral("insert into jxc_xsthd (gl_djh,hy_sn,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,th_fpje,th_note,"
                              "th_fpno,a_name,th_jsfs,th_hkje,th_kmmc,th_qk,th_status,th_checker,th_chkrq) "
                              "values (?,?,?,?,?,?,?,?,?,'','',?,1,0,?,1,1,?,?)"),
               {number, source.member, source.customer, source.store, source.staff, today, -t, -t, -t, cashier,
                QStringLiteral("现金"), cashier, today});
    if (!source.member.isEmpty()) {
        posting::postPosMemberSale(dm, state, number, source.member, posting::MemberSaleMode::Return);
        // A refund to stored value is added back to the member's balance with its positive sign,
        // unlike the negated copy in the mirror: a balance of 20 and a refund of 30 give 50. A
        // null balance counts as 0.
        if (r[size_t(Tender::StoredValue)] != 0)
            dm.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=coalesce(hy_zhje,0)+? where hy_sn=?"),
                       {r[size_t(Tender::StoredValue)], source.member});
    }
    posting::postCustomerReturn(dm, state, number);
    dm.execSql(QStringLiteral("update jxc_goodslist set gl_fdmc='99' where gl_djh=?"), {number});
    tx.commit();
    return number;
}

}  // namespace pos
