#include "ui/documents/document_window.h"

#include "common/combo_sql.h"
#include "common/documents/doc_numbering.h"
#include "common/documents/line_repository.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/inputs.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

using namespace common::documents;

namespace {

bool flag(StateFlag f, const common::RunState& s)
{
    return f && f(s);
}

QPushButton* makeButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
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

DocumentWindow::DocumentWindow(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                               EntryLayout layout, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      kind_(kind),
      layout_(std::move(layout)),
      lines_(dm.query(layout_.linesDataset))
{
    setWindowTitle(kind_.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildEntryPage();
    connectControls();
    new KeyPreview(this, [this](QKeyEvent& key) { return previewKey(key); });
    resize(1024, 660);
}

DocumentWindow::~DocumentWindow()
{
    // The children go after this destructor; what they signal on their way out is no longer ours.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    barcodePanel->disconnect(this);
    partyPanel->disconnect(this);
}

// ---- building the page -------------------------------------------------------------------

void DocumentWindow::buildEntryPage()
{
    cxTab = new QTabWidget(this);
    cxTab->setObjectName(QStringLiteral("cxTab"));
    cxTab1 = new QWidget(cxTab);
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    cxTab->addTab(cxTab1, kind_.caption);

    grid = new LineGrid(lines_, layout_.columns, cxTab1);
    grid->model->onCellEdited = [this](int row, CellField field, const QString& text) { cellEdited(row, field, text); };
    grid->view->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* page = new QVBoxLayout(cxTab1);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);
    page->addWidget(buildHeaderRow());
    page->addWidget(buildButtonRow());
    page->addWidget(grid, 1);
    page->addWidget(buildBottomPanel());

    barcodePanel = new BarcodePanel(cxTab1);
    barcodePanel->adjustSize();
    barcodePanel->resize(std::max(barcodePanel->width(), 330), barcodePanel->height());

    partyPanel = new PartyPanel(dm_, state_, layout_.party, cxTab1);
    partyPanel->resize(760, 300);

    accountPanel = new QFrame(cxTab1);
    accountPanel->setObjectName(QStringLiteral("RzPanel_Yhzh"));
    accountPanel->setFrameShape(QFrame::StyledPanel);
    accountPanel->setAutoFillBackground(true);
    comYhzh = new QComboBox(accountPanel);
    comYhzh->setObjectName(QStringLiteral("comYhzh"));
    comYhzh->setMinimumWidth(140);
    auto* closeAccount = new QToolButton(accountPanel);
    closeAccount->setText(QStringLiteral("X"));
    closeAccount->setAutoRaise(true);
    closeAccount->setFocusPolicy(Qt::NoFocus);
    auto* accountRow = new QHBoxLayout(accountPanel);
    accountRow->setContentsMargins(6, 3, 3, 3);
    accountRow->addWidget(new QLabel(layout_.texts.accountLabel, accountPanel));
    accountRow->addWidget(comYhzh);
    accountRow->addWidget(closeAccount);
    accountPanel->adjustSize();
    accountPanel->hide();
    connect(closeAccount, &QToolButton::clicked, accountPanel, &QWidget::hide);

    gridMenu = new QMenu(this);
    actAddLine = gridMenu->addAction(QStringLiteral("新增商品(&V)"));
    actModiLine = gridMenu->addAction(QStringLiteral("修改商品(&W)"));
    actDelLine = gridMenu->addAction(QStringLiteral("删除商品(&X)"));
    QMenu* printSub = gridMenu->addMenu(QStringLiteral("打印单据(&Y)"));
    actPrintLine = printSub->menuAction();
    connect(printSub->addAction(QStringLiteral("打印单据(&Y)")), &QAction::triggered, this,
            [this] { printCurrent(PrintMode::Print); });
    connect(printSub->addAction(QStringLiteral("预览单据(&Z)")), &QAction::triggered, this,
            [this] { printCurrent(PrintMode::Preview); });
    gridMenu->addSeparator();
    actBarcodePanel = gridMenu->addAction(QStringLiteral("隐藏条码输入面板(&Z)"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(cxTab);
}

QWidget* DocumentWindow::buildHeaderRow()
{
    auto* w = new QWidget(cxTab1);
    tghs = new QLineEdit(w);
    tghs->setObjectName(QStringLiteral("tghs"));
    tghs->setPlaceholderText(layout_.texts.partyHint);
    tghs->setMinimumWidth(240);
    refuseSpecialCharacters(tghs);
    btnSeleGhs = makeButton(QStringLiteral("…"), w);
    btnSeleGhs->setObjectName(QStringLiteral("btnSeleGhs"));
    btnSeleGhs->setFixedWidth(28);
    btnSeleGhs->setFocusPolicy(Qt::NoFocus);
    comCk = new QComboBox(w);
    comCk->setObjectName(QStringLiteral("comCk"));
    comCk->setMinimumWidth(130);
    jsn = new QLabel(w);
    jsn->setObjectName(QStringLiteral("jsn"));
    QFont numberFont = jsn->font();
    numberFont.setBold(true);
    jsn->setFont(numberFont);
    jsn->setMinimumWidth(130);
    dateCg = new QDateEdit(w);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    dateCg->setFixedWidth(140);

    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption(layout_.texts.partyLabel, w));
    row->addWidget(tghs, 2);
    row->addWidget(btnSeleGhs);
    row->addSpacing(12);
    row->addWidget(caption(layout_.texts.warehouseLabel, w));
    row->addWidget(comCk, 1);
    row->addSpacing(12);
    row->addWidget(caption(layout_.texts.numberLabel, w));
    row->addWidget(jsn);
    row->addSpacing(12);
    row->addWidget(caption(layout_.texts.dateLabel, w));
    row->addWidget(dateCg);
    return w;
}

QWidget* DocumentWindow::buildButtonRow()
{
    buttonGroup = new QWidget(cxTab1);
    buttonGroup->setObjectName(QStringLiteral("RzGroupBox_Btns"));
    btnAdd = makeButton(layout_.texts.addButton, buttonGroup);
    btnNewGoods = makeButton(layout_.texts.newGoodsButton, buttonGroup);
    btnImportExport = makeButton(QStringLiteral("导入、导出"), buttonGroup);
    btnModi = makeButton(QStringLiteral("修改"), buttonGroup);
    btnDel = makeButton(QStringLiteral("删除"), buttonGroup);
    btnPrint = makeButton(QStringLiteral("打印"), buttonGroup);
    btnContract = makeButton(QStringLiteral("添加合同"), buttonGroup);
    lHtMsg = new QLabel(buttonGroup);
    btnImportOrder = makeButton(QStringLiteral("导入订单"), buttonGroup);
    btnPhoto = makeButton(QStringLiteral("单据拍照"), buttonGroup);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnNewGoods->setObjectName(QStringLiteral("btnNewGoods"));
    btnModi->setObjectName(QStringLiteral("btnModi"));
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnPrint->setObjectName(QStringLiteral("btnPrint"));

    auto* ioMenu = new QMenu(btnImportExport);
    QAction* importItem = ioMenu->addAction(layout_.texts.importItem);
    QAction* exportItem = ioMenu->addAction(layout_.texts.exportItem);
    connect(importItem, &QAction::triggered, this, [this] {
        if (dialogs.importExcel) {
            dialogs.importExcel();
            showLineButtons(lineCount() > 0);
            updateBottomJe();
        }
    });
    connect(exportItem, &QAction::triggered, this, [this] {
        if (dialogs.exportExcel)
            dialogs.exportExcel();
    });
    connect(ioMenu, &QMenu::aboutToShow, this, [this, importItem, exportItem] {
        importItem->setEnabled(bool(dialogs.importExcel));
        exportItem->setEnabled(bool(dialogs.exportExcel));
    });
    btnImportExport->setMenu(ioMenu);

    printMenu = new QMenu(btnPrint);
    connect(printMenu->addAction(QStringLiteral("打印单据(&W)")), &QAction::triggered, this,
            [this] { printCurrent(PrintMode::Print); });
    connect(printMenu->addAction(QStringLiteral("预览单据(&X)")), &QAction::triggered, this,
            [this] { printCurrent(PrintMode::Preview); });
    btnPrint->setMenu(printMenu);

    auto* row = new QHBoxLayout(buttonGroup);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* b : std::initializer_list<QWidget*>{btnAdd, btnNewGoods, btnImportExport, btnModi, btnDel, btnPrint,
                                                      btnContract, lHtMsg, btnImportOrder, btnPhoto})
        row->addWidget(b);
    row->addStretch(1);
    return buttonGroup;
}

QWidget* DocumentWindow::buildBottomPanel()
{
    auto* w = new QFrame(cxTab1);
    w->setObjectName(QStringLiteral("RzPanel_Bottom"));
    w->setFrameShape(QFrame::StyledPanel);
    tyfje = new NumberEdit(w);
    tyfje->setObjectName(QStringLiteral("tyfje"));
    tyfje->setReadOnly(true);
    {
        // The due amount is worked out, never typed: it looks like a value, not an input.
        QPalette p = tyfje->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        tyfje->setPalette(p);
        tyfje->setFocusPolicy(Qt::NoFocus);
    }
    tsfje = new NumberEdit(w);
    tsfje->setObjectName(QStringLiteral("tsfje"));
    comJsfs = new QComboBox(w);
    comJsfs->setObjectName(QStringLiteral("comJsfs"));
    comUser = new QComboBox(w);
    comUser->setObjectName(QStringLiteral("comUser"));
    btnUser = new QToolButton(w);
    btnUser->setText(QStringLiteral("…"));
    btnUser->setFocusPolicy(Qt::NoFocus);
    tsn2 = new QLineEdit(w);
    tsn2->setObjectName(QStringLiteral("tsn2"));
    tsn2->setMaxLength(16);
    refuseSpecialCharacters(tsn2);
    tnote = new QLineEdit(w);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(200);
    refuseSpecialCharacters(tnote);
    btnDjbz = new QToolButton(w);
    btnDjbz->setText(QStringLiteral("…"));
    btnDjbz->setFocusPolicy(Qt::NoFocus);
    tyf = new NumberEdit(w);
    tyf->setObjectName(QStringLiteral("tyf"));
    tbzf = new NumberEdit(w);
    tbzf->setObjectName(QStringLiteral("tbzf"));
    chkYf = new QCheckBox(QStringLiteral("我方付费"), w);
    tfpno = new QLineEdit(w);
    tfpno->setObjectName(QStringLiteral("tfpno"));
    tfpno->setMaxLength(32);
    tfpje = new NumberEdit(w);
    tfpje->setObjectName(QStringLiteral("tfpje"));
    chkZj = new QCheckBox(layout_.texts.directLabel, w);
    chkZj->setObjectName(QStringLiteral("chkZj"));
    btnOK = makeButton(QStringLiteral("保存(F5)"), w);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = makeButton(QStringLiteral("退出(Esc)"), w);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel})
        b->setMinimumSize(96, 34);

