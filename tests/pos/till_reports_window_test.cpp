// The back office's till reports driven through their widgets: the journal opens on this
// month, filters by cashier, exports and prints; the takings switch to the summary; the cash
// records take an office entry through its questions.

#include "db/workbook.h"
#include "pos/windows/till_reports_window.h"
#include "report/engine/output.h"
#include "tests/pos/fixture.h"
#include "tests/report/pdf_text.h"
#include "ui/data_grid.h"
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace pos;
using namespace pos_tests;

namespace {

// A back office with three till documents from two cashiers, dated on three different days so that
// a newest-first list has one possible order. The expected totals come from them: 30 - 12 = 18 for
// admin, 7 for the second cashier, 25 together.
struct OfficeReports : TillFixture {
    // The initialiser may use t because the base fixture is built first. The journal test prints
    // to this path and reads the PDF back from it.
    QString pdf = t.folder() + QStringLiteral("report.pdf");

    OfficeReports()
    {
        // Both price rights are granted before a window is built; the journal test withdraws the
        // sale price later to see the column go.
        state.canSeeSalePrice = true;
        state.canSeeCostPrice = true;
        dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos,a_jyt) values ('100002','张三','100002','',1,0)"));
        const struct {
            const char* number;
            const char* when;
            const char* cashier;
            double due;
        } docs[] = {{"XS22082810001", "2022-08-20 09:00:00", "admin", 30},
                    {"XT22082810001", "2022-08-21 10:00:00", "admin", -12},
                    {"XS22082810002", "2022-08-22 11:00:00", "张三", 7}};
        for (const auto& d : docs) {
            dm.execSql(QStringLiteral("insert into jxc_posxsd (gl_djh,pos_xsrq,a_name,u_sn,ck_sn,kh_sn,pos_yfje,pos_sfje,pos_xj,"
                                      "pos_note) values (?,?,?,'100001',?,'100001',?,?,?,'')"),
                       {QString::fromLatin1(d.number), QString::fromLatin1(d.when), QString::fromUtf8(d.cashier), kStore, d.due, d.due,
                        d.due});
            // The line total is the document's amount, not price times quantity: the third
            // document has 12 x 1 but a total of 7. A report expected to show 7, -12 or 30 must
            // therefore read pos_zje.
            dm.execSql(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_zcb,a_name,dw_name,t_zp) "
                                      "values (?,?,12,1,?,6,?,'支','')"),
                       {QString::fromLatin1(d.number), kSyringe, d.due, QString::fromUtf8(d.cashier)});
        }
        // The folder has to exist first, since QFile::copy does not create directories.
        QDir().mkpath(t.folder() + QStringLiteral("report"));
        for (const char* name : {"poslsz.fr3", "posmxb.fr3", "possytj1.fr3", "poscrk.fr3"})
            QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QString::fromLatin1(name),
                        t.folder() + QStringLiteral("report/") + QString::fromLatin1(name));
    }
    // Reads the rows the window itself left in the named dataset instead of running a query of its
    // own, so a window that failed to refresh is noticed. A dataset that is not open gives an
    // empty list.
    QStringList column(const QString& dataset, const char* field)
    {
        db::Dataset& rows = dm.query(dataset);
        QStringList out;
        for (int r = 0; rows.active() && r < rows.recordCount(); ++r)
            out << rows.text(r, rows.fieldIndex(QString::fromLatin1(field)));
        return out;
    }
    // Sends a window's print job to the PDF file. The stored lambda keeps a pointer to the
    // fixture, so the fixture must outlive the window; the journal test gets this by declaring it
    // first.
    template <class W>
    void printTo(W& w)
    {
        w.ctx.printOutput = [this](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    }
};

// Looks a widget up by object name and type anywhere below the parent. A wrong name is reported as
// a failure that prints the name.
template <class T>
T* child(QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

}  // namespace

