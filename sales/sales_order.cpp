#include "sales/sales_order.h"

#include "common/doc_numbers.h"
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
    DocKind k;
    k.storage = &kXD;
    k.caption = QStringLiteral("销售订单");
    k.pendingCaption = QStringLiteral("待审核销售订单");
    k.entryLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.g_jm,b.g_jj,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,a.ls_dj*a.ls_dzl as sj "
        "from jxc_xssp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "where a.gl_djh=? and a.a_name=? order by a.id");
    k.documentLinesSql = QStringLiteral(
        "select a.*,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,a.ls_dj*a.ls_dzl as sj "
        "from jxc_xssp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn) "
        "where a.gl_djh=? order by a.id");
    k.numberDay = NumberDay::DocumentDate;
    k.keepsDateSetting = false;
    k.claimsNumberAtSave = true;
    k.partyMissingText = QString::fromUtf16(kCustomerMissing);
    k.staffFlag = QStringLiteral("u_xs");
    k.handlersAreCustomerSalesmen = true;
    k.settleSide = QStringLiteral("xs");
    k.priceScope = PriceScope::Sale;
    k.entryRight = {QStringLiteral("xsgl"), 15};
    k.partyEditRight = {QStringLiteral("qtcz"), 3};
    k.saveQuestionApprove = QString::fromUtf16(kOrderSaveApproveQuestion);
    k.saveQuestionPending = QString::fromUtf16(kOrderSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核销售订单");
    k.deletedLogText = QStringLiteral("删除商品销售单：");
    return k;
}

db::Value amount(double v)
{
    return db::Value(db::roundTo(v, 8));
}

}  // namespace

const DocKind& salesOrderKind()
{
    static const DocKind kind = makeOrderKind();
    return kind;
}

ColumnValues SalesOrderRules::headerValues(const common::RunState& s, const DocHeader& d) const
{
    const TradeHeader& h = d.trade;
    // Settled by the payment with the difference spread, the order is worth what was received.
    const double due = h.settleMode == 0 && s.settleDiffMode == 0 ? h.paid : h.due;
    return {
        {QStringLiteral("kh_sn"), d.party},
        {QStringLiteral("ck_sn"), d.warehouse},
        {QStringLiteral("ls_xsrq"), d.date.left(10)},
        {QStringLiteral("ls_yfje"), amount(due)},
        {QStringLiteral("ls_sfje"), amount(h.paid)},
        {QStringLiteral("u_sn"), h.handler},
        {QStringLiteral("ls_note"), d.note.trimmed()},
        {QStringLiteral("a_name"), d.operatorName},
        {QStringLiteral("ls_qk"), 0},
        {QStringLiteral("ls_status"), 0},
        {QStringLiteral("ls_checker"), QString()},
        {QStringLiteral("ls_chkrq"), QString()},
        {QStringLiteral("ls_jsfs"), h.settleMode},
        {QStringLiteral("ls_kmmc"), h.accountName},
        {QStringLiteral("ls_th"), 0},
        {QStringLiteral("ls_dhbz"), 0},
        {QStringLiteral("gl_djh2"), h.originalNo.trimmed()},
    };
}

bool SalesOrderRules::paidFollowsDue(const common::RunState& s) const
{
    return s.salePaidDefault == 0;
}

bool SalesOrderRules::printsOnSave(const common::RunState& s) const
{
    return s.printSalesOnSave;
}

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

QString SalesOrderRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    approveSalesOrder(dm, state, doc.number, doc.headerId);
    return {};
}

ApprovalOutcome SalesOrderRules::approveWith(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc,
                                             const ApprovalValues&) const
{
    // An order has no approval dialog: it is approved as it was saved.
    const bool approved = approveSalesOrder(dm, state, doc.number, doc.headerId);
    return {approved ? ApprovalOutcome::Result::Approved : ApprovalOutcome::Result::AlreadyApproved, {}};
}

const SalesOrderRules& salesOrderRules()
{
    static const SalesOrderRules rules;
    return rules;
}

