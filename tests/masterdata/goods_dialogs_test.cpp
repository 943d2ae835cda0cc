/*
 * Drives the goods windows and dialogs as a user would, with clicks and keys, against a real test
 * database, and then reads the rows back to see what was stored. A test registers a callback
 * through whenModal before the click or call that opens the dialog; the callback works inside the
 * open dialog, and the opener goes on once it has closed. Nested dialogs nest their callbacks in
 * the same way. The window, the dialogs and the test share one data module and one run state, so
 * the cursor of Q_Goods and the flags in the state decide what a dialog works on.
 */
#include "masterdata/texts.h"
#include "masterdata/windows/camera_dialog.h"
#include "masterdata/windows/goods_dialog_set.h"
#include "masterdata/windows/goods_list_window.h"
#include "masterdata/windows/goods_small_dialogs.h"
#include "masterdata/windows/modify_goods_dialog.h"
#include "masterdata/windows/picture_viewer.h"
#include "masterdata/windows/unit_dialogs.h"
#include "tests/masterdata/goods_fixture.h"
#include "tests/masterdata/window_helpers.h"
#include "ui/camera_source.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using masterdata::TF_Spxxgl;
using masterdata::TF_Spxxgl_Add;
using masterdata::TF_Spxxgl_Modi;
using masterdata_test::child;
using masterdata_test::clickNode;
using masterdata_test::typeText;
using masterdata_test::whenModal;

namespace {

// A camera that yields one fixed frame, or fails, or is not there.
struct FakeCamera : ui::CameraSource {
    // Answers both available() and start(), so a camera that is not there cannot be started
    // either.
    bool present = true;
    // Affects capture() alone: a camera can be present and start, yet give no picture.
    bool fails = false;
    QImage frame;
    FakeCamera()
    {
        // The 64 by 48 size is what the photo test expects of the stored file, so a change here
        // must be made there too.
        frame = QImage(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::darkGreen);
    }
    bool available() const override { return present; }
    bool start() override { return present; }
    void stop() override {}
    std::optional<QImage> capture() override
    {
        // An empty optional stands for a failed shot; the picture dialog answers it with the
        // kCameraFailed message.
        if (fails)
            return std::nullopt;
        return frame;
    }
};

// Two products that differ on purpose: 20000001 has a barcode and a row in jxc_goodslist, 20000002
// has neither. The first serves the tests on locked codes and taken barcodes, the second those on
// class and short code. The base class is complete before this constructor runs, so dm() and the
// loaded settings can be used here.
struct Dialogs : masterdata_test::GoodsFixture {
    Dialogs()
    {
        addClass(QStringLiteral("器械"), QStringLiteral("1001"), 1);
        addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"),
                 {{"dw_name", QStringLiteral("盒")}, {"dw_name2", QStringLiteral("盒")}, {"g_sptm", QStringLiteral("6900")}});
        addGoods(QStringLiteral("20000002"), QStringLiteral("针头"), {{"dw_name", QStringLiteral("盒")}});
        // This row is why the modify dialog keeps the code field of 20000001 disabled, and it also
        // shows whether a new product name is carried over to jxc_goodslist.
        dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,g_sn,g_name,dw_name) values ('cj','20000001','纱布','盒')"));
        // Set after the base constructor has loaded the system settings into the same state; set
        // earlier, the flags could be overwritten by that load.
        state.multiUnitEnabled = true;
        state.showFirstUnitQty = true;
    }
    masterdata::GoodsDialogs dialogs()
    {
        // The last argument is a factory, so a dialog that asks for a camera gets a FakeCamera of
        // its own, which it then owns.
        return masterdata::withGoodsDialogs(dm(), state, {}, [] { return std::make_unique<FakeCamera>(); });
    }
    // Moves the shared cursor of Q_Goods, which picks the product the next dialog works on. Tests
    // call it after showing the list window and assert the answer, since a missed row would leave
    // the cursor on some other product.
    bool locate(const QString& code) { return dm().query(u"Q_Goods").locate(u"g_sn", code); }
    // Builds the path but makes no folder; a test that saves a picture has to create "picture"
    // first.
    QString picture(const QString& stem) { return t.folder() + QStringLiteral("picture/") + stem + QStringLiteral(".jpg"); }
    // Not handed to any dialog, yet lastText() reads what the dialogs have said. As a member it
    // lives as long as the fixture, so it covers every dialog a test opens.
    ui::ScriptedMessages messages;
};

