/*
 * Puts one member's card on screen and hands what the operator types to functions that do the
 * database work. Each dialog reads the member once, while it is being built, and copies the values
 * into labels, so they are not refreshed if the card changes meanwhile. All dialogs but the
 * transfer are put together by layOut, which ties the OK button to btnOKClick. A refusal text
 * keeps a dialog open with its input intact; success ends in accept(). The transfer dialog builds
 * its own layout and borrows a dataset from the data module, which it must unfilter and close when
 * destroyed.
 */
#include "members/windows/card_tool_dialogs.h"

#include "members/sms.h"
#include "members/texts.h"
#include "members/windows/top_up_windows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/search.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }
// Fixed two decimals and no thousands separator: 12.5 becomes "12.50".
QString amountText(double v) { return QString::number(v, 'f', 2); }
const QString kAmount = QStringLiteral("0.00;-0.00");

// The parent owns the edit. The 16 character limit applies to new, repeated and old passwords
// alike, so both sides of a comparison are cut at the same length.
QLineEdit* passwordEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(16);
    ui::makePasswordField(e);
    return e;
}

// A member that cannot be read becomes a default summary, so a dialog still opens, just without
// that card's data. The functions called on OK get the id and have to deal with such a member
// themselves.
MemberSummary readOrEmpty(db::TF_DataModule& dm, qint64 id)
{
    return readMemberSummary(dm, id).value_or(MemberSummary{});
}

// Ties a field to its caption. Lookup goes by field, so the order of the table has no effect on
// the screen. A new Shown value needs a row here and a case in shownText: without the row its
// label is created but never placed in the form.
struct ShownField {
    MemberInfoBox::Shown field;
    const char16_t* caption;
};
constexpr ShownField kCaptions[] = {
    {MemberInfoBox::Shown::CardNo, u"会员卡号："}, {MemberInfoBox::Shown::Name, u"会员姓名："},
    {MemberInfoBox::Shown::Balance, u"卡内余额："}, {MemberInfoBox::Shown::Spend, u"累计消费："},
    {MemberInfoBox::Shown::Method, u"优惠类型："}, {MemberInfoBox::Shown::Class, u"会员等级："},
    {MemberInfoBox::Shown::Points, u"会员积分："},
};

// Turns one field into label text: money with two decimals, points through shortNumber, the rest
// as stored. The switch has no default, so a compiler can warn when a new Shown value lacks a
// case.
QString shownText(MemberInfoBox::Shown field, const MemberSummary& m)
{
    switch (field) {
    case MemberInfoBox::Shown::CardNo: return m.cardNo;
    case MemberInfoBox::Shown::Name: return m.name;
    case MemberInfoBox::Shown::Balance: return amountText(m.balance);
    case MemberInfoBox::Shown::Spend: return amountText(m.spend);
    case MemberInfoBox::Shown::Method: return m.methodName;
    case MemberInfoBox::Shown::Class: return m.className;
    case MemberInfoBox::Shown::Points: return shortNumber(m.points);
    }
    return {};
}

// The shape of the small dialogs: the card on top, the edits below, "确定(F5)" and "退出(Esc)".
void layOut(QDialog* dialog, QWidget* card, std::initializer_list<std::pair<const char16_t*, QWidget*>> rows,
            const std::function<void()>& ok, bool enterMovesOn = false)
{
    auto* layout = new QVBoxLayout(dialog);
    // TF_Hygl_Zz passes no card box, because it shows the number and name as ordinary rows
    // instead.
    if (card)
        layout->addWidget(card);
    auto* form = new QFormLayout;
    for (const auto& [caption, w] : rows)
        form->addRow(QString::fromUtf16(caption), w);
    layout->addLayout(form);
    // The callback runs btnOKClick of the dialog that called layOut. Only TF_Hygl_Pwd sets
    // enterMovesOn; the others keep the default of false.
    layout->addLayout(ui::saveExitRow(dialog, ok, QStringLiteral("确定(F5)"), enterMovesOn));
}

}  // namespace

// ---- MemberInfoBox ------------------------------------------------------------------------

MemberInfoBox::MemberInfoBox(const QString& title, std::initializer_list<Shown> shown, QWidget* parent)
    : QGroupBox(title, parent)
{
    auto* form = new QFormLayout(this);
    // Rows appear in the order the caller lists the fields, not in the order of kCaptions.
    for (Shown field : shown) {
        auto* value = new QLabel(this);
        value->setMinimumWidth(140);
        for (const ShownField& c : kCaptions)
            if (c.field == field)
                form->addRow(QString::fromUtf16(c.caption), value);
        // Remembering the field next to its label lets showMember and label() find it again. The
        // group box owns the label; this list only points to it.
        labels_.emplace_back(field, value);
    }
}

