/*
 * Works the till's windows by key presses, as a cashier would, and checks the database rows, the
 * bytes on the display and drawer devices and the text of the printed PDF. PayWindow builds the
 * main window over temporary devices and replaces runModal, so a dialog does not block: a callback
 * from the test acts on it, and the window goes on with the dialog's result. Callbacks and
 * scripted answers must therefore be set before the key press that opens the dialog. The last two
 * tests need a database server, because they end its session in the middle of a payment.
 */
#include "pos/texts.h"
#include "pos/windows/cash_dialogs.h"
#include "pos/windows/handover_window.h"
#include "pos/windows/member_dialog.h"
#include "pos/windows/payment_dialog.h"
#include "pos/windows/print_settings_dialog.h"
#include "pos/windows/return_windows.h"
#include "pos/windows/supervisor_dialog.h"
#include "pos/windows/till_lists.h"
#include "pos/windows/till_member_panel.h"
#include "pos/windows/till_window.h"
#include "shell/passwords.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "report/engine/output.h"
#include "tests/pos/fixture.h"
#include "tests/report/pdf_text.h"
#include "tests/support/server_faults.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace pos_tests;
using ui::Button;

namespace {

// A pseudo-terminal pair standing in for the pole display's serial port.
struct Pty {
    // -1 means not opened. When openpty fails both descriptors stay so and slaveName stays empty,
    // which the first test checks before it relies on the display.
    int master = -1;
    // Held open so that a test can ask it for the line settings the window made on the same device
    // through its name.
    int slave = -1;
    QString slaveName;
    Pty()
    {
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            slaveName = QString::fromLatin1(name);
            // Without this the read in readAll would block as soon as the display had nothing more
            // to say.
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    // Takes everything that is waiting and stops at the first read that brings nothing. Each call
    // empties the line, so the next one returns only what was sent in between.
    QByteArray readAll() const
    {
        QByteArray out;
        char buf[256];
        ssize_t n;
        while ((n = ::read(master, buf, sizeof buf)) > 0)
            out.append(buf, int(n));
        return out;
    }
};

// The whole till window over temporary files, a pseudo-terminal and scripted message boxes. The
// hooks set in the constructor capture this, so an object must stay where it was made. A test may
// replace a hook at any time before the action that uses it.
struct PayWindow : TillFixture {
    ui::ScriptedMessages messages;
    Pty display;
    QString drawer;
    QString pdf;
    // Runs while the payment dialog is shown. Left empty, the dialog keeps QDialog's initial
    // result, which is Rejected, and the payment counts as cancelled.
    std::function<void(pos::TF_Posxs_Fk&)> pay;
    // Declared last and so destroyed first, while the display and the message boxes are still
    // there.
    std::unique_ptr<pos::TF_PosMainForm> w;

    PayWindow()
    {
        // The settings go into the tables before the window is made and started, so it finds them
        // from the beginning.
        dm.execSql(QStringLiteral("update jxc_xtcs set cs_fzdw=1, cs_kc=0, cs_posdj=0, cs_cs004=1, cs_posfkws=2"));
        dm.execSql(QStringLiteral("update jxc_poscs set pos_qxjk=2, pos_kxjk=3, pos_jkzl=3, pos_dkqx=1"));
        dm.execSql(QStringLiteral("update jxc_posprint set pp_zjdy=1, pp_bzxx=0, pp_fs='1'"));
        drawer = t.folder() + QStringLiteral("lp0");
        pdf = t.folder() + QStringLiteral("receipt.pdf");
        // The file has to exist, since a missing drawer device is reported and not created. It
        // starts out empty, so a test can compare its whole content.
        QFile(drawer).open(QIODevice::WriteOnly);
        {
            // The inner block matters: QSettings writes its values out when it is destroyed, at
            // the latest, and the file must be complete before the window is made.
            QSettings ini(t.folder() + QStringLiteral("corvane.ini"), QSettings::IniFormat);
            // The key ends in 3 because the table above sets display port 3.
            ini.setValue(QStringLiteral("till/display3"), display.slaveName);
            ini.setValue(QStringLiteral("till/parallelPort"), drawer);
        }
        QDir().mkpath(t.folder() + QStringLiteral("report"));
        for (const char* name : {"posxp.fr3", "posxp58.fr3", "jbxp.fr3", "jbxp58.fr3"})
            QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QString::fromLatin1(name),
                        t.folder() + QStringLiteral("report/") + QString::fromLatin1(name));
        w = std::make_unique<pos::TF_PosMainForm>(dm, state);
        // Replaced so that the end of a shift does not end the test run; the handover test puts
        // its own here to see the call.
        w->endProgram = [] {};
        // Every print goes to the same path, whatever printer choice and number of copies it is
        // given, so the file holds the latest one.
        w->receiptOutput = [this](bool, int) { return std::make_unique<report::PdfOutput>(pdf); };
        // Stands in for the blocking loop of a modal dialog. Only the payment dialog is shown and
        // handed to the test. Other dialogs come back at once with the result they already have,
        // so a test that meets one wraps or replaces this hook.
        w->runModal = [this](QDialog& d) {
            if (auto* fk = qobject_cast<pos::TF_Posxs_Fk*>(&d)) {
                fk->show();
                if (pay)
                    pay(*fk);
                fk->hide();
            }
            return d.result();
        };
        w->startUp();
    }
    // A scanner types the code and ends with Enter, and so does this.
    void scan(const QString& key)
    {
        QTest::keyClicks(w->tbh, key);
        QTest::keyClick(w->tbh, Qt::Key_Return);
    }
};

}  // namespace

