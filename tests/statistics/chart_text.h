#pragma once
// What a statistics chart draws, as text: "label value" per bar, the marks of a pie's slices,
// the names its legend shows.

#include "ui/statistics/statistics_view.h"

#include <QBarSeries>
#include <QBarSet>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QStringList>

namespace statistics_tests {

inline QStringList bars(statistics::StatChart* chart)
{
    QStringList out;
    if (auto* series = qobject_cast<QBarSeries*>(chart->chart()->series().value(0)))
        for (QBarSet* set : series->barSets())
            out << set->label() + u' ' + QString::number(set->sum());
    return out;
}

inline QStringList slices(statistics::StatChart* chart)
{
    QStringList out;
    if (auto* series = qobject_cast<QPieSeries*>(chart->chart()->series().value(0)))
        for (QPieSlice* slice : series->slices())
            out << slice->label();
    return out;
}

inline QStringList legend(statistics::StatChart* chart)
{
    QStringList out;
    for (QLegendMarker* m : chart->chart()->legend()->markers())
        out << m->label();
    return out;
}

}  // namespace statistics_tests
