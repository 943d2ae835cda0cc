/*
 * Lets the operator exchange gifts for a member or a walk-in customer, gathering gift lines under
 * one document number. The constructor builds the widgets and ends in FormActivate, which resets
 * everything for a fresh exchange and runs again after each completed one. A member is looked up
 * first or the walk-in box ticked, then pickGift adds lines, and openLines reloads the grid after
 * each change to them. btnOKClick hands the document to confirmExchange. The line and gift
 * datasets are borrowed from the data module, so reject() closes both and removes the gift filter
 * on the way out.
 */
#include "members/windows/gift_exchange_window.h"

#include "members/gift_exchange.h"
#include "members/texts.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/closing.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace

TF_Dhzp::TF_Dhzp(db::TF_DataModule& dm, const common::RunState& state, const QString& cardNo, QWidget* parent)
    : QDialog(parent),
      docNo(new QLabel(this)),
      thybh(new ui::SearchEdit(this)),
      chkGk(new QCheckBox(QStringLiteral("普通顾客(F7)"), this)),
      hy_bh(new QLabel(this)),
      hy_name(new QLabel(this)),
      hl_name(new QLabel(this)),
      hy_jf(new QLabel(this)),
      tzpmc(new QLineEdit(this)),
      comCk(new QComboBox(this)),
      lines(new ui::DataGrid(this)),
      picker(new QFrame(this)),
      pickerGrid(new ui::DataGrid(this)),
      quantityPanel(new QFrame(this)),
      txsl(new QSpinBox(this)),
      quantityName(new QLabel(this)),
      quantityOld(new QLabel(this)),
      dm_(dm),
      state_(state),
      presetCard_(cardNo),
      lines_(dm.query(u"Q_Dhzp")),
      gifts_(dm.query(u"Q_GoodsCX"))
{
    setWindowTitle(QStringLiteral("兑换赠品"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("兑换单号："), this), 0, 0);
    top->addWidget(docNo, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("会员卡号或电话(F6)："), this), 0, 2);
    top->addWidget(thybh, 0, 3);
    top->addWidget(chkGk, 0, 4);
    const std::pair<const char16_t*, QLabel*> labels[] = {
        {u"会员编号：", hy_bh}, {u"会员名称：", hy_name}, {u"会员级别：", hl_name}, {u"会员积分：", hy_jf}};
    // Caption and value alternate along the second grid row: the first pair takes columns 0 and 1,
    // the fourth 6 and 7.
    int column = 0;
    for (const auto& [caption, label] : labels) {
        top->addWidget(new QLabel(QString::fromUtf16(caption), this), 1, column++);
        top->addWidget(label, 1, column++);
    }
    layout->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("赠品名称(F2)："), this));
    buttons->addWidget(tzpmc);
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    buttons->addWidget(pick);
    buttons->addWidget(new QLabel(QStringLiteral("选择仓库："), this));
    buttons->addWidget(comCk);
    // Pairs each caption with the method its button runs. The keys named in the captions are
    // handled separately in FormKeyDown, so a change here needs the same change there.
    const std::pair<const char16_t*, void (TF_Dhzp::*)()> actions[] = {
        {u"删除(F3)", &TF_Dhzp::deleteLine}, {u"数量(F4)", &TF_Dhzp::showQuantity}, {u"确定(F5)", &TF_Dhzp::btnOKClick}};
    for (const auto& [caption, handler] : actions) {
        auto* b = new QPushButton(QString::fromUtf16(caption), this);
        // Keeps the dialog from making this its default button, so Enter in an edit cannot delete
        // a line or confirm the exchange.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
    }
    auto* quit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    quit->setAutoDefault(false);
    buttons->addWidget(quit);
    // Goes through the overridden reject(), so leaving by this button asks about unfinished lines
    // too.
    connect(quit, &QPushButton::clicked, this, &TF_Dhzp::reject);
    layout->addLayout(buttons);

    // The grid is bound before the dataset is opened; openLines does that at the end of the
    // constructor, through FormActivate.
    lines->setDataset(lines_, {{QStringLiteral("g_sn"), QStringLiteral("赠品编号")},
                               {QStringLiteral("g_name"), QStringLiteral("赠品名称")},
                               {QStringLiteral("dh_zpjf"), QStringLiteral("兑换积分"), false, QStringLiteral("0"), 0},
                               {QStringLiteral("dh_sl"), QStringLiteral("数量"), false, QStringLiteral("0"), 0},
                               {QStringLiteral("dh_jf"), QStringLiteral("总积分"), false, QStringLiteral("0"), 0}});
    layout->addWidget(lines, 1);

    auto* p = new QVBoxLayout(picker);
    pickerGrid->setDataset(gifts_, {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                    {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                    {QStringLiteral("g_zpjf"), QStringLiteral("兑换积分"), false, QStringLiteral("0"), 0},
                                    {QStringLiteral("dw_name"), QStringLiteral("单位")},
                                    {QStringLiteral("gg_name"), QStringLiteral("款型说明")},
                                    {QStringLiteral("color_name"), QStringLiteral("注册证号")},
                                    {QStringLiteral("kc_sl"), QStringLiteral("当前库存"), false, QStringLiteral("0.##"), 2}});
    p->addWidget(pickerGrid, 1);
    auto* pickOk = new QPushButton(QStringLiteral("确定(F5)"), picker);
    auto* pickQuit = new QPushButton(QStringLiteral("退出(Esc)"), picker);
    p->addLayout(ui::dialogButtonRow({pickOk, pickQuit}));
    picker->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(picker, 1);
    connect(pickOk, &QPushButton::clicked, this, &TF_Dhzp::pickGift);
    // Closes the picker only; the exchange and its lines stay as they are.
    connect(pickQuit, &QPushButton::clicked, picker, &QWidget::hide);
    connect(pickerGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { pickGift(); });
    connect(pick, &QPushButton::clicked, this, &TF_Dhzp::showPicker);

    auto* q = new QHBoxLayout(quantityPanel);
    q->addWidget(new QLabel(QStringLiteral("商品名称："), quantityPanel));
    q->addWidget(quantityName);
    q->addWidget(new QLabel(QStringLiteral("原  数  量："), quantityPanel));
    q->addWidget(quantityOld);
    q->addWidget(new QLabel(QStringLiteral("新  数  量："), quantityPanel));
    // The box accepts negative numbers and zero as well. The value is judged by
    // setGiftLineQuantity, whose refusal quantityOkClick shows.
    txsl->setRange(-99999999, 99999999);
    q->addWidget(txsl);
    auto* qOk = new QPushButton(QStringLiteral("确定"), quantityPanel);
    auto* qQuit = new QPushButton(QStringLiteral("退出"), quantityPanel);
    q->addWidget(qOk);
    q->addWidget(qQuit);
    quantityPanel->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(quantityPanel);
    connect(qOk, &QPushButton::clicked, this, &TF_Dhzp::quantityOkClick);
    connect(qQuit, &QPushButton::clicked, quantityPanel, &QWidget::hide);

    connect(thybh, &QLineEdit::returnPressed, this, &TF_Dhzp::loadMember);
    connect(chkGk, &QCheckBox::toggled, this, &TF_Dhzp::walkInToggled);
    // The picker lists the stock of one warehouse, so an open picker has to be queried again for
    // the new one. FormActivate hides the picker before it refills the combo, which keeps that
    // refill from starting a query here.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) {
        if (picker->isVisible())
            showPicker();
    });
    // Typing "ab" looks for "AB", because the key is upper-cased and contains() respects case.
    // Clearing the edit, as pickGift does after each pick, also runs this and restores the full
    // list.
    connect(tzpmc, &QLineEdit::textChanged, this, [this](const QString& typed) {
        const QString key = typed.trimmed().toUpper();
        if (key.isEmpty()) {
            gifts_.setFilter({});
            return;
        }
        // The key is captured by value since the filter outlives this call. g_jm is searched
        // without being a column of the grid.
        gifts_.setFilter([key](const db::RowRef& row) {
            return row.text(u"g_jm").contains(key) || row.text(u"g_name").contains(key) || row.text(u"g_sn").contains(key);
        });
    });
    // FormKeyDown answers true for the keys it has dealt with.
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    resize(960, 640);
    // Has to come last, as it uses the widgets and connections made above. With a preset card it
    // also looks the member up, so a notice can appear before the window itself does.
    FormActivate();
}

