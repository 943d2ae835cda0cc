#pragma once
// The footer most list grids show: "记录数：" and the row count under one column, the sums of some others.

#include "common/number_format.h"
#include "db/dataset.h"
#include "ui/data_grid.h"
#include "ui/dataset_model.h"

namespace ui {

// "记录数：" and the row count of `rows` under `countField`, the sums of the fields `sums` in `sumFormat`.
inline void setFooter(DataGrid* grid, const db::Dataset& rows, QStringView countField, const QStringList& sums,
                      const QString& sumFormat = QStringLiteral("0.00"))
{
    grid->clearFooter();
    grid->setFooterText(countField, QStringLiteral("记录数：") + QString::number(rows.active() ? rows.recordCount() : 0));
    const DatasetModel* m = grid->model();
    for (const QString& f : sums)
        if (const int c = m->columnOf(f); c >= 0)
            grid->setFooterText(f, common::formatNumber(m->footerSum(c), sumFormat));
}

}  // namespace ui
