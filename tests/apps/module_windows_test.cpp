/*
 * Checks the table of window classes and the shell::ModuleWindows that opens windows from it. A
 * modal runner replaces the wait for a user: open() hands it the dialog, and the runner records
 * what it sees and returns a result. The fixture's tests cover lookup, kept and per-use lifetimes
 * and placeholder captions; the two free-standing tests seed a database, drive one real window and
 * follow the windows it opens in turn. Whatever is wanted from a per-use window is read inside the
 * runner, because instance() gives null once the opening is over.
 */
#include "common/run_state.h"
#include "apps/corvane/module_windows.h"
#include "masterdata/windows/salesman_window.h"
#include "statistics/windows/business_analysis_window.h"
#include "tests/support/test_db.h"
#include "ui/documents/document_window.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

class ModuleWindowsTest : public ::testing::Test {
protected:
    ModuleWindowsTest() : windows(t.dm(), state, corvane::windowClasses())
    {
        // Only placeholders are shown here; for other dialogs the runner notes the address and
        // answers Accepted at once. The text is read while the placeholder is visible.
        windows.setModalRunner([this](QDialog& w) {
            shown.push_back(&w);
            if (auto* p = dynamic_cast<shell::PlaceholderWindow*>(&w)) {
                w.show();   // a placeholder shows the caption it was opened with
                texts.push_back(p->text());
                w.hide();
            }
            return int(QDialog::Accepted);
        });
    }

    // t and state stand before windows because its constructor takes both; members are built in
    // this order and destroyed in reverse, so both outlive it.
    TestDatabase t;
    common::RunState state;
    shell::ModuleWindows windows;
    // Addresses in opening order. Those of per-use windows may dangle after the opening, so
    // dereference only the entry of a window that is still kept.
    std::vector<QDialog*> shown;
    std::vector<QString> texts;
};

TEST_F(ModuleWindowsTest, EveryClassHasOneEntryWithItsLifetime)
{
    QSet<QString> names;
    for (const shell::WindowClass& c : corvane::windowClasses()) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_TRUE(name.startsWith(u"TF_")) << name.toStdString();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
    }
    // Lifetimes written out by hand, so that changing one of these in the table fails here.
    const struct {
        const char16_t* name;
        shell::Lifetime lifetime;
    } samples[] = {
        {u"TF_Cgjh", shell::Lifetime::Kept},   {u"TF_Kccx", shell::Lifetime::Kept},
        {u"TF_Ckgl", shell::Lifetime::PerUse}, {u"TF_Kcbj", shell::Lifetime::PerUse},
        {u"TF_Zpgl", shell::Lifetime::PerUse}, {u"TF_Azg", shell::Lifetime::PerUse},
        {u"TF_Skin", shell::Lifetime::Kept},   {u"TF_Backup", shell::Lifetime::PerUse},
    };
    for (const auto& s : samples) {
        const shell::WindowClass* c = corvane::findWindowClass(s.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->lifetime, s.lifetime) << QString::fromUtf16(s.name).toStdString();
    }
    // An unknown name gives null from the lookup but a std::logic_error from open().
    EXPECT_EQ(corvane::findWindowClass(u"TF_Nothing"), nullptr);
    EXPECT_THROW(windows.open(u"TF_Nothing"), std::logic_error);
}

TEST_F(ModuleWindowsTest, KeptWindowsStayAndPerUseWindowsGo)
{
    windows.open(u"TF_Cgjh");
    QDialog* first = windows.instance(u"TF_Cgjh");
    ASSERT_NE(first, nullptr);
    // A dynamic property lives on the object itself, so finding 42 again shows that the second
    // opening reused the window and did not build another.
    first->setProperty("state", 42);   // what the operator left on it
    windows.open(u"TF_Cgjh");
    EXPECT_EQ(windows.instance(u"TF_Cgjh"), first);
    EXPECT_EQ(first->property("state").toInt(), 42);
    // Two openings of one object are two runs of the runner: keeping a window saves building it,
    // not showing it.
    EXPECT_EQ(shown.size(), 2u);

    windows.open(u"TF_Kcbj");
    EXPECT_EQ(windows.instance(u"TF_Kcbj"), nullptr);

    // Another opener may use a kept window once; the next opening makes it anew.
    windows.open(u"TF_Cgjh", {QString(), shell::Lifetime::PerUse});
    // The lifetime given with the call outranks the table's Kept, and it drops even the instance
    // that earlier openings had kept.
    EXPECT_EQ(windows.instance(u"TF_Cgjh"), nullptr);
    windows.open(u"TF_Cgjh");
    EXPECT_NE(windows.instance(u"TF_Cgjh"), nullptr);
}

