#include "db/errors.h"
#include "tests/support/test_db.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using testing_support::TestDatabase;

namespace {

void writeXlsx(const QString& path)
{
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(ws, 0, 0, "商品编码", nullptr);
    worksheet_write_string(ws, 0, 1, "商品名称", nullptr);
    worksheet_write_string(ws, 0, 2, "进价", nullptr);
    worksheet_write_string(ws, 1, 0, "6901234567890", nullptr);
    worksheet_write_string(ws, 1, 1, "医用口罩", nullptr);
    worksheet_write_number(ws, 1, 2, 12.5, nullptr);
    worksheet_write_number(ws, 2, 0, 1001, nullptr);
    worksheet_write_string(ws, 2, 1, "体温计", nullptr);
    worksheet_write_number(ws, 2, 2, 0.1 + 0.2, nullptr);
    lxw_worksheet* other = workbook_add_worksheet(wb, "库存");
    worksheet_write_string(other, 0, 0, "数量", nullptr);
    worksheet_write_number(other, 1, 0, 3, nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

void writeXls(const QString& path)
{
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Sheet1')\n"
        "for c, v in enumerate(['商品编码', '商品名称', '进价']): ws.write(0, c, v)\n"
        "ws.write(1, 0, '6901234567890'); ws.write(1, 1, '医用口罩'); ws.write(1, 2, 12.5)\n"
        "ws.write(2, 0, 1001); ws.write(2, 1, '体温计'); ws.write(2, 2, 0.1 + 0.2)\n"
        "wb.add_sheet('库存').write(0, 0, '数量')\n"
        "wb.save(sys.argv[1])\n");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
}

void expectSheet(db::TF_DataModule& dm, const QString& file)
{
    dm.prepareExcelConnection(file);
    EXPECT_FALSE(dm.XLSConn.connected()) << "opening the sheet connects";
    db::Dataset& q = dm.query(u"Q_Excel");
    dm.openQuery(q, QStringLiteral("select * from [Sheet1$]"));
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldNames(), (QStringList{QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("进价")}));
    EXPECT_EQ(q.fieldByName(u"商品编码").asString(), QStringLiteral("6901234567890"));
    EXPECT_EQ(q.fieldByName(u"进价").asString(), QStringLiteral("12.5"));
    q.next();
    EXPECT_EQ(q.fieldByName(u"商品编码").asString(), QStringLiteral("1001"));
    EXPECT_EQ(q.fieldByName(u"商品名称").asString(), QStringLiteral("体温计"));
    EXPECT_EQ(q.fieldByName(u"进价").asString(), QStringLiteral("0.3"));
    EXPECT_TRUE(q.value(0, 0).isText()) << "every value is read as text";
    dm.closeExcelConnection(file);
    EXPECT_FALSE(dm.XLSConn.connected());
}

}  // namespace

TEST(Workbook, ReadsXlsx)
{
    TestDatabase t;
    const QString file = t.folder() + QStringLiteral("goods.xlsx");
    writeXlsx(file);
    expectSheet(t.dm(), file);
    t.dm().prepareExcelConnection(file);
    EXPECT_EQ(t.dm().XLSConn.connected(), false);
    db::Dataset& q = t.dm().query(u"Q_Excel");
    t.dm().openQuery(q, QStringLiteral("select 数量 from [库存$]"));
    EXPECT_EQ(q.fieldByName(u"数量").asString(), QStringLiteral("3"));
}

TEST(Workbook, ReadsXlsInAnyLetterCase)
{
    TestDatabase t;
    const QString file = t.folder() + QStringLiteral("goods.XLS");
    writeXls(file);
    expectSheet(t.dm(), file);
}

TEST(Workbook, UnreadableFilesAreErrors)
{
    TestDatabase t;
    const QString fake = t.folder() + QStringLiteral("fake.xlsx");
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    for (const QString& file : {fake, t.folder() + QStringLiteral("missing.xls")}) {
        t.dm().prepareExcelConnection(file);
        db::Dataset& q = t.dm().query(u"Q_Excel");
        EXPECT_THROW(t.dm().openQuery(q, QStringLiteral("select * from [Sheet1$]")), db::DbError);
        EXPECT_FALSE(t.dm().XLSConn.connected());
    }
}
