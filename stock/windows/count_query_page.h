#pragma once
// "库存盘点查询": the third page of the count window, the shared query page over the approved
// counts as documents (with the lines of the selected one) or as lines, without a summary: the
// document's print, the cancellation of one count's approval and of every other document
// after the last count.

#include "ui/printing/query_page.h"

namespace stock {

class CountQueryPage : public ui::QueryPage {
    Q_OBJECT
public:
    CountQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // A new entry of the window: the first of this month to today.
    void initRange();
    // "取消盘点之后的全部单据": every document after the last approved count.
    void cancelAll() override;

protected:
    common::documents::Query query() const override;
    common::documents::Query documentLinesQuery(const QString& number) const override;
    bool cancelDocument(const QString& number) override;
    void reset() override;
};

}  // namespace stock
