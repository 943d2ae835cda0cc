/*
 * Manages the invoices of one side, sales or purchases, chosen by the InvoiceSide given at
 * creation; it supplies the number prefix, party field, messages and templates. The first page
 * lists rows waiting for approval, the second the statistics, each as detail or as a summary per
 * party. Filters go through searchOf into a query, and the search shows the matching grid and its
 * footer. Actions take the current row, open the invoice dialog or call a finance function, then
 * search their page again. Both pages share one floating party panel and the party last picked in
 * it, and each showing of the window resets the filters.
 */
#include "finance/windows/invoice_window.h"

#include "common/printing/document_print.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/party_ledger.h"
#include "finance/texts.h"
#include "finance/windows/list_parts.h"
#include "finance/windows/party_shape.h"
#include "finance/windows/voucher_dialog.h"
#include "report/engine/list_layout.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

using namespace list_parts;

// Builds a grid column whose caption is a QString, since some captions depend on the side; col
// gets an empty one that is replaced at once. With red set, values other than zero are coloured,
// which the statistics use for the closing balances fp_ljje and wfje.
ui::GridColumn column(const char* field, const QString& caption, bool money = false, bool red = false)
{
    ui::GridColumn c = col(field, u"", money);
    c.caption = caption;
    if (red)
        c.nonZeroColor = Qt::red;
    return c;
}

QString partyCaption(const InvoiceSide& side)
{
    return side.customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
}

// Needs a current row, so callers test hasCurrent first; the same goes for currentText.
std::int64_t currentId(const db::Dataset& ds)
{
    return ds.value(ds.recNo(), ds.fieldIndex(u"id")).toInteger();
}

QString currentText(const db::Dataset& ds, QStringView field)
{
    return ds.text(ds.recNo(), ds.fieldIndex(field));
}

// An open, filled dataset can still stand on no row, hence the third test.
bool hasCurrent(const db::Dataset& ds)
{
    return ds.active() && !ds.isEmpty() && ds.recNo() >= 0;
}

}  // namespace

