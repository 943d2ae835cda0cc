#include "apps/corvane/flow_page.h"
#include "apps/corvane/main_form.h"
#include "common/run_state.h"
#include "tests/support/test_db.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QStatusBar>
#include <QDebug>
#include <QToolButton>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

struct Opened {
    QString windowClass;
    QString caption;
};

class MainFormTest : public ::testing::Test {
protected:
    MainFormTest() : form(state, &t.dm())
    {
        state.curOperatorCode = QStringLiteral("100001");
        state.curOperatorName = QStringLiteral("admin");
        state.curRoleCode = QStringLiteral("100001");
        state.curAccountSetName = QStringLiteral("corvane");
        form.windows().setModalRunner([this](QDialog& w) {
            opened.push_back({w.objectName(), w.windowTitle()});
            return int(QDialog::Accepted);
        });
    }

    TestDatabase t{TestDatabase::Tables::All};
    common::RunState state;
    ui::ScriptedMessages messages;
    TF_MainForm form;
    std::vector<Opened> opened;
};

TEST_F(MainFormTest, ScreenshotOfTheMainWindow)
{
    form.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    form.show();
    QApplication::processEvents();   // the first showing: login hook, activation
    form.Timer1->stop();              // no start-up pop-ups in the picture
    form.hide();
    form.setWindowState(Qt::WindowNoState);
    form.resize(1366, 768);
    form.show();
    QApplication::processEvents();
    const QString dir = QStringLiteral(CORVANE_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    for (int page : {1, 2, 3, 8, 4, 5, 6, 9}) {
        form.showPage(page);
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/main_window_page%1.png").arg(page)));
    }
    form.showPage(1);
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/main_window.png")));
}

}  // namespace
