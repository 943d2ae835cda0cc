/*
 * Builds a strip that floats inside its parent widget and turns Enter in the barcode field into
 * barcodeEntered. The close button and the menu entry both end in hide(), so the show and hide
 * events are the one place that reports visibility. The two pictures move the panel through the
 * event filter, which keeps the drag state from press to release.
 */
#include "ui/documents/barcode_panel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace ui {

BarcodePanel::BarcodePanel(QWidget* parent)
    : QFrame(parent),
      tSptm(new QLineEdit(this)),
      btnMenu(new QToolButton(this)),
      btnClose(new QToolButton(this)),
      menu(new QMenu(this)),
      actHide(menu->addAction(QStringLiteral("隐藏条码输入面板(&X)"))),
      actNoRepeat(menu->addAction(QStringLiteral("同一条码不能重复添加商品(&Y)"))),
      actOpenModify(menu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"))),
      grip1_(new QLabel(this)),
      grip2_(new QLabel(this))
{
    setObjectName(QStringLiteral("RzPanel_Tm"));
    tSptm->setObjectName(QStringLiteral("tSptm"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    actNoRepeat->setCheckable(true);
    actOpenModify->setCheckable(true);
    btnMenu->setText(QStringLiteral("▾"));
    btnClose->setText(QStringLiteral("×"));
    for (QToolButton* b : {btnMenu, btnClose}) {
        b->setAutoRaise(true);
        // A click on either button leaves the keyboard focus where it was, so a scanner can go on
        // typing into the barcode field.
        b->setFocusPolicy(Qt::NoFocus);
    }
    for (QLabel* grip : {grip1_, grip2_}) {
        grip->setPixmap(style()->standardIcon(QStyle::SP_TitleBarNormalButton).pixmap(16, 16));
        grip->setCursor(Qt::SizeAllCursor);
        grip->installEventFilter(this);
    }
    tSptm->setMinimumWidth(180);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 4, 4);
    layout->addWidget(grip1_);
    layout->addWidget(new QLabel(QStringLiteral("条码："), this));
    layout->addWidget(tSptm, 1);
    layout->addWidget(grip2_);
    layout->addWidget(btnMenu);
    layout->addWidget(btnClose);

    // The text goes out as typed and nothing here empties the field afterwards.
    connect(tSptm, &QLineEdit::returnPressed, this, [this] { Q_EMIT barcodeEntered(tSptm->text()); });
    connect(btnClose, &QToolButton::clicked, this, &QWidget::hide);
    connect(actHide, &QAction::triggered, this, &QWidget::hide);
    connect(btnMenu, &QToolButton::clicked, this, [this] {
        // The menu opens below the button, its right edge at the button's.
        const QPoint at = btnMenu->mapToGlobal(QPoint(btnMenu->width(), btnMenu->height()));
        // popup() takes the menu's top left corner: with the button's right edge at 700 and a menu
        // 180 wide, it opens at x = 520.
        menu->popup(at - QPoint(menu->sizeHint().width(), 0));
    });
}

bool BarcodePanel::noRepeat() const
{
    return actNoRepeat->isChecked();
}

bool BarcodePanel::openModifyAfterAdd() const
{
    return actOpenModify->isChecked();
}

bool BarcodePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != grip1_ && watched != grip2_)
        return QFrame::eventFilter(watched, event);
    auto* e = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton) {
            dragging_ = true;
            // Mixes global and parent coordinates on purpose: their difference stays constant
            // while the parent stands still. Pressed at global x 500 with the panel at 100, the
            // offset is 400, so a move to 520 puts the panel at 120.
            dragOffset_ = e->globalPosition().toPoint() - pos();
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (dragging_ && parentWidget()) {
            QPoint to = e->globalPosition().toPoint() - dragOffset_;
            const QRect area = parentWidget()->rect();
            // Keeps the whole panel inside the parent: 300 wide in a parent of 800, x stays within
            // 0 to 500. The inner max gives 0 when the panel is the larger one, because std::clamp
            // needs an upper bound not below the lower.
            to.setX(std::clamp(to.x(), 0, std::max(0, area.width() - width())));
            to.setY(std::clamp(to.y(), 0, std::max(0, area.height() - height())));
            move(to);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// Qt also sends this event when a hidden parent is shown again, so the signal is not limited to
// direct calls of show().
void BarcodePanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    Q_EMIT visibilityChanged(true);
}

void BarcodePanel::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT visibilityChanged(false);
}

}  // namespace ui
