#pragma once
// A list of documents over the rows of its current one, as the query pages, the order lists and
// the order take-over show them: the two grids in a vertical splitter with a caption line
// between them, and "单据表"/"明细表", the choice between the documents and their lines.

#include <QString>
#include <utility>

#include "ui/qt_widgets_fwd.h"

class QSplitter;

namespace ui {

// `upper` over the caption line (`caption`, where given, then `label`) and `lower`.
QSplitter* withRowsBelow(QWidget* parent, QWidget* upper, QLabel* label, QWidget* lower, const QString& caption = {});

// "单据表" (rDjb) and "明细表" (rMxb), in that order, a group of their own; neither is checked
// yet.
std::pair<QRadioButton*, QRadioButton*> documentsOrLines(QWidget* parent);

}  // namespace ui
