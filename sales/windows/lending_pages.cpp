/*
 * Builds the windows for goods lent to customers: a query page over lending and give-back
 * documents, a dialog that books a give-back, a line dialog for one of its rows, and a dialog that
 * turns one lent line into a sale. On the query page the type box and the two radio buttons decide
 * which grid is shown, which query fills it and which actions apply; the action handlers read the
 * shown grid's current row. That row's document number or line id goes into a modal dialog, and
 * the search runs again once it closes. The give-back dialog works on scratch rows in the
 * database, which its line dialog changes one at a time, until the save call books them.
 */
#include "sales/windows/lending_pages.h"

#include "common/doc_numbers.h"
#include "common/documents/date_change.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/printing/print_variables.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/uncheck.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "sales/windows/sales_family.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/operator_prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace sales {

using ui::LineGridColumn;
using ui::moneyColumn;
using ui::qtyColumn;
using ui::textColumn;

namespace {

// Both the lending list and the give-back list use these columns, so the query for either type has
// to return all of these fields.
QList<LineGridColumn> headerColumns()
{
    return {textColumn("gl_djh", "单据号"),   textColumn("jh_rq", "日期"),       textColumn("kh_name", "客户名称"),
            textColumn("ck_name", "仓库名称"), textColumn("u_name", "经办人"),    textColumn("a_name", "操作员"),
            textColumn("jh_checker", "审核人"), textColumn("jh_chkrq", "审核日期"), textColumn("jh_note", "备注")};
}

// Columns of the lower grid under a document list. The same line query fills it for both kinds of
// document; giveBack only decides whether the settlement columns are shown.
QList<LineGridColumn> documentLineColumns(bool giveBack)
{
    QList<LineGridColumn> c = {textColumn("gl_djh", "单据号"),    textColumn("g_sn", "商品编号"),   textColumn("g_name", "商品名称"),
                               qtyColumn("jh_sl", "数量"),         qtyColumn("jh_hhsl", "还货数量"), qtyColumn("jh_xssl", "销售数量"),
                               moneyColumn("jh_zj", "租金"),       moneyColumn("jh_yj", "押金", true), textColumn("jh_kmmc", "收款账户"),
                               textColumn("jh_flag", "单据类型"),  textColumn("u_name", "经办人"),  textColumn("t_ph", "批号"),
                               textColumn("t_yxq", "有效期"),      textColumn("t_scrq", "生产日期"), textColumn("t_mjph", "灭菌批号"),
                               textColumn("a_name", "操作员")};
    // Days, total rent and returned deposit belong to the settlement of a give-back, so they are
    // appended at the end and the columns before them keep their positions in both variants.
    if (giveBack)
        c += {qtyColumn("jh_ts", "天数"), moneyColumn("jh_zzj", "租金合计", true), moneyColumn("jh_thyj", "退回押金", true)};
    return c;
}

// Columns of the detail views, which have no document grid above them; each row therefore repeats
// customer, warehouse, checker and the other header fields beside the goods.
QList<LineGridColumn> detailColumns(bool giveBack)
{
    // In the give-back view jh_sl is captioned as the lent quantity, to keep it apart from the
    // returned quantity in jh_hhsl.
    QList<LineGridColumn> c = {textColumn("gl_djh", "单据号"),     textColumn("jh_rq", "日期"),         textColumn("g_sn", "商品编号"),
                               textColumn("g_name", "商品名称"),   textColumn("dw_name", "单位"),       textColumn("gg_name", "规格型号"),
                               textColumn("jh_flag", "单据类型"),  qtyColumn("jh_sl", giveBack ? "借货数量" : "数量"),
                               qtyColumn("jh_hhsl", "还货数量"),   qtyColumn("jh_xssl", "销售数量"),    moneyColumn("jh_zj", "租金"),
                               moneyColumn("jh_yj", "押金", true), textColumn("jh_kmmc", "收款账户"),   textColumn("t_ph", "批号"),
                               textColumn("t_yxq", "有效期"),      textColumn("t_scrq", "生产日期"),    textColumn("t_mjph", "灭菌批号"),
                               textColumn("kh_name", "客户名称"),  textColumn("ck_name", "仓库名称"),   textColumn("jh_checker", "审核人"),
                               textColumn("jh_chkrq", "审核日期"), textColumn("u_name", "经办人"),      textColumn("a_name", "操作员"),
                               textColumn("jh_note", "备注")};
    if (giveBack)
        c += {qtyColumn("jh_ts", "天数"), moneyColumn("jh_zzj", "租金合计", true), moneyColumn("jh_thyj", "退回押金", true)};
    return c;
}

// Stacks a document grid over its lines. addWidget reparents both grids to the splitter, so from
// then on it owns them, although they were created as children of the page.
QSplitter* pair(ui::LineGrid* upper, ui::LineGrid* lower, QWidget* parent)
{
    auto* split = new QSplitter(Qt::Vertical, parent);
    split->addWidget(upper);
    split->addWidget(lower);
    return split;
}

// A date after today is confirmed first; No puts today back.
bool futureDateAccepted(QDateEdit* edit, const QDate& today, QWidget* parent)
{
    // Today and earlier dates pass without a question.
    if (edit->date() <= today)
        return true;
    const QString question = common::documents::laterDateQuestion(db::dateText(edit->date()), db::dateText(today));
    if (ui::confirm(question, parent))
        return true;
    // Without the blocker setDate would emit dateChanged, and the date handler that called this
    // function would be entered a second time from within itself.
    const QSignalBlocker quiet(edit);
    edit->setDate(today);
    return false;
}

// The caller supplies the start date from the data module's clock, not from the workstation's
// calendar. It is set at construction, before a handler is connected, so opening a dialog asks no
// date question and fetches no number through the date handler.
QDateEdit* dateEdit(QWidget* parent, const QDate& today)
{
    auto* d = new QDateEdit(today, parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// Whether the list stands on a row.
bool onRow(db::Dataset& rows)
{
    // A dataset can be open and hold rows while none is current; recNo is negative then. Handlers
    // that read fields of the current row test this first.
    return rows.active() && !rows.isEmpty() && rows.recNo() >= 0;
}

// Whether the lending line `shown` stands on is given back or sold in full; the operator is
// told `finished` then.
bool lineFinished(db::Dataset& shown, const char16_t* finished, QWidget* parent)
{
    // The arguments go in as lent, given back and sold quantity, in that order; all three are
    // plain numbers, so a swap would compile unnoticed.
    if (!lendingLineFinished(shown.fieldByName(u"jh_sl").asFloat(), shown.fieldByName(u"jh_hhsl").asFloat(),
                             shown.fieldByName(u"jh_xssl").asFloat()))
        return false;
    ui::notice(QString::fromUtf16(finished), parent);
    return true;
}

}  // namespace

// ---- the query page ----------------------------------------------------------------------------

LendingQueryPage::LendingQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::ListPage(parent), dm_(dm), state_(state)
{
    setObjectName(QStringLiteral("cxTab3"));
    QPushButton* exit = addButton(QStringLiteral("btnExit3"), QStringLiteral("退出"));
    QPushButton* print = addButton(QStringLiteral("btnPrin3"), QStringLiteral("打印"));
    QPushButton* view = addButton(QStringLiteral("btnView3"), QStringLiteral("查看单据"));
    QPushButton* exportButton = addButton(QStringLiteral("btnExport3"), QStringLiteral("导出"));
    btn_Khhh = addButton(QStringLiteral("btn_Khhh"), QStringLiteral("整单还货"));
    btnUnChk = addButton(QStringLiteral("btn_unCheck"), QStringLiteral("取消审核"));
    btnJzxs = addButton(QStringLiteral("btn_Jzxs"), QStringLiteral("借转销售"));

    comDjlx = new QComboBox(this);
    comDjlx->setObjectName(QStringLiteral("comDjlx"));
    comDjlx->addItems({QStringLiteral("借货查询"), QStringLiteral("还货查询")});
    tKhName1 = new ui::SearchEdit(this);
    tKhName1->setObjectName(QStringLiteral("tKhName1"));
    auto* pickCustomer = new QPushButton(QStringLiteral("..."), this);
    pickCustomer->setObjectName(QStringLiteral("btnSeleKh3"));
    pickCustomer->setFixedWidth(28);
    ui::PartyPanelShape shape = customerPanel();
    // The shape is a local copy: cutting it to five columns and replacing its filter fields leaves
    // the shape other windows get from customerPanel() as it was.
    shape.columns.resize(5);
    shape.filterFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn")};
    customers = new ui::PartyPanel(dm, state, shape, this);
    customers->setObjectName(QStringLiteral("RzPanel_Kh"));
    // The panel needs no search row of its own because typing in tKhName1 filters it. Adding and
    // changing customers is not offered from this page.
    customers->hideSearchRow();
    customers->btnAdd->hide();
    customers->btnModi->hide();
    chkKhAll = new QCheckBox(QStringLiteral("查询全部客户"), customers);
    chkKhAll->setObjectName(QStringLiteral("chkKhAll"));
    customers->addControl(chkKhAll);
    customers->hide();
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    // Checked before the toggled handler is connected further down; otherwise viewChanged() would
    // run here, before the grids and views_ have been created.
    rDjb->setChecked(true);
    searchLabel()->setText(QStringLiteral("单据编号或备注："));
    searchButton()->setObjectName(QStringLiteral("btnSearch3"));
    searchButton()->setText(QStringLiteral("查询(F2)"));
    dateRange()->show();
    // The date range already sits in the inherited search row, so it is taken out before it is put
    // back at index 3. The inserts from 0 to 6 must stay in this order, since each one pushes the
    // inherited search widgets further right.
    searchRow()->removeWidget(dateRange());
    searchRow()->insertWidget(0, new QLabel(QStringLiteral("查询类型："), this));
    searchRow()->insertWidget(1, comDjlx);
    searchRow()->insertWidget(2, new QLabel(QStringLiteral("查询时间："), this));
    searchRow()->insertWidget(3, dateRange());
    searchRow()->insertWidget(4, new QLabel(QStringLiteral("客户名称："), this));
    searchRow()->insertWidget(5, tKhName1);
    searchRow()->insertWidget(6, pickCustomer);
    searchRow()->addWidget(rDjb);
    searchRow()->addWidget(rMxb);

    // Binds a grid to the data module's dataset of the given name. search() and showLower() later
    // reopen that dataset through the grid's model, so the grids themselves are built just once.
    const auto grid = [this](const char* dataset, QList<LineGridColumn> columns) {
        auto* g = new ui::LineGrid(dm_.query(QString::fromLatin1(dataset)), std::move(columns), this);
        g->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return g;
    };
    lendingDocuments = grid("Q_Khjh5", headerColumns());
    lendingLines = grid("Q_Khjh6", documentLineColumns(false));
    lendingDetails = grid("Q_Khjh3", detailColumns(false));
    giveBackDocuments = grid("Q_Thxs", headerColumns());
    giveBackLines = grid("Q_Dhxsd", documentLineColumns(true));
    giveBackDetails = grid("Q_Dhxssp", detailColumns(true));
    // The order of the four pages is a contract with viewChanged(), which computes the index: 0
    // lending documents, 1 lending details, 2 give-back documents, 3 give-back details.
    views_ = new QStackedWidget(this);
    views_->addWidget(pair(lendingDocuments, lendingLines, views_));
    views_->addWidget(lendingDetails);
    views_->addWidget(pair(giveBackDocuments, giveBackLines, views_));
    views_->addWidget(giveBackDetails);
    setBody(views_);

    connect(searchButton(), &QPushButton::clicked, this, &LendingQueryPage::search);
    connect(dateRange(), &ui::DateRangeBar::rangeChosen, this, &LendingQueryPage::search);
    // A new query type starts in the document view. entering_ mutes the toggled handler while the
    // radio button is set, so that a switch made from the detail view runs viewChanged() once, not
    // twice. activated comes from the operator's choice, not from setCurrentIndex in enter().
    connect(comDjlx, &QComboBox::activated, this, [this](int) {
        entering_ = true;
        rDjb->setChecked(true);
        entering_ = false;
        viewChanged();
    });
    // textEdited reports typing but not setText, so writing the taken customer's name into the box
    // does not bring the panel up again.
    connect(tKhName1, &QLineEdit::textEdited, this, [this](const QString& text) { showCustomers(text); });
    connect(pickCustomer, &QPushButton::clicked, this, [this] { showCustomers({}); });
    // The code is stored before search() runs, because currentSearch() reads both customer_ and
    // the name in the box.
    connect(customers, &ui::PartyPanel::taken, this, [this](const QString& code, const QString& name) {
        customer_ = code;
        tKhName1->setText(name);
        search();
    });
    // Ticking the box drops the stored code and writes the words that currentSearch() reads as no
    // customer filter. Unticking changes nothing by itself; a customer has to be taken for that.
    connect(chkKhAll, &QCheckBox::clicked, this, [this](bool all) {
        if (!all)
            return;
        customer_.clear();
        tKhName1->setText(QStringLiteral("全部客户"));
        customers->hide();
        search();
    });
    // The two radio buttons share a parent and so exclude each other; rDjb toggles whichever of
    // them is clicked, and one connection covers both directions.
    connect(rDjb, &QRadioButton::toggled, this, [this](bool) {
        if (!entering_)
            viewChanged();
    });
    // Moving through a document list reloads its lines. The handler takes no row number, because
    // showLower() reads the current row of the shown grid itself.
    for (ui::LineGrid* g : {lendingDocuments, giveBackDocuments})
        connect(&g->model->dataset(), &db::Dataset::currentChanged, this, [this](int) { showLower(); });
    for (ui::LineGrid* g : {lendingDocuments, lendingDetails, giveBackDocuments, giveBackDetails})
        connect(g->view, &QTableView::doubleClicked, this, [this] { viewDocument(); });
    connect(btn_Khhh, &QPushButton::clicked, this, &LendingQueryPage::giveBackClick);
    connect(btnJzxs, &QPushButton::clicked, this, &LendingQueryPage::conversionClick);
    connect(btnUnChk, &QPushButton::clicked, this, &LendingQueryPage::cancelApproval);
    connect(view, &QPushButton::clicked, this, &LendingQueryPage::viewDocument);
    connect(print, &QPushButton::clicked, this, &LendingQueryPage::printView);
    connect(exportButton, &QPushButton::clicked, this, &LendingQueryPage::exportView);
    connect(exit, &QPushButton::clicked, this, [this] { window()->close(); });
    // While the customer panel is open, Esc hides it (and closes nothing) and F5 takes its row.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (!customers->isVisible())
            return false;
        if (key.key() == Qt::Key_Escape)
            customers->hide();
        else if (key.key() == Qt::Key_F5)
            customers->take();
        else
            return false;
        return true;
    });
}