TEST(TillPaymentWindow, EqualsPaysInCashPrintsTheReceiptAndDrivesTheDevices)
{
    PayWindow t;
    ASSERT_FALSE(t.display.slaveName.isEmpty());
    // Reads back through the other end what the window set on the port: 9600 baud, 8 data bits, no
    // parity and one stop bit.
    termios line{};
    ASSERT_EQ(tcgetattr(t.display.slave, &line), 0);
    EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & PARENB, tcflag_t(0));
    EXPECT_EQ(line.c_cflag & CSTOPB, tcflag_t(0));
    // Also empties the line, so the next read shows the scans alone.
    EXPECT_EQ(t.display.readAll(), QByteArray("\x0c\x1b\x73\x32\x1b\x51\x41" "0.00\r"));

    t.scan(kSyringeBarcode);
    t.scan(kSyringeBarcode);
    // The display follows the running total, 12 after the first syringe and 24 after the second.
    EXPECT_EQ(t.display.readAll(), QByteArray("\x0c\x1b\x73\x32\x1b\x51\x41" "12\r"
                                              "\x0c\x1b\x73\x32\x1b\x51\x41" "24\r"));
    bool paid = false;
    // Runs inside the "=" key press further down, so the locals it captures are filled by the time
    // that call returns.
    t.pay = [&](pos::TF_Posxs_Fk& d) {
        EXPECT_EQ(d.yfje->text(), QStringLiteral("24"));
        // The dialog proposes the whole amount in cash. Stored value, tenders[1], is closed
        // because no member was chosen.
        EXPECT_EQ(d.tenders[0]->text(), QStringLiteral("24"));
        EXPECT_FALSE(d.tenders[1]->isEnabled());
        EXPECT_TRUE(d.chkXp->isChecked());
        QTest::keyClick(d.tenders[0], Qt::Key_F8);
        EXPECT_TRUE(d.chkLh->isChecked());
        // Selecting first makes the typed 20 replace the 24 and not follow it. 20 is 4 short, so
        // F5 gives the message and the dialog stays open for the second try with 50.
        d.tenders[0]->selectAll();
        QTest::keyClicks(d.tenders[0], QStringLiteral("20"));
        EXPECT_EQ(d.zlje->text(), QStringLiteral("-4.00"));
        QTest::keyClick(d.tenders[0], Qt::Key_F5);
        EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kTenderShort));
        d.tenders[0]->selectAll();
        QTest::keyClicks(d.tenders[0], QStringLiteral("50"));
        EXPECT_EQ(d.zlje->text(), QStringLiteral("26.00"));
        QTest::keyClick(d.tenders[0], Qt::Key_F5);
        paid = d.result() == QDialog::Accepted;
    };
    // In the barcode field "=" starts the payment and is not taken as part of a code.
    QTest::keyClicks(t.w->tbh, QStringLiteral("="));
    ASSERT_TRUE(paid);
    // 50 given for 24 due leaves 26 in change.
    EXPECT_EQ(t.row(QStringLiteral("select pos_yfje,pos_xj,pos_zlje,pos_zffs from jxc_posxsd where gl_djh=?"), {kFirstSale}),
              QStringLiteral("24|50|26|5"));
    EXPECT_EQ(t.value(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc='99'"), {kFirstSale}),
              QStringLiteral("2"));
    // The next sale, and the display back at 0.00 rather than the change.
    EXPECT_EQ(t.w->gldjh->text(), QStringLiteral("XS22082810002"));
    EXPECT_TRUE(t.display.readAll().endsWith(QByteArray("\x1b\x51\x41" "0.00\r")));
    QFile kicked(t.drawer);
    ASSERT_TRUE(kicked.open(QIODevice::ReadOnly));
    // The file was empty before, so these five bytes also show that the drawer was opened just
    // once.
    EXPECT_EQ(kicked.readAll(), QByteArray("\x1b\x70\x00\x80\x80", 5));
    const QString receipt = testing_support::pdfPages(t.pdf).join(u'\n');
    EXPECT_TRUE(receipt.contains(QStringLiteral("现金结账"))) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("注射器"))) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("欢迎惠顾")));
}

