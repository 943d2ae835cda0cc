#pragma once
// The product class tree over a class dataset (jxc_goodsclass by gc_key): the current class,
// a class chosen by code, and a signal for a click and a double click. The master data's
// windows give it the menu that creates, renames and deletes classes; other windows pick a
// class in it.

#include <QWidget>

#include "db/fwd.h"
#include "ui/fwd.h"

namespace ui {

class ClassTree : public QWidget {
    Q_OBJECT
public:
    ClassTree(db::TF_DataModule& dm, db::Dataset& classes, QWidget* parent = nullptr);

    DatasetTree* tree() const { return tree_; }

    // Opens the class dataset ("select * from jxc_goodsclass order by gc_key") and the tree.
    void open();
    void reload();

    // The current class: its key (-1 for none), code, class id, name; the root has no parent.
    qint64 currentKey() const;
    QString currentCode() const;
    QString currentClassId() const;
    QString currentName() const;
    bool rootIsCurrent() const;
    bool selectClassCode(const QString& code);
    void selectRoot();

Q_SIGNALS:
    void classClicked();       // a click on a node
    void classActivated();     // a double click on a node

protected:
    QString field(const char16_t* name) const;

    db::TF_DataModule& dm_;
    db::Dataset& classes_;
    DatasetTree* tree_;
};

}  // namespace ui
