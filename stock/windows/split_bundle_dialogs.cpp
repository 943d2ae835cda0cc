#include "stock/windows/split_bundle_dialogs.h"

#include "common/lookups.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/data_module.h"
#include "posting/moving_average.h"
#include "stock/opening_stock.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "ui/documents/line_grid.h"
#include "stock/windows/stock_query_dialogs.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

using namespace common::documents;
using ui::ColumnFormat;
using ui::LineGridColumn;
using ui::costColumn;
using ui::qtyColumn;
using ui::textColumn;

namespace {

ui::PickerLayout pickerLayout(bool bundle)
{
    const QList<LineGridColumn> goods = {
        textColumn("g_sn", "商品编号"),
        textColumn("g_name", "商品名称"),
        textColumn("dw_name", "单位"),
        textColumn("gg_name", "规格型号"),
        bundle ? costColumn("kc_cbj", "成本价") : costColumn("g_jj", "参考进价"),
        {QStringLiteral("kc_sl"), QStringLiteral("库存数"), ColumnFormat::Qty},
        textColumn("g_sccs", "生产厂商")};
    ui::PickerLayout l;
    l.caption = bundle ? QStringLiteral("增加商品(捆绑商品)") : QStringLiteral("增加商品(拆分商品)");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.allColumns = goods;
    l.classColumns = goods;
    l.allFooter = QStringLiteral("商品数：");
    l.classFooter = QStringLiteral("商品数：");
    l.scratchColumns = {textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                        costColumn("ts_dj", "单价"), qtyColumn("ts_sl", "数量"),
                        costColumn("ts_zje", "总金额", true), textColumn("ck_name", bundle ? "出库仓库" : "入库仓库"),
                        textColumn("t_ph", "生产批号"), textColumn("t_scrq", "生产日期"),
                        textColumn("t_yxq", "有效期至"), textColumn("t_mjph", "灭菌批号")};
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_GoodsJh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    l.scratchWidth = [bundle](int width) { return width <= 1300 ? (bundle ? 500 : 494) : width / 2 - 100; };
    return l;
}

std::unique_ptr<PickerVariant> makeVariant(const DocKind& kind, const QString& excluded, double coefficient)
{
    if (isBundle(kind.stored()))
        return std::make_unique<BundleComponentVariant>(excluded);
    return std::make_unique<SplitTargetVariant>(excluded, coefficient);
}

}  // namespace

// ---- the pickers -----------------------------------------------------------------------------

ConversionPicker::ConversionPicker(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window,
                                   DocTarget target, const DocKind& kind, const QString& excluded, double coefficient,
                                   QWidget* parent)
    : ConversionPicker(dm, state, window, target, kind, makeVariant(kind, excluded, coefficient), coefficient, parent)
{
}

ConversionPicker::ConversionPicker(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window,
                                   DocTarget target, const DocKind& kind, std::unique_ptr<PickerVariant> variant,
                                   double coefficient, QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, *variant, pickerLayout(isBundle(kind.stored())), parent),
      kind_(kind),
      variant_(std::move(variant)),
      lineCoefficient_(coefficient)
{
    setObjectName(isBundle(kind.stored()) ? QStringLiteral("TF_Cfkb_Add2") : QStringLiteral("TF_Cfkb_Add"));
}

void ConversionPicker::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    TF_Cfkb_Sele dialog(dm_, state_, *this, kind_, target, goods.code, scratchId, lineCoefficient_, this);
    dialog.exec();
}

// ---- the line dialog -------------------------------------------------------------------------

