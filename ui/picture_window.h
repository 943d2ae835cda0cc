#pragma once
// "图片查看": one stored picture, filling the window; Esc closes.

#include <QDialog>

class QLabel;

namespace masterdata {

class TF_Spxxgl_Pic2 : public QDialog {
    Q_OBJECT
public:
    // `fileName` is the picture's name in the picture folder ("<code>.jpg").
    TF_Spxxgl_Pic2(const QString& programFolder, const QString& fileName, QWidget* parent = nullptr);
    void FormActivate();
    bool hasPicture() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString path_;
    QLabel* image_;
};

}  // namespace masterdata
