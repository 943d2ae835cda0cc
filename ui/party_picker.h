#pragma once
// A list to pick a party or a product from, shown under the edit it serves.

#include "ui/dataset_model.h"

#include <QFrame>
#include <QStringList>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

// The picker panel of a party or goods edit: a grid over the list, filtered in memory as the
// edit is typed in, with "查询全部..." and "确定(F5)"/"退出(Esc)".
class PartyPicker : public QFrame {
    Q_OBJECT
public:
    // `allCaption` "查询全部供货商" (none: no box, buttons "确定" and "退出"); the list's code
    // and name fields and the fields a typed text is looked for in.
    PartyPicker(db::Dataset& list, const QList<GridColumn>& columns, const QString& allCaption, QString codeField,
                QString nameField, QStringList searchFields, QWidget* parent);
    void filterBy(const QString& text);   // one of the search fields contains it; "" shows all
    QString currentCode() const;
    QString currentName() const;
    QCheckBox* allBox() const { return all_; }
    DataGrid* grid() const { return grid_; }

Q_SIGNALS:
    void picked();        // "确定(F5)" or a double-click
    void allChosen();     // the "all" box was ticked

private:
    db::Dataset& list_;
    DataGrid* grid_;
    QCheckBox* all_;
    QString code_, name_;
    QStringList search_;
};

}  // namespace ui
