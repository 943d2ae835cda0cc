/*
 * Drives a ledger query window made of linked lists: moving in the document list loads that
 * document's rows, and moving in the goods summary loads the rows of that product. The datasets
 * come from the data module under the names in the shape, and their currentChanged signals keep
 * the dependent lists and captions in step. Printing and cancelling work only from the documents
 * view and take their numbers from the lists as they stand.
 */
#include "ui/documents/ledger_query.h"

#include "db/data_module.h"
#include "posting/texts.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/operator_prompts.h"

#include <QLabel>
#include <QPushButton>

namespace ui {

namespace {

// Guards the field reads below: a dataset may be closed, empty or without a current row, and in
// those cases there is no value to take.
bool onRow(const db::Dataset& ds)
{
    return ds.active() && !ds.isEmpty() && ds.recNo() >= 0;
}

}  // namespace

LedgerQueryWindow::LedgerQueryWindow(db::TF_DataModule& dm, common::RunState& state, const LedgerQueryShape& shape,
                                     QWidget* parent)
    : QDialog(parent),
      page(new ListPage(this)),
      lDocument(new QLabel(this)),
      lGoods(new QLabel(this)),
      dm_(dm),
      state_(state),
      documents_(dm.query(shape.documents)),
      documentRows_(dm.query(shape.documentRows)),
      summary_(dm.query(shape.summary)),
      goodsRows_(dm.query(shape.goodsRows)),
      details_(dm.query(shape.details)),
      shape_(shape)
{
    page->dateRange()->show();
    page->searchEdit()->setPlaceholderText(QStringLiteral("回车键开始查询"));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    // The button, Enter in the search box and a chosen date range all lead to the same search.
    connect(page->searchButton(), &QPushButton::clicked, this, [this] { btnSearch2Click(); });
    connect(page->searchEdit(), &QLineEdit::returnPressed, this, [this] { btnSearch2Click(); });
    connect(page->dateRange(), &DateRangeBar::rangeChosen, this, [this] { btnSearch2Click(); });
    connect(&documents_, &db::Dataset::currentChanged, this, [this](int) { followDocument(); });
    connect(&summary_, &db::Dataset::currentChanged, this, [this](int) { followGoods(); });
}

LedgerQueryWindow::~LedgerQueryWindow()
{
    // The datasets outlive the window: their signals must not reach its hooks while it goes.
    documents_.disconnect(this);
    summary_.disconnect(this);
}

QPushButton* LedgerQueryWindow::pageButton(const char* name, const char* caption)
{
    return page->addButton(QString::fromLatin1(name), QString::fromUtf8(caption));
}

void LedgerQueryWindow::open(db::Dataset& ds, const common::documents::Query& query)
{
    dm_.openQuery(ds, query.first, query.second);
}

QString LedgerQueryWindow::currentNumber() const
{
    const auto current = [](db::Dataset& ds, const char16_t* field) {
        return onRow(ds) ? ds.fieldByName(field).asString() : QString();
    };
    switch (shown_) {
    case LedgerView::Documents: return current(documents_, shape_.numberField);
    // The summary lists products, not documents, so the number comes from the current row of the
    // product's document rows.
    case LedgerView::Summary: return current(goodsRows_, u"gl_djh");
    case LedgerView::Details: return current(details_, u"gl_djh");
    case LedgerView::Chart: return {};
    }
    return {};
}

void LedgerQueryWindow::followDocument()
{
    // Runs as a signal handler, and Qt does not support exceptions passing through its signal
    // delivery, so errors are shown here.
    try {
        if (onRow(documents_)) {
            const QString number = documents_.fieldByName(shape_.numberField).asString();
            open(documentRows_, documentRowsQuery(number));
            lDocument->setText(number + QStringLiteral("  ") + documents_.fieldByName(shape_.partyField).asString());
        } else {
            // Without a current document the dependent rows are closed, so that lines of the
            // previous one do not stay on screen.
            documentRows_.close();
            lDocument->clear();
        }
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void LedgerQueryWindow::followGoods()
{
    try {
        if (onRow(summary_)) {
            open(goodsRows_, goodsRowsQuery(summary_.fieldByName(u"g_sn").asString()));
            lGoods->setText(summary_.fieldByName(u"g_name").asString());
        } else {
            goodsRows_.close();
            lGoods->clear();
        }
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

bool LedgerQueryWindow::inDocuments(const char16_t* refusal)
{
    if (shown_ == LedgerView::Documents)
        return true;
    notice(QString::fromUtf16(refusal), this);
    return false;
}

QStringList LedgerQueryWindow::confirmedNumbers(const char16_t* question)
{
    // The question is asked only when there are rows. An empty result means either nothing listed
    // or a No, and callers cannot tell the two apart.
    if (!documents_.active() || documents_.isEmpty() || !confirm(QString::fromUtf16(question), this))
        return {};
    QStringList numbers;
    const int field = documents_.fieldIndex(shape_.numberField);
    // Reads by row index instead of moving the current row, which would make followDocument query
    // the lines of document after document.
    for (int row = 0; row < documents_.recordCount(); ++row)
        numbers << documents_.text(row, field);
    return numbers;
}

QStringList LedgerQueryWindow::numbersToPrint()
{
    // The view is checked before the question, so the operator is not asked to confirm something
    // that would then be refused.
    if (!inDocuments(posting::kContinuousInDocumentsOnly))
        return {};
    return confirmedNumbers(posting::kPrintAllQuestion);
}

void LedgerQueryWindow::cancelCurrent(
    const std::function<posting::UnpostResult(posting::OperatorPrompts&, const QString&)>& cancel)
{
    // btnUnChk must be set before this is called. A disabled button ends the call silently, while
    // the wrong view gives a notice.
    if (!btnUnChk->isEnabled() || !inDocuments(posting::kCancelInDocumentsOnly))
        return;
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    MessagePrompts prompts(this);
    try {
        // The search is repeated only after a successful cancel, so the list shows the new state;
        // with another result it stays as it was.
        if (cancel(prompts, number) == posting::UnpostResult::Ok)
            btnSearch2Click();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

}  // namespace ui
