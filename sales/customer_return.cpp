/*
 * Defines how goods brought back by a customer are entered, checked, costed and posted, as rules
 * that the shared document code calls. A line draft is filled by openLine, changed by the take
 * methods when a unit, a past sale or a quote is picked, judged by checkLine and turned into
 * stored values by lineValues. The rules keep nothing between calls: what changes lives in the
 * draft and the database. Besides the rules there are the document kind with its queries and
 * texts, and the print variables of a return not yet saved.
 */
#include "sales/customer_return.h"

#include "common/text.h"
#include "common/lookups.h"
#include "posting/moving_average.h"
#include "common/approval_hooks.h"
#include "common/documents/line_cost.h"
#include "common/documents/whole_return.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "posting/balances.h"
#include "posting/documents.h"
#include "sales/sale.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

namespace {

// Starts from the shared customer kind and overrides what differs for a return. Both line queries
// join jxc_goods on the lowest id of a g_sn, so a code held by several goods rows still gives one
// row per document line.
DocKind makeReturnKind()
{
    DocKind k = customerKind(kXT);
    k.caption = QStringLiteral("顾客退货");
    k.pendingCaption = QStringLiteral("待审核退货单");
    // Takes two parameters, the document number and a_name, where the query after it takes the
    // number alone. The column sj is computed: th_dj 20 and th_dzl 0.9 give 18.
    k.entryLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.g_jm,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_bzq,b.g_yjlx,"
        "a.th_dj*a.th_dzl as sj from jxc_xsthsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods "
        "where g_sn=a.g_sn) where a.gl_djh=? and a.a_name=? order by a.id");
    k.documentLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx from jxc_xsthsp a "
        "left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) where a.gl_djh=? order by a.id");
    k.numberDay = NumberDay::Today;
    k.keepsDateSetting = false;
    k.entryRight = {QStringLiteral("xsgl"), 2};
    k.saveQuestionApprove = QString::fromUtf16(kSaveApproveQuestion).arg(QStringLiteral("销售退货查询"));
    k.saveQuestionPending = QString::fromUtf16(kReturnSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核销售退货单");
    k.deletedLogText = QStringLiteral("删除顾客退货单：");
    return k;
}

}  // namespace

const DocKind& customerReturnKind()
{
    // Built once, on the first call; the reference stays valid for the rest of the run.
    static const DocKind kind = makeReturnKind();
    return kind;
}

// The sale a whole return is made of, whatever its status.
const TradeReturn kCustomerReturn{.source = {.source = &kXS, .link = "ls_fdmc"},
                                  .paidDefault = &common::RunState::salePaidDefault,
                                  .returnedBefore = kReturnedBefore};

bool CustomerReturnRules::post(db::TF_DataModule& dm, const common::RunState& state, const DocRef& doc,
              const std::function<void(const QString& number)>& beforePosting) const
{
    return posting::approveCustomerReturn(dm, state, doc.number, beforePosting, doc.headerId);
}

// A new line is priced in two steps, the level price first and the customer's own price over it.
// For a stored line only the stock of its batch is looked up here.
void CustomerReturnRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    openGoodsLine(dm, state, d);
    if (d.isNew()) {
        d.form.setPrice(goodsLevelPrice(dm, state, d.goods.code, d.doc.partyCode));
        d.form.discount = 1;
        d.form.taxRate = state.defaultTaxRate;
        d.remark.clear();
        d.extras[QStringLiteral("retail")] =
            dm.getSqlValue(QStringLiteral("select g_lsj from jxc_goods where g_sn=? order by id limit 1"), {d.goods.code})
                .toDouble();
        // Without a batch row the goods come back as typed: nothing is proposed.
        startWithoutBatch(dm, d);
        // The text is tested and not the number, so a customer price of 0 would count as a price.
        // With a level price of 12, the text 10.5 sets 10.5 and an empty text sets nothing.
        const QString customerPrice = common::getCustomerPrice(dm, state, d.doc.partyCode, d.goods.code);
        if (!customerPrice.isEmpty())
            d.form.setPrice(customerPrice.toDouble());
    } else {
        // The stock of the line's batch as the dialog shows its expiry.
        const ShownExpiry shown = showStoredExpiry(d.batch.yxq, dm.clock().today());
        // The ifnull lets a batch row whose t_yxq is NULL match a line with an empty expiry.
        d.stock = dm.getSqlValue(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and t_ph=? and "
                                                "ifnull(t_yxq,'')=? order by id limit 1"),
                                 {d.goods.code, d.doc.warehouseCode, d.batch.ph,
                                  expiryText(shown.date, shown.empty, state.expiryToDay)});
    }
    // Comes last in both cases, so that it works on the final price, discount and tax rate.
    d.form.settle();
}

