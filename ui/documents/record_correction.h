#pragma once
// The dialog that corrects one kept record (a maintenance record, an after-sales service
// record): the record's fields in a form over "保存" and "退出". It reads the record as it
// opens; "保存" hands the fields to the kind's rule, which may refuse with a text, and closes
// once they are saved. A kind builds its fields and fills in the two hooks.

#include <QDialog>
#include <cstdint>
#include <initializer_list>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

class RecordCorrectionDialog : public QDialog {
    Q_OBJECT
public:
    void btnOKClick();
    bool changed() const { return changed_; }

protected:
    RecordCorrectionDialog(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, QWidget* parent);

    // Reads the record into the fields.
    virtual void load() = 0;
    // Saves the fields; the rule's refusal, or "" once saved.
    virtual QString save() = 0;

    // A line of the form: the field after its caption ("" for none).
    struct FormRow {
        const char16_t* caption;
        QWidget* field;
    };
    // Puts the form of `rows` over the buttons, sizes the dialog and reads the record.
    // `fieldsKeepUp`: the room beyond the fields stays under them.
    void layOut(std::initializer_list<FormRow> rows, const QSize& size, bool fieldsKeepUp);
    // The record's quantity ("tsl") and date boxes.
    NumberEdit* quantityBox();
    QDateEdit* dateBox();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const std::int64_t id_;

private:
    bool changed_ = false;
};

}  // namespace ui
