#include "pos/keys.h"
#include "pos/pricing.h"
#include "pos/texts.h"

#include <gtest/gtest.h>

using namespace pos;

namespace {

struct CascadeCase {
    const char* what;
    PriceInputs in;
    double price;
    double discount;
};

PriceInputs base()
{
    PriceInputs in;
    in.basePrice = 10;
    in.memberClassDiscount = 0.9;
    in.memberDayDiscount = 0.8;
    in.specialPrice = 7;
    in.memberPrice = 6;
    return in;
}

PriceInputs with(void (*change)(PriceInputs&))
{
    PriceInputs in = base();
    change(in);
    return in;
}

}  // namespace

TEST(TillPricing, TheFirstRuleThatFitsGivesPriceAndRate)
{
    const CascadeCase cases[] = {
        {"member day with a member, even on special",
         with([](PriceInputs& i) { i.memberDay = true; i.hasMember = true; i.special = true; }), 10, 0.8},
        {"member day without member", with([](PriceInputs& i) { i.memberDay = true; i.goodsDiscount = 0.5; }), 10, 1},
        {"a class discount beats the member price",
         with([](PriceInputs& i) { i.hasMember = true; i.special = true; i.classDiscount = 0.7; }), 10, 0.7},
        {"special with member and member price",
         with([](PriceInputs& i) { i.hasMember = true; i.special = true; }), 6, 1},
        {"special with member but no member price falls back to the class",
         with([](PriceInputs& i) { i.hasMember = true; i.special = true; i.memberPrice = 0; }), 10, 0.9},
        {"special without member", with([](PriceInputs& i) { i.special = true; }), 7, 1},
        {"member price only while on special", with([](PriceInputs& i) { i.hasMember = true; }), 10, 0.9},
        {"member of a class without discount takes the goods' own",
         with([](PriceInputs& i) { i.hasMember = true; i.memberClassDiscount = 1; i.goodsDiscount = 0.95; }), 10, 0.95},
        {"no member, goods' discount", with([](PriceInputs& i) { i.goodsDiscount = 0.95; }), 10, 0.95},
        {"a rate of 0 is no discount", with([](PriceInputs& i) { i.goodsDiscount = 0; }), 10, 1},
        {"a negative class discount is no discount", with([](PriceInputs& i) { i.classDiscount = -1; }), 10, 1},
    };
    for (const CascadeCase& c : cases) {
        const LinePrice p = priceLine(c.in);
        EXPECT_DOUBLE_EQ(p.price, c.price) << c.what;
        EXPECT_DOUBLE_EQ(p.discount, c.discount) << c.what;
    }
}

