#pragma once
// "库存调拨单导入" (TF_Kcdb_Import): transfer lines read from a workbook (code, name, unit,
// size, quantity), checked, shown with their notes and imported into the entry page's
// transfer, completed in the base unit; batches are chosen in the line dialog afterwards.

#include "stock/windows/window_parts.h"

namespace stock {

class TF_Kcdb_Import : public EntryImportWizard {
    Q_OBJECT
public:
    // The entry page's transfer: its number and date, and the out warehouse.
    TF_Kcdb_Import(db::TF_DataModule& dm, common::RunState& state, QString number, QString date, QString warehouse,
                   QWidget* parent = nullptr);

protected:
    std::optional<ui::ImportRead> readWorkbook(const QString& path) override;
    common::documents::Query previewQuery() const override;
    std::pair<QString, QString> importRows(const ui::ImportRead& read) override;
};

}  // namespace stock