// Puts the page back to its opening state: lending documents, the default dates and no customer.
// Setting the controls can fire their signals, so entering_ holds searches back until everything
// is in place, and the closing viewChanged() then runs a single one.
void LendingQueryPage::enter()
{
    entering_ = true;
    dateRange()->openOn(dm_.clock().today());
    comDjlx->setCurrentIndex(0);
    rDjb->setChecked(true);
    customer_.clear();
    tKhName1->clear();
    customers->hide();
    // Formats are taken from the run state at each entry, so changed decimals or another currency
    // symbol show without rebuilding the page. Amount cells follow amountDecimals while amount
    // sums follow totalDecimals.
    for (ui::LineGrid* g : {lendingDocuments, lendingLines, lendingDetails, giveBackDocuments, giveBackLines, giveBackDetails})
        g->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                      common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    entering_ = false;
    viewChanged();
}

// Opens the customer panel under the name box, narrowed to the key. Typing passes the text of the
// box; the "..." button passes an empty key, whatever the box contains.
void LendingQueryPage::showCustomers(const QString& key)
{
    // setChecked emits no clicked signal, so the handler of the box, which would start a search,
    // stays out of this.
    chkKhAll->setChecked(false);
    // Read afresh as the panel comes up, so that customers added meanwhile are there.
    if (!customers->isVisible())
        customers->reload();
    // Comes after the reload, since the filter has to work on the rows just read, and after the
    // visibility test, which would otherwise find the panel already open.
    customers->showFiltered(key.trimmed());
    customers->resize(620, 300);
    // The panel is in no layout. It is placed by hand with its top left corner at the lower left
    // corner of the name box, then raised so that the grids do not cover it.
    customers->move(tKhName1->mapTo(this, QPoint(0, tKhName1->height())));
    customers->raise();
}