// Whether the dialog fits a 1366x768 screen with its buttons in sight.
void expectFitsTheScreen(QDialog& d)
{
    // 700 keeps 68 of the 768 pixels free. The frame geometry counts the title bar and borders,
    // which the plain size would leave out.
    EXPECT_LE(d.frameGeometry().height(), 700) << d.windowTitle().toStdString();
    EXPECT_LE(d.frameGeometry().width(), 1366);
    for (const char* name : {"btnSave", "btnExit"}) {
        auto* b = child<QPushButton>(d, name);
        // A button's own geometry is relative to its direct parent, which may be a panel inside
        // the dialog. Mapping its corner to the dialog makes the rectangle comparable with
        // d.rect().
        const QRect inDialog(b->mapTo(&d, QPoint(0, 0)), b->size());
        // isVisible() is true only while the dialog itself is shown, so the helper has to be
        // called from within an open dialog. Containment asks for the whole button, not just a
        // part of it.
        EXPECT_TRUE(b->isVisible() && d.rect().contains(inDialog)) << name;
    }
}

}  // namespace

// Goes three levels deep: the list opens the modify dialog, and that opens the unit dialog. The
// unit reaches its dataset as soon as its dialog is saved, before the product is saved, and after
// the last save the list has to show both changes.
TEST(GoodsDialogs, ModifyFromTheListAndAddAnAuxiliaryUnit)
{
    Dialogs f;
    TF_Spxxgl w(f.dm(), f.state, f.dialogs());
    w.show();
    ASSERT_TRUE(f.locate(QStringLiteral("20000001")));
    // Registered here, but run by the click on btnModi2 further down, which comes back only after
    // the dialog has closed.
    whenModal<TF_Spxxgl_Modi>([&](TF_Spxxgl_Modi& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改商品"));
        expectFitsTheScreen(d);
        EXPECT_EQ(child<QLineEdit>(d, "g_name")->text(), QStringLiteral("纱布"));
        EXPECT_EQ(child<QComboBox>(d, "ComDw")->currentText(), QStringLiteral("盒"));
        EXPECT_FALSE(child<QLineEdit>(d, "g_sn")->isEnabled()) << "a ledger row names the product";
        EXPECT_FALSE(child<QLineEdit>(d, "tewm")->isVisible()) << "no scanner field";
        child<QLineEdit>(d, "g_name")->setText(QStringLiteral("医用纱布"));
        // The class tree is part of the same dialog, so no further callback is needed: btnClass, a
        // node and btnOK take the choice over into gc_name.
        child<QPushButton>(d, "btnClass")->click();
        clickNode(d.classTree(), QStringLiteral("器械"));
        child<QPushButton>(d, "btnOK")->click();
        EXPECT_EQ(child<QLineEdit>(d, "gc_name")->text(), QStringLiteral("器械"));
        EXPECT_EQ(child<QLineEdit>(d, "g_sn")->text(), QStringLiteral("20000001")) << "another class keeps the code";

        // Pages count from 0, so this turns to the second one before its unit button is used.
        child<QTabWidget>(d, "pages")->setCurrentIndex(1);
        whenModal<masterdata::TF_Spxxgl_Dw>([&](masterdata::TF_Spxxgl_Dw& u) {
            auto* unit = child<QComboBox>(u, "ComDw");
            // findText answers -1 for a unit missing from the list, which would leave the box
            // without a choice, so the expected messages also prove that the unit was there.
            unit->setCurrentIndex(unit->findText(QStringLiteral("盒")));
            child<QDoubleSpinBox>(u, "g_zhxs")->setValue(12);
            // A refused save leaves the dialog open, so the following attempts go on in the same
            // dialog and change one thing at a time: first the unit, then the barcode.
            QTest::keyClick(&u, Qt::Key_F5);
            EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(masterdata::kUnitInUse)) << "the base unit";
            unit->setCurrentIndex(unit->findText(QStringLiteral("袋")));
            child<QLineEdit>(u, "g_sptm")->setText(QStringLiteral("6900"));
            QTest::keyClick(&u, Qt::Key_F5);
            EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(masterdata::kBarcodeInUse)) << "the product's own barcode";
            child<QLineEdit>(u, "g_sptm")->setText(QStringLiteral("6901"));
            // 袋 with barcode 6901 clashes with nothing, so this third attempt saves and closes the
            // dialog.
            QTest::keyClick(&u, Qt::Key_F5);
            EXPECT_FALSE(u.isVisible());
        });
        child<QPushButton>(d, "btn_Adddw")->click();
        EXPECT_EQ(f.dm().query(u"Q_GoodsDw").recordCount(), 1) << "a real row at once";
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_FALSE(d.isVisible());
    });
    child<QPushButton>(w, "btnModi2")->click();

    // The fixture stored 盒 as dw_name2 and 1 as g_zhxs; the unit added in the dialog has replaced
    // them with 袋 and 12 in the product's row.
    db::Dataset& list = f.dm().query(u"Q_Goods");
    EXPECT_EQ(list.fieldByName(u"g_sn").asString(), QStringLiteral("20000001")) << "the modified product stays focused";
    EXPECT_EQ(list.fieldByName(u"dw_name2").asString(), QStringLiteral("袋"));
    EXPECT_EQ(list.fieldByName(u"g_zhxs").asString(), QStringLiteral("12"));
    EXPECT_EQ(list.fieldByName(u"g_name").asString(), QStringLiteral("医用纱布"));
    EXPECT_EQ(list.fieldByName(u"gc_sn").asString(), QStringLiteral("1001"));
    // jxc_goodslist holds just the fixture's one row, so a query without a condition is enough to
    // see the new name there.
    EXPECT_EQ(f.value(QStringLiteral("select g_name from jxc_goodslist")), QStringLiteral("医用纱布"));

    // The popup item and a double click open it too.
    int opened = 0;
    whenModal<TF_Spxxgl_Modi>([&](TF_Spxxgl_Modi&) { ++opened; });
    // Comes before the enabled state of miModi is read, because the test triggers the action
    // without a menu being opened on screen.
    w.preparePopup();
    ASSERT_TRUE(w.action(QStringLiteral("miModi"))->isEnabled());
    w.action(QStringLiteral("miModi"))->trigger();
    whenModal<TF_Spxxgl_Modi>([&](TF_Spxxgl_Modi&) { ++opened; });
    QTableView* view = w.grid()->view();
    // visualRect answers in viewport coordinates, so the mouse events below go to the viewport and
    // not to the view.
    const QPoint cell = view->visualRect(view->model()->index(0, 0)).center();
    // Qt's item view takes a double click as one only on the cell that was pressed before, hence
    // the single click on the same point.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    // One opening from the popup action and one from the double click; the first dialog of this
    // test did not count itself.
    EXPECT_EQ(opened, 2);
}

