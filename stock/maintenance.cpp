/*
 * Turns an operator's selected batches into maintenance records and then lists, sums, corrects,
 * deletes and prints those records. The picker offers the batch rows of one warehouse; what is
 * selected waits in jxc_tempspxf under the operator's name until a save copies it into jxc_yhjl
 * and clears it. The save itself checks nothing, so maintenanceSaveRefusal has to be asked first.
 * The detail and summary queries share one filter builder, and the print functions take the rows
 * such a query gave together with the period to show in the heading.
 */
#include "stock/maintenance.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "db/search.h"
#include "report/engine/list_layout.h"
#include "stock/texts.h"

namespace stock {

using namespace common::documents;

// The returned text begins with " and", so it has to follow an existing condition, and it expects
// the record table as a and the goods as b. Values are appended to params in the order of their
// question marks, so the caller must add the text before any further placeholder of its own.
// dateColumn and texts go into the statement as they are and must be column names fixed in code.
QString recordListFilter(const char* dateColumn, const QString& from, const QString& to, const QString& maintainer,
                         const QString& key, const QStringList& texts, db::Params& params)
{
    // The dates are compared as text. For a `to` of 2024-05-31 the upper bound is "2024-05-31
    // 23:59:59", which takes in a plain "2024-05-31" as well as a value with a time of that day.
    QString sql = QStringLiteral(" and a.%1 between ? and ?").arg(QLatin1String(dateColumn));
    params.emplace_back(from);
    params.emplace_back(to + QStringLiteral(" 23:59:59"));
    if (!maintainer.isEmpty()) {
        sql += QStringLiteral(" and a.az_name=?");
        params.emplace_back(maintainer);
    }
    // The stored texts carry safeText's forms, so the key is looked for in that form too.
    const QString k = db::searchKey(common::safeText(key));
    if (!k.isEmpty())
        sql += QStringLiteral(" and ") +
               db::anyFieldContains(QStringList{QStringLiteral("b.g_jm"), QStringLiteral("b.g_name"), QStringLiteral("a.g_sn")} + texts,
                                    k, params);
    return sql;
}

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QString stored(const QString& typed)
{
    return common::safeText(common::trimBlanks(typed));
}

// The product of a row, one of several that share a code.
QString goodsOfRow()
{
    // A plain join on g_sn would return a record once for each goods row with that code, so a
    // quantity of 5 under a code held twice would be summed as 10.
    return firstOfCode("jxc_goods", "b", "g_sn", QStringLiteral("a.g_sn"));
}

// The conditions both lists share, after "where 1=1".
QString recordFilter(const common::RunState& state, const MaintenanceSearch& s, db::Params& params)
{
    QString sql = recordListFilter("yh_rq", s.from, s.to, s.maintainer, s.key,
                                   {QStringLiteral("a.yh_wgzl"), QStringLiteral("a.yh_csjg")}, params);
    if (!s.warehouse.isEmpty()) {
        sql += QStringLiteral(" and a.ck_sn=?");
        params.emplace_back(s.warehouse);
    } else {
        // "所有仓库" of an operator bound to warehouses means his own.
        sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    }
    return sql;
}

}  // namespace

GoodsQuery MaintenancePickerVariant::goodsQuery(const common::RunState&, const DocContext& doc,
                                                const PickerFilter& filter) const
{
    GoodsQuery q;
    q.select = QStringLiteral(R"(
        select t.id, t.t_sl as kc_sl, t.t_yxq, t.t_ph, t.t_scrq, t.t_mjph, a.g_sn, a.g_name, a.g_jm, a.dw_name,
               a.gg_name, a.g_sccs
        from jxc_tkc t join jxc_goods a on )") +
               firstOfCode("jxc_goods", "a", "g_sn", QStringLiteral("t.g_sn")) + QStringLiteral(R"(
        where t.ck_sn=? and )") + productInUse("a") + QStringLiteral(" and t.g_sn<>'00000000'");
    // The warehouse comes first because its question mark stands in the select text, ahead of
    // whatever the class filter adds. The id selected above is the batch row's and not the
    // product's, so two batches of one product are separate rows to pick, and batchOf can look the
    // batch up by it.
    q.params = {doc.warehouseCode};
    q.qualifier = QStringLiteral("a.");
    q.narrowToClass(filter);
    q.stockColumn = QStringLiteral("t.t_sl");
    q.defaultOrder = QStringLiteral("t.g_sn");
    return q;
}

