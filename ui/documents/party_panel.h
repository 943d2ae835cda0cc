#pragma once
// The party panel of a document window: the suppliers (or customers) of the shared list,
// filtered as the operator types, in code order either way, with buttons to add, change and
// take a party. It lies over the entry page and chooses the document's party only when a row
// is taken; text typed into the party box selects nothing by itself.

#include <QFrame>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

struct PartyColumn {
    QString field;
    QString caption;
};

struct PartyPanelShape {
    QString searchLabel;            // "查找供货商(F2)："
    QString datasetName;            // "Q_Ghsxx"
    QList<PartyColumn> columns;
    QStringList filterFields;       // matched by "contains", any of them
    QString codeField;              // "ghs_sn"
    QString nameField;              // "ghs_name"
    // Reopens the list in code order: "0" ascending, "1" descending.
    void (*open)(db::TF_DataModule&, const common::RunState&, const QString& orderFlag) = nullptr;
    QString (*defaultCode)(db::TF_DataModule&) = nullptr;
    QString (*defaultName)(db::TF_DataModule&) = nullptr;
    // A click on a column header asks its caller to read the list again in that column's
    // order (orderRequested); a third click gives the list's own order back.
    bool ordersByHeader = false;
};

// The suppliers of the shared list, filtered by name, short code or code: the panel of the
// finance and quotation windows.
PartyPanelShape supplierPanelShape();

class PartyPanel : public QFrame {
    Q_OBJECT
public:
    PartyPanel(db::TF_DataModule& dm, const common::RunState& state, PartyPanelShape shape, QWidget* parent = nullptr);

    const PartyPanelShape& shape() const { return shape_; }
    db::Dataset& dataset() const { return ds_; }

    QLineEdit* tkey;
    QComboBox* comSx;
    QTableView* grid;
    QLabel* lCount;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnOK;
    QPushButton* btnExit;

    // Reopens the list in the chosen order.
    void reload();
    // Keeps the rows where any filter field contains the key (trimmed; "" shows all).
    void filter(const QString& key);
    // Shows the panel filtered by the key.
    void showFiltered(const QString& key);
    // Takes the current row: emits taken and hides the panel. Nothing without a row.
    void take();
    // After a party was added: newest first, so that it stands at the top.
    void showNewestFirst();
    // A panel filtered from a box of its caller: no search box and order choice of its own.
    void hideSearchRow();
    // A control of the caller's, before the panel's buttons.
    void addControl(QWidget* control);
    // No column chosen for the order any more, as when the caller reads the list afresh.
    void clearHeaderOrder();

Q_SIGNALS:
    void taken(const QString& code, const QString& name);
    void addRequested();
    void modifyRequested();
    // A column's field and direction; an empty field for the list's own order.
    void orderRequested(const QString& field, bool descending);

private:
    void updateCount();

    QLabel* searchLabel_;
    QHBoxLayout* buttonRow_;

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    PartyPanelShape shape_;
    db::Dataset& ds_;
    DatasetModel* model_;
};

}  // namespace ui
