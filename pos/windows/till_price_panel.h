#pragma once
// The till's quantity and price panel: it floats over the sale's lines for the current line,
// with the new quantity alone (the quantity key) or with price and rate too (the discount key),
// and the two boxes of a permanent price and a whole-sale discount. The till saves what it
// holds; the panel only keeps its numbers in step and answers its keys.

#include "pos/open_sale.h"

#include <QFrame>

#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace pos {

class TillPricePanel : public QFrame {
    Q_OBJECT
public:
    explicit TillPricePanel(QWidget* parent);

    QLabel* lSpmc;
    QLabel* lYsl;
    QLineEdit* xsl;
    QLineEdit* spyj;
    QLineEdit* spdj;
    QLineEdit* dzl;
    QCheckBox* chkDj;
    QCheckBox* chkZdzk;
    QPushButton* btnPanelSave;
    QPushButton* btnPanelExit;

    // Shows the current line of the sale's lines; price, rate and the boxes only with `price`.
    void open(db::Dataset& lines, bool price);
    // What the panel holds, the boxes counted only where enabled.
    PanelSave value() const;
    // The panel's keys while it is shown: Enter saves from the quantity and moves on from the
    // rest, F5 saves, Esc closes, F7 and F8 tick the boxes. False for any other key.
    bool keyDown(const QKeyEvent& key);

Q_SIGNALS:
    void saveRequested();
    void closeRequested();
};

}  // namespace pos
