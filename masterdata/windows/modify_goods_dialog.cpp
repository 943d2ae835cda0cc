/*
 * Fills the inherited product form with the row current in the product list and writes the edited
 * values back to that row. FormActivate reads the product by its id, showGoods spreads it over the
 * fields, and btnSaveClick collects them again through typedGoods before saving. id_ fixes the row
 * to change, while openingCode_ keeps the code the product had on opening, because its units,
 * extra barcodes and stored picture are still found under that code while the user edits the
 * field.
 */
#include "masterdata/windows/modify_goods_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/goods_units.h"
#include "masterdata/modify_goods.h"
#include "masterdata/new_goods.h"
#include "masterdata/pictures.h"
#include "masterdata/texts.h"
#include "masterdata/windows/class_tree.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace masterdata {

// AfterSave::NextProduct only satisfies the base constructor; the overrides here don't consult it,
// and a save ends with accept().
TF_Spxxgl_Modi::TF_Spxxgl_Modi(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs, QWidget* parent)
    : TF_Spxxgl_Add(dm, state, std::move(dialogs), parent, AfterSave::NextProduct, kModifyGoodsForm)
{
}

// Replaces the base version without calling it, so setValue doesn't run and the operator's scratch
// rows stay untouched.
void TF_Spxxgl_Modi::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    pages_->setCurrentIndex(0);
    pages_->setTabVisible(1, state_.multiUnitEnabled);
    classPanel_->hide();
    // The combos must be filled before showGoods, which looks up the product's unit among their
    // items.
    fillCombos();
    classTree_->open();
    hasClasses_ = !classTree_->tree()->dataset()->isEmpty();
    if (hasClasses_) {
        db::Dataset& classes = *classTree_->tree()->dataset();
        // This places the tree only; the product's own class is set from the record in showGoods.
        const int keyField = classes.fieldIndex(u"gc_key");
        classTree_->tree()->selectKey(classes.value(classes.recordCount() >= 2 ? 1 : 0, keyField).toInteger());
    }
    chkTclb_->setChecked(false);

    // The product current in the list.
    db::Dataset& list = dm_.query(u"Q_Goods");
    // A closed or empty list gives -1. If readGoods finds no product for the id, the dialog closes
    // before a field is filled.
    id_ = list.active() && !list.isEmpty() ? list.fieldByName(u"id").asInteger() : -1;
    const std::optional<NewGoods> goods = readGoods(dm_, id_);
    if (!goods) {
        reject();
        return;
    }
    showGoods(*goods);
    // Has to follow showGoods: it reads the commission mode to enable the amount, and its
    // reopenUnitGrids needs openingCode_.
    applyRules();
    const bool prices = mayEditPresetPrices(dm_, state_);
    // Read-only fields still show their prices, and typedGoods still reads them, so a save passes
    // the loaded values on.
    g_jj_->setReadOnly(!prices);
    g_sj_->setReadOnly(!prices);
    if (!mayEditCommission(dm_, state_))
        chkTclb_->setEnabled(false);
    reopenUnitGrids();
}

void TF_Spxxgl_Modi::showGoods(const NewGoods& g)
{
    classCode_ = g.classCode;
    classId_ = g.classId;
    openingCode_ = g.code;
    gc_name_->setText(g.className);
    g_sn_->setText(g.code);
    g_name_->setText(g.name);
    g_sptm_->setText(g.barcode);
    gg_name_->setText(g.model);
    ComDw_->setCurrentIndex(-1);
    // Index 0 is the entry that opens the unit list, so a match counts from 1 up. A unit missing
    // from the list leaves the field blank.
    if (const int unit = ComDw_->findText(g.unit, Qt::MatchExactly); unit > 0)
        ComDw_->setCurrentIndex(unit);
    comYjlx_->setCurrentIndex(comYjlx_->findText(g.deviceClass, Qt::MatchExactly));
    g_zdkc_->setText(QString::number(g.minStock));
    g_jj_->setText(db::realText(g.purchasePrice));
    g_sj_->setText(db::realText(g.salePrice));
    for (int i = 0; i < 5; ++i)
        g_sjn_[i]->setText(db::realText(g.levelPrices[size_t(i)]));
    g_lsj_->setText(db::realText(g.retailPrice));
    g_sccs_->setText(g.manufacturer);
    g_bz_->setText(g.remark);
    color_name_->setText(g.certificate);
    gg_jm_->setText(g.licence);
    color_jm_->setText(g.storage);
    g_tym_->setText(g.genericName);
    g_bzq_->setText(QString::number(g.shelfLifeMonths));
    for (int i = 0; i < 4; ++i)
        g_zczh_[i]->setText(g.moreCertificates[size_t(i)]);
    chkZp_->setChecked(g.gift);
    chkGdcbj_->setChecked(g.presetCostAsSaleCost);
    // An expiry that is no date shows the new product's proposal, today plus 24 months.
    const QDate expiry = QDate::fromString(g.certificateExpiry, QStringLiteral("yyyy-MM-dd"));
    g_zczhyxq_->setDate(expiry.isValid() ? expiry : dm_.clock().today().addMonths(24));
    comHjxx_->setCurrentText(g.shelf);

    chkCl_->setChecked(g.splitFactor > 0);
    g_clxs_->setText(db::realText(g.splitFactor));
    g_clxs_->setEnabled(g.splitFactor > 0);

    comTcbl_->setCurrentIndex(std::clamp(g.commissionMode, 0, 3));
    // Called directly because setCurrentIndex emits nothing when the index stays the same. It
    // writes 0 into the amount, so the stored commission has to be set after it.
    comTcblChange(comTcbl_->currentIndex());
    if (comTcbl_->currentIndex() > 0)
        tTcbl_->setText(db::realText(g.commission));

    tpic_->clear();
    cameraPhoto_.clear();
    imagePic_->clear();
    if (const auto path = picturePath(); path && QFileInfo::exists(*path))
        showPreview(*path);

    g_sn_->setEnabled(!goodsCodeLocked(dm_, g.code));
}

