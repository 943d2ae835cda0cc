/*
 * Runs the message functions with a ui::ScriptedMessages object on the stack, which answers in the
 * user's place and records what would have been shown. The first two tests read those records
 * back. The last one has no script, so a real QMessageBox opens, and a timer queued beforehand
 * measures and closes it.
 */
#include "ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Messages, ScriptedAnswersAndWhatWasShown)
{
    ui::ScriptedMessages script;
    // Used up in order: the first confirm takes No and returns false, askSaveDocument takes
    // Cancel, and the next confirm finds none left.
    script.answers = {ui::Button::No, ui::Button::Cancel};
    ui::notice(QStringLiteral("保存成功！"));
    EXPECT_FALSE(ui::confirm(QStringLiteral("是否删除？")));
    EXPECT_EQ(ui::askSaveDocument(), ui::Button::Cancel);
    EXPECT_TRUE(ui::confirm(QStringLiteral("再问一次？"))) << "unscripted questions answer Yes";

    ASSERT_EQ(script.shown.size(), 4u);
    EXPECT_EQ(script.shown[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(script.shown[0].kind, ui::MessageKind::Notice);
    EXPECT_EQ(script.shown[1].title, QStringLiteral("信息提醒"));
    EXPECT_EQ(script.shown[2].text, QStringLiteral("当前单据还未保存，是否保存？"));
    EXPECT_EQ(script.shown[2].kind, ui::MessageKind::SaveQuestion);

    script.files = {QStringLiteral("/tmp/a.xls")};
    EXPECT_EQ(ui::openFileName(QStringLiteral("导入"), QStringLiteral("Excel文件 (*.xls *.xlsx)")), QStringLiteral("/tmp/a.xls"));
    EXPECT_EQ(ui::existingDirectory(QStringLiteral("备份目录")), QString()) << "no scripted file: cancelled";
    EXPECT_EQ(script.requests.back().kind, ui::FileDialogKind::Folder);
}

TEST(Messages, HandlersNest)
{
    ui::ScriptedMessages outer;
    {
        ui::ScriptedMessages inner;
        ui::notice(QStringLiteral("inner"));
        EXPECT_EQ(inner.shown.size(), 1u);
    }
    // inner is destroyed by now, so this text must reach outer, whose count of 1 also shows that
    // the nested notice was not passed on.
    ui::notice(QStringLiteral("outer"));
    ASSERT_EQ(outer.shown.size(), 1u);
    EXPECT_EQ(outer.lastText(), QStringLiteral("outer"));
}

TEST(Messages, AShortNoticeIsWideEnoughForItsTitle)
{
    int width = 0;
    int titleWidth = 0;
    // notice blocks until the box is closed, so this is queued first and runs inside the box's own
    // event loop; the click lets notice return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->buttons().front()->click();
    });
    ui::notice(QStringLiteral("好"));
    EXPECT_GT(width, titleWidth + 100) << "the title bar keeps room for its buttons beside the title";
}