// The add dialog is opened without a list window, through addGoodsForPurchase. The new unit and
// the new shelf are stored by their own lists, so they are in the database although the callback
// never saves the product.
TEST(GoodsDialogs, NewProductFitsTheScreenAndTakesUnitsAndShelvesFromTheLists)
{
    Dialogs f;
    // Has to be set before the dialog is opened, as the test goes on to use its shelf button and
    // shelf box.
    f.state.shelfLocationEnabled = true;
    whenModal<TF_Spxxgl_Add>([&](TF_Spxxgl_Add& d) {
        expectFitsTheScreen(d);
        whenModal<masterdata::TF_NameList>([&](masterdata::TF_NameList& list) {
            EXPECT_EQ(list.windowTitle(), QStringLiteral("单位管理"));
            whenModal<masterdata::TF_NameAdd>([&](masterdata::TF_NameAdd& add) {
                // An empty name is refused and the dialog stays open, so the name can be typed and
                // saved in the same one.
                QTest::keyClick(&add, Qt::Key_F5);
                EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(masterdata::kUnitNameRequired));
                typeText(child<QLineEdit>(add, "tname"), QStringLiteral("支"));
                QTest::keyClick(&add, Qt::Key_F5);
            });
            child<QPushButton>(list, "btnAdd")->click();
            child<QPushButton>(list, "btnExit")->click();   // the new unit is chosen all the same
        });
        // Called directly with index 0, which opens the unit list. The call returns after that
        // list has closed, and by then the box shows 支.
        d.ComDwChange(0);
        EXPECT_EQ(child<QComboBox>(d, "ComDw")->currentText(), QStringLiteral("支"));

        whenModal<masterdata::TF_NameList>([&](masterdata::TF_NameList& list) {
            EXPECT_EQ(list.windowTitle(), QStringLiteral("库位信息"));
            // Nothing has been selected in the list, so this tries to delete the default shelf,
            // which is refused.
            child<QPushButton>(list, "btnDele")->click();
            EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(masterdata::kDefaultShelfStays));
            whenModal<masterdata::TF_NameAdd>([&](masterdata::TF_NameAdd& add) {
                typeText(child<QLineEdit>(add, "tname"), QStringLiteral("A区"));
                QTest::keyClick(&add, Qt::Key_F5);
            });
            child<QPushButton>(list, "btnAdd")->click();
            // The shelf list is left through btnOK, unlike the unit list above, and the added
            // shelf is taken over into comHjxx.
            child<QPushButton>(list, "btnOK")->click();
        });
        child<QPushButton>(d, "btnHjxx")->click();
        EXPECT_EQ(child<QComboBox>(d, "comHjxx")->currentText(), QStringLiteral("A区"));
    });
    masterdata::addGoodsForPurchase(f.dm(), f.state, f.dialogs(), nullptr);
    // The newest row by id is the unit just added; joining code and name lets one value check
    // both.
    EXPECT_EQ(f.value(QStringLiteral("select dw_sn||'/'||dw_name from jxc_dw order by id desc limit 1")), QStringLiteral("100004/支"));
    EXPECT_EQ(f.value(QStringLiteral("select hj_sn from jxc_hjxx where hj_name='A区'")), QStringLiteral("1002"));
}