TEST(TillPaymentWindow, AMemberShortOfTheAmountDuePaysTheBalanceByCardAndTheRestInCash)
{
    PayWindow t;
    t.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hh_sn,hy_zhje,hy_jf) "
                                "values ('000001','0001','张三',1,'100001','100001',50,0)"));
    // A box counts for 12 pieces of the syringe and the earliest batch holds only 5, so a larger
    // batch is added.
    t.addBatch(kSyringe, QStringLiteral("B2"), QStringLiteral("2023-06"), 24);
    // Keeps the fixture's hook: the member dialog is dealt with here, and any other dialog, the
    // payment's among them, still goes through the old one.
    auto runFk = t.w->runModal;
    t.w->runModal = [&](QDialog& d) {
        auto* select = qobject_cast<pos::TF_Posxs_SeleHy*>(&d);
        if (!select)
            return runFk(d);
        select->show();
        QTest::keyClicks(select->tbh, QStringLiteral("0001"));
        QTest::keyClick(select->tbh, Qt::Key_F5);
        select->hide();
        return select->result();
    };
    // F2 opens the member dialog. The member is chosen before the goods are rung up, and the panel
    // shows the balance of 50.
    QTest::keyClick(t.w->tbh, Qt::Key_F2);
    ASSERT_EQ(t.w->RzPanel_Bottom->hy_zhje->text(), QStringLiteral("50"));
    t.scan(kBoxBarcode);
    // What the dialog proposes is what the cashier confirms with F5: the balance from the card.
    t.pay = [&](pos::TF_Posxs_Fk& d) {
        // Of the 110 due the balance covers 50, which leaves 60 in cash. The focus starts in the
        // cash field, so F5 alone confirms the proposal.
        EXPECT_EQ(d.yfje->text(), QStringLiteral("110"));
        EXPECT_EQ(d.tenders[0]->text(), QStringLiteral("60"));
        EXPECT_EQ(d.tenders[1]->text(), QStringLiteral("50"));
        EXPECT_EQ(d.focusWidget(), d.tenders[0]);
        QTest::keyClick(d.tenders[0], Qt::Key_F5);
    };
    // The answer to the balance question, which comes up while F5 is handled and so must be
    // waiting beforehand.
    t.messages.answers = {Button::Yes};
    QTest::keyClick(t.w->tbh, Qt::Key_F5);
    EXPECT_EQ(t.messages.shown.back().text, QString::fromUtf16(pos::kBalanceQuestion));
    EXPECT_EQ(t.row(QStringLiteral("select pos_xj,pos_czk from jxc_posxsd where gl_djh=?"), {kFirstSale}), QStringLiteral("60|50"));
    EXPECT_EQ(t.value(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn='000001'")), QStringLiteral("0"));
}

TEST(TillPaymentWindow, ABelowCostLineIsAskedAboutAndACancelledPaymentWritesNothing)
{
    PayWindow t;
    t.scan(kSyringeBarcode);
    // Changes the open line behind the window's back: 12 at a factor of 0.4 is 4.8, below cost.
    t.dm.execSql(QStringLiteral("update jxc_lsxssp set ls_dzl=0.4"));
    bool opened = false;
    t.pay = [&](pos::TF_Posxs_Fk& d) {
        opened = true;
        d.reject();
    };
    // The one scripted No stops the first press before the payment dialog is made. The second
    // press gets past the question, and there the dialog itself is cancelled.
    t.messages.answers = {Button::No};
    QTest::keyClick(t.w->tbh, Qt::Key_F5);
    EXPECT_EQ(t.messages.lastText(), pos::belowCostText(kSyringe, QStringLiteral("注射器")));
    EXPECT_FALSE(opened);
    QTest::keyClick(t.w->tbh, Qt::Key_F5);
    EXPECT_TRUE(opened);
    EXPECT_EQ(t.value(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("0"));
    // The sale number is still the first one, since a cancelled payment uses none up.
    EXPECT_EQ(t.w->gldjh->text(), kFirstSale);
}

TEST(TillPaymentWindow, PrintSettingsKeepWhatTheyDoNotShow)
{
    TillFixture f;
    ui::ScriptedMessages messages;
    // The first two columns get values to be found again after saving, and the empty width tests
    // the default.
    f.dm.execSql(QStringLiteral("update jxc_posprint set pp_xfjf=1, pp_khs='3', pp_kd=NULL"));
    pos::TF_PosPrinSet d(f.dm, f.state, QStringLiteral("posxs"));
    d.show();
    // An empty width prints on the 80 mm templates, and shows so.
    EXPECT_EQ(d.comKd->currentText(), QStringLiteral("80mm"));
    EXPECT_EQ(pos::receiptTemplate(pos::receiptSettings(f.dm)), QStringLiteral("posxp.fr3"));
    EXPECT_TRUE(d.pp_zjdy->isEnabled());
    d.comKd->setCurrentIndex(1);
    // The blanks at both ends are dropped when the title is saved.
    d.pp_bt1->setText(QStringLiteral("  新店  "));
    d.btnSaveClick();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(pos::kSaved));
    // Saving wrote the width and the title but left the two columns set above as they were, True
    // and 3.
    EXPECT_EQ(f.row(QStringLiteral("select pp_kd,pp_bt1,pp_xfjf,pp_khs,pp_bzxx from jxc_posprint")),
              QStringLiteral("1|新店|True|3|True"));
    // Opened without the till's name, the same dialog keeps this choice closed.
    pos::TF_PosPrinSet office(f.dm, f.state, {});
    office.show();
    EXPECT_FALSE(office.pp_zjdy->isEnabled());
}

TEST(TillPaymentWindow, AReturnThroughTheFinderWithAQuantityAndItsReceipt)
{
    PayWindow t;
    // The second operator, who authorises the return. The table holds the hash of the password,
    // while the login dialog below is given the plain text.
    t.dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos) values ('100002','王柜长','100003',?,1)"),
                 {shell::hashPassword(QStringLiteral("8888"))});
    t.scan(kSyringeBarcode);
    t.scan(kSyringeBarcode);
    t.pay = [](pos::TF_Posxs_Fk& d) { QTest::keyClick(d.tenders[0], Qt::Key_F5); };
    QTest::keyClick(t.w->tbh, Qt::Key_F5);
    ASSERT_EQ(t.value(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("1"));
    // Removes the receipt of the sale, so the PDF read at the end can only come from the return.
    QFile::remove(t.pdf);

    bool returned = false;
    // The branches are not in the order of events. The login comes first, then the return window,
    // which opens the finder on F8 and the refund dialog on F5 through this same hook, so those
    // two run nested inside the last branch.
    t.w->runModal = [&](QDialog& d) {
        if (auto* login = qobject_cast<pos::TF_Posxs_Login*>(&d)) {
            EXPECT_EQ(login->windowTitle(), QString::fromUtf16(pos::kReturnAuthorisation));
            login->show();
            login->comAdmin->setCurrentText(QStringLiteral("王柜长"));
            login->tpwd->setText(QStringLiteral("8888"));
            login->btnOKClick();
        } else if (auto* finder = qobject_cast<pos::TF_Posxs_ThImport*>(&d)) {
            finder->show();
            EXPECT_EQ(finder->cxGrid->dataset()->recordCount(), 1);
            QTest::keyClick(finder->tkey, Qt::Key_F5);
        } else if (auto* refund = qobject_cast<pos::TF_Posxs_Thje*>(&d)) {
            refund->show();
            // One line of one syringe is left by then, so 12 is to be paid back. Without a member
            // nothing can go back to a card.
            EXPECT_EQ(refund->posyfje->text(), QStringLiteral("12"));
            EXPECT_FALSE(refund->tenders[1]->isEnabled());
            QTest::keyClick(refund->tenders[0], Qt::Key_F4);
            QTest::keyClick(refund->tenders[0], Qt::Key_F5);
        } else if (auto* ret = qobject_cast<pos::TF_Posxs_Th*>(&d)) {
            ret->show();
            // Returns only after the finder has closed with the sale it picked, so the two lines
            // are already loaded when they are counted.
            QTest::keyClick(ret->txsdh, Qt::Key_F8);
            EXPECT_EQ(ret->cxGrid->dataset()->recordCount(), 2);
            QTest::keyClick(ret->txsdh, Qt::Key_F3);   // Yes: one line less
            QTest::keyClick(ret->txsdh, Qt::Key_F4);
            // The remaining line sold one piece, so 2 is refused with a message and 1 is accepted.
            ret->txsl->setText(QStringLiteral("2"));
            QTest::keyClick(ret->txsl, Qt::Key_F7);
            EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kReturnQuantityTooHigh));
            ret->txsl->setText(QStringLiteral("1"));
            QTest::keyClick(ret->txsl, Qt::Key_F7);
            QTest::keyClick(ret->txsdh, Qt::Key_F5);
            // The window empties its lines once the return is done, and that serves here as the
            // sign of success.
            returned = ret->cxGrid->dataset()->recordCount() == 0;
            ret->hide();
        }
        return d.result();
    };
    t.messages.answers = {Button::Yes};
    t.w->returnClick();
    EXPECT_TRUE(returned);
    // Amounts of a return are stored as negatives, under a number of its own series that starts
    // with XT.
    EXPECT_EQ(t.row(QStringLiteral("select th_yfje,th_status from jxc_xsthd where gl_djh='XT22082810001'")), QStringLiteral("-12|1"));
    EXPECT_EQ(t.row(QStringLiteral("select pos_sfje,pos_xj from jxc_posxsd where gl_djh='XT22082810001'")), QStringLiteral("-12|-12"));
    const QString receipt = testing_support::pdfPages(t.pdf).join(u'\n');
    EXPECT_TRUE(receipt.contains(QStringLiteral("-12"))) << receipt.toStdString();
}

