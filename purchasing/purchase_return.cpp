#include "purchasing/purchase_return.h"

#include "common/approval_hooks.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "posting/batch_stock.h"
#include "posting/documents.h"
#include "purchasing/texts.h"

namespace purchasing {

using namespace common::documents;

QString returnNoStockRowText(const QString& goodsName, bool negativeAllowed)
{
    return QString::fromUtf16(negativeAllowed ? kReturnNoStockRowQuestion : kReturnNoStockRowRefused).arg(goodsName);
}

namespace {

DocKind makeReturnKind()
{
    DocKind k;
    k.storage = &kCT;
    k.caption = QStringLiteral("采购退货");
    k.pendingCaption = QStringLiteral("待审核退货单");
    k.entryLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.g_jm,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_bzq,b.g_yjlx,"
        "a.th_dj*a.th_dzl as dj from jxc_thsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods "
        "where g_sn=a.g_sn) where a.gl_djh=? and a.a_name=? order by a.id");
    k.documentLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,a.th_dj*a.th_dzl as dj from jxc_thsp a "
        "left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) where a.gl_djh=? order by a.id");
    k.numberDay = NumberDay::Today;
    k.keepsDateSetting = false;
    k.claimsNumberAtSave = true;
    k.partyMissingText = QString::fromUtf16(kSupplierMissing);
    k.staffFlag = QStringLiteral("u_cg");
    k.priceScope = PriceScope::Cost;
    k.entryRight = {QStringLiteral("cggl"), 2};
    k.partyEditRight = {QStringLiteral("qtcz"), 2};
    k.saveQuestionApprove = QString::fromUtf16(kSaveApproveQuestion).arg(QStringLiteral("进退货查询"));
    k.saveQuestionPending = QString::fromUtf16(kReturnSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核采购退货单");
    k.deletedLogText = QStringLiteral("删除采购退货单：");
    return k;
}

db::Value negated(double v)
{
    return db::Value(db::roundTo(-v, 8));
}

bool hasLines(db::TF_DataModule& dm, const QString& number)
{
    return !common::getFirstId(dm, QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"), number).isEmpty();
}

// A shortfall: a question when negative stock is allowed, else a refusal.
bool shortfall(const common::RunState& s, const QString& question, const QString& refusal, Questions& ask)
{
    if (s.allowNegativeStock)
        return ask.confirm(question);
    ask.notice(refusal);
    return false;
}

// The first goods of the operator's lines, in line order, without a stock row in the warehouse.
QString goodsWithoutStockRow(db::TF_DataModule& dm, const DocHeader& h)
{
    return dm.getSqlValue(QStringLiteral(R"(
        select coalesce((select g_name from jxc_goods where g_sn=a.g_sn order by id limit 1), a.g_sn)
        from jxc_thsp a
        where a.gl_djh=? and a.a_name=?
          and not exists (select 1 from jxc_kcsp k where k.g_sn=a.g_sn and k.ck_sn=?)
        order by a.id limit 1)"),
                          {h.number, h.operatorName, h.warehouse});
}

// The receipt a whole return was made of is free to be returned whole again.
void releaseReceipt(db::TF_DataModule& dm, const QString& number)
{
    dm.execSql(QStringLiteral("update jxc_jhd set j_th=0,j_dhdid='' where j_dhdid=?"), {number});
}

}  // namespace

const DocKind& purchaseReturnKind()
{
    static const DocKind kind = makeReturnKind();
    return kind;
}

ColumnValues PurchaseReturnRules::headerValues(const common::RunState&, const DocHeader& d) const
{
    const TradeHeader& h = d.trade;
    return {
        {QStringLiteral("ghs_sn"), d.party},
        {QStringLiteral("ck_sn"), d.warehouse},
        {QStringLiteral("th_thrq"), d.date.left(10)},
        {QStringLiteral("th_yfje"), negated(h.due)},
        {QStringLiteral("th_sfje"), negated(h.paid)},
        {QStringLiteral("u_sn"), h.handler},
        {QStringLiteral("th_note"), d.note.trimmed()},
        {QStringLiteral("a_name"), d.operatorName},
        {QStringLiteral("th_status"), 0},
        {QStringLiteral("th_checker"), QString()},
        {QStringLiteral("th_chkrq"), QString()},
        {QStringLiteral("th_fpno"), h.invoiceNo.trimmed()},
        {QStringLiteral("th_fpje"), negated(h.invoiceAmount)},
        // The unpaid rest always goes to the supplier's account.
        {QStringLiteral("th_jsfs"), 1},
        {QStringLiteral("th_hkje"), 0},
        {QStringLiteral("th_kmmc"), h.accountName},
        {QStringLiteral("th_qk"), 0},
    };
}

bool PurchaseReturnRules::confirmSave(db::TF_DataModule& dm, const common::RunState& s, const DocHeader& h,
                                      Questions& ask) const
{
    if (const QString goods = goodsWithoutStockRow(dm, h); !goods.isEmpty()
        && !shortfall(s, returnNoStockRowText(goods, true), returnNoStockRowText(goods, false), ask))
        return false;
    const QString shortage = posting::checkBatchStock(dm, s, h.number, h.warehouse, name(kCT.prefix));
    return shortage.isEmpty() || shortfall(s, shortage, shortage, ask);
}

void PurchaseReturnRules::afterHeader(db::TF_DataModule& dm, const common::RunState&, const QString& number,
                                      const DocHeader& header) const
{
    if (header.sourceNo.isEmpty())
        return;
    dm.execSql(QStringLiteral("update jxc_jhd set j_th=1,j_dhdid=? where j_sn=? and j_status=1 and coalesce(j_th,0)=0"),
               {number, header.sourceNo});
    if (dm.ADOConn.changes() == 0)
        throw db::DbError(QString::fromUtf16(kReturnedBefore));
}

bool PurchaseReturnRules::paidFollowsDue(const common::RunState& s) const
{
    return s.purchasePaidDefault == 0;
}

QString PurchaseReturnRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    if (!hasLines(dm, doc.number))
        return {};
    try {
        posting::approvePurchaseReturn(dm, state, doc.number, {}, doc.headerId);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

bool PurchaseReturnRules::askBeforeApproval(db::TF_DataModule& dm, const common::RunState& s, const DocRef& doc,
                                            const ApprovalValues*, Questions& ask) const
{
    const QString warehouse = dm.getSqlValue(
        QStringLiteral("select ck_sn from jxc_thd where gl_djh=? order by case when id=? then 0 else 1 end, th_status, id "
                       "limit 1"),
        {doc.number, db::Value(qint64(doc.headerId))});
    const QString shortage = posting::checkBatchStock(dm, s, doc.number, warehouse, name(kCT.prefix));
    return shortage.isEmpty() || shortfall(s, shortage, shortage, ask);
}

ApprovalOutcome PurchaseReturnRules::approveWith(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc,
                                                 const ApprovalValues& values) const
{
    return approveReturnWith(dm, state, kCT, doc, values, [&](const posting::ApprovalStep& beforePosting) {
        return posting::approvePurchaseReturn(dm, state, doc.number, beforePosting, doc.headerId);
    });
}

bool PurchaseReturnRules::deletePending(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                                        const QString& number) const
{
    db::Transaction tx(dm.ADOConn);
    if (!DocumentRules::deletePending(dm, state, kind, number))
        return false;
    releaseReceipt(dm, number);
    tx.commit();
    return true;
}

bool PurchaseReturnRules::deletePendingLine(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                                            std::int64_t lineId) const
{
    db::Transaction tx(dm.ADOConn);
    const QString number = LineRepository(dm, kind.stored()).text(lineId, name(kind.stored().number));
    const bool documentGone = DocumentRules::deletePendingLine(dm, state, kind, lineId);
    if (documentGone)
        releaseReceipt(dm, number);
    tx.commit();
    return documentGone;
}

void PurchaseReturnRules::recomputePendingTotals(db::TF_DataModule& dm, const common::RunState& s, const DocKind&,
                                                 const QString& number) const
{
    double total = -dm.getSqlValue(QStringLiteral("select total(th_zje) from jxc_thsp where gl_djh=?"), {number}).toDouble();
    if (s.roundTotals)
        total = db::roundTo(total, s.totalDecimals);
    const db::Value stored(db::roundTo(total, 8));
    // Returns are always settled to the supplier's account: with paid amounts that do not
    // follow the due amount, only the due amount changes.
    if (paidFollowsDue(s))
        dm.execSql(QStringLiteral("update jxc_thd set th_yfje=?,th_sfje=? where gl_djh=?"), {stored, stored, number});
    else
        dm.execSql(QStringLiteral("update jxc_thd set th_yfje=? where gl_djh=?"), {stored, number});
}

const PurchaseReturnRules& purchaseReturnRules()
{
    static const PurchaseReturnRules rules;
    return rules;
}

void copyReceiptLines(db::TF_DataModule& dm, const QString& receipt, const QString& number, const QString& operatorName)
{
    db::Transaction tx(dm.ADOConn);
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