// Rewrites every label in the box, so nothing of a previously shown card remains. The texts are
// copied, which is why callers may pass the address of a local summary.
void MemberInfoBox::showMember(const MemberSummary* member)
{
    for (const auto& [field, value] : labels_)
        value->setText(member ? shownText(field, *member) : QString());
}

// Returns null for a field that was not in the constructor's list. Callers that use the result
// directly must ask only for fields they listed.
QLabel* MemberInfoBox::label(Shown field) const
{
    for (const auto& [f, value] : labels_)
        if (f == field)
            return value;
    return nullptr;
}

// ---- TF_Hygl_Hk ---------------------------------------------------------------------------

TF_Hygl_Hk::TF_Hygl_Hk(db::TF_DataModule& dm, qint64 memberId, QWidget* parent)
    : QDialog(parent),
      info(new MemberInfoBox(QStringLiteral("会员卡信息"),
                             {MemberInfoBox::Shown::CardNo, MemberInfoBox::Shown::Name, MemberInfoBox::Shown::Balance,
                              MemberInfoBox::Shown::Method, MemberInfoBox::Shown::Class, MemberInfoBox::Shown::Points},
                             this)),
      tbh(new QLineEdit(this)),
      tmm(passwordEdit(this, "tmm")),
      tmm1(passwordEdit(this, "tmm1")),
      toldmm(passwordEdit(this, "toldmm")),
      dm_(dm),
      id_(memberId)
{
    setWindowTitle(QStringLiteral("会员换卡"));
    tbh->setObjectName(QStringLiteral("tbh"));
    tbh->setMaxLength(32);
    // The parameter dm and the member dm_ are the same module. The summary is needed only until
    // the labels are filled; later work goes by id_.
    const MemberSummary m = readOrEmpty(dm, memberId);
    info->showMember(&m);
    layOut(this, info, {{u"新的卡号：", tbh}, {u"新卡密码：", tmm}, {u"确认密码：", tmm1}, {u"旧卡密码：", toldmm}},
           [this] { btnOKClick(); });
    tbh->setFocus();
}

// changeMemberCard answers with an empty string on success and with the reason otherwise. The four
// texts go in a fixed order: new number, new password, its repetition, old password. Swapping two
// of them would still compile, since all are strings.
void TF_Hygl_Hk::btnOKClick()
{
    const QString refusal =
        changeMemberCard(dm_, id_, {tbh->text(), tmm->text(), tmm1->text(), toldmm->text()});
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    ui::notice(msg(texts::kCardChanged), this);
    accept();
}

// ---- TF_Hygl_Pwd --------------------------------------------------------------------------

TF_Hygl_Pwd::TF_Hygl_Pwd(db::TF_DataModule& dm, qint64 memberId, QWidget* parent)
    : QDialog(parent),
      info(new MemberInfoBox(QStringLiteral("转出卡信息"),
                             {MemberInfoBox::Shown::CardNo, MemberInfoBox::Shown::Name, MemberInfoBox::Shown::Method,
                              MemberInfoBox::Shown::Class},
                             this)),
      hy_mm(passwordEdit(this, "hy_mm")),
      hy_mm1(passwordEdit(this, "hy_mm1")),
      dm_(dm),
      id_(memberId)
{
    setWindowTitle(QStringLiteral("修改会员密码"));
    const MemberSummary m = readOrEmpty(dm, memberId);
    info->showMember(&m);
    // The only dialog here that asks for enterMovesOn, so the Enter key is treated differently in
    // its two edits than in the other dialogs.
    layOut(this, info, {{u"新  密  码：", hy_mm}, {u"确认密码：", hy_mm1}}, [this] { btnOKClick(); }, true);
    hy_mm->setFocus();
}

