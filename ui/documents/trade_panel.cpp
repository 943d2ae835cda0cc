/*
 * Holds the money and settlement part of a document: amounts, settlement mode, handler, invoice,
 * freight, contract and account. fill() loads the combos and has to come before reset() or a
 * header is put in, since those choose among existing entries; apply() then shows the fields that
 * settings and rights allow. value() collects the fields into a header. The number of a contract
 * not yet saved with its document is kept until saved() forgets it or discard() deletes it.
 * Application focus changes drive the floating account panel and the staff button.
 */
#include "ui/documents/trade_panel.h"

#include "common/contracts.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace ui {

using namespace common::documents;

namespace {

// A layout may leave a flag unset; that counts as false.
bool flag(StateFlag f, const common::RunState& s)
{
    return f && f(s);
}

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    // In a dialog, push buttons are auto-default, so Enter in a field could press one of them.
    b->setAutoDefault(false);
    return b;
}

// Each label travels with its field, so that a hidden field takes its label along.
QWidget* labelled(const QString& text, QWidget* field, QWidget* parent)
{
    // The layout makes the field a child of this box. reset() and apply() rely on that: they hide
    // the field's parentWidget() to hide the label too.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* l = new QLabel(text, box);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(68);
    row->addWidget(l);
    row->addWidget(field, 1);
    return box;
}

}  // namespace

TradePanel::TradePanel(db::TF_DataModule& dm, const common::RunState& state, const DocKind& kind,
                       const DocumentRules& rules, const TradeLayout& layout, const DocumentDialogs& dialogs,
                       QWidget* parent)
    : QFrame(parent), dm_(dm), state_(state), kind_(kind), rules_(rules), layout_(layout), dialogs_(dialogs)
{
    build();
}

// The children are destroyed in the QWidget destructor, and that can still move the focus. Cutting
// the connection first keeps focusMoved() from running on a panel whose own members are already
// gone.
TradePanel::~TradePanel()
{
    QObject::disconnect(qApp, nullptr, this, nullptr);
}

