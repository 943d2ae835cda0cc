/*
 * Checks the text helpers and the number formatting, mostly with tables of input and expected
 * output. The tests share no state and need no order. The format builders are compared as pattern
 * strings, and formatNumber is fed patterns written out by hand.
 */
#include "common/number_format.h"
#include "common/text.h"

#include <gtest/gtest.h>

using namespace common;

TEST(Text, PinyinInitials)
{
    // A Chinese character gives the initial of its reading, ASCII letters become capitals, and
    // digits and the hyphen pass through.
    const std::pair<const char*, const char*> cases[] = {
        {"默认类别", "MRLB"}, {"A4纸", "A4Z"}, {"abc-12", "ABC-12"},
        {"医用外科口罩", "YYWKKZ"}, {"体温计（电子）", "TWJ（DZ）"},   // full-width stays
        {"Ｂ超", "ＢC"},  {"鑫淼犇", "XMB"},   // full-width letters stay; rare characters too
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(getPinyinInitials(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(Text, Sanitisers)
{
    // One text separates the three levels: safeText widens ampersand, parentheses and percent
    // sign, safeTextKeepSigns leaves the parentheses, and safeTextMinimal leaves the ampersand as
    // well.
    const QString box = QStringLiteral("Box 'A' & Lid (50%)");
    EXPECT_EQ(safeText(box), QStringLiteral("Box ‘A‘ ＆ Lid （50％）"));
    EXPECT_EQ(safeTextKeepSigns(box), QStringLiteral("Box ‘A‘ ＆ Lid (50％)"));
    EXPECT_EQ(safeTextMinimal(box), QStringLiteral("Box ‘A‘ & Lid (50％)"));

    // Caret and backtick are dropped rather than widened.
    EXPECT_EQ(safeText(QStringLiteral("口罩*#12ab^`")), QStringLiteral("口罩*#12ab"));
    EXPECT_EQ(safeText(QStringLiteral("?!$,+-/@~\"")), QStringLiteral("？！￥，＋－／＠～“"));
    EXPECT_EQ(safeTextKeepSigns(QStringLiteral("a+b-c/d,e")), QStringLiteral("a+b-c/d，e"));
    EXPECT_EQ(safeTextMinimal(QStringLiteral("10x20mm, 'L'?`")), QStringLiteral("10x20mm, ‘L‘？"));
}

TEST(Text, SmallHelpers)
{
    EXPECT_EQ(posOfNth(QStringLiteral("-"), QStringLiteral("2022-12-14"), 2), 8);
    // Positions count from 1. Asking for a third hyphen where there are two gives the last one, 8,
    // whereas 0 means no match at all.
    EXPECT_EQ(posOfNth(QStringLiteral("-"), QStringLiteral("2022-12-14"), 3), 8);
    EXPECT_EQ(posOfNth(QStringLiteral("-"), QStringLiteral("2022-12-14"), 1), 5);
    EXPECT_EQ(posOfNth(QStringLiteral("/"), QStringLiteral("2022-12-14"), 2), 0);

    // An empty result means accepted. The day may be missing, but a given day needs two digits and
    // must exist in its month.
    const std::pair<const char*, const char*> dates[] = {
        {"", ""}, {"2022-12", ""}, {"2022-12-14", ""}, {"2022-13", "Error"}, {"2022-12-1", "Error"},
        {"2022-02-30", "Error"}, {"20221214", "Error"},
    };
    for (const auto& [in, out] : dates)
        EXPECT_EQ(checkDateText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    EXPECT_TRUE(isOn(QStringLiteral("True")));
    EXPECT_TRUE(isOn(QStringLiteral("1")));
    EXPECT_FALSE(isOn(QString()));
    EXPECT_FALSE(isOn(QStringLiteral("0")));
    EXPECT_FALSE(isOn(QStringLiteral("False")));

    // The trailing space is part of the result.
    EXPECT_EQ(getWeekdayName(QDate(2022, 8, 28)), QStringLiteral("星期日 "));
    EXPECT_EQ(getWeekdayName(QDate(2022, 8, 29)), QStringLiteral("星期一 "));
}

TEST(Text, CutsByCharactersNeverInsideOne)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");   // outside the basic plane: two halves
    const QString eAcute = QStringLiteral("e\u0301");                 // a letter and its combining mark
    // The limit counts code points, so the face is one although it takes two QChars. A limit of 4
    // would fall between the e and its mark, so the cut moves back to caf; 5 takes both.
    const struct {
        QString text;
        int count;
        QString cut;
    } cases[] = {
        {QStringLiteral("到货齐全"), 2, QStringLiteral("到货")},
        {QStringLiteral("到货"), 200, QStringLiteral("到货")},
        {QStringLiteral("ab") + face + QStringLiteral("cd"), 3, QStringLiteral("ab") + face},
        {face.repeated(3), 2, face.repeated(2)},
        {QStringLiteral("caf") + eAcute + QStringLiteral("!"), 4, QStringLiteral("caf")},
        {QStringLiteral("caf") + eAcute + QStringLiteral("!"), 5, QStringLiteral("caf") + eAcute},
        {QString(), 3, QString()},
        {QStringLiteral("x"), 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leftChars(c.text, c.count), c.cut) << c.text.toStdString() << " / " << c.count;
}

TEST(NumberFormat, FormatsByTheDecimals)
{
    EXPECT_EQ(amountEditFormat(2, QStringLiteral("￥")), QStringLiteral("￥,0.00;-￥,0.00"));
    EXPECT_EQ(amountEditFormat(0, QString()), QStringLiteral("#,0;-#,0"));
    // The negative half has no 0 before the point, which is why -0.5 prints as -.500 below.
    EXPECT_EQ(qtyEditFormat(3), QStringLiteral("#0.000;-#.000"));
    EXPECT_EQ(qtyEditFormat(0), QStringLiteral("#;-#"));
    EXPECT_EQ(qtyColumnFormat(0), QStringLiteral("#0;-#0"));
    EXPECT_EQ(amountSummaryFormat(1), QStringLiteral("#,0.0;-#,0.0"));
    EXPECT_EQ(qtyBandedSummaryFormat(0), QStringLiteral("#;-#"));
    EXPECT_TRUE(amountEditFormat(9, QString()).isEmpty()) << "outside 0 to 8 the format stays";
    EXPECT_EQ(editMaxLength(2), 15);

    // As a double, 1.005 lies slightly below its decimal value, yet it must give 1.01, so rounding
    // the exact binary value would fail here. -0.001 rounds to zero and must lose its minus sign.
    struct Case {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1234.5, "￥,0.00;-￥,0.00", "￥1,234.50"}, {-1234.5, "￥,0.00;-￥,0.00", "-￥1,234.50"},
        {0, "#;-#", ""},                           {0, "#0;-#0", "0"},
        {2.5, "#0.000;-#.000", "2.500"},           {-0.5, "#0.000;-#.000", "-.500"},
        {1234567.125, "#,0.00;-#,0.00", "1,234,567.13"}, {1.005, "#0.00", "1.01"},
        {-0.001, "#,0.00;-#,0.00", "0.00"},        {12, "#,0;-#,0", "12"},
        {3, "#0.##", "3"},                         {3.14159, "#0.##", "3.14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
            << c.value << " " << c.format;
}
