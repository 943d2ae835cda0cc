/*
 * Starts the till program, handing runProgram a factory that builds the main form from
 * tillWindows().
 */
#include "apps/tillora/till_windows.h"
#include "shell/windows/program_start.h"

int main(int argc, char** argv)
{
    return shell::runProgram(argc, argv, {QStringLiteral("tilloramutex"), QStringLiteral("corvane版"),
                                          [] { return std::make_unique<pos::TF_PosMainForm>(tillora::tillWindows()); }});
}