// The proposed price is the base price times the factor: 5 * 12 = 60.00, then 5 * 3 = 15.00 and 2
// * 3 = 6.00. The second step shows that the dialog starts from the base price again; working on
// from the price shown would give 60 * 3 = 180.00.
TEST(GoodsDialogs, NewUnitProposesPricesFromTheFactor)
{
    Dialogs f;
    // Takes the place of the modify dialog, which would otherwise supply the context and the base
    // prices, so the unit dialog can be tested alone.
    masterdata::UnitDialogInput input;
    input.context.operatorName = QStringLiteral("admin");
    input.basePrices.sale = 5;
    input.basePrices.purchase = 2;
    masterdata::TF_Spxxgl_Dw d(f.dm(), f.state, input);
    d.show();
    // setValue emits the change signal itself, so the prices are new right after it, with no key
    // press or loss of focus.
    child<QDoubleSpinBox>(d, "g_zhxs")->setValue(12);
    EXPECT_EQ(child<QLineEdit>(d, "g_sj")->text(), QStringLiteral("60.00"));
    child<QDoubleSpinBox>(d, "g_zhxs")->setValue(3);
    EXPECT_EQ(child<QLineEdit>(d, "g_sj")->text(), QStringLiteral("15.00"));
    EXPECT_EQ(child<QLineEdit>(d, "g_jj")->text(), QStringLiteral("6.00"));
}

