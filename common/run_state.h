#pragma once
// The run-time state of one program: who works, the settings read at login, and the slots
// through which windows hand arguments to shared dialogs. One object per program
// (`runState()`); logic that needs it takes it as an argument, so tests and a second operator
// use their own.

#include <QString>

namespace common {

struct RunState {
    // The logged-in operator.
    QString curOperatorCode;
    QString curOperatorName;
    QString curRoleCode;
    // Set by the login: the computer's local address (sent with mobile payments) and the
    // database file under data/ that backups and account sets refer to.
    QString localIpAddress;
    QString curDbFileName;

    // "1" while the grids are in layout mode.
    QString gridLayoutEditing;
};

// The state of the running program.
RunState& runState();

}  // namespace common
