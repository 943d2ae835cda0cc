/*
 * Drives the product list window, its class tree and the new-product dialog as a user would, with
 * clicks, keys and menu actions, and checks the result in widgets, scripted messages, exported
 * files and the database. A test builds a Window fixture first and then the window under test on
 * the same data module and settings, so rows changed by SQL and rows changed by the window meet in
 * one place. Modal dialogs block their caller, so the steps for a dialog are queued before the
 * action that opens it. Product actions work on the current record of the shared Q_Goods dataset,
 * which a test sets beforehand with locate.
 */
#include "masterdata/windows/class_tree.h"
#include "masterdata/windows/goods_list_window.h"
#include "masterdata/windows/new_goods_dialog.h"
#include "ui/documents/line_dialog.h"
#include "report/engine/output.h"
#include "apps/corvane/module_windows.h"
#include "tests/masterdata/goods_fixture.h"
#include "tests/masterdata/window_helpers.h"
#include "tests/report/pdf_text.h"
#include "tests/support/xlsx_check.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using masterdata::TF_Spxxgl;
using masterdata::TF_Spxxgl_Add;
using masterdata_test::GoodsFixture;
using masterdata_test::child;
using masterdata_test::clickNode;
using masterdata_test::typeText;

namespace {

// Runs `drive` on the new-product dialog once its modal loop is running.
void whenShown(std::function<void(TF_Spxxgl_Add&)> drive)
{
    // This queues a zero timer and returns, so it has to come before the click or key that opens
    // the dialog, with no event loop run in between. If the timer fires while no such dialog is
    // active, the test records a failure and the dialog opened later waits with nobody to close
    // it.
    masterdata_test::whenModal<TF_Spxxgl_Add>(std::move(drive));
}

// Fills the fields a save needs, after the class has been taken.
void typeProduct(TF_Spxxgl_Add& d, const QString& name)
{
    // The class is not set here: without one the save stops at its first check, before it looks at
    // name or unit.
    child<QLineEdit>(d, "g_name")->setText(name);
    // Entry 1 is stored as 袋 and entry 2 as 盒, which the database checks in the tests below rely
    // on.
    child<QComboBox>(d, "ComDw")->setCurrentIndex(1);
}

// Three products with stocks 5, 10 and 2, so an unfiltered list has the footer total 17.00. The
// needle product sits in the subclass 1001100 and the two gauzes in the default class. Declare it
// before the window under test, so that it is destroyed after it.
struct Window : GoodsFixture {
    Window()
    {
        // The returned id becomes the parent of the subclass. Codes grow by level: four digits at
        // the top, three more for a child, so 1001 has the child 1001100.
        const qint64 tools = addClass(QStringLiteral("器械"), QStringLiteral("1001"), 1);
        addClass(QStringLiteral("注射"), QStringLiteral("1001100"), tools);
        addGoods(QStringLiteral("30000001"), QStringLiteral("针头"), {{"gc_sn", QStringLiteral("1001100")}, {"g_kc", 5.0}});
        addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"), {{"g_kc", 10.0}, {"g_jm", QStringLiteral("SB")}});
        addGoods(QStringLiteral("20000002"), QStringLiteral("医用纱布"), {{"g_kc", 2.0}});
    }
    // Reads the dataset the window itself shows, so the result carries the window's current filter
    // and sort order and not simply the content of the table.
    QStringList codes()
    {
        db::Dataset& q = dm().query(u"Q_Goods");
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.text(r, q.fieldIndex(u"g_sn"));
        return out;
    }
    // Moves the current record, which delete, disable, copy and the single label then act on. It
    // finds listed rows only, so a disabled or built-in product needs chkDisp on first; callers
    // assert the result so as not to act on another product.
    bool locate(const QString& code) { return dm().query(u"Q_Goods").locate(u"g_sn", code); }
    // Answers are used up in turn. Once the list is empty a question counts as answered Yes, so a
    // test sets an answer just where it wants No.
    ui::ScriptedMessages messages;
};

}  // namespace

