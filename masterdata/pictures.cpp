/*
 * Keeps record pictures as JPEG files in the "picture/" folder under the program folder. The
 * functions build their paths from the same folder helper and let isPlainFileStem judge a name or
 * code before it becomes part of a path. Storing creates the folder when needed, and a rename
 * moves the file along with the code.
 */
#include "masterdata/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace masterdata {

bool isPlainFileStem(const QString& stem)
{
    // Two dots are refused anywhere, so "a..b" fails as well as "../a"; a name of blanks alone
    // counts as empty.
    if (stem.trimmed().isEmpty() || stem.contains(QStringLiteral("..")))
        return false;
    for (QChar ch : stem)
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch.unicode() < 0x20)
            return false;
    return true;
}

QString pictureFolder(const QString& programFolder)
{
    // Plain concatenation: programFolder must already end with a separator.
    return programFolder + QStringLiteral("picture/");
}

QString pictureFile(const QString& programFolder, const QString& fileName)
{
    // The stem is checked besides the whole name because ".jpg" passes as a name but has an empty
    // stem.
    const QString stem = QFileInfo(fileName).completeBaseName();
    if (!isPlainFileStem(fileName) || !isPlainFileStem(stem))
        return {};
    return pictureFolder(programFolder) + fileName;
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
    // The suffix, not the content, decides how the file is treated; jpeg and jpe are folded into
    // jpg so that they take the copy branch.
    QString ext = QFileInfo(sourcePath).suffix().toLower();
    if (ext == u"jpeg" || ext == u"jpe")
        ext = QStringLiteral("jpg");
    if (ext != u"jpg" && ext != u"bmp" && ext != u"gif" && ext != u"png")
        return false;
    QDir().mkpath(pictureFolder(programFolder));
    const QString to = pictureFolder(programFolder) + targetName;
    // Must come before the remove below, which would otherwise delete the source itself when a
    // picture is saved onto its own file.
    if (QFileInfo(sourcePath).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return true;
    if (ext == u"jpg") {
        // QFile::copy refuses to overwrite, so an existing picture has to go first.
        QFile::remove(to);
        return QFile::copy(sourcePath, to);
    }
    QImage image(sourcePath);
    if (image.isNull())
        return false;
    // JPEG has no transparency, so the image is brought to a format without an alpha channel.
    return image.convertToFormat(QImage::Format_RGB32).save(to, "JPG");
}

std::optional<QString> savePhoto(const QString& programFolder, const QImage& photo, const QString& stem)
{
    const auto to = goodsPicturePath(programFolder, stem);
    if (!to || photo.isNull())
        return std::nullopt;
    QDir().mkpath(pictureFolder(programFolder));
    if (!photo.convertToFormat(QImage::Format_RGB32).save(*to, "JPG"))
        return std::nullopt;
    return to;
}

void renameGoodsPicture(const QString& programFolder, const QString& oldCode, const QString& newCode)
{
    const auto from = goodsPicturePath(programFolder, oldCode);
    const auto to = goodsPicturePath(programFolder, newCode);
    if (!from || !to || *from == *to || !QFile::exists(*from))
        return;
    // QFile::rename fails when the target exists. The check above has already made sure that there
    // is a source to move and that the two paths differ.
    QFile::remove(*to);
    QFile::rename(*from, *to);
}

}  // namespace masterdata
