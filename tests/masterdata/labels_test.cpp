/*
 * Tests barcode label printing from the queue of products and copies in jxc_tm to the rows in
 * jxc_txm and the printed page. A print expands each queued product into one label row per copy,
 * hands the rows to an output through Q_GoodsPrin and leaves the queue as it was. Some tests call
 * the queue and print functions directly and capture the rows with a recording output. Others
 * drive the label window by keys and clicks, with scripted answers to its questions, and read the
 * text of the PDF it writes. One runs prints on two connections at once.
 */
#include "masterdata/barcode_labels.h"
#include "masterdata/windows/label_window.h"
#include "report/windows/designer_window.h"
#include "tests/masterdata/goods_fixture.h"
#include "tests/masterdata/window_helpers.h"
#include "tests/report/pdf_text.h"
#include "ui/data_grid.h"
#include "ui/messages.h"
#include "ui/party_picker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

using masterdata_test::child;
using masterdata_test::typeText;

namespace {

// Products with a barcode each, two of them sharing one, and one without.
struct Labels : masterdata_test::GoodsFixture {
    Labels()
    {
        addGoods(QStringLiteral("20000001"), QStringLiteral("纱布"), {{"g_sptm", QStringLiteral("6901234567892")}, {"g_jm", QStringLiteral("SB")}, {"g_sj", 12.5}});
        addGoods(QStringLiteral("20000002"), QStringLiteral("棉签"), {{"g_sptm", QStringLiteral("6901234567892")}});
        addGoods(QStringLiteral("20000003"), QStringLiteral("针头"), {{"g_sptm", QStringLiteral("6909876543210")}});
        addGoods(QStringLiteral("20000004"), QStringLiteral("胶布"), {{"g_sptm", QString()}});
        addGoods(QStringLiteral("20000005"), QStringLiteral("旧绷带"), {{"g_sptm", QStringLiteral("6900000000017")}, {"g_jy", 1}});
        const QString folder = t.folder() + QStringLiteral("report/");
        // QFile::copy does not create folders, so mkpath has to come first. The designer part of
        // the window test expects txm.fr3 at exactly this path.
        QDir().mkpath(folder);
        QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/txm.fr3"), folder + QStringLiteral("txm.fr3"));
    }
    // Ordered by id, so the text shows the queue's order as well as its copies, as in
    // 20000001:4|20000003:2. The cast keeps a decimal part out of the text, so 4 cannot appear as
    // 4.0.
    QString queue() { return column(QStringLiteral("select g_sn||':'||cast(tm_sl as integer) from jxc_tm order by id")); }
    QString labelRows() { return column(QStringLiteral("select tm_code from jxc_txm order by id")); }
    // Takes the place of the message boxes: a test sets answers before the step that asks, and
    // afterwards reads the wording from lastText().
    ui::ScriptedMessages messages;
};

// What the print hands the template: each label's barcode and the product it names.
struct LabelRows : report::ReportOutput {
    explicit LabelRows(db::TF_DataModule& dm) : dm_(dm) {}
    // The rows have to be read during the delivery, because Q_GoodsPrin is closed again once the
    // print has returned. labels is overwritten each time while delivered keeps counting, so a
    // print that delivers nothing leaves the labels of the one before in place.
    bool deliver(const report::Report&, QString*) override
    {
        ++delivered;
        const db::Dataset& rows = dm_.query(u"Q_GoodsPrin");
        QStringList out;
        for (int r = 0; r < rows.recordCount(); ++r)
            out << rows.text(r, rows.fieldIndex(u"tm_code")) + QStringLiteral("/") + rows.text(r, rows.fieldIndex(u"g_sn"));
        labels = out.join(u'|');
        return true;
    }
    db::TF_DataModule& dm_;
    int delivered = 0;
    QString labels;
};

}  // namespace

