/*
 * Shows stored quotations in two tabbed list pages, one per side, and lets the operator search,
 * re-price, delete, export and print them. A page gathers its boxes into a QuotationSearch, has
 * quotationQuery build the SQL and opens it in a dataset that belongs to the data module; after a
 * change the same dataset is requeried. The small dialogs write nothing themselves: they hand back
 * an optional value that the page acts on. The window enters the customer page when shown and the
 * supplier page when its tab is chosen, and on closing it releases the shared datasets.
 */
#include "sales/windows/quotation_window.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "sales/windows/party_box.h"
#include "sales/windows/quotation_adding.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sales {

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

ui::GridColumn column(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

ui::GridColumn price(const char* field, const char* caption, const common::RunState& state)
{
    ui::GridColumn c = column(field, caption);
    c.format = common::amountEditFormat(state.amountDecimals, state.currencySymbol);
    c.decimals = state.amountDecimals;
    return c;
}

// The field names have to match what the page's query delivers. Two of them are also used
// elsewhere: enter hides g_jj by name, and updateFooter writes under the party name, which is the
// first column on both sides.
QList<ui::GridColumn> pageColumns(QuoteSide side, const common::RunState& s)
{
    if (side == QuoteSide::Customer)
        return {column("kh_name", "客户名称"),   column("g_sn", "商品编号"),    column("g_name", "商品名称"),
                column("dw_name", "单位"),       column("gg_name", "规格型号"), column("color_name", "注册证号"),
                column("kb_bjrq", "报价日期"),   price("kb_bj", "我方报价", s), price("g_jj", "预设进价", s),
                price("g_sj", "预设售价", s),    column("u_name", "报价人"),    column("kb_note", "备注")};
    return {column("ghs_name", "供货商名称"), column("g_sn", "商品编号"),    column("g_name", "商品名称"),
            column("gb_bjrq", "报价日期"),    price("gb_bj", "供货商报价", s), price("g_jj", "预设进价", s),
            price("g_sj", "预设售价", s),     column("dw_name", "单位"),     column("gg_name", "规格型号"),
            column("color_name", "注册证号"), column("gb_note", "备注")};
}

}  // namespace