void TF_Spxxgl_Modi::done(int r)
{
    TF_Spxxgl_Add::done(r);
}

void TF_Spxxgl_Modi::reopenUnitGrids()
{
    if (!unitGrid_->dataset())
        return;
    // Reads by openingCode_, not by the code field, so the grids keep their rows while another
    // code is being typed.
    dm_.openQuery(dm_.query(u"Q_GoodsDw"), QStringLiteral("select * from jxc_goodsdw where g_sn=? order by id"), {openingCode_});
    dm_.openQuery(dm_.query(u"Q_GoodsTmp"), QStringLiteral("select * from jxc_goodstm where g_sn=? order by id"), {openingCode_});
    showUnitCounts();
}

UnitContext TF_Spxxgl_Modi::unitContext() const
{
    UnitContext c = TF_Spxxgl_Add::unitContext();
    c.goodsCode = openingCode_;
    c.mainBarcode = g_sptm_->text().trimmed();
    return c;
}

void TF_Spxxgl_Modi::btn_DeledwClick()
{
    db::Dataset& q = dm_.query(u"Q_GoodsDw");
    if (q.isEmpty() || !ui::confirm(QString::fromUtf16(kDeleteUnitQuestion), this))
        return;
    // The base removes a scratch row here; this version hands the row's id and the opening code to
    // deleteAuxUnit instead.
    deleteAuxUnit(dm_, q.fieldByName(u"id").asInteger(), openingCode_);
    reopenUnitGrids();
}

void TF_Spxxgl_Modi::btnSaveClick()
{
    const NewGoods g = typedGoods();
    if (const QString refusal = modifyGoodsRefusal(dm_, id_, g); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    // The checks for other products take id_, so that the product doesn't count as its own
    // duplicate.
    if (barcodeTakenByOther(dm_, id_, g.barcode) && !ui::confirm(QString::fromUtf16(kMainBarcodeTakenQuestion), this))
        return;
    if (chkAlert_->isChecked() && nameTakenByOther(dm_, id_, g.name)
        && !ui::confirm(QString::fromUtf16(kNameTakenOnModifyQuestion), this))
        return;
    // The picture file is named after the code, so such a code would name another file.
    const bool picture = !tpic_->text().trimmed().isEmpty()
                         || QFileInfo::exists(goodsPicturePath(dm_.programFolder(), openingCode_).value_or(QString()));
    // A picture already stored under the opening code counts too, since a changed code renames it
    // further down.
    if (picture && !isPlainFileStem(g.code)) {
        ui::notice(QString::fromUtf16(kUnsafeCodeForPicture), this);
        return;
    }
    ModifyOptions options;
    options.sameCommissionForClass = chkTclb_->isChecked() && chkTclb_->isEnabled();
    const ModifyResult saved = saveModifiedGoods(dm_, state_, id_, g, options);
    const QString folder = dm_.programFolder();
    // The old picture moves to the new code first; a newly picked file is then saved under that
    // name and so is written last.
    if (saved.newCode != saved.oldCode)
        renameGoodsPicture(folder, saved.oldCode, saved.newCode);
    if (!tpic_->text().trimmed().isEmpty())
        savePic(folder, tpic_->text().trimmed(), saved.newCode + QStringLiteral(".jpg"));
    accept();
}

}  // namespace masterdata