TEST(TillReportWindows, TheJournalOpensFiltersExportsAndPrints)
{
    OfficeReports r;
    ui::ScriptedFileTypes messages;
    TF_Posxs_Lsz w(r.dm, r.state);
    r.printTo(w);
    w.show();
    // Ordered by sale time, newest first: the 22nd, 21st and 20th. Sorting by number would put the
    // return, XT, at one end instead of in the middle.
    EXPECT_EQ(r.column(QStringLiteral("Q_Poslsz"), "gl_djh"),
              (QStringList{QStringLiteral("XS22082810002"), QStringLiteral("XT22082810001"), QStringLiteral("XS22082810001")}));
    EXPECT_EQ(w.comAdmin->itemText(0), u"所有收银员");
    w.comAdmin->setCurrentText(QStringLiteral("张三"));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(r.column(QStringLiteral("Q_Poslsz"), "gl_djh"), (QStringList{QStringLiteral("XS22082810002")}));

    const QString xls = r.t.folder() + QStringLiteral("journal.xls");
    // The scripted save dialog answers from these lists, so they are filled before the click that
    // asks.
    messages.files = {xls};
    messages.types = {QStringLiteral("(*.xls)")};
    child<QPushButton>(w, "btn_Export")->click();
    const std::vector<db::Sheet> sheets = db::readWorkbook(xls);
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(sheets[0].rows.at(1).at(1), u"XS22082810002");

    child<QPushButton>(w, "btn_Prin")->click();
    const QStringList pages = testing_support::pdfPages(r.pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(u"POS销售流水账"));
    EXPECT_TRUE(pages[0].contains(u"XS22082810002"));

    // The lines page searches as it is shown; without the sale price it hides prices and does
    // not print.
    w.cxPage->setCurrentIndex(1);
    EXPECT_EQ(r.column(QStringLiteral("Q_Poslsz2"), "pos_zje"),
              (QStringList{QStringLiteral("7"), QStringLiteral("-12"), QStringLiteral("30")}));
    // The changed right takes effect when the window is shown again, so it is withdrawn between
    // hide and show.
    w.hide();
    r.state.canSeeSalePrice = false;
    w.show();
    EXPECT_FALSE(w.btnPrin2->isEnabled());
    EXPECT_FALSE(w.linesTab->gridOf(tillJournalLines())->isColumnVisible(u"pos_zje"));
}

TEST(TillReportWindows, TakingsSwitchToTheSummaryWithTheCashiersDocuments)
{
    OfficeReports r;
    ui::ScriptedMessages messages;
    TF_Posxs_Sytj w(r.dm, r.state);
    w.show();
    EXPECT_EQ(r.column(QStringLiteral("Q_Nzjs"), "lr").size(), 3);
    w.rbSummary->click();
    EXPECT_EQ(r.column(QStringLiteral("Q_Possytj"), "a_name"), (QStringList{QStringLiteral("admin"), QStringLiteral("张三")}));
    // The sum for admin nets the return: 30 - 12 = 18.
    EXPECT_EQ(r.column(QStringLiteral("Q_Possytj"), "sfje"), (QStringList{QStringLiteral("18"), QStringLiteral("7")}));
    // The first summary row is current after the switch, so the label and the document list belong
    // to admin.
    EXPECT_EQ(w.cashierLabel->text(), u"收银员收银明细：admin");
    EXPECT_EQ(r.column(QStringLiteral("Q_Possytj1"), "gl_djh"),
              (QStringList{QStringLiteral("XT22082810001"), QStringLiteral("XS22082810001")}));
    // Moving the cursor is enough to reload the documents; no button is pressed.
    r.dm.query(u"Q_Possytj").last();
    EXPECT_EQ(r.column(QStringLiteral("Q_Possytj1"), "gl_djh"), (QStringList{QStringLiteral("XS22082810002")}));
}

