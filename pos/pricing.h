#pragma once
// The price and discount rate of a new till line, the expiry of a batch, and the arithmetic of
// the quantity and price panel. Pure functions: the sales screen reads the figures, these
// decide.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// What the price of one line depends on.
struct PriceInputs {
    double basePrice = 0;                  // g_sj, or the default customer's price
    bool memberDay = false;
    double memberDayDiscount = 1;
    bool hasMember = false;
    double memberClassDiscount = 1;        // hl_zk of the member's class
    double goodsDiscount = 1;              // g_dzll
    bool special = false;                  // on special now (specialInForce)
    double specialPrice = 0;               // g_tj
    double memberPrice = 0;                // g_hyj
    std::optional<double> classDiscount;   // hl_dxzk of jxc_dxdz for the goods and the class
};

struct LinePrice {
    double price = 0;      // P
    double discount = 1;   // D
};

// The first rule that fits: a member day; a class discount of the goods; a member price or a
// special price while on special; the member's class discount or the goods' own discount.
// A rate of 0 or below is no discount.
LinePrice priceLine(const PriceInputs& in);

// On special now: the flag is set and the special has no period, or now lies within it (both
// ends included, to the second). Period ends are texts "yyyy-MM-dd HH:mm:ss".
bool specialInForce(bool onSpecial, bool hasPeriod, const QString& from, const QString& to, const QDateTime& now);

// A batch counts as expired from the month after its expiry month; a line without batch
// number, and an expiry that is empty or "0000-00", never expires.
bool isBatchExpired(const QString& batchNo, const QString& expiry, const QDate& today);

// The panel: the price after discount follows the rate (2 decimals), the rate follows the
// price (4 decimals; 1 without an original price).
double panelPrice(double rate, double originalPrice);
double panelRate(double price, double originalPrice);

struct PanelValues {
    double quantity = 1;        // xsl
    double originalPrice = 0;   // spyj
    double price = 0;           // spdj
    double rate = 1;            // dzl
};
// The refusal of a panel's values ("" when they can be saved).
QString panelRefusal(const PanelValues& v, double minDiscount);

// A number as the settings and the panel show it: at most eight places, no trailing zeros.
QString numberText(double v);

}  // namespace pos
