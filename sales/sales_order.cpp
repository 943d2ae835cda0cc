/*
 * Describes the sales order to the shared order and scanning code, which does the actual work. The
 * kind supplies SQL, captions and log texts, the rules object adjusts scanning and the line
 * dialog, and the remaining functions pass kSalesOrders on to the shared approval and query
 * routines. Kind and rules are built once on first use and stay constant, so whatever depends on
 * settings is read from the RunState given to each call.
 */
#include "sales/sales_order.h"

#include "common/doc_numbers.h"
#include "common/documents/orders.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/search.h"
#include "sales/sale.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

namespace {

DocKind makeOrderKind()
{
    DocKind k = customerKind(kXD);
    k.caption = QStringLiteral("销售订单");
    k.pendingCaption = QStringLiteral("待审核销售订单");
    // Joining on the lowest id attaches at most one goods row; a plain join on g_sn would show a
    // line twice when its code has two goods rows. Entry shows one operator's lines only, the
    // document query below all of them.
    k.entryLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.g_jm,b.g_jj,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,a.ls_dj*a.ls_dzl as sj "
        "from jxc_xssp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "where a.gl_djh=? and a.a_name=? order by a.id");
    k.documentLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,a.ls_dj*a.ls_dzl as sj "
        "from jxc_xssp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "where a.gl_djh=? order by a.id");
    k.keepsDateSetting = false;
    k.settleSide = QStringLiteral("xs");
    k.entryRight = {QStringLiteral("xsgl"), 15};
    k.saveQuestionApprove = QString::fromUtf16(kOrderSaveApproveQuestion);
    k.saveQuestionPending = QString::fromUtf16(kOrderSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核销售订单");
    k.deletedLogText = QStringLiteral("删除商品销售单：");
    return k;
}

}  // namespace

const DocKind& salesOrderKind()
{
    static const DocKind kind = makeOrderKind();
    return kind;
}

// paidDefault points to a member, so the value comes from the RunState at hand and is not fixed at
// start-up.
const TradeOrder kSalesOrder{.kind = &kXD, .paidDefault = &common::RunState::salePaidDefault, .zeros = {"dhbz"}};

ScanOutcome SalesOrderRules::scan(db::TF_DataModule& dm, const common::RunState& state, const ScanRequest& request,
                                  Questions& ask) const
{
    // An order reserves nothing: no stock check, no merging, an expired batch only asks.
    SaleScanSteps steps;
    steps.storage = &kXD;
    steps.checksStock = false;
    steps.mergesSameBarcode = false;
    steps.expiredMayBeRefused = false;
    steps.labels = false;
    steps.unitPresetPrice = true;
    return scanSaleBarcode(dm, state, request, ask, steps);
}

QString orderHistorySql(const common::RunState& s)
{
    QString sql = QStringLiteral(
        "select b.ls_xsrq,a.gl_djh,a.ls_dj,a.ls_sl,a.ls_zje,a.ls_lsj,a.dw_name from jxc_xssp a,jxc_xsd b "
        "where a.gl_djh=b.gl_djh and a.g_sn=?");
    if (s.showCustomerHistory)
        sql += QStringLiteral(" and b.kh_sn=?");
    // Latest means the highest line id, not the latest order date.
    return sql + QStringLiteral(" order by a.id desc limit 10");
}

const SaleLineKind& SalesOrderRules::saleLine() const
{
    // The function itself is stored, not its text, because the SQL changes with
    // showCustomerHistory while this object is built once.
    static const SaleLineKind kind{orderHistorySql, true};
    return kind;
}

const SalesOrderRules& salesOrderRules()
{
    static const SalesOrderRules rules;
    return rules;
}

ApprovalOutcome approveSalesOrder(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                                  std::int64_t headerId)
{
    return approveOrder(dm, state, kSalesOrders, number, headerId);
}

bool cancelSalesOrderApproval(db::TF_DataModule& dm, const QString& number)
{
    return cancelOrderApproval(dm, kSalesOrders, number);
}

Query salesOrderQuery(const common::RunState& state, const SalesOrderSearch& s)
{
    // The values are matched by position; from and to, or warehouse and key, share a type, so
    // swapping them would still compile.
    return orderQuery(state, kSalesOrders, {s.from, s.to, s.warehouse, s.key, s.lines});
}

Query salesOrderLinesQuery(const QString& number)
{
    return orderLinesQuery(kSalesOrders, number);
}

}  // namespace sales
