#pragma once
// How both programs start: one copy per machine, the splash, the main window, the data module
// connected to the working database, then the message loop.

#include <QString>
#include <functional>
#include <memory>

#include "ui/qt_widgets_fwd.h"

namespace shell {

struct ProgramStart {
    QString mutexName;       // "corvanemutex"
    QString edition;         // splash caption after the short brand: "corvane版"
    std::function<std::unique_ptr<QWidget>()> createMainWindow;
};

int runProgram(int argc, char** argv, const ProgramStart& start);

}  // namespace shell
