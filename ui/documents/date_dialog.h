#pragma once
// "修改开单日期" (TF_ModiDate): the date and remark of a pending document, shared by every kind
// whose pending page has the "更改日期" button. Picking another date shows the number that date
// calls for (common/documents/date_change.h); the dialog changes nothing itself, its caller
// applies what it gave.

#include "common/documents/date_change.h"

#include <QDialog>
#include <optional>

#include "ui/qt_widgets_fwd.h"

namespace ui {

class TF_ModiDate : public QDialog {
    Q_OBJECT
public:
    TF_ModiDate(db::TF_DataModule& dm, common::RunState& state, const QString& number, const QString& date,
                const QString& note, QWidget* parent = nullptr);

    QLabel* gldjh;           // the number
    QDateEdit* dateCg;       // "开单日期："
    QPlainTextEdit* tnote;   // "单据备注："
    QPushButton* btnSave;    // "保存(F5)"
    QPushButton* btnExit;    // "退出(Esc)"

    void dateCgChange();
    virtual void btnSaveClick();
    // What the operator saved; nullopt when he left the dialog.
    std::optional<common::documents::DateChange> result() const;

protected:
    QString pickedDate() const;
    const QString& initialNumber() const { return proposal_.initialNumber(); }
    // The rows of number, date and remark; a dialog that changes more of the header inserts
    // its own rows before the remark's.
    QFormLayout* fields_;
    bool saved_ = false;

private:

    db::TF_DataModule& dm_;
    common::RunState& state_;
    common::documents::DateChangeProposal proposal_;
    bool restoring_ = false;
};

// The caller's side in one call: shows the dialog over the pending document and, when the
// operator saved, applies it to the kind's header and lines. Answers the number the document
// has afterwards, nullopt when nothing changed.
std::optional<QString> changePendingDate(db::TF_DataModule& dm, common::RunState& state,
                                         const common::documents::DocStorage& kind, const QString& number,
                                         const QString& date, const QString& note, QWidget* parent);

}  // namespace ui
