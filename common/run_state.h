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

    // The company row and the print settings, as the settings loader reads them.
    QString companyName;
    QString companyPhone;
    QString companyContact;
    QString companyAddress;
    QString totalDecimals;
    int formFontSize = 0;
    bool canSeeCostPrice = false;
    bool canSeeSalePrice = false;
    QString printLineOrder;
    QString mergeBatchesOnPrint;
    QString saleFixedPrintRows;
    QString purchaseFixedPrintRows;
    QString askSalesPrintStyle;
    QString askPurchasePrintStyle;
    QString saleTemplate;
    QString saleReturnTemplate;
    QString purchaseReceiptTemplate;
    QString purchaseReturnTemplate;
    QString transferTemplate;
};

// The state of the running program.
RunState& runState();

}  // namespace common
