/*
 * Checks the conversion of a decimal string into the Chinese capital numerals used on vouchers.
 * One test feeds whole amounts through getCapitalAmount, the other checks the digit and unit
 * lookups on their own. Text that is not a plain number gives an empty string.
 */
#include "common/capital_amount.h"

#include <gtest/gtest.h>

using common::getCapitalAmount;

TEST(CapitalAmount, ReadsAmountsAsVouchersWriteThem)
{
    // Digits past 分 are cut, not rounded: 12.345 reads the same as 12.34.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "零元整"}, {"0.00", "零元整"}, {".00", "零元整"}, {"", "零元整"},
        {"5", "伍元整"}, {"5.00", "伍元整"}, {"5.1", "伍元壹角"}, {"5.10", "伍元壹角"},
        {"12.34", "壹拾贰元叁角肆分"}, {"12.345", "壹拾贰元叁角肆分"}, {"10.05", "壹拾元零伍分"},
        {"100.5", "壹佰元伍角"}, {"1005", "壹仟零伍元整"}, {"100500", "壹拾万零伍佰元整"},
        {"10010000", "壹仟零壹万元整"}, {"100000001", "壹亿零壹元整"}, {"10000000000", "壹佰亿元整"},
        {"1234567.89", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {"0.5", "伍角"}, {".5", "伍角"}, {"0.05", "零伍分"}, {".05", "伍分"}, {".29", "贰角玖分"}, {"0.29", "贰角玖分"},
        {"-12.5", "负壹拾贰元伍角"}, {"-3", "负叁元整"}, {"12.", "壹拾贰元整"}, {"007", "柒元整"},
        {"1e5", ""}, {"1,000", ""}, {"12-3", ""}, {" 5", ""}, {"５", ""},
        // A minus sign before a zero amount reads as zero.
        {"-0.00", "零元整"}, {"-0", "零元整"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(getCapitalAmount(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(CapitalAmount, DigitsAndUnits)
{
    EXPECT_EQ(common::capitalDigit(u'0'), QStringLiteral("零"));
    EXPECT_EQ(common::capitalDigit(u'9'), QStringLiteral("玖"));
    EXPECT_EQ(common::capitalDigit(u'.'), QString());
    // Positions count from the right, with 1 for 分. So 3 is the 元 digit, which has no unit here,
    // and 万 follows four places on at 7.
    const std::pair<int, const char*> units[] = {
        {1, "分"}, {2, "角"}, {3, ""}, {4, "拾"}, {5, "佰"}, {6, "仟"}, {7, "万"}, {8, "拾"}, {11, "亿"},
        {15, "万亿"}, {19, "亿亿"}, {23, "万亿亿"}, {27, "亿亿亿"}, {30, "仟"}, {31, ""},
    };
    for (const auto& [p, u] : units)
        EXPECT_EQ(common::capitalUnit(p), QString::fromUtf8(u)) << p;
}
