/*
 * Runs the page of a document window that lists documents still waiting for approval, with the
 * selected document's lines beneath the list. The search boxes become a query in reopenList, which
 * fills the list dataset, and setShspList then loads the lines of the current row and refreshes
 * the buttons through applyRights. Commands take their document from the current list row, hand
 * the work to the window's rules or dialogs, and read the list again so that the screen follows
 * the database. Both datasets belong to the data module and the list is shared with other kept
 * windows, so a row must be current before a command reads it.
 */
#include "ui/documents/pending_page.h"

#include "common/approval_hooks.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/line_writer.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "ui/documents/approval_dialog.h"
#include "ui/documents/box_questions.h"
#include "ui/documents/date_dialog.h"
#include "ui/documents/document_window.h"
#include "ui/documents/inputs.h"
#include "ui/documents/party_panel.h"
#include "ui/grid_export.h"
#include "ui/messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace ui {

using namespace common::documents;

// The layout is moved into layout_, so build() has to read the member: the parameter is left in a
// moved-from state. The two datasets are references fetched by name from the data module, and the
// page does not own them.
PendingPage::PendingPage(db::TF_DataModule& dm, common::RunState& state, DocumentWindow& window, PendingLayout layout,
                         QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      state_(state),
      window_(window),
      layout_(std::move(layout)),
      list_(dm.query(u"Q_Shdj")),
      lines_(dm.query(u"Q_Shsp"))
{
    setObjectName(layout_.objectName);
    build();
}

PendingPage::~PendingPage()
{
    // Qt would drop this connection only in the QObject base destructor, after the page's own
    // members are gone. The list outlives the page, so a row change in between would reach
    // setShspList on a half-destroyed object.
    list_.disconnect(this);
}

// Creates the widgets first, then the menus, then the connections and last the party filter.
// Visibility that depends on the layout alone is settled here once, while whatever depends on
// rows, rights or the window's dialogs is left to applyRights.
void PendingPage::build()
{
    tGhsName = new QLineEdit(this);
    tGhsName->setObjectName(QStringLiteral("tGhsName"));
    tGhsName->setText(layout_.allPartiesText);
    refuseSpecialCharacters(tGhsName);
    tchkKey = new QLineEdit(this);
    tchkKey->setObjectName(QStringLiteral("tchkKey"));
    refuseSpecialCharacters(tchkKey);
    comSort = new QComboBox(this);
    comSort->setObjectName(QStringLiteral("comSort"));
    comSort->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    btnSearch2 = new QPushButton(QStringLiteral("查询(F2)"), this);
    btnSearch2->setObjectName(QStringLiteral("btnSearch2"));
    // Inside a QDialog a push button is auto-default, so Enter in one of the search boxes could
    // press it. The same is switched off for the command buttons further down, where an unintended
    // Enter could delete or approve.
    btnSearch2->setAutoDefault(false);
    btnSearchGhs = new QPushButton(QStringLiteral("..."), this);
    btnSearchGhs->setObjectName(QStringLiteral("btnSearchGhs"));
    btnSearchGhs->setAutoDefault(false);
    btnSearchGhs->setFixedWidth(28);
    auto* searchRow = new QHBoxLayout;
    const bool parties = window_.kind().party() != PartyKind::None;
    if (parties) {
        searchRow->addWidget(new QLabel(layout_.partyLabel, this));
        searchRow->addWidget(tGhsName, 1);
        searchRow->addWidget(btnSearchGhs);
    } else {
        // The box is hidden but still exists, because search() reads it for each kind. It keeps
        // the text for all parties, which search() turns into an empty party, so such a kind is
        // searched without a party condition.
        tGhsName->hide();
        btnSearchGhs->hide();
    }
    searchRow->addWidget(new QLabel(layout_.keyLabel, this));
    searchRow->addWidget(tchkKey, 1);
    searchRow->addWidget(comSort);
    searchRow->addWidget(btnSearch2);

    auto* explanation = new QVBoxLayout;
    explanation->setSpacing(0);
    for (const QString& line : layout_.explanation) {
        auto* l = new QLabel(line, this);
        l->setStyleSheet(QStringLiteral("color: #1f4e99"));
        explanation->addWidget(l);
    }
    btnAddGoods = new QPushButton(QStringLiteral("新增商品"), this);
    btnAddGoods->setObjectName(QStringLiteral("btnAddGoods"));
    btnModiGoods = new QPushButton(QStringLiteral("修改商品"), this);
    btnModiGoods->setObjectName(QStringLiteral("btnModiGoods"));
    btnDelGoods = new QPushButton(QStringLiteral("删除商品"), this);
    btnDelGoods->setObjectName(QStringLiteral("btnDelGoods"));
    btnDelDoc = new QPushButton(QStringLiteral("删除单据"), this);
    btnDelDoc->setObjectName(QStringLiteral("btnDelDoc"));
    btnView = new QPushButton(QStringLiteral("查看单据"), this);
    btnView->setObjectName(QStringLiteral("btnView"));
    btnCheckAll = new QPushButton(QStringLiteral("审核全部"), this);
    btnCheckAll->setObjectName(QStringLiteral("btnCheckAll"));
    const auto pageButton = [this](const char* caption, const char* objectName) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(objectName));
        return b;
    };
    btnGifts = pageButton("添加赠品", "btnGifts");
    btnChangeHeader = pageButton("", "btnModiHeader");
    btnChangeHeader->setText(layout_.changeHeaderButton);
    btnContract = pageButton("查看合同", "btnContract");
    btnExport = pageButton("导出", "btnExport");
    btnPrintList = pageButton("打印", "btnPrintList");
    btnPrintAll = pageButton("连续打印", "btnLxdy");
    btnExit = pageButton("退出", "btnExit2");
    btnDate = pageButton("更改日期", "btn_Date");
    // Visibility follows the layout, whereas applyRights decides from the rows and the operator's
    // date permission whether the button can be pressed.
    btnDate->setVisible(layout_.changesDate);
    for (QPushButton* b : {btnAddGoods, btnModiGoods, btnDelGoods, btnDelDoc, btnView, btnCheckAll, btnGifts,
                           btnChangeHeader, btnDate, btnContract, btnExport, btnPrintList, btnPrintAll, btnExit})
        b->setAutoDefault(false);
    // Kinds whose pending lines are changed in place have a line dialog and a delete right.
    const bool changesLines = window_.layout().dialogs.lineDialog && layout_.deleteRight.isSet();
    btnModiGoods->setVisible(changesLines);
    btnDelGoods->setVisible(changesLines);
    btnDelDoc->setVisible(layout_.deleteRight.isSet());
    auto* top = new QHBoxLayout;
    top->addLayout(searchRow, 1);
    top->addSpacing(16);
    top->addLayout(explanation);

    gridList = new LineGrid(list_, layout_.listColumns, this);
    gridList->view->setObjectName(QStringLiteral("cxGridShdj"));
    gridList->view->setContextMenuPolicy(Qt::CustomContextMenu);
    gridList->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLines = new LineGrid(lines_, layout_.lineColumns, this);
    gridLines->view->setObjectName(QStringLiteral("cxGridShsp"));
    gridLines->view->setContextMenuPolicy(Qt::CustomContextMenu);
    if (!changesLines)
        gridLines->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Editability is asked cell by cell from the window's rules. The inner function lets a rule
    // look at other columns of the same row by name, without moving the dataset's current row.
    gridLines->model->setEditableFields([this](int row, CellField f) {
        return window_.rules().lineCellEditable(state_, f, [this, row](const QString& column) {
            return lines_.text(row, lines_.fieldIndex(column));
        });
    });
    gridLines->model->onCellEdited = [this](int row, CellField field, const QString& text) {
        // The row comes from the view and may no longer exist in the dataset, so it is checked
        // before the cursor is moved to it.
        if (row < 0 || row >= lines_.recordCount())
            return;
        lines_.moveTo(row);
        // The line is remembered by its id and not by its row, because the change runs later from
        // the event queue and the row numbers may be different by then.
        const std::int64_t id = lines_.fieldByName(u"id").asInteger();
        // The lines are read back once the editor has let go of the cell.
        QMetaObject::invokeMethod(this, [this, text, field, id] { setChange(text, field, id); }, Qt::QueuedConnection);
    };
    lParty = new QLabel(this);
    lParty->setObjectName(QStringLiteral("lShGhs"));

    auto* linesBox = new QWidget(this);
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    auto* linesTop = new QHBoxLayout;
    linesTop->addWidget(lParty, 1);
    linesTop->addWidget(btnAddGoods);
    linesTop->addWidget(btnModiGoods);
    linesTop->addWidget(btnDelGoods);
    linesTop->addWidget(btnGifts);
    linesLayout->addLayout(linesTop);
    linesLayout->addWidget(gridLines, 1);

    // The commands on whole documents under their list.
    auto* listBox = new QWidget(this);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(gridList, 1);
    auto* documentButtons = new QHBoxLayout;
    documentButtons->addStretch(1);
    for (QPushButton* b : {btnView, btnDelDoc, btnCheckAll, btnChangeHeader, btnDate, btnContract, btnExport,
                           btnPrintList, btnPrintAll, btnExit})
        documentButtons->addWidget(b);
    listLayout->addLayout(documentButtons);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(listBox);
    split->addWidget(linesBox);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(top);
    v->addWidget(split, 1);

    listMenu = new QMenu(this);
    actCheck = listMenu->addAction(QStringLiteral("单据审核(&W)"));
    actView = listMenu->addAction(QStringLiteral("查看单据(&X)"));
    actDelDoc = listMenu->addAction(QStringLiteral("删除单据(&Y)"));
    actDelDoc->setVisible(layout_.deleteRight.isSet());
    actChangeDate = listMenu->addAction(QStringLiteral("更改日期(&Z)"));
    actPhoto = listMenu->addAction(QStringLiteral("单据拍照(&P)"));
    actExport = listMenu->addAction(QStringLiteral("导出Excel表(&E)"));
    linesMenu = new QMenu(this);
    actAddGoods = linesMenu->addAction(QStringLiteral("增加商品(&X)"));
    actModiGoods = linesMenu->addAction(QStringLiteral("修改商品(&Y)"));
    actDelGoods = linesMenu->addAction(QStringLiteral("删除商品(&Z)"));
    actModiGoods->setVisible(changesLines);
    actDelGoods->setVisible(changesLines);

    connect(btnSearch2, &QPushButton::clicked, this, &PendingPage::btnSearch2Click);
    // The activated signal comes only from a choice by the user, also when the same entry is
    // chosen again, so setting the order from code would not start a search.
    connect(comSort, &QComboBox::activated, this, [this](int) { btnSearch2Click(); });
    connect(btnAddGoods, &QPushButton::clicked, this, &PendingPage::addGoodsClick);
    connect(actAddGoods, &QAction::triggered, this, &PendingPage::addGoodsClick);
    connect(btnCheckAll, &QPushButton::clicked, this, &PendingPage::checkAllClick);
    connect(btnModiGoods, &QPushButton::clicked, this, &PendingPage::modiGoodsClick);
    connect(actModiGoods, &QAction::triggered, this, &PendingPage::modiGoodsClick);
    connect(btnDelGoods, &QPushButton::clicked, this, &PendingPage::delGoodsClick);
    connect(actDelGoods, &QAction::triggered, this, &PendingPage::delGoodsClick);
    connect(btnDelDoc, &QPushButton::clicked, this, &PendingPage::delDocClick);
    connect(btnView, &QPushButton::clicked, this, &PendingPage::viewClick);
    connect(btnDate, &QPushButton::clicked, this, &PendingPage::dateClick);
    connect(actView, &QAction::triggered, this, &PendingPage::viewClick);
    connect(gridList->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { viewClick(); });
    connect(actDelDoc, &QAction::triggered, this, &PendingPage::delDocClick);
    if (changesLines)
        connect(gridLines->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { modiGoodsClick(); });
    connect(actCheck, &QAction::triggered, this, &PendingPage::checkOneClick);
    connect(btnGifts, &QPushButton::clicked, this, &PendingPage::giftsClick);
    connect(btnChangeHeader, &QPushButton::clicked, this, &PendingPage::changeHeaderClick);
    connect(actChangeDate, &QAction::triggered, this, &PendingPage::changeHeaderClick);
    connect(btnContract, &QPushButton::clicked, this, &PendingPage::contractClick);
    connect(actPhoto, &QAction::triggered, this, &PendingPage::photoClick);
    connect(btnExport, &QPushButton::clicked, this, &PendingPage::exportClick);
    connect(actExport, &QAction::triggered, this, &PendingPage::exportClick);
    connect(btnPrintList, &QPushButton::clicked, this, &PendingPage::printListClick);
    connect(btnPrintAll, &QPushButton::clicked, this, &PendingPage::printAllClick);
    // Leaves through the dialog's own reject, so this button takes the same way out as any other
    // rejection of the window.
    connect(btnExit, &QPushButton::clicked, &window_, &QDialog::reject);

    // The party filter: typing into the party box filters it, the button shows it unfiltered.
    partyFilter = new PartyPanel(dm_, state_, window_.layout().party, this);
    partyFilter->setObjectName(QStringLiteral("RzPanel_Kh2"));
    partyFilter->hideSearchRow();
    partyFilter->btnAdd->hide();
    partyFilter->btnModi->hide();
    // The check box is a child of the filter panel and is shown and hidden with it. Its caption is
    // the search word followed by the layout's text for all parties.
    chkAllParties = new QCheckBox(QStringLiteral("查询") + layout_.allPartiesText, partyFilter);
    chkAllParties->setObjectName(QStringLiteral("chkAllParties"));
    partyFilter->addControl(chkAllParties);
    // The textEdited signal is sent for typing only. When partyTaken or allPartiesToggled puts a
    // text into the box with setText, the filter therefore does not open again.
    connect(tGhsName, &QLineEdit::textEdited, this, [this](const QString& text) { showPartyFilter(text); });
    connect(btnSearchGhs, &QPushButton::clicked, this, [this] { showPartyFilter({}); });
    connect(partyFilter, &PartyPanel::taken, this, [this](const QString&, const QString& name) { partyTaken(name); });
    connect(chkAllParties, &QCheckBox::toggled, this, &PendingPage::allPartiesToggled);
    // The kept document windows share the list: only the page on screen follows it, the others
    // read it again when they are shown.
    connect(&list_, &db::Dataset::currentChanged, this, [this](int) {
        if (isVisible())
            setShspList();
    });
    connect(gridList->view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Rights and rows are checked afresh before the menu opens, since the state may have
        // changed since the last row change.
        applyRights();
        listMenu->popup(gridList->view->viewport()->mapToGlobal(at));
    });
    connect(gridLines->view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        actAddGoods->setEnabled(btnAddGoods->isEnabled());
        linesMenu->popup(gridLines->view->viewport()->mapToGlobal(at));
    });
}

