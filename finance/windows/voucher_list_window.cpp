/*
 * Lists the vouchers of one kind and lets the operator search, add, change, delete, approve,
 * export and print them. The VoucherKind given at construction decides columns, captions, texts
 * and the approving right, so one class serves all four voucher types. Each search rebuilds rows_
 * from the filters, and the row actions take their number and id from its current record. Actions
 * that change data end by searching again, so the grid and the footer follow the database.
 * Approval is looked up in the database before a row action depends on it, not taken from the
 * loaded list.
 */
#include "finance/windows/voucher_list_window.h"

#include "common/combo_sql.h"
#include "common/documents/header_documents.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/voucher_print.h"
#include "finance/windows/party_shape.h"
#include "finance/windows/voucher_dialog.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

namespace {

// The part after the semicolon is the pattern for negative amounts.
const QString kMoney = QStringLiteral("0.00;-0.00");

ui::GridColumn text(const char* field, const QString& caption)
{
    return {QLatin1String(field), caption};
}

ui::GridColumn money(const char* field, const QString& caption)
{
    ui::GridColumn c = text(field, caption);
    c.format = kMoney;
    c.decimals = 2;
    return c;
}

// The party column's field comes from the kind's party table, and btn_ModiClick reads the party
// name back through that same field. Money kinds show amount, write-off and method where the
// others have a single amount column.
QList<ui::GridColumn> columnsOf(const VoucherKind& k)
{
    const bool customer = k.customerSide();
    const QString party = customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
    const char* partyField = k.partyTable().name;
    ui::GridColumn check = text("k_check", QStringLiteral("审核"));
    check.check = true;
    QList<ui::GridColumn> cols{text("gl_djh", QStringLiteral("单据编号")), text("k_rq", QStringLiteral("开单日期")),
                               text(partyField, party)};
    if (k.money) {
        const QString verb = customer ? QStringLiteral("收款") : QStringLiteral("付款");
        cols << money("k_sfje", verb + QStringLiteral("金额")) << money("k_mlje", QStringLiteral("抹零金额"))
             << text("k_fkfs", verb + QStringLiteral("方式"));
    } else {
        cols << money("k_yfje", customer ? QStringLiteral("应收金额") : QStringLiteral("应付金额"));
    }
    cols << check << text("u_name", QStringLiteral("经办人")) << text("a_name", QStringLiteral("操作员"))
         << text("k_note", QStringLiteral("备注"));
    return cols;
}

// The object name follows the voucher type, so the four uses of this class can be told apart. A
// value outside the enum gives an empty name.
QString windowClass(VoucherType t)
{
    switch (t) {
    case VoucherType::Receivable: return QStringLiteral("TF_Yskdj");
    case VoucherType::Payable: return QStringLiteral("TF_Yfkdj");
    case VoucherType::Collection: return QStringLiteral("TF_Ysksk");
    case VoucherType::Payment: return QStringLiteral("TF_Yfkfk");
    }
    return {};
}

}  // namespace

