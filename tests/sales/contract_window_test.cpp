// The contracts through their windows: "添加合同" of the sale, "合同管理" with "合同设置",
// "合同查看" and "FTP参数", the last against a real FTP server (pyftpdlib on 127.0.0.1).

#include "common/contracts.h"
#include "sales/windows/contract_windows.h"
#include "sales/windows/sale_window.h"
#include "tests/members/fake_peer.h"
#include "tests/purchasing/typing.h"
#include "tests/sales/fixture.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/contract_dialog.h"
#include "ui/documents/contract_viewer.h"
#include "ui/documents/party_panel.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace sales_tests;
using purchasing_tests::child;
using purchasing_tests::typeInto;
using testing_support::TestDatabase;
using ui::Button;

namespace {

// Runs `drive` on the modal dialog D once it is open; one the steps left open is closed.
template <class D>
void whenOpen(std::function<void(D&)> drive, bool& ran)
{
    QTimer::singleShot(0, [drive = std::move(drive), &ran] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << D::staticMetaObject.className() << " is not open";
            return;
        }
        ran = true;
        drive(*d);
        if (d->isVisible())
            d->reject();
    });
}

QString sql(db::TF_DataModule& dm, const char* statement, const db::Params& params = {})
{
    return dm.getSqlValue(QString::fromUtf8(statement), params);
}

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

struct Fixture {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    Fixture()
    {
        addGoods(dm);
        addStock(dm, kSyringe, 40);
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        state = adminState(dm);
        state.contractEnabled = true;
    }
};

}  // namespace

// The first "添加合同" makes the sale's contract for its customer and handler, the next
// changes it; saving the sale binds it, a sale closed unsaved takes its contract along, and
// "删除" in the list unbinds the sale.
TEST(ContractWindows, ASaleMakesItsContractSavingBindsItAndTheListUnbindsIt)
{
    Fixture f;
    sales::TF_Spxs w(f.dm, f.state);
    w.show();
    // The entry page's "添加合同" (the pending page has a "查看合同" of that name).
    auto* add = child<QPushButton>(*child<QWidget>(w, "RzGroupBox_Btns"), "btnContract");
    auto* label = child<QLabel>(w, "lHtMsg");
    ASSERT_TRUE(add->isVisible());

    bool ran = false;
    whenOpen<ui::TF_Htgl_Sele>(
        [&](ui::TF_Htgl_Sele& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("合同设置"));
            EXPECT_EQ(d.tdw->text(), QStringLiteral("普通客户"));
            EXPECT_FALSE(d.tdw->isEnabled() || d.btnDw->isEnabled()) << "the sale's customer is fixed";
            EXPECT_EQ(d.comUser->currentText(), QStringLiteral("默认员工"));
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(f.messages.lastText(), text(common::kContractNameMissing));
            ASSERT_TRUE(d.isVisible());
            typeInto(d.tname, QStringLiteral("年度供货合同"));
            QTest::keyClick(d.tname, Qt::Key_F5);
            EXPECT_FALSE(d.isVisible());
        },
        ran);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_EQ(label->text(), QStringLiteral("合同编号：100001"));

    ran = false;
    whenOpen<ui::TF_Htgl_Sele>(
        [&](ui::TF_Htgl_Sele& d) {
            EXPECT_EQ(d.tname->text(), QStringLiteral("年度供货合同"));
            typeInto(d.tname, QStringLiteral("年度合同"));
            QTest::mouseClick(d.btnOK, Qt::LeftButton);
        },
        ran);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_EQ(label->text(), QStringLiteral("合同编号：100001"));
    EXPECT_EQ(sql(f.dm, "select count(*)||'|'||max(ht_name)||'|'||max(ht_type)||'|'||max(ghs_sn) from jxc_htgl"),
              QStringLiteral("1|年度合同|kh|100001"));

    typeInto(w.barcodePanel()->tSptm, kSyringeBarcode);
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_Return);
    f.messages.answers = {Button::Yes};
    QTest::keyClick(w.barcodePanel()->tSptm, Qt::Key_F5);
    EXPECT_EQ(sql(f.dm, "select ht_sn from jxc_lsxsd where gl_djh=?", {kFirst}), QStringLiteral("100001"));
    EXPECT_EQ(sql(f.dm, "select gl_djh||'|'||ghs_sn from jxc_htgl where ht_sn='100001'"), kFirst + QStringLiteral("|100001"));
    EXPECT_TRUE(label->text().isEmpty()) << "the next sale starts without one";

    // A contract made for a sale that is never saved goes when the window closes.
    ran = false;
    whenOpen<ui::TF_Htgl_Sele>(
        [&](ui::TF_Htgl_Sele& d) {
            typeInto(d.tname, QStringLiteral("未用合同"));
            QTest::keyClick(d.tname, Qt::Key_F5);
        },
        ran);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_EQ(label->text(), QStringLiteral("合同编号：100002"));
    w.reject();
    EXPECT_EQ(sql(f.dm, "select count(*) from jxc_htgl where ht_sn='100002'"), QStringLiteral("0"));

    // The list of customer contracts shows it with its sale; "删除" asks and unbinds the sale.
    sales::TF_Htgl list(f.dm, f.state);
    list.show();
    EXPECT_EQ(list.rows().recordCount(), 0) << "supplier contracts first";
    list.comType->setCurrentIndex(1);
    ASSERT_EQ(list.rows().recordCount(), 1);
    EXPECT_EQ(list.rows().fieldByName(u"p_name").asString() + u'|' + list.rows().fieldByName(u"gl_djh").asString(),
              QStringLiteral("普通客户|") + kFirst);
    EXPECT_EQ(list.page->grid()->footerText(u"ht_sn"), QStringLiteral("记录数：1"));
    f.messages.answers = {Button::Yes};
    QTest::mouseClick(child<QPushButton>(list, "btnDel"), Qt::LeftButton);
    EXPECT_EQ(f.messages.lastText(), text(common::kContractDeleteQuestion));
    EXPECT_EQ(sql(f.dm, "select ht_sn from jxc_lsxsd where gl_djh=?", {kFirst}), QString());
    EXPECT_EQ(list.rows().recordCount(), 0);
}

