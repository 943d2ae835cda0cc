// The transfer window offscreen: the two warehouse boxes, a scanned box barcode, the save's
// same-warehouse refusal, the save, the approval from the pending page, the query page's
// cancellation outside the document view, a line through the picker and line dialog, and the
// workbook import.

#include "common/sheet_writer.h"
#include "stock/opening_stock.h"
#include "stock/windows/transfer_import.h"
#include "stock/windows/transfer_query_page.h"
#include "stock/windows/transfer_window.h"
#include "tests/stock/fixture.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_dialog.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;
using ui::Button;

TEST(TransferWindow, ScanSaveApproveAndPick)
{
    // The fixture's data and the goods, units and lines added here run through the whole test, so
    // each block below starts from the stock and documents the block before it left behind.
    stock_tests::Fixture f;
    // The later figures rest on this batch: 30 pieces in the main warehouse at 2.5. The box sent
    // to the branch takes 12 of them, and the remaining 18 are the limit the line dialog is tested
    // against.
    OpeningBatch e;
    e.product = QStringLiteral("G1");
    e.warehouse = kMain;
    e.quantity = 30;
    e.price = 2.5;
    e.batch = QStringLiteral("A");
    ASSERT_EQ(addOpeningBatch(f.dm, f.state, e), QString());
    // The goods' own barcode becomes G1-TM, different from the unit's G1-BOX, so the scan below
    // has to find the unit row and not the goods row.
    f.dm.execSql(QStringLiteral("update jxc_goods set g_sptm=g_sn||'-TM', g_sj=4"));
    // One 盒 holds 12 pieces (g_zhxs), which is how one scanned box becomes a db_zsl of 12.
    f.dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn, dw_name, g_sptm, g_zhxs, g_jj, g_sj) values "
                                "('G1', '盒', 'G1-BOX', 12, 20, 40)"));
    f.state.multiUnitEnabled = true;
    f.state.allowNegativeStock = false;
    // The messages are scripted: answers are laid down before a step that asks, and lastText()
    // gives the text shown last.
    ui::ScriptedMessages messages;
    TF_Kcdb w(f.dm, f.state);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("库存调拨"));
    EXPECT_EQ(w.warehouseCode(), kMain);
    ASSERT_NE(w.inWarehouseCombo(), nullptr);
    EXPECT_EQ(w.inWarehouseCode(), kBranch) << "the in box starts on the second warehouse";

    w.barcodePanel()->tSptm->setText(QStringLiteral("G1-BOX"));
    w.tSptmKeyDown();
    ASSERT_EQ(w.lineCount(), 1);
    // The scan fills in what nobody typed: batch A, the one in stock, and the unit whose barcode
    // was read.
    EXPECT_EQ(f.value("select t_ph||'|'||dw_name from jxc_dbsp"), QStringLiteral("A|盒"));
    EXPECT_EQ(f.value("select db_zsl from jxc_dbsp").toDouble(), 12);

    // The same warehouse on both sides is refused before anything is asked.
    w.inWarehouseCombo()->setCurrentIndex(0);
    messages.answers = {};
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_EQ(messages.lastText(), QStringLiteral("调出仓库与调入仓库不能相同！"));
    // Index 1 is the branch again, which the saved row shows as ck_in 100002.
    w.inWarehouseCombo()->setCurrentIndex(1);
    messages.answers = {Button::Yes};
    QTest::keyClick(&w, Qt::Key_F5);
    // Saving leaves the transfer pending, with db_status 0; the branch's stock is checked only
    // after the approval.
    EXPECT_EQ(f.value("select gl_djh||'|'||ck_out||'|'||ck_in||'|'||db_status from jxc_kcdbd"),
              QStringLiteral("DB24031510001|100001|100002|0"));
    EXPECT_EQ(w.lineCount(), 0);

    // Nothing here asks the page to load, so changing to it has to be enough for the new transfer
    // to be listed.
    w.pages()->setCurrentWidget(w.pendingPage());
    ASSERT_EQ(w.pendingPage()->list().recordCount(), 1);
    EXPECT_EQ(w.pendingPage()->list().fieldByName(u"drck").asString(), QStringLiteral("分仓库"));
    messages.answers = {Button::Yes};
    w.pendingPage()->checkAllClick();
    EXPECT_EQ(f.value("select db_status from jxc_kcdbd"), QStringLiteral("1"));
    // The approval puts the box into the branch as 12 pieces, and the main warehouse keeps 30 - 12
    // = 18.
    EXPECT_EQ(f.value("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kBranch}).toDouble(), 12);

    w.pages()->setCurrentWidget(w.query);
    ASSERT_EQ(w.query->rows().recordCount(), 1);
    // Leaves the document view, which is the reason the cancellation below is refused and the
    // status stays 1.
    w.query->rHzb->setChecked(true);
    EXPECT_EQ(w.query->rows().fieldByName(u"db_sl").asFloat(), 1);
    w.query->cancelApproval();
    EXPECT_EQ(messages.lastText(), QStringLiteral("取消审核操作只能在“单据表”进行。"));
    EXPECT_EQ(f.value("select db_status from jxc_kcdbd"), QStringLiteral("1"));

    // A line through the picker's line dialog: the batch's stock holds the quantity back.
    w.pages()->setCurrentIndex(0);
    // An ASSERT inside the lambda returns from the lambda alone. The flag tells the test body that
    // the picker was found, so a timer that did nothing cannot pass unnoticed.
    bool picked = false;
    // Queued before show_Add_Form() because that call does not return until the picker closes; the
    // timer fires inside the picker's own event loop.
    QTimer::singleShot(0, &w, [&] {
        auto* picker = w.findChild<ui::GoodsPicker*>(QStringLiteral("TF_Kcdb_Add"));
        ASSERT_NE(picker, nullptr);
        picked = true;
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("增加商品(库存调拨)"));
        ASSERT_EQ(picker->allGoods().count(), 1);
        // Queued for the same reason before btnSeleClick(), which opens the line dialog over the
        // picker and holds this lambda until the dialog is done.
        QTimer::singleShot(0, picker, [&] {
            auto* d = picker->findChild<ui::LineDialog*>(QStringLiteral("TF_Kcdb_Sele"));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->tph->text(), QStringLiteral("A"));
            // A transfer line has no remark: neither field nor caption shows.
            EXPECT_FALSE(d->tbz->isVisibleTo(d));
            for (const QLabel* l : d->findChildren<QLabel*>())
                EXPECT_FALSE(l->text() == QStringLiteral("备注") && l->isVisibleTo(d));
            // 19 is one more than the 18 left in the batch. The refusal keeps the dialog open, so
            // the same dialog then takes 3 and writes the line.
            d->form.qtyChanged(19);
            d->btnOKClick();
            EXPECT_EQ(messages.lastText(), QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
            d->form.qtyChanged(3);
            d->btnOKClick();
            EXPECT_TRUE(d->written()) << messages.lastText().toStdString();
        });
        picker->cxGrid1->setCurrentIndex(picker->cxGrid1->model()->index(0, 0));
        picker->btnSeleClick();
        // The written line waits in the picker's scratch; btnOKClick() closes the picker, and the
        // window then holds that one line.
        EXPECT_EQ(picker->scratchCount(), 1);
        picker->btnOKClick();
    });
    w.show_Add_Form();
    ASSERT_TRUE(picked);
    ASSERT_EQ(w.lineCount(), 1);
    // The saved transfer's line of 12 is still in jxc_dbsp, so both reads name the window's
    // current number. The 3 are single pieces, and the price 2.5 is that of the opening batch.
    EXPECT_EQ(f.value("select db_zsl from jxc_dbsp where gl_djh=?", {w.number()}).toDouble(), 3);
    EXPECT_EQ(f.value("select db_dj from jxc_dbsp where gl_djh=?", {w.number()}).toDouble(), 2.5);
    // The unsaved line is still there, so an answer is laid down before the window is closed.
    messages.answers = {Button::No};
    w.reject();

    // Opened by the business analysis, the window starts on its pending transfers.
    w.openOnPending();
    w.show();
    EXPECT_EQ(w.pages()->currentWidget(), w.pendingPage());
    w.hide();
}

