#pragma once
// "图片查看": one stored picture, filling the window; Esc closes. The windows that show one (a
// product's picture, a photo of a receipt or a supplier) say which file it is and what is said
// when it is not there.

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace ui {

class PictureWindow : public QDialog {
    Q_OBJECT
public:
    // `path` is the picture's file, "" for none; `missing` is shown when there is no such file.
    PictureWindow(QString path, QString missing, QWidget* parent = nullptr);
    void FormActivate();
    bool hasPicture() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString path_;
    QString missing_;
    QLabel* image_;
};

}  // namespace ui
