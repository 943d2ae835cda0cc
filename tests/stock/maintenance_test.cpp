// Maintenance records and maintainers without windows: the selection's rules, the save, the
// query's filters and sums, a record's correction, and the maintainers' add, rename and delete.

#include "common/rights.h"
#include "stock/maintainers.h"
#include "stock/maintenance.h"
#include "stock/texts.h"
#include "tests/stock/fixture.h"

#include <gtest/gtest.h>

using namespace stock_tests;
using stock::PickedBatch;

namespace {

// An empty u"" gives an empty string, which compares equal to the QString() that stands for "no
// refusal", so tables of cases can use it for success.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Each test builds its own instance as a local, so rows seeded or changed in one test are not
// carried into the next through this object. Four of the five seeded batches lie in warehouse
// 100001; the fifth, M9 in 100002, is there to show what the warehouse filter leaves out.
struct Maintenance : Fixture {
    Maintenance()
    {
        // Batches of the main warehouse: G1 twice with one batch number and expiry (two
        // sterilisation batches), a G2 batch at zero, a G3 batch below zero.
        const char* sql = "insert into jxc_tkc (g_sn,t_ph,t_mjph,t_scrq,t_yxq,t_sl,ck_sn) values (?,?,?,?,?,?,?)";
        // The braced list is deduced as one initializer_list, so all tuples must have the same
        // type: the quantities have to stay doubles, as a plain 5 beside 3.0 would not compile.
        for (const auto& [g, ph, mj, sl, ck] :
             {std::tuple{"G1", "P1", "M1", 5.0, "100001"}, std::tuple{"G1", "P1", "M2", 3.0, "100001"},
              std::tuple{"G2", "P2", "M3", 0.0, "100001"}, std::tuple{"G3", "P3", "M4", -2.0, "100001"},
              std::tuple{"G2", "P9", "M9", 7.0, "100002"}})
            dm.execSql(QString::fromUtf8(sql), {QString::fromUtf8(g), QString::fromUtf8(ph), QString::fromUtf8(mj),
                                                QStringLiteral("2024-01-01"), QStringLiteral("2026-01"), sl,
                                                QString::fromUtf8(ck)});
    }
    // Finds the batch by goods code and sterilisation batch, because G1 has two rows that differ
    // only in t_mjph and quantity. Each seeded pair names one row.
    PickedBatch batch(const char* goods, const char* sterile)
    {
        return stock::batchOfRow(dm, value("select id from jxc_tkc where g_sn=? and t_mjph=?",
                                           {QString::fromUtf8(goods), QString::fromUtf8(sterile)})
                                         .toLongLong());
    }
    // The fields are in declaration order: date, warehouse, maintainer, temperature, humidity,
    // appearance, result. The half-width minus and percent sign and the spaces round the
    // appearance are input for the save, which stores them as －5℃, 60％ and 完好.
    stock::MaintenanceEntry entry() const
    {
        return {QStringLiteral("2024-03-15"), kMain,          QStringLiteral("默认维护员"), QStringLiteral("-5℃"),
                QStringLiteral("60%"),        QStringLiteral(" 完好 "), QStringLiteral("合格")};
    }
    // A record as the save writes it.
    void record(const char* date, const char* goods, double qty, const char* maintainer, const char* warehouse = "100001")
    {
        // Written straight to the table, so none of the save's checks apply and the maintainer
        // need not exist. Temperature, humidity and sterilisation batch are not set here.
        dm.execSql(QStringLiteral("insert into jxc_yhjl (yh_rq,yh_sl,yh_wgzl,yh_csjg,g_sn,ck_sn,a_name,az_name,t_ph) "
                                  "values (?,?,'完好','合格',?,?,'admin',?,'P')"),
                   {QString::fromUtf8(date), qty, QString::fromUtf8(goods), QString::fromUtf8(warehouse),
                    QString::fromUtf8(maintainer)});
    }
    // Returns one column in the query's own row order, so comparing the joined text checks the
    // sorting as well as the rows found.
    QStringList rows(const common::documents::Query& q, const char* field)
    {
        db::Dataset& ds = dm.openSelectQuery(q.first, q.second);
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(QString::fromLatin1(field)));
        return out;
    }
};