    // Each label travels with its field, so that a hidden field takes its label along.
    auto pair = [w](const QString& text, QWidget* field) {
        auto* box = new QWidget(w);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* l = caption(text, box);
        l->setMinimumWidth(68);
        row->addWidget(l);
        row->addWidget(field, 1);
        return box;
    };
    auto withButton = [w](QWidget* field, QToolButton* button) {
        auto* box = new QWidget(w);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(field, 1);
        row->addWidget(button);
        return box;
    };

    auto* g = new QGridLayout(w);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(14);
    g->setVerticalSpacing(6);
    g->addWidget(pair(layout_.texts.dueLabel, tyfje), 0, 0);
    g->addWidget(pair(layout_.texts.paidLabel, tsfje), 0, 1);
    g->addWidget(pair(QStringLiteral("结算方式："), comJsfs), 0, 2);
    g->addWidget(pair(QStringLiteral("经办人："), withButton(comUser, btnUser)), 0, 3);
    g->addWidget(pair(QStringLiteral("原始单号："), tsn2), 1, 0);
    g->addWidget(pair(QStringLiteral("备注："), withButton(tnote, btnDjbz)), 1, 1, 1, 3);
    g->addWidget(pair(QStringLiteral("运费："), tyf), 2, 0);
    g->addWidget(pair(QStringLiteral("包装费："), tbzf), 2, 1);
    g->addWidget(chkYf, 2, 2);
    g->addWidget(pair(QStringLiteral("发票号："), tfpno), 3, 0);
    g->addWidget(pair(QStringLiteral("发票金额："), tfpje), 3, 1);
    g->addWidget(chkZj, 3, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    g->addLayout(buttons, 0, 4, 4, 1);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    return w;
}

void DocumentWindow::connectControls()
{
    connect(btnAdd, &QPushButton::clicked, this, [this] { show_Add_Form(); });
    connect(actAddLine, &QAction::triggered, this, [this] { show_Add_Form(); });
    connect(btnNewGoods, &QPushButton::clicked, this, &DocumentWindow::newGoodsClick);
    connect(btnModi, &QPushButton::clicked, this, &DocumentWindow::btnModiClick);
    connect(actModiLine, &QAction::triggered, this, &DocumentWindow::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &DocumentWindow::btnDelClick);
    connect(actDelLine, &QAction::triggered, this, &DocumentWindow::btnDelClick);
    // A double click opens the line dialog; cells are edited by typing or a click on the current line.
    connect(grid->view, &QTableView::doubleClicked, this, [this](const QModelIndex&) { btnModiClick(); });
    connect(grid->view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const bool has = lineCount() > 0;
        actAddLine->setEnabled(entryAllowed_);
        actModiLine->setEnabled(entryAllowed_ && has);
        actDelLine->setEnabled(entryAllowed_ && has);
        actBarcodePanel->setEnabled(entryAllowed_);
        gridMenu->popup(grid->view->viewport()->mapToGlobal(at));
    });
    connect(actBarcodePanel, &QAction::triggered, this, [this] {
        barcodePanel->setVisible(!barcodePanel->isVisible());
        if (barcodePanel->isVisible()) {
            barcodePanel->raise();
            barcodePanel->tSptm->setFocus();
        }
    });
    connect(barcodePanel, &BarcodePanel::visibilityChanged, this, &DocumentWindow::updateBarcodeMenuText);
    connect(barcodePanel, &BarcodePanel::barcodeEntered, this, [this](const QString&) { tSptmKeyDown(); });
    connect(btnContract, &QPushButton::clicked, this, [this] {
        if (!dialogs.contract)
            return;
        // A contract already chosen is changed; otherwise a new one is made for the supplier.
        if (state_.args.handoffValue.isEmpty())
            lHtMsg->clear();
        dialogs.contract();
        if (!state_.args.handoffValue.isEmpty())
            lHtMsg->setText(QStringLiteral("合同编号：") + state_.args.handoffValue);
    });
    connect(btnImportOrder, &QPushButton::clicked, this, [this] {
        if (!dialogs.importOrders)
            return;
        dialogs.importOrders();
        openGridViewData(number_);
        showLineButtons(lineCount() > 0);
        updateBottomJe();
    });
    connect(btnPhoto, &QPushButton::clicked, this, [this] {
        if (dialogs.photos)
            dialogs.photos(number_);
    });
    connect(btnUser, &QToolButton::clicked, this, [this] {
        if (dialogs.pickStaff)
            dialogs.pickStaff();
    });
    connect(btnDjbz, &QToolButton::clicked, this, [this] {
        if (dialogs.pickRemark)
            dialogs.pickRemark();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnSeleGhs, &QPushButton::clicked, this, &DocumentWindow::btnSeleGhsClick);
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString& text) { ghsFilter(text); });
    connect(partyPanel, &PartyPanel::taken, this, &DocumentWindow::takeParty);
    connect(partyPanel, &PartyPanel::addRequested, this, &DocumentWindow::addParty);
    connect(partyPanel, &PartyPanel::modifyRequested, this, &DocumentWindow::modifyParty);
    connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (!settingDate_)
            dateCgChange();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