namespace {

// Ten sheet rows of which three cannot go: a goods code unknown, a quantity missing, one below zero.
class TenRows : public common::SheetSource {
public:
    // The order of the captions has to match the column numbers in cell().
    QList<common::SheetColumn> columns() const override
    {
        return {{QStringLiteral("商品编号")}, {QStringLiteral("商品名称")}, {QStringLiteral("单位")},
                {QStringLiteral("规格型号")}, {QStringLiteral("备注")},     {QStringLiteral("调拨数量")}};
    }
    int rowCount() const override { return 10; }
    // Rows count from 0. Rows 3, 5 and 7 are the bad ones, which leaves 10 - 3 = 7 to import.
    // Column 4, the remark, falls to the default and stays empty.
    common::SheetCell cell(int row, int column) const override
    {
        const bool unknown = row == 3;
        switch (column) {
        case 0: return common::SheetCell::ofText(unknown ? QStringLiteral("G9") : QStringLiteral("G1"));
        case 1: return common::SheetCell::ofText(QStringLiteral("注射器"));
        // Row 1 names the unit 盒, for which the import test adds no unit row of its own, and it
        // still counts among the seven that succeed.
        case 2: return common::SheetCell::ofText(row == 1 ? QStringLiteral("盒") : QStringLiteral("支"));
        case 3: return common::SheetCell::ofText(QStringLiteral("5ml"));
        case 5:
            // An empty cell, not a zero: this is the missing quantity.
            if (row == 5)
                return {};
            // The good rows carry row + 1, from 1 in row 0 to 10 in row 9; row 7 carries -1.
            return common::SheetCell::ofNumber(row == 7 ? -1 : row + 1);
        default: return {};
        }
    }
};

}  // namespace

