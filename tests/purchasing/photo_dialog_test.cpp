/*
 * Runs the photo dialog and two photo viewers against a test database, checking both the widgets
 * and the .jpg files under the program folder. A fake camera passed into the dialog supplies a
 * frame or a failure on demand, and scripted messages stand in for the file chooser and message
 * boxes. A captured or browsed picture waits in the dialog until saveToSlot writes it, and
 * photoPath with the same key and slot finds it on disk. That shared key also lets a second dialog
 * show what the first one stored.
 */
#include "purchasing/photos.h"
#include "purchasing/windows/photo_dialog.h"
#include "tests/purchasing/fixture.h"
#include "ui/camera_source.h"
#include "ui/messages.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace purchasing;
using namespace purchasing_tests;
using testing_support::TestDatabase;

namespace {

// present governs both available() and start(), while fails affects capture() alone, so a camera
// can be there and still yield no frame.
struct FakeCamera : ui::CameraSource {
    bool present = true;
    bool fails = false;
    bool available() const override { return present; }
    bool start() override { return present; }
    void stop() override {}
    std::optional<QImage> capture() override
    {
        if (fails)
            return std::nullopt;
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::darkGreen);
        return frame;
    }
};

}  // namespace

// A frame goes into slot 1 and a picture file into slot 3, each shown in its slot; deleting
// slot 1 leaves slot 3; a failed capture says so; without a camera "拍照" stays off.
TEST(PhotoDialog, TakesChoosesStoresAndDeletesBySlot)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    common::RunState s = adminState(dm);
    const QString key = QStringLiteral("CJ22082810001");
    const QString file = db.folder() + QStringLiteral("note.png");
    QImage note(40, 30, QImage::Format_RGB32);
    note.fill(Qt::white);
    ASSERT_TRUE(note.save(file, "PNG"));
    ui::ScriptedMessages messages;
    // Answers the file chooser, so btnBrowseClick gets this path without a real dialog.
    messages.files = {file};

    auto camera = std::make_unique<FakeCamera>();
    // Ownership moves into the dialog below; this raw pointer stays usable only while d lives, and
    // it is needed to make a later capture fail.
    FakeCamera* cam = camera.get();
    TF_Cgjh_Pic d(dm, s, key, std::move(camera));
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("采集照片"));
    EXPECT_TRUE(d.btnGet->isEnabled());
    d.btnGetClick();
    d.saveToSlot(1);
    d.btnBrowseClick();
    EXPECT_EQ(d.tpath->text(), file);
    d.saveToSlot(3);
    EXPECT_TRUE(QFile::exists(*photoPath(dm.programFolder(), key, 1)));
    EXPECT_TRUE(QFile::exists(*photoPath(dm.programFolder(), key, 3)));
    // Slots count from 1 but slotImages from 0, so slot 1 is slotImages[0].
    EXPECT_FALSE(d.slotImages[0]->pixmap().isNull());
    EXPECT_TRUE(d.slotImages[1]->pixmap().isNull());
    // The save into slot 3 used up the browsed picture, so this call has nothing to write.
    d.saveToSlot(2);
    EXPECT_FALSE(QFile::exists(*photoPath(dm.programFolder(), key, 2))) << "nothing waits: nothing is stored";

    d.deleteSlot(1);
    EXPECT_FALSE(QFile::exists(*photoPath(dm.programFolder(), key, 1)));
    EXPECT_TRUE(QFile::exists(*photoPath(dm.programFolder(), key, 3)));
    EXPECT_TRUE(d.slotImages[0]->pixmap().isNull());

    cam->fails = true;
    d.btnGetClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("不能拍照，请检查摄像头！"));
    d.close();

    auto none = std::make_unique<FakeCamera>();
    none->present = false;
    TF_Cgjh_Pic without(dm, s, key, std::move(none));
    without.show();
    EXPECT_FALSE(without.btnGet->isEnabled());
    EXPECT_FALSE(without.slotImages[2]->pixmap().isNull()) << "the stored photos show on opening";
}

// "图片查看" shows a supplier's stored photos in their slots; the single view of an empty slot
// says "图片不存在！", of a stored one shows it.
TEST(PhotoDialog, ViewersShowTheStoredPhotos)
{
    TestDatabase db(TestDatabase::Tables::All);
    auto& dm = db.dm();
    common::RunState s = adminState(dm);
    const QString key = supplierPhotoKey(QStringLiteral("100005"));
    QImage licence(40, 30, QImage::Format_RGB32);
    licence.fill(Qt::blue);
    ASSERT_TRUE(storePhotoImage(dm.programFolder(), key, 3, licence));
    // The literal path pins the naming on disk, key plus "_" plus slot, which the file names given
    // to the single viewers below depend on.
    EXPECT_TRUE(QFile::exists(dm.programFolder() + QStringLiteral("picture/ghs100005_3.jpg")));
    ui::ScriptedMessages messages;

    TF_Cgjh_PicView view(dm, s, key);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("图片查看"));
    EXPECT_TRUE(view.slotImages[0]->pixmap().isNull());
    EXPECT_FALSE(view.slotImages[2]->pixmap().isNull());

    TF_Cgjh_Pic2 missing(dm.programFolder(), QStringLiteral("ghs100005_1.jpg"));
    missing.show();
    EXPECT_EQ(messages.lastText(), QStringLiteral("图片不存在！"));
    // Drops the message of the missing picture, so the final check covers the second viewer alone.
    messages.shown.clear();
    TF_Cgjh_Pic2 stored(dm.programFolder(), QStringLiteral("ghs100005_3.jpg"));
    stored.show();
    EXPECT_TRUE(stored.hasPicture());
    EXPECT_TRUE(messages.shown.empty());
}