// Covers leaving the class dialog with Escape, moving a product with F5, and changing the short
// code. Escape comes after a class has been picked, to show that the pick alone stores nothing.
TEST(GoodsDialogs, ClassPickAndShortCodeFromTheList)
{
    Dialogs f;
    TF_Spxxgl w(f.dm(), f.state, f.dialogs());
    w.show();
    ASSERT_TRUE(f.locate(QStringLiteral("20000002")));
    whenModal<masterdata::TF_Spxxgl_Class>([&](masterdata::TF_Spxxgl_Class& d) {
        // One located product means a count of 1.
        EXPECT_EQ(child<QLabel>(d, "lCount")->text(), QStringLiteral("1"));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(masterdata::kPickClassFirst));
        clickNode(d.classTree(), QStringLiteral("器械"));
        QTest::keyClick(&d, Qt::Key_Escape);   // nothing is returned
    });
    w.action(QStringLiteral("miClass"))->trigger();
    // Still 1000, the class the fixture gives a product by default.
    EXPECT_EQ(f.value(QStringLiteral("select gc_sn from jxc_goods where g_sn='20000002'")), QStringLiteral("1000"));

    // The cursor is set again before each action, so the test does not depend on where the
    // previous one left it.
    ASSERT_TRUE(f.locate(QStringLiteral("20000002")));
    whenModal<masterdata::TF_Spxxgl_Class>([&](masterdata::TF_Spxxgl_Class& d) {
        clickNode(d.classTree(), QStringLiteral("器械"));
        QTest::keyClick(&d, Qt::Key_F5);
    });
    w.action(QStringLiteral("miClass"))->trigger();
    // The product is looked up by name because its code is part of what is checked; a lookup by
    // g_sn could not tell a changed code from a missing row.
    EXPECT_EQ(f.value(QStringLiteral("select g_sn||'/'||gc_sn from jxc_goods where g_name='针头'")), QStringLiteral("20000002/1001"))
        << "moved, with its code";

    ASSERT_TRUE(f.locate(QStringLiteral("20000002")));
    whenModal<masterdata::TF_Spxxgl_JmModi>([&](masterdata::TF_Spxxgl_JmModi& d) {
        EXPECT_EQ(child<QLabel>(d, "lName")->text(), QStringLiteral("针头"));
        auto* tjm = child<QLineEdit>(d, "tjm");
        // Emptied first, so that the text compared below consists of the typed characters alone.
        tjm->clear();
        typeText(tjm, QStringLiteral("zt'x"));
        EXPECT_EQ(tjm->text(), QStringLiteral("ztx")) << "a typed quote has no effect";
        QTest::keyClick(&d, Qt::Key_F5);
    });
    w.preparePopup();
    w.action(QStringLiteral("miJm"))->trigger();
    // The field still held "ztx" before F5, so the upper case comes with saving.
    EXPECT_EQ(f.value(QStringLiteral("select g_jm from jxc_goods where g_sn='20000002'")), QStringLiteral("ZTX"));
}

// Three dialogs in turn: without a camera, with a failing one and with a working one. Each has its
// own block, so it is gone with its camera before the next is made. Then the viewer is tried on a
// picture that does not exist.
TEST(GoodsDialogs, CameraTakesAndStoresAPhoto)
{
    Dialogs f;
    // QImage::save creates no folders, so without this the stored picture below could not be
    // written.
    QDir().mkpath(f.t.folder() + QStringLiteral("picture"));
    // Ten by ten pixels, unlike the 64 by 48 frame of the camera, so the two pictures cannot be
    // mistaken for each other.
    QImage stored(10, 10, QImage::Format_RGB32);
    stored.fill(Qt::red);
    ASSERT_TRUE(stored.save(f.picture(QStringLiteral("20000001")), "JPG"));

    // Makes a camera with its flags already set and passes ownership on to the dialog that
    // receives it.
    auto camera = [](bool present, bool fails) {
        auto c = std::make_unique<FakeCamera>();
        c->present = present;
        c->fails = fails;
        return c;
    };
    {
        masterdata::TF_Spxxgl_Pic d(f.dm(), f.state, QStringLiteral("20000001"), camera(false, false));
        d.show();
        EXPECT_FALSE(d.btnGet()->isEnabled()) << "no camera";
        EXPECT_FALSE(d.preview()->pixmap().isNull()) << "the stored picture shows";
        // With the camera absent there is no new frame, and saving still answers the path of the
        // picture already on disk.
        d.btnSaveClick();
        EXPECT_EQ(d.storedFile(), f.picture(QStringLiteral("20000001"))) << "handed back without a new photo";
    }
    {
        masterdata::TF_Spxxgl_Pic d(f.dm(), f.state, QStringLiteral("20000001"), camera(true, true));
        d.show();
        ASSERT_TRUE(d.btnGet()->isEnabled());
        d.btnGet()->click();
        EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(masterdata::kCameraFailed));
        EXPECT_TRUE(d.isVisible());
    }
    {
        // 20000002 has no picture yet, so a file under its code can only come from this dialog.
        masterdata::TF_Spxxgl_Pic d(f.dm(), f.state, QStringLiteral("20000002"), camera(true, false));
        d.show();
        d.btnGet()->click();
        child<QPushButton>(d, "btnSave")->click();
        EXPECT_EQ(d.storedFile(), f.picture(QStringLiteral("20000002")));
    }
    // Read back from disk: format and size prove that the frame itself was written as JPEG, not
    // merely that a path was returned.
    QImageReader photo(f.picture(QStringLiteral("20000002")));
    EXPECT_EQ(photo.format(), QByteArray("jpeg"));
    EXPECT_EQ(photo.size(), QSize(64, 48));

    // Emptied so that the next lastText() can only come from the viewer and not from the failed
    // shot above.
    f.messages.shown.clear();
    masterdata::TF_Spxxgl_Pic2 viewer(f.dm().programFolder(), QStringLiteral("20000009.jpg"));
    viewer.show();
    EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(masterdata::kNoPicture));
    EXPECT_TRUE(viewer.findChild<QLabel*>(QStringLiteral("Image_Pic"))->pixmap().isNull());
}

