/*
 * Builds format strings for amounts and quantities from a number of decimals, and prints a value
 * through such a string. The builders return a positive and a negative section as one text.
 * formatNumber splits that text, has parse turn the section it picks into a Section, and has
 * render put the digits between prefix and suffix. The two halves share nothing but the format
 * text, so a change to its syntax must be made in both.
 */
#include "common/number_format.h"

#include "db/value.h"

#include <QStringList>
#include <cmath>

namespace common {

namespace {

bool inRange(int n) { return n >= 0 && n <= 8; }
QString zeros(int n) { return QString(n, u'0'); }

}  // namespace

QString amountEditFormat(int n, const QString& currencySymbol)
{
    if (!inRange(n))
        return {};
    // Without a symbol "#" takes its place: two decimals then give "#,0.00;-#,0.00", the same text
    // as amountSummaryFormat(2).
    const QString sym = currencySymbol.isEmpty() ? QStringLiteral("#") : currencySymbol;
    if (n == 0)
        return sym + QStringLiteral(",0;-") + sym + QStringLiteral(",0");
    return sym + QStringLiteral(",0.") + zeros(n) + QStringLiteral(";-") + sym + QStringLiteral(",0.") + zeros(n);
}

QString amountSummaryFormat(int n)
{
    if (!inRange(n))
        return {};
    if (n == 0)
        return QStringLiteral("#,0;-#,0");
    return QStringLiteral("#,0.") + zeros(n) + QStringLiteral(";-#,0.") + zeros(n);
}

QString amountBandedSummaryFormat(int n)
{
    return amountSummaryFormat(n);
}

QString qtyEditFormat(int n)
{
    if (!inRange(n))
        return {};
    if (n == 0)
        return QStringLiteral("#;-#");
    return QStringLiteral("#0.") + zeros(n) + QStringLiteral(";-#.") + zeros(n);
}

QString qtyColumnFormat(int n)
{
    if (!inRange(n))
        return {};
    // Only zero decimals differ from the editor format: "#0" prints a zero quantity as "0", where
    // "#" prints nothing.
    return n == 0 ? QStringLiteral("#0;-#0") : qtyEditFormat(n);
}

QString qtySummaryFormat(int n)
{
    return qtyColumnFormat(n);
}

QString qtyBandedSummaryFormat(int n)
{
    return qtyEditFormat(n);
}

namespace {

struct Section {
    QString prefix, suffix;
    int minInteger = 0;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

Section parse(const QString& s)
{
    Section sec;
    const auto isPlaceholder = [](QChar c) { return c == u'0' || c == u'#'; };
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (isPlaceholder(s[i]) || ((s[i] == u'.' || s[i] == u',') && first >= 0)) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0) {
        sec.prefix = s;
        return sec;
    }
    // A "," or "." before the first digit still belongs to the number ("￥,0.00").
    while (first > 0 && (s[first - 1] == u',' || s[first - 1] == u'.'))
        --first;
    sec.prefix = s.left(first);
    sec.suffix = s.mid(last + 1);
    bool decimals = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = s[i];
        if (c == u'.') {
            decimals = true;
        } else if (c == u',') {
            if (!decimals)
                sec.grouping = true;
        } else if (decimals) {
            ++sec.maxDecimals;
            // The last "0" sets the minimum: "0.0#" shows one or two decimals, "0.#0" always two.
            if (c == u'0')
                sec.minDecimals = sec.maxDecimals;
        } else if (c == u'0') {
            ++sec.minInteger;
        }
    }
    return sec;
}

QString render(double magnitude, const Section& sec)
{
    const QString fixed = db::realText(db::roundTo(magnitude, sec.maxDecimals));
    QString integer = fixed.section(u'.', 0, 0);
    QString fraction = fixed.contains(u'.') ? fixed.section(u'.', 1) : QString();
    // A lone zero is dropped and comes back only when the section asks for a digit: 0 is "" under
    // "#" and "0" under "#0".
    if (integer == u"0")
        integer.clear();
    while (integer.size() < sec.minInteger)
        integer.prepend(u'0');
    // Commas go in from the right: 1234567 gets one at 4, then at 1, and becomes "1,234,567".
    // Stopping above 0 keeps "123" from starting with a comma.
    if (sec.grouping)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, u',');
    while (fraction.size() < sec.minDecimals)
        fraction += u'0';
    QString out = sec.prefix + integer;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    return out + sec.suffix;
}

}  // namespace

std::optional<int> formatDecimals(const QString& format)
{
    if (format.isEmpty())
        return std::nullopt;
    // The first section alone decides, and counting ends at the first character that is no digit
    // place, so a unit printed after the decimals adds nothing.
    const QString first = format.section(u';', 0, 0);
    const qsizetype point = first.indexOf(u'.');
    if (point < 0)
        return 0;
    int n = 0;
    for (qsizetype i = point + 1; i < first.size() && (first[i] == u'0' || first[i] == u'#'); ++i)
        ++n;
    return n;
}

QString formatNumber(double value, const QString& format)
{
    const QStringList sections = format.split(u';');
    const Section positive = parse(sections.value(0));
    // The sign is judged after rounding: -0.004 at two decimals counts as 0 and prints without a
    // minus, through the zero section if the format has one.
    const double rounded = db::roundTo(std::fabs(value), positive.maxDecimals);
    if (rounded == 0 && sections.size() > 2)
        return render(0, parse(sections[2]));
    if (value < 0 && rounded != 0) {
        // The magnitude is passed on because the negative section carries its own minus in its
        // prefix; a format without that section gets one put in front.
        if (sections.size() > 1)
            return render(-value, parse(sections[1]));
        return u'-' + render(-value, positive);
    }
    return render(std::fabs(value), positive);
}

}  // namespace common