PickedBatch MaintenancePickerVariant::batchOf(db::TF_DataModule& dm, std::int64_t rowId) const
{
    return batchOfRow(dm, rowId);
}

const MaintenancePickerVariant& maintenancePickerVariant()
{
    // Built on the first call and shared by all callers; it holds no data of its own, and the
    // reference stays valid until the program ends.
    static const MaintenancePickerVariant variant;
    return variant;
}

// ---- saving ----------------------------------------------------------------------------------

bool selectionEmpty(db::TF_DataModule& dm, const QString& operatorName)
{
    return dm.getSqlValue(QStringLiteral("select 1 from jxc_tempspxf where a_name=? limit 1"), {operatorName}).isEmpty();
}

int saveSelection(db::TF_DataModule& dm, const QString& operatorName, const QString& insert, const db::Params& params)
{
    db::Transaction tx(dm.ADOConn);
    // Counted before the insert because the selection is gone afterwards. The count equals the
    // records written only if `insert` writes one row for each selection row of this operator,
    // which is what a caller's statement has to do.
    const int count =
        dm.getSqlValue(QStringLiteral("select count(*) from jxc_tempspxf where a_name=?"), {operatorName}).toInt();
    dm.execSql(insert, params);
    // Has to come after the insert, which reads these rows. Both stand in one transaction, so a
    // saved selection does not remain to be saved a second time.
    db::schema::clearOperatorTempRows(dm, operatorName);
    tx.commit();
    return count;
}

QString maintenanceSaveRefusal(db::TF_DataModule& dm, const QString& operatorName, const MaintenanceEntry& e)
{
    if (selectionEmpty(dm, operatorName))
        return text(texts::kMaintenanceNothingToSave);
    if (common::trimBlanks(e.appearance).isEmpty())
        return text(texts::kMaintenanceNoAppearance);
    if (common::trimBlanks(e.result).isEmpty())
        return text(texts::kMaintenanceNoResult);
    return {};
}

int saveMaintenanceRecords(db::TF_DataModule& dm, const common::RunState& state, const MaintenanceEntry& e)
{
    // Quantity, product and batch fields come from each selection row, while the bound values are
    // the same for all of them. The operator's name is bound twice: first as the record's a_name,
    // last to pick his selection rows. The ordering gives the new records rising ids in product
    // order.
    return saveSelection(dm, state.curOperatorName, QStringLiteral(R"(
        insert into jxc_yhjl (yh_rq, yh_sl, yh_wgzl, yh_wd, yh_sd, yh_csjg, g_sn, ck_sn, a_name, az_name,
                              t_ph, t_mjph, t_scrq, t_yxq)
        select ?, ts_sl, ?, ?, ?, ?, g_sn, ?, ?, ?, t_ph, t_mjph, t_scrq, t_yxq
        from jxc_tempspxf where a_name=? order by g_sn, id)"),
                         {e.date, stored(e.appearance), stored(e.temperature), stored(e.humidity), stored(e.result),
                          e.warehouse, state.curOperatorName, e.maintainer, state.curOperatorName});
}

// ---- the query -------------------------------------------------------------------------------

Query maintenanceDetailQuery(const common::RunState& state, const MaintenanceSearch& s)
{
    db::Params params;
    // Both joins are inner, so a record is listed while its product and warehouse rows exist. The
    // maintainer's name is read from the record itself and needs no row in jxc_azg.
    QString sql = QStringLiteral(R"(
        select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, b.g_yjlx, c.ck_name
        from jxc_yhjl a join jxc_goods b on )") +
                  goodsOfRow() + QStringLiteral(R"(
        join jxc_ckxx c on )") + firstOfCode("jxc_ckxx", "c", "ck_sn", QStringLiteral("a.ck_sn")) + QStringLiteral(R"(
        where 1=1)");
    sql += recordFilter(state, s, params);
    sql += QStringLiteral(" order by a.id desc");
    return {sql, params};
}

