#pragma once
// The about box: a picture and the seller's home page. A click on the picture or Esc closes it.

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_About : public QDialog {
    Q_OBJECT
public:
    explicit TF_About(const QString& homeUrl, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* homeUrl;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace shell