// "FTP参数" points the list at the server; a contract whose file the server does not take keeps
// it in the folder and says so; once the server takes it the contract lies there, and the
// viewer fetches it byte for byte before it opens it.
TEST(ContractWindows, AnAttachmentGoesToTheServerAndTheViewerFetchesIt)
{
    Fixture f;
    {
        QSettings ini(f.dm.programFolder() + QStringLiteral("corvane.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("ftp/connectTimeoutMs"), 3000);
        ini.setValue(QStringLiteral("ftp/idleTimeoutMs"), 3000);
    }
    members_test::FakePeer peer(QStringLiteral(CORVANE_COMMON_TEST_DIR "/fake_ftp.py"),
                                {QStringLiteral("clerk"), QStringLiteral("s3cret"), QStringLiteral("合同文件")});
    ASSERT_GT(peer.port(), 0);
    QTemporaryDir picked;
    const QString first = picked.filePath(QStringLiteral("扫描件.pdf"));
    const QString second = picked.filePath(QStringLiteral("合同.pdf"));
    QByteArray bytes("%PDF\r\n\x1a\n", 8);
    bytes.append(QByteArray(5000, '\r'));
    for (const auto& [path, content] : {std::pair{first, QByteArray("first scan")}, std::pair{second, bytes}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    sales::TF_Htgl list(f.dm, f.state);
    list.show();

    const auto setPort = [&](const QString& port) {
        bool ran = false;
        whenOpen<sales::TF_Htgl_Ftp>(
            [&](sales::TF_Htgl_Ftp& d) {
                EXPECT_EQ(d.tpwd->echoMode(), QLineEdit::Password);
                typeInto(d.tip, QStringLiteral(" 127.0.0.1 "));
                typeInto(d.tuser, QStringLiteral("clerk"));
                typeInto(d.tpwd, QStringLiteral("s3cret"));
                typeInto(d.tport, port);
                typeInto(d.tfolder, QStringLiteral("合同文件"));
                QTest::keyClick(d.tfolder, Qt::Key_F5);
            },
            ran);
        QTest::mouseClick(child<QPushButton>(list, "btnFtp"), Qt::LeftButton);
        ASSERT_TRUE(ran);
    };
    bool ran = false;
    whenOpen<sales::TF_Htgl_Ftp>([&](sales::TF_Htgl_Ftp& d) { EXPECT_EQ(d.tport->text(), QStringLiteral("21")); }, ran);
    QTest::mouseClick(child<QPushButton>(list, "btnFtp"), Qt::LeftButton);
    ASSERT_TRUE(ran);
    setPort(QString::number(members_test::FakePeer::closedPort()));
    EXPECT_EQ(sql(f.dm, "select ftp_ip||'|'||ftp_folder from jxc_ftpcs"), QStringLiteral("127.0.0.1|合同文件"));

    // Added with its party from the panel: the server is not there, the contract is saved and
    // its file stays in the folder.
    ran = false;
    whenOpen<ui::TF_Htgl_Sele>(
        [&](ui::TF_Htgl_Sele& d) {
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(f.messages.lastText(), text(common::kContractPartyMissing));
            QTest::mouseClick(d.btnDw, Qt::LeftButton);
            ASSERT_TRUE(d.partyPanel->isVisible());
            QTest::keyClick(d.partyPanel->tkey, Qt::Key_F5);
            EXPECT_FALSE(d.partyPanel->isVisible());
            EXPECT_EQ(d.tdw->text(), QStringLiteral("普通供货商"));
            typeInto(d.tname, QStringLiteral("年度供货合同"));
            f.messages.files = {first};
            QTest::mouseClick(d.btnFile, Qt::LeftButton);
            EXPECT_EQ(d.tfile->text(), first);
            QTest::keyClick(d.tname, Qt::Key_F5);
            EXPECT_FALSE(d.isVisible());
        },
        ran);
    QTest::mouseClick(child<QPushButton>(list, "btnAdd"), Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_EQ(f.messages.lastText(), text(common::kFtpFailed));
    const QString folder = common::contractFolder(f.dm.programFolder(), QStringLiteral("ghs"));
    ASSERT_EQ(list.rows().recordCount(), 1);
    EXPECT_EQ(list.rows().fieldByName(u"ht_fjname").asString() + u'|' + list.rows().fieldByName(u"ht_path").asString(),
              QStringLiteral("扫描件.pdf|") + folder);

    // With the server there, a new file goes to it and the contract lies there.
    setPort(QString::number(peer.port()));
    f.messages.shown.clear();
    ran = false;
    whenOpen<ui::TF_Htgl_Sele>(
        [&](ui::TF_Htgl_Sele& d) {
            EXPECT_EQ(d.tname->text(), QStringLiteral("年度供货合同"));
            EXPECT_EQ(d.lFj->text(), folder + QStringLiteral("扫描件.pdf"));
            f.messages.files = {second};
            QTest::mouseClick(d.btnFile, Qt::LeftButton);
            QTest::keyClick(d.tname, Qt::Key_F5);
        },
        ran);
    QTest::mouseClick(child<QPushButton>(list, "btnModi"), Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(f.messages.shown.empty()) << f.messages.lastText().toStdString();
    const QString stored = sql(f.dm, "select ht_fujian from jxc_htgl");
    EXPECT_EQ(stored, QStringLiteral("20220828103000001.pdf")) << "the first file's name is taken";
    EXPECT_EQ(list.rows().fieldByName(u"ht_path").asString(), text(common::kRemoteContractFolder));
    QFile held(peer.filePath(QStringLiteral("root/合同文件/") + stored));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    EXPECT_EQ(held.readAll(), bytes);

    // The viewer fetches it under the chosen name and opens that file.
    QFile::remove(folder + stored);
    QList<QUrl> opened;
    ran = false;
    whenOpen<ui::TF_Htgl_Chakan>(
        [&](ui::TF_Htgl_Chakan& v) {
            EXPECT_EQ(v.lName->text() + u'|' + v.lParty->text(), QStringLiteral("年度供货合同|普通供货商"));
            v.openUrl = [&](const QUrl& url) { opened << url; };
            Q_EMIT v.lFile->linkActivated(QStringLiteral("#"));
        },
        ran);
    QTest::mouseClick(child<QPushButton>(list, "btnView"), Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(f.messages.shown.empty()) << f.messages.lastText().toStdString();
    ASSERT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("合同.pdf"))});
    QFile fetched(folder + QStringLiteral("合同.pdf"));
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), bytes);
}
