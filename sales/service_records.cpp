/*
 * Offers the batches a customer bought, turns the operator's staged ones into service records, and
 * lists, sums, changes, deletes and prints those records. A picked row travels as a sale line id:
 * goodsQuery hands it out, batchOf reads its batch back, and saveServiceRecords later copies the
 * staged rows from jxc_tempspxf into jxc_fwjl. The save does not repeat the checks of
 * serviceSaveRefusal, so that must be asked first, for the same operator. Both list queries take
 * their conditions from recordFilter, which relies on the aliases set up by joins.
 */
#include "sales/service_records.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "report/engine/list_layout.h"
#include "sales/texts.h"

namespace sales {

using namespace common::documents;

namespace {

QString text(const char16_t* s)
{
    // No length is given, so the text is read up to its terminating zero.
    return QString::fromUtf16(s);
}

// Saving and modifying both pass content and result through here, so a changed record is stored in
// the same form as a new one.
QString stored(const QString& typed)
{
    return common::safeText(common::trimBlanks(typed));
}

// The conditions both lists share, after "where 1=1"; the record is a, its goods b and its
// customer c.
QString recordFilter(const ServiceSearch& s, db::Params& params)
{
    // Values are bound by position: each condition must append its values to params in the order
    // its question marks enter the text.
    QString sql = stock::recordListFilter("fw_rq", s.from, s.to, s.maintainer, s.key,
                                          {QStringLiteral("a.fw_nr"), QStringLiteral("a.fw_cljg")}, params);
    // A customer code wins over typed text, which is then ignored; with neither, customers are not
    // restricted.
    if (!s.customer.isEmpty()) {
        sql += QStringLiteral(" and a.kh_sn=?");
        params.emplace_back(s.customer);
    } else if (const QString typed = db::searchKey(common::safeText(s.customerText)); !typed.isEmpty()) {
        sql += QStringLiteral(" and ") +
               db::anyFieldContains({QStringLiteral("c.kh_name"), QStringLiteral("c.kh_jm"), QStringLiteral("c.kh_sn")},
                                    typed, params);
    }
    return sql;
}

// The goods b and customer c of a record a, or of a summed row s.
QString joins(const char* row)
{
    // These are inner joins, so a record whose goods or customer finds no match drops out of the
    // lists and the sums.
    const QString of = QLatin1String(row) + u'.';
    return QStringLiteral(" join jxc_goods b on ") + stock::firstOfCode("jxc_goods", "b", "g_sn", of + QStringLiteral("g_sn")) +
           QStringLiteral(" join jxc_khxx c on ") + stock::firstOfCode("jxc_khxx", "c", "kh_sn", of + QStringLiteral("kh_sn"));
}

}  // namespace

// ---- the goods sold ---------------------------------------------------------------------------

GoodsQuery ServicePickerVariant::goodsQuery(const common::RunState&, const DocContext& doc,
                                            const PickerFilter& filter) const
{
    // The line quantity is part of the grouping and is not summed: two lines of 5 of one batch
    // give one row with 5, lines of 5 and 3 give two rows.
    GoodsQuery q;
    // Grouped inside, so that the class condition and an order apply to the combinations.
    q.select = QStringLiteral(R"(
        select s.* from (
            select min(a.id) as id, a.t_yxq, a.t_ph, a.t_scrq, a.t_mjph, b.g_sn, b.g_name, b.g_jm, b.dw_name,
                   b.gg_name, b.g_sccs, b.gc_sn, a.ls_zsl as kc_sl
            from jxc_lsxsd h
            join jxc_lsxssp a on a.gl_djh=h.gl_djh
            join jxc_goods b on )") + stock::firstOfCode("jxc_goods", "b", "g_sn", QStringLiteral("a.g_sn")) +
               QStringLiteral(R"(
            where h.kh_sn=? and h.ls_status=1 and )") + stock::productInUse("b") + QStringLiteral(R"( and a.g_sn<>'00000000'
            group by a.t_yxq, a.t_ph, a.t_scrq, a.t_mjph, b.g_sn, b.g_name, b.g_jm, b.dw_name, b.gg_name,
                     b.g_sccs, b.gc_sn, a.ls_zsl) s
        where 1=1)");
    // Assigning replaces the whole list, so this has to come before anything that adds further
    // values.
    q.params = {doc.partyCode};
    // Outside the inner select only the alias s exists; a and b cannot be named there.
    q.qualifier = QStringLiteral("s.");
    q.narrowToClass(filter);
    q.stockColumn = QStringLiteral("s.kc_sl");
    q.defaultOrder = QStringLiteral("s.g_sn, s.id");
    return q;
}

// Lines grouped into one picker row share these batch values, so the smallest id can stand for all
// of them. An id that finds no line gives back an empty batch.
stock::PickedBatch ServicePickerVariant::batchOf(db::TF_DataModule& dm, std::int64_t rowId) const
{
    stock::PickedBatch b;
    db::Statement st(dm.ADOConn, QStringLiteral("select g_sn, t_ph, t_yxq, t_scrq, t_mjph from jxc_lsxssp where id=?"));
    // std::int64_t and qint64 can be different C++ types of the same size; the cast settles which
    // one is bound.
    st.bind({qint64(rowId)});
    if (st.step())
        b = {st.value(0).toText(), st.value(1).toText(), st.value(2).toText(), st.value(3).toText(),
             st.value(4).toText()};
    return b;
}

const ServicePickerVariant& servicePickerVariant()
{
    static const ServicePickerVariant variant;
    return variant;
}

// ---- saving ------------------------------------------------------------------------------------

QString serviceSaveRefusal(db::TF_DataModule& dm, const QString& operatorName, const ServiceEntry& e)
{
    if (stock::selectionEmpty(dm, operatorName))
        return text(kServiceNothingToSave);
    // Trimmed before the test, so a text of blanks alone counts as missing.
    if (common::trimBlanks(e.content).isEmpty())
        return text(kServiceNoContent);
    if (common::trimBlanks(e.result).isEmpty())
        return text(kServiceNoResult);
    return {};
}

int saveServiceRecords(db::TF_DataModule& dm, const common::RunState& state, const ServiceEntry& e)
{
    // The operator is bound twice: first as the a_name written to the record, last to select his
    // own staged rows. The quantity comes from each staged row, while date, texts, customer and
    // maintainer are the same for the whole save.
    return stock::saveSelection(dm, state.curOperatorName, QStringLiteral(R"(
        insert into jxc_fwjl (fw_rq, fw_sl, fw_nr, fw_cljg, g_sn, kh_sn, a_name, az_name, t_ph, t_mjph, t_scrq, t_yxq)
        select ?, ts_sl, ?, ?, g_sn, ?, ?, ?, t_ph, t_mjph, t_scrq, t_yxq
        from jxc_tempspxf where a_name=? order by g_sn, id)"),
                                {e.date, stored(e.content), stored(e.result), e.customer, state.curOperatorName,
                                 e.maintainer, state.curOperatorName});
}

// ---- the query ---------------------------------------------------------------------------------

Query serviceDetailQuery(const ServiceSearch& s)
{
    db::Params params;
    QString sql = QStringLiteral("select a.*, c.kh_name, b.g_name, b.dw_name, b.gg_name, b.color_name from jxc_fwjl a") +
                  joins("a") + QStringLiteral(" where 1=1");
    sql += recordFilter(s, params);
    // Ordered by id and not by fw_rq, so changing a record's date does not move it in the list.
    return {sql + QStringLiteral(" order by a.id desc"), params};
}

Query serviceSummaryQuery(const ServiceSearch& s)
{
    db::Params params;
    // The inner select joins goods and customer for the filter, the outer one again for the names.
    // Batches merge: 2 of one and 3 of another for the same goods, maintainer and customer give 5.
    // Rounding to 8 places removes binary residue, so 0.1 + 0.2 gives 0.3.
    QString sql = QStringLiteral(R"(
        select s.g_sn, s.az_name, s.kh_sn, s.fwsl, c.kh_name, b.g_name, b.dw_name, b.gg_name, b.color_name, b.g_yjlx
        from (select a.g_sn, a.az_name, a.kh_sn, round(total(a.fw_sl), 8) as fwsl from jxc_fwjl a)") +
                  joins("a") + QStringLiteral(" where 1=1");
    sql += recordFilter(s, params);
    sql += QStringLiteral(R"(
              group by a.g_sn, a.az_name, a.kh_sn) s)") + joins("s") +
           QStringLiteral(" order by s.g_sn, s.kh_sn, s.az_name");
    return {sql, params};
}

// The checks run before the update, so a refusal leaves the record untouched. Goods, customer and
// batch cannot be changed here.
QString modifyServiceRecord(db::TF_DataModule& dm, std::int64_t id, const ServiceChange& c)
{
    // Zero is accepted; only a quantity below it is refused.
    if (c.quantity < 0)
        return text(kServiceNegativeQuantity);
    if (common::trimBlanks(c.content).isEmpty())
        return text(kServiceNoContent);
    if (common::trimBlanks(c.result).isEmpty())
        return text(kServiceNoResult);
    // Without a maintainer chosen the record keeps whoever gave the service.
    dm.execSql(QStringLiteral(R"(
        update jxc_fwjl set az_name=case when ?='' then az_name else ? end, fw_rq=?, fw_sl=?, fw_nr=?, fw_cljg=?
        where id=?)"),
               {c.maintainer, c.maintainer, c.date, db::roundTo(c.quantity, 8), stored(c.content), stored(c.result),
                qint64(id)});
    return {};
}

void deleteServiceRecord(db::TF_DataModule& dm, std::int64_t id)
{
    dm.execSql(QStringLiteral("delete from jxc_fwjl where id=?"), {qint64(id)});
}

// ---- printing ----------------------------------------------------------------------------------

common::PrintResult printServiceDetail(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                       const QString& to, report::ReportOutput& output)
{
    return stock::printRecordDetail(dm, text(kServiceTemplate), rows, from, to, output);
}

common::PrintResult printServiceSummary(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                        const QString& to, report::ReportOutput& output)
{
    // The field names are columns of serviceSummaryQuery, so renaming one there means changing it
    // here too.
    return stock::printRecordSummary(dm, text(kServiceSummaryTitle), {
        {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 22},
        {QStringLiteral("商品名称"), QStringLiteral("g_name"), 36},
        {QStringLiteral("单位"), QStringLiteral("dw_name"), 12},
        {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 22},
        {QStringLiteral("注册证号"), QStringLiteral("color_name"), 28},
        {QStringLiteral("服务数量"), QStringLiteral("fwsl"), 18, QStringLiteral("number:0.##")},
        {QStringLiteral("客户名称"), QStringLiteral("kh_name"), 34},
        {QStringLiteral("养护员"), QStringLiteral("az_name"), 18},
    }, rows, from, to, output);
}

}  // namespace sales