// A right that the layout leaves unset counts as granted. Callers that need the command to exist
// at all must test isSet() as well, as applyRights does for deleting.
bool PendingPage::hasRight(const RightRef& right) const
{
    return !right.isSet() || common::hasRight(dm_, state_, right.group, right.position);
}

bool PendingPage::hasRows() const
{
    return list_.active() && !list_.isEmpty();
}

// Brings buttons and menu actions in line with the rows, the operator's rights and the dialogs the
// window offers. setShspList calls it after each load, and several click handlers test isEnabled()
// or isVisible() instead of repeating the conditions, so a condition loosened here is loosened
// there too.
void PendingPage::applyRights()
{
    const bool rows = hasRows();
    const bool approve = hasRight(layout_.approveRight);
    actCheck->setEnabled(rows && approve);
    // Unlike the single approval, this button does not depend on rows; checkAllClick returns by
    // itself when the list is empty.
    btnCheckAll->setEnabled(approve);
    btnAddGoods->setEnabled(rows && hasRight(layout_.addLinesRight));
    actAddGoods->setEnabled(btnAddGoods->isEnabled());
    const bool hasLines = rows && lines_.active() && !lines_.isEmpty();
    // isSet() is tested separately because hasRight() answers true for an unset right. Without it,
    // a kind that has no delete right would have its delete commands enabled.
    const bool deletes = rows && layout_.deleteRight.isSet() && hasRight(layout_.deleteRight);
    btnModiGoods->setEnabled(hasLines);
    actModiGoods->setEnabled(hasLines);
    btnDelGoods->setEnabled(hasLines && deletes);
    actDelGoods->setEnabled(btnDelGoods->isEnabled());
    btnDelDoc->setEnabled(deletes);
    actDelDoc->setEnabled(deletes);
    btnDate->setEnabled(rows && state_.canChangeDocDate);
    const DocumentDialogs& d = window_.dialogs;
    btnGifts->setVisible(!window_.layout().texts.giftsButton.isEmpty() && bool(d.gifts));
    // Gifts are added to the pending document as lines, so they need the same right and the same
    // current rows as adding goods.
    btnGifts->setEnabled(btnAddGoods->isEnabled());
    btnChangeHeader->setVisible(bool(d.changeHeader));
    actChangeDate->setVisible(bool(d.changeHeader));
    btnChangeHeader->setEnabled(rows && state_.canChangeDocDate);
    actChangeDate->setEnabled(btnChangeHeader->isEnabled());
    // The contract entry is a C string that is empty for kinds without a contract column, so its
    // first character tells whether there is one.
    btnContract->setVisible(d.viewContract && state_.contractEnabled && *window_.kind().stored().contract);
    btnContract->setEnabled(rows);
    // Layouts without a trade part have no photo flag. The flag is a function asked with the run
    // state, so the pointer is tested before it is called.
    const StateFlag photos = window_.layout().trade ? window_.layout().trade->photosShown : nullptr;
    actPhoto->setVisible(d.photos && photos && photos(state_));
    actPhoto->setEnabled(rows);
    btnExport->setEnabled(rows);
    actExport->setEnabled(rows);
    btnPrintList->setVisible(bool(d.printList));
    // The printed list depends on the right to see prices in this kind's scope, while printing the
    // documents one after another needs rows only.
    btnPrintList->setEnabled(rows && seesPrices(state_, window_.kind().priceScope));
    btnPrintAll->setVisible(bool(d.printEach));
    btnPrintAll->setEnabled(rows);
    // The preview comes from the window's print; without it the command is not there.
    const bool views = bool(window_.dialogs.view);
    btnView->setVisible(views);
    actView->setVisible(views);
    btnView->setEnabled(rows);
    actView->setEnabled(rows);
}

