/*
 * Supplies the purchase-return side of the shared document code: the descriptor of the kind, the
 * SQL behind its line lists, and the checks that set a return against warehouse stock. A line
 * passes checkLine when it is entered, the whole document passes confirmSave when it is saved, and
 * the batches are tested again in askBeforeApproval, since stock can change in between. Whether a
 * shortage is a question or a refusal is decided by allowNegativeStock in the run state. Posting
 * itself is left to the posting module, and line prices and quotes come from helpers shared with
 * receipts.
 */
#include "purchasing/purchase_return.h"

#include "common/approval_hooks.h"
#include "common/documents/line_repository.h"
#include "common/documents/whole_return.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "posting/batch_stock.h"
#include "posting/documents.h"
#include "purchasing/purchase_lines.h"
#include "purchasing/receipt.h"
#include "purchasing/texts.h"

namespace purchasing {

using namespace common::documents;

// Both wordings take the goods name as their only argument, so callers can build the question and
// the refusal from the same name.
QString returnNoStockRowText(const QString& goodsName, bool negativeAllowed)
{
    return QString::fromUtf16(negativeAllowed ? kReturnNoStockRowQuestion : kReturnNoStockRowRefused).arg(goodsName);
}

namespace {

DocKind makeReturnKind()
{
    // Starts from the descriptor shared by the supplier kinds; the assignments below add or
    // replace only what is particular to returns.
    DocKind k = supplierKind(kCT);
    k.caption = QStringLiteral("采购退货");
    k.pendingCaption = QStringLiteral("待审核退货单");
    // The goods record is joined through the lowest id for its g_sn, so a code with two rows in
    // jxc_goods still lists the line once and not twice. This list is limited to one operator's
    // lines, while documentLinesSql shows all lines of the number. The dj column is computed in
    // the query as th_dj times th_dzl.
    k.entryLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.g_jm,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_bzq,b.g_yjlx,"
        "a.th_dj*a.th_dzl as dj from jxc_thsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods "
        "where g_sn=a.g_sn) where a.gl_djh=? and a.a_name=? order by a.id");
    k.documentLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,a.th_dj*a.th_dzl as dj from jxc_thsp a "
        "left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) where a.gl_djh=? order by a.id");
    k.numberDay = NumberDay::Today;
    k.keepsDateSetting = false;
    k.entryRight = {QStringLiteral("cggl"), 2};
    k.saveQuestionApprove = QString::fromUtf16(kSaveApproveQuestion).arg(QStringLiteral("进退货查询"));
    k.saveQuestionPending = QString::fromUtf16(kReturnSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核采购退货单");
    k.deletedLogText = QStringLiteral("删除采购退货单：");
    return k;
}

// A shortfall: a question when negative stock is allowed, else a refusal.
bool shortfall(const common::RunState& s, const QString& question, const QString& refusal, Questions& ask)
{
    // The result means "go on": true comes only from a confirmed question. The refusal shows its
    // notice and gives false, so callers can return without a message of their own.
    if (s.allowNegativeStock)
        return ask.confirm(question);
    ask.notice(refusal);
    return false;
}

// The first goods of the operator's lines, in line order, without a stock row in the warehouse.
QString goodsWithoutStockRow(db::TF_DataModule& dm, const DocHeader& h)
{
    // Only the existence of a jxc_kcsp row counts here, whatever quantity it holds; quantities are
    // left to the batch check. The goods code stands in for the name when the goods has no record,
    // so the message can still say which line is meant. An empty result means that no line was
    // found lacking.
    return dm.getSqlValue(QStringLiteral(R"(
        select coalesce((select g_name from jxc_goods where g_sn=a.g_sn order by id limit 1), a.g_sn)
        from jxc_thsp a
        where a.gl_djh=? and a.a_name=?
          and not exists (select 1 from jxc_kcsp k where k.g_sn=a.g_sn and k.ck_sn=?)
        order by a.id limit 1)"),
                          {h.number, h.operatorName, h.warehouse});
}


}  // namespace

const DocKind& purchaseReturnKind()
{
    static const DocKind kind = makeReturnKind();
    return kind;
}