TEST(BarcodeLabels, QueueAndPrintCases)
{
    struct Step {
        // A Print step needs neither code nor copies and a Remove step no copies, hence the
        // defaults below.
        enum { Add, Set, Remove, Print } kind;
        const char* code = "";
        int copies = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* queue;
        const char* written;   // jxc_txm after the steps
        const char* printed;   // the last print's rows; "-" when nothing was delivered
    };
    // In the shared barcode case the queue holds 1 + 2 = 3 labels, all with the barcode
    // 6901234567892. Matching labels to products by barcode alone would pair each of the 3 with
    // both products and print 6, so the expected rows name the product beside the barcode. In the
    // refill case 3 labels are followed by 1, and only that 1 may remain in jxc_txm.
    const Case cases[] = {
        {"an added product is queued once, adding again raises its copies",
         {{Step::Add, "20000001", 1}, {Step::Add, "20000003", 2}, {Step::Add, "20000001", 3}},
         "20000001:4|20000003:2", "", "-"},
        {"a modified quantity replaces the copies, 0 included",
         {{Step::Add, "20000001", 1}, {Step::Set, "20000001", 0}}, "20000001:0", "", "-"},
        {"two copies print two labels of one barcode and the queue stays",
         {{Step::Add, "20000003", 2}, {Step::Print}}, "20000003:2", "6909876543210|6909876543210",
         "6909876543210/20000003|6909876543210/20000003"},
        {"a product with 0 copies prints no label",
         {{Step::Add, "20000003", 0}, {Step::Add, "20000001", 1}, {Step::Print}}, "20000003:0|20000001:1",
         "6901234567892", "6901234567892/20000001"},
        {"products sharing a barcode print their own labels, once each, in queue order",
         {{Step::Add, "20000002", 1}, {Step::Add, "20000001", 2}, {Step::Print}}, "20000002:1|20000001:2",
         "6901234567892|6901234567892|6901234567892",
         "6901234567892/20000002|6901234567892/20000001|6901234567892/20000001"},
        {"a print refills the labels of the one before",
         {{Step::Add, "20000001", 3}, {Step::Print}, {Step::Set, "20000001", 1}, {Step::Print}}, "20000001:1",
         "6901234567892", "6901234567892/20000001"},
        {"an empty queue prints and writes nothing",
         {{Step::Add, "20000003", 1}, {Step::Print}, {Step::Remove, "20000003"}, {Step::Print}}, "", "6909876543210",
         "6909876543210/20000003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so no queue or label rows carry over from the case before.
        Labels f;
        LabelRows out(f.dm());
        int prints = 0;
        for (const Step& s : c.steps) {
            const QString code = QString::fromLatin1(s.code);
            switch (s.kind) {
            case Step::Add: masterdata::queueLabels(f.dm(), code, s.copies); break;
            case Step::Set: masterdata::setLabelCopies(f.dm(), code, s.copies); break;
            case Step::Remove: masterdata::removeLabels(f.dm(), code); break;
            case Step::Print:
                ++prints;
                // Printing an empty queue must report success as well, although nothing reaches
                // the output.
                EXPECT_TRUE(masterdata::printBarcodeLabels(f.dm(), out).ok());
                break;
            }
        }
        EXPECT_EQ(f.queue(), QString::fromLatin1(c.queue));
        EXPECT_EQ(f.labelRows(), QString::fromLatin1(c.written));
        // A dash marks the cases without a Print step. It is kept apart from an empty text, which
        // would mean a delivery without rows.
        if (QLatin1String(c.printed) == QLatin1String("-")) {
            EXPECT_EQ(out.delivered, 0);
        } else {
            EXPECT_EQ(out.labels, QString::fromLatin1(c.printed));
        }
        // Applies to the case that ends with its product removed: two prints, one delivery. Its
        // jxc_txm rows and captured labels are still those of the first print, so an empty queue
        // does not clear them.
        if (QLatin1String(c.queue).isEmpty()) {
            EXPECT_EQ(out.delivered, prints - 1) << "the empty queue's print delivered nothing";
        }
        EXPECT_FALSE(f.dm().query(u"Q_GoodsPrin").active());
    }
}

// The four outcomes for a code: known with a barcode and not queued, already queued, known but
// with an empty barcode, and unknown. The window tells the last three apart in its messages and
// its question.
TEST(BarcodeLabels, WhatAnAddedCodeMeets)
{
    Labels f;
    masterdata::queueLabels(f.dm(), QStringLiteral("20000003"), 1);
    using masterdata::LabelGoods;
    EXPECT_EQ(masterdata::labelGoods(f.dm(), QStringLiteral("20000001")), LabelGoods::New);
    EXPECT_EQ(masterdata::labelGoods(f.dm(), QStringLiteral("20000003")), LabelGoods::Queued);
    EXPECT_EQ(masterdata::labelGoods(f.dm(), QStringLiteral("20000004")), LabelGoods::NoBarcode);
    EXPECT_EQ(masterdata::labelGoods(f.dm(), QStringLiteral("99999999")), LabelGoods::Missing);
}

TEST(BarcodeLabelWindow, QueuesByCodeAndPickerModifiesDeletesAndPrintsToPdf)
{
    Labels f;
    const QString pdf = f.t.folder() + QStringLiteral("labels.pdf");
    // The window gets a function that makes its output instead of choosing one itself. Each call
    // writes to the same path, so the print and the designer's preview further down both end up in
    // labels.pdf.
    masterdata::TF_Tmdy w(f.dm(), f.state, nullptr, [&pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); });
    w.show();
    // Qt reports keyboard focus only inside the active window, so the hasFocus() checks below
    // depend on this.
    QApplication::setActiveWindow(&w);
    auto* code = child<QLineEdit>(w, "tgsn");
    auto* copies = child<QSpinBox>(w, "tsl");
    EXPECT_EQ(copies->value(), 1);

    // The button and F4 both add the code in the box, and F2 empties it. A refused code stays in
    // the box, which is why F2 comes before the next one is typed.
    child<QPushButton>(w, "btnAdd")->click();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("请输入商品编号！"));
    typeText(code, QStringLiteral("99999999"));
    QTest::keyClick(code, Qt::Key_F4);
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("系统中没有所查询的商品，请核对后输入！"));
    QTest::keyClick(code, Qt::Key_F2);
    EXPECT_TRUE(code->text().isEmpty());
    typeText(code, QStringLiteral("20000004"));
    QTest::keyClick(code, Qt::Key_F4);
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("该商品没有条码，不能打印条码！"));

    // By code, with two copies.
    QTest::keyClick(code, Qt::Key_F2);
    typeText(code, QStringLiteral("20000003"));
    copies->setValue(2);
    child<QPushButton>(w, "btnAdd")->click();
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:2"));
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_TRUE(code->hasFocus());

    // Through the picker: typing filters on the short code, disabled products never show.
    auto* picker = w.findChild<ui::PartyPicker*>();
    // The short code is stored as SB, so the filter ignores case. goods refers to the query behind
    // the picker, and its record count follows each change of the typed text.
    typeText(code, QStringLiteral("sb"));
    ASSERT_TRUE(picker->isVisible());
    db::Dataset& goods = f.dm().query(u"Q_Goods8");
    EXPECT_EQ(goods.recordCount(), 1);
    QTest::keyClick(code, Qt::Key_Backspace);
    QTest::keyClick(code, Qt::Key_Backspace);
    // 旧绷带 is the one product whose name contains this text, so a count of 0 can only come from its
    // being disabled.
    typeText(code, QStringLiteral("绷带"));
    EXPECT_EQ(goods.recordCount(), 0) << "disabled";
    code->clear();
    typeText(code, QStringLiteral("6901234567892"));
    EXPECT_EQ(goods.recordCount(), 2) << "by barcode";
    code->clear();
    typeText(code, QStringLiteral("纱"));
    QTableView* list = picker->grid()->view();
    // Lets the list finish its layout first; the click position below is computed from the row's
    // rectangle.
    QApplication::processEvents();
    const QPoint row = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(code->text(), QStringLiteral("20000001"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(copies->hasFocus());
    QTest::keyClick(copies, Qt::Key_F3);
    // The 2 set for the earlier product has not been carried over; the box is back at 1.
    EXPECT_EQ(copies->value(), 1);
    QTest::keyClick(copies, Qt::Key_F4);
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:2|20000001:1"));

    // The same product again: No keeps its copies, Yes adds to them.
    typeText(code, QStringLiteral("20000001"));
    copies->setValue(3);
    // The question is answered from this list, so it has to be set before the key that raises it.
    f.messages.answers = {ui::Button::No};
    QTest::keyClick(code, Qt::Key_F4);
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("商品编号已经存在，是否累加条码数量？"));
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:2|20000001:1"));
    // After No the code and the 3 copies are still in their boxes, so F4 can be pressed again
    // without retyping. Yes then adds them: 1 + 3 = 4.
    f.messages.answers = {ui::Button::Yes};
    QTest::keyClick(code, Qt::Key_F4);
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:2|20000001:4"));

    // "修改" on the current row: below 0 is refused and the dialog stays, 0 is taken.
    ASSERT_TRUE(f.dm().query(u"Q_Tm").locate(u"g_sn", QStringLiteral("20000001")));
    // Registered before the click because the modal dialog blocks until it closes: the click on
    // btnModi returns only after this function has saved and the dialog is gone.
    masterdata_test::whenModal<masterdata::TF_Tmdy_Modi>([&](masterdata::TF_Tmdy_Modi& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("条码数量"));
        EXPECT_EQ(child<QLineEdit>(d, "tgsn")->text(), QStringLiteral("20000001"));
        auto* n = child<QSpinBox>(d, "tsl");
        EXPECT_EQ(n->value(), 4);
        // The box itself accepts -1, so it is the save that refuses it. With a lower limit of 0
        // the box would turn -1 into 0 and the message would never appear.
        n->setValue(-1);
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(f.messages.lastText(), QStringLiteral("数量不能小于0！"));
        EXPECT_TRUE(d.isVisible());
        n->setValue(0);
        child<QPushButton>(d, "btnSave")->click();
    });
    child<QPushButton>(w, "btnModi")->click();
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:2|20000001:0"));

    // Printed to PDF: two labels of the one product, none of the one with 0 copies.
    child<QPushButton>(w, "btnPrint")->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].count(QStringLiteral("针头")), 2) << pages[0].toStdString();
    EXPECT_EQ(pages[0].count(QStringLiteral("6909876543210")), 2) << "the text under the bars";
    EXPECT_FALSE(pages[0].contains(QStringLiteral("纱布")));
    EXPECT_EQ(f.labelRows(), QStringLiteral("6909876543210|6909876543210"));
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:2|20000001:0"));

    // "条码设置": txm.fr3 in the designer, whose preview shows the labels the queue prints now.
    QFile::remove(pdf);
    const size_t shownBefore = f.messages.shown.size();
    // Stays false if the designer never opens, in which case the checks inside the function would
    // not run at all.
    bool designed = false;
    masterdata_test::whenModal<report::DesignerWindow>([&](report::DesignerWindow& d) {
        designed = true;
        EXPECT_EQ(d.design().fileName(), f.t.folder() + QStringLiteral("report/txm.fr3"));
        child<QPushButton>(d, "btnPreview")->click();
        d.reject();
    });
    child<QPushButton>(w, "btnSet")->click();
    EXPECT_TRUE(designed);
    const QStringList previewed = testing_support::pdfPages(pdf);
    ASSERT_EQ(previewed.size(), 1);
    EXPECT_EQ(previewed[0].count(QStringLiteral("针头")), 2) << previewed[0].toStdString();
    EXPECT_EQ(f.messages.shown.size(), shownBefore) << "unchanged, it closes without a question";

    // "删除": No keeps the row, Yes removes the current one.
    ASSERT_TRUE(f.dm().query(u"Q_Tm").locate(u"g_sn", QStringLiteral("20000003")));
    f.messages.answers = {ui::Button::No};
    child<QPushButton>(w, "btnDel")->click();
    EXPECT_EQ(f.messages.lastText(), QStringLiteral("您确定要删除选中的商品条码吗？"));
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:2|20000001:0"));
    // Puts the current row on 20000003 again, so that the deletion meets this product wherever the
    // refused question left the cursor.
    ASSERT_TRUE(f.dm().query(u"Q_Tm").locate(u"g_sn", QStringLiteral("20000003")));
    f.messages.answers = {ui::Button::Yes};
    child<QPushButton>(w, "btnDel")->click();
    EXPECT_EQ(f.queue(), QStringLiteral("20000001:0"));
}