TEST(TillReportWindows, AnOfficeEntryAsksRefusesZeroAndIsListed)
{
    OfficeReports r;
    ui::ScriptedMessages messages;
    TF_Posxs_Crk w(r.dm, r.state);
    int entries = 0;
    // Takes the place of the modal run: it plays the user's keys on the dialog and hands the
    // dialog's own result back to the window. It runs twice, and entries tells the paying-out run
    // (1) from the paying-in run (2).
    w.ctx.runDialog = [&](QDialog& d) {
        auto& entry = dynamic_cast<TF_Posxs_Crk_Add&>(d);
        entry.show();
        ++entries;
        EXPECT_EQ(entry.windowTitle(), entries == 1 ? u"出款" : u"入款");
        QTest::keyClick(&entry, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QStringLiteral("金额不能为0，请重新输入！"));
        // A negative amount is accepted for money in; zero is what gets refused.
        entry.tje->setValue(entries == 1 ? 20 : -5);
        entry.comAdmin->setCurrentText(QStringLiteral("张三"));
        // No saves nothing and keeps the values, so the next F5 can ask again without retyping.
        messages.answers = {ui::Button::No};
        QTest::keyClick(&entry, Qt::Key_F5);
        EXPECT_TRUE(entry.saved.isEmpty());
        messages.answers = {ui::Button::Yes};
        QTest::keyClick(&entry, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), entries == 1 ? QStringLiteral("您确认生成出款单 CK22082810001 吗？")
                                                    : QStringLiteral("您确认生成入款单吗 RK22082810001？"));
        entry.hide();
        return entry.result();
    };
    w.show();
    child<QPushButton>(w, "btn_Ck")->click();
    child<QPushButton>(w, "btn_Rk")->click();
    EXPECT_EQ(r.column(QStringLiteral("Q_Poscrk"), "gl_djh"),
              (QStringList{QStringLiteral("RK22082810001"), QStringLiteral("CK22082810001")}));
    EXPECT_EQ(r.column(QStringLiteral("Q_Poscrk"), "a_name"), (QStringList{QStringLiteral("张三"), QStringLiteral("张三")}));
    // rkje carries the amount of the RK entry alone; the CK entry of 20 shows 0 there.
    EXPECT_EQ(r.column(QStringLiteral("Q_Poscrk"), "rkje"), (QStringList{QStringLiteral("-5"), QStringLiteral("0")}));
    EXPECT_EQ(r.value(QStringLiteral("select crk_rq from jxc_crk where gl_djh='RK22082810001'")), QStringLiteral("2022-08-28"));
}

TEST(TillReportWindows, GoodsSalesOpenTheirDetailForOneCashier)
{
    OfficeReports r;
    ui::ScriptedMessages messages;
    TF_Posxs_Tj w(r.dm, r.state);
    QStringList detail;
    w.ctx.runDialog = [&](QDialog& d) {
        auto& lines = dynamic_cast<TF_Posxs_Tjmx&>(d);
        lines.show();
        EXPECT_EQ(lines.goodsName->text(), u"注射器");
        // The rows are joined into one string per search, so detail ends up with two entries: the
        // unfiltered list first, then the chosen cashier's.
        detail << r.column(QStringLiteral("Q_Postjmx"), "gl_djh").join(u',');
        lines.comAdmin->setCurrentText(QStringLiteral("张三"));
        QTest::keyClick(&lines, Qt::Key_F2);
        detail << r.column(QStringLiteral("Q_Postjmx"), "gl_djh").join(u',');
        lines.hide();
        return int(QDialog::Rejected);
    };
    w.show();
    // One row, as the three documents sell the same goods: 30 - 12 + 7 = 25.
    EXPECT_EQ(r.column(QStringLiteral("Q_Postj"), "zje"), (QStringList{QStringLiteral("25")}));
    child<QPushButton>(w, "btn_Mx")->click();
    EXPECT_EQ(detail, (QStringList{QStringLiteral("XS22082810002,XT22082810001,XS22082810001"), QStringLiteral("XS22082810002")}));
}

TEST(TillReportWindows, MemberSalesFilterByKindAndShowTheLinesOfTheDocument)
{
    OfficeReports r;
    ui::ScriptedMessages messages;
    r.dm.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn) values ('000001','0001','王五',1,'100002')"));
    // Gives both of admin's documents a member. The third stays without one and must not appear in
    // the member report.
    r.dm.execSql(QStringLiteral("update jxc_posxsd set hy_sn='000001' where a_name='admin'"));
    TF_Posxs_Hy w(r.dm, r.state);
    w.show();
    EXPECT_EQ(w.comLb->itemText(0), u"所有级别");
    EXPECT_EQ(r.column(QStringLiteral("Q_Hyxftj"), "gl_djh"),
              (QStringList{QStringLiteral("XT22082810001"), QStringLiteral("XS22082810001")}));
    // The label and the lines follow the current row. That is the newer document, the return,
    // until the filter removes it.
    EXPECT_EQ(w.documentLabel->text(), u"XT22082810001 销售退货单");
    EXPECT_EQ(r.column(QStringLiteral("Q_Hyxftj1"), "pos_zje"), (QStringList{QStringLiteral("-12")}));
    auto* filter = child<QPushButton>(w, "btn_Filter");
    filter->menu()->actions().at(1)->trigger();
    EXPECT_EQ(w.kind, u"XS");
    EXPECT_EQ(r.column(QStringLiteral("Q_Hyxftj"), "gl_djh"), (QStringList{QStringLiteral("XS22082810001")}));
    EXPECT_EQ(w.documentLabel->text(), u"XS22082810001 商品销售单");
}
