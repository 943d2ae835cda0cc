/*
 * Shows the six sale prices of one product and unit in read-only boxes, each beside a button. A
 * button click and a double-click on a price both end in pick(), which stores the price and closes
 * the dialog. One index, 0 to 5, ties caption, box, button and value together, so their orders
 * must agree. pickSalePrice() runs the dialog modally and returns what was stored.
 */
#include "ui/documents/price_picker.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

TF_Price::TF_Price(db::TF_DataModule& dm, const common::RunState& state, const QString& code, const QString& name,
                   const QString& unit, QWidget* parent)
    : QDialog(parent), values_(common::salePricesOf(dm, code, unit))
{
    setObjectName(QStringLiteral("F_Price"));
    setWindowTitle(QStringLiteral("商品售价选择"));
    gsn = new QLabel(code, this);
    gsn->setObjectName(QStringLiteral("gsn"));
    gname = new QLabel(name, this);
    gname->setObjectName(QStringLiteral("gname"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
    grid->addWidget(gsn, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), this), 1, 0);
    grid->addWidget(gname, 1, 1, 1, 2);
    static constexpr const char16_t* kCaptions[] = {u"0.预设售价：",   u"1.一级批发价：", u"2.二级批发价：",
                                                    u"3.三级批发价：", u"4.四级批发价：", u"5.五级批发价："};
    const QString amount = common::amountEditFormat(state.amountDecimals, state.currencySymbol);
    for (int i = 0; i < int(prices.size()); ++i) {
        // The first level has no digit in its object names: index 0 gives "tspsj" and "btnSpsj",
        // index 3 gives "tspsj3" and "btnSpsj3".
        const QString suffix = i == 0 ? QString() : QString::number(i);
        auto* caption = new QLabel(QString::fromUtf16(kCaptions[i]), this);
        auto* price = new NumberEdit(this);
        price->setObjectName(QStringLiteral("tspsj") + suffix);
        price->setDisplayFormat(amount);
        price->setReadOnly(true);
        price->setValue(values_[size_t(i)]);
        // Double-clicks on the box reach eventFilter() only through this filter.
        price->installEventFilter(this);
        caption->setBuddy(price);
        auto* button = namedButton(this, ("btnSpsj" + suffix).toLatin1().constData(), QStringLiteral("选择"));
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { pick(i); });
        prices[size_t(i)] = price;
        buttons[size_t(i)] = button;
        grid->addWidget(caption, i + 2, 0);
        grid->addWidget(price, i + 2, 1);
        grid->addWidget(button, i + 2, 2);
    }
    auto* hint = new QLabel(QStringLiteral("提示：\n双击某个价格或者点击价格后面的按钮，\n即可把该价格作为商品的销售价格。"), this);
    auto* cancel = namedButton(this, "btnCancel", QStringLiteral("退出(Esc)"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(hint);
    layout->addLayout(dialogButtonRow({cancel}));
    new KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
    applyFormFont(this, state.formFontSize);
}

// Takes a level from 0 to 5, used as an index without a range check. The price is stored before
// accept() ends the modal loop.
void TF_Price::pick(int level)
{
    chosen_ = values_[size_t(level)];
    accept();
}

bool TF_Price::eventFilter(QObject* watched, QEvent* event)
{
    // Compares the watched object with the six boxes; events that match none go on to QDialog.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < int(prices.size()); ++i)
            if (watched == prices[size_t(i)]) {
                pick(i);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

std::optional<double> pickSalePrice(db::TF_DataModule& dm, const common::RunState& state, const QString& code,
                                    const QString& name, const QString& unit, QWidget* parent)
{
    TF_Price picker(dm, state, code, name, unit, parent);
    picker.exec();
    // The result of exec() is not needed: only pick() sets the price, so leaving the dialog yields
    // nullopt, while a picked price of 0 is still a value.
    return picker.chosen();
}

}  // namespace ui
