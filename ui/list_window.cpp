/*
 * Joins a ListPage to one dataset of the data module to make a query dialog. The window sets its
 * search with setSearch(), and that search can load the rows through openRows(), which reports
 * errors itself. What the rows offer afterwards is asked with hasCurrentRow() and showRowCount(),
 * and done() ends the dialog.
 */
#include "ui/list_window.h"

#include "db/data_module.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ListWindow::ListWindow(db::TF_DataModule& dm, common::RunState& state, const ListWindowShape& shape,
                       QWidget* parent)
    : FormDialog(parent),
      page(new ListPage(this)),
      dm_(dm),
      state_(state),
      rows_(dm.query(shape.dataset)),
      enterSearches_(shape.enterSearches),
      closesRows_(shape.closesRows)
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.caption);
    page->searchLabel()->setText(shape.searchLabel);
    // An empty name keeps the one ListPage gave, "btnSearch" for the button.
    if (!shape.searchEditName.isEmpty())
        page->searchEdit()->setObjectName(shape.searchEditName);
    if (!shape.searchButtonName.isEmpty())
        page->searchButton()->setObjectName(shape.searchButtonName);
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    resize(shape.size);
    if (shape.activateOnEveryShow)
        activateOnEveryShow();
}

// Call it once: each call adds further connections and another key filter. The connections copy
// `search`, so the move has to come last.
void ListWindow::setSearch(std::function<void()> search)
{
    connect(page->searchButton(), &QPushButton::clicked, this, search);
    if (enterSearches_)
        connect(page->searchEdit(), &QLineEdit::returnPressed, this, search);
    searchAndCloseKeys(this, std::move(search));
}

QPushButton* ListWindow::addButton(const QString& objectName, const QString& caption, std::function<void()> action)
{
    QPushButton* button = page->addButton(objectName, caption);
    connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

bool ListWindow::openRows(const std::pair<QString, db::Params>& query)
{
    try {
        dm_.openQuery(rows_, query.first, query.second);
        return true;
    } catch (const std::exception& e) {
        showError(e, this);
        return false;
    }
}

// A closed dataset is ruled out before its rows are asked about.
bool ListWindow::hasCurrentRow() const
{
    return rows_.active() && !rows_.isEmpty() && rows_.recNo() >= 0;
}

void ListWindow::showRowCount(QStringView field)
{
    page->grid()->setFooterText(field, QStringLiteral("记录数：") + QString::number(rows_.active() ? rows_.recordCount() : 0));
}

// Accept, reject and the title bar's close all end here, so rows are released on each path, before
// exec() returns to the caller.
void ListWindow::done(int result)
{
    if (closesRows_)
        rows_.close();
    QDialog::done(result);
}

}  // namespace ui
