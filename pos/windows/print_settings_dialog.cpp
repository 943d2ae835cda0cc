/*
 * Fills a form from the stored receipt settings each time it is shown, and on saving writes the
 * edited copy back. FormActivate loads the settings into read_ and spreads them over the fields;
 * btnSaveClick starts from read_, overlays what the fields hold and passes the result to
 * saveReceiptSettings. The two must stay mirror images: a field filled in one and forgotten in the
 * other would lose its edits. The dialog closes itself only after a save that went through.
 */
#include "pos/windows/print_settings_dialog.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/value.h"
#include "pos/texts.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos {

namespace {

// Switches are stored as the texts "1" and "0"; FormActivate turns them back with common::isOn.
QString bit(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

TF_PosPrinSet::TF_PosPrinSet(db::TF_DataModule& dm, const common::RunState& state, QString callerKey, QWidget* parent)
    : QDialog(parent),
      comKd(new QComboBox(this)),
      pp_zjdy(new QCheckBox(QStringLiteral("结账后打印销售单"), this)),
      pp_bzxx(new QCheckBox(QStringLiteral("小票打印之前先预览"), this)),
      pp_bt1(new QLineEdit(this)),
      pp_bt2(new QLineEdit(this)),
      pp_jz1(new QLineEdit(this)),
      pp_jz2(new QLineEdit(this)),
      pp_fs(new QLineEdit(this)),
      dm_(dm),
      state_(state),
      callerKey_(std::move(callerKey))
{
    setWindowTitle(QString::fromUtf16(kPrintSettingsCaption));
    comKd->addItems({QStringLiteral("58mm"), QStringLiteral("80mm")});
    for (QLineEdit* text : {pp_bt1, pp_bt2, pp_jz1, pp_jz2})
        text->setMaxLength(64);
    pp_fs->setMaxLength(1);
    pp_fs->setValidator(new QIntValidator(0, 9, pp_fs));
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("纸张宽度："), comKd);
    top->addRow(pp_zjdy);
    top->addRow(pp_bzxx);
    auto* texts = new QGroupBox(QStringLiteral("POS小票标题、脚注设置"), this);
    auto* form = new QFormLayout(texts);
    form->addRow(QStringLiteral("销售单标题1："), pp_bt1);
    form->addRow(QStringLiteral("销售单标题2："), pp_bt2);
    form->addRow(QStringLiteral("销售单脚注1："), pp_jz1);
    form->addRow(QStringLiteral("销售单脚注2："), pp_jz2);
    form->addRow(QStringLiteral("默认打印小票份数："), pp_fs);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(texts);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }));
}

void TF_PosPrinSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_PosPrinSet::FormActivate()
{
    ui::applyFormFontSize(this, state_.formFontSize);
    comKd->setCurrentIndex(0);
    // Disabled for other callers, but still filled and saved, so the stored choice survives a save
    // made from elsewhere.
    pp_zjdy->setEnabled(callerKey_ == u"posxs");
    ui::catchErrors([this] { read_ = receiptSettings(dm_); });
    pp_zjdy->setChecked(common::isOn(read_.printAfterSale));
    pp_bzxx->setChecked(common::isOn(read_.preview));
    // The width receipts print at: 58 mm for the stored "0" only, 80 mm otherwise, a new
    // database's empty value too.
    comKd->setCurrentIndex(read_.paperWidth == u"0" ? 0 : 1);
    pp_bt1->setText(read_.title1);
    pp_bt2->setText(read_.title2);
    pp_jz1->setText(read_.footer1);
    pp_jz2->setText(read_.footer2);
    pp_fs->setText(read_.copies);
}

void TF_PosPrinSet::btnSaveClick()
{
    // Works on a copy, so that a failed save leaves read_ as it was loaded.
    ReceiptSettings s = read_;
    s.printAfterSale = bit(pp_zjdy);
    s.preview = bit(pp_bzxx);
    // The list position is the stored value, so the order of addItems in the constructor matters:
    // 58mm is position 0 and saved as "0", 80mm is position 1 and saved as "1". An empty stored
    // value shows as 80mm and therefore becomes "1" at the first save.
    s.paperWidth = QString::number(comKd->currentIndex());
    s.title1 = pp_bt1->text();
    s.title2 = pp_bt2->text();
    s.footer1 = pp_jz1->text();
    s.footer2 = pp_jz2->text();
    s.copies = QString::number(db::Value(pp_fs->text().trimmed()).toInteger());
    bool saved = false;
    // saved is reached only if saveReceiptSettings does not throw; otherwise the dialog stays open
    // with the input intact.
    ui::catchErrors([&] {
        saveReceiptSettings(dm_, s);
        saved = true;
    });
    if (!saved)
        return;
    ui::notice(QString::fromUtf16(kSaved), this);
    accept();
}

}  // namespace pos
