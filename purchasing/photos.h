#pragma once
// Photos of a purchase receipt or a supplier (the delivery note, the supplier's licences):
// up to three JPEG files in the program folder's picture/, found by a key: the receipt's
// number, or "ghs" + the supplier's code. No table refers to them.

#include <QString>
#include <optional>

class QImage;

namespace purchasing {

inline constexpr int kPhotoSlots = 3;

QString supplierPhotoKey(const QString& supplierCode);

// "picture/<key>_<slot>.jpg"; nullopt when the key cannot name a file there (codes are typed
// by users) or the slot is not 1 to 3.
std::optional<QString> photoPath(const QString& programFolder, const QString& key, int slot);

// Stores a picture file (.jpg as it is; .bmp, .gif and .png converted in memory) or a captured
// frame in the slot, replacing what was there. False when nothing was stored.
bool storePhotoFile(const QString& programFolder, const QString& key, int slot, const QString& sourcePath);
bool storePhotoImage(const QString& programFolder, const QString& key, int slot, const QImage& image);

void deletePhoto(const QString& programFolder, const QString& key, int slot);
void deletePhotos(const QString& programFolder, const QString& key);

// The photos follow a receipt whose number changed (renumbered at save, the header editor).
// A photo already under the new number is never overwritten: that slot's photo stays where
// it was.
void movePhotos(const QString& programFolder, const QString& fromKey, const QString& toKey);

}  // namespace purchasing
