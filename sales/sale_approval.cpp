/*
 * Holds back a sale that lacks stock or prepayment, and passes an accepted one on to posting. The
 * save check and the approval check each run through their questions in order and stop at the
 * first refusal or "No". A stock shortfall takes one route in both, where allowNegativeStock
 * decides between asking and refusing. The approval functions ask nothing themselves, so
 * askBeforeSaleApproval has to be called and answered before them. They wrap the posting in
 * callbacks for the shared approval routines.
 */
#include "sales/sale_approval.h"

#include "common/documents/trade_approval.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/balances.h"
#include "posting/batch_stock.h"
#include "posting/documents.h"
#include "posting/settlement.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

namespace {

// The first goods of the operator's lines, in line order, without a stock row in the warehouse.
QString goodsWithoutStockRow(db::TF_DataModule& dm, const DocHeader& h)
{
    // A stock row counts even when its quantity is 0; only its absence is reported. The goods code
    // stands in where no name is found.
    return dm.getSqlValue(QStringLiteral(R"(
        select coalesce((select g_name from jxc_goods where g_sn=a.g_sn order by id limit 1), a.g_sn)
        from jxc_lsxssp a
        where a.gl_djh=? and a.a_name=? and a.g_sn<>?
          and not exists (select 1 from jxc_kcsp k where k.g_sn=a.g_sn and k.ck_sn=?)
        order by a.id limit 1)"),
                          {h.number, h.operatorName, name(kPseudoGoods), h.warehouse});
}

// The first goods, by code, whose lines take more from one of its batches than the batch holds.
QString goodsShortOfBatch(db::TF_DataModule& dm, const DocHeader& h)
{
    // Lines are summed per batch first, so two lines of 6 and 5 on a batch holding 10 are caught
    // though each fits alone. The ifnull calls make a null and an empty batch field the same batch
    // on both sides of the join. Rounding to 8 places keeps floating-point residue from counting
    // as a shortage.
    return dm.getSqlValue(QStringLiteral(R"(
        select a.g_sn from (
            select g_sn, ifnull(t_ph,'') as ph, ifnull(t_yxq,'') as yxq, ifnull(t_scrq,'') as scrq,
                   ifnull(t_mjph,'') as mjph, total(ls_zsl) as q
            from jxc_lsxssp where gl_djh=? and g_sn<>?
            group by g_sn, ifnull(t_ph,''), ifnull(t_yxq,''), ifnull(t_scrq,''), ifnull(t_mjph,'')) a
        join jxc_tkc t on t.g_sn=a.g_sn and t.ck_sn=? and ifnull(t.t_ph,'')=a.ph and ifnull(t.t_yxq,'')=a.yxq
                      and ifnull(t.t_scrq,'')=a.scrq and ifnull(t.t_mjph,'')=a.mjph and t.t_sl>0
        where round(a.q-t.t_sl,8)>0
        order by a.g_sn limit 1)"),
                          {h.number, name(kPseudoGoods), h.warehouse});
}

// A shortfall: a question when negative stock is allowed, else a refusal.
bool shortfall(const common::RunState& s, const QString& question, const QString& refusal, Questions& ask)
{
    // The operator's answer is the result: a "yes" lets the caller go on with its next check.
    if (s.allowNegativeStock)
        return ask.confirm(question);
    ask.notice(refusal);
    return false;
}

// True when the prepayment suffices or the operator accepts that it does not.
bool prepaymentCovers(db::TF_DataModule& dm, const QString& customer, double owed, Questions& ask)
{
    const std::optional<double> p = prepaymentShortOf(dm, customer, owed);
    return !p || ask.confirm(lowPrepaymentText(db::realText(*p)));
}

}  // namespace

// Works on the negated balance: a balance of -500 is a prepayment of 500, which covers 500 owed
// but not 600, where 500 is returned for the question's text. The far-off date makes the balance
// the latest one.
std::optional<double> prepaymentShortOf(db::TF_DataModule& dm, const QString& customer, double owed)
{
    // A credit balance is money the customer paid ahead.
    const double prepayment =
        db::roundTo(-posting::getPartyBalanceAt(dm, customer, posting::kCustomerKind, 0, QStringLiteral("9999-12-31")), 8);
    if (db::roundTo(prepayment - owed, 8) < 0)
        return prepayment;
    return std::nullopt;
}

