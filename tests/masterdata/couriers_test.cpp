// Courier companies and waybills: names and codes, what a waybill starts with, the refusals in
// their order, the saves, the list and its summary.

#include "masterdata/couriers.h"
#include "masterdata/party_texts.h"
#include "tests/masterdata/goods_fixture.h"

#include <gtest/gtest.h>

using masterdata_test::GoodsFixture;
namespace md = masterdata;

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Runs a query with its parameters and returns one string per record, the fields joined by a space
// in the order asked for, such as "EMS 王护士". The records keep the query's order, so a comparison
// also checks the sorting.
QStringList rows(GoodsFixture& f, const common::documents::Query& q, const QStringList& fields)
{
    QStringList out;
    // The dataset comes back as a reference, so it is closed after use, not deleted. The texts are
    // copied out before that.
    db::Dataset& ds = f.dm().openSelectQuery(q.first, q.second);
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (const QString& field : fields)
            cells << ds.text(r, ds.fieldIndex(field));
        out << cells.join(u' ');
    }
    ds.close();
    return out;
}

// A waybill whose six required texts are filled.
md::Waybill filled(GoodsFixture& f, const char* recipient, const char* company, const char* date)
{
    // Starts from a new waybill, so the courier is the default until the caller sets another. The
    // charge is fixed at 12, which makes the summary's sums easy to follow.
    md::Waybill w = md::newWaybill(f.dm(), f.state);
    w.date = QDate::fromString(QString::fromLatin1(date), u"yyyy-MM-dd");
    w.charge = 12;
    for (const char* c : {"kd_jjr", "kd_address", "kd_tele", "kd_address2", "kd_tele2"})
        w.texts[QLatin1String(c)] = QStringLiteral("x");
    w.texts[QStringLiteral("kd_sjr")] = QString::fromUtf8(recipient);
    w.texts[QStringLiteral("kd_dwmc2")] = QString::fromUtf8(company);
    return w;
}

}  // namespace

TEST(Couriers, NamesCodesAndDeletion)
{
    GoodsFixture f;
    EXPECT_EQ(md::courierNameRefusal(f.dm(), QStringLiteral("  ")), t(md::texts::kCourierNameRequired));
    // Names are compared without the blanks around them, so " EMS " meets the existing EMS.
    EXPECT_EQ(md::courierNameRefusal(f.dm(), QStringLiteral(" EMS ")), t(md::texts::kCourierNameExists));
    const QString code = md::addCourier(f.dm(), QStringLiteral(" 极速快递 "));
    // The new code follows 1023, which the fixture's data already holds.
    EXPECT_EQ(code, u"1024");
    EXPECT_EQ(md::waybillTemplate(code), u"kd1024.fr3");
    // A code with a hyphen gives no file name at all.
    EXPECT_TRUE(md::waybillTemplate(QStringLiteral("10-1")).isEmpty());
    const qint64 id = f.dm().getSqlValue(QStringLiteral("select id from jxc_kdgs where kg_sn='1024'")).toLongLong();
    EXPECT_TRUE(md::courierNameRefusal(f.dm(), QStringLiteral("极速快递"), id).isEmpty()) << "its own name may stay";
    // With an id the check is for a rename: the company's own row is left out, and a clash has a
    // different text from the one for adding.
    EXPECT_EQ(md::courierNameRefusal(f.dm(), QStringLiteral("EMS"), id), t(md::texts::kCourierNameRepeated));
    md::renameCourier(f.dm(), id, QStringLiteral("极速"));
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select kg_name from jxc_kdgs where id=?"), {id}), u"极速");

    md::Waybill w = filled(f, "李医生", "仁和诊所", "2024-05-01");
    w.courier = code;
    md::saveWaybill(f.dm(), f.state, w);
    EXPECT_EQ(md::courierDeleteRefusal(f.dm(), code), t(md::texts::kCourierInUse));
    // Deleting checks for use itself: called in spite of the refusal, it leaves the row in place.
    md::deleteCourier(f.dm(), code);
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select count(*) from jxc_kdgs where kg_sn=?"), {code}), u"1");
    EXPECT_TRUE(md::courierDeleteRefusal(f.dm(), QStringLiteral("1023")).isEmpty());
    md::deleteCourier(f.dm(), QStringLiteral("1023"));
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select count(*) from jxc_kdgs where kg_sn='1023'")), u"0");
}

