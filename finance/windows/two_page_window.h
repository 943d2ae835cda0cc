#pragma once
// The shape of the cash journal and the expenses windows: a page of pending rows (entered,
// changed, approved, printed) beside a statistics page of the approved ones in detail or
// summed, each page with its own dates and filters. The frame is built here once: the tabs,
// the detail/summary switch, the set-up on showing, the right that approves and cancels, the
// approve and cancel menus, F2 and Esc, the searches and footers, export and list prints. A
// window adds its buttons and filters and answers the hooks.

#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace finance {

struct TwoPageShape {
    const char* objectName;
    const char16_t* caption;
    const char16_t* entryTab;
    const char16_t* statsTab;
    const char16_t* pendingDataset;
    const char16_t* detailDataset;
    const char16_t* summaryDataset;
    int approveRight;   // the rcgl position that approves and cancels
    const char16_t* statsExportFilter;
    // Footers: the count's column and the summed columns of each list.
    const char* pendingCount;
    QStringList pendingSums;
    const char* detailCount;
    QStringList detailSums;
    const char* summaryCount;
    QStringList summarySums;
    // The kept layouts of the pending and the detail grid, on their menus; none when null.
    const char16_t* pendingLayout = nullptr;
    const char16_t* detailLayout = nullptr;
};

class TwoPageListWindow : public QDialog {
    Q_OBJECT
public:
    std::function<int(QDialog&)> runDialog;
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;
    // The hint before a grid's layout is changed by hand.
    std::function<void(QWidget*)> showLayoutHint;

    QTabWidget* pages;
    ui::ListPage* entryPage;
    ui::ListPage* statsPage;
    ui::DataGrid* summaryGrid;
    QRadioButton* rbDetail;
    QRadioButton* rbSummary;

    db::Dataset& pending() const { return pending_; }
    db::Dataset& detail() const { return detail_; }
    db::Dataset& summary() const { return summary_; }

    void FormActivate();
    void searchPending();
    void searchStats();
    void printPending();
    void printStats();
    bool FormKeyDown(QKeyEvent& key);

protected:
    enum class ListPrint { Pending, Detail, Summary };

    TwoPageListWindow(db::TF_DataModule& dm, common::RunState& state, const TwoPageShape& shape, QWidget* parent);

    // Hooks of the window.
    virtual void fillFilters() = 0;   // the choice lists, at every showing
    virtual common::documents::Query pendingQuery() const = 0;
    virtual common::documents::Query statsQuery(bool summed) const = 0;
    virtual common::PrintResult printRows(ListPrint list, db::Dataset& rows, const QDate& from, const QDate& to,
                                          report::ReportOutput& output) = 0;
    virtual void activated() {}   // after the set-up of every showing

    // Dates with their menu and the search button of a page, the page's search wired.
    void setUpPage(ui::ListPage* page, const char* fromName, const char* toName);
    // The approving button of the pending page and the cancelling one of the statistics page,
    // both enabled by the shape's right, each with its menu item on its grid (and the grid's
    // layout item when the shape names its layout).
    void setApproval(QPushButton* approve, QPushButton* cancel, const std::function<void()>& approveOne,
                     const std::function<void()>& cancelOne);
    void exportPending();
    void exportStats();
    void report(const common::PrintResult& result);
    // The current pending row's or approved row's value ("" without one).
    QString pendingText(QStringView field) const;
    QString detailText(QStringView field) const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& pending_;
    db::Dataset& detail_;
    db::Dataset& summary_;

    void showEvent(QShowEvent* event) override;

private:
    void showSummary(bool on);

    const TwoPageShape& shape_;
    QPushButton* approve_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::vector<ui::GridLayoutBinding*> layouts_;
};

}  // namespace finance
