#include "purchasing/photos.h"
#include "purchasing/receipt.h"
#include "purchasing/windows/header_dialog.h"
#include "purchasing/windows/receipt_window.h"
#include "tests/purchasing/books.h"
#include "ui/documents/contract_viewer.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using common::documents::PendingSearch;
using ui::Button;

namespace {

const QString k1 = kNumber;
const QString k2 = QStringLiteral("CJ22082810002");
const QString k3 = QStringLiteral("CJ22082810003");

// Three pending receipts: k1 of the built-in supplier into the built-in warehouse, k2 of
// "康华医疗器械" into "二号库" with a remark holding "%", k3 a day earlier with a remark "a_b".
struct ThreeReceipts : Books {
    ThreeReceipts()
    {
        dm.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values ('100002','康华医疗器械','KHYLQX')"));
        dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','二号库','100009,')"));
        pending(k1, 100, 100, 0);
        pending(k2, 100, 100, 0);
        pending(k3, 100, 100, 0, QStringLiteral("admin"), QStringLiteral("2022-08-27"));
        dm.execSql(QStringLiteral("update jxc_jhd set ghs_sn='100002', ck_sn='100002', j_note='急用50%' where j_sn=?"), {k2});
        dm.execSql(QStringLiteral("update jxc_jhd set j_note='a_b' where j_sn=?"), {k3});
    }
    QStringList listed(const PendingSearch& search)
    {
        const auto [sql, params] = receiptRules().pendingQuery(state, receiptKind(), search);
        db::Dataset ds(QStringLiteral("pending"), dm.ADOConn);
        ds.setSql(sql, params);
        ds.open();
        QStringList numbers;
        for (int row = 0; row < ds.recordCount(); ++row)
            numbers << ds.text(row, ds.fieldIndex(u"j_sn"));
        return numbers;
    }
};

}  // namespace

// The supplier text looks at name, short code and code, the key at number, warehouse name and
// code and remark, both as plain text; the order runs by date, number and id either way; an
// operator bound to warehouses sees only theirs.
TEST(PendingReceipts, SearchFiltersAndOrder)
{
    ThreeReceipts b;
    struct Case {
        const char* party;
        const char* key;
        bool descending;
        QStringList expected;
    };
    const Case cases[] = {
        {"", "", false, {k3, k1, k2}},
        {"", "", true, {k2, k1, k3}},
        {"康华", "", false, {k2}},
        {"KHY", "", false, {k2}},
        {"100002", "", false, {k2}},
        {"普通", "", false, {k3, k1}},
        {"", "二号", false, {k2}},
        {"", "100002", false, {k2}},
        {"", "10003", false, {k3}},
        {"", "%", false, {k2}},
        {"", "_", false, {k3}},
        {"康华", "a_b", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.listed({QString::fromUtf8(c.party), QString::fromUtf8(c.key), c.descending}), c.expected)
            << c.party << " / " << c.key;

    b.state.operatorWarehouseBinding = true;
    b.state.curOperatorCode = QStringLiteral("100009");
    b.state.curRoleCode = QStringLiteral("100002");
    EXPECT_EQ(b.listed({}), QStringList{k2});
}

// After a line change due is the sum without the pseudo goods and paid the sum of every line;
// a receipt whose rest goes to the supplier's account keeps its paid amount while paid amounts
// do not follow the due.
TEST(PendingReceipts, LineChangeRecomputesTheHeader)
{
    struct Case {
        int mode;
        int paidDefault;
        bool pseudoLine;
        double due, paid;
    };
    const Case cases[] = {
        {0, 0, false, 60, 60},
        {1, 1, false, 60, 7},
        {1, 0, false, 60, 60},
        {0, 1, false, 60, 60},
        {0, 0, true, 60, 55},
        {1, 1, true, 60, 7},
    };
    for (const Case& c : cases) {
        Books b;
        b.state.purchasePaidDefault = c.paidDefault;
        b.pending(kNumber, 999, 7, c.mode);
        if (c.pseudoLine)
            b.dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_sl,jh_zje) values (?,'00000000','admin',1,-5)"),
                         {kNumber});
        const std::int64_t mask =
            b.value("select id from jxc_jhsp where j_sn=? and g_sn='10000002'").toLongLong();
        EXPECT_FALSE(receiptRules().deletePendingLine(b.dm, b.state, receiptKind(), mask));
        EXPECT_DOUBLE_EQ(b.value("select j_yfje from jxc_jhd where j_sn=?").toDouble(), c.due) << c.mode << c.pseudoLine;
        EXPECT_DOUBLE_EQ(b.value("select j_sfje from jxc_jhd where j_sn=?").toDouble(), c.paid) << c.mode << c.pseudoLine;
    }
}

