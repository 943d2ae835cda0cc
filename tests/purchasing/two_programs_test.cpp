// Two programs on one database (the file, or the server when the tests run there), each
// scanning, saving and approving receipts as fast as it can: neither sees an error, every
// receipt keeps a number of its own and is posted once.
//
// The second program is this test program started again with the file's folder in its
// environment; it runs the same rounds and reports through its exit code.

#include "common/documents/doc_numbering.h"
#include "common/documents/save_pipeline.h"
#include "purchasing/receipt.h"
#include "purchasing/receipt_approval.h"
#include "tests/purchasing/fixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace purchasing;

namespace {

constexpr int kRounds = 1000;
constexpr char kSecondProgram[] = "CORVANE_TWO_PROGRAMS_FOLDER";
const QString kDate = QStringLiteral("2022-08-28");

// One round as the receipt window runs it: a scan onto a new receipt, its save, its approval.
void rounds(db::TF_DataModule& dm, const QString& operatorName)
{
    common::RunState s = purchasing_tests::adminState(dm);
    s.curOperatorName = operatorName;
    s.approveOnSave = false;
    s.allowNegativeStock = true;
    s.goodsReceiptEnabled = false;
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i);
        try {
            const QString proposed = common::documents::provisionalNumber(dm, receiptKind(), kDate);
            const ScanResult scanned =
                scanReceiptBarcode(dm, s, {proposed, kDate, purchasing_tests::kSyringeBarcode, operatorName, false, {}, {}});
            ASSERT_EQ(scanned.status, ScanResult::Status::Added);

            common::documents::DocHeader h;
            h.number = scanned.number;
            h.party = h.warehouse = h.trade.handler = QStringLiteral("100001");
            h.date = kDate;
            h.operatorName = operatorName;
            h.lineCount = 1;
            h.trade.settleMode = 1;
            const auto saved = common::documents::saveDocument(dm, s, receiptKind(), receiptRules(), h);

            ASSERT_EQ(approveReceipt(dm, s, saved.number).refusal, QString());
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
}

QString value(db::TF_DataModule& dm, const char* sql)
{
    return dm.getSqlValue(QString::fromUtf8(sql));
}

}  // namespace

TEST(TwoPrograms, ScanSaveAndApproveFlatOutOnOneFile)
{
    if (const QString folder = qEnvironmentVariable(kSecondProgram); !folder.isEmpty()) {
        db::TF_DataModule dm(folder);
        dm.setClock(std::make_unique<db::FixedClock>(testing_support::kNow));
        dm.DataModuleCreate();
        rounds(dm, QStringLiteral("clerk"));
        return;
    }

    // What is tested is how the two share the file, not how fast the disk syncs: the file lies in
    // memory where the machine has a file system there.
    const QByteArray tmp = qgetenv("TMPDIR");
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    testing_support::TestDatabase t(testing_support::TestDatabase::Tables::All);
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
    db::TF_DataModule& dm = t.dm();
    purchasing_tests::addGoods(dm);
    if (!testing_support::onServer()) {   // the server shares its database in its own way
        EXPECT_EQ(value(dm, "pragma journal_mode"), QStringLiteral("wal"));
    }

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSecondProgram), t.folder());
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=TwoPrograms.ScanSaveAndApproveFlatOutOnOneFile")});
    ASSERT_TRUE(second.waitForStarted());
    rounds(dm, QStringLiteral("admin"));
    ASSERT_TRUE(second.waitForFinished(-1));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();

    EXPECT_EQ(value(dm, "select count(*) from jxc_jhd"), QString::number(2 * kRounds));
    EXPECT_EQ(value(dm, "select count(distinct j_sn) from jxc_jhd"), QString::number(2 * kRounds)) << "numbers unique";
    EXPECT_EQ(value(dm, "select count(*) from jxc_jhd where j_status=1"), QString::number(2 * kRounds));
    EXPECT_EQ(value(dm, "select count(*) from jxc_jhsp where j_sn not in (select j_sn from jxc_jhd)"),
              QStringLiteral("0"))
        << "no line left behind under a number of its own";
    EXPECT_EQ(value(dm, "select count(*) from jxc_jhsp"), QString::number(2 * kRounds));
    // Posted once: one ledger row per receipt line, and the stock they add up to.
    EXPECT_EQ(value(dm, "select count(*) from jxc_goodslist where gl_flag='cj'"), QString::number(2 * kRounds));
    EXPECT_EQ(value(dm, "select count(distinct gl_djh) from jxc_goodslist where gl_flag='cj'"),
              QString::number(2 * kRounds));
    EXPECT_EQ(value(dm, "select g_kc from jxc_goods where g_sn='10000001'"), QString::number(2 * kRounds));
}