// Brings page, captions and buttons in line with the chosen type and view, then searches. It must
// run after every change of either control, because shownGrid() reads the controls directly while
// the visible page changes only here.
void LendingQueryPage::viewChanged()
{
    const bool lending = comDjlx->currentIndex() == 0;
    const bool documents = rDjb->isChecked();
    // The type gives 0 or 2 and the view adds 0 or 1: give-back details come to 2 + 1 = 3, the
    // last page added in the constructor.
    views_->setCurrentIndex((lending ? 0 : 2) + (documents ? 0 : 1));
    btn_Khhh->setText(documents ? QStringLiteral("整单还货") : QStringLiteral("客户还货"));
    // Giving back and converting start from a lending, so both buttons are off while give-backs
    // are listed. Cancelling an approval works for both types and stays enabled.
    btn_Khhh->setEnabled(lending);
    btnJzxs->setEnabled(lending);
    searchLabel()->setText(documents ? QStringLiteral("单据编号或备注：") : QStringLiteral("商品名称或编号："));
    // The box searches number or remark in one view and goods in the other, so text typed for the
    // view just left is dropped. Dates and customer remain.
    searchEdit()->clear();
    Q_EMIT captionChanged(comDjlx->currentText());
    search();
}

// Collects the controls into the criteria for lendingQuery(). It is built afresh for each search,
// so no copy of the criteria can fall behind the screen.
LendingSearch LendingQueryPage::currentSearch() const
{
    LendingSearch s;
    s.mode = comDjlx->currentIndex() == 0 ? LendingMode::Lending : LendingMode::GiveBack;
    s.view = rDjb->isChecked() ? LendingView::Documents : LendingView::Lines;
    s.from = db::dateText(dateRange()->from());
    s.to = db::dateText(dateRange()->to());
    // A customer taken from the panel filters while his name (not "全部客户") stands in the box.
    const QString name = tKhName1->text().trimmed();
    // The filter is the code in customer_, not the typed text; the text only decides whether the
    // code counts. Emptying the box therefore lifts the filter although customer_ still holds a
    // code.
    if (!name.isEmpty() && name != u"全部客户")
        s.customer = customer_;
    s.key = searchEdit()->text();
    return s;
}

// Must make the same choice as the index in viewChanged(). If the two drifted apart, the buttons
// would act on rows of a grid the operator does not see.
ui::LineGrid& LendingQueryPage::shownGrid() const
{
    const bool lending = comDjlx->currentIndex() == 0;
    if (rDjb->isChecked())
        return lending ? *lendingDocuments : *giveBackDocuments;
    return lending ? *lendingDetails : *giveBackDetails;
}

