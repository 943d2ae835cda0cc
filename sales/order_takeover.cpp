#include "sales/order_takeover.h"

#include "common/documents/doc_numbering.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/moving_average.h"

namespace sales {

using namespace common::documents;

namespace {

// What a line still has to deliver.
constexpr char16_t kLeft[] = u"round(coalesce(a.ls_sl,0)-coalesce(a.ls_cksl,0),8)";

void addRangeAndKey(QString& sql, db::Params& params, const OrderTakeOverSearch& s, QStringList fields)
{
    sql += QStringLiteral(" where h.ls_status=1 and h.ls_xsrq>=? and h.ls_xsrq<=?");
    params.emplace_back(s.from.toString(u"yyyy-MM-dd"));
    params.emplace_back(s.to.toString(u"yyyy-MM-dd") + QStringLiteral(" 23:59:59"));
    const QString key = db::searchKey(s.key);
    if (!key.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains(fields, key, params);
}

QStringList customerFields()
{
    return {QStringLiteral("coalesce(h.gl_djh,'')"), QStringLiteral("coalesce(k.kh_name,'')"),
            QStringLiteral("coalesce(k.kh_jm,'')"), QStringLiteral("coalesce(h.kh_sn,'')")};
}

constexpr char16_t kNames[] = uR"(
    left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=h.kh_sn)
    left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
    left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn))";

// The sale line of an order line, with q the quantity taken; ?1 the sale's number, ?2 the
// operator, ?3 whether goods leave at approval.
QString copySql(bool asOrdered)
{
    const QString q = asOrdered ? QStringLiteral("coalesce(a.ls_sl,0)") : QString::fromUtf16(kLeft);
    return QStringLiteral(R"(
        insert into jxc_lsxssp (gl_djh,ls_dj,ls_dzl,ls_tax,ls_taxdj,ls_lsj,ls_cbj,ls_cbj2,g_zhxs,ls_bz,dw_name,g_sptm,g_sn,
          t_yxq,t_ph,t_scrq,t_mjph,ls_zhje,ls_sl,ls_zsl,ls_je,ls_taxje,ls_zje,ls_zcb,ls_cksl,a_name,t_zp,gl_djh2,id3,g_tmbz)
        select ?1,a.ls_dj,a.ls_dzl,a.ls_tax,a.ls_taxdj,a.ls_lsj,a.ls_cbj,a.ls_cbj2,a.g_zhxs,a.ls_bz,a.dw_name,a.g_sptm,a.g_sn,
          a.t_yxq,a.t_ph,a.t_scrq,a.t_mjph,a.ls_zhje,%1,round(coalesce(a.g_zhxs,1)*%1,8),
          round(a.ls_dj*%1*a.ls_dzl,8),round((a.ls_taxdj-a.ls_dj)*%1*a.ls_dzl,8),round(a.ls_taxdj*%1*a.ls_dzl,8),
          round(a.ls_cbj*%1,8),case when ?3=1 then %1 else 0 end,?2,'',a.gl_djh,a.id2,''
        from jxc_xssp a)")
        .arg(q);
}

QString undeliveredOnly(bool asOrdered)
{
    return asOrdered ? QString() : QStringLiteral(" and ") + QString::fromUtf16(kLeft) + QStringLiteral(">0");
}

TakenOrder orderHeader(db::TF_DataModule& dm, const QString& order)
{
    db::Dataset h(QStringLiteral("takenOrder"), dm.ADOConn);
    h.setSql(QStringLiteral("select h.*,k.kh_name,c.ck_name,u.u_name from jxc_xsd h") + QString::fromUtf16(kNames)
                 + QStringLiteral(" where h.gl_djh=? and h.ls_status=1 order by h.id limit 1"),
             {order});
    h.open();
    TakenOrder t;
    const auto text = [&h](const char16_t* field) { return h.fieldByName(field).asString(); };
    t.header.number = order;
    t.header.party = text(u"kh_sn");
    t.header.warehouse = text(u"ck_sn");
    t.header.note = text(u"ls_note");
    t.header.trade.handler = text(u"u_sn");
    t.header.trade.settleMode = text(u"ls_jsfs").toInt();
    t.header.trade.accountName = text(u"ls_kmmc");
    t.partyName = text(u"kh_name");
    t.warehouseName = text(u"ck_name");
    t.handlerName = text(u"u_name");
    return t;
}

db::Params copyParams(const common::RunState& s, const QString& number, const TakeOverSale& sale)
{
    return {number, sale.operatorName, s.goodsIssueEnabled ? 0 : 1};
}

}  // namespace

