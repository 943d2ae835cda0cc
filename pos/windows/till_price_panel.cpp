/*
 * Shows one sale line's quantity, prices and discount rate for editing and keeps rate and price in
 * step while the cashier types. open() fills the boxes from the dataset's current row and decides
 * which are enabled; value() later reads them back as numbers. Saving and closing are only
 * announced through signals, so the owner has to act on them and hide the panel itself.
 */
#include "pos/windows/till_price_panel.h"

#include "db/dataset.h"
#include "db/value.h"
#include "pos/pricing.h"
#include "ui/key_preview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pos {

namespace {

// Spaces around the number are dropped before db::Value converts it.
double editNumber(const QLineEdit* edit)
{
    return db::Value(edit->text().trimmed()).toDouble();
}

}  // namespace

TillPricePanel::TillPricePanel(QWidget* parent)
    : QFrame(parent),
      lSpmc(new QLabel(this)),
      lYsl(new QLabel(this)),
      xsl(new QLineEdit(this)),
      spyj(new QLineEdit(this)),
      spdj(new QLineEdit(this)),
      dzl(new QLineEdit(this)),
      chkDj(new QCheckBox(QStringLiteral("永久改变该商品的价格(F7)"), this)),
      chkZdzk(new QCheckBox(QStringLiteral("整单折扣(F8)"), this)),
      btnPanelSave(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnPanelExit(new QPushButton(QStringLiteral("退出(Esc)"), this))
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* panel = new QGridLayout(this);
    panel->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 0);
    panel->addWidget(lSpmc, 0, 1, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("原  数  量："), this), 1, 0);
    panel->addWidget(lYsl, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("新  数  量："), this), 1, 2);
    panel->addWidget(xsl, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("商品原价："), this), 2, 0);
    panel->addWidget(spyj, 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("商品单价："), this), 2, 2);
    panel->addWidget(spdj, 2, 3);
    panel->addWidget(new QLabel(QStringLiteral("折  扣  率："), this), 3, 0);
    panel->addWidget(dzl, 3, 1);
    panel->addWidget(chkDj, 4, 0, 1, 2);
    panel->addWidget(chkZdzk, 4, 2, 1, 2);
    panel->addWidget(btnPanelSave, 5, 2);
    panel->addWidget(btnPanelExit, 5, 3);
    resize(520, 200);
    setVisible(false);

    // Rate and price follow each other as the cashier types either.
    connect(dzl, &QLineEdit::textEdited, this,
            [this] { spdj->setText(db::realText(panelPrice(editNumber(dzl), editNumber(spyj)))); });
    // textEdited fires for typing but not for setText, so these two handlers cannot set each other
    // off in a loop.
    connect(spdj, &QLineEdit::textEdited, this,
            [this] { dzl->setText(db::realText(panelRate(editNumber(spdj), editNumber(spyj)))); });
    // textChanged also fires for setText, so this check covers the value open() puts in. -3
    // becomes 1; the setText inside fires the signal once more, finds 1 and stops.
    connect(xsl, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (db::Value(t.trimmed()).toDouble() < 0)
            xsl->setText(QStringLiteral("1"));
    });
    connect(btnPanelSave, &QPushButton::clicked, this, &TillPricePanel::saveRequested);
    connect(btnPanelExit, &QPushButton::clicked, this, &TillPricePanel::closeRequested);
}

void TillPricePanel::open(db::Dataset& lines, bool price)
{
    lSpmc->setText(lines.fieldByName(u"g_name").asString());
    lYsl->setText(lines.fieldByName(u"ls_sl").asString());
    dzl->setText(lines.fieldByName(u"ls_dzl").asString());
    // Filling the boxes by setText recalculates nothing, so the stored rate and prices appear
    // exactly as the line holds them.
    spyj->setText(lines.fieldByName(u"ls_dj").asString());
    spdj->setText(lines.fieldByName(u"ls_dhdj").asString());
    xsl->setText(lines.fieldByName(u"ls_sl").asString());
    chkDj->setChecked(false);
    chkZdzk->setChecked(false);
    // Disabling is more than looks: value() and the F7 and F8 keys check it too.
    for (QWidget* w : std::initializer_list<QWidget*>{spyj, spdj, dzl, chkDj, chkZdzk})
        w->setEnabled(price);
    xsl->setEnabled(true);
    setVisible(true);
    raise();
    // The text is selected so that the first digit typed replaces the old number.
    QLineEdit* focus = price ? dzl : xsl;
    focus->setFocus();
    focus->selectAll();
}

PanelSave TillPricePanel::value() const
{
    PanelSave save;
    // The numbers go in by position: quantity, original price, price, rate.
    save.values = {editNumber(xsl), editNumber(spyj), editNumber(spdj), editNumber(dzl)};
    save.permanentPrice = chkDj->isEnabled() && chkDj->isChecked();
    save.wholeSale = chkZdzk->isEnabled() && chkZdzk->isChecked();
    return save;
}

bool TillPricePanel::keyDown(const QKeyEvent& key)
{
    if (ui::isEnterKey(key)) {
        if (xsl->hasFocus())
            Q_EMIT saveRequested();
        else
            focusNextChild();
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Escape: Q_EMIT closeRequested(); return true;
    // With the box disabled the key does nothing but still counts as handled.
    case Qt::Key_F7:
        if (chkDj->isEnabled())
            chkDj->toggle();
        return true;
    case Qt::Key_F8:
        if (chkZdzk->isEnabled())
            chkZdzk->toggle();
        return true;
    case Qt::Key_F5: Q_EMIT saveRequested(); return true;
    default: return false;
    }
}

}  // namespace pos