// Two operators printing the one queue at the same moment: each print hands its template the
// queue's labels, no more and no fewer, and the label rows are one print's.
TEST(BarcodeLabels, TwoConnectionsPrintingAtOnceDoNotMixTheirLabels)
{
    Labels f;
    masterdata::queueLabels(f.dm(), QStringLiteral("20000001"), 2);
    masterdata::queueLabels(f.dm(), QStringLiteral("20000003"), 3);
    // 2 + 3 = 5 labels, in queue order.
    const QString expected = QStringLiteral("6901234567892/20000001|6901234567892/20000001|6909876543210/20000003|"
                                            "6909876543210/20000003|6909876543210/20000003");
    constexpr int kPrints = 15;
    // Each thread prints through a data module of its own, since the capture reads Q_GoodsPrin
    // from the module that prints. The fixture's module is used again only after both threads have
    // ended.
    auto a = f.t.secondUser();
    auto b = f.t.secondUser();
    // Mismatches are collected and checked on the main thread later. The print's result needs no
    // check of its own: a print that delivers nothing leaves labels empty, which differs from
    // expected and is recorded too.
    auto work = [&expected](db::TF_DataModule* dm, QStringList* wrong) {
        for (int i = 0; i < kPrints; ++i) {
            LabelRows out(*dm);
            masterdata::printBarcodeLabels(*dm, out);
            if (out.labels != expected)
                *wrong << out.labels;
        }
    };
    QStringList wrongA, wrongB;
    std::thread ta(work, a.get(), &wrongA);
    std::thread tb(work, b.get(), &wrongB);
    // Both joins come before the lists are read, as the threads write to them and to nothing else
    // that is shared here except the database.
    ta.join();
    tb.join();
    EXPECT_TRUE(wrongA.isEmpty()) << wrongA.join(u'\n').toStdString();
    EXPECT_TRUE(wrongB.isEmpty()) << wrongB.join(u'\n').toStdString();
    // Five rows remain after 30 prints, not 150: each print replaces the label rows instead of
    // adding to them.
    EXPECT_EQ(f.labelRows(), QStringLiteral("6901234567892|6901234567892|6909876543210|6909876543210|6909876543210"));
}

