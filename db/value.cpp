/*
 * Turns a cell's variant into the text, number or truth value a caller asks for, and holds the
 * rounding rules. The conversions branch on the alternative held, and NULL ends as an empty text,
 * zero or false. None of them reports failure, so text that is no number looks like zero unless
 * isNumericText is asked.
 */
#include "db/value.h"
#include "db/round_even.h"

#include <algorithm>
#include <cmath>

namespace db {

QString realText(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    QString s = QString::number(v, 'f', 8);
    if (s.contains(u'.')) {
        qsizetype end = s.size();
        while (s.at(end - 1) == u'0')
            --end;
        if (s.at(end - 1) == u'.')
            --end;
        s.truncate(end);
    }
    // A tiny negative such as -0.000000001 prints as "-0.00000000" and has been stripped to "-0"
    // by now.
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

double roundTo(double v, int decimals)
{
    // The settings allow 0 to 8 decimals; their powers of ten are exact, and a table spares
    // the ledger walks a pow() per figure.
    static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double scale = decimals >= 0 && decimals <= 8 ? kScales[decimals] : std::pow(10.0, decimals);
    // 1.005 is stored slightly below its written value; the added amount makes it about
    // 100.5000001 after scaling, so two decimals give 1.01, not 1.00.
    return std::round((v + 0.000000001) * scale) / scale;
}

double roundHalfEven(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // nearbyint follows the current rounding mode, by default ties to even: at 0 decimals 2.5
    // gives 2 and 3.5 gives 4.
    return std::nearbyint(v * scale) / scale;
}

bool isNumericText(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && std::isfinite(d) && std::any_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

QString Value::toText(bool boolean) const
{
    // The case numbers are positions in the variant's type list, so reordering that list breaks
    // these switches.
    switch (v_.index()) {
    case 1:
        if (boolean)
            return integer() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(integer());
    case 2:
        if (boolean)
            return real() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return realText(real());
    case 3:
        return text();
    default:
        return {};
    }
}

double Value::toDouble() const
{
    switch (v_.index()) {
    case 1: return static_cast<double>(integer());
    case 2: return real();
    case 3: return text().trimmed().toDouble();
    default: return 0;
    }
}

std::int64_t Value::toInteger() const
{
    switch (v_.index()) {
    case 1: return integer();
    case 2: return static_cast<std::int64_t>(real());
    case 3: {
        bool ok = false;
        // Parsing as an integer first keeps digits a double would lose; "12.7" fails here and is
        // truncated to 12 below.
        const auto i = text().trimmed().toLongLong(&ok);
        return ok ? i : static_cast<std::int64_t>(text().trimmed().toDouble());
    }
    default: return 0;
    }
}

bool Value::toBool() const
{
    if (isText())
        return text().compare(u"True", Qt::CaseInsensitive) == 0 || toDouble() != 0;
    return toDouble() != 0;
}

}  // namespace db
