/*
 * Shows the live camera beside the stored or newly taken picture and saves a photo under the given
 * stem. Frames arrive through the camera's onFrame callback and go straight to the left label.
 * Each show runs FormActivate, which resets the photo and starts the camera; btnGetClick keeps a
 * frame in memory and only btnSaveClick writes it to disk. Closing stops the camera in done().
 */
#include "masterdata/windows/camera_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/pictures.h"
#include "masterdata/texts.h"
#include "ui/camera_source.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

TF_Spxxgl_Pic::TF_Spxxgl_Pic(db::TF_DataModule& dm, common::RunState& state, const QString& stem,
                             std::unique_ptr<ui::CameraSource> camera, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), stem_(stem), camera_(std::move(camera)), view_(new QLabel(this)),
      preview_(new QLabel(this)), btnGet_(ui::namedButton(this, "btnGet", QStringLiteral("拍照")))
{
    setObjectName(QStringLiteral("F_Spxxgl_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    view_->setObjectName(QStringLiteral("dxCamera"));
    preview_->setObjectName(QStringLiteral("Image_Pic"));
    for (QLabel* l : {view_, preview_}) {
        l->setFixedSize(320, 240);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
    }
    QPushButton* save = ui::namedButton(this, "btnSave", QStringLiteral("保存"));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出"));
    connect(btnGet_, &QPushButton::clicked, this, &TF_Spxxgl_Pic::btnGetClick);
    connect(save, &QPushButton::clicked, this, &TF_Spxxgl_Pic::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(view_);
    pictures->addWidget(preview_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(ui::dialogButtonRow({btnGet_, save, exit}));
    // The callback captures this, so it must be cleared before the dialog goes, which the
    // destructor does.
    camera_->onFrame = [this](const QImage& frame) { showImage(view_, frame); };
}

TF_Spxxgl_Pic::~TF_Spxxgl_Pic()
{
    // Cleared before the stop, so a frame delivered during shutdown cannot reach the dialog being
    // destroyed.
    camera_->onFrame = nullptr;
    camera_->stop();
}

void TF_Spxxgl_Pic::showImage(QLabel* label, const QImage& image)
{
    label->setPixmap(QPixmap::fromImage(image).scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TF_Spxxgl_Pic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Spxxgl_Pic::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    preview_->clear();
    // A photo from an earlier showing is forgotten, so saving cannot store it again.
    taken_ = false;
    photo_ = QImage();
    if (const auto stored = goodsPicturePath(dm_.programFolder(), stem_); stored && QFileInfo::exists(*stored)) {
        storedFile_ = *stored;
        showImage(preview_, QImage(*stored));
    }
    // The button stays off unless a camera is available and has really started.
    btnGet_->setEnabled(false);
    if (camera_->available() && camera_->start())
        btnGet_->setEnabled(true);
}

void TF_Spxxgl_Pic::btnGetClick()
{
    const std::optional<QImage> frame = camera_->capture();
    if (!frame || frame->isNull()) {
        ui::notice(QString::fromUtf16(kCameraFailed), this);
        return;
    }
    photo_ = *frame;
    showImage(preview_, photo_);
    taken_ = true;
}

void TF_Spxxgl_Pic::btnSaveClick()
{
    // Without a new photo nothing is written; the dialog still closes as accepted and storedFile()
    // keeps the picture found on opening.
    if (taken_) {
        if (const auto path = savePhoto(dm_.programFolder(), photo_, stem_))
            storedFile_ = *path;
    }
    accept();
}

void TF_Spxxgl_Pic::done(int r)
{
    // Accept, reject and closing the window all pass through here, so the camera does not run on
    // behind a closed dialog.
    camera_->stop();
    QDialog::done(r);
}

}  // namespace masterdata