// ---- set-up ------------------------------------------------------------------------------

int DocumentWindow::addPage(QWidget* page, const QString& caption)
{
    return cxTab->addTab(page, caption);
}

void DocumentWindow::FormActivate()
{
    applyFontSize(this, state_.formFontSize);
    if (continuousPrint_)
        return;
    btnOK->setEnabled(true);
    if (keep_) {
        keep_ = false;
        return;
    }
    try {
        state_.args.entryFormKey = layout_.entryFormKey;
        setDateQuietly(dm_.clock().today());
        fillCombos();
        initTab();
        chkZj->setChecked(false);
        chkZj->setVisible(layout_.features.directMove && flag(layout_.directMoveShown, state_));
        applyRightsAndSettings();
        applyFormats();
        // With taxes the grid has more columns than fit; it scrolls instead of filling the width.
        grid->setFitColumns(!state_.taxEnabled);
    } catch (const std::exception& e) {
        showError(e);
    }
}

void DocumentWindow::fillCombos()
{
    fillStaffCombo(comUser, dm_, state_, kind_.staffFlag, {});
    if (comUser->count() > 0)
        comUser->setCurrentIndex(0);
    if (!kind_.settleSide.isEmpty())
        fillSettleModeCombo(comJsfs, kind_.settleSide);
    if (state_.operatorWarehouseBinding && state_.curRoleCode != QStringView(common::kAdminRole))
        fillCodeComboWhere(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), {},
                           {state_.curOperatorCode});
    else
        fillCodeCombo(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                      QStringLiteral("id"), {});
    fillCodeCombo(comYhzh, dm_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                  QStringLiteral("id"), {});
    if (comYhzh->count() > 0)
        comYhzh->setCurrentIndex(0);
    partyPanel->reload();
}

