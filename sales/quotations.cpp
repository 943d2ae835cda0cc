/*
 * Lists, re-prices, deletes, adds and prints quotations for customers and suppliers with one set
 * of functions. The side selects a QuoteStorage, whose table and column names are spliced into the
 * SQL, while values travel as bound parameters. New quotations are first staged per operator, with
 * prices that can still be changed there, and addQuotations then turns all of that operator's
 * staged lines into quotations for one party and clears them.
 */
#include "sales/quotations.h"

#include "common/documents/picker_lists.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "db/search.h"
#include "report/engine/list_layout.h"
#include "sales/texts.h"
#include "stock/maintenance.h"

namespace sales {

using namespace common::documents;

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QString name(const char* column)
{
    return QString::fromLatin1(column);
}

// The staff code of supplier quotations: the built-in staff member.
const QString kBuiltinStaff = QStringLiteral("100001");

}  // namespace

const QuoteStorage& quoteStorage(QuoteSide side)
{
    return side == QuoteSide::Customer ? kCustomerQuotes : kSupplierQuotes;
}

Query quotationQuery(QuoteSide side, const QuotationSearch& s)
{
    const QuoteStorage& q = quoteStorage(side);
    // The end time keeps the last day in: with a to of 2024-05-31 the upper bound is 2024-05-31
    // 23:59:59. These two values must stay first, since the conditions appended below add their
    // parameters in the order of their placeholders.
    db::Params params{s.from, s.to + QStringLiteral(" 23:59:59")};
    // Goods and party are inner joins, so a quotation without a match in either is not listed; the
    // staff join is a left one and keeps the row with an empty u_name. The names go in through a
    // single arg call, which does not rescan inserted text for further place markers.
    QString sql = QStringLiteral(R"(
        select a.*, p.%3 as %3, b.g_name, b.dw_name, b.gg_name, b.color_name, b.g_jj, b.g_sj, u.u_name
        from %1 a
        join jxc_goods b on %5
        join %4 p on %6
        left join jxc_user u on %7
        where a.%2 between ? and ?)")
                      .arg(name(q.table), name(q.date), name(q.partyName), name(q.partyTable),
                           stock::firstOfCode("jxc_goods", "b", "g_sn", QStringLiteral("a.g_sn")),
                           stock::firstOfCode(q.partyTable, "p", q.party, QStringLiteral("a.") + name(q.party)),
                           stock::firstOfCode("jxc_user", "u", "u_sn", QStringLiteral("a.u_sn")));
    const QString goods = db::searchKey(common::safeText(s.goods));
    if (!goods.isEmpty())
        sql += QStringLiteral(" and ") +
               db::anyFieldContains({QStringLiteral("b.g_sn"), QStringLiteral("b.g_jm"), QStringLiteral("b.g_name"),
                                     QStringLiteral("b.gg_name")},
                                    goods, params);
    QString party = common::trimBlanks(s.party);
    // The "all" entries are labels of the party box, not search words. They are compared after
    // trimming but before the text is cleaned and turned into a key, and count as no party
    // condition.
    if (party == QStringView(kAllCustomers) || party == QStringView(kAllSuppliers))
        party.clear();
    party = db::searchKey(common::safeText(party));
    if (!party.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("p.") + name(q.party),
                                                               QStringLiteral("p.") + name(q.partyShortCode),
                                                               QStringLiteral("p.") + name(q.partyName)},
                                                              party, params);
    if (!s.staff.isEmpty()) {
        sql += QStringLiteral(" and a.u_sn=?");
        params.emplace_back(s.staff);
    }
    // Ascending id gives the order of entry, so the latest quotation of a goods and party comes
    // last.
    return {sql + QStringLiteral(" order by a.id"), params};
}

// The row keeps its id and date, so re-pricing does not change which quotation counts as the last
// added. The price is rounded to 8 decimals, as it is when staged.
void setQuotationPrice(db::TF_DataModule& dm, QuoteSide side, std::int64_t id, double price)
{
    const QuoteStorage& q = quoteStorage(side);
    dm.execSql(QStringLiteral("update %1 set %2=? where id=?").arg(name(q.table), name(q.price)),
               {db::roundTo(price, 8), qint64(id)});
}

void deleteQuotation(db::TF_DataModule& dm, QuoteSide side, std::int64_t id)
{
    // Ids belong to their own table: the same number can exist on both sides, so the side must be
    // the one the row was listed from.
    dm.execSql(QStringLiteral("delete from %1 where id=?").arg(name(quoteStorage(side).table)), {qint64(id)});
}

// ---- adding ----------------------------------------------------------------------------------

void stageQuotation(db::TF_DataModule& dm, const QString& operatorName, const QString& goods, double price)
{
    // A plain insert with no check for existing rows; the operator name is what later ties the
    // line to its owner.
    dm.execSql(QStringLiteral("insert into jxc_tempspxf (g_sn, ts_dj, ts_zje, ts_dzl, a_name) values (?, ?, 0, 0, ?)"),
               {goods, db::roundTo(price, 8), operatorName});
}

void setStagedPrice(db::TF_DataModule& dm, std::int64_t stagedId, double price)
{
    dm.execSql(QStringLiteral("update jxc_tempspxf set ts_dj=? where id=?"), {db::roundTo(price, 8), qint64(stagedId)});
}

