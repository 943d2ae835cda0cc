#pragma once
// Pictures of products (and members) beside the program: one JPEG file per record in
// "picture/", named after the record's code.

#include <QString>

class QImage;
#include <optional>

namespace masterdata {

// A stem that can name a file in the picture folder and nothing else: not empty, no path
// separators, no drive colon, no "..". Codes are typed by users, so a code such as
// "../../data/jxc" must never reach a file name.
bool isPlainFileStem(const QString& stem);

QString pictureFolder(const QString& programFolder);
// A picture's file in the picture folder by its name ("<code>.jpg"); "" when the name or its
// stem is no plain file stem.
QString pictureFile(const QString& programFolder, const QString& fileName);
// "picture/<code>.jpg" beside the program; nullopt when the code is no plain file stem.
std::optional<QString> goodsPicturePath(const QString& programFolder, const QString& code);

// Stores an image file under "picture/<targetName>" as a JPEG: a .jpg (or .jpeg, .jpe) as it
// is, a .bmp, .gif or .png converted. Any other kind of file stores nothing. An existing
// picture is overwritten. False when nothing was stored (a kind not taken, an unreadable
// image, an unsafe target name).
bool savePic(const QString& programFolder, const QString& sourcePath, const QString& targetName);
// Stores a captured frame as "picture/<stem>.jpg"; the path written, nullopt when the stem is
// not plain or the file could not be written.
std::optional<QString> savePhoto(const QString& programFolder, const QImage& photo, const QString& stem);
// Moves a product's picture to its new code (a picture already there is replaced). Nothing
// happens when there is no picture or a code is no plain file stem.
void renameGoodsPicture(const QString& programFolder, const QString& oldCode, const QString& newCode);

}  // namespace masterdata