void DocumentWindow::initTab()
{
    btnOK->setEnabled(true);
    if (keep_) {
        keep_ = false;
        return;
    }
    state_.args.entryFormKey = layout_.entryFormKey;
    tsn2->clear();
    const bool originalNo = layout_.features.originalNo && state_.useOriginalDocNo;
    tsn2->parentWidget()->setVisible(originalNo);
    btnImportOrder->setVisible(layout_.features.orderImport && flag(layout_.orderImportShown, state_)
                               && dialogs.importOrders);
    state_.args.searchFlag.clear();
    state_.args.handoffValue.clear();
    lHtMsg->clear();
    tsfje->setValue(0);
    cxTab->setCurrentWidget(cxTab1);
    partyPanel->hide();
    accountPanel->hide();
    showLineButtons(false);

    if (layout_.party.defaultCode)
        setParty(layout_.party.defaultCode(dm_), layout_.party.defaultName ? layout_.party.defaultName(dm_) : QString());
    tyfje->setValue(0);
    tnote->clear();
    tfpno->clear();
    tfpje->setValue(0);
    tyf->setValue(0);
    tbzf->setValue(0);
    if (!kind_.keepsDateSetting || state_.docDateDefault == 0)
        setDateQuietly(dm_.clock().today());

    number_ = provisionalNumber(dm_, kind_, documentDate());
    jsn->setText(number_);
    // Lines this operator left unsaved under the same number come back.
    openGridViewData(number_);
    if (lineCount() > 0) {
        showLineButtons(true);
        updateBottomJe();
    }

    const QString defaultWarehouse = common::getDefaultWarehouseName(dm_);
    const int w = comCk->findText(defaultWarehouse);
    comCk->setCurrentIndex(w >= 0 ? w : (comCk->count() > 0 ? 0 : -1));
    comCk->setEnabled(true);
    if (comYhzh->count() > 0)
        comYhzh->setCurrentIndex(0);
    if (state_.defaultSettleMode >= 0 && state_.defaultSettleMode < comJsfs->count())
        comJsfs->setCurrentIndex(state_.defaultSettleMode);
    chkZj->setChecked(false);
}