TEST(Maintenance, BatchesListedAndSelectedOnce)
{
    Maintenance f;
    common::documents::DocContext doc;
    doc.warehouseCode = kMain;
    doc.operatorName = f.state.curOperatorName;
    common::documents::GoodsList list(stock::maintenancePickerVariant().listColumns());
    const auto q = stock::maintenancePickerVariant().goodsQuery(f.state, doc, {});
    q.load(list, f.dm.ADOConn);
    ASSERT_EQ(list.count(), 4) << "zero and negative batches too, of this warehouse only";
    // Row 1 is skipped because it is the second G1 batch: the four rows run G1, G1, G2, G3.
    EXPECT_EQ(list.text(0, u"g_sn") + list.text(2, u"g_sn") + list.text(3, u"g_sn"), QStringLiteral("G1G2G3"));
    list.setSearch(QStringLiteral("5ml"));
    EXPECT_EQ(list.count(), 4) << "the size is searched";

    const QString op = f.state.curOperatorName;
    const struct {
        const char* goods;
        const char* sterile;
        double qty;
        const char16_t* refusal;
    } cases[] = {
        {"G1", "M1", 0, u""},                    // quantity 0 is taken, whatever the stock
        {"G1", "M2", 1, u"该商品已加入，不能重复加入！"}, // the same batch and expiry, another sterilisation batch
        {"G2", "M3", -1, u"数量不能为负数！"},
        {"G3", "M4", 9, u""},
    };
    // The cases share one selection and depend on their order. G1/M2 is refused only because G1/M1
    // was taken just before with the same P1 and 2026-01. G2/M3 is refused for its quantity and so
    // stays free for the double click below. G3/M4 is taken with 9 against a stock of -2, so stock
    // sets no limit.
    for (const auto& c : cases)
        EXPECT_EQ(stock::selectBatch(f.dm, op, f.batch(c.goods, c.sterile), c.qty), t(c.refusal))
            << c.goods << c.sterile;
    // A double click adds quantity 1 at once, refused the same way.
    common::documents::PickContext pick;
    pick.doc = doc;
    // Stands in for the user: it answers yes to any question and keeps the notices, so that a
    // refusal can be compared by its text.
    struct Ask : common::documents::PickerQuestions {
        QStringList told;
        bool confirm(const QString&) override { return true; }
        void notice(const QString& text) override { told << text; }
    } ask;
    common::documents::PickedGoods g;
    // Only the row id is filled in; the quick add has to find the batch from that alone.
    g.rowId = f.value("select id from jxc_tkc where t_mjph='M3'").toLongLong();
    EXPECT_TRUE(stock::maintenancePickerVariant().quickAdd(f.dm, f.state, pick, g, ask));
    EXPECT_FALSE(stock::maintenancePickerVariant().quickAdd(f.dm, f.state, pick, g, ask));
    // Exactly one notice means that the first add was silent and only the repeated one was
    // refused.
    EXPECT_EQ(ask.told, QStringList{t(stock::texts::kAlreadyPicked)});
    // The inner select sorts by id so that the text follows the order of taking. G2 comes last
    // with 1.0 because its earlier attempt with -1 left no row; the refused G1/M2 is absent too.
    EXPECT_EQ(f.value("select group_concat(g_sn||':'||ts_sl||':'||t_mjph, ' ') from "
                      "(select * from jxc_tempspxf order by id) s"),
              QStringLiteral("G1:0.0:M1 G3:9.0:M4 G2:1.0:M3"));
    // A row already taken obeys the same rule when its quantity is changed later.
    EXPECT_EQ(stock::setSelectedQuantity(f.dm, f.value("select id from jxc_tempspxf where g_sn='G1'").toLongLong(), -1),
              t(stock::texts::kNegativeCount));
}

