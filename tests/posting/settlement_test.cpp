// Bringing a document paid with a difference into line with the payment: a line of the
// pseudo product, or the difference spread over the lines.

#include "posting/settlement.h"
#include "tests/posting/documents.h"

#include <gtest/gtest.h>

using namespace posting_tests;

namespace {

const QString kNumber = QStringLiteral("CJ22080110001");

struct SettleLine {
    double qty;
    double amount;   // tax-inclusive
    double tax = 0;
    double dzl = 1;
    const char* gift = "";
};

enum class SettleDoc { Purchase, Sale };

// Writes the lines with prices that agree with their amounts, and the header with the due
// and paid amounts.
void write(Books& b, SettleDoc doc, const std::vector<SettleLine>& lines, double due, double paid)
{
    const bool sale = doc == SettleDoc::Sale;
    const QString insertLine =
        sale ? QStringLiteral(R"(insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zsl, ls_zje, ls_taxdj, ls_dj, ls_je,
                                  ls_taxje, ls_tax, ls_dzl, t_zp, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'admin'))")
             : QStringLiteral(R"(insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_zsl, jh_zje, jh_taxdj, jh_dj, jh_je,
                                  jh_taxje, jh_tax, jh_dzl, g_tmbz, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'admin'))");
    for (const SettleLine& l : lines) {
        const double taxdj = l.qty > 0 ? l.amount / l.qty : 0;
        const double dj = taxdj / (1 + l.tax / 100);
        b.dm().execSql(insertLine, {kNumber, kProductA, l.qty, l.qty, l.amount, taxdj, dj, dj * l.qty,
                                    l.amount - dj * l.qty, l.tax, l.dzl, l.gift});
    }
    b.dm().execSql(sale ? QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_yfje, ls_sfje, ls_status) values (?, ?, ?, 0)")
                        : QStringLiteral("insert into jxc_jhd (j_sn, j_yfje, j_sfje, j_status) values (?, ?, ?, 0)"),
                   {kNumber, due, paid});
}

QStringList lines(Books& b, SettleDoc doc)
{
    return doc == SettleDoc::Sale
               ? b.rows(QStringLiteral("select g_sn, ls_zje, ls_taxdj, ls_dj, ls_je, ls_taxje from jxc_lsxssp order by id"))
               : b.rows(QStringLiteral("select g_sn, jh_zje, jh_taxdj, jh_dj, jh_je, jh_taxje from jxc_jhsp order by id"));
}

QString header(Books& b, SettleDoc doc)
{
    return doc == SettleDoc::Sale ? b.value(QStringLiteral("select ls_yfje || ' ' || ls_sfje from jxc_lsxsd"))
                            : b.value(QStringLiteral("select j_yfje || ' ' || j_sfje from jxc_jhd"));
}

void settle(Books& b, SettleDoc doc, double paid, double due)
{
    if (doc == SettleDoc::Sale)
        posting::settleSalesDifference(b.dm(), b.state, kNumber, paid, due);
    else
        posting::settlePurchaseDifference(b.dm(), b.state, kNumber, paid, due);
}

struct Case {
    const char* name;
    SettleDoc doc;
    int mode;   // settleDiffMode
    std::vector<SettleLine> lines;
    double due;
    double paid;
    QStringList expectedLines;   // empty: the lines stay as written
    const char* expectedHeader;  // nullptr: the header stays as written
};

const Case kCases[] = {
    {"a difference below a millionth", SettleDoc::Purchase, 0, {{10, 100}}, 100.0000001, 100, {}, nullptr},
    {"a discount line on a receipt", SettleDoc::Purchase, 1, {{10, 600}, {10, 400}}, 1000, 980,
     {"10000001 600 60 60 600 0", "10000001 400 40 40 400 0", "00000000 -20 0 0 -20 0"}, nullptr},
    {"a discount line on a sale", SettleDoc::Sale, 1, {{10, 600}, {10, 400}}, 1000, 980,
     {"10000001 600 60 60 600 0", "10000001 400 40 40 400 0", "00000000 -20 0 0 -20 0"}, nullptr},
    // One pass of 10.00 each; the taxed line's price comes out of its new amount.
    {"spread evenly", SettleDoc::Purchase, 0, {{10, 300}, {10, 300}, {10, 400, 13}}, 1000, 970,
     {"10000001 290 29 29 290 0", "10000001 290 29 29 290 0", "10000001 390 39 34.51 345.1 44.9"}, "970.0 970.0"},
    {"paid above due", SettleDoc::Purchase, 0, {{10, 300}}, 300, 310, {}, "300.0 300.0"},
    {"a sale of gifts only", SettleDoc::Sale, 0, {{2, 0, 0, 1, "赠品"}, {0, 50}}, 50, 40, {}, nullptr},
    // 0.01 over three lines rounds to a step of nothing: the largest line takes it.
    {"a gap too small to spread", SettleDoc::Purchase, 0, {{1, 10}, {1, 10}, {1, 10.01}}, 30.01, 30,
     {"10000001 10 10 10 10 0", "10000001 10 10 10 10 0", "10000001 10 10 10 10 0"}, "30.0 30.0"},
    // Steps of 0.02 take off 0.06 for a gap of 0.05: the largest line gets 0.01 back.
    {"a last step that overshoots", SettleDoc::Purchase, 0, {{1, 10}, {1, 10}, {1, 10}}, 30, 29.95,
     {"10000001 9.99 9.99 9.99 9.99 0", "10000001 9.98 9.98 9.98 9.98 0", "10000001 9.98 9.98 9.98 9.98 0"},
     "29.95 29.95"},
    // Price with the discount rate and tax; the gift line takes no share, its amounts are
    // re-derived all the same.
    {"a sale with a discount rate and a gift", SettleDoc::Sale, 0, {{10, 900, 13, 0.9}, {1, 0, 0, 1, "赠品"}}, 900, 850,
     {"10000001 850 94.44 83.58 835.8 14.2", "10000001 0 0 0 0 0"}, "850.0 850.0"},
    {"a discount rate of 0 counts as 1", SettleDoc::Sale, 0, {{10, 100, 0, 0}}, 100, 90,
     {"10000001 90 9 9 90 0"}, "90.0 90.0"},
};

}  // namespace

TEST(SettleDifference, Cases)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Books b;
        b.state.settleDiffMode = c.mode;
        write(b, c.doc, c.lines, c.due, c.paid);
        const QStringList linesBefore = lines(b, c.doc);
        const QString headerBefore = header(b, c.doc);

        settle(b, c.doc, c.paid, c.due);
        EXPECT_EQ(lines(b, c.doc), c.expectedLines.isEmpty() ? linesBefore : c.expectedLines);
        EXPECT_EQ(header(b, c.doc), c.expectedHeader ? QString::fromUtf8(c.expectedHeader) : headerBefore);
    }
}

TEST(SettleDifference, DiscountLineOfTheSaleCarriesTheDefaultSupplierAndIsReusedNextTime)
{
    Books b;
    b.state.settleDiffMode = 1;
    write(b, SettleDoc::Sale, {{10, 1000}}, 1000, 980);
    settle(b, SettleDoc::Sale, 980, 1000);
    settle(b, SettleDoc::Sale, 990, 1000);
    EXPECT_EQ(b.rows(QStringLiteral("select ls_zje, ls_je, ghs_sn, g_zhxs, a_name from jxc_lsxssp where g_sn='00000000'")),
              QStringList{"-10 -10 100001 1 admin"});
}
