/*
 * Shows a product and one of its batches as fixed texts and hands the typed quantity to the write
 * function given by the caller. The constructor fills everything once from the values passed in;
 * nothing is read again later. The dialog closes as accepted only after write_ has answered with
 * an empty text, so an accepted result means the quantity was written.
 */
#include "ui/documents/batch_quantity_dialog.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using common::documents::PickedBatch;
using common::documents::ProductFacts;

BatchQuantityDialog::BatchQuantityDialog(const common::RunState& state, const BatchQuantityShape& shape,
                                         const ProductFacts& product, const PickedBatch& batch, double shownStock,
                                         double quantity, std::function<QString(double)> write, QWidget* parent)
    : QDialog(parent), tsl(new ui::NumberEdit(this)), write_(std::move(write))
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.caption);
    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        // The texts can be marked with the mouse, so a code or batch number can be copied though
        // it cannot be changed.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lGsn = label(product.code);
    lGname = label(product.name);
    lGgxh = label(product.model);
    lDw = label(product.unit);
    lZczh = label(product.registration);
    lGbz = label(product.note);
    lGbz->setWordWrap(true);
    lSccs = label(product.maker);
    // The stock follows the quantity decimals of the run state, while the input below has a fixed
    // two-decimal format.
    lKc = label(common::formatNumber(shownStock, common::qtyColumnFormat(state.quantityDecimals)));
    lPh = label(batch.batch);
    lYxq = label(batch.expiry);
    lScrq = label(batch.production);
    lMjph = label(batch.sterile);

    auto* goods = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* goodsForm = new QFormLayout(goods);
    goodsForm->addRow(QStringLiteral("商品编号："), lGsn);
    goodsForm->addRow(QStringLiteral("商品名称："), lGname);
    goodsForm->addRow(QStringLiteral("规格型号："), lGgxh);
    goodsForm->addRow(QStringLiteral("单        位："), lDw);
    goodsForm->addRow(QStringLiteral("注册证号："), lZczh);
    goodsForm->addRow(QStringLiteral("备        注："), lGbz);
    goodsForm->addRow(QStringLiteral("生产厂商："), lSccs);
    goodsForm->addRow(shape.stockLabel, lKc);
    goods->setMinimumWidth(380);

    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaxLength(9);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    QFont bold = tsl->font();
    bold.setBold(true);
    tsl->setFont(bold);
    tsl->setStyleSheet(QStringLiteral("color: red"));
    // The starting quantity is the caller's: a staged row brings its present quantity, a newly
    // picked batch a default.
    tsl->setValue(quantity);
    auto* batchForm = new QFormLayout;
    batchForm->addRow(QStringLiteral("生产批号："), lPh);
    batchForm->addRow(QStringLiteral("有效期至："), lYxq);
    batchForm->addRow(QStringLiteral("生产日期："), lScrq);
    batchForm->addRow(QStringLiteral("灭菌批号："), lMjph);
    batchForm->addRow(shape.quantityLabel, tsl);

    auto* ok = ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    auto* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(goods);
    v->addLayout(batchForm);
    // The row calls btnOKClick() through a lambda because the method returns a bool that the
    // button has no use for.
    v->addLayout(ui::mainExitRow(this, ok, exit, [this] { btnOKClick(); }));
    ui::applyFormFont(this, state.formFontSize);
    tsl->setFocus();
}

// There are three outcomes: an exception is shown as an error, a refusal as a notice, and an empty
// answer closes the dialog. After the first two the typed quantity stays in the field, so the
// operator can correct it and try again.
bool BatchQuantityDialog::btnOKClick()
{
    QString refusal;
    try {
        // write_ runs while the dialog is still open, so whatever it refers to must live at least
        // until exec() returns.
        refusal = write_(tsl->value());
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return false;
    }
    accept();
    return true;
}

}  // namespace ui
