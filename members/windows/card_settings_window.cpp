/*
 * Maintains the card settings: discount methods, member classes, top-up gift rules, points rules
 * and goods with special points. The main window shows datasets that the data module hands out by
 * name, and small dialogs edit one row each. A dialog gives its fields to a save function that
 * answers a refusal text, empty when stored; it stays open on a refusal and closes otherwise,
 * after which the window queries its list again. The discount method dialog can also ask for the
 * gift rule list to be opened next. The goods page reads its data when its tab is chosen.
 */
#include "members/windows/card_settings_window.h"

#include "members/members.h"
#include "members/texts.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/class_tree.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }

// The range has to be set because a QDoubleSpinBox otherwise stops at 99.99 and would clamp larger
// amounts without a word.
QDoubleSpinBox* amountBox(QWidget* parent, int decimals = 2)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(decimals);
    box->setRange(-999999999, 999999999);
    return box;
}

// Values outside 0 to max are clamped. The 99 suits factors and days; the class bounds pass a
// larger limit.
QSpinBox* wholeBox(QWidget* parent, int max = 99)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, max);
    return box;
}

// "保存(F5)" and "退出(Esc)" under a dialog's fields, with their keys.
QPushButton* addDialogButtons(QDialog* d, QVBoxLayout* layout, const QString& saveCaption, std::function<void()> save)
{
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(saveCaption, d);
    auto* quit = new QPushButton(QStringLiteral("退出(Esc)"), d);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one of them.
    ok->setAutoDefault(false);
    quit->setAutoDefault(false);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(quit);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, d, save);
    QObject::connect(quit, &QPushButton::clicked, d, &QDialog::reject);
    // F5 bypasses the button, so it has to ask whether the button is enabled: the discount method
    // dialog disables it to block a save. The key counts as handled even then.
    new ui::KeyPreview(d, [d, ok, save](QKeyEvent& key) {
        if (key.key() == Qt::Key_F5) {
            if (ok->isEnabled())
                save();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            d->reject();
            return true;
        }
        return false;
    });
    // Returned so that the caller can switch saving off and on.
    return ok;
}

// Reads the current row, so callers check first that the dataset is not empty.
qint64 currentId(db::Dataset& ds) { return ds.fieldByName(u"id").asInteger(); }

int defaultRun(QDialog& d) { return d.exec(); }

}  // namespace

// ---- Discount method dialog ---------------------------------------------------------------

TF_Hyyh_Add::TF_Hyyh_Add(db::TF_DataModule& dm, std::optional<qint64> id, QWidget* parent)
    : QDialog(parent),
      tname(new QLineEdit(this)),
      comZl(new QComboBox(this)),
      tyh1(amountBox(this)),
      tyh2(amountBox(this)),
      tyh3(amountBox(this)),
      btnCzzs(new QPushButton(QStringLiteral("充值赠送金额设置"), this)),
      btnSave(nullptr),
      dm_(dm),
      id_(id)
{
    setWindowTitle(QStringLiteral("优惠方式设置"));
    tname->setMaxLength(32);
    // The items go in by kind number, which makes the list index the kind that is loaded and
    // saved.
    for (int k = 0; k < 3; ++k)
        comZl->addItem(methodKindText(k));
    auto* form = new QFormLayout;
    form->addRow(id ? QStringLiteral("会员卡名称：") : QStringLiteral("优惠名称："), tname);
    form->addRow(QStringLiteral("优惠种类："), comZl);
    form->addRow(QStringLiteral("实际存款=所存金额 X "), tyh1);
    form->addRow(QStringLiteral("累计消费"), tyh2);
    form->addRow(QStringLiteral("转换现金"), tyh3);
    form->addRow(btnCzzs);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    btnSave = addDialogButtons(this, layout, QStringLiteral("保存(F5)"), [this] { save(); });
    connect(btnCzzs, &QPushButton::clicked, this, &TF_Hyyh_Add::giftButton);
    // A factor of 1 credits exactly what was paid in.
    tyh1->setValue(1);
    if (id) {
        db::Dataset& row = dm.openSelectQuery(QStringLiteral("select * from jxc_hyyh where id=?"), {static_cast<long long>(*id)});
        tname->setText(row.fieldByName(u"hh_name").asString());
        comZl->setCurrentIndex(static_cast<int>(row.fieldByName(u"hh_zl").asInteger()));
        tyh1->setValue(row.fieldByName(u"hh_yh1").asFloat());
        tyh2->setValue(row.fieldByName(u"hh_yh2").asFloat());
        tyh3->setValue(row.fieldByName(u"hh_yh3").asFloat());
        row.close();
        // The kind of a stored method is fixed; only its name and figures can change.
        comZl->setEnabled(false);
        // For a stored gift method the gift button goes straight to the rule list without saving.
        giftOnly_ = comZl->currentIndex() == TopUpGift;
    }
    // Called by hand because the change signal is connected only below.
    kindChanged(comZl->currentIndex());
    // Connected after the load on purpose: selecting the stored kind would otherwise run this
    // handler and reset the figures just read to 1, 0 and 0.
    connect(comZl, &QComboBox::currentIndexChanged, this, [this](int kind) {
        // Figures typed for the kind chosen before are dropped, since save() reads all three
        // fields, hidden ones included.
        tyh1->setValue(1);
        tyh2->setValue(0);
        tyh3->setValue(0);
        btnSave->setEnabled(true);
        giftOnly_ = false;
        kindChanged(kind);
        // There can be one gift method. Choosing the kind a second time blocks saving and turns
        // the gift button into a way to the existing rules; choosing another kind lifts both
        // through the two resets above.
        if (kind == TopUpGift && topUpGiftMethodExists(dm_)) {
            ui::notice(msg(texts::kTopUpGiftOnce), this);
            btnSave->setEnabled(false);
            giftOnly_ = true;
        }
    });
}

