/*
 * Drives the supplier, customer, warehouse, department and salesman windows with keys and button
 * clicks, then checks the database and what the windows show afterwards. Dialogs are reached in
 * two ways. Where the code opens a real modal dialog, whenOpen must be called before the action
 * that opens it, since that action blocks until the dialog closes. Where a window offers a
 * runDialog hook, the test replaces it, works on the dialog directly and returns its result, so
 * nothing blocks. Each test starts from its own database, filled by the fixture.
 */
#include "masterdata/party_texts.h"
#include "masterdata/windows/customer_windows.h"
#include "masterdata/windows/department_windows.h"
#include "masterdata/windows/salesman_window.h"
#include "masterdata/windows/named_list_dialog.h"
#include "masterdata/windows/supplier_dialogs.h"
#include "masterdata/windows/supplier_list_window.h"
#include "masterdata/windows/warehouse_window.h"
#include "purchasing/windows/receipt_window.h"
#include "tests/purchasing/fixture.h"
#include "ui/combo_fill.h"
#include "tests/purchasing/typing.h"
#include "ui/check_tree.h"
#include "ui/data_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using purchasing_tests::child;
using purchasing_tests::typeInto;
namespace md = masterdata;

namespace {

struct Fixture {
    // Must stay above dm: members are initialised in the order of declaration, and the reference
    // is taken from this object.
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    ui::ScriptedMessages messages;

    Fixture()
    {
        purchasing_tests::addGoods(dm);
        state = purchasing_tests::adminState(dm);
        state.goodsReceiptEnabled = false;
        state.formFontSize = 9;
    }
    // Gives the first column of the first row, so a query that matches several rows is judged by
    // the first alone.
    QString value(const QString& sql, const db::Params& params = {}) { return dm.getSqlValue(sql, params); }
};

// Runs `drive` on the modal dialog of that class once it is open, and closes it if the steps
// left it open, so that a failing test cannot hang.
template <class D>
void whenOpen(std::function<void(D&)> drive, bool* ran)
{
    // The zero timer fires once events are processed again, which is inside the loop of the modal
    // dialog opened next. The lambda keeps its own copy of the steps but only a pointer to the
    // flag, so the flag must live until then.
    QTimer::singleShot(0, [drive = std::move(drive), ran] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        // ASSERT leaves only this lambda, not the test. The flag then stays false, which is why
        // callers check it after the opening call.
        ASSERT_NE(d, nullptr);
        *ran = true;
        drive(*d);
        if (d->isVisible())
            d->reject();
    });
}

}  // namespace

TEST(SupplierWindows, F8OnTheReceiptsPanelAddsASupplierThatIsTakenOntoTheReceipt)
{
    Fixture f;
    purchasing::TF_Cgjh w(f.dm, f.state);
    // F8 in the receipt window runs addParty and F9 in its panel runs modifyParty; both are wired
    // here to the supplier dialogs.
    w.dialogs.addParty = [&] { return md::addSupplierFromPanel(f.dm, f.state, &w); };
    w.dialogs.modifyParty = [&] { md::modifySupplierFromPanel(f.dm, f.state, &w); };
    w.show();
    // Typing in the supplier field is what brings up the panel.
    typeInto(child<QLineEdit>(w, "tghs"), QStringLiteral("新"));
    ASSERT_TRUE(w.partyPanel()->isVisible());

    bool ran = false;
    whenOpen<md::TF_Ghsgl_Add>(
        [&](md::TF_Ghsgl_Add& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("供货商设置"));
            // Defaults of a new supplier counted from the working date 2022-08-28: twenty years
            // for ghs_yyrq, five for ghs_gsprq.
            EXPECT_EQ(d.date(QStringLiteral("ghs_yyrq"))->date(), QDate(2042, 8, 28));
            EXPECT_EQ(d.date(QStringLiteral("ghs_gsprq"))->date(), QDate(2027, 8, 28));
            typeInto(d.ghs_name, QStringLiteral("新康器械"));
            // Replaces the 2042 date by an open end, stored as 9999-12-31 in the row checked
            // below.
            d.chkCq->setChecked(true);
            d.ghs_lwje->setValue(250);
            typeInto(d.zone->tZone, QStringLiteral("华东"));
            // F5 saves and closes the dialog, which lets the F8 key press below return.
            QTest::keyClick(d.ghs_name, Qt::Key_F5);
        },
        &ran);
    QTest::keyClick(child<QLineEdit>(w, "tghs"), Qt::Key_F8);
    ASSERT_TRUE(ran);
    // The short code was never typed: XKQX are the pinyin initials of 新康器械.
    EXPECT_EQ(f.value(QStringLiteral("select ghs_yyrq||'|'||z_name||'|'||ghs_jm from jxc_ghsxx where ghs_sn='100002'")),
              QStringLiteral("9999-12-31|华东|XKQX"));
    EXPECT_EQ(f.value(QStringLiteral("select k_yfje from jxc_ysyfk where k_ghskh='100002'")), QStringLiteral("250"));

    // The new supplier stands first in the panel; F5 takes it onto the receipt.
    QTest::keyClick(child<QLineEdit>(w, "tghs"), Qt::Key_F5);
    EXPECT_FALSE(w.partyPanel()->isVisible());
    EXPECT_EQ(w.partyCode(), QStringLiteral("100002"));
    EXPECT_EQ(child<QLineEdit>(w, "tghs")->text(), QStringLiteral("新康器械"));

    // F9 changes it in the short dialog; the panel reloads with the new name.
    w.partyPanel()->showFiltered(QString());
    w.partyPanel()->dataset().locate(u"ghs_sn", QStringLiteral("100002"));
    ran = false;
    whenOpen<md::TF_Ghsgl_Modi>(
        [&](md::TF_Ghsgl_Modi& d) {
            EXPECT_EQ(d.ghs_name->text(), QStringLiteral("新康器械"));
            // A supplier with further ledger rows would be a different case; here the 250 booked
            // above can still be edited.
            EXPECT_FALSE(d.ghs_lwje->isReadOnly()) << "the opening payable is its only ledger row";
            d.ghs_name->setText(QStringLiteral("新康医疗"));
            d.btnOK->click();
        },
        &ran);
    QTest::keyClick(w.partyPanel()->tkey, Qt::Key_F9);
    ASSERT_TRUE(ran);
    // Renaming also renews the short code, from XKQX to XKYL.
    EXPECT_EQ(f.value(QStringLiteral("select ghs_name||ghs_jm from jxc_ghsxx where ghs_sn='100002'")),
              QStringLiteral("新康医疗XKYL"));
    w.close();
}

