#include "apps/tillora/pos_main_form.h"
#include "shell/windows/program_start.h"

int main(int argc, char** argv)
{
    return shell::runProgram(argc, argv, {QStringLiteral("tilloramutex"), QStringLiteral("corvane版"),
                                          [] { return std::make_unique<TF_PosMainForm>(); }});
}