bool PurchaseReturnRules::confirmSave(db::TF_DataModule& dm, const common::RunState& s, const DocHeader& h,
                                      Questions& ask) const
{
    // Only the first goods without a row is named, so a yes here covers any further ones too. With
    // a yes, or with nothing missing, control goes on to the batch check, which can still stop the
    // save.
    if (const QString goods = goodsWithoutStockRow(dm, h); !goods.isEmpty()
        && !shortfall(s, returnNoStockRowText(goods, true), returnNoStockRowText(goods, false), ask))
        return false;
    // An empty text means enough batch stock. Otherwise the same text serves as question and as
    // refusal, so only the kind of dialog differs.
    const QString shortage = posting::checkBatchStock(dm, s, h.number, h.warehouse, name(kCT.prefix));
    return shortage.isEmpty() || shortfall(s, shortage, shortage, ask);
}

// paidDefault is a pointer to a member, so the setting is read from whichever run state is at hand
// at the time of use and is not fixed when this constant is built.
const TradeReturn kPurchaseReturn{.source = {.source = &kCJ, .link = "j_dhdid", .approvedOnly = true},
                                  .paidDefault = &common::RunState::purchasePaidDefault,
                                  .returnedBefore = kReturnedBefore};

bool PurchaseReturnRules::post(db::TF_DataModule& dm, const common::RunState& state, const DocRef& doc,
              const std::function<void(const QString& number)>& beforePosting) const
{
    return posting::approvePurchaseReturn(dm, state, doc.number, beforePosting, doc.headerId);
}

bool PurchaseReturnRules::askBeforeApproval(db::TF_DataModule& dm, const common::RunState& s, const DocRef& doc,
                                            const ApprovalValues*, Questions& ask) const
{
    // The number may match several header rows. The one with the id of the document being approved
    // comes first; if no row has that id, the lowest th_status and then the lowest id decide. The
    // warehouse therefore comes from the stored header.
    const QString warehouse = dm.getSqlValue(
        QStringLiteral("select ck_sn from jxc_thd where gl_djh=? order by case when id=? then 0 else 1 end, th_status, id "
                       "limit 1"),
        {doc.number, db::Value(qint64(doc.headerId))});
    // Unlike confirmSave, this repeats only the batch check and does not look for goods without a
    // stock row.
    const QString shortage = posting::checkBatchStock(dm, s, doc.number, warehouse, name(kCT.prefix));
    return shortage.isEmpty() || shortfall(s, shortage, shortage, ask);
}

bool PurchaseReturnRules::deletePendingLine(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                                            std::int64_t lineId) const
{
    db::Transaction tx(dm.ADOConn);
    // The number has to be read before the deletion, because afterwards the line that carries it
    // is gone.
    const QString number = LineRepository(dm, kind.stored()).text(lineId, name(kind.stored().number));
    const bool documentGone = DocumentRules::deletePendingLine(dm, state, kind, lineId);
    // The receipt is released only when the document went with its last line; while other lines
    // remain, it stays marked. The commit follows both steps.
    if (documentGone)
        releaseWholeReturnSource(dm, kPurchaseReturn.source, number);
    tx.commit();
    return documentGone;
}

void PurchaseReturnRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    // This comes first because the price and batch lookups below read the goods from the draft.
    openGoodsLine(dm, state, d);
    if (d.isNew()) {
        // With the last argument true the price is read from jxc_goods by code alone, and the unit
        // passed plays no part.
        d.form.setPrice(purchasePrice(dm, state, d.goods.code, d.goods.unit, true));
        d.form.discount = 1;
        d.form.taxRate = state.defaultTaxRate;
        d.remark.clear();
        startWithoutBatch(dm, d);
    } else {
        // The stock of the line's batch as the dialog shows its expiry.
        const ShownExpiry shown = showStoredExpiry(d.batch.yxq, dm.clock().today());
        // The lookup works on a copy whose expiry is rewritten in the form the dialog uses,
        // leaving the draft's own batch as it was loaded.
        LineBatch batch = d.batch;
        batch.yxq = expiryText(shown.date, shown.empty, state.expiryToDay);
        d.batchStock = batchStockOf(dm, d.goods.code, d.doc.warehouseCode, batch);
        d.stock = db::realText(d.batchStock);
    }
    // Runs for new and existing lines alike, after price, discount and tax rate have been put in
    // the form.
    d.form.settle();
}

