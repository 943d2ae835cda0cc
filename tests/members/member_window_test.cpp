/*
 * Exercises the member window across its four pages: search, function keys, deletion, blocking,
 * export, printing, saved grid layouts and footers. Most tests share a fixture that stores three
 * members, a till purchase and a card movement before the window is built, and the expected lists
 * follow from those rows and from 2022-08-28 as the current day. The footer test starts from the
 * plain fixture so that its sums contain its own amounts alone. Results are read from grid
 * datasets, tables and written files.
 */
#include "members/windows/member_window.h"
#include "tests/members/member_fixture.h"
#include "tests/report/pdf_text.h"
#include "tests/support/xlsx_check.h"

#include "report/engine/output.h"

#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using members_test::MemberFixture;

namespace {

// Stores the rows the tests rely on. 100004 has a till purchase and so cannot be deleted; 100002
// has just a movement, which does not prevent it. The birthday on 30 August lies two days ahead of
// the fixture's day, and the 138 in one card number and one mobile number serves the search.
struct MemberWindow : MemberFixture {
    MemberWindow()
    {
        addMember(QStringLiteral("100002"), QStringLiteral("A138"), QStringLiteral("甲"), {{"hy_sr", QStringLiteral("1990-08-30")}});
        addMember(QStringLiteral("100003"), QStringLiteral("B2"), QStringLiteral("乙"), {{"hy_mobile", QStringLiteral("13800001111")}});
        addMember(QStringLiteral("100004"), QStringLiteral("C3"), QStringLiteral("丙"));
        dm().execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje) values ('XS1','100004','2022-08-28 09:00:00',10)"));
        dm().execSql(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje) values ('XF1','100002','2022-08-02 09:00:00',100,10)"));
    }
    // Reads the dataset behind the grid, so the order is that of the query and does not depend on
    // how columns were dragged. No rows give an empty string.
    QString shown(ui::ListPage* page, const char* field)
    {
        db::Dataset& ds = *page->grid()->dataset();
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(QString::fromLatin1(field)));
        return out.join(u'|');
    }
    void key(QWidget& w, Qt::Key k) { QTest::keyClick(&w, k); }
};

}  // namespace

TEST(MemberWindowTest, PagesQueriesAndKeys)
{
    MemberWindow f;
    // The window runs its member query while it is constructed, so the fixture must already hold
    // the rows.
    members::TF_Hygl w(f.dm(), f.state);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("会员管理"));
    EXPECT_EQ(f.shown(w.members, "hy_sn"), QStringLiteral("100004|100003|100002")) << "the opening query, newest first";
    EXPECT_EQ(w.members->grid()->footerText(u"hy_bh"), QStringLiteral("记录数：3"));
    EXPECT_EQ(w.comHyfl->itemText(0), QStringLiteral("所有等级"));
    EXPECT_TRUE(w.members->findChild<QPushButton*>(QStringLiteral("btnImport"))->isEnabled());

    w.members->searchEdit()->setText(QStringLiteral("138"));
    f.key(w, Qt::Key_F2);
    // 138 is found in the card number of 100002 and the mobile number of 100003; 100004 has
    // neither.
    EXPECT_EQ(f.shown(w.members, "hy_sn"), QStringLiteral("100003|100002"));

    w.cxPage->setCurrentIndex(1);
    EXPECT_EQ(f.shown(w.purchases, "gl_djh"), QStringLiteral("XS1")) << "today's purchases on showing the page";
    w.cxPage->setCurrentIndex(2);
    // The amount of 100 and the bonus of 10 are shown as one sum.
    EXPECT_EQ(f.shown(w.movements, "sjje"), QStringLiteral("110"));
    // The sale is added while the movement page is showing, so the purchase list can only gain it
    // if F3 queries again. Its time of 23:30 also checks that the last day counts to its end.
    f.dm().execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq) values ('XS2','100002','2022-08-28 23:30:00')"));
    f.key(w, Qt::Key_F3);
    EXPECT_EQ(f.shown(w.purchases, "gl_djh"), QStringLiteral("XS2|XS1")) << "F3 runs the purchase query from page 3";

    // Showing the birthday page with 0 days puts the number back to 10, which reaches 30 August.
    w.tts->setValue(0);
    w.cxPage->setCurrentIndex(3);
    EXPECT_EQ(w.tts->value(), 10);
    EXPECT_EQ(f.shown(w.birthdays, "hy_sn"), QStringLiteral("100002"));
}