// Gives an empty code when nothing is selected, for example when the operator has no warehouse to
// choose from.
QString TF_Dhzp::warehouse() const { return comCk->currentIndex() < 0 ? QString() : ui::getComboCode(comCk, comCk->currentIndex()); }

// Resets the window for the next exchange. The steps are ordered: the document number must be set
// before openLines queries by it, and the warehouse must be chosen before lines can be added.
void TF_Dhzp::FormActivate()
{
    exchanged_ = false;
    memberCode_.clear();
    picker->hide();
    quantityPanel->hide();
    docNo->setText(provisionalExchangeNumber(dm_));
    {
        // Without the blocker, unticking the box would run walkInToggled in the middle of the
        // reset. Its work is done by the lines that follow.
        const QSignalBlocker quiet(chkGk);
        chkGk->setChecked(false);
    }
    thybh->clear();
    // Needed after a walk-in exchange: that mode disabled the edit, and with signals blocked
    // nothing else turns it on again.
    thybh->setEnabled(true);
    tzpmc->clear();
    for (QLabel* l : {hy_bh, hy_name, hl_name, hy_jf})
        l->clear();
    // With the binding switched on, the combo offers only warehouses linked to the current
    // operator, whose code fills the condition's parameter. The role 100001 is exempt and sees the
    // full list.
    if (state_.operatorWarehouseBinding && state_.curRoleCode != u"100001")
        ui::fillCodeComboWhere(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), QString(),
                               {state_.curOperatorCode});
    else
        ui::fillCodeCombo(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                          QStringLiteral("id"), QString());
    // The default warehouse when the list holds it, else the first.
    const int preferred = comCk->findText(common::getDefaultWarehouseName(dm_));
    // findText gives -1 for a name that is not in the list. A list of three without the default
    // selects index 0; an empty list stays at -1, and warehouse() is then empty.
    comCk->setCurrentIndex(preferred >= 0 ? preferred : (comCk->count() > 0 ? 0 : -1));
    comCk->setEnabled(true);
    openLines();
    // setText does not emit returnPressed, so the lookup has to be called directly.
    if (!presetCard_.isEmpty()) {
        thybh->setText(presetCard_);
        loadMember();
    }
}