// The goods filter of the return window sits on the data module's return lines: closed with
// a filter typed, the next return showed only the lines matching it under an empty filter box.
TEST(TillPaymentWindow, TheReturnGoodsFilterEndsWithTheWindow)
{
    PayWindow t;
    t.addBatch(kMask, QStringLiteral("K2"), QStringLiteral("2025-06"), 10);
    t.pay = [](pos::TF_Posxs_Fk& d) { QTest::keyClick(d.tenders[0], Qt::Key_F5); };
    t.scan(kSyringeBarcode);
    t.scan(kMaskBarcode);
    QTest::keyClick(t.w->tbh, Qt::Key_F5);
    const QString sale = t.value(QStringLiteral("select gl_djh from jxc_posxsd"));
    ASSERT_FALSE(sale.isEmpty());
    // Typing the sale's number and pressing Enter loads its lines, without the finder.
    const auto load = [&](pos::TF_Posxs_Th& ret) {
        ret.show();
        QTest::keyClicks(ret.txsdh, sale.toLatin1().constData());
        QTest::keyClick(ret.txsdh, Qt::Key_Return);
    };
    {
        // The block ends this window before the next one is made. Both work on the return lines of
        // the same data module, so a filter left behind would show in the second.
        pos::TF_Posxs_Th ret(t.dm, t.state, t.w.get());
        load(ret);
        ASSERT_EQ(ret.cxGrid->dataset()->recordCount(), 2);
        QTest::keyClick(ret.txsdh, Qt::Key_F2);
        QTest::keyClicks(ret.tspbh, "KZ");
        ASSERT_EQ(ret.cxGrid->dataset()->recordCount(), 1);
        // Answers the question Escape brings up; with No the window closes and no return line is
        // written.
        t.messages.answers = {Button::No};
        QTest::keyClick(ret.tspbh, Qt::Key_Escape);
        EXPECT_FALSE(ret.isVisible());
        EXPECT_EQ(t.value(QStringLiteral("select count(*) from jxc_xsthsp")), QStringLiteral("0"));
    }
    pos::TF_Posxs_Th ret(t.dm, t.state, t.w.get());
    load(ret);
    EXPECT_EQ(ret.tspbh->text(), QString());
    EXPECT_EQ(ret.cxGrid->dataset()->recordCount(), 2);
    // The footer counts the rows the grid can see, so it too would betray a filter still in force.
    EXPECT_EQ(ret.cxGrid->footerText(u"g_sn"), QStringLiteral("记录数：2"));
    ret.hide();
}

