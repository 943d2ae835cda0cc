#include "purchasing/return_picker.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "purchasing/receipt_picker.h"
#include "purchasing/texts.h"

namespace purchasing {

using namespace common::documents;

GoodsQuery ReturnPickerVariant::goodsQuery(const common::RunState& s, const DocContext& doc, const PickerFilter& f) const
{
    GoodsQuery q;
    auto bind = [&q](const QString& v) {
        q.params.emplace_back(v);
        return QStringLiteral("?") + QString::number(q.params.size());
    };
    q.qualifier = QStringLiteral("a.");
    const QString w = bind(doc.warehouseCode);
    const QString with = QStringLiteral("with b as materialized (select g_sn,kc_sl from jxc_kcsp where ck_sn=%1) ").arg(w);
    QString from;
    QString where;
    if (s.allowNegativeStock) {
        q.stockColumn = QStringLiteral("coalesce(b.kc_sl,0)");
        from = QStringLiteral("jxc_goods a left join b on b.g_sn=a.g_sn");
    } else {
        q.stockColumn = QStringLiteral("b.kc_sl");
        from = QStringLiteral("jxc_goods a join b on b.g_sn=a.g_sn");
        where = QStringLiteral(" and b.kc_sl>0");
    }
    if (s.returnOnlySuppliersGoods) {
        // Goods the supplier delivered on approved receipts: into this warehouse where stock
        // must be there, into any where negative stock is allowed.
        where += QStringLiteral(" and a.g_sn in (select c.g_sn from jxc_jhsp c join jxc_jhd d on d.j_sn=c.j_sn "
                                "where d.j_status=1 and d.ghs_sn=%1")
                     .arg(bind(doc.partyCode));
        where += s.allowNegativeStock ? QStringLiteral(")") : QStringLiteral(" and d.ck_sn=%1)").arg(w);
    }
    if (f.tab == PickerTab::ClassGoods)
        where += QStringLiteral(" and a.gc_sn=%1").arg(bind(f.classCode));
    q.select = with
               + QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.g_jj,%1 as kc_sl,a.g_sccs,a.color_name,"
                                "a.g_jm,a.g_sptm,a.g_tym from %2 where coalesce(a.g_jy,0)=0 and a.g_sn<>'00000000'")
                     .arg(q.stockColumn, from)
               + where;
    q.defaultOrder = QStringLiteral("a.g_cgpl desc, a.id desc");
    return q;
}

bool ReturnPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& s, const PickContext& c,
                                   const PickedGoods& goods, PickerQuestions& ask) const
{
    // What the list shows decides, even a part of one unit.
    if (goods.listedStock < 1) {
        if (!s.allowNegativeStock) {
            ask.notice(QString::fromUtf16(kReturnStockBelowRefused));
            return false;
        }
        if (!ask.confirm(QString::fromUtf16(kReturnStockBelowQuestion)))
            return false;
    }
    const posting::Batch b =
        posting::earliestBatchInStock(dm, goods.code, c.doc.warehouseCode).value_or(posting::Batch{});
    appendPurchaseScratchRow(dm, s, goods.code, {b.ph, b.yxq, b.scrq, b.mjph}, c.doc.operatorName);
    return true;
}

TransferTarget ReturnPickerVariant::transfer(const common::RunState&) const
{
    TransferTarget t;
    t.kind = &kCT;
    t.dropsEmptyGoods = false;
    t.renumbersEntry = true;
    auto same = [](const char* column) { return LineMapping{QString::fromLatin1(column), QString::fromLatin1(column)}; };
    auto from = [](const char* line, const char* scratch) {
        return LineMapping{QString::fromLatin1(line), QString::fromLatin1(scratch)};
    };
    t.columns = {
        from("gl_djh", "?1"),     from("th_dj", "ts_dj"),       from("th_sl", "ts_sl"),   from("th_zje", "ts_zje"),
        same("g_sn"),             same("a_name"),               same("t_yxq"),            same("t_ph"),
        same("t_scrq"),           from("th_je", "ts_je"),       from("th_tax", "ts_tax"), from("th_taxdj", "ts_taxdj"),
        from("th_taxje", "ts_taxje"), from("th_zsl", "ts_zsl"), same("dw_name"),          same("g_sptm"),
        from("th_dzl", "ts_dzl"), same("t_mjph"),               from("th_bz", "ts_note"),
    };
    return t;
}

const ReturnPickerVariant& returnPickerVariant()
{
    static const ReturnPickerVariant variant;
    return variant;
}

}  // namespace purchasing