void DocumentWindow::applyRightsAndSettings()
{
    entryAllowed_ = !kind_.entryRight.isSet() || common::hasRight(dm_, state_, kind_.entryRight.group, kind_.entryRight.position);
    const EntryFeatures& f = layout_.features;
    buttonGroup->setEnabled(entryAllowed_);
    btnNewGoods->setVisible(f.newGoods && dialogs.newGoods && entryAllowed_ && kind_.newGoodsRight.isSet()
                            && common::hasRight(dm_, state_, kind_.newGoodsRight.group, kind_.newGoodsRight.position));
    btnImportExport->setVisible(f.importExport && (dialogs.importExcel || dialogs.exportExcel));
    const bool partyEdit = kind_.partyEditRight.isSet()
                           && common::hasRight(dm_, state_, kind_.partyEditRight.group, kind_.partyEditRight.position);
    partyPanel->btnAdd->setVisible(partyEdit && dialogs.addParty);
    partyPanel->btnModi->setVisible(partyEdit && dialogs.modifyParty);
    btnUser->setVisible(false);
    btnDjbz->setVisible(false);

    const bool canSee = kind_.priceScope == u"xs" ? state_.canSeeSalePrice : state_.canSeeCostPrice;
    const bool tax = common::isOnWithPriceRight(state_, state_.taxEnabled ? QStringLiteral("1") : QStringLiteral("0"),
                                                kind_.priceScope);
    grid->applyVisibility(canSee, tax, state_.discountEnabled && canSee, state_.canSeeSalePrice);
    grid->model->setEditingAllowed(f.cellEditing && entryAllowed_);
    tyfje->parentWidget()->setVisible(f.money && canSee);
    tsfje->parentWidget()->setVisible(f.money && canSee);
    comJsfs->parentWidget()->setVisible(f.settleMode && !kind_.settleSide.isEmpty());

    const bool freight = f.freight && state_.courierPrintEnabled;
    tyf->parentWidget()->setVisible(freight);
    tbzf->parentWidget()->setVisible(freight);
    chkYf->setVisible(freight);
    chkYf->setChecked(state_.freightPayerDefault == 0);
    const bool invoice = f.invoice && state_.invoiceEnabled;
    tfpno->parentWidget()->setVisible(invoice);
    tfpje->parentWidget()->setVisible(invoice);
    const bool contract = f.contract && state_.contractEnabled && dialogs.contract;
    btnContract->setVisible(contract);
    lHtMsg->setVisible(contract);
    printMenu->setEnabled(bool(dialogs.print));
    actPrintLine->setEnabled(!state_.noPrintBeforeSave && dialogs.print);

    barcodePanel->hide();
    if (f.barcode && entryAllowed_) {
        placeFloatingPanels();
        barcodePanel->show();
        barcodePanel->raise();
        barcodePanel->tSptm->setFocus();
    }
}

void DocumentWindow::applyFormats()
{
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    grid->setFormats(amount, qty, common::amountSummaryFormat(state_.totalDecimals),
                     common::qtySummaryFormat(state_.quantityDecimals));
    for (NumberEdit* e : {tyfje, tsfje, tyf, tbzf, tfpje})
        e->setDisplayFormat(amount);
}

void DocumentWindow::showLineButtons(bool hasLines)
{
    btnModi->setVisible(hasLines);
    btnDel->setVisible(hasLines);
    btnPhoto->setVisible(hasLines && layout_.features.photos && flag(layout_.photosShown, state_) && dialogs.photos);
    btnPrint->setVisible(hasLines && !state_.noPrintBeforeSave && dialogs.print);
}

