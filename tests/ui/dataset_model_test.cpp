/*
 * Checks that the model follows a dataset both ways: cells and sums are read from it, an edit
 * reaches the table, and the row count follows a requery and a close.
 */
#include "ui/dataset_model.h"
#include "tests/support/test_db.h"

#include <QTableView>
#include <gtest/gtest.h>

using testing_support::TestDatabase;

TEST(DatasetModel, ShowsAndEditsTheDataset)
{
    TestDatabase t;
    auto& dm = t.dm();
    dm.execSql(testing_support::createTableSql("jxc_dw", "dw_name varchar(64), dw_xs numeric(28,8), dw_jy bit"));
    dm.execSql(QStringLiteral("insert into jxc_dw (dw_name, dw_xs) values ('盒', 10), ('袋', 2.5)"));
    db::Dataset& q = dm.query(u"Q_Dw");
    q.open();   // its own statement: newest first

    ui::DatasetModel model(q, {{QStringLiteral("dw_name"), QStringLiteral("单位名称"), true},
                               {QStringLiteral("dw_xs"), QStringLiteral("系数"), false},
                               {QStringLiteral("dw_jy"), QStringLiteral("禁用"), false}});
    QTableView view;
    view.setModel(&model);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("单位名称"));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("袋"));
    // The insert left dw_jy out, and it still shows as False rather than as an empty cell.
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("False"));
    // The sum runs over both rows, 10 + 2.5.
    EXPECT_DOUBLE_EQ(model.footerSum(1), 12.5);

    EXPECT_FALSE(model.setData(model.index(1, 1), 3)) << "read-only column";
    // Newest first puts 盒 in row 1. Its factor of 10 is unchanged by the edit, so the next query
    // finds the row by it.
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("箱")));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select dw_name from jxc_dw where dw_xs=10")), QStringLiteral("箱"));
    EXPECT_EQ(q.recNo(), 1) << "editing a cell makes its row current";

    dm.execSql(QStringLiteral("insert into jxc_dw (dw_name) values ('瓶')"));
    // The insert went past the dataset; the model takes up the third row without being reset by
    // hand.
    q.requery();
    EXPECT_EQ(model.rowCount(), 3);
    q.close();
    EXPECT_EQ(model.rowCount(), 0);
}
