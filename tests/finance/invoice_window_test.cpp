// The sales invoice register: a manual invoice added through its dialog for the picked customer,
// approved from the pending page and found with its balance on the statistics page.

#include "finance/windows/invoice_window.h"
#include "tests/finance/fixture.h"
#include "ui/data_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace finance_tests;

TEST(InvoiceWindow, ManualInvoiceAddedApprovedAndListed)
{
    Db d;
    ui::ScriptedMessages messages;
    finance::InvoiceWindow w(d.dm(), d.state, finance::salesInvoices());
    // The first F5 meets an empty amount and is refused, leaving the dialog open. The second saves
    // 60.
    w.runDialog = [](QDialog& dialog) {
        auto& i = dynamic_cast<finance::InvoiceDialog&>(dialog);
        EXPECT_EQ(i.windowTitle(), u"增加销售发票");
        QTest::keyClick(&i, Qt::Key_F5);
        i.tje->setText(QStringLiteral("60"));
        QTest::keyClick(&i, Qt::Key_F5);
        return i.result();
    };
    w.show();
    // No customer is picked yet, so this click writes nothing: the pending list holds a single row
    // after the second click.
    w.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    EXPECT_EQ(messages.lastText(), u"请选择客户！");

    w.party1->setText(QStringLiteral("普通客户"));
    w.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    EXPECT_EQ(messages.lastText(), u"开票金额不能为0！");
    ASSERT_EQ(w.pending().recordCount(), 1);
    EXPECT_EQ(w.pending().text(0, w.pending().fieldIndex(u"gl_djh")), u"XP22082810001");

    // Approval takes the current row, so the cursor is set first.
    w.pending().first();
    w.approveCurrent();
    EXPECT_EQ(messages.lastText(), u"您确定要审核当前选中的单据吗！");
    EXPECT_EQ(w.pending().recordCount(), 0);

    w.pages->setCurrentIndex(1);
    w.party2->setText(QStringLiteral("普通客户"));
    w.rbSummary2->click();
    ASSERT_EQ(w.statisticsSummary().recordCount(), 1);
    // The customer has no sales in the register, so an invoice of 60 takes the open amount from 0
    // to -60.
    EXPECT_EQ(w.statisticsSummary().text(0, w.statisticsSummary().fieldIndex(u"wfje")), u"-60");
    w.rbDetail2->click();
    ASSERT_EQ(w.statistics().recordCount(), 1);
    w.statistics().first();
    // The current row is the manual invoice, numbered XP. An invoice can be registered on a sale
    // but not on another invoice, so the button answers with a refusal.
    w.findChild<QPushButton*>(QStringLiteral("btnRegister"))->click();
    EXPECT_EQ(messages.lastText(), u"只能登记销售单的发票信息！");
}
