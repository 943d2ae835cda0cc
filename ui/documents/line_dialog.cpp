#include "ui/documents/line_dialog.h"

#include "common/lookups.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

using namespace common::documents;

namespace {

LineFormOptions formOptions(const common::RunState& s, PriceScope scope)
{
    LineFormOptions o;
    o.amountDecimals = s.amountDecimals;
    o.roundTotals = s.roundTotals;
    o.totalDecimals = s.totalDecimals;
    o.discountEnabled = onWithPriceRight(s, s.discountEnabled, scope);
    return o;
}

SalePricePicker& salePricePicker()
{
    static SalePricePicker picker;
    return picker;
}

// Keeps a widget enabled exactly while another one is.
class EnabledFollower : public QObject {
public:
    EnabledFollower(QWidget* leader, QWidget* follower) : QObject(leader), follower_(follower)
    {
        leader->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            follower_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }

private:
    QWidget* follower_;
};

QTableView* historyGrid(QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

}  // namespace

void setSalePricePicker(SalePricePicker picker)
{
    salePricePicker() = std::move(picker);
}

LineDialog::LineDialog(db::TF_DataModule& dm, const common::RunState& state, LineDialogLayout layout,
                       PriceScope scope, QWidget* parent)
    : QDialog(parent),
      form(formOptions(state, scope)),
      dm_(dm),
      state_(state),
      layout_(std::move(layout)),
      scope_(scope),
      history_(layout_.historyDataset.isEmpty() ? nullptr : &dm.query(layout_.historyDataset)),
      quotes_(layout_.quotesDataset.isEmpty() ? nullptr : &dm.query(layout_.quotesDataset))
{
    setWindowTitle(layout_.caption);
    build();
    if (history_) {
        historyModel_ = new LineGridModel(*history_, layout_.historyColumns, this);
        gridHistory->setModel(historyModel_);
    }
    if (quotes_) {
        quotesModel_ = new LineGridModel(*quotes_, layout_.quotesColumns, this);
        gridQuotes->setModel(quotesModel_);
    }
    connectInputs();
    new KeyPreview(this, [this](QKeyEvent& key) { return previewKey(key); });
}

void LineDialog::build()
{
    auto info = [this] {
        auto* l = new QLabel(this);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(160);
        return l;
    };
    lGsn = info();
    lGname = info();
    lGname->setWordWrap(true);
    lGgxh = info();
    lDw = info();
    lZczh = info();
    lSccs = info();
    lSccs->setWordWrap(true);
    lGbz = info();
    lGbz->setWordWrap(true);
    lKc = info();
    lScjj = info();

    tsl = new NumberEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaxLength(9);
    // A quantity is never negative: the minus key does nothing here.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), tsl));
    comDw = new QComboBox(this);
    comDw->setObjectName(QStringLiteral("comDw"));
    tdj = new NumberEdit(this);
    tdj->setObjectName(QStringLiteral("tdj"));
    tdj->setMaxLength(9);
    ttax = new NumberEdit(this);
    ttax->setObjectName(QStringLiteral("ttax"));
    ttax->setMaxLength(9);
    ttaxdj = new NumberEdit(this);
    ttaxdj->setObjectName(QStringLiteral("ttaxdj"));
    ttaxdj->setMaxLength(9);
    tdzl = new NumberEdit(this);
    tdzl->setObjectName(QStringLiteral("tdzl"));
    tdzl->setMaxLength(6);
    tdzl->setToolTip(QStringLiteral("1为不打折,0.8为打8折"));
    tzje = new NumberEdit(this);
    tzje->setObjectName(QStringLiteral("tzje"));
    tzje->setMaxLength(14);
    tph = new QLineEdit(this);
    tph->setObjectName(QStringLiteral("tph"));
    tph->setMaxLength(32);
    tmjph = new QLineEdit(this);
    tmjph->setObjectName(QStringLiteral("tmjph"));
    tmjph->setMaxLength(32);
    tdate1 = new QLineEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate1->setMaxLength(10);
    dateYxq = new QDateEdit(this);
    dateYxq->setObjectName(QStringLiteral("dateYxq"));
    dateYxq->setCalendarPopup(true);
    dateYxq->setDisplayFormat(state_.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    chkYxq = new QCheckBox(QStringLiteral("空"), this);
    chkYxq->setObjectName(QStringLiteral("chkYxq"));
    tbz = new QLineEdit(this);
    tbz->setObjectName(QStringLiteral("tbz"));
    tbz->setMaxLength(64);

    auto* goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* goodsForm = new QFormLayout(goodsBox);
    goodsForm->addRow(QStringLiteral("商品编号："), lGsn);
    goodsForm->addRow(QStringLiteral("商品名称："), lGname);
    goodsForm->addRow(QStringLiteral("商品规格："), lGgxh);
    goodsForm->addRow(QStringLiteral("单位："), lDw);
    goodsForm->addRow(QStringLiteral("注册证号："), lZczh);
    goodsForm->addRow(QStringLiteral("生产厂商："), lSccs);
    goodsForm->addRow(QStringLiteral("备注："), lGbz);
    goodsForm->addRow(QStringLiteral("当前库存："), lKc);
    goodsForm->addRow(lScjj);

    auto* inputs = new QGroupBox(layout_.inputsTitle, this);
    auto* g = new QGridLayout(inputs);
    inputsGrid_ = g;
    g->setHorizontalSpacing(8);
    auto add = [&](int row, int col, const QString& text, QWidget* field, QWidget* extra = nullptr) {
        auto* l = new QLabel(text, inputs);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(l, row, col);
        if (extra) {
            auto* box = new QHBoxLayout;
            box->addWidget(field, 1);
            box->addWidget(extra);
            g->addLayout(box, row, col + 1);
        } else {
            g->addWidget(field, row, col + 1);
        }
        captions_.insert(field, l);
    };
    auto* percent = new QLabel(QStringLiteral("%"), inputs);
    auto* hint = new QLabel(QStringLiteral("1为不打折,0.8为打8折"), inputs);
    hint->setStyleSheet(QStringLiteral("color: gray"));
    add(0, 0, QStringLiteral("数量"), tsl);
    add(0, 2, QStringLiteral("单位"), comDw);
    if (layout_.priceButton && salePricePicker()) {
        btnSpsj = new QPushButton(QStringLiteral("..."), inputs);
        btnSpsj->setObjectName(QStringLiteral("btnSpsj"));
        btnSpsj->setToolTip(QStringLiteral("商品售价选择"));
        btnSpsj->setAutoDefault(false);
        btnSpsj->setFixedWidth(28);
        new EnabledFollower(tdj, btnSpsj);
    }
    add(1, 0, layout_.priceLabel, tdj, btnSpsj);
    if (btnSpsj)
        captions_.insert(tdj, btnSpsj);   // shown and hidden with the price
    add(1, 2, QStringLiteral("税率"), ttax, percent);
    add(2, 0, QStringLiteral("含税单价"), ttaxdj);
    add(2, 2, QStringLiteral("打折率"), tdzl, hint);
    add(3, 0, QStringLiteral("总计"), tzje);
    add(4, 0, QStringLiteral("生产批号"), tph);
    add(4, 2, QStringLiteral("灭菌批号"), tmjph);
    add(5, 0, QStringLiteral("生产日期"), tdate1);
    add(5, 2, QStringLiteral("有效期至"), dateYxq, chkYxq);
    auto* remarkLabel = new QLabel(QStringLiteral("备注"), inputs);
    remarkLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(remarkLabel, 6, 0);
    g->addWidget(tbz, 6, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    captions_.insert(ttax, percent);
    captions_.insert(tdzl, hint);
    captions_.insert(tbz, remarkLabel);

    tabs = new QTabWidget(this);
    tabHistory = new QWidget(tabs);
    tabQuotes = new QWidget(tabs);
    gridHistory = historyGrid(tabHistory);
    gridHistory->setObjectName(QStringLiteral("gridJhLs"));
    gridQuotes = historyGrid(tabQuotes);
    gridQuotes->setObjectName(QStringLiteral("gridZjbj"));
    (new QVBoxLayout(tabHistory))->addWidget(gridHistory);
    (new QVBoxLayout(tabQuotes))->addWidget(gridQuotes);
    // A kind whose layout names no dataset for a tab has no such tab.
    if (history_)
        tabs->addTab(tabHistory, layout_.historyTab);
    if (quotes_)
        tabs->addTab(tabQuotes, layout_.quotesTab);

    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(96, 32);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(goodsBox, 2);
    top->addWidget(inputs, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    resize(860, 560);

    setTabOrder(tsl, comDw);
    setTabOrder(comDw, tdj);
    setTabOrder(tdj, ttax);
    setTabOrder(ttax, ttaxdj);
    setTabOrder(ttaxdj, tdzl);
    setTabOrder(tdzl, tzje);
    setTabOrder(tzje, tph);
    setTabOrder(tph, tmjph);
    setTabOrder(tmjph, tdate1);
    setTabOrder(tdate1, dateYxq);
    setTabOrder(dateYxq, chkYxq);
    setTabOrder(chkYxq, tbz);
    setTabOrder(tbz, btnOK);
}

void LineDialog::connectInputs()
{
    connect(tsl, &NumberEdit::valueEdited, this, [this](double v) {
        form.qtyChanged(v);
        showForm(tsl);
    });
    connect(tdzl, &NumberEdit::valueEdited, this, [this](double v) {
        form.discountChanged(v);
        showForm(tdzl);
    });
    connect(ttax, &NumberEdit::valueEdited, this, [this](double v) {
        form.taxRateChanged(v);
        showForm(ttax);
    });
    connect(tdj, &NumberEdit::valueEdited, this, [this](double v) {
        form.priceChanged(v);
        showForm(tdj);
    });
    // A typed tax price or total is taken when the operator leaves it: each keystroke would
    // otherwise recompute the field under the cursor.
    connect(ttaxdj, &QLineEdit::editingFinished, this, &LineDialog::flushTypedFields);
    connect(tzje, &QLineEdit::editingFinished, this, &LineDialog::flushTypedFields);
    connect(comDw, &QComboBox::activated, this, [this](int index) {
        form.unitPicked(unitPrice(index));
        showForm();
    });
    connect(tdate1, &QLineEdit::editingFinished, this, &LineDialog::fieldLeft);
    connect(gridHistory, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        historyRowTaken(i.row());
        showForm();
    });
    connect(gridQuotes, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        quoteRowTaken(i.row());
        showForm();
    });
    if (btnSpsj)
        connect(btnSpsj, &QPushButton::clicked, this, &LineDialog::btnSpsjClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LineDialog::btnSpsjClick()
{
    const SalePricePicker& picker = salePricePicker();
    if (!btnSpsj || !picker || !tdj->isEnabled())
        return;
    tdj->setFocus();
    const std::optional<double> price = picker(dm_, state_, this, lGsn->text(), lGname->text(), comDw->currentText());
    if (!price)
        return;
    // As if typed: the price's own rule and whatever the kind follows it with.
    tdj->setValue(*price);
    emit tdj->valueEdited(*price);
}

void LineDialog::flushTypedFields()
{
    if (ttaxdj->isModified()) {
        ttaxdj->setModified(false);
        form.taxPriceTyped(ttaxdj->value());
        showForm();
    }
    if (tzje->isModified()) {
        tzje->setModified(false);
        form.totalTyped(tzje->value());
        showForm();
    }
}

void LineDialog::fieldLeft()
{
    flushTypedFields();
    if (tdate1->isModified()) {
        tdate1->setModified(false);
        tdate1Exit();
    }
}

void LineDialog::showForm(QWidget* except)
{
    const std::pair<NumberEdit*, double> values[] = {
        {tsl, form.qty},          {tdj, form.price},       {ttax, form.taxRate},
        {ttaxdj, form.taxPrice},  {tdzl, form.discount},   {tzje, form.total},
    };
    for (const auto& [edit, v] : values)
        if (edit != except)
            edit->setValue(v);
}

void LineDialog::setFieldShown(QWidget* field, bool shown)
{
    field->setVisible(shown);
    // A field may have a caption before it and a unit or hint after it: all go with it.
    for (QWidget* c : captions_.values(field))
        c->setVisible(shown);
}

void LineDialog::addInput(const QString& caption, QWidget* field)
{
    // The shared inputs take the first seven rows.
    const int row = 7 + extraInputs_ / 2;
    const int col = (extraInputs_ % 2) * 2;
    ++extraInputs_;
    auto* l = new QLabel(caption, field->parentWidget());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inputsGrid_->addWidget(l, row, col);
    inputsGrid_->addWidget(field, row, col + 1);
    captions_.insert(field, l);
}

void LineDialog::applyVisibility()
{
    const bool prices = seesPrices(state_, scope_);
    lScjj->setVisible(prices);
    setFieldShown(tdj, prices);
    setFieldShown(tzje, prices);
    tabs->setVisible(prices);
    const bool tax = onWithPriceRight(state_, state_.taxEnabled, scope_);
    setFieldShown(ttax, tax);
    setFieldShown(ttaxdj, tax);
    setFieldShown(tdzl, onWithPriceRight(state_, state_.discountEnabled, scope_));
    setFieldShown(comDw, state_.multiUnitEnabled);
    auto hide = [&](QTableView* grid, const LineGridModel* model) {
        if (!model)
            return;
        for (int c = 0; c < model->columnCount(); ++c) {
            const ColumnShow show = model->column(c).show;
            grid->setColumnHidden(c, (show == ColumnShow::Price && !state_.canSeeCostPrice)
                                         || (show == ColumnShow::SalePrice && !state_.canSeeSalePrice));
        }
    };
    hide(gridHistory, historyModel_);
    hide(gridQuotes, quotesModel_);
}

void LineDialog::applyFormats()
{
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    for (NumberEdit* e : {tdj, ttaxdj, tzje})
        e->setDisplayFormat(amount);
    tsl->setDisplayFormat(common::qtyEditFormat(state_.quantityDecimals));
    for (LineGridModel* m : {historyModel_, quotesModel_})
        if (m)
            m->setFormats(amount, common::qtyColumnFormat(state_.quantityDecimals));
}

void LineDialog::closeHistory()
{
    for (db::Dataset* d : {history_, quotes_})
        if (d)
            d->close();
}

void LineDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void LineDialog::tdate1Exit()
{
    const std::optional<QDate> expiry = expiryFromProduction(tdate1->text(), shelfLifeMonths_, dm_.clock().today());
    if (!expiry) {
        notice(QString::fromUtf16(kProductionDateMessage), this);
        return;
    }
    dateYxq->setDate(*expiry);
}

void LineDialog::setExpiry(const QString& stored)
{
    const ShownExpiry shown = showStoredExpiry(stored, dm_.clock().today());
    dateYxq->setDate(shown.date);
    chkYxq->setChecked(shown.empty);
}

QString LineDialog::expiryForWriting() const
{
    return expiryText(dateYxq->date(), chkYxq->isChecked(), state_.expiryToDay);
}

bool LineDialog::previewKey(QKeyEvent& key)
{
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier)
        return false;
    if (ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); }))
        return true;
    if (isEnterKey(key) && !btnOK->hasFocus() && !btnCancel->hasFocus()) {
        // What leaving the field does runs first (a typed tax price or total is taken, a
        // production date checked), then the focus moves on.
        fieldLeft();
        focusNextChild();
        return true;
    }
    return false;
}

QTableView* addBatchTab(QTabWidget& tabs, db::Dataset& batches, bool receivedDate)
{
    QList<LineGridColumn> columns{
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("t_sl"), QStringLiteral("库存数量"), ColumnFormat::Qty},
        {QStringLiteral("t_ph"), QStringLiteral("产品批号")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
        {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
        {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
    };
    if (receivedDate)
        columns.insert(3, {QStringLiteral("t_jhrq"), QStringLiteral("进货日期")});
    auto* tab = new QWidget(&tabs);
    auto* grid = new QTableView(tab);
    grid->setObjectName(QStringLiteral("gridTkcpc"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setModel(new LineGridModel(batches, columns, grid));
    auto* box = new QVBoxLayout(tab);
    box->addWidget(new QLabel(QStringLiteral("通过点击列表可以选择不同的批次"), tab));
    box->addWidget(grid);
    tabs.insertTab(0, tab, QStringLiteral("商品批次信息"));
    return grid;
}

}  // namespace ui
