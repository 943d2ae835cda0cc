/*
 * Shows the account card of one party, a customer or a supplier as the DealingsSide says: its
 * master data, its documents with their lines, and a second page with its note and contact log.
 * The code in party_ is the state the handlers share; takeParty sets it and fills the first page,
 * and clearParty empties it. From there the current row of documents_ drives lines_, while the
 * note and contacts are read only when their page is entered. Each showing starts afresh through
 * showEvent and FormActivate, and done closes the datasets again. The party list, the dealings and
 * the contact editors are reached through callbacks, which do nothing while unset.
 */
#include "finance/windows/account_card_window.h"

#include "common/documents/doc_kind.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/account_cards.h"
#include "finance/texts.h"
#include "finance/windows/party_shape.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/grid_footer.h"
#include "ui/key_preview.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

// The captions in which the two cards differ.
struct CardTexts {
    const char16_t* objectName;
    const char16_t* caption;
    const char16_t* searchLabel;
    const char16_t* nameLabel;
    const char16_t* addressLabel;
    const char16_t* dueLabel;
    const char16_t* paidLabel;
    const char16_t* balanceLabel;
    const char16_t* documentsPage;
    const char16_t* documentsGroup;
    const char16_t* partiesButton;
    const char16_t* dealingsButton;
};

// The texts are matched to the fields of CardTexts by position, so a field added or moved there
// has to be added or moved in both tables. All are of one type, so the compiler would not notice
// two that were swapped.
const CardTexts kCustomerCard{u"TF_Khzhgl",    u"客户管理",      u"输入客户名称或编号：", u"客户名称：",
                              u"客户地址：",   u"应收金额：",    u"实收金额：",           u"欠款金额：",
                              u"客户销售情况", u"销售/退货/付款记录", u"客户管理",       u"客户账务"};
const CardTexts kSupplierCard{u"TF_GhsZhgl",     u"供货商管理",    u"输入供货商名称或编号：", u"供货商名称：",
                              u"供货商地址：",   u"我方应付：",    u"我方实付：",             u"我方欠款：",
                              u"供货商供货情况", u"采购/退货/付款记录", u"供货商管理",       u"供货商账务"};

const CardTexts& textsOf(const DealingsSide& side)
{
    return side.customer ? kCustomerCard : kSupplierCard;
}

// Reads up to the terminating zero, so it takes whole u"" literals and not pieces of a string. The
// result is a copy of the text.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The picker finds a party by code as well.
ui::PartyPanelShape cardPanelShape(bool customer)
{
    ui::PartyPanelShape shape = partyPanelShape(customer);
    // Checked first so that a shape which already filters by the code does not get the field
    // twice.
    if (!shape.filterFields.contains(shape.codeField))
        shape.filterFields << shape.codeField;
    return shape;
}

ui::GridColumn textColumn(const char* field, const char16_t* caption)
{
    return {QLatin1String(field), t(caption)};
}

// A textColumn with a display format and a number of decimals added; the format may be empty, as
// it is for the tax rate.
ui::GridColumn numberColumn(const char* field, const char16_t* caption, const QString& format, int decimals)
{
    ui::GridColumn c = textColumn(field, caption);
    c.format = format;
    c.decimals = decimals;
    return c;
}

}  // namespace

