// The report designer as the operator uses it: "报表设计" lists the templates, a button opens its
// file in the designer, objects are chosen by a click or in the list, moved by keys or dragged,
// their texts changed and fields inserted, and the file is saved or left as it was.

#include "common/printing/document_print.h"
#include "report/engine/design.h"
#include "report/engine/report.h"
#include "report/engine/template_xml.h"
#include "report/windows/designer_window.h"
#include "report/windows/template_list_window.h"
#include "tests/common/print_fixture.h"
#include "tests/report/pdf_text.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace designer_tests {

// A program folder of its own with the templates the test ships into its report/.
struct Folder {
    QTemporaryDir dir;
    Folder() { QDir().mkpath(reportFolder()); }
    QString reportFolder() const { return dir.path() + QStringLiteral("/report/"); }
    QString ship(const char* name)
    {
        const QString to = reportFolder() + QString::fromLatin1(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QString::fromLatin1(name), to));
        return to;
    }
};

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `drive` on the designer once its modal loop runs; closes it if `drive` did not.
void whenDesigner(std::function<void(report::DesignerWindow&)> drive, bool* ran)
{
    QTimer::singleShot(0, [drive = std::move(drive), ran] {
        auto* d = qobject_cast<report::DesignerWindow*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "the designer is not open";
            return;
        }
        *ran = true;
        drive(*d);
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
}

// Typing one character after another, Chinese ones too.
void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

QPushButton* buttonFor(report::TF_Bbsj& w, const QString& caption, const QString& file)
{
    for (QPushButton* b : w.buttons)
        if (b->text() == caption + u'\n' + file)
            return b;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

QListWidgetItem* listed(report::DesignerWindow& d, const QString& expression)
{
    const auto found = d.fields->findItems(expression, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

std::string xml(const report::Template& t)
{
    return report::templateToXml(t).toStdString();
}

}  // namespace designer_tests

TEST(TemplateList, EveryButtonOpensItsFileAndShowsItsName)
{
    using namespace designer_tests;
    Folder f;
    report::TF_Bbsj w(f.reportFolder());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("报表设计"));
    ASSERT_EQ(w.buttons.size(), 62u);
    QSet<QString> texts;
    for (QPushButton* b : w.buttons)
        texts << b->text();
    EXPECT_EQ(texts.size(), 62) << "the two 供货商付款单 differ by their files";
    EXPECT_TRUE(texts.contains(QStringLiteral("POS收银员明细(58)\npossyymx58.fr3")));
    EXPECT_TRUE(texts.contains(QStringLiteral("供货商付款单\nghsfukuan.fr3")));
    EXPECT_TRUE(texts.contains(QStringLiteral("供货商付款单\nysyffkd.fr3")));

    // Each button hands the designer its own file.
    QStringList opened;
    report::TF_Bbsj each(f.reportFolder(), nullptr, [&](const QString& file, QWidget*) { opened << file; });
    for (QPushButton* b : each.buttons)
        b->click();
    ASSERT_EQ(opened.size(), 62);
    for (int i = 0; i < 62; ++i)
        EXPECT_EQ(opened[i], f.reportFolder() + QString::fromUtf16(report::designableTemplates()[size_t(i)].file));
    EXPECT_EQ(each.designTemplateFile(), f.reportFolder() + QStringLiteral("yfkglmxb.fr3"));
}

// spxs2.fr3 opened from its button: a text chosen by a click, moved by the arrow keys, its text
// typed anew with a variable and a field inserted from the list, then saved. Loaded again the
// file differs from the shipped one by those changes alone, and a sale printed with it shows them.
TEST(TemplateDesigner, AChangedTextIsSavedAndPrintedAndNothingElseChanges)
{
    using namespace designer_tests;
    testing_support::PrintFixture books;
    books.shipTemplates(QStringLiteral(CORVANE_TEMPLATE_DIR));
    const QString folder = books.database().folder() + QStringLiteral("report/");
    const QString file = folder + QStringLiteral("spxs2.fr3");
    report::Template shipped;
    ASSERT_TRUE(report::loadTemplateFile(file, shipped));
    ui::ScriptedMessages messages;
    report::TF_Bbsj w(folder);
    w.show();

    const report::ObjectRef customer{0, 2};
    bool ran = false;
    whenDesigner(
        [&](report::DesignerWindow& d) {
            EXPECT_EQ(d.design().fileName(), file);
            EXPECT_LE(d.frameGeometry().width(), 1366);
            EXPECT_LE(d.frameGeometry().height(), 768);
            ASSERT_EQ(d.design().object(customer)->text, QStringLiteral("客户名称：[khName]"));
            QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, d.canvas()->objectPoint(customer));
            ASSERT_EQ(d.design().selected(), customer);
            EXPECT_EQ(d.ttext->text(), QStringLiteral("客户名称：[khName]"));

            QTest::keyClick(d.canvas(), Qt::Key_Right);
            QTest::keyClick(d.canvas(), Qt::Key_Down, Qt::ShiftModifier);
            EXPECT_EQ(d.tx->value(), 0.5);
            EXPECT_EQ(d.ty->value(), 24);

            d.ttext->setFocus();
            d.ttext->selectAll();
            typeText(d.ttext, QStringLiteral("客户："));
            EXPECT_EQ(d.design().selectedObject()->text, QStringLiteral("客户："));
            QListWidgetItem* contact = listed(d, QStringLiteral("[khLxr]"));
            ASSERT_NE(contact, nullptr);
            d.fields->setCurrentItem(contact);
            d.btnInsert->click();
            QListWidgetItem* code = listed(d, QStringLiteral("[frxDBDataset1.\"g_sn\"]"));
            ASSERT_NE(code, nullptr);
            d.fields->scrollToItem(code);
            const QPoint row = d.fields->visualItemRect(code).center();
            QTest::mouseClick(d.fields->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(d.fields->viewport(), Qt::LeftButton, {}, row);
            EXPECT_EQ(d.design().selectedObject()->text, QStringLiteral("客户：[khLxr][frxDBDataset1.\"g_sn\"]"));
            EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral(" *")));

            d.btnSave->click();
            EXPECT_FALSE(d.design().modified());
            EXPECT_FALSE(d.windowTitle().endsWith(QStringLiteral(" *")));
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible()) << "saved, it closes without a question";
        },
        &ran);
    buttonFor(w, QStringLiteral("销售单(含零售价)"), QStringLiteral("spxs2.fr3"))->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(w.designTemplateFile(), file);
    EXPECT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();

    report::Template saved;
    ASSERT_TRUE(report::loadTemplateFile(file, saved));
    report::Template expected = shipped;
    report::ReportObject& o = expected.bands[0].objects[2];
    o.x = 0.5;
    o.y = 24;
    o.text = QStringLiteral("客户：[khLxr][frxDBDataset1.\"g_sn\"]");
    EXPECT_EQ(xml(saved), xml(expected));

    // A sale printed afterwards with the template: the customer's contact and the first line's goods.
    books.sale(QStringLiteral("XS22082810001"), {{"P001", 2, 2.5}});
    books.state.saleTemplate = QStringLiteral("spxs2.fr3");
    const QString pdf = books.database().folder() + QStringLiteral("sale.pdf");
    report::PdfOutput out(pdf);
    const common::PrintResult printed = common::printDocument(books.dm(), books.state, QStringLiteral("XS22082810001"),
                                                              QStringLiteral("spxs"), out);
    ASSERT_TRUE(printed.ok()) << printed.message.toStdString();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("客户：李医生P001"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("客户名称")));
}