// Each check names only its first goods, and a "yes" moves on to the next check, not to the next
// goods.
bool confirmSaleSave(db::TF_DataModule& dm, const common::RunState& s, const DocHeader& h, Questions& ask)
{
    if (const QString goods = goodsWithoutStockRow(dm, h); !goods.isEmpty()
        && !shortfall(s, noStockRowText(goods, true), noStockRowText(goods, false), ask))
        return false;
    if (const QString goods = goodsShortOfBatch(dm, h); !goods.isEmpty()
        && !shortfall(s, batchShortText(goods, true), batchShortText(goods, false), ask))
        return false;
    // Only the unpaid rest has to be covered: due 100 with 30 paid asks for 70.
    if (h.trade.settleMode == 1 && s.warnLowPrepayment)
        return prepaymentCovers(dm, h.party, h.trade.due - h.trade.paid, ask);
    return true;
}

bool askBeforeSaleApproval(db::TF_DataModule& dm, const common::RunState& s, const DocRef& doc,
                           const ApprovalValues* values, Questions& ask)
{
    db::Dataset h(QStringLiteral("sale"), dm.ADOConn);
    // The header with the given id comes first. Without a match the lowest ls_status is taken,
    // then the lowest id.
    h.setSql(QStringLiteral("select ck_sn,kh_sn,ls_jsfs,ls_yfje,ls_sfje from jxc_lsxsd where gl_djh=? "
                            "order by case when id=? then 0 else 1 end, ls_status, id limit 1"),
             {doc.number, db::Value(qint64(doc.headerId))});
    h.open();
    // Without a header there is nothing to ask about; the approval itself decides the outcome.
    if (h.isEmpty())
        return true;
    const QString shortage =
        posting::checkBatchStock(dm, s, doc.number, h.fieldByName(u"ck_sn").asString(), name(kXS.prefix));
    // The same text serves as question and as refusal.
    if (!shortage.isEmpty() && !shortfall(s, shortage, shortage, ask))
        return false;
    if (h.fieldByName(u"ls_jsfs").asInteger() == 1 && s.warnLowPrepayment) {
        // The dialog's amount is not stored yet at this point, so it has to replace ls_sfje here,
        // or the prepayment would be measured against the old amount.
        const double received = values ? values->paid : h.fieldByName(u"ls_sfje").asFloat();
        return prepaymentCovers(dm, h.fieldByName(u"kh_sn").asString(), h.fieldByName(u"ls_yfje").asFloat() - received,
                                ask);
    }
    return true;
}

ApprovalOutcome approveSale(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                            std::int64_t headerId)
{
    // The step received from approveAsItStands is handed on to posting::approveSale, a different
    // function from this one despite the name.
    return approveAsItStands(dm, kXS, number, [&](const posting::ApprovalStep& beforePosting) {
        return posting::approveSale(dm, state, number, beforePosting, headerId);
    });
}

ApprovalOutcome saveCheckedValueTab2(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc,
                                     const ApprovalValues& values)
{
    // The cut to 200 comes last, so the limit holds for the text after safeTextKeepSigns has
    // changed it. With roundTotals and totalDecimals 1, a paid amount of 12.34 becomes 12.3.
    const posting::ApproverValues approver{
        values.settleMode, state.roundTotals ? db::roundTo(values.paid, state.totalDecimals) : values.paid,
        common::leftChars(common::safeTextKeepSigns(values.note.trimmed()), 200), values.account};
    // Both callbacks capture by reference, `approver` among them, so they are valid only while
    // this call runs.
    return approveWithValues(
        dm, kXS, doc.number, doc.date,
        [&](const posting::ApprovalStep& beforePosting) {
            return posting::approveSale(dm, state, doc.number, beforePosting, doc.headerId);
        },
        [&](const QString& n) { posting::writeApproverValues(dm, state, kXS, n, approver); });
}

}  // namespace sales
