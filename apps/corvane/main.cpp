/*
 * Runs the program through shell::runProgram, giving it two strings and a factory for the main
 * window.
 */
#include "apps/corvane/main_form.h"
#include "common/run_state.h"
#include "shell/windows/program_start.h"

int main(int argc, char** argv)
{
    return shell::runProgram(argc, argv, {QStringLiteral("corvanemutex"), QStringLiteral("corvane版"),
                                          [] { return std::make_unique<TF_MainForm>(common::runState()); }});
}
