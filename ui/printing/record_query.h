#pragma once
// The query window of records kept by a maintainer, in two views: "明细表" (one row per record,
// newest first) and "汇总表" (the quantities summed). It is a list page: the period with its
// quick ranges, the window's own filters, "养护员：" ("所有养护员" or one maintainer, by name) and
// "相关信息："; the detail view's record is changed ("修改数量", a double click) and deleted, the
// view shown is exported and printed. The maintenance records and the after-sales service
// records are queried this way; each describes its datasets, columns and texts and fills in
// the hooks.

#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"
#include "ui/data_grid.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace ui {

struct RecordQueryShape {
    // The print of a view's rows for the period shown.
    using PrintRows = common::PrintResult (*)(db::TF_DataModule& dm, const db::Dataset& rows, const QString& from,
                                              const QString& to, report::ReportOutput& output);

    QString objectName;             // "TF_Yhcx"
    QString caption;
    const char16_t* detailDataset = u"Q_Yhdj";
    const char16_t* summaryDataset = u"Q_Yhhz";
    QList<GridColumn> detailColumns;
    QList<GridColumn> summaryColumns;
    QString detailQuantity;         // summed in the footer of each view
    QString summaryQuantity;
    QString deleteQuestion;
    QString exportFilter;           // the save dialog's file types
    void (*deleteRecord)(db::TF_DataModule& dm, std::int64_t id) = nullptr;
    PrintRows printDetail = nullptr;
    PrintRows printSummary = nullptr;
};

// A text column of the record lists, and a quantity in the operator's decimals.
GridColumn recordColumn(const char* field, const char* caption);
GridColumn recordQuantity(const char* field, const char* caption, const common::RunState& state);

class RecordQueryWindow : public QDialog {
    Q_OBJECT
public:
    std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)> printOutput;

    ListPage* page;
    QComboBox* comAzg;
    QRadioButton* rMxb;
    QRadioButton* rHzb;
    DataGrid* detailGrid;
    DataGrid* summaryGrid;
    QPushButton* btnModi;
    QPushButton* btnDele;

    db::Dataset& detail() const { return detail_; }
    db::Dataset& summary() const { return summary_; }
    bool summaryShown() const;

    void FormActivate();
    void btnSearch2Click();
    void rMxbClick();
    void rHzbClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_Export2Click();
    void btn_Prin2Click();

protected:
    RecordQueryWindow(db::TF_DataModule& dm, common::RunState& state, RecordQueryShape shape, QWidget* parent);

    // The window's own filters as it opens, before the first search.
    virtual void reset() {}
    virtual common::documents::Query query(bool summary) const = 0;
    // The dialog over detail record `id`; true when it was changed.
    virtual bool modifyRecord(std::int64_t id) = 0;
    // modifyRecord by the kind's correction dialog, built over the window's module, state and `id`.
    template <class Dialog>
    bool correctRecord(std::int64_t id)
    {
        Dialog dialog(dm_, state_, id, this);
        dialog.exec();
        return dialog.changed();
    }

    // The chosen maintainer's name; "" for "所有养护员".
    QString maintainer() const;
    QString fromText() const;
    QString toText() const;
    // Whether the window is setting its filters up (their changes search nothing).
    bool settingUp() const { return settingUp_; }
    // The filters' row: the window's own controls go before "养护员：".
    void addFilter(const QString& label, QWidget* control);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    void showView();
    void updateFooters();
    bool hasDetailRow() const;

    RecordQueryShape shape_;
    db::Dataset& detail_;
    db::Dataset& summary_;
    QStackedWidget* views_;
    int filterAt_ = 0;
    bool settingUp_ = false;
};

}  // namespace ui