// Every window of the back office is built now; a table of a program still growing may hold
// a class without its window.
TEST_F(ModuleWindowsTest, APlaceholderShowsTheCaptionItWasOpenedWith)
{
    for (const shell::WindowClass& c : corvane::windowClasses())
        EXPECT_TRUE(bool(c.create)) << QString::fromUtf16(c.name).toStdString() << " is a placeholder";
    // The empty last member leaves the class without a create function, and open() then falls back
    // to a PlaceholderWindow.
    static const shell::WindowClass growing[] = {{u"TF_Later", u"报表设计", shell::Lifetime::PerUse, {}}};
    shell::ModuleWindows later(t.dm(), state, growing);
    // The fixture's runner was set on its own ModuleWindows, so this one needs its own; it fills
    // the same shown and texts.
    later.setModalRunner([this](QDialog& w) {
        shown.push_back(&w);
        if (auto* p = dynamic_cast<shell::PlaceholderWindow*>(&w)) {
            w.show();
            texts.push_back(p->text());
            w.hide();
        }
        return int(QDialog::Accepted);
    });
    later.open(u"TF_Later");
    EXPECT_EQ(later.instance(u"TF_Later"), nullptr);   // gone after its one use
    // Here the override works the other way: Kept replaces the table's PerUse, so the next opening
    // finds this window again.
    later.open(u"TF_Later", {QStringLiteral("销售单设计"), shell::Lifetime::Kept});
    later.open(u"TF_Later", {QStringLiteral("进货单设计"), shell::Lifetime::Kept});
    ASSERT_EQ(texts.size(), 3u);
    // The first opening gave no caption, so the table's own appears.
    EXPECT_EQ(texts[0], QStringLiteral("报表设计"));
    EXPECT_EQ(texts[1], QStringLiteral("销售单设计"));
    EXPECT_EQ(texts[2], QStringLiteral("进货单设计"));   // the same kept window, captioned anew
    EXPECT_EQ(shown[1], shown[2]);
    EXPECT_EQ(shown[2]->objectName(), QStringLiteral("TF_Later"));
}

TEST(ModuleWindows, TheSalesmanWindowOpensThePurchasesOfItsStaffForOneUse)
{
    TestDatabase t{TestDatabase::Tables::All};
    common::RunState state;
    shell::ModuleWindows windows(t.dm(), state, corvane::windowClasses());
    t.clock().set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    t.dm().execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_cg) values ('U1', '张三', 1), ('U2', '李四', 1)"));
    // Each staff member gets one receipt: U2 has CJ1 and U1 has CJ2. Seeing CJ1 with a count of 1
    // therefore shows that the chosen person reached the statistics window.
    t.dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, u_sn, j_status) values "
                                  "('CJ1', '100001', '100001', '2024-03-02', 10, 'U2', 1), "
                                  "('CJ2', '100001', '100001', '2024-03-03', 20, 'U1', 1)"));
    // ensure() hands over the window without running it modally. The static_cast is unchecked and
    // relies on the table creating this type for TF_Ywygl.
    auto& salesmen = static_cast<masterdata::TF_Ywygl&>(windows.ensure(u"TF_Ywygl"));
    salesmen.show();
    salesmen.chooseSalesman(QStringLiteral("U2"));
    QStringList seen;
    windows.setModalRunner([&](QDialog& w) {
        w.show();
        seen << w.objectName() << w.findChild<QComboBox*>(QStringLiteral("comUser"))->currentText()
             << t.dm().query(u"Q_Ywytj").fieldByName(u"djh").asString() << QString::number(t.dm().query(u"Q_Ywytj").recordCount());
        w.reject();
        return int(QDialog::Rejected);
    });
    // The action is sought by its caption in the window's menus; a changed caption leaves it null,
    // and the assertion stops the test before the trigger.
    QAction* purchases = nullptr;
    for (QMenu* menu : salesmen.findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->text() == u"采购业绩 (&Y)")
                purchases = a;
    ASSERT_NE(purchases, nullptr);
    purchases->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("TF_Ywycgtj"), QStringLiteral("李四"), QStringLiteral("CJ1"), QStringLiteral("1")}));
    EXPECT_EQ(windows.instance(u"TF_Ywycgtj"), nullptr);
    EXPECT_TRUE(state.args.handoffValue.isEmpty());
}

