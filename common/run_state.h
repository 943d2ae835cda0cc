#pragma once
// The run-time state of one program: who works and the settings read at login. One object per
// program (`runState()`); logic that needs it takes it as an argument, so tests and a second
// operator use their own. Windows hand each other nothing through it: a dialog takes its
// arguments in its constructor and answers with a value.
//
// Settings are typed. A flag is a bool (on unless the column reads empty, "0" or "False");
// the few settings that are on only for exactly "1" are bools too. A choice held in an int
// column is its index, or kNoChoice when the column is empty, so that an empty column matches
// none of the choices, as the texts always did. Everything starts 0, false or empty and keeps
// the value of the last load until the next one.

#include <QString>

namespace common {

// A choice setting whose column is empty.
inline constexpr int kNoChoice = -1;

struct RunState {
    // ---- the logged-in operator ----------------------------------------------------------
    QString curOperatorCode;
    QString curOperatorName;
    QString curRoleCode;
    QString localIpAddress;
    QString curDbFileName;       // "jxc.mdb"
    QString curAccountSetName;   // the status bar's label and the prefix of backup files

    // ---- the own company (jxc_company) ---------------------------------------------------
    QString companyName;
    QString companyPhone;
    QString companyContact;
    QString companyAddress;
    QString companyShortName;

    // ---- system parameters (jxc_xtcs) ----------------------------------------------------
    int purchasePriceDefault = 0;     // 0 average, 1 last, 2 preset purchase price
    int salePriceDefault = 0;         // 0 preset price, 1 the customer's last price
    bool allowEditSalePrice = false;
    bool allowNegativeStock = false;
    bool useOriginalDocNo = false;
    bool autoGoodsCode = false;
    bool searchOnEnter = false;
    bool returnOnlySuppliersGoods = false;
    bool returnOnlySoldGoods = false;
    bool approveOnSave = false;
    bool cashBankEnabled = false;
    bool posAllowPriceEdit = false;
    int docDateDefault = 0;           // 0 today, 1 the previous document's date
    int printLineOrder = 0;           // 0 entry order, 1 by goods code, 2 by goods name
    bool warnLowPrepayment = false;
    bool allowEditSaleCost = false;
    QString currencySymbol;
    int customerDisplayBaud = 0;      // 2400 or 9600
    bool purchaseOrderEnabled = false;
    bool salesOrderEnabled = false;
    bool fixedCostPrice = false;
    bool askSalesPrintStyle = false;
    bool askPurchasePrintStyle = false;
    bool gradeWholesalePrices = false;
    bool saleTimeToSecond = false;
    int saleFixedPrintRows = 0;       // 0 off
    int purchaseFixedPrintRows = 0;   // 0 off
    bool noPrintBeforeSave = false;
    bool forbidExpiredSale = false;
    bool printPurchaseOnSave = false;
    bool printSalesOnSave = false;
    bool dblClickAutoSelect = false;
    int barcodeFromCode = 0;          // 0 the goods code, 1 a prefix and the goods code
    bool specialPriceEarnsPoints = false;
    int posPayDecimals = 0;
    bool roundTotals = false;
    int totalDecimals = 2;            // an unread column means "2", as the empty text did
    int amountDecimals = 0;
    int quantityDecimals = 0;
    bool invoiceEnabled = false;
    bool taxEnabled = false;
    bool goodsIssueEnabled = false;
    bool goodsReceiptEnabled = false;
    bool retailPriceEnabled = false;
    bool smsEnabled = false;
    double defaultTaxRate = 0;        // per cent
    int transferPriceMode = 0;        // 0 average cost, 1 preset sale price, 2 preset purchase price
    bool discountEnabled = false;
    double minDiscount = 0;
    bool mergeSameBarcode = false;
    bool contractEnabled = false;
    bool courierPrintEnabled = false;
    bool multiUnitEnabled = false;
    bool showFirstUnitQty = false;
    bool purchasePhotoEnabled = false;
    int purchasePaidDefault = 0;      // 0 the amount due, 1 zero
    int salePaidDefault = 0;          // 0 the amount due, 1 zero
    int freightPayerDefault = 0;      // 0 the receiver, 1 the sender
    bool posHoldTodayOnly = false;
    bool docPaymentEnabled = false;
    bool docCollectionEnabled = false;
    bool expiryToDay = false;
    bool partyWarehouseBinding = false;
    bool operatorWarehouseBinding = false;   // the column reads exactly "1"
    bool salesmanCustomerBinding = false;    // the column reads exactly "1"
    bool mergeBatchesOnPrint = false;        // the column reads exactly "1"
    int settleDiffMode = 0;           // 0 spread over the lines, 1 a line of the pseudo product
    int defaultSettleMode = 0;        // 0 pay in full, 1 book the balance
    bool showCustomerHistory = false;
    bool showSupplierHistory = false;
    int formFontSize = 0;             // the column plus 8
    bool showSummaryDifference = false;
    bool mobilePayEnabled = false;
    QString mobilePayMerchantId;
    QString mobilePayMerchantKey;     // signs payment requests; never shown, never logged
    QString queryPending;             // "1" while a mobile payment of this run waits for its query
    bool shelfLocationEnabled = false;

    // ---- worked out from the settings and the operator's rights --------------------------
    bool canSeeCostPrice = false;
    bool canChangeDocDate = false;
    bool canSeeSalePrice = false;
    bool canEditSaleCost = false;
    QString saleTemplate;
    QString saleReturnTemplate;
    QString transferTemplate;
    QString purchaseReceiptTemplate;
    QString purchaseReturnTemplate;

    // ---- backup (jxc_backup) -------------------------------------------------------------
    int backupIntervalHours = 0;
    bool autoBackupEnabled = false;
    bool backupOnExit = false;

    // ---- points rules (jxc_jfsz) ---------------------------------------------------------
    int pointsRule = 0;               // 0 at top-up, 1 at sale
    double amountPerPoint = 0;        // 0: no points
    int referralPoints = 0;
    int multiPointsFactor = 0;
    QString multiPointsFrom;
    QString multiPointsTo;
    bool carryPointRemainder = false;
    int giftExchangeFrequency = 0;    // 0 no limit, 1 day, 2 week, 3 month
    int birthdayPointsMode = 0;       // 0 the day itself, 1 within birthdayPointsDays
    int birthdayPointsFactor = 0;
    int birthdayPointsDays = 0;
    double memberDayDiscount = 0;
    bool isMemberDay = false;

    // ---- text messages (jxc_smscs) -------------------------------------------------------
    QString smsSignature;
    QString smsUser;
    QString smsPassword;              // sent to the gateway; never shown, never logged
    QString smsTopUpTemplate;
    QString smsSaleTemplate;

    // ---- the daily report mail -----------------------------------------------------------
    bool mailDueToday = false;

    // ---- statistics choices that outlive their window ------------------------------------
    // "查找" of the purchases by salesman holds until it is confirmed again, also across the
    // window being freed after each use from the salesman window.
    struct PurchaserSearch {
        QString handlerName;
        QString docKind;
        QString warehouseCode;
    } purchaserSearch;

    // ---- grids ---------------------------------------------------------------------------
    QString gridLayoutEditing;        // "1" while the grids are in layout mode
};

// The state of the running program.
RunState& runState();

}  // namespace common
