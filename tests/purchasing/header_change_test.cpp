/*
 * Applies changes of date, number, supplier and warehouse to saved receipts and returns, and reads
 * back what became of the header, its lines and whatever refers to the document by number. The
 * receipt test runs the change directly, while the return test first asks for the refusal text and
 * then applies the change once that text is empty. Both build their input with one helper and
 * adjust the few fields that matter to them.
 */
#include "purchasing/header_change.h"
#include "purchasing/photos.h"
#include "tests/purchasing/books.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace common::documents;
using namespace purchasing;
using namespace purchasing_tests;

namespace {

HeaderChange change(const QString& from, const QString& to, const QString& date)
{
    HeaderChange c;
    // The remark is 250 characters long so that the cut to 200 shows in the length read back.
    c.dated = {from, to, date, QString(250, u'注')};
    // The receipts and the return are stored with supplier 100001, so finding 100002 afterwards
    // proves that the change was written.
    c.party = QStringLiteral("100002");
    c.warehouse = QStringLiteral("100001");
    c.handler = QStringLiteral("100001");
    // The blanks on both sides must be gone when the number is stored: it is read back as FP01.
    c.invoiceNo = QStringLiteral(" FP01 ");
    c.invoiceAmount = 88;
    c.freight = 5;
    c.wePayFreight = true;
    return c;
}

}  // namespace

// The header and every line follow the number of the new date, or of the next free one where
// another operator took it meanwhile; the same date keeps the number; the contract and the
// photos follow; the remark is cut to 200.
TEST(HeaderChange, ReceiptRenumberedWithLinesContractAndPhotos)
{
    // One run of the receipt test: the proposed number is what the caller asks for, the expected
    // one is what the change must return and use.
    struct Case {
        const char* what;
        const char* date;
        const char* proposed;
        bool takenMeanwhile;
        const char* expected;
    };
    const Case cases[] = {
        {"same date", "2022-08-28", "CJ22082810001", false, "CJ22082810001"},
        {"new date", "2022-08-20", "CJ22082010001", false, "CJ22082010001"},
        {"taken meanwhile", "2022-08-20", "CJ22082010001", true, "CJ22082010002"},
    };
    for (const Case& c : cases) {
        // Each case gets its own database, so a number used up in one case cannot shift the result
        // of the next.
        Books b;
        b.state.purchasePhotoEnabled = true;
        b.pending(kNumber, 100, 100, 0);
        b.dm.execSql(QStringLiteral("update jxc_jhd set ht_sn='HT001'"));
        b.dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ghs_sn,gl_djh) values ('HT001','100001',?)"), {kNumber});
        QImage photo(8, 8, QImage::Format_RGB32);
        photo.fill(Qt::green);
        // The photo is filed under the old number; after the change it is looked up under the
        // expected one.
        ASSERT_TRUE(storePhotoImage(b.dm.programFolder(), kNumber, 1, photo));
        // Lines without a header are enough to make a number count as taken. With CJ22082010001
        // occupied this way, the change has to move on to CJ22082010002.
        if (c.takenMeanwhile)
            b.lines(QString::fromLatin1(c.proposed), QStringLiteral("other"));
        const QString expected = QString::fromLatin1(c.expected);

        // The return value is the number really used, which may differ from the proposed one, so
        // callers must go on with the returned value.
        EXPECT_EQ(applyHeaderChange(b.dm, b.state, purchaseHeaderChange(kCJ), change(kNumber, QString::fromLatin1(c.proposed),
                                                               QString::fromLatin1(c.date))),
                  expected)
            << c.what;
        EXPECT_EQ(b.value("select j_jhrq||'|'||ghs_sn||'|'||j_fpno||'|'||j_fpje||'|'||j_yf||'|'||j_yffs||'|'||length(j_note) "
                          "from jxc_jhd where j_sn=?",
                          expected),
                  QString::fromLatin1(c.date) + QStringLiteral("|100002|FP01|88.0|5.0|我方付运费|200"))
            << c.what;
        // Counting by operator shows that both lines moved along and were not mixed with those of
        // the other operator.
        EXPECT_EQ(b.value("select count(*) from jxc_jhsp where j_sn=? and a_name='admin'", expected), QStringLiteral("2"))
            << c.what;
        EXPECT_EQ(b.value("select ghs_sn||'|'||gl_djh from jxc_htgl where ht_sn=?", QStringLiteral("HT001")),
                  QStringLiteral("100002|") + expected)
            << c.what;
        EXPECT_TRUE(QFile::exists(*photoPath(b.dm.programFolder(), expected, 1))) << c.what;
        if (c.takenMeanwhile) {
            EXPECT_EQ(b.value("select count(*) from jxc_jhsp where j_sn=? and a_name='other'", QString::fromLatin1(c.proposed)),
                      QStringLiteral("2"))
                << "the other operator's lines stay where they are";
        }
    }
}

// A return moved to a warehouse where one of its goods was never stocked is refused with the
// goods' code; its invoice amount stays as stored, negative.
TEST(HeaderChange, ReturnNeedsItsGoodsInTheWarehouse)
{
    Books b;
    const QString number = QStringLiteral("CT22082810001");
    b.dm.execSql(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_status,th_fpje,u_sn) "
                                "values (?,'100001','100001','2022-08-28',0,-50,'100001')"),
                 {number});
    // One unit of the syringe is enough, as the check asks whether the goods are known in the
    // target warehouse.
    b.dm.execSql(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,a_name,th_sl,th_zsl,th_zje) values (?,?,'admin',1,1,1)"),
                 {number, kSyringe});
    // The stock row exists for warehouse 100001 and not for 100002, which decides the two refusal
    // checks below.
    b.dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values (?,'100001',5)"), {kSyringe});
    // Old and new number are the same and the date is unchanged, so the return keeps its number
    // and the warehouse alone decides whether it is refused.
    HeaderChange c = change(number, number, QStringLiteral("2022-08-28"));
    c.invoiceAmount = -50;
    c.warehouse = QStringLiteral("100002");
    EXPECT_EQ(headerChangeRefusal(b.dm, purchaseHeaderChange(kCT), c), QStringLiteral("当前仓库中不存在商品：“") + kSyringe + QStringLiteral("”，不能更换仓库！"));
    c.warehouse = QStringLiteral("100001");
    // An empty text means the change may go ahead; the supplier may still differ from the stored
    // one.
    EXPECT_EQ(headerChangeRefusal(b.dm, purchaseHeaderChange(kCT), c), QString());
    EXPECT_EQ(applyHeaderChange(b.dm, b.state, purchaseHeaderChange(kCT), c), number);
    EXPECT_EQ(b.value("select th_fpje||'|'||ghs_sn from jxc_thd where gl_djh=?", number), QStringLiteral("-50.0|100002"));
}
