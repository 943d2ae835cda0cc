#pragma once
// The contains-searches of every list: what the operator types is looked for literally, the
// same way in a statement and in the rows a window holds in memory.
//
// A key loses its control characters (a NUL would end the engine's pattern early, and the
// separator that keeps a row's searched fields apart could join two of them) and its blanks at
// both ends. Letters compare without case the way the engine's LIKE and NOCASE compare them,
// ASCII letters only, and so do the filters in memory: a key never finds in one what it misses
// in the other.

#include "db/value.h"

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace db {

// The key as the lists compare it: control characters removed, trimmed, ASCII letters in upper
// case. "" when nothing is left to look for.
QString searchKey(const QString& typed);

// ASCII letters in upper case, every other character as it is.
QString foldCase(QString text);
// The same for UTF-8 bytes, appended to `out` (no byte of a longer character is an ASCII letter).
void appendFolded(std::string& out, std::string_view utf8);

// True when the text, folded, holds the key (a searchKey(); an empty key is in every text).
bool containsKey(QStringView text, const QString& key);

// "(f1 like ? escape '\' or f2 like ? escape '\' ...)": the key anywhere in one of the fields,
// its %, _ and \ meaning themselves; the key is bound once per field. A key longer than any
// pattern the engine takes is matched by position instead, just as literally. `fields` are
// column expressions of the statement, never input. The values are appended to `params`: build
// two conditions in two statements, as the order of operands within one is not fixed.
QString anyFieldContains(const QStringList& fields, const QString& key, Params& params);
// "field like ? escape '\'": the field starts with the text, taken literally.
QString fieldStartsWith(const QString& field, const QString& prefix, Params& params);

}  // namespace db
