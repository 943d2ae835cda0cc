#include "masterdata/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace masterdata {

bool isPlainFileStem(const QString& stem)
{
    if (stem.trimmed().isEmpty() || stem.contains(QStringLiteral("..")))
        return false;
    for (QChar ch : stem)
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch.unicode() < 0x20)
            return false;
    return true;
}

QString pictureFolder(const QString& programFolder)
{
    return programFolder + QStringLiteral("picture/");
}

std::optional<QString> goodsPicturePath(const QString& programFolder, const QString& code)
{
    if (!isPlainFileStem(code))
        return std::nullopt;
    return pictureFolder(programFolder) + code + QStringLiteral(".jpg");
}

bool savePic(const QString& programFolder, const QString& sourcePath, const QString& targetName)
{
    const QFileInfo target(targetName);
    if (!isPlainFileStem(targetName) || target.suffix().compare(u"jpg", Qt::CaseInsensitive) != 0)
        return false;
    const QString ext = QFileInfo(sourcePath).suffix().toLower();
    if (ext != u"jpg" && ext != u"bmp" && ext != u"gif" && ext != u"png")
        return false;
    QDir().mkpath(pictureFolder(programFolder));
    const QString to = pictureFolder(programFolder) + targetName;
    if (QFileInfo(sourcePath).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return true;
    if (ext == u"jpg") {
        QFile::remove(to);
        return QFile::copy(sourcePath, to);
    }
    QImage image(sourcePath);
    if (image.isNull())
        return false;
    return image.convertToFormat(QImage::Format_RGB32).save(to, "JPG");
}

}  // namespace masterdata
