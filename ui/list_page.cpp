/*
 * Provides the parts of a query page and puts them together. A quick range travels from the date
 * menu through choose() to quickDateRange(), which works out the two days; they go into the date
 * edits and rangeChosen() tells the window to run its query. The menu's day comes from today_,
 * which openOn() and setToday() replace. ListPage stacks the button row, the search row and the
 * grid, and leaves the searching to the window.
 */
#include "ui/list_page.h"

#include "ui/grid_export.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

bool isRefusedKeyChar(QChar ch)
{
    static const QString refused = QStringLiteral("!%&',=?[\\]^\"@");
    return refused.contains(ch);
}

void SearchEdit::keyPressEvent(QKeyEvent* event)
{
    // The whole text is tested, because one key event can carry several characters. A refused one
    // is accepted without reaching QLineEdit, so it is neither typed nor offered to the parent
    // widgets.
    const QString text = event->text();
    if (!text.isEmpty() && std::any_of(text.begin(), text.end(), isRefusedKeyChar)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Both days belong to the range. On 15 March, LastSevenDays gives 8 to 15 March, LastMonth 1
// February to 15 March, PreviousMonth the whole of February, and LastSixMonths starts on 1
// September.
std::pair<QDate, QDate> quickDateRange(QuickRange range, const QDate& today)
{
    // Months are counted from the 1st because addMonths() shortens a day the target month lacks:
    // 31 March less one month would give the end of February.
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (range) {
    case QuickRange::Today: return {today, today};
    case QuickRange::Yesterday: return {today.addDays(-1), today.addDays(-1)};
    case QuickRange::DayBefore: return {today.addDays(-2), today.addDays(-2)};
    case QuickRange::LastSevenDays: return {today.addDays(-7), today};
    case QuickRange::LastMonth: return {firstOfMonth.addMonths(-1), today};
    case QuickRange::ThisMonth: return {firstOfMonth, today};
    case QuickRange::PreviousMonth: return {firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    case QuickRange::AllTime: return {QDate(2000, 1, 1), QDate(9999, 12, 31)};
    case QuickRange::LastSixMonths: return {firstOfMonth.addMonths(-6), today};
    case QuickRange::LastTwelveMonths: return {firstOfMonth.addMonths(-12), today};
    // On the 1st of a month this ends on the last day of the month before, so the end never falls
    // before the start.
    case QuickRange::LastMonthToYesterday: return {firstOfMonth.addMonths(-1), today.addDays(-1)};
    }
    return {today, today};
}

QString quickRangeCaption(QuickRange range)
{
    switch (range) {
    case QuickRange::Today: return QStringLiteral("今天(&T)");
    case QuickRange::Yesterday: return QStringLiteral("昨天(&U)");
    case QuickRange::DayBefore: return QStringLiteral("前天(&V)");
    case QuickRange::LastSevenDays: return QStringLiteral("最近七天(&W)");
    // Both variants share a caption, so the menu text stays the same whichever one lastMonth_
    // holds.
    case QuickRange::LastMonth:
    case QuickRange::LastMonthToYesterday: return QStringLiteral("最近一月(&X)");
    case QuickRange::ThisMonth: return QStringLiteral("本月(&Y)");
    case QuickRange::PreviousMonth: return QStringLiteral("上月(&Z)");
    case QuickRange::AllTime: return QStringLiteral("所有时间(&A)");
    case QuickRange::LastSixMonths: return QStringLiteral("最近6个月(&6)");
    case QuickRange::LastTwelveMonths: return QStringLiteral("最近12个月(&1)");
    }
    return {};
}

// The time takes in the whole last day: a row stamped 18:30 on it still sorts before this text.
QString rangeEndText(const QDate& last)
{
    return last.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

DateRangeBar::DateRangeBar(QWidget* parent)
    : QWidget(parent), from_(new QDateEdit(this)), to_(new QDateEdit(this)), button_(new QToolButton(this)),
      menu_(new QMenu(this)), today_(QDate::currentDate())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (QDateEdit* e : {from_, to_}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        // The upper limit is the end of AllTime, so that range fits into the edits unchanged.
        e->setMaximumDate(QDate(9999, 12, 31));
    }
    row->addWidget(new QLabel(QStringLiteral("从"), this));
    row->addWidget(from_);
    row->addWidget(new QLabel(QStringLiteral("到"), this));
    row->addWidget(to_);
    button_->setText(QStringLiteral("日期"));
    button_->setMenu(menu_);
    button_->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(button_);
    // lastMonth_ and today_ are read when the item is clicked, so setToday() and
    // endLastMonthYesterday() work although they are called after the menu is built.
    for (QuickRange r : {QuickRange::Today, QuickRange::Yesterday, QuickRange::DayBefore, QuickRange::LastSevenDays,
                         QuickRange::LastMonth, QuickRange::ThisMonth, QuickRange::PreviousMonth, QuickRange::AllTime})
        menu_->addAction(quickRangeCaption(r), this, [this, r] { choose(r == QuickRange::LastMonth ? lastMonth_ : r, today_); });
}

// Appends on each call, so a window calls it once.
void DateRangeBar::addLongRanges()
{
    for (QuickRange r : {QuickRange::LastSixMonths, QuickRange::LastTwelveMonths})
        menu_->addAction(quickRangeCaption(r), this, [this, r] { choose(r, today_); });
}

QDate DateRangeBar::from() const { return from_->date(); }
QDate DateRangeBar::to() const { return to_->date(); }

void DateRangeBar::setRange(const QDate& from, const QDate& to)
{
    from_->setDate(from);
    to_->setDate(to);
}

void DateRangeBar::openOn(const QDate& today)
{
    // Kept for the menu too, whose later choices count from this day and not from the computer's
    // clock.
    today_ = today;
    const auto [first, last] = quickDateRange(QuickRange::ThisMonth, today);
    setRange(first, last);
}

// Both edits are set before the signal, so a slot that reads from() and to() gets the new range.
// The day passed in is not stored.
void DateRangeBar::choose(QuickRange range, const QDate& today)
{
    const auto [from, to] = quickDateRange(range, today);
    setRange(from, to);
    Q_EMIT rangeChosen();
}

ListPage::ListPage(QWidget* parent)
    : QWidget(parent), buttons_(new QHBoxLayout), searchRow_(new QHBoxLayout), searchLabel_(new QLabel(this)),
      search_(new SearchEdit(this)), searchButton_(new QPushButton(this)), dates_(new DateRangeBar(this)),
      grid_(new DataGrid(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // addButton() relies on this stretch being the last item of the row.
    buttons_->addStretch();
    layout->addLayout(buttons_);
    searchRow_->addWidget(searchLabel_);
    searchRow_->addWidget(search_, 1);
    searchButton_->setObjectName(QStringLiteral("btnSearch"));
    searchButton_->setText(QStringLiteral("查询"));
    searchRow_->addWidget(searchButton_);
    searchRow_->addWidget(dates_);
    dates_->hide();
    layout->addLayout(searchRow_);
    layout->addWidget(grid_, 1);
}

QPushButton* ListPage::addButton(const QString& objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    // Qt makes push buttons in a dialog auto-default, which lets Enter press them; the page's
    // added buttons are kept out of that.
    b->setAutoDefault(false);
    // With three buttons and the stretch the count is 4, so the new one goes in at 3, just before
    // the stretch.
    buttons_->insertWidget(buttons_->count() - 1, b);
    return b;
}

// Meant for one call, since afterwards the grid is no longer in the layout to be replaced. The
// grid is hidden and not deleted because grid() and exportToExcel() still use it.
void ListPage::setBody(QWidget* body)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    grid_->hide();
    layout->replaceWidget(grid_, body);
    layout->setStretchFactor(body, 1);
}

bool ListPage::exportToExcel(const QString& windowsFilter)
{
    return exportGrid(*grid_, this, windowsFilter);
}

}  // namespace ui
