/*
 * Stores one or two documents of each kind in their own tables and checks that a single query
 * lists them together, with kind, party and warehouse. A second query fetches the goods lines of
 * one document, working out the kind from its number alone. Both go through runStatistic into
 * separate datasets, which the tests then read back as text.
 */
#include "statistics/document_query.h"
#include "tests/statistics/fixture.h"

#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::Db;

namespace {

// Adds documents to the base fixture, whose constructor has already stored the suppliers,
// customers, warehouses and goods they refer to.
struct QueryDb : Db {
    QueryDb()
    {
        exec("insert into jxc_user (u_sn, u_name) values ('U1', '张三')");
        // CJ1 and CJ2 differ in status: 1 is listed, 0 must stay out although its date is in
        // range.
        exec("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, u_sn, j_sn2, j_status, j_yfje) values "
             "('CJ1', 'S1', 'C1', '2024-03-02', 'U1', 'SRC9', 1, 100), ('CJ2', 'S1', 'C1', '2024-03-03', 'U1', '', 0, 50)");
        // GONE is no stored supplier, so this return is lost if the party is joined strictly. It
        // carries SRC9 in its remark, while CJ1 and XS1 carry it in a source number field.
        exec("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, u_sn, th_status, th_note) values "
             "('CT1', 'GONE', 'C1', '2024-03-04', 'U1', 1, 'SRC9 退回')");
        exec("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, gl_djh2, ls_status) values "
             "('XS1', 'K1', 'C1', '2024-03-05 09:30:00', 'U1', 'SRC9', 1)");
        // Goods go from C2 to C1, so the expected warehouse name tells which end the list shows.
        exec("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_status) values "
             "('DB1', 'C2', 'C1', '2024-03-06', 'U1', 1)");
        exec("insert into jxc_dhd (gl_djh, dh_dhrq, ck_sn) values ('DH1', '2024-03-07', 'C1')");
        // The unit here differs on purpose from the 包 of G1's goods record; the line of BS1 below
        // gives none and has to fall back to it.
        exec("insert into jxc_jhsp (j_sn, g_sn, jh_sl, dw_name) values ('CJ1', 'G1', 3, '箱')");
        exec("insert into jxc_bsd (gl_djh, ck_sn, bs_bsrq, u_sn, bs_status) values ('BS1', 'C1', '2024-03-08', 'U1', 1)");
        exec("insert into jxc_bssp (gl_djh, g_sn, bs_sl) values ('BS1', 'G1', 2)");
    }

    // Lists March with an optional search key and bound operator, one text per document: number,
    // kind, party, warehouse.
    QStringList list(const QString& key = {}, const QString& bound = {})
    {
        DocumentQueryFilter f{QDate(2024, 3, 1), QDate(2024, 3, 31), key, bound};
        runStatistic(dm(), documentList(), documentListQuery(f));
        return rows(QStringLiteral("Q_Djcx1"), {QStringLiteral("djh"), QStringLiteral("zflx"), QStringLiteral("ghskh"),
                                                QStringLiteral("ck_name")});
    }
};

}  // namespace

TEST(DocumentQuery, ApprovedDocumentsOfEveryKindOrphansIncluded)
{
    QueryDb d;
    // CT1 shows two blanks in a row because its party name is empty. BS1 of 8 March stands before
    // DH1 of 7 March, so the order is not by date alone.
    EXPECT_EQ(d.list(), (QStringList{QStringLiteral("CJ1 采购进货单 华康供应 一号库"), QStringLiteral("CT1 采购退货单  一号库"),
                                     QStringLiteral("XS1 商品销售单 仁和诊所 一号库"),
                                     QStringLiteral("DB1 库存调拨单 --------- 二号库"),
                                     QStringLiteral("BS1 商品报损单 --------- 一号库"),
                                     QStringLiteral("DH1 赠品兑换单 --------- 一号库")}));
    // A source number is searched on receipts and sales; other kinds match by number and
    // remark only (the return's remark names it).
    EXPECT_EQ(d.list(QStringLiteral("SRC9")).size(), 3);
    EXPECT_EQ(d.list(QStringLiteral("XS1")), QStringList{QStringLiteral("XS1 商品销售单 仁和诊所 一号库")});
    // A transfer lists under its issuing warehouse, also for a bound operator.
    EXPECT_EQ(d.list(QString(), QStringLiteral("100003")), QStringList{QStringLiteral("DB1 库存调拨单 --------- 二号库")});
}

TEST(DocumentQuery, LinesTakeTheLineUnitOrTheGoodsUnitAndPrintKinds)
{
    QueryDb d;
    runStatistic(d.dm(), documentLines(), documentLinesQuery(QStringLiteral("CJ1")));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Djcx2"), {QStringLiteral("g_sn"), QStringLiteral("dw_name"), QStringLiteral("sl")}),
              QStringList{QStringLiteral("G1 箱 3")});
    runStatistic(d.dm(), documentLines(), documentLinesQuery(QStringLiteral("BS1")));
    EXPECT_EQ(d.rows(QStringLiteral("Q_Djcx2"), {QStringLiteral("g_sn"), QStringLiteral("dw_name"), QStringLiteral("sl")}),
              QStringList{QStringLiteral("G1 包 2")});
    // A kind without goods lines to show is recognised by its empty SQL, with no database
    // involved.
    EXPECT_TRUE(documentLinesQuery(QStringLiteral("QC1")).sql.isEmpty());
    EXPECT_EQ(documentQueryPrintKind(QStringLiteral("DB1")), u"kcdb");
    EXPECT_TRUE(documentQueryPrintKind(QStringLiteral("DH1")).isEmpty());
}
