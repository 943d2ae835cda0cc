/*
 * Turns the open lines of a sale, rows of jxc_lsxssp, into a paid and posted one. payChecks only
 * reports; paySale then claims the number, completes the line figures, copies the lines to the
 * till's table, writes the till header and the sales header, and posts. Later steps read rows that
 * earlier ones wrote, so their order matters, and one transaction holds them all. The consumption
 * message is built afterwards from the stored till header and sent as a separate step, so a
 * failing gateway cannot undo a sale.
 */
#include "pos/sale_payment.h"

#include "common/doc_numbers.h"
#include "common/documents/storage.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "members/sms.h"
#include "pos/session.h"
#include "pos/texts.h"
#include "posting/batch_stock.h"
#include "posting/documents.h"
#include "posting/member_credit.h"
#include "posting/settlement.h"

#include <cmath>

namespace pos {

namespace {

// The till line columns and where each comes from in the open sale; summed when lines of one
// goods and unit are merged, the greatest value otherwise.
struct LineCopy {
    const char* till;
    const char* open;
    bool summed;
};
constexpr LineCopy kLineCopies[] = {
    {"g_sn", "g_sn", false},       {"pos_dj", "ls_dj", false},     {"pos_sl", "ls_sl", true},
    {"pos_zje", "ls_zje", true},   {"pos_dzl", "ls_dzl", false},   {"pos_zhje", "ls_zhje", true},
    {"a_name", "a_name", false},   {"t_yxq", "t_yxq", false},      {"t_ph", "t_ph", false},
    {"t_mjph", "t_mjph", false},   {"t_scrq", "t_scrq", false},    {"pos_cbj", "ls_cbj", false},
    {"pos_zcb", "ls_zcb", true},   {"pos_lsj", "ls_lsj", false},   {"pos_zsl", "ls_zsl", true},
    {"dw_name", "dw_name", false}, {"g_sptm", "g_sptm", false},    {"g_zhxs", "g_zhxs", false},
    {"t_zp", "t_zp", false},       {"g_tmbz", "g_tmbz", false},
};

}  // namespace

// Fills the target and source lists in step, so that each column keeps its place in one
// insert-select. Merged, two lines with ls_sl 2 and 3, ls_zje 20 and 30 and ls_dj 10 become one
// row with pos_sl 5, pos_zje 50 and pos_dj 10. ls_zcb and ls_zsl are copied as they stand, so the
// caller must have computed them first.
void copyTillLines(db::TF_DataModule& dm, const QString& number, const QString& cashier, bool merge)
{
    QStringList target{QStringLiteral("gl_djh")};
    // The number is selected as a bound value, which is why the insert below binds it twice: first
    // for this column, then for the filter.
    QStringList source{QStringLiteral("?")};
    for (const LineCopy& c : kLineCopies) {
        const QString open = QString::fromLatin1(c.open);
        target << QString::fromLatin1(c.till);
        // In the grouped query a column must be a grouping key or an aggregate, so the three keys
        // named here must match the group by below. g_zhxs is one of them: lines of one goods and
        // unit with different factors stay separate rows.
        if (!merge)
            source << open;
        else if (c.summed || open == u"g_sn" || open == u"dw_name" || open == u"g_zhxs")
            source << (c.summed ? QStringLiteral("sum(%1)").arg(open) : open);
        else
            source << QStringLiteral("max(%1)").arg(open);
    }
    // A merged row stands for several ids, so it can only be ordered by goods; unmerged lines keep
    // their id order.
    const QString tail = merge ? QStringLiteral(" group by g_sn, dw_name, g_zhxs order by g_sn")
                               : QStringLiteral(" order by id");
    dm.execSql(QStringLiteral("insert into jxc_posxssp (%1) select %2 from jxc_lsxssp where gl_djh=? and a_name=?%3")
                   .arg(target.join(u','), source.join(u','), tail),
               {number, number, cashier});
    dm.execSql(QStringLiteral("update jxc_posxssp set t_zp='' where gl_djh=? and t_zp is null"), {number});
}

namespace {

double sumOf(db::TF_DataModule& dm, const QString& sql, const db::Params& params)
{
    return db::Value(dm.getSqlValue(sql, params)).toDouble();
}

}  // namespace

PayChecks payChecks(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo, const QString& store)
{
    PayChecks checks;
    checks.batchShortage = posting::checkBatchStock(dm, state, saleNo, store, QStringLiteral("XS"));
    // A line is below cost when its cost exceeds the discounted price: cost 9 against 10 at
    // discount 0.8 is reported, cost 8 is not. Lines with a gift mark are skipped, and a null mark
    // counts as none. The left join keeps a line whose goods record is gone.
    db::Statement below(dm.ADOConn, QStringLiteral("select l.g_sn, g.g_name from jxc_lsxssp l "
                                                   "left join jxc_goods g on g.g_sn=l.g_sn "
                                                   "where l.gl_djh=? and coalesce(l.t_zp,'')='' "
                                                   "and l.ls_cbj>l.ls_dj*l.ls_dzl order by l.id limit 1"));
    below.bind({saleNo});
    if (below.step())
        checks.belowCost = belowCostText(below.value(0).toText(), below.value(1).toText());
    return checks;
}

QString paySale(db::TF_DataModule& dm, const common::RunState& state, const TillSession& session,
                const SalePayment& p)
{
    const QString cashier = state.curOperatorName;
    const QString now = dm.clock().nowText();
    const QString today = dm.clock().todayText();
    // A due of 23.47 with a rounding of 0.07 gives 23.40. Rounding to 8 decimals drops the binary
    // residue of the subtraction, which would otherwise go into the stored amounts.
    const double paid = db::roundTo(p.due - p.rounding, 8);
    const QString staff = p.staff == u"-1" ? QString() : p.staff;

    db::Transaction tx(dm.ADOConn);
    // Claimed inside the transaction, so that a later error undoes the claim together with the
    // rows. The statements below use this number and not p.saleNo, since the two can differ.
    const QString number = common::claimDocNo(dm, common::documents::kXS, p.saleNo, today, cashier);
    // The staff member's sales count goes up once, in postSale, as for every approved sale.
    dm.execSql(QStringLiteral("update jxc_lsxssp set ls_cksl=ls_sl, ls_zcb=ls_cbj*ls_sl, "
                              "ls_zsl=ls_sl*coalesce(g_zhxs,1), ls_je=ls_zje, ls_taxdj=ls_dj, "
                              "ls_cbj2=case when coalesce(g_zhxs,0)=0 then ls_cbj else ls_cbj/g_zhxs end "
                              "where gl_djh=? and a_name=?"),
               {number, cashier});
    // The member code is looked up from the card number; without a member it stays empty, which
    // also skips the member posting below.
    const QString member =
        session.member.present()
            ? dm.getSqlValue(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=? order by id limit 1"),
                             {session.member.cardNo})
            : QString();
    // What an earlier attempt of this cashier left: nothing of another till is touched, since
    // the number is this sale's own now.
    dm.execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and a_name=? and ls_sl=0"), {number, cashier});
    // The check before the payment dialog ran outside this transaction: another PC may have
    // sold the batch since.
    if (!state.allowNegativeStock) {
        // Throwing here leaves the transaction uncommitted, so the claim, the line update and the
        // delete above are undone too.
        if (const QString shortage = posting::checkBatchStock(dm, state, number, p.store, QStringLiteral("XS"), true);
            !shortage.isEmpty())
            throw db::DbError(shortage);
    }
    // Must follow the update, which fills the cost and quantity totals it copies, and the delete,
    // which keeps empty lines out. It also comes before the difference is spread, so the till's
    // lines keep the amounts as sold.
    copyTillLines(dm, number, cashier, state.mergeSameBarcode);

    // Price times quantity less the line amount: 3 at 10 sold for 27 gives 3, and a rounding of
    // 0.5 makes the stored pos_yhzkje 3.5. Taken before the difference is spread over the lines,
    // or the rounding would be counted twice.
    const double lineDiscounts = sumOf(
        dm, QStringLiteral("select sum(ls_dj*ls_sl-ls_zje) from jxc_lsxssp where gl_djh=? and a_name=?"), {number, cashier});
    const QString note = p.balanceConfirmed
                             ? QString::fromUtf16(kBalanceQuestion) + QStringLiteral(" ") + p.remark.trimmed()
                             : p.remark.trimmed();
    const QString customer = common::getDefaultCustomerCode(dm);
    // The positions follow the columns below: pos_xj, pos_czk, pos_yhk, pos_djq, pos_wxje,
    // pos_zfbje. A change in the order of the tenders must be made in both inserts.
    const auto& t = p.tenders;
    const double change = db::Value(p.changeText).toDouble();
    // The amount after rounding goes into both pos_yfje and pos_sfje. countTakings sums pos_yfje
    // as sales, so its figure is already net of the rounding.
    dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,kh_sn,ck_sn,u_sn,a_name,pos_yfje,pos_sfje,"
                              "pos_mlje,pos_yhje,pos_yhzkje,pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_wxje,"
                              "pos_zfbje,pos_zlje,pos_rjid,pos_bcjf,pos_jfye,pos_zjf) "
                              "values (?,?,?,?,?,?,?,?,?,?,?,?,?,5,?,?,?,?,?,?,?,'',0,0,0)"),
               {number, member, now, customer, p.store, staff, cashier, paid, paid, p.rounding, p.rounding,
                db::roundTo(lineDiscounts + p.rounding, 8), note, t[0], t[1], t[2], t[3], t[4], t[5], change});
    if (!member.isEmpty())
        posting::postPosMemberSale(dm, state, number, member, posting::MemberSaleMode::Sale);

    // Sale amount less quantity times g_pjjj: 2 units sold for 30 with a g_pjjj of 10 give a
    // profit of 10. A null g_pjjj counts as zero, so the whole amount is then profit.
    const double profit = sumOf(dm,
                                QStringLiteral("select sum(p.pos_zje-p.pos_sl*coalesce(g.g_pjjj,0)) from jxc_posxssp p "
                                               "join jxc_goods g on g.g_sn=p.g_sn where p.gl_djh=?"),
                                {number});
    // Unlike the till header, this one keeps the amount before rounding in ls_yfje and the paid
    // amount in ls_sfje. It takes the first four tenders only. It is written as already approved,
    // with the cashier as checker, and must exist before the posting calls, which are given just
    // the number.
    dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,a_name,hy_sn,ls_xsrq,ls_yfje,ls_sfje,"
                              "ls_note,ls_yhje,ls_th,ls_qk,ls_lr,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_rjid,ls_jsfs,"
                              "ls_kmmc,ls_status,ls_checker,ls_chkrq,ls_dhbz,ls_hkje,ls_fpje,ls_yf,ls_bzf,ls_fpno) "
                              "values (?,?,?,?,?,?,?,?,?,?,?,0,0,?,5,?,?,?,?,'',0,?,1,?,?,1,0,0,0,0,'')"),
               {number, customer, p.store, staff, cashier, member, state.saleTimeToSecond ? now : today, p.due, paid,
                note, p.rounding, db::roundTo(profit, 8), t[0], t[1], t[2], t[3], QStringLiteral("现金"), cashier, today});
    // What the till did not take (a rounding-off, or cents the payment decimals cut) is
    // spread over the lines, so that the ledgers hold what was paid.
    const double lines =
        sumOf(dm, QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=? and a_name=?"), {number, cashier});
    // With lines of 23.47 and 23.40 paid, the -0.07 is spread. The tolerance keeps mere
    // floating-point noise from starting a settlement.
    if (std::abs(paid - lines) >= 0.000001)
        posting::settleSalesDifference(dm, state, number, paid, lines);
    posting::postSale(dm, state, number);
    if (state.goodsIssueEnabled)
        dm.execSql(QStringLiteral("update jxc_lsxssp set ls_cksl=ls_sl where gl_djh=?"), {number});
    // An update reaches only rows that exist, so the mark has to follow the posting that writes
    // the ledger rows.
    dm.execSql(QStringLiteral("update jxc_goodslist set gl_fdmc='99' where gl_djh=?"), {number});
    // Only an unknown outcome becomes PaymentInDoubt; any other loss goes on unchanged.
    // PaymentInDoubt derives from ConnectionLost, so a caller must catch it before the base class
    // to get the number.
    try {
        tx.commit();
    } catch (const db::ConnectionLost& lost) {
        if (lost.outcome() == db::CommitOutcome::Unknown)
            throw PaymentInDoubt(lost, number);
        throw;
    }
    return number;
}