// Turns the search boxes into query conditions. The two standing texts of the party box, for all
// parties and for the current party, are captions and not names, so they become an empty party. In
// the order box index 0 is ascending and index 1 descending.
PendingSearch PendingPage::search() const
{
    PendingSearch s;
    s.party = common::safeText(tGhsName->text().trimmed());
    if (s.party == layout_.allPartiesText || s.party == layout_.currentPartyText)
        s.party.clear();
    s.key = common::safeText(tchkKey->text().trimmed());
    s.descending = comSort->currentIndex() == 1;
    return s;
}


// Runs before each search, so that decimals, currency symbol and column rights are taken from the
// run state as it is at that moment. Both grids get the same formats and the same column
// visibility.
void PendingPage::applyFormats()
{
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    const QString amountSum = common::amountSummaryFormat(state_.totalDecimals);
    const QString qtySum = common::qtySummaryFormat(state_.quantityDecimals);
    const ColumnRights rights = documentColumnRights(state_, window_.kind().priceScope);
    for (LineGrid* g : {gridList, gridLines}) {
        g->setFormats(amount, qty, amountSum, qtySum);
        g->applyVisibility(rights);
    }
}

// The common way to read the list again with the current conditions. It passes 0 as the id to
// keep, so no former row is looked up. If the query fails the error is shown and the focus stays
// where it was.
void PendingPage::btnSearch2Click()
{
    try {
        applyFormats();
        reopenList(0);
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    // A search can also run while another page of the window is in front, and then the focus must
    // not be pulled to this grid.
    if (window_.pages()->currentWidget() == this)
        gridList->view->setFocus();
}

// Reads the list with the present search conditions and returns to the row whose id is keepId; 0
// means no row is wanted. An error of the list query goes to the caller, whereas setShspList shows
// its own.
void PendingPage::reopenList(std::int64_t keepId)
{
    const auto [sql, params] = window_.rules().pendingQuery(state_, window_.kind(), search());
    dm_.openQuery(list_, sql, params);
    if (keepId != 0)
        list_.locate(u"id", db::Value(qint64(keepId)));
    // Called explicitly because the handler of currentChanged skips a page that is not visible;
    // without this call such a page would keep the lines of the former document.
    setShspList();
}

// Loads the lines and the party caption of the current list row, or clears both when there is
// none. An error is shown and not passed on, so applyRights still runs and the buttons match
// whatever was loaded.
void PendingPage::setShspList()
{
    try {
        if (list_.active() && !list_.isEmpty() && list_.recNo() >= 0) {
            const PartyTable party = partyTable(window_.kind().party());
            // A kind without a party table has an empty name column; then the label shows the
            // caption alone and no field is looked up.
            lParty->setText(layout_.partyLabel + (*party.name ? list_.fieldByName(name(party.name)).asString() : QString()));
            dm_.openQuery(lines_, documentKind().documentLinesSql, {currentNumber()});
        } else {
            lines_.close();
            lParty->clear();
        }
    } catch (const std::exception& e) {
        showError(e, this);
    }
    applyRights();
}

// The kind may depend on the document, so the rules choose it from the current number. The answer
// belongs to the current row and has to be asked again once the cursor has moved.
const DocKind& PendingPage::documentKind() const
{
    return window_.rules().pendingKind(window_.kind(), currentNumber());
}

QString PendingPage::currentNumber() const
{
    if (!list_.active() || list_.recNo() < 0)
        return {};
    // The number column comes from the window's kind on purpose: documentKind() needs this number
    // to find its answer, so asking it here would recurse without end.
    return list_.fieldByName(name(window_.kind().stored().number)).asString();
}

// Copies number, date and header id out of the current row, so that the result stays usable after
// the list is read again. Without a current row the default reference is returned, and
// linesChanged recognises that by the empty number.
DocRef PendingPage::currentDocument() const
{
    DocRef d;
    if (!list_.active() || list_.recNo() < 0)
        return d;
    d.number = currentNumber();
    d.date = list_.fieldByName(name(documentKind().stored().date)).asString();
    d.headerId = list_.fieldByName(u"id").asInteger();
    return d;
}

// Describes the selected document as a target for added lines. The target is set to pending even
// without a row; the remaining fields are filled only from a current row, and the party code only
// where the kind stores one.
DocContext PendingPage::pendingContext() const
{
    DocContext c;
    c.target = DocTarget::Pending;
    if (!list_.active() || list_.recNo() < 0)
        return c;
    const DocStorage& s = documentKind().stored();
    c.number = currentNumber();
    c.date = list_.fieldByName(name(s.date)).asString();
    c.warehouseCode = list_.fieldByName(u"ck_sn").asString();
    if (*s.party)
        c.partyCode = list_.fieldByName(name(s.party)).asString();
    return c;
}

// To be called after lines of the current document were changed. The totals are recomputed before
// the list is read, otherwise the list would show the old sums, and the header id brings the
// cursor back to the same document.
void PendingPage::linesChanged()
{
    const DocRef doc = currentDocument();
    if (doc.number.isEmpty())
        return;
    try {
        window_.rules().recomputePendingTotals(dm_, state_, documentKind(), doc.number);
        reopenList(doc.headerId);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Approves the selected document in one of two ways: through the approval dialog if the layout has
// one, otherwise after a plain question and directly by the rules. Only the second way requires
// that the rules approve by themselves. Past the first checks, the list is read again even after
// an error.
void PendingPage::checkOneClick()
{
    const bool withDialog = bool(window_.layout().approval);
    if (!list_.active() || list_.isEmpty() || !hasRight(layout_.approveRight) || (!withDialog && !window_.rules().approves()))
        return;
    const DocRef doc = currentDocument();
    // The answer is either the word ok or the text to show to the operator, so any other value
    // ends the approval.
    const QString allowed = common::canCheckDj(doc.number, doc.date);
    if (allowed != u"ok") {
        notice(allowed, this);
        return;
    }
    if (!withDialog) {
        // Approved as it was saved.
        if (!confirm(layout_.approveOneQuestion, this))
            return;
        try {
            const QString refusal = window_.rules().approve(dm_, state_, doc);
            if (!refusal.isEmpty())
                notice(refusal, this);
        } catch (const std::exception& e) {
            showError(e, this);
        }
        btnSearch2Click();
        return;
    }
    try {
        ApprovalDialog dialog(dm_, state_, documentKind(), window_.rules(), *window_.layout().approval, list_, this);
        // When load() returns false the dialog is not opened, and the list is simply read again.
        if (dialog.load())
            dialog.exec();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    btnSearch2Click();
}

// Approves the listed documents one after another. A refused or failing document is reported and
// skipped, and the loop goes on with the next one.
void PendingPage::checkAllClick()
{
    if (!list_.active() || list_.isEmpty() || !hasRight(layout_.approveRight))
        return;
    if (!confirm(layout_.approveAllQuestion, this))
        return;
    // The references are collected before the first approval, so the loop works on copies and does
    // not depend on the list's cursor or contents while documents are being approved.
    std::vector<DocRef> documents;
    for (int row = 0; row < list_.recordCount(); ++row) {
        list_.moveTo(row);
        documents.push_back(currentDocument());
    }
    const DocumentRules& rules = window_.rules();
    QString gathered;
    // With refusalsInOneBox the texts are joined and shown once at the end; otherwise each opens
    // its own box. Three refusals out of ten documents thus give one box or three. Exceptions are
    // shown at once in both cases.
    const auto refuse = [&](const QString& text) {
        if (layout_.refusalsInOneBox)
            gathered += text;
        else
            notice(text, this);
    };
    for (const DocRef& doc : documents) {
        const QString allowed = common::canCheckDj(doc.number, doc.date);
        if (allowed != u"ok") {
            refuse(allowed);
            continue;
        }
        if (!rules.approves())
            continue;
        QString refusal;
        try {
            BoxQuestions ask(this);
            // A false answer leaves this document pending without a further message and goes on
            // with the next.
            if (!rules.askBeforeApproval(dm_, state_, doc, nullptr, ask))
                continue;
            refusal = rules.approve(dm_, state_, doc);
        } catch (const std::exception& e) {
            // One document that fails leaves the others to go on.
            showError(e, this);
            continue;
        }
        if (!refusal.isEmpty())
            refuse(refusal);
    }
    btnSearch2Click();
    if (!gathered.isEmpty())
        notice(gathered, this);
}

// Goods code and line id are read before the dialog opens, because linesChanged reads the lines
// again and the cursor is lost. The id then finds the same line again. Totals and list are
// refreshed only when the dialog reports a change.
void PendingPage::modiGoodsClick()
{
    const auto& dialog = window_.layout().dialogs.lineDialog;
    if (!dialog || !btnModiGoods->isEnabled() || !lines_.active() || lines_.recNo() < 0)
        return;
    const QString goods = lines_.fieldByName(u"g_sn").asString();
    const std::int64_t id = lines_.fieldByName(u"id").asInteger();
    try {
        if (dialog(dm_, state_, this, window_, LineRequest{.target = LineTarget::PendingLine, .goods = goods, .lineId = id}))
            linesChanged();
        lines_.locate(u"id", db::Value(qint64(id)));
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::delGoodsClick()
{
    if (!btnDelGoods->isEnabled() || !lines_.active() || lines_.recNo() < 0)
        return;
    if (!confirm(QString::fromUtf16(kDeleteLineQuestion), this))
        return;
    // Taken before the deletion, as the header id is needed afterwards to find the document again.
    const DocRef doc = currentDocument();
    try {
        const bool documentGone = window_.rules().deletePendingLine(dm_, state_, documentKind(),
                                                    lines_.fieldByName(u"id").asInteger());
        // If the document went together with its line, there is no header left to return to, so 0
        // is passed and no row is looked up.
        reopenList(documentGone ? 0 : doc.headerId);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::delDocClick()
{
    if (!btnDelDoc->isEnabled() || !list_.active() || list_.isEmpty())
        return;
    if (!confirm(QString::fromUtf16(kDeleteDocumentQuestion), this))
        return;
    try {
        window_.rules().deletePending(dm_, state_, documentKind(), currentNumber());
        reopenList(0);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::viewClick()
{
    if (!window_.dialogs.view || !list_.active() || list_.isEmpty())
        return;
    try {
        window_.dialogs.view(currentNumber());
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Moves the selected document to another date. The note is passed along only if the list query
// delivers that column, otherwise it is empty. Without a result from the date change nothing is
// read again.
void PendingPage::dateClick()
{
    if (!btnDate->isEnabled() || !list_.active() || list_.isEmpty())
        return;
    const DocStorage& kind = documentKind().stored();
    const DocRef doc = currentDocument();
    const QString noteField = headerColumn(kind, "note");
    const QString note = list_.hasField(noteField) ? list_.fieldByName(noteField).asString() : QString();
    try {
        const std::optional<QString> moved = changePendingDate(dm_, state_, kind, doc.number, doc.date, note, this);
        if (!moved)
            return;
        // The document is looked up by the number that came back, since that number can differ
        // from the old one. The lines are then loaded for the row found; if the search conditions
        // no longer cover it, the list stays as it was opened.
        reopenList(0);
        if (list_.locate(name(kind.number), db::Value(*moved)))
            setShspList();
        // The entry page must not keep a number the pending document may just have taken; lines
        // of its own hold its number, which the change then left alone.
        if (window_.lineCount() == 0)
            window_.reloadEntryLines(provisionalNumber(dm_, window_.kind(), window_.documentDate()));
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Finishes an edit made directly in the lines grid. A true result of editLineCell brings up the
// discount notice, and the totals are recomputed either way. The list is read after that, and the
// edited line is made current again by its id.
void PendingPage::setChange(const QString& value, CellField field, std::int64_t lineId)
{
    const DocRef doc = currentDocument();
    try {
        if (editLineCell(dm_, state_, documentKind(), window_.rules(), lineId, field, value))
            notice(window_.rules().belowMinDiscountText(state_), this);
        window_.rules().recomputePendingTotals(dm_, state_, documentKind(), doc.number);
        reopenList(doc.headerId);
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    lines_.locate(u"id", db::Value(qint64(lineId)));
}

// Opens the goods picker with the pending document as its target. The right is tested here too, so
// the handler does not rely on the button's state alone.
void PendingPage::addGoodsClick()
{
    if (!list_.active() || list_.isEmpty() || !hasRight(layout_.addLinesRight))
        return;
    try {
        window_.openPicker(DocTarget::Pending);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Reads the numbers row by row without moving the cursor, so the selected document and its lines
// stay as they are. The order is that of the list.
QStringList PendingPage::listedNumbers() const
{
    QStringList numbers;
    if (!hasRows())
        return numbers;
    const int field = list_.fieldIndex(name(window_.kind().stored().number));
    for (int row = 0; row < list_.recordCount(); ++row)
        numbers << list_.text(row, field);
    return numbers;
}

void PendingPage::giftsClick()
{
    if (!window_.dialogs.gifts || !btnGifts->isEnabled() || !hasRows())
        return;
    try {
        window_.openPicker(DocTarget::Pending, DocumentWindow::PickerChoice::Gifts);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Serves the button and the date entry of the context menu, and tests the button's state for both.
// The list is read again only if the dialog reports a change.
void PendingPage::changeHeaderClick()
{
    if (!window_.dialogs.changeHeader || !btnChangeHeader->isEnabled() || !hasRows())
        return;
    const DocRef doc = currentDocument();
    try {
        if (window_.dialogs.changeHeader(doc))
            reopenList(doc.headerId);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::contractClick()
{
    const char* field = window_.kind().stored().contract;
    if (!window_.dialogs.viewContract || !*field || !hasRows())
        return;
    const QString contract = list_.fieldByName(name(field)).asString().trimmed();
    // A document without a contract number has nothing to show, and the click passes without a
    // message.
    if (contract.isEmpty())
        return;
    try {
        window_.dialogs.viewContract(contract);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::photoClick()
{
    // The action is visible only if the window has a photo dialog and the photo flag is on, so
    // this test also ensures that the function called below is set.
    if (!actPhoto->isVisible() || !hasRows())
        return;
    try {
        window_.dialogs.photos(currentNumber());
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::exportClick()
{
    if (!hasRows())
        return;
    try {
        exportGrid(*gridList->view, *gridList->model, this);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::printListClick()
{
    if (!window_.dialogs.printList || !btnPrintList->isEnabled())
        return;
    try {
        window_.dialogs.printList(list_);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::printAllClick()
{
    if (!window_.dialogs.printEach || !hasRows())
        return;
    if (!confirm(QString::fromUtf16(kPrintAllQuestion), this))
        return;
    const QStringList numbers = listedNumbers();
    window_.setContinuousPrint(true);
    // The guard clears the continuous mode on each way out. It was created before the try block,
    // so the mode is still on while an error from the printing is being shown.
    const auto done = qScopeGuard([this] { window_.setContinuousPrint(false); });
    try {
        window_.dialogs.printEach(numbers);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Opens the party list under the party box, filtered by the typed text. A standing caption in the
// box counts as no filter and shows the whole list.
void PendingPage::showPartyFilter(const QString& key)
{
    QString k = key.trimmed();
    if (k == layout_.allPartiesText || k == layout_.currentPartyText)
        k.clear();
    {
        // The box is unticked at each opening, because a tick left from last time would make the
        // next click untick it, and allPartiesToggled ignores that. The signal is blocked since
        // this is not a choice by the operator.
        const QSignalBlocker block(chkAllParties);
        chkAllParties->setChecked(false);
    }
    const QPoint below = tGhsName->mapTo(this, QPoint(0, tGhsName->height() + 2));
    partyFilter->move(below);
    // The width is at most 640 and leaves 8 pixels at the right edge: on a page 600 wide with the
    // box at 60 it is 532. The height is half the page, kept between 200 and 300, so a page 500
    // high gives 250 and one 300 high gives 200.
    partyFilter->resize(std::min(640, width() - below.x() - 8), std::min(300, std::max(200, height() / 2)));
    // The party list is opened only when it is first needed; an already active dataset is filtered
    // as it stands.
    if (!partyFilter->dataset().active())
        partyFilter->reload();
    partyFilter->showFiltered(k);
}

// Returns true when the key was used by the open filter, so that the caller can leave it alone.
// While the filter is hidden no key is taken, and F5 and Escape keep their other meaning.
bool PendingPage::partyFilterKey(int key)
{
    if (!partyFilter->isVisible())
        return false;
    switch (key) {
    case Qt::Key_F5: partyFilter->take(); return true;
    case Qt::Key_Escape: partyFilter->hide(); return true;
    default: return false;
    }
}

// The chosen party reaches the query as its name: the text is put into the box, and search() reads
// it from there.
void PendingPage::partyTaken(const QString& name)
{
    tGhsName->setText(name);
    btnSearch2Click();
}

// Only ticking acts. It writes the text for all parties into the box, which search() reads as an
// empty party, and then closes the filter and searches at once.
void PendingPage::allPartiesToggled(bool on)
{
    if (!on)
        return;
    tGhsName->setText(layout_.allPartiesText);
    partyFilter->hide();
    btnSearch2Click();
}

}  // namespace ui
