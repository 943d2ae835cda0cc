/*
 * Tests the parts a list page is built from: the date range bar, the search field, the grid and
 * the tree. Grid and tree share their current row with a dataset from a test database, so the
 * tests move one side and read the position from the other. The export test scripts the answers to
 * the file dialog, then reads the written files back with readXlsx and freexl.
 */
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "tests/support/test_db.h"
#include "tests/support/xlsx_check.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <freexl.h>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

TEST(ListPage, QuickDateRanges)
{
    const QDate today(2022, 8, 28);
    // The rows stand in menu order, because the loop triggers action i for case i. The last seven
    // days start at 28 - 7 = 21, so both ends count and the range spans eight dates. The ranges of
    // one, six and twelve months start on the first of the month that many months back: August
    // less six gives 2022-02-01.
    const std::tuple<ui::QuickRange, const char*, const char*, const char*> cases[] = {
        {ui::QuickRange::Today, "今天(&T)", "2022-08-28", "2022-08-28"},
        {ui::QuickRange::Yesterday, "昨天(&U)", "2022-08-27", "2022-08-27"},
        {ui::QuickRange::DayBefore, "前天(&V)", "2022-08-26", "2022-08-26"},
        {ui::QuickRange::LastSevenDays, "最近七天(&W)", "2022-08-21", "2022-08-28"},
        {ui::QuickRange::LastMonth, "最近一月(&X)", "2022-07-01", "2022-08-28"},
        {ui::QuickRange::ThisMonth, "本月(&Y)", "2022-08-01", "2022-08-28"},
        {ui::QuickRange::PreviousMonth, "上月(&Z)", "2022-07-01", "2022-07-31"},
        {ui::QuickRange::AllTime, "所有时间(&A)", "2000-01-01", "9999-12-31"},
        {ui::QuickRange::LastSixMonths, "最近6个月(&6)", "2022-02-01", "2022-08-28"},
        {ui::QuickRange::LastTwelveMonths, "最近12个月(&1)", "2021-08-01", "2022-08-28"},
    };
    ui::DateRangeBar bar;
    int chosen = 0;
    QObject::connect(&bar, &ui::DateRangeBar::rangeChosen, [&] { ++chosen; });
    // A fixed day keeps the expected dates independent of the clock; it must be set before any
    // menu entry is triggered.
    bar.setToday(today);
    bar.addLongRanges();
    // Stops the test unless the menu has exactly as many entries as the table, since the loop
    // indexes the actions without a further check.
    ASSERT_EQ(bar.menu()->actions().size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [range, caption, from, to] = cases[i];
        const auto [f, t] = ui::quickDateRange(range, today);
        EXPECT_EQ(ui::quickRangeCaption(range), QString::fromUtf8(caption));
        EXPECT_EQ(f.toString(u"yyyy-MM-dd"), QString::fromLatin1(from)) << caption;
        EXPECT_EQ(t.toString(u"yyyy-MM-dd"), QString::fromLatin1(to)) << caption;
        bar.menu()->actions()[qsizetype(i)]->trigger();
        EXPECT_EQ(bar.from(), f) << "the menu sets the range";
        EXPECT_EQ(bar.to(), t);
    }
    EXPECT_EQ(chosen, int(std::size(cases))) << "and runs the page's query each time";
    // The variant whose last month ends yesterday, behind the same menu item.
    EXPECT_EQ(ui::quickDateRange(ui::QuickRange::LastMonthToYesterday, today),
              std::make_pair(QDate(2022, 7, 1), QDate(2022, 8, 27)));
    EXPECT_EQ(ui::quickRangeCaption(ui::QuickRange::LastMonthToYesterday), u"最近一月(&X)");
    bar.endLastMonthYesterday();
    // Entry 4, counted from zero, is the last month. After the switch the same entry ends on the
    // 27th instead of the 28th.
    bar.menu()->actions()[4]->trigger();
    EXPECT_EQ(bar.to(), QDate(2022, 8, 27));
    // From January the start has to step back into December of the year before.
    EXPECT_EQ(ui::quickDateRange(ui::QuickRange::LastMonth, QDate(2022, 1, 15)).first, QDate(2021, 12, 1));
    // The end text carries the last second of the day, so date-times on the final day still fall
    // inside the range.
    EXPECT_EQ(ui::rangeEndText(QDate(2022, 8, 28)), QStringLiteral("2022-08-28 23:59:59"));
}