// Call it after paySale with the number that it returned: the points of the sale are read from the
// stored till header, and the balance and points total from the member's record. The inner join
// yields no row when the sale has no matching member.
ConsumptionMessage consumptionMessage(db::TF_DataModule& dm, const common::RunState& state, const QString& saleNo,
                                      double paid)
{
    if (!state.smsEnabled || state.smsUser.isEmpty() || state.smsPassword.isEmpty())
        return {};
    db::Statement row(dm.ADOConn, QStringLiteral("select h.hy_sn, h.hy_name, h.hy_bh, h.hy_sr, h.hy_zhje, h.hy_jf, "
                                                 "h.hy_mobile, d.pos_bcjf from jxc_posxsd d join jxc_hyxx h "
                                                 "on h.hy_sn=d.hy_sn where d.gl_djh=? order by d.id limit 1"));
    row.bind({saleNo});
    if (!row.step() || row.value(6).toText().isEmpty())
        return {};
    const QString text = members::finishedSms(
        members::fillSmsPlaceholders(state.smsSaleTemplate, {{QStringLiteral("{hyname}"), row.value(1).toText()},
                                                             {QStringLiteral("{hybh}"), row.value(2).toText()},
                                                             {QStringLiteral("{hysr}"), row.value(3).toText()},
                                                             {QStringLiteral("{xfje}"), db::realText(paid)},
                                                             {QStringLiteral("{bcjf}"), row.value(7).toText()},
                                                             {QStringLiteral("{czkje}"), row.value(4).toText()},
                                                             {QStringLiteral("{zjf}"), row.value(5).toText()}}),
        state.smsSignature);
    return {row.value(6).toText(), text, row.value(0).toText()};
}

members::SmsOutcome sendConsumptionMessage(db::TF_DataModule& dm, const common::RunState& state,
                                           members::SmsGateway& gateway, const ConsumptionMessage& message)
{
    if (message.text.isEmpty())
        return members::SmsOutcome::NotSent;
    // Sent before the transaction opens, so that waiting for the gateway holds no transaction
    // open. The outcome is kept for the caller and does not decide whether the message is logged.
    const members::SmsOutcome outcome = members::sendSms(state, gateway, message.text, message.mobile);
    db::Transaction tx(dm.ADOConn);
    members::logSms(dm, state, members::newSmsNumber(dm), message.memberCode, message.mobile, message.text);
    tx.commit();
    return outcome;
}

}  // namespace pos
