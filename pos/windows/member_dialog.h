#pragma once
// "选择会员": puts a member on the open sale by card number, phone, short code or name and
// password; an empty number takes the member off.

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

struct TillSession;

class TF_Posxs_SeleHy : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_SeleHy(db::TF_DataModule& dm, const common::RunState& state, TillSession& session, QWidget* parent = nullptr);

    QLineEdit* tbh;
    QLineEdit* tpwd;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    // Accepted with the member (or none) set on the session and the lines repriced.
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    TillSession& session_;
};

}  // namespace pos
