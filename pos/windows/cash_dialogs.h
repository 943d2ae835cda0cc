/*
 * Declares one dialog for both directions of drawer cash, with two thin subclasses that fix the
 * direction.
 */
#pragma once
// "入款" and "出款": cash put into or taken out of the drawer, after a supervisor authorised it.

#include "pos/shift.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

class CashEntryDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* lName;
    QLabel* gldjh;
    QLineEdit* tje;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();

protected:
    // Protected, so a dialog is created through one of the subclasses and its kind always matches
    // its class.
    CashEntryDialog(db::TF_DataModule& dm, const common::RunState& state, CashEntry kind, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    // Both are held by reference and read again each time the dialog is shown, so they must
    // outlive it.
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    CashEntry kind_;
};

class TF_Posxs_Rk : public CashEntryDialog {
    Q_OBJECT
public:
    TF_Posxs_Rk(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr)
        : CashEntryDialog(dm, state, CashEntry::In, parent) {}
};

class TF_Posxs_Ck : public CashEntryDialog {
    Q_OBJECT
public:
    TF_Posxs_Ck(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr)
        : CashEntryDialog(dm, state, CashEntry::Out, parent) {}
};

}  // namespace pos