TEST(GoodsWindow, ListsSearchesPerKeystrokeAndByClass)
{
    Window f;
    TF_Spxxgl w(f.dm(), f.state);
    w.show();
    ui::DataGrid* grid = w.grid();
    EXPECT_EQ(f.codes(), (QStringList{QStringLiteral("20000001"), QStringLiteral("20000002"), QStringLiteral("30000001")}));
    EXPECT_EQ(grid->footerText(u"g_sn"), QStringLiteral("商品合计:"));
    EXPECT_EQ(grid->footerText(u"g_name"), QStringLiteral("3"));
    EXPECT_EQ(grid->footerText(u"g_kc"), QStringLiteral("17.00"));
    EXPECT_EQ(w.page()->searchLabel()->text(), QStringLiteral("输入商品相关信息查询商品(F6)："));

    auto* tkey = w.page()->searchEdit();
    QTest::keyClick(&w, Qt::Key_F6);
    // Five characters are typed and the last four are refused, so the filter sees 纱 alone and
    // finds both gauzes, with stock 10 + 2 = 12.
    typeText(tkey, QStringLiteral("纱'%\"@"));
    EXPECT_EQ(tkey->text(), QStringLiteral("纱")) << "refused characters are not typed";
    EXPECT_EQ(f.codes(), (QStringList{QStringLiteral("20000001"), QStringLiteral("20000002")})) << "filtered as typed";
    EXPECT_EQ(grid->footerText(u"g_name"), QStringLiteral("2"));
    EXPECT_EQ(grid->footerText(u"g_kc"), QStringLiteral("12.00"));
    typeText(tkey, QStringLiteral("布"));
    // Replaces the whole text without a key event, and the list follows all the same. The match is
    // on g_jm, stored as SB for 20000001 alone.
    tkey->setText(QStringLiteral("sb"));
    EXPECT_EQ(f.codes(), QStringList{QStringLiteral("20000001")}) << "short code, any case";

    // A product outside the class tree is not listed but its stock is in the footer's total.
    f.addGoods(QStringLiteral("90000001"), QStringLiteral("纱布旧"), {{"gc_sn", QStringLiteral("7777")}, {"g_kc", 100.0}});
    w.close();
    w.show();
    tkey->setText(QStringLiteral("纱布"));
    EXPECT_EQ(grid->footerText(u"g_name"), QStringLiteral("2"));
    // 10 + 2 + 100 = 112: the sum takes in the product whose class 7777 is not in the tree, while
    // the count beside it stays at the two listed rows.
    EXPECT_EQ(grid->footerText(u"g_kc"), QStringLiteral("112.00"));
    // Takes the extra product out again, so that the counts and totals below are back to the three
    // of the fixture.
    f.dm().execSql(QStringLiteral("delete from jxc_goods where g_sn='90000001'"));

    // No product belongs to 器械 directly; the needle is in its child 1001100, so it shows up only
    // if the filter reaches below the clicked class. The click also drops the search text, so the
    // two filters do not add up.
    clickNode(w.classTree(), QStringLiteral("器械"));
    EXPECT_TRUE(tkey->text().isEmpty());
    EXPECT_EQ(f.codes(), QStringList{QStringLiteral("30000001")}) << "the class with its subclasses";
    EXPECT_EQ(grid->footerText(u"g_kc"), QStringLiteral("5.00"));
    clickNode(w.classTree(), QStringLiteral("所有类别"));
    EXPECT_EQ(f.codes().size(), 3);

    child<QCheckBox>(w, "chkDisp")->click();
    EXPECT_TRUE(f.codes().contains(QStringLiteral("00000000"))) << "the pseudo product shows with the disabled ones";
    child<QCheckBox>(w, "chkDisp")->click();

    // Sorting runs in the database; clearing it keeps the list filled.
    QHeaderView* header = grid->view()->horizontalHeader();
    const int nameColumn = grid->model()->columnOf(u"g_name");
    // Emitting the header's signal stands in for a mouse click. Clicks on one column go round in
    // three steps: ascending, descending, then unsorted, which is the order by code again.
    header->sectionClicked(nameColumn);
    header->sectionClicked(nameColumn);
    // The names compare by character code: 针 is U+9488, 纱 U+7EB1 and 医 U+533B, so the needle comes
    // first when descending.
    EXPECT_EQ(f.codes().first(), QStringLiteral("30000001")) << "name descending: 针头 > 纱布 > 医用纱布";
    header->sectionClicked(nameColumn);
    EXPECT_EQ(f.codes(), (QStringList{QStringLiteral("20000001"), QStringLiteral("20000002"), QStringLiteral("30000001")}));

    // With the search on Enter nothing changes until Enter.
    w.close();
    // Changed while the window is closed, because the window takes the setting over when it is
    // shown; the new caption of the search label proves that it did.
    f.state.searchOnEnter = true;
    w.show();
    EXPECT_EQ(w.page()->searchLabel()->text(), QStringLiteral("输入商品相关信息,回车查询(F6)："));
    typeText(tkey, QStringLiteral("针"));
    EXPECT_EQ(f.codes().size(), 3);
    QTest::keyClick(tkey, Qt::Key_Return);
    EXPECT_EQ(f.codes(), QStringList{QStringLiteral("30000001")});
}

