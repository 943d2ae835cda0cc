#pragma once
// The expressions inside an object's text, each in square brackets:
//
//   [name]                  a report variable; a name the report does not have prints nothing
//   [ds."field"]            the field of the data band's current row of dataset ds (outside
//                           the data band: of the page's first row)
//   [SUM(ds."field")]       the sum of the field: over the page's rows in the column and page
//                           footers, over all rows elsewhere
//   [PAGE#] [TOTALPAGES#]   the page number and the number of pages
//   [LINE#]                 the number of the current row, from 1; in the summary the number
//                           of rows
//   [DATE] [TIME]           the moment the report was prepared
//
// Anything else in brackets prints as it stands. A variable's text prints as it is: nothing in
// it is evaluated again.

#include <QString>
#include <functional>

namespace report {

// Renders a number by a display-format pattern ("#,0.00").
using NumberFormatter = std::function<QString(double value, const QString& pattern)>;

class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    virtual bool variable(const QString& name, QString& value) const = 0;
    virtual bool field(const QString& dataset, const QString& field, QString& value) const = 0;
    virtual bool sum(const QString& dataset, const QString& field, double& value) const = 0;
    virtual QString builtIn(const QString& name) const = 0;   // PAGE#, ... ; "" when unknown
};

// The text with every expression replaced by its value; `format` is the object's display format.
QString expandText(const QString& text, const ExpressionScope& scope, const QString& format,
                   const NumberFormatter& formatter);

// A value through a display format: "number:<pattern>" for numeric texts, "date:<pattern>" for
// "yyyy-MM-dd" texts; an empty value, or one the format does not fit, stays as it is.
QString formatValue(const QString& value, const QString& format, const NumberFormatter& formatter);

// The engine's own rendering of number patterns: the decimals after the point of the first
// section, thousands grouped when the integer part has a ',', other characters kept.
QString simpleNumberFormat(double value, const QString& pattern);

// A number as plain text: at most eight decimals, no trailing zeros.
QString plainNumber(double value);

}  // namespace report
