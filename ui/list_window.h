#pragma once
// The list window: a dialog that is one list page over one dataset of the data module, as the
// program's plain lists and queries are (the expiring batches and the batch trace, the
// maintainers, the average costs, the contracts, the stock reconciliation). A window states its
// shape, adds its buttons and controls, names its search and says in FormActivate() what an
// opening does; the window opens with the program's show of it, runs the search from its
// button, F2 and Enter in the search field, closes on Esc and closes its dataset as it closes.

#include "common/fwd.h"
#include "db/fwd.h"
#include "db/value.h"
#include "ui/form_dialog.h"
#include "ui/fwd.h"
#include "ui/list_page.h"

#include <QSize>
#include <functional>
#include <utility>

namespace ui {

struct ListWindowShape {
    QString objectName = {};
    QString caption = {};
    QString dataset = {};          // the data module's dataset the page lists
    QSize size = {};
    QString searchLabel = {};
    QString searchEditName = {};   // "" keeps the page's own names
    QString searchButtonName = {};
    // Enter in the search field runs the search.
    bool enterSearches = true;
    // Every show runs FormActivate(), the window manager's too; else only the program's.
    bool activateOnEveryShow = false;
    // The dataset is closed as the window closes.
    bool closesRows = true;
};

class ListWindow : public FormDialog {
    Q_OBJECT
public:
    ListWindow(db::TF_DataModule& dm, common::RunState& state, const ListWindowShape& shape,
               QWidget* parent = nullptr);

    ListPage* page;

protected:
    // The page's search: its button, F2 and (as the shape says) Enter in its field run it; Esc
    // closes the window.
    void setSearch(std::function<void()> search);
    // A button at the end of the page's row, running `action`.
    QPushButton* addButton(const QString& objectName, const QString& caption, std::function<void()> action);
    // Opens the list with the statement and its values; false, the error shown, when it failed.
    bool openRows(const std::pair<QString, db::Params>& query);
    // True when the list is open and stands on a row.
    bool hasCurrentRow() const;
    // "记录数：" and the count of the rows, under the column of `field`.
    void showRowCount(QStringView field);

    void done(int result) override;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& rows_;

private:
    bool enterSearches_;
    bool closesRows_;
};

}  // namespace ui
