#pragma once
// A tree of one root with a tick box per child, fully expanded: the operators bound to a
// warehouse, the salesmen of a customer. What is ticked is read in the order of the tree.

#include <QStringList>
#include <QTreeWidget>

namespace ui {

class CheckTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CheckTree(QWidget* parent = nullptr);

    // The root's text and its children, none ticked.
    void setItems(const QString& rootText, const QStringList& children);
    // Ticks the children whose texts are listed, unticks the others.
    void setChecked(const QStringList& texts);
    // The ticked children's texts in tree order.
    QStringList checkedTexts() const;
    // The child of that text, nullptr when there is none.
    QTreeWidgetItem* child(const QString& text) const;
};

}  // namespace ui