TEST(TillPaymentWindow, TheFinderAndTheReprintShowTheLinesOfTheSaleMovedToWithTheKeys)
{
    PayWindow t;
    t.pay = [](pos::TF_Posxs_Fk& d) { QTest::keyClick(d.tenders[0], Qt::Key_F5); };
    // The first sale gets two lines and the second one, so a detail list that stayed on the wrong
    // sale would show a wrong count.
    t.scan(kSyringeBarcode);
    t.scan(kSyringeBarcode);
    QTest::keyClick(t.w->tbh, Qt::Key_F5);
    t.scan(kSyringeBarcode);
    QTest::keyClick(t.w->tbh, Qt::Key_F5);
    ASSERT_EQ(t.value(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("2"));

    // The second row, reached with Down: its lines below, and it is what F5 takes.
    pos::TF_Posxs_ThImport finder(t.dm, t.state, t.w.get());
    finder.show();
    // The keys have to reach the grid itself, since the test is about moving with Down and not
    // with a click.
    finder.cxGrid->view()->setFocus();
    QTest::keyClick(finder.cxGrid->view(), Qt::Key_Down);
    const QString found = finder.cxGrid->dataset()->fieldByName(u"gl_djh").asString();
    EXPECT_EQ(finder.lDetail->text(), QStringLiteral("单据详细信息：") + found);
    // The expected count is looked up for whichever sale the row shows, so the test does not
    // depend on how the list is sorted.
    EXPECT_EQ(finder.cxGrid2->dataset()->recordCount(),
              t.value(QStringLiteral("select count(*) from jxc_posxssp where gl_djh=?"), {found}).toInt());
    QTest::keyClick(finder.cxGrid->view(), Qt::Key_F5);
    EXPECT_EQ(finder.chosen(), found);
    finder.close();

    // The reprint list has to follow the keys in the same way, with its own wording above the
    // lines.
    pos::TF_Posxs_Dyxp reprint(t.dm, t.state, t.w.get());
    reprint.show();
    reprint.cxGrid->view()->setFocus();
    QTest::keyClick(reprint.cxGrid->view(), Qt::Key_Down);
    const QString listed = reprint.cxGrid->dataset()->fieldByName(u"gl_djh").asString();
    EXPECT_EQ(reprint.lDetail->text(), QStringLiteral("单据 ") + listed + QStringLiteral(" 的详细信息"));
    EXPECT_EQ(reprint.cxGrid2->dataset()->recordCount(),
              t.value(QStringLiteral("select count(*) from jxc_posxssp where gl_djh=?"), {listed}).toInt());
}

TEST(TillPaymentWindow, TheCopiesTypedAfterF4ReplaceTheNumberShown)
{
    PayWindow t;
    // With this column at 0 the dialog does not tick the receipt by itself, which leaves that to
    // F4.
    t.dm.execSql(QStringLiteral("update jxc_posprint set pp_zjdy=0, pp_fs='1'"));
    int printed = 0;
    // Takes the place of the fixture's hook to catch the number of copies, which the other one
    // ignores.
    t.w->receiptOutput = [&](bool, int copies) {
        printed = copies;
        return std::make_unique<report::PdfOutput>(t.pdf);
    };
    t.scan(kSyringeBarcode);
    t.pay = [&](pos::TF_Posxs_Fk& d) {
        QTest::keyClick(d.tenders[0], Qt::Key_F4);
        EXPECT_TRUE(d.chkXp->isChecked());
        // The field already shows the 1 from the settings. F4 must leave it selected, or the typed
        // 2 would be added to it and not replace it.
        QTest::keyClicks(d.txp, QStringLiteral("2"));
        EXPECT_EQ(d.txp->text(), QStringLiteral("2"));
        QTest::keyClick(d.txp, Qt::Key_F5);
    };
    QTest::keyClick(t.w->tbh, Qt::Key_F5);
    EXPECT_EQ(printed, 2);
}

TEST(TillPaymentWindow, CashInWithEnterThenTheHandoverEndsTheShift)
{
    PayWindow t;
    t.dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos) values ('100002','王柜长','100003',?,1)"),
                 {shell::hashPassword(QStringLiteral("8888"))});
    bool ended = false;
    t.w->endProgram = [&] { ended = true; };
    t.w->show();
    // Serves both actions below: the login and the cash entry belong to cashEntryClick, the last
    // branch to the handover.
    t.w->runModal = [&](QDialog& d) {
        if (auto* login = qobject_cast<pos::TF_Posxs_Login*>(&d)) {
            EXPECT_EQ(login->windowTitle(), QString::fromUtf16(pos::kCashInAuthorisation));
            login->show();
            login->comAdmin->setCurrentText(QStringLiteral("王柜长"));
            login->tpwd->setText(QStringLiteral("8888"));
            login->btnOKClick();
        } else if (auto* in = qobject_cast<pos::TF_Posxs_Rk*>(&d)) {
            in->show();
            EXPECT_EQ(in->gldjh->text(), QStringLiteral("RK22082810001"));
            EXPECT_EQ(in->tje->text(), QStringLiteral("0.00"));
            // Enter on 0.00 brings the message and leaves the dialog open, so the same field then
            // takes the 50.
            QTest::keyClick(in->tje, Qt::Key_Return);
            EXPECT_EQ(t.messages.lastText(), QString::fromUtf16(pos::kCashAmountNotPositive));
            in->tje->setText(QStringLiteral("50"));
            QTest::keyClick(in->tje, Qt::Key_Return);
        } else if (auto* hb = qobject_cast<pos::TF_Posxs_Hb*>(&d)) {
            hb->show();
            // No sale was made in this shift, so the 50 paid in is all that the drawer should
            // hold.
            EXPECT_EQ(hb->figures.value(QStringLiteral("rkje"))->text(), QStringLiteral("50"));
            EXPECT_EQ(hb->yjje->text(), QStringLiteral("50"));
            // F3 works the figures out again from the start time. One second after half past ten
            // leaves the entry out and gives 0; midnight brings it back before the handover is
            // saved.
            hb->tsdate->setDateTime(QDateTime(QDate(2022, 8, 28), QTime(10, 30, 1)));
            QTest::keyClick(hb->tsjje, Qt::Key_F3);
            EXPECT_EQ(hb->yjje->text(), QStringLiteral("0"));
            hb->tsdate->setDateTime(QDateTime(QDate(2022, 8, 28), QTime(0, 0, 0)));
            QTest::keyClick(hb->tsjje, Qt::Key_F3);
            QTest::keyClick(hb->tsjje, Qt::Key_F4);
            QTest::keyClick(hb->tsjje, Qt::Key_F5);
        }
        return d.result();
    };
    t.w->cashEntryClick(true);
    // The entry is booked to the cashier at the till, not to the operator who authorised it.
    EXPECT_EQ(t.row(QStringLiteral("select gl_djh,crk_flag,crk_je,a_name from jxc_crk")), QStringLiteral("RK22082810001|r|50|admin"));
    // Two questions come up on the way through the handover, and both need a Yes.
    t.messages.answers = {Button::Yes, Button::Yes};
    t.w->btnHuanbanClick();
    EXPECT_EQ(t.row(QStringLiteral("select jb_rkje,jb_yjje,jb_sjje,a_name from jxc_poshb")), QStringLiteral("50|50|50|admin"));
    EXPECT_TRUE(ended);
    // The slip is printed through the same output hook as a receipt, so it lands in the same file.
    const QString slip = testing_support::pdfPages(t.pdf).join(u'\n');
    EXPECT_TRUE(slip.contains(QStringLiteral("交班小票"))) << slip.toStdString();
}

