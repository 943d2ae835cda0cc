#pragma once
// "库存调拨查询": the approved transfers of a date range as documents (with the lines of the
// selected one), per goods and unit (with the goods' lines) or as lines; the advanced filter
// "库存调拨高级查询" (TF_Kcdb_Cx), the document's preview, the cancellation of one approval, and
// the print and export of the view. A list page whose body holds the three views.

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/transfer.h"
#include "stock/windows/window_parts.h"
#include "ui/printing/query_page.h"
#include "ui/qt_widgets_fwd.h"

namespace stock {

class TF_Kcdb_Cx : public ui::QueryFilterDialog {
    Q_OBJECT
public:
    TF_Kcdb_Cx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    QComboBox* comCkOut;   // "调出仓库："
    QComboBox* comCkIn;    // "调入仓库："
    QComboBox* comUser;    // "经 办 人："
    // The codes chosen, "" for all.
    QString outWarehouse() const { return codeOrAll(comCkOut); }
    QString inWarehouse() const { return codeOrAll(comCkIn); }
    QString staff() const { return codeOrAll(comUser); }
};

// "库存调拨查询": the shared query page over the transfers, with the advanced filter; the
// price column shown follows the transfer price setting.
class TransferQueryPage : public ui::QueryPage {
    Q_OBJECT
public:
    TransferQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    void advancedSearch() override;

protected:
    common::documents::Query query() const override;
    common::documents::Query documentLinesQuery(const QString& number) const override;
    common::documents::Query goodsLinesQuery(const QString& goods) const override;
    bool cancelDocument(const QString& number) override;
    void reset() override;
    void viewChanged() override;

private:
    TransferSearch currentSearch() const;

    QString out_;
    QString in_;
    QString staff_;
};

}  // namespace stock
