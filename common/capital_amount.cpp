#include "common/capital_amount.h"

#include <cmath>

namespace common {

QString capitalDigit(QChar digit)
{
    static const char16_t digits[] = u"零壹贰叁肆伍陆柒捌玖";
    if (digit < u'0' || digit > u'9')
        return {};
    return QString(QChar(digits[digit.unicode() - u'0']));
}

QString capitalUnit(int position)
{
    static const char16_t* const groups[] = {u"万", u"亿", u"万亿", u"亿亿", u"万亿亿", u"亿亿亿"};
    switch (position) {
    case 1: return QStringLiteral("分");
    case 2: return QStringLiteral("角");
    case 3: return {};
    default: break;
    }
    if (position < 4 || position > 30)
        return {};
    switch ((position - 4) % 4) {
    case 0: return QStringLiteral("拾");
    case 1: return QStringLiteral("佰");
    case 2: return QStringLiteral("仟");
    default: return QString::fromUtf16(groups[(position - 7) / 4]);
    }
}

namespace {

// The amount in fen as a digit string: the integer digits and exactly two decimals.
QString fenDigits(const QString& text)
{
    // A short amount below one yuan (.5, 0.5, .05, "") is read as a number and rounded to fen,
    // so ".05" gives "5" and reads 伍分.
    if (text.size() < 4 && text.toDouble() < 1)
        return QString::number(std::llround(text.toDouble() * 100));
    qsizetype start = 0;
    while (start < text.size() && text[start] == u'0')
        ++start;
    const QString t = text.mid(start);
    const qsizetype point = t.indexOf(u'.');
    if (point < 0)
        return t + QStringLiteral("00");
    // Further decimals are dropped, not rounded.
    return t.left(point) + (t.mid(point + 1) + QStringLiteral("00")).left(2);
}

// A position where the group word ("万", "亿", ...) stands.
bool isGroupPosition(int p)
{
    return p > 4 && (p + 1) % 4 == 0;
}

}  // namespace

QString getCapitalAmount(const QString& amountText)
{
    QString text = amountText;
    QString sign;
    if (text.startsWith(u'-')) {
        sign = QStringLiteral("负");
        text.remove(0, 1);
    }
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.')
            return {};

    const QString d = fenDigits(text);
    QString out;
    bool groupOpen = true;   // the current group of four has a digit whose group word is still due
    bool zeroPassed = false;
    for (qsizetype i = 0; i < d.size(); ++i) {
        const int p = int(d.size() - i);
        if (d[i] != u'0') {
            if (zeroPassed)
                out += u'零';
            out += capitalDigit(d[i]) + capitalUnit(p);
            zeroPassed = false;
            groupOpen = !isGroupPosition(p);
        } else {
            zeroPassed = true;
            if (isGroupPosition(p) && groupOpen) {
                out += capitalUnit(p);
                groupOpen = false;
                zeroPassed = false;
            }
        }
        if (p == 3) {
            out += u'元';
            zeroPassed = false;
        }
    }
    if (d.endsWith(QStringLiteral("00")))
        out += u'整';
    // A zero amount reads 零元整, also with a minus sign in front of it.
    if (out.isEmpty() || out == u"整")
        return QStringLiteral("零元整");
    return sign + out;
}

std::vector<std::pair<QString, QString>> setAmountDigitCells(double amount, const QString& symbol)
{
    static const char* const kCells[] = {"fen", "jiao", "yuan", "shi", "bai", "qian",
                                         "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"};
    constexpr int kCount = 12;
    QString s = QString::number(std::abs(amount), 'f', 2);
    if (s.startsWith(u'0'))
        s.remove(0, 1);   // "#.00" writes no leading zero
    if (amount < 0 && s != QStringLiteral(".00"))
        s.prepend(u'-');
    std::vector<QString> cells(kCount);
    cells[0] = s.right(1);
    s.chop(1);
    cells[1] = s.right(1);
    s.chop(2);
    for (int c = 2; c < kCount - 1 && !s.isEmpty(); ++c) {
        cells[size_t(c)] = s.right(1);
        s.chop(1);
        cells[size_t(c + 1)] = symbol;
    }
    if (!s.isEmpty())
        cells[kCount - 1] = s.right(1);
    std::vector<std::pair<QString, QString>> out;
    for (int c = 0; c < kCount; ++c)
        out.emplace_back(QLatin1String(kCells[c]), cells[size_t(c)]);
    return out;
}

}  // namespace common