void TradePanel::build()
{
    setObjectName(QStringLiteral("RzPanel_Trade"));
    tyfje_ = new NumberEdit(this);
    tyfje_->setObjectName(QStringLiteral("tyfje"));
    tyfje_->setReadOnly(true);
    {
        // The due amount is worked out, never typed: it looks like a value, not an input.
        QPalette p = tyfje_->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        tyfje_->setPalette(p);
        tyfje_->setFocusPolicy(Qt::NoFocus);
    }
    tsfje_ = new NumberEdit(this);
    tsfje_->setObjectName(QStringLiteral("tsfje"));
    comJsfs_ = new QComboBox(this);
    comJsfs_->setObjectName(QStringLiteral("comJsfs"));
    comUser_ = new QComboBox(this);
    comUser_->setObjectName(QStringLiteral("comUser"));
    btnUser_ = new QToolButton(this);
    btnUser_->setObjectName(QStringLiteral("btnUser"));
    btnUser_->setText(QStringLiteral("…"));
    // Without focus of its own, the button leaves the focus in the combo when clicked; otherwise
    // focusMoved() would hide it.
    btnUser_->setFocusPolicy(Qt::NoFocus);
    tsn2_ = new QLineEdit(this);
    tsn2_->setObjectName(QStringLiteral("tsn2"));
    tsn2_->setMaxLength(16);
    refuseSpecialCharacters(tsn2_);
    tyf_ = new NumberEdit(this);
    tyf_->setObjectName(QStringLiteral("tyf"));
    tbzf_ = new NumberEdit(this);
    tbzf_->setObjectName(QStringLiteral("tbzf"));
    chkYf_ = new QCheckBox(QStringLiteral("我方付费"), this);
    chkYf_->setObjectName(QStringLiteral("chkYf"));
    tfpno_ = new QLineEdit(this);
    tfpno_->setObjectName(QStringLiteral("tfpno"));
    tfpno_->setMaxLength(32);
    tfpje_ = new NumberEdit(this);
    tfpje_->setObjectName(QStringLiteral("tfpje"));
    chkZj_ = new QCheckBox(layout_.directLabel, this);
    chkZj_->setObjectName(QStringLiteral("chkZj"));

    // Combo and button form one field under a shared label, so the parent of comUser_ is this
    // inner widget and not the labelled box.
    auto* handler = new QWidget(this);
    auto* handlerRow = new QHBoxLayout(handler);
    handlerRow->setContentsMargins(0, 0, 0, 0);
    handlerRow->setSpacing(2);
    handlerRow->addWidget(comUser_, 1);
    handlerRow->addWidget(btnUser_);

    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(14);
    g->setVerticalSpacing(6);
    g->addWidget(labelled(layout_.dueLabel, tyfje_, this), 0, 0);
    g->addWidget(labelled(layout_.paidLabel, tsfje_, this), 0, 1);
    g->addWidget(labelled(QStringLiteral("结算方式："), comJsfs_, this), 0, 2);
    g->addWidget(labelled(QStringLiteral("经办人："), handler, this), 0, 3);
    g->addWidget(labelled(QStringLiteral("原始单号："), tsn2_, this), 1, 0);
    g->addWidget(labelled(QStringLiteral("运费："), tyf_, this), 1, 1);
    g->addWidget(labelled(QStringLiteral("包装费："), tbzf_, this), 1, 2);
    g->addWidget(chkYf_, 1, 3);
    g->addWidget(labelled(QStringLiteral("发票号："), tfpno_, this), 2, 0);
    g->addWidget(labelled(QStringLiteral("发票金额："), tfpje_, this), 2, 1);
    g->addWidget(chkZj_, 2, 2);
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);

    // The account panel and the buttons sit on the entry page; the window places them.
    accountPanel_ = new QFrame(parentWidget());
    accountPanel_->setObjectName(QStringLiteral("RzPanel_Yhzh"));
    accountPanel_->setFrameShape(QFrame::StyledPanel);
    accountPanel_->setAutoFillBackground(true);
    comYhzh_ = new QComboBox(accountPanel_);
    comYhzh_->setObjectName(QStringLiteral("comYhzh"));
    comYhzh_->setMinimumWidth(140);
    auto* closeAccount = new QToolButton(accountPanel_);
    closeAccount->setText(QStringLiteral("X"));
    closeAccount->setAutoRaise(true);
    closeAccount->setFocusPolicy(Qt::NoFocus);
    auto* accountRow = new QHBoxLayout(accountPanel_);
    accountRow->setContentsMargins(6, 3, 3, 3);
    accountRow->addWidget(new QLabel(layout_.accountLabel, accountPanel_));
    accountRow->addWidget(comYhzh_);
    accountRow->addWidget(closeAccount);
    // placeAccountPanel() uses the panel's height, so the size has to be settled before the panel
    // is first placed.
    accountPanel_->adjustSize();
    accountPanel_->hide();
    connect(closeAccount, &QToolButton::clicked, accountPanel_, &QWidget::hide);

    btnContract_ = button(QStringLiteral("添加合同"), this);
    btnContract_->setObjectName(QStringLiteral("btnContract"));
    lHtMsg_ = new QLabel(this);
    lHtMsg_->setObjectName(QStringLiteral("lHtMsg"));
    btnImportOrder_ = button(QStringLiteral("导入订单"), this);
    btnImportOrder_->setObjectName(QStringLiteral("btnImportOrder"));
    btnPhoto_ = button(QStringLiteral("单据拍照"), this);
    btnPhoto_->setObjectName(QStringLiteral("btnPhoto"));

    connect(btnContract_, &QPushButton::clicked, this, [this] {
        if (!dialogs_.contract)
            return;
        // A contract already chosen is changed; otherwise a new one is made for the party.
        contract_ = dialogs_.contract(contract_);
        // An empty number clears the text instead of leaving the caption alone.
        lHtMsg_->setText(contract_.isEmpty() ? QString() : QStringLiteral("合同编号：") + contract_);
    });
    connect(btnImportOrder_, &QPushButton::clicked, this, [this] {
        if (!dialogs_.importOrders)
            return;
        dialogs_.importOrders();
        // Sent whenever the import returns, without asking whether it brought in lines.
        Q_EMIT linesChanged();
    });
    connect(btnPhoto_, &QPushButton::clicked, this, [this] {
        if (dialogs_.photos && number)
            dialogs_.photos(number());
    });
    connect(btnUser_, &QToolButton::clicked, this, [this] {
        if (!dialogs_.pickStaff)
            return;
        // Leaving the staff dialog without a choice keeps the handler list as it is.
        if (const std::optional<QString> picked = dialogs_.pickStaff())
            refillHandlers(*picked);
    });
    // The application's signal is used because the panel must also react when the focus goes to
    // widgets outside it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

