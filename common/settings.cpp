/*
 * Fills the run state from the settings tables and works out further values from it. Two tables
 * pair columns with typed members, and one loop converts each column by its kind and stores it
 * through a member pointer. The load order matters: the derived step needs the parameters just
 * read, and the operator and role codes already in the state. Errors while reading parameters,
 * points or mail end only that step, whereas errors in the company, derived or backup steps reach
 * the caller. The remaining functions look up the default customer and warehouse.
 */
#include "common/settings.h"

#include "common/lookups.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"

#include <exception>
#include <variant>

namespace common {

namespace {

// How a column becomes a typed setting.
enum class Kind {
    Flag,       // on unless "", "0" or "False"
    Exactly1,   // on only for "1"
    Choice,     // the index of a choice, kNoChoice when empty
    Integer,    // a NULL column reads 0
    Number,
    Text,
    Decimals,   // the decimals of totals: "" reads 2; checked again after the read
    FontSize,   // the column plus 8
    Baud,       // "0" is 2400, anything else 9600
};

using Member = std::variant<bool RunState::*, int RunState::*, double RunState::*, QString RunState::*>;

// The kind decides which pointer the member must hold: bool for Flag and Exactly1, double for
// Number, QString for Text, int for the rest. A wrong pairing still compiles, but std::get then
// throws in apply and the read ends at that row, just as for a missing column.
struct Setting {
    const char16_t* column;
    Kind kind;
    Member member;
};

// The system parameters in the order they are read: an error stops the read there.
const Setting kXtcs[] = {
    {u"cs_cgdj", Kind::Choice, &RunState::purchasePriceDefault},
    {u"cs_xsdj", Kind::Choice, &RunState::salePriceDefault},
    {u"cs_xgdj", Kind::Flag, &RunState::allowEditSalePrice},
    {u"cs_kc", Kind::Flag, &RunState::allowNegativeStock},
    {u"cs_ysdh", Kind::Flag, &RunState::useOriginalDocNo},
    {u"cs_spbh", Kind::Flag, &RunState::autoGoodsCode},
    {u"cs_hcj", Kind::Flag, &RunState::searchOnEnter},
    {u"cs_ct", Kind::Flag, &RunState::returnOnlySuppliersGoods},
    {u"cs_xt", Kind::Flag, &RunState::returnOnlySoldGoods},
    {u"cs_shdj", Kind::Flag, &RunState::approveOnSave},
    {u"cs_xjyh", Kind::Flag, &RunState::cashBankEnabled},
    {u"cs_posdj", Kind::Flag, &RunState::posAllowPriceEdit},
    {u"cs_djrq", Kind::Choice, &RunState::docDateDefault},
    {u"cs_dysx", Kind::Choice, &RunState::printLineOrder},
    {u"cs_cs001", Kind::Flag, &RunState::warnLowPrepayment},
    {u"cs_cs002", Kind::Flag, &RunState::allowEditSaleCost},
    {u"cs_hbfh", Kind::Text, &RunState::currencySymbol},
    {u"cs_cs004", Kind::Baud, &RunState::customerDisplayBaud},
    {u"cs_cs007", Kind::Flag, &RunState::purchaseOrderEnabled},
    {u"cs_cs008", Kind::Flag, &RunState::salesOrderEnabled},
    {u"cs_cs009", Kind::Flag, &RunState::fixedCostPrice},
    {u"cs_cs010", Kind::Flag, &RunState::askSalesPrintStyle},
    {u"cs_cs011", Kind::Flag, &RunState::askPurchasePrintStyle},
    {u"cs_cs013", Kind::Flag, &RunState::gradeWholesalePrices},
    {u"cs_cs014", Kind::Flag, &RunState::saleTimeToSecond},
    {u"cs_cs005", Kind::Integer, &RunState::saleFixedPrintRows},
    {u"cs_cs006", Kind::Integer, &RunState::purchaseFixedPrintRows},
    {u"cs_bcqdy", Kind::Flag, &RunState::noPrintBeforeSave},
    {u"cs_cs017", Kind::Flag, &RunState::forbidExpiredSale},
    {u"cs_cs016", Kind::Flag, &RunState::printPurchaseOnSave},
    {u"cs_djzddy", Kind::Flag, &RunState::printSalesOnSave},
    {u"cs_tmzdsc", Kind::Flag, &RunState::dblClickAutoSelect},
    {u"cs_tmscff", Kind::Choice, &RunState::barcodeFromCode},
    {u"cs_tjcyjf", Kind::Flag, &RunState::specialPriceEarnsPoints},
    {u"cs_posfkws", Kind::Integer, &RunState::posPayDecimals},
    {u"cs_zjews", Kind::Flag, &RunState::roundTotals},
    {u"cs_jews", Kind::Decimals, &RunState::totalDecimals},
    {u"cs_xsws", Kind::Integer, &RunState::amountDecimals},
    {u"cs_cbjs", Kind::Integer, &RunState::quantityDecimals},
    {u"cs_kp", Kind::Flag, &RunState::invoiceEnabled},
    {u"cs_hs", Kind::Flag, &RunState::taxEnabled},
    {u"cs_spck", Kind::Flag, &RunState::goodsIssueEnabled},
    {u"cs_sprk", Kind::Flag, &RunState::goodsReceiptEnabled},
    {u"cs_lsj", Kind::Flag, &RunState::retailPriceEnabled},
    {u"cs_sms", Kind::Flag, &RunState::smsEnabled},
    {u"cs_tax", Kind::Number, &RunState::defaultTaxRate},
    {u"cs_dbdj", Kind::Choice, &RunState::transferPriceMode},
    {u"cs_jhzk", Kind::Flag, &RunState::discountEnabled},
    {u"cs_zdzk", Kind::Number, &RunState::minDiscount},
    {u"cs_possk", Kind::Flag, &RunState::mergeSameBarcode},
    {u"cs_ht", Kind::Flag, &RunState::contractEnabled},
    {u"cs_kddy", Kind::Flag, &RunState::courierPrintEnabled},
    {u"cs_fzdw", Kind::Flag, &RunState::multiUnitEnabled},
    {u"cs_cs003", Kind::Flag, &RunState::showFirstUnitQty},
    {u"cs_cs020", Kind::Flag, &RunState::purchasePhotoEnabled},
    {u"cs_cgje", Kind::Choice, &RunState::purchasePaidDefault},
    {u"cs_xsje", Kind::Choice, &RunState::salePaidDefault},
    {u"cs_djsh", Kind::Choice, &RunState::freightPayerDefault},
    {u"cs_poshooktoday", Kind::Flag, &RunState::posHoldTodayOnly},
    {u"cs_barunique", Kind::Flag, &RunState::docPaymentEnabled},
    {u"cs_zerocost", Kind::Flag, &RunState::docCollectionEnabled},
    {u"cs_posrq", Kind::Flag, &RunState::expiryToDay},
    {u"cs_shtc", Kind::Flag, &RunState::partyWarehouseBinding},
    {u"cs_cgyh", Kind::Exactly1, &RunState::operatorWarehouseBinding},
    {u"cs_xsyh", Kind::Exactly1, &RunState::salesmanCustomerBinding},
    {u"cs_employts", Kind::Exactly1, &RunState::mergeBatchesOnPrint},
    {u"cs_xsjgts", Kind::Choice, &RunState::settleDiffMode},
    {u"cs_activatets", Kind::Choice, &RunState::defaultSettleMode},
    {u"cs_activate", Kind::Flag, &RunState::showCustomerHistory},
    {u"cs_employ", Kind::Flag, &RunState::showSupplierHistory},
    {u"cs_cs031", Kind::FontSize, &RunState::formFontSize},
    {u"cs_cs023", Kind::Flag, &RunState::showSummaryDifference},
    {u"cs_wxzf", Kind::Flag, &RunState::mobilePayEnabled},
    {u"cs_mchid", Kind::Text, &RunState::mobilePayMerchantId},
    {u"cs_key", Kind::Text, &RunState::mobilePayMerchantKey},
    {u"cs_cs012", Kind::Flag, &RunState::shelfLocationEnabled},
};

// The points rules, read the same way; the member-day columns follow them.
const Setting kJfsz[] = {
    {u"jf_jfgz", Kind::Choice, &RunState::pointsRule},
    {u"jf_mfje", Kind::Number, &RunState::amountPerPoint},
    {u"jf_jsrjl", Kind::Integer, &RunState::referralPoints},
    {u"jf_dbjf", Kind::Integer, &RunState::multiPointsFactor},
    {u"jf_dbrq1", Kind::Text, &RunState::multiPointsFrom},
    {u"jf_dbrq2", Kind::Text, &RunState::multiPointsTo},
    {u"jf_yelj", Kind::Flag, &RunState::carryPointRemainder},
    {u"jf_icktype", Kind::Choice, &RunState::giftExchangeFrequency},
    {u"jf_srjflx", Kind::Choice, &RunState::birthdayPointsMode},
    {u"jf_srjfbs", Kind::Integer, &RunState::birthdayPointsFactor},
    {u"jf_srjfts", Kind::Integer, &RunState::birthdayPointsDays},
    {u"jf_hyrzk", Kind::Number, &RunState::memberDayDiscount},
};

// Any text that is not a whole number gives kNoChoice, not only an empty one: " 2 " gives 2, "x"
// gives -1. The value is not checked against the number of choices, so users of a choice must cope
// with an index they do not know.
int choiceOf(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : kNoChoice;
}

void apply(RunState& s, const Setting& st, db::Field f)
{
    const QString text = f.asString();
    switch (st.kind) {
    case Kind::Flag:
        s.*std::get<bool RunState::*>(st.member) = isOn(text);
        break;
    case Kind::Exactly1:
        // Compared without trimming, so "True" or "1 " leaves the setting off although a Flag
        // would be on.
        s.*std::get<bool RunState::*>(st.member) = text == u"1";
        break;
    case Kind::Choice:
        s.*std::get<int RunState::*>(st.member) = choiceOf(text);
        break;
    case Kind::Integer:
        s.*std::get<int RunState::*>(st.member) = int(f.asInteger());
        break;
    case Kind::Number:
        s.*std::get<double RunState::*>(st.member) = f.asFloat();
        break;
    case Kind::Text:
        s.*std::get<QString RunState::*>(st.member) = text;
        break;
    case Kind::Decimals: {
        const int v = choiceOf(text);
        // A stored "-1" cannot be told from an empty column and gives 2 as well. A value such as
        // 12 passes here and is brought to 2 later by deriveSettings.
        s.*std::get<int RunState::*>(st.member) = v == kNoChoice ? 2 : v;
        break;
    }
    case Kind::FontSize:
        // A column of 2 gives size 10, and a NULL column gives 8.
        s.*std::get<int RunState::*>(st.member) = int(f.asInteger()) + 8;
        break;
    case Kind::Baud:
        s.*std::get<int RunState::*>(st.member) = text == u"0" ? 2400 : 9600;
        break;
    }
}

// Copies the settings in order from the current row; the first missing column throws.
template <std::size_t N>
void readInOrder(RunState& s, db::Dataset& ds, const Setting (&settings)[N])
{
    // Settings stored before a throw stay stored, so a stopped read leaves new values up to that
    // row and earlier ones from there on. A row's place in the table therefore decides which
    // missing columns can keep it from being read.
    for (const Setting& st : settings)
        apply(s, st, ds.fieldByName(QStringView(st.column)));
}

// Callers read the fields straight after this and never move to another row, so each settings
// table is used as a single row.
void openLocal(db::Dataset& ds, const QString& sql)
{
    ds.setSql(sql);
    ds.open();
}

bool isDecimalsInRange(int d) { return d >= 0 && d <= 8; }

// Puts the decimals in range, then asks for the rights, then picks the templates. The rights must
// come before the templates, which depend on the price flags set from them.
void deriveSettings(db::TF_DataModule& dm, RunState& s)
{
    // minDiscount: an empty column already reads 0.
    if (!isDecimalsInRange(s.amountDecimals))
        s.amountDecimals = 2;
    if (!isDecimalsInRange(s.quantityDecimals))
        s.quantityDecimals = 2;
    if (!isDecimalsInRange(s.totalDecimals))
        s.totalDecimals = 2;
    // With rounding of totals off, totals follow the amounts: amountDecimals 3 makes totalDecimals
    // 3, whatever its own column says. This comes after the range checks, so the copied value
    // already lies within 0 to 8.
    if (!s.roundTotals)
        s.totalDecimals = s.amountDecimals;
    // Only this choice is given a default here; the other choice settings keep kNoChoice when
    // their column is empty.
    if (s.docDateDefault == kNoChoice)
        s.docDateDefault = 0;

    // hasRight looks at operatorWarehouseBinding, so the parameters must be read before these four
    // calls. The numbers are 1-based positions in the group's list in rights.h, and moving a
    // caption there would change what is asked here.
    s.canSeeCostPrice = hasRight(dm, s, u"qtcz", 7);    // 显示商品成本价
    s.canChangeDocDate = hasRight(dm, s, u"qtcz", 8);   // 允许更改单据日期
    s.canSeeSalePrice = hasRight(dm, s, u"qtcz", 9);    // 显示商品销售价
    s.canEditSaleCost = hasRight(dm, s, u"xsgl", 14);   // 允许修改销售成本价

    // Each later rule wins.
    s.saleTemplate = QStringLiteral("spxs.fr3");
    // With retail prices and batch merging both on, the name goes from spxs.fr3 to spxs2.fr3 and
    // ends as spxs3.fr3. An operator without the sale price right gets spxs4.fr3 whatever the two
    // settings say, which is why that test stands last.
    if (s.retailPriceEnabled)
        s.saleTemplate = QStringLiteral("spxs2.fr3");
    if (s.mergeBatchesOnPrint)
        s.saleTemplate = QStringLiteral("spxs3.fr3");
    if (!s.canSeeSalePrice)
        s.saleTemplate = QStringLiteral("spxs4.fr3");

    s.saleReturnTemplate = QStringLiteral("xsth.fr3");
    // Batch merging plays no part for returns, so there is no third variant in this chain.
    if (s.retailPriceEnabled)
        s.saleReturnTemplate = QStringLiteral("xsth2.fr3");
    if (!s.canSeeSalePrice)
        s.saleReturnTemplate = QStringLiteral("xsth4.fr3");

    // Only mode 1, the preset sale price, has its own template; modes 0 and 2 and an empty column
    // share kcdbd.fr3.
    s.transferTemplate = s.transferPriceMode == 1 ? QStringLiteral("kcdbd2.fr3") : QStringLiteral("kcdbd.fr3");
    s.purchaseReceiptTemplate = s.canSeeCostPrice ? QStringLiteral("cgjh.fr3") : QStringLiteral("cgjh2.fr3");
    s.purchaseReturnTemplate = s.canSeeCostPrice ? QStringLiteral("cgth.fr3") : QStringLiteral("cgth2.fr3");
}

// Texts compared character by character, as they are stored: with the days of the month
// "05" to "10" the 7th ("07") is a member day, with "5" to "10" it is not.
bool isMemberDayToday(const QString& mode, const QString& from, const QString& to,
                      const QString& dayFrom, const QString& dayTo, const QDate& today)
{
    // Both bounds count and the range does not wrap: "25" to "05" matches no day, and neither does
    // an empty upper bound.
    if (mode == u"1") {
        const QString dd = today.toString(QStringLiteral("dd"));
        return dd >= dayFrom && dd <= dayTo;
    }
    if (mode == u"2") {
        // The stored bounds must have the form that dateText writes, since they are compared as
        // texts.
        const QString day = db::dateText(today);
        return day >= from && day <= to;
    }
    // Any other mode, an empty one included, means there is no member day.
    return false;
}

// Reads the points rules, the member day and then the text-message settings, and lets every
// exception out to the caller.
void readPointsRules(db::TF_DataModule& dm, RunState& s)
{
    db::Dataset ds(QStringLiteral("jfsz"), dm.ADOConn);
    openLocal(ds, QStringLiteral("select * from jxc_jfsz"));
    readInOrder(s, ds, kJfsz);
    const QString mode = ds.fieldByName(u"jf_hyr").asString();
    const QString from = ds.fieldByName(u"jf_hyr1").asString();
    const QString to = ds.fieldByName(u"jf_hyr2").asString();
    const QString dayFrom = ds.fieldByName(u"jf_hyrmy1").asString();
    const QString dayTo = ds.fieldByName(u"jf_hyrmy2").asString();
    ds.close();
    // Sets the flag only to true, so the caller must clear it beforehand.
    if (isMemberDayToday(mode, from, to, dayFrom, dayTo, dm.clock().today()))
        s.isMemberDay = true;
    // Coming last, this is reached only when all points columns were read. If it throws, the
    // points rules and the member day are already in the state and stay there.
    loadSmsSettings(dm, s);
}

// The mail is due when sending is on and the stored date text sorts before today's, so a row dated
// today does not make it due again. The flag is only ever raised here; clearing it is left to the
// caller.
void readMailState(db::TF_DataModule& dm, RunState& s)
{
    db::Dataset ds(QStringLiteral("email"), dm.ADOConn);
    openLocal(ds, QStringLiteral("select e_send,e_date from jxc_email"));
    // Text comparison: an empty date counts as earlier than today.
    if (ds.fieldByName(u"e_send").asBoolean() && ds.fieldByName(u"e_date").asString() < dm.clock().todayText())
        s.mailDueToday = true;
}

}  // namespace

// Catches nothing, so a direct caller must handle a missing table or column itself. Fields copied
// before the failure keep their new values.
void loadSmsSettings(db::TF_DataModule& dm, RunState& s)
{
    db::Dataset ds(QStringLiteral("smscs"), dm.ADOConn);
    openLocal(ds, QStringLiteral("select * from jxc_smscs"));
    s.smsSignature = ds.fieldByName(u"sms_sign").asString();
    s.smsUser = ds.fieldByName(u"sms_user").asString();
    s.smsPassword = ds.fieldByName(u"sms_pwd").asString();
    s.smsTopUpTemplate = ds.fieldByName(u"sms_cznote").asString();
    s.smsSaleTemplate = ds.fieldByName(u"sms_xfnote").asString();
}

// Can be run again to reload, but curOperatorCode and curRoleCode must be set first because the
// derived rights are asked for them.
void loadSystemSettings(db::TF_DataModule& dm, RunState& s)
{
    s.curAccountSetName = QStringLiteral("corvane");

    {
        db::Dataset ds(QStringLiteral("company"), dm.ADOConn);
        openLocal(ds, QStringLiteral("select * from jxc_company"));
        s.companyName = ds.fieldByName(u"c_name").asString();
        s.companyPhone = ds.fieldByName(u"c_tele").asString();
        s.companyContact = ds.fieldByName(u"c_lxr").asString();
        s.companyAddress = ds.fieldByName(u"c_address").asString();
        s.companyShortName = ds.fieldByName(u"c_jc").asString();
    }

    // The baud rate is worked out from the column's text; a column not reached gives 9600,
    // as the rule gives for any text but "0".
    s.customerDisplayBaud = 9600;
    // A failure to open the table is caught as well as a missing column; then every parameter but
    // the baud rate keeps its earlier value.
    try {
        db::Dataset ds(QStringLiteral("xtcs"), dm.ADOConn);
        openLocal(ds, QStringLiteral("select * from jxc_xtcs"));
        readInOrder(s, ds, kXtcs);
    } catch (const std::exception&) {
        // An older file without a column: the settings after it keep their values.
    }

    // Runs after a stopped read too, so the decimals still end in range and the templates fit
    // whatever values the state now holds.
    deriveSettings(dm, s);

    {
        db::Dataset ds(QStringLiteral("backup"), dm.ADOConn);
        openLocal(ds, QStringLiteral("select * from jxc_backup"));
        s.backupIntervalHours = int(ds.fieldByName(u"back_sj").asInteger());
        // Stricter than a Flag: only these two spellings turn a backup option on, so "2" or "true"
        // leaves it off.
        const auto onText = [](const QString& t) { return t == u"True" || t == u"1"; };
        s.autoBackupEnabled = onText(ds.fieldByName(u"back_auto").asString());
        s.backupOnExit = onText(ds.fieldByName(u"back_exit").asString());
    }

    // Cleared outside the try, so that a reload on a later day, or one whose points read fails,
    // does not keep an old member day.
    s.isMemberDay = false;
    try {
        readPointsRules(dm, s);
    } catch (const std::exception&) {
        // Ends the points read; the member day and the text-message settings are skipped.
    }

    // Cleared first for the same reason: readMailState never resets it.
    s.mailDueToday = false;
    try {
        readMailState(dm, s);
    } catch (const std::exception&) {
        // The mail is not due when its row cannot be read.
    }
}

// Both conditions demand kh_forbid=0, so a customer marked as default but forbidden meets neither
// of them.
QString getDefaultCustomerCode(db::TF_DataModule& dm)
{
    return firstPreferredValue(dm, QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"),
                               QStringLiteral("kh_default<>0 and kh_forbid=0"), QStringLiteral("kh_forbid=0"));
}

// Keep the table and both conditions the same as in getDefaultCustomerCode, or the code and the
// name could come from different customers.
QString getDefaultCustomerName(db::TF_DataModule& dm)
{
    return firstPreferredValue(dm, QStringLiteral("jxc_khxx"), QStringLiteral("kh_name"),
                               QStringLiteral("kh_default<>0 and kh_forbid=0"), QStringLiteral("kh_forbid=0"));
}

// Passes only the default mark as a condition, with no test for forbidden rows and no second
// condition.
QString getDefaultWarehouseCode(db::TF_DataModule& dm)
{
    return firstPreferredValue(dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"), QStringLiteral("ck_default<>0"));
}

// Must use the same condition as getDefaultWarehouseCode, so that name and code describe one
// warehouse.
QString getDefaultWarehouseName(db::TF_DataModule& dm)
{
    return firstPreferredValue(dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_default<>0"));
}

}  // namespace common
