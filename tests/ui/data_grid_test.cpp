/*
 * Checks how the grid gathers shown columns into captioned bands and how it chooses column widths.
 * The rows come from select statements over literals, so the database needs no tables. runs()
 * turns the band runs into short strings, which lets each step of hiding and moving columns be
 * compared as a whole.
 */
#include "ui/data_grid.h"
#include "tests/support/test_db.h"

#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

namespace {

// Each run as "caption:field,field".
QStringList runs(const ui::DataGrid& grid)
{
    QStringList out;
    for (const ui::BandRun& r : grid.bandRuns()) {
        QStringList fields;
        // The numbers in a run are model columns, not places on the screen, so the field names
        // stay right after a section is moved.
        for (int c : r.columns)
            fields << grid.model()->column(c).field;
        out << r.caption + u':' + fields.join(u',');
    }
    return out;
}

}  // namespace

TEST(DataGridBands, FollowShownAndMovedColumns)
{
    TestDatabase t;
    db::Dataset& rows = t.dm().openSelectQuery(QStringLiteral("select 1 as a, 2 as b, 3 as c, 4 as d, 5 as e"));
    ui::DataGrid grid;
    QList<ui::GridColumn> columns;
    for (const char* f : {"a", "b", "c", "d", "e"})
        columns.append({QLatin1String(f), QLatin1String(f)});
    grid.setDataset(rows, columns);
    EXPECT_TRUE(grid.bandRuns().isEmpty()) << "no bands, no band row";

    // The band names its column "C" while the field is "c": names match whatever their case.
    // Column a is in no band and forms a run with an empty caption.
    grid.setBands({{QStringLiteral("入库"), {QStringLiteral("b"), QStringLiteral("C")}},
                   {QStringLiteral("出库"), {QStringLiteral("d"), QStringLiteral("e")}}});
    EXPECT_EQ(runs(grid), (QStringList{QStringLiteral(":a"), QStringLiteral("入库:b,c"), QStringLiteral("出库:d,e")}));

    grid.setColumnVisible(u"c", false);
    EXPECT_EQ(runs(grid), (QStringList{QStringLiteral(":a"), QStringLiteral("入库:b"), QStringLiteral("出库:d,e")}));
    grid.setColumnVisible(u"b", false);
    EXPECT_EQ(runs(grid), (QStringList{QStringLiteral(":a"), QStringLiteral("出库:d,e")})) << "a band with no column shown is not drawn";

    // A column moved in between splits its neighbours' band into two runs.
    grid.setColumnVisible(u"b", true);
    QHeaderView* h = grid.view()->horizontalHeader();
    // Column c is still hidden but keeps its place, so the full order becomes b, c, d, a, e and
    // the shown one b, d, a, e.
    h->moveSection(0, 3);   // a goes between d and e
    EXPECT_EQ(runs(grid), (QStringList{QStringLiteral("入库:b"), QStringLiteral("出库:d"), QStringLiteral(":a"),
                                       QStringLiteral("出库:e")}));
    grid.resize(400, 200);
    // Grabbing paints the grid with a band split in two; the picture itself is not compared.
    EXPECT_FALSE(grid.grab().isNull());
}

TEST(DataGridColumns, AColumnAtTheDefaultWidthWidensToItsRowsAndAGivenWidthStays)
{
    TestDatabase t;
    db::Dataset& rows = t.dm().openSelectQuery(
        QStringLiteral("select '2022-08-28 10:30:00' as t, 'x' as s, '增加未审核应付款，供货商：普通供货商' as n"));
    ui::DataGrid grid;
    grid.setDataset(rows, {{QStringLiteral("t"), QStringLiteral("时间")},
                           {QStringLiteral("s"), QStringLiteral("短")},
                           {QStringLiteral("n"), QStringLiteral("内容")}});
    QTableView* v = grid.view();
    const QFontMetrics fm(v->font());
    // At least the text's width: margins and the caption may add to it.
    EXPECT_GE(v->columnWidth(0), fm.horizontalAdvance(QStringLiteral("2022-08-28 10:30:00")));
    EXPECT_EQ(v->columnWidth(1), v->horizontalHeader()->defaultSectionSize()) << "a short column keeps the default";

    v->setColumnWidth(2, 60);
    // Reads new rows into the dataset the grid already shows, so the widths are worked out again
    // without setDataset. The text is far wider than 60 pixels and would widen a column left at
    // its default.
    t.dm().openQuery(rows, QStringLiteral("select '2022-08-28 10:30:00' as t, 'x' as s, '又一行更长的内容，比六十像素长得多' as n"));
    EXPECT_EQ(v->columnWidth(2), 60) << "a width the window gave stays when the rows are read again";
}
