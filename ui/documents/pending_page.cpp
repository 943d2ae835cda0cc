#include "ui/documents/pending_page.h"

#include "common/approval_hooks.h"
#include "common/lookups.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "ui/documents/approval_dialog.h"
#include "ui/documents/document_window.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

using namespace common::documents;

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
    list_.disconnect(this);
}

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
    btnSearch2->setAutoDefault(false);
    auto* searchRow = new QHBoxLayout;
    if (window_.kind().party() != PartyKind::None) {
        searchRow->addWidget(new QLabel(layout_.partyLabel, this));
        searchRow->addWidget(tGhsName, 1);
    } else {
        tGhsName->hide();
    }
    searchRow->addWidget(new QLabel(QStringLiteral("关键字："), this));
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
    btnCheckAll = new QPushButton(QStringLiteral("审核全部"), this);
    btnCheckAll->setObjectName(QStringLiteral("btnCheckAll"));
    btn_Dele = new QPushButton(QStringLiteral("删除单据"), this);
    btn_Dele->setObjectName(QStringLiteral("btn_Dele"));
    btnDele = new QPushButton(QStringLiteral("删除商品"), this);
    btnDele->setObjectName(QStringLiteral("btnDele"));
    btn_Dele->setVisible(!layout_.deleteDocumentQuestion.isEmpty());
    btnDele->setVisible(!layout_.deleteLineQuestion.isEmpty());
    for (QPushButton* b : {btnAddGoods, btnCheckAll, btn_Dele, btnDele})
        b->setAutoDefault(false);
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
    gridLines->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lParty = new QLabel(this);
    lParty->setObjectName(QStringLiteral("lShGhs"));

    auto* linesBox = new QWidget(this);
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    auto* linesTop = new QHBoxLayout;
    linesTop->addWidget(lParty, 1);
    linesTop->addWidget(btnAddGoods);
    linesTop->addWidget(btnDele);
    linesTop->addWidget(btn_Dele);
    linesTop->addWidget(btnCheckAll);
    linesLayout->addLayout(linesTop);
    linesLayout->addWidget(gridLines, 1);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(gridList);
    split->addWidget(linesBox);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(top);
    v->addWidget(split, 1);

    listMenu = new QMenu(this);
    actCheck = listMenu->addAction(QStringLiteral("单据审核(&W)"));
    linesMenu = new QMenu(this);
    actAddGoods = linesMenu->addAction(QStringLiteral("增加商品(&X)"));

    connect(btnSearch2, &QPushButton::clicked, this, &PendingPage::btnSearch2Click);
    connect(comSort, &QComboBox::activated, this, [this](int) { btnSearch2Click(); });
    connect(btnAddGoods, &QPushButton::clicked, this, &PendingPage::addGoodsClick);
    connect(actAddGoods, &QAction::triggered, this, &PendingPage::addGoodsClick);
    connect(btnCheckAll, &QPushButton::clicked, this, &PendingPage::checkAllClick);
    connect(btn_Dele, &QPushButton::clicked, this, &PendingPage::deleteDocumentClick);
    connect(btnDele, &QPushButton::clicked, this, &PendingPage::deleteLineClick);
    connect(actCheck, &QAction::triggered, this, &PendingPage::checkOneClick);
    connect(&list_, &db::Dataset::currentChanged, this, [this](int) { setShspList(); });
    connect(gridList->view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        applyRights();
        listMenu->popup(gridList->view->viewport()->mapToGlobal(at));
    });
    connect(gridLines->view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        actAddGoods->setEnabled(btnAddGoods->isEnabled());
        linesMenu->popup(gridLines->view->viewport()->mapToGlobal(at));
    });
}

bool PendingPage::hasRight(const RightRef& right) const
{
    return !right.isSet() || common::hasRight(dm_, state_, right.group, right.position);
}

void PendingPage::applyRights()
{
    const bool rows = list_.active() && !list_.isEmpty();
    const bool approve = hasRight(layout_.approveRight);
    actCheck->setEnabled(rows && approve);
    btnCheckAll->setEnabled(approve);
    btnAddGoods->setEnabled(rows && hasRight(layout_.addLinesRight));
    btn_Dele->setEnabled(rows && hasRight(layout_.addLinesRight));
    btnDele->setEnabled(btn_Dele->isEnabled() && lines_.active() && !lines_.isEmpty());
    actAddGoods->setEnabled(btnAddGoods->isEnabled());
}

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


void PendingPage::applyFormats()
{
    const QString amount = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
    const QString qty = common::qtyColumnFormat(state_.quantityDecimals);
    const QString amountSum = common::amountSummaryFormat(state_.totalDecimals);
    const QString qtySum = common::qtySummaryFormat(state_.quantityDecimals);
    const PriceScope scope = window_.kind().priceScope;
    const bool price = seesPrices(state_, scope);
    const bool tax = onWithPriceRight(state_, state_.taxEnabled, scope);
    const bool discount = onWithPriceRight(state_, state_.discountEnabled, scope);
    for (LineGrid* g : {gridList, gridLines}) {
        g->setFormats(amount, qty, amountSum, qtySum);
        g->applyVisibility(price, tax, discount, state_.canSeeSalePrice);
    }
}