TEST(GoodsWindow, DeleteDisableAndCostFlag)
{
    Window f;
    // A single row that names the product in another table is enough to block its deletion, and
    // the refusal quotes that row's gl_djh.
    f.dm().execSql(QStringLiteral("insert into jxc_lsxssp (g_sn,gl_djh) values ('20000002','XS22082810001')"));
    TF_Spxxgl w(f.dm(), f.state);
    w.show();
    auto* del = child<QPushButton>(w, "btnDele2");

    ASSERT_TRUE(f.locate(QStringLiteral("20000002")));
    del->click();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("该商品已发生过业务，单据号：XS22082810001 不能删除！"));

    ASSERT_TRUE(f.locate(QStringLiteral("20000001")));
    // One No for the first click. The second click finds no scripted answer left, counts as Yes
    // and deletes.
    f.messages.answers = {ui::Button::No};
    del->click();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("您确定要删除该商品信息吗！"));
    EXPECT_EQ(f.codes().size(), 3);
    del->click();
    EXPECT_EQ(f.codes(), (QStringList{QStringLiteral("20000002"), QStringLiteral("30000001")}));

    // The built-in product can be located only while the disabled ones are shown; the second click
    // further down restores the normal list.
    child<QCheckBox>(w, "chkDisp")->click();
    ASSERT_TRUE(f.locate(QStringLiteral("00000000")));
    del->click();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("该商品为系统内置商品，不能删除！"));
    child<QCheckBox>(w, "chkDisp")->click();

    // "禁用(&S)" flips the focused product and shows the disabled ones.
    ASSERT_TRUE(f.locate(QStringLiteral("30000001")));
    // Stands in for the menu coming up, which is when the actions take their checked and enabled
    // states from the focused product. Without the call they would still show the state of an
    // earlier one.
    w.preparePopup();
    QAction* disable = w.action(QStringLiteral("miDisable"));
    EXPECT_FALSE(disable->isChecked());
    disable->trigger();
    EXPECT_EQ(f.value(QStringLiteral("select g_jy from jxc_goods where g_sn='30000001'")), QStringLiteral("True"));
    EXPECT_TRUE(child<QCheckBox>(w, "chkDisp")->isChecked());
    // Showing the disabled products changed the list, so the product is located again before the
    // menu state is read.
    ASSERT_TRUE(f.locate(QStringLiteral("30000001")));
    w.preparePopup();
    EXPECT_TRUE(disable->isChecked());
    disable->trigger();
    EXPECT_EQ(f.value(QStringLiteral("select g_jy from jxc_goods where g_sn='30000001'")), QStringLiteral("False"));

    // The cost flag on the selected rows, with the count of products.
    w.grid()->view()->selectAll();
    w.action(QStringLiteral("miGdcbj"))->trigger();
    // 20000001 was deleted above and chkDisp is still on, so the three selected rows are 20000002,
    // 30000001 and the built-in 00000000.
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("成功设置：3  个商品预设进价作为销售成本价。"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_goods"), QStringLiteral("where g_gdcbj=1")), 3);
}

