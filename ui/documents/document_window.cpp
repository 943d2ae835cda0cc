/*
 * Runs the dialog in which one stock document is entered, saved, printed and closed, with its
 * behaviour supplied by a document kind, a rules object and a layout. number_ ties the parts
 * together: pickers, scans, line dialogs and date changes may hand back another number, which goes
 * through setNumber before lines_ is reopened for it. After lines change, the dataset is reopened
 * first, and the buttons and the due amount are then worked out from it. Showing the window or
 * finishing a save leads to initTab, which starts the next document, unless keep_ asks for the
 * present one to stay. trade_, pending_, comCk2_, comDjlx_ and comUser_ are null when the layout
 * does not ask for them, so they are tested before use.
 */
#include "ui/documents/document_window.h"

#include "common/combo_sql.h"
#include "common/documents/date_change.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "ui/documents/contract_viewer.h"
#include "ui/combo_fill.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/box_questions.h"
#include "ui/documents/closing.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/documents/trade_panel.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

using namespace common::documents;

namespace {


// Auto-default is switched off because in a QDialog Enter would otherwise press such a button
// while the user is typing in a field.
QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

// The order matters: the entry page creates cxTab_, which the pending page needs as its parent,
// and the signals are connected last, when the widgets they name exist. switchKind and initTab
// change the kind by assigning shownKind_ and then read the new caption, number prefix and SQL
// through kind_.
DocumentWindow::DocumentWindow(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                               const DocumentRules& rules, EntryLayout layout, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      shownKind_(kind),
      kind_(shownKind_),
      rules_(rules),
      layout_(std::move(layout)),
      lines_(dm.query(layout_.linesDataset))
{
    // A kind without a party keeps the panel hidden over a list it never opens nor closes.
    if (kind_.party() == PartyKind::None && layout_.party.datasetName.isEmpty())
        layout_.party.datasetName = QStringLiteral("Q_Ghsxx");
    setObjectName(layout_.objectName);
    setWindowTitle(kind_.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildEntryPage();
    if (layout_.pending) {
        pending_ = new PendingPage(dm_, state_, *this, *layout_.pending, cxTab_);
        cxTab_->addTab(pending_, kind_.pendingCaption);
    }
    connectControls();
    // A kind that keeps a contract number shows its contract in the one viewer.
    if (*kind_.stored().contract)
        dialogs.viewContract = [this](const QString& contract) { showContract(dm_, contract, state_.formFontSize, this); };
    // previewKey answers true for a key the window has used up; false leaves the key to the widget
    // that has the focus.
    new KeyPreview(this, [this](QKeyEvent& key) { return previewKey(key); });
    resize(1024, 660);
}

// Deleting the child widgets can still move the focus and hide panels, and QObject would drop
// these connections only after that, when the members the slots use are already gone. They are
// therefore cut by hand here.
DocumentWindow::~DocumentWindow()
{
    // The children go after this destructor; what they signal on their way out is no longer ours.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    barcodePanel_->disconnect(this);
    partyPanel_->disconnect(this);
}

// ---- building the page -------------------------------------------------------------------

void DocumentWindow::buildEntryPage()
{
    cxTab_ = new QTabWidget(this);
    cxTab_->setObjectName(QStringLiteral("cxTab"));
    cxTab1_ = new QWidget(cxTab_);
    cxTab1_->setObjectName(QStringLiteral("cxTab1"));
    cxTab_->addTab(cxTab1_, kind_.caption);

    // The grid shows lines_ directly, so reopening that dataset is what refreshes it. Edits do not
    // go into the dataset: the model reports them to cellEdited, which has them written by line
    // id.
    grid_ = new LineGrid(lines_, layout_.columns, cxTab1_);
    grid_->setObjectName(QStringLiteral("cxGridView"));
    grid_->model->onCellEdited = [this](int row, CellField field, const QString& text) { cellEdited(row, field, text); };
    // Whether a cell may be edited can depend on other values in the same line, so the rule gets a
    // small reader that looks up a column of that row by name.
    grid_->model->setEditableFields([this](int row, CellField f) {
        return rules_.lineCellEditable(state_, f, [this, row](const QString& column) {
            return lines_.text(row, lines_.fieldIndex(column));
        });
    });
    grid_->view->setContextMenuPolicy(Qt::CustomContextMenu);

    // The trade panel must exist before the rows below are built: buildButtonRow takes over its
    // buttons, and buildBottomPanel places the panel and leaves out the separate handler list when
    // there is one.
    if (layout_.trade)
        trade_ = new TradePanel(dm_, state_, kind_, rules_, *layout_.trade, dialogs, cxTab1_);

    auto* page = new QVBoxLayout(cxTab1_);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);
    page->addWidget(buildHeaderRow());
    page->addWidget(buildButtonRow());
    page->addWidget(grid_, 1);
    page->addWidget(buildBottomPanel());

    // Both panels are children of the page but in no layout, so they float over the grid.
    // placeFloatingPanels sets their position and has to run again whenever the window changes
    // size.
    barcodePanel_ = new BarcodePanel(cxTab1_);
    barcodePanel_->adjustSize();
    barcodePanel_->resize(std::max(barcodePanel_->width(), 330), barcodePanel_->height());

    partyPanel_ = new PartyPanel(dm_, state_, layout_.party, cxTab1_);
    partyPanel_->resize(760, 300);

    gridMenu_ = new QMenu(this);
    actAddLine_ = gridMenu_->addAction(layout_.texts.addLineItem);
    actModiLine_ = gridMenu_->addAction(QStringLiteral("修改商品(&W)"));
    actDelLine_ = gridMenu_->addAction(QStringLiteral("删除商品(&X)"));
    QMenu* printSub = gridMenu_->addMenu(QStringLiteral("打印单据(&Y)"));
    // The submenu's own action is kept so that applyRightsAndSettings can disable printing and
    // preview in one go.
    actPrintLine_ = printSub->menuAction();
    connect(printSub->addAction(QStringLiteral("打印单据(&Y)")), &QAction::triggered, this,
            [this] { printCurrent(PrintMode::Print); });
    connect(printSub->addAction(QStringLiteral("预览单据(&Z)")), &QAction::triggered, this,
            [this] { printCurrent(PrintMode::Preview); });
    actLabels_ = gridMenu_->addAction(QStringLiteral("条码打印"));
    gridMenu_->addSeparator();
    actBarcodePanel_ = gridMenu_->addAction(QStringLiteral("隐藏条码输入面板(&Z)"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(cxTab_);
}

QWidget* DocumentWindow::buildHeaderRow()
{
    auto* w = new QWidget(cxTab1_);
    // The party box and its button are created even for a kind without a party and merely hidden
    // further down, because other methods use them without a null test.
    tghs_ = new QLineEdit(w);
    tghs_->setObjectName(QStringLiteral("tghs"));
    tghs_->setPlaceholderText(layout_.texts.partyHint);
    tghs_->setMinimumWidth(240);
    refuseSpecialCharacters(tghs_);
    btnSeleGhs_ = makeButton(QStringLiteral("…"), QStringLiteral("btnSeleGhs"), w);
    btnSeleGhs_->setFixedWidth(28);
    // Without a focus policy the button does not take the focus when clicked, so btnSeleGhsClick
    // alone decides where it goes.
    btnSeleGhs_->setFocusPolicy(Qt::NoFocus);
    comCk_ = new QComboBox(w);
    comCk_->setObjectName(QStringLiteral("comCk"));
    comCk_->setMinimumWidth(130);
    jsn_ = new QLabel(w);
    jsn_->setObjectName(QStringLiteral("jsn"));
    QFont numberFont = jsn_->font();
    numberFont.setBold(true);
    jsn_->setFont(numberFont);
    jsn_->setMinimumWidth(130);
    dateCg_ = new QDateTimeEdit(w);
    dateCg_->setObjectName(QStringLiteral("dateCg"));
    dateCg_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg_->setCalendarPopup(true);
    dateCg_->setMinimumWidth(140);

    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // Items are added in the order of kindChoices, so a combo index is also an index into that
    // vector. The signal is connected later, in connectControls, so filling the list does not run
    // switchKind.
    if (!layout_.kindChoices.empty()) {
        comDjlx_ = new QComboBox(w);
        comDjlx_->setObjectName(QStringLiteral("comDjlx"));
        for (const EntryLayout::KindChoice& c : layout_.kindChoices)
            comDjlx_->addItem(c.text);
        row->addWidget(caption(QStringLiteral("单据类型："), w));
        row->addWidget(comDjlx_);
        row->addSpacing(12);
    }
    const bool party = kind_.party() != PartyKind::None;
    if (party) {
        row->addWidget(caption(layout_.texts.partyLabel, w));
        row->addWidget(tghs_, 2);
        row->addWidget(btnSeleGhs_);
        row->addSpacing(12);
    } else {
        tghs_->hide();
        btnSeleGhs_->hide();
    }
    row->addWidget(caption(layout_.texts.warehouseLabel, w));
    row->addWidget(comCk_, 1);
    row->addSpacing(12);
    // The second warehouse exists only for kinds whose layout labels it; for the others comCk2_
    // stays null and inWarehouseCode returns an empty string.
    if (!layout_.texts.inWarehouseLabel.isEmpty()) {
        comCk2_ = new QComboBox(w);
        comCk2_->setObjectName(QStringLiteral("comCk2"));
        comCk2_->setMinimumWidth(130);
        row->addWidget(caption(layout_.texts.inWarehouseLabel, w));
        row->addWidget(comCk2_, 1);
        row->addSpacing(12);
    }
    row->addWidget(caption(layout_.texts.numberLabel, w));
    row->addWidget(jsn_);
    row->addSpacing(12);
    dateLabel_ = caption(layout_.texts.dateLabel, w);
    row->addWidget(dateLabel_);
    row->addWidget(dateCg_);
    return w;
}

QWidget* DocumentWindow::buildButtonRow()
{
    buttonGroup_ = new QWidget(cxTab1_);
    buttonGroup_->setObjectName(QStringLiteral("RzGroupBox_Btns"));
    btnAdd_ = makeButton(layout_.texts.addButton, QStringLiteral("btnAdd"), buttonGroup_);
    btnNewGoods_ = makeButton(layout_.texts.newGoodsButton, QStringLiteral("btnNewGoods"), buttonGroup_);
    btnImportExport_ = makeButton(QStringLiteral("导入、导出"), QStringLiteral("btnImportExport"), buttonGroup_);
    btnModi_ = makeButton(QStringLiteral("修改"), QStringLiteral("btnModi"), buttonGroup_);
    btnDel_ = makeButton(QStringLiteral("删除"), QStringLiteral("btnDel"), buttonGroup_);
    btnPrint_ = makeButton(QStringLiteral("打印"), QStringLiteral("btnPrint"), buttonGroup_);
    btnGifts_ = makeButton(layout_.texts.giftsButton, QStringLiteral("btnGifts"), buttonGroup_);
    btnExtra_ = makeButton(layout_.texts.extraButton, QStringLiteral("btnExtra"), buttonGroup_);
    btnCollect_ = makeButton(layout_.texts.collectButton, QStringLiteral("btnCollect"), buttonGroup_);

    auto* ioMenu = new QMenu(btnImportExport_);
    QAction* importItem = ioMenu->addAction(layout_.texts.importItem);
    QAction* exportItem = ioMenu->addAction(layout_.texts.exportItem);
    // An import writes lines behind the window's back, so the buttons and the due amount are
    // worked out again afterwards.
    connect(importItem, &QAction::triggered, this, [this] {
        if (dialogs.importExcel) {
            dialogs.importExcel();
            linesChanged();
        }
    });
    connect(exportItem, &QAction::triggered, this, [this] {
        if (dialogs.exportExcel)
            dialogs.exportExcel();
    });
    // The callbacks in dialogs can be assigned after the constructor has run, so the items are
    // enabled when the menu opens and not when it is built.
    connect(ioMenu, &QMenu::aboutToShow, this, [this, importItem, exportItem] {
        importItem->setEnabled(bool(dialogs.importExcel));
        exportItem->setEnabled(bool(dialogs.exportExcel));
    });
    btnImportExport_->setMenu(ioMenu);

    printMenu_ = new QMenu(btnPrint_);
    connect(printMenu_->addAction(QStringLiteral("打印单据(&W)")), &QAction::triggered, this,
            [this] { printCurrent(PrintMode::Print); });
    connect(printMenu_->addAction(QStringLiteral("预览单据(&X)")), &QAction::triggered, this,
            [this] { printCurrent(PrintMode::Preview); });
    btnPrint_->setMenu(printMenu_);

    auto* row = new QHBoxLayout(buttonGroup_);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* b :
         std::initializer_list<QWidget*>{btnAdd_, btnExtra_, btnNewGoods_, btnImportExport_, btnModi_, btnDel_, btnPrint_,
                                         btnGifts_})
        row->addWidget(b);
    // Moving the trade panel's buttons into this group means that disabling buttonGroup_ for an
    // operator without the entry right disables them too.
    if (trade_)
        for (QWidget* b : trade_->buttons()) {
            b->setParent(buttonGroup_);
            row->addWidget(b);
        }
    row->addStretch(1);
    return buttonGroup_;
}

QWidget* DocumentWindow::buildBottomPanel()
{
    auto* w = new QFrame(cxTab1_);
    w->setObjectName(QStringLiteral("RzPanel_Bottom"));
    w->setFrameShape(QFrame::StyledPanel);
    tnote_ = new QLineEdit(w);
    tnote_->setObjectName(QStringLiteral("tnote"));
    tnote_->setMaxLength(200);
    refuseSpecialCharacters(tnote_);
    btnDjbz_ = new QToolButton(w);
    btnDjbz_->setObjectName(QStringLiteral("btnDjbz"));
    btnDjbz_->setText(QStringLiteral("…"));
    // btnDjbz_ is visible only while tnote_ has the focus. If it took the focus on a click,
    // focusMoved would hide it before the click was complete.
    btnDjbz_->setFocusPolicy(Qt::NoFocus);
    btnOK_ = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), w);
    btnCancel_ = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), w);
    for (QPushButton* b : {btnOK_, btnCancel_})
        b->setMinimumSize(96, 34);

    auto* remark = new QHBoxLayout;
    remark->setSpacing(4);
    auto* remarkLabel = caption(QStringLiteral("备注："), w);
    remarkLabel->setMinimumWidth(68);
    remark->addWidget(remarkLabel);
    remark->addWidget(tnote_, 1);
    remark->addWidget(btnDjbz_);

    auto* g = new QGridLayout(w);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(14);
    g->setVerticalSpacing(6);
    // row counts the rows used in the left column, and the save and exit buttons span them all on
    // the right. With a trade panel it goes from 0 to 2, so they span two rows; without one it
    // ends at 1 and they span one.
    int row = 0;
    if (trade_) {
        trade_->setParent(w);
        g->addWidget(trade_, row++, 0);
    }
    // With a trade panel the handler is part of its value, so a list of its own is made only for
    // kinds without one. header and btnOKClick make the same distinction.
    if (!trade_ && !layout_.handlerLabel.isEmpty()) {
        comUser_ = new QComboBox(w);
        comUser_->setObjectName(QStringLiteral("comUser"));
        comUser_->setMinimumWidth(140);
        remark->addSpacing(12);
        remark->addWidget(caption(layout_.handlerLabel, w));
        remark->addWidget(comUser_);
        // The staff picker, shown while the handler has the focus.
        btnUser_ = new QToolButton(w);
        btnUser_->setObjectName(QStringLiteral("btnUser"));
        btnUser_->setText(QStringLiteral("…"));
        // As with the remark button, taking the focus away from comUser_ would hide this button in
        // the middle of its own click.
        btnUser_->setFocusPolicy(Qt::NoFocus);
        btnUser_->setVisible(false);
        remark->addWidget(btnUser_);
        connect(btnUser_, &QToolButton::clicked, this, &DocumentWindow::btnUserClick);
    }
    g->addLayout(remark, row++, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    buttons->addStretch(1);
    g->addLayout(buttons, 0, 1, std::max(row, 1), 1);
    g->setColumnStretch(0, 1);
    return w;
}

