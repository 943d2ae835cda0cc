/*
 * Builds the statements and column sets behind the pickers' goods lists and their scratch lists.
 * RepeatPickVariant hands its stated PickLists to these free functions and falls back to
 * PickerVariant when it has none.
 */
#include "common/documents/picker_lists.h"

namespace common::documents {

GoodsQuery listedGoodsQuery(const PickerFilter& filter, ListedGoods goods)
{
    GoodsQuery q;
    q.select = std::move(goods.select);
    q.params = std::move(goods.params);
    q.qualifier = std::move(goods.qualifier);
    // A member of the query, it can work only with what q already holds, so statement, parameters
    // and qualifier are set before it.
    q.narrowToClass(filter);
    q.stockColumn = std::move(goods.stockColumn);
    q.defaultOrder = std::move(goods.order);
    return q;
}

GoodsList::Columns listedGoodsColumns(QStringList numbers, const QStringList& searchedToo, bool caseSensitive)
{
    GoodsList::Columns c;
    c.numberFields = std::move(numbers);
    c.searchFields = QStringList{QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                 QStringLiteral("gg_name")}
                     + searchedToo;
    c.caseSensitive = caseSensitive;
    return c;
}

QString scratchGoodsListSql(const char* table, const char* goodsColumns, bool newestFirst, const char* moreJoins)
{
    // The subquery joins the lowest id of a goods code, so a code stored twice still gives one row
    // per pick; the left join keeps a pick whose goods are gone, with null goods columns.
    return QStringLiteral(R"(
        select a.*, %2
        from %1 a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)%3
        where a.a_name=? order by a.id%4)")
        .arg(QLatin1String(table), QString::fromUtf8(goodsColumns), QLatin1String(moreJoins),
             newestFirst ? QStringLiteral(" desc") : QString());
}

GoodsList::Columns RepeatPickVariant::listColumns() const
{
    return lists_ ? listedGoodsColumns(lists_->numbers, lists_->searchedToo, lists_->caseSensitive)
                  : PickerVariant::listColumns();
}

QString RepeatPickVariant::scratchListSql() const
{
    // No further joins are passed, so scratchColumns can name only columns of a and b.
    return lists_ ? scratchGoodsListSql(lists_->scratchTable, lists_->scratchColumns, lists_->newestFirst)
                  : PickerVariant::scratchListSql();
}

}  // namespace common::documents
