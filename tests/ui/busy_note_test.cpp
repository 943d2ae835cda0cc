/*
 * Checks that showBusyNote puts a single label inside the active window, keeps it single when
 * called again and hides it on false.
 */
#include "ui/busy_note.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(BusyNote, StandsOverTheActiveWindowWhileTheDatabaseWaits)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    window.activateWindow();
    // The note is looked up among this window's children, so the window has to be active before
    // the first call.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    ui::showBusyNote(true);
    auto* note = window.findChild<QLabel*>(QStringLiteral("busyNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("数据库正忙，请稍候…"));
    EXPECT_TRUE(window.rect().contains(note->geometry()));

    ui::showBusyNote(true);   // told again: still the one note
    EXPECT_EQ(window.findChildren<QLabel*>(QStringLiteral("busyNote")).size(), 1);
    ui::showBusyNote(false);
    EXPECT_FALSE(note->isVisible());
}
