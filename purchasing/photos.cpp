/*
 * Maps a key and a slot to one picture file, and stores, deletes or moves files under that
 * mapping. photoPath is the gate: the stores, the deletes and the move ask it first, so a key or
 * slot it refuses touches no file. Nothing is remembered between calls; the files themselves show
 * which slots are filled.
 */
#include "purchasing/photos.h"

#include "masterdata/pictures.h"

#include <QFile>
#include <QImage>

namespace purchasing {
namespace {

QString slotStem(const QString& key, int slot)
{
    // Key CJ7 with slot 2 gives CJ7_2. The stores and photoPath must build the same stem, or a
    // stored photo would not be found again.
    return key + u'_' + QString::number(slot);
}

}  // namespace

QString supplierPhotoKey(const QString& supplierCode)
{
    return QStringLiteral("ghs") + supplierCode;
}

std::optional<QString> photoPath(const QString& programFolder, const QString& key, int slot)
{
    if (slot < 1 || slot > kPhotoSlots || !masterdata::isPlainFileStem(key))
        return std::nullopt;
    return masterdata::goodsPicturePath(programFolder, slotStem(key, slot));
}

bool storePhotoFile(const QString& programFolder, const QString& key, int slot, const QString& sourcePath)
{
    return photoPath(programFolder, key, slot)
           && masterdata::savePic(programFolder, sourcePath, slotStem(key, slot) + QStringLiteral(".jpg"));
}

bool storePhotoImage(const QString& programFolder, const QString& key, int slot, const QImage& image)
{
    return photoPath(programFolder, key, slot) && masterdata::savePhoto(programFolder, image, slotStem(key, slot));
}

void deletePhoto(const QString& programFolder, const QString& key, int slot)
{
    if (const auto path = photoPath(programFolder, key, slot))
        QFile::remove(*path);
}

void deletePhotos(const QString& programFolder, const QString& key)
{
    for (int slot = 1; slot <= kPhotoSlots; ++slot)
        deletePhoto(programFolder, key, slot);
}

void movePhotos(const QString& programFolder, const QString& fromKey, const QString& toKey)
{
    for (int slot = 1; slot <= kPhotoSlots; ++slot) {
        const auto from = photoPath(programFolder, fromKey, slot);
        const auto to = photoPath(programFolder, toKey, slot);
        // Slots move one by one, so slot 1 may move while slot 2 stays. Equal keys end at the path
        // comparison.
        if (from && to && *from != *to && QFile::exists(*from) && !QFile::exists(*to))
            QFile::rename(*from, *to);
    }
}

}  // namespace purchasing
