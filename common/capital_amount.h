#pragma once
// Amounts in Chinese capital numerals, as receipts and vouchers write them (12.34 reads
// 壹拾贰元叁角肆分).

#include <QString>
#include <utility>
#include <vector>

namespace common {

// The capital form of an amount given as text (12.5, -3, .29, 100.00); the empty text when
// the text holds anything but a leading "-", digits and ".".
QString getCapitalAmount(const QString& amountText);

// "0" to "9" as "零" to "玖"; anything else gives the empty text.
QString capitalDigit(QChar digit);

// The unit of a digit by its position from the right, the fen digit being 1: "分", "角", the
// yuan digit (empty), then "拾", "佰", "仟" with the group words "万", "亿", "万亿", ...
QString capitalUnit(int position);

// The digit cells of a voucher, from the lowest: "fen", "jiao", "yuan", "shi", "bai", "qian",
// "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi", each with its text. The amount is
// written "#.00" (".50" below 1, a minus sign in front); one character per cell from the
// right, the currency symbol in the cell above the highest one, a minus sign taking a cell
// like a digit.
std::vector<std::pair<QString, QString>> setAmountDigitCells(double amount, const QString& currencySymbol);

}  // namespace common