TEST(GoodsWindow, NewProductFromTheListStaysOpenForTheNext)
{
    Window f;
    TF_Spxxgl w(f.dm(), f.state);
    w.show();
    QStringList proposed;
    // These steps run inside the click on btnAdd2 below, which does not return until the dialog is
    // closed. That is why capturing the test's locals by reference works, and why proposed is
    // compared after the click.
    whenShown([&](TF_Spxxgl_Add& d) {
        auto* code = child<QLineEdit>(d, "g_sn");
        // A save stops at the first thing it objects to. The steps below mend one field at a time,
        // so the last message moves from class to name to unit and on to the duplicates.
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("类别名称必须填写！"));

        child<QPushButton>(d, "btnClass")->click();
        EXPECT_TRUE(d.classPanel()->isVisible());
        clickNode(d.classTree(), QStringLiteral("所有类别"));
        child<QPushButton>(d, "btnOK")->click();
        EXPECT_TRUE(d.classPanel()->isVisible()) << "the root cannot be taken";
        clickNode(d.classTree(), QStringLiteral("默认类别"));
        child<QPushButton>(d, "btnOK")->click();
        EXPECT_FALSE(d.classPanel()->isVisible());
        // Taking the class is what fills in the code: 20000001 and 20000002 exist, so 20000003 is
        // proposed.
        proposed << code->text();

        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("商品名称必须填写！"));
        child<QLineEdit>(d, "g_name")->setText(QStringLiteral("纱布"));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("商品单位必须填写！"));
        child<QComboBox>(d, "ComDw")->setCurrentIndex(1);
        child<QCheckBox>(d, "chkAlert")->setChecked(true);
        f.messages.answers = {ui::Button::No};
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("商品名称已经存在，确认输入吗？"));
        // No answer is left in the script, so the question about the name no longer stops the save
        // and the code already in use is what does.
        code->setText(QStringLiteral("20000001"));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("商品编号已经存在，请重新输入！"));
        code->setText(proposed.first());
        child<QLineEdit>(d, "g_sptm")->setText(QStringLiteral("6901"));
        QTest::keyClick(&d, Qt::Key_F5);   // the name question is answered Yes this time
        EXPECT_TRUE(d.isVisible()) << "from the list the dialog stays open";
        EXPECT_EQ(child<QLineEdit>(d, "g_name")->text(), QString()) << "emptied for the next product";
        // The class survives the save: it is not taken again, yet the next code 20000004 is
        // already there, and the second product below needs no class click.
        proposed << code->text();

        typeProduct(d, QStringLiteral("棉签"));
        // The same barcode as the product just saved, under a name not used yet, so the question
        // that comes up is about the barcode.
        child<QLineEdit>(d, "g_sptm")->setText(QStringLiteral("6901"));
        f.messages.answers = {ui::Button::No};
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("商品条码已经存在，确认输入吗？"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTreeWidgetItem* opened = w.classTree()->tree()->findText(QStringLiteral("器械"));
    ASSERT_NE(opened, nullptr);
    opened->setExpanded(true);
    child<QPushButton>(w, "btnAdd2")->click();
    // The node is looked up afresh and not through the pointer from before the dialog, which would
    // dangle if the tree had been filled again meanwhile.
    EXPECT_TRUE(w.classTree()->tree()->findText(QStringLiteral("器械"))->isExpanded()) << "the tree stays as it was opened";
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("20000003"), QStringLiteral("20000004")}))
        << "the next code of the class id 2, and again after the save";
    EXPECT_EQ(f.value(QStringLiteral("select g_name||'/'||dw_name||'/'||g_sptm from jxc_goods where g_sn='20000003'")),
              QStringLiteral("纱布/袋/6901"));
    EXPECT_TRUE(f.codes().contains(QStringLiteral("20000003"))) << "the list is read again";
}

TEST(GoodsWindow, PasteAndMissingWarehouse)
{
    Window f;
    f.dm().execSql(QStringLiteral("update jxc_goods set gg_name='10cm', g_sptm='690' where g_sn='20000001'"));
    TF_Spxxgl w(f.dm(), f.state);
    w.show();
    ASSERT_TRUE(f.locate(QStringLiteral("20000001")));
    w.preparePopup();
    EXPECT_FALSE(w.action(QStringLiteral("miPaste"))->isEnabled()) << "nothing copied yet";
    w.action(QStringLiteral("miCopy"))->trigger();
    w.preparePopup();
    EXPECT_TRUE(w.action(QStringLiteral("miPaste"))->isEnabled());
    QStringList seen;
    // Only reads the fields. The helper rejects the dialog afterwards because it is still visible,
    // so nothing is saved.
    whenShown([&](TF_Spxxgl_Add& d) {
        seen << child<QLineEdit>(d, "g_sn")->text() << child<QLineEdit>(d, "g_name")->text()
             << child<QLineEdit>(d, "gg_name")->text() << child<QLineEdit>(d, "g_sptm")->text()
             << child<QLineEdit>(d, "gc_name")->text();
    });
    w.action(QStringLiteral("miPaste"))->trigger();
    // Name, specification and class come from the copied product. The code is a new one and the
    // barcode stays empty, since both identify a single product.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("20000003"), QStringLiteral("纱布"), QStringLiteral("10cm"), QString(),
                                 QStringLiteral("默认类别")}));

    f.dm().execSql(QStringLiteral("delete from jxc_ckxx"));
    w.action(QStringLiteral("miCopy"))->trigger();
    child<QPushButton>(w, "btnAdd2")->click();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("请先添加仓库信息！"));
    // The same text was already the last message after btnAdd2, so the text alone could not show
    // that the paste was refused too; the number of messages does.
    const size_t shown = f.messages.shown.size();
    w.action(QStringLiteral("miPaste"))->trigger();
    EXPECT_EQ(f.messages.shown.size(), shown + 1);
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("请先添加仓库信息！")) << "and no dialog";
}

