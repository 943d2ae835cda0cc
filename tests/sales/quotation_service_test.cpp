// Quotations and after-sales service records without windows: adding quotations with their
// refusals and the price they lead, the page's search, the goods sold to a customer, saving
// service records, and the service query's filters, sums and corrections.

#include "common/lookups.h"
#include "sales/quotations.h"
#include "sales/service_records.h"
#include "sales/texts.h"
#include "tests/sales/records_fixture.h"

#include <gtest/gtest.h>

using namespace sales_tests;
using sales::QuoteSide;

namespace {

// The refusals are zero-terminated char16_t constants, while the calls under test return QString.
// Without a length, fromUtf16 reads up to the terminating zero, so s must have one.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

}  // namespace

// Staged lines wait in jxc_tempspxf until addQuotations turns each into a quotation row and
// empties the table. The steps build on one another: the refusals must leave all three lines for
// the save that follows.
TEST(Quotations, AddingRefusesThenWritesOneRowPerStagedLine)
{
    RecordBooks f;
    const QString op = f.state.curOperatorName;
    sales::stageQuotation(f.dm, op, kSyringe, 11.5);
    sales::stageQuotation(f.dm, op, kMask, 1.1);
    // The order of staging matters: 11.25 becomes the last quotation written, which the price
    // check further down relies on.
    sales::stageQuotation(f.dm, op, kSyringe, 11.25);   // the same goods twice: two quotations
    // A lone space counts as no name, and a name without a code counts as wrong. The missing
    // quoter is refused only on the customer side, so the supplier rows leave it out.
    const struct {
        QuoteSide side;
        sales::QuotationHeader header;
        const char16_t* refusal;
    } refusals[] = {
        {QuoteSide::Customer, {QStringLiteral(" "), kHospital, kQuoter}, sales::kCustomerNameRequired},
        {QuoteSide::Customer, {QStringLiteral("华康"), {}, kQuoter}, sales::kCustomerNameWrong},
        {QuoteSide::Customer, {QStringLiteral("华康医院"), kHospital, {}}, sales::kChooseQuoter},
        {QuoteSide::Supplier, {{}, kSupplier}, sales::kSupplierNameRequired},
        {QuoteSide::Supplier, {QStringLiteral("迈康"), {}}, sales::kSupplierNameWrong},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(sales::addQuotations(f.dm, f.state, r.side, r.header), t(r.refusal));
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("3")) << "a refusal keeps the staging";

    // The note goes in with outer spaces and a half-width comma; the stored text checked below is
    // trimmed and has the full-width one.
    ASSERT_EQ(sales::addQuotations(f.dm, f.state, QuoteSide::Customer,
                                   {QStringLiteral("华康医院"), kHospital, kQuoter, QStringLiteral(" 含税,九折 ")}),
              QString());
    // The inner select sorts by id before group_concat joins the rows, so the text shows the order
    // of writing: 11.5, 1.1, 11.25.
    EXPECT_EQ(f.value("select group_concat(g_sn||':'||kb_bj, ' ') from (select * from jxc_khbj order by id) s"),
              kSyringe + QStringLiteral(":11.5 ") + kMask + QStringLiteral(":1.1 ") + kSyringe + QStringLiteral(":11.25"));
    // One distinct value over the joined header columns means the three rows share date, customer,
    // quoter, operator and note. A null in one of them would make the joined text null, which
    // count skips.
    EXPECT_EQ(f.value("select count(distinct kb_bjrq||kh_sn||u_sn||a_name||kb_note) from jxc_khbj"), QStringLiteral("1"));
    EXPECT_EQ(f.value("select kb_bjrq||'|'||kh_sn||'|'||u_sn||'|'||a_name||'|'||kb_note from jxc_khbj limit 1"),
              QStringLiteral("2022-08-28|100002|100002|admin|含税，九折"));
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));
    // The quotation added last leads the sale price, whatever the dates.
    f.dm.execSql(QStringLiteral("update jxc_khbj set kb_bjrq='2022-09-30' where kb_bj=11.5"));
    EXPECT_EQ(common::getCustomerPrice(f.dm, f.state, kHospital, kSyringe), QStringLiteral("11.25"));

    sales::stageQuotation(f.dm, op, kMask, 0.9);
    ASSERT_EQ(sales::addQuotations(f.dm, f.state, QuoteSide::Supplier, {QStringLiteral("迈康器械"), kSupplier, kQuoter}),
              QString());
    // The header passes kQuoter, stored as 100002 on the customer side, yet the supplier row gets
    // 100001.
    EXPECT_EQ(f.value("select ghs_sn||'|'||gb_bj||'|'||u_sn||'|'||gb_bjrq from jxc_ghsbj"),
              QStringLiteral("200001|0.9|100001|2022-08-28"))
        << "supplier quotations carry the built-in staff member";
    // Nothing staged: nothing written, and no refusal.
    EXPECT_EQ(sales::addQuotations(f.dm, f.state, QuoteSide::Supplier, {QStringLiteral("迈康器械"), kSupplier}), QString());
    // Still the one row from the save before. An empty result therefore means "not refused", not
    // "something was written".
    EXPECT_EQ(f.value("select count(*) from jxc_ghsbj"), QStringLiteral("1"));
}