TEST(MemberWindowTest, DeleteStatusAndExport)
{
    MemberWindow f;
    ui::ScriptedMessages messages;
    members::TF_Hygl w(f.dm(), f.state);
    auto* dele = w.members->findChild<QPushButton*>(QStringLiteral("btn_Dele"));

    w.members->grid()->dataset()->moveTo(0);   // 100004 has a till purchase
    QTest::mouseClick(dele, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("该会员已发生过业务，不能删除！"));
    // Three seeded members and the built-in card, which the list leaves out.
    EXPECT_EQ(f.count(QStringLiteral("jxc_hyxx")), 4);

    w.members->grid()->dataset()->moveTo(2);   // 100002
    // Answering No keeps both the row and the position in the list, so the next click asks about
    // 100002 again without another moveTo.
    messages.answers = {ui::Button::No};
    QTest::mouseClick(dele, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除该会员信息吗！"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_hyxx")), 4);
    messages.answers = {ui::Button::Yes};
    QTest::mouseClick(dele, Qt::LeftButton);
    EXPECT_EQ(f.shown(w.members, "hy_sn"), QStringLiteral("100004|100003"));
    // The only movement belonged to 100002 and went with it.
    EXPECT_EQ(f.count(QStringLiteral("jxc_hyxf")), 0);

    // With 100002 gone, row 1 is 100003, the member that is blocked here and found by the status
    // filter below.
    w.members->grid()->dataset()->moveTo(1);
    w.flipStatus();
    EXPECT_EQ(f.value(QStringLiteral("select hy_status from jxc_hyxx where hy_sn='100003'")), QStringLiteral("False"));
    // Index 2 of the status box lists the blocked members, which leaves one row.
    w.comStatus->setCurrentIndex(2);
    w.btnSearch2Click();
    EXPECT_EQ(f.shown(w.members, "status"), QStringLiteral("不可用"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("members.xlsx"));
    // The target file is scripted before the click because the export asks for it straight away.
    messages.files = {path};
    QTest::mouseClick(w.members->findChild<QPushButton*>(QStringLiteral("btnExport")), Qt::LeftButton);
    const auto content = testing_support::readXlsx(path);
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    // A heading and one member: the export follows the filtered list, not the table, where 100004
    // is still stored.
    ASSERT_EQ(content.rows.size(), 2);
    EXPECT_EQ(content.rows[0].mid(0, 3), (QStringList{QStringLiteral("会员编号"), QStringLiteral("会员姓名"), QStringLiteral("会员状态")}));
    EXPECT_EQ(content.rows[1].mid(0, 3), (QStringList{QStringLiteral("B2"), QStringLiteral("乙"), QStringLiteral("不可用")}));
}

TEST(MemberWindowTest, PrintsListsAndTheReceiptOfAMovement)
{
    MemberWindow f;
    ui::ScriptedMessages messages;
    members::TF_Hygl w(f.dm(), f.state);
    const QString pdf = f.t.folder() + QStringLiteral("out.pdf");
    // Each print job asks this hook for its output, so a PDF takes the place of a printer. All
    // jobs write the same path, which is why the file is removed between them.
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };

    // Without its template nothing prints and the window says which file is missing.
    w.printPage(0);
    EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral("report/hyxx.fr3"))) << messages.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // The templates are put in place only now, since the check above needs the folder without
    // them.
    QDir().mkpath(f.t.folder() + QStringLiteral("report"));
    for (const char* name : {"hyxx.fr3", "hyxfb.fr3", "hyxf.fr3", "hysr.fr3"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(name),
                                f.t.folder() + QStringLiteral("report/") + QLatin1String(name)));
    // Answers the text of the first page and deletes the file, so a job that prints nothing cannot
    // pass on the output of the one before. For the same reason the text is kept in a variable
    // where it is checked more than once.
    auto page = [&pdf] {
        const QStringList pages = testing_support::pdfPages(pdf);
        QFile::remove(pdf);
        return pages.isEmpty() ? QString() : pages.front();
    };

    QTest::mouseClick(w.members->findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
    const QString list = page();
    EXPECT_TRUE(list.contains(QStringLiteral("会员信息表")));
    EXPECT_TRUE(list.contains(QStringLiteral("A138")) && list.contains(QStringLiteral("C3")));

    w.cxPage->setCurrentIndex(2);
    // The range is set before the query runs, and the printed heading must repeat both dates.
    w.movements->dateRange()->setRange(QDate(2022, 8, 1), QDate(2022, 8, 31));
    w.btnSearch4Click();
    QTest::mouseClick(w.movements->findChild<QPushButton*>(QStringLiteral("btnPrint3")), Qt::LeftButton);
    const QString movements = page();
    EXPECT_TRUE(movements.contains(QStringLiteral("2022-08-01至2022-08-31"))) << movements.toStdString();
    EXPECT_TRUE(movements.contains(QStringLiteral("110.00")));

    // This button prints the receipt of the current movement, here XF1 of card A138.
    QTest::mouseClick(w.movements->findChild<QPushButton*>(QStringLiteral("btnView")), Qt::LeftButton);
    const QString receipt = page();
    EXPECT_TRUE(receipt.contains(QStringLiteral("XF1")) && receipt.contains(QStringLiteral("A138"))) << receipt.toStdString();
    // The dataset opened for the receipt has to be closed again after printing.
    EXPECT_FALSE(f.dm().query(u"Q_GoodsPrin").active());

    w.cxPage->setCurrentIndex(3);
    QTest::mouseClick(w.birthdays->findChild<QPushButton*>(QStringLiteral("btnPrint4")), Qt::LeftButton);
    // The 10 in the heading is the number of days on the birthday page, which was not changed
    // here.
    EXPECT_TRUE(page().contains(QStringLiteral("还有10要过生日的会员名单")));
}

