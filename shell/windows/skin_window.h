#pragma once
// The skin chooser and the routines that put a skin on every window of the program.

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

// Loads the skin (falling back to the default, see loadSkin) and applies it to the whole
// program.
void ChangeSkin(db::TF_DataModule& dm, const QString& name);
// Applies the logged-in operator's own skin.
void setAdminSkin(db::TF_DataModule& dm, const common::RunState& state);

// "更换皮肤": choosing a skin shows it at once; "确定更换" keeps it as the operator's own.
class TF_Skin : public QDialog {
    Q_OBJECT
public:
    TF_Skin(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comSkin;
    QPushButton* btnOK;

    void comSkinPropertiesChange();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
};

}  // namespace shell