TF_Cfkb_Sele::TF_Cfkb_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                           const DocKind& kind, LineTarget target, const QString& goods, std::int64_t id,
                           double coefficient, QWidget* parent)
    : QDialog(parent),
      gsn(new QLabel(this)),
      gname(new QLabel(this)),
      ggxh(new QLabel(this)),
      gdw(new QLabel(this)),
      gsccs(new QLabel(this)),
      gzczh(new QLabel(this)),
      gbz(new QLabel(this)),
      gkc(new QLabel(this)),
      lScjj(new QLabel(this)),
      tdj(new ui::NumberEdit(this)),
      tsl(new ui::NumberEdit(this)),
      comCk(new QComboBox(this)),
      tph(new QLineEdit(this)),
      tmjph(new QLineEdit(this)),
      tscrq(new QLineEdit(this)),
      tyxq(new QDateEdit(this)),
      chkEmpty(new QCheckBox(QStringLiteral("空"), this)),
      batches(new ui::DataGrid(this)),
      btnOK(ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"))),
      dm_(dm),
      state_(state),
      kind_(kind),
      doc_(host.context(target == LineTarget::PendingLine ? DocTarget::Pending : DocTarget::Entry)),
      target_(target),
      goods_(goods),
      id_(id),
      coefficient_(coefficient),
      batchList_(dm.query(u"Q_Tkcpc"))
{
    const bool bundle = isBundle(kind.stored());
    setObjectName(bundle ? QStringLiteral("TF_Cfkb_Sele2") : QStringLiteral("TF_Cfkb_Sele"));
    setWindowTitle(bundle ? QStringLiteral("商品信息(商品捆绑)") : QStringLiteral("商品信息(商品拆分)"));
    tph->setMaxLength(64);
    tmjph->setMaxLength(64);
    tscrq->setMaxLength(10);
    // A component's batch comes from the list only.
    tph->setReadOnly(bundle);
    tyxq->setCalendarPopup(true);
    tyxq->setDisplayFormat(state.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    tsl->setDisplayFormat(common::qtyEditFormat(state.quantityDecimals));
    tdj->setDisplayFormat(common::amountEditFormat(state.amountDecimals, state.currencySymbol));
    QPushButton* exit = ui::namedButton(this, "btnCancel", QStringLiteral("退出(Esc)"));
    auto* info = new QFormLayout;
    info->addRow(QStringLiteral("商品编号："), gsn);
    info->addRow(QStringLiteral("商品名称："), gname);
    info->addRow(QStringLiteral("规格型号："), ggxh);
    info->addRow(QStringLiteral("单位："), gdw);
    info->addRow(QStringLiteral("生产厂商："), gsccs);
    info->addRow(QStringLiteral("注册证号："), gzczh);
    info->addRow(QStringLiteral("当前库存："), gkc);
    info->addRow(QStringLiteral("备注："), gbz);
    info->addRow(QStringLiteral("预设进价："), lScjj);
    auto* inputs = new QFormLayout;
    inputs->addRow(bundle ? QStringLiteral("捆绑成本：") : QStringLiteral("拆分成本："), tdj);
    inputs->addRow(bundle ? QStringLiteral("捆绑数量：") : QStringLiteral("数量："), tsl);
    if (!bundle)
        inputs->addRow(QStringLiteral("入库仓库："), comCk);
    comCk->setVisible(!bundle);
    inputs->addRow(QStringLiteral("生产批号："), tph);
    inputs->addRow(QStringLiteral("灭菌批号："), tmjph);
    inputs->addRow(QStringLiteral("生产日期："), tscrq);
    auto* expiry = new QHBoxLayout;
    expiry->addWidget(tyxq, 1);
    expiry->addWidget(chkEmpty);
    inputs->addRow(QStringLiteral("有效期至："), expiry);
    auto* top = new QHBoxLayout;
    top->addLayout(info, 1);
    top->addLayout(inputs, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("商品批次信息：通过点击列表可以选择不同的批次"), this));
    layout->addWidget(batches, 1);
    layout->addLayout(ui::dialogButtonRow({btnOK, exit}));
    columns::showBatches(*batches, batchList_, state.quantityDecimals);
    resize(900, 520);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(batches, &ui::DataGrid::rowClicked, this, [this](int) { batchClicked(); });
    connect(tscrq, &QLineEdit::editingFinished, this, &TF_Cfkb_Sele::tdate1Exit);
    connect(chkEmpty, &QCheckBox::toggled, tyxq, &QWidget::setDisabled);
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) { warehouseChanged(); });
    ui::applyFormFont(this, state.formFontSize);
    try {
        load();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    activating_ = false;
    if (!bundle && target_ == LineTarget::ScratchNew)
        warehouseChanged();
    tdj->setVisible(state.canSeeCostPrice);
    lScjj->setVisible(state.canSeeCostPrice);
    (bundle ? static_cast<QWidget*>(tsl) : static_cast<QWidget*>(tdj))->setFocus();
}

