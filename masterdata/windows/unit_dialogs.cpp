/*
 * Edits one auxiliary unit or one extra barcode of a product. Each time a dialog is shown,
 * FormActivate fills it: with blank or default values when adding, otherwise from the current row
 * of Q_GoodsDw or Q_GoodsTmp, which the caller must have positioned beforehand. Saving gathers the
 * fields into a plain struct and passes it on with the mode and context received at construction.
 * A text coming back is a refusal, which is shown while the dialog stays open with its input; an
 * empty one accepts the dialog.
 */
#include "masterdata/windows/unit_dialogs.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/value.h"
#include "masterdata/new_goods.h"
#include "masterdata/texts.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Accepts an optional minus, up to 15 digits and up to 8 decimals: "-12.5" can be typed, "1e3" and
// "1,000" cannot. Each part is optional, so an empty edit, a lone "-" or a lone "." also passes,
// and number() has to cope with them. The validator is a child of the edit and is deleted with it.
QLineEdit* priceEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,15}(\\.\\d{0,8})?")), e));
    return e;
}

// Plain digits, so that the edit reads back what it shows.
void showPrice(QLineEdit* e, double v, int decimals)
{
    // The 'f' format avoids exponents and pads with zeros: with 2 decimals, 12.347 becomes "12.35"
    // and 12.3 becomes "12.30".
    e->setText(QString::number(db::roundTo(v, decimals), 'f', decimals));
}

double number(const QLineEdit* e)
{
    return e->text().trimmed().toDouble();
}

}  // namespace

// ---- one auxiliary unit ----------------------------------------------------------------

TF_Spxxgl_Dw::TF_Spxxgl_Dw(db::TF_DataModule& dm, common::RunState& state, UnitDialogInput input,
                           GoodsDialogs::Pick unitList, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), input_(std::move(input)), unitList_(std::move(unitList)),
      ComDw_(new QComboBox(this)), g_zhxs_(new QDoubleSpinBox(this)), g_sptm_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("F_Spxxgl_Dw"));
    setWindowTitle(QStringLiteral("辅助单位设置"));
    ComDw_->setObjectName(QStringLiteral("ComDw"));
    g_zhxs_->setObjectName(QStringLiteral("g_zhxs"));
    g_zhxs_->setDecimals(4);
    g_zhxs_->setRange(-99999999, 99999999);
    g_sptm_->setObjectName(QStringLiteral("g_sptm"));
    g_sptm_->setMaxLength(64);
    g_jj_ = priceEdit(this, QStringLiteral("g_jj"));
    g_sj_ = priceEdit(this, QStringLiteral("g_sj"));
    g_lsj_ = priceEdit(this, QStringLiteral("g_lsj"));

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one captioned row and returns its label, so that a caller can hide the label together
    // with the field.
    auto put = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
        return label;
    };
    put(QStringLiteral("单        位："), ComDw_);
    put(QStringLiteral("转换系数："), g_zhxs_);
    put(QStringLiteral("商品条码："), g_sptm_);
    put(QStringLiteral("预设进价："), g_jj_);
    put(QStringLiteral("预设售价："), g_sj_);
    const char16_t* levels[] = {u"一级批发价：", u"二级批发价：", u"三级批发价：", u"四级批发价：", u"五级批发价："};
    for (int i = 0; i < 5; ++i) {
        // The names g_sj1 to g_sj5 are also the column names that FormActivate reads, so the index
        // in g_sjn_ is always one below the number in the name.
        g_sjn_[i] = priceEdit(this, QStringLiteral("g_sj%1").arg(i + 1));
        levelWidgets_ << put(QString::fromUtf16(levels[i]), g_sjn_[i]) << g_sjn_[i];
    }
    auto* levelNote = new QLabel(QString::fromUtf16(kLevelPriceNote), this);
    grid->addWidget(levelNote, row++, 0, 1, 2);
    levelWidgets_ << levelNote;
    retailWidgets_ << put(QStringLiteral("零  售  价："), g_lsj_) << g_lsj_;
    auto* retailNote = new QLabel(QStringLiteral("零售价不参与任何业务，可以打印。"), this);
    grid->addWidget(retailNote, row++, 0, 1, 2);
    retailWidgets_ << retailNote;

    // activated fires when the user picks an item and not on setCurrentIndex, so filling the combo
    // or resetting it never opens the unit list.
    connect(ComDw_, &QComboBox::activated, this, &TF_Spxxgl_Dw::ComDwChange);
    connect(g_zhxs_, &QDoubleSpinBox::valueChanged, this, &TF_Spxxgl_Dw::g_zhxsPropertiesChange);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }, {}, true));
}