db::Dataset& LendingQueryPage::rows() const
{
    return shownGrid().model->dataset();
}

// Runs the query for the shown grid. Control changes, a chosen date range, a taken customer and
// finished dialogs all come through here, and a failure is reported without leaving the page.
void LendingQueryPage::search()
{
    // While controls are being set by code, their signals end here.
    if (entering_)
        return;
    try {
        const auto [sql, params] = lendingQuery(state_, currentSearch());
        dm_.openQuery(rows(), sql, params);
        // Called directly as well as on currentChanged, so that the lower grid is also brought up
        // to date when the search finds no document.
        showLower();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Fills the lower grid with the lines of the current document. The detail views have no lower
// grid, hence the early return.
void LendingQueryPage::showLower()
{
    if (!rDjb->isChecked())
        return;
    const bool lending = comDjlx->currentIndex() == 0;
    db::Dataset& docs = rows();
    db::Dataset& lines = (lending ? lendingLines : giveBackLines)->model->dataset();
    try {
        if (onRow(docs)) {
            const auto [sql, params] = lendingDocumentLinesQuery(docs.fieldByName(u"gl_djh").asString());
            dm_.openQuery(lines, sql, params);
        } else {
            // With no current document the lines are closed; otherwise those of the previously
            // selected document would stay on screen under an empty list.
            lines.close();
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Opens the give-back dialog for the current row. From the document view the line id stays 0 and
// only the document number selects what is given back; from the detail view the id of the row goes
// along.
void LendingQueryPage::giveBackClick()
{
    if (comDjlx->currentIndex() != 0)
        return;
    db::Dataset& shown = rows();
    if (!onRow(shown))
        return;
    std::int64_t line = 0;
    if (rMxb->isChecked()) {
        // Quantities belong to a single line, so a finished line is turned away here only in the
        // detail view. In the document view the number is passed on without this check.
        if (lineFinished(shown, kGiveBackFinished, this))
            return;
        line = shown.fieldByName(u"id").asInteger();
    }
    TF_Khjhgl_Hh dialog(dm_, state_, shown.fieldByName(u"gl_djh").asString(), line, this);
    dialog.exec();
    // Searches again whatever the dialog returned, so that the list shows the quantities now
    // stored.
    search();
}

// Turns one lent line into a sale. The dialog works from a single line id, which a document row
// does not stand for, so the document view gets a notice instead.
void LendingQueryPage::conversionClick()
{
    if (!rMxb->isChecked()) {
        ui::notice(QString::fromUtf16(kConversionOnlyLines), this);
        return;
    }
    db::Dataset& shown = rows();
    // The order of the tests matters: onRow() must hold before the number is read from the row.
    // Documents whose number does not begin with JH are passed over silently.
    if (comDjlx->currentIndex() != 0 || !onRow(shown) || !shown.fieldByName(u"gl_djh").asString().startsWith(u"JH"))
        return;
    if (lineFinished(shown, kConversionFinished, this))
        return;
    TF_Khjhgl_Xs dialog(dm_, state_, shown.fieldByName(u"id").asInteger(), this);
    dialog.exec();
    search();
}

// Takes back the approval of the current document. It acts on whole documents by number, so the
// detail view is refused with a notice.
void LendingQueryPage::cancelApproval()
{
    if (!rDjb->isChecked()) {
        ui::notice(QString::fromUtf16(kCancelOnlyDocuments), this);
        return;
    }
    db::Dataset& shown = rows();
    if (!onRow(shown))
        return;
    const QString number = shown.fieldByName(u"gl_djh").asString();
    const bool lending = comDjlx->currentIndex() == 0;
    // The prefix has to fit the listed type, JH for a lending and HH for a give-back, because the
    // type picks the posting routine below.
    if (!number.startsWith(lending ? u"JH" : u"HH"))
        return;
    // Lets the posting routine put its questions to the operator with this page as the parent
    // window.
    ui::MessagePrompts prompts(this);
    try {
        const posting::UnpostResult r = lending ? posting::unCheckLending(dm_, state_, prompts, number)
                                                : posting::unCheckGiveBack(dm_, state_, prompts, number);
        // Any result other than Ok leaves the list as it is; this handler adds no message of its
        // own.
        if (r == posting::UnpostResult::Ok)
            search();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Reached from the button and from a double click in four of the grids. Only the number is taken
// from the row, so a detail row and a document row with the same number lead to the same preview.
void LendingQueryPage::viewDocument()
{
    db::Dataset& shown = rows();
    if (!onRow(shown))
        return;
    report::PreviewOutput preview(this);
    printing::printStoredDocument(dm_, state_, shown.fieldByName(u"gl_djh").asString(), QStringLiteral("khjh"), preview,
                                  this);
}

void LendingQueryPage::printView()
{
    // Printing covers the list, not one row, so having rows is enough and no current row is
    // required.
    db::Dataset& shown = rows();
    if (!shown.active() || shown.isEmpty())
        return;
    const std::vector<std::pair<QString, QString>> variables = {
        {QStringLiteral("bbName"), comDjlx->currentIndex() == 0 ? QStringLiteral("借货") : QStringLiteral("还货")},
        {QStringLiteral("date1"), db::dateText(dateRange()->from())},
        {QStringLiteral("date2"), db::dateText(dateRange()->to())}};
    try {
        report::PreviewOutput preview(this);
        // The view picks the template and both types share it; the variable bbName tells the
        // printout whether it lists lendings or give-backs.
        const common::PrintResult result = common::printTemplateFile(
            dm_, rDjb->isChecked() ? QStringLiteral("khjhdjb.fr3") : QStringLiteral("khjhmxb.fr3"),
            QString::fromUtf16(common::kLineDataset), shown, variables, preview);
        // Template problems come back in the result and are shown as a notice, while exceptions
        // such as a database error go through the catch below.
        if (!result.ok())
            ui::notice(result.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Exports the grid that is on screen, with its view and model taken from the same shownGrid(), so
// columns and rows belong together.
void LendingQueryPage::exportView()
{
    db::Dataset& shown = rows();
    if (!shown.active() || shown.isEmpty())
        return;
    try {
        ui::exportGrid(*shownGrid().view, *shownGrid().model, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// ---- the give-back -------------------------------------------------------------------------------

TF_Khjhgl_Hh::TF_Khjhgl_Hh(db::TF_DataModule& dm, common::RunState& state, QString lendingNo, std::int64_t lineId,
                           QWidget* parent)
    : QDialog(parent),
      gldjh(new QLabel(this)),
      lKh(new QLabel(this)),
      lCk(new QLabel(this)),
      tdate(dateEdit(this, dm.clock().today())),
      comUser(new QComboBox(this)),
      tnote(new ui::SearchEdit(this)),
      dm_(dm),
      state_(state),
      lendingNo_(std::move(lendingNo)),
      lineId_(lineId),
      rows_(dm.query(u"Q_Jhlist"))
{
    setObjectName(QStringLiteral("TF_Khjhgl_Hh"));
    setWindowTitle(QStringLiteral("新增还货"));
    gldjh->setObjectName(QStringLiteral("gldjh"));
    tdate->setObjectName(QStringLiteral("tdate"));
    comUser->setObjectName(QStringLiteral("comUser"));
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(100);
    auto* title = new QLabel(QStringLiteral("客户还货"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);
    auto* head = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("单号："), this), gldjh,
                                                      new QLabel(QStringLiteral("客户名称："), this), lKh,
                                                      new QLabel(QStringLiteral("收货仓库："), this), lCk,
                                                      new QLabel(QStringLiteral("还货日期："), this), tdate})
        head->addWidget(w);
    head->addStretch();
    QPushButton* modi = ui::namedButton(this, "btnModi", QStringLiteral("修改"));
    QPushButton* del = ui::namedButton(this, "btnDel", QStringLiteral("删除"));
    QPushButton* print = ui::namedButton(this, "btnPrint", QStringLiteral("打印"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(modi);
    buttons->addWidget(del);
    buttons->addWidget(print);
    buttons->addStretch();
    // The grid is a read-only view of the scratch rows. Quantities and amounts are changed through
    // the line dialog, where they are checked before being stored.
    grid = new ui::LineGrid(rows_,
                            {textColumn("g_sn", "商品编号"),        textColumn("g_name", "商品名称"),   textColumn("dw_name", "单位"),
                             textColumn("gg_name", "规格型号"),     textColumn("color_name", "注册证号"),
                             qtyColumn("jh_sl", "借货数量"),        qtyColumn("jh_hhsl", "还货数量"),   moneyColumn("jh_zj", "租金"),
                             qtyColumn("jh_ts", "天数"),            moneyColumn("jh_zzj", "租金合计", true),
                             moneyColumn("jh_yj", "押金", true),    moneyColumn("jh_thyj", "退回押金", true),
                             textColumn("jh_kmmc", "付款账户"),     textColumn("g_sccs", "生产厂商"),   textColumn("t_ph", "批号"),
                             textColumn("t_yxq", "有效期"),         textColumn("t_scrq", "生产日期"),   textColumn("t_mjph", "灭菌批号")},
                            this);
    grid->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* bottom = new QFormLayout;
    bottom->addRow(QStringLiteral("经  办  人："), comUser);
    bottom->addRow(QStringLiteral("备        注："), tnote);
    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addLayout(head);
    v->addLayout(buttons);
    v->addWidget(new QLabel(QStringLiteral("该客户的未归还商品l列表："), this));
    v->addWidget(grid, 1);
    v->addLayout(bottom);
    v->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)")));
    connect(modi, &QPushButton::clicked, this, &TF_Khjhgl_Hh::btnModiClick);
    connect(grid->view, &QTableView::doubleClicked, this, [this] { btnModiClick(); });
    connect(del, &QPushButton::clicked, this, &TF_Khjhgl_Hh::btnDelClick);
    connect(print, &QPushButton::clicked, this, &TF_Khjhgl_Hh::btnPrintClick);
    // Also reached when the operator types a date, not just when one is picked from the calendar.
    connect(tdate, &QDateEdit::dateChanged, this, [this](const QDate&) { tdateChange(); });
    resize(1100, 560);
    // Runs last because it fills the widgets created above, the grid included.
    FormActivate();
}

// Prepares the give-back: staff list, party, proposed number and rows. If preparing fails, the
// error is shown and the dialog still opens, with whatever had been set until then.
void TF_Khjhgl_Hh::FormActivate()
{
    ui::applyFontSize(this, state_.formFontSize);
    ui::fillStaffCombo(comUser, dm_, state_, QStringLiteral("u_xs"), {});
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    try {
        // Must come before reload(): the lending number and line id are handed over only here,
        // while the row query knows nothing but the operator. If no party is returned, party_
        // keeps its defaults and the two name labels show those.
        if (const std::optional<LendingParty> p = openGiveBack(dm_, state_, lendingNo_, lineId_, dm_.clock().now()))
            party_ = *p;
        // A proposal for display. The number under which the give-back is saved is reported by
        // saveGiveBack() and replaces this one.
        gldjh->setText(common::getNextDocNo(dm_, QStringLiteral("jxc_khjhsp"), QStringLiteral("gl_djh"), QStringLiteral("HH")));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    lKh->setText(party_.customerName);
    lCk->setText(party_.warehouseName);
    grid->setFormats(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol),
                     common::qtyColumnFormat(state_.quantityDecimals), common::amountSummaryFormat(state_.totalDecimals),
                     common::qtySummaryFormat(state_.quantityDecimals));
    reload();
}

// Rows are selected by the operator's name alone, so they belong to the operator and not to this
// dialog object. Every change to the scratch table has to be followed by this call to become
// visible.
void TF_Khjhgl_Hh::reload()
{
    const auto [sql, params] = giveBackRowsQuery(state_.curOperatorName);
    dm_.openQuery(rows_, sql, params);
}

// Proposes a number for the newly chosen day. When a future date is declined, the date goes back
// to today and the number on display is left alone.
void TF_Khjhgl_Hh::tdateChange()
{
    if (!futureDateAccepted(tdate, dm_.clock().today(), this))
        return;
    gldjh->setText(common::getNextDocNoForDate(dm_, QStringLiteral("jxc_khjhsp"), QStringLiteral("gl_djh"),
                                               QStringLiteral("HH"), db::dateText(tdate->date())));
}

void TF_Khjhgl_Hh::btnModiClick()
{
    if (!rows_.active() || rows_.isEmpty() || rows_.recNo() < 0)
        return;
    // The id is fetched before the dialog opens, and the line dialog then works by id, independent
    // of where the grid's cursor stands.
    const std::int64_t id = rows_.fieldByName(u"id").asInteger();
    TF_Khjhgl_Hh_Sele dialog(dm_, state_, id, this);
    // After a cancel nothing was written, so rows and cursor are left as they are.
    if (dialog.exec() == QDialog::Accepted)
        reload();
}

void TF_Khjhgl_Hh::btnDelClick()
{
    if (!rows_.active() || rows_.isEmpty() || rows_.recNo() < 0)
        return;
    if (!ui::confirm(QString::fromUtf16(kGiveBackDeleteRowQuestion), this))
        return;
    // Removes the scratch row, which leaves the line out of this give-back; the delete does not
    // touch the lending document itself.
    dm_.execSql(QStringLiteral("delete from jxc_khjhsptmp where id=?"), {rows_.fieldByName(u"id").asInteger()});
    reload();
}

// Prints the rows as they stand in the dialog, before anything is booked, so the number on the
// paper is the proposed one.
void TF_Khjhgl_Hh::btnPrintClick()
{
    if (!rows_.active() || rows_.isEmpty())
        return;
    common::PrintVariables variables = common::companyPrintVariables(state_);
    variables.insert(variables.end(), {
        {QStringLiteral("djName"), QStringLiteral("还货")},
        {QStringLiteral("ckName"), party_.warehouseName},
        {QStringLiteral("jhDate"), db::dateText(tdate->date())},
        {QStringLiteral("Note"), tnote->text().trimmed()},
        {QStringLiteral("uName"), comUser->currentText()},
        {QStringLiteral("khName"), party_.customerName},
        {QStringLiteral("djh"), gldjh->text()}});
    // The contact data is looked up by customer code and joined to the company and document
    // variables, since the template receives one single list.
    const common::PrintVariables contact = common::customerContactVariables(dm_, party_.customer);
    variables.insert(variables.end(), contact.begin(), contact.end());
    try {
        report::PreviewOutput preview(this);
        const common::PrintResult result = common::printTemplateFile(
            dm_, QStringLiteral("khjh.fr3"), QString::fromUtf16(common::kLineDataset), rows_, variables, preview);
        if (!result.ok())
            ui::notice(result.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Books the give-back and returns true only when it was saved. In the other cases the dialog stays
// open with its entries, so the operator can correct them and try again.
bool TF_Khjhgl_Hh::btnOKClick()
{
    if (!rows_.active() || rows_.isEmpty()) {
        ui::notice(QString::fromUtf16(kGiveBackNoRows), this);
        return false;
    }
    if (!ui::confirm(QString::fromUtf16(kSaveFinalQuestion), this))
        return false;
    GiveBackHeader h;
    h.date = db::dateText(tdate->date());
    h.warehouse = party_.warehouse;
    h.customer = party_.customer;
    // The code of the staff member is passed, not the displayed name; with no one selected it is
    // an empty string.
    h.handler = comUser->currentIndex() >= 0 ? ui::getComboCode(comUser, comUser->currentIndex()) : QString();
    h.note = tnote->text();
    try {
        // The header carries neither the rows nor the number on display. Both are settled inside
        // the call, which returns the number used.
        const GiveBackOutcome out = saveGiveBack(dm_, state_, h);
        // A refusal is an ordinary outcome with a text for the operator, not an exception. The
        // rows are read again so that the next attempt starts from what is stored.
        if (!out.refusal.isEmpty()) {
            ui::notice(out.refusal, this);
            reload();
            return false;
        }
        saved_ = out.number;
        gldjh->setText(out.number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    // rows_ comes from the data module, not from this dialog, so it is closed by hand rather than
    // left open behind the closed window.
    rows_.close();
    accept();
    return true;
}

// ---- its line dialog ----------------------------------------------------------------------------

TF_Khjhgl_Hh_Sele::TF_Khjhgl_Hh_Sele(db::TF_DataModule& dm, common::RunState& state, std::int64_t scratchId,
                                     QWidget* parent)
    : QDialog(parent),
      tsl(new ui::NumberEdit(this)),
      tzj(new ui::NumberEdit(this)),
      tyj(new ui::NumberEdit(this)),
      comYhzh(new QComboBox(this)),
      tts(new ui::NumberEdit(this)),
      tzzj(new ui::NumberEdit(this)),
      tthyj(new ui::NumberEdit(this)),
      tqcyj(new QLabel(this)),
      tyyyj(new QLabel(this)),
      dm_(dm),
      id_(scratchId),
      limits_(giveBackLimits(dm, scratchId))
{
    setObjectName(QStringLiteral("TF_Khjhgl_Hh_Sele"));
    setWindowTitle(QStringLiteral("商品信息(商品借货)"));
    ui::applyFontSize(this, state.formFontSize);
    for (auto [w, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {tsl, "tsl"}, {tzj, "tzj"}, {tyj, "tyj"}, {comYhzh, "comYhzh"}, {tts, "tts"}, {tzzj, "tzzj"}, {tthyj, "tthyj"}})
        w->setObjectName(QLatin1String(name));
    QLabel* goods = new QLabel(this);
    {
        // The goods table is joined through min(id), so an item number that occurs there more than
        // once still gives one row; with no match the left join leaves the goods fields empty. The
        // enclosing block ends the statement before the next queries start.
        db::Statement st(dm.ADOConn, QStringLiteral(R"(
            select t.g_sn, g.g_name, g.gg_name, g.dw_name, t.jh_sl, t.t_ph, t.t_scrq, t.t_yxq, t.t_mjph
            from jxc_khjhsptmp t left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
            where t.id=?)"));
        st.bind({qint64(scratchId)});
        if (st.step())
            goods->setText(st.value(0).toText() + u' ' + st.value(1).toText() + u' ' + st.value(2).toText() + u' '
                           + st.value(3).toText() + QStringLiteral("  借货数量：") + st.value(4).toText()
                           + QStringLiteral("\n生产批号：") + st.value(5).toText() + QStringLiteral("  生产日期：")
                           + st.value(6).toText() + QStringLiteral("  有效期至：") + st.value(7).toText()
                           + QStringLiteral("  灭菌批号：") + st.value(8).toText());
    }
    ui::fillCodeCombo(comYhzh, dm, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                      QStringLiteral("id"), {});
    const QString qty = common::qtyColumnFormat(state.quantityDecimals);
    const QString money = common::amountEditFormat(state.amountDecimals, state.currencySymbol);
    for (ui::NumberEdit* e : {tsl, tts})
        e->setDisplayFormat(qty);
    for (ui::NumberEdit* e : {tzj, tyj, tzzj, tthyj})
        e->setDisplayFormat(money);
    // The fields start from the stored scratch row, not from the lending line, so values saved
    // through this dialog earlier appear again when the row is reopened.
    const GiveBackRow row = giveBackRow(dm, scratchId);
    tsl->setValue(row.quantity);
    tzj->setValue(row.rent);
    // The available deposit is worked out, not read from the row: with 500 taken and 200 already
    // used, 300 is shown.
    tyj->setValue(limits_.depositTaken - limits_.depositUsed);
    tts->setValue(row.days);
    tzzj->setValue(row.rentTotal);
    tthyj->setValue(row.returned);
    // findText gives -1 for an account name that is not in the list, and the box then shows no
    // account instead of a wrong one.
    comYhzh->setCurrentIndex(comYhzh->findText(row.account));
    tqcyj->setText(db::realText(limits_.depositTaken));
    tyyyj->setText(db::realText(limits_.depositUsed));
    auto* form = new QFormLayout;
    form->addRow(goods);
    form->addRow(QStringLiteral("数量："), tsl);
    form->addRow(QStringLiteral("每天租金："), tzj);
    form->addRow(QString(), new QLabel(QStringLiteral("单位数量的租金"), this));
    form->addRow(QStringLiteral("可用押金："), tyj);
    form->addRow(QStringLiteral("收款账户："), comYhzh);
    form->addRow(QStringLiteral("租借天数："), tts);
    form->addRow(QStringLiteral("租金合计："), tzzj);
    form->addRow(QStringLiteral("退回押金："), tthyj);
    form->addRow(QStringLiteral("期初押金："), tqcyj);
    form->addRow(QStringLiteral("已用押金："), tyyyj);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)"), true));
    // A new quantity recalculates the total rent and the returned deposit from the other fields as
    // they stand. Only tsl is wired like this, so totals typed by hand hold until the quantity is
    // edited again.
    connect(tsl, &ui::NumberEdit::valueEdited, this, [this](double q) {
        GiveBackRow r = typed();
        quantityChanged(r, q);
        tzzj->setValue(r.rentTotal);
        tthyj->setValue(r.returned);
    });
    tsl->setFocus();
}

// Reads the fields into a row by position, so the order must match the members of GiveBackRow.
// Nearly all of them are numbers, and a swapped pair would compile and store wrong amounts.
GiveBackRow TF_Khjhgl_Hh_Sele::typed() const
{
    return {tsl->value(), tzj->value(), tts->value(), tzzj->value(), tyj->value(), tthyj->value(), comYhzh->currentText()};
}

// Checks the entries against the limits read when the dialog opened, then writes the scratch row.
// After a refusal or an error the dialog stays open; accept() is what makes the caller reload its
// grid.
void TF_Khjhgl_Hh_Sele::btnOKClick()
{
    const GiveBackRow row = typed();
    const QString refusal = giveBackRowRefusal(row, limits_);
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    try {
        changeGiveBackRow(dm_, id_, row);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    accept();
}

// ---- the conversion into a sale -------------------------------------------------------------------

TF_Khjhgl_Xs::TF_Khjhgl_Xs(db::TF_DataModule& dm, common::RunState& state, std::int64_t lineId, QWidget* parent)
    : QDialog(parent),
      gldjh(new QLabel(this)),
      tdate(dateEdit(this, dm.clock().today())),
      comUser(new QComboBox(this)),
      tnote(new ui::SearchEdit(this)),
      tdj(new ui::NumberEdit(this)),
      tyfje(new ui::NumberEdit(this)),
      tsfje(new ui::NumberEdit(this)),
      comJsfs(new QComboBox(this)),
      tlsj(new ui::NumberEdit(this)),
      comYhzh(new QComboBox(this)),
      chkZj(new QCheckBox(QStringLiteral("免收租金"), this)),
      tyj(new ui::NumberEdit(this)),
      tzj(new ui::NumberEdit(this)),
      tyj2(new ui::NumberEdit(this)),
      dm_(dm),
      state_(state)
{
    setObjectName(QStringLiteral("TF_Khjhgl_Xs"));
    setWindowTitle(QStringLiteral("新增借货转销售"));
    ui::applyFontSize(this, state.formFontSize);
    for (auto [w, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {gldjh, "gldjh"}, {tdate, "tdate"}, {comUser, "comUser"}, {tnote, "tnote"}, {tdj, "tdj"}, {tyfje, "tyfje"},
             {tsfje, "tsfje"}, {comJsfs, "comJsfs"}, {tlsj, "tlsj"}, {comYhzh, "comYhzh"}, {chkZj, "chkZj"},
             {tyj, "tyj"}, {tzj, "tzj"}, {tyj2, "tyj2"}})
        w->setObjectName(QLatin1String(name));
    tnote->setMaxLength(100);
    // These four are derived or looked up: amount due, retail price, rent per unit and available
    // deposit. The operator can change the sale price, the amount paid and the charge against the
    // deposit.
    for (ui::NumberEdit* e : {tyfje, tlsj, tzj, tyj2})
        e->setReadOnly(true);
    tlsj->setEnabled(false);
    const QString money = common::amountEditFormat(state.amountDecimals, state.currencySymbol);
    for (ui::NumberEdit* e : {tdj, tyfje, tsfje, tlsj, tyj, tzj, tyj2})
        e->setDisplayFormat(money);
    // If the line is not found, an empty source takes its place and the dialog still opens,
    // showing default values.
    source_ = conversionSource(dm, lineId).value_or(ConversionSource{});
    // Counted once, up to the moment of opening. Choosing another date later changes the proposed
    // number but not the days, nor the rent worked out from them.
    days_ = lendingDays(source_.party.lendingDate, dm.clock().now());
    // The quantity still open on the line. It is fixed for the life of the dialog and captured by
    // the handlers below; there is no field for it because the open quantity must be sold as a
    // whole.
    const double q = source_.open();
    ui::fillStaffCombo(comUser, dm, state, QStringLiteral("u_xs"), {});
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    ui::fillCodeCombo(comYhzh, dm, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                      QStringLiteral("id"), {});
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    ui::fillSettleModeCombo(comJsfs, QStringLiteral("xs"));
    // The configured mode is an index into the list, used only if it lies inside; otherwise the
    // first entry is taken.
    comJsfs->setCurrentIndex(state.defaultSettleMode >= 0 && state.defaultSettleMode < comJsfs->count()
                                 ? state.defaultSettleMode
                                 : 0);
    gldjh->setText(common::getNextDocNo(dm, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS")));
    tdj->setValue(source_.salePrice);
    tlsj->setValue(source_.retailPrice);
    // Due and paid start out equal, on the basis of payment in full: 3 open pieces at 20 give 60
    // in both.
    tyfje->setValue(q * source_.salePrice);
    tsfje->setValue(q * source_.salePrice);
    tzj->setValue(source_.rent);
    // No rent is charged at first, which goes with the waiver ticked below. The zero is set
    // explicitly because setChecked emits no clicked signal that would do it.
    tyj->setValue(0);
    tyj2->setValue(source_.depositLeft);
    chkZj->setChecked(true);

    auto* note = new QLabel(QStringLiteral("转销售时当前的借货商品须全部销售，(销售数量等于尚未还货的数量)"), this);
    auto* form = new QGridLayout;
    int row = 0;
    // Lays out two label and field pairs per row: column 0 uses cells 0 and 1, column 1 uses cells
    // 2 and 3. Only a call with column 1 moves on to the next row, so the calls must alternate
    // left and right or fields would land on top of each other.
    const auto add = [&](const QString& caption, QWidget* w, int column = 0) {
        form->addWidget(new QLabel(caption, this), row, column * 2);
        form->addWidget(w, row, column * 2 + 1);
        if (column == 1)
            ++row;
    };
    const auto label = [this](const QString& t) { return new QLabel(t, this); };
    add(QStringLiteral("单号"), gldjh);
    add(QStringLiteral("还货日期："), tdate, 1);
    add(QStringLiteral("客户名称："), label(source_.party.customerName));
    add(QStringLiteral("收货仓库："), label(source_.party.warehouseName), 1);
    add(QStringLiteral("商品编号："), label(source_.product));
    add(QStringLiteral("商品名称："), label(source_.goodsName), 1);
    add(QStringLiteral("借货日期："), label(source_.party.lendingDate));
    add(QStringLiteral("借货数量："), label(db::realText(source_.lent)), 1);
    add(QStringLiteral("借货单据："), label(source_.party.lendingNo));
    add(QStringLiteral("销售数量："), label(db::realText(q)), 1);
    add(QStringLiteral("销售单价："), tdj);
    add(QStringLiteral("应付金额："), tyfje, 1);
    add(QStringLiteral("实付金额："), tsfje);
    add(QStringLiteral("结算方式："), comJsfs, 1);
    add(QStringLiteral("零售价："), tlsj);
    add(QStringLiteral("收款账户："), comYhzh, 1);
    add(QStringLiteral("借用天数："), label(QString::number(days_)));
    add(QString(), chkZj, 1);
    add(QStringLiteral("扣除押金："), tyj);
    add(QStringLiteral("单位租金："), tzj, 1);
    add(QStringLiteral("可用押金："), tyj2);
    add(QStringLiteral("经  办  人："), comUser, 1);
    add(QStringLiteral("生产批号："), label(source_.batch.ph));
    add(QStringLiteral("生产日期："), label(source_.batch.scrq), 1);
    add(QStringLiteral("有效期至："), label(source_.batch.yxq));
    add(QStringLiteral("灭菌批号："), label(source_.batch.mjph), 1);
    add(QStringLiteral("备        注："), tnote);
    const bool retail = state.retailPriceEnabled;
    // Hiding the field does not take the retail price out of the sale: btnOKClick() still passes
    // its value on.
    tlsj->setVisible(retail);
    auto* title = new QLabel(QStringLiteral("借货转销售"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);
    auto* v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addWidget(note);
    v->addLayout(form);
    v->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)")));

    // Editing the price sets the amount paid back to the full sum, overwriting a part payment
    // typed before; the price has to be entered first.
    connect(tdj, &ui::NumberEdit::valueEdited, this, [this, q](double price) {
        tyfje->setValue(q * price);
        tsfje->setValue(q * price);
    });
    // Lifting the waiver proposes quantity times unit rent times days: 3 pieces at 2 a day over 10
    // days give 60. The field remains editable, and ticking the waiver again sets it to 0.
    connect(chkZj, &QCheckBox::clicked, this, [this, q](bool waived) {
        tyj->setValue(waived ? 0 : q * source_.rent * days_);
    });
    connect(tdate, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (futureDateAccepted(tdate, dm_.clock().today(), this))
            gldjh->setText(common::getNextDocNoForDate(dm_, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"),
                                                       QStringLiteral("XS"), db::dateText(tdate->date())));
    });
}

// Gathers the entries and has the line converted. Returns true only once the sale exists; a
// declined question, a refusal or an error leaves the dialog open.
bool TF_Khjhgl_Xs::btnOKClick()
{
    if (!ui::confirm(QString::fromUtf16(kSaveFinalQuestion), this))
        return false;
    Conversion c;
    // The line id is what identifies customer, goods and quantity to the conversion; none of them
    // is passed on its own.
    c.lineId = source_.lineId;
    c.date = db::dateText(tdate->date());
    c.handler = comUser->currentIndex() >= 0 ? ui::getComboCode(comUser, comUser->currentIndex()) : QString();
    c.note = tnote->text();
    c.price = tdj->value();
    c.paid = tsfje->value();
    c.settleMode = comJsfs->currentIndex() < 0 ? 0 : comJsfs->currentIndex();
    c.account = comYhzh->currentText();
    // The waiver wins over the field: an amount typed into tyj while the box is ticked is not
    // charged.
    c.rentCharged = chkZj->isChecked() ? 0 : tyj->value();
    c.retailPrice = tlsj->value();
    c.days = days_;
    try {
        // The outcome is kept in the member, so the caller can read the sale number after the
        // dialog has closed. It is assigned before the refusal is tested, and after a refusal it
        // holds the refusal's text.
        outcome_ = convertToSale(dm_, state_, c);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    if (!outcome_.refusal.isEmpty()) {
        ui::notice(outcome_.refusal, this);
        return false;
    }
    // The number given by the conversion replaces the proposed one.
    gldjh->setText(outcome_.saleNo);
    accept();
    return true;
}

}  // namespace sales
