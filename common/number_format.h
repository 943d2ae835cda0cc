#pragma once
// Display formats of amounts and quantities, by the decimals the settings give, and the
// rendering of a value through such a format.
//
// A format has up to three sections, "positive;negative;zero". In a section "0" is a digit
// that always shows, "#" one that shows only when it is significant, "." the decimal point and
// a "," in the integer part groups thousands; anything else is printed as it stands.

#include <QString>
#include <optional>

namespace common {

// The formats of editors, grid columns and footers. An empty result means "leave the format
// as it is" (decimals outside 0 to 8).
QString amountEditFormat(int amountDecimals, const QString& currencySymbol);
QString amountSummaryFormat(int totalDecimals);
QString qtyEditFormat(int quantityDecimals);
QString qtyColumnFormat(int quantityDecimals);
QString qtySummaryFormat(int quantityDecimals);
QString amountBandedSummaryFormat(int amountDecimals);
QString qtyBandedSummaryFormat(int quantityDecimals);

// The maximum length of an amount or quantity editor.
inline int editMaxLength(int decimals) { return decimals + 13; }

// The value as the format shows it: formatNumber(1234.5, "￥,0.00;-￥,0.00") is "￥1,234.50",
// formatNumber(0, "#;-#") is "".
QString formatNumber(double value, const QString& format);
// The decimals a format shows ("￥,0.00;-￥,0.00" 2, "#0;-#0" 0); nullopt for an empty one.
std::optional<int> formatDecimals(const QString& format);

}  // namespace common