void PendingPage::btnSearch2Click()
{
    try {
        applyFormats();
        reopenList(0);
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    if (window_.pages()->currentWidget() == this)
        gridList->view->setFocus();
}

void PendingPage::reopenList(std::int64_t keepId)
{
    const auto [sql, params] = window_.rules().pendingQuery(state_, window_.kind(), search());
    dm_.openQuery(list_, sql, params);
    if (keepId != 0)
        list_.locate(u"id", db::Value(qint64(keepId)));
    setShspList();
}

void PendingPage::setShspList()
{
    try {
        if (list_.active() && !list_.isEmpty() && list_.recNo() >= 0) {
            const PartyTable party = partyTable(window_.kind().party());
            lParty->setText(layout_.partyLabel + (*party.name ? list_.fieldByName(name(party.name)).asString() : QString()));
            dm_.openQuery(lines_, window_.kind().documentLinesSql, {currentNumber()});
        } else {
            lines_.close();
            lParty->clear();
        }
    } catch (const std::exception& e) {
        showError(e, this);
    }
    applyRights();
}

QString PendingPage::currentNumber() const
{
    if (!list_.active() || list_.recNo() < 0)
        return {};
    return list_.fieldByName(name(window_.kind().stored().number)).asString();
}

DocRef PendingPage::currentDocument() const
{
    DocRef d;
    if (!list_.active() || list_.recNo() < 0)
        return d;
    d.number = currentNumber();
    d.date = list_.fieldByName(name(window_.kind().stored().date)).asString();
    d.headerId = list_.fieldByName(u"id").asInteger();
    return d;
}

DocContext PendingPage::pendingContext() const
{
    DocContext c;
    c.target = DocTarget::Pending;
    if (!list_.active() || list_.recNo() < 0)
        return c;
    const DocStorage& s = window_.kind().stored();
    c.number = currentNumber();
    c.date = list_.fieldByName(name(s.date)).asString();
    c.warehouseCode = list_.fieldByName(u"ck_sn").asString();
    if (*s.party)
        c.partyCode = list_.fieldByName(name(s.party)).asString();
    return c;
}

void PendingPage::linesChanged()
{
    const DocRef doc = currentDocument();
    if (doc.number.isEmpty())
        return;
    try {
        window_.rules().recomputePendingTotals(dm_, state_, window_.kind(), doc.number);
        reopenList(doc.headerId);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void PendingPage::checkOneClick()
{
    const bool withDialog = bool(window_.layout().approval);
    if (!list_.active() || list_.isEmpty() || !hasRight(layout_.approveRight) || (!withDialog && !window_.rules().approves()))
        return;
    const DocRef doc = currentDocument();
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
        ApprovalDialog dialog(dm_, state_, window_.kind(), window_.rules(), *window_.layout().approval, list_, this);
        dialog.exec();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    btnSearch2Click();
}

void PendingPage::checkAllClick()
{
    if (!list_.active() || list_.isEmpty() || !hasRight(layout_.approveRight))
        return;
    if (!confirm(layout_.approveAllQuestion, this))
        return;
    std::vector<DocRef> documents;
    for (int row = 0; row < list_.recordCount(); ++row) {
        list_.moveTo(row);
        documents.push_back(currentDocument());
    }
    const DocumentRules& rules = window_.rules();
    for (const DocRef& doc : documents) {
        const QString allowed = common::canCheckDj(doc.number, doc.date);
        if (allowed != u"ok") {
            notice(allowed, this);
            continue;
        }
        if (!rules.approves())
            continue;
        const QString refusal = rules.approve(dm_, state_, doc);
        if (!refusal.isEmpty())
            notice(refusal, this);
    }
    btnSearch2Click();
}

void PendingPage::deleteDocumentClick()
{
    const DocRef doc = currentDocument();
    if (doc.number.isEmpty() || !btn_Dele->isEnabled() || !confirm(layout_.deleteDocumentQuestion, this))
        return;
    try {
        window_.rules().deletePending(dm_, state_, window_.kind(), doc.number);
    } catch (const std::exception& e) {
        showError(e, this);
    }
    btnSearch2Click();
}

void PendingPage::deleteLineClick()
{
    const DocRef doc = currentDocument();
    if (doc.number.isEmpty() || !btnDele->isEnabled() || !lines_.active() || lines_.isEmpty() || lines_.recNo() < 0)
        return;
    if (!confirm(layout_.deleteLineQuestion, this))
        return;
    try {
        window_.rules().deletePendingLine(dm_, state_, window_.kind(), lines_.fieldByName(u"id").asInteger());
        reopenList(doc.headerId);
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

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

}  // namespace ui
