#pragma once
// The query page of approved documents in three views: "单据表" (the documents, with the lines
// of the selected one below), "汇总表" (one row per product, with its lines below) and "明细表"
// (every line). It is a list page: the buttons row, the filter row (the date range with its
// quick ranges, the kind's warehouse, search text and goods text) and the views as its body.
// It previews the selected document, cancels one approval or every listed one, prints the view
// shown as a list and exports it; the detail view can print the check record.
//
// A kind describes its datasets, columns, texts and buttons in a QueryPageSpec and fills in the
// hooks: the statements of its views, the cancelling, and where it differs, the preview.

#include "common/documents/document_rules.h"
#include "ui/documents/line_grid.h"
#include "ui/list_page.h"

#include <QDialog>
#include <QList>
#include <QString>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

enum class QueryView { Documents, Summary, Details };

// What a button of the row does; the row shows them in the order the kind lists them.
enum class QueryButton {
    Advanced,    // "高级查询": the kind's own filter dialog
    View,        // "查看单据"
    Print,       // "打印": the view as a list
    Export,      // "导出"
    Cancel,      // "取消审核": the selected document, in the documents view
    CancelAll,   // "全部取消": every listed document
    Record,      // "验收记录": the check record of the detail view, shown there only
    Exit,        // "退出"
};

struct QueryButtonSpec {
    QueryButton role;
    const char* objectName;
    QString caption = {};   // "" for the role's own
};

struct QueryGridSpec {
    const char16_t* dataset = nullptr;
    QList<LineGridColumn> columns = {};
};

struct QueryPageSpec {
    // The upper and lower grids of each view; the detail view has no lower grid. A kind
    // without a summary leaves its two grids out: the page then has two views.
    QueryGridSpec documents;
    QueryGridSpec documentLines;
    QueryGridSpec summary = {};
    QueryGridSpec goodsLines = {};
    QueryGridSpec details;
    QString dateLabel;                    // "查询时间：" or "查询日期："
    bool datesKeptOnEnter = false;        // the window sets the range when a new entry begins
    QString warehouseLabel = {};          // "" without a warehouse choice
    QString keyLabel = {};                // "" without a search text
    QString otherKeyLabel = {};           // the search text's label outside the documents view, "" for the same
    bool goodsKey = false;                // "商品名称/编号/简码：" in the summary and detail views
    bool lowerCaption = false;            // a line above the views naming the selected row
    bool focusGridAfterSearch = false;
    QList<QueryButtonSpec> buttons;
    // The right that cancels approvals.
    const char16_t* cancelModule;
    int cancelRight;
    QString cancelOnlyInDocuments;        // told when cancelling outside the documents view
    QString cancelAllQuestion = {};
    // The print of the view: the title of each view in the order of QueryView, unless the
    // kind words it itself.
    QStringList printTitles = {};
    bool printNeedsCostRight = false;     // a list without cost prices is not printed
    bool printTitleVariable = false;      // the heading also gets the title as [bTitle]
    // The stored document's print key for "查看单据", unless the kind previews otherwise.
    QString printKey = {};
    // The check record of the detail view: its template, its name, and whether [comName] is filled.
    QString recordTemplate = {};
    QString recordName = {};
    bool recordNamesCompany = false;
};

// The advanced filter a query page opens from "高级查询": the kind's rows of choices, then
// "确定(F5)", which accepts it (the search is wanted), and "退出(Esc)".
class QueryFilterDialog : public QDialog {
    Q_OBJECT
public:
    QueryFilterDialog(const QString& objectName, const QString& title, QWidget* parent = nullptr);

protected:
    QFormLayout* form;
};

class QueryPage : public ListPage {
    Q_OBJECT
public:
    QueryPage(db::TF_DataModule& dm, common::RunState& state, QueryPageSpec spec, QWidget* parent = nullptr);

    QRadioButton* rDjb;   // "单据表"
    QRadioButton* rHzb;   // "汇总表", hidden without a summary
    QRadioButton* rMxb;   // "明细表"
    QLabel* dateLabel;
    QComboBox* comCk = nullptr;           // with a warehouse label only
    QLabel* goodsLabel = nullptr;         // with a goods text only
    SearchEdit* goodsEdit = nullptr;
    QLabel* lowerLabel = nullptr;         // with a lower caption only
    QPushButton* btnUnChk = nullptr;
    QPushButton* btnUnChkAll = nullptr;
    QPushButton* btnRecord = nullptr;
    QPushButton* btnPrint = nullptr;
    LineGrid* documentsGrid;
    LineGrid* documentLinesGrid;
    LineGrid* summaryGrid = nullptr;      // with a summary only
    LineGrid* goodsLinesGrid = nullptr;
    LineGrid* detailsGrid;

    // Entering the page: this month, the documents view, the kind's own reset; then the search.
    void enter();
    void search();
    void viewDocument();
    void cancelApproval();
    virtual void cancelAll();
    void printView();
    void printRecord();
    void exportView();
    virtual void advancedSearch() {}

    QueryView view() const;
    // The view shown as a kind's search names it (an enum of Documents, Summary, Details).
    template <class View>
    View viewAs() const
    {
        return view() == QueryView::Documents ? View::Documents
               : view() == QueryView::Summary ? View::Summary
                                              : View::Details;
    }
    db::Dataset& rows() const;   // the rows of the view shown
    // The filters as the statements take them: the dates as text, the warehouse code ("" for
    // all), the search and goods texts.
    QString fromText() const;
    QString toText() const;
    QString warehouse() const;
    QString key() const;
    QString goodsKey() const;

protected:
    // The statement of the view shown.
    virtual common::documents::Query query() const = 0;
    // The lower grids' statements: the lines of the selected document ("gl_djh") in the
    // documents view, the lines of the selected product ("g_sn") in the summary (a kind
    // without a summary leaves it out).
    virtual common::documents::Query documentLinesQuery(const QString& number) const = 0;
    virtual common::documents::Query goodsLinesQuery(const QString& goods) const;
    // Cancels the approval of `number` (the page has checked the right, the view and the
    // selection); true when the list is to be searched again.
    virtual bool cancelDocument(const QString& number) = 0;
    // Cancels every listed document it may; what it tells the operator.
    virtual QString cancelDocuments(const QStringList& numbers);
    // Entering, before the search: the kind's own filters and columns.
    virtual void reset() {}
    // Another view was chosen, before its search.
    virtual void viewChanged() {}
    virtual void openDocument(const QString& number);
    virtual QString storedPrintKey(const QString& number) const;
    virtual QString printTitle() const;
    virtual QString lowerCaptionText(QueryView view, db::Dataset& upper) const;
    virtual void exitPage();

    bool entering() const { return entering_; }
    // Opens the advanced filter; true when it was confirmed and its choices are to be read.
    bool chooseFilters(QueryFilterDialog& dialog);
    LineGrid& shownGrid() const;
    QList<LineGrid*> grids() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    void showLower();
    void applyView();
    QString selectedNumber() const;
    void fillWarehouses();

    QueryPageSpec spec_;
    db::Dataset& documents_;
    db::Dataset& documentLines_;
    db::Dataset* summary_;
    db::Dataset* goodsLines_;
    db::Dataset& details_;
    QStackedWidget* views_;
    bool entering_ = false;
};

}  // namespace ui