TEST(Maintenance, SaveRefusesInOrderThenWritesOneRecordPerBatch)
{
    Maintenance f;
    const QString op = f.state.curOperatorName;
    // Appearance and result are both missing from the start, so each refusal below also shows
    // which check comes first: the empty selection, then the appearance, then the result.
    stock::MaintenanceEntry e = f.entry();
    e.appearance = QStringLiteral("  ");
    e.result.clear();
    EXPECT_EQ(stock::maintenanceSaveRefusal(f.dm, op, e), t(stock::texts::kMaintenanceNothingToSave));
    // Taken in the order G3, G1, G2 on purpose: the records are expected as G1, G2, G3 further
    // down, so the save must sort by goods and not by order of taking.
    for (const auto& [g, m] : {std::pair{"G3", "M4"}, std::pair{"G1", "M2"}, std::pair{"G2", "M3"}})
        ASSERT_EQ(stock::selectBatch(f.dm, op, f.batch(g, m), 2), QString());
    // An appearance of spaces alone counts as empty.
    EXPECT_EQ(stock::maintenanceSaveRefusal(f.dm, op, e), t(stock::texts::kMaintenanceNoAppearance));
    e.appearance = QStringLiteral("完好");
    EXPECT_EQ(stock::maintenanceSaveRefusal(f.dm, op, e), t(stock::texts::kMaintenanceNoResult));
    EXPECT_EQ(stock::maintenanceSaveRefusal(f.dm, op, f.entry()), QString());

    // Kept to show that the save leaves the stock quantities alone, although each batch was taken
    // with quantity 2.
    const QString stockBefore = f.value("select group_concat(t_sl) from jxc_tkc");
    EXPECT_EQ(stock::saveMaintenanceRecords(f.dm, f.state, f.entry()), 3);
    EXPECT_EQ(f.value("select group_concat(g_sn||'/'||t_mjph, ' ') from (select * from jxc_yhjl order by id) s"),
              QStringLiteral("G1/M2 G2/M3 G3/M4"));
    // The fields shared by the whole save are joined into one text per record, and one distinct
    // text means that all three records agree. A field left null in every record would make each
    // text null and the count 0.
    EXPECT_EQ(f.value("select count(distinct yh_rq||ck_sn||az_name||a_name||yh_wd||yh_sd||yh_wgzl||yh_csjg) "
                      "from jxc_yhjl"),
              QStringLiteral("1"));
    // The signs have become full-width and the spaces round the appearance are gone, compared with
    // what entry() supplies.
    EXPECT_EQ(f.value("select yh_wd||'|'||yh_sd||'|'||yh_wgzl||'|'||az_name||'|'||yh_sl from jxc_yhjl limit 1"),
              QStringLiteral("－5℃|60％|完好|默认维护员|2.0"));
    // A successful save empties the selection, so the same batches cannot be written twice by
    // saving again.
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));
    EXPECT_EQ(f.value("select group_concat(t_sl) from jxc_tkc"), stockBefore);
    // The save adds no line to the operation log.
    EXPECT_EQ(f.value("select count(*) from jxc_log"), QStringLiteral("0"));
}

TEST(Maintenance, QueryFiltersAndSums)
{
    Maintenance f;
    f.record("2024-03-01", "G1", 2, "张三");
    f.record("2024-03-10", "G1", 3, "张三");
    f.record("2024-03-15", "G1", 5, "张三");   // on the to-date
    f.record("2024-03-15", "G1", 4, "李四", "100002");
    f.record("2024-03-16", "G2", 1, "张三");   // after the period
    f.record("2024-03-12", "G3", 1, "王五");   // a maintainer since deleted
    stock::MaintenanceSearch s{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-15"), {}, {}, {}};
    // The rows come latest entered first, not by date: the leading 1 is the G3 record of 03-12,
    // entered after those of 03-15. Both ends of the period count, so 03-01 and 03-15 are in and
    // the G2 record of 03-16 is out.
    EXPECT_EQ(f.rows(stock::maintenanceDetailQuery(f.state, s), "yh_sl").join(u' '), QStringLiteral("1 4 5 3 2"));
    // G1 in the main warehouse adds up to 2+3+5=10. The 4 in the branch stays a row of its own, so
    // the same goods are not summed across warehouses; G3 gives 1.
    EXPECT_EQ(f.rows(stock::maintenanceSummaryQuery(f.state, s), "yhsl").join(u' '), QStringLiteral("10 4 1"));
    EXPECT_EQ(f.rows(stock::maintenanceSummaryQuery(f.state, s), "ck_name").join(u' '), QStringLiteral("主仓库 分仓库 主仓库"));

    const struct {
        const char* warehouse;
        const char* maintainer;
        const char* key;
        const char* quantities;
    } cases[] = {
        {"100001", "", "", "1 5 3 2"},
        {"", "王五", "", "1"},
        {"", "", "纱", "1"},          // the product's name
        {"", "", "g1", "4 5 3 2"},     // its code, letters in any case
    };
    // Each pass sets all three filters again, so nothing carries over from the case before; an
    // empty one does not restrict. The dates stay at 03-01 to 03-15.
    for (const auto& c : cases) {
        s.warehouse = QString::fromUtf8(c.warehouse);
        s.maintainer = QString::fromUtf8(c.maintainer);
        s.key = QString::fromUtf8(c.key);
        EXPECT_EQ(f.rows(stock::maintenanceDetailQuery(f.state, s), "yh_sl").join(u' '), QString::fromUtf8(c.quantities))
            << c.warehouse << c.maintainer << c.key;
    }

    // "所有仓库" of an operator bound to warehouses: his warehouses, matched as whole entries.
    f.state.operatorWarehouseBinding = true;
    // The code 10000 is also the beginning of 100001, the entry given to the main warehouse below.
    // A plain substring search would therefore show him that warehouse as well; matched as whole
    // entries, only the branch is his. The role code is in neither list.
    f.state.curOperatorCode = QStringLiteral("10000");
    f.state.curRoleCode = QStringLiteral("100002");
    f.dm.execSql(QStringLiteral("update jxc_ckxx set ck_asn='100001,' where ck_sn=?"), {kMain});
    f.dm.execSql(QStringLiteral("update jxc_ckxx set ck_asn='10000,' where ck_sn=?"), {kBranch});
    // The period now covers all six records. Five belong to the main warehouse, so the branch's 4
    // is the only quantity left in both views.
    s = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), {}, {}, {}};
    EXPECT_EQ(f.rows(stock::maintenanceDetailQuery(f.state, s), "yh_sl").join(u' '), QStringLiteral("4"));
    EXPECT_EQ(f.rows(stock::maintenanceSummaryQuery(f.state, s), "yhsl").join(u' '), QStringLiteral("4"));
}

