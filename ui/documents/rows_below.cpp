/*
 * Builds two widget arrangements for document lists: a vertical splitter with a caption line above
 * its lower part, and a pair of exclusive radio buttons.
 */
#include "ui/documents/rows_below.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ui {

QSplitter* withRowsBelow(QWidget* parent, QWidget* upper, QLabel* label, QWidget* lower, const QString& caption)
{
    auto* split = new QSplitter(Qt::Vertical, parent);
    split->addWidget(upper);
    // The caption line and the lower widget share one splitter pane, so they move together when
    // the handle is dragged.
    auto* below = new QWidget(split);
    auto* v = new QVBoxLayout(below);
    v->setContentsMargins(0, 0, 0, 0);
    if (caption.isEmpty()) {
        v->addWidget(label);
    } else {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(caption, below));
        line->addWidget(label, 1);
        v->addLayout(line);
    }
    // The lower widget takes the spare height and the caption line keeps its own.
    v->addWidget(lower, 1);
    split->addWidget(below);
    return split;
}

std::pair<QRadioButton*, QRadioButton*> documentsOrLines(QWidget* parent)
{
    auto* documents = new QRadioButton(QStringLiteral("单据表"), parent);
    documents->setObjectName(QStringLiteral("rDjb"));
    auto* lines = new QRadioButton(QStringLiteral("明细表"), parent);
    lines->setObjectName(QStringLiteral("rMxb"));
    // Without a group, radio buttons under the same parent exclude one another, so this choice
    // would clear others there.
    auto* group = new QButtonGroup(parent);
    group->addButton(documents);
    group->addButton(lines);
    return {documents, lines};
}

}  // namespace ui