// Chosen in the object list, dragged, the band, paper and labels changed, a text added and
// deleted: closing asks; Cancel keeps the designer open and No leaves the file's bytes.
TEST(TemplateDesigner, ClosingWithoutSavingLeavesTheFileAsItWas)
{
    using namespace designer_tests;
    Folder f;
    const QString file = f.ship("spxs2.fr3");
    const QByteArray before = bytesOf(file);
    ui::ScriptedMessages messages;
    report::DesignerWindow d;
    ASSERT_TRUE(d.openFile(file));
    d.show();

    // The bands are listed as they are stacked: page header, column header, data, ...
    QTreeWidgetItem* data = d.objects->topLevelItem(2);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text(0).startsWith(QStringLiteral("主数据 frxDBDataset1")));
    d.objects->setCurrentItem(data->child(1));
    const report::ObjectRef code{2, 1};
    ASSERT_EQ(d.design().selected(), code);
    const QPoint at = d.canvas()->objectPoint(code);
    const QPoint to = at + QPoint(int(3 * report::DesignCanvas::kPixelsPerMm), 0);
    QTest::mousePress(d.canvas(), Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), d.canvas()->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(d.canvas(), &move);
    QTest::mouseRelease(d.canvas(), Qt::LeftButton, {}, to);
    EXPECT_EQ(d.design().object(code)->x, 11) << "dragged 3 mm to the right";

    // A typed x moves the object alone: its width, finer than the box shows, stays as it is.
    const report::ObjectRef contact{0, 3};
    d.selectObject(contact);
    ASSERT_EQ(d.design().object(contact)->x, 63.333);
    d.tx->setValue(d.tx->value() + 1);
    EXPECT_DOUBLE_EQ(d.design().object(contact)->x, 64.333);
    EXPECT_EQ(d.design().object(contact)->width, 63.333);

    // Every change lists the objects anew.
    d.objects->setCurrentItem(d.objects->topLevelItem(2));
    ASSERT_EQ(d.design().selectedBand(), 2);
    d.tband->setValue(8);
    d.tcolumns->setValue(2);
    d.cpaper->setCurrentText(QStringLiteral("A5"));
    d.tmargins[0]->setValue(15);
    EXPECT_EQ(d.design().layout().bands[2].height, 8);
    EXPECT_EQ(d.design().layout().bands[2].columns, 2);
    EXPECT_EQ(d.design().layout().page.width, 148);
    EXPECT_EQ(d.design().layout().page.marginLeft, 15);
    const size_t objects = d.design().layout().bands[2].objects.size();
    d.btnAddText->click();
    EXPECT_EQ(d.design().layout().bands[2].objects.size(), objects + 1);
    d.btnDelete->click();
    EXPECT_EQ(d.design().layout().bands[2].objects.size(), objects);
    EXPECT_TRUE(d.design().modified());

    messages.answers = {ui::Button::Cancel};
    QTest::keyClick(&d, Qt::Key_Escape);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("报表模板已修改，是否保存？"));
    EXPECT_TRUE(d.isVisible());
    messages.answers = {ui::Button::No};
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(bytesOf(file), before);
}

