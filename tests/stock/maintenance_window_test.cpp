// The maintenance windows as the operator uses them: the records window takes batches through
// its dialog and by double click and saves them; the query corrects a record through its
// dialog, deletes one and prints both views; the maintainer list adds, renames (into the
// records) and refuses to delete through its own dialog and questions.

#include "report/engine/output.h"
#include "ui/documents/batch_quantity_dialog.h"
#include "stock/windows/maintainer_windows.h"
#include "stock/windows/maintenance_window.h"
#include "stock/windows/maintenance_query.h"
#include "tests/report/pdf_text.h"
#include "tests/stock/fixture.h"
#include "ui/data_grid.h"
#include "ui/documents/inputs.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace stock_tests;

namespace {

// Runs `drive` on the modal dialog of type D once it is up; one left open is closed.
template <class D>
void whenShown(std::function<void(D&)> drive, bool* ran)
{
    // The dialog's exec() blocks the caller, so this must be called before the key or click that
    // opens it: the zero timer then fires inside the dialog's own event loop. The flag is held by
    // pointer and has to outlive that loop.
    QTimer::singleShot(0, [drive = std::move(drive), ran] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        // A failed assertion only leaves this lambda. The flag then stays false, which is why the
        // callers check it after the dialog has closed.
        ASSERT_NE(d, nullptr);
        *ran = true;
        drive(*d);
        // A dialog that refused its input is still open here, and without the reject exec() would
        // never return to the test.
        if (d->isVisible())
            d->reject();
    });
}

QString pdfText(const QString& pdf)
{
    return testing_support::pdfPages(pdf).join(QString());
}

// The name is the button's object name; findChild gives null when no button below the widget has
// it.
QPushButton* button(QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The single click first makes the row current, as the start of a real double click does. The
// position is in viewport coordinates, so the events go to the viewport and not to the grid.
void doubleClickRow(QTableView* grid, int row)
{
    const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
}

}  // namespace