TEST(BarcodeLabelWindow, TheCopiesTypedAfterEnterOrF3ReplaceTheBoxsNumber)
{
    // Enter in the code box and F3 put the focus in the copies box with its number chosen, as a
    // pick does: typing 3 gives 3 copies, not 13.
    Labels f;
    // No output function is passed, as this test does not print.
    masterdata::TF_Tmdy w(f.dm(), f.state, nullptr);
    w.show();
    QApplication::setActiveWindow(&w);
    auto* code = child<QLineEdit>(w, "tgsn");
    auto* copies = child<QSpinBox>(w, "tsl");
    typeText(code, QStringLiteral("20000003"));
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_TRUE(copies->hasFocus());
    // Typed as keys on purpose: setValue would replace the number whether or not it was selected,
    // and so prove nothing.
    QTest::keyClicks(copies, QStringLiteral("3"));
    QTest::keyClick(copies, Qt::Key_F4);
    typeText(code, QStringLiteral("20000001"));
    QTest::keyClick(code, Qt::Key_F3);
    ASSERT_TRUE(copies->hasFocus());
    QTest::keyClicks(copies, QStringLiteral("5"));
    QTest::keyClick(copies, Qt::Key_F4);
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:3|20000001:5"));
    // The same in "修改".
    ASSERT_TRUE(f.dm().query(u"Q_Tm").locate(u"g_sn", QStringLiteral("20000003")));
    // The dialog opens with the 3 queued above already selected, so typing 7 must give 7, not 37
    // or 73. It has to be made the active window first, or its box could not report the focus.
    masterdata_test::whenModal<masterdata::TF_Tmdy_Modi>([&](masterdata::TF_Tmdy_Modi& d) {
        QApplication::setActiveWindow(&d);
        auto* n = child<QSpinBox>(d, "tsl");
        ASSERT_TRUE(n->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        QTest::keyClicks(n, QStringLiteral("7"));
        QTest::keyClick(&d, Qt::Key_F5);
    });
    child<QPushButton>(w, "btnModi")->click();
    EXPECT_EQ(f.queue(), QStringLiteral("20000003:7|20000001:5"));
}
