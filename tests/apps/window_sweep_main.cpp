#include "ui/application.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

// The sweep's screens: the back office's 1366x768 and, beside it, the till's 1024x768, so that
// a window opens at the size it takes on the screen it is made for. Another platform than the
// offscreen one (a real display) is left as it is. The application is the program's own, with
// its font; an error no handler caught fails the test that was running.
int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString config = QDir::temp().filePath(QStringLiteral("corvane_sweep_screens_%1.json").arg(getpid()));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(R"({"screens": [
                {"name": "office", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                {"name": "till", "x": 1366, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
            ]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    ui::Application app(argc, argv);
    app.setErrorHandler([](const std::exception& e) { ADD_FAILURE() << "uncaught: " << e.what(); });
    QFile::remove(QDir::temp().filePath(QStringLiteral("corvane_sweep_screens_%1.json").arg(getpid())));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