// A template that is not there opens as an empty report without a word, and closing it
// unchanged writes nothing.
TEST(TemplateDesigner, AMissingTemplateOpensAnEmptyReportWithoutAMessage)
{
    using namespace designer_tests;
    Folder f;
    ui::ScriptedMessages messages;
    report::TF_Bbsj w(f.reportFolder());
    w.show();
    bool ran = false;
    whenDesigner(
        [&](report::DesignerWindow& d) {
            EXPECT_FALSE(d.design().layout().bands.empty());
            EXPECT_FALSE(d.design().modified());
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        },
        &ran);
    buttonFor(w, QStringLiteral("供货商付款单"), QStringLiteral("ghsfukuan.fr3"))->click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(f.reportFolder() + QStringLiteral("ghsfukuan.fr3")));
}

// A save that cannot be written says why and keeps the designer and its changes; the file
// that was there stays as it was.
TEST(TemplateDesigner, ASaveThatFailsSaysWhyAndKeepsTheOldFile)
{
    using namespace designer_tests;
    Folder f;
    const QString file = f.ship("spxs2.fr3");
    const QByteArray before = bytesOf(file);
    ui::ScriptedMessages messages;
    report::DesignerWindow d;
    ASSERT_TRUE(d.openFile(file));
    d.show();
    d.selectObject({0, 0});
    QTest::keyClick(d.canvas(), Qt::Key_Left, Qt::ShiftModifier);   // kept on the band's edge
    EXPECT_EQ(d.design().selectedObject()->x, 0);
    QTest::keyClick(d.canvas(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(d.design().selectedObject()->x, 5);
    // The folder is taken away under the designer, and a plain file takes its name.
    const QString moved = f.dir.path() + QStringLiteral("/moved/");
    ASSERT_TRUE(QDir().rename(f.dir.path() + QStringLiteral("/report"), f.dir.path() + QStringLiteral("/moved")));
    QFile blocker(f.dir.path() + QStringLiteral("/report"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    d.btnSave->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("报表模板文件不能保存：") + file + QStringLiteral("（")))
        << messages.lastText().toStdString();
    EXPECT_TRUE(d.design().modified());
    messages.answers = {ui::Button::Yes};
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()) << "the save failed again";
    messages.answers = {ui::Button::No};
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(bytesOf(moved + QStringLiteral("spxs2.fr3")), before);
}

// "预览": one sample row in which every field reads its own name, and the variables theirs.
TEST(TemplateDesigner, ThePreviewShowsOneSampleRowNamingEachField)
{
    using namespace designer_tests;
    Folder f;
    const QString file = f.ship("spxs2.fr3");
    const QString pdf = f.dir.path() + QStringLiteral("/preview.pdf");
    report::DesignerWindow d(nullptr, [&pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); });
    ASSERT_TRUE(d.openFile(file));
    const report::TemplateNames names = report::namesIn(d.design().layout());
    ASSERT_EQ(names.fields.size(), 1u);
    EXPECT_EQ(names.fields[0].first, QStringLiteral("frxDBDataset1"));
    EXPECT_EQ(names.fields[0].second.mid(0, 3),
              (QStringList{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name")}));
    EXPECT_TRUE(names.variables.contains(QStringLiteral("comName")));
    EXPECT_FALSE(names.variables.contains(QStringLiteral("PAGE#")));
    d.btnPreview->click();
    const QStringList pages = testing_support::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char* shown : {"[comName]", "g_name", "gg_name", "ls_zje", "[khName]"})
        EXPECT_TRUE(pages[0].contains(QString::fromLatin1(shown))) << shown << "\n" << pages[0].toStdString();
    EXPECT_FALSE(d.design().modified());
}
