#include "shell/windows/program_start.h"

#include "db/data_module.h"
#include "db/texts.h"
#include "shell/single_instance.h"
#include "shell/windows/splash.h"
#include "ui/application.h"
#include "ui/busy_note.h"
#include "ui/error_rule.h"
#include "ui/messages.h"

#include <QWidget>

namespace shell {

int runProgram(int argc, char** argv, const ProgramStart& start)
{
    SingleInstance instance(start.mutexName);
    if (!instance.acquired())
        return 0;   // another copy runs: end at once, silently

    ui::Application app(argc, argv);
    app.setErrorHandler([](const std::exception& e) {
        if (ui::ApplicationEvents1Exception(e))
            QCoreApplication::exit(1);
    });

    {
        TF_Loading splash(start.edition);
        splash.exec();
    }

    std::unique_ptr<QWidget> mainWindow = start.createMainWindow();
    db::TF_DataModule dataModule(db::programFolder());
    db::F_DataModule = &dataModule;
    ui::installBusyNote(dataModule);
    try {
        dataModule.DataModuleCreate();
    } catch (const std::exception& e) {
        if (ui::ApplicationEvents1Exception(e))
            return 1;
    }
    // A password that every user of the machine may read is no secret: said at every start
    // until the file is made readable only by the program's users.
    if (const QString file = db::readableSecretsFile(dataModule.programFolder()); !file.isEmpty())
        ui::notice(QString::fromUtf16(db::kSecretReadable).arg(file));
    mainWindow->show();
    const int rc = app.exec();
    mainWindow.reset();
    return rc;
}

}  // namespace shell
