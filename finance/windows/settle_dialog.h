#pragma once
// "单据收款" / "单据付款": settles one document. The caller gives the document's number and
// reads the amount back.

#include "finance/document_settlement.h"

#include "finance/windows/entry_dialog.h"

#include "common/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace finance {

class DocumentSettleDialog : public EntryDialog {
    Q_OBJECT
public:
    DocumentSettleDialog(db::TF_DataModule& dm, common::RunState& state, bool customerSide, const QString& number,
                         QWidget* parent = nullptr);

    QLabel* kh_name;
    QLabel* kh_ye;
    QLabel* gldjh;
    QDateEdit* dateCg;
    QLineEdit* tje;
    QLineEdit* tyfje;
    QLineEdit* tsfje;
    QLineEdit* thkje;
    QComboBox* comUser;
    QComboBox* comYhzh;
    QLineEdit* tnote;
    QCheckBox* chkQk;
    QPushButton* btnSave;
    QPushButton* btnExit;

    bool btnSaveClick();
    void chkQkClick();
    // The amount saved as plain decimal text; "" while nothing was saved.
    QString resultValue() const { return result_; }

protected:
    bool save() override { return btnSaveClick(); }

private:
    void FormActivate();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    SettleDocument doc_;
    QString result_;
};

// TF_Yskgl_Sk and TF_Yfkgl_Fk: settles the document of that number; the amount comes back as
// the answer ("" when nothing was saved).
QString TF_Yskgl_Sk(db::TF_DataModule& dm, common::RunState& state, const QString& number, QWidget* parent,
                    const std::function<int(QDialog&)>& run);
QString TF_Yfkgl_Fk(db::TF_DataModule& dm, common::RunState& state, const QString& number, QWidget* parent,
                    const std::function<int(QDialog&)>& run);

}  // namespace finance
