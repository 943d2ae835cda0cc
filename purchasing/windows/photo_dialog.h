#pragma once
// "采集照片": up to three photos of a purchase receipt or a supplier, taken with the camera or
// chosen from a picture file, stored by slot (purchasing/photos.h) and deleted there.

#include <QDialog>
#include <QImage>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}
namespace ui {
class CameraSource;
}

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

}  // namespace purchasing