// The four rows have different prices, so a list of prices tells which rows a search returned and
// in what order.
TEST(Quotations, ThePageSearchesByDateGoodsPartyAndStaff)
{
    RecordBooks f;
    const char* insert = "insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,a_name) values (?,?,?,?,?,'admin')";
    // Dated on the lower bound of the searches below; the next row lies on the upper bound,
    // 2022-08-28.
    f.dm.execSql(QString::fromUtf8(insert), {kSyringe, 10, kHospital, QStringLiteral("2022-08-01"), kQuoter});
    f.dm.execSql(QString::fromUtf8(insert), {kMask, 1, kBranchHospital, QStringLiteral("2022-08-28"), QStringLiteral("100001")});
    // One day before the range, so its price 9 must not turn up in any case.
    f.dm.execSql(QString::fromUtf8(insert), {kSyringe, 9, kCustomer, QStringLiteral("2022-07-31"), kQuoter});
    // 100099 stands for a staff member who is gone: the search must still return the quotation,
    // with an empty staff name.
    f.dm.execSql(QString::fromUtf8(insert), {kMask, 2, kHospital, QStringLiteral("2022-08-10"), QStringLiteral("100099")});
    // The prices come in order of entry, not of date: 10, 1, 2 are dated the 1st, the 28th and the
    // 10th. Goods and party take either part of a name or a short code, and the party also takes a
    // customer code.
    const struct {
        const char* goods;
        const char* party;
        QString staff;
        const char* prices;
    } cases[] = {
        {"", "", {}, "10 1 2"},                // both bounds in; a quotation whose staff member is gone too
        {"", "全部客户", {}, "10 1 2"},
        {"", "华康医院", {}, "10 1 2"},        // the name taken from the panel holds for the branch too
        {"", "hkyyeb", {}, "1"},               // a typed short code
        {"", "100002", {}, "10 2"},
        {"zsq", "", {}, "10"},
        {"5ml", "", kQuoter, "10"},
        {"", "", QStringLiteral("100001"), "1"},
    };
    for (const auto& c : cases) {
        const sales::QuotationSearch s{QStringLiteral("2022-08-01"), QStringLiteral("2022-08-28"),
                                       QString::fromUtf8(c.goods), QString::fromUtf8(c.party), c.staff};
        EXPECT_EQ(f.column(sales::quotationQuery(QuoteSide::Customer, s), "kb_bj"), QString::fromUtf8(c.prices))
            << c.goods << c.party << c.staff.toStdString();
    }
    // The same day as both bounds leaves just the row priced 2. Its staff name is empty, so the
    // joined text starts with the bar.
    const auto rows = sales::quotationQuery(QuoteSide::Customer, {QStringLiteral("2022-08-10"), QStringLiteral("2022-08-10")});
    EXPECT_EQ(f.column(rows, "u_name") + u'|' + f.column(rows, "kh_name"), QStringLiteral("|华康医院"));

    // The third decimal must survive, and re-pricing must leave the quotation's date and staff
    // member as they were.
    sales::setQuotationPrice(f.dm, QuoteSide::Customer, f.value("select id from jxc_khbj where kb_bj=2").toLongLong(),
                             2.345);
    EXPECT_EQ(f.value("select kb_bj||'|'||kb_bjrq||'|'||u_sn from jxc_khbj where g_sn=? and kh_sn=?", {kMask, kHospital}),
              QStringLiteral("2.345|2022-08-10|100099"));
    // Goes by id alone, so a row outside the searched dates can be deleted too: four rows become
    // three.
    sales::deleteQuotation(f.dm, QuoteSide::Customer, f.value("select id from jxc_khbj where kb_bj=9").toLongLong());
    EXPECT_EQ(f.value("select count(*) from jxc_khbj"), QStringLiteral("3"));
}