// Shows the fields that matter for the kind: the factor for a deposit bonus, the two amounts for
// spending turned into cash, the button for gifts.
void TF_Hyyh_Add::kindChanged(int kind)
{
    tyh1->setVisible(kind == DepositBonus);
    tyh2->setVisible(kind == SpendToCash);
    tyh3->setVisible(kind == SpendToCash);
    btnCzzs->setVisible(kind == TopUpGift);
}

// Either opens the rule list without storing anything, or saves the method first. In the second
// case save() itself asks for the list, as the button is visible for the gift kind only.
void TF_Hyyh_Add::giftButton()
{
    if (giftOnly_) {
        openGiftList = true;
        accept();
        return;
    }
    save();
}

void TF_Hyyh_Add::save()
{
    const DiscountMethod m{tname->text(), comZl->currentIndex(), tyh1->value(), tyh2->value(), tyh3->value()};
    if (const QString refusal = saveDiscountMethod(dm_, id_, m); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    // Must be set before the dialog closes: runMethodDialog reads it as soon as the dialog
    // returns.
    openGiftList = m.kind == TopUpGift;
    accept();
}

// ---- Member class dialog ------------------------------------------------------------------

TF_Hyfl_Add::TF_Hyfl_Add(db::TF_DataModule& dm, std::optional<qint64> id, QWidget* parent)
    : QDialog(parent),
      tname(new QLineEdit(this)),
      tzk(new QLineEdit(QStringLiteral("1.00"), this)),
      tjfxx(wholeBox(this, 999999999)),
      tjfsx(wholeBox(this, 999999999)),
      dm_(dm),
      id_(id)
{
    setWindowTitle(id ? QStringLiteral("修改会员等级") : QStringLiteral("增加会员等级"));
    tname->setMaxLength(32);
    // A new class starts with the bounds 1 to 1, to be widened by the user.
    tjfxx->setValue(1);
    tjfsx->setValue(1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("级别名称："), tname);
    form->addRow(QStringLiteral("级别折扣："), tzk);
    form->addRow(QString(), new QLabel(QStringLiteral("1表示无折扣，\n0.8表示八折"), this));
    auto* range = new QHBoxLayout;
    range->addWidget(tjfxx);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(tjfsx);
    form->addRow(QStringLiteral("积分区间："), range);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    addDialogButtons(this, layout, QStringLiteral("保存(F5)"), [this] { save(); });
    if (id) {
        db::Dataset& row = dm.openSelectQuery(QStringLiteral("select * from jxc_hyfl where id=?"), {static_cast<long long>(*id)});
        tname->setText(row.fieldByName(u"hl_name").asString());
        // Always two decimals, so a stored 0.8 appears as 0.80, in the style of the 1.00 a new
        // class starts with.
        tzk->setText(QString::number(row.fieldByName(u"hl_zk").asFloat(), 'f', 2));
        tjfxx->setValue(static_cast<int>(row.fieldByName(u"hl_jfxx").asFloat()));
        tjfsx->setValue(static_cast<int>(row.fieldByName(u"hl_jfsx").asFloat()));
        row.close();
    }
}

void TF_Hyfl_Add::save()
{
    // The discount goes over as typed text; this dialog does not parse it and leaves the verdict
    // to saveMemberClass.
    const MemberClass c{tname->text(), tzk->text(), double(tjfxx->value()), double(tjfsx->value())};
    if (const QString refusal = saveMemberClass(dm_, id_, c); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

// ---- Gift rules ---------------------------------------------------------------------------

TF_Hyzs_Sele::TF_Hyzs_Sele(db::TF_DataModule& dm, std::optional<qint64> id, QWidget* parent)
    : QDialog(parent),
      hs_czje(amountBox(this)),
      hs_zsje(amountBox(this)),
      comZsfs(new QComboBox(this)),
      hs_myje(amountBox(this)),
      dm_(dm),
      id_(id)
{
    setWindowTitle(QStringLiteral("充值赠送设置"));
    // The list index is the gift mode, so the items must stay in this order. Mode 0 is the one a
    // top-up credits at once.
    for (int m = 0; m < 5; ++m)
        comZsfs->addItem(giftModeText(m));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("充值："), hs_czje);
    form->addRow(QStringLiteral("赠送："), hs_zsje);
    form->addRow(QStringLiteral("赠送方式："), comZsfs);
    // Kept in a variable because the caption has to be hidden together with its field.
    auto* eachLabel = new QLabel(QStringLiteral("每次赠送："), this);
    form->addRow(eachLabel, hs_myje);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    addDialogButtons(this, layout, QStringLiteral("确定(F5)"), [this] { save(); });
    if (id) {
        db::Dataset& row = dm.openSelectQuery(QStringLiteral("select * from jxc_hyczzs where id=?"), {static_cast<long long>(*id)});
        hs_czje->setValue(row.fieldByName(u"hs_czje").asFloat());
        hs_zsje->setValue(row.fieldByName(u"hs_zsje").asFloat());
        comZsfs->setCurrentIndex(static_cast<int>(row.fieldByName(u"hs_zsfs").asInteger()));
        hs_myje->setValue(row.fieldByName(u"hs_myje").asFloat());
        row.close();
    }
    // The amount per instalment has no meaning for mode 0, where the whole gift is given in one
    // go.
    auto showEach = [this, eachLabel](int mode) {
        eachLabel->setVisible(mode != 0);
        hs_myje->setVisible(mode != 0);
    };
    // The first call is made by hand, since the signal comes only when the index changes: a new
    // rule, or a stored one with mode 0, would otherwise show the field.
    showEach(comZsfs->currentIndex());
    connect(comZsfs, &QComboBox::currentIndexChanged, this, showEach);
}

void TF_Hyzs_Sele::save()
{
    // The instalment amount is passed on in mode 0 too, although its field is hidden then.
    const GiftRule r{hs_czje->value(), hs_zsje->value(), comZsfs->currentIndex(), hs_myje->value()};
    if (const QString refusal = saveGiftRule(dm_, id_, r); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

TF_Hyzs::TF_Hyzs(db::TF_DataModule& dm, QWidget* parent)
    : QDialog(parent), grid(new ui::DataGrid(this)), runDialog(defaultRun), dm_(dm), rules_(dm.query(u"Q_GhsDJ"))
{
    setWindowTitle(QStringLiteral("会员充值赠送设置"));
    const QString amount = QStringLiteral("0.00;-0.00");
    // The dataset belongs to the data module and is reached by name, so the dialog opens it with
    // its own select before binding the grid.
    dm.openQuery(rules_, QStringLiteral("select * from jxc_hyczzs order by id"));
    grid->setDataset(rules_, {
        {QStringLiteral("hs_sn"), QStringLiteral("编号")},
        {QStringLiteral("hs_czje"), QStringLiteral("充值金额"), false, amount, 2},
        {QStringLiteral("hs_zsje"), QStringLiteral("赠送金额"), false, amount, 2},
        {QStringLiteral("hs_myje"), QStringLiteral("每次金额"), false, amount, 2},
        {QStringLiteral("hs_note"), QStringLiteral("说明")},
    });
    auto* buttons = new QHBoxLayout;
    // Captions and handlers are paired in one table, so a further button needs only a further
    // entry.
    const std::pair<const char16_t*, void (TF_Hyzs::*)()> actions[] = {
        {u"增加", &TF_Hyzs::add}, {u"修改", &TF_Hyzs::modify}, {u"删除", &TF_Hyzs::remove}, {u"导出", &TF_Hyzs::exportRules}};
    for (const auto& [caption, handler] : actions) {
        auto* b = new QPushButton(QString::fromUtf16(caption), this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
    }
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    buttons->addWidget(quit);
    buttons->addStretch();
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid, 1);
    resize(860, 480);
}

// Runs the entry dialog without an id, which makes it a new rule. The list is queried again only
// after a save, so cancelling keeps the current row.
void TF_Hyzs::add()
{
    TF_Hyzs_Sele d(dm_, std::nullopt, this);
    if (runDialog(d) == QDialog::Accepted)
        rules_.requery();
}

// Passes the id of the current row, from which the dialog loads its fields afresh. An empty list
// has no current row and does nothing.
void TF_Hyzs::modify()
{
    if (rules_.isEmpty())
        return;
    TF_Hyzs_Sele d(dm_, currentId(rules_), this);
    if (runDialog(d) == QDialog::Accepted)
        rules_.requery();
}

void TF_Hyzs::remove()
{
    // The empty check comes first, so that no question is asked when there is nothing to delete.
    if (rules_.isEmpty() || !ui::confirm(msg(texts::kConfirmDeleteGift), this))
        return;
    deleteGiftRule(dm_, currentId(rules_));
    rules_.requery();
}

void TF_Hyzs::exportRules()
{
    if (rules_.isEmpty())
        return;
    ui::exportGrid(*grid, this, QStringLiteral("(*.xls)|*.xls"));
}

// ---- The settings window ------------------------------------------------------------------

TF_Hyksz::TF_Hyksz(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      methods(new ui::DataGrid(this)),
      classes(new ui::DataGrid(this)),
      comJfgz(new QComboBox(this)),
      tmfje(new QLineEdit(this)),
      tdate1(new QDateEdit(this)),
      tdate2(new QDateEdit(this)),
      tdbjf(wholeBox(this)),
      comSR(new QComboBox(this)),
      tqhts(wholeBox(this)),
      tjfbs(wholeBox(this)),
      chkYelj(new QCheckBox(QStringLiteral("本次积分剩余金额累加到下次使用"), this)),
      comHyr(new QComboBox(this)),
      comMy1(new QComboBox(this)),
      comMy2(new QComboBox(this)),
      thyr1(new QDateEdit(this)),
      thyr2(new QDateEdit(this)),
      tzk(new QLineEdit(this)),
      comZpdh(new QComboBox(this)),
      runDialog(defaultRun),
      dm_(dm),
      state_(state),
      hyyh_(dm.query(u"Q_Hyyh")),
      hyfl_(dm.query(u"Q_Hyfl")),
      goods1_(dm.query(u"Q_Goods1")),
      tssp_(dm.query(u"Q_Tssp"))
{
    setWindowTitle(QStringLiteral("会员卡设置"));
    // Both lists are read once here; afterwards the handlers query them again when an edit has
    // changed them.
    dm.openQuery(hyfl_, QStringLiteral("select * from jxc_hyfl order by id"));
    dm.openQuery(hyyh_, QStringLiteral("select * from jxc_hyyh order by id"));
    methods->setDataset(hyyh_, {{QStringLiteral("hh_name"), QStringLiteral("会员卡名称")},
                                {QStringLiteral("hh_zlname"), QStringLiteral("优惠种类")},
                                {QStringLiteral("hh_note"), QStringLiteral("优惠说明")}});
    classes->setDataset(hyfl_, {{QStringLiteral("hl_sn"), QStringLiteral("编号")},
                                {QStringLiteral("hl_name"), QStringLiteral("级别名称")},
                                {QStringLiteral("hl_zk"), QStringLiteral("级别折扣"), false, QStringLiteral("0.00"), 2},
                                {QStringLiteral("hl_jfxx"), QStringLiteral("积分下限"), false, QStringLiteral("0"), 0},
                                {QStringLiteral("hl_jfsx"), QStringLiteral("积分上限"), false, QStringLiteral("0"), 0}});

    auto* page = new QWidget(pages);
    auto* top = new QHBoxLayout;
    // Builds a titled box with the grid above a row of buttons bound to this window's methods. The
    // box is returned so that the exit button can be added below the class list.
    auto group = [this](const QString& title, ui::DataGrid* grid,
                        std::initializer_list<std::pair<const char16_t*, void (TF_Hyksz::*)()>> actions) {
        auto* box = new QGroupBox(title, this);
        auto* v = new QVBoxLayout(box);
        v->addWidget(grid, 1);
        auto* row = new QHBoxLayout;
        for (const auto& [caption, handler] : actions) {
            auto* b = new QPushButton(QString::fromUtf16(caption), box);
            b->setAutoDefault(false);
            row->addWidget(b);
            connect(b, &QPushButton::clicked, this, handler);
        }
        v->addLayout(row);
        return box;
    };
    top->addWidget(group(QStringLiteral("优惠方式设置"), methods,
                         {{u"增加", &TF_Hyksz::addMethod}, {u"修改", &TF_Hyksz::modifyMethod}, {u"删除", &TF_Hyksz::deleteMethod}}));
    QGroupBox* classBox = group(QStringLiteral("会员等级设置"), classes,
                                {{u"增加", &TF_Hyksz::addClass}, {u"修改", &TF_Hyksz::modifyClass}, {u"删除", &TF_Hyksz::deleteClass}});
    auto* quit = new QPushButton(QStringLiteral("退出"), classBox);
    quit->setAutoDefault(false);
    classBox->layout()->addWidget(quit);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    top->addWidget(classBox);
    auto* v = new QVBoxLayout(page);
    v->addLayout(top, 1);
    v->addWidget(buildRules());
    pages->addTab(page, QStringLiteral("会员卡设置"));
    pages->addTab(buildSpecialPage(), QStringLiteral("特殊商品积分设置"));
    // Index 1 is the goods page. Its lists are read each time the tab is opened, so the window
    // starts without them and a return to the tab shows fresh data.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            loadSpecialGoods();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1100, 700);
    // Escape closes the window whichever field has the focus; other keys go on to that field.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
    // Has to come after buildRules: an index cannot be selected in a list that has no items yet.
    loadRules();
}

// Fills the lists, lays out the rows of the points rules and answers the finished box. The widgets
// already exist from the constructor; this gives them their choices and places.
QWidget* TF_Hyksz::buildRules()
{
    auto* box = new QGroupBox(QStringLiteral("积分设置"), this);
    // The indexes are the stored values, so the order of the items is fixed. Index 0, points when
    // value is loaded, is the rule topUpPoints requires before it gives points.
    comJfgz->addItems({QStringLiteral("储值时积分"), QStringLiteral("消费时积分")});
    comSR->addItems({QStringLiteral("当天"), QStringLiteral("前后")});
    comHyr->addItems({QStringLiteral("无会员日"), QStringLiteral("启用每月会员日"), QStringLiteral("启用单次会员日")});
    comZpdh->addItems({QStringLiteral("无限制"), QStringLiteral("每天只能兑换一次"), QStringLiteral("每周只能兑换一次"),
                       QStringLiteral("每月只能兑换一次")});
    for (int d = 1; d <= 31; ++d) {
        // Days are padded to two digits, 5 becoming 05, because loadRules looks up the stored day
        // by its exact text.
        const QString day = QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
        comMy1->addItem(day);
        comMy2->addItem(day);
    }
    comMy1->setMaxVisibleItems(15);
    comMy2->setMaxVisibleItems(15);
    for (QDateEdit* e : {tdate1, tdate2, thyr1, thyr2}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    tzk->setMaxLength(6);
    // The number of days matters only for the second choice, days before and after the birthday.
    connect(comSR, &QComboBox::currentIndexChanged, this, [this](int i) { tqhts->setEnabled(i == 1); });

    auto* grid = new QGridLayout(box);
    // Places the widgets of one row from left to right, one grid column each, and moves them into
    // the box.
    auto row = [&grid, box](int r, std::initializer_list<QWidget*> widgets) {
        int c = 0;
        for (QWidget* w : widgets) {
            w->setParent(box);
            grid->addWidget(w, r, c++);
        }
    };
    // Created without a parent; the row helper gives each label to the box, which then owns it.
    auto label = [](const char16_t* text) { return new QLabel(QString::fromUtf16(text)); };
    row(0, {label(u"会员积分规则"), comJfgz, label(u"每消费"), tmfje, label(u"元积一分(0表示不积分)")});
    row(1, {label(u"会员多倍积分设置"), tdate1, label(u"至"), tdate2, label(u"会员可以积"), tdbjf, label(u"倍积分(0表示无多倍)")});
    row(2, {label(u"会员生日"), comSR, tqhts, label(u"天"), label(u"可以积"), tjfbs, label(u"倍积分(0表示无多倍)")});
    row(3, {label(u"与会员多倍积分日期重复时，将采用会员生日多倍积分"), chkYelj});
    row(4, {label(u"会员日选项"), comHyr, label(u"每月会员日从"), comMy1, label(u"至"), comMy2, label(u"日")});
    row(5, {label(u"单次会员日从"), thyr1, label(u"至"), thyr2, label(u"会员日所有商品折扣："), tzk,
            label(u"0表示无折扣  1为不打折,0.8为打8折")});
    auto* save = new QPushButton(QStringLiteral("保存"), box);
    save->setObjectName(QStringLiteral("btnSave1"));
    save->setAutoDefault(false);
    row(6, {label(u"赠品兑换规则"), comZpdh, save});
    connect(save, &QPushButton::clicked, this, &TF_Hyksz::btnSave1Click);
    return box;
}

// The goods list is shared (the opening stock lists its goods in it): its class and key end
// with the window.
TF_Hyksz::~TF_Hyksz() { goods1_.setFilter({}); }

// Serves the first display and the one after a save, so the fields show what was stored, not what
// was typed.
void TF_Hyksz::loadRules()
{
    const PointsRules r = loadPointsRules(dm_);
    const QDate today = dm_.clock().today();
    comJfgz->setCurrentIndex(r.rule);
    comSR->setCurrentIndex(r.birthdayMode);
    comZpdh->setCurrentIndex(r.exchangeFrequency);
    comHyr->setCurrentIndex(r.memberDay);
    // Shown as stored: a fraction typed once is never cut off by the next save.
    tmfje->setText(shortNumber(r.amountPerPoint));
    tdbjf->setValue(r.multiFactor);
    tjfbs->setValue(r.birthdayFactor);
    tqhts->setValue(r.birthdayDays);
    chkYelj->setChecked(r.carryRemainder);
    // Four decimals turn 0.8 into 0.8000, exactly the six characters this field allows.
    tzk->setText(QString::number(r.memberDayRate, 'f', 4));
    // A stored day that is not in the list gives −1, which leaves the box without a selection.
    comMy1->setCurrentIndex(comMy1->findText(r.monthlyFrom));
    comMy2->setCurrentIndex(comMy2->findText(r.monthlyTo));
    // A date field cannot be empty, so a date not stored yet appears as today, and the next save
    // writes what is shown. The other three dates work alike.
    tdate1->setDate(r.multiFrom.isValid() ? r.multiFrom : today);
    tdate2->setDate(r.multiTo.isValid() ? r.multiTo : today);
    thyr1->setDate(r.singleFrom.isValid() ? r.singleFrom : today);
    thyr2->setDate(r.singleTo.isValid() ? r.singleTo : today);
    // Repeated here because the signal stays silent when the stored choice equals the index
    // already selected.
    tqhts->setEnabled(comSR->currentIndex() == 1);
}

// Collects the fields into one set of rules and stores it whole, so options that are switched off
// are written along with the rest. The window stays open either way.
void TF_Hyksz::btnSave1Click()
{
    PointsRules r;
    r.rule = comJfgz->currentIndex();
    // An empty field reads as 0, which by its label means no points.
    r.amountPerPoint = tmfje->text().trimmed().toDouble();
    r.multiFactor = tdbjf->value();
    r.multiFrom = tdate1->date();
    r.multiTo = tdate2->date();
    r.birthdayMode = comSR->currentIndex();
    r.birthdayFactor = tjfbs->value();
    r.birthdayDays = tqhts->value();
    r.carryRemainder = chkYelj->isChecked();
    r.memberDay = comHyr->currentIndex();
    r.monthlyFrom = comMy1->currentText();
    r.monthlyTo = comMy2->currentText();
    r.singleFrom = thyr1->date();
    r.singleTo = thyr2->date();
    bool number = false;
    r.memberDayRate = tzk->text().trimmed().toDouble(&number);
    if (!number && !tzk->text().trimmed().isEmpty()) {
        ui::notice(msg(texts::kRateOutOfRange), this);
        return;
    }
    if (const QString refusal = savePointsRules(dm_, state_, r); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    // Loaded again before the message, so the user sees the stored values while reading it.
    loadRules();
    ui::notice(msg(texts::kSaved), this);
}

// Answers the field of the grid's current row as text, and an empty text for an empty list instead
// of reading a row that is not there.
QString TF_Hyksz::currentText(ui::DataGrid* grid, const char* field) const
{
    db::Dataset& ds = *grid->dataset();
    return ds.isEmpty() ? QString() : ds.fieldByName(QString::fromLatin1(field)).asString();
}

// Serves adding and changing alike: without an id the dialog creates a method.
void TF_Hyksz::runMethodDialog(std::optional<qint64> id)
{
    TF_Hyyh_Add d(dm_, id, this);
    runDialog(d);
    // Queried again whatever the outcome, and before the gift list opens on top, so a method just
    // saved already shows behind it.
    hyyh_.requery();
    if (d.openGiftList) {
        TF_Hyzs gifts(dm_, this);
        // Handed down so that the rule dialogs opened from the gift list run the same way as this
        // window's own.
        gifts.runDialog = runDialog;
        runDialog(gifts);
    }
}

void TF_Hyksz::addMethod() { runMethodDialog(std::nullopt); }

// The check goes by the method's code, the dialog by the row id. Asking first keeps the dialog
// from opening on a method that may not be changed.
void TF_Hyksz::modifyMethod()
{
    if (hyyh_.isEmpty())
        return;
    if (const QString refusal = discountMethodChangeRefusal(currentText(methods, "hh_sn")); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    runMethodDialog(currentId(hyyh_));
}

// The order matters: the refusal comes before the question, so nobody confirms a deletion that is
// then turned down. The code is read once and serves both the check and the deletion.
void TF_Hyksz::deleteMethod()
{
    if (hyyh_.isEmpty())
        return;
    const QString code = currentText(methods, "hh_sn");
    if (const QString refusal = discountMethodDeleteRefusal(dm_, code); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (!ui::confirm(msg(texts::kConfirmDeleteMethod), this))
        return;
    deleteDiscountMethod(dm_, code);
    hyyh_.requery();
}

// Opens the class dialog without an id for a new class; cancelling leaves the list and its current
// row untouched.
void TF_Hyksz::addClass()
{
    TF_Hyfl_Add d(dm_, std::nullopt, this);
    if (runDialog(d) == QDialog::Accepted)
        hyfl_.requery();
}

// Like modifyMethod, it asks for a refusal before opening the dialog, but it queries the list
// again only after a save.
void TF_Hyksz::modifyClass()
{
    if (hyfl_.isEmpty())
        return;
    if (const QString refusal = memberClassChangeRefusal(currentText(classes, "hl_sn")); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    TF_Hyfl_Add d(dm_, currentId(hyfl_), this);
    if (runDialog(d) == QDialog::Accepted)
        hyfl_.requery();
}

// Takes the same steps as deleteMethod: check, question, deletion, fresh list.
void TF_Hyksz::deleteClass()
{
    if (hyfl_.isEmpty())
        return;
    const QString code = currentText(classes, "hl_sn");
    if (const QString refusal = memberClassDeleteRefusal(dm_, code); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (!ui::confirm(msg(texts::kConfirmDeleteClass), this))
        return;
    deleteMemberClass(dm_, code);
    hyfl_.requery();
}

// ---- Special-points goods ------------------------------------------------------------------

namespace {

// Built on the first call and shared after that. Both goods grids start from these columns, so a
// change here shows in both lists.
const QList<ui::GridColumn>& goodsColumns()
{
    static const QList<ui::GridColumn> columns{
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},      {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},       {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
        {QStringLiteral("color_name"), QStringLiteral("注册证号")},
    };
    return columns;
}

}  // namespace

TF_Hyksz_Add::TF_Hyksz_Add(db::TF_DataModule& dm, db::Dataset& goods, bool modify, bool classChosen, QWidget* parent)
    : QDialog(parent),
      tjf(new QSpinBox(this)),
      chkClass(new QCheckBox(QStringLiteral("将此项特殊商品作用于该类别中所有商品"), this)),
      dm_(dm),
      goodsCode_(goods.fieldByName(u"g_sn").asString()),
      modify_(modify)
{
    setWindowTitle(QStringLiteral("特殊商品积分"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const std::pair<const char16_t*, const char16_t*> shown[] = {
        {u"商品编号：", u"g_sn"}, {u"商品名称：", u"g_name"}, {u"规格型号：", u"gg_name"}, {u"单位：", u"dw_name"},
        {u"生产厂商：", u"g_sccs"}, {u"注册证号：", u"color_name"}, {u"当前库存：", u"g_kc"}, {u"备注：", u"g_bz"},
    };
    // The texts are copied into labels, and the goods code was copied on construction, so the
    // dialog no longer depends on the dataset's current row once it is open.
    for (const auto& [caption, field] : shown)
        form->addRow(msg(caption), new QLabel(goods.fieldByName(QStringView(field)).asString(), this));
    layout->addLayout(form);
    // Negative points are typed to be refused with their message, not silently held at 0.
    tjf->setRange(-99999999, 99999999);
    // A new entry starts at 0 points; a change starts at the points stored for the goods.
    tjf->setValue(modify ? int(goods.fieldByName(u"g_tsjf").asFloat()) : 0);
    auto* points = new QHBoxLayout;
    points->addWidget(new QLabel(QStringLiteral("该商品消费一件积"), this));
    points->addWidget(tjf);
    points->addWidget(new QLabel(QStringLiteral("分"), this));
    points->addStretch();
    layout->addLayout(points);
    // Applying the points to a whole class is offered for a change, or for an addition when the
    // goods list is narrowed to a class.
    chkClass->setEnabled(modify || classChosen);
    layout->addWidget(chkClass);
    // Warns on ticking only. The box stays ticked after the message, so the user has to untick it
    // to go back to the single item.
    connect(chkClass, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui::notice(msg(modify_ ? texts::kWholeClassWarningModify : texts::kWholeClassWarning), this);
    });
    addDialogButtons(this, layout, QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
}

// Passes the goods code with the class option; the choice between one item and its class is
// carried out by setSpecialPoints. A refusal keeps the dialog open for a correction.
void TF_Hyksz_Add::btnOKClick()
{
    if (const QString refusal = setSpecialPoints(dm_, goodsCode_, tjf->value(), chkClass->isChecked()); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

// The page's widgets are created here, not in the initialiser list, so methods that use them may
// run only after this one. The grids are bound to their datasets now, and the rows come with
// loadSpecialGoods.
QWidget* TF_Hyksz::buildSpecialPage()
{
    auto* page = new QGroupBox(QStringLiteral("特殊商品积分(特殊商品是按件数积分)"), pages);
    tname = new QLineEdit(page);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setReadOnly(true);
    tKey = new QLineEdit(page);
    tKey->setObjectName(QStringLiteral("tKey"));
    goods = new ui::DataGrid(page);
    special = new ui::DataGrid(page);
    goods->setDataset(goods1_, goodsColumns());
    // A copy of the shared columns, so that the points column added next appears in this grid
    // alone.
    QList<ui::GridColumn> specialColumns = goodsColumns();
    specialColumns.append({QStringLiteral("g_tsjf"), QStringLiteral("每件积分"), false, QStringLiteral("0"), 0});
    special->setDataset(tssp_, specialColumns);

    // The class tree drops down under tname while it is being chosen.
    classPanel = new QFrame(this, Qt::Popup);
    // As a popup the panel is a window of its own and closes on a click outside it. That leaves
    // the class as it was, like the exit button, because only chooseClass takes over a selection.
    classPanel->setFrameShape(QFrame::StyledPanel);
    classTree = new ui::ClassTree(dm_, dm_.query(u"Q_GoodsClass"), classPanel);
    auto* panelLayout = new QVBoxLayout(classPanel);
    panelLayout->addWidget(classTree);
    auto* ok = new QPushButton(QStringLiteral("确定"), classPanel);
    auto* quit = new QPushButton(QStringLiteral("退出"), classPanel);
    panelLayout->addLayout(ui::dialogButtonRow({ok, quit}));
    classPanel->resize(260, 320);
    connect(ok, &QPushButton::clicked, this, &TF_Hyksz::chooseClass);
    connect(quit, &QPushButton::clicked, classPanel, &QWidget::hide);
    connect(classTree, &ui::ClassTree::classActivated, this, &TF_Hyksz::chooseClass);
    // The class field is read-only; a mouse press on it is caught in eventFilter and opens the
    // tree.
    tname->installEventFilter(this);

    auto* all = new QGroupBox(QStringLiteral("所有商品"), page);
    auto* allLayout = new QVBoxLayout(all);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("商品类别："), all));
    filters->addWidget(tname);
    filters->addWidget(new QLabel(QStringLiteral("编号或名称："), all));
    filters->addWidget(tKey);
    auto* add = new QPushButton(QStringLiteral("添加"), all);
    add->setObjectName(QStringLiteral("btnAdd"));
    add->setAutoDefault(false);
    filters->addWidget(add);
    allLayout->addLayout(filters);
    allLayout->addWidget(goods, 1);

    auto* list = new QGroupBox(QStringLiteral("特殊商品列表"), page);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(special, 1);
    auto* modify = new QPushButton(QStringLiteral("修改"), list);
    auto* remove = new QPushButton(QStringLiteral("删除"), list);
    modify->setObjectName(QStringLiteral("btnModi"));
    remove->setObjectName(QStringLiteral("btnDele"));
    listLayout->addLayout(ui::dialogButtonRow({modify, remove}));

    auto* h = new QHBoxLayout(page);
    h->addWidget(all, 3);
    h->addWidget(list, 2);

    connect(add, &QPushButton::clicked, this, &TF_Hyksz::addSpecial);
    connect(modify, &QPushButton::clicked, this, &TF_Hyksz::modifySpecial);
    connect(remove, &QPushButton::clicked, this, &TF_Hyksz::deleteSpecial);
    // The row number is dropped because both handlers work on the current row of their dataset.
    connect(goods, &ui::DataGrid::rowDoubleClicked, this, [this](int) { addSpecial(); });
    connect(special, &ui::DataGrid::rowDoubleClicked, this, [this](int) { modifySpecial(); });
    // The list narrows with each keystroke; this filters rows already read and runs no new query.
    connect(tKey, &QLineEdit::textChanged, this, &TF_Hyksz::filterGoods);
    return page;
}

// Opens the class tree below the class field. The tree is filled before it is shown, and the
// position is converted to screen coordinates because a popup is not placed relative to the
// dialog. The press is consumed here; other events take the usual way.
bool TF_Hyksz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tname && event->type() == QEvent::MouseButtonPress) {
        openClasses();
        classPanel->move(tname->mapToGlobal(QPoint(0, tname->height())));
        classPanel->show();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Reads both goods lists, makes sure the class tree is filled, and ends with filterGoods, so a
// class and search text chosen earlier apply to the fresh rows and the counts are right.
void TF_Hyksz::loadSpecialGoods()
{
    dm_.openQuery(goods1_, specialGoodsSql(false));
    dm_.openQuery(tssp_, specialGoodsSql(true));
    openClasses();
    filterGoods();
}

// The class dataset is shared and may be left open by another window: this window's tree is
// read once, and again whenever the dataset was closed meanwhile.
void TF_Hyksz::openClasses()
{
    if (classesRead_ && dm_.query(u"Q_GoodsClass").active())
        return;
    classTree->open();
    classesRead_ = true;
}

// Having no current entry, or the root, means all goods: code and name are emptied together and
// the class condition falls away. The filter runs last because it reads the code set here.
void TF_Hyksz::chooseClass()
{
    const bool chosen = classTree->currentKey() >= 0 && !classTree->rootIsCurrent();
    classCode_ = chosen ? classTree->currentCode() : QString();
    tname->setText(chosen ? classTree->currentName() : QString());
    classPanel->hide();
    filterGoods();
}

void TF_Hyksz::filterGoods()
{
    // Local copies are needed: the filter stays with the dataset after this method has returned,
    // and it must not follow later changes of the fields.
    const QString code = classCode_;
    const QString key = tKey->text().trimmed();
    if (code.isEmpty() && key.isEmpty())
        goods1_.setFilter({});
    else
        goods1_.setFilter([code, key](const db::RowRef& row) {
            if (!code.isEmpty() && !row.text(u"gc_sn").contains(code))
                return false;
            // With a class and a search text both conditions must hold. The text may stand
            // anywhere in the code or the name, in either case: ab finds a code such as X-AB1.
            return key.isEmpty() || row.text(u"g_sn").contains(key, Qt::CaseInsensitive) ||
                   row.text(u"g_name").contains(key, Qt::CaseInsensitive);
        });
    showCounts();
}

// The footers are plain text and do not follow the datasets, so this is called after each filter
// change or new query.
void TF_Hyksz::showCounts()
{
    goods->setFooterText(u"g_sn", QStringLiteral("记录数：") + QString::number(goods1_.recordCount()));
    special->setFooterText(u"g_sn", QStringLiteral("记录数：") + QString::number(tssp_.recordCount()));
}

// Takes the goods from the current row of the upper list and tells the dialog whether a class is
// chosen, which decides if the whole-class option is available.
void TF_Hyksz::addSpecial()
{
    if (goods1_.isEmpty())
        return;
    TF_Hyksz_Add d(dm_, goods1_, false, !classCode_.isEmpty(), this);
    if (runDialog(d) != QDialog::Accepted)
        return;
    // Both lists are read again because the dialog may have changed the points of a whole class,
    // not just of this row.
    goods1_.requery();
    tssp_.requery();
    showCounts();
}

// Works on the current row of the special list. The class option is always open here, whatever
// class the other list is narrowed to.
void TF_Hyksz::modifySpecial()
{
    if (tssp_.isEmpty())
        return;
    TF_Hyksz_Add d(dm_, tssp_, true, true, this);
    if (runDialog(d) != QDialog::Accepted)
        return;
    goods1_.requery();
    tssp_.requery();
    showCounts();
}

// Clears the points by goods code and then reads both lists again; the goods themselves are not
// deleted here.
void TF_Hyksz::deleteSpecial()
{
    if (tssp_.isEmpty())
        return;
    if (!ui::confirm(msg(texts::kConfirmDeleteSpecial), this))
        return;
    clearSpecialPoints(dm_, tssp_.fieldByName(u"g_sn").asString());
    goods1_.requery();
    tssp_.requery();
    showCounts();
}

}  // namespace members