TEST(Waybills, WhatTheyStartWith)
{
    GoodsFixture f;
    f.state.companyName = QStringLiteral("康宁医疗器械公司");
    f.state.companyAddress = QStringLiteral("杭州市文一路1号");
    f.state.companyPhone = QStringLiteral("0571-8888");
    // The customer has a single phone number, which must end up in both kd_tele2 and kd_mobile2.
    f.dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_lxr, kh_tele, kh_address, z_name, kh_forbid) "
                                  "values ('300001', '仁和诊所', '李医生', '0571-1234', '杭州市西湖区', '杭州', 0)"));
    f.dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, kh_sn, ls_yf, ls_status) values ('XS1', '300001', 15, 1)"));

    // From the list: the sender block is the company's, the recipient block empty.
    const md::Waybill fromList = md::waybillForSale(f.dm(), f.state, QString());
    // The courier is 1001 even though nothing has been chosen.
    EXPECT_EQ(fromList.courier, u"1001");
    EXPECT_EQ(fromList.text("kd_dwmc"), u"康宁医疗器械公司");
    EXPECT_EQ(fromList.text("kd_address"), u"杭州市文一路1号");
    EXPECT_EQ(fromList.text("kd_mobile"), u"0571-8888");
    EXPECT_TRUE(fromList.text("kd_sjr").isEmpty());
    EXPECT_EQ(fromList.charge, 0);

    // For a sale without waybill: its freight and its customer.
    md::Waybill forSale = md::waybillForSale(f.dm(), f.state, QStringLiteral("XS1"));
    // No id means that the waybill is not stored yet; saving it then inserts a row and returns the
    // new id.
    EXPECT_FALSE(forSale.id);
    EXPECT_EQ(forSale.charge, 15);
    const struct {
        const char* column;
        const char* value;
    } recipient[] = {{"kd_sjr", "李医生"},        {"kd_dest", "杭州"},         {"kd_dwmc2", "仁和诊所"},
                     {"kd_address2", "杭州市西湖区"}, {"kd_tele2", "0571-1234"}, {"kd_mobile2", "0571-1234"}};
    for (const auto& r : recipient)
        EXPECT_EQ(forSale.text(r.column), QString::fromUtf8(r.value)) << r.column;

    // For a sale with its waybill: that waybill, saved again as the same row.
    forSale.texts[QStringLiteral("kd_jjr")] = QStringLiteral("王库管");
    forSale.texts[QStringLiteral("kd_dh")] = QStringLiteral("SF001");
    const qint64 id = md::saveWaybill(f.dm(), f.state, forSale);
    md::Waybill again = md::waybillForSale(f.dm(), f.state, QStringLiteral("XS1"));
    ASSERT_TRUE(again.id);
    EXPECT_EQ(*again.id, id);
    EXPECT_EQ(again.text("kd_dh"), u"SF001");
    // The waybill now carries its id, so the save changes that row and returns the same id.
    again.texts[QStringLiteral("kd_dh")] = QStringLiteral("SF002");
    EXPECT_EQ(md::saveWaybill(f.dm(), f.state, again), id);
    // One row proves that nothing was inserted twice. The aggregates put all the values into one
    // string, and the name admin comes from the fixture's state.
    EXPECT_EQ(f.dm().getSqlValue(QStringLiteral("select count(*)||' '||max(kd_dh)||' '||max(gl_djh)||' '||max(a_name) "
                                                "from jxc_kdd")),
              u"1 SF002 XS1 admin");
}

