// The voucher windows driven through their widgets: a collection with a write-off added,
// approved from the menu and printed; a sale settled in its dialog.

#include "finance/windows/settle_dialog.h"
#include "finance/windows/voucher_dialog.h"
#include "finance/windows/voucher_list_window.h"
#include "report/engine/output.h"
#include "tests/finance/fixture.h"
#include "tests/report/pdf_text.h"
#include "ui/data_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace finance_tests;

namespace {

// Looks a widget up by its object name, searching the whole tree below the window. An unknown name
// is recorded as a failure that prints the name, but the null pointer is still returned, so the
// name passed must match the window's.
template <class T>
T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Copies a report template into the test's own folder, where printing is to find it. QFile::copy
// returns false when the target exists, so a name can be shipped once per test. ASSERT_TRUE needs
// a function returning void.
void shipTemplate(Db& d, const char* name)
{
    QDir().mkpath(d.t.folder() + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(name),
                            d.t.folder() + QStringLiteral("report/") + QLatin1String(name)));
}

}  // namespace

TEST(VoucherWindow, CollectionWithWriteOffApprovedFromTheMenuAndPrinted)
{
    Db d;
    // The party owes 100 on one document; the 90 received and 10 written off below are chosen to
    // clear it exactly.
    d.owe(QStringLiteral("kh"), QStringLiteral("XS22080110001"), QStringLiteral("2022-08-01"), 100);
    shipTemplate(d, "ysyfskd.fr3");
    ui::ScriptedMessages messages;
    finance::VoucherListWindow w(d.dm(), d.state, finance::voucherKind(finance::VoucherType::Collection));
    const QString pdf = d.t.folder() + QStringLiteral("voucher.pdf");
    // Printing goes into a PDF file so that the text of the page can be read back. The path is
    // captured by value.
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    // Stands in for the user at the dialog: it checks what was filled in beforehand, types the
    // amounts and saves with F5. The cast to a reference throws if another dialog is opened.
    w.runDialog = [](QDialog& dialog) {
        auto& v = dynamic_cast<finance::VoucherDialog&>(dialog);
        EXPECT_EQ(v.windowTitle(), u"增加收款");
        EXPECT_EQ(v.gldjh->text(), u"SK22082810001");
        EXPECT_EQ(v.balance->text(), u"￥100.00");
        v.tgsj->setText(QStringLiteral("90"));
        v.tmlje->setText(QStringLiteral("10"));
        QTest::keyClick(&v, Qt::Key_F5);
        return v.result();
    };
    w.show();

    // Without a party the window refuses to add.
    child<QPushButton>(w, "btn_Add")->click();
    EXPECT_EQ(messages.lastText(), u"请选择客户！");

    // Typing the party's short code opens the panel, and F5 takes the proposed party, which puts
    // its full name in the edit and closes the panel.
    QTest::keyClicks(w.partyEdit(), QStringLiteral("PTKH"));
    ASSERT_TRUE(w.partyPanel()->isVisible());
    QTest::keyClick(w.partyEdit(), Qt::Key_F5);
    EXPECT_EQ(w.partyEdit()->text(), u"普通客户");
    EXPECT_FALSE(w.partyPanel()->isVisible());

    child<QPushButton>(w, "btn_Add")->click();
    ASSERT_EQ(w.rows().recordCount(), 1);
    EXPECT_EQ(w.page()->grid()->footerText(u"gl_djh"), u"记录数：1");
    // The footer adds up the write-off column, hence 10.00 and not the 90 received.
    EXPECT_EQ(w.page()->grid()->footerText(u"k_mlje"), u"10.00");

    // The menu takes its wording from the current row, so the row is chosen first and the menu
    // prepared after it. Both are repeated after the approval, because the same action then reads
    // as its reversal.
    w.rows().first();
    w.prepareMenu();
    EXPECT_EQ(w.checkAction()->text(), u"审核(&Z)");
    w.checkAction()->trigger();
    EXPECT_EQ(messages.shown.back().text, u"您确定要审核该收款信息吗！");
    // The debt falls by both parts, 100 - 90 - 10 = 0, while the cash row below holds 90: a
    // write-off settles debt but is no money.
    EXPECT_EQ(d.value(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {kParty}), u"0");
    EXPECT_EQ(d.value(QStringLiteral("select xj_je from jxc_xjyh where gl_djh='SK22082810001'")), u"90");
    w.rows().first();
    w.prepareMenu();
    EXPECT_EQ(w.checkAction()->text(), u"取消审核(&Z)");

    // An approved voucher stays as it is.
    child<QPushButton>(w, "btn_Modi")->click();
    EXPECT_EQ(messages.lastText(), u"该单据已审核，不能修改！");

    child<QPushButton>(w, "btn_ChaKan")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The amount in words is ninety, the money received without the write-off.
    for (const char* text : {"玖拾元整", "SK22082810001", "交款单位", "康宁医疗器械公司"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();
    EXPECT_FALSE(d.dm().query(u"Q_GoodsPrin").active());
}

TEST(VoucherWindow, ApproveAllReportsListedAndApproved)
{
    Db d;
    ui::ScriptedMessages messages;
    const auto& kind = finance::voucherKind(finance::VoucherType::Receivable);
    for (double amount : {10.0, 20.0, 30.0})
        finance::addVoucher(d.dm(), d.state, kind,
                            {.party = kParty, .date = QStringLiteral("2022-08-10"), .handler = kStaff, .account = {},
                             .note = {}, .amount = amount, .writeOff = 0});
    // The second voucher, over 20, is approved beforehand, so the run over the list meets one that
    // is already done.
    finance::approveVoucher(d.dm(), d.state, kind, QStringLiteral("YS22081010002"));
    finance::VoucherListWindow w(d.dm(), d.state, kind);
    w.show();
    ASSERT_EQ(w.rows().recordCount(), 3);
    child<QPushButton>(w, "btn_Check")->click();
    ASSERT_GE(messages.shown.size(), 2u);
    // The question comes last but one and the report last: three listed, two newly approved.
    EXPECT_EQ(messages.shown[messages.shown.size() - 2].text,
              u"您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！");
    EXPECT_EQ(messages.lastText(), u"审核完成，共 3 个单据，\r\n\r\n审核成功 2 个单据。");
    // 10 + 20 + 30 = 60. Had the run approved the second voucher again, this would be 80.
    EXPECT_EQ(d.value(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {kParty}), u"60");
}

TEST(SettleDialog, ProposesTheOpenAmountAndHandsItBack)
{
    Db d;
    ui::ScriptedMessages messages;
    // Of the 100 on the sale, 30 and 20 are already paid, which leaves the 50 the dialog proposes.
    // The 10 in ls_yhje is not deducted, or it would propose 40.
    d.dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, kh_sn, u_sn, ls_yfje, ls_sfje, ls_yhje, "
                                  "ls_hkje, ls_note, ls_kmmc, ls_status) values ('XS22082010001', '2022-08-20', ?, ?, "
                                  "100, 30, 10, 20, '', '建行帐号', 1)"),
                   {kParty, kStaff});
    const QString amount = finance::TF_Yskgl_Sk(d.dm(), d.state, QStringLiteral("XS22082010001"), nullptr,
                                                [](QDialog& dialog) {
                                                    auto& s = dynamic_cast<finance::DocumentSettleDialog&>(dialog);
                                                    EXPECT_EQ(s.tje->text(), u"50");
                                                    EXPECT_EQ(s.comYhzh->currentText(), u"建行帐号");
                                                    // A zero is refused with a message, and the dialog
                                                    // has to survive that, since the same one is used
                                                    // for the valid amount afterwards.
                                                    s.tje->setText(QStringLiteral("0"));
                                                    QTest::keyClick(&s, Qt::Key_F5);
                                                    EXPECT_TRUE(s.isVisible() || s.result() == 0);
                                                    s.tje->setText(QStringLiteral("50"));
                                                    QTest::keyClick(&s, Qt::Key_F5);
                                                    return s.result();
                                                });
    EXPECT_EQ(messages.shown.front().text, u"收款不能为0！");
    EXPECT_EQ(amount, u"50");
    // The 50 is added to the 20 already there, 20 + 50 = 70, and with the first 30 the sale is
    // paid in full.
    EXPECT_EQ(d.value(QStringLiteral("select ls_hkje from jxc_lsxsd")), u"70");
    // The account named on the sale is carried through the dialog into the voucher.
    EXPECT_EQ(d.value(QStringLiteral("select k_fkfs from jxc_ysyfk_dj")), u"建行帐号");
}