// runDialog and printOutput get working defaults here, a modal exec and a print preview, and can
// be replaced by whoever creates the window. btnCheck_ and the three menu actions stay null until
// buildButtons has run, which must be before the first showing.
VoucherListWindow::VoucherListWindow(db::TF_DataModule& dm, common::RunState& state, const VoucherKind& kind,
                                     QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      kind_(kind),
      rows_(dm.query(u"Q_Yskdj")),
      page_(new ui::ListPage(this)),
      tKhName1_(new QLineEdit(this)),
      btnParty_(new QPushButton(QStringLiteral("..."), this)),
      partyPanel_(new ui::PartyPanel(dm, state, partyPanelShape(kind.customerSide()), this)),
      btnCheck_(nullptr),
      menu_(new QMenu(this)),
      actModi_(nullptr),
      actDele_(nullptr),
      actCheck_(nullptr)
{
    setObjectName(windowClass(kind.type));
    setWindowTitle(kind.doc.caption);
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    buildButtons();
    buildFilters();
    page_->grid()->setDataset(rows_, columnsOf(kind));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    resize(1100, 640);

    // The panel serves only to pick a party here, so its add and change buttons and its comSx box
    // are hidden. It stands in no layout: the fixed geometry lets it float over the list.
    partyPanel_->btnAdd->hide();
    partyPanel_->btnModi->hide();
    partyPanel_->comSx->hide();
    partyPanel_->setGeometry(10, 80, 640, 300);
    partyPanel_->hide();

    connect(page_->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
    // The menu is prepared at each opening because its items depend on the row under work and on
    // that row's approval at that moment.
    connect(page_->grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& at) {
        if (rows_.isEmpty())
            return;
        prepareMenu();
        menu_->popup(at);
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

VoucherListWindow::~VoucherListWindow() = default;

void VoucherListWindow::buildButtons()
{
    // Creates a button and connects it in one step. Auto-default is turned off because in a
    // QDialog Enter would otherwise press such a button while the operator is typing in a search
    // field.
    const auto add = [this](const char* name, const QString& caption, void (VoucherListWindow::*slot)()) {
        QPushButton* b = page_->addButton(QLatin1String(name), caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    add("btn_Add", QStringLiteral("增加"), &VoucherListWindow::btn_AddClick);
    add("btn_Modi", QStringLiteral("修改"), &VoucherListWindow::btn_ModiClick);
    add("btn_Dele", QStringLiteral("删除"), &VoucherListWindow::btn_DeleClick);
    // The only button kept in a member, since FormActivate enables it according to the operator's
    // right.
    btnCheck_ = add("btn_Check", QStringLiteral("审核全部"), &VoucherListWindow::btn_CheckClick);
    add("btn_ChaKan", QStringLiteral("查看单据"), &VoucherListWindow::btn_ChaKanClick);
    add("btn_Export", QStringLiteral("导出"), &VoucherListWindow::btn_ExportClick);
    add("btn_Prin", QStringLiteral("打印"), &VoucherListWindow::btn_PrinClick);
    add("btn_Exit", QStringLiteral("退出"), &VoucherListWindow::reject);

    menu_->addAction(QStringLiteral("增加(&W)"), this, &VoucherListWindow::btn_AddClick);
    // These three actions are kept for prepareMenu, which switches them; adding needs no row and
    // is left enabled.
    actModi_ = menu_->addAction(QStringLiteral("修改(&X)"), this, &VoucherListWindow::btn_ModiClick);
    actDele_ = menu_->addAction(QStringLiteral("删除(&Y)"), this, &VoucherListWindow::btn_DeleClick);
    actCheck_ = menu_->addAction(QStringLiteral("审核(&Z)"), this, &VoucherListWindow::btnRCheckClick);
}

// Wires the ways to start a search: a chosen date range, the search button, and Enter in the
// number/remark box. Enter in the party box is handled by FormKeyDown instead.
void VoucherListWindow::buildFilters()
{
    page_->dateRange()->show();
    page_->dateRange()->fromEdit()->setObjectName(QStringLiteral("tdate11"));
    page_->dateRange()->toEdit()->setObjectName(QStringLiteral("tdate12"));
    connect(page_->dateRange(), &ui::DateRangeBar::rangeChosen, this, &VoucherListWindow::btnSearch1Click);
    const bool customer = kind_.customerSide();
    QHBoxLayout* row = page_->searchRow();
    tKhName1_->setObjectName(customer ? QStringLiteral("tKhName1") : QStringLiteral("tkey"));
    tKhName1_->setPlaceholderText(QStringLiteral("回车键开始查询"));
    btnParty_->setAutoDefault(false);
    btnParty_->setFixedWidth(28);
    row->insertWidget(0, new QLabel(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), this));
    row->insertWidget(1, tKhName1_, 1);
    row->insertWidget(2, btnParty_);
    page_->searchLabel()->setText(QStringLiteral("单据号/备注："));
    page_->searchEdit()->setObjectName(customer ? QStringLiteral("tkey") : QStringLiteral("tkey2"));
    page_->searchEdit()->setPlaceholderText(QStringLiteral("回车键开始查询"));
    page_->searchButton()->setText(QStringLiteral("查询(F2)"));
    page_->searchButton()->setAutoDefault(false);
    connect(page_->searchButton(), &QPushButton::clicked, this, &VoucherListWindow::btnSearch1Click);
    connect(page_->searchEdit(), &QLineEdit::returnPressed, this, &VoucherListWindow::btnSearch1Click);
    // textEdited fires for typing only. With textChanged, the setText in partyTaken and the clear
    // in FormActivate would open the panel as well.
    connect(tKhName1_, &QLineEdit::textEdited, this, &VoucherListWindow::partyTyped);
    // The empty filter opens the panel without regard to what stands in the name box.
    connect(btnParty_, &QPushButton::clicked, this, [this] { partyPanel_->showFiltered({}); });
    connect(partyPanel_, &ui::PartyPanel::taken, this, &VoucherListWindow::partyTaken);
}

void VoucherListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the operator's filters; only a showing by the program resets
    // the window.
    if (!event->spontaneous())
        FormActivate();
}

QString VoucherListWindow::partyCode() const
{
    return partyCode_;
}

void VoucherListWindow::setParty(const QString& code)
{
    partyCode_ = code;
}

// Puts the window into its opening state: no party, dates opened on today, panel reloaded and
// hidden. The search has to come after the resets because it reads the filters from the controls.
void VoucherListWindow::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    setParty({});
    partyPanel_->hide();
    const QDate today = dm_.clock().today();
    page_->dateRange()->openOn(today);
    tKhName1_->clear();
    // The collection list keeps its number/remark filter between openings.
    if (kind_.type != VoucherType::Collection)
        page_->searchEdit()->clear();
    partyPanel_->reload();
    btnSearch1Click();
    // Asked again at every showing, so a changed right takes effect the next time the window
    // opens.
    btnCheck_->setEnabled(canApprove());
}

bool VoucherListWindow::canApprove() const
{
    return common::hasRight(dm_, state_, kind_.approveRight.group, kind_.approveRight.position);
}

// Turns the filters into a query, reloads rows_ and refreshes the footer. Also called after every
// action that may have changed a voucher. A failing query is shown to the operator and not passed
// on.
void VoucherListWindow::btnSearch1Click()
{
    VoucherSearch s;
    s.from = page_->dateRange()->from();
    s.to = page_->dateRange()->to();
    // The party code counts only while the name box holds text. Emptying the box therefore lifts
    // the party filter although partyCode_ still keeps the last code.
    if (!tKhName1_->text().trimmed().isEmpty())
        s.party = partyCode();
    s.key = page_->searchEdit()->text();
    try {
        const auto [sql, params] = voucherListQuery(state_, kind_, s);
        dm_.openQuery(rows_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Runs after a failed query too, so that the footer describes whatever rows_ holds then.
    updateFooter();
}

// Adds up the loaded rows, not the database, so it must be called after every load. Money kinds
// sum amount and write-off, the others their one amount.
void VoucherListWindow::updateFooter()
{
    ui::DataGrid* g = page_->grid();
    g->setFooterText(u"gl_djh", QStringLiteral("记录数：") + QString::number(rows_.recordCount()));
    const QStringList sums = kind_.money ? QStringList{QStringLiteral("k_sfje"), QStringLiteral("k_mlje")}
                                         : QStringList{QStringLiteral("k_yfje")};
    for (const QString& field : sums) {
        double total = 0;
        // A field that isn't in the result gives a negative index; the loop is then skipped and
        // the footer shows 0.00.
        const int col = rows_.fieldIndex(field);
        for (int r = 0; col >= 0 && r < rows_.recordCount(); ++r)
            total += rows_.value(r, col).toDouble();
        // Rounding comes after the adding, which hides binary remainders: 0.1 + 0.2 is shown as
        // 0.30.
        g->setFooterText(field, QString::number(db::roundTo(total, 2), 'f', 2));
    }
}

// Each edit of the name narrows the panel; the list itself waits until a party is taken or a
// search is started.
void VoucherListWindow::partyTyped(const QString& text)
{
    partyPanel_->showFiltered(text.trimmed());
}

// The name must be in the box and the code stored before the search, which uses the code only when
// the box isn't blank.
void VoucherListWindow::partyTaken(const QString& code, const QString& name)
{
    tKhName1_->setText(name);
    setParty(code);
    partyPanel_->hide();
    btnSearch1Click();
}

// Gives number and id of the record the grid stands on. Returns false on an empty list or without
// a current record and then leaves both arguments untouched, so callers must test the result.
bool VoucherListWindow::currentRow(QString& number, std::int64_t& id) const
{
    if (rows_.isEmpty() || rows_.recNo() < 0)
        return false;
    number = rows_.text(rows_.recNo(), rows_.fieldIndex(u"gl_djh"));
    id = rows_.value(rows_.recNo(), rows_.fieldIndex(u"id")).toInteger();
    return true;
}

// The gate in front of changing and deleting. Without a row it refuses silently; for an approved
// row it shows the caller's text, which names the refused action.
bool VoucherListWindow::pendingRow(QString& number, std::int64_t& id, const char16_t* approvedText)
{
    if (!currentRow(number, id))
        return false;
    // The state as stored: another operator may have approved it since the list was loaded.
    if (common::documents::isApprovedRow(dm_, kind_.stored(), id)) {
        ui::notice(QString::fromUtf16(approvedText), this);
        return false;
    }
    return true;
}

// A new voucher needs its party first: both a taken code and a name in the box are required, else
// the kind's notice is shown and no dialog opens.
void VoucherListWindow::btn_AddClick()
{
    const QString party = partyCode();
    if (party.isEmpty() || tKhName1_->text().trimmed().isEmpty()) {
        ui::notice(kind_.doc.partyMissingText, this);
        return;
    }
    VoucherDialog dialog(dm_, state_, kind_, {party, tKhName1_->text().trimmed(), 0}, this);
    runDialog(dialog);
    // An empty number means that nothing was written, so neither reload nor print follows.
    const QString number = dialog.savedNumber();
    if (number.isEmpty())
        return;
    btnSearch1Click();
    if (dialog.printAfterSave())
        prinDj(number);
}

// Also reached by double-clicking a row, hence the check for an approved voucher here as well as
// in the menu.
void VoucherListWindow::btn_ModiClick()
{
    QString number;
    std::int64_t id = 0;
    if (!pendingRow(number, id, texts::kApprovedNoModify))
        return;
    // Read before the dialog runs, while the current record is still the one chosen.
    const QString name = rows_.text(rows_.recNo(), rows_.fieldIndex(QString::fromLatin1(kind_.partyTable().name)));
    // The party code is left empty on purpose: with a nonzero id the dialog takes it from the
    // stored voucher.
    VoucherDialog dialog(dm_, state_, kind_, {{}, name, id}, this);
    runDialog(dialog);
    if (dialog.savedNumber().isEmpty())
        return;
    btnSearch1Click();
    // The number copied from the row at the start is still right after the reload, because a
    // changed voucher keeps its number.
    if (dialog.printAfterSave())
        prinDj(number);
}

void VoucherListWindow::btn_DeleClick()
{
    QString number;
    std::int64_t id = 0;
    if (!pendingRow(number, id, texts::kApprovedNoDelete))
        return;
    if (!ui::confirm(kind_.deleteQuestion, this))
        return;
    try {
        // There are two ways to fail: a refusal comes back as text and is shown as a notice, while
        // an exception is shown as an error. The list is reloaded after either.
        if (const QString refusal = deleteVoucher(dm_, kind_, id); !refusal.isEmpty())
            ui::notice(refusal, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    btnSearch1Click();
}

// Approves without asking; the question and the check of the right belong to btnRCheckClick. The
// reload follows a failure too, so the row shows its stored state.
void VoucherListWindow::checkDJ(const QString& number)
{
    try {
        approveVoucher(dm_, state_, kind_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    btnSearch1Click();
}

// Expects the caller to have checked the approving right, as btnRCheckClick does.
void VoucherListWindow::unCheck()
{
    QString number;
    std::int64_t id = 0;
    if (!currentRow(number, id))
        return;
    // If the stored voucher is no longer approved there is nothing to cancel, so the list is just
    // brought up to date without a question.
    if (!common::documents::isApproved(dm_, kind_.stored(), number)) {
        btnSearch1Click();
        return;
    }
    if (!ui::confirm(kind_.unapproveQuestion, this))
        return;
    try {
        unapproveVoucher(dm_, state_, kind_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    btnSearch1Click();
}

// Approves what the current filters have loaded, not every voucher of the kind. The right is
// tested here too, apart from the enabled state of the button.
void VoucherListWindow::btn_CheckClick()
{
    if (rows_.isEmpty() || !canApprove())
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kApproveAllQuestion), this))
        return;
    // The numbers of the list as loaded, each approved once.
    QStringList numbers;
    const int col = rows_.fieldIndex(u"gl_djh");
    // The numbers are copied out first, so the approving works from a fixed list and doesn't
    // depend on rows_ staying as it is.
    for (int r = 0; r < rows_.recordCount(); ++r)
        numbers << rows_.text(r, col);
    ApproveAllResult result;
    try {
        result = approveAll(dm_, state_, kind_, numbers);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    btnSearch1Click();
    ui::notice(approveAllReport(result), this);
}

// With no current row, change, delete and approve are all disabled. For an approved row change and
// delete are disabled and the last item reads 取消审核; for a pending one it reads 审核. Either way that
// item needs the approving right.
void VoucherListWindow::prepareMenu()
{
    QString number;
    std::int64_t id = 0;
    const bool has = currentRow(number, id);
    const bool approved = has && common::documents::isApprovedRow(dm_, kind_.stored(), id);
    actModi_->setEnabled(has && !approved);
    actDele_->setEnabled(has && !approved);
    actCheck_->setEnabled(has && canApprove());
    actCheck_->setText(approved ? QStringLiteral("取消审核(&Z)") : QStringLiteral("审核(&Z)"));
}

// One menu item serves both directions. The stored state is read again at the click, so the
// direction follows the database and not the caption set when the menu opened.
void VoucherListWindow::btnRCheckClick()
{
    QString number;
    std::int64_t id = 0;
    if (!currentRow(number, id) || !canApprove())
        return;
    if (common::documents::isApprovedRow(dm_, kind_.stored(), id)) {
        unCheck();
        return;
    }
    if (ui::confirm(kind_.approveQuestion, this))
        checkDJ(number);
}

// Speaks only when printing didn't succeed; a good result passes without a message.
void VoucherListWindow::report(const common::PrintResult& result)
{
    if (!result.ok())
        ui::notice(result.message, this);
}

// Prints one voucher by its number, so it doesn't depend on the current row and can run right
// after a reload. Each call gets a fresh output from printOutput.
void VoucherListWindow::prinDj(const QString& number)
{
    const auto output = printOutput(this);
    try {
        report(printVoucher(dm_, state_, kind_, number, *output));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Viewing is printing: the voucher goes through prinDj, and with the default printOutput it
// appears in the preview.
void VoucherListWindow::btn_ChaKanClick()
{
    QString number;
    std::int64_t id = 0;
    if (currentRow(number, id))
        prinDj(number);
}

void VoucherListWindow::btn_ExportClick()
{
    page_->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

void VoucherListWindow::btn_PrinClick()
{
    // The entry lists print even when empty; the collection lists need rows.
    if (kind_.money && rows_.isEmpty())
        return;
    const auto output = printOutput(this);
    // Passes the rows as loaded, so the printed list has the same records as the grid; the two
    // dates come from the date bar.
    report(printVoucherList(dm_, kind_, rows_, page_->dateRange()->from(), page_->dateRange()->to(), *output));
}

// Returns true for the keys it has handled. An open party panel comes first: Esc closes only the
// panel and a second Esc closes the window, while F5 takes the party. Keys the panel doesn't use,
// such as F2, go on to the window's own tests.
bool VoucherListWindow::FormKeyDown(QKeyEvent& key)
{
    if (partyPanel_->isVisible()) {
        if (key.key() == Qt::Key_Escape) {
            partyPanel_->hide();
            return true;
        }
        if (key.key() == Qt::Key_F5) {
            partyPanel_->take();
            return true;
        }
    }
    if (key.key() == Qt::Key_F2) {
        btnSearch1Click();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Enter counts only while the party box has the focus; the number/remark box starts its search
    // through its own returnPressed signal.
    if (ui::isEnterKey(key) && tKhName1_->hasFocus()) {
        btnSearch1Click();
        return true;
    }
    return false;
}

// The returned pointer owns the window. When a parent is given, the window must be destroyed or
// released before that parent, since a Qt parent deletes its children as well.
std::unique_ptr<QDialog> makeVoucherWindow(db::TF_DataModule& dm, common::RunState& state, VoucherType type,
                                           QWidget* parent)
{
    return std::make_unique<VoucherListWindow>(dm, state, voucherKind(type), parent);
}

}  // namespace finance