Query takeOverOrdersQuery(const OrderTakeOverSearch& s)
{
    db::Params params;
    QString sql = QStringLiteral("select h.*,k.kh_name,c.ck_name,u.u_name from jxc_xsd h") + QString::fromUtf16(kNames);
    addRangeAndKey(sql, params, s, customerFields());
    if (!s.finished)
        sql += QStringLiteral(" and exists (select 1 from jxc_xssp a where a.gl_djh=h.gl_djh and ")
               + QString::fromUtf16(kLeft) + QStringLiteral(">0)");
    return {sql + QStringLiteral(" order by h.id desc"), params};
}

Query takeOverLinesQuery(const OrderTakeOverSearch& s)
{
    db::Params params;
    QString sql = QStringLiteral(R"(
        select a.*,a.ls_dj*a.ls_dzl as dj,h.ls_xsrq,k.kh_name,c.ck_name,u.u_name,b.g_name,b.gg_name,%1 as dsl
        from jxc_xssp a join jxc_xsd h on h.id=(select min(id) from jxc_xsd where gl_djh=a.gl_djh and ls_status=1)
        left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn))")
                      .arg(QString::fromUtf16(kLeft))
                  + QString::fromUtf16(kNames);
    QStringList fields = customerFields();
    fields << QStringLiteral("coalesce(a.g_sn,'')") << QStringLiteral("coalesce(b.g_name,'')")
           << QStringLiteral("coalesce(b.g_jm,'')");
    addRangeAndKey(sql, params, s, fields);
    if (!s.finished)
        sql += QStringLiteral(" and ") + QString::fromUtf16(kLeft) + QStringLiteral(">0");
    return {sql + QStringLiteral(" order by a.gl_djh desc,a.id desc"), params};
}

TakenOrder takeOverOrder(db::TF_DataModule& dm, const common::RunState& s, const TakeOverSale& sale,
                         const QString& order, bool asOrdered)
{
    TakenOrder t = orderHeader(dm, order);
    db::Transaction tx(dm.ADOConn);
    const QString number = ensureFreeBeforeAdd(dm, kXS, sale.number, sale.date, sale.operatorName);
    dm.execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and a_name=?"), {number, sale.operatorName});
    dm.execSql(copySql(asOrdered) + QStringLiteral(" where a.gl_djh=?4") + undeliveredOnly(asOrdered)
                   + QStringLiteral(" order by a.id"),
               [&] {
                   db::Params p = copyParams(s, number, sale);
                   p.emplace_back(order);
                   return p;
               }());
    t.lines = dm.ADOConn.changes();
    // The cost is the one of the sale's warehouse and date, not the one the order was entered with.
    db::Dataset goods(QStringLiteral("takenGoods"), dm.ADOConn);
    goods.setSql(QStringLiteral("select distinct g_sn from jxc_lsxssp where gl_djh=? and a_name=?"),
                 {number, sale.operatorName});
    goods.open();
    for (goods.first(); !goods.eof(); goods.next()) {
        const QString code = goods.fieldByName(u"g_sn").asString();
        const double c = posting::getCostPriceAt(dm, s, code, t.header.warehouse, sale.date.left(10));
        dm.execSql(QStringLiteral("update jxc_lsxssp set ls_cbj2=?,ls_cbj=round(coalesce(g_zhxs,1)*?,8),"
                                  "ls_zcb=round(ls_sl*coalesce(g_zhxs,1)*?,8) where gl_djh=? and a_name=? and g_sn=?"),
                   {db::Value(db::roundTo(c, 8)), c, c, number, sale.operatorName, code});
    }
    tx.commit();
    t.number = number;
    return t;
}

TakenOrder takeOverOrderLines(db::TF_DataModule& dm, const common::RunState& s, const TakeOverSale& sale,
                              const std::vector<std::int64_t>& orderLines, bool asOrdered)
{
    if (orderLines.empty())
        return {sale.number, {}, {}, {}, {}, 0};
    TakenOrder t = orderHeader(
        dm, dm.getSqlValue(QStringLiteral("select gl_djh from jxc_xssp where id=?"), {db::Value(qint64(orderLines.front()))}));
    db::Transaction tx(dm.ADOConn);
    const QString number = ensureFreeBeforeAdd(dm, kXS, sale.number, sale.date, sale.operatorName);
    const QString sql = copySql(asOrdered) + QStringLiteral(" where a.id=?4") + undeliveredOnly(asOrdered);
    for (std::int64_t id : orderLines) {
        db::Params params = copyParams(s, number, sale);
        params.emplace_back(qint64(id));
        dm.execSql(sql, params);
        t.lines += dm.ADOConn.changes();
    }
    tx.commit();
    t.number = number;
    return t;
}

}  // namespace sales
