#pragma once
// The two query pages of the acceptance window: "入库查询", approved acceptance documents as
// documents, per product or as lines, with their prints, the acceptance record and the
// cancelling of approvals; and "待入库单据查询", the approved receipts that still await
// acceptance, taken whole into the entry page or written off.

#include "purchasing/acceptance.h"
#include "ui/documents/open_sources_page.h"
#include "ui/printing/query_page.h"

#include "common/fwd.h"
#include "db/fwd.h"

namespace purchasing {

class TF_Cgrk;

// The lines of an acceptance document as the entry grid, the pending page and the query show them.
QList<ui::LineGridColumn> acceptanceLineColumns();

// "入库查询": the shared query page over the acceptance documents, with the acceptance record.
class AcceptanceQueryPage : public ui::QueryPage {
    Q_OBJECT
public:
    AcceptanceQueryPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgrk& window, QWidget* parent = nullptr);

protected:
    common::documents::Query query() const override;
    common::documents::Query documentLinesQuery(const QString& number) const override;
    common::documents::Query goodsLinesQuery(const QString& goods) const override;
    bool cancelDocument(const QString& number) override;
    QString cancelDocuments(const QStringList& numbers) override;
    void openDocument(const QString& number) override;
    void exitPage() override;

private:
    AcceptanceSearch currentSearch() const;

    TF_Cgrk& window_;
};

// "待入库单据查询": the shared page of open source documents over the approved receipts.
class AwaitingReceiptsPage : public ui::OpenSourcesPage {
    Q_OBJECT
public:
    AwaitingReceiptsPage(db::TF_DataModule& dm, common::RunState& state, TF_Cgrk& window, QWidget* parent = nullptr);

protected:
    common::documents::Query query(const QString& from, const QString& to, const QString& key) const override;
    common::documents::Query linesQuery(const QString& number) const override;
    void takeWholeDocument(const QString& number) override;
    bool cancelDocumentRest(const QString& number) override;
    void exitPage() override;

private:
    TF_Cgrk& window_;
};

}  // namespace purchasing
