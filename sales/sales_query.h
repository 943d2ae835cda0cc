#pragma once
// "销售退货查询": the approved sales and customer returns as documents, as a goods summary, as
// ledger details with profit and margin, and per day for the chart; cancelling their approval
// one by one or all at once, the copy of a whole sale into a return, and the daily mail's
// document list as an .xls file. Statements only, no widgets: the window, the mail and the
// tests run them alike.

#include "common/documents/document_rules.h"
#include "posting/uncheck.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace sales {

using common::documents::Query;

// "数据过滤": every document, sales, returns, or documents with arrears.
enum class QueryKind { All, Sales, Returns, Arrears };

struct SalesQuerySearch {
    QDate from;
    QDate to;
    QString key;                  // customer code, name, short code, phone, number or note
    bool byApprovalDate = false;  // "审核日期" instead of "开单日期"
    bool descending = true;       // "倒序"
    QueryKind kind = QueryKind::All;
    // The advanced search's conditions; empty for none.
    QString warehouse;
    QString operatorName;
    QString classPrefix;
};

// One row per approved sale or return (returns with negative due and paid), the row the
// window's document grid and the daily mail share.
Query documentListQuery(const common::RunState& state, const SalesQuerySearch& search);
// The ledger rows of one document with their net price `sj`, in id order.
Query documentLedgerQuery(const QString& number);
// Per goods, the ledger sums net of returns, with the goods' own columns.
Query goodsSummaryQuery(const common::RunState& state, const SalesQuerySearch& search);
// Every ledger row with its margin (`lr`, `lrl`); with a goods code only that goods' rows.
Query detailQuery(const common::RunState& state, const SalesQuerySearch& search, const QString& goods = {});
// Per day of the document date: quantity `xssl`, total `xsje`, profit `xslr`. The kind, the
// date kind and the advanced conditions do not apply.
Query chartQuery(const common::RunState& state, const SalesQuerySearch& search);
// The chart of one goods over its sales lines of any status, profit against its purchase price.
Query goodsChartQuery(const QString& goods, const QDate& from, const QDate& to);
// The active goods the chart can be drawn for, with their class name; `orderField` is one of
// the list's own columns (anything else orders by id).
Query chartGoodsQuery(const QString& orderField = {}, bool descending = false);

// kNothingToCollect unless something of the document is still open. Returns carry negative
// amounts.
bool needsCollection(bool isReturn, double due, double paid, double discount, double collected);

// The routine of the number's prefix: XS sales, XT returns.
posting::UnpostResult cancelApproval(db::TF_DataModule& dm, common::RunState& state, posting::OperatorPrompts& prompts,
                                     const QString& number);

struct CancelAllOutcome {
    int listed = 0;
    int cancelled = 0;
    QString summary() const;
};
// "全部取消": every listed document in order, without a confirmation per document; each
// refusal is still told through the prompts.
CancelAllOutcome cancelApprovals(db::TF_DataModule& dm, common::RunState& state, posting::OperatorPrompts& prompts,
                                 const QStringList& numbers);

// The header of a sale as a whole return takes it over.
struct SaleForReturn {
    QString number;
    QString customerCode;
    QString customerName;
    QString warehouseName;
    QString handler;   // code
    QString note;
    QString invoiceNo;
    double due = 0;
    double paid = 0;
    double invoiceAmount = 0;
};

// The refusal of a whole return of that number ("" when it may be returned).
QString wholeReturnRefusal(db::TF_DataModule& dm, const QString& number);
// Copies every line of the sale (gifts and the pseudo goods too) under the return's number for
// the operator, in one transaction; nothing when the sale is not there or may not be returned.
std::optional<SaleForReturn> copyWholeSale(db::TF_DataModule& dm, const common::RunState& state,
                                           const QString& saleNo, const QString& returnNo);

// The daily mail's "销售退货单据表.xls": the approved sales and returns of that day, every column of
// the document list with its caption.
void exportDayDocuments(db::TF_DataModule& dm, const common::RunState& state, const QDate& day, const QString& path);

// The document list's columns as the grid and the mail's sheet show them.
struct QueryColumn {
    const char* field;
    const char16_t* caption;
    bool money;
};
extern const QueryColumn kDocumentColumns[20];

}  // namespace sales