TEST(ModuleWindows, TheBusinessAnalysisRebuildsItsMonthsAndOpensItsSectionsForOneUse)
{
    TestDatabase t{TestDatabase::Tables::All};
    common::RunState state;
    state.canSeeCostPrice = true;
    ui::ScriptedMessages messages;
    shell::ModuleWindows windows(t.dm(), state, corvane::windowClasses());
    t.clock().set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    // This single entry of January, with amounts of 20, is what the rebuild has to turn into the
    // month row "2024-01 20".
    t.dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_kc, gl_kczje, gl_sl, "
                                  "gl_zje, gl_je, gl_lr) values ('cj', 'D1', '2024-01-10', 'G1', '100001', 10, 20, 10, 20, 20, 0)"));
    QStringList seen;
    // The runner is re-entered: TF_Yyfx arrives first, and while its branch is still running each
    // link opens another window that comes through here too. That nesting fixes the order of seen.
    windows.setModalRunner([&](QDialog& w) {
        w.show();
        if (auto* analysis = dynamic_cast<statistics::TF_Yyfx*>(&w)) {
            // "库存统计" on the month page runs the stock windows' rebuild, answered by its F5.
            analysis->cxPage->setCurrentIndex(statistics::TF_Yyfx::MonthPage);
            // Empty before the rebuild, so the row read afterwards comes from it.
            EXPECT_TRUE(t.dm().query(u"Q_Yyfx2").isEmpty());
            analysis->ctx.runDialog = [&](QDialog& rebuild) {
                seen << rebuild.objectName();
                rebuild.show();
                QTest::keyClick(&rebuild, Qt::Key_F5);
                return rebuild.result();
            };
            analysis->btnCxjs->click();
            EXPECT_EQ(messages.lastText(), QStringLiteral("统计完成！"));
            db::Dataset& months = t.dm().query(u"Q_Yyfx2");
            months.last();
            seen << months.fieldByName(u"js_rq").asString() + u' ' + months.fieldByName(u"zje").asString();
            // The link labels are named after the class they open; emitting linkActivated stands
            // in for the click.
            for (const char* link : {"TF_Bsby", "TF_Kccx"})
                Q_EMIT analysis->findChild<QLabel*>(QByteArray("link_") + link)->linkActivated(QLatin1String(link));
        } else if (auto* document = dynamic_cast<ui::DocumentWindow*>(&w)) {
            seen << w.objectName() + (document->pages()->currentWidget() == document->pendingPage() ? " pending" : "");
        } else {
            seen << w.objectName() + u' ' + w.windowTitle();
        }
        w.reject();
        return int(QDialog::Rejected);
    });
    windows.open(u"TF_Yyfx");
    EXPECT_EQ(seen, (QStringList{QStringLiteral("TF_Kccb_Tj"), QStringLiteral("2024-01 20"), QStringLiteral("TF_Bsby pending"),
                                 QStringLiteral("TF_Kccx 库存商品变动查询")}));
    // TF_Kccx is Kept in the table, as the first test pins, so its absence shows that it was
    // opened for a single use.
    for (const char16_t* name : {u"TF_Bsby", u"TF_Kccx"})
        EXPECT_EQ(windows.instance(name), nullptr) << QString::fromUtf16(name).toStdString();
}

}  // namespace
