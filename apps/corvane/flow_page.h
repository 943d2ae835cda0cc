#pragma once
// The centre of a main-window page: picture buttons placed on a grid and the flow chart drawn
// behind them, one chart per background the settings choose.

#include "apps/corvane/main_pages.h"

#include <QHash>
#include <QWidget>

#include "ui/qt_widgets_fwd.h"

namespace corvane {

class FlowPage : public QWidget {
    Q_OBJECT
public:
    FlowPage(std::span<const Arrow> arrows, QWidget* parent = nullptr);

    void addButton(QToolButton* button, int col, int row);
    void setBackground(int background);
    int background() const { return background_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kCellWidth = 130;
    static constexpr int kCellHeight = 112;
    static constexpr int kButtonWidth = 108;
    static constexpr int kButtonHeight = 80;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint origin() const;
    void placeButtons();

    struct Placed {
        QToolButton* button;
        int col;
        int row;
    };
    std::span<const Arrow> arrows_;
    std::vector<Placed> buttons_;
    QHash<QString, QToolButton*> byName_;
    int columns_ = 0;
    int rows_ = 0;
    int background_ = 1;
};

}  // namespace corvane