Query PurchaseReturnRules::lineQuotes(const common::RunState&, const LineDraft& d) const
{
    return purchase_line::quotes(d);
}

void PurchaseReturnRules::takeUnit(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    purchase_line::takeUnit(dm, state, d);
}

void PurchaseReturnRules::takeQuote(db::TF_DataModule&, const common::RunState&, LineDraft& d, db::Dataset& row) const
{
    purchase_line::takeQuote(d, row);
}

LineCheck PurchaseReturnRules::checkLine(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d,
                                         Questions& ask) const
{
    // Zero is refused as well as negative quantities, so a line opened with quantity 0 cannot be
    // written until one is entered.
    if (d.form.qty <= 0) {
        ask.notice(QString::fromUtf16(kReturnQtyRefusal));
        return LineCheck::Stay;
    }
    // Held against the stock of the batch taken, never the goods' total.
    if (db::roundTo(d.form.qty * d.unitFactor(dm, state) - d.batchStock, 8) > 0) {
        // The quantity was converted to the base unit first: 2 of a unit with factor 12 against a
        // batch stock of 20 gives 24 - 20 = 4, a shortage. Rounding to 8 decimals keeps
        // floating-point residue, such as 3 * 0.1 - 0.3, from counting as one.
        if (!state.allowNegativeStock) {
            ask.notice(QString::fromUtf16(kReturnStockBelowRefused));
            return LineCheck::Stay;
        }
        if (!ask.confirm(QString::fromUtf16(kReturnStockBelowQuestion)))
            return LineCheck::Stay;
    }
    // A batch is identified by all four of its fields together with goods and warehouse. Nulls in
    // the table compare as empty text, and the two batch numbers are trimmed before they are
    // compared.
    const bool known = !dm.getSqlValue(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and "
                                                      "ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? and "
                                                      "ifnull(t_mjph,'')=? and ifnull(t_scrq,'')=? limit 1"),
                                       {d.goods.code, d.doc.warehouseCode, common::safeText(d.batch.ph.trimmed()),
                                        d.batch.yxq, common::safeText(d.batch.mjph.trimmed()), d.batch.scrq})
                            .isEmpty();
    // The || binds tighter than the ?:, so the question appears only for an unknown batch, and
    // either a known batch or a yes leads to Write.
    return known || ask.confirm(QString::fromUtf16(kReturnBatchUnknownQuestion)) ? LineCheck::Write : LineCheck::Stay;
}

LineValues PurchaseReturnRules::lineValues(db::TF_DataModule& dm, const common::RunState& state, const LineDraft& d) const
{
    return tradeValues(dm, state, d, false);
}

const PurchaseReturnRules& purchaseReturnRules()
{
    static const PurchaseReturnRules rules;
    return rules;
}

void copyReceiptLines(db::TF_DataModule& dm, const QString& receipt, const QString& number, const QString& operatorName)
{
    db::Transaction tx(dm.ADOConn);
    // Each jh_ column goes to the th_ column of the same suffix. The operator is the one passed in
    // and not the one on the receipt, so the lines appear in that operator's entry list. A receipt
    // number without lines inserts nothing and raises no error of its own.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_thsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_dzl,th_bz,th_je,th_tax,th_taxdj,th_taxje,th_zje,th_zsl,
                              dw_name,g_sptm,t_ph,t_mjph,t_scrq,t_yxq)
        select ?,g_sn,?,jh_dj,jh_sl,jh_dzl,jh_bz,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_zje,jh_zsl,
               dw_name,g_sptm,t_ph,t_mjph,t_scrq,t_yxq
        from jxc_jhsp where j_sn=? order by id)"),
               {number, operatorName, receipt});
    tx.commit();
}

}  // namespace purchasing