// Goes through the picker's steps in the order a window would: load the sold batches, pick one by
// its row id, then refuse the same pick a second time.
TEST(ServiceRecords, TheGoodsSoldAreTheApprovedBatchesOfTheCustomer)
{
    RecordBooks f;
    // The party code decides whose sales are listed; the operator name decides whose staging the
    // picks go to.
    common::documents::DocContext doc;
    doc.partyCode = kHospital;
    doc.operatorName = f.state.curOperatorName;
    common::documents::GoodsList list(sales::servicePickerVariant().listColumns());
    sales::servicePickerVariant().goodsQuery(f.state, doc, {}).load(list, f.dm.ADOConn);
    // Has to be an ASSERT, because the next check reads row 1.
    ASSERT_EQ(list.count(), 2) << "two like lines show once; the pending sale's mask not at all";
    EXPECT_EQ(list.text(0, u"t_ph") + list.text(1, u"t_ph"), QStringLiteral("B1B2"));
    EXPECT_EQ(list.number(0, u"kc_sl"), 3);

    common::documents::PickContext pick;
    pick.doc = doc;
    ScriptedQuestions ask;
    common::documents::PickedGoods g;
    // Only the row id is filled in; quickAdd has to find goods, batch and expiry from it.
    g.rowId = list.text(0, u"id").toLongLong();
    EXPECT_TRUE(sales::servicePickerVariant().quickAdd(f.dm, f.state, pick, g, ask));
    EXPECT_EQ(sales::servicePickerVariant().pickRefusal(f.dm, pick, g), QStringLiteral("该商品已加入，不能重复加入！"));
    // The same goods and batch with another expiry is another line.
    stock::PickedBatch other = sales::servicePickerVariant().batchOf(f.dm, g.rowId);
    other.expiry = QStringLiteral("2024-06");
    EXPECT_EQ(stock::selectBatch(f.dm, doc.operatorName, other, 0), QString());
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("2"));

    doc.partyCode = QStringLiteral("100009");
    // Loads into the list that still holds two rows; a count of 0 also shows that load replaces
    // the old rows.
    sales::servicePickerVariant().goodsQuery(f.state, doc, {}).load(list, f.dm.ADOConn);
    EXPECT_EQ(list.count(), 0) << "a customer without approved sales";
}

