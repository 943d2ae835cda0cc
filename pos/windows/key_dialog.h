#pragma once
// "快捷键设置": assigns the keys of the sales screen's twelve functions. A key is stored the
// moment it is released in a function's edit; the dialog's buttons only close it.

#include "pos/keys.h"

#include <QDialog>
#include <array>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

class TF_PosKey : public QDialog {
    Q_OBJECT
public:
    TF_PosKey(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    // By TillFunction.
    std::array<QLineEdit*, kFunctionCount> edits{};
    QPushButton* btnStart;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void btnStartClick();
    void setKeyValkue(bool enabled);
    // The key released in the edit of a function.
    void saveValue(TillFunction function, int code);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
};

}  // namespace pos
