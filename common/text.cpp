/*
 * Converts and checks short texts without any shared state: each function reads its argument and
 * returns a new value. The three sanitisers differ in their tables alone and run through
 * replaceAll. Lengths and positions are counted in UTF-16 units, except in leftChars, which counts
 * a surrogate pair as one character.
 */
#include "common/text.h"

#include "common/pinyin_table.h"

#include <QTextBoundaryFinder>

namespace common {

QString getPinyinInitials(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= kPinyinFirst && c <= kPinyinLast) {
            // The table is indexed by the distance from kPinyinFirst and holds lower-case letters;
            // a blank entry leaves the ideograph as it is.
            const char letter = kPinyinInitials[c - kPinyinFirst];
            out += letter == ' ' ? ch : QChar(letter - 'a' + 'A');
        } else if (c >= u'a' && c <= u'z') {
            out += QChar(c - u'a' + u'A');
        } else {
            out += ch;
        }
    }
    return out;
}

QString getWeekdayName(const QDate& day)
{
    static const char16_t* const names[] = {u"星期一 ", u"星期二 ", u"星期三 ", u"星期四 ",
                                            u"星期五 ", u"星期六 ", u"星期日 "};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. It is 0 for an invalid date, which has no
    // entry here, so callers must pass a valid day.
    return QString::fromUtf16(names[day.dayOfWeek() - 1]);
}

namespace {

struct Replacement {
    char16_t from;
    const char16_t* to;   // nullptr: removed
};

// One pass, and a replacement is not looked at again, so the order of the table's entries does not
// matter. With ^ mapped to nullptr, "a^b" becomes "ab".
QString replaceAll(const QString& text, std::initializer_list<Replacement> table)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        bool replaced = false;
        for (const Replacement& r : table) {
            if (ch.unicode() == r.from) {
                if (r.to)
                    out += QString::fromUtf16(r.to);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += ch;
    }
    return out;
}

}  // namespace

QString safeText(const QString& text)
{
    // No replacement is itself a key of the table, so text already converted passes through
    // unchanged. The dollar sign becomes the full-width yen sign.
    return replaceAll(text, {{u'\'', u"\u2018"}, {u'?', u"\uFF1F"}, {u'%', u"\uFF05"}, {u'!', u"\uFF01"},
                             {u'$', u"\uFFE5"}, {u'&', u"\uFF06"}, {u',', u"\uFF0C"}, {u'(', u"\uFF08"},
                             {u')', u"\uFF09"}, {u'+', u"\uFF0B"}, {u'-', u"\uFF0D"}, {u'/', u"\uFF0F"},
                             {u'@', u"\uFF20"}, {u'^', nullptr},  {u'~', u"\uFF5E"}, {u'`', nullptr},
                             {u'"', u"\u201C"}});
}

QString safeTextMinimal(const QString& text)
{
    return replaceAll(text, {{u'\'', u"\u2018"}, {u'?', u"\uFF1F"}, {u'%', u"\uFF05"}, {u'`', nullptr}});
}

QString safeTextKeepSigns(const QString& text)
{
    // Unlike safeText this leaves ( ) + - and / as typed.
    return replaceAll(text, {{u'\'', u"\u2018"}, {u'?', u"\uFF1F"}, {u'%', u"\uFF05"}, {u'!', u"\uFF01"},
                             {u'$', u"\uFFE5"}, {u'&', u"\uFF06"}, {u',', u"\uFF0C"}, {u'@', u"\uFF20"},
                             {u'^', nullptr},  {u'~', u"\uFF5E"}, {u'`', nullptr},   {u'"', u"\u201C"}});
}

bool isOn(const QString& setting)
{
    // The comparison is exact: "false" in lower case counts as on.
    return !(setting.isEmpty() || setting == u"0" || setting == u"False");
}

int posOfNth(const QString& sub, const QString& text, int n)
{
    int total = 0;
    QString rest = text;
    while (n > 0) {
        const qsizetype p = rest.indexOf(sub);
        if (p < 0)
            break;
        total += int(p) + 1;
        // The search goes on one unit after the match's start, so overlapping matches count: "aa"
        // in "aaa" with n = 2 gives 1 + 1 = 2.
        rest = rest.mid(p + 1);
        --n;
    }
    return total;
}

QString checkDateText(const QString& text)
{
    auto isDate = [](const QString& s) { return QDate::fromString(s, u"yyyy-MM-dd").isValid(); };
    if (text.isEmpty())
        return {};
    if (text.size() == 10)
        return isDate(text) ? QString() : QStringLiteral("Error");
    // A month is tried as its first day, which exists in every month.
    if (text.size() == 7)
        return isDate(text + QStringLiteral("-01")) ? QString() : QStringLiteral("Error");
    return QStringLiteral("Error");
}

QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].unicode() <= 0x20)
        ++from;
    while (to > from && text[to - 1].unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

QString leftChars(const QString& text, qsizetype count)
{
    qsizetype units = 0;
    // A half without its partner counts as one character of one unit.
    for (qsizetype chars = 0; units < text.size() && chars < count; ++chars)
        units += text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate() ? 2 : 1;
    if (units >= text.size())
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(units);
    // A cut inside a grapheme moves back, so the result can be shorter than asked: "e" with a
    // combining accent and count 1 gives an empty text. The max covers the -1 returned when there
    // is no earlier boundary.
    if (!graphemes.isAtBoundary())
        units = std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
    return text.left(units);
}

}  // namespace common
