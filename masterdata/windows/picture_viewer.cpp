/*
 * Resolves a picture name to its file through pictureFile and hands it to the base window with the
 * kNoPicture text.
 */
#include "masterdata/windows/picture_viewer.h"

#include "masterdata/pictures.h"
#include "masterdata/texts.h"

namespace masterdata {

TF_Spxxgl_Pic2::TF_Spxxgl_Pic2(const QString& programFolder, const QString& fileName, QWidget* parent)
    : ui::PictureWindow(pictureFile(programFolder, fileName), QString::fromUtf16(kNoPicture), parent)
{
    setObjectName(QStringLiteral("F_Spxxgl_Pic2"));
}

}  // namespace masterdata