TEST(SupplierWindows, TypeDialogAnswersItsCurrentRowOnExitOnly)
{
    Fixture f;
    // Shown without its own modal loop, so the test keeps control and only the type dialog opened
    // from it is modal.
    md::TF_Ghsgl_Add d(f.dm, f.state);
    d.show();
    EXPECT_EQ(d.comType->currentText(), QString());
    bool ran = false;
    whenOpen<md::TF_Ghsgl_Type>(
        [&](md::TF_Ghsgl_Type& types) {
            // Rows count from zero, so this is the second type, B级供货商.
            types.grid->dataset()->moveTo(1);
            types.btnExit->click();
        },
        &ran);
    d.btnType->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(d.comType->currentText(), QStringLiteral("B级供货商"));

    ran = false;
    whenOpen<md::TF_Ghsgl_Type>(
        [&](md::TF_Ghsgl_Type& types) {
            // Moves to another row than the one taken before. Had Esc handed over the current row,
            // the type would no longer be B级供货商.
            types.grid->dataset()->moveTo(2);
            QTest::keyClick(types.grid, Qt::Key_Escape);
        },
        &ran);
    d.btnType->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(d.comType->currentText(), QStringLiteral("B级供货商")) << "Esc leaves the dialog's type";

    // The region panel puts the chosen region into the field.
    d.zone->btnZone->click();
    ASSERT_TRUE(d.zone->cxPanelZone->isVisible());
    // The filter also matches pinyin initials: "ds" begins those of 地市区域 and leaves that single
    // region.
    typeInto(d.zone->tZone, QStringLiteral("ds"));
    EXPECT_EQ(d.zone->grid->dataset()->recordCount(), 1);
    d.zone->btnZOK->click();
    EXPECT_EQ(d.zone->tZone->text(), QStringLiteral("地市区域"));
    EXPECT_FALSE(d.zone->cxPanelZone->isVisible());
}