// ---- lines -------------------------------------------------------------------------------

void DocumentWindow::openGridViewData(const QString& number)
{
    dm_.openQuery(lines_, kind_.entryLinesSql, {number, state_.curOperatorName});
}

int DocumentWindow::lineCount() const
{
    return lines_.active() ? lines_.recordCount() : 0;
}

void DocumentWindow::updateBottomJe()
{
    double due = LineRepository(dm_, kind_).dueTotal(number_);
    if (state_.roundTotals)
        due = db::roundTo(due, state_.totalDecimals);
    tyfje->setValue(due);
    if (flag(layout_.paidFollowsDue, state_))
        tsfje->setValue(due);
}

void DocumentWindow::cellEdited(int row, CellField field, const QString& text)
{
    if (row < 0 || row >= lines_.recordCount())
        return;
    lines_.moveTo(row);
    const std::int64_t id = lines_.fieldByName(u"id").asInteger();
    // The grid is read back from the table once the editor has let go of the cell.
    QMetaObject::invokeMethod(this, [this, text, field, id] { setChange(text, field, id); }, Qt::QueuedConnection);
}

void DocumentWindow::setChange(const QString& value, CellField field, std::int64_t lineId)
{
    try {
        const std::optional<double> v = parseCellValue(value);
        LineRepository repo(dm_, kind_);
        CellEditRules rules;
        rules.decimals = lineDecimals(state_);
        rules.movedFollowsQty = movedQtyFollows(kind_, state_);
        if (field == CellField::Qty && state_.multiUnitEnabled)
            rules.unitFactor = common::getUnitFactor(dm_, repo.text(lineId, QStringLiteral("g_sn")),
                                                     repo.text(lineId, QStringLiteral("dw_name")));
        repo.writeMoney(lineId, applyCellEdit(repo.money(lineId), field, v, rules).line);
    } catch (const std::exception& e) {
        showError(e);
        return;
    }
    openGridViewData(number_);
    updateBottomJe();
    lines_.locate(u"id", db::Value(qint64(lineId)));
}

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
        showError(e);
    }
}