TEST(Maintenance, CorrectionRefusesAndKeepsWhoDidTheWork)
{
    Maintenance f;
    f.record("2024-03-01", "G1", 2, "王五");
    const std::int64_t id = f.value("select id from jxc_yhjl").toLongLong();
    // The empty third field is the maintainer, meaning "leave as stored". The quantity of -1 is
    // the first thing to be refused; the other fields are valid until they are spoiled one at a
    // time below.
    stock::MaintenanceChange c{QStringLiteral("2024-03-05"), -1, {}, QStringLiteral("20"), QStringLiteral("50%"),
                               QStringLiteral("轻微磨损"), QStringLiteral("合格")};
    EXPECT_EQ(stock::modifyMaintenanceRecord(f.dm, id, c), t(stock::texts::kNegativeCount));
    c.quantity = 3;
    c.appearance = QStringLiteral(" ");
    EXPECT_EQ(stock::modifyMaintenanceRecord(f.dm, id, c), t(stock::texts::kMaintenanceNoAppearance));
    c.appearance = QStringLiteral("轻微磨损");
    c.result.clear();
    EXPECT_EQ(stock::modifyMaintenanceRecord(f.dm, id, c), t(stock::texts::kMaintenanceNoResult));
    c.result = QStringLiteral("合格");
    EXPECT_EQ(stock::modifyMaintenanceRecord(f.dm, id, c), QString());
    // 王五 is kept although no maintainer was given, and goods, warehouse and operator stay as first
    // recorded. The humidity gets its full-width sign here just as in the save.
    EXPECT_EQ(f.value("select yh_rq||'|'||yh_sl||'|'||az_name||'|'||yh_sd||'|'||g_sn||'|'||ck_sn||'|'||a_name "
                      "from jxc_yhjl"),
              QStringLiteral("2024-03-05|3.0|王五|50％|G1|100001|admin"));
    // A maintainer that is given does replace the stored one.
    c.maintainer = QStringLiteral("默认维护员");
    ASSERT_EQ(stock::modifyMaintenanceRecord(f.dm, id, c), QString());
    EXPECT_EQ(f.value("select az_name from jxc_yhjl"), QStringLiteral("默认维护员"));
    stock::deleteMaintenanceRecord(f.dm, id);
    EXPECT_EQ(f.value("select count(*) from jxc_yhjl"), QStringLiteral("0"));
}

