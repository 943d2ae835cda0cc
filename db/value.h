#pragma once
// A database value and the rules by which values become text for the callers.

#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace db {

// One cell: NULL, an integer, a real or a text. Booleans are stored as integers 0/1;
// a column declared boolean renders them as "True"/"False".
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t{v}) {}
    Value(long v) : v_(std::int64_t{v}) {}
    Value(long long v) : v_(std::int64_t{v}) {}
    Value(bool v) : v_(std::int64_t{v ? 1 : 0}) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(QString&& v) : v_(std::move(v)) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(const char16_t* v) : v_(QString::fromUtf16(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }

    std::int64_t integer() const { return std::get<std::int64_t>(v_); }
    double real() const { return std::get<double>(v_); }
    const QString& text() const { return std::get<QString>(v_); }

    // The text a caller sees: NULL "", integer digits, real as a plain decimal of at most
    // eight places. `boolean` renders integers as "True"/"False".
    QString toText(bool boolean = false) const;
    double toDouble() const;          // text that is no number gives 0
    std::int64_t toInteger() const;   // reals are truncated, like a field's AsInteger
    bool toBool() const;              // non-zero, or the text "True"

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::monostate, std::int64_t, double, QString> v_;
};

using Params = std::vector<Value>;

// A real as the callers expect it: rounded to 8 places, no exponent, no trailing zeros.
QString realText(double v);

// The one rounding rule of the system: add 0.000000001, then round half away from zero.
double roundTo(double v, int decimals);

// Jet's IsNumeric on a text: an optional sign, digits with one decimal point, an optional exponent.
bool isNumericText(const QString& s);

}  // namespace db
