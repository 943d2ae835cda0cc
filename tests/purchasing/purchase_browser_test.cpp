// The purchase browser as the operator uses it: cancelling an approval, a whole return, paying
// one document, and the advanced query whose filters stay in force for the run.
#include "common/combo_sql.h"
#include "posting/documents.h"
#include "purchasing/windows/purchase_query_window.h"
#include "tests/purchasing/books.h"
#include "ui/advanced_search.h"
#include "ui/class_panel.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using ui::Button;

namespace {

const QString kSecond = QStringLiteral("CJ22082810002");

// Two approved receipts of today: the first paid in full, the second owing 60.
struct Browser : Books {
    Browser()
    {
        // The amounts are due and paid: 100 against 100 leaves nothing open, 100 against 40 leaves
        // 60.
        pending(kNumber, 100, 100, 0);
        pending(kSecond, 100, 40, 1);
        // Approval works on the pending rows inserted above, so it has to come after them. EXPECT
        // is used because a fatal ASSERT cannot return from a constructor.
        EXPECT_TRUE(posting::approvePurchaseReceipt(dm, state, kNumber));
        EXPECT_TRUE(posting::approvePurchaseReceipt(dm, state, kSecond));
    }
};

// Drives the modal dialog of type D once its loop runs, and closes it if the drive did not.
template <class D>
void whenModal(std::function<void(D&)> drive)
{
    // The timer fires once an event loop runs, which here is the dialog's own. whenModal must
    // therefore be called before the click that opens the dialog, since that click blocks until it
    // closes. drive is captured by copy because this function has returned by then.
    QTimer::singleShot(0, [drive] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no " << D::staticMetaObject.className() << " is open";
            return;
        }
        // A drive that leaves the dialog open would keep the test stuck in the click, hence the
        // reject. The visibility test spares a dialog that was already accepted or rejected.
        drive(*d);
        if (d->isVisible())
            d->reject();
    });
}

// Looks the button up by object name, for buttons the window does not offer as members; the result
// is null if no child has that name.
QPushButton* button(QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Keeps the row order, so comparing the result checks the sorting as well as the content.
QStringList numbers(db::Dataset& ds)
{
    QStringList out;
    for (int row = 0; row < ds.recordCount(); ++row)
        out << ds.text(row, ds.fieldIndex(u"djh"));
    return out;
}

}  // namespace

TEST(PurchaseBrowser, CancelsOneReceiptAndReturnsAnotherWhole)
{
    Browser b;
    ui::ScriptedMessages messages;
    QString returned;
    TF_Jthcx w(b.dm, b.state);
    // Replaces the opening of a return with a recorder, so the test sees which receipt number was
    // handed over.
    w.returnWhole = [&returned](const QString& receipt) { returned = receipt; };
    w.show();
    ASSERT_EQ(numbers(w.documents()), (QStringList{kSecond, kNumber}));

    ASSERT_TRUE(w.documents().locate(u"djh", kNumber));
    // Answers the confirmation. Cancelling puts j_status back to 0 and the list of approved
    // receipts is read again without it.
    messages.answers = {Button::Yes};
    QTest::mouseClick(w.btnUnChk, Qt::LeftButton);
    EXPECT_EQ(b.value("select j_status from jxc_jhd where j_sn=?"), QStringLiteral("0"));
    EXPECT_EQ(numbers(w.documents()), QStringList{kSecond});

    // With the first receipt gone, kSecond is the only row left and thus the current one, so no
    // locate is needed.
    QTest::mouseClick(w.btnZdth, Qt::LeftButton);
    EXPECT_EQ(returned, kSecond);
    w.reject();
}

// "采购付款": shown with single-document payment, refused for a paid receipt and outside the
// document view, and handing an owed one to finance's dialog.
TEST(PurchaseBrowser, PaysOneDocument)
{
    Browser b;
    b.state.docPaymentEnabled = true;
    ui::ScriptedMessages messages;
    QStringList paid;
    TF_Jthcx w(b.dm, b.state);
    // Records the number instead of paying, so the amounts in the database stay as they were.
    w.payDocument = [&paid](const QString& number) {
        paid << number;
        return true;
    };
    w.show();
    ASSERT_TRUE(w.btnFukuan->isVisible());

    ASSERT_TRUE(w.documents().locate(u"djh", kNumber));
    QTest::mouseClick(w.btnFukuan, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("该单据不需要付款！"));
    ASSERT_TRUE(w.documents().locate(u"djh", kSecond));
    QTest::mouseClick(w.btnFukuan, Qt::LeftButton);
    // Exactly one entry also proves that the refused receipt never reached payDocument.
    EXPECT_EQ(paid, QStringList{kSecond});

    // Nothing was really paid, so kSecond still owes 60 and the refusal comes from the view, not
    // the amount.
    w.setView(TF_Jthcx::View::Detail);
    QTest::mouseClick(w.btnFukuan, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("付款只能在“单据表”进行！"));
    w.reject();

    // Changed while the window is closed; showing the same window again has to pick up the new
    // setting.
    b.state.docPaymentEnabled = false;
    w.show();
    EXPECT_FALSE(w.btnFukuan->isVisible());
    w.reject();
}