void TF_Spxxgl_Dw::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs at each show, so a unit added through the unit list appears the next time the dialog opens.
// The combo has to be filled before the stored unit is looked up in it.
void TF_Spxxgl_Dw::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    ui::fillComboFromTable(ComDw_, dm_, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id desc"),
                           QStringLiteral("0"), QString::fromUtf16(kAddUnitItem));
    // Item 0 is the entry that adds a unit, not a unit itself, so the combo starts with nothing
    // chosen.
    ComDw_->setCurrentIndex(-1);
    const int decimals = state_.amountDecimals;
    // valueChanged also fires on setValue. Without the blocker, loading the factor for a new
    // product would count as an edit and run the price proposal.
    const QSignalBlocker block(g_zhxs_);
    // Forgets the figures of an earlier showing. When adding, the table stays empty and price()
    // simply reads the text.
    stored_.clear();
    if (isAdd(input_.mode)) {
        g_zhxs_->setValue(1);
        g_sptm_->clear();
        for (QLineEdit* e : {g_jj_, g_sj_, g_lsj_})
            showPrice(e, 0, decimals);
        for (QLineEdit* e : g_sjn_)
            showPrice(e, 0, decimals);
    } else {
        db::Dataset& row = dm_.query(u"Q_GoodsDw");
        g_sptm_->setText(row.fieldByName(u"g_sptm").asString());
        g_zhxs_->setValue(row.fieldByName(u"g_zhxs").asFloat());
        showStoredPrice(g_jj_, row.fieldByName(u"g_jj").asFloat());
        showStoredPrice(g_sj_, row.fieldByName(u"g_sj").asFloat());
        for (int i = 0; i < 5; ++i)
            showStoredPrice(g_sjn_[i], row.fieldByName(QStringLiteral("g_sj%1").arg(i + 1)).asFloat());
        showStoredPrice(g_lsj_, row.fieldByName(u"g_lsj").asFloat());
        const int unit = ComDw_->findText(row.fieldByName(u"dw_name").asString(), Qt::MatchExactly);
        // findText gives -1 for a unit no longer in the list, and 0 would be the entry that adds
        // one; both leave the combo without a choice.
        ComDw_->setCurrentIndex(unit > 0 ? unit : -1);
    }
    // Hiding a price does not drop it. btnSaveClick reads the hidden edits too, so stored level
    // and retail prices survive a change made while they are switched off.
    for (QWidget* w : levelWidgets_)
        w->setVisible(state_.gradeWholesalePrices);
    for (QWidget* w : retailWidgets_)
        w->setVisible(state_.retailPriceEnabled);
}

// Keeps the text exactly as the edit shows it beside the full figure: with 2 decimals, 1.23456 is
// remembered as "1.23" and 1.23456.
void TF_Spxxgl_Dw::showStoredPrice(QLineEdit* e, double v)
{
    showPrice(e, v, state_.amountDecimals);
    stored_.insert(e, {e->text(), v});
}

// Compares text with text to tell whether the price was changed. An edit still showing "1.23"
// returns the stored 1.23456, also when the user typed something else and then restored it; "1.24"
// returns 1.24.
double TF_Spxxgl_Dw::price(const QLineEdit* e) const
{
    if (const auto it = stored_.constFind(e); it != stored_.constEnd() && it->first == e->text())
        return it->second;
    return number(e);
}

