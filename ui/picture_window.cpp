#include "masterdata/windows/picture_viewer.h"

#include "masterdata/pictures.h"
#include "masterdata/texts.h"
#include "ui/messages.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

TF_Spxxgl_Pic2::TF_Spxxgl_Pic2(const QString& programFolder, const QString& fileName, QWidget* parent)
    : QDialog(parent), image_(new QLabel(this))
{
    setObjectName(QStringLiteral("F_Spxxgl_Pic2"));
    setWindowTitle(QStringLiteral("图片查看"));
    const QString stem = QFileInfo(fileName).completeBaseName();
    if (isPlainFileStem(fileName) && isPlainFileStem(stem))
        path_ = pictureFolder(programFolder) + fileName;
    auto* layout = new QVBoxLayout(this);
    image_->setObjectName(QStringLiteral("Image_Pic"));
    image_->setAlignment(Qt::AlignCenter);
    image_->setMinimumSize(320, 240);
    layout->addWidget(image_, 1);
    auto* exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(exit, 0, Qt::AlignRight);
}

bool TF_Spxxgl_Pic2::hasPicture() const
{
    return !path_.isEmpty() && QFileInfo::exists(path_);
}

void TF_Spxxgl_Pic2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Spxxgl_Pic2::FormActivate()
{
    image_->clear();
    if (hasPicture())
        image_->setPixmap(QPixmap(path_).scaled(image_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ui::notice(QString::fromUtf16(kNoPicture), this);
}

}  // namespace masterdata
