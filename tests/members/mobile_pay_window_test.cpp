/*
 * Operates the payment dialog and the list of payment records through keys, fields and button
 * handlers, with ScriptedMessages standing in for the message boxes. The dialog is given no
 * settings object, so the Fixture writes the peer's address and certificate to corvane.ini before
 * a dialog is built. The payment tests run through collect, which opens a dialog with an amount
 * handed in and returns the amount handed back. The records test inserts its rows directly and
 * carries one filtered list through printing, export and deletion.
 */
#include "members/windows/mobile_pay_windows.h"
#include "tests/members/fake_peer.h"
#include "tests/members/member_fixture.h"
#include "tests/report/pdf_text.h"
#include "tests/support/xlsx_check.h"

#include "common/run_state.h"
#include "report/engine/output.h"
#include "ui/data_grid.h"
#include "ui/documents/inputs.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using members_test::FakePeer;

namespace {

struct Fixture : members_test::MemberFixture {
    explicit Fixture(const QString& modes) : peer(QStringLiteral(CORVANE_MEMBERS_TEST_DIR "/fake_aggregator.py"), {modes})
    {
        state.mobilePayMerchantId = QStringLiteral("7551000001");
        state.mobilePayMerchantKey = QStringLiteral("test-merchant-key");
        state.localIpAddress = QStringLiteral("192.168.1.5");
        state.queryPending.clear();
        // The peer is initialised before this body runs, so its port is known here. QSettings
        // writes its values out at the latest when it is destroyed at the end of the constructor,
        // before a test opens a window.
        QSettings ini(dm().programFolder() + QStringLiteral("corvane.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("mobilepay/gatewayUrl"), QStringLiteral("https://127.0.0.1:%1").arg(peer.port()));
        ini.setValue(QStringLiteral("mobilepay/caFile"), peer.filePath(QStringLiteral("cert.pem")));
        ini.setValue(QStringLiteral("mobilepay/connectTimeoutMs"), 3000);
        ini.setValue(QStringLiteral("mobilepay/timeoutMs"), 3000);
    }
    FakePeer peer;
};

// Runs the dialog as the sales window does and answers what it handed back.
QString collect(Fixture& f, const QString& handedIn, const std::function<void(members::TF_Wxfk&)>& operate)
{
    members::TF_Wxfk w(f.dm(), f.state, QStringLiteral("XS22082810001"), handedIn, QStringLiteral("spxs"));
    EXPECT_EQ(w.tddh->text(), QStringLiteral("XS22082810001"));
    EXPECT_DOUBLE_EQ(w.tzje->value(), handedIn.toDouble());
    // The dialog is not shown here, so isVisible would be false in any case; isVisibleTo tells
    // whether the button would appear along with the dialog.
    EXPECT_FALSE(w.btnFkcx->isVisibleTo(&w));
    operate(w);
    return w.handedBack();
}

}  // namespace

TEST(MobilePayWindow, PaidAtOnceHandsTheAmountOnScreenBack)
{
    Fixture f(QStringLiteral("paid"));
    ASSERT_GT(f.peer.port(), 0);
    ui::ScriptedMessages messages;
    // The amount handed in is 50 and the amount on screen becomes 12.34, so the result shows which
    // of the two is returned after a success.
    const QString back = collect(f, QStringLiteral("50"), [&](members::TF_Wxfk& w) {
        // F5 pays. With no code entered it must stop at the message, before a request goes out.
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QStringLiteral("授权码不能为空！"));
        EXPECT_TRUE(f.peer.requests().empty());
        w.tsqm->setText(QStringLiteral("134567890123456789"));
        w.tzje->setValue(12.34);
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QStringLiteral("支付成功"));
        EXPECT_TRUE(w.rfk->toPlainText().contains(QStringLiteral("T1001")));
        EXPECT_FALSE(w.rfk->toPlainText().contains(QStringLiteral("test-merchant-key")));
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(back, QStringLiteral("12.34"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_wxfk")), 1);
}

TEST(MobilePayWindow, NeedsQueryUntilSuccessAndAFailureKeepsTheAmountHandedIn)
{
    Fixture f(QStringLiteral("needquery,userpaying,success"));
    ui::ScriptedMessages messages;
    QString back = collect(f, QStringLiteral("12.34"), [&](members::TF_Wxfk& w) {
        w.tsqm->setText(QStringLiteral("134567890123456789"));
        w.btnFkClick();
        EXPECT_TRUE(w.btnFkcx->isVisibleTo(&w));
        EXPECT_EQ(f.state.queryPending, QStringLiteral("1"));
        QTest::keyClick(&w, Qt::Key_F6);
        EXPECT_EQ(messages.lastText(), QStringLiteral("USERPAYING—用户支付中 付款金额：1234 分"));
        // Changes the amount on screen so that it differs from the 12.34 handed in; otherwise the
        // check after closing could not tell them apart.
        w.tzje->setValue(99);
        w.btnCancelClick();
    });
    EXPECT_EQ(back, QStringLiteral("12.34")) << "still pending: the amount handed in stays";

    back = collect(f, QStringLiteral("12.34"), [&](members::TF_Wxfk& w) {
        EXPECT_EQ(f.state.queryPending, QStringLiteral("1")) << "kept for the run";
        // The state still says pending, but this dialog has not paid itself, so the click must
        // send nothing. The peer stays at two requests, one payment and one query from the first
        // dialog, and its success reply is not used.
        w.btnFkcxClick();
        EXPECT_TRUE(f.peer.requests().size() == 2u) << "the query button shows only in the dialog that paid";
        w.btnCancelClick();
    });
    EXPECT_EQ(back, QStringLiteral("12.34"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_wxfk")), 1);
}

TEST(MobilePayWindow, RecordsListedDeletedExportedAndPrinted)
{
    Fixture f(QStringLiteral("paid"));
    ui::ScriptedMessages messages;
    const QString now = f.dm().clock().nowText();
    // Fees are stored in fen and listed in yuan, so 1234 shows as 12.34. All three rows carry the
    // same time, yet the list expects the last one inserted first.
    for (const auto& [no, type, fee] : {std::tuple{"XS1", "pay.weixin.micropay", 1234.0}, std::tuple{"XS2", "", 500.0},
                                        std::tuple{"XS3", "pay.alipay.micropay", 100.0}})
        f.dm().execSql(QStringLiteral("insert into jxc_wxfk (gl_djh,trade_type,total_fee,wx_time,a_name) values (?,?,?,?,'admin')"),
                       {QString::fromLatin1(no), QString::fromLatin1(type), fee, now});
    members::TF_Wxcx w(f.dm(), f.state);
    // Asks the grid for its dataset on each call, so it reads what the latest search or deletion
    // left.
    const auto listed = [&w] {
        QStringList out;
        db::Dataset& ds = *w.list->grid()->dataset();
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(u"gl_djh")) + u'=' + ds.text(r, ds.fieldIndex(u"xsje"));
        return out.join(u'|');
    };
    EXPECT_EQ(listed(), QStringLiteral("XS3=1|XS2=5|XS1=12.34"));
    // Index 1 is WeChat, 2 the pay.alipay rows and 0 no filter on the kind.
    w.comZffs->setCurrentIndex(1);
    w.btnSearch1Click();
    EXPECT_EQ(listed(), QStringLiteral("XS2=5|XS1=12.34")) << "WeChat lists rows without a kind too";
    w.comZffs->setCurrentIndex(2);
    w.btnSearch1Click();
    EXPECT_EQ(listed(), QStringLiteral("XS3=1"));
    // The kind filter is taken off first, so that the search text alone narrows the list to XS2.
    w.comZffs->setCurrentIndex(0);
    w.list->searchEdit()->setText(QStringLiteral("XS2"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(listed(), QStringLiteral("XS2=5"));

    const QString pdf = f.t.folder() + QStringLiteral("wx.pdf");
    // Sends the print to a file whose text can be read back.
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.btnPrinClick();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.front().contains(QStringLiteral("XS2"))) << pages.front().toStdString();

    const QString xlsx = f.t.folder() + QStringLiteral("wx.xlsx");
    // Answers the file name that the export asks for.
    messages.files = {xlsx};
    QTest::mouseClick(w.list->findChild<QPushButton*>(QStringLiteral("btn_Export0")), Qt::LeftButton);
    const auto content = testing_support::readXlsx(xlsx);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    // Two rows are the heading and XS2, so the export follows the filtered list and not the whole
    // table.
    ASSERT_EQ(content.rows.size(), 2);
    EXPECT_EQ(content.rows[1].front(), QStringLiteral("XS2"));

    messages.answers = {ui::Button::No};
    w.btnDeleClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除该信息吗！"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_wxfk")), 3);
    messages.answers = {ui::Button::Yes};
    w.btnDeleClick();
    EXPECT_EQ(f.count(QStringLiteral("jxc_wxfk")), 2);
    // The search for XS2 is still in force, so the list is empty although two other rows remain in
    // the table.
    EXPECT_EQ(listed(), QString());
}