TEST(MaintenanceWindows, TheRecordsWindowTakesBatchesAndSavesThem)
{
    Fixture f;
    for (const char* goods : {"G1", "G2", "G3"})
        f.dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,t_ph,t_mjph,t_yxq,t_sl,ck_sn) values (?,'P1','M1','2026-01',4,'100001')"),
                     {QString::fromLatin1(goods)});
    // Lets a double click take a batch at once with quantity 1, without the quantity dialog.
    f.state.dblClickAutoSelect = true;
    // Takes the place of the message boxes: it records each text in shown and answers from
    // answers. A question with no answer queued gets Yes, which the closing below relies on.
    ui::ScriptedMessages messages;
    stock::TF_Yhjl w(f.dm, f.state);
    w.show();
    ASSERT_EQ(w.cxGrid1->model()->rowCount(), 3);
    EXPECT_EQ(w.comCk->currentText(), QStringLiteral("主仓库"));

    // The first batch through "养护记录设置": a negative quantity is refused, 3 is taken.
    w.cxGrid1->setCurrentIndex(w.cxGrid1->model()->index(0, 0));
    bool ran = false;
    whenShown<ui::BatchQuantityDialog>(
        [&](ui::BatchQuantityDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("TF_Yhjl_Sele"));
            EXPECT_EQ(d.tsl->value(), 1);
            d.tsl->setValue(-1);
            // F5 confirms. The refused -1 leaves the dialog open, so the second attempt with 3 is
            // made in the same one.
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(messages.lastText(), QStringLiteral("数量不能为负数！"));
            d.tsl->setValue(3);
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    // F8 opens the dialog and comes back only after the callback above has run and the dialog is
    // closed.
    QTest::keyClick(&w, Qt::Key_F8);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(w.comCk->isEnabled()) << "one warehouse per save";
    doubleClickRow(w.cxGrid1, 1);
    ASSERT_EQ(w.scratchCount(), 2);

    // Saved with the panel filled: two records, the texts emptied, the warehouse free again.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("外观质量不能为空！"));
    w.twgzl->setText(QStringLiteral("完好"));
    w.twd->setText(QStringLiteral("-5℃"));
    w.tcsjg->setPlainText(QStringLiteral("合格"));
    QTest::keyClick(&w, Qt::Key_F5);
    // G1 carries the 3 typed in the dialog and G2 the 1 of the double click. The temperature typed
    // as -5℃ is stored with a full-width minus.
    EXPECT_EQ(f.value("select group_concat(g_sn||':'||yh_sl||':'||yh_wd, ' ') from (select * from jxc_yhjl order by id) s"),
              QStringLiteral("G1:3.0:－5℃ G2:1.0:－5℃"));
    EXPECT_EQ(w.scratchCount(), 0);
    EXPECT_TRUE(w.twgzl->text().isEmpty());
    EXPECT_TRUE(w.comCk->isEnabled());
    EXPECT_TRUE(w.isVisible());

    // Closing with a batch taken: Yes with a save refused keeps the window and the batch; No
    // discards the batch and closes.
    doubleClickRow(w.cxGrid1, 2);
    QTest::keyClick(&w, Qt::Key_Escape);
    // Two messages were shown, the question and then the refusal, so the question is the last but
    // one.
    EXPECT_EQ(messages.shown[messages.shown.size() - 2].text, QStringLiteral("当前养护记录还未保存，是否保存？"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.scratchCount(), 1);
    // Queued for the next question only.
    messages.answers = {ui::Button::No};
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(f.value("select count(*) from jxc_tempspxf"), QStringLiteral("0"));
}

TEST(MaintenanceWindows, TheQueryCorrectsDeletesAndPrintsRecords)
{
    Fixture f;
    // The report is read from the report folder under the fixture's own folder, so the template
    // must be there before anything is printed.
    QDir().mkpath(f.t.folder() + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/yhjl.fr3"), f.t.folder() + QStringLiteral("report/yhjl.fr3")));
    // Two records of quantity 2 whose maintainer is not in the maintainers' table.
    for (const char* date : {"2024-03-02", "2024-03-09"})
        f.dm.execSql(QStringLiteral("insert into jxc_yhjl (yh_rq,yh_sl,yh_wgzl,yh_wd,yh_csjg,g_sn,ck_sn,a_name,az_name,t_ph) "
                                    "values (?,2,'完好','20','合格','G1','100001','admin','离职的人','P1')"),
                     {QString::fromLatin1(date)});
    ui::ScriptedMessages messages;
    stock::TF_Yhcx w(f.dm, f.state);
    const QString pdf = f.t.folder() + QStringLiteral("yh.pdf");
    // Sends the print to a file instead of a printer. Both prints go to the same path, so the text
    // must be read after each one.
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    EXPECT_EQ(w.comCk->currentText(), QStringLiteral("主仓库"));
    EXPECT_EQ(w.comAzg->itemText(0), QStringLiteral("所有养护员"));
    // No dates are set here: the period the window opens with, printed below as 2024-03-01 to
    // 2024-03-15, has to cover both records.
    ASSERT_EQ(w.detail().recordCount(), 2);
    EXPECT_EQ(w.detailGrid->footerText(u"yh_rq"), QStringLiteral("记录数：2"));
    EXPECT_EQ(w.detailGrid->footerText(u"yh_sl"), QStringLiteral("4.00"));

    // The newest record, its maintainer since deleted: the appearance is required, the
    // maintainer stays.
    w.detail().first();
    bool ran = false;
    whenShown<stock::TF_Yhjl_Modi>(
        [&](stock::TF_Yhjl_Modi& d) {
            // The stored name is not among the choices, so nothing is selected. Saving like this
            // must keep 离职的人 and not put the first maintainer of the list in his place.
            EXPECT_EQ(d.comAzg->currentIndex(), -1);
            EXPECT_FALSE(d.comCk->isEnabled());
            EXPECT_EQ(d.comCk->currentText(), QStringLiteral("主仓库"));
            d.twgzl->clear();
            QTest::keyClick(&d, Qt::Key_F5);
            EXPECT_EQ(messages.lastText(), QStringLiteral("外观质量不能为空！"));
            d.twgzl->setText(QStringLiteral("包装破损"));
            d.tsl->setValue(3);
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    button(w, "btn_Modi")->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(f.value("select yh_wgzl||'|'||yh_sl||'|'||az_name from jxc_yhjl where yh_rq='2024-03-09'"),
              QStringLiteral("包装破损|3.0|离职的人"));
    // The list is read again after the correction and must still stand on the corrected record.
    EXPECT_EQ(w.detail().fieldByName(u"yh_wgzl").asString(), QStringLiteral("包装破损")) << "shown at once";

    button(w, "btn_Prin2")->click();
    const QString detail = pdfText(pdf);
    for (const char* s : {"医疗器械养护记录", "2024-03-01", "2024-03-15", "包装破损"})
        EXPECT_TRUE(detail.contains(QString::fromUtf8(s))) << s << detail.toStdString();
    // Changes to the summary, which is then also what the print button prints. Both records fall
    // into one row: 2 plus the corrected 3 gives 5.00.
    w.rHzb->click();
    ASSERT_EQ(w.summary().recordCount(), 1);
    EXPECT_EQ(w.summaryGrid->footerText(u"yhsl"), QStringLiteral("5.00"));
    button(w, "btn_Prin2")->click();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("医疗器械养护汇总表")));

    w.rMxb->click();
    w.detail().last();
    // The first click is answered No and must leave both records; the second finds no queued
    // answer and so gets Yes.
    messages.answers = {ui::Button::No};
    button(w, "btn_Dele")->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除当前选中的养护记录吗！"));
    EXPECT_EQ(w.detail().recordCount(), 2);
    button(w, "btn_Dele")->click();   // Yes
    EXPECT_EQ(w.detail().recordCount(), 1);
    EXPECT_EQ(f.value("select yh_rq from jxc_yhjl"), QStringLiteral("2024-03-09"));
    w.reject();
}

TEST(MaintenanceWindows, TheMaintainerListAddsRenamesAndRefuses)
{
    Fixture f;
    // The service record exists before its maintainer does; he is put into the list further down,
    // so that the rename has a record to follow.
    f.dm.execSql(QStringLiteral("insert into jxc_fwjl (fw_rq,g_sn,kh_sn,az_name) values ('2024-03-01','G1','100001','张三')"));
    ui::ScriptedMessages messages;
    stock::TF_Azg w(f.dm, f.state);
    w.show();
    ASSERT_EQ(w.list().recordCount(), 1);
    // Makes a callback that fills the dialog and confirms it. It runs only after fill has
    // returned, so name and telephone are captured by value.
    const auto fill = [&](const char* name, const char* tele) {
        return [name, tele](stock::TF_Azg_Sele& d) {
            d.tname->setText(QString::fromUtf8(name));
            d.ttele->setText(QString::fromUtf8(tele));
            QTest::keyClick(&d, Qt::Key_F5);
        };
    };
    bool ran = false;
    // The name is taken, so the dialog stays open after F5 and whenShown closes it; the list keeps
    // its single row.
    whenShown<stock::TF_Azg_Sele>(fill("默认维护员", ""), &ran);
    button(w, "btn_Add")->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(messages.lastText(), QStringLiteral("维护员姓名不能重复！"));
    whenShown<stock::TF_Azg_Sele>(fill("李四", "0571-1"), &ran);
    button(w, "btn_Add")->click();
    ASSERT_EQ(w.list().recordCount(), 2);
    EXPECT_EQ(w.page->grid()->footerText(u"az_sn"), QStringLiteral("记录数：2"));

    // The one in the service record gets a new name through "修改", which the record follows.
    f.dm.execSql(QStringLiteral("update jxc_azg set az_name='张三' where az_name='李四'"));
    w.btnSearch2Click();
    w.list().last();
    whenShown<stock::TF_Azg_Sele>(
        [](stock::TF_Azg_Sele& d) {
            EXPECT_EQ(d.tname->text(), QStringLiteral("张三"));
            EXPECT_EQ(d.ttele->text(), QStringLiteral("0571-1"));
            d.tname->setText(QStringLiteral("张大三"));
            QTest::keyClick(&d, Qt::Key_F5);
        },
        &ran);
    button(w, "btn_Modi")->click();
    // Only the maintainer was edited; the service record got the new name through the rename.
    EXPECT_EQ(f.value("select az_name from jxc_fwjl"), QStringLiteral("张大三"));

    // Typed key by key, so that the edit's own filter sees each character: of z'%d only zd is
    // left. That is the start of ZDS, the initials of 张大三, so the search finds him alone.
    QTest::keyClicks(w.page->searchEdit(), QStringLiteral("z'%d"));
    EXPECT_EQ(w.page->searchEdit()->text(), QStringLiteral("zd")) << "the refused characters are dropped";
    QTest::keyClick(&w, Qt::Key_F2);
    ASSERT_EQ(w.list().recordCount(), 1);
    button(w, "btn_Dele")->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("该维护员已发生过业务，不能删除！"));
    // The key must be cleared and the search repeated, or the built-in maintainer would not be in
    // the list to be chosen.
    w.page->searchEdit()->clear();
    w.btnSearch2Click();
    w.list().first();
    button(w, "btn_Dele")->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("系统内置维护员，不能删除！"));
    // Both deletes were refused, so both maintainers are still there.
    EXPECT_EQ(f.value("select count(*) from jxc_azg"), QStringLiteral("2"));

    const QString pdf = f.t.folder() + QStringLiteral("azg.pdf");
    w.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    button(w, "btn_Prin")->click();
    const QString printed = pdfText(pdf);
    // The printed list says 安装工 where the window's messages say 维护员, so the expected titles differ
    // from the texts checked above.
    for (const char* s : {"安装工信息", "安装工姓名", "张大三", "0571-1"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(s))) << s << printed.toStdString();
    w.reject();
}