TEST(MemberWindowTest, KeepsTheLayoutOfItsGrids)
{
    MemberWindow f;
    ui::ScriptedMessages messages;
    int hints = 0;
    {
        members::TF_Hygl w(f.dm(), f.state);
        // Stands in for the hint dialog. Setting the state to 1 is what confirming it amounts to,
        // and this makes the next click on the menu item save instead of start.
        w.showLayoutHint = [&](QWidget*) {
            ++hints;
            f.state.gridLayoutEditing = QStringLiteral("1");   // the hint confirmed
        };
        // The same item has two meanings: the first click shows the hint and starts editing, the
        // second saves the layout and clears the state.
        w.layoutItemClick(0);
        EXPECT_EQ(hints, 1);
        // The text of the item is renewed when the menu is about to show, so the signal is sent by
        // hand as no menu is opened.
        Q_EMIT w.popup->aboutToShow();
        EXPECT_EQ(w.layoutItem->text(), QStringLiteral("保存当前列表布局(&B)"));
        // Moves the first column to the third place, so logical column 0 must report visual index
        // 2 after the layout is restored.
        w.members->grid()->view()->horizontalHeader()->moveSection(0, 2);
        w.layoutItemClick(0);
        EXPECT_EQ(messages.lastText(), QStringLiteral("布局调整成功！"));
        EXPECT_EQ(f.state.gridLayoutEditing, QString());
        EXPECT_TRUE(QFile::exists(f.t.folder() + QStringLiteral("Layout/hygl.ini")));
    }
    // The first window is gone by now, so the order can only come from the saved file.
    members::TF_Hygl again(f.dm(), f.state);
    EXPECT_EQ(again.members->grid()->view()->horizontalHeader()->visualIndex(0), 2) << "restored on opening";
    EXPECT_EQ(again.purchases->grid()->view()->horizontalHeader()->visualIndex(0), 0) << "each grid has its own file";
}

// The footers: the member list's count, and the spend and stored value summed over the members
// listed, following each query; the purchases and the top-ups sum their amounts.
TEST(MemberWindowTest, FootersSumTheListed)
{
    MemberFixture f;
    f.addMember(QStringLiteral("100002"), QStringLiteral("A1"), QStringLiteral("甲"), {{"hy_zje", 100.0}, {"hy_zhje", 80.5}});
    f.addMember(QStringLiteral("100003"), QStringLiteral("B2"), QStringLiteral("乙"), {{"hy_zje", 20.25}, {"hy_zhje", 10.0}});
    members::TF_Hygl w(f.dm(), f.state);
    ui::DataGrid* grid = w.members->grid();
    EXPECT_EQ(grid->footerText(u"hy_bh"), QStringLiteral("记录数：2"));
    // 100 and 20.25 make 120.25, and 80.5 and 10 make 90.50; sums are shown with two decimals.
    EXPECT_EQ(grid->footerText(u"hy_zje"), QStringLiteral("120.25"));
    EXPECT_EQ(grid->footerText(u"hy_zhje"), QStringLiteral("90.50"));

    // With only B2 listed, the footers must fall to that member's own amounts instead of keeping
    // the earlier totals.
    w.members->searchEdit()->setText(QStringLiteral("B2"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(grid->footerText(u"hy_bh"), QStringLiteral("记录数：1"));
    EXPECT_EQ(grid->footerText(u"hy_zje"), QStringLiteral("20.25"));
    EXPECT_EQ(grid->footerText(u"hy_zhje"), QStringLiteral("10.00"));

    f.dm().execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_yfje,pos_sfje,pos_xj) values "
                                  "('XS1','100002','2022-08-28 09:00:00',10,10,4),('XS2','100003','2022-08-28 10:00:00',5.5,5.5,5.5)"));
    f.dm().execSql(QStringLiteral("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_yhje,xf_xj) values "
                                  "('XF1','100002','2022-08-02 09:00:00',100,10,100),('XF2','100003','2022-08-03 09:00:00',50,0,50)"));
    // Showing the page runs its query, so the sales are stored before this. 10 and 5.5 make 15.50,
    // while pos_xj adds 4 and 5.5 to 9.50.
    w.cxPage->setCurrentIndex(1);
    ui::DataGrid* purchases = w.purchases->grid();
    EXPECT_EQ(purchases->footerText(u"xsrq"), QStringLiteral("记录数：2"));
    EXPECT_EQ(purchases->footerText(u"yfje"), QStringLiteral("15.50"));
    EXPECT_EQ(purchases->footerText(u"pos_xj"), QStringLiteral("9.50"));
    w.cxPage->setCurrentIndex(2);
    ui::DataGrid* movements = w.movements->grid();
    EXPECT_EQ(movements->footerText(u"xf_rq"), QStringLiteral("记录数：2"));
    EXPECT_EQ(movements->footerText(u"xf_je"), QStringLiteral("150.00"));
    // Each movement counts with its bonus: 110 for XF1 and 50 for XF2.
    EXPECT_EQ(movements->footerText(u"sjje"), QStringLiteral("160.00"));
}