QList<QWidget*> TradePanel::buttons() const
{
    return {btnContract_, lHtMsg_, btnImportOrder_, btnPhoto_};
}

TradeHeader TradePanel::value() const
{
    TradeHeader h;
    // The header carries the handler's code, not the name shown; it is empty when none is chosen.
    h.handler = comUser_->currentIndex() >= 0 ? getComboCode(comUser_, comUser_->currentIndex()) : QString();
    h.originalNo = tsn2_->text();
    h.invoiceNo = tfpno_->text();
    h.accountName = comYhzh_->currentText();
    h.contract = contract_;
    h.due = tyfje_->value();
    h.paid = tsfje_->value();
    h.invoiceAmount = tfpje_->value();
    h.freight = tyf_->value();
    h.packing = tbzf_->value();
    h.wePayFreight = chkYf_->isChecked();
    // No choice gives index -1, which is reported as mode 0.
    h.settleMode = std::max(0, comJsfs_->currentIndex());
    // Asks whether the box would show if the parent were shown, so a page that is currently hidden
    // does not make the option look absent.
    h.directMoveShown = chkZj_->isVisibleTo(parentWidget());
    h.directMoveTicked = chkZj_->isChecked();
    return h;
}

// Puts a header's handler, amounts, invoice, settlement mode and account into the fields. The
// original number, contract, freight, packing and the tick boxes keep what they had.
void TradePanel::setValue(const TradeHeader& h)
{
    // Cleared first, so a handler code that is not in the list leaves nobody chosen instead of the
    // previous person.
    comUser_->setCurrentIndex(-1);
    for (int i = 0; i < comUser_->count(); ++i)
        if (getComboCode(comUser_, i) == h.handler)
            comUser_->setCurrentIndex(i);
    tyfje_->setValue(h.due);
    tsfje_->setValue(h.paid);
    tfpno_->setText(h.invoiceNo);
    tfpje_->setValue(h.invoiceAmount);
    // A mode outside the list leaves the current choice: with 3 entries, 0 to 2 are taken and 3 is
    // ignored.
    if (h.settleMode >= 0 && h.settleMode < comJsfs_->count())
        comJsfs_->setCurrentIndex(h.settleMode);
    // The header's account by its name, unchosen when not listed; without one the first.
    if (!h.accountName.isEmpty())
        comYhzh_->setCurrentIndex(comYhzh_->findText(h.accountName));
    else if (comYhzh_->count() > 0)
        comYhzh_->setCurrentIndex(0);
}

QString TradePanel::handlerName() const
{
    return comUser_->currentText();
}

bool TradePanel::hasHandler() const
{
    return comUser_->currentIndex() >= 0;
}

// The handler list is filled in one of two ways: fillSalesmen() acts only where the customer's
// salesmen apply, and the block after it only where they do not.
void TradePanel::fill()
{
    fillSalesmen();
    if (!handlerRefill(kind_, state_).customerSalesmen) {
        fillStaffCombo(comUser_, dm_, state_, kind_.staffFlag, {});
        if (comUser_->count() > 0)
            comUser_->setCurrentIndex(0);
    }
    // A kind without a settlement side keeps this combo empty, and apply() hides it.
    if (!kind_.settleSide.isEmpty())
        fillSettleModeCombo(comJsfs_, kind_.settleSide);
    fillCodeCombo(comYhzh_, dm_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                  QStringLiteral("id"), {});
    if (comYhzh_->count() > 0)
        comYhzh_->setCurrentIndex(0);
    chkZj_->setChecked(false);
    chkZj_->setVisible(flag(layout_.directMoveShown, state_));
}

