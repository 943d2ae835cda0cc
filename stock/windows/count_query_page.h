#pragma once
// "库存盘点查询": the third page of the count window: the approved counts of a date range as
// documents (with the lines of the selected one) or as lines, the document's print, the
// cancellation of one count's approval and of every other document after the last count.

#include <QWidget>

class QPushButton;
class QRadioButton;

namespace common {
struct RunState;
}
namespace db {
class Dataset;
class TF_DataModule;
}
namespace ui {
class DateRangeBar;
class LineGrid;
class SearchEdit;
}

namespace stock {

class CountQueryPage : public QWidget {
    Q_OBJECT
public:
    CountQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ui::DateRangeBar* dates;
    ui::SearchEdit* tkey3;
    QRadioButton* rDjb3;
    QRadioButton* rMxb3;
    QPushButton* btnSearch3;
    QPushButton* btn_ChaKan4;
    QPushButton* btn_UnChk;
    QPushButton* btnUnChkAll;
    QPushButton* btn_Prin4;      // "打印"
    QPushButton* btn_Export4;    // "导出"
    ui::LineGrid* cxGrid31;    // the documents
    ui::LineGrid* cxGrid32;    // the lines of the selected one
    ui::LineGrid* cxGrid35;    // the lines of every listed document

    // A new entry of the window: the first of this month to today.
    void initRange();
    // Entering the page: the document view, no key, the search.
    void enter();
    void btnSearch3Click();
    void setDjbList();
    void btnChaKanClick();
    void btn_UnChkClick();
    void btnUnChkAllClick();
    void btn_Prin4Click();
    void btn_Export4Click();
    void applyRights();
    db::Dataset& documents() const { return documents_; }
    db::Dataset& details() const { return details_; }

private:
    QString selectedNumber() const;
    // The list the view shows: the documents or the lines.
    ui::LineGrid& shownList() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& documents_;
    db::Dataset& lines_;
    db::Dataset& details_;
};

}  // namespace stock
