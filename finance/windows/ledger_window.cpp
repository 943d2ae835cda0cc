/*
 * Shows what customers owe or what is owed to suppliers, as documents, per-party totals or goods
 * lines, in one window whose captions, queries and templates follow a LedgerSide. The radio
 * buttons hold the current view, and the three views share one set of filters. Filter changes,
 * view switches and a taken party end in btnSearch1Click, which snapshots the filters through
 * search(), opens the query of the current view and then refreshes that grid's footer. Settling
 * and recomputing run in separate dialogs, and the list is reloaded only when they report a
 * result. FormActivate resets the filters and runs the first search, so it has to run before the
 * window is used.
 */
#include "finance/windows/ledger_window.h"

#include "common/rights.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/windows/list_parts.h"
#include "finance/windows/party_shape.h"
#include "finance/windows/settle_dialog.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/grid_layout.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace finance {

namespace {

using namespace list_parts;

// Any kind other than "kh" counts as the supplier side, so a side descriptor with a mistyped kind
// would silently get supplier captions and fields.
bool customerSide(const LedgerSide& side)
{
    return side.kind == u"kh";
}

// Same as money(), but a value other than zero is drawn in red. Used for the closing balance, so
// that parties with an open balance stand out.
ui::GridColumn red(const char* field, const QString& caption)
{
    ui::GridColumn c = col(field, u"", true);
    c.caption = caption;
    c.nonZeroColor = Qt::red;
    return c;
}

// col() gets an empty caption and the real one is set afterwards, because the side-dependent
// captions are QStrings put together at run time.
ui::GridColumn money(const char* field, const QString& caption)
{
    ui::GridColumn c = col(field, u"", true);
    c.caption = caption;
    return c;
}

// Hidden columns stay in the grid's column list without being shown at first, as with id, dsort
// and the contact fields.
ui::GridColumn text(const char* field, const QString& caption, bool hidden = false)
{
    ui::GridColumn c = col(field, u"", false, hidden);
    c.caption = caption;
    return c;
}

// 期初应收, 本期应收, 本期已收, 期末应收 (应付, 已付).
struct Captions {
    // captionsOf fills this by position, so reordering these members without reordering its return
    // list would swap captions without a compile error.
    QString opening, period, paid, closing, due, name, code;
};

// Puts the captions together from the word for the debt. For customers that word is 应收, giving
// 期初应收, 本期应收, 期末应收 and 应收金额; for suppliers it is 应付, giving 期初应付 and so on. The paid caption is
// chosen whole, since its verb changes too (已收 or 已付).
Captions captionsOf(const LedgerSide& side)
{
    const bool c = customerSide(side);
    const QString owe = c ? QStringLiteral("应收") : QStringLiteral("应付");
    return {QStringLiteral("期初") + owe, QStringLiteral("本期") + owe,
            c ? QStringLiteral("本期已收") : QStringLiteral("本期已付"), QStringLiteral("期末") + owe,
            owe + QStringLiteral("金额"), c ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"),
            c ? QStringLiteral("客户编号") : QStringLiteral("供货商编号")};
}

// Only the customer side gets phone and address columns, both hidden at first. For suppliers the
// list is empty, so appending it to a grid's columns changes nothing.
QList<ui::GridColumn> contactColumns(const LedgerSide& side)
{
    if (!customerSide(side))
        return {};
    return {text("kh_tele", QStringLiteral("联系电话"), true), text("kh_address", QStringLiteral("联系地址"), true)};
}

}  // namespace

