/*
 * Turns texts with bracketed expressions into printed text, and numbers and dates into their
 * display form. expandText walks a text once, asks the caller's ExpressionScope for values and
 * passes fields, sums and variables through formatValue. That hands number patterns to the
 * caller's formatter or, when none is set, to simpleNumberFormat, which picks a pattern section by
 * sign and leaves the digits to applySection. Values travel as text, so plainNumber writes a sum
 * out before formatValue sees it.
 */
#include "report/engine/expression.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace report {
namespace {

// Captures the dataset and the field. The Unicode option lets \w match Chinese names, and the re(
// delimiter is needed because the pattern itself contains a parenthesis followed by a quote.
const QRegularExpression& fieldPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(^(\w+)\."([^"]*)"$)re"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& sumPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(^SUM\(\s*(\w+)\."([^"]*)"\s*\)$)re"),
                                       QRegularExpression::UseUnicodePropertiesOption |
                                           QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& namePattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(^\w+$)re"), QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

// One section of a pattern applied to a non-negative value.
QString applySection(double value, const QString& section)
{
    // first and last bound the numeric part; what lies outside is kept as literal text. In
    // "¥#,##0.00元" they enclose "#,##0.00", so 1234.5 gives "¥1,234.50元".
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (isPlaceholder(section[i]) || ((section[i] == u'.' || section[i] == u',') && first >= 0)) {
            if (first < 0)
                first = i;
            last = i;
        } else if (section[i] == u'.' && first < 0 && i + 1 < section.size() && isPlaceholder(section[i + 1])) {
            first = last = i;
        }
    }
    if (first < 0)
        return section;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);
    const int point = body.indexOf(u'.');
    const QString intPart = point < 0 ? body : body.left(point);
    const QString decPart = point < 0 ? QString() : body.mid(point + 1);
    const bool group = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int maxDec = int(decPart.count(u'0') + decPart.count(u'#'));
    const int minDec = int(decPart.count(u'0'));

    const double scale = std::pow(10.0, maxDec);
    // Rounds half up, which floor does only for non-negative values. The 1e-9 lifts products that
    // binary fractions leave just under the half: 1.005 * 100 is slightly below 100.5 and still
    // gives 1.01.
    const double rounded = std::floor(value * scale + 0.5 + 1e-9) / scale;
    QString digits = QString::number(rounded, 'f', maxDec);
    QString intDigits = maxDec > 0 ? digits.section(u'.', 0, 0) : digits;
    QString decDigits = maxDec > 0 ? digits.section(u'.', 1, 1) : QString();
    // Decimals asked for by '#' go when they are zero, those asked for by '0' stay: 2.5 under
    // "0.0#" is "2.5".
    while (decDigits.size() > minDec && decDigits.endsWith(u'0'))
        decDigits.chop(1);
    if (intDigits == u"0" && minInt == 0)
        intDigits.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 7 under "0,000" gives
    // "0,007".
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    if (group)
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, u',');
    QString out = intDigits;
    if (!decDigits.isEmpty())
        out += u'.' + decDigits;
    return prefix + out + suffix;
}

}  // namespace

QString plainNumber(double value)
{
    // Eight fixed decimals guarantee a point, so stripping zeros stops there and 100 does not
    // become 1.
    QString s = QString::number(value, 'f', 8);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    // A tiny negative such as -0.000000001 rounds to "-0.00000000" and would otherwise print a
    // sign.
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

QString simpleNumberFormat(double value, const QString& pattern)
{
    const QStringList sections = pattern.split(u';');
    if (value < 0) {
        // The negative section gets the magnitude and must bring its own sign: -5 under
        // "0.00;(0.00)" gives "(5.00)".
        if (sections.size() > 1)
            return applySection(-value, sections[1]);
        return u'-' + applySection(-value, sections[0]);
    }
    if (value == 0 && sections.size() > 2)
        return applySection(0, sections[2]);
    return applySection(value, sections[0]);
}

QString formatValue(const QString& value, const QString& format, const NumberFormatter& formatter)
{
    if (value.isEmpty() || format.isEmpty())
        return value;
    if (format.startsWith(u"number:")) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            return value;
        const QString pattern = format.mid(7);
        return formatter ? formatter(v, pattern) : simpleNumberFormat(v, pattern);
    }
    if (format.startsWith(u"date:")) {
        // Only the first ten characters are read, so a time after the date does no harm.
        const QDate d = QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QLocale::c().toString(d, format.mid(5)) : value;
    }
    return value;
}

QString expandText(const QString& text, const ExpressionScope& scope, const QString& format,
                   const NumberFormatter& formatter)
{
    if (!text.contains(u'['))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        const QString expr = text.mid(open + 1, close - open - 1).trimmed();
        pos = close + 1;

        QString value;
        // Built-ins come first and skip the display format. The scope must return a null string
        // for an unknown name; an empty but non-null one counts as known and prints nothing.
        if (const QString b = scope.builtIn(expr); !b.isNull()) {
            out += b;
            continue;
        }
        if (const auto m = sumPattern().match(expr); m.hasMatch()) {
            double sum = 0;
            if (scope.sum(m.captured(1), m.captured(2), sum)) {
                out += formatValue(plainNumber(sum), format, formatter);
                continue;
            }
        } else if (const auto f = fieldPattern().match(expr); f.hasMatch()) {
            if (scope.field(f.captured(1), f.captured(2), value)) {
                out += formatValue(value, format, formatter);
                continue;
            }
        } else if (namePattern().match(expr).hasMatch()) {
            // An unknown variable leaves nothing behind, whereas a field or sum the scope refuses
            // falls through to the end of the loop and prints with its brackets.
            if (scope.variable(expr, value))
                out += formatValue(value, format, formatter);
            continue;
        }
        out += text.mid(open, close - open + 1);
    }
    return out;
}

}  // namespace report
