#include "sales/order_picker.h"

#include "common/documents/line_repository.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/sale_picker.h"

namespace sales {

using namespace common::documents;

std::vector<FilterBox> OrderPickerVariant::filterBoxes(const common::RunState& s) const
{
    FilterBox customer{QStringLiteral("chkKh"), QStringLiteral("只显示当前客户的商品信息"), false, true, true};
    // Without negative stock the box is hidden and stays ticked.
    FilterBox warehouse{QStringLiteral("chkCk"), QStringLiteral("显示当前仓库的商品"), true, true, s.allowNegativeStock};
    return {customer, warehouse};
}

GoodsQuery OrderPickerVariant::goodsQuery(const common::RunState& s, const DocContext& doc, const PickerFilter& f) const
{
    const bool byCustomer = f.boxes.size() > Customer && f.boxes[Customer];
    const bool warehouseOnly = !s.allowNegativeStock || f.boxes.size() <= Warehouse || f.boxes[Warehouse];
    GoodsQuery q;
    auto bind = [&q](const QString& v) {
        q.params.emplace_back(v);
        return QStringLiteral("?") + QString::number(q.params.size());
    };
    q.qualifier = QStringLiteral("a.");
    const QString with = QStringLiteral("with b as materialized (select g_sn,kc_sl from jxc_kcsp where ck_sn=%1) ")
                             .arg(bind(doc.warehouseCode));
    QString from;
    if (warehouseOnly) {
        // A stock row in the warehouse, whatever it holds.
        q.stockColumn = QStringLiteral("b.kc_sl");
        from = QStringLiteral("jxc_goods a join b on b.g_sn=a.g_sn");
    } else {
        q.stockColumn = QStringLiteral("coalesce(b.kc_sl,0)");
        from = QStringLiteral("jxc_goods a left join b on b.g_sn=a.g_sn");
    }
    QString where;
    if (byCustomer)   // what the customer bought on approved sales, from any warehouse
        where += QStringLiteral(" and a.g_sn in (select c.g_sn from jxc_lsxssp c join jxc_lsxsd d on d.gl_djh=c.gl_djh "
                                "where d.ls_status=1 and d.kh_sn=%1)")
                     .arg(bind(doc.partyCode));
    if (f.tab == PickerTab::ClassGoods)
        where += QStringLiteral(" and a.gc_sn=%1").arg(bind(f.classCode));
    q.select = with
               + QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.g_sj,%1 as kc_sl,a.g_sccs,a.color_name,"
                                "a.g_jm,a.g_sptm,a.g_tym from %2 where coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000'")
                     .arg(q.stockColumn, from)
               + where;
    q.defaultOrder = QStringLiteral("a.g_xspl desc, a.id desc");
    return q;
}

GoodsList::Columns OrderPickerVariant::listColumns() const
{
    return salePickerVariant().listColumns();
}

bool OrderPickerVariant::alreadyAdded(db::TF_DataModule& dm, const PickContext& c, const QString& goods) const
{
    if (scratchHasGoods(dm, c.doc.operatorName, goods))
        return true;
    if (c.doc.number.isEmpty())
        return false;
    if (c.doc.target == DocTarget::Pending)
        return LineRepository(dm, kXD).hasGoods(c.doc.number, goods);
    return dm.getSqlValue(QStringLiteral("select 1 from jxc_xssp where gl_djh=? and a_name=? and g_sn=? limit 1"),
                          {c.doc.number, c.doc.operatorName, goods})
           == u"1";
}

TransferTarget OrderPickerVariant::transfer(const common::RunState&) const
{
    TransferTarget t;
    t.kind = &kXD;
    t.dropsEmptyGoods = true;
    t.renumbersEntry = true;
    auto same = [](const char* column) { return LineMapping{QString::fromLatin1(column), QString::fromLatin1(column)}; };
    auto from = [](const char* line, const char* scratch) {
        return LineMapping{QString::fromLatin1(line), QString::fromLatin1(scratch)};
    };
    t.columns = {
        from("gl_djh", "?1"),     from("ls_dj", "ts_dj"),     from("ls_sl", "ts_sl"),       from("ls_zje", "ts_zje"),
        from("ls_zhje", "ts_zje"), same("g_sn"),              same("a_name"),               from("ls_dzl", "ts_dzl"),
        same("t_zp"),             from("ls_je", "ts_je"),     from("ls_tax", "ts_tax"),     from("ls_taxdj", "ts_taxdj"),
        from("ls_taxje", "ts_taxje"), from("ls_lsj", "ts_lsj"), from("ls_cksl", "ts_sl"),   from("ls_zsl", "ts_zsl"),
        same("dw_name"),          same("g_sptm"),             from("ls_cbj", "ts_cbj"),     from("ls_zcb", "ts_zcb"),
        from("ls_cbj2", "ts_cbj2"), from("g_zhxs", "ts_zhdj"), from("ls_bz", "ts_note"),    same("t_yxq"),
        same("t_ph"),             same("t_scrq"),             same("t_mjph"),
    };
    return t;
}

const OrderPickerVariant& orderPickerVariant()
{
    static const OrderPickerVariant variant;
    return variant;
}

}  // namespace sales