// Both sides ask the data module for the same three query names; what differs per side is the SQL
// opened on them later. btnSettle stays null until buildButtons creates it, so nothing may touch
// it before that call.
LedgerWindow::LedgerWindow(db::TF_DataModule& dm, common::RunState& state, const LedgerSide& side, QWidget* parent)
    : QDialog(parent),
      page(new ui::ListPage(this)),
      summaryGrid(new ui::DataGrid(this)),
      detailGrid(new ui::DataGrid(this)),
      partyPanel(new ui::PartyPanel(dm, state, partyPanelShape(customerSide(side)), this)),
      partyEdit(new QLineEdit(this)),
      comUser(new QComboBox(this)),
      chkAll(new QCheckBox(side.allParties, this)),
      chkZero(new QCheckBox(customerSide(side) ? QStringLiteral("期末应收为零的客户不显示")
                                               : QStringLiteral("期末应付为零的供货商不显示"),
                            this)),
      rDjb(new QRadioButton(QStringLiteral("单据表"), this)),
      rHzb(new QRadioButton(QStringLiteral("汇总表"), this)),
      rMxb(new QRadioButton(QStringLiteral("明细表"), this)),
      btnSettle(nullptr),
      dm_(dm),
      state_(state),
      side_(side),
      documents_(dm.query(u"Q_Ysk")),
      summary_(dm.query(u"Q_Yskhz")),
      detail_(dm.query(u"Q_Jhsp2"))
{
    const bool customer = customerSide(side);
    setObjectName(customer ? QStringLiteral("TF_Yskgl") : QStringLiteral("TF_Yfkgl"));
    setWindowTitle(customer ? QStringLiteral("应收款管理") : QStringLiteral("应付款管理"));
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    // The lambda reads runDialog when it is called, not now, so replacing the window's runDialog
    // later also changes how the settle dialog is run.
    settleDocument = [this, customer](const QString& number) {
        return customer ? TF_Yskgl_Sk(dm_, state_, number, this, runDialog)
                        : TF_Yfkgl_Fk(dm_, state_, number, this, runDialog);
    };
    // The buttons come first because the context menu handler below dereferences btnSettle.
    buildButtons();
    buildFilters();

    const Captions c = captionsOf(side);
    // The party code is k_ghskh on both sides, but the name field differs, and it has to match the
    // column that the side's queries return.
    const char* name = customer ? "kh_name" : "ghs_name";
    // btn_ChaKanClick and btn_FukuanClick read gl_djh, k_sfje and k_yfje from this dataset by
    // field name, so the document query must keep delivering them.
    page->grid()->setDataset(documents_,
                             QList<ui::GridColumn>{text("k_ghskh", c.code), text(name, c.name),
                                                   text("gl_djh", QStringLiteral("单据号")),
                                                   text("k_rq", QStringLiteral("开单日期")),
                                                   text("k_fkfs", customer ? QStringLiteral("收款方式")
                                                                           : QStringLiteral("付款方式")),
                                                   text("k_djtxt", QStringLiteral("单据类型")), money("k_qcje", c.opening),
                                                   money("k_yfje", c.period), money("k_sfje", c.paid),
                                                   red("k_ljje", c.closing), text("u_name", QStringLiteral("经办人")),
                                                   text("k_note", QStringLiteral("备注")),
                                                   text("id", QStringLiteral("id"), true),
                                                   text("dsort", QStringLiteral("dsort"), true)}
                                 + contactColumns(side));
    summaryGrid->setDataset(summary_, QList<ui::GridColumn>{text("k_ghskh", c.code), text(name, c.name),
                                                            money("qcje", c.opening), money("yfje", c.period),
                                                            money("sfje", c.paid), red("wfje", c.closing)}
                                          + contactColumns(side));
    // The tax columns and gl_dzl are added here for both sides and settings; FormActivate then
    // shows or hides them by field name, so a renamed field must be changed there too.
    detailGrid->setDataset(
        detail_, QList<ui::GridColumn>{text("k_ghskh", c.code), text(name, c.name), text("k_rq", QStringLiteral("开单日期")),
                                       text("gl_djh", QStringLiteral("单据号")), text("djlx", QStringLiteral("单据类型")),
                                       text("g_sn", QStringLiteral("商品编号")), text("g_name", QStringLiteral("商品名称")),
                                       text("gg_name", QStringLiteral("规格型号")), text("color_name", QStringLiteral("颜色")),
                                       text("dw_name", QStringLiteral("单位")), money("gl_dj", QStringLiteral("单价")),
                                       money("gl_dzl", QStringLiteral("打折率")), money("gl_sl", QStringLiteral("数量")),
                                       money("gl_je", QStringLiteral("金额")), money("gl_tax", QStringLiteral("税率")),
                                       money("gl_taxdj", QStringLiteral("含税单价")), money("gl_taxje", QStringLiteral("税额")),
                                       money("gl_zje", c.due), text("u_name", QStringLiteral("经办人")),
                                       text("a_name", QStringLiteral("操作员"))});
    // The summary and detail grids go below the documents grid in the page's own layout. Since
    // showView leaves one of the three visible, that one takes the whole area. The cast yields
    // null if the page's layout is not a QVBoxLayout, and the grids are then left out of any
    // layout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout())) {
        layout->addWidget(summaryGrid, 1);
        layout->addWidget(detailGrid, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    resize(1100, 640);

    // Here the panel serves only for picking a party, so its add and modify buttons and its comSx
    // combo are hidden. It is in no layout and has fixed geometry, so it floats over the list and
    // stays hidden until the party filter calls for it.
    partyPanel->btnAdd->hide();
    partyPanel->btnModi->hide();
    partyPanel->comSx->hide();
    partyPanel->setGeometry(10, 80, 640, 300);
    partyPanel->hide();

    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btn_ChaKanClick(); });
    auto* menu = new QMenu(this);
    QAction* settle = menu->addAction(customer ? QStringLiteral("单据收款(&Z)") : QStringLiteral("单据付款(&Z)"), this,
                                      &LedgerWindow::btn_FukuanClick);
    // Only the documents grid is bound to a stored layout; the summary and detail grids keep the
    // columns given above.
    layout_ = new ui::GridLayoutBinding(dm_, state_, side_.listLayout, *page->grid(), showLayoutHint, this);
    layout_->addTo(menu);
    // Over an empty list only the layout item is usable.
    connect(page->grid(), &ui::DataGrid::contextMenuRequested, this, [this, menu, settle](const QPoint& at) {
        // A filled dataset can still lack a current row, so recNo is checked as well before the
        // number is read.
        const bool row = !documents_.isEmpty() && documents_.recNo() >= 0;
        const QString number = row ? documents_.text(documents_.recNo(), documents_.fieldIndex(u"gl_djh")) : QString();
        // Settling needs a current row, a settle button that FormActivate left visible, and a
        // number with one of this side's two document prefixes. isVisibleTo asks whether the
        // button itself was hidden, regardless of whether the window is on screen.
        settle->setEnabled(row && btnSettle->isVisibleTo(this)
                           && (number.startsWith(side_.docOutPrefix) || number.startsWith(side_.docBackPrefix)));
        menu->popup(at);
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// Fills the page's button row. The settle button is the only one kept in a member, because
// FormActivate shows or hides it by the side's setting.
void LedgerWindow::buildButtons()
{
    const bool customer = customerSide(side_);
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(page, name, caption, slot); };
    add("btn_ChaKan", u"查看单据", [this] { btn_ChaKanClick(); });
    btnSettle = add("btn_Fukuan", customer ? u"销售收款" : u"采购付款", [this] { btn_FukuanClick(); });
    add("btn_Cxjs", u"重新计算", [this] { btn_CxjsClick(); });
    add("btn_Export", u"导出", [this] { btn_ExportClick(); });
    add("btn_Prin", u"打印", [this] { btn_PrinClick(); });
    add("btn_Exit", u"退出", [this] { reject(); });
    page->buttonRow()->addWidget(new QLabel(QStringLiteral("经办人："), this));
    page->buttonRow()->addWidget(comUser);
    page->buttonRow()->addWidget(chkAll);
    page->buttonRow()->addWidget(chkZero);
    page->buttonRow()->addWidget(new QLabel(customer ? QStringLiteral("说明：期末应收为负数表示该客户在我方存有货品的预付款。")
                                                     : QStringLiteral("说明：期末应付为负数表示我方在该供货商那里有预存款。"),
                                            this));
    // Connected to clicked, not toggled: showView unchecks both boxes in code, which emits no
    // clicked, so a view switch runs one search and not up to three.
    connect(chkAll, &QCheckBox::clicked, this, &LedgerWindow::btnSearch1Click);
    connect(chkZero, &QCheckBox::clicked, this, &LedgerWindow::btnSearch1Click);
}

// Puts the party filter in front of the page's own search controls and the view buttons behind
// them, then connects them. Typing narrows the party panel but does not search; the search waits
// for a taken party, Enter in the key field, the search button or a date range choice.
void LedgerWindow::buildFilters()
{
    const bool customer = customerSide(side_);
    page->dateRange()->show();
    page->dateRange()->fromEdit()->setObjectName(QStringLiteral("tdate11"));
    page->dateRange()->toEdit()->setObjectName(QStringLiteral("tdate12"));
    connect(page->dateRange(), &ui::DateRangeBar::rangeChosen, this, &LedgerWindow::btnSearch1Click);
    QHBoxLayout* row = page->searchRow();
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    // In a QDialog, Enter in a line edit presses an auto-default button. With this off, Enter in
    // the search field cannot also open the party panel.
    pick->setAutoDefault(false);
    pick->setFixedWidth(28);
    partyEdit->setObjectName(customer ? QStringLiteral("tKhName1") : QStringLiteral("tkey"));
    ui::refuseSpecialCharacters(partyEdit);
    row->insertWidget(0, new QLabel(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), this));
    row->insertWidget(1, partyEdit, 1);
    row->insertWidget(2, pick);
    page->searchLabel()->setText(QStringLiteral("单据号/备注："));
    page->searchEdit()->setObjectName(customer ? QStringLiteral("tkey") : QStringLiteral("tkey2"));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    page->searchButton()->setAutoDefault(false);
    row->addWidget(rDjb);
    row->addWidget(rHzb);
    row->addWidget(rMxb);
    connect(page->searchButton(), &QPushButton::clicked, this, &LedgerWindow::btnSearch1Click);
    connect(page->searchEdit(), &QLineEdit::returnPressed, this, &LedgerWindow::btnSearch1Click);
    // textEdited fires only for the user's typing, so the setText in partyTaken and the clear in
    // FormActivate do not open the panel again.
    connect(partyEdit, &QLineEdit::textEdited, this, [this](const QString& t) { partyPanel->showFiltered(t.trimmed()); });
    // An empty filter opens the panel without narrowing it by what stands in the party field.
    connect(pick, &QPushButton::clicked, this, [this] { partyPanel->showFiltered({}); });
    connect(partyPanel, &ui::PartyPanel::taken, this, &LedgerWindow::partyTaken);
    connect(rDjb, &QRadioButton::clicked, this, [this] { showView(View::Documents); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { showView(View::Summary); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { showView(View::Detail); });
}

void LedgerWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Resetting on those would throw away the user's filters and view.
    if (!event->spontaneous())
        FormActivate();
}

// Brings the window to its starting state: no party, all staff, the date range opened on today,
// the documents view. showView comes last because it searches at once and would otherwise read the
// old filters.
void LedgerWindow::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    pickedCode_.clear();
    pickedName_.clear();
    partyPanel->hide();
    ui::fillStaffCombo(comUser, dm_, state_, {}, QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(0);
    const QDate today = dm_.clock().today();
    page->dateRange()->openOn(today);
    partyEdit->clear();
    page->searchEdit()->clear();
    partyPanel->reload();
    btnSettle->setVisible(customerSide(side_) ? state_.docCollectionEnabled : state_.docPaymentEnabled);
    // Purchase tax figures also need the right to see cost prices. With taxEnabled true and
    // canSeeCostPrice false, the receivable side shows the four columns below and the payable side
    // hides them.
    const bool tax = customerSide(side_) ? state_.taxEnabled
                                         : state_.taxEnabled && state_.canSeeCostPrice;
    for (const char16_t* f : {u"gl_tax", u"gl_taxdj", u"gl_je", u"gl_taxje"})
        detailGrid->setColumnVisible(f, tax);
    detailGrid->setColumnVisible(u"gl_dzl", state_.discountEnabled);
    layout_->restore();
    rDjb->setChecked(true);
    showView(View::Documents);
}

// The radio buttons are the only record of the view. If neither the summary nor the detail button
// is checked, the answer is Documents.
LedgerWindow::View LedgerWindow::view() const
{
    return rHzb->isChecked() ? View::Summary : rMxb->isChecked() ? View::Detail : View::Documents;
}

// Switches grid and filters together and then searches, so the grid shown is filled for the
// current filters. The all-parties box applies to the summary only, and the hide-zero box to the
// documents and the summary.
void LedgerWindow::showView(View v)
{
    rDjb->setChecked(v == View::Documents);
    rHzb->setChecked(v == View::Summary);
    rMxb->setChecked(v == View::Detail);
    page->grid()->setVisible(v == View::Documents);
    summaryGrid->setVisible(v == View::Summary);
    detailGrid->setVisible(v == View::Detail);
    chkAll->setVisible(v == View::Summary);
    chkZero->setVisible(v != View::Detail);
    // Both boxes start unchecked after each switch, so a choice made in one view does not carry
    // over to the next.
    chkAll->setChecked(false);
    chkZero->setChecked(false);
    btnSearch1Click();
}

// Takes a snapshot of the filters for the three queries; btn_CxjsClick uses it too, to resolve the
// party the same way.
LedgerSearch LedgerWindow::search() const
{
    LedgerSearch s;
    s.from = page->dateRange()->from();
    s.to = page->dateRange()->to();
    // An empty combo has index -1; the staff filter then keeps its default value.
    if (comUser->currentIndex() >= 0) {
        s.staff = ui::getComboCode(comUser, comUser->currentIndex());
        s.staffName = comUser->currentText();
    }
    // The picked code and name go in along with the present text, because typing after a pick does
    // not clear the picked pair and the two may no longer agree.
    s.party = partyFilterCode(dm_, side_, pickedCode_, pickedName_, partyEdit->text());
    s.key = page->searchEdit()->text();
    // A box counts only in a view that offers it. isVisibleTo is used since isVisible would be
    // false for the boxes whenever the window itself is not on screen.
    s.hideZero = chkZero->isVisibleTo(this) && chkZero->isChecked();
    s.allParties = chkAll->isVisibleTo(this) && chkAll->isChecked();
    return s;
}

// Opens only the dataset of the current view; the other two keep their earlier rows until their
// view is chosen, which searches again. A failed query is shown as an error, and the footer is
// still refreshed afterwards.
void LedgerWindow::btnSearch1Click()
{
    const LedgerSearch s = search();
    try {
        switch (view()) {
        case View::Documents: {
            const auto [sql, params] = ledgerDocumentQuery(side_, state_, s);
            dm_.openQuery(documents_, sql, params);
            break;
        }
        case View::Summary: {
            const auto [sql, params] = ledgerSummaryQuery(side_, state_, s);
            dm_.openQuery(summary_, sql, params);
            break;
        }
        case View::Detail: {
            const auto [sql, params] = ledgerDetailQuery(side_, state_, s);
            dm_.openQuery(detail_, sql, params);
            break;
        }
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footers();
}

// Hands footer() the fields to total for the visible grid; its cases must match those of
// btnSearch1Click. The closing balance is among them only in the summary (wfje): the documents
// view leaves out k_ljje.
void LedgerWindow::footers()
{
    switch (view()) {
    case View::Documents:
        footer(page->grid(), documents_, {QStringLiteral("k_sfje"), QStringLiteral("k_yfje"), QStringLiteral("k_qcje")},
               u"k_ghskh");
        break;
    case View::Summary:
        footer(summaryGrid, summary_,
               {QStringLiteral("qcje"), QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje")}, u"k_ghskh");
        break;
    case View::Detail:
        footer(detailGrid, detail_, {QStringLiteral("gl_sl"), QStringLiteral("gl_taxje"), QStringLiteral("gl_je")},
               u"k_ghskh");
        break;
    }
}

// The code and name are stored before the search, since search() resolves the party filter from
// them.
void LedgerWindow::partyTaken(const QString& code, const QString& name)
{
    partyEdit->setText(name);
    pickedCode_ = code;
    pickedName_ = name;
    partyPanel->hide();
    btnSearch1Click();
}

// Prints the current document through the output made by printOutput, by default a preview. Also
// reached by double-clicking a row. It does nothing outside the documents view or without a
// current row.
void LedgerWindow::btn_ChaKanClick()
{
    if (view() != View::Documents || documents_.isEmpty() || documents_.recNo() < 0)
        return;
    const QString number = documents_.text(documents_.recNo(), documents_.fieldIndex(u"gl_djh"));
    // The first two letters of the number choose the document kind: XS gives spxs, XT xsth, CJ
    // cgjh, CT cgth. Any other start leaves kind empty.
    QString kind;
    if (number.startsWith(u"XS"))
        kind = QStringLiteral("spxs");
    else if (number.startsWith(u"XT"))
        kind = QStringLiteral("xsth");
    else if (number.startsWith(u"CJ"))
        kind = QStringLiteral("cgjh");
    else if (number.startsWith(u"CT"))
        kind = QStringLiteral("cgth");
    // A known kind is not enough, as the number must also carry one of this side's prefixes. A
    // number starting with XT is printed as xsth only if XT is among them.
    if (kind.isEmpty() || (!number.startsWith(side_.docOutPrefix) && !number.startsWith(side_.docBackPrefix)))
        return;
    const auto output = printOutput(this);
    printing::printStoredDocument(dm_, state_, number, kind, *output, this);
}

// Settles the current document, or opens the settle dialog without a document number when called
// from the summary or detail view. An empty documents list ends it at once.
void LedgerWindow::btn_FukuanClick()
{
    if (view() == View::Documents && documents_.isEmpty())
        return;
    const int r = documents_.recNo();
    const bool rows = view() == View::Documents && r >= 0;
    const QString number = rows ? documents_.text(r, documents_.fieldIndex(u"gl_djh")) : QString();
    try {
        // Outside the documents view the number is empty and both amounts are 0. The paid amount
        // (k_sfje) goes before the period amount (k_yfje); both are doubles, so the compiler would
        // not catch a swap. A non-empty text is the reason for refusing and stops the settlement.
        const QString refusal = ledgerSettleRefusal(dm_, side_, view() == View::Documents, number,
                                                    rows ? documents_.value(r, documents_.fieldIndex(u"k_sfje")).toDouble() : 0,
                                                    rows ? documents_.value(r, documents_.fieldIndex(u"k_yfje")).toDouble() : 0);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    // An empty result means there is nothing to reload, so the list and its current row stay as
    // they are.
    if (!settleDocument(number).isEmpty())
        btnSearch1Click();
}

// Recomputes from the start of the date range, for one party or for all. With an empty party field
// the dialog shows the all-parties caption and gets an empty code; with a known name it gets that
// name and its code.
void LedgerWindow::btn_CxjsClick()
{
    const QString typed = partyEdit->text().trimmed();
    const QString code = search().party.value_or(QString());
    // A name that no party has recomputes nothing, rather than every party.
    if (!typed.isEmpty() && code.isEmpty())
        return;
    LedgerRecomputeDialog dialog(dm_, side_, typed.isEmpty() ? side_.allParties : typed, code,
                                 db::dateText(page->dateRange()->from()), this);
    runDialog(dialog);
    // The dialog is asked directly, so the result of runDialog does not matter. The detail view is
    // not reloaded: its goods lines carry no opening, paid or closing balance.
    if (dialog.recomputed() && view() != View::Detail)
        btnSearch1Click();
}

// Prints the rows already loaded for the current view, without querying again. The template file,
// the dataset name and the rows must be chosen for the same view.
void LedgerWindow::btn_PrinClick()
{
    const View v = view();
    db::Dataset& rows = v == View::Documents ? documents_ : v == View::Summary ? summary_ : detail_;
    if (rows.isEmpty())
        return;
    std::vector<std::pair<QString, QString>> vars{{QStringLiteral("date1"), db::dateText(page->dateRange()->from())},
                                                  {QStringLiteral("date2"), db::dateText(page->dateRange()->to())}};
    // The documents view uses these starting values; the other two views replace both.
    QString file = side_.listTemplate;
    QString dataset = side_.listDataset;
    if (v == View::Summary) {
        file = side_.summaryTemplate;
        dataset = side_.summaryDataset;
    } else if (v == View::Detail) {
        file = side_.detailTemplate;
        dataset = side_.detailDataset;
        const QString typed = partyEdit->text().trimmed();
        // Only the detail template gets the party as a variable, with the all-parties caption
        // standing in when the field is blank.
        vars.emplace_back(QStringLiteral("kh"), typed.isEmpty() ? side_.allParties : typed);
    }
    const auto output = printOutput(this);
    const common::PrintResult r = common::printTemplateFile(dm_, file, dataset, rows, vars, *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

// The emptiness check is made on the dataset while the export reads the grid, so both must be
// picked by the same view.
void LedgerWindow::btn_ExportClick()
{
    const View v = view();
    ui::DataGrid* g = v == View::Documents ? page->grid() : v == View::Summary ? summaryGrid : detailGrid;
    db::Dataset& rows = v == View::Documents ? documents_ : v == View::Summary ? summary_ : detail_;
    if (!rows.isEmpty())
        ui::exportGrid(*g, this, QString::fromUtf16(ui::kXlsFilter));
}

bool LedgerWindow::FormKeyDown(QKeyEvent& key)
{
    return listWindowKey(*this, partyPanel, key, [this] { btnSearch1Click(); });
}

// The party name is only displayed; the code and start date go to recomputeLedger. An empty code
// stands for all parties, so the caller has to stop an unknown name before it gets here.
LedgerRecomputeDialog::LedgerRecomputeDialog(db::TF_DataModule& dm, const LedgerSide& side, const QString& partyName,
                                             const QString& partyCode, const QString& fromDate, QWidget* parent)
    : QDialog(parent),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      progressBar(new QProgressBar(this)),
      dm_(dm),
      side_(side),
      party_(partyCode),
      from_(fromDate)
{
    const bool customer = customerSide(side);
    setObjectName(customer ? QStringLiteral("TF_Yskgl_Js") : QStringLiteral("TF_Yfkgl_Js"));
    setWindowTitle(customer ? QStringLiteral("重新计算应收款") : QStringLiteral("重新计算应付款"));
    auto* form = new QFormLayout;
    form->addRow(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), new QLabel(partyName, this));
    form->addRow(QStringLiteral("开始计算日期："), new QLabel(fromDate, this));
    auto* group = new QGroupBox(customer ? QStringLiteral("重新计算应收款说明") : QStringLiteral("重新计算应付款说明"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* note = new QLabel(customer ? QStringLiteral("一般情况下不需要重新计算。当期末应收金额与期初应收、本期应收和本期已收"
                                                      "金额不符时，可重新计算应收款。")
                                     : QStringLiteral("一般情况下不需要重新计算。当期末应付金额与期初应付、本期应付和本期已付"
                                                      "金额不符时，可重新计算应付款。"),
                            group);
    note->setWordWrap(true);
    groupLayout->addWidget(note);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    // Qt draws a bar with the range 0 to 0 as a moving busy indicator, so a range of 0 to 1 is set
    // until the first progress call brings the real total.
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
    progressBar->hide();
    layout->addWidget(progressBar);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &LedgerRecomputeDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Asks first, then runs the recompute inside this call. Declining the question closes the dialog
// as rejected, without touching the ledger.
void LedgerRecomputeDialog::btnOKClick()
{
    if (!ui::confirm(side_.recomputeQuestion, this)) {
        reject();
        return;
    }
    btnOK->setEnabled(false);
    progressBar->show();
    try {
        // Painted at once: the recompute holds the thread until it is done.
        recomputeLedger(dm_, side_, party_, from_, [this](int done, int total) {
            progressBar->setRange(0, total);
            progressBar->setValue(done);
            progressBar->repaint();
        });
    } catch (const std::exception& e) {
        // A failed run reports the error and closes the dialog as rejected. The button is enabled
        // again so that the dialog is not left with a dead OK button.
        btnOK->setEnabled(true);
        ui::showError(e, this);
        reject();
        return;
    }
    // Set only after recomputeLedger has returned without an exception, so a declined or failed
    // run does not count as recomputed.
    done_ = true;
    ui::notice(QString::fromUtf16(texts::kRecomputeDone), this);
    accept();
}

// Keys that mainKeyOrEscape does not handle go on to QDialog, which keeps its usual keyboard
// handling.
void LedgerRecomputeDialog::keyPressEvent(QKeyEvent* event)
{
    if (ui::mainKeyOrEscape(*this, *event, [this] { btnOKClick(); }))
        return;
    QDialog::keyPressEvent(event);
}

// Chooses the side's descriptor and leaves the window to the caller. If a parent is given, the
// returned pointer has to release the window before the parent is destroyed, because a QObject
// parent deletes its children too.
std::unique_ptr<LedgerWindow> makeLedgerWindow(db::TF_DataModule& dm, common::RunState& state, bool customer,
                                               QWidget* parent)
{
    return std::make_unique<LedgerWindow>(dm, state, customer ? receivableSide() : payableSide(), parent);
}

}  // namespace finance