// The dialog shows prices rounded to two decimals, so writing every field back as shown would turn
// 1.2345 into 1.23. Barcode and one price are edited here, and the prices left alone have to keep
// their stored digits.
TEST(GoodsDialogs, ModifiedUnitKeepsThePricesLeftAsShown)
{
    Dialogs f;
    // Set before any window is built, since it decides how the unit dialog writes its prices.
    f.state.amountDecimals = 2;
    // Inserted by SQL, so the prices hold more decimals than the dialog shows.
    f.dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm,g_jj,g_sj,g_lsj) "
                                  "values ('20000001','袋',12,'6901',1.2345,3.4567,9.875)"));
    TF_Spxxgl w(f.dm(), f.state, f.dialogs());
    w.show();
    ASSERT_TRUE(f.locate(QStringLiteral("20000001")));
    whenModal<TF_Spxxgl_Modi>([&](TF_Spxxgl_Modi& d) {
        child<QTabWidget>(d, "pages")->setCurrentIndex(1);
        whenModal<masterdata::TF_Spxxgl_Dw>([&](masterdata::TF_Spxxgl_Dw& u) {
            EXPECT_EQ(child<QLineEdit>(u, "g_jj")->text(), QStringLiteral("1.23"));
            child<QLineEdit>(u, "g_sptm")->setText(QStringLiteral("6902"));
            child<QLineEdit>(u, "g_sj")->setText(QStringLiteral("3.5"));
            QTest::keyClick(&u, Qt::Key_F5);
            EXPECT_FALSE(u.isVisible());
        });
        // The product has a single auxiliary unit, so that row is the one modified.
        child<QPushButton>(d, "btn_Modidw")->click();
        QTest::keyClick(&d, Qt::Key_F5);
    });
    child<QPushButton>(w, "btnModi2")->click();
    // The shared end of the queries below; it matches one row, as the product has no other unit.
    const QString where = QStringLiteral(" from jxc_goodsdw where g_sn='20000001'");
    EXPECT_EQ(f.value(QStringLiteral("select g_sptm") + where), QStringLiteral("6902"));
    // Compared as a number, since the point is the full stored value and not the text 1.23.
    EXPECT_DOUBLE_EQ(f.value(QStringLiteral("select g_jj") + where).toDouble(), 1.2345) << "left as shown";
    EXPECT_DOUBLE_EQ(f.value(QStringLiteral("select g_lsj") + where).toDouble(), 9.875);
    EXPECT_DOUBLE_EQ(f.value(QStringLiteral("select g_sj") + where).toDouble(), 3.5) << "typed";
}
