#pragma once
// The photos of a purchase receipt or a supplier (purchasing/photos.h): "采集照片" takes them
// with the camera or from a picture file and stores and deletes them by slot; "图片查看"
// shows the three, and one of them at full size on a double click.

#include "ui/picture_window.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace purchasing {

class TF_Cgjh_Pic : public QDialog {
    Q_OBJECT
public:
    TF_Cgjh_Pic(db::TF_DataModule& dm, common::RunState& state, QString picKey, std::unique_ptr<ui::CameraSource> camera,
                QWidget* parent = nullptr);
    ~TF_Cgjh_Pic() override;

    void FormActivate();
    void btnGetClick();       // "拍照"
    void btnBrowseClick();    // "浏览图片"
    void saveToSlot(int slot);
    void deleteSlot(int slot);

    QPushButton* btnGet;
    QLineEdit* tpath;
    QLabel* preview;
    std::array<QLabel*, 3> slotImages{};

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void showSlots();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString key_;
    std::unique_ptr<ui::CameraSource> camera_;
    QImage waiting_;
    bool isWaiting_ = false;
};

// "图片查看": one photo (picKey + "_" + slot + ".jpg") at full size, or masterdata::kNoPicture.
class TF_Cgjh_Pic2 : public ui::PictureWindow {
    Q_OBJECT
public:
    TF_Cgjh_Pic2(const QString& programFolder, const QString& fileName, QWidget* parent = nullptr);
};

// "图片查看": the three stored photos of a key, each opened at full size on a double click.
class TF_Cgjh_PicView : public QDialog {
    Q_OBJECT
public:
    TF_Cgjh_PicView(db::TF_DataModule& dm, common::RunState& state, QString picKey, QWidget* parent = nullptr);

    void FormActivate();
    std::array<QLabel*, 3> slotImages{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString key_;
};

// Opens the photo of a slot at full size (TF_Cgjh_Pic2).
void showPhotoSlot(db::TF_DataModule& dm, const QString& picKey, int slot, QWidget* parent);

}  // namespace purchasing