// One form for three tasks: adding an invoice by hand, changing such a row, and registering an
// invoice for a document in the statistics. The mode decides the captions, the values shown at the
// start and, in btnOKClick, the function that stores them. The row id is 0 when adding.
InvoiceDialog::InvoiceDialog(db::TF_DataModule& dm, common::RunState& state, const InvoiceSide& side, Mode mode,
                             const QString& party, const QString& partyName, std::int64_t rowId, QWidget* parent)
    : EntryDialog(parent),
      dateKp(new QDateEdit(this)),
      tje(new QLineEdit(this)),
      comUser(new QComboBox(this)),
      tnote(new QLineEdit(this)),
      tfpno(new QLineEdit(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state),
      side_(side),
      mode_(mode),
      party_(party),
      partyName_(partyName),
      rowId_(rowId)
{
    const bool reg = mode == Mode::Register;
    const QString prefix = side.customer ? QStringLiteral("TF_Fpxs_Sele") : QStringLiteral("TF_Fpcg_Sele");
    // Adding and changing share one object name, while registering has its own: for customers
    // TF_Fpxs_Sele and TF_Fpxs_Sele2.
    setObjectName(reg ? prefix + u'2' : prefix);
    const QString what = side.customer ? QStringLiteral("销售发票") : QStringLiteral("进货发票");
    // Registering puts its word behind the invoice kind, the other modes in front: 销售发票设置, but
    // 增加销售发票 or 修改销售发票.
    setWindowTitle(reg ? what + QStringLiteral("设置") : (mode == Mode::Add ? QStringLiteral("增加") : QStringLiteral("修改")) + what);
    dateKp->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateKp->setCalendarPopup(true);
    ui::refuseSpecialCharacters(tnote);
    ui::refuseSpecialCharacters(tfpno);
    // Lists only users with u_jy=0 and keeps u_sn as the code, which input() reads back as the
    // handler.
    ui::fillCodeComboWhere(comUser, dm, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                           QStringLiteral("id"), QStringLiteral("where u_jy=0"), {});
    auto* form = new QFormLayout;
    auto* number = new QLabel(this);
    auto* due = new QLabel(this);
    form->addRow(partyCaption(side) + u'：', new QLabel(partyName, this));
    form->addRow(QStringLiteral("单据编号："), number);
    // Stays null unless registering, so the code that fills the form has to test it.
    QLabel* docDate = nullptr;
    if (reg) {
        docDate = new QLabel(this);
        form->addRow(side.customer ? QStringLiteral("销售日期：") : QStringLiteral("进货日期："), docDate);
    }
    form->addRow(QStringLiteral("应开金额："), due);
    form->addRow(QStringLiteral("开票日期："), dateKp);
    form->addRow(QStringLiteral("开票金额："), tje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("备注："), tnote);
    form->addRow(QStringLiteral("发票号码："), tfpno);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyFormFont(this, state.formFontSize);

    // The day comes from the data module's clock, not from the widget, so it agrees with the rest
    // of the program.
    const QDate today = dm.clock().today();
    if (mode == Mode::Add) {
        dateKp->setDate(today);
        tje->setText(QStringLiteral("0"));
        comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
        // The number shown is a preview for the chosen day. input() does not carry it, so storing
        // never depends on this label.
        number->setText(nextInvoiceNumber(dm, side, db::dateText(today)));
        due->setText(db::realText(invoiceBalance(dm, side, party)));
        // Connected after the first setDate, so that call does not trigger it; from then on each
        // new date brings a new preview number.
        connect(dateKp, &QDateEdit::dateChanged, this, [this, number](const QDate& d) {
            number->setText(nextInvoiceNumber(dm_, side_, db::dateText(d)));
        });
    } else {
        // The left join keeps the invoice row even if its user no longer exists; the name is then
        // empty.
        db::Dataset& r = dm.openSelectQuery(QStringLiteral("select a.*, u.u_name from jxc_fpdjb a left join jxc_user u on "
                                                           "u.u_sn=a.u_sn where a.id=?"),
                                            {static_cast<long long>(rowId)});
        if (!r.isEmpty()) {
            r.first();
            number->setText(r.fieldByName(u"gl_djh").asString());
            // The first ten characters are the yyyy-MM-dd part; a time behind it would make the
            // parsing below fail.
            const QString rq = r.fieldByName(u"fp_rq").asString().left(10);
            due->setText(db::realText(r.fieldByName(u"fp_yfje").asFloat()));
            if (docDate)
                docDate->setText(rq);
            const QDate kp = QDate::fromString(r.fieldByName(u"fp_kprq").asString().left(10), u"yyyy-MM-dd");
            // Registering proposes the document's own date, changing shows the stored invoice
            // date. A missing or unreadable date falls back to today.
            const QDate shown = reg ? QDate::fromString(rq, u"yyyy-MM-dd") : kp;
            dateKp->setDate(shown.isValid() ? shown : today);
            // With 500 due and 200 already invoiced, registering opens with 500 as the proposal
            // and changing with the stored 200.
            tje->setText(db::realText(reg ? r.fieldByName(u"fp_yfje").asFloat() : r.fieldByName(u"fp_kpje").asFloat()));
            // A user not in the list gives index -1, which leaves the box without a choice and
            // makes input() return an empty handler.
            comUser->setCurrentIndex(comUser->findText(r.fieldByName(u"u_name").asString()));
            tnote->setText(r.fieldByName(u"fp_note").asString());
            tfpno->setText(r.fieldByName(u"fp_no").asString());
        }
        // The select query belongs to the data module, so it is released as soon as the fields are
        // filled.
        r.close();
    }
    tfpno->setFocus();
}

// Gathers the form for storing. in.number is the invoice number typed by the user, not the
// document number in the label above it.
InvoiceInput InvoiceDialog::input() const
{
    InvoiceInput in;
    in.party = party_;
    in.partyName = partyName_;
    // Text that is no amount, such as abc, counts as 0, whatever parseAmount left in the variable.
    if (!parseAmount(tje->text(), in.amount))
        in.amount = 0;
    in.handler = comUser->currentIndex() >= 0 ? ui::getComboCode(comUser, comUser->currentIndex()) : QString();
    in.date = db::dateText(dateKp->date());
    in.number = tfpno->text();
    in.note = tnote->text();
    return in;
}

bool InvoiceDialog::btnOKClick()
{
    const InvoiceInput in = input();
    return commit([&] {
        // The store call's refusal text goes back to commit. Adding returns a larger result, of
        // which only the refusal is used here.
        switch (mode_) {
        case Mode::Add: return addManualInvoice(dm_, state_, side_, in).refusal;
        case Mode::Modify: return modifyManualInvoice(dm_, state_, side_, rowId_, in);
        case Mode::Register: return finance::registerInvoice(dm_, state_, side_, rowId_, in);
        }
        return QString();
    });
}

InvoiceWindow::InvoiceWindow(db::TF_DataModule& dm, common::RunState& state, const InvoiceSide& side, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      page1(new ui::ListPage(this)),
      page2(new ui::ListPage(this)),
      summary1(new ui::DataGrid(this)),
      summary2(new ui::DataGrid(this)),
      party1(new QLineEdit(this)),
      party2(new QLineEdit(this)),
      rbDetail1(new QRadioButton(QStringLiteral("明细表"), this)),
      rbSummary1(new QRadioButton(QStringLiteral("汇总表"), this)),
      rbDetail2(new QRadioButton(QStringLiteral("明细表"), this)),
      rbSummary2(new QRadioButton(QStringLiteral("汇总表"), this)),
      btnCheckAll(nullptr),
      partyPanel(new ui::PartyPanel(dm, state, partyPanelShape(side.customer), this)),
      dm_(dm),
      state_(state),
      side_(side),
      pending_(dm.query(u"Q_Shdj")),
      pendingSummary_(dm.query(u"Q_GhsFP2")),
      statistics_(dm.query(u"Q_GhsFP")),
      statisticsSummary_(dm.query(u"Q_GhsFP2"))
{
    setObjectName(side.customer ? QStringLiteral("TF_Fpxs") : QStringLiteral("TF_Fpcg"));
    setWindowTitle(side.customer ? QStringLiteral("销售发票管理") : QStringLiteral("进货发票管理"));
    runDialog = [](QDialog& d) { return d.exec(); };
    // Printing opens a preview unless the creator of the window replaces this function; lists and
    // stored documents both go through it.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    buildPage1();
    buildPage2();
    pages->addTab(page1, side.customer ? QStringLiteral("销售发票管理") : QStringLiteral("进货发票管理"));
    pages->addTab(page2, side.customer ? QStringLiteral("销售发票统计") : QStringLiteral("进货发票统计"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1100, 640);
    // The panel serves here for picking only, so its add, change and filter controls are hidden.
    // It is in no layout: the fixed geometry lets it float over the page, and it stays hidden
    // until a party field asks for it.
    partyPanel->btnAdd->hide();
    partyPanel->btnModi->hide();
    partyPanel->comSx->hide();
    partyPanel->setGeometry(10, 110, 640, 300);
    partyPanel->hide();
    // The name goes into the field of the open page. setText does not emit textEdited, so filling
    // the field does not open the panel again. Code and name are kept together so that searchOf
    // can tell the picked party from a name typed later.
    connect(partyPanel, &ui::PartyPanel::taken, this, [this](const QString& code, const QString& name) {
        (pages->currentIndex() == 0 ? party1 : party2)->setText(name);
        pickedCode_ = code;
        pickedName_ = name;
        partyPanel->hide();
        pages->currentIndex() == 0 ? search1() : search2();
    });
    // Each change of page searches afresh. Both summaries use the query name Q_GhsFP2, so a page
    // must not rely on rows it loaded before the other one was shown.
    connect(pages, &QTabWidget::currentChanged, this, [this](int p) { p == 0 ? search1() : search2(); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// Adds what both pages have in common: party field, pick button, detail or summary choice and the
// signals that start a search. `first` tells which page is being set up and so which search and
// which summary grid belong to it.
void InvoiceWindow::setUpFilters(ui::ListPage* p, QLineEdit* party, QRadioButton* detail, QRadioButton* summary, bool first)
{
    p->dateRange()->show();
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    // Push buttons in a QDialog react to Enter by default; switching that off keeps Enter in a
    // filter field from pressing this one.
    pick->setAutoDefault(false);
    pick->setFixedWidth(28);
    ui::refuseSpecialCharacters(party);
    p->searchRow()->insertWidget(0, new QLabel(partyCaption(side_) + u'：', this));
    p->searchRow()->insertWidget(1, party, 1);
    p->searchRow()->insertWidget(2, pick);
    p->searchLabel()->setText(QStringLiteral("单据号/备注："));
    p->searchButton()->setText(QStringLiteral("查询(F2)"));
    p->searchButton()->setAutoDefault(false);
    p->searchRow()->addWidget(detail);
    p->searchRow()->addWidget(summary);
    // Captured by value, because the connections outlive this call. The radio buttons are wired by
    // clicked, which setChecked does not emit, so FormActivate can reset them without starting a
    // search.
    const auto run = [this, first] { first ? search1() : search2(); };
    connect(p->searchButton(), &QPushButton::clicked, this, run);
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, run);
    connect(detail, &QRadioButton::clicked, this, run);
    connect(summary, &QRadioButton::clicked, this, run);
    // Typing opens the panel narrowed to the trimmed text, whereas the button opens it with an
    // empty filter.
    connect(party, &QLineEdit::textEdited, this, [this](const QString& text) { partyPanel->showFiltered(text.trimmed()); });
    connect(pick, &QPushButton::clicked, this, [this] { partyPanel->showFiltered({}); });
    // The summary grid goes into the same layout as the page's grid; the searches show one and
    // hide the other.
    if (auto* layout = qobject_cast<QVBoxLayout*>(p->layout()))
        layout->addWidget(first ? summary1 : summary2, 1);
}

void InvoiceWindow::buildPage1()
{
    ui::ListPage* p = page1;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    add("btnAdd", u"增加", [this] { addInvoice(); });
    add("btnModi", u"修改", [this] { modifyInvoice(); });
    add("btnDel", u"删除", [this] { deleteInvoice(); });
    // Kept as a member because its enabled state carries the approval right, which the context
    // menu and both approve methods read.
    btnCheckAll = add("btnCheckAll", u"审核全部", [this] { approveAll(); });
    add("btnExport", u"导出", [this] {
        // Exports the list that is showing, and nothing when that list is empty.
        if (!(rbSummary1->isChecked() ? pendingSummary_ : pending_).isEmpty())
            ui::exportGrid(rbSummary1->isChecked() ? *summary1 : *page1->grid(), this);
    });
    add("btnPrint", u"打印", [this] { print(); });
    add("btnExit", u"退出", [this] { reject(); });
    // Tells the user the rule that modifyInvoice and deleteInvoice apply: only numbers with this
    // side's prefix can be changed or deleted here.
    auto* note = new QLabel(QStringLiteral("注：修改、删除功能只对单据号以“") + side_.prefix
                                + QStringLiteral("”开头的单据起作用。"),
                            this);
    note->setStyleSheet(QStringLiteral("color: blue"));
    p->buttonRow()->addWidget(note);
    setUpFilters(p, party1, rbDetail1, rbSummary1, true);
    const char* name = side_.customer ? "kh_name" : "ghs_name";
    p->grid()->setDataset(pending_, {column("gl_djh", QStringLiteral("单据号")), column("fp_rq", QStringLiteral("开单日期")),
                                     column("fp_no", QStringLiteral("发票号码")),
                                     column("fp_yfje", QStringLiteral("应开票金额"), true),
                                     column("fp_kpje", QStringLiteral("已开票金额"), true),
                                     column("fp_djtxt", QStringLiteral("单据类型")), column(name, partyCaption(side_)),
                                     column("u_name", QStringLiteral("经办人")), column("a_name", QStringLiteral("操作员")),
                                     column("fp_note", QStringLiteral("备注"))});
    summary1->setDataset(pendingSummary_, {column("fp_ghskh", side_.customer ? QStringLiteral("客户编号") : QStringLiteral("供货商编号")),
                                           column(name, partyCaption(side_)),
                                           column("yfje", QStringLiteral("未开票金额"), true)});
    auto* menu = new QMenu(this);
    QAction* approve = menu->addAction(side_.customer ? QStringLiteral("审核单据(&W)") : QStringLiteral("单据审核(&W)"), this,
                                       &InvoiceWindow::approveCurrent);
    menu->addAction(QStringLiteral("增加(&X)"), this, &InvoiceWindow::addInvoice);
    QAction* modi = menu->addAction(QStringLiteral("修改(&Y)"), this, &InvoiceWindow::modifyInvoice);
    QAction* dele = menu->addAction(QStringLiteral("删除(&Z)"), this, &InvoiceWindow::deleteInvoice);
    // The entries are set anew at each opening, for the row that is current then. Change and
    // delete need a row whose number has the manual prefix, while approving follows the button.
    connect(p->grid(), &ui::DataGrid::contextMenuRequested, this, [this, menu, approve, modi, dele](const QPoint& at) {
        const bool manual = hasCurrent(pending_) && currentText(pending_, u"gl_djh").startsWith(side_.prefix);
        approve->setEnabled(btnCheckAll->isEnabled());
        modi->setEnabled(manual);
        dele->setEnabled(manual);
        menu->popup(at);
    });
    // A double click changes a row on the purchase side only. On the sales side it is wired on the
    // statistics page instead, where it shows the document.
    if (!side_.customer)
        connect(p->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { modifyInvoice(); });
}

void InvoiceWindow::buildPage2()
{
    ui::ListPage* p = page2;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    add("btnRegister", u"发票登记", [this] { registerInvoice(); });
    add("btnView", u"查看单据", [this] { viewDocument(); });
    add("btnExclude", u"排除单据", [this] { excludeRow(); });
    add("btnRecalc", u"重新计算", [this] { recompute(); });
    add("btnExport2", u"导出", [this] {
        if (!(rbSummary2->isChecked() ? statisticsSummary_ : statistics_).isEmpty())
            ui::exportGrid(rbSummary2->isChecked() ? *summary2 : *page2->grid(), this);
    });
    add("btnPrint2", u"打印", [this] { print(); });
    add("btnExit2", u"退出", [this] { reject(); });
    // Passing false ties the filters to search2 and the second summary grid.
    setUpFilters(p, party2, rbDetail2, rbSummary2, false);
    const char* name = side_.customer ? "kh_name" : "ghs_name";
    const QString code = side_.customer ? QStringLiteral("客户编号") : QStringLiteral("供货商编号");
    p->grid()->setDataset(statistics_, {column("fp_ghskh", code), column(name, partyCaption(side_)),
                                        column("fp_rq", QStringLiteral("开单日期")), column("gl_djh", QStringLiteral("单据号")),
                                        column("fp_no", QStringLiteral("发票号码")),
                                        column("fp_qcje", QStringLiteral("期初应开"), true),
                                        column("fp_yfje", QStringLiteral("本期应开"), true),
                                        column("fp_kpje", QStringLiteral("本期已开"), true),
                                        column("fp_ljje", QStringLiteral("期末应开金额"), true, true),
                                        column("fp_djtxt", QStringLiteral("单据类型")),
                                        column("fp_kprq", QStringLiteral("开票日期")), column("u_name", QStringLiteral("经办人")),
                                        column("a_name", QStringLiteral("操作员")), column("fp_note", QStringLiteral("备注"))});
    summary2->setDataset(statisticsSummary_, {column("fp_ghskh", code), column(name, partyCaption(side_)),
                                              column("qcje", QStringLiteral("期初应开"), true),
                                              column("yfje", QStringLiteral("本期应开"), true),
                                              column("kpje", QStringLiteral("本期已开"), true),
                                              column("wfje", QStringLiteral("期末应开票金额"), true, true)});
    if (side_.customer)
        connect(p->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    auto* menu = new QMenu(this);
    menu->addAction(side_.customer ? QStringLiteral("单据排除(&Z)") : QStringLiteral("排除单据(&Z)"), this,
                    &InvoiceWindow::excludeRow);
    // The menu opens without any check of the row, as excludeRow tests mode, row and right itself.
    connect(p->grid(), &ui::DataGrid::contextMenuRequested, this, [menu](const QPoint& at) { menu->popup(at); });
}

void InvoiceWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A showing by the program resets the window; a restore by the window system leaves the
    // filters and the list as they were.
    if (!event->spontaneous())
        FormActivate();
}

// One test for two uses: FormActivate enables the approve button by it, and excludeRow asks it
// again at the moment of the action.
bool InvoiceWindow::mayApprove() const
{
    return common::hasRight(dm_, state_, u"wlzk", side_.approveRight);
}

// Puts the window into its starting state: no picked party, dates opened on today, empty fields,
// detail lists, first page. All of that comes before the single search at the end, which reads
// these filters.
void InvoiceWindow::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    pickedCode_.clear();
    pickedName_.clear();
    partyPanel->hide();
    const QDate today = dm_.clock().today();
    for (ui::ListPage* p : {page1, page2}) {
        p->dateRange()->openOn(today);
        p->searchEdit()->clear();
    }
    party1->clear();
    party2->clear();
    rbDetail1->setChecked(true);
    rbDetail2->setChecked(true);
    partyPanel->reload();
    // The right is read at each showing, so a change to it takes effect the next time the window
    // opens.
    btnCheckAll->setEnabled(mayApprove());
    {
        // Without the blocker, going back from the second page would emit currentChanged and run
        // search1 once there and once more below.
        const QSignalBlocker quiet(pages);
        pages->setCurrentIndex(0);
    }
    search1();
}

InvoiceSearch InvoiceWindow::searchOf(ui::ListPage* p, QLineEdit* party) const
{
    InvoiceSearch s;
    s.from = p->dateRange()->from();
    s.to = p->dateRange()->to();
    // The party has three states that callers tell apart: no value for no restriction, an empty
    // string for a name that no party has, and otherwise the code. The picked code and name are
    // passed along with the field's present text.
    s.party = partyFilterCode(dm_, side_.customer ? receivableSide() : payableSide(), pickedCode_, pickedName_,
                              party->text());
    s.key = p->searchEdit()->text();
    return s;
}

// Loads the first page. Only the list being shown is queried; the other keeps what it had until
// the user switches to it, which searches again.
void InvoiceWindow::search1()
{
    const bool summed = rbSummary1->isChecked();
    page1->grid()->setVisible(!summed);
    summary1->setVisible(summed);
    const InvoiceSearch s = searchOf(page1, party1);
    try {
        const auto [sql, params] = summed ? pendingInvoiceSummaryQuery(side_, s) : pendingInvoiceQuery(side_, s);
        dm_.openQuery(summed ? pendingSummary_ : pending_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // The footer is set after a failed query too, from whatever the dataset then holds. Summary
    // and detail have different money fields: yfje alone, or the due and the issued amount.
    if (summed)
        footer(summary1, pendingSummary_, {QStringLiteral("yfje")}, u"fp_ghskh");
    else
        footer(page1->grid(), pending_, {QStringLiteral("fp_yfje"), QStringLiteral("fp_kpje")}, u"gl_djh");
}

void InvoiceWindow::search2()
{
    const bool summed = rbSummary2->isChecked();
    page2->grid()->setVisible(!summed);
    summary2->setVisible(summed);
    const InvoiceSearch s = searchOf(page2, party2);
    try {
        const auto [sql, params] = summed ? invoiceSummaryQuery(side_, s) : invoiceStatisticsQuery(side_, s);
        dm_.openQuery(summed ? statisticsSummary_ : statistics_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // The summary footer totals the closing column wfje as well, while the detail footer leaves
    // out its counterpart fp_ljje.
    if (summed)
        footer(summary2, statisticsSummary_,
               {QStringLiteral("qcje"), QStringLiteral("yfje"), QStringLiteral("kpje"), QStringLiteral("wfje")}, u"fp_ghskh");
    else
        footer(page2->grid(), statistics_, {QStringLiteral("fp_qcje"), QStringLiteral("fp_yfje"), QStringLiteral("fp_kpje")},
               u"fp_ghskh");
}

// The party for the new invoice comes from the page's filter. No party and an unknown name both
// end in the same notice, because an invoice cannot be added without a code. Unlike changing, this
// also works from the summary.
void InvoiceWindow::addInvoice()
{
    const std::optional<QString> party = searchOf(page1, party1).party;
    if (!party || party->isEmpty()) {
        ui::notice(side_.pickParty, this);
        return;
    }
    InvoiceDialog dialog(dm_, state_, side_, InvoiceDialog::Mode::Add, *party, party1->text().trimmed(), 0, this);
    runDialog(dialog);
    search1();
}

void InvoiceWindow::modifyInvoice()
{
    if (rbSummary1->isChecked()) {
        ui::notice(side_.modifyInSummary, this);
        return;
    }
    // Rows that came from other documents lack the prefix and are passed over silently; this
    // repeats the menu's test because the button and the double click also lead here.
    if (!hasCurrent(pending_) || !currentText(pending_, u"gl_djh").startsWith(side_.prefix))
        return;
    InvoiceDialog dialog(dm_, state_, side_, InvoiceDialog::Mode::Modify, currentText(pending_, u"fp_ghskh"),
                         currentText(pending_, side_.partyName), currentId(pending_), this);
    runDialog(dialog);
    search1();
}

void InvoiceWindow::deleteInvoice()
{
    if (rbSummary1->isChecked()) {
        ui::notice(side_.deleteInSummary, this);
        return;
    }
    // The prefix test comes before the question, so a row that cannot be deleted here raises none.
    if (!hasCurrent(pending_) || !currentText(pending_, u"gl_djh").startsWith(side_.prefix))
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kDeleteInvoiceQuestion), this))
        return;
    try {
        deleteManualInvoice(dm_, side_, currentId(pending_));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    search1();
}

// Approves the current row of the detail list. In the summary it explains why it does nothing, but
// a missing right or row ends it without a message.
void InvoiceWindow::approveCurrent()
{
    if (rbSummary1->isChecked()) {
        ui::notice(QString::fromUtf16(texts::kApproveInDetailOnly), this);
        return;
    }
    if (!btnCheckAll->isEnabled() || !hasCurrent(pending_))
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kApproveInvoiceQuestion), this))
        return;
    try {
        approveInvoiceRow(dm_, state_, currentId(pending_));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    search1();
}

void InvoiceWindow::approveAll()
{
    if (!btnCheckAll->isEnabled() || rbSummary1->isChecked() || pending_.isEmpty())
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kApproveAllListQuestion), this))
        return;
    // The ids are collected first, so the loop does not depend on the dataset while rows are being
    // approved.
    std::vector<std::int64_t> ids;
    for (int r = 0; r < pending_.recordCount(); ++r)
        ids.push_back(pending_.value(r, pending_.fieldIndex(u"id")).toInteger());
    try {
        // Each row is approved by its own call, and an error ends the loop: if the second of three
        // fails, the first call is already done and the third is not made. The search afterwards
        // shows what is still pending.
        for (const std::int64_t id : ids)
            approveInvoiceRow(dm_, state_, id);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    search1();
}

// Registers an invoice for the current document of the statistics. The checks run from cheap to
// disturbing: list mode, current row, refusal by number, and only then the question about a second
// invoice.
void InvoiceWindow::registerInvoice()
{
    if (rbSummary2->isChecked()) {
        ui::notice(QString::fromUtf16(texts::kRegisterInDetailOnly), this);
        return;
    }
    if (!hasCurrent(statistics_))
        return;
    // Copied now because search2 reloads the dataset; the number is needed again to return to the
    // same row.
    const QString number = currentText(statistics_, u"gl_djh");
    if (const QString refusal = registerRefusal(side_, number); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    // Rounding to 8 places keeps a float residue such as 0.000000001 from counting as an issued
    // amount, while 0.01 does bring up the question.
    if (db::roundTo(statistics_.value(statistics_.recNo(), statistics_.fieldIndex(u"fp_kpje")).toDouble(), 8) != 0
        && !ui::confirm(QString::fromUtf16(texts::kInvoiceAgainQuestion), this))
        return;
    InvoiceDialog dialog(dm_, state_, side_, InvoiceDialog::Mode::Register, currentText(statistics_, u"fp_ghskh"),
                         currentText(statistics_, side_.partyName), currentId(statistics_), this);
    runDialog(dialog);
    search2();
    statistics_.locate(u"gl_djh", db::Value(number));
}

void InvoiceWindow::excludeRow()
{
    if (rbSummary2->isChecked()) {
        ui::notice(QString::fromUtf16(texts::kExcludeInDetailOnly), this);
        return;
    }
    if (!hasCurrent(statistics_))
        return;
    // A row without a number is an opening balance, not a document, so there is nothing to send
    // back.
    if (currentText(statistics_, u"gl_djh").isEmpty()) {
        ui::notice(QString::fromUtf16(texts::kInvoiceExcludeOpening), this);
        return;
    }
    // Sending a row back takes it out of the balances: the approver's right is needed.
    if (!mayApprove())
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kExcludeInvoiceQuestion), this))
        return;
    try {
        excludeInvoiceRow(dm_, currentId(statistics_));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    search2();
}

// Recalculates from the start date of the second page's range, for one party or, with no party
// given, without that restriction. The detail or summary choice plays no part.
void InvoiceWindow::recompute()
{
    const std::optional<QString> party = searchOf(page2, party2).party;
    if (party && party->isEmpty())
        return;   // a name no party has: nothing to recompute
    if (!ui::confirm(QString::fromUtf16(texts::kRecomputeQuestion).arg(QString::fromUtf16(texts::kInvoiceWord)), this))
        return;
    try {
        recomputeInvoices(dm_, side_, party, db::dateText(page2->dateRange()->from()));
    } catch (const std::exception& e) {
        ui::showError(e, this);
        // Leaving here keeps the message of success from following an error.
        return;
    }
    ui::notice(QString::fromUtf16(texts::kRecomputeDone), this);
    search2();
}

// Opens the stored document behind a statistics row. The first two letters of its number give the
// document kind, so a number starting with XT is looked up as xsth. A number with none of the four
// prefixes has no document to show and nothing happens.
void InvoiceWindow::viewDocument()
{
    if (rbSummary2->isChecked() || !hasCurrent(statistics_))
        return;
    const QString number = currentText(statistics_, u"gl_djh");
    QString kind;
    if (number.startsWith(u"XS"))
        kind = QStringLiteral("spxs");
    else if (number.startsWith(u"XT"))
        kind = QStringLiteral("xsth");
    else if (number.startsWith(u"CJ"))
        kind = QStringLiteral("cgjh");
    else if (number.startsWith(u"CT"))
        kind = QStringLiteral("cgth");
    if (kind.isEmpty())
        return;
    const auto output = printOutput(this);
    printing::printStoredDocument(dm_, state_, number, kind, *output, this);
}

// Prints the list now showing, with the date range of its page. The statistics use a template file
// named by the side, whereas the pending lists are laid out here in code.
void InvoiceWindow::print()
{
    const bool first = pages->currentIndex() == 0;
    const bool summed = first ? rbSummary1->isChecked() : rbSummary2->isChecked();
    db::Dataset& rows = first ? (summed ? pendingSummary_ : pending_) : (summed ? statisticsSummary_ : statistics_);
    if (rows.isEmpty())
        return;
    ui::ListPage* p = first ? page1 : page2;
    // The names date1 and date2 must match the placeholders in the header text below.
    const std::vector<std::pair<QString, QString>> dates{{QStringLiteral("date1"), db::dateText(p->dateRange()->from())},
                                                         {QStringLiteral("date2"), db::dateText(p->dateRange()->to())}};
    const auto output = printOutput(this);
    common::PrintResult r;
    if (!first) {
        r = common::printTemplateFile(dm_, summed ? side_.summaryTemplate : side_.detailTemplate,
                                      summed ? side_.summaryDataset : side_.detailDataset, rows, dates, *output);
    } else {
        // This name ties the parts together: the layout, the sum expressions and the rows given to
        // printList all have to use it.
        const QString ds = QStringLiteral("fplist");
        const QString money = QStringLiteral("number:0.00");
        report::ListLayout list;
        list.name = summed ? QStringLiteral("未开发票汇总表") : side_.pendingTitle;
        list.title = list.name;
        list.header = {{QStringLiteral("统计日期：[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")}};
        list.dataset = ds;
        if (summed) {
            list.columns = {{side_.customer ? QStringLiteral("客户编号") : QStringLiteral("供货商编号"), QStringLiteral("fp_ghskh"), 40},
                            {partyCaption(side_), side_.partyName, 90},
                            {QStringLiteral("未开票金额"), QStringLiteral("yfje"), 40, money}};
            // The first two numbers of the closing cells cover the columns in turn: 0 and 2, then
            // 2 and 1, for three columns. The detail list does the same with 4 and 3 for seven, so
            // a new column means changing them too.
            list.closing = {{0, 2, QStringLiteral("金额合计：")}, {2, 1, report::sumExpression(ds, QStringLiteral("yfje")), money}};
        } else {
            list.columns = {{QStringLiteral("发生日期"), QStringLiteral("fp_rq"), 22},
                            {QStringLiteral("单据号"), QStringLiteral("gl_djh"), 28},
                            {QStringLiteral("单据类型"), QStringLiteral("fp_djtxt"), 22},
                            {partyCaption(side_), side_.partyName, 38},
                            {QStringLiteral("应开发票"), QStringLiteral("fp_yfje"), 24, money},
                            {QStringLiteral("已开发票"), QStringLiteral("fp_kpje"), 24, money},
                            {QStringLiteral("备注"), QStringLiteral("fp_note"), 32}};
            list.closing = {{0, 4, QStringLiteral("本期应开合计：") + report::sumExpression(ds, QStringLiteral("fp_yfje"))},
                            {4, 3, QStringLiteral("本期已开合计：") + report::sumExpression(ds, QStringLiteral("fp_kpje"))}};
        }
        r = common::printList(dm_, report::listTemplate(list), ds, rows, dates, *output);
    }
    if (!r.ok())
        ui::notice(r.message, this);
}

// Hands the key to the shared list handling, together with the panel and a search that picks the
// open page at the time it is called.
bool InvoiceWindow::FormKeyDown(QKeyEvent& key)
{
    return listWindowKey(*this, partyPanel, key, [this] { pages->currentIndex() == 0 ? search1() : search2(); });
}

// The caller owns the window through the pointer even when a parent is given. It must be released
// before that parent is destroyed, since Qt would otherwise delete the child as well.
std::unique_ptr<QDialog> makeInvoiceWindow(db::TF_DataModule& dm, common::RunState& state, bool sales, QWidget* parent)
{
    return std::make_unique<InvoiceWindow>(dm, state, sales ? salesInvoices() : purchaseInvoices(), parent);
}

}  // namespace finance