void DocumentWindow::connectControls()
{
    connect(btnAdd_, &QPushButton::clicked, this, [this] { show_Add_Form(); });
    connect(actAddLine_, &QAction::triggered, this, [this] { show_Add_Form(); });
    connect(btnNewGoods_, &QPushButton::clicked, this, &DocumentWindow::newGoodsClick);
    // Gifts use the same path as the goods picker, with another callback. The totals are refreshed
    // even after an error, since lines may have been written before it was raised.
    connect(btnGifts_, &QPushButton::clicked, this, [this] {
        if (!entryAllowed_ || !dialogs.gifts || !warehouseListed())
            return;
        try {
            openPicker(DocTarget::Entry, PickerChoice::Gifts);
        } catch (const std::exception& e) {
            showError(e, this);
        }
        linesChanged();
    });
    connect(btnExtra_, &QPushButton::clicked, this, &DocumentWindow::extraCommandClick);
    connect(btnCollect_, &QPushButton::clicked, this, &DocumentWindow::collectClick);
    if (comDjlx_)
        connect(comDjlx_, &QComboBox::currentIndexChanged, this, &DocumentWindow::switchKind);
    connect(btnModi_, &QPushButton::clicked, this, &DocumentWindow::btnModiClick);
    connect(actModiLine_, &QAction::triggered, this, &DocumentWindow::btnModiClick);
    connect(btnDel_, &QPushButton::clicked, this, &DocumentWindow::btnDelClick);
    connect(actDelLine_, &QAction::triggered, this, &DocumentWindow::btnDelClick);
    // A double click opens the line dialog; cells are edited by typing or a click on the current line.
    connect(grid_->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { btnModiClick(); });
    // The items are set each time the menu opens, because the number of lines and the label
    // callback can change between two openings.
    connect(grid_->view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const bool has = lineCount() > 0;
        actAddLine_->setEnabled(entryAllowed_);
        actModiLine_->setEnabled(entryAllowed_ && has);
        actDelLine_->setEnabled(entryAllowed_ && has);
        actBarcodePanel_->setEnabled(entryAllowed_);
        actLabels_->setVisible(bool(dialogs.queueLabels));
        actLabels_->setEnabled(has);
        gridMenu_->popup(grid_->view->viewport()->mapToGlobal(at));
    });
    connect(actLabels_, &QAction::triggered, this, &DocumentWindow::queueLabels);
    // The panel floats, so after being shown it is raised above the grid, and the focus goes to
    // its box so that scanning can start at once.
    connect(actBarcodePanel_, &QAction::triggered, this, [this] {
        barcodePanel_->setVisible(!barcodePanel_->isVisible());
        if (barcodePanel_->isVisible()) {
            barcodePanel_->raise();
            barcodePanel_->tSptm->setFocus();
        }
    });
    connect(barcodePanel_, &BarcodePanel::visibilityChanged, this, &DocumentWindow::updateBarcodeMenuText);
    // The code carried by the signal is ignored: tSptmKeyDown reads the box itself and also
    // decides whether to clear it.
    connect(barcodePanel_, &BarcodePanel::barcodeEntered, this, [this](const QString&) { tSptmKeyDown(); });
    if (trade_) {
        // The panel asks for the number whenever it needs it. A copy would go stale as soon as a
        // scan, a picker or a date change brought another number.
        trade_->number = [this] { return number_; };
        // The panel has changed the stored lines itself, so they are read again before anything is
        // counted or summed.
        connect(trade_, &TradePanel::linesChanged, this, [this] {
            openGridViewData(number_);
            linesChanged();
        });
    }
    // An empty optional means nothing was picked, and the remark already typed stays. An empty
    // string, by contrast, is a choice and replaces it.
    connect(btnDjbz_, &QToolButton::clicked, this, [this] {
        if (!dialogs.pickRemark)
            return;
        if (const std::optional<QString> remark = dialogs.pickRemark())
            tnote_->setText(*remark);
    });
    connect(btnOK_, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnSeleGhs_, &QPushButton::clicked, this, &DocumentWindow::btnSeleGhsClick);
    // textEdited fires only for the user's typing. With textChanged, the setText in setParty would
    // open the party list each time a party was filled in.
    connect(tghs_, &QLineEdit::textEdited, this, [this](const QString& text) { ghsFilter(text); });
    connect(partyPanel_, &PartyPanel::taken, this, &DocumentWindow::setParty);
    connect(partyPanel_, &PartyPanel::addRequested, this, &DocumentWindow::addParty);
    connect(partyPanel_, &PartyPanel::modifyRequested, this, &DocumentWindow::modifyParty);
    // settingDate_ tells the user's change of date from the program's own; only the former may ask
    // questions and draw another number.
    connect(dateCg_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime&) {
        if (!settingDate_)
            dateCgChange();
    });
    // focusChanged reports for the whole application, so focusMoved first checks that the widget
    // belongs to this window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    // Turning to a list page runs its search, so the page shows current data without a key press.
    // The entry page matches neither test and keeps its lines.
    connect(cxTab_, &QTabWidget::currentChanged, this, [this](int) {
        if (cxTab_->currentWidget() == pending_)
            pending_->btnSearch2Click();
        for (const auto& [page, search] : ownPages_)
            if (cxTab_->currentWidget() == page)
                search();
    });
}