GoodsQuery QuotationPickerVariant::goodsQuery(const common::RunState&, const DocContext&,
                                              const PickerFilter& filter) const
{
    return listedGoodsQuery(filter, {.select = QStringLiteral(R"(
        select a.id, a.g_sn, a.g_jm, a.g_name, a.dw_name, a.gg_name, a.color_name, a.g_jj, a.g_sj
        from jxc_goods a where )") + stock::productInUse("a") + QStringLiteral(" and a.g_sn<>'00000000'"),
                                   .stockColumn = QStringLiteral("a.g_kc")});
}

GoodsList::Columns QuotationPickerVariant::listColumns() const
{
    // The key is upper-cased and compared as it stands.
    return listedGoodsColumns({QStringLiteral("g_jj"), QStringLiteral("g_sj")}, {}, true);
}

// The left join keeps a staged line visible even when its goods has no match, which matters
// because addQuotations writes it all the same. The one placeholder takes the operator name.
QString QuotationPickerVariant::scratchListSql() const
{
    return QStringLiteral(R"(
        select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name
        from jxc_tempspxf a left join jxc_goods b on )") +
           stock::firstOfCode("jxc_goods", "b", "g_sn", QStringLiteral("a.g_sn")) +
           QStringLiteral(" where a.a_name=? order by a.id");
}

const QuotationPickerVariant& quotationPickerVariant()
{
    static const QuotationPickerVariant variant;
    return variant;
}

QString addQuotations(db::TF_DataModule& dm, const common::RunState& state, QuoteSide side, const QuotationHeader& h)
{
    const bool customer = side == QuoteSide::Customer;
    // Blank text and text without a code are refused separately: the first means nothing was
    // entered, the second that a name was typed but no party taken. Every refusal returns before
    // the transaction starts, so the staged lines survive for another try.
    if (common::trimBlanks(h.partyText).isEmpty())
        return text(customer ? kCustomerNameRequired : kSupplierNameRequired);
    if (h.partyCode.isEmpty())
        return text(customer ? kCustomerNameWrong : kSupplierNameWrong);
    if (customer && h.staffCode.isEmpty())
        return text(kChooseQuoter);
    const QuoteStorage& q = quoteStorage(side);
    db::Transaction tx(dm.ADOConn);
    // The placeholders take date, note, party, staff and operator, in that order. Selecting by
    // staged id makes the new rows follow the order of staging, so of two staged lines for the
    // same goods the later one becomes the last added. Supplier quotations get the built-in staff
    // code whatever staffCode holds.
    dm.execSql(QStringLiteral(R"(
        insert into %1 (g_sn, %2, %3, %4, %5, a_name, u_sn)
        select g_sn, ts_dj, ?, ?, ?, a_name, ? from jxc_tempspxf where a_name=? order by id)")
                   .arg(name(q.table), name(q.price), name(q.date), name(q.note), name(q.party)),
               {dm.clock().todayText(), common::safeTextKeepSigns(common::trimBlanks(h.note)), h.partyCode,
                customer ? h.staffCode : kBuiltinStaff, state.curOperatorName});
    // Clearing belongs to the same transaction as the insert: if the staged rows outlived a
    // committed insert, the next call would write them again.
    db::schema::clearOperatorTempRows(dm, state.curOperatorName);
    tx.commit();
    return {};
}

common::PrintResult printQuotations(db::TF_DataModule& dm, QuoteSide side, const db::Dataset& rows,
                                    const QString& partyText, const QString& from, const QString& to,
                                    report::ReportOutput& output)
{
    const QuoteStorage& q = quoteStorage(side);
    QString party = common::trimBlanks(partyText);
    // An empty party box prints the "all" label of the side, so a customer list is then titled
    // (全部客户)报价表.
    if (party.isEmpty())
        party = text(side == QuoteSide::Customer ? kAllCustomers : kAllSuppliers);
    const QString ds = text(common::kLineDataset);
    report::ListLayout list;
    list.name = QStringLiteral("报价表");
    list.title = QStringLiteral("[title]");
    list.header = {{QStringLiteral("统计日期：[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")}};
    list.dataset = ds;
    list.columns = {
        {QStringLiteral("业务方"), name(q.partyName), 40},
        {QStringLiteral("商品编号"), QStringLiteral("g_sn"), 22},
        {QStringLiteral("商品名称"), QStringLiteral("g_name"), 38},
        {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 22},
        {QStringLiteral("单位"), QStringLiteral("dw_name"), 12},
        {QStringLiteral("注册证号"), QStringLiteral("color_name"), 34},
        {QStringLiteral("报价"), name(q.price), 22, QStringLiteral("number:0.00")},
    };
    // The closing cells span one and six columns, together the seven defined above; adding or
    // removing a column means adjusting these spans.
    list.closing = {{0, 1, QStringLiteral("合计")}, {1, 6, QStringLiteral("共[lines]种商品")}};
    return common::printList(dm, report::listTemplate(list), ds, rows,
                             {{QStringLiteral("title"), u'(' + party + QStringLiteral(")报价表")},
                              {QStringLiteral("date1"), from},
                              {QStringLiteral("date2"), to},
                              {QStringLiteral("lines"), QString::number(rows.recordCount())}},
                             output);
}

}  // namespace sales