TF_Cfkb_Sele::~TF_Cfkb_Sele()
{
    batchList_.close();
}

QString TF_Cfkb_Sele::warehouse() const
{
    if (isBundle(kind_.stored()))
        return doc_.warehouseCode;
    return comCk->currentIndex() < 0 ? QString() : ui::getComboCode(comCk, comCk->currentIndex());
}

void TF_Cfkb_Sele::load()
{
    const bool bundle = isBundle(kind_.stored());
    db::Statement g(dm_.ADOConn, QStringLiteral(R"(
        select g_name, gg_name, dw_name, g_sccs, color_name, ifnull(g_kc,0), g_bz, ifnull(g_bzq,0), ifnull(g_scjj,0),
               ifnull(g_pjjj,0), ifnull(g_jj,0)
        from jxc_goods where g_sn=? order by id limit 1)"));
    g.bind({goods_});
    double cost = 0;
    if (g.step()) {
        gname->setText(g.value(0).toText());
        ggxh->setText(g.value(1).toText());
        gdw->setText(g.value(2).toText());
        gsccs->setText(g.value(3).toText());
        gzczh->setText(g.value(4).toText());
        gkc->setText(g.value(5).toText());
        gbz->setText(g.value(6).toText());
        shelfLife_ = int(g.value(7).toDouble());
        lScjj->setText(common::formatNumber(g.value(8).toDouble(),
                                            common::amountEditFormat(state_.amountDecimals, state_.currencySymbol)));
        cost = g.value(9).toDouble();
        if (!bundle && state_.purchasePriceDefault == 1)
            cost = g.value(8).toDouble();
        else if (!bundle && state_.purchasePriceDefault == 2)
            cost = g.value(10).toDouble();
    }
    g.reset();
    gsn->setText(goods_);
    tdj->setValue(cost);
    chkEmpty->setChecked(false);
    tyxq->setDate(dm_.clock().today());

    const bool fresh = target_ == LineTarget::ScratchNew;
    ConversionLine line;
    if (!fresh)
        line = readConversionLine(dm_, kind_.stored(), target_, id_);
    if (!bundle) {
        const QSignalBlocker quiet(comCk);
        fillStockWarehouses(comCk, dm_, state_, false, false);
        int index = fresh ? comCk->findText(common::getDefaultWarehouseName(dm_)) : -1;
        for (int i = 0; !fresh && i < comCk->count(); ++i)
            if (ui::getComboCode(comCk, i) == line.warehouse)
                index = i;
        comCk->setCurrentIndex(index >= 0 ? index : comCk->count() > 0 ? 0 : -1);
    } else if (!fresh) {
        doc_.warehouseCode = line.warehouse;
    }
    openBatches();
    if (fresh) {
        tsl->setValue(bundle ? 1 : coefficient_);
        if (bundle) {
            tdj->setValue(posting::getCostPriceAt(dm_, state_, goods_, warehouse(), doc_.date));
            batchList_.first();
            takeBatch();
        }
        return;
    }
    tdj->setValue(line.price);
    tsl->setValue(line.quantity);
    tph->setText(line.batch.ph);
    tmjph->setText(line.batch.mjph);
    tscrq->setText(line.batch.scrq);
    setExpiry(line.batch.yxq);
    gkc->setText(common::getStockQty(dm_, warehouse(), goods_));
}

void TF_Cfkb_Sele::openBatches()
{
    const auto [sql, params] = conversionBatchesQuery(kind_.stored(), goods_, warehouse());
    dm_.openQuery(batchList_, sql, params);
}

void TF_Cfkb_Sele::takeBatch()
{
    tph->clear();
    tmjph->clear();
    if (!batchList_.active() || batchList_.isEmpty() || batchList_.recNo() < 0) {
        gkc->setText(QStringLiteral("0"));
        return;
    }
    tph->setText(batchList_.fieldByName(u"t_ph").asString());
    tmjph->setText(batchList_.fieldByName(u"t_mjph").asString());
    tscrq->setText(batchList_.fieldByName(u"t_scrq").asString());
    setExpiry(batchList_.fieldByName(u"t_yxq").asString());
    gkc->setText(batchList_.fieldByName(u"t_sl").asString());
}

void TF_Cfkb_Sele::batchClicked()
{
    takeBatch();
}

void TF_Cfkb_Sele::warehouseChanged()
{
    if (activating_ || isBundle(kind_.stored()))
        return;
    try {
        tdj->setValue(posting::getCostPriceAt(dm_, state_, goods_, warehouse(), doc_.date));
        gkc->setText(common::getStockQty(dm_, warehouse(), goods_));
        openBatches();
        if (target_ == LineTarget::ScratchNew) {
            batchList_.first();
            takeBatch();
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Cfkb_Sele::setExpiry(const QString& stored)
{
    tyxq->setDate(dm_.clock().today());
    chkEmpty->setChecked(false);
    if (stored.isEmpty() || stored == u"0000-00") {
        chkEmpty->setChecked(true);
        return;
    }
    const QDate d = QDate::fromString(stored.size() < 10 ? stored + QStringLiteral("-01") : stored, u"yyyy-MM-dd");
    if (d.isValid())
        tyxq->setDate(d);
}

void TF_Cfkb_Sele::tdate1Exit()
{
    const std::optional<QDate> expiry =
        common::documents::expiryFromProduction(tscrq->text().trimmed(), shelfLife_, dm_.clock().today());
    if (!expiry) {
        ui::notice(QString::fromUtf16(texts::kProductionDateFormat), this);
        return;
    }
    chkEmpty->setChecked(false);
    tyxq->setDate(*expiry);
}

bool TF_Cfkb_Sele::btnOKClick()
{
    const bool bundle = isBundle(kind_.stored());
    const QString refusal = bundle ? componentLineRefusal(tsl->value(), gkc->text().toDouble())
                                   : targetLineRefusal(tsl->value());
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return false;
    }
    // A production date that is no date is refused here too: it would be saved as typed.
    if (common::checkDateText(tscrq->text().trimmed()) == u"Error") {
        ui::notice(QString::fromUtf16(texts::kProductionDateFormat), this);
        return false;
    }
    ConversionLine line;
    line.product = goods_;
    line.price = tdj->value();
    line.quantity = tsl->value();
    line.warehouse = warehouse();
    line.batch = {tph->text(), chkEmpty->isChecked() ? QString() : expiryText(tyxq->date(), state_.expiryToDay),
                  tscrq->text().trimmed(), tmjph->text()};
    try {
        id_ = writeConversionLine(dm_, state_, kind_.stored(), target_, id_, line);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    written_ = LineWritten{doc_.number, id_};
    accept();
    return true;
}

void TF_Cfkb_Sele::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5: btnOKClick(); return;
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(event);
    }
}

// ---- the advanced query ----------------------------------------------------------------------

TF_Cfkb_Cx::TF_Cfkb_Cx(db::TF_DataModule& dm, common::RunState& state, bool bundle, QWidget* parent)
    : QDialog(parent), comCk(new QComboBox(this)), comUser(new QComboBox(this))
{
    setObjectName(QStringLiteral("TF_Cfkb_Cx"));
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    fillStockWarehouses(comCk, dm, state, true, false);
    ui::fillStaffCombo(comUser, dm, state, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    auto* form = new QFormLayout;
    form->addRow(bundle ? QStringLiteral("捆绑仓库：") : QStringLiteral("拆分仓库："), comCk);
    form->addRow(QStringLiteral("经 办 人："), comUser);
    QPushButton* ok = ui::namedButton(this, "btnOk", QStringLiteral("确定(F5)"));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(ui::dialogButtonRow({ok, exit}));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyFormFont(this, state.formFontSize);
    new ui::KeyPreview(this, [this, ok](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [ok] { ok->click(); }); });
}

QString TF_Cfkb_Cx::warehouse() const
{
    return comboCodeOrAll(comCk);
}

QString TF_Cfkb_Cx::handler() const
{
    return comboCodeOrAll(comUser);
}

}  // namespace stock