TEST(Waybills, RefusalsInTheirOrder)
{
    GoodsFixture f;
    md::Waybill w = md::newWaybill(f.dm(), f.state);
    // A new waybill already holds the company's sender texts, so they are cleared to make all six
    // missing.
    w.texts.clear();
    // Each round expects the refusal for the first text still missing and then fills it, so the
    // table's order is the order of the checks. With kd_jjr filled, for example, the next refusal
    // is about kd_address.
    const struct {
        const char* column;
        const char* refusal;
    } steps[] = {{"kd_jjr", "寄件人必须填写！"},       {"kd_address", "寄件地址必须填写！"},
                 {"kd_tele", "寄件人联系电话必须填写！"}, {"kd_sjr", "收件人必须填写！"},
                 {"kd_address2", "收件人联系地址必须填写！"}, {"kd_tele2", "收件人联系电话必须填写！"}};
    for (const auto& s : steps) {
        EXPECT_EQ(md::waybillRefusal(w), QString::fromUtf8(s.refusal));
        w.texts[QLatin1String(s.column)] = QStringLiteral(" x ");
    }
    // The courier is set by default and has to be emptied; it is checked after the six texts.
    w.courier.clear();
    EXPECT_EQ(md::waybillRefusal(w), t(md::texts::kWaybillCourierRequired));
    w.courier = QStringLiteral("1002");
    EXPECT_TRUE(md::waybillRefusal(w).isEmpty());
}

TEST(Waybills, ListSummaryAndSearch)
{
    GoodsFixture f;
    // Three waybills fall in May and the last one on 30 April, just before the first period
    // searched.
    const struct {
        const char* recipient;
        const char* company;
        const char* courier;
        const char* date;
    } waybills[] = {{"李医生", "仁和诊所", "1001", "2024-05-01"},
                    {"王护士", "仁和诊所", "1001", "2024-05-02"},
                    {"赵主任", "康复中心", "1002", "2024-05-03"},
                    {"钱_先生", "康复中心", "1002", "2024-04-30"}};
    for (const auto& b : waybills) {
        md::Waybill w = filled(f, b.recipient, b.company, b.date);
        w.courier = QString::fromLatin1(b.courier);
        md::saveWaybill(f.dm(), f.state, w);
    }
    // Both days belong to the period: the waybill of 1 May is found.
    md::WaybillSearch s{QDate(2024, 5, 1), QDate(2024, 5, 31), {}, {}};
    EXPECT_EQ(rows(f, md::waybillListQuery(s), {QStringLiteral("kg_name"), QStringLiteral("kd_sjr")}),
              (QStringList{QStringLiteral("顺丰快递 赵主任"), QStringLiteral("EMS 王护士"), QStringLiteral("EMS 李医生")}));
    const QStringList summaryFields = {QStringLiteral("kg_name"), QStringLiteral("kd_dwmc2"), QStringLiteral("djsl"),
                                       QStringLiteral("yfje")};
    // Two EMS waybills of 12 each give 24. The April waybill is left out here too, so 康复中心 has
    // only one.
    EXPECT_EQ(rows(f, md::waybillSummaryQuery(s), summaryFields),
              (QStringList{QStringLiteral("EMS 仁和诊所 2 24"), QStringLiteral("顺丰快递 康复中心 1 12")}));

    s.key = QStringLiteral("王");
    // The key matches part of the recipient's name and narrows the summary as well as the list.
    EXPECT_EQ(rows(f, md::waybillListQuery(s), {QStringLiteral("kd_sjr")}), QStringList{QStringLiteral("王护士")});
    EXPECT_EQ(rows(f, md::waybillSummaryQuery(s), summaryFields), QStringList{QStringLiteral("EMS 仁和诊所 1 12")});
    s.key = QStringLiteral("_");
    // The period has to reach back into April to include 钱_先生. As a wildcard the underscore would
    // match all four recipients.
    s.from = QDate(2024, 4, 1);
    EXPECT_EQ(rows(f, md::waybillListQuery(s), {QStringLiteral("kd_sjr")}), QStringList{QStringLiteral("钱_先生")})
        << "an underscore is a plain character";
    s.key.clear();
    // Only the courier filters now. The list runs from the last saved to the first, not by date:
    // 钱_先生 of 30 April comes before 赵主任 of 3 May.
    s.courier = QStringLiteral("1002");
    EXPECT_EQ(rows(f, md::waybillListQuery(s), {QStringLiteral("kd_sjr")}),
              (QStringList{QStringLiteral("钱_先生"), QStringLiteral("赵主任")}));
}