TEST(ListPage, SearchFieldRefusesItsCharactersAsTheyAreTyped)
{
    ui::SearchEdit edit;
    // Each character goes in as a key press of its own with key code 0, so only the event's text
    // tells the field what was typed. Just the two letters may remain.
    for (QChar ch : QStringLiteral("a!%&',=?[\\]^\"@b")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    // The cursor stands behind the accepted "ab", so the paste is appended there, quote included.
    QApplication::clipboard()->setText(QStringLiteral("it's"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("abit's")) << "a pasted text gets in; statements bind it anyway";
}

namespace {

// A filled grid of units for the test below. The model's columns are name 0, factor 1, check box 2
// and the hidden id 3; the tests address them by these numbers. The row with a NULL factor serves
// to check empty cells.
struct Units {
    Units()
    {
        auto& dm = t.dm();
        dm.execSql(testing_support::createTableSql("jxc_dw", "dw_name varchar(64), dw_xs numeric(28,8), dw_jy bit"));
        dm.execSql(QStringLiteral("insert into jxc_dw (dw_name, dw_xs, dw_jy) values ('盒', 10.5, 1), ('袋', 2.25, 0), ('箱', NULL, 0)"));
        dm.openQuery(q, QStringLiteral("select * from jxc_dw order by id"));
        ui::GridColumn xs{QStringLiteral("dw_xs"), QStringLiteral("系数")};
        xs.format = QStringLiteral("0.00;-0.00");
        xs.decimals = 2;
        ui::GridColumn jy{QStringLiteral("dw_jy"), QStringLiteral("禁用")};
        jy.check = true;
        ui::GridColumn id{QStringLiteral("id"), QStringLiteral("id")};
        id.hidden = true;
        grid.setDataset(q, {{QStringLiteral("dw_name"), QStringLiteral("单位名称")}, xs, jy, id});
    }
    // The order of these members matters: q is initialised from t, so t must come first, and the
    // grid, being last, is destroyed before the database its dataset came from.
    TestDatabase t;
    db::Dataset& q = t.dm().query(u"Q_Dw");
    ui::DataGrid grid;
};

}  // namespace

TEST(DataGrid, FollowsTheDatasetFormatsSortsAndExports)
{
    Units u;
    ui::DatasetModel* m = u.grid.model();
    // The format applies to what the grid shows: 10.5 appears as 10.50 here, but is exported as
    // 10.5 further down.
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("10.50"));
    EXPECT_EQ(m->index(2, 1).data().toString(), QString()) << "NULL shows empty";
    EXPECT_EQ(m->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(u.grid.isColumnVisible(u"id"));

    u.q.moveTo(2);
    EXPECT_EQ(u.grid.view()->currentIndex().row(), 2) << "the grid follows the dataset";
    u.grid.view()->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(u.q.recNo(), 1) << "and the dataset the grid";
    EXPECT_EQ(u.grid.selectedRows(), QList<int>{1});

    QStringList sorts;
    // An empty field name stands for no sorting, and its order is then ignored. Three clicks on
    // one caption give ascending, descending and unsorted; a click on another column starts again
    // with ascending.
    u.grid.setSortHandler([&](const QString& field, Qt::SortOrder order) {
        sorts << field + (!field.isEmpty() && order == Qt::DescendingOrder ? QStringLiteral(" desc") : QString());
    });
    for (int i = 0; i < 3; ++i)
        u.grid.view()->horizontalHeader()->sectionClicked(0);
    u.grid.view()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(sorts, (QStringList{QStringLiteral("dw_name"), QStringLiteral("dw_name desc"), QString(), QStringLiteral("dw_xs")}));

    u.grid.setFooterText(u"dw_name", QStringLiteral("记录数：3"));
    // The footer is found whatever the case of the field name.
    EXPECT_EQ(u.grid.footerText(u"DW_NAME"), QStringLiteral("记录数：3"));

    QTemporaryDir dir;
    ui::ScriptedMessages messages;
    // One answer for each export, used in turn. The first has no extension and must end up as
    // units.xlsx, the second names an .xls file, and the empty one counts as cancelling.
    messages.files = {dir.filePath(QStringLiteral("units")), dir.filePath(QStringLiteral("units.xls")), QString()};
    // Moves the check box column to the front by its shown position. The model's column numbers
    // stay as they were, so the file can only get this order from the header.
    u.grid.view()->horizontalHeader()->moveSection(2, 0);   // as the user dragged it
    ASSERT_TRUE(ui::exportGrid(u.grid, nullptr));
    const auto xlsx = testing_support::readXlsx(dir.filePath(QStringLiteral("units.xlsx")));
    ASSERT_TRUE(xlsx.ok) << xlsx.error.toStdString();
    EXPECT_EQ(xlsx.rows, (QList<QStringList>{{QStringLiteral("禁用"), QStringLiteral("单位名称"), QStringLiteral("系数")},
                                             {QStringLiteral("True"), QStringLiteral("盒"), QStringLiteral("10.5")},
                                             {QStringLiteral("False"), QStringLiteral("袋"), QStringLiteral("2.25")},
                                             {QStringLiteral("False"), QStringLiteral("箱"), QString()}}))
        << "shown columns in their shown order, no hidden ones";

    ASSERT_TRUE(ui::exportGrid(u.grid, nullptr, QString::fromUtf16(ui::kXlsFilter)));
    // Request 1 belongs to the second export and shows that the filter passed in reached the
    // dialog.
    EXPECT_EQ(messages.requests[1].filter, QStringLiteral("(*.xls)"));
    const void* h = nullptr;
    ASSERT_EQ(freexl_open(dir.filePath(QStringLiteral("units.xls")).toLocal8Bit().constData(), &h), FREEXL_OK);
    freexl_select_active_worksheet(h, 0);
    FreeXL_CellValue v;
    // Row and column count from zero: row 1 is the first below the captions, and column 1 is the
    // name, since the check box was moved in front of it.
    freexl_get_cell_value(h, 1, 1, &v);
    EXPECT_EQ(QString::fromUtf8(v.value.text_value), QStringLiteral("盒"));
    // The text in v belongs to the handle, so it has to be copied into a QString before the handle
    // is closed.
    freexl_close(h);
    EXPECT_FALSE(ui::exportGrid(u.grid, nullptr)) << "cancelled";
}

TEST(DatasetTree, BuildsTheNodesAndKeepsTheCurrentRow)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // gc_pid holds the gc_key of the parent: 一次性 (4) lies under 注射 (3), so selecting it has to
    // open a parent. 敷料 (5) has no children here and is later renamed and deleted.
    dm.execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_key,gc_pid) values ('注射',3,2),('一次性',4,3),('敷料',5,1)"));
    db::Dataset& q = dm.query(u"ADOQueryGoodsClass");
    dm.openQuery(q, QStringLiteral("select * from jxc_goodsclass order by gc_key"));
    ui::DatasetTree tree;
    tree.bind(q, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    tree.reload();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("所有类别"));
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(tree.itemForKey(4)->parent()->text(0), QStringLiteral("注射"));

    qint64 reported = -1;
    // Connected after the first reload, so the value seen below comes from selectKey. The start
    // value -1 is none of the keys used here.
    QObject::connect(&tree, &ui::DatasetTree::currentKeyChanged, [&](qint64 k) { reported = k; });
    // Selecting by key does three things checked below: it reports the key, moves the dataset to
    // the node's row and expands the parent.
    ASSERT_TRUE(tree.selectKey(4));
    EXPECT_EQ(reported, 4);
    EXPECT_EQ(q.fieldByName(u"gc_name").asString(), QStringLiteral("一次性")) << "the node's row is current";
    EXPECT_TRUE(tree.itemForKey(3)->isExpanded());
    EXPECT_EQ(tree.findText(QStringLiteral("敷料")), tree.itemForKey(5));

    QStringList edits;
    QObject::connect(&tree, &ui::DatasetTree::edited, [&](qint64 k, const QString& text) { edits << QString::number(k) + text; });
    // Changing an item's text from code is reported like an edit, with the key and the new text.
    tree.itemForKey(5)->setText(0, QStringLiteral("医用敷料"));
    EXPECT_EQ(edits, QStringList{QStringLiteral("5医用敷料")});

    dm.execSql(QStringLiteral("delete from jxc_goodsclass where gc_key=5"));
    // The delete went past the dataset, so it must be queried again before the tree is rebuilt
    // from it. Items fetched earlier, such as root, are not used after this reload.
    q.requery();
    tree.reload();
    EXPECT_FALSE(tree.itemForKey(5));
    EXPECT_EQ(tree.currentKey(), 4) << "the current node stays where it still exists";
    // The one entry is the rename above. Setting the texts of the new nodes during a reload must
    // not reach the listeners, or each reload would look like a series of renames.
    EXPECT_TRUE(edits.size() == 1) << "rebuilding reports no edits";
}