TEST(GoodsWindow, ExportsTheListAsXlsx)
{
    Window f;
    f.dm().execSql(QStringLiteral("update jxc_goods set g_sj=12.5, g_jy=0 where g_sn='20000001'"));
    // Set before the window is built, so that its columns are laid out without the cost price,
    // which the export then leaves out as well.
    f.state.canSeeCostPrice = false;
    TF_Spxxgl w(f.dm(), f.state);
    w.show();
    QTemporaryDir dir;
    // Given without an extension: the export adds .xlsx itself, and the file is read back under
    // that name.
    const QString path = dir.filePath(QStringLiteral("商品"));
    f.messages.files = {path};
    child<QPushButton>(w, "btnExport2")->click();
    ASSERT_EQ(f.messages.requests.size(), 1u);
    EXPECT_EQ(f.messages.requests[0].filter, QStringLiteral("(*.xlsx);;(*.xls)"));
    const auto content = testing_support::readXlsx(path + QStringLiteral(".xlsx"));
    ASSERT_TRUE(content.ok) << content.error.toStdString();
    // The caption row and the three products.
    ASSERT_EQ(content.rows.size(), 4);
    const QStringList& head = content.rows[0];
    EXPECT_EQ(head.mid(0, 4), (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类别"),
                                           QStringLiteral("单位")}));
    EXPECT_FALSE(head.contains(QStringLiteral("预设进价"))) << "hidden without the right to see costs";
    EXPECT_FALSE(head.contains(QStringLiteral("gc_sn")));
    const QStringList& gauze = content.rows[1];
    EXPECT_EQ(gauze[0], QStringLiteral("20000001"));
    // Cells hold the plain value, 12.5 and 10, not the two decimals of the grid footer. Columns
    // are found by caption, so their order may change without breaking this.
    EXPECT_EQ(gauze[head.indexOf(QStringLiteral("预设售价"))], QStringLiteral("12.5"));
    EXPECT_EQ(gauze[head.indexOf(QStringLiteral("当前库存"))], QStringLiteral("10"));
    EXPECT_EQ(gauze[head.indexOf(QStringLiteral("禁用"))], QStringLiteral("False"));
}

TEST(GoodsWindow, ClassTreeCreatesRenamesAndDeletes)
{
    Window f;
    TF_Spxxgl w(f.dm(), f.state);
    w.show();
    masterdata::GoodsClassTree* tree = w.classTree();
    clickNode(tree, QStringLiteral("所有类别"));
    // Sets the enabled states from the selected node, here the root, which can get children but
    // cannot be renamed or deleted.
    tree->setTreeButton();
    EXPECT_FALSE(tree->renameAction()->isEnabled());
    EXPECT_FALSE(tree->deleteAction()->isEnabled());
    tree->addAction()->trigger();
    // The fixture's highest top-level code is 1001, so the new class gets 1002.
    EXPECT_EQ(tree->currentCode(), QStringLiteral("1002"));
    EXPECT_EQ(tree->currentName(), QStringLiteral("新类别"));

    QTreeWidgetItem* item = tree->tree()->currentItem();
    // Changing the item's text is enough to have the name saved, and the short code is worked out
    // anew with it: 敷料 gives FL.
    item->setText(0, QStringLiteral("敷料"));   // the in-place edit ending
    EXPECT_EQ(f.value(QStringLiteral("select gc_name||gc_jm from jxc_goodsclass where gc_sn='1002'")), QStringLiteral("敷料FL"));

    clickNode(tree, QStringLiteral("器械"));
    // Needed because the root left the delete action disabled, and triggering a disabled action
    // does nothing.
    tree->setTreeButton();   // as the menu does when it comes up
    tree->deleteAction()->trigger();
    // 器械 holds no product of its own; the needle in its subclass is what blocks the deletion.
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("该类别下有商品信息，不能删除！"));
    clickNode(tree, QStringLiteral("敷料"));
    tree->deleteAction()->trigger();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("您确定要删除当前类别吗?"));
    EXPECT_EQ(f.count(QStringLiteral("jxc_goodsclass"), QStringLiteral("where gc_sn='1002'")), 0);
    EXPECT_FALSE(tree->tree()->findText(QStringLiteral("敷料")));

    // Four digits and four times three more make 16, a class on the fifth level, which may have no
    // children. The tree must be opened again to see a code changed by SQL.
    f.dm().execSql(QStringLiteral("update jxc_goodsclass set gc_sn='1001100100100100' where gc_sn='1001100'"));
    tree->open();
    clickNode(tree, QStringLiteral("注射"));
    tree->addAction()->trigger();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("该类别层数已到底层，不能添加下级类别！"));

    auto* tname = child<QLineEdit>(w, "tname");
    typeText(tname, QStringLiteral("zs"));
    EXPECT_EQ(tree->currentName(), QStringLiteral("注射")) << "found by short code as it is typed";
}

