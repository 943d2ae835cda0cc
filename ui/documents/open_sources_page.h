#pragma once
// The page of approved source documents whose lines are still open, as the acceptance and the
// goods-issue windows show the receipts awaiting acceptance and the sales awaiting issue: an
// order-date range with its quick ranges and a search text; the documents, with the open lines
// of the selected one below; the selected one taken whole onto the entry page or its rest
// cancelled, and the export of the list.
//
// A kind describes its datasets, columns and texts in an OpenSourcesSpec and fills in the
// hooks: the two statements, the whole take-over and the cancelling of the rest.

#include "common/documents/document_host.h"
#include "common/documents/document_rules.h"
#include "ui/documents/line_grid.h"
#include "ui/list_page.h"

#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace common::documents {
struct DocStorage;
}

namespace ui {

class GoodsPicker;

// The picker's way to the same take-over: a button beside "加入所选商品" that takes the whole
// source document of the highlighted row instead of its lines. It is offered only to an entry
// document without lines of the operator and with nothing picked yet; a click hands the row's
// `numberField` to `chosen` and closes the picker.
QPushButton* addWholeSourceButton(GoodsPicker& picker, db::TF_DataModule& dm, const common::RunState& state,
                                  const common::documents::DocStorage& kind, common::documents::DocTarget target,
                                  const char* objectName, const QString& caption, const QString& numberField,
                                  std::function<void(const QString&)> chosen);

struct OpenSourcesSpec {
    const char16_t* documentsDataset;
    QList<LineGridColumn> documentColumns;
    const char16_t* linesDataset;
    QList<LineGridColumn> lineColumns;
    QString numberField;          // the source document's number in both lists
    QString keyLabel;
    // "整单入库"/"整单出库" and "取消入库"/"取消出库" with their object names, then the export's
    // and the exit's.
    QString wholeCaption;
    const char* wholeName;
    QString cancelCaption;
    const char* cancelName;
    const char* exportName;
    const char* exitName;
    QString cancelRestQuestion;
    // A line above the lower list naming the selected document, when the kind words one.
    bool linesCaption = false;
    bool focusGridAfterSearch = false;
};

class OpenSourcesPage : public ListPage {
    Q_OBJECT
public:
    OpenSourcesPage(db::TF_DataModule& dm, common::RunState& state, OpenSourcesSpec spec, QWidget* parent = nullptr);

    QPushButton* btnWhole;
    QPushButton* btnCancel;
    QLabel* linesLabel = nullptr;   // with a lines caption only
    LineGrid* documentsGrid;
    LineGrid* linesGrid;

    // Entering the page: this month; then the search.
    void enter();
    void search();
    void takeWhole();
    void cancelRest();
    void exportList();
    // The selected document's number, "" when none.
    QString selectedNumber() const;

protected:
    virtual common::documents::Query query(const QString& from, const QString& to, const QString& key) const = 0;
    virtual common::documents::Query linesQuery(const QString& number) const = 0;
    virtual void takeWholeDocument(const QString& number) = 0;
    // Cancels what is still open of `number` after the question; true when the list is to be
    // searched again.
    virtual bool cancelDocumentRest(const QString& number) = 0;
    virtual QString linesCaptionText(db::Dataset& documents) const;
    virtual void exitPage();

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    void showLines();

    OpenSourcesSpec spec_;
    db::Dataset& documents_;
    db::Dataset& lines_;
};

}  // namespace ui