Query CustomerReturnRules::lineBatches(const common::RunState&, const LineDraft& d) const
{
    // Any quantity, earliest expiry first.
    return {QStringLiteral("select a.*,b.g_name,b.g_lsj from jxc_tkc a left join jxc_goods b on b.id=(select min(id) "
                           "from jxc_goods where g_sn=a.g_sn) where a.g_sn=? and a.ck_sn=? order by a.t_yxq,a.id desc"),
            {d.goods.code, d.doc.warehouseCode}};
}

void CustomerReturnRules::takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    const bool base = d.units.isEmpty() || d.unit == d.units.front();
    d.form.unitPicked(
        (base ? common::getCustomerPrice(dm, state, d.doc.partyCode, d.goods.code)
              : common::getCustomerUnitPrice(dm, state, d.doc.partyCode, d.goods.code, d.unit))
            .toDouble());
}

Query CustomerReturnRules::lineHistory(const common::RunState& state, const LineDraft& d) const
{
    // The statement and its parameters follow the same state; a placeholder added to one helper
    // needs its value in the other.
    return {saleHistorySql(state), saleHistoryParams(state, d.goods.code, d.doc.partyCode)};
}

Query CustomerReturnRules::lineQuotes(const common::RunState&, const LineDraft& d) const
{
    return sale_line::quotes(d);
}

void CustomerReturnRules::takeHistory(db::TF_DataModule&, const common::RunState&, LineDraft& d, db::Dataset& row) const
{
    // A past sale gives price and quantity, while a quote gives a price only.
    d.form.takeHistory(row.fieldByName(u"ls_dj").asFloat(), row.fieldByName(u"ls_sl").asFloat());
}

void CustomerReturnRules::takeQuote(db::TF_DataModule&, const common::RunState&, LineDraft& d, db::Dataset& row) const
{
    d.form.takeQuote(row.fieldByName(u"kb_bj").asFloat());
}

LineCheck CustomerReturnRules::checkLine(db::TF_DataModule& dm, const common::RunState&, const LineDraft& d,
                                         Questions& ask) const
{
    if (d.form.qty <= 0) {
        ask.notice(QString::fromUtf16(kQtyRefusal));
        return LineCheck::Stay;
    }
    // A row of any quantity, even zero, makes the batch known. A NULL batch number or expiry in
    // stock equals an empty one on the line, and blanks around the typed number are dropped before
    // the comparison.
    const bool known = !dm.getSqlValue(QStringLiteral("select 1 from jxc_tkc where g_sn=? and ck_sn=? and "
                                                      "ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? limit 1"),
                                       {d.goods.code, d.doc.warehouseCode, common::safeText(d.batch.ph.trimmed()),
                                        d.batch.yxq})
                            .isEmpty();
    // The || is evaluated before the ?:, so a known batch is written without the question being
    // asked.
    return known || ask.confirm(QString::fromUtf16(kReturnBatchUnknownQuestion)) ? LineCheck::Write : LineCheck::Stay;
}

LineValues CustomerReturnRules::lineValues(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d) const
{
    LineValues v = tradeValues(dm, state, d, false);
    const double factor = d.unitFactor(dm, state);
    // The cost at the document's date is multiplied by the picked unit's factor: 2.5 with a factor
    // of 12 gives 30. Only the first ten characters of the date count, which leaves out a time of
    // day.
    const double unitCost =
        posting::getCostPriceAt(dm, state, d.goods.code, d.doc.warehouseCode, d.doc.date.left(10)) * factor;
    setLineCost(v, state, d, unitCost, factor);
    return v;
}

const CustomerReturnRules& customerReturnRules()
{
    static const CustomerReturnRules rules;
    return rules;
}

std::vector<std::pair<QString, QString>> returnEntryPrintVariables(db::TF_DataModule& dm, const common::RunState& s,
                                                                   const DocHeader& h, const QString& customer,
                                                                   const QString& warehouse, const QString& handler)
{
    auto vars = saleEntryPrintVariables(dm, s, h, {customer, warehouse, handler});
    // The latest balance does not hold this return yet, as it is printed before it is saved. A
    // balance of 500 with 120 due and 50 paid is printed as 430.
    const double balance = posting::getPartyLatestBalance(dm, s, h.party, posting::kCustomerKind);
    // The value is bound by reference, so the entry changes in place and the order of the
    // variables stays.
    for (auto& [variable, value] : vars)
        if (variable == u"ljqkje")
            value = db::realText(balance - h.trade.due + h.trade.paid);
    return vars;
}

}  // namespace sales