TEST(WarehouseWindows, OperatorsTickedAtAddAreTickedAgainWhenModifying)
{
    Fixture f;
    // With admin, code 100001, there are now three operators. zhang is never ticked, so a dialog
    // that ticked everyone would be noticed.
    f.dm.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','zhang','100002'),"
                                "('100003','li','100002')"));
    md::TF_Ckgl list(f.dm, f.state);
    // The same dialog class serves adding and modifying, so the branches are told apart by the
    // window title.
    list.runDialog = [&](QDialog& d) {
        d.show();
        auto& w = dynamic_cast<md::WarehouseDialog&>(d);
        if (w.windowTitle() == QStringLiteral("增加仓库")) {
            typeInto(w.tname, QStringLiteral("东库"));
            // The first save is refused because no operator is ticked. The dialog stays open with
            // the name kept, and the second save below succeeds.
            w.btnSaveClick();
            EXPECT_EQ(f.messages.lastText(), QString::fromUtf16(md::texts::kWarehouseOperatorRequired));
            // li is ticked before admin, yet the stored lists have admin first: they follow the
            // tree, not the order of ticking.
            w.chkTree->child(QStringLiteral("li"))->setCheckState(0, Qt::Checked);
            w.chkTree->child(QStringLiteral("admin"))->setCheckState(0, Qt::Checked);
            w.btnSaveClick();
        } else {
            EXPECT_EQ(w.chkTree->checkedTexts(), (QStringList{QStringLiteral("admin"), QStringLiteral("li")}));
            EXPECT_EQ(w.tname->text(), QStringLiteral("东库"));
            w.reject();
        }
        return d.result();
    };
    list.show();
    list.btnAddClick();
    // Names and codes are two parallel lists, each entry ending in a comma: "admin,li," followed
    // by "100001,100003,".
    EXPECT_EQ(f.value(QStringLiteral("select ck_aname||ck_asn from jxc_ckxx where ck_name='东库'")),
              QStringLiteral("admin,li,100001,100003,"));
    ASSERT_EQ(list.page()->grid()->dataset()->recordCount(), 2);
    // The new warehouse is the last row, and modifying works on the current one.
    list.page()->grid()->dataset()->last();
    list.btnModiClick();
    EXPECT_EQ(list.page()->grid()->footerText(u"ck_name"), QStringLiteral("合计:2"));
}

