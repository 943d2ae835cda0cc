#pragma once
// A click into a date field picks the part under the pointer (year, month or day) whole, so
// that the digits typed next replace it. Left as Qt has it, the click only places the cursor
// and a full part takes no more digits: typing seemed to do nothing.

class QCoreApplication;

namespace ui {

// For every date field of the program; once is enough, a second call adds nothing.
void pickDatePartsOnClick(QCoreApplication& app);

}  // namespace ui