// A null u_jy counts as 0 and so passes the filter, while a null name counts as empty and is left
// out.
void fillQuoters(QComboBox* combo, db::TF_DataModule& dm, const QString& extra)
{
    ui::fillCodeComboWhereFirst(combo, dm, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                                QStringLiteral("id"),
                                QStringLiteral("where ifnull(u_jy,0)=0 and ifnull(u_name,'')<>''"), extra);
    // An empty combo gets -1, so callers must check the index before asking for a code.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// ---- the price dialog --------------------------------------------------------------------

TF_Bjgl_Modi::TF_Bjgl_Modi(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                           std::optional<double> start, const QString& priceLabel, QWidget* parent)
    : QDialog(parent),
      lSn(new QLabel(this)),
      lName(new QLabel(this)),
      lJj(new QLabel(this)),
      lSj(new QLabel(this)),
      lPrice(new QLabel(priceLabel, this)),
      tdj(new ui::NumberEdit(this))
{
    // The object name tells the two uses apart: re-pricing with a start price, or a new pick
    // without one.
    setObjectName(start ? QStringLiteral("TF_Bjgl_Modi") : QStringLiteral("TF_Bjgl_Sele"));
    setWindowTitle(QStringLiteral("报价商品信息"));
    tdj->setObjectName(QStringLiteral("tdj"));
    tdj->setMaxLength(common::editMaxLength(state.amountDecimals));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("商品编号："), lSn);
    fields->addRow(QStringLiteral("商品名称："), lName);
    fields->addRow(QStringLiteral("预设进价："), lJj);
    fields->addRow(QStringLiteral("预设售价："), lSj);
    // The preset purchase price is a cost price: shown only to who may see those.
    fields->setRowVisible(lJj, state.canSeeCostPrice);
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(tdj, 1);
    priceRow->addWidget(new QLabel(QStringLiteral("元"), this));
    fields->addRow(lPrice, priceRow);
    QPushButton* ok = ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::mainExitRow(this, ok, exit, [this] { btnOKClick(); }));
    ui::applyFormFont(this, state.formFontSize);

    // Stays 0 when the goods is not found or the read fails. It matters only without a start
    // price: with a preset of 12.5, no start gives 12.5, but a start of 0 is a given price and
    // stays 0.
    double presetSale = 0;
    // The error is shown here and goes no further, so the dialog still opens, with its goods
    // labels empty if the row could not be read.
    try {
        db::Statement row(dm.ADOConn, QStringLiteral("select g_sn, g_name, g_jj, g_sj from jxc_goods where g_sn=? limit 1"));
        row.bind({goods});
        if (row.step()) {
            const QString amount = common::amountEditFormat(state.amountDecimals, state.currencySymbol);
            lSn->setText(row.value(0).toText());
            lName->setText(row.value(1).toText());
            lJj->setText(common::formatNumber(row.value(2).toDouble(), amount));
            lSj->setText(common::formatNumber(row.value(3).toDouble(), amount));
            presetSale = row.value(3).toDouble();
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // The price as stored, with its decimals; the format only shows it.
    tdj->setValue(start.value_or(presetSale));
    tdj->setDisplayFormat(common::amountEditFormat(state.amountDecimals, state.currencySymbol));
    tdj->setFocus();
}

// The only place that sets price_. Callers ignore what exec returns and look at price() instead,
// so leaving by any other way must not touch it.
void TF_Bjgl_Modi::btnOKClick()
{
    price_ = tdj->value();
    accept();
}

// ---- the advanced search -----------------------------------------------------------------

TF_Bjgl_Cx::TF_Bjgl_Cx(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent), comUser(new QComboBox(this)), tgoods(new ui::SearchEdit(this))
{
    setObjectName(QStringLiteral("TF_Bjgl_Cx"));
    setWindowTitle(QStringLiteral("我方报价高级查询"));
    ui::PartyPanelShape shape = customerBoxShape({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn")});
    // Cuts the five columns of customerBoxShape to the first two. The panel lies over this dialog,
    // so at its starting width it gets min(640, 520) = 520 pixels.
    shape.columns.resize(2);
    customer = new PartyBox(dm, state, shape, this, {}, this);
    customer->edit->setObjectName(QStringLiteral("tkhname"));
    comUser->setObjectName(QStringLiteral("comUser"));
    tgoods->setObjectName(QStringLiteral("tgoods"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("客户名称："), customer);
    fields->addRow(QStringLiteral("报  价  人："), comUser);
    fields->addRow(QStringLiteral("商品信息："), tgoods);
    QPushButton* ok = ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    connect(ok, &QPushButton::clicked, this, &TF_Bjgl_Cx::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(ui::dialogButtonRow({ok, exit}));
    resize(520, 360);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        // The panel is asked first: while it shows, F5 takes its row and Esc hides it. In the
        // other order the same keys would confirm or leave the dialog under an open panel.
        return customer->panelKey(key) || ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
    });
    ui::applyFormFont(this, state.formFontSize);
    // If the lists cannot be read the dialog still opens, and a typed customer name can be
    // searched for.
    try {
        fillQuoters(comUser, dm, text(kAllQuoters));
        customer->reload();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    customer->edit->setFocus();
}

// Passes on the customer's text, not a code, because the page's search works with the text of its
// party box.
void TF_Bjgl_Cx::btnOKClick()
{
    AdvancedQuoteSearch s;
    s.customerText = common::trimBlanks(customer->text());
    // Item 0 is the entry for all quoters, so only an index above 0 names a staff member; 0 and -1
    // both leave staffCode empty.
    if (comUser->currentIndex() > 0)
        s.staffCode = ui::getComboCode(comUser, comUser->currentIndex());
    s.goods = common::trimBlanks(tgoods->text());
    result_ = s;
    accept();
}

// ---- a page --------------------------------------------------------------------------------

QuotationPage::QuotationPage(db::TF_DataModule& dm, common::RunState& state, QuoteSide side, QWidget* parent)
    : ui::ListPage(parent),
      tgoods(new ui::SearchEdit(this)),
      menu(new QMenu(this)),
      dm_(dm),
      state_(state),
      side_(side),
      rows_(dm.query(side == QuoteSide::Customer ? u"Q_Khbj2" : u"Q_Ghsbj2"))
{
    const bool customer = side == QuoteSide::Customer;
    setObjectName(customer ? QStringLiteral("cxTab1") : QStringLiteral("cxTab2"));
    // Default output, a preview. btnPrintClick calls this for each print, so another function put
    // here changes where prints go.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    // Names are plain Latin letters, but captions are Chinese in narrow literals and must be read
    // as UTF-8.
    const auto add = [this](const char* name, const char* caption, void (QuotationPage::*slot)()) {
        connect(addButton(QString::fromLatin1(name), QString::fromUtf8(caption)), &QPushButton::clicked, this, slot);
    };
    add("btnAdd", "增加报价", &QuotationPage::btnAddClick);
    add("btnModi", "修改", &QuotationPage::btnModiClick);
    add("btnDel", "删除单据", &QuotationPage::btnDelClick);
    if (customer)
        add("btnCx", "高级查询", &QuotationPage::btnAdvancedClick);
    add("btnExport", "导出", &QuotationPage::btnExportClick);
    add("btnPrint", "打印", &QuotationPage::btnPrintClick);
    // Closing the window instead of the page makes QDialog call reject, which leads to
    // TF_Bjgl::done and its cleanup.
    connect(addButton(QStringLiteral("btnExit"), QStringLiteral("退出")), &QPushButton::clicked, this,
            [this] { window()->close(); });

    // The page is the overlay, so the panel can cover the grid. The all-text given here is what
    // makes the tick box appear in the panel.
    party = customer ? new PartyBox(dm, state,
                                    customerBoxShape({QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
                                                      QStringLiteral("kh_sn")}),
                                    this, text(kAllCustomers), this)
                     : new PartyBox(dm, state, ui::supplierPanelShape(), this, text(kAllSuppliers), this);
    party->edit->setObjectName(customer ? QStringLiteral("tkhname") : QStringLiteral("tghsname"));
    party->setMinimumWidth(200);
    tgoods->setObjectName(QStringLiteral("tgoods"));
    ui::refuseSpecialCharacters(party->edit);
    ui::refuseSpecialCharacters(tgoods);
    QHBoxLayout* row = searchRow();
    // The date range is already in this row. It is taken out before being put back at position 1,
    // so that the order becomes date label, dates, party label, party, followed by the rest of the
    // row.
    row->removeWidget(dateRange());
    dateRange()->show();
    row->insertWidget(0, new QLabel(QStringLiteral("报价日期："), this));
    row->insertWidget(1, dateRange());
    row->insertWidget(2, new QLabel(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), this));
    row->insertWidget(3, party);
    searchLabel()->setText(QStringLiteral("商品信息："));
    // replaceWidget only swaps the layout entry; the base page's own edit remains a child of the
    // page and would still show if it were not hidden.
    searchEdit()->hide();
    row->replaceWidget(searchEdit(), tgoods);
    searchButton()->setObjectName(QStringLiteral("btnSearch"));
    searchButton()->setText(QStringLiteral("查询(F2)"));
    grid()->setDataset(rows_, pageColumns(side, state));

    menu->addAction(QStringLiteral("增加报价(&X)"), this, &QuotationPage::btnAddClick);
    menu->addAction(QStringLiteral("修改报价(&Y)"), this, &QuotationPage::btnModiClick);
    menu->addAction(QStringLiteral("删除报价(&Z)"), this, &QuotationPage::btnDelClick);
    connect(grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& at) { menu->popup(at); });
    connect(grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    connect(searchButton(), &QPushButton::clicked, this, &QuotationPage::search);
    connect(dateRange(), &ui::DateRangeBar::rangeChosen, this, &QuotationPage::search);
    // PartyBox writes the name into its edit before it emits, so search already reads the new
    // text.
    connect(party, &PartyBox::taken, this, [this] { search(); });
    connect(party, &PartyBox::allChosen, this, &QuotationPage::search);
    // The count follows the dataset's reset signal, so neither search nor the edit and delete
    // steps update the footer themselves.
    connect(&rows_, &db::Dataset::reset, this, &QuotationPage::updateFooter);
}

// Puts the page into its starting state. The boxes and both pending values are emptied before the
// search, so nothing from an earlier visit narrows it. A party list that cannot be read is
// reported, and the search still runs.
void QuotationPage::enter()
{
    // Set on each entry rather than at construction, so the column follows the operator's present
    // right to see cost prices.
    grid()->setColumnVisible(u"g_jj", state_.canSeeCostPrice);
    dateRange()->openOn(dm_.clock().today());
    party->clear();
    tgoods->clear();
    pendingStaff_.clear();
    pendingGoods_.clear();
    try {
        party->reload();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    search();
}

// Builds the query from the boxes, with the pending values of the advanced search laid over them.
void QuotationPage::search()
{
    QuotationSearch s;
    s.from = db::dateText(dateRange()->from());
    s.to = db::dateText(dateRange()->to());
    // With "pen" in the box and "ink" pending, this search looks for "ink" and the next one for
    // "pen" again. An empty pending value leaves the box in force.
    s.goods = pendingGoods_.isEmpty() ? tgoods->text() : pendingGoods_;
    s.party = party->text();
    s.staff = pendingStaff_;
    // Cleared before the query runs, so a query that fails uses them up too.
    pendingGoods_.clear();
    pendingStaff_.clear();
    try {
        const auto [sql, params] = quotationQuery(side_, s);
        dm_.openQuery(rows_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void QuotationPage::updateFooter()
{
    // A dataset that is not open counts as 0 rows instead of being asked for its count.
    grid()->setFooterText(side_ == QuoteSide::Customer ? u"kh_name" : u"ghs_name",
                          QStringLiteral("品种合计：") + QString::number(rows_.active() ? rows_.recordCount() : 0));
}

// Guards the actions that work on the current row. The open test comes first, so the row tests are
// made only on an open dataset.
bool QuotationPage::hasRow() const
{
    return rows_.active() && !rows_.isEmpty() && rows_.recNo() >= 0;
}

void QuotationPage::btnAddClick()
{
    try {
        runQuotationAdding(dm_, state_, side_, this);
        // Runs even when the operator added nothing, since the adding dialog does not report back.
        rows_.requery();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Re-prices the current row: the dialog starts at the stored price of this side, and without OK
// nothing is written. The requery afterwards brings the new price into the grid.
void QuotationPage::btnModiClick()
{
    if (!hasRow())
        return;
    const QuoteStorage& q = quoteStorage(side_);
    // Read before the dialog opens, so the price goes to the quotation that was picked, whatever
    // the current row is by then.
    const std::int64_t id = rows_.fieldByName(u"id").asInteger();
    TF_Bjgl_Modi dialog(dm_, state_, rows_.fieldByName(u"g_sn").asString(),
                        rows_.fieldByName(QString::fromLatin1(q.price)).asFloat(),
                        text(side_ == QuoteSide::Customer ? kOurPriceLabel : kSupplierPriceLabel), this);
    dialog.exec();
    if (!dialog.price())
        return;
    try {
        setQuotationPrice(dm_, side_, id, *dialog.price());
        rows_.requery();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// The id is fixed before the question is asked, so the answer applies to the row the operator saw
// when asking for the deletion.
void QuotationPage::btnDelClick()
{
    if (!hasRow())
        return;
    const std::int64_t id = rows_.fieldByName(u"id").asInteger();
    if (!ui::confirm(text(side_ == QuoteSide::Customer ? kDeleteCustomerQuotation : kDeleteSupplierQuotation), this))
        return;
    try {
        deleteQuotation(dm_, side_, id);
        rows_.requery();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void QuotationPage::btnAdvancedClick()
{
    TF_Bjgl_Cx dialog(dm_, state_, this);
    dialog.exec();
    if (!dialog.result())
        return;
    // Drops a party chosen earlier, code included, before the new text goes in. setText does not
    // count as typing, so the panel stays closed.
    party->clear();
    party->edit->setText(dialog.result()->customerText);
    // Must be set before search, which reads and clears them. The customer's text stays in the box
    // and so also holds for later searches, unlike these two.
    pendingStaff_ = dialog.result()->staffCode;
    pendingGoods_ = dialog.result()->goods;
    search();
}

void QuotationPage::btnExportClick()
{
    ui::exportGrid(*grid(), this);
}

void QuotationPage::btnPrintClick()
{
    try {
        // The output is owned here and lives until printing is over. Failure arrives in two ways:
        // a result that is not ok carries a message for a notice, and an exception is shown as an
        // error.
        const std::unique_ptr<report::ReportOutput> out = printOutput(this);
        const common::PrintResult r = printQuotations(dm_, side_, rows_, party->text(), db::dateText(dateRange()->from()),
                                                      db::dateText(dateRange()->to()), *out);
        if (!r.ok())
            ui::notice(r.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// The panel comes first, so Esc closes an open panel before the window sees the key. F2 counts
// only without modifiers; an unused key returns false and goes back to the window.
bool QuotationPage::pageKey(const QKeyEvent& key)
{
    if (party->panelKey(key))
        return true;
    if (key.key() == Qt::Key_F2 && key.modifiers() == Qt::NoModifier) {
        search();
        return true;
    }
    return false;
}

// ---- the window ----------------------------------------------------------------------------

TF_Bjgl::TF_Bjgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      customers(new QuotationPage(dm, state, QuoteSide::Customer, pages)),
      suppliers(new QuotationPage(dm, state, QuoteSide::Supplier, pages)),
      state_(state),
      dm_(dm)
{
    setObjectName(QStringLiteral("TF_Bjgl"));
    setWindowTitle(text(kQuotationCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    pages->addTab(customers, QStringLiteral("我方报价"));
    pages->addTab(suppliers, QStringLiteral("供货商报价"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1200, 640);
    // Only the supplier page is entered from here; FormActivate enters the customer page. Going
    // back to the first tab therefore keeps its search and rows as they were.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            suppliers->enter();
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        // The cast holds because both tabs are QuotationPages; a tab of another kind would need a
        // check here.
        auto* page = static_cast<QuotationPage*>(pages->currentWidget());
        if (page->pageKey(key))
            return true;
        // Reached only when the page did not use the key, so with a panel open the first Esc hides
        // it and the second closes the window.
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

void TF_Bjgl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Skipping them keeps the operator's tab and search.
    if (!event->spontaneous())
        FormActivate();
}

void TF_Bjgl::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    {
        // Keeps currentChanged silent while the first tab is put back; the page is entered
        // explicitly below.
        const QSignalBlocker quiet(pages);
        pages->setCurrentIndex(0);
    }
    // Done after the first tab is made current, so the tab that may be hidden here is not the one
    // on show.
    pages->setTabVisible(1, state_.canSeeCostPrice);
    customers->enter();
}

// QDialog ends here for accept, reject and close alike, which makes it the one place for the
// cleanup.
void TF_Bjgl::done(int result)
{
    // The party lists are the data module's; the search typed here ends with the window.
    for (const char16_t* name : {u"Q_Khbj2", u"Q_Ghsbj2", u"Q_Khxx", u"Q_Ghsxx"}) {
        db::Dataset& rows = dm_.query(name);
        // These datasets outlive the window, so a filter left on one would still be there for its
        // next user.
        rows.setFilter({});
        rows.close();
    }
    QDialog::done(result);
}

}  // namespace sales