TEST(TransferWindow, ImportTenRowsOfWhichThreeFail)
{
    stock_tests::Fixture f;
    f.dm.execSql(QStringLiteral("update jxc_goods set g_sptm=g_sn||'-TM', g_sj=4"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("调拨.xlsx"));
    common::writeXlsx(path, TenRows());
    ui::ScriptedMessages messages;
    TF_Kcdb w(f.dm, f.state);
    w.show();
    {
        // The wizard gets the window's number, date and warehouse, so the rows go into the
        // document being entered and importedNumber() gives the same number back. The inner scope
        // ends the wizard before the window reads its lines.
        TF_Kcdb_Import wizard(f.dm, f.state, w.number(), w.documentDate(), w.warehouseCode(), &w);
        wizard.btnNext3Click();
        EXPECT_EQ(wizard.steps->currentIndex(), 0) << "nothing read yet";
        // A file that does not exist gets the same message as one that is not a workbook, and the
        // wizard stays usable for the next choice.
        messages.files = {dir.filePath(QStringLiteral("missing.xlsx"))};
        wizard.btnOpenClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        messages.files = {path};
        wizard.btnOpenClick();
        wizard.btnNext3Click();
        ASSERT_EQ(wizard.steps->currentIndex(), 1);
        wizard.btnImportClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入7条\r\n\r\n失败3条"));
        EXPECT_EQ(wizard.importedNumber(), w.number());
    }
    // The wizard wrote the lines under the window's number; the window reads them again here
    // before they are counted.
    w.reloadEntryLines(w.number());
    EXPECT_EQ(w.lineCount(), 7);
    messages.answers = {Button::No};
    w.reject();
}