TEST(GoodsWindow, PurchaseWindowsGetTheNewCodeBack)
{
    Window f;
    QStringList lines;
    // Takes the place of the purchase window's line dialog and notes the code and mode it is
    // called with.
    auto openLine = [&](const QString& code, const QString& mode) { lines << code + u'/' + mode; };

    whenShown([&](TF_Spxxgl_Add& d) {
        child<QPushButton>(d, "btnClass")->click();
        clickNode(d.classTree(), QStringLiteral("器械"));
        child<QPushButton>(d, "btnOK")->click();
        typeProduct(d, QStringLiteral("镊子"));
        // Sent to the field that would have the focus while typing; the dialog still has to get
        // the key and save.
        QTest::keyClick(child<QLineEdit>(d, "g_name"), Qt::Key_F5);
        EXPECT_FALSE(d.isVisible()) << "closes after one save";
    });
    masterdata::addGoodsThenLine(f.dm(), f.state, {}, nullptr, QStringLiteral("cgjh_new"), openLine);
    EXPECT_EQ(lines, QStringList{QStringLiteral("30000002/cgjh_new")}) << "class id 3: prefix 300, after 30000001";

    whenShown([&](TF_Spxxgl_Add& d) {
        child<QPushButton>(d, "btnClass")->click();
        // The class is clicked but not taken with btnOK, then Escape closes the dialog, and the
        // caller gets an empty code.
        clickNode(d.classTree(), QStringLiteral("注射"));   // a click saves nothing
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(masterdata::addGoodsForPurchase(f.dm(), f.state, {}, nullptr), QString());
    EXPECT_EQ(lines.size(), 1);
}

TEST(GoodsWindow, NewProductDialogFieldsFollowTheSettings)
{
    Window f;
    // The dialog reads these settings, so they are in place before addGoodsForPurchase opens it.
    f.state.autoGoodsCode = false;
    f.state.dblClickAutoSelect = true;
    f.state.gradeWholesalePrices = false;
    whenShown([&](TF_Spxxgl_Add& d) {
        // The fixture's day is 2022-08-28, and the 24 months in g_bzq lead to 2024-08-28.
        EXPECT_EQ(child<QDateEdit>(d, "g_zczhyxq")->date(), QDate(2024, 8, 28)) << "today plus 24 months";
        EXPECT_EQ(child<QLineEdit>(d, "g_bzq")->text(), QStringLiteral("24"));
        EXPECT_FALSE(child<QLineEdit>(d, "g_sj1")->isVisibleTo(&d));
        EXPECT_TRUE(child<QComboBox>(d, "comTcbl")->isEnabled()) << "the built-in role may set commissions";
        // Entry 2 makes the commission a percentage, and the saved row shows it as 2 in g_tclb.
        child<QComboBox>(d, "comTcbl")->setCurrentIndex(2);
        EXPECT_EQ(child<QLabel>(d, "lTctxt")->text(), QStringLiteral("提成比例："));
        EXPECT_EQ(child<QLabel>(d, "lTcbl")->text(), QStringLiteral("%"));

        child<QPushButton>(d, "btnClass")->click();
        clickNode(d.classTree(), QStringLiteral("默认类别"));
        child<QPushButton>(d, "btnOK")->click();
        EXPECT_EQ(child<QLineEdit>(d, "g_sn")->text(), QString()) << "typed by hand without automatic codes";
        typeText(child<QLineEdit>(d, "g_sn"), QStringLiteral("A-01"));
        EXPECT_EQ(child<QLineEdit>(d, "g_sptm")->text(), QStringLiteral("A-01")) << "the barcode follows the code";

        auto* scan = child<QLineEdit>(d, "tewm");
        for (QLabel* l : d.findChildren<QLabel*>()) {
            if (l->text().startsWith(QStringLiteral("商品二维码："))) {
                // One and a half line heights is the dividing line: with a font 16 high the limit
                // is 24, which one line stays under and two lines of 32 exceed.
                EXPECT_GT(l->sizeHint().height(), l->fontMetrics().height() * 3 / 2)
                    << "the caption's second line stands under its first";
            }
        }
        // Split at the full-width commas: the second part becomes the name, the third ends up in
        // color_name, and the fourth and fifth are joined by a space into g_sccs. Enter starts it
        // and empties the field for the next scan.
        scan->setText(QStringLiteral("X，注射器，国械注准2019，康达，上海"));
        QTest::keyClick(scan, Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(d, "g_name")->text(), QStringLiteral("注射器"));
        EXPECT_EQ(child<QLineEdit>(d, "g_sccs")->text(), QStringLiteral("康达 上海"));
        EXPECT_TRUE(scan->text().isEmpty());
        child<QComboBox>(d, "ComDw")->setCurrentIndex(2);
        child<QLineEdit>(d, "tTcbl")->setText(QStringLiteral("5"));
        QTest::keyClick(&d, Qt::Key_F5);
    });
    EXPECT_EQ(masterdata::addGoodsForPurchase(f.dm(), f.state, {}, nullptr), QStringLiteral("A-01"));
    EXPECT_EQ(f.value(QStringLiteral("select g_name||'/'||dw_name||'/'||g_tclb||'/'||g_tc||'/'||color_name from jxc_goods "
                                     "where g_sn='A-01'")),
              QStringLiteral("注射器/盒/2/5.0/国械注准2019"));
}

TEST(GoodsWindow, PrintsPriceLabelsAndTheList)
{
    Window f;
    f.state.companyShortName = QStringLiteral("康达医疗");
    f.dm().execSql(QStringLiteral("update jxc_goods set g_sj=12.5, gg_name='10cm', g_sptm='6901234567892' where g_sn='20000001'"));
    const QString pdf = f.t.folder() + QStringLiteral("out.pdf");
    masterdata::GoodsDialogs dialogs;
    // Sends print jobs to a PDF instead of a printer. The jobs write to the same path, so the
    // pages are read again after each one; the path is captured by reference and has to outlive
    // the window.
    dialogs.printOutput = [&pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    TF_Spxxgl w(f.dm(), f.state, dialogs);
    w.show();
    ASSERT_TRUE(f.locate(QStringLiteral("20000001")));

    // First without a template, to see the message with the full path looked for; the template is
    // then copied there and the same action prints.
    w.action(QStringLiteral("miLabel"))->trigger();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("报表模板文件不存在：") + f.t.folder() + QStringLiteral("report/goodsprice.fr3"))
        << "the template is looked for beside the program";
    QDir().mkpath(f.t.folder() + QStringLiteral("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/goodsprice.fr3"), f.t.folder() + QStringLiteral("report/goodsprice.fr3")));
    w.action(QStringLiteral("miLabel"))->trigger();
    QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("康达医疗"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("纱布")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("12.50")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("针头"))) << "one label";
    EXPECT_FALSE(f.dm().query(u"Q_GoodsPrin").active()) << "closed after printing";

    clickNode(w.classTree(), QStringLiteral("器械"));
    w.action(QStringLiteral("miLabels"))->trigger();
    pages = testing_support::pdfPages(pdf);
    // 器械 has no products of its own, yet the job still gives one page, so the check below is made
    // on a real page.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("针头"))) << "the class itself, not its subclasses";

    clickNode(w.classTree(), QStringLiteral("所有类别"));
    child<QPushButton>(w, "btn_Prin")->click();
    pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"商品基本信息", "商品类别：所有类别", "打印时间：2022-08-28", "针头", "医用纱布", "商品数：3", "17.00"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();
}