void DocumentWindow::btnDelClick()
{
    if (!entryAllowed_ || lineCount() == 0 || lines_.recNo() < 0)
        return;
    if (!confirm(QStringLiteral("您确定要删除当前选中的商品吗！"), this))
        return;
    try {
        LineRepository(dm_, kind_).remove(lines_.fieldByName(u"id").asInteger());
        openGridViewData(number_);
        if (lineCount() == 0)
            showLineButtons(false);
        updateBottomJe();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void DocumentWindow::show_Add_Form()
{
    if (!entryAllowed_)
        return;
    if (dialogs.pickGoods) {
        dialogs.pickGoods();
        openGridViewData(number_);
    }
    showLineButtons(lineCount() > 0);
    updateBottomJe();
}

void DocumentWindow::newGoodsClick()
{
    if (!btnNewGoods->isVisible() || !dialogs.newGoods)
        return;
    state_.args.selectedNo.clear();
    const QString code = dialogs.newGoods();
    try {
        if (!code.isEmpty())
            openLineDialog(LineTarget::EntryNew, code, 0);
        state_.args.selectedNo.clear();
        if (lineCount() > 0)
            showLineButtons(true);
        updateBottomJe();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void DocumentWindow::tSptmKeyDown()
{
    const QString barcode = barcodePanel->tSptm->text().trimmed();
    if (barcode.isEmpty() || !entryAllowed_)
        return;
    ScanOutcome outcome;
    try {
        outcome = scanBarcode(barcode);
    } catch (const std::exception& e) {
        showError(e);
        return;
    }
    if (!outcome.refusal.isEmpty()) {
        notice(outcome.refusal, this);
        if (outcome.clearBox)
            barcodePanel->tSptm->clear();
        return;
    }
    if (outcome.number != number_)
        setNumber(outcome.number);
    openGridViewData(number_);
    lines_.last();
    showLineButtons(true);
    updateBottomJe();
    barcodePanel->tSptm->clear();
    if (barcodePanel->openModifyAfterAdd())
        btnModiClick();
}

// ---- header ------------------------------------------------------------------------------

QString DocumentWindow::documentDate() const
{
    return db::dateText(dateCg->date());
}

void DocumentWindow::setDateQuietly(const QDate& date)
{
    settingDate_ = true;
    dateCg->setDate(date);
    settingDate_ = false;
}

void DocumentWindow::dateCgChange()
{
    const QString date = documentDate();
    const QString today = dm_.clock().todayText();
    if (date > today) {
        if (!confirm(QStringLiteral("您选择的日期：") + date + QStringLiteral("，") + QStringLiteral("\r\n\r\n")
                         + QStringLiteral("大于计算机的当前日期：") + today + QStringLiteral("，")
                         + QStringLiteral("\r\n\r\n") + QStringLiteral("确认继续吗？"),
                     this)) {
            setDateQuietly(dm_.clock().today());
            // The number follows the date it was drawn for; back on today, it is today's again.
            if (number_.mid(kind_.prefix.size(), 6) == dm_.clock().today().toString(u"yyMMdd"))
                return;
        }
    }
    try {
        setNumber(renumberForDate(dm_, kind_, number_, documentDate(), state_.curOperatorName));
    } catch (const std::exception&) {
        // A date that cannot be numbered leaves the number as it was.
        return;
    }
    openGridViewData(number_);
}

void DocumentWindow::setParty(const QString& code, const QString& name)
{
    partyCode_ = code;
    tghs->setText(name);
    if (kind_.party == PartyKind::Supplier)
        state_.args.curSupplierNo = code;
    else if (kind_.party == PartyKind::Customer)
        state_.args.curCustomerNo = code;
}

void DocumentWindow::btnSeleGhsClick()
{
    accountPanel->hide();
    partyPanel->showFiltered({});
    placeFloatingPanels();
    partyPanel->tkey->setFocus();
}

void DocumentWindow::ghsFilter(const QString& key)
{
    if (!partyPanel->isVisible()) {
        placeFloatingPanels();
        partyPanel->show();
        partyPanel->raise();
    }
    partyPanel->showFiltered(key);
    tghs->setFocus();
}

void DocumentWindow::takeParty(const QString& code, const QString& name)
{
    setParty(code, name);
}

void DocumentWindow::addParty()
{
    if (!dialogs.addParty || !partyPanel->btnAdd->isVisible())
        return;
    const bool added = dialogs.addParty();
    partyPanel->showNewestFirst();
    if (added)
        partyPanel->grid->setCurrentIndex(partyPanel->grid->model()->index(0, 0));
}

void DocumentWindow::modifyParty()
{
    if (!dialogs.modifyParty || !partyPanel->btnModi->isVisible())
        return;
    dialogs.modifyParty();
    partyPanel->reload();
}

QString DocumentWindow::warehouseCode() const
{
    return comCk->currentIndex() >= 0 ? getComboCode(comCk, comCk->currentIndex()) : QString();
}

QString DocumentWindow::handlerCode() const
{
    return comUser->currentIndex() >= 0 ? getComboCode(comUser, comUser->currentIndex()) : QString();
}

double DocumentWindow::paidForSave() const
{
    const double paid = tsfje->value();
    return state_.roundTotals ? db::roundTo(paid, state_.totalDecimals) : paid;
}

// ---- save and close ----------------------------------------------------------------------

bool DocumentWindow::btnOKClick()
{
    if (!btnOK->isEnabled() || saving_)
        return false;
    SaveChecks checks;
    checks.lineCount = lineCount();
    checks.partyText = tghs->text();
    checks.hasHandler = comUser->currentIndex() >= 0;
    checks.hasWarehouse = comCk->currentIndex() >= 0;
    const QString refusal = saveRefusal(kind_, checks);
    if (!refusal.isEmpty()) {
        notice(refusal, this);
        return false;
    }
    if (!confirm(saveQuestion(kind_, state_), this))
        return false;

    // The button stays off while the save runs; waiting messages are let through meanwhile, so
    // a second F5 must find it off.
    saving_ = true;
    btnOK->setEnabled(false);
    QCoreApplication::processEvents();
    SaveOutcome outcome;
    try {
        tsfje->setValue(paidForSave());
        outcome = saveDocument(dm_, state_, kind_, saveRequest());
    } catch (const std::exception& e) {
        saving_ = false;
        btnOK->setEnabled(true);
        showError(e);
        return false;
    }
    if (outcome.approval == SaveOutcome::Approval::Refused && !outcome.refusal.isEmpty())
        notice(outcome.refusal, this);
    documentSaved(outcome.number);
    if (kind_.printsOnSave && kind_.printsOnSave(state_) && dialogs.printSaved) {
        // The print goes straight to the printer, without preview or printer dialog. It shows
        // nothing that comes back to this window afterwards, so the flag is let go once the
        // print returns and the new document below is the one that follows the save.
        keep_ = true;
        try {
            dialogs.printSaved(outcome.number);
        } catch (const std::exception& e) {
            showError(e);
        }
        keep_ = false;
    }
    saving_ = false;
    try {
        initTab();
    } catch (const std::exception& e) {
        showError(e);
    }
    return true;
}

void DocumentWindow::documentSaved(const QString&)
{
    state_.args.handoffValue.clear();
}

bool DocumentWindow::closeQuery()
{
    if (saving_)
        return false;
    if (lineCount() == 0)
        return true;
    switch (askSaveDocument(this)) {
    case Button::Yes:
        // A save that was refused or declined keeps the window, so that nothing is lost.
        return btnOKClick();
    case Button::No:
        try {
            LineRepository(dm_, kind_).removeOperatorLines(number_, state_.curOperatorName);
        } catch (const std::exception& e) {
            showError(e);
            return false;
        }
        return true;
    default:
        return false;
    }
}

void DocumentWindow::FormClose()
{
    lines_.close();
    partyPanel->dataset().close();
    for (const QString& name : layout_.closedDatasets)
        if (dm_.hasQuery(name))
            dm_.query(name).close();
    try {
        windowClosed();
    } catch (const std::exception& e) {
        showError(e);
    }
}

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
        dialogs.print(number_, mode);
    } catch (const std::exception& e) {
        showError(e);
    }
    keep_ = false;
}

// ---- keys, focus and layout --------------------------------------------------------------

bool DocumentWindow::FormKeyDown(int key)
{
    if (partyPanel->isVisible()) {
        switch (key) {
        case Qt::Key_F8: addParty(); return true;
        case Qt::Key_F9: modifyParty(); return true;
        case Qt::Key_F5: partyPanel->take(); return true;
        case Qt::Key_Escape: partyPanel->hide(); return true;
        case Qt::Key_F2: partyPanel->tkey->setFocus(); return true;
        default: return false;
        }
    }
    switch (key) {
    case Qt::Key_F2:
        if (cxTab->currentWidget() == cxTab1)
            show_Add_Form();
        else if (auto* page = dynamic_cast<DocumentPage*>(cxTab->currentWidget()))
            page->searchKey();
        return true;
    case Qt::Key_F9:
        newGoodsClick();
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
    if (key.modifiers() != Qt::NoModifier)
        return false;
    // An open cell editor keeps Esc for itself.
    QWidget* focus = QApplication::focusWidget();
    const bool editing = focus && focus != grid->view->viewport() && grid->view->viewport()->isAncestorOf(focus);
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
    placeFloatingPanels();
}

void DocumentWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeFloatingPanels();
}

void DocumentWindow::placeFloatingPanels()
{
    // The barcode box lies over the lower part of the grid, wherever the window's height puts it.
    const int top = height() <= 650 ? 388 : cxTab1->height() - 150;
    barcodePanel->move(16, std::clamp(top, 0, std::max(0, cxTab1->height() - barcodePanel->height())));
    const QPoint below = tghs->mapTo(cxTab1, QPoint(0, tghs->height() + 2));
    partyPanel->move(std::max(0, below.x() - 80), below.y());
    partyPanel->resize(std::min(760, cxTab1->width() - 16), std::min(320, std::max(200, cxTab1->height() / 2)));
    if (tsfje->isVisible()) {
        const QPoint above = tsfje->mapTo(cxTab1, QPoint(0, -accountPanel->height() - 2));
        accountPanel->move(above);
    }
}

void DocumentWindow::focusMoved(QWidget* now)
{
    if (!now || !isAncestorOf(now))
        return;
    if (now == tsfje && state_.cashBankEnabled && layout_.features.account) {
        placeFloatingPanels();
        accountPanel->show();
        accountPanel->raise();
    } else if (now == tghs || now == comCk || now == comUser || now == comJsfs || now == tnote || now == grid->view
               || grid->view->isAncestorOf(now)) {
        accountPanel->hide();
    }
    btnUser->setVisible(dialogs.pickStaff && (now == comUser || now == comJsfs));
    btnDjbz->setVisible(dialogs.pickRemark && now == tnote);
}

void DocumentWindow::updateBarcodeMenuText(bool shown)
{
    actBarcodePanel->setText(shown ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"));
}

void DocumentWindow::showError(const std::exception& e)
{
    notice(QString::fromUtf8(e.what()).toLower(), this);
}

// ---- DocumentHost ------------------------------------------------------------------------

DocContext DocumentWindow::context(DocTarget target) const
{
    DocContext c;
    c.kind = &kind_;
    c.target = target;
    c.operatorName = state_.curOperatorName;
    if (target == DocTarget::Entry) {
        c.number = number_;
        c.date = documentDate();
        c.warehouseCode = warehouseCode();
        c.partyCode = partyCode_;
    }
    return c;
}

void DocumentWindow::setNumber(const QString& number)
{
    number_ = number;
    jsn->setText(number);
}

void DocumentWindow::reloadEntryLines(const QString& number)
{
    if (number != number_)
        setNumber(number);
    openGridViewData(number_);
    showLineButtons(lineCount() > 0);
}

void DocumentWindow::recomputeEntryTotals()
{
    updateBottomJe();
}

}  // namespace ui