// Reads the lines of the number now shown, limited to the current operator. Run it after each
// change to the lines or the number: it also refreshes the count in the footer and locks or
// releases the warehouse.
void TF_Dhzp::openLines()
{
    dm_.openQuery(lines_, exchangeKind().entryLinesSql, {docNo->text(), state_.curOperatorName});
    lines->setFooterText(u"g_sn", QStringLiteral("记录数：") + QString::number(lines_.recordCount()));
    // One warehouse per exchange: it is fixed by the first line.
    comCk->setEnabled(lines_.isEmpty());
}

// Clears the old member before searching, so a failed lookup cannot leave a previous customer
// attached to the exchange.
void TF_Dhzp::loadMember()
{
    for (QLabel* l : {hy_bh, hy_name, hl_name, hy_jf})
        l->clear();
    memberCode_.clear();
    exchanged_ = false;
    const QString key = common::safeText(thybh->text().trimmed());
    // One entry is tried as card number, telephone and mobile. If several members match, the one
    // with the lowest id is taken. The left join keeps members without a matching level; their
    // level label is just blank.
    db::Dataset& q = dm_.openSelectQuery(
        QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,a.hy_jf,b.hl_name from jxc_hyxx a left join jxc_hyfl b on a.hl_sn=b.hl_sn "
                       "where a.hy_status<>0 and (a.hy_bh=? or a.hy_tele=? or a.hy_mobile=?) order by a.id"),
        {key, key, key});
    // An empty key is turned down even if rows came back, because it would match members whose
    // telephone field is blank.
    if (key.isEmpty() || q.isEmpty()) {
        q.close();
        ui::notice(msg(texts::kMemberNotFound), this);
        thybh->clear();
        thybh->setFocus();
        return;
    }
    // hy_sn identifies the member in later calls, while the visible card number is hy_bh. An empty
    // memberCode_ means that no member is loaded.
    memberCode_ = q.fieldByName(u"hy_sn").asString();
    hy_bh->setText(q.fieldByName(u"hy_bh").asString());
    hy_name->setText(q.fieldByName(u"hy_name").asString());
    hl_name->setText(q.fieldByName(u"hl_name").asString());
    hy_jf->setText(q.fieldByName(u"hy_jf").asString());
    q.close();
    // A non-empty answer means the member has already exchanged within the configured period. The
    // member stays loaded and the lines can still be gathered; the flag travels to confirmExchange
    // with the rest of the input.
    if (const QString when = exchangeInPeriod(dm_, memberCode_, state_.giftExchangeFrequency, dm_.clock().today()); !when.isEmpty()) {
        exchanged_ = true;
        ui::notice(exchangedNotice(state_.giftExchangeFrequency, when), this);
    }
    tzpmc->setFocus();
}

// Either direction drops the loaded member, so walk-in and member are not mixed. Unticking the box
// does not bring the former member back; the card has to be entered again.
void TF_Dhzp::walkInToggled(bool on)
{
    thybh->clear();
    thybh->setEnabled(!on);
    memberCode_.clear();
    exchanged_ = false;
    for (QLabel* l : {hy_bh, hy_name, hl_name, hy_jf})
        l->clear();
}

// Queries on each opening, so the stock figures are current. The inner join leaves out gifts that
// have no stock record in the selected warehouse.
void TF_Dhzp::showPicker()
{
    dm_.openQuery(gifts_, QStringLiteral("select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zpjf,b.kc_sl "
                                         "from jxc_goods a inner join jxc_kcsp b on a.g_sn=b.g_sn and b.ck_sn=? "
                                         "where a.g_iszp<>0 and a.g_sy<>0 order by a.g_sn"),
                  {warehouse()});
    picker->show();
}