// The server's session ends while the payment waits in the middle of its posting: the cashier
// is told the sale was not paid, nothing of it is there, and the next press pays it whole.
TEST(TillPaymentWindow, AConnectionLostHalfWayThroughThePaymentSaysTheSaleIsUnpaidAndTheNextPressPaysIt)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "about the connection to the server";
    PayWindow t;
    t.scan(kSyringeBarcode);
    // Has to be asked on the till's own connection, as it names the server process whose session
    // is to be ended.
    const int pid = t.value(QStringLiteral("select pg_backend_pid()")).toInt();
    bool cut = false, firstAccepted = true, paid = false;
    QString told, unpaid;
    t.pay = [&](pos::TF_Posxs_Fk& d) {
        {
            // Made before the key press, because the press does not return until the payment has
            // succeeded or failed. It ends the session once that is found waiting for a lock. The
            // inner block removes it before the second press, which must run undisturbed.
            testing_support::CutWhenWaiting cutting(t.dm.installation().serverAddress(), pid, QStringLiteral("Lock"),
                                                    QStringLiteral("select * from jxc_kcsp where g_sn=?"), {kSyringe});
            QTest::keyClick(d.tenders[0], Qt::Key_F5);
            // Tells whether the session was really ended; without that the checks after it would
            // prove nothing.
            cut = cutting.cut();
        }
        told = t.messages.lastText();
        firstAccepted = d.result() == QDialog::Accepted;
        // Read before the second press, through the same data module that just lost its session,
        // so it also shows that the module works again.
        unpaid = t.row(QStringLiteral("select (select count(*) from jxc_posxsd),(select count(*) from jxc_lsxsd),"
                                      "(select count(*) from jxc_goodslist)"));
        QTest::keyClick(d.tenders[0], Qt::Key_F5);
        paid = d.result() == QDialog::Accepted;
    };
    QTest::keyClicks(t.w->tbh, QStringLiteral("="));
    EXPECT_TRUE(cut);
    EXPECT_EQ(told, QString::fromUtf16(pos::kPaymentLost));
    EXPECT_FALSE(firstAccepted);
    EXPECT_EQ(unpaid, QStringLiteral("0|0|0"));
    EXPECT_TRUE(paid);
    // One syringe, one ledger row: the failed first try left none behind to be doubled.
    EXPECT_EQ(t.value(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc='99'"), {kFirstSale}),
              QStringLiteral("1"));
}

