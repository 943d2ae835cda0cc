/*
 * Checks how receipt and supplier photos are kept as JPEG files in the picture folder, named by
 * key and slot. The first test works on a temporary folder and calls the store, path and delete
 * functions directly. The second goes through saveDocument with a test database and checks that
 * photos move along when the receipt gets another number. Solid colours identify a photo's origin
 * after it has been stored.
 */
#include "common/documents/save_pipeline.h"
#include "purchasing/photos.h"
#include "purchasing/receipt.h"
#include "tests/purchasing/fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;

namespace {

QImage filled(Qt::GlobalColor colour)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The format is decided from the bytes, so a PNG merely renamed to .jpg would be reported as png
// and fail the check.
QByteArray formatOf(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

}  // namespace

// Each kind of picture file stored into a slot: .jpg as it is, .png and .bmp as JPEG, with no
// scratch file left behind; other kinds and keys that are no plain file name store nothing.
TEST(ReceiptPhotos, StoreReplaceAndDeleteBySlot)
{
    QTemporaryDir dir;
    const QString home = dir.path() + u'/';
    const QString key = supplierPhotoKey(QStringLiteral("100005"));
    EXPECT_EQ(photoPath(home, key, 2), home + QStringLiteral("picture/ghs100005_2.jpg"));
    const struct {
        const char* source;
        const char* writeAs;   // nullptr: not a picture
        bool stored;
    } kinds[] = {{"a.txt", nullptr, false}, {"fake.png", nullptr, false}, {"a.jpg", "JPG", true}, {"a.png", "PNG", true},
                 {"a.BMP", "BMP", true}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.source);
        const QString source = home + QLatin1String(k.source);
        // Without a format the source is created empty, so fake.png has a picture's name but no
        // picture in it and must be refused.
        if (k.writeAs)
            ASSERT_TRUE(filled(Qt::red).save(source, k.writeAs));
        else
            QFile(source).open(QIODevice::WriteOnly);
        // Clears what an earlier row stored, so the existence check below speaks for this row
        // alone. On the first pass there is nothing to delete yet.
        deletePhoto(home, key, 2);
        EXPECT_EQ(storePhotoFile(home, key, 2, source), k.stored);
        const QString stored = *photoPath(home, key, 2);
        EXPECT_EQ(QFile::exists(stored), k.stored);
        if (k.stored) {
            EXPECT_EQ(formatOf(stored), QByteArray("jpeg"));
        }
    }
    // The last row, a.BMP, is stored, so exactly one file must remain in the folder.
    EXPECT_EQ(QDir(home + QStringLiteral("picture")).entryList(QDir::Files), QStringList{QStringLiteral("ghs100005_2.jpg")})
        << "no scratch file";

    // Slot 2 still holds the red picture from a.BMP, so finding blue there afterwards proves the
    // overwrite. The check uses a threshold of 200 because JPEG is lossy and need not give back
    // exactly 255.
    for (int slot = 1; slot <= kPhotoSlots; ++slot)
        ASSERT_TRUE(storePhotoImage(home, key, slot, filled(Qt::blue)));
    EXPECT_EQ(QImage(*photoPath(home, key, 2)).pixelColor(5, 5).blue() > 200, true) << "a slot's photo is replaced";
    deletePhoto(home, key, 1);
    EXPECT_FALSE(QFile::exists(*photoPath(home, key, 1)));
    EXPECT_TRUE(QFile::exists(*photoPath(home, key, 2)));
    EXPECT_TRUE(QFile::exists(*photoPath(home, key, 3)));

    // A key with a slash would place the file outside the picture folder or in a subfolder of it.
    for (const char* unsafe : {"../data/jxc", "", "a/b"})
        EXPECT_FALSE(storePhotoImage(home, QString::fromUtf8(unsafe), 1, filled(Qt::red))) << unsafe;
    // Slot 4 is out of range, so the optional path comes back empty.
    EXPECT_FALSE(photoPath(home, key, 4));
}

// Photos taken under the number shown go with the receipt when the save gives it the next
// number, because another operator saved one under it meanwhile; a photo already under the
// new number is left as it is.
TEST(ReceiptPhotos, FollowTheReceiptThatTheSaveRenumbers)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    addGoods(dm);
    common::RunState s = adminState(dm);
    s.purchasePhotoEnabled = true;
    const QString home = dm.programFolder();
    const QString shown = QStringLiteral("CJ22082810001");
    const QString next = QStringLiteral("CJ22082810002");
    // This receipt already occupies the shown number, which forces the save on to CJ22082810002.
    dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn, j_jhrq, j_status) values (?, '2022-08-28', 0)"), {shown});
    // One line by admin under the shown number, in step with the header's lineCount of 1 and its
    // operatorName.
    dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_je,jh_taxdj,jh_zje,jh_dzl,"
                              "dw_name) values (?,?,'admin',1,1,1,1,1,1,1,'支')"),
               {shown, kSyringe});
    // Red marks photos taken under the shown number, blue the one already under the next. Slot 1
    // is free there and can move; slot 3 is taken and must not.
    ASSERT_TRUE(storePhotoImage(home, shown, 1, filled(Qt::red)));
    ASSERT_TRUE(storePhotoImage(home, shown, 3, filled(Qt::red)));
    ASSERT_TRUE(storePhotoImage(home, next, 3, filled(Qt::blue)));

    common::documents::DocHeader h;
    h.number = shown;
    h.date = QStringLiteral("2022-08-28");
    h.party = h.warehouse = h.trade.handler = QStringLiteral("100001");
    h.operatorName = QStringLiteral("admin");
    h.lineCount = 1;
    const auto out = common::documents::saveDocument(dm, s, receiptKind(), receiptRules(), h);
    ASSERT_EQ(out.number, next);
    EXPECT_FALSE(QFile::exists(*photoPath(home, shown, 1)));
    EXPECT_TRUE(QFile::exists(*photoPath(home, next, 1)));
    EXPECT_TRUE(QFile::exists(*photoPath(home, shown, 3))) << "not over the photo already there";
    // A red photo would have a blue value near 0, so more than 200 means the earlier photo
    // survived.
    EXPECT_GT(QImage(*photoPath(home, next, 3)).pixelColor(5, 5).blue(), 200);
}
