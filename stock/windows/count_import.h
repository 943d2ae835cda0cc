#pragma once
// "盘点数据导入" (TF_Kcpd_Import): counted quantities per product read from a workbook, in two
// steps: read and check the rows, then look at them, each with its status and note, and import
// those that passed as lines of the count being entered.

#include "stock/windows/window_parts.h"

namespace stock {

class TF_Kcpd_Import : public EntryImportWizard {
    Q_OBJECT
public:
    // The count being entered: its number and date, and the counted warehouse.
    TF_Kcpd_Import(db::TF_DataModule& dm, common::RunState& state, QString number, QString date, QString warehouse,
                   const QString& warehouseName, QWidget* parent = nullptr);

    QLabel* LabelCK;         // the counted warehouse

protected:
    std::optional<ui::ImportRead> readWorkbook(const QString& path) override;
    common::documents::Query previewQuery() const override;
    std::pair<QString, QString> importRows(const ui::ImportRead& read) override;
};

}  // namespace stock