// The commit of the payment loses its answer (the session ends while the server waits to send
// it): the server is asked what became of it, and the sale counts as paid, once.
TEST(TillPaymentWindow, APaymentWhoseCommitLostItsAnswerIsLookedUpNotPaidAgain)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "about the connection to the server";
    // A commit that waits for a standby that never answers has committed on the server: that
    // wait is where the answer is lost.
    testing_support::OwnCluster cluster({0, {}, QStringLiteral("-c synchronous_standby_names=nobody")});
    ASSERT_EQ(cluster.error(), u"");
    // Has to stand before the fixture, so that its database is made on this cluster.
    testing_support::OwnCluster::Use use(cluster);
    PayWindow t;
    t.scan(kSyringeBarcode);
    const int pid = t.value(QStringLiteral("select pg_backend_pid()")).toInt();
    bool cut = false, paid = false;
    t.pay = [&](pos::TF_Posxs_Fk& d) {
        // Applies to this session alone and is set only now, since any earlier commit in it would
        // wait for the missing standby too. The session opened after the cut starts without it.
        t.dm.execSql(QStringLiteral("set synchronous_commit=on"));
        // SyncRep is the name PostgreSQL gives to the wait for a synchronous standby. At that
        // point the commit is already on the server's own disk and only the answer is outstanding.
        testing_support::CutWhenWaiting cutting(t.dm.installation().serverAddress(), pid, QStringLiteral("SyncRep"));
        QTest::keyClick(d.tenders[0], Qt::Key_F5);
        cut = cutting.cut();
        // Accepted after a single press: the till found out by itself that the sale went through.
        paid = d.result() == QDialog::Accepted;
    };
    QTest::keyClicks(t.w->tbh, QStringLiteral("="));
    EXPECT_TRUE(cut);
    EXPECT_TRUE(paid) << t.messages.lastText().toStdString();
    EXPECT_EQ(t.row(QStringLiteral("select (select count(*) from jxc_posxsd),(select count(*) from jxc_lsxsd where ls_status=1),"
                                   "(select count(*) from jxc_goodslist where gl_fdmc='99')")),
              QStringLiteral("1|1|1"));
    // The till has moved on to the next number, just as after an undisturbed payment.
    EXPECT_EQ(t.w->gldjh->text(), QStringLiteral("XS22082810002"));
}
