/*
 * Shows, takes, stores and deletes the photos kept in numbered slots under one picture key.
 * TF_Cgjh_Pic holds at most one waiting picture, from the camera or from a chosen file, until a
 * save button puts it into a slot; TF_Cgjh_PicView only displays the slots. Both build their
 * picture boxes with addSlots and fill them from disk with showStoredSlots, so after a store or a
 * delete the boxes are read again instead of being patched. A double click on a box leads through
 * showPhotoSlot to the full-size window. The camera runs from FormActivate until the dialog is
 * done or destroyed.
 */
#include "purchasing/windows/photo_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/pictures.h"
#include "masterdata/texts.h"
#include "purchasing/photos.h"
#include "purchasing/texts.h"
#include "ui/camera_source.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace purchasing {
namespace {

// Scales to the label's current size and keeps the proportions: in a 200 x 150 box an 800 x 600
// photo fills the box, a 600 x 600 one becomes 150 x 150. This works before the first layout pass
// because pictureBox gives its labels a fixed size. A null image empties the label.
void showImage(QLabel* label, const QImage& image)
{
    if (image.isNull()) {
        label->clear();
        return;
    }
    label->setPixmap(QPixmap::fromImage(image).scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Runs `open` on a double click of the watched widget.
class DoubleClickFilter : public QObject {
public:
    // The filter is a child of the widget it watches, so it is deleted with it and callers need
    // not keep the pointer.
    DoubleClickFilter(QWidget* watched, std::function<void()> open) : QObject(watched), open_(std::move(open))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            open_();
            // Returning true ends the handling here, so the label itself does not get the double
            // click.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> open_;
};

QLabel* pictureBox(QWidget* parent, const QString& name, QSize size)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFixedSize(size);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

const QString kSlotCaptions[] = {QStringLiteral("第一张"), QStringLiteral("第二张"), QStringLiteral("第三张")};

// The three slots in a row under their captions, each opening its photo on a double click.
std::array<QLabel*, kPhotoSlots> addSlots(QWidget* parent, QGridLayout* grid, db::TF_DataModule& dm,
                                          const QString& key)
{
    std::array<QLabel*, kPhotoSlots> boxes{};
    for (int i = 0; i < kPhotoSlots; ++i) {
        // The loop counts from 0 while object names and photo slots count from 1. Captions take
        // grid row 0 and boxes row 1; TF_Cgjh_Pic puts its buttons into rows 2 and 3 of the same
        // grid.
        boxes[size_t(i)] = pictureBox(parent, QStringLiteral("Image%1").arg(i + 1), {200, 150});
        grid->addWidget(new QLabel(kSlotCaptions[i], parent), 0, i, Qt::AlignHCenter);
        grid->addWidget(boxes[size_t(i)], 1, i);
        // `key` and `i` are captured by value because they are gone when the click comes; `dm` is
        // held by reference and must outlive the dialog.
        new DoubleClickFilter(boxes[size_t(i)], [&dm, key, i, parent] { showPhotoSlot(dm, key, i + 1, parent); });
    }
    return boxes;
}

void showStoredSlots(const std::array<QLabel*, kPhotoSlots>& boxes, const QString& programFolder, const QString& key)
{
    for (int i = 0; i < kPhotoSlots; ++i) {
        const auto path = photoPath(programFolder, key, i + 1);
        // A slot without a path or without a file gets a null image, which clears a picture shown
        // there before.
        showImage(boxes[size_t(i)], path && QFileInfo::exists(*path) ? QImage(*path) : QImage());
    }
}

QLabel* doubleClickHint(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("双击图片可以查看原图"), parent);
    l->setStyleSheet(QStringLiteral("color: #1f4e99"));
    return l;
}

}  // namespace

void showPhotoSlot(db::TF_DataModule& dm, const QString& picKey, int slot, QWidget* parent)
{
    // Only the bare file name is passed on, since TF_Cgjh_Pic2 builds the full path itself from
    // the program folder. Without a path the name is empty.
    const auto path = photoPath(dm.programFolder(), picKey, slot);
    TF_Cgjh_Pic2 view(dm.programFolder(), path ? QFileInfo(*path).fileName() : QString(), parent);
    view.exec();
}

TF_Cgjh_Pic2::TF_Cgjh_Pic2(const QString& programFolder, const QString& fileName, QWidget* parent)
    : ui::PictureWindow(masterdata::pictureFile(programFolder, fileName), QString::fromUtf16(masterdata::kNoPicture),
                        parent)
{
    setObjectName(QStringLiteral("F_Cgjh_Pic2"));
    resize(800, 600);
}

TF_Cgjh_PicView::TF_Cgjh_PicView(db::TF_DataModule& dm, common::RunState& state, QString picKey, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), key_(std::move(picKey))
{
    setObjectName(QStringLiteral("F_Cgjh_PicView"));
    setWindowTitle(QStringLiteral("图片查看"));
    auto* grid = new QGridLayout;
    slotImages = addSlots(this, grid, dm_, key_);
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* foot = ui::dialogButtonRow({exit});
    foot->insertWidget(0, doubleClickHint(this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(foot);
}

// Refreshing on show rather than in the constructor means that a dialog shown again rereads the
// files.
void TF_Cgjh_PicView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Cgjh_PicView::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    showStoredSlots(slotImages, dm_.programFolder(), key_);
}

// The camera must not be null: the constructor, FormActivate and the destructor use it unchecked.
// The dialog takes ownership of it.
TF_Cgjh_Pic::TF_Cgjh_Pic(db::TF_DataModule& dm, common::RunState& state, QString picKey,
                         std::unique_ptr<ui::CameraSource> camera, QWidget* parent)
    : QDialog(parent), btnGet(ui::namedButton(this, "btnGet", QStringLiteral("拍照"))), tpath(new QLineEdit(this)),
      preview(pictureBox(this, QStringLiteral("Image_Pic"), {320, 240})), dm_(dm), state_(state),
      key_(std::move(picKey)), camera_(std::move(camera))
{
    setObjectName(QStringLiteral("F_Cgjh_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    tpath->setObjectName(QStringLiteral("tpath"));
    tpath->setMaxLength(200);
    // Read-only because saveToSlot takes the text as the file to store; it is filled only by
    // btnBrowseClick.
    tpath->setReadOnly(true);
    auto* camera_view = pictureBox(this, QStringLiteral("dxCamera"), {320, 240});
    QPushButton* browse = ui::namedButton(this, "btnBrowse", QStringLiteral("浏览图片"));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    connect(btnGet, &QPushButton::clicked, this, &TF_Cgjh_Pic::btnGetClick);
    connect(browse, &QPushButton::clicked, this, &TF_Cgjh_Pic::btnBrowseClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QGridLayout;
    top->addWidget(camera_view, 0, 0);
    top->addWidget(preview, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("照片预览"), this), 1, 1, Qt::AlignHCenter);
    auto* bottom = new QGridLayout;
    const QString saves[] = {QStringLiteral("保存到第一张"), QStringLiteral("保存到第二张"), QStringLiteral("保存到第三张")};
    slotImages = addSlots(this, bottom, dm_, key_);
    for (int i = 0; i < kPhotoSlots; ++i) {
        auto* save = new QPushButton(saves[i], this);
        save->setObjectName(QStringLiteral("btnSave%1").arg(i + 1));
        auto* del = new QPushButton(QStringLiteral("删除"), this);
        del->setObjectName(QStringLiteral("btnDel%1").arg(i + 1));
        connect(save, &QPushButton::clicked, this, [this, i] { saveToSlot(i + 1); });
        connect(del, &QPushButton::clicked, this, [this, i] { deleteSlot(i + 1); });
        bottom->addWidget(del, 2, i);
        bottom->addWidget(save, 3, i);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tpath);
    layout->addLayout(ui::dialogButtonRow({btnGet, browse, exit}));
    layout->addLayout(bottom);
    layout->addWidget(doubleClickHint(this));
    // The live view is not kept as a member, so this callback holds the only other pointer to its
    // label; the destructor removes the callback before the label goes.
    camera_->onFrame = [camera_view](const QImage& frame) { showImage(camera_view, frame); };
}

TF_Cgjh_Pic::~TF_Cgjh_Pic()
{
    // The callback goes first, so that a frame arriving while the camera stops is not drawn into a
    // dialog being destroyed. stop() is needed here as well as in done(), for a dialog deleted
    // without being closed.
    camera_->onFrame = nullptr;
    camera_->stop();
}

void TF_Cgjh_Pic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Each showing starts afresh: a picture left waiting from the last time is dropped, so it cannot
// be saved by mistake, and the camera is started again after done() stopped it.
void TF_Cgjh_Pic::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    isWaiting_ = false;
    waiting_ = QImage();
    tpath->clear();
    preview->clear();
    showSlots();
    // start() is tried only when a camera is available. If either answer is no, the capture button
    // stays disabled, but browsing for a file still works.
    btnGet->setEnabled(camera_->available() && camera_->start());
}

void TF_Cgjh_Pic::showSlots()
{
    showStoredSlots(slotImages, dm_.programFolder(), key_);
}

void TF_Cgjh_Pic::btnGetClick()
{
    const std::optional<QImage> frame = camera_->capture();
    // On a failed capture the method leaves before touching any state, so a picture already
    // waiting can still be saved.
    if (!frame || frame->isNull()) {
        ui::notice(QString::fromUtf16(masterdata::kCameraFailed), this);
        return;
    }
    waiting_ = *frame;
    isWaiting_ = true;
    // saveToSlot prefers the path to the waiting image; a path left from browsing would store the
    // old file instead of this shot.
    tpath->clear();
    showImage(preview, waiting_);
}

void TF_Cgjh_Pic::btnBrowseClick()
{
    const QString file = ui::openFileName(QStringLiteral("浏览图片"), QStringLiteral("(*.bmp *.jpg *.png)"), {}, this);
    if (file.isEmpty())
        return;
    tpath->setText(file);
    // The decoded image serves the preview; while the path is set, saveToSlot passes on the file
    // itself and not this copy.
    waiting_ = QImage(file);
    isWaiting_ = true;
    showImage(preview, waiting_);
}

// Stores the browsed file if there is one, otherwise the waiting image, and does nothing when
// neither exists. `slot` counts from 1.
void TF_Cgjh_Pic::saveToSlot(int slot)
{
    const QString file = tpath->text().trimmed();
    bool stored = false;
    if (!file.isEmpty()) {
        tpath->clear();
        stored = storePhotoFile(dm_.programFolder(), key_, slot, file);
    } else if (isWaiting_) {
        stored = storePhotoImage(dm_.programFolder(), key_, slot, waiting_);
    } else {
        return;
    }
    // On failure the preview and the waiting image stay, so the user can try again. The path is
    // already cleared by then, so a second try after browsing stores the decoded image.
    if (!stored) {
        ui::notice(QString::fromUtf16(kPhotoNotStored), this);
        return;
    }
    // A stored picture no longer waits: a second save button does nothing until another picture is
    // taken or chosen.
    isWaiting_ = false;
    waiting_ = QImage();
    preview->clear();
    showSlots();
}

// Deletes at once, without asking, and leaves a waiting picture alone, so the emptied slot can be
// filled right after.
void TF_Cgjh_Pic::deleteSlot(int slot)
{
    deletePhoto(dm_.programFolder(), key_, slot);
    showSlots();
}

// QDialog's accept and reject both end here, as does closing the window, so this one place
// releases the camera however the user leaves.
void TF_Cgjh_Pic::done(int r)
{
    camera_->stop();
    QDialog::done(r);
}

}  // namespace purchasing
