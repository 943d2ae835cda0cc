#pragma once
// "采集照片": takes a photo with the camera and stores it as "picture/<stem>.jpg". The stem
// comes in the constructor; the dialog answers the path of the stored picture (also of one that
// was there already when no new photo is taken).

#include <QDialog>
#include <QImage>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class TF_Spxxgl_Pic : public QDialog {
    Q_OBJECT
public:
    // `stem`: the file the photo is stored as (a product's code, or the new product's stand-in).
    TF_Spxxgl_Pic(db::TF_DataModule& dm, common::RunState& state, const QString& stem,
                  std::unique_ptr<ui::CameraSource> camera, QWidget* parent = nullptr);
    ~TF_Spxxgl_Pic() override;

    void FormActivate();
    void btnGetClick();
    void btnSaveClick();

    QPushButton* btnGet() const { return btnGet_; }
    QLabel* preview() const { return preview_; }
    // The picture stored under the stem: the one there was when the dialog opened, or the photo
    // "保存" stored; "" when none.
    QString storedFile() const { return storedFile_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void showImage(QLabel* label, const QImage& image);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString stem_;
    QString storedFile_;
    std::unique_ptr<ui::CameraSource> camera_;
    QLabel* view_;
    QLabel* preview_;
    QPushButton* btnGet_;
    QImage photo_;
    bool taken_ = false;
};

}  // namespace masterdata