TEST(TillPricing, ASpecialPeriodHoldsBothEndsToTheSecond)
{
    const QString from = QStringLiteral("2022-08-28 10:00:00");
    const QString to = QStringLiteral("2022-08-28 18:00:00");
    const auto at = [](const char* t) { return QDateTime::fromString(QString::fromLatin1(t), QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    EXPECT_FALSE(specialInForce(true, true, from, to, at("2022-08-28 09:59:59")));
    EXPECT_TRUE(specialInForce(true, true, from, to, at("2022-08-28 10:00:00")));
    EXPECT_TRUE(specialInForce(true, true, from, to, at("2022-08-28 18:00:00")));
    EXPECT_FALSE(specialInForce(true, true, from, to, at("2022-08-28 18:00:01")));
    EXPECT_TRUE(specialInForce(true, false, {}, {}, at("2030-01-01 00:00:00")));
    EXPECT_FALSE(specialInForce(false, false, {}, {}, at("2022-08-28 12:00:00")));
}

TEST(TillPricing, ABatchExpiresFromTheMonthAfterItsExpiry)
{
    const struct {
        const char* batch;
        const char* expiry;
        QDate today;
        bool expired;
    } cases[] = {
        {"B1", "2024-05-20", QDate(2024, 5, 31), false}, {"B1", "2024-05-20", QDate(2024, 6, 1), true},
        {"B1", "2024-05", QDate(2024, 5, 31), false},    {"B1", "2024-05", QDate(2024, 6, 1), true},
        {"B1", "0000-00", QDate(2030, 1, 1), false},     {"B1", "", QDate(2030, 1, 1), false},
        {"", "2020-01-01", QDate(2030, 1, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBatchExpired(QString::fromLatin1(c.batch), QString::fromLatin1(c.expiry), c.today), c.expired)
            << c.batch << " " << c.expiry << " " << c.today.toString().toStdString();
}

TEST(TillPricing, ThePanelDerivesPriceAndRateAndRefusesBadValues)
{
    EXPECT_DOUBLE_EQ(panelPrice(0.85, 12.99), 11.04);
    EXPECT_DOUBLE_EQ(panelRate(10, 12), 0.8333);
    EXPECT_DOUBLE_EQ(panelRate(10, 0), 1);
    const struct {
        PanelValues v;
        double minimum;
        QString refusal;
    } cases[] = {
        {{1, 10, -1, 1}, 0, QString::fromUtf16(kNegativePrice)},
        {{0, 10, 10, 1}, 0, QString::fromUtf16(kQuantityNotPositive)},
        {{-2, 10, 10, 1}, 0, QString::fromUtf16(kQuantityNotPositive)},
        {{1, 10, 7, 0.7}, 0.8, QStringLiteral("商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！")},
        {{1, 10, 8, 0.8}, 0.8, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(panelRefusal(c.v, c.minimum), c.refusal);
}

TEST(TillKeys, KeyNamesAndTheCodesOfKeysPressedHere)
{
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
        const char* name;
    } cases[] = {
        {Qt::Key_Equal, Qt::NoModifier, 187, "="},
        {Qt::Key_Plus, Qt::ShiftModifier, 187, "="},
        {Qt::Key_Plus, Qt::KeypadModifier, 107, "+"},
        {Qt::Key_Minus, Qt::NoModifier, 189, "-"},
        {Qt::Key_Minus, Qt::KeypadModifier, 109, "-"},
        {Qt::Key_Slash, Qt::KeypadModifier, 111, "/"},
        {Qt::Key_F7, Qt::NoModifier, 118, "F7"},
        {Qt::Key_F12, Qt::NoModifier, 123, "F12"},
        {Qt::Key_PageDown, Qt::NoModifier, 34, "Page Down"},
        {Qt::Key_Delete, Qt::NoModifier, 46, "Delete"},
        {Qt::Key_Left, Qt::NoModifier, 37, "←"},
        {Qt::Key_QuoteLeft, Qt::NoModifier, 192, "`"},
        {Qt::Key_Backslash, Qt::NoModifier, 220, "\\"},
        {Qt::Key_A, Qt::NoModifier, 65, ""},
        {Qt::Key_5, Qt::NoModifier, 53, ""},
        {Qt::Key_Up, Qt::NoModifier, 38, ""},
        {Qt::Key_Return, Qt::NoModifier, 13, ""},
        {Qt::Key_Tab, Qt::NoModifier, 9, ""},
    };
    for (const auto& c : cases) {
        const int code = virtualKeyCode(c.qtKey, c.modifiers);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(getKeyName(code), QString::fromUtf8(c.name)) << c.code;
    }
}

TEST(TillKeys, OneKeyCallsEveryFunctionThatHasItInTheScreensOrder)
{
    KeyCodes codes{};
    for (const FunctionInfo& f : kFunctions)
        codes[size_t(f.function)] = f.defaultCode;
    EXPECT_EQ(functionsForKey(codes, 187), std::vector<TillFunction>{TillFunction::Pay});
    EXPECT_EQ(functionsForKey(codes, kVkF5), std::vector<TillFunction>{TillFunction::Pay});
    codes[size_t(TillFunction::MarkGift)] = 46;   // shares Delete with 删除当前
    EXPECT_EQ(functionsForKey(codes, 46), (std::vector<TillFunction>{TillFunction::DeleteCurrent, TillFunction::MarkGift}));
    codes[size_t(TillFunction::Resume)] = 0;
    EXPECT_TRUE(functionsForKey(codes, 0).empty());
}