// On the page: deleting the last line takes the receipt with it and logs it; "删除单据" takes
// the receipt with its photos; without cggl 17 neither is offered; "单据拍照(&P)" shows with
// the photo setting.
TEST(PendingReceipts, DeletingLinesAndDocumentsOnThePage)
{
    Books b;
    b.state.purchasePhotoEnabled = true;
    b.pending(kNumber, 100, 100, 0);
    b.pending(k2, 100, 100, 0);
    b.dm.execSql(QStringLiteral("delete from jxc_jhsp where j_sn=? and g_sn='10000002'"), {kNumber});
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(storePhotoImage(b.dm.programFolder(), k2, 2, photo));
    ui::ScriptedMessages messages;
    TF_Cgjh w(b.dm, b.state);
    w.show();
    w.pages()->setCurrentWidget(w.pendingPage());
    ui::PendingPage& page = *w.pendingPage();
    page.btnSearch2Click();
    ASSERT_EQ(page.list().recordCount(), 2);
    EXPECT_TRUE(page.actPhoto->isVisible());
    EXPECT_TRUE(page.btnDelDoc->isVisible() && page.btnDelDoc->isEnabled());

    ASSERT_EQ(page.currentNumber(), kNumber);
    ASSERT_EQ(page.lines().recordCount(), 1);
    messages.answers = {Button::Yes};
    QTest::mouseClick(page.btnDelGoods, Qt::LeftButton);
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("您确定要删除当前选中的商品吗！"));
    EXPECT_EQ(page.list().recordCount(), 1);
    EXPECT_EQ(b.value("select count(*) from jxc_jhd where j_sn=?"), QStringLiteral("0"));
    EXPECT_EQ(b.value("select count(*) from jxc_log where log_note=?",
                      QStringLiteral("因删除单据的所有商品而删除采购进货单：") + kNumber),
              QStringLiteral("1"));

    ASSERT_EQ(page.currentNumber(), k2);
    messages.answers = {Button::Yes};
    QTest::mouseClick(page.btnDelDoc, Qt::LeftButton);
    EXPECT_EQ(messages.shown.back().text, QStringLiteral("您确定要删除“待审核”单据吗！"));
    EXPECT_EQ(page.list().recordCount(), 0);
    EXPECT_EQ(b.value("select count(*) from jxc_jhsp where j_sn=?", k2), QStringLiteral("0"));
    EXPECT_EQ(b.value("select count(*) from jxc_log where log_note=?", QStringLiteral("删除采购进货单：") + k2),
              QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(*photoPath(b.dm.programFolder(), k2, 2)));
    w.reject();
}

// "修改" on the pending page: a new date moves the receipt to a number of that day, where the
// list finds it; a handler no longer listed has to be chosen again.
TEST(PendingReceipts, HeaderEditorMovesTheReceiptToItsNewDate)
{
    Books b;
    b.state.canChangeDocDate = true;
    b.pending(kNumber, 100, 100, 0);
    ui::ScriptedMessages messages;
    TF_Cgjh w(b.dm, b.state);
    w.show();
    w.pages()->setCurrentWidget(w.pendingPage());
    ui::PendingPage& page = *w.pendingPage();
    page.btnSearch2Click();
    ASSERT_TRUE(page.btnChangeHeader->isVisible() && page.btnChangeHeader->isEnabled());
    {
        b.dm.execSql(QStringLiteral("update jxc_jhd set u_sn='999999'"));
        page.btnSearch2Click();
        TF_ModiDateJh d(b.dm, b.state, w.kind(), page.list());
        d.show();
        EXPECT_EQ(d.comParty->currentText(), QStringLiteral("普通供货商"));
        d.btnSaveClick();
        EXPECT_EQ(messages.lastText(), QStringLiteral("请选择经办人！"));
        EXPECT_TRUE(d.savedNumber().isEmpty());
        b.dm.execSql(QStringLiteral("update jxc_jhd set u_sn='100001'"));
    }
    page.btnSearch2Click();
    TF_ModiDateJh d(b.dm, b.state, w.kind(), page.list());
    d.show();
    d.dateCg->setDate(QDate(2022, 8, 20));
    EXPECT_EQ(d.gldjh->text(), QStringLiteral("CJ22082010001"));
    d.btnSaveClick();
    EXPECT_EQ(d.savedNumber(), QStringLiteral("CJ22082010001"));
    page.btnSearch2Click();
    EXPECT_EQ(page.currentNumber(), QStringLiteral("CJ22082010001"));
    EXPECT_EQ(page.lines().recordCount(), 2);
    w.reject();
}

// "查看合同" shows the selected receipt's contract, read-only, and opens its attachment.
TEST(PendingReceipts, ContractViewerShowsTheReceiptsContract)
{
    Books b;
    b.state.contractEnabled = true;
    b.pending(kNumber, 100, 100, 0);
    b.dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_type,ghs_sn,u_sn,ht_name,ht_rq,ht_fjname,ht_path,ht_fujian) "
                                "select '100001','ghs',ghs_sn,u_sn,'年度供货合同','2022-08-01','合同.pdf',?,"
                                "'20220801101010123.pdf' from jxc_jhd where j_sn=?"),
                 {b.dm.programFolder() + QStringLiteral("ghsht/"), kNumber});
    b.dm.execSql(QStringLiteral("update jxc_jhd set ht_sn='100001' where j_sn=?"), {kNumber});
    ui::ScriptedMessages messages;
    TF_Cgjh w(b.dm, b.state);
    w.show();
    w.pages()->setCurrentWidget(w.pendingPage());
    ui::PendingPage& page = *w.pendingPage();
    page.btnSearch2Click();
    ASSERT_TRUE(page.btnContract->isVisible() && page.btnContract->isEnabled());
    QStringList seen;
    QList<QUrl> opened;
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<ui::TF_Htgl_Chakan*>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        seen << viewer->windowTitle() << viewer->lName->text() << viewer->lParty->text() << viewer->lDate->text();
        viewer->openUrl = [&](const QUrl& url) { opened << url; };
        viewer->lFileClick();
        viewer->reject();
    });
    QTest::mouseClick(page.btnContract, Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("合同查看"), QStringLiteral("年度供货合同"), QStringLiteral("普通供货商"),
                                 QStringLiteral("2022-08-01")}));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(b.dm.programFolder() + QStringLiteral("ghsht/20220801101010123.pdf"))});
    w.reject();
}