TEST(CustomerWindows, AddedWithTwoSalesmenAndAnOpeningReceivableAndReopened)
{
    Fixture f;
    f.dm.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jy) values ('200001','张三',0),('200002','李四',0)"));
    md::TF_Khgl list(f.dm, f.state);
    int opened = 0;
    QString added;
    // Called once for adding and once for modifying; the class of the dialog decides which steps
    // run.
    list.runDialog = [&](QDialog& d) {
        ++opened;
        d.show();
        if (auto* add = qobject_cast<md::TF_Khgl_Add*>(&d)) {
            typeInto(add->kh_name, QStringLiteral("仁和诊所"));
            add->comType->setCurrentIndex(add->comType->findText(QStringLiteral("二级")));
            // Ticked in reverse on purpose of the check below: 张三 still comes first in the stored
            // lists.
            add->chkTree->child(QStringLiteral("李四"))->setCheckState(0, Qt::Checked);
            add->chkTree->child(QStringLiteral("张三"))->setCheckState(0, Qt::Checked);
            add->kh_lwje->setValue(800);
            QTest::keyClick(add->kh_name, Qt::Key_F5);
            // The code is read only after a successful save. Otherwise added stays empty and the
            // test fails further down.
            if (d.result() == QDialog::Accepted)
                added = add->savedCode();
        } else if (auto* modi = qobject_cast<md::TF_Khgl_Modi*>(&d)) {
            EXPECT_EQ(modi->kh_name->text(), QStringLiteral("仁和诊所"));
            EXPECT_EQ(modi->comType->currentText(), QStringLiteral("二级"));
            EXPECT_EQ(modi->chkTree->checkedTexts(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
            EXPECT_EQ(modi->kh_lwje->value(), 800);
            EXPECT_FALSE(modi->kh_lwje->isReadOnly());
            modi->kh_lwje->setValue(600);
            modi->btnOK->click();
        }
        return d.result();
    };
    list.show();
    list.btn_AddClick();
    EXPECT_EQ(added, f.value(QStringLiteral("select kh_sn from jxc_khxx where kh_name='仁和诊所'")));
    // Needed beside the comparison above, which would also hold if nothing had been saved and both
    // sides were empty.
    EXPECT_FALSE(added.isEmpty());
    // Four columns run together: "张三,李四,", "200001,200002,", "1002" and "二级".
    EXPECT_EQ(f.value(QStringLiteral("select kh_uname||kh_usn||kt_sn||kt_name from jxc_khxx where kh_name='仁和诊所'")),
              QStringLiteral("张三,李四,200001,200002,1002二级"));
    // Makes the new customer the current row, which is the one btn_ModiClick opens.
    ASSERT_TRUE(list.list().locate(u"kh_name", QStringLiteral("仁和诊所")));
    list.btn_ModiClick();
    // Proves that both branches had their turn; checks inside a callback that was never called
    // cannot fail.
    EXPECT_EQ(opened, 2);
    // Changing the opening receivable from 800 to 600 changes the ledger row as well, not just the
    // customer.
    EXPECT_EQ(f.value(QStringLiteral("select k_yfje from jxc_ysyfk where k_type='kh' and k_ghskh='100002'")),
              QStringLiteral("600"));
    EXPECT_EQ(list.page()->grid()->footerText(u"kh_name"), QStringLiteral("2"));
}

TEST(DepartmentWindows, PickedWithOkIsSelectedAndTheAddItemStaysLast)
{
    Fixture f;
    QComboBox combo;
    md::TF_Dept list(f.dm, f.state);
    // The dialog is never shown here; filling in the name and calling the save handler is enough
    // to give it a result.
    list.runDialog = [&](QDialog& d) {
        auto& sele = dynamic_cast<md::TF_Dept_Sele&>(d);
        sele.tname->setText(QStringLiteral("销售部"));
        sele.btnSaveClick();
        return sele.result();
    };
    list.show();
    list.btnAddClick();
    // Nothing is selected by hand in between: after adding, the new department is the current row,
    // and OK picks it.
    list.btnOKClick();
    // The optional is dereferenced in the next statement, so the test has to stop here if nothing
    // was chosen.
    ASSERT_TRUE(list.chosen());
    ui::fillDepartmentCombo(&combo, f.dm, *list.chosen(), QString::fromUtf16(md::texts::kAddDepartmentItem));
    EXPECT_EQ(combo.currentText(), QStringLiteral("销售部"));
    EXPECT_EQ(combo.itemText(combo.count() - 1), QString::fromUtf16(md::texts::kAddDepartmentItem));

    md::TF_Dept left(f.dm, f.state);
    left.show();
    left.btnExit->click();
    EXPECT_FALSE(left.chosen()) << "退出 picks nothing; the caller's combo stays empty";
}

TEST(SalesmanWindows, ShowsTheFirstSalesmansApprovedDocumentsAndTotals)
{
    Fixture f;
    // Two sales of the same salesman, 1200 with status 1 and 300 with status 0, so that the list
    // and the total can be told apart.
    f.dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,u_sn,ck_sn,ls_yfje,ls_status) values "
                                "('XS22082810001',?,'100001',1200,1),('XS22082810002',?,'100001',300,0)"),
                 {f.value(QStringLiteral("select u_sn from jxc_user order by id limit 1")),
                  f.value(QStringLiteral("select u_sn from jxc_user order by id limit 1"))});
    md::TF_Ywygl w(f.dm, f.state);
    QStringList viewed;
    w.viewDocument = [&](const QString& number, const QString& kind) { viewed << number + u':' + kind; };
    w.show();
    // Only the document with status 1 is listed, while the total below covers both: 1200 + 300 =
    // 1500.
    EXPECT_EQ(w.documents->dataset()->recordCount(), 1);
    EXPECT_EQ(w.lXsje->text(), QStringLiteral("销售金额：1500"));
    w.btnChaKanClick();
    // The viewer receives the document number and its kind, here joined by a colon.
    EXPECT_EQ(viewed, QStringList{QStringLiteral("XS22082810001:spxs")});

    typeInto(w.tkey, QStringLiteral("zzz"));
    EXPECT_TRUE(w.picker->isVisible());
    // The first Esc closes just the picker; the window itself must survive it.
    QTest::keyClick(w.tkey, Qt::Key_Escape);
    EXPECT_FALSE(w.picker->isVisible());
    EXPECT_TRUE(w.isVisible());
    w.close();
}

