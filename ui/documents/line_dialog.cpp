/*
 * Builds and runs the dialog in which one line of a trading document is entered or changed. A
 * LineDialogLayout decides which inputs and tabs it has, and a DocumentRules object does the work
 * that depends on the document kind. The shared state is the draft: showDraft copies it to the
 * widgets, readInputs copies typed values back, and the rules change it in between. The handlers
 * that hand the draft to a rule therefore call readInputs first and showDraft last. The datasets
 * behind the tabs are opened on the first show and closed in done, however the dialog ends. OK
 * flushes pending fields, has the line checked and then written, and closes the dialog only after
 * the write succeeded.
 */
#include "ui/documents/line_dialog.h"

#include "common/lookups.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/dialog_parts.h"
#include "ui/documents/box_questions.h"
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

#include <utility>

namespace ui {

using namespace common::documents;

namespace {

// The scope is taken from the entry document even when the line belongs to the pending one.
// Without a kind it falls back to Cost.
PriceScope scopeOf(const DocumentHost& host)
{
    const DocKind* kind = host.context(DocTarget::Entry).kind;
    return kind ? kind->priceScope : PriceScope::Cost;
}

// Keeps a widget enabled exactly while another one is.
class EnabledFollower : public QObject {
public:
    // The leader is the parent, so the filter is deleted together with it. Only later changes are
    // passed on, not the state at construction, so both widgets must start out alike; in build
    // both are still enabled at that point.
    EnabledFollower(QWidget* leader, QWidget* follower) : QObject(leader), follower_(follower)
    {
        leader->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            follower_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        // The event is only observed; returning true would keep it from the leader itself.
        return false;
    }

private:
    QWidget* follower_;
};

// Rows are selected whole and cells are not editable, because a double click takes a complete row
// into the line.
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

// A number input of the line by its object name, taking at most the given count of characters.
NumberEdit* numberEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new NumberEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

// The initializers depend on each other: form needs draft, and the three dataset pointers read
// layout_, since the parameter layout has been moved from by then. The draft is built before
// scope_ is set and so calls scopeOf itself. A null dataset pointer means that the dialog has no
// such tab, and later code tests exactly that. The batches are switched by the tab's title, the
// other two by their dataset name.
LineDialog::LineDialog(db::TF_DataModule& dm, const common::RunState& state, const DocumentHost& host,
                       const DocumentRules& rules, LineDialogLayout layout, LineRequest request, QWidget* parent)
    : QDialog(parent),
      draft(std::move(request), {}, kScratch, lineFormOptions(state, scopeOf(host))),
      form(draft.form),
      dm_(dm),
      state_(state),
      layout_(std::move(layout)),
      scope_(scopeOf(host)),
      host_(host),
      rules_(rules),
      history_(layout_.historyDataset.isEmpty() ? nullptr : &dm.query(layout_.historyDataset)),
      quotes_(layout_.quotesDataset.isEmpty() ? nullptr : &dm.query(layout_.quotesDataset)),
      batches_(layout_.batchTab.isEmpty() ? nullptr : &dm.query(layout_.batchDataset))
{
    if (!layout_.objectName.isEmpty())
        setObjectName(layout_.objectName);
    setWindowTitle(layout_.caption);
    // Has to come before the models and connectInputs, which use the grids and inputs it creates.
    build();
    // The batch grid is missing here because addBatchTab already gave it its model.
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

LineDialog::~LineDialog() = default;

// Null when the named input is not a number input; applyFormats relies on this to pass over texts,
// choices and dates.
NumberEdit* LineDialog::numberInput(const QString& name) const
{
    return qobject_cast<NumberEdit*>(input(name));
}

// Creates the standard inputs whatever the layout says and leaves it to applyVisibility to hide
// those a kind does not use. The other methods can therefore use tdj, tph and the rest without a
// null check. The exceptions are btnSpsj and the batch tab's widgets, which exist only when the
// layout asks for them.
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

    tsl = numberEdit(this, QStringLiteral("tsl"), 9);
    // A quantity is never negative: the minus key does nothing here.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), tsl));
    comDw = new QComboBox(this);
    comDw->setObjectName(QStringLiteral("comDw"));
    tdj = numberEdit(this, QStringLiteral("tdj"), 9);
    ttax = numberEdit(this, QStringLiteral("ttax"), 9);
    ttaxdj = numberEdit(this, QStringLiteral("ttaxdj"), 9);
    tdzl = numberEdit(this, QStringLiteral("tdzl"), 6);
    tdzl->setToolTip(QStringLiteral("1为不打折,0.8为打8折"));
    tzje = numberEdit(this, QStringLiteral("tzje"), 14);
    tph = new QLineEdit(this);
    tph->setObjectName(QStringLiteral("tph"));
    tph->setMaxLength(layout_.batchNoLength);
    tmjph = new QLineEdit(this);
    tmjph->setObjectName(QStringLiteral("tmjph"));
    tmjph->setMaxLength(layout_.batchNoLength);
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
    tbz->setMaxLength(layout_.remarkLength);

    auto* goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* goodsForm = new QFormLayout(goodsBox);
    goodsForm_ = goodsForm;
    // Stock and price note must stay the last two rows of this form, because FormActivate inserts
    // the kind's own rows just before them.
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
    // Puts the caption in column col and the field in the next one; an extra widget shares the
    // field's cell through a box of its own. Two fields fit in a row, at col 0 and col 2.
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
        // A field can have several entries here, for instance its caption and its unit, and
        // setFieldShown walks through all of them. A widget that is to vanish with a field must be
        // inserted under it.
        captions_.insert(field, l);
    };
    auto* percent = new QLabel(QStringLiteral("%"), inputs);
    auto* hint = new QLabel(QStringLiteral("1为不打折,0.8为打8折"), inputs);
    hint->setStyleSheet(QStringLiteral("color: gray"));
    add(0, 0, layout_.qtyLabel, tsl);
    add(0, 2, QStringLiteral("单位"), comDw);
    if (layout_.pricePicker) {
        btnSpsj = new QPushButton(QStringLiteral("..."), inputs);
        btnSpsj->setObjectName(QStringLiteral("btnSpsj"));
        btnSpsj->setToolTip(QStringLiteral("商品售价选择"));
        // An auto-default button in a QDialog would react to Enter, which here moves on to the
        // next input.
        btnSpsj->setAutoDefault(false);
        btnSpsj->setFixedWidth(28);
        // applyVisibility enables or disables only tdj; the follower carries that over to the
        // button.
        new EnabledFollower(tdj, btnSpsj);
    }
    // Without a picker btnSpsj is null, and add then places the price input directly in its cell.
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
    // Both pages and their grids are made even when no dataset is named, which lets connectInputs
    // connect to the grids unconditionally. Only the addTab calls below depend on the datasets.
    tabHistory = new QWidget(tabs);
    tabQuotes = new QWidget(tabs);
    gridHistory = historyGrid(tabHistory);
    gridHistory->setObjectName(QStringLiteral("gridJhLs"));
    gridQuotes = historyGrid(tabQuotes);
    gridQuotes->setObjectName(QStringLiteral("gridZjbj"));
    (new QVBoxLayout(tabHistory))->addWidget(gridHistory);
    (new QVBoxLayout(tabQuotes))->addWidget(gridQuotes);
    // A kind whose layout names no dataset for a tab has no such tab.
    if (batches_) {
        gridBatches = addBatchTab(*tabs, *batches_, layout_.batchReceivedDate);
        // addBatchTab lays the grid directly on the page, so the grid's parent is the page. If the
        // grid were wrapped in another widget, indexOf would not find the tab.
        tabBatches = gridBatches->parentWidget();
        tabs->setTabText(tabs->indexOf(tabBatches), layout_.batchTab);
        batchModel_ = qobject_cast<LineGridModel*>(gridBatches->model());
    }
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
    // Needs the inputs' grid and tbz, since addInput places the kind's own inputs in that grid and
    // the tab order is set from tbz.
    buildInputs();
    // Hiding by row takes the caption along; hiding just the value label would leave its caption
    // standing.
    if (!layout_.goodsDetails)
        for (QLabel* l : {lGgxh, lDw, lZczh, lSccs, lGbz})
            goodsForm->setRowVisible(l, false);
    resize(layout_.width, layout_.height);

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

// Connects the widgets made by build. The kind's own choice lists are not among them, as
// buildInputs connects those when it creates them.
void LineDialog::connectInputs()
{
    // A typed quantity, discount, tax rate or price recomputes the line at once; the other
    // fields show the result, the one typed in keeps what the operator typed.
    using Typed = void (common::documents::LineForm::*)(double);
    const std::pair<NumberEdit*, Typed> typed[] = {{tsl, &common::documents::LineForm::qtyChanged},
                                                   {tdzl, &common::documents::LineForm::discountChanged},
                                                   {ttax, &common::documents::LineForm::taxRateChanged},
                                                   {tdj, &common::documents::LineForm::priceChanged}};
    for (const auto& [edit, changed] : typed)
        connect(edit, &NumberEdit::valueEdited, this, [this, edit, changed](double v) {
            (form.*changed)(v);
            showForm(edit);
        });
    // A typed tax price or total is taken when the operator leaves it: each keystroke would
    // otherwise recompute the field under the cursor.
    connect(ttaxdj, &QLineEdit::editingFinished, this, &LineDialog::flushTypedFields);
    connect(tzje, &QLineEdit::editingFinished, this, &LineDialog::flushTypedFields);
    // activated comes only from the operator's choice and not from setCurrentIndex, so showDraft
    // can set the unit without starting this again. What was typed is read first because showDraft
    // rewrites the inputs. It also runs after a failure, so that the screen agrees with the draft.
    connect(comDw, &QComboBox::activated, this, [this](int index) {
        readInputs();
        draft.unit = comDw->itemText(index);
        try {
            rules_.takeUnit(dm_, state_, draft);
        } catch (const std::exception& e) {
            showError(e, this);
        }
        showDraft();
    });
    // A single click takes a batch, while a row of the history or the quotes needs a double click.
    if (gridBatches)
        connect(gridBatches, &QTableView::clicked, this, [this](const QModelIndex& i) { takeBatch(i.row()); });
    // A ticked box means there is no expiry date, so the date input is disabled while it is
    // ticked.
    connect(chkYxq, &QCheckBox::toggled, dateYxq, &QWidget::setDisabled);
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

// Lets the operator pick a sale price for the current goods and unit. Cancelling the picker
// returns no price and leaves the line as it was.
void LineDialog::btnSpsjClick()
{
    const SalePricePicker& picker = layout_.pricePicker;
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

// Hands a typed tax price or total to the form once. Both editingFinished and Enter lead here, and
// so does OK, so the modified flag decides whether there is anything to do. It is cleared before
// the form is told: after Enter the focus moves on, editingFinished fires as well, and that second
// call finds nothing left. Merely passing through a field does not recompute the line either.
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

// The production date is processed only when the operator changed it. Tabbing through the field
// would otherwise replace an expiry date that was entered by hand or came with a batch.
void LineDialog::fieldLeft()
{
    flushTypedFields();
    if (tdate1->isModified()) {
        tdate1->setModified(false);
        tdate1Exit();
    }
}

// Writes the calculated values to the number inputs, leaving out the one being typed in, whose
// text and cursor would be disturbed.
void LineDialog::showForm(QWidget* except)
{
    const std::pair<NumberEdit*, double> values[] = {
        {tsl, form.qty},          {tdj, form.price},       {ttax, form.taxRate},
        {ttaxdj, form.taxPrice},  {tdzl, form.discount},   {tzje, form.total},
    };
    for (const auto& [edit, v] : values)
        if (edit != except)
            edit->setValue(v);
    // Remembers what was last shown, for the comparison in readInputs. The input being typed in is
    // left out: with 1 shown and 3 typed, shownQty_ stays 1, and readInputs hands the 3 to the
    // form again unless a full showForm came in between.
    if (except != tsl)
        shownQty_ = form.qty;
    if (except != tdj)
        shownPrice_ = form.price;
    // The net price is only displayed and never read back. A price of 12.5 with a discount of 0.8
    // shows as 10. The cast relies on buildInputs making a QLabel for this type.
    for (const LineInput& in : layout_.inputs)
        if (in.type == LineInput::Type::NetPrice)
            static_cast<QLabel*>(input(in.name))
                ->setText(common::formatNumber(form.price * form.discount,
                                               common::amountEditFormat(state_.amountDecimals, state_.currencySymbol)));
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
    // Two inputs share a row, each taking a caption and a field column. The first goes to row 7,
    // column 0, the second to row 7, column 2, the third to row 8, column 0. A hidden input keeps
    // its place, so the others do not move up.
    const int col = (extraInputs_ % 2) * 2;
    ++extraInputs_;
    auto* l = new QLabel(caption, field->parentWidget());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inputsGrid_->addWidget(l, row, col);
    inputsGrid_->addWidget(field, row, col + 1);
    captions_.insert(field, l);
}

// Decides from the layout, the operator's rights and the settings what is shown and what can be
// edited. It looks at the price note's text and at the opened quotes, so showDraft and openTabs
// have to run before it.
void LineDialog::applyVisibility()
{
    const bool prices = seesPrices(state_, scope_);
    const bool all = layout_.money == LineMoneyInputs::All;
    // With All the price follows the right to see prices. With PriceOnly the layout's own rule
    // decides if it has one, otherwise the same right. In the remaining case the price is hidden.
    const bool price = all ? prices
                       : layout_.money == LineMoneyInputs::PriceOnly
                           ? (layout_.priceShown ? layout_.priceShown(state_) : prices)
                           : false;
    lScjj->setVisible(prices && !lScjj->text().isEmpty());
    setFieldShown(tdj, price);
    setFieldShown(tzje, all && (layout_.totalShown ? layout_.totalShown(state_) : prices));
    // A layout without a rule of its own leaves the input editable.
    tdj->setEnabled(!layout_.priceEditable || layout_.priceEditable(state_));
    ttaxdj->setEnabled(!layout_.taxPriceEditable || layout_.taxPriceEditable(state_));
    const bool tax = all && onWithPriceRight(state_, state_.taxEnabled, scope_);
    setFieldShown(ttax, tax);
    setFieldShown(ttaxdj, tax);
    setFieldShown(tdzl, all && onWithPriceRight(state_, state_.discountEnabled, scope_));
    setFieldShown(comDw, layout_.unit && state_.multiUnitEnabled);
    // An input that is used but not typed still shows the draft's value. It is made read-only, and
    // readInputs does not take it back into the draft.
    for (const auto& [field, use] : {std::pair<QLineEdit*, InputUse>{tph, layout_.batchNo},
                                     {tmjph, layout_.sterileNo}, {tdate1, layout_.produced}}) {
        setFieldShown(field, used(use));
        field->setReadOnly(use != InputUse::Typed);
    }
    setFieldShown(dateYxq, used(layout_.expiry));
    if (layout_.expiry != InputUse::Typed) {
        dateYxq->setEnabled(false);
        chkYxq->setEnabled(false);
    }
    setFieldShown(tbz, used(layout_.remark));
    for (const LineInput& in : layout_.inputs)
        if (QWidget* w = input(in.name))
            setFieldShown(w, !in.shown || in.shown(state_));

    // The batch tab shows no price and stays; the history and the quotes show with the prices,
    // the quotes only when there are some.
    if (history_)
        tabs->setTabVisible(tabs->indexOf(tabHistory), prices);
    // openTabs leaves the dataset unopened when the kind has no statement for it, so active() is
    // asked before isEmpty().
    if (quotes_)
        tabs->setTabVisible(tabs->indexOf(tabQuotes), prices && quotes_->active() && !quotes_->isEmpty());
    bool anyTab = false;
    for (int i = 0; i < tabs->count(); ++i)
        anyTab = anyTab || tabs->isTabVisible(i);
    // tabsWithPrices hides the whole tab area, the batches included, from an operator who may not
    // see prices.
    tabs->setVisible(anyTab && (prices || !layout_.tabsWithPrices));
    // The tab in front is the batches if there are any, then the quotes when their tab is visible,
    // and the history last.
    if (tabBatches)
        tabs->setCurrentWidget(tabBatches);
    else if (quotes_ && tabs->isTabVisible(tabs->indexOf(tabQuotes)))
        tabs->setCurrentWidget(tabQuotes);
    else if (history_)
        tabs->setCurrentWidget(tabHistory);

    hideColumns();
}

// Works column by column, in addition to the tabs being hidden as a whole. An operator who may see
// sale prices but not cost prices loses the Price columns and keeps the SalePrice ones. A grid
// without a model has no columns to hide.
void LineDialog::hideColumns()
{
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
    dateYxq->setDisplayFormat(state_.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    for (const LineInput& in : layout_.inputs) {
        NumberEdit* e = numberInput(in.name);
        if (!e)
            continue;
        // Decimals set on the input take precedence and a negative number means the general
        // setting: with amountDecimals at 2, an input with 4 shows four places and one with -1
        // shows two. Quantities always follow the quantity setting.
        e->setDisplayFormat(in.type == LineInput::Type::Qty
                                ? common::qtyEditFormat(state_.quantityDecimals)
                                : common::amountEditFormat(in.decimals >= 0 ? in.decimals : state_.amountDecimals,
                                                           state_.currencySymbol));
    }
    if (batchModel_)
        batchModel_->setFormats(amount, common::qtyColumnFormat(state_.quantityDecimals));
    for (LineGridModel* m : {historyModel_, quotesModel_})
        if (m)
            m->setFormats(amount, common::qtyColumnFormat(state_.quantityDecimals));
}

// The datasets belong to the data module and not to the dialog, so they are closed here and never
// deleted.
void LineDialog::closeHistory()
{
    for (db::Dataset* d : {history_, quotes_, batches_})
        if (d)
            d->close();
}

// accept and reject both end in done, as does closing the window, which makes this the one place
// where the tabs' datasets need closing.
void LineDialog::done(int result)
{
    closeHistory();
    QDialog::done(result);
}

// A dialog can be shown more than once, for example after being hidden. Loading the draft again
// would throw away what was typed, so only the first show does it. The flag is set before the
// call, so a message box opened during loading cannot start a second one.
void LineDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Proposes the expiry date from the typed production date and the shelf life of the goods. When no
// date can be derived the operator is told and the expiry shown so far stays.
void LineDialog::tdate1Exit()
{
    std::optional<QDate> expiry = expiryFromProduction(tdate1->text(), shelfLifeMonths_, dm_.clock().today());
    if (!expiry) {
        notice(QString::fromUtf16(kProductionDateMessage), this);
        return;
    }
    // A computed 2026-03-01 becomes 2026-02-28. This is done only when expiry dates are kept to
    // the day; with months alone, going back one day would turn 2026-03 into 2026-02.
    if (layout_.expiryDayBefore && state_.expiryToDay)
        expiry = expiry->addDays(-1);
    // With the box still ticked the proposed date would be set in a disabled input, and
    // expiryForWriting would go on reporting the expiry as empty.
    if (layout_.proposalFillsExpiry)
        chkYxq->setChecked(false);
    dateYxq->setDate(*expiry);
}

// A QDateEdit always holds some date, so an empty expiry is expressed by the tick alone.
// expiryForWriting passes both on when the value is read back.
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

// Returns true when the key has been dealt with. The keypad modifier is let through because the
// Enter key of the number pad carries it.
bool LineDialog::previewKey(QKeyEvent& key)
{
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier)
        return false;
    if (ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); }))
        return true;
    // With the focus on one of the two buttons Enter is not turned into a step to the next field.
    if (isEnterKey(key) && !btnOK->hasFocus() && !btnCancel->hasFocus()) {
        // What leaving the field does runs first (a typed tax price or total is taken, a
        // production date checked), then the focus moves on.
        fieldLeft();
        focusNextChild();
        return true;
    }
    return false;
}

// Creates one widget for each input of the layout and files it under the input's name. The widget
// class chosen for a type is a contract: showForm, showDraft and readInputs cast to it without
// checking. A new type therefore needs a case here and in both of those switches.
void LineDialog::buildInputs()
{
    for (const LineInput& in : layout_.inputs) {
        QWidget* w = nullptr;
        switch (in.type) {
        case LineInput::Type::Amount:
        case LineInput::Type::Qty: {
            auto* e = new NumberEdit(this);
            e->setMaxLength(14);
            e->setReadOnly(in.readOnly);
            w = e;
            break;
        }
        case LineInput::Type::Text: {
            auto* e = new QLineEdit(this);
            if (in.maxLength > 0)
                e->setMaxLength(in.maxLength);
            e->setReadOnly(in.readOnly);
            w = e;
            break;
        }
        case LineInput::Type::Choice: w = new QComboBox(this); break;
        case LineInput::Type::Label:
        case LineInput::Type::NetPrice: w = new QLabel(this); break;
        case LineInput::Type::Date: {
            auto* d = new QDateEdit(this);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            w = d;
            break;
        }
        }
        w->setObjectName(in.objectName.isEmpty() ? in.name : in.objectName);
        if (!in.toolTip.isEmpty())
            w->setToolTip(in.toolTip);
        // Number inputs have no more than their read-only flag, while the other read-only kinds
        // are also disabled; a combo box or a date would otherwise remain changeable.
        if (in.readOnly && in.type != LineInput::Type::Amount && in.type != LineInput::Type::Qty)
            w->setEnabled(false);
        // Unlike activated, currentIndexChanged also fires when code changes the list, so
        // showDraft has to block the signals while it fills it. The name is captured by value.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            connect(combo, &QComboBox::currentIndexChanged, this, [this, key = in.name](int) { choiceTaken(key); });
        inputs_.insert(in.name, w);
        addInput(in.caption, w);
        setTabOrder(tbz, w);
    }
}

// Loads the line on the first show. The order matters: the document context comes first because
// openLine works on it, the tabs' statements are built from the opened draft, and the visibility
// rules look at what showDraft and openTabs have put in place. A failure while loading is reported
// and the dialog is still shown.
void LineDialog::FormActivate()
{
    applyFontSize(this, state_.formFontSize);
    const bool pending = draft.request.target == LineTarget::PendingLine;
    draft.doc = host_.context(pending ? DocTarget::Pending : DocTarget::Entry);
    if (draft.doc.kind) {
        draft.kind = &draft.doc.kind->stored();
        if (layout_.caption.contains(u"%1"))
            setWindowTitle(layout_.caption.arg(draft.doc.kind->caption));
    }
    try {
        rules_.openLine(dm_, state_, draft);
        openTabs();
        // Only a new line gets the first batch proposed; an existing line keeps the batch it was
        // saved with.
        if (draft.isNew() && batches_ && !batches_->isEmpty()) {
            batches_->first();
            rules_.takeBatch(dm_, state_, draft, *batches_);
        }
    } catch (const std::exception& e) {
        showError(e, this);
    }
    // Kept for tdate1Exit and available only now, after openLine has had its chance to fill in the
    // goods.
    shelfLifeMonths_ = draft.goods.shelfLifeMonths;
    for (const LineInfo& row : draft.infoRows) {
        auto* value = new QLabel(row.text, this);
        value->setObjectName(row.objectName);
        // The form starts with nine rows, so the first extra row goes in at index 7, between the
        // remark and the stock. There are then ten, the next goes in at 8, and the extra rows keep
        // their order.
        goodsForm_->insertRow(goodsForm_->rowCount() - 2, row.caption, value);
    }
    showDraft();
    applyFormats();
    applyVisibility();
    // Disabling the button also stops the keyboard shortcut, because btnOKClick checks it.
    btnOK->setEnabled(draft.writable);
    tsl->setFocus();
    tsl->selectAll();
}

void LineDialog::openTabs()
{
    // The rules are asked only for tabs that exist. An empty statement means the kind has nothing
    // to list there, and the dataset is not opened.
    const std::pair<db::Dataset*, common::documents::Query> tabRows[] = {
        {batches_, batches_ ? rules_.lineBatches(state_, draft) : common::documents::Query{}},
        {history_, history_ ? rules_.lineHistory(state_, draft) : common::documents::Query{}},
        {quotes_, quotes_ ? rules_.lineQuotes(state_, draft) : common::documents::Query{}},
    };
    for (const auto& [rows, query] : tabRows)
        if (rows && !query.first.isEmpty())
            dm_.openQuery(*rows, query.first, query.second);
}

// Rewrites the widgets from the draft. Anything typed but not yet taken over by readInputs is lost
// here, so callers read the inputs first.
void LineDialog::showDraft()
{
    const GoodsCard& g = draft.goods;
    lGsn->setText(g.code);
    lGname->setText(g.name);
    lGgxh->setText(g.model);
    lDw->setText(draft.unit.isEmpty() ? g.unit : draft.unit);
    lZczh->setText(g.registration);
    lSccs->setText(g.maker);
    lGbz->setText(g.remark);
    lKc->setText(draft.stock);
    lScjj->setText(draft.priceNote);
    {
        const QSignalBlocker quiet(comDw);
        if (comDw->count() != draft.units.size()) {
            comDw->clear();
            comDw->addItems(draft.units);
        }
        const int unit = comDw->findText(draft.unit);
        // An unknown unit falls back to the first entry. An empty list gets -1, which selects
        // nothing.
        comDw->setCurrentIndex(unit >= 0 ? unit : comDw->count() > 0 ? 0 : -1);
    }
    showForm();
    tph->setText(draft.batch.ph);
    tmjph->setText(draft.batch.mjph);
    tdate1->setText(draft.batch.scrq);
    setExpiry(draft.batch.yxq);
    tbz->setText(draft.remark);
    for (const LineInput& in : layout_.inputs) {
        QWidget* w = input(in.name);
        const db::Value v = draft.extras.value(in.name);
        switch (in.type) {
        case LineInput::Type::Amount:
        case LineInput::Type::Qty: static_cast<NumberEdit*>(w)->setValue(v.toDouble()); break;
        case LineInput::Type::Text: static_cast<QLineEdit*>(w)->setText(v.toText()); break;
        case LineInput::Type::Choice: {
            auto* combo = static_cast<QComboBox*>(w);
            // Without the blocker, clearing and filling the list would call choiceTaken, which
            // reads the half-filled inputs and comes back to showDraft.
            const QSignalBlocker quiet(combo);
            combo->clear();
            for (const common::ComboItem& item : draft.choices.value(in.name))
                combo->addItem(item.text, item.code);
            // The entries are found by their code and not by their text. A code that is not in the
            // list gives -1 and leaves the box blank.
            combo->setCurrentIndex(combo->findData(v.toText()));
            break;
        }
        case LineInput::Type::Date:
            // Cuts off a time part: "2024-05-01 00:00:00" is read as 2024-05-01. A QDateEdit
            // ignores an invalid date, so an empty value leaves the date already shown.
            static_cast<QDateEdit*>(w)->setDate(QDate::fromString(v.toText().left(10), u"yyyy-MM-dd"));
            break;
        case LineInput::Type::Label: static_cast<QLabel*>(w)->setText(v.toText()); break;
        case LineInput::Type::NetPrice: break;   // showForm shows it
        }
    }
}

// Takes over only what the operator can type, so values that a rule or a batch put in the draft
// survive. A typed tax price or total is not read here; flushTypedFields has to bring it into the
// form.
void LineDialog::readInputs()
{
    // A quantity or price set into its input since it was last shown counts as typed.
    if (tsl->value() != shownQty_)
        form.qtyChanged(tsl->value());
    if (layout_.money != LineMoneyInputs::None && tdj->value() != shownPrice_)
        form.priceChanged(tdj->value());
    // With no units listed the draft keeps the unit it has.
    if (comDw->count() > 0)
        draft.unit = comDw->currentText();
    if (layout_.batchNo == InputUse::Typed)
        draft.batch.ph = tph->text();
    if (layout_.sterileNo == InputUse::Typed)
        draft.batch.mjph = tmjph->text();
    if (layout_.produced == InputUse::Typed)
        draft.batch.scrq = tdate1->text().trimmed();
    if (layout_.expiry == InputUse::Typed)
        draft.batch.yxq = expiryForWriting();
    if (layout_.remark == InputUse::Typed)
        draft.remark = tbz->text();
    for (const LineInput& in : layout_.inputs) {
        if (in.readOnly || in.type == LineInput::Type::Label || in.type == LineInput::Type::NetPrice)
            continue;
        QWidget* w = input(in.name);
        switch (in.type) {
        case LineInput::Type::Amount:
        case LineInput::Type::Qty: draft.extras[in.name] = static_cast<NumberEdit*>(w)->value(); break;
        case LineInput::Type::Text: draft.extras[in.name] = static_cast<QLineEdit*>(w)->text(); break;
        // Stores the code of the entry and not its text, matching the lookup in showDraft. With
        // nothing selected it is an empty string.
        case LineInput::Type::Choice: draft.extras[in.name] = static_cast<QComboBox*>(w)->currentData().toString(); break;
        case LineInput::Type::Date: draft.extras[in.name] = db::dateText(static_cast<QDateEdit*>(w)->date()); break;
        case LineInput::Type::Label:
        case LineInput::Type::NetPrice: break;
        }
    }
}

// The grid row is used as the dataset row. The rule gets the whole dataset and not a row number,
// so the dataset has to be moved to the clicked row first.
void LineDialog::takeBatch(int row)
{
    if (!batches_ || row < 0 || row >= batches_->recordCount())
        return;
    readInputs();
    batches_->moveTo(row);
    try {
        rules_.takeBatch(dm_, state_, draft, *batches_);
    } catch (const std::exception& e) {
        showError(e, this);
    }
    showDraft();
}

void LineDialog::choiceTaken(const QString& name)
{
    readInputs();
    try {
        // The rule is asked first, so it runs even in a dialog without a batch tab. When it
        // returns true the choice affects which batches apply: they are read again, and a new line
        // takes the first of them.
        if (rules_.takeChoice(dm_, state_, draft, name) && batches_) {
            const common::documents::Query rows = rules_.lineBatches(state_, draft);
            dm_.openQuery(*batches_, rows.first, rows.second);
            if (draft.isNew() && !batches_->isEmpty()) {
                batches_->first();
                rules_.takeBatch(dm_, state_, draft, *batches_);
            }
        }
    } catch (const std::exception& e) {
        showError(e, this);
    }
    showDraft();
}

void LineDialog::historyRowTaken(int row)
{
    takeRow(history_, row, &common::documents::DocumentRules::takeHistory);
}

void LineDialog::quoteRowTaken(int row)
{
    takeRow(quotes_, row, &common::documents::DocumentRules::takeQuote);
}

// A row of the history or quotation tab taken into the line: what was typed stays, the kind's
// rule fills in what the row brings.
void LineDialog::takeRow(db::Dataset* rows, int row, RowTake take)
{
    // Also covers a dialog without that tab, where rows is null.
    if (!rows || row < 0 || row >= rows->recordCount())
        return;
    readInputs();
    rows->moveTo(row);
    (rules_.*take)(dm_, state_, draft, *rows);
    showDraft();
}

// Returns true only when the line has been written and the dialog accepted. In the other cases it
// returns false, and the dialog stays open unless the check asked for it to be closed.
bool LineDialog::btnOKClick()
{
    // The keyboard shortcut reaches this method even while the button is disabled.
    if (!btnOK->isEnabled())
        return false;
    // The shortcut leaves the focus where it is, so a tax price or total still being typed has not
    // been taken yet. This must come before readInputs, which does not look at those two fields.
    flushTypedFields();
    readInputs();
    try {
        BoxQuestions ask(this);
        // Stay keeps the dialog open with its input, Close ends it as if cancelled, and Write goes
        // on to save.
        switch (rules_.checkLine(dm_, state_, draft, ask)) {
        case LineCheck::Stay: return false;
        case LineCheck::Close: reject(); return false;
        case LineCheck::Write: break;
        }
        const LineValues values = rules_.lineValues(dm_, state_, draft);
        // The check and the value rule may have changed the draft's amounts. Showing them before
        // the write means that the screen is up to date if the write fails and the dialog stays
        // open.
        showForm();
        written_ = writeLine(dm_, *draft.kind, draft.request.target, draft.doc, draft.lineId(), values);
    } catch (const std::exception& e) {
        showError(e, this);
        return false;
    }
    accept();
    return true;
}

// Describes the six inputs of a check record. Each name is the key under which showDraft and
// readInputs find the value in the draft's extras, and for the checker also the list of choices,
// so it must match what the rules use. Two to a row, they fill rows 7 to 9 of the inputs' grid. A
// textLength of 0 sets no limit.
QList<LineInput> checkRecordInputs(const QString& qualityCaption, const QString& checkerCaption, int textLength)
{
    using Type = LineInput::Type;
    const auto text = [textLength](const char* name, const QString& caption, const char* objectName) {
        return LineInput{.name = QLatin1String(name), .caption = caption, .type = Type::Text,
                         .objectName = QLatin1String(objectName), .maxLength = textLength};
    };
    return {{.name = QStringLiteral("delivered"), .caption = QStringLiteral("交货日期"), .type = Type::Date,
             .objectName = QStringLiteral("tjhrq")},
            text("quality", qualityCaption, "tzlzk"),
            text("report", QStringLiteral("出厂检验报告"), "tccbg"),
            text("conclusion", QStringLiteral("验收结论"), "tysjl"),
            {.name = QStringLiteral("checked"), .caption = QStringLiteral("验收日期"), .type = Type::Date,
             .objectName = QStringLiteral("tysrq")},
            {.name = QStringLiteral("checker"), .caption = checkerCaption, .type = Type::Choice,
             .objectName = QStringLiteral("comYsr")}};
}

// Starts from the default layout and switches off money, unit, goods details and the batch inputs,
// leaving room for the check record's own inputs. With money at None, readInputs also ignores the
// hidden price input.
LineDialogLayout checkLineLayout(const QString& qtyLabel, const QString& qualityCaption, const QString& checkerCaption,
                                 int textLength)
{
    LineDialogLayout l;
    l.qtyLabel = qtyLabel;
    l.money = LineMoneyInputs::None;
    l.unit = false;
    l.goodsDetails = false;
    l.batchNo = l.sterileNo = l.produced = l.expiry = InputUse::Hidden;
    l.inputs = checkRecordInputs(qualityCaption, checkerCaption, textLength);
    l.width = 720;
    l.height = 360;
    return l;
}

// Adds the batch page as the first tab and returns its grid. The model is owned by the grid but
// reads from batches, so that dataset has to outlive the grid.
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
    // Index 3 puts the received date after the stock quantity and before the batch number.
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
    // This title is only the default; LineDialog replaces it with the one from its layout.
    tabs.insertTab(0, tab, QStringLiteral("商品批次信息"));
    return grid;
}

}  // namespace ui