void TradePanel::partyChanged(const QString& party)
{
    // Stored before the refill, which reads the party from the member.
    party_ = party;
    fillSalesmen();
}

void TradePanel::fillSalesmen()
{
    if (!handlerRefill(kind_, state_).customerSalesmen)
        return;
    fillSalesmanCombo(comUser_, dm_, state_, party_, QStringLiteral("u_name"), QStringLiteral("u_sn"), {});
    // The first salesman is chosen only where the fill itself left no choice.
    if (comUser_->count() > 0 && comUser_->currentIndex() < 0)
        comUser_->setCurrentIndex(0);
}

// Reloads the handlers after the staff dialog. For staff lists the picked name is then looked up,
// and a name missing from the new list leaves nobody chosen. The staff flag comes from the refill
// rule here, while fill() uses the kind's own.
void TradePanel::refillHandlers(const QString& picked)
{
    const HandlerRefill refill = handlerRefill(kind_, state_);
    if (refill.customerSalesmen) {
        fillSalesmanCombo(comUser_, dm_, state_, party_, QStringLiteral("u_name"), QStringLiteral("u_sn"), {});
        return;
    }
    fillStaffCombo(comUser_, dm_, state_, refill.staffFlag, {});
    comUser_->setCurrentIndex(comUser_->findText(picked));
}

// Empties the panel for a new document; the handler stays chosen.
void TradePanel::reset()
{
    tsn2_->clear();
    tsn2_->parentWidget()->setVisible(layout_.originalNo && state_.useOriginalDocNo);
    btnImportOrder_->setVisible(flag(layout_.orderImportShown, state_) && dialogs_.importOrders);
    // Only the number is forgotten here, the contract itself is not deleted. For an unsaved
    // contract discard() has to run before this, as afterwards it finds no number.
    contract_.clear();
    lHtMsg_->clear();
    tsfje_->setValue(0);
    tyfje_->setValue(0);
    tfpno_->clear();
    tfpje_->setValue(0);
    tyf_->setValue(0);
    tbzf_->setValue(0);
    accountPanel_->hide();
    if (comYhzh_->count() > 0)
        comYhzh_->setCurrentIndex(0);
    // A default outside the list leaves the mode as it was.
    if (state_.defaultSettleMode >= 0 && state_.defaultSettleMode < comJsfs_->count())
        comJsfs_->setCurrentIndex(state_.defaultSettleMode);
    chkZj_->setChecked(false);
}

void TradePanel::apply(bool canSee)
{
    // Hiding does not clear the amounts: value() still reports due and paid when the operator may
    // not see them.
    tyfje_->parentWidget()->setVisible(canSee);
    tsfje_->parentWidget()->setVisible(canSee);
    comJsfs_->parentWidget()->setVisible(!kind_.settleSide.isEmpty());
    const bool freight = layout_.freight && state_.courierPrintEnabled;
    tyf_->parentWidget()->setVisible(freight);
    tbzf_->parentWidget()->setVisible(freight);
    chkYf_->setVisible(freight);
    // A default of 0 ticks the box. Calling apply() again replaces what the operator ticked.
    chkYf_->setChecked(state_.freightPayerDefault == 0);
    const bool invoice = layout_.invoice && state_.invoiceEnabled;
    tfpno_->parentWidget()->setVisible(invoice);
    tfpje_->parentWidget()->setVisible(invoice);
    const bool contract = state_.contractEnabled && dialogs_.contract;
    btnContract_->setVisible(contract);
    lHtMsg_->setVisible(contract);
    // Starts hidden; focusMoved() shows it while the handler or settlement combo has the focus.
    btnUser_->setVisible(false);
}

void TradePanel::setFormats(const QString& amount)
{
    for (NumberEdit* e : {tyfje_, tsfje_, tyf_, tbzf_, tfpje_})
        e->setDisplayFormat(amount);
}

// Where the rules let paid follow due, a new due amount overwrites a typed paid one: due 120 makes
// paid 120. Otherwise paid stays untouched.
void TradePanel::setDue(double due)
{
    tyfje_->setValue(due);
    if (rules_.paidFollowsDue(state_))
        tsfje_->setValue(due);
}