// Saving needs staged goods, a content and a result, and serviceSaveRefusal checks them in that
// order. The saved records then serve the query and correction steps below.
TEST(ServiceRecords, SavingQueryingAndCorrecting)
{
    RecordBooks f;
    const QString op = f.state.curOperatorName;
    sales::ServiceEntry e{QStringLiteral("2022-08-28"), kHospital, QStringLiteral("默认维护员"), QStringLiteral(" "),
                          QStringLiteral("已修复")};
    // The content is blank as well, but the empty staging is reported first.
    EXPECT_EQ(sales::serviceSaveRefusal(f.dm, op, e), t(sales::kServiceNothingToSave));
    // An ASSERT in a lambda leaves only the lambda, and only works where nothing is returned.
    // After a failed staging the test itself goes on.
    const auto stage = [&](const char* batch, const char* expiry, double qty) {
        ASSERT_EQ(stock::selectBatch(f.dm, op, {kSyringe, QString::fromLatin1(batch), QString::fromLatin1(expiry), {}, {}}, qty),
                  QString());
    };
    stage("B2", "2024-09", 2);
    stage("B1", "2024-05", 3);
    EXPECT_EQ(sales::serviceSaveRefusal(f.dm, op, e), t(sales::kServiceNoContent));
    // The half-width brackets are stored as full-width ones, as the check after the save shows.
    e.content = QStringLiteral("更换密封圈(免费)");
    e.result.clear();
    EXPECT_EQ(sales::serviceSaveRefusal(f.dm, op, e), t(sales::kServiceNoResult));
    e.result = QStringLiteral("已修复");
    ASSERT_EQ(sales::serviceSaveRefusal(f.dm, op, e), QString());
    // Returns the number of records written, one for each staged batch.
    EXPECT_EQ(sales::saveServiceRecords(f.dm, f.state, e), 2);
    // Date, content, result, customer, operator and maintainer come from the entry and must be
    // equal on both records; only batch and quantity differ.
    EXPECT_EQ(f.value("select count(distinct fw_rq||fw_nr||fw_cljg||kh_sn||a_name||az_name) from jxc_fwjl"),
              QStringLiteral("1"));
    EXPECT_EQ(f.value("select fw_nr||'|'||kh_sn||'|'||az_name||'|'||a_name from jxc_fwjl limit 1"),
              QStringLiteral("更换密封圈（免费）|100002|默认维护员|admin"));
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));
    // The first record belongs to the branch and another maintainer. The second lies one day after
    // the searched range, and its 9 would stand out in any list or sum that let it in.
    f.dm.execSql(QStringLiteral("insert into jxc_fwjl (fw_rq,fw_sl,fw_nr,fw_cljg,g_sn,kh_sn,a_name,az_name) values "
                                "('2022-08-20',1,'巡检','正常',?,?,'admin','王五'),"
                                "('2022-08-29',9,'巡检','正常',?,?,'admin','默认维护员')"),
                 {kMask, kBranchHospital, kSyringe, kHospital});

    // The summary sums one goods, customer and maintainer across batches.
    sales::ServiceSearch s{QStringLiteral("2022-08-01"), QStringLiteral("2022-08-28")};
    // The record written last comes first: 1 is dated the 20th but stands before 3 and 2 of the
    // 28th.
    EXPECT_EQ(f.column(sales::serviceDetailQuery(s), "fw_sl"), QStringLiteral("1 3 2"));
    // 3 + 2 = 5 for the syringe batches of the hospital; the branch's mask stays apart with 1.
    EXPECT_EQ(f.column(sales::serviceSummaryQuery(s), "fwsl"), QStringLiteral("5 1"));
    // A customer code matches exactly, while typed text matches part of a name or short code, so
    // the hospital's name also finds its branch. The key looks in the service content and in the
    // goods' short code.
    const struct {
        QString customer;
        const char* typed;
        const char* maintainer;
        const char* key;
        const char* quantities;
    } cases[] = {
        {kHospital, "", "", "", "3 2"},          // the customer taken from the panel
        {{}, "华康医院", "", "", "1 3 2"},       // a typed name: every customer holding it
        {{}, "eb", "", "", "1"},
        {{}, "", "王五", "", "1"},
        {{}, "", "", "密封", "3 2"},
        {{}, "", "", "zsq", "3 2"},
    };
    // One search object is reused, so each pass sets all four fields; otherwise a filter would
    // carry over into the next case.
    for (const auto& c : cases) {
        s.customer = c.customer;
        s.customerText = QString::fromUtf8(c.typed);
        s.maintainer = QString::fromUtf8(c.maintainer);
        s.key = QString::fromUtf8(c.key);
        EXPECT_EQ(f.column(sales::serviceDetailQuery(s), "fw_sl"), QString::fromUtf8(c.quantities))
            << c.typed << c.maintainer << c.key;
    }

    const std::int64_t id = f.value("select id from jxc_fwjl where az_name='王五'").toLongLong();
    // The maintainer is left empty on purpose: the save at the end must then keep the stored name.
    sales::ServiceChange c{QStringLiteral("2022-08-21"), -1, {}, QStringLiteral("巡检"), QStringLiteral("正常")};
    EXPECT_EQ(sales::modifyServiceRecord(f.dm, id, c), QStringLiteral("数量不能为负数！"));
    // One fault is cured at a time, which shows the order of the checks: quantity, content,
    // result.
    c.quantity = 2;
    c.content.clear();
    EXPECT_EQ(sales::modifyServiceRecord(f.dm, id, c), t(sales::kServiceNoContent));
    c.content = QStringLiteral("巡检");
    c.result = QStringLiteral(" ");
    EXPECT_EQ(sales::modifyServiceRecord(f.dm, id, c), t(sales::kServiceNoResult));
    c.result = QStringLiteral("正常");
    ASSERT_EQ(sales::modifyServiceRecord(f.dm, id, c), QString());
    EXPECT_EQ(f.value("select fw_rq||'|'||fw_sl||'|'||az_name from jxc_fwjl where id=?", {qint64(id)}),
              QStringLiteral("2022-08-21|2.0|王五"))
        << "a maintainer no longer listed keeps his name";
    // Two saved and two inserted records less this one leave three.
    sales::deleteServiceRecord(f.dm, id);
    EXPECT_EQ(f.value("select count(*) from jxc_fwjl"), QStringLiteral("3"));
}