TEST(GoodsWindow, F9OfThePurchaseReceiptCreatesTheProductAndOpensItsLine)
{
    Window f;
    shell::ModuleWindows windows(f.dm(), f.state, corvane::windowClasses());
    const shell::WindowClass* receipt = corvane::findWindowClass(u"TF_Cgjh");
    // The lookup may give null, and a class may have no create function; either would crash the
    // next line.
    ASSERT_TRUE(receipt && receipt->create);
    std::unique_ptr<QDialog> w = receipt->create(shell::WindowContext{f.dm(), f.state, windows});
    w->show();
    QString lineProduct;
    whenShown([&](TF_Spxxgl_Add& d) {
        child<QPushButton>(d, "btnClass")->click();
        clickNode(d.classTree(), QStringLiteral("默认类别"));
        child<QPushButton>(d, "btnOK")->click();
        typeProduct(d, QStringLiteral("医用胶带"));
        // The line dialog comes up once this dialog has closed with the new code.
        QTimer::singleShot(0, [&] {
            // Queued before F5, this timer fires in the line dialog's own loop. Rejecting the
            // dialog there lets the F9 call below return; if it never came up, lineProduct stays
            // empty and the last check fails.
            if (auto* line = qobject_cast<ui::LineDialog*>(QApplication::activeModalWidget())) {
                lineProduct = line->lGname->text();
                line->reject();
            }
        });
        QTest::keyClick(&d, Qt::Key_F5);
    });
    // Blocks until both the product dialog and the line dialog are closed, so the checks after it
    // see the finished result.
    QTest::keyClick(w.get(), Qt::Key_F9);
    EXPECT_EQ(f.value(QStringLiteral("select g_name from jxc_goods where g_sn='20000003'")), QStringLiteral("医用胶带"));
    EXPECT_EQ(lineProduct, QStringLiteral("医用胶带"));
    w->close();
}