void TF_Dhzp::pickGift()
{
    if (gifts_.isEmpty())
        return;
    // Read the code first: clearing the name edit below changes the filter, after which the
    // current row may be another gift.
    const QString code = gifts_.fieldByName(u"g_sn").asString();
    picker->hide();
    const PickResult r = addGiftLine(dm_, state_, {docNo->text(), warehouse(), code, chkGk->isChecked(), !memberCode_.isEmpty()});
    tzpmc->clear();
    if (!r.refusal.isEmpty()) {
        ui::notice(r.refusal, this);
        tzpmc->setFocus();
        return;
    }
    // The number must be taken over before the reload, because openLines selects by the text of
    // this label. Until the first line is stored it showed only a provisional number.
    docNo->setText(r.docNo);
    openLines();
}

// The question is asked only when there is a line to delete. Once the last line is gone, openLines
// lets the warehouse be changed again.
void TF_Dhzp::deleteLine()
{
    if (lines_.isEmpty() || !ui::confirm(msg(texts::kConfirmDeleteGiftLine), this))
        return;
    deleteGiftLine(dm_, lines_.fieldByName(u"id").asInteger());
    openLines();
}

void TF_Dhzp::showQuantity()
{
    if (lines_.isEmpty())
        return;
    quantityName->setText(lines_.fieldByName(u"g_name").asString());
    quantityOld->setText(lines_.fieldByName(u"dh_sl").asString());
    // The spin box holds whole numbers, so a fraction is cut off: 3.7 would start as 3, while the
    // old quantity beside it shows the stored value.
    txsl->setValue(int(lines_.fieldByName(u"dh_sl").asFloat()));
    quantityPanel->show();
    txsl->setFocus();
}

void TF_Dhzp::quantityOkClick()
{
    // The panel does not block the window, so the last line may have been deleted with F3 while it
    // was open.
    if (lines_.isEmpty())
        return;
    // A refusal leaves the panel open for a corrected number; success hides it and reloads the
    // lines.
    if (const QString refusal = setGiftLineQuantity(dm_, state_, lines_.fieldByName(u"id").asInteger(), txsl->value(), warehouse());
        !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    quantityPanel->hide();
    openLines();
}

// Sends the whole state of the window to confirmExchange. Also used by the save step of reject(),
// so it must leave the lines in place when the exchange does not go through.
void TF_Dhzp::btnOKClick()
{
    ExchangeInput in;
    in.docNo = docNo->text();
    in.warehouse = warehouse();
    in.walkIn = chkGk->isChecked();
    in.memberCode = memberCode_;
    in.memberName = hy_name->text();
    in.exchangedInPeriod = exchanged_;
    const ExchangeResult r = confirmExchange(dm_, state_, in);
    if (!r.refusal.isEmpty()) {
        ui::notice(r.refusal, this);
        return;
    }
    // Neither refused nor done: the window stays as it is, without a message.
    if (!r.done)
        return;
    ui::notice(msg(texts::kExchangeDone), this);
    // Cleared before the reset, or FormActivate would load the same member again for the next
    // exchange.
    presetCard_.clear();
    FormActivate();
}

// True means the key is used up, false lets it take its normal course. Escape and F5 depend on the
// picker: while it is visible they close it or take its gift, otherwise they leave the window or
// confirm the exchange.
bool TF_Dhzp::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape:
        if (picker->isVisible())
            picker->hide();
        else
            reject();
        return true;
    case Qt::Key_F2: tzpmc->setFocus(); return true;
    case Qt::Key_F3: deleteLine(); return true;
    case Qt::Key_F4: showQuantity(); return true;
    case Qt::Key_F5:
        if (picker->isVisible())
            pickGift();
        else
            btnOKClick();
        return true;
    // The key counts as handled even for a walk-in, when the disabled edit cannot take the focus.
    case Qt::Key_F6:
        if (thybh->isEnabled())
            thybh->setFocus();
        return true;
    case Qt::Key_F7: chkGk->toggle(); return true;   // as its caption says
    default: return false;
    }
}

// Every cancel ends up here, including the title bar's close button, since QDialog turns that into
// reject(). The window stays open when mayCloseEntry says no.
void TF_Dhzp::reject()
{
    // btnOKClick returns nothing, so success is read from the lines: a completed exchange resets
    // the window to a new number whose list is empty.
    const auto save = [this] {
        btnOKClick();
        return lines_.isEmpty();   // a refused exchange keeps its lines and the window
    };
    if (!ui::mayCloseEntry(dm_, {common::documents::kDH, docNo->text(), state_.curOperatorName, lines_.recordCount(), save}, this))
        return;
    lines_.close();
    // The gift list is shared: the next window, and the sales query's goods, open it unfiltered.
    gifts_.setFilter({});
    gifts_.close();
    QDialog::reject();
}

}  // namespace members
