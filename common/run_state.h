#pragma once
// The run-time state of one program: who works, the settings read at login, and the slots
// through which windows hand arguments to shared dialogs. One object per program
// (`runState()`); logic that needs it takes it as an argument, so tests and a second operator
// use their own.

#include <QString>

namespace common {

// Texts that a window sets before it shows a shared dialog and reads afterwards. Each is
// cleared by whoever set it once the dialog is gone.
struct DialogArgs {
    QString callerKey;         // which window opened the dialog
    QString openMode;          // "add", "modi", line-dialog modes ...
    QString entryFormKey;      // the document window whose lines a line dialog edits
    QString selectedNo;        // the selected record (a code, a line id, a number)
    QString extraArg;          // a second argument
    QString handoffValue;      // a value handed over to a dialog (a contract number, a file)
    QString resultValue;       // a value a dialog hands back
};

struct RunState {
    // ---- the logged-in operator ----------------------------------------------------------
    QString curOperatorCode;
    QString curOperatorName;
    QString curRoleCode;

    // ---- the own company (jxc_company) ---------------------------------------------------
    QString companyShortName;

    // ---- system parameters (jxc_xtcs), with the values of a new database -----------------
    bool autoGoodsCode = true;
    bool searchOnEnter = false;
    QString currencySymbol = QStringLiteral("￥");
    bool gradeWholesalePrices = true;
    bool dblClickAutoSelect = false;
    int barcodeFromCode = 0;          // 0 the goods code, 1 a prefix and the goods code
    int totalDecimals = 2;
    int amountDecimals = 2;
    int quantityDecimals = 2;
    bool retailPriceEnabled = false;
    bool multiUnitEnabled = false;
    bool showFirstUnitQty = false;
    bool operatorWarehouseBinding = false;   // the column reads exactly "1"
    int formFontSize = 8;             // the column plus 8
    bool shelfLocationEnabled = false;

    // ---- worked out from the settings and the operator's rights --------------------------
    bool canSeeCostPrice = false;

    // ---- dialog arguments ----------------------------------------------------------------
    DialogArgs args;
};

// The state of the running program.
RunState& runState();

}  // namespace common
