#pragma once
// "Today" and "now" of the system. Dates are computed here in local time, never by the
// database engine (whose date('now') is UTC); tests fix the clock.

#include <QDateTime>
#include <QString>

namespace db {

inline constexpr char16_t kDateFormat[] = u"yyyy-MM-dd";
inline constexpr char16_t kTimeFormat[] = u"HH:mm:ss";
inline constexpr char16_t kDateTimeFormat[] = u"yyyy-MM-dd HH:mm:ss";

// Dates and times as the database stores them, whatever the locale.
QString dateText(const QDate& d);
QString timeText(const QTime& t);
QString dateTimeText(const QDateTime& t);

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }
    QString todayText() const { return dateText(today()); }
    QString nowText() const { return dateTimeText(now()); }
};

// A clock standing still at a given moment until it is moved.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(QDateTime t) { t_ = std::move(t); }

private:
    QDateTime t_;
};

}  // namespace db
