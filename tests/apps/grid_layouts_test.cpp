/*
 * Drives the grid layout menu item through real module windows, from the hint dialog to the saved
 * ini file and back. The fixture's modal runner returns at once instead of waiting for an
 * operator, so a test can go on working with the window it opened. The first trigger of an item
 * raises the hint and, once confirmed, starts layout mode; the second saves the layout. Releasing
 * the window and opening it again then shows what was restored from the file.
 */
#include "apps/corvane/module_windows.h"
#include "common/run_state.h"
#include "shell/windows/grid_hint_window.h"
#include "tests/support/test_db.h"
#include "ui/data_grid.h"
#include "ui/grid_layout.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

// The module windows as the main window opens them; the hint before a layout change is
// answered with its keys, F5 to confirm or Esc to cancel.
class GridLayoutsTest : public ::testing::Test {
protected:
    GridLayoutsTest() : windows(t.dm(), state, corvane::windowClasses())
    {
        // Module windows and the hint both come through this runner. Neither is hidden here, so an
        // opened window is still showing when the test triggers its items.
        windows.setModalRunner([this](QDialog& w) {
            w.show();
            if (dynamic_cast<shell::TF_GridMsg*>(&w)) {
                ++hints;
                QTest::keyClick(&w, confirmHint ? Qt::Key_F5 : Qt::Key_Escape);
            }
            return int(QDialog::Accepted);
        });
    }

    // The binding of that layout in the window, opened as the main window opens it.
    ui::GridLayoutBinding* open(const char16_t* window, const QString& layout)
    {
        windows.open(window);
        QDialog* w = windows.instance(window);
        return w ? w->findChild<ui::GridLayoutBinding*>(layout) : nullptr;
    }

    // Emits the menu's aboutToShow without popping it up, so the text is read after anything the
    // menu updates on opening.
    QString caption(ui::GridLayoutBinding& b)
    {
        auto* menu = qobject_cast<QMenu*>(b.item()->parent());
        Q_EMIT menu->aboutToShow();
        return b.item()->text();
    }

    // The database and the run state stand before the windows because members are constructed in
    // this order and the windows take both.
    TestDatabase t{TestDatabase::Tables::All};
    common::RunState state;
    shell::ModuleWindows windows;
    ui::ScriptedMessages messages;
    bool confirmHint = false;
    int hints = 0;
};

TEST_F(GridLayoutsTest, EachGridKeepsItsLayoutUnderItsName)
{
    const struct {
        const char16_t* window;
        const char* layout;
    } grids[] = {
        {u"TF_Spxxgl", "spxxgl"}, {u"TF_Xjyh", "xjyh"},   {u"TF_Xjyh", "xjyhtj"},
        {u"TF_Gdzc", "gdzc"},     {u"TF_Yskgl", "yskgl"}, {u"TF_Yfkgl", "yfkgl"},
    };
    for (const auto& g : grids) {
        const QString name = QString::fromLatin1(g.layout);
        SCOPED_TRACE(g.layout);
        const QString file = t.folder() + QStringLiteral("Layout/") + name + QStringLiteral(".ini");
        ui::GridLayoutBinding* b = open(g.window, name);
        ASSERT_NE(b, nullptr);
        QHeaderView* header = b->grid().view()->horizontalHeader();
        // Without a file the grid is as designed, also beside another grid of its window that
        // has one.
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(header->isSectionHidden(0));
        EXPECT_EQ(header->visualIndex(1), 1);

        // A cancelled hint leaves the grid out of layout mode but its widths no longer automatic.
        header->setStretchLastSection(true);
        confirmHint = false;
        hints = 0;
        b->item()->trigger();
        EXPECT_EQ(hints, 1);
        EXPECT_FALSE(header->stretchLastSection());
        EXPECT_EQ(caption(*b), QStringLiteral("定义列表布局(&B)"));

        confirmHint = true;
        b->item()->trigger();
        EXPECT_EQ(caption(*b), QStringLiteral("保存当前列表布局(&B)"));
        // moveSection takes visual positions, while hideSection and resizeSection take logical
        // ones. With five columns last is 4: column 1 moves from position 1 to 4, and the width
        // still goes to column 2 although that now stands at position 1.
        const int last = header->count() - 1;
        header->hideSection(0);
        header->moveSection(header->visualIndex(1), last);
        header->resizeSection(2, 177);
        b->item()->trigger();
        EXPECT_EQ(messages.lastText(), QStringLiteral("布局调整成功！"));
        EXPECT_EQ(state.gridLayoutEditing, QString());
        EXPECT_EQ(caption(*b), QStringLiteral("定义列表布局(&B)"));
        EXPECT_TRUE(QFileInfo::exists(file));

        // A window made anew restores the grid as it opens.
        windows.release(g.window);
        b = open(g.window, name);
        ASSERT_NE(b, nullptr);
        // The header is fetched again because the earlier pointer belongs to the released window.
        header = b->grid().view()->horizontalHeader();
        EXPECT_TRUE(header->isSectionHidden(0));
        EXPECT_EQ(header->visualIndex(1), last);
        EXPECT_EQ(header->sectionSize(2), 177);
        // TF_Xjyh comes twice in a row, so its second grid also needs a window that opens anew,
        // now with the first grid's file present.
        windows.release(g.window);
    }
}

TEST_F(GridLayoutsTest, TheGridsMenusOfferTheItemAlsoOverAnEmptyList)
{
    const struct {
        const char16_t* window;
        const char* layout;
    } grids[] = {{u"TF_Spxxgl", "spxxgl"}, {u"TF_Xjyh", "xjyhtj"}, {u"TF_Yskgl", "yskgl"}, {u"TF_Gdzc", "gdzc"}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.layout);
        ui::GridLayoutBinding* b = open(g.window, QString::fromLatin1(g.layout));
        ASSERT_NE(b, nullptr);
        Q_EMIT b->grid().contextMenuRequested(QPoint(40, 40));
        // The menu is looked up as the active popup, which is why each round closes its own before
        // the next grid's is requested.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(b->item()));
        EXPECT_TRUE(b->item()->isEnabled());
        EXPECT_EQ(b->item()->text(), QStringLiteral("定义列表布局(&B)"));
        menu->close();
    }
    QDialog* goods = windows.instance(u"TF_Spxxgl");
    ASSERT_NE(goods, nullptr);
    EXPECT_NE(goods->findChild<QAction*>(QStringLiteral("miLayout")), nullptr);
}
