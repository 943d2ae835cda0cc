#pragma once
// The database of the two-PC runs and the fault tests: goods in plenty and goods of one unit
// each, a back office that saves and approves sales as its windows do, and the checks that every
// approved sale is posted whole.

#include "common/documents/doc_numbering.h"
#include "common/documents/save_pipeline.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "sales/sale.h"
#include "sales/sale_approval.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace two_pc {

inline const QString kWarehouse = QStringLiteral("100001");
inline const QString kCustomer = QStringLiteral("100001");
inline const QString kGoods = QStringLiteral("10000001");
inline const QString kBarcode = QStringLiteral("6901234567890");
constexpr double kPlenty = 1000000;
// The goods of the last-unit races: one batch of one unit each.
constexpr int kRaces = 12;
inline QString lastUnitGoods(int race) { return QStringLiteral("2000%1").arg(race, 4, 10, QLatin1Char('0')); }
inline QString lastUnitBarcode(int race) { return QStringLiteral("69100000%1").arg(race, 5, 10, QLatin1Char('0')); }

struct Yes : common::documents::Questions, posting::OperatorPrompts {
    bool confirm(const QString&) override { return true; }
    void notice(const QString& text) override { shown << text; }
    QStringList shown;
};

// The run state of an operator of the back office, with the settings the runs fix.
inline common::RunState officeState(db::TF_DataModule& dm, const QString& name)
{
    common::RunState s;
    s.curOperatorCode = QStringLiteral("100001");
    s.curOperatorName = name;
    s.curRoleCode = QStringLiteral("100001");
    common::loadSystemSettings(dm, s);
    s.approveOnSave = false;
    s.mergeSameBarcode = false;
    s.multiUnitEnabled = false;
    s.allowNegativeStock = false;
    s.forbidExpiredSale = false;
    s.goodsIssueEnabled = false;
    s.roundTotals = false;
    s.saleTimeToSecond = false;
    s.minDiscount = 0;
    s.salePaidDefault = 0;
    s.salePriceDefault = 0;
    s.isMemberDay = false;
    return s;
}

struct SavedSale {
    QString number;   // "" when it was refused
    QString refusal;
};

// A sale of `lines` lines scanned and saved as the sales window does: the number the first line
// may have moved to, then the header.
inline SavedSale saveSale(db::TF_DataModule& dm, common::RunState& s, Yes& ask, int lines,
                          const QString& barcode = kBarcode)
{
    const QString today = dm.clock().todayText();
    QString number = common::documents::provisionalNumber(dm, sales::saleKind(), today);
    for (int i = 0; i < lines; ++i) {
        const auto scanned = sales::scanSaleBarcode(
            dm, s, {number, today, barcode, s.curOperatorName, false, kWarehouse, kCustomer}, ask);
        if (!scanned.refusal.isEmpty() || scanned.lineId == 0)
            return {{}, QStringLiteral("scan: ") + scanned.refusal};
        number = scanned.number;
    }
    common::documents::DocHeader h;
    h.number = number;
    h.date = today;
    h.warehouse = kWarehouse;
    h.party = kCustomer;
    h.operatorName = s.curOperatorName;
    h.lineCount = lines;
    h.trade.handler = QStringLiteral("100001");
    h.trade.due = h.trade.paid = lines * 10.0;
    const auto saved = common::documents::saveDocument(dm, s, sales::saleKind(), sales::saleRules(), h);
    if (saved.number.isEmpty())
        return {{}, QStringLiteral("save: ") + saved.refusal};
    return {saved.number, {}};
}

inline void addGoods(db::TF_DataModule& dm, const QString& goods, const QString& barcode, double qty)
{
    dm.execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_sptm,g_pjjj,g_jj,g_sj,g_lsj,g_dzll,gc_sn,g_jy,g_kc) "
                              "values (?,'注射器','ZSQ','支',?,6,6,10,12,1,'1000',0,0)"),
               {goods, barcode});
    dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values (?,?,?,?,6)"),
               {goods, kWarehouse, qty, qty});
    dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) "
                              "values (?,?,'B1','2030-01','2022-01-01','M1',?)"),
               {goods, kWarehouse, qty});
}

// The database of the runs: goods in plenty, and the goods of the races with one unit each.
inline void prepare(testing_support::TestDatabase& t)
{
    db::TF_DataModule& dm = t.dm();
    addGoods(dm, kGoods, kBarcode, kPlenty);
    for (int race = 0; race < kRaces; ++race)
        addGoods(dm, lastUnitGoods(race), lastUnitBarcode(race), 1);
    dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
    dm.execSql(QStringLiteral("update jxc_ckxx set ck_pos=1 where ck_sn=?"), {kWarehouse});
    QDir().mkpath(t.folder() + QStringLiteral("barrier"));
}

inline QString value(db::TF_DataModule& dm, const char* sql, const db::Params& params = {})
{
    return dm.getSqlValue(QString::fromUtf8(sql), params);
}

// Every approved sale has each of its lines posted once, a pending one nothing; stock and the
// batch hold what the approved sales left of the plenty.
inline void expectWholePostings(db::TF_DataModule& dm, const std::string& where)
{
    EXPECT_EQ(value(dm, R"(select count(*) from jxc_lsxsd d where
                         (select count(*) from jxc_goodslist g where g.gl_djh=d.gl_djh)
                         <> case when d.ls_status=1 then (select count(*) from jxc_lsxssp l where l.gl_djh=d.gl_djh) else 0 end)"),
              u"0")
        << where;
    EXPECT_EQ(value(dm, "select count(*) from jxc_lsxsd d where ls_status=1 and not exists "
                        "(select 1 from jxc_xjyh x where x.gl_djh=d.gl_djh)"),
              u"0")
        << where;
    const double sold = value(dm, "select coalesce(sum(l.ls_sl),0) from jxc_lsxssp l join jxc_lsxsd d on d.gl_djh=l.gl_djh "
                                  "where d.ls_status=1 and l.g_sn=?",
                              {kGoods})
                            .toDouble();
    EXPECT_EQ(value(dm, "select kc_sl from jxc_kcsp where g_sn=?", {kGoods}), db::realText(kPlenty - sold)) << where;
    EXPECT_EQ(value(dm, "select t_sl from jxc_tkc where g_sn=?", {kGoods}), db::realText(kPlenty - sold)) << where;
}

}  // namespace two_pc