// Both entries go to setMemberPassword as typed, and comparing them is left to that function. An
// empty answer means the password was stored; any other text is shown and the dialog stays open
// for another try.
void TF_Hygl_Pwd::btnOKClick()
{
    if (const QString refusal = setMemberPassword(dm_, id_, hy_mm->text(), hy_mm1->text()); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    ui::notice(msg(texts::kPasswordChanged), this);
    accept();
}

// ---- TF_Hygl_Zz ---------------------------------------------------------------------------

TF_Hygl_Zz::TF_Hygl_Zz(db::TF_DataModule& dm, qint64 memberId, QWidget* parent)
    : QDialog(parent), hy_bh(new QLabel(this)), hy_name(new QLabel(this)), tmm(passwordEdit(this, "tmm")), dm_(dm), id_(memberId)
{
    setWindowTitle(QStringLiteral("输入密码"));
    const MemberSummary m = readOrEmpty(dm, memberId);
    hy_bh->setText(m.cardNo);
    hy_name->setText(m.name);
    // With no card box, the two labels take the place of edits in the rows, and only the password
    // can be typed.
    layOut(this, nullptr, {{u"会员卡号：", hy_bh}, {u"会员姓名：", hy_name}, {u"输入密码：", tmm}}, [this] { btnOKClick(); });
    tmm->setFocus();
}

// Does not change the member; it only checks. The caller learns the outcome from passed(), which
// stays false when the dialog is cancelled.
void TF_Hygl_Zz::btnOKClick()
{
    if (!memberPasswordMatches(dm_, id_, tmm->text())) {
        ui::notice(msg(texts::kPasswordWrong), this);
        // Focus and selection together let the next attempt overwrite the wrong password without
        // deleting it first.
        tmm->setFocus();
        tmm->selectAll();
        return;
    }
    // Set before accept(), which emits its signals at once, so a slot connected to them already
    // reads the right value.
    passed_ = true;
    accept();
}

// ---- TF_Hygl_Zz2 --------------------------------------------------------------------------

TF_Hygl_Zz2::TF_Hygl_Zz2(db::TF_DataModule& dm, const common::RunState& state, qint64 memberId, QWidget* parent)
    : QDialog(parent),
      giver(new MemberInfoBox(QStringLiteral("转出卡信息"),
                              {MemberInfoBox::Shown::CardNo, MemberInfoBox::Shown::Name, MemberInfoBox::Shown::Balance,
                               MemberInfoBox::Shown::Spend},
                              this)),
      receiver(new MemberInfoBox(QStringLiteral("转入卡信息"),
                                 {MemberInfoBox::Shown::CardNo, MemberInfoBox::Shown::Name, MemberInfoBox::Shown::Balance,
                                  MemberInfoBox::Shown::Spend},
                                 this)),
      tbh(new ui::SearchEdit(this)),
      rbAll(new QRadioButton(QStringLiteral("全部金额"), this)),
      rbPart(new QRadioButton(QStringLiteral("部分金额"), this)),
      tje(new QDoubleSpinBox(this)),
      picker(new QFrame(this)),
      pickerGrid(new ui::DataGrid(picker)),
      gateway(installationGateway(dm)),
      dm_(dm),
      state_(state),
      list_(dm.query(u"Q_hyplxf")),
      giving_(readOrEmpty(dm, memberId))
{
    setWindowTitle(QStringLiteral("会员转账"));
    tbh->setObjectName(QStringLiteral("tbh"));
    tbh->setMaxLength(32);
    tje->setObjectName(QStringLiteral("tje"));
    tje->setDecimals(2);
    // Decimals are set first because the spin box rounds its range to them. The range also bounds
    // setValue: a balance of -5 would appear as 0.00.
    tje->setRange(0, 999999999);
    tje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    giver->showMember(&giving_);
    // The empty card number is more than a blank display: btnOKClick reads it to tell that no
    // receiver has been picked yet.
    receiver->showMember(nullptr);

    auto* layout = new QVBoxLayout(this);
    auto* cards = new QHBoxLayout;
    cards->addWidget(giver);
    cards->addWidget(receiver);
    layout->addLayout(cards);
    auto* form = new QFormLayout;
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(tbh);
    auto* search = ui::namedButton(this, "btnSearch", QStringLiteral("查询"));
    cardRow->addWidget(search);
    form->addRow(QStringLiteral("转入会员卡号："), cardRow);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(tje);
    amountRow->addWidget(rbAll);
    amountRow->addWidget(rbPart);
    form->addRow(QStringLiteral("转入金额："), amountRow);
    layout->addLayout(form);

    auto* p = new QVBoxLayout(picker);
    const std::pair<const char*, const char16_t*> shown[] = {{"hy_bh", u"会员卡号"}, {"hy_name", u"会员姓名"},
                                                             {"hh_name", u"优惠方式"}, {"hl_name", u"会员等级"},
                                                             {"hy_jf", u"会员积分"}};
    QList<ui::GridColumn> columns;
    for (const auto& [field, caption] : shown)
        columns.push_back({QString::fromLatin1(field), QString::fromUtf16(caption)});
    columns.push_back({QStringLiteral("hy_zje"), QStringLiteral("累计消费"), false, kAmount, 2});
    columns.push_back({QStringLiteral("hy_zhje"), QStringLiteral("卡内余额"), false, kAmount, 2});
    // The list is loaded once, here, with a statement built from the giver's card number. Showing
    // or hiding the picker later does not query again.
    const Statement st = transferPickerStatement(giving_.cardNo);
    dm.openQuery(list_, st.sql, st.params);
    pickerGrid->setDataset(list_, columns);
    p->addWidget(pickerGrid, 1);
    // Both buttons are children of the picker frame, so they vanish together with the grid.
    auto* pick = ui::namedButton(picker, "btnPick", QStringLiteral("确定"));
    auto* hide = ui::namedButton(picker, "btnHide", QStringLiteral("退出"));
    p->addLayout(ui::dialogButtonRow({pick, hide}));
    picker->setFrameShape(QFrame::StyledPanel);
    picker->hide();
    layout->addWidget(picker, 1);
    layout->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)")));

    connect(search, &QPushButton::clicked, this, &TF_Hygl_Zz2::btnSearchClick);
    connect(pick, &QPushButton::clicked, this, &TF_Hygl_Zz2::pickCurrent);
    connect(hide, &QPushButton::clicked, picker, &QWidget::hide);
    // The row index is dropped because pickCurrent reads the dataset's current row, the same way
    // the button and the Enter key do.
    connect(pickerGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { pickCurrent(); });
    // textChanged also fires when code sets the text, not only on typing; pickCurrent has to block
    // signals for that reason.
    connect(tbh, &QLineEdit::textChanged, this, &TF_Hygl_Zz2::filterPicker);
    connect(tbh, &QLineEdit::returnPressed, this, &TF_Hygl_Zz2::pickCurrent);
    auto* amounts = new QButtonGroup(this);
    amounts->addButton(rbAll);
    amounts->addButton(rbPart);
    // One handler serves both choices, since the exclusive group switches rbAll off when rbPart is
    // chosen. With a balance of 120.5, the whole amount shows 120.50 and locks the edit; switching
    // to a part unlocks it and keeps 120.50 as the starting value.
    connect(rbAll, &QRadioButton::toggled, this, [this](bool whole) {
        if (whole)
            tje->setValue(giving_.balance);
        tje->setEnabled(!whole);
    });
    // Must follow the connect above: the toggled signal is what locks the amount edit at the
    // start.
    rbAll->setChecked(true);
    tje->setValue(giving_.balance);
    tbh->setFocus();
    resize(720, 520);
}