// ---- set-up ------------------------------------------------------------------------------

void DocumentWindow::FormActivate()
{
    // The font is applied even when the rest is skipped. Otherwise this sets up a new document,
    // except during continuous printing or when keep_ is set; keep_ is used up by one call, so the
    // call after that sets up again.
    applyFontSize(this, state_.formFontSize);
    if (continuousPrint_)
        return;
    btnOK_->setEnabled(true);
    if (keep_) {
        keep_ = false;
        return;
    }
    try {
        // The order counts: the combo boxes must be filled before initTab looks for the default
        // warehouse in them, and the date must be set before it draws a number. Rights come after
        // that, when the entry page is in front and the barcode box can take the focus.
        const bool seconds = rules_.datedToTheSecond(state_);
        dateCg_->setDisplayFormat(seconds ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
        setDateQuietly(dm_.clock().now());
        fillCombos();
        initTab();
        applyRightsAndSettings();
        applyFormats();
        // With taxes the grid has more columns than fit; it scrolls instead of filling the width.
        grid_->setFitColumns(!state_.taxEnabled);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// With operator binding on, anyone but the administrator gets only the warehouses tied to their
// operator code, which is passed as a query parameter. A handler list starts on its first entry,
// or on -1 when it is empty.
void DocumentWindow::fillCombos()
{
    if (trade_)
        trade_->fill();
    if (comUser_) {
        fillStaffCombo(comUser_, dm_, state_, kind_.staffFlag, {});
        comUser_->setCurrentIndex(comUser_->count() > 0 ? 0 : -1);
    }
    if (state_.operatorWarehouseBinding && state_.curRoleCode != QStringView(common::kAdminRole))
        fillCodeComboWhere(comCk_, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), {},
                           {state_.curOperatorCode});
    else
        fillCodeCombo(comCk_, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                      QStringLiteral("id"), {});
    if (comCk2_) {
        // Goods may go into any warehouse, bound to the operator or not.
        fillCodeCombo(comCk2_, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                      QStringLiteral("id"), {});
        // The second entry is preselected where there is one: of three warehouses index 1 is
        // taken, of a single one index 0, and an empty list gives -1, which means no selection.
        comCk2_->setCurrentIndex(std::min(1, comCk2_->count() - 1));
    }
    partyPanel_->reload();
}

// Clears the page for a new document, both when the window is shown and after a save. Party, date
// and kind come before the number, which is drawn from the kind and the date, and the number comes
// before the lines, which are read by it.
void DocumentWindow::initTab()
{
    // btnOKClick leaves the button off after a successful save, and this is where it comes on
    // again, even when keep_ ends the method early.
    btnOK_->setEnabled(true);
    if (keep_) {
        keep_ = false;
        return;
    }
    sourceNo_.clear();
    partyFixed_ = false;
    tghs_->setEnabled(true);
    btnSeleGhs_->setVisible(kind_.party() != PartyKind::None);
    if (trade_)
        trade_->reset();
    cxTab_->setCurrentWidget(cxTab1_);
    partyPanel_->hide();
    showLineButtons(false);

    // The name is optional on its own: a layout that supplies only a default code gets an empty
    // party box.
    if (layout_.party.defaultCode)
        setParty(layout_.party.defaultCode(dm_), layout_.party.defaultName ? layout_.party.defaultName(dm_) : QString());
    tnote_->clear();
    // When the kind follows the date setting and docDateDefault is not 0, the date of the document
    // just saved carries over to the next. On showing the window FormActivate has already set the
    // current time, so the difference is seen only after a save.
    if (!kind_.keepsDateSetting || state_.docDateDefault == 0)
        setDateQuietly(dm_.clock().now());

    const QString defaultWarehouse = common::getDefaultWarehouseName(dm_);
    // The default is matched by name. If this operator's list does not hold it, the first
    // warehouse is taken, and an empty list leaves -1, which the save check treats as no
    // warehouse.
    const int w = comCk_->findText(defaultWarehouse);
    comCk_->setCurrentIndex(w >= 0 ? w : (comCk_->count() > 0 ? 0 : -1));
    if (comDjlx_) {
        // Signals are blocked because switchKind would draw a number and read the lines once more
        // than needed. Its other effects, the kind, the date label and the tab text, are repeated
        // by hand. front() exists because comDjlx_ is created only for a list that is not empty.
        const QSignalBlocker quiet(comDjlx_);
        comDjlx_->setCurrentIndex(0);
        shownKind_ = *layout_.kindChoices.front().kind;
        dateLabel_->setText(layout_.kindChoices.front().dateLabel);
        cxTab_->setTabText(cxTab_->indexOf(cxTab1_), kind_.caption);
    }

    setNumber(provisionalNumber(dm_, kind_, documentDate()));
    // Lines this operator left unsaved under the same number come back.
    openGridViewData(number_);
    linesChanged();
}

void DocumentWindow::applyRightsAndSettings()
{
    // A right that the kind does not define counts as not held, which keeps optional buttons
    // hidden. Entry is the exception on the next line: a kind without an entry right is open to
    // everyone.
    const auto has = [this](const RightRef& r) { return r.isSet() && common::hasRight(dm_, state_, r.group, r.position); };
    entryAllowed_ = !kind_.entryRight.isSet() || has(kind_.entryRight);
    buttonGroup_->setEnabled(entryAllowed_);
    // Visibility stands for the whole rule here: newGoodsClick, also reached by F9, tests only
    // whether the button is visible and the callback is set.
    btnNewGoods_->setVisible(!layout_.texts.newGoodsButton.isEmpty() && dialogs.newGoods && entryAllowed_
                             && has(kind_.newGoodsRight));
    btnImportExport_->setVisible(dialogs.importExcel || dialogs.exportExcel);
    btnGifts_->setVisible(!layout_.texts.giftsButton.isEmpty() && dialogs.gifts);
    btnExtra_->setVisible(!layout_.texts.extraButton.isEmpty() && dialogs.extraCommand);
    btnCollect_->setVisible(collectAvailable());
    const bool partyEdit = has(kind_.partyEditRight);
    // addParty and modifyParty, also reached by F8 and F9, test these two buttons, so hiding one
    // takes its key out of use as well.
    partyPanel_->btnAdd->setVisible(partyEdit && dialogs.addParty);
    partyPanel_->btnModi->setVisible(partyEdit && dialogs.modifyParty);
    // It starts hidden; focusMoved shows it when the remark gets the focus and a picker is
    // available.
    btnDjbz_->setVisible(false);

    const bool canSee = seesPrices(state_, kind_.priceScope);
    grid_->applyVisibility(documentColumnRights(state_, kind_.priceScope));
    grid_->model->setEditingAllowed(entryAllowed_);
    if (trade_)
        trade_->apply(canSee);
    printMenu_->setEnabled(bool(dialogs.print));
    actPrintLine_->setEnabled(!state_.noPrintBeforeSave && dialogs.print);

    barcodePanel_->hide();
    actBarcodePanel_->setVisible(layout_.barcodeBox);
    // The box is placed before it is shown, so it does not appear in its old position first, and
    // raised because it overlaps the grid.
    if (entryAllowed_ && layout_.barcodeBox) {
        placeFloatingPanels();
        barcodePanel_->show();
        barcodePanel_->raise();
        barcodePanel_->tSptm->setFocus();
    }
}

void DocumentWindow::applyFormats()
{
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    // Line amounts and the totals line have separate decimal settings, amountDecimals and
    // totalDecimals, while quantities use quantityDecimals in both.
    grid_->setFormats(amount, qty, common::amountSummaryFormat(state_.totalDecimals),
                      common::qtySummaryFormat(state_.quantityDecimals));
    if (trade_)
        trade_->setFormats(amount);
}

// Applies what depends on there being lines, so it must run after each reload that can add or
// remove them. A document taken over keeps its warehouse locked through partyFixed_, even with no
// lines.
void DocumentWindow::showLineButtons(bool hasLines)
{
    btnModi_->setVisible(hasLines);
    btnDel_->setVisible(hasLines);
    btnPrint_->setVisible(hasLines && !state_.noPrintBeforeSave && dialogs.print);
    if (trade_)
        trade_->showLineButtons(hasLines);
    // Some kinds keep the warehouse of their lines: it cannot change while there are any.
    comCk_->setEnabled(!partyFixed_ && !(hasLines && rules_.warehouseFixedByLines()));
    // Nor does the type change under lines entered for it.
    if (comDjlx_)
        comDjlx_->setEnabled(!hasLines);
}

// Changes the kind of a document that has no lines yet, since the list is disabled once there are
// some. The kind is assigned first because the caption, the number and the line query that follow
// are taken from it. An index of -1, sent when nothing is selected, is ignored.
void DocumentWindow::switchKind(int choice)
{
    if (choice < 0 || size_t(choice) >= layout_.kindChoices.size())
        return;
    const EntryLayout::KindChoice& c = layout_.kindChoices[size_t(choice)];
    shownKind_ = *c.kind;
    dateLabel_->setText(c.dateLabel);
    cxTab_->setTabText(cxTab_->indexOf(cxTab1_), kind_.caption);
    try {
        setDateQuietly(dm_.clock().now());
        setNumber(provisionalNumber(dm_, kind_, documentDate()));
        openGridViewData(number_);
        linesChanged();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// ---- lines -------------------------------------------------------------------------------

void DocumentWindow::openGridViewData(const QString& number)
{
    // Reopening moves the dataset off the line it stood on, so callers that care locate the line
    // by id afterwards. The buttons and the due amount are left to the caller too.
    dm_.openQuery(lines_, kind_.entryLinesSql, {number, state_.curOperatorName});
}

void DocumentWindow::queueLabels()
{
    if (!dialogs.queueLabels || lineCount() == 0)
        return;
    // The goods column is named differently from kind to kind, so its index is looked up once
    // before the loop. Codes go out in grid order, one per line, and a code on two lines is sent
    // twice.
    const int goods = lines_.fieldIndex(QString::fromLatin1(kind_.storage->line.goods));
    QStringList codes;
    for (int r = 0; r < lines_.recordCount(); ++r)
        codes << lines_.text(r, goods);
    try {
        dialogs.queueLabels(codes);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// The dataset is closed before the first reading and again after FormClose; both count as no
// lines, so callers need not test for it.
int DocumentWindow::lineCount() const
{
    return lines_.active() ? lines_.recordCount() : 0;
}

// Reads nothing into the grid itself: lines_ must already be reopened, or the buttons follow the
// old count.
void DocumentWindow::linesChanged()
{
    showLineButtons(lineCount() > 0);
    updateBottomJe();
}

void DocumentWindow::updateBottomJe()
{
    // Only the trade panel shows the due amount; kinds without money have no total column.
    if (!trade_)
        return;
    // The sum comes from the line repository by document number, not from the rows in the grid, so
    // number_ must be up to date before this runs.
    double due = LineRepository(dm_, kind_.stored()).dueTotal(number_);
    if (state_.roundTotals)
        due = db::roundTo(due, state_.totalDecimals);
    if (trade_)
        trade_->setDue(due);
}

void DocumentWindow::cellEdited(int row, CellField field, const QString& text)
{
    if (row < 0 || row >= lines_.recordCount())
        return;
    lines_.moveTo(row);
    // The id is passed on and not the row, because the queued call runs later, when a reload may
    // have put another line in that row. Queued on this, the call is dropped if the window is
    // destroyed first.
    const std::int64_t id = lines_.fieldByName(u"id").asInteger();
    // The grid is read back from the table once the editor has let go of the cell.
    QMetaObject::invokeMethod(this, [this, text, field, id] { setChange(text, field, id); }, Qt::QueuedConnection);
}

void DocumentWindow::setChange(const QString& value, CellField field, std::int64_t lineId)
{
    try {
        // A true result means the price fell below the lowest discount. That is only a notice: the
        // edit has gone through, and the grid is read again as for any other.
        if (editLineCell(dm_, state_, kind_, rules_, lineId, field, value))
            notice(rules_.belowMinDiscountText(state_), this);
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    // An edit does not change the number of lines, so only the due amount is refreshed and not the
    // buttons. Locating by id then brings back the current line that the reopening lost.
    openGridViewData(number_);
    updateBottomJe();
    lines_.locate(u"id", db::Value(qint64(lineId)));
}

// Opens the layout's line dialog for a new line, with lineId 0, or for an existing one. Nothing is
// reloaded when the dialog returns no result. Otherwise its number is adopted, since it may differ
// from the one shown, and the written line becomes current. The due amount is left to the caller,
// as are exceptions.
void DocumentWindow::openLineDialog(LineTarget target, const QString& goods, std::int64_t lineId)
{
    if (!layout_.dialogs.lineDialog)
        return;
    const std::optional<LineWritten> written =
        layout_.dialogs.lineDialog(dm_, state_, this, *this, LineRequest{.target = target, .goods = goods, .lineId = lineId});
    if (!written)
        return;
    reloadEntryLines(written->number);
    lines_.locate(u"id", db::Value(qint64(written->id)));
}

// Serves the button, the menu, a double click and a scan with the modify option on, and so checks
// the entry right itself. A recNo below zero means there is no current line. Goods and id are read
// first because the dialog's result reopens lines_.
void DocumentWindow::btnModiClick()
{
    if (!entryAllowed_ || lineCount() == 0 || lines_.recNo() < 0)
        return;
    const QString goods = lines_.fieldByName(u"g_sn").asString();
    const std::int64_t id = lines_.fieldByName(u"id").asInteger();
    try {
        openLineDialog(LineTarget::EntryLine, goods, id);
        updateBottomJe();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void DocumentWindow::btnDelClick()
{
    if (!entryAllowed_ || lineCount() == 0 || lines_.recNo() < 0)
        return;
    if (!confirm(QString::fromUtf16(kDeleteLineQuestion), this))
        return;
    try {
        // Removal goes through the rules object, as kinds may do more than delete a row. The
        // reload and linesChanged then hide the line buttons if this was the last line and free
        // the warehouse and type lists again.
        rules_.removeLine(dm_, kind_, number_, lines_.fieldByName(u"id").asInteger());
        openGridViewData(number_);
        linesChanged();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Says whether lines may be added with the warehouse list as it is. A kind without a text for this
// case does not insist on a warehouse, so an empty list is accepted there; otherwise the operator
// is told and the action stops.
bool DocumentWindow::warehouseListed()
{
    if (comCk_->count() > 0 || layout_.texts.noWarehouseText.isEmpty())
        return true;
    notice(layout_.texts.noWarehouseText, this);
    return false;
}

void DocumentWindow::show_Add_Form()
{
    if (!entryAllowed_ || !warehouseListed())
        return;
    openPicker(DocTarget::Entry);
    linesChanged();
}

// Runs the goods or the gift picker for the entry or the pending document. A cancelled picker
// changes nothing. For a pending document only the pending page refreshes, and number_ is left
// alone; for the entry the returned number is adopted before the lines are read.
void DocumentWindow::openPicker(DocTarget target, PickerChoice choice)
{
    const bool gifts = choice == PickerChoice::Gifts;
    if (gifts ? !dialogs.gifts : !layout_.dialogs.picker)
        return;
    const std::optional<TransferOutcome> outcome =
        gifts ? dialogs.gifts(target) : layout_.dialogs.picker(dm_, state_, this, *this, target, dialogs);
    if (!outcome)
        return;
    if (target == DocTarget::Pending) {
        if (pending_)
            pending_->linesChanged();
        return;
    }
    reloadEntryLines(outcome->number);
    linesChanged();
    // Once goods are in, entry goes on with the money fields, so the focus moves to the first of
    // them.
    if (trade_)
        trade_->firstField()->setFocus();
}

// The test of trade_ is part of the rule: collectClick uses trade_ without checking it again.
// collectShown is an optional extra condition, and without it the button is offered.
bool DocumentWindow::collectAvailable() const
{
    return !layout_.texts.collectButton.isEmpty() && trade_ && dialogs.collect && (!dialogs.collectShown || dialogs.collectShown());
}

void DocumentWindow::collectClick()
{
    if (!entryAllowed_ || !collectAvailable())
        return;
    try {
        // An empty result leaves the paid amount as it was. A returned zero is a value and is
        // entered.
        if (const std::optional<double> paid = dialogs.collect(number_, lineCount(), trade_->value().paid))
            trade_->setPaid(*paid);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void DocumentWindow::extraCommandClick()
{
    if (!entryAllowed_ || !dialogs.extraCommand || layout_.texts.extraButton.isEmpty())
        return;
    // takeOver raises the counter, so a difference after the command shows that a document was
    // taken over during it. If it was 3 and is now 4, the method stops here, because another
    // linesChanged would set the due amount over the totals that came with the document.
    const int takenOver = takenOver_;
    try {
        dialogs.extraCommand();
        // A document taken over brought its own header and totals along.
        if (takenOver != takenOver_)
            return;
        openGridViewData(number_);
    } catch (const std::exception& e) {
        showError(e, this);
    }
    linesChanged();
}

void DocumentWindow::newGoodsClick()
{
    // F9 calls this directly, so the button's visibility is checked in place of the right itself.
    if (!btnNewGoods_->isVisible() || !dialogs.newGoods)
        return;
    const QString code = dialogs.newGoods();
    try {
        // An empty code means no goods were created, and no line dialog follows. Otherwise the new
        // goods go straight into a new line, marked by the id 0.
        if (!code.isEmpty())
            openLineDialog(LineTarget::EntryNew, code, 0);
        linesChanged();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Hands the scanned code, with the header as it stands, to the kind's rules, which add the line or
// refuse. Without an entry right or a code nothing happens, and after an exception the box keeps
// its text.
void DocumentWindow::tSptmKeyDown()
{
    const QString barcode = barcodePanel_->tSptm->text().trimmed();
    if (barcode.isEmpty() || !entryAllowed_)
        return;
    ScanRequest r;
    r.number = number_;
    r.date = documentDate();
    r.barcode = barcode;
    r.operatorName = state_.curOperatorName;
    r.noRepeat = barcodePanel_->noRepeat();
    r.warehouse = warehouseCode();
    r.party = partyCode_;
    if (comUser_)
        r.handlerName = comUser_->currentText();
    ScanOutcome outcome;
    try {
        BoxQuestions ask(this);
        outcome = rules_.scan(dm_, state_, r, ask);
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    // The number is taken over even when the scan is refused below, so that the window and the
    // outcome agree on the document.
    if (outcome.number != number_)
        setNumber(outcome.number);
    // An id of 0 without a refusal text also means that no line was added, and it ends silently.
    // In either case clearBox decides whether the code stays in the box for correction.
    if (!outcome.refusal.isEmpty() || outcome.lineId == 0) {
        if (!outcome.refusal.isEmpty())
            notice(outcome.refusal, this);
        if (outcome.clearBox)
            barcodePanel_->tSptm->clear();
        return;
    }
    openGridViewData(number_);
    // Moving to the last row also settles which line btnModiClick opens below, since it works on
    // the current one.
    lines_.last();
    linesChanged();
    barcodePanel_->tSptm->clear();
    if (barcodePanel_->openModifyAfterAdd())
        btnModiClick();
}

// ---- header ------------------------------------------------------------------------------

QString DocumentWindow::documentDate() const
{
    if (rules_.datedToTheSecond(state_))
        return dateCg_->dateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    return db::dateText(dateCg_->date());
}

void DocumentWindow::setDateQuietly(const QDateTime& date)
{
    // setDateTime emits its signal before it returns, so raising the flag for just this call is
    // enough to keep dateCgChange out.
    settingDate_ = true;
    dateCg_->setDateTime(date);
    settingDate_ = false;
}

void DocumentWindow::dateCgChange()
{
    // Cutting to ten characters drops the time, which some kinds carry. In yyyy-MM-dd form the
    // text order is the date order, so plain string comparison will do.
    const QString date = documentDate().left(10);
    const QString today = dm_.clock().todayText();
    if (date > today) {
        if (!confirm(common::documents::laterDateQuestion(date, today), this)) {
            // After a refused later date, the six characters behind the prefix show which day the
            // number belongs to: with a two-letter prefix those are characters 3 to 8. If they
            // match today nothing more is needed; otherwise the code goes on and renumbers for
            // today.
            setDateQuietly(dm_.clock().now());
            // The number follows the date it was drawn for; back on today, it is today's again.
            if (number_.mid(int(qstrlen(kind_.stored().prefix)), 6) == dm_.clock().today().toString(u"yyMMdd"))
                return;
        }
    }
    try {
        setNumber(renumberForDate(dm_, kind_.stored(), number_, documentDate(), state_.curOperatorName));
    } catch (const std::exception&) {
        // A date that cannot be numbered leaves the number as it was.
        return;
    }
    // The lines are read again under the number now in force. The due amount is not recalculated,
    // as a date change adds and removes no lines.
    openGridViewData(number_);
}

// The one place where partyCode_ changes, so the code and the name shown are set together. The
// trade panel is told as well, because what it shows can depend on the party.
void DocumentWindow::setParty(const QString& code, const QString& name)
{
    partyCode_ = code;
    tghs_->setText(name);
    if (trade_)
        trade_->partyChanged(code);
}

void DocumentWindow::btnSeleGhsClick()
{
    if (trade_)
        trade_->hidePanels();
    // The button opens the list unfiltered and puts the focus in the panel's own search box,
    // whereas typing in the party box filters by that text and keeps the focus there.
    partyPanel_->showFiltered({});
    placeFloatingPanels();
    partyPanel_->tkey->setFocus();
}

void DocumentWindow::ghsFilter(const QString& key)
{
    if (!partyPanel_->isVisible()) {
        placeFloatingPanels();
        partyPanel_->show();
        partyPanel_->raise();
    }
    // The focus is put back in the party box so that the operator can keep typing while the list
    // narrows.
    partyPanel_->showFiltered(key);
    tghs_->setFocus();
}

void DocumentWindow::addParty()
{
    if (!dialogs.addParty || !partyPanel_->btnAdd->isVisible())
        return;
    const bool added = dialogs.addParty();
    // With the newest first, a party just added stands in row 0, which is why that row is selected
    // below, ready to be taken with F5.
    partyPanel_->showNewestFirst();
    if (added)
        partyPanel_->grid->setCurrentIndex(partyPanel_->grid->model()->index(0, 0));
}

void DocumentWindow::modifyParty()
{
    if (!dialogs.modifyParty || !partyPanel_->btnModi->isVisible())
        return;
    dialogs.modifyParty();
    partyPanel_->reload();
}

QString DocumentWindow::warehouseName() const
{
    return comCk_->currentText();
}

QString DocumentWindow::inWarehouseCode() const
{
    return comCk2_ && comCk2_->currentIndex() >= 0 ? getComboCode(comCk2_, comCk2_->currentIndex()) : QString();
}

QString DocumentWindow::inWarehouseName() const
{
    return comCk2_ ? comCk2_->currentText() : QString();
}

QString DocumentWindow::partyName() const
{
    return tghs_->text().trimmed();
}

QString DocumentWindow::warehouseCode() const
{
    // Without a selection the code is an empty string; getComboCode is not called with -1.
    return comCk_->currentIndex() >= 0 ? getComboCode(comCk_, comCk_->currentIndex()) : QString();
}

// ---- save and close ----------------------------------------------------------------------

DocHeader DocumentWindow::header() const
{
    // Built from the controls at each call and not stored, so btnOKClick gets current values each
    // time: the header passed to saveDocument already holds the amount that roundPaid has just
    // changed.
    DocHeader h;
    h.number = number_;
    h.date = documentDate();
    h.warehouse = warehouseCode();
    h.inWarehouse = inWarehouseCode();
    h.party = partyCode_;
    h.note = tnote_->text();
    h.operatorName = state_.curOperatorName;
    h.lineCount = lineCount();
    h.sourceNo = sourceNo_;
    if (trade_)
        h.trade = trade_->value();
    else if (comUser_ && comUser_->currentIndex() >= 0)
        h.trade.handler = getComboCode(comUser_, comUser_->currentIndex());
    return h;
}

// Runs from the cheapest check to the save itself: fields filled in, the kind's refusals, its
// questions, the general question, then saveDocument. Returns true only if the document was
// stored. closeQuery relies on that result, as it passes this method on as the way to save before
// closing.
bool DocumentWindow::btnOKClick()
{
    // Tests both the button and saving_, because F5 and closeQuery call this without going through
    // the button.
    if (!btnOK_->isEnabled() || saving_)
        return false;
    SaveChecks checks;
    checks.lineCount = lineCount();
    checks.partyText = tghs_->text();
    // Kinds without money keep their handler in a list of their own; it is checked in its turn too.
    checks.hasHandler = trade_ ? trade_->hasHandler() : !comUser_ || comUser_->currentIndex() >= 0;
    checks.hasWarehouse = comCk_->currentIndex() >= 0;
    // The kind's own rules are asked only once the basic checks pass, so they can count on those
    // fields and the operator sees one message at a time.
    QString refusal = saveRefusal(kind_, checks);
    try {
        if (refusal.isEmpty())
            refusal = rules_.refuseSave(dm_, state_, header());
    } catch (const std::exception& e) {
        showError(e, this);
        return false;
    }
    if (!refusal.isEmpty()) {
        notice(refusal, this);
        return false;
    }
    try {
        BoxQuestions ask(this);
        if (!rules_.confirmSave(dm_, state_, header(), ask))
            return false;
    } catch (const std::exception& e) {
        showError(e, this);
        return false;
    }
    if (!confirm(saveQuestion(kind_, state_), this))
        return false;

    // The button stays off while the save runs; waiting messages are let through meanwhile, so
    // a second F5 must find it off.
    saving_ = true;
    btnOK_->setEnabled(false);
    // Lets the disabled button be drawn before the save blocks the event loop. Input that was
    // waiting is handled here as well and finds saving_ set.
    QCoreApplication::processEvents();
    SaveOutcome outcome;
    try {
        if (trade_)
            trade_->roundPaid();
        BoxQuestions ask(this);
        outcome = saveDocument(dm_, state_, kind_, rules_, header(), &ask);
    } catch (const std::exception& e) {
        // After a failed save both guards are released and the document stays on screen, so it can
        // be corrected and saved again.
        saving_ = false;
        btnOK_->setEnabled(true);
        showError(e, this);
        return false;
    }
    // A refused approval is only reported: the document itself is stored, and the method goes on
    // to the next one.
    if (outcome.approval == SaveOutcome::Approval::Refused && !outcome.refusal.isEmpty())
        notice(outcome.refusal, this);
    if (trade_)
        trade_->saved();
    if (rules_.printsOnSave(state_) && dialogs.printSaved) {
        // The print goes straight to the printer, without preview or printer dialog. It shows
        // nothing that comes back to this window afterwards, so the flag is let go once the
        // print returns and the new document below is the one that follows the save.
        keep_ = true;
        try {
            dialogs.printSaved(outcome.number);
        } catch (const std::exception& e) {
            showError(e, this);
        }
        // If keep_ stayed set, initTab below would return at once and leave the stored document on
        // the page, open to being saved twice.
        keep_ = false;
    }
    saving_ = false;
    // The document is stored by now, so an error while preparing the next one is shown but does
    // not change the result.
    try {
        initTab();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    return true;
}

bool DocumentWindow::closeQuery()
{
    // A window closed during the save would close the dataset that the save is still using, so
    // closing is refused until it ends.
    if (saving_)
        return false;
    return mayCloseEntry(dm_, {kind_.stored(), number_, state_.curOperatorName, lineCount(), [this] { return btnOKClick(); }},
                         this);
}

void DocumentWindow::FormClose()
{
    sourceNo_.clear();
    lines_.close();
    if (kind_.party() != PartyKind::None) {
        // The party list is the data module's: what was typed into the party box must not
        // go on filtering it in the next window that lists the parties.
        partyPanel_->dataset().setFilter({});
        partyPanel_->dataset().close();
    }
    // The list names datasets that belong to the data module and outlive this window; a name it
    // does not hold is skipped.
    for (const QString& name : layout_.closedDatasets)
        if (dm_.hasQuery(name))
            dm_.query(name).close();
    try {
        if (trade_)
            trade_->discard();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

// Esc, the exit button and the title bar's close button all arrive here, the last because QDialog
// answers a close event by calling reject. If closeQuery says no, the base method is not called
// and the window stays open.
void DocumentWindow::reject()
{
    if (!closeQuery())
        return;
    FormClose();
    QDialog::reject();
}

void DocumentWindow::printCurrent(PrintMode mode)
{
    if (!dialogs.print || lineCount() == 0)
        return;
    // A print from the entry page must leave the document on screen as it is.
    keep_ = true;
    try {
        // Should the preview bring the window back through FormActivate, keep_ stops it from
        // starting a new document. It is cleared afterwards whether or not printing failed, so
        // that the next showing sets up normally.
        dialogs.print(number_, mode);
    } catch (const std::exception& e) {
        showError(e, this);
    }
    keep_ = false;
}

// ---- keys, focus and layout --------------------------------------------------------------

bool DocumentWindow::FormKeyDown(int key)
{
    // The innermost open part gets the key first: the pending page's party filter, then the party
    // list, then the window.
    if (pending_ && cxTab_->currentWidget() == pending_ && pending_->partyFilterKey(key))
        return true;
    // While the party list is open the same keys mean something else: F5 takes the party instead
    // of saving, and Esc hides the list instead of closing the window. Other keys return false and
    // reach the focused widget, and F6 and F7 have no effect on the window.
    if (partyPanel_->isVisible()) {
        switch (key) {
        case Qt::Key_F8: addParty(); return true;
        case Qt::Key_F9: modifyParty(); return true;
        case Qt::Key_F5: partyPanel_->take(); return true;
        case Qt::Key_Escape: partyPanel_->hide(); return true;
        case Qt::Key_F2: partyPanel_->tkey->setFocus(); return true;
        default: return false;
        }
    }
    switch (key) {
    case Qt::Key_F2:
        if (cxTab_->currentWidget() == cxTab1_)
            show_Add_Form();
        else if (cxTab_->currentWidget() == pending_)
            pending_->btnSearch2Click();
        for (const auto& [page, search] : ownPages_)
            if (cxTab_->currentWidget() == page)
                search();
        return true;
    case Qt::Key_F9:
        newGoodsClick();
        return true;
    case Qt::Key_F7:
        extraCommandClick();
        return true;
    case Qt::Key_F6:
        // When collecting is not on offer F6 is passed on unused, unlike F7 and F9, which are used
        // up even if their command does nothing.
        if (!collectAvailable())
            return false;
        collectClick();
        return true;
    case Qt::Key_F5:
        btnOKClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

bool DocumentWindow::previewKey(QKeyEvent& key)
{
    // Combinations such as Ctrl+F5 are left to the focused widget; only plain keys are commands
    // here.
    if (key.modifiers() != Qt::NoModifier)
        return false;
    // An open cell editor keeps Esc for itself.
    QWidget* focus = QApplication::focusWidget();
    // Cell editors are children of the view's viewport, so a focused widget beneath it means that
    // a cell is being edited. Esc then cancels the edit instead of closing the window.
    const bool editing = focus && focus != grid_->view->viewport() && grid_->view->viewport()->isAncestorOf(focus);
    if (editing && key.key() == Qt::Key_Escape)
        return false;
    return FormKeyDown(key.key());
}

void DocumentWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shown by its opener: a new set-up. A window coming back from being minimised is not.
    if (!event->spontaneous())
        FormActivate();
    // Runs after the set-up, which may have shown panels or changed the font and with it the sizes
    // used here.
    placeFloatingPanels();
}

void DocumentWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeFloatingPanels();
}

void DocumentWindow::placeFloatingPanels()
{
    // The barcode box lies over the lower part of the grid's rows, above the grid's totals line.
    const QRect rows(grid_->view->mapTo(cxTab1_, QPoint(0, 0)), grid_->view->size());
    const int wanted = height() <= 650 ? 388 : cxTab1_->height() - 150;
    const int lowest = rows.bottom() - barcodePanel_->height() - 4;
    // The box takes the higher of the two positions, kept inside the page. In a window 700 high,
    // with a page of 600, rows ending at 420 and a box of 150, wanted is 450 and lowest 266, so it
    // sits at 266. The inner max keeps the upper limit from falling below 0, which std::clamp does
    // not allow.
    barcodePanel_->move(16, std::clamp(std::min(wanted, lowest), 0, std::max(0, cxTab1_->height() - barcodePanel_->height())));
    const QPoint below = tghs_->mapTo(cxTab1_, QPoint(0, tghs_->height() + 2));
    partyPanel_->move(std::max(0, below.x() - 80), below.y());
    // The height is half the page, held between 200 and 320: a page of 500 gives 250, one of 800
    // gives 320 and one of 300 gives 200. The width leaves 16 pixels of the page free.
    partyPanel_->resize(std::min(760, cxTab1_->width() - 16), std::min(320, std::max(200, cxTab1_->height() / 2)));
    if (trade_)
        trade_->placeAccountPanel(cxTab1_);
}

void DocumentWindow::btnUserClick()
{
    if (!comUser_ || !dialogs.pickStaff)
        return;
    try {
        const std::optional<QString> picked = dialogs.pickStaff();
        if (!picked)
            return;
        // The list is filled again before the name is looked up, so staff added in the picker can
        // be found. A name that is still not listed selects nothing, and the save check then finds
        // no handler.
        fillStaffCombo(comUser_, dm_, state_, kind_.staffFlag, {});
        comUser_->setCurrentIndex(comUser_->findText(*picked));
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void DocumentWindow::focusMoved(QWidget* now)
{
    // now is null when the application loses the focus, and it lies outside this window when a
    // dialog opens. Both leave the buttons and panels as they are.
    if (!now || !isAncestorOf(now))
        return;
    btnDjbz_->setVisible(dialogs.pickRemark && now == tnote_);
    if (btnUser_)
        btnUser_->setVisible(dialogs.pickStaff && now == comUser_);
    // Going to the party, the warehouse, the remark or the grid means work in the trade panel's
    // pop-ups is over, so they are closed.
    if (trade_ && (now == tghs_ || now == comCk_ || now == tnote_ || now == grid_->view || grid_->view->isAncestorOf(now)))
        trade_->hidePanels();
}

void DocumentWindow::updateBarcodeMenuText(bool shown)
{
    actBarcodePanel_->setText(shown ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"));
}

// ---- DocumentHost ------------------------------------------------------------------------

DocContext DocumentWindow::context(DocTarget target) const
{
    DocContext c;
    // For the entry the context comes from the controls, for a pending document from the page's
    // selection. Without a pending page, or with nothing selected there, the number is empty and
    // the window's own kind is used.
    if (target == DocTarget::Entry) {
        c.number = number_;
        c.date = documentDate();
        c.warehouseCode = warehouseCode();
        c.partyCode = partyCode_;
        if (comUser_ && comUser_->currentIndex() >= 0)
            c.handler = getComboCode(comUser_, comUser_->currentIndex());
    } else if (pending_) {
        c = pending_->pendingContext();
    }
    // A pending list of several kinds (losses and overflows): the selected document's own.
    c.kind = target == DocTarget::Pending && !c.number.isEmpty() ? &rules_.pendingKind(kind_, c.number) : &kind_;
    c.target = target;
    c.operatorName = state_.curOperatorName;
    return c;
}

// number_ is what queries use and jsn_ what the operator sees; changing both here keeps them
// alike.
void DocumentWindow::setNumber(const QString& number)
{
    number_ = number;
    jsn_->setText(number);
}

// Sets the document up before the window is shown, so that the opener can fill it. keep_ is set
// afterwards: the showing calls FormActivate again and must leave that content alone, while
// setting it earlier would make this call skip the set-up.
void DocumentWindow::prepareNewDocument()
{
    FormActivate();
    keep_ = true;
}

void DocumentWindow::takeOver(const TakenOver& doc)
{
    setParty(doc.partyCode, doc.partyName);
    const int w = comCk_->findText(doc.warehouseName);
    // A warehouse missing from this operator's list leaves the present selection in place, unlike
    // applyHeader and takeHeader, which clear it.
    if (w >= 0)
        comCk_->setCurrentIndex(w);
    tnote_->setText(doc.note);
    sourceNo_ = doc.sourceNo;
    setDateQuietly(dm_.clock().now());
    // Must be set before linesChanged, because showLineButtons reads it to lock the warehouse.
    // initTab clears it again for the next document.
    partyFixed_ = true;
    // A count instead of a flag, so that extraCommandClick can compare before and after and nobody
    // has to reset it.
    ++takenOver_;
    partyPanel_->hide();
    tghs_->setEnabled(false);
    btnSeleGhs_->hide();
    openGridViewData(number_);
    linesChanged();
    // After the lines, which set the due amount from their total.
    if (trade_)
        trade_->takeOver(doc.trade);
}

// The search runs whenever the page is turned to and again on F2 while it is in front, so it must
// bear being repeated.
void DocumentWindow::addPage(QWidget* page, const QString& caption, std::function<void()> search)
{
    ownPages_.emplace_back(page, std::move(search));
    cxTab_->addTab(page, caption);
}

// Adopts the number and refreshes the lines and buttons but not the due amount: openPicker and
// btnModiClick do that afterwards.
void DocumentWindow::reloadEntryLines(const QString& number)
{
    if (number != number_)
        setNumber(number);
    openGridViewData(number_);
    showLineButtons(lineCount() > 0);
}

void DocumentWindow::applyHeader(const DocHeader& h, const QString& partyName)
{
    setParty(h.party, partyName);
    // The selection is cleared first, so a warehouse code that is not in the list ends as no
    // selection, which a save refuses for kinds that need one, and not as whichever warehouse
    // happened to be shown.
    comCk_->setCurrentIndex(-1);
    for (int i = 0; i < comCk_->count(); ++i)
        if (getComboCode(comCk_, i) == h.warehouse)
            comCk_->setCurrentIndex(i);
    tnote_->setText(h.note);
    if (trade_)
        trade_->setValue(h.trade);
    // Unlike the warehouse, the handler is not cleared first: a code that is not in the list
    // leaves the current one selected.
    if (comUser_)
        for (int i = 0; i < comUser_->count(); ++i)
            if (getComboCode(comUser_, i) == h.trade.handler)
                comUser_->setCurrentIndex(i);
}

void DocumentWindow::takeHeader(const TakenHeader& h)
{
    setParty(h.partyCode, h.partyName);
    // Matches by name and not by code; findText gives -1 for an unknown name, which clears the
    // selection. The lines are not touched here.
    comCk_->setCurrentIndex(comCk_->findText(h.warehouseName));
    tnote_->setText(h.note);
    if (trade_)
        trade_->takeHeader(h);
}

}  // namespace ui