bool approveSalesOrder(db::TF_DataModule& dm, const common::RunState& state, const QString& number, std::int64_t headerId)
{
    db::Transaction tx(dm.ADOConn);
    // Another operator's order saved under the same number moves to a number of its own.
    common::fixDuplicateDocNo(dm, kXD, number, headerId);
    dm.execSql(QStringLiteral("update jxc_xsd set ls_status=1,ls_checker=?,ls_chkrq=? "
                              "where id=(select min(id) from jxc_xsd where gl_djh=?) and ls_status=0"),
               {state.curOperatorName, dm.clock().todayText(), number});
    const bool approved = dm.ADOConn.changes() > 0;
    // Copies of the number that stayed pending belong to the one approved.
    if (approved || dm.getSqlValue(QStringLiteral("select 1 from jxc_xsd where gl_djh=? and ls_status=1 limit 1"), {number}) == u"1")
        dm.execSql(QStringLiteral("delete from jxc_xsd where gl_djh=? and ls_status=0"), {number});
    if (!approved) {
        tx.commit();
        return false;
    }
    // Lines approved before keep what the approved sales taking them over delivered; the
    // others start from nothing.
    dm.execSql(QStringLiteral(R"(
        update jxc_xssp set ls_cksl=round(coalesce((select sum(s.ls_sl) from jxc_lsxssp s
            where s.gl_djh2=jxc_xssp.gl_djh and s.id3=jxc_xssp.id2 and s.g_sn=jxc_xssp.g_sn
              and exists (select 1 from jxc_lsxsd h where h.gl_djh=s.gl_djh and h.ls_status=1)),0),8)
        where gl_djh=? and coalesce(id2,0)<>0)"),
               {number});
    dm.execSql(QStringLiteral("update jxc_xssp set ls_cksl=0,id2=id where gl_djh=? and coalesce(id2,0)=0"), {number});
    dm.execSql(QStringLiteral("update jxc_xssp set ls_qxsl=0,ls_dhbz=case when round(ls_cksl-ls_sl,8)>=0 and ls_cksl>0 "
                              "then 1 else 0 end where gl_djh=?"),
               {number});
    tx.commit();
    return true;
}

bool cancelSalesOrderApproval(db::TF_DataModule& dm, const QString& number)
{
    dm.execSql(QStringLiteral("update jxc_xsd set ls_status=0,ls_checker='',ls_chkrq='' where gl_djh=? and ls_status=1"),
               {number});
    return dm.ADOConn.changes() > 0;
}

Query salesOrderQuery(const common::RunState& state, const SalesOrderSearch& s)
{
    db::Params params;
    QString sql;
    if (s.lines)
        sql = QStringLiteral(R"(
            select a.*,h.ls_xsrq,h.ls_kmmc,h.ls_checker,h.ls_chkrq,h.ls_note,k.kh_name,c.ck_name,u.u_name,b.g_name,
              b.gg_name,b.color_name,b.g_sccs,round(coalesce(a.ls_sl,0)-coalesce(a.ls_cksl,0),8) as dsl
            from jxc_xssp a join jxc_xsd h on h.gl_djh=a.gl_djh
            left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn))");
    else
        sql = QStringLiteral("select h.*,k.kh_name,c.ck_name,u.u_name from jxc_xsd h");
    sql += QStringLiteral(R"(
        left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=h.kh_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
        where h.ls_status=1 and h.ls_xsrq>=? and h.ls_xsrq<=?)");
    params.emplace_back(s.from.toString(u"yyyy-MM-dd"));
    params.emplace_back(s.to.toString(u"yyyy-MM-dd") + QStringLiteral(" 23:59:59"));
    if (!s.warehouse.isEmpty() && s.warehouse != u"-1") {
        sql += QStringLiteral(" and h.ck_sn=?");
        params.emplace_back(s.warehouse);
    }
    if (state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole)) {
        sql += QStringLiteral(" and h.ck_sn in (select ck_sn from jxc_ckxx where ") + common::warehouseHasOperatorSql()
               + u')';
        params.emplace_back(state.curOperatorCode);
    }
    const QString key = db::searchKey(s.key);
    if (!key.isEmpty()) {
        QStringList fields = {QStringLiteral("coalesce(h.gl_djh,'')"), QStringLiteral("coalesce(h.ls_note,'')"),
                              QStringLiteral("coalesce(k.kh_name,'')"), QStringLiteral("coalesce(k.kh_jm,'')"),
                              QStringLiteral("coalesce(h.kh_sn,'')")};
        if (s.lines)
            fields << QStringLiteral("coalesce(a.ls_bz,'')") << QStringLiteral("coalesce(b.g_name,'')")
                   << QStringLiteral("coalesce(b.g_jm,'')") << QStringLiteral("coalesce(a.g_sn,'')")
                   << QStringLiteral("coalesce(b.gg_name,'')");
        sql += QStringLiteral(" and ") + db::anyFieldContains(fields, key, params);
    }
    sql += s.lines ? QStringLiteral(" order by a.gl_djh desc,a.id desc") : QStringLiteral(" order by h.id desc");
    return {sql, params};
}

Query salesOrderLinesQuery(const QString& number)
{
    return {QStringLiteral(R"(
        select a.*,a.ls_dj*a.ls_dzl as dj,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,
          round(coalesce(a.ls_sl,0)-coalesce(a.ls_cksl,0),8) as dsl
        from jxc_xssp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        where a.gl_djh=? order by a.id)"),
            {number}};
}

}  // namespace sales
