/*
 * Provides two dialogs for members: one collects search criteria, the other exports mobile
 * numbers. TF_Hygl_Gjcx runs no member search itself; its user opens it and reads criteria(),
 * where an unticked criterion is left unset. TF_Hygl_Mobile does its work in btnOKClick, from the
 * choice of group and file to the export, and closes only after numbers were written.
 */
#include "members/windows/member_query_dialogs.h"

#include "members/texts.h"

#include "db/clock.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }

QDateEdit* dateEdit(QWidget* parent, const QDate& day)
{
    auto* e = new QDateEdit(day, parent);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

// The inputs of a criterion are usable only while it is ticked.
void enableWhenTicked(QCheckBox* box, std::initializer_list<QWidget*> inputs)
{
    for (QWidget* w : inputs) {
        // toggled fires only on a change, so the starting state is set by hand to match a box that
        // begins unticked.
        w->setEnabled(false);
        QObject::connect(box, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
}

// The index of the list is cast straight to Comparison, so the enum must keep the order "=", ">",
// "<" of the entries: index 2 is "<". With nothing selected the index is -1, and max turns it into
// 0, the first entry.
std::optional<NumberCondition> numberCondition(const TF_Hygl_Gjcx::NumberInput& in)
{
    if (!in.on->isChecked())
        return std::nullopt;
    return NumberCondition{Comparison(std::max(0, in.op->currentIndex())), in.value->value()};
}

// Both days are passed on as entered; their order is not checked here.
std::optional<DateRange> dateRange(const TF_Hygl_Gjcx::DateInput& in)
{
    if (!in.on->isChecked())
        return std::nullopt;
    return DateRange{in.from->date(), in.to->date()};
}

// Ticked with an empty input gives an empty string, which is not the same as no value: the
// criterion still counts as set.
std::optional<QString> text(const QCheckBox* on, const QLineEdit* edit)
{
    return on->isChecked() ? std::optional<QString>(edit->text().trimmed()) : std::nullopt;
}

}  // namespace

// ---- TF_Hygl_Gjcx -------------------------------------------------------------------------

TF_Hygl_Gjcx::TF_Hygl_Gjcx(db::TF_DataModule& dm, QWidget* parent)
    : QDialog(parent),
      chkMethod(new QCheckBox(QStringLiteral("优惠方式"), this)),
      comMethod(new QComboBox(this)),
      chkIdNo(new QCheckBox(QStringLiteral("证件号码"), this)),
      tIdNo(new ui::SearchEdit(this)),
      chkAddress(new QCheckBox(QStringLiteral("联系地址"), this)),
      tAddress(new ui::SearchEdit(this)),
      rbAll(new QRadioButton(QStringLiteral("全部"), this)),
      rbUsable(new QRadioButton(QStringLiteral("可用"), this)),
      rbBlocked(new QRadioButton(QStringLiteral("不可用"), this))
{
    setWindowTitle(QStringLiteral("高级查询"));
    // The presets below start from the date of the data module's clock, not from a separate call
    // to the system date.
    const QDate today = dm.clock().today();
    auto* grid = new QGridLayout;
    int row = 0;
    ui::fillCodeCombo(comMethod, dm, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"),
                      QStringLiteral("id"), QString());
    // If the table has no rows, the index stays at -1, and criteria() checks for that.
    comMethod->setCurrentIndex(0);
    grid->addWidget(chkMethod, row, 0);
    grid->addWidget(comMethod, row++, 1, 1, 3);
    enableWhenTicked(chkMethod, {comMethod});

    // Builds one row of the form and returns its widgets. row is captured by reference and moves
    // on with the last widget placed, so the order of the calls is the order on screen.
    auto number = [&](const char16_t* caption, int decimals) {
        NumberInput in{new QCheckBox(QString::fromUtf16(caption), this), new QComboBox(this), new QDoubleSpinBox(this)};
        in.op->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")});
        in.value->setDecimals(decimals);
        in.value->setRange(-999999999, 999999999);
        in.value->setButtonSymbols(QAbstractSpinBox::NoButtons);
        grid->addWidget(in.on, row, 0);
        grid->addWidget(in.op, row, 1);
        grid->addWidget(in.value, row++, 2, 1, 2);
        enableWhenTicked(in.on, {in.op, in.value});
        return in;
    };
    // Points are entered as whole numbers, the two amounts with two decimals.
    points = number(u"会员积分", 0);
    spend = number(u"累计消费", 2);
    balance = number(u"卡内金额", 2);

    // Works like number, but for a period with a first and a last day.
    auto dates = [&](const char16_t* caption, const QDate& from, const QDate& to) {
        DateInput in{new QCheckBox(QString::fromUtf16(caption), this), dateEdit(this, from), dateEdit(this, to)};
        grid->addWidget(in.on, row, 0);
        grid->addWidget(in.from, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 2);
        grid->addWidget(in.to, row++, 3);
        enableWhenTicked(in.on, {in.from, in.to});
        return in;
    };
    // 360 months are 30 years: on 2024-05-10 the period starts at 1994-05-10.
    birthday = dates(u"出生日期", today.addMonths(-360), today);
    joined = dates(u"加入日期", today, today);
    // Looks ahead instead of back: on 2024-05-10 it runs to 2024-05-13, so ticking it alone covers
    // cards that are about to expire.
    expiry = dates(u"失效日期", today, today.addDays(3));

    for (const auto& [box, edit] : {std::pair{chkIdNo, tIdNo}, std::pair{chkAddress, tAddress}}) {
        edit->setMaxLength(64);
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row++, 1, 1, 3);
        enableWhenTicked(box, {edit});
    }

    auto* status = new QGroupBox(QStringLiteral("会员状态："), this);
    auto* statusRow = new QHBoxLayout(status);
    // The group makes the three buttons exclude one another, so one of them stays checked after
    // the default is set below.
    auto* statuses = new QButtonGroup(this);
    for (QRadioButton* b : {rbAll, rbUsable, rbBlocked}) {
        statusRow->addWidget(b);
        statuses->addButton(b);
    }
    rbAll->setChecked(true);

    auto* ok = ui::namedButton(this, "btnOK", QStringLiteral("确定"));
    auto* cancel = ui::namedButton(this, "btnCancel", QStringLiteral("取消"));
    // Nothing is checked on accept; the inputs are read later through criteria(), while the dialog
    // object still exists.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(status);
    layout->addLayout(ui::dialogButtonRow({ok, cancel}));
}

// Turns the inputs into criteria without changing the dialog, so it can be called more than once.
AdvancedCriteria TF_Hygl_Gjcx::criteria() const
{
    AdvancedCriteria c;
    // A ticked box with an empty list leaves methodCode at its default, since there is no index to
    // look a code up by.
    if (chkMethod->isChecked() && comMethod->currentIndex() >= 0)
        c.methodCode = ui::getComboCode(comMethod, comMethod->currentIndex());
    c.points = numberCondition(points);
    c.spend = numberCondition(spend);
    c.balance = numberCondition(balance);
    c.birthday = dateRange(birthday);
    c.joined = dateRange(joined);
    c.expiry = dateRange(expiry);
    c.idNo = text(chkIdNo, tIdNo);
    c.address = text(chkAddress, tAddress);
    // If neither of the two narrower buttons is checked, the result is All.
    c.status = rbUsable->isChecked() ? StatusFilter::Usable : rbBlocked->isChecked() ? StatusFilter::Blocked : StatusFilter::All;
    return c;
}

// ---- TF_Hygl_Mobile -----------------------------------------------------------------------

TF_Hygl_Mobile::TF_Hygl_Mobile(db::TF_DataModule& dm, QWidget* parent)
    : QDialog(parent),
      rbAll(new QRadioButton(QStringLiteral("导出所有会员的手机号"), this)),
      rbPoints(new QRadioButton(QStringLiteral("导出指定积分会员的手机号"), this)),
      rbNoPoints(new QRadioButton(QStringLiteral("导出无积分会员的手机号"), this)),
      rbBirthday(new QRadioButton(QStringLiteral("导出今天生日会员的手机号"), this)),
      tjf(new QSpinBox(this)),
      dm_(dm)
{
    setWindowTitle(QStringLiteral("导出手机号"));
    tjf->setObjectName(QStringLiteral("tjf"));
    // The default upper limit of 99 would be too low for points.
    tjf->setRange(0, 99999999);
    tjf->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QButtonGroup(this);
    for (QRadioButton* b : {rbAll, rbPoints, rbNoPoints, rbBirthday}) {
        choices->addButton(b);
        layout->addWidget(b);
        // The input for the points goes directly below the choice it belongs to, so it is laid out
        // inside the loop.
        if (b == rbPoints) {
            auto* row = new QHBoxLayout;
            row->addSpacing(24);
            row->addWidget(new QLabel(QStringLiteral("积分大于"), this));
            row->addWidget(tjf);
            row->addStretch();
            layout->addLayout(row);
        }
    }
    // Leaving this choice sets the points back to 0, so btnOKClick passes 0 for the other groups
    // and not a number typed earlier.
    connect(rbPoints, &QRadioButton::toggled, this, [this](bool chosen) {
        if (!chosen)
            tjf->setValue(0);
        tjf->setEnabled(chosen);
    });
    rbAll->setChecked(true);
    // rbPoints was never checked up to here, so its signal has not fired and the input must be
    // disabled by hand.
    tjf->setEnabled(false);
    layout->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)")));
}

// All is the answer when none of the three special choices is checked.
MobileGroup TF_Hygl_Mobile::group() const
{
    if (rbPoints->isChecked())
        return MobileGroup::PointsFrom;
    if (rbNoPoints->isChecked())
        return MobileGroup::NoPoints;
    if (rbBirthday->isChecked())
        return MobileGroup::BirthdayToday;
    return MobileGroup::All;
}

// Asks for the file first; cancelling there returns to the dialog without a message. An error or
// an empty result is reported and leaves the dialog open, so another group or file can be tried.
void TF_Hygl_Mobile::btnOKClick()
{
    const QString chosen = ui::saveFileName(windowTitle(), ui::dialogFilter(QStringLiteral("(*.txt)|*.txt")), {}, this);
    if (chosen.isEmpty())
        return;
    const MobileExportResult r = exportMobiles(dm_, group(), tjf->value(), chosen);
    if (!r.error.isEmpty()) {
        ui::notice(r.error, this);
        return;
    }
    // Checked after the error, so that a failed export is not reported as a group without numbers.
    if (r.count == 0) {
        ui::notice(msg(texts::kNoMobilesToExport), this);
        return;
    }
    ui::notice(msg(texts::kMobilesExported), this);
    accept();
}

}  // namespace members