// The advanced query opens with its defaults, hands its warehouse to the browser, and the
// browser keeps it after being closed and opened again; "所有仓库" clears it.
TEST(PurchaseBrowser, AdvancedQueryFiltersStayForTheRun)
{
    Browser b;
    // No receipt is in this warehouse, so filtering by it must bring the list from 2 down to 0.
    b.dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号仓库','100002,')"));
    ui::ScriptedMessages messages;
    TF_Jthcx w(b.dm, b.state);
    w.show();
    ASSERT_EQ(w.documents().recordCount(), 2);

    whenModal<ui::TF_AdvancedSearch>([](ui::TF_AdvancedSearch& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TF_Cgth_Zdth_Search"));
        EXPECT_EQ(d.tdate1->date(), QDate(2022, 7, 1));
        EXPECT_EQ(d.tdate2->date(), QDate(2022, 8, 28));
        EXPECT_EQ(d.comCk->itemText(0), QStringLiteral("所有仓库"));
        EXPECT_EQ(d.comAdmin->itemText(0), QStringLiteral("所有操作员"));
        EXPECT_TRUE(d.tsplb->text().isEmpty());
        // Chosen by its text, so the test does not depend on the position in the list. F5 then
        // confirms the dialog.
        d.comCk->setCurrentIndex(d.comCk->findText(QStringLiteral("二号仓库")));
        QTest::keyClick(&d, Qt::Key_F5);
    });
    QTest::mouseClick(button(w, "btn_ChaZhao"), Qt::LeftButton);
    // The filter carries the warehouse code, not the name picked in the box.
    EXPECT_EQ(w.filter().warehouse, QStringLiteral("100002"));
    EXPECT_EQ(w.documents().recordCount(), 0);

    w.reject();
    w.show();
    EXPECT_EQ(w.documents().recordCount(), 0) << "the warehouse stays in force";

    // The browser still filters by 100002, yet the dialog does not preselect it. Confirming it
    // untouched therefore replaces the filter with an empty warehouse and both receipts return.
    whenModal<ui::TF_AdvancedSearch>([](ui::TF_AdvancedSearch& d) {
        EXPECT_EQ(d.comCk->currentIndex(), 0) << "each opening starts from the defaults";
        d.btnOKClick();
    });
    QTest::mouseClick(button(w, "btn_ChaZhao"), Qt::LeftButton);
    EXPECT_TRUE(w.filter().warehouse.isEmpty());
    EXPECT_EQ(w.documents().recordCount(), 2);

    // "退出(Esc)" changes nothing.
    whenModal<ui::TF_AdvancedSearch>([](ui::TF_AdvancedSearch& d) {
        // Entry 1 is a real warehouse, so accepting would set a filter; an empty one afterwards
        // shows that Escape discarded the choice.
        d.comCk->setCurrentIndex(1);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(button(w, "btn_ChaZhao"), Qt::LeftButton);
    EXPECT_TRUE(w.filter().warehouse.isEmpty());
    w.reject();
}

// An operator bound to warehouses chooses among his own, without "所有仓库"; the supplier
// picker writes the chosen name into the supplier box.
TEST(PurchaseBrowser, AdvancedQueryOfABoundOperatorAndItsPicker)
{
    Books b;
    // Bound to 200001 only, so operator 100001 must not be offered it and just the main warehouse
    // remains.
    b.dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号仓库','200001,')"));
    b.state.operatorWarehouseBinding = true;
    b.state.curRoleCode = QStringLiteral("200000");
    b.state.curOperatorCode = QStringLiteral("100001");
    ui::TF_AdvancedSearch d(b.dm, b.state,
                            ui::AdvancedSearchShape{QStringLiteral("TF_Cgth_Zdth_Search"), QStringLiteral("供  货  商："),
                                                    QStringLiteral("tghs"), QStringLiteral("picker"),
                                                    {QStringLiteral("查找供货商(F2)："),
                                                     QStringLiteral("Q_Ghsxx"),
                                                     {{QStringLiteral("ghs_name"), QStringLiteral("供货商名称")}},
                                                     {QStringLiteral("ghs_name")},
                                                     QStringLiteral("ghs_sn"),
                                                     QStringLiteral("ghs_name"),
                                                     common::openSupplierList}});
    d.show();
    ASSERT_EQ(d.comCk->count(), 1);
    EXPECT_EQ(d.comCk->itemText(0), QStringLiteral("主仓库"));

    // Queued before btnPartyClick so that it runs while the picker is open. A failing ASSERT in
    // here leaves only the lambda, not the test.
    QTimer::singleShot(0, [&d] {
        ASSERT_TRUE(d.picker->isVisible());
        ASSERT_GT(d.partyPanel->dataset().recordCount(), 0);
        EXPECT_FALSE(d.partyPanel->btnModi->isVisible()) << "no modify dialog was given";
        QTest::keyClick(d.partyPanel->grid, Qt::Key_F5);
    });
    d.btnPartyClick();
    EXPECT_EQ(d.tParty->text(), QStringLiteral("普通供货商"));
    d.btnOKClick();
    ASSERT_TRUE(d.result());
    // Entry 0 is a real warehouse for a bound operator, so the untouched box yields 100001,
    // whereas the untouched operator box yields an empty name, meaning no restriction.
    EXPECT_EQ(d.result()->warehouse, QStringLiteral("100001"));
    EXPECT_TRUE(d.result()->operatorName.isEmpty());
    EXPECT_EQ(d.result()->partyText, QStringLiteral("普通供货商"));
}
