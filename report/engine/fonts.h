#pragma once
// The fonts reports are painted with.
//
// The run folder's fonts/ holds a copy of the report font whose character map names each glyph
// by the one character it is drawn for; text taken out of a PDF is then the text printed.
// Templates name the font as windows do ("Noto Sans CJK SC"); painting uses the copy when it is
// there and the system font otherwise.

#include <QString>

namespace report {

// The family that paints a template's font family.
QString paintFamily(const QString& templateFamily);
// Whether the copy of the report font is installed beside the program.
bool exactTextFontInstalled();

}  // namespace report
