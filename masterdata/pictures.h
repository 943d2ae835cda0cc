#pragma once
// Pictures of products (and members) beside the program: one JPEG file per record in
// "picture/", named after the record's code.

#include <QString>
#include <optional>

namespace masterdata {

// A stem that can name a file in the picture folder and nothing else: not empty, no path
// separators, no drive colon, no "..". Codes are typed by users, so a code such as
// "../../data/jxc" must never reach a file name.
bool isPlainFileStem(const QString& stem);

QString pictureFolder(const QString& programFolder);
// "picture/<code>.jpg" beside the program; nullopt when the code is no plain file stem.
std::optional<QString> goodsPicturePath(const QString& programFolder, const QString& code);

// Stores an image file under "picture/<targetName>" as a JPEG: a .jpg as it is, a .bmp,
// .gif or .png converted. Any other kind of file stores nothing. False when nothing was
// stored (a kind not taken, an unreadable image, an unsafe target name).
bool savePic(const QString& programFolder, const QString& sourcePath, const QString& targetName);

}  // namespace masterdata