// The list is shared: the filter typed here does not outlive the dialog.
TF_Hygl_Zz2::~TF_Hygl_Zz2()
{
    list_.setFilter({});
    list_.close();
}

// No query is needed: the rows are loaded and the filter has followed the card edit all along,
// even while the picker was hidden.
void TF_Hygl_Zz2::btnSearchClick() { picker->show(); }

// Narrows the picker while the operator types. A text that yields no search key removes the filter
// and brings the full list back.
void TF_Hygl_Zz2::filterPicker(const QString& typed)
{
    const QString key = db::searchKey(typed);
    if (key.isEmpty()) {
        list_.setFilter({});
        return;
    }
    // The key is captured by value because the dataset keeps the filter after this function has
    // returned. hy_sn is searched although the grid has no column for it, so a row can match
    // without a visible reason.
    list_.setFilter([key](const db::RowRef& row) {
        for (const char16_t* f : {u"hy_bh", u"hy_name", u"hy_sn"})
            if (db::containsKey(row.text(QStringView(f)), key))
                return true;
        return false;
    });
}

// Reached from the button, a double click and Enter in the card edit. On an empty list it does
// nothing and leaves any earlier receiver in place.
void TF_Hygl_Zz2::pickCurrent()
{
    if (list_.isEmpty())
        return;
    // Filled from the picker row without another read of the member. Only the four fields the
    // receiver box displays are set; the rest keep their defaults, so this summary must not be
    // used for more than display.
    MemberSummary m;
    m.cardNo = list_.fieldByName(u"hy_bh").asString();
    m.name = list_.fieldByName(u"hy_name").asString();
    m.spend = list_.fieldByName(u"hy_zje").asFloat();
    m.balance = list_.fieldByName(u"hy_zhje").asFloat();
    receiver->showMember(&m);
    {
        const QSignalBlocker still(tbh);   // the card picked, not a new filter
        tbh->setText(m.cardNo);
    }
    picker->hide();
}

