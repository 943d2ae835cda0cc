#pragma once
// Small pieces the two-page finance list windows share: money columns, footers with the count
// and the sums of the rows shown, buttons of a list page.

#include "db/dataset.h"
#include "db/value.h"
#include "ui/data_grid.h"
#include "ui/list_page.h"

#include <QObject>
#include <QPushButton>
#include <QStringList>

namespace finance::list_parts {

inline const QString kMoney = QStringLiteral("0.00;-0.00");

inline ui::GridColumn col(const char* field, const char16_t* caption, bool money = false, bool hidden = false)
{
    ui::GridColumn c{QLatin1String(field), QString::fromUtf16(caption)};
    if (money) {
        c.format = kMoney;
        c.decimals = 2;
    }
    c.hidden = hidden;
    return c;
}

inline QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// "记录数：" under the count column and the two-decimal sum under each money column.
inline void footer(ui::DataGrid* g, db::Dataset& rows, const QStringList& sums, QStringView countField)
{
    g->setFooterText(countField, QStringLiteral("记录数：") + QString::number(rows.recordCount()));
    for (const QString& f : sums) {
        double total = 0;
        const int c = rows.fieldIndex(f);
        for (int r = 0; c >= 0 && r < rows.recordCount(); ++r)
            total += rows.value(r, c).toDouble();
        g->setFooterText(f, QString::number(db::roundTo(total, 2), 'f', 2));
    }
}

template <class Slot>
QPushButton* button(ui::ListPage* p, const char* name, const char16_t* caption, Slot slot)
{
    QPushButton* b = p->addButton(QLatin1String(name), QString::fromUtf16(caption));
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, p, slot);
    return b;
}

}  // namespace finance::list_parts
