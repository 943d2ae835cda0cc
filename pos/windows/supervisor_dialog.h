#pragma once
// "柜长授权": a supervisor of the till authorises a return, cash in or out, or a price change
// with his password. Made on first use and kept; each caller sets its own caption.

#include <QDialog>
#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

struct TillSession;

class TF_Posxs_Login : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Login(db::TF_DataModule& dm, const common::RunState& state, TillSession& session,
                   QWidget* parent = nullptr);

    QComboBox* comAdmin;
    QLineEdit* tpwd;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    bool FormKeyDown(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    TillSession& session_;
};

// The callers' contract: clears the supervisor, shows the dialog under the caption and
// answers whether a supervisor authorised; the supervisor is cleared again afterwards.
bool authoriseBySupervisor(TF_Posxs_Login& dialog, TillSession& session, const QString& caption,
                           const std::function<int(QDialog&)>& runModal);

}  // namespace pos