namespace {

// Every product of the list in the grid's order with its unit and stock, and the footers.
QStringList listed(TF_Spxxgl& w)
{
    // A streamed dataset may hold just its first rows at this point. Reading to the end first
    // makes the row count, and so the comparison, cover the whole list.
    db::Dataset& q = w.grid()->model()->dataset();
    q.finishReading();
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.text(r, q.fieldIndex(u"g_sn")) + u' ' + q.text(r, q.fieldIndex(u"dw_name")) + u' ' +
                   q.text(r, q.fieldIndex(u"g_kc"));
    out << w.grid()->footerText(u"g_name") << w.grid()->footerText(u"g_kc");
    return out;
}

}  // namespace

// The list sorted on a column of many equal values, read in the background and shown from its
// first screen, gives the products in the order the list read at once gives.
TEST(GoodsWindow, SortedOnEqualValuesTheStreamedListGivesTheOrderReadAtOnce)
{
    Window f;
    {
        // One transaction for the whole bulk insert; its block ends before any window reads the
        // table.
        db::Transaction tx(f.dm().ADOConn);
        // The remainders give few distinct values and so long runs of ties: 13 names, four stocks
        // and two units. For i = 12 the row is 40000012, 商品12, stock 0, unit 盒. The number of rows
        // lies well above kFirstRows, so a streamed read cannot be complete with its first block.
        f.dm().execSql(QStringLiteral(R"(
            insert into jxc_goods (g_sn, g_name, gc_sn, gc_cid, g_jy, g_zhxs, g_kc, dw_name)
            with recursive n(i) as (select 1 union all select i+1 from n where i<?)
            select ''||(40000000+i), '商品'||(i%13), '1000', 2, 0, 1, i%4, case when i%3=0 then '盒' else '个' end from n)"),
                       {2 * db::Dataset::kFirstRows + 250});
        tx.commit();
    }
    const struct {
        const char* name;
        const char* field;
        int clicks;   // ascending, descending
    } cases[] = {
        {"unit ascending", "dw_name", 1},
        {"unit descending", "dw_name", 2},
        {"stock descending", "g_kc", 2},
        {"name ascending", "g_name", 1},
    };
    for (const auto& c : cases) {
        QStringList results[2];
        // The flag doubles as the index: results[0] is the list read at once, results[1] the
        // streamed one.
        for (const bool streamed : {false, true}) {
            TF_Spxxgl w(f.dm(), f.state);
            f.dm().query(u"Q_Goods").setStreamed(streamed);
            w.show();
            QHeaderView* header = w.grid()->view()->horizontalHeader();
            const int column = w.grid()->model()->columnOf(QString::fromLatin1(c.field));
            ASSERT_GE(column, 0) << c.name;
            for (int i = 0; i < c.clicks; ++i) {
                // Set again ahead of every click, so that the read started by the click runs in
                // the mode being compared.
                f.dm().query(u"Q_Goods").setStreamed(streamed);
                header->sectionClicked(column);
            }
            // Has to come before listed(), which finishes the read. It proves that the streamed
            // pass really was still reading and did not fall back to reading at once.
            EXPECT_EQ(f.dm().query(u"Q_Goods").reading(), streamed) << c.name;
            results[streamed] = listed(w);
            QApplication::processEvents();
            // The footers are taken a second time after pending events have run, so totals that
            // change once the background read has reported in are compared too.
            results[streamed] << w.grid()->footerText(u"g_name") << w.grid()->footerText(u"g_kc");
            w.close();
        }
        // Equal sizes are asserted first because the loop uses one index for both lists.
        ASSERT_EQ(results[1].size(), results[0].size()) << c.name;
        for (qsizetype i = 0; i < results[0].size(); ++i)
            ASSERT_EQ(results[1][i], results[0][i]) << c.name << ", row " << i;
    }
    // Neither way of reading may have raised a message along the way.
    EXPECT_TRUE(f.messages.shown.empty());
}
