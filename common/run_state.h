#pragma once
// The run-time state of one program: who works, the settings read at login, and the slots
// through which windows hand arguments to shared dialogs. One object per program
// (`runState()`); logic that needs it takes it as an argument, so tests and a second operator
// use their own.

#include <QString>

namespace common {

// Texts that a window sets before it shows a shared dialog and reads afterwards.
struct DialogArgs {
    QString openMode;          // "hb" while the login dialog changes the operator
    QString auxArg;            // cleared at every activation of the main window
    QString wholeReturnDocNo;  // cleared at every activation of the main window
};

struct RunState {
    // The logged-in operator.
    QString curOperatorCode;
    QString curOperatorName;
    QString curRoleCode;
    QString curDbFileName;       // "jxc.mdb"
    QString curAccountSetName;   // the status bar's label and the prefix of backup files

    // Settings that decide the main window's pages.
    bool purchaseOrderEnabled = false;
    bool salesOrderEnabled = false;
    bool invoiceEnabled = false;
    bool goodsIssueEnabled = false;
    bool goodsReceiptEnabled = false;
    bool courierPrintEnabled = false;
    bool mobilePayEnabled = false;

    // Backup (jxc_backup).
    int backupIntervalHours = 0;
    bool autoBackupEnabled = false;
    bool backupOnExit = false;

    // The daily report mail.
    bool mailDueToday = false;

    DialogArgs args;
};

// The state of the running program.
RunState& runState();

}  // namespace common