void TF_Spxxgl_Dw::ComDwChange(int index)
{
    if (index != 0)
        return;
    // Deselects before the unit list opens. Left chosen, the caption of this entry would be saved
    // as the unit's name.
    ComDw_->setCurrentIndex(-1);
    if (unitList_)
        unitList_(this);   // its units show here when this dialog opens again
}

void TF_Spxxgl_Dw::g_zhxsPropertiesChange()
{
    // Only a new unit of a new product proposes its prices from the product's.
    if (input_.mode != UnitMode::AddScratch)
        return;
    // Scales from the product's base prices and not from the edits, so changing the factor several
    // times adds up no rounding. Prices typed before the factor changes are overwritten. These go
    // through showPrice alone, so the rounded text is what gets saved.
    const UnitPrices p = scaledPrices(input_.basePrices, g_zhxs_->value());
    const int decimals = state_.amountDecimals;
    showPrice(g_jj_, p.purchase, decimals);
    showPrice(g_sj_, p.sale, decimals);
    for (int i = 0; i < 5; ++i)
        showPrice(g_sjn_[i], p.levels[size_t(i)], decimals);
    showPrice(g_lsj_, p.retail, decimals);
}

// With no unit chosen the name goes out empty, and it is left to saveAuxUnit to judge that. Prices
// are read through price() and not from the text, or opening and saving a unit would round its
// stored prices.
void TF_Spxxgl_Dw::btnSaveClick()
{
    AuxUnit u;
    u.unit = ComDw_->currentIndex() >= 0 ? ComDw_->currentText().trimmed() : QString();
    u.barcode = g_sptm_->text().trimmed();
    u.factor = g_zhxs_->value();
    u.prices.purchase = price(g_jj_);
    u.prices.sale = price(g_sj_);
    for (int i = 0; i < 5; ++i)
        u.prices.levels[size_t(i)] = price(g_sjn_[i]);
    u.prices.retail = price(g_lsj_);
    if (const QString refusal = saveAuxUnit(dm_, input_.mode, u, input_.context); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

// ---- one extra barcode -----------------------------------------------------------------

TF_Spxxgl_Tm::TF_Spxxgl_Tm(db::TF_DataModule& dm, common::RunState& state, UnitDialogInput input, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), input_(std::move(input)), g_sptm_(new QLineEdit(this)),
      g_tmbz_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("F_Spxxgl_Tm"));
    setWindowTitle(QStringLiteral("一品多码设置"));
    g_sptm_->setObjectName(QStringLiteral("g_sptm"));
    g_sptm_->setMaxLength(60);
    g_tmbz_->setObjectName(QStringLiteral("g_tmbz"));
    g_tmbz_->setMaxLength(16);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("商品条码："), this), 0, 0);
    grid->addWidget(g_sptm_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("条码备注："), this), 1, 0);
    grid->addWidget(g_tmbz_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("条码备注在商品销售或POS销售时会出现在商品名称后面"), this), 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }, {}, true));
}

void TF_Spxxgl_Tm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Fills the two edits and then puts the focus on the barcode, so that it can be entered at once at
// each showing.
void TF_Spxxgl_Tm::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    if (isAdd(input_.mode)) {
        g_sptm_->clear();
        g_tmbz_->clear();
    } else {
        db::Dataset& row = dm_.query(u"Q_GoodsTmp");
        g_sptm_->setText(row.fieldByName(u"g_sptm").asString());
        g_tmbz_->setText(row.fieldByName(u"g_tmbz").asString());
    }
    g_sptm_->setFocus();
}

void TF_Spxxgl_Tm::btnSaveClick()
{
    // Trimming turns a barcode of nothing but spaces into an empty one before saveExtraBarcode
    // sees it.
    const ExtraBarcode b{g_sptm_->text().trimmed(), g_tmbz_->text().trimmed()};
    if (const QString refusal = saveExtraBarcode(dm_, input_.mode, b, input_.context); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

}  // namespace masterdata
