#pragma once
// "单据审核确认": approves the pending document selected on the pending page, after the
// approver has looked at it and, where needed, changed the paid amount, the settlement, the
// payment account and the remark. What it shows comes from the kind's record and layout; the
// approval itself is the kind's rules'.
//
// The opener reads the document first (load()) and shows the dialog only when that worked: a
// dialog half filled would approve with blanks in place of the saved money and account. The
// approval takes from the dialog only what it shows; what the kind or the operator's rights
// keep hidden goes in as it was saved.

#include "common/documents/document_rules.h"
#include "ui/documents/document_layout.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

class ApprovalDialog : public QDialog {
    Q_OBJECT
public:
    // `pending` is the list of pending documents; its current row is the document approved.
    ApprovalDialog(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                   const common::documents::DocumentRules& rules, ApprovalLayout layout, db::Dataset& pending,
                   QWidget* parent = nullptr);

    QGroupBox* groupInfo;     // "待审核单据信息"
    QLabel* lSn;
    QLabel* lJhrq;
    QLabel* lUser;
    QLabel* lYfjeCaption;
    QLabel* lYfje;
    QLabel* lGhs;
    QLabel* lCk;
    QLabel* lCzy;
    QLabel* lSn2;
    QLabel* lSfjeCaption;
    NumberEdit* tsfje;
    QLabel* lYuan;
    QComboBox* comJsfs;
    QLabel* lJsfsCaption;
    QLabel* lYhzh;
    QComboBox* comYhzh;
    QLineEdit* tnote;
    QPushButton* btnOK;       // "审核通过(F5)"
    QPushButton* btnCancel;   // "取消(Esc)"

    // Reads the current document of the pending list into the dialog; false, after telling the
    // operator why, when it could not (the dialog is then not shown and nothing is approved).
    bool load();
    void FormActivate();
    // "审核通过(F5)": approves and closes, whatever came of it.
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void applyVisibility();
    bool previewKey(QKeyEvent& key);
    bool pricesShown() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const common::documents::DocKind& kind_;
    const common::documents::DocumentRules& rules_;
    ApprovalLayout layout_;
    db::Dataset& pending_;
    common::documents::DocRef doc_;
    common::documents::ApprovalValues saved_;   // as the document was saved
    bool activated_ = false;
};

}  // namespace ui
