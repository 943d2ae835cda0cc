#pragma once
// The further pages of "复核出库": "出库查询", the approved issues as documents (with the lines of
// the selected one), per product (with its lines) or as lines, with the preview, the print of
// the view and of the outbound check record, the export and the cancellation of one or every
// approval; and "待出库单据查询", the approved sales with open lines, issued whole or their rest
// cancelled.

#include "sales/goods_issue.h"
#include "ui/documents/line_grid.h"
#include "ui/documents/open_sources_page.h"
#include "ui/printing/query_page.h"

#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"

namespace sales {

// The columns of an issue's lines, on the entry page and wherever a document's lines show.
QList<ui::LineGridColumn> issueLineColumns();

// "出库查询": the shared query page over the goods issues, with the outbound check record.
class IssueQueryPage : public ui::QueryPage {
    Q_OBJECT
public:
    IssueQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

protected:
    common::documents::Query query() const override;
    common::documents::Query documentLinesQuery(const QString& number) const override;
    common::documents::Query goodsLinesQuery(const QString& goods) const override;
    bool cancelDocument(const QString& number) override;
    QString cancelDocuments(const QStringList& numbers) override;
    QString lowerCaptionText(ui::QueryView view, db::Dataset& upper) const override;

private:
    IssueSearch currentSearch() const;
};

// "待出库单据查询": the shared page of open source documents over the approved sales.
class OpenSalesPage : public ui::OpenSourcesPage {
    Q_OBJECT
public:
    OpenSalesPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // The window's whole-sale issue; true when the sale went onto the entry page.
    std::function<bool(const QString& saleNo)> wholeIssue;

protected:
    common::documents::Query query(const QString& from, const QString& to, const QString& key) const override;
    common::documents::Query linesQuery(const QString& number) const override;
    void takeWholeDocument(const QString& number) override;
    bool cancelDocumentRest(const QString& number) override;
    QString linesCaptionText(db::Dataset& documents) const override;
};

}  // namespace sales