// Builds the whole window once, without reading any party data; that waits for FormActivate. Each
// side names its own three datasets in the data module, so a customer card and a supplier card do
// not ask for the same ones.
AccountCardWindow::AccountCardWindow(db::TF_DataModule& dm, common::RunState& state, const DealingsSide& side,
                                     QWidget* parent)
    : QDialog(parent),
      tKey(new QLineEdit(this)),
      lName(new QLabel(this)),
      lContact(new QLabel(this)),
      lPhone(new QLabel(this)),
      lAddress(new QLabel(this)),
      lDue(new QLabel(this)),
      lPaid(new QLabel(this)),
      lBalance(new QLabel(this)),
      pages(new QTabWidget(this)),
      documentGrid(new ui::DataGrid(this)),
      lineGrid(new ui::DataGrid(this)),
      tNote(new QPlainTextEdit(this)),
      contactGrid(new ui::DataGrid(this)),
      partyPanel(new ui::PartyPanel(dm, state, cardPanelShape(side.customer), this)),
      dm_(dm),
      state_(state),
      side_(side),
      documents_(dm.query(side.customer ? u"Q_Khzh1" : u"Q_Ghszh1")),
      lines_(dm.query(side.customer ? u"Q_Khzh2" : u"Q_Ghszh2")),
      contacts_(dm.query(side.customer ? u"Q_Khlx" : u"Q_Ghslx"))
{
    const CardTexts& x = textsOf(side);
    setObjectName(t(x.objectName));
    setWindowTitle(t(x.caption));
    // A factory and not an output, because viewDocument makes a new output for each document it
    // shows. The default opens a preview.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    // The top bar.
    tKey->setObjectName(QStringLiteral("tKey"));
    ui::refuseSpecialCharacters(tKey);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(t(x.searchLabel), this));
    top->addWidget(tKey, 1);
    QPushButton* search = ui::namedButton(this, "btnSearch", QStringLiteral("查询"));
    QPushButton* parties = ui::namedButton(this, "btnParties", t(x.partiesButton));
    QPushButton* dealings = ui::namedButton(this, "btnDealings", t(x.dealingsButton));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出"));
    for (QPushButton* b : {search, parties, dealings, exit}) {
        // Qt makes the push buttons of a dialog auto-default, so without this Enter in the search
        // field could press one of them.
        b->setAutoDefault(false);
        top->addWidget(b);
    }

    // The party's data.
    auto* info = new QGroupBox(this);
    auto* grid = new QGridLayout(info);
    const std::pair<const char16_t*, QLabel*> fields[] = {
        {x.nameLabel, lName},   {u"联系人：", lContact}, {u"联系电话：", lPhone}, {x.addressLabel, lAddress},
        {x.dueLabel, lDue},     {x.paidLabel, lPaid},     {x.balanceLabel, lBalance}};
    int at = 0;
    for (const auto& [caption, label] : fields) {
        // Four fields to a row, each taking two grid columns, caption then value. The sixth field
        // (at = 5, the paid amount) gets row 5 / 4 = 1, with its caption in column (5 % 4) * 2 = 2
        // and its value in column 3.
        grid->addWidget(new QLabel(t(caption), info), at / 4, (at % 4) * 2);
        grid->addWidget(label, at / 4, (at % 4) * 2 + 1);
        ++at;
    }
    lName->setObjectName(QStringLiteral("lName"));
    lDue->setObjectName(QStringLiteral("lDue"));
    lPaid->setObjectName(QStringLiteral("lPaid"));
    lBalance->setObjectName(QStringLiteral("lBalance"));
    for (QLabel* l : {lDue, lPaid, lBalance})
        l->setStyleSheet(QStringLiteral("color: red;"));

    // The documents with their lines.
    auto* sales = new QWidget(this);
    auto* salesLayout = new QVBoxLayout(sales);
    auto* docs = new QGroupBox(t(x.documentsGroup), sales);
    (new QVBoxLayout(docs))->addWidget(documentGrid);
    auto* detail = new QGroupBox(QStringLiteral("详细内容"), sales);
    (new QVBoxLayout(detail))->addWidget(lineGrid);
    salesLayout->addWidget(docs, 1);
    salesLayout->addWidget(detail, 1);
    pages->addTab(sales, t(x.documentsPage));

    // The note and the contacts.
    auto* notes = new QWidget(this);
    auto* notesLayout = new QVBoxLayout(notes);
    auto* note = new QGroupBox(QStringLiteral("备注"), notes);
    auto* noteLayout = new QHBoxLayout(note);
    tNote->setObjectName(QStringLiteral("tNote"));
    noteLayout->addWidget(tNote, 1);
    QPushButton* saveNote = ui::namedButton(note, "btnSaveNote", QStringLiteral("保存"));
    noteLayout->addWidget(saveNote);
    auto* log = new QGroupBox(QStringLiteral("联系记录"), notes);
    auto* logLayout = new QVBoxLayout(log);
    auto* logButtons = new QHBoxLayout;
    QPushButton* add = ui::namedButton(log, "btnAddContact", QStringLiteral("增加"));
    QPushButton* modify = ui::namedButton(log, "btnModifyContact", QStringLiteral("修改"));
    QPushButton* remove = ui::namedButton(log, "btnDeleteContact", QStringLiteral("删除"));
    for (QPushButton* b : {add, modify, remove})
        logButtons->addWidget(b);
    logButtons->addStretch();
    logLayout->addLayout(logButtons);
    logLayout->addWidget(contactGrid, 1);
    notesLayout->addWidget(note);
    notesLayout->addWidget(log, 1);
    pages->addTab(notes, QStringLiteral("备注联系记录"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(info);
    layout->addWidget(pages, 1);
    resize(1000, 680);

    documentGrid->setObjectName(QStringLiteral("documentGrid"));
    lineGrid->setObjectName(QStringLiteral("lineGrid"));
    contactGrid->setObjectName(QStringLiteral("contactGrid"));
    // Has to come before the first applyRights, which shows and hides columns by field name and so
    // needs them in the grid.
    buildColumns();

    // The panel serves here only to pick a party, so its add and modify buttons go. Its search row
    // goes too, as tKey supplies the filter text. It is in no layout, hence the fixed geometry,
    // and it starts hidden.
    partyPanel->btnAdd->hide();
    partyPanel->btnModi->hide();
    partyPanel->comSx->hide();
    partyPanel->hideSearchRow();
    partyPanel->setGeometry(10, 40, 640, 300);
    partyPanel->hide();

    connect(search, &QPushButton::clicked, this, [this] { partyPanel->showFiltered(tKey->text().trimmed()); });
    // textEdited is sent only for the user's typing, not for changes made by code. With
    // textChanged, the tKey->clear() in FormActivate could bring up the picker while the window
    // opens.
    connect(tKey, &QLineEdit::textEdited, this, [this](const QString& typed) { partyPanel->showFiltered(typed.trimmed()); });
    connect(parties, &QPushButton::clicked, this, &AccountCardWindow::btnPartiesClick);
    connect(dealings, &QPushButton::clicked, this, &AccountCardWindow::btnDealingsClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // The name that comes with the signal is ignored; takeParty reads the master data again by the
    // code.
    connect(partyPanel, &ui::PartyPanel::taken, this, [this](const QString& code, const QString&) { takeParty(code); });
    connect(saveNote, &QPushButton::clicked, this, &AccountCardWindow::btnSaveNoteClick);
    connect(add, &QPushButton::clicked, this, &AccountCardWindow::btnAddContactClick);
    connect(modify, &QPushButton::clicked, this, &AccountCardWindow::btnModifyContactClick);
    connect(remove, &QPushButton::clicked, this, &AccountCardWindow::btnDeleteContactClick);
    connect(pages, &QTabWidget::currentChanged, this, &AccountCardWindow::pageEntered);
    // Keeps the lines in step with the documents: every change of the current row runs loadLines,
    // which means one query for each row passed.
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { loadLines(); });
    connect(documentGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { viewDocument(); });
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("查看单据(&Z)"), this, &AccountCardWindow::viewDocument);
    connect(documentGrid, &ui::DataGrid::contextMenuRequested, this, [this, menu](const QPoint& p) {
        // Without a document there is nothing to view, so no menu opens.
        if (documents_.active() && !documents_.isEmpty())
            menu->popup(p);
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// Called once, from the constructor, so the decimals and the currency symbol are those in state_
// at that time. The field names must match the columns returned by cardDocumentQuery,
// cardLinesQuery and contactQuery. Only the document type column differs in field between the
// sides, through side_.kindField.
void AccountCardWindow::buildColumns()
{
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    const int a = state_.amountDecimals;
    documentGrid->setDataset(documents_, {textColumn("djh", u"单据号"), textColumn("ck_name", u"仓库名称"),
                                          numberColumn("yfje", u"应付金额", amount, a),
                                          numberColumn("sfje", u"实付金额", amount, a), textColumn("u_name", u"经办人"),
                                          {side_.kindField, QStringLiteral("单据类型")}});
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    lineGrid->setDataset(lines_, {textColumn("g_sn", u"商品编号"), textColumn("g_name", u"商品名称"),
                                  textColumn("dw_name", u"单位"), numberColumn("dj", u"单价", amount, a),
                                  numberColumn("sl", u"数量", qty, state_.quantityDecimals),
                                  numberColumn("je", u"金额", amount, a), numberColumn("tax", u"税率", QString(), 2),
                                  numberColumn("taxdj", u"含税单价", amount, a), numberColumn("taxje", u"税额", amount, a),
                                  numberColumn("zje", u"总金额", amount, a)});
    contactGrid->setDataset(contacts_, {textColumn("lx_rq", u"联系日期"), textColumn("lx_note", u"联系内容"),
                                        textColumn("u_name", u"经办人")});
}

// Runs at every showing, so changed rights or tax settings take effect without a new window. Unit
// price and total follow the price right of the side. The net amount "je" goes with the tax
// columns: with tax off, the line shows only its total "zje". On the customer side the tax columns
// need the sale price right as well. A user without it sees article, unit and quantity alone.
void AccountCardWindow::applyRights()
{
    using common::documents::PriceScope;
    const bool tax = common::documents::onWithPriceRight(state_, state_.taxEnabled,
                                                         side_.customer ? PriceScope::Sale : PriceScope::Cost);
    const bool price = side_.customer ? state_.canSeeSalePrice : state_.canSeeCostPrice;
    const auto show = [this](const char16_t* field, bool on) { lineGrid->setColumnVisible(field, on); };
    for (const char16_t* f : {u"tax", u"taxdj", u"je", u"taxje"})
        show(f, tax && (side_.customer ? price : true));
    show(u"dj", price);
    show(u"zje", price);
}

void AccountCardWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Resetting on those would throw away the party the user is working on.
    if (!event->spontaneous())
        FormActivate();
}

// The exit button and Escape come here through reject(), so the datasets are closed whichever way
// the dialog ends. FormActivate opens the picker's list again at the next showing.
void AccountCardWindow::done(int result)
{
    partyPanel->dataset().close();
    for (db::Dataset* ds : {&documents_, &lines_, &contacts_})
        ds->close();
    QDialog::done(result);
}

void AccountCardWindow::clearParty()
{
    // With the code empty, the note and contact handlers return at once, so nothing is read or
    // written for a party that is no longer shown.
    party_.clear();
    for (QLabel* l : {lName, lContact, lPhone, lAddress, lDue, lPaid})
        l->clear();
    lBalance->clear();
    tNote->clear();
    documents_.close();
    lines_.close();
    contacts_.close();
}

// Brings the window to its starting state, then takes the first party of the list, so the card
// does not open blank. The old party is cleared before the list is read: if the read fails or
// finds no party, the card stays empty instead of showing the last one.
void AccountCardWindow::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    applyRights();
    {
        const QSignalBlocker quiet(pages);
        pages->setCurrentIndex(0);
    }
    tKey->clear();
    clearParty();
    try {
        partyPanel->tkey->clear();
        partyPanel->reload();
        db::Dataset& list = partyPanel->dataset();
        if (list.active() && !list.isEmpty()) {
            list.first();
            takeParty(list.fieldByName(side_.partyField).asString());
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Makes the party of the code the current one. Called by FormActivate for the first party and by
// the picker for a chosen one.
void AccountCardWindow::takeParty(const QString& code)
{
    {
        const QSignalBlocker quiet(pages);
        // The note and contacts load only on entering page 1. Staying there would leave the
        // previous party's note on screen under the new code, and saving would then write it to
        // the wrong party.
        pages->setCurrentIndex(0);
    }
    partyPanel->hide();
    party_ = code;
    const QString x = side_.customer ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    // The column prefix is put in for each %1, giving kh_name, kh_lxr, kh_tele and kh_address for
    // a customer. Only table and column names of the side go into the text; the code itself is
    // bound.
    db::Statement q(dm_.ADOConn, QStringLiteral("select %1name, %1lxr, %1tele, %1address from %2 where %3=?")
                                     .arg(x, side_.partyTable, side_.partyField));
    q.bind({code});
    const bool found = q.step();
    // Same order as the selected columns, since the index serves both. A code without a row leaves
    // the labels blank.
    const QList<QLabel*> labels = {lName, lContact, lPhone, lAddress};
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(found ? q.value(i).toText() : QString());
    // These zeros stay when the party has no documents, because the amounts below are filled in
    // only when rows came back.
    for (QLabel* l : {lDue, lPaid, lBalance})
        l->setText(QStringLiteral("0"));
    // The lines still belong to the last party's document, and when the new party has no documents
    // the branch below does not load any others.
    lines_.close();
    try {
        const auto [sql, params] = cardDocumentQuery(side_, state_, code);
        dm_.openQuery(documents_, sql, params);
        ui::setFooter(documentGrid, documents_, u"djh", {QStringLiteral("yfje"), QStringLiteral("sfje")},
                  common::amountSummaryFormat(state_.totalDecimals));
        if (!documents_.isEmpty()) {
            documents_.first();
            // Called directly so that the lines are there even if first() does not move the row
            // and no change is signalled.
            loadLines();
            documentGrid->view()->setFocus();
            lDue->setText(cardAmountText(documents_.sum(u"yfje")));
            lPaid->setText(cardAmountText(documents_.sum(u"sfje")));
            // The balance is asked for separately and not worked out from the two sums above.
            lBalance->setText(cardBalanceText(dm_, side_, code));
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Loads the lines of the current document. Without a current row it closes them, so that no lines
// stay under a document they do not belong to.
void AccountCardWindow::loadLines()
{
    if (!documents_.active() || documents_.isEmpty() || documents_.recNo() < 0) {
        lines_.close();
        return;
    }
    const QString number = documents_.fieldByName(u"djh").asString();
    try {
        const auto [sql, params] = cardLinesQuery(side_, number);
        dm_.openQuery(lines_, sql, params);
        ui::setFooter(lineGrid, lines_, u"g_sn",
                  {QStringLiteral("zje"), QStringLiteral("sl"), QStringLiteral("taxje"), QStringLiteral("je")},
                  common::amountSummaryFormat(state_.totalDecimals));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Serves both the double click and the context menu, and works on the current document row.
void AccountCardWindow::viewDocument()
{
    if (pages->currentIndex() != 0 || !documents_.active() || documents_.isEmpty() || documents_.recNo() < 0)
        return;
    const QString number = documents_.fieldByName(u"djh").asString();
    const QString kind = dealingsPrintKind(side_, number);
    // An empty kind means that the number has no printed form to show, so the request ends
    // quietly.
    if (kind.isEmpty())
        return;
    const auto output = printOutput(this);
    printing::printStoredDocument(dm_, state_, number, kind, *output, this);
}

void AccountCardWindow::btnPartiesClick()
{
    if (openPartyList)
        openPartyList();
    // The list may have been changed in the window just opened, so the picker reads it again.
    partyPanel->reload();
}

void AccountCardWindow::btnDealingsClick()
{
    if (openDealings)
        openDealings(party_, lName->text());
    partyPanel->reload();
}

void AccountCardWindow::pageEntered(int index)
{
    // Page numbers follow the order of the addTab calls: 0 holds the documents, 1 the note and
    // contacts.
    if (index != 1 || party_.isEmpty())
        return;
    try {
        // Read at each entry, so text typed earlier but not saved is replaced by the stored note.
        tNote->setPlainText(partyNote(dm_, side_, party_));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Outside the try, so the contacts are still loaded when reading the note failed.
    loadContacts();
}

void AccountCardWindow::loadContacts()
{
    if (party_.isEmpty())
        return;
    try {
        const auto [sql, params] = contactQuery(side_, party_);
        dm_.openQuery(contacts_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void AccountCardWindow::btnSaveNoteClick()
{
    if (party_.isEmpty())
        return;
    try {
        savePartyNote(dm_, side_, party_, tNote->toPlainText());
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void AccountCardWindow::btnAddContactClick()
{
    if (party_.isEmpty() || !addContact)
        return;
    addContact(party_);
    // Reads the log again whatever the callback did, as it returns no result that is looked at
    // here.
    loadContacts();
}

void AccountCardWindow::btnModifyContactClick()
{
    if (!contacts_.active() || contacts_.isEmpty() || contacts_.recNo() < 0 || !modifyContact)
        return;
    modifyContact(contacts_.fieldByName(u"id").asInteger());
    loadContacts();
}

void AccountCardWindow::btnDeleteContactClick()
{
    if (!contacts_.active() || contacts_.isEmpty() || contacts_.recNo() < 0)
        return;
    if (!ui::confirm(t(texts::kDeleteContactQuestion), this))
        return;
    try {
        deleteContact(dm_, side_, contacts_.fieldByName(u"id").asInteger());
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Also reached after a failed deletion, so the grid shows what is really stored.
    loadContacts();
}

// Returns true for the keys it has acted on. While the picker is open it comes first: Escape
// closes only the picker, and a second Escape closes the window. F5 takes the picker's party and
// has no effect here when the picker is hidden.
bool AccountCardWindow::FormKeyDown(QKeyEvent& key)
{
    if (partyPanel->isVisible()) {
        if (key.key() == Qt::Key_Escape) {
            partyPanel->hide();
            return true;
        }
        if (key.key() == Qt::Key_F5) {
            partyPanel->take();
            return true;
        }
        return false;
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

// The caller owns the window. If a parent is given as well, the pointer has to be released before
// the parent is destroyed, because Qt deletes the children of a widget along with it.
std::unique_ptr<AccountCardWindow> makeAccountCardWindow(db::TF_DataModule& dm, common::RunState& state, bool customer,
                                                         QWidget* parent)
{
    return std::make_unique<AccountCardWindow>(dm, state, customer ? customerDealings() : supplierDealings(), parent);
}

}  // namespace finance
