/*
 * Turns typed text into LIKE conditions with bound values, and makes the matching comparison on
 * text held in memory. A key from searchKey() serves both containsKey() and anyFieldContains().
 * The condition builders return SQL with placeholders only and append the values to params in
 * placeholder order, so conditions must stand in the statement in the order they were built.
 */
#include "db/search.h"

namespace db {

namespace {

// Past this many characters a pattern could exceed what the engine accepts (50,000 bytes of
// UTF-8), and no field a list searches is nearly this long.
constexpr qsizetype kLongestPatternKey = 1000;

QString withoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        if (ch.category() != QChar::Other_Control)
            out += ch;
    return out;
}

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar ch : withoutControls(text)) {
        // The backslash is escaped too, or a typed one would act on the character after it: 50%_a
        // becomes 50\%\_a.
        if (ch == u'%' || ch == u'_' || ch == u'\\')
            out += u'\\';
        out += ch;
    }
    return out;
}

constexpr char16_t kEscape[] = u" like ? escape '\\'";

char16_t folded(QChar ch)
{
    const char16_t c = ch.unicode();
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

}  // namespace

QString foldCase(QString text)
{
    for (QChar& ch : text)
        ch = QChar(folded(ch));
    return text;
}

void appendFolded(std::string& out, std::string_view utf8)
{
    const std::size_t at = out.size();
    out.append(utf8);
    // Starts at the old end, so text already in the buffer is left alone.
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] >= 'a' && out[i] <= 'z')
            out[i] = char(out[i] - 'a' + 'A');
}

QString searchKey(const QString& typed)
{
    return foldCase(withoutControls(typed).trimmed());
}

bool containsKey(QStringView text, const QString& key)
{
    const qsizetype n = key.size();
    // Only the text is folded here, so a key with lower-case ASCII letters never matches. A text
    // shorter than the key skips the loop.
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < n && folded(text[at + i]) == key[i].unicode())
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

QString anyFieldContains(const QStringList& fields, const QString& key, Params& params)
{
    QStringList parts;
    const QString clean = withoutControls(key);
    // Measured before escaping: 1000 characters grow to at most 2002 with escapes and both
    // wildcards.
    const bool byPosition = clean.size() > kLongestPatternKey;
    for (const QString& f : fields) {
        if (byPosition) {
            parts << QStringLiteral("instr(upper(%1), upper(?))>0").arg(f);
            params.emplace_back(clean);
        } else {
            parts << f + QString::fromUtf16(kEscape);
            params.emplace_back(u'%' + escaped(clean) + u'%');
        }
    }
    return u'(' + parts.join(QStringLiteral(" or ")) + u')';
}

QString fieldStartsWith(const QString& field, const QString& prefix, Params& params)
{
    params.emplace_back(escaped(prefix) + u'%');
    return field + QString::fromUtf16(kEscape);
}

}  // namespace db
