/*
 * Lays picture buttons out on a grid of fixed cells and paints the arrows of the current
 * background behind them. addButton records a button under its object name and its cell;
 * placeButtons and paintEvent both start from origin(), so buttons and panel stay aligned when the
 * widget is resized. Arrows name their ends, which paintEvent looks up in byName_, so a button
 * needs its object name before it is added.
 */
#include "apps/corvane/flow_page.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <cmath>

namespace corvane {

namespace {

// Where the line from the centre of `r` towards `to` leaves the rectangle.
QPointF edgePoint(const QRectF& r, const QPointF& to)
{
    const QPointF c = r.center();
    const double dx = to.x() - c.x();
    const double dy = to.y() - c.y();
    if (dx == 0 && dy == 0)
        return c;
    // Each scale is the share of the way at which the line meets a side, and the smaller one is
    // met first. For a 116 by 88 rectangle and a target 130 to the right, sx is 58/130, sy is 1e9,
    // and the point lies 58 right of the centre.
    const double sx = dx == 0 ? 1e9 : (r.width() / 2) / std::abs(dx);
    const double sy = dy == 0 ? 1e9 : (r.height() / 2) / std::abs(dy);
    const double s = std::min(sx, sy);
    return {c.x() + dx * s, c.y() + dy * s};
}

void drawArrow(QPainter& p, const QPointF& from, const QPointF& to)
{
    const QLineF line(from, to);
    if (line.length() < 1)
        return;
    p.drawLine(line);
    const double angle = std::atan2(-line.dy(), line.dx());
    constexpr double kHead = 11;
    constexpr double kSpread = 0.45;
    // Screen y grows downwards, so the sine is negated here as dy was for the angle. Both corners
    // lie 11 pixels back from the tip, 0.45 radians either side of the line.
    const QPointF a = to - QPointF(std::cos(angle - kSpread) * kHead, -std::sin(angle - kSpread) * kHead);
    const QPointF b = to - QPointF(std::cos(angle + kSpread) * kHead, -std::sin(angle + kSpread) * kHead);
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(a);
    head.lineTo(b);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

}  // namespace

FlowPage::FlowPage(std::span<const Arrow> arrows, QWidget* parent) : QWidget(parent), arrows_(arrows) {}

void FlowPage::addButton(QToolButton* button, int col, int row)
{
    button->setParent(this);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    buttons_.push_back({button, col, row});
    byName_.insert(button->objectName(), button);
    columns_ = std::max(columns_, col + 1);
    rows_ = std::max(rows_, row + 1);
    updateGeometry();
    placeButtons();
}

void FlowPage::setBackground(int background)
{
    background_ = background;
    update();
}

QSize FlowPage::sizeHint() const
{
    return {columns_ * kCellWidth + 40, rows_ * kCellHeight + 40};
}

QPoint FlowPage::origin() const
{
    const QSize chart(columns_ * kCellWidth, rows_ * kCellHeight);
    return {std::max(0, (width() - chart.width()) / 2), std::max(0, (height() - chart.height()) / 2)};
}

void FlowPage::placeButtons()
{
    const QPoint o = origin();
    for (const Placed& b : buttons_)
        b.button->move(o.x() + b.col * kCellWidth + (kCellWidth - kButtonWidth) / 2,
                       o.y() + b.row * kCellHeight + (kCellHeight - kButtonHeight) / 2);
}

void FlowPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void FlowPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The chart's panel.
    const QPoint o = origin();
    const QRect chart(o, QSize(columns_ * kCellWidth, rows_ * kCellHeight));
    p.setPen(QPen(QColor(120, 150, 190), 1));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawRoundedRect(chart.adjusted(-12, -12, 12, 12), 10, 10);

    p.setPen(QPen(QColor(40, 90, 160), 2));
    for (const Arrow& a : arrows_) {
        if (a.background != background_)
            continue;
        const QToolButton* from = byName_.value(QString::fromUtf16(a.from));
        const QToolButton* to = byName_.value(QString::fromUtf16(a.to));
        // An end that is unknown or hidden drops the arrow, so the chart follows the buttons that
        // showPage hides.
        if (!from || !to || from->isHidden() || to->isHidden())
            continue;
        const QRectF rf = QRectF(from->geometry()).adjusted(-4, -4, 4, 4);
        const QRectF rt = QRectF(to->geometry()).adjusted(-4, -4, 4, 4);
        drawArrow(p, edgePoint(rf, rt.center()), edgePoint(rt, rf.center()));
    }
}

}  // namespace corvane
