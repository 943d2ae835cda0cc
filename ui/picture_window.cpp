/*
 * Shows one picture file scaled into a dialog, or a notice when the file is not there. Each show
 * event runs FormActivate, which reads the file again.
 */
#include "ui/picture_window.h"

#include "ui/messages.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

PictureWindow::PictureWindow(QString path, QString missing, QWidget* parent)
    : QDialog(parent), path_(std::move(path)), missing_(std::move(missing)), image_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("图片查看"));
    auto* layout = new QVBoxLayout(this);
    image_->setObjectName(QStringLiteral("Image_Pic"));
    image_->setAlignment(Qt::AlignCenter);
    image_->setMinimumSize(320, 240);
    layout->addWidget(image_, 1);
    auto* exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    // Without this, Enter would press the button and close the dialog.
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(exit, 0, Qt::AlignRight);
}

bool PictureWindow::hasPicture() const
{
    return !path_.isEmpty() && QFileInfo::exists(path_);
}

void PictureWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void PictureWindow::FormActivate()
{
    image_->clear();
    // The picture fits the label's size at this moment with its proportions kept: 1000x500 in a
    // 320x240 label becomes 320x160.
    if (hasPicture())
        image_->setPixmap(QPixmap(path_).scaled(image_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        notice(missing_, this);
}

}  // namespace ui
