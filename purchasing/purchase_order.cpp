/*
 * Sets up the purchase order kind and its rules on top of the shared document code. The kind, the
 * rules and the line settings are function statics, built on first use and handed out by
 * reference. Approval and its cancellation pass straight to the shared order routines, and a scan
 * is tidied here before the shared purchase scan takes over. batchExpiryQuestion only reads the
 * stock and returns a text; the line dialog's check does the asking.
 */
#include "purchasing/purchase_order.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/receipt.h"
#include "purchasing/texts.h"

namespace purchasing {

using namespace common::documents;

namespace {

DocKind makeOrderKind()
{
    // The supplier kind has to come first, as the assignments below replace parts of it.
    DocKind k = supplierKind(kCD);
    k.caption = QStringLiteral("采购订单");
    k.pendingCaption = QStringLiteral("待审核采购订单");
    // Joining goods by the smallest id keeps a code stored twice in jxc_goods from doubling the
    // order line, and a line without goods still shows. Two values bind here, the number and
    // a_name; documentLinesSql takes the number alone.
    k.entryLinesSql = QStringLiteral(
        "select a.*,a.jh_dj*a.jh_dzl as dj,b.g_name,b.g_jm,b.gg_name,b.color_name,b.g_sccs,b.g_yjlx,b.g_kc,b.g_bz "
        "from jxc_cgsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "where a.gl_djh=? and a.a_name=? order by a.id");
    k.documentLinesSql = QStringLiteral(
        "select a.*,a.jh_dj*a.jh_dzl as dj,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx "
        "from jxc_cgsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "where a.gl_djh=? order by a.id");
    k.settleSide = QStringLiteral("cg");
    k.entryRight = {QStringLiteral("cggl"), 13};
    k.newGoodsRight = {QStringLiteral("cggl"), 13};
    k.saveQuestionApprove = QString::fromUtf16(kOrderSaveApproveQuestion);
    k.saveQuestionPending = QString::fromUtf16(kOrderSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核采购订单");
    k.deletedLogText = QStringLiteral("删除采购订单：");
    return k;
}

}  // namespace

const DocKind& purchaseOrderKind()
{
    static const DocKind kind = makeOrderKind();
    return kind;
}

const TradeOrder kPurchaseOrder{
    .kind = &kCD, .paidDefault = &common::RunState::purchasePaidDefault, .zeros = {"yhje", "hkje"}};

ScanOutcome PurchaseOrderRules::scan(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& request,
                                     Questions&) const
{
    // What follows a full-width comma is not part of the code.
    ScanRequest r = request;
    // 6901，2 becomes 6901. A barcode starting with the comma becomes empty and ends at the check
    // below, which hands back the request's number without a scan.
    r.barcode = r.barcode.section(u'，', 0, 0).trimmed();
    if (r.barcode.isEmpty())
        return {{}, false, r.number, 0};
    return purchaseScanOutcome(scanPurchaseBarcode(dm, state, r, kCD, false, false));
}

const PurchaseLineKind& PurchaseOrderRules::purchaseLine() const
{
    static const PurchaseLineKind kind{orderHistorySql, true};
    return kind;
}

const PurchaseOrderRules& purchaseOrderRules()
{
    static const PurchaseOrderRules rules;
    return rules;
}

ApprovalOutcome approvePurchaseOrder(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    return approveOrder(dm, state, kPurchaseOrders, number);
}

bool cancelPurchaseOrderApproval(db::TF_DataModule& dm, const QString& number)
{
    return cancelOrderApproval(dm, kPurchaseOrders, number);
}

QString batchExpiryQuestion(db::TF_DataModule& dm, const QString& goods, const QString& goodsName, const QString& batch,
                            const QString& expiry)
{
    if (batch.isEmpty())
        return {};
    db::Dataset ds(QStringLiteral("batch"), dm.ADOConn);
    ds.setSql(QStringLiteral("select t_yxq from jxc_tkc where g_sn=? and t_ph=? order by id limit 1"), {goods, batch});
    ds.open();
    if (ds.isEmpty())
        return {};
    const QString stored = ds.fieldByName(u"t_yxq").asString();
    // Compared as text, so 2025-06 and 2025-06-30 count as different and lead to the question.
    if (stored == expiry)
        return {};
    // One arg call fills the four places together, so a %3 inside a goods name is not taken for a
    // place.
    return QString::fromUtf16(kExpiryDiffersQuestion).arg(goods, goodsName, stored, expiry);
}

QString orderHistorySql(const common::RunState& s)
{
    return purchaseHistorySql(s, kCD, QStringLiteral("a.id desc"));
}

}  // namespace purchasing