void TF_Hygl_Zz2::btnOKClick()
{
    TransferRequest r;
    r.giverId = giving_.id;
    // label() can return null, but the receiver box was built with CardNo, so the call is valid
    // here. Removing that field from the box would break this line.
    r.receiverPicked = !receiver->label(MemberInfoBox::Shown::CardNo)->text().isEmpty();
    r.cardNo = tbh->text();
    r.amount = tje->value();
    const TransferResult result = transferStoredValue(dm_, state_, *gateway, r);
    if (!result.ok()) {
        ui::notice(result.refusal, this);
        return;
    }
    // A successful result is expected to carry the receiver, which is dereferenced without a test.
    // It replaces the picked row's figures with those returned by the transfer, visible behind the
    // notice.
    receiver->showMember(&*result.receiver);
    done_ = true;
    ui::notice(msg(texts::kTransferDone), this);
    accept();
}

// ---- TF_Hygl_Jf, TF_Hygl_Je ---------------------------------------------------------------

namespace {

// Points are whole numbers and spend has two decimals. The dialog reads a shape only during
// construction and keeps just its kind.
constexpr AdjustmentShape kPointsShape{Adjustment::Points, u"增加积分：", u"正数增加积分，负数减少积分。", 0, 99999999};
constexpr AdjustmentShape kSpendShape{Adjustment::Spend, u"增加金额：", u"正数增加金额，负数减少金额。", 2, 9999999.99};

}  // namespace

AdjustmentDialog::AdjustmentDialog(db::TF_DataModule& dm, const common::RunState& state, qint64 memberId,
                                   const AdjustmentShape& shape, QWidget* parent)
    : QDialog(parent),
      info(new MemberInfoBox(QStringLiteral("会员卡信息"),
                             {MemberInfoBox::Shown::CardNo, MemberInfoBox::Shown::Name, MemberInfoBox::Shown::Balance,
                              MemberInfoBox::Shown::Method, MemberInfoBox::Shown::Class,
                              shape.kind == Adjustment::Points ? MemberInfoBox::Shown::Points : MemberInfoBox::Shown::Spend},
                             this)),
      tjf(new QDoubleSpinBox(this)),
      dm_(dm),
      state_(state),
      id_(memberId),
      kind_(shape.kind)
{
    setWindowTitle(QStringLiteral("修改会员积分"));
    tjf->setObjectName(QStringLiteral("tjf"));
    tjf->setDecimals(shape.decimals);
    // The range is symmetric because the sign carries the direction, as the hint tells the
    // operator: 50 adds and -50 takes away.
    tjf->setRange(-shape.limit, shape.limit);
    tjf->setButtonSymbols(QAbstractSpinBox::NoButtons);
    tjf->setValue(0);
    const MemberSummary m = readOrEmpty(dm, memberId);
    info->showMember(&m);
    layOut(this, info, {{shape.caption, tjf}, {u"", new QLabel(QString::fromUtf16(shape.hint), this)}},
           [this] { btnOKClick(); });
    tjf->setFocus();
    // The selected 0 is replaced by the first digit typed.
    tjf->selectAll();
}

// Unlike the dialogs with a refusal text, this one closes whatever adjustMember answers. The
// caller must ask changed() to learn whether the card has to be read again.
void AdjustmentDialog::btnOKClick()
{
    changed_ = adjustMember(dm_, state_, id_, kind_, tjf->value());
    accept();
}

// Adds only the shape; reading, input and saving are in AdjustmentDialog.
TF_Hygl_Jf::TF_Hygl_Jf(db::TF_DataModule& dm, const common::RunState& state, qint64 memberId, QWidget* parent)
    : AdjustmentDialog(dm, state, memberId, kPointsShape, parent)
{
}

TF_Hygl_Je::TF_Hygl_Je(db::TF_DataModule& dm, const common::RunState& state, qint64 memberId, QWidget* parent)
    : AdjustmentDialog(dm, state, memberId, kSpendShape, parent)
{
}

}  // namespace members