// The note and log page: a note typed but not saved yet stays while log entries are added,
// changed and deleted; 修改 and 删除 act on the entry moved to with the keys.
TEST(SalesmanWindows, LogEntriesLeaveTheTypedNoteAndFollowTheCurrentEntry)
{
    Fixture f;
    md::TF_Ywygl w(f.dm, f.state);
    // One text for each dialog to come. The hook takes them from the front, so the order here is
    // the order of the log entries.
    QStringList typed{QStringLiteral("拜访康宁"), QStringLiteral("回访")};
    w.runDialog = [&](QDialog& d) {
        d.show();
        // The hook sees a plain QDialog, so the edit field is looked up by its object name.
        auto* note = d.findChild<QPlainTextEdit*>(QStringLiteral("tnote"));
        EXPECT_NE(note, nullptr);
        if (note && !typed.isEmpty()) {
            note->setPlainText(typed.takeFirst());
            QTest::keyClick(&d, Qt::Key_F5);
        }
        return d.result();
    };
    w.show();
    // Page 1 holds the note and the log.
    w.cxPage->setCurrentIndex(1);
    w.tNote->setPlainText(QStringLiteral("负责华东区"));
    child<QPushButton>(w, "btnAdd")->click();
    child<QPushButton>(w, "btnAdd")->click();
    EXPECT_EQ(w.tNote->toPlainText(), QStringLiteral("负责华东区"));
    ASSERT_EQ(w.log->dataset()->recordCount(), 2);

    typed = {QStringLiteral("回访两次")};
    // The entry is reached with the Down key, not set directly, because the current record has to
    // follow the keyboard. If it stayed on the first row, the wrong entry would be changed.
    w.log->view()->setFocus();
    w.log->view()->setCurrentIndex(w.log->view()->model()->index(0, 0));
    QTest::keyClick(w.log->view(), Qt::Key_Down);
    child<QPushButton>(w, "btnModi")->click();
    // The first entry is untouched, and the next check finds the new text exactly once, so the
    // change went to the second entry.
    EXPECT_EQ(f.value(QStringLiteral("select rz_note from jxc_ywyrz order by id")), QStringLiteral("拜访康宁"));
    EXPECT_EQ(f.value(QStringLiteral("select count(*) from jxc_ywyrz where rz_note=?"), {QStringLiteral("回访两次")}),
              QStringLiteral("1"));
    EXPECT_EQ(w.tNote->toPlainText(), QStringLiteral("负责华东区"));

    // Back to the first entry, so that deleting must leave the changed second one as the only row.
    w.log->view()->setCurrentIndex(w.log->view()->model()->index(0, 0));
    child<QPushButton>(w, "btnDele")->click();
    EXPECT_EQ(f.value(QStringLiteral("select rz_note from jxc_ywyrz")), QStringLiteral("回访两次"));
    EXPECT_EQ(w.tNote->toPlainText(), QStringLiteral("负责华东区"));
    // Only now does the note reach the database, after surviving two additions, a change and a
    // deletion on screen.
    child<QPushButton>(w, "btnSave")->click();
    EXPECT_EQ(f.value(QStringLiteral("select u_note from jxc_user where u_sn=?"), {w.salesman()}), QStringLiteral("负责华东区"));
    w.close();
}

// With the photo dialogs set, a supplier added with "保存后设置图片" is photographed under its new
// code, "设置图片" of the modify dialog and "查看图片(&P)" of the list open them for the current one.
TEST(SupplierWindows, PhotoButtonsOpenThePhotoDialogsForTheSupplier)
{
    Fixture f;
    md::TF_Ghsgl list(f.dm, f.state);
    QStringList calls;
    // The hooks only record what they were called with; the order of the entries is compared at
    // the end.
    list.photos.take = [&](QWidget*, const QString& code) { calls << QStringLiteral("take ") + code; };
    list.photos.view = [&](QWidget*, const QString& code) { calls << QStringLiteral("view ") + code; };
    list.runDialog = [&](QDialog& d) {
        d.show();
        auto* add = qobject_cast<md::TF_Ghsgl_Add*>(&d);
        // The list uses TF_Ghsgl_Add for both jobs, so adding() is needed to tell a new supplier
        // from an existing one.
        if (add && add->adding()) {
            // A supplier being added has no code yet, so a photo can only be requested for after
            // the save; the direct button belongs to modifying.
            EXPECT_TRUE(add->chkPic->isVisible());
            EXPECT_FALSE(add->btnPic->isVisible());
            typeInto(add->ghs_name, QStringLiteral("康华医疗器械"));
            add->chkPic->setChecked(true);
            QTest::keyClick(add->ghs_name, Qt::Key_F5);
        } else if (add) {
            EXPECT_FALSE(add->chkPic->isVisible());
            add->btnPic->click();
            // Leaving without saving does not undo the photo call, which was made at once by the
            // click.
            add->reject();
        }
        return d.result();
    };
    list.show();
    list.btn_AddClick();
    ASSERT_TRUE(list.list().locate(u"ghs_name", QStringLiteral("康华医疗器械")));
    const QString code = list.list().fieldByName(u"ghs_sn").asString();
    list.btn_ModiClick();
    list.preparePopup();
    // Emits the menu's signal by hand, so whatever is connected to it runs without a menu popping
    // up and waiting for a choice.
    list.popup()->aboutToShow();
    QAction* pictures = list.action(QStringLiteral("btnRPic"));
    ASSERT_NE(pictures, nullptr);
    EXPECT_TRUE(pictures->isVisible());
    pictures->trigger();
    // The first "take" comes from saving the new supplier, the second from the modify dialog and
    // the "view" from the list's menu, all three with the same code.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("take ") + code, QStringLiteral("take ") + code,
                                  QStringLiteral("view ") + code}));
}
