#pragma once
// The list/query page that most windows are made of: a row of buttons, a search field (and,
// for query pages, a date range with its menu of quick ranges), and the grid with its footer.
// A window builds one, adds its own buttons and tells it what to run; the page does the rest
// (refusing characters in the search field, the date menu, export of the grid).

#include "ui/data_grid.h"

#include <QDate>
#include <QLineEdit>
#include <QWidget>
#include <utility>

#include "ui/qt_widgets_fwd.h"

namespace ui {

// The characters that search, party, remark and key fields refuse as they are typed:
// ! % & ' , = ? [ \ ] ^, the double quote and the at sign. A pasted text still gets in; what
// reaches a statement is bound or sanitised anyway.
bool isRefusedKeyChar(QChar ch);

class SearchEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The quick ranges of the date menu.
enum class QuickRange {
    Today, Yesterday, DayBefore, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime,
    // The longer menu adds these: from the first of the month six or twelve months back.
    LastSixMonths, LastTwelveMonths,
    // "最近一月(&X)" of the till's rankings: from the first of the previous month to yesterday.
    LastMonthToYesterday
};
std::pair<QDate, QDate> quickDateRange(QuickRange range, const QDate& today);
// "今天(&T)" ... "所有时间(&A)".
QString quickRangeCaption(QuickRange range);
// The last day of a range as the statements compare it: the day followed by " 23:59:59".
QString rangeEndText(const QDate& last);

class DateRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit DateRangeBar(QWidget* parent = nullptr);
    QDate from() const;
    QDate to() const;
    void setRange(const QDate& from, const QDate& to);
    // Sets the range of the choice as of `today` and reports it.
    void choose(QuickRange range, const QDate& today);
    void setToday(const QDate& today) { today_ = today; }
    // As a window opens: today is known and the range runs from the first of its month to
    // today, without reporting a choice.
    void openOn(const QDate& today);
    QDateEdit* fromEdit() const { return from_; }
    QDateEdit* toEdit() const { return to_; }
    QMenu* menu() const { return menu_; }
    // "最近6个月(&6)" and "最近12个月(&1)" after the usual items.
    void addLongRanges();
    // "最近一月(&X)" ends yesterday instead of today.
    void endLastMonthYesterday() { lastMonth_ = QuickRange::LastMonthToYesterday; }

Q_SIGNALS:
    void rangeChosen();   // a quick range was chosen: run the page's query

private:
    QDateEdit* from_;
    QDateEdit* to_;
    QToolButton* button_;
    QMenu* menu_;
    QDate today_;
    QuickRange lastMonth_ = QuickRange::LastMonth;
};

class ListPage : public QWidget {
    Q_OBJECT
public:
    explicit ListPage(QWidget* parent = nullptr);

    // The buttons row; buttons are added in order, a stretch keeps them to the left.
    QPushButton* addButton(const QString& objectName, const QString& caption);
    QHBoxLayout* buttonRow() const { return buttons_; }
    // The search row: label, field and button, then room for the window's own controls.
    QLabel* searchLabel() const { return searchLabel_; }
    SearchEdit* searchEdit() const { return search_; }
    QPushButton* searchButton() const { return searchButton_; }
    QHBoxLayout* searchRow() const { return searchRow_; }
    // Hidden until a query page shows it.
    DateRangeBar* dateRange() const { return dates_; }
    DataGrid* grid() const { return grid_; }

    // A page of several views puts its own body where the one grid was; the grid is hidden.
    void setBody(QWidget* body);

    // The export of the list: asks for the file and writes it; false when cancelled.
    bool exportToExcel(const QString& windowsFilter);

private:
    QHBoxLayout* buttons_;
    QHBoxLayout* searchRow_;
    QLabel* searchLabel_;
    SearchEdit* search_;
    QPushButton* searchButton_;
    DateRangeBar* dates_;
    DataGrid* grid_;
};

}  // namespace ui