Query maintenanceSummaryQuery(const common::RunState& state, const MaintenanceSearch& s)
{
    db::Params params;
    // The inner select filters and sums the records, and the names are joined to the finished sums
    // outside it. Goods are joined inside as well because the key may be looked for in their
    // columns. Rounding to 8 places removes binary remainders, so 0.1 and 0.2 sum to 0.3.
    QString sql = QStringLiteral(R"(
        select s.g_sn, s.az_name, s.ck_sn, s.yhsl, b.g_name, b.dw_name, b.gg_name, b.color_name, b.g_yjlx, c.ck_name
        from (select a.g_sn, a.az_name, a.ck_sn, round(total(a.yh_sl), 8) as yhsl
              from jxc_yhjl a join jxc_goods b on )") +
                  goodsOfRow() + QStringLiteral(" where 1=1");
    // Belongs before the group by: the search narrows the records that are summed, not the
    // finished sums.
    sql += recordFilter(state, s, params);
    sql += QStringLiteral(R"(
              group by a.g_sn, a.az_name, a.ck_sn) s
        join jxc_goods b on )") + firstOfCode("jxc_goods", "b", "g_sn", QStringLiteral("s.g_sn")) +
           QStringLiteral(" join jxc_ckxx c on ") + firstOfCode("jxc_ckxx", "c", "ck_sn", QStringLiteral("s.ck_sn")) +
           QStringLiteral(" order by s.g_sn, s.ck_sn, s.az_name");
    return {sql, params};
}

QString modifyMaintenanceRecord(db::TF_DataModule& dm, std::int64_t id, const MaintenanceChange& c)
{
    // Zero passes; a quantity below zero is refused before the texts are looked at.
    if (c.quantity < 0)
        return text(texts::kNegativeCount);
    if (common::trimBlanks(c.appearance).isEmpty())
        return text(texts::kMaintenanceNoAppearance);
    if (common::trimBlanks(c.result).isEmpty())
        return text(texts::kMaintenanceNoResult);
    // Without a maintainer chosen the record keeps whoever did the work.
    dm.execSql(QStringLiteral(R"(
        update jxc_yhjl set az_name=case when ?='' then az_name else ? end, yh_rq=?, yh_sl=?, yh_wd=?, yh_sd=?,
                            yh_wgzl=?, yh_csjg=?
        where id=?)"),
               {c.maintainer, c.maintainer, c.date, db::roundTo(c.quantity, 8), stored(c.temperature),
                stored(c.humidity), stored(c.appearance), stored(c.result), qint64(id)});
    return {};
}

void deleteMaintenanceRecord(db::TF_DataModule& dm, std::int64_t id)
{
    dm.execSql(QStringLiteral("delete from jxc_yhjl where id=?"), {qint64(id)});
}

// ---- printing --------------------------------------------------------------------------------

namespace {

std::vector<std::pair<QString, QString>> period(const QString& from, const QString& to)
{
    // The names are those the summary heading writes as [date1] and [date2], so a change here
    // needs the same change there.
    return {{QStringLiteral("date1"), from}, {QStringLiteral("date2"), to}};
}

}  // namespace

common::PrintResult printRecordDetail(db::TF_DataModule& dm, const QString& templateFile, const db::Dataset& rows,
                                      const QString& from, const QString& to, report::ReportOutput& output)
{
    return common::printTemplateFile(dm, templateFile, text(common::kLineDataset), rows, period(from, to), output);
}

common::PrintResult printRecordSummary(db::TF_DataModule& dm, const QString& title,
                                       std::vector<report::ListColumn> columns, const db::Dataset& rows,
                                       const QString& from, const QString& to, report::ReportOutput& output)
{
    const QString ds = text(common::kLineDataset);
    report::ListLayout list;
    list.name = title;
    list.title = list.name;
    list.header = {{QStringLiteral("统计日期：[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")}};
    list.dataset = ds;
    list.columns = std::move(columns);
    return common::printList(dm, report::listTemplate(list), ds, rows, period(from, to), output);
}

common::PrintResult printMaintenanceDetail(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                           const QString& to, report::ReportOutput& output)
{
    return printRecordDetail(dm, text(texts::kMaintenanceTemplate), rows, from, to, output);
}

common::PrintResult printMaintenanceSummary(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                            const QString& to, report::ReportOutput& output)
{
    // The second entry of each column is a column name of maintenanceSummaryQuery, yhsl being its
    // sum, so a name changed in that query has to be changed here too.
    return printRecordSummary(dm, text(texts::kMaintenanceSummaryTitle), {
        {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 22},
        {QStringLiteral("商品名称"), QStringLiteral("g_name"), 38},
        {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 22},
        {QStringLiteral("单位"), QStringLiteral("dw_name"), 12},
        {QStringLiteral("注册证号"), QStringLiteral("color_name"), 28},
        {QStringLiteral("所在仓库"), QStringLiteral("ck_name"), 22},
        {QStringLiteral("养护员"), QStringLiteral("az_name"), 20},
        {QStringLiteral("养护数量"), QStringLiteral("yhsl"), 20, QStringLiteral("number:0.##")},
    }, rows, from, to, output);
}

}  // namespace stock