TEST(Maintainers, AddRenameAndDeleteFollowTheRecords)
{
    Fixture f;
    using stock::MaintainerForm;
    EXPECT_EQ(stock::addMaintainer(f.dm, {QStringLiteral("  ")}), t(stock::texts::kMaintainerNameRequired));
    // The built-in maintainer is already in the table when the fixture is ready, so his name is
    // taken from the start.
    EXPECT_EQ(stock::addMaintainer(f.dm, {QStringLiteral("默认维护员")}), t(stock::texts::kMaintainerNameTaken));
    ASSERT_EQ(stock::addMaintainer(f.dm, {QStringLiteral(" 张三 "), QStringLiteral("技师"), QStringLiteral("139"),
                                          QStringLiteral("北京路1号")}),
              QString());
    ASSERT_EQ(stock::addMaintainer(f.dm, {QStringLiteral("李四,二"), {}, QStringLiteral("0571"), {}}), QString());
    // The new code follows the built-in maintainer's, the name is stored without its spaces, and
    // az_jm holds the initials of the name's pinyin: Zhang San gives ZS.
    EXPECT_EQ(f.value("select az_sn||'|'||az_name||'|'||az_jm||'|'||az_duty from jxc_azg where az_name='张三'"),
              QStringLiteral("100002|张三|ZS|技师"));
    EXPECT_EQ(f.value("select az_name from jxc_azg where az_sn='100003'"), QStringLiteral("李四，二"))
        << "stored through safeTextKeepSigns";
    // The duplicate is found in the stored form.
    EXPECT_EQ(stock::addMaintainer(f.dm, {QStringLiteral("李四,二")}), t(stock::texts::kMaintainerNameTaken));

    // Looks the id up by the stored name at each call, so after a rename the new name must be
    // used, and 李四，二 needs its full-width comma.
    const auto idOf = [&f](const char* name) {
        return f.value("select id from jxc_azg where az_name=?", {QString::fromUtf8(name)}).toLongLong();
    };
    // The list's key matches the start of a field only.
    const auto listed = [&f](const char* key) {
        const auto [sql, params] = stock::maintainerListQuery(QString::fromUtf8(key));
        db::Dataset& ds = f.dm.openSelectQuery(sql, params);
        QStringList names;
        for (int r = 0; r < ds.recordCount(); ++r)
            names << ds.text(r, ds.fieldIndex(u"az_name"));
        return names.join(u' ');
    };
    EXPECT_EQ(listed(""), QStringLiteral("默认维护员 张三 李四，二"));
    EXPECT_EQ(listed("zs"), QStringLiteral("张三"));
    EXPECT_EQ(listed("北京"), QStringLiteral("张三"));
    EXPECT_EQ(listed("京"), QString());
    EXPECT_EQ(listed("057"), QStringLiteral("李四，二"));

    // Service and maintenance records refer to a maintainer by name and not by id, so a rename has
    // to be written into both tables or they would lose him.
    f.dm.execSql(QStringLiteral("insert into jxc_fwjl (fw_rq,g_sn,kh_sn,az_name) values ('2024-03-01','G1','100001','张三')"));
    f.dm.execSql(QStringLiteral("insert into jxc_yhjl (yh_rq,g_sn,ck_sn,az_name) values ('2024-03-01','G1','100001','张三')"));
    EXPECT_EQ(stock::modifyMaintainer(f.dm, idOf("张三"), {QStringLiteral("李四,二")}), t(stock::texts::kMaintainerNameTaken));
    ASSERT_EQ(stock::modifyMaintainer(f.dm, idOf("张三"), {QStringLiteral("张小三"), QStringLiteral("技师")}), QString());
    EXPECT_EQ(f.value("select az_name from jxc_fwjl") + f.value("select az_name from jxc_yhjl"),
              QStringLiteral("张小三张小三"));
    // The initials are worked out again from the new name: Zhang Xiao San gives ZXS.
    EXPECT_EQ(f.value("select az_jm from jxc_azg where az_name='张小三'"), QStringLiteral("ZXS"));
    // Changing other fields under the same name is no duplicate.
    EXPECT_EQ(stock::modifyMaintainer(f.dm, idOf("张小三"), {QStringLiteral("张小三"), QStringLiteral("主管")}), QString());

    const struct {
        const char* name;
        const char16_t* refusal;
    } deletes[] = {
        {"默认维护员", u"系统内置维护员，不能删除！"},
        {"张小三", u"该维护员已发生过业务，不能删除！"},   // named by a service record and a maintenance record
        {"李四，二", u""},
    };
    // The check and the delete must give the same answer. The check runs first and removes
    // nothing, so the delete still finds the row.
    for (const auto& d : deletes) {
        const std::int64_t id = idOf(d.name);
        EXPECT_EQ(stock::maintainerDeleteRefusal(f.dm, id), t(d.refusal)) << d.name;
        EXPECT_EQ(stock::deleteMaintainer(f.dm, id), t(d.refusal)) << d.name;
    }
    // With the maintenance record gone, only the service record still names him, which shows that
    // each table is looked at separately.
    f.dm.execSql(QStringLiteral("delete from jxc_yhjl"));
    EXPECT_EQ(stock::deleteMaintainer(f.dm, idOf("张小三")), t(stock::texts::kMaintainerInUse))
        << "a service record alone keeps him";
    EXPECT_EQ(f.value("select group_concat(az_name) from jxc_azg"), QStringLiteral("默认维护员,张小三"));
}

}  // namespace