// Unlike setValue(), this leaves the settlement mode alone and goes back to the first account
// whatever the header names.
void TradePanel::takeOver(const TradeHeader& v)
{
    tyfje_->setValue(v.due);
    tsfje_->setValue(v.paid);
    tfpno_->setText(v.invoiceNo);
    tfpje_->setValue(v.invoiceAmount);
    int handler = -1;
    for (int i = 0; i < comUser_->count(); ++i)
        if (getComboCode(comUser_, i) == v.handler)
            handler = i;
    comUser_->setCurrentIndex(handler);
    if (comYhzh_->count() > 0)
        comYhzh_->setCurrentIndex(0);
}

// Matches handler and account by name, not code. What is not found is left unchosen, and so is a
// mode outside the list, where setValue() would keep the old one.
void TradePanel::takeHeader(const TakenHeader& h)
{
    comJsfs_->setCurrentIndex(h.settleMode >= 0 && h.settleMode < comJsfs_->count() ? h.settleMode : -1);
    comUser_->setCurrentIndex(comUser_->findText(h.handlerName));
    comYhzh_->setCurrentIndex(comYhzh_->findText(h.accountName));
    // A partial header ends here and keeps the original number, invoice and charges already
    // entered.
    if (!h.whole)
        return;
    tsn2_->setText(h.originalNo);
    tfpno_->clear();
    tfpje_->setValue(0);
    tyf_->setValue(0);
    tbzf_->setValue(0);
}

void TradePanel::roundPaid()
{
    const double paid = tsfje_->value();
    // With rounding on and one decimal, 12.34 becomes 12.3; with rounding off the same value is
    // written back.
    tsfje_->setValue(state_.roundTotals ? db::roundTo(paid, state_.totalDecimals) : paid);
}

void TradePanel::setPaid(double paid)
{
    tsfje_->setValue(paid);
}

void TradePanel::showLineButtons(bool hasLines)
{
    // Needs lines in the document, the layout's flag and a photo dialog, all three.
    btnPhoto_->setVisible(hasLines && flag(layout_.photosShown, state_) && dialogs_.photos);
}

// Puts the account panel just above the paid field. The page must be an ancestor of that field for
// mapTo(), and the panel's parent for move() to use the same coordinates. A panel 30 high gets its
// top 32 above the field, a gap of 2. With the field hidden it stays where it was.
void TradePanel::placeAccountPanel(QWidget* page)
{
    if (tsfje_->isVisible())
        accountPanel_->move(tsfje_->mapTo(page, QPoint(0, -accountPanel_->height() - 2)));
}

// The contract now belongs to the saved document; forgetting its number keeps a later discard()
// from deleting it.
void TradePanel::saved()
{
    contract_.clear();
}

void TradePanel::discard()
{
    // A contract made for a document that was never saved has nothing to belong to.
    if (!contract_.isEmpty())
        common::deleteContract(dm_, contract_);
    // With the number gone, a second call deletes nothing.
    contract_.clear();
}

void TradePanel::hidePanels()
{
    accountPanel_->hide();
}

QWidget* TradePanel::firstField() const
{
    return comUser_;
}

void TradePanel::focusMoved(QWidget* now)
{
    // Null means that no widget has the focus. In that case, or when it went to another window,
    // panel and button stay as they are.
    if (!now || !window()->isAncestorOf(now))
        return;
    if (now == tsfje_ && state_.cashBankEnabled) {
        placeAccountPanel(accountPanel_->parentWidget());
        accountPanel_->show();
        // The panel floats over its siblings on the page, so it has to be brought to the front.
        accountPanel_->raise();
    } else if (now == comUser_ || now == comJsfs_ || !isAncestorOf(now)) {
        // The account combo lies outside this frame, so entering it looks like leaving; this test
        // keeps the panel open for the choice. Moving to another field of the frame, such as the
        // invoice number, reaches neither branch and leaves the panel as it is.
        if (!accountPanel_->isAncestorOf(now))
            accountPanel_->hide();
    }
    btnUser_->setVisible(dialogs_.pickStaff && (now == comUser_ || now == comJsfs_));
}

}  // namespace ui
