#pragma once
// "报损/报溢查询": the approved losses or overflows of a date range as documents (with the lines
// of the selected one), per goods (with the goods' lines) or as lines; the advanced filter
// "库存报损查询" (TF_Bsby_Cx), the document's preview, the cancellation of one approval, the
// print and export of the view.

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/losses.h"
#include "stock/windows/window_parts.h"
#include "ui/printing/query_page.h"
#include "ui/qt_widgets_fwd.h"

namespace stock {

class TF_Bsby_Cx : public ui::QueryFilterDialog {
    Q_OBJECT
public:
    TF_Bsby_Cx(db::TF_DataModule& dm, common::RunState& state, bool overflow, QWidget* parent = nullptr);
    QComboBox* comCk;
    QComboBox* comUser;
    QCheckBox* chkPd;
    // The codes chosen, "" for all.
    QString warehouse() const { return codeOrAll(comCk); }
    QString staff() const { return codeOrAll(comUser); }
};

// "报损/报溢查询": the shared query page over losses or overflows, with the document type in
// front of the filters and the advanced filter.
class LossQueryPage : public ui::QueryPage {
    Q_OBJECT
public:
    LossQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comType;        // "商品报损" / "商品报溢"

    void advancedSearch() override;

protected:
    common::documents::Query query() const override;
    common::documents::Query documentLinesQuery(const QString& number) const override;
    common::documents::Query goodsLinesQuery(const QString& goods) const override;
    bool cancelDocument(const QString& number) override;
    void reset() override;
    QString storedPrintKey(const QString& number) const override;
    QString printTitle() const override;

private:
    LossSearch currentSearch() const;

    QString warehouse_;
    QString staff_;
    bool countOnly_ = false;
};

}  // namespace stock
