#pragma once
// Text helpers every window uses: short codes from pinyin initials, the sanitisers that make
// typed text safe inside a quoted SQL literal, on/off settings, and checks of typed dates.

#include <QDate>
#include <QString>

namespace common {

// Upper-case short code: each ideograph becomes the initial of its pinyin reading, every other
// character stays as it is ("默认类别" gives "MRLB", "A4纸" gives "A4Z").
QString getPinyinInitials(const QString& text);

// "星期日 " to "星期六 " (each with a trailing blank).
QString getWeekdayName(const QDate& day);

// Quote and special characters replaced by their full-width forms. Statements bind user
// values anyway; the stored text keeps these forms, as it always has.
QString safeText(const QString& text);
QString safeTextMinimal(const QString& text);     // model and colour fields
QString safeTextKeepSigns(const QString& text);   // names, notes and remarks

// A setting is on unless its text is empty, "0" or "False".
bool isOn(const QString& setting);

// The 1-based position of the n-th occurrence of `sub` in `text`, of the last one found when
// there are fewer, or 0 when there is none.
int posOfNth(const QString& sub, const QString& text, int n);

// "" when a date typed into a filter is acceptable ("yyyy-MM-dd", or "yyyy-MM" for a month,
// or empty), "Error" otherwise.
QString checkDateText(const QString& text);

// Typed text without its leading and trailing blanks and control characters (up to U+0020).
// Unlike QString::trimmed() it keeps the ideographic space U+3000, which is part of a name
// or a password as typed.
QString trimBlanks(const QString& text);

// The text cut to at most `count` characters where a field or a routine holds no more, never
// inside a character: a character outside the basic plane keeps both its halves, a letter its
// combining marks.
QString leftChars(const QString& text, qsizetype count);

}  // namespace common
