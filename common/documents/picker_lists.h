#pragma once
// The goods lists of the pickers, as most kinds list them: a statement over the goods (aliased
// "a" by default) that the class tab narrows, and columns searched by name, short code, code
// and size plus what the kind adds.

#include "common/documents/goods_picker.h"

#include <optional>

namespace common::documents {

struct ListedGoods {
    QString select;                              // everything before "order by"
    db::Params params = {};
    QString stockColumn = {};                    // what kc_sl stands for in an order
    QString order = QStringLiteral("a.g_sn");
    QString qualifier = QStringLiteral("a.");    // the goods columns' table
};
// The query of the list, narrowed to the chosen class on the class tab.
GoodsQuery listedGoodsQuery(const PickerFilter& filter, ListedGoods goods);

// The list's columns: `numbers` read as numbers; the search in g_name, g_jm, g_sn, gg_name and
// `searchedToo`.
GoodsList::Columns listedGoodsColumns(QStringList numbers, const QStringList& searchedToo = {},
                                      bool caseSensitive = false);

// The statement of the scratch list "所选商品" of a picker whose rows wait in `table`: each row
// of the operator with `goodsColumns` of its goods b (and of what `moreJoins` joins), by the
// order of picking, the last picked first with `newestFirst`. Binds the operator's name.
QString scratchGoodsListSql(const char* table, const char* goodsColumns, bool newestFirst, const char* moreJoins = "");

// A picker of the kinds whose every pick is a line of its own (a batch, a source line, a pick
// of the same goods again, a returned line): picking goods already listed asks nothing, and
// the picked rows go to the kind's lines by its shape (a kind adjusting the transfer starts
// from this one).
//
// A kind whose two lists are only facts states them as PickLists: the goods list's columns as
// listedGoodsColumns takes them, the scratch list's as scratchGoodsListSql takes them.
struct PickLists {
    QStringList numbers;
    QStringList searchedToo = {};
    bool caseSensitive = false;
    const char* scratchTable = "jxc_tempspxf2";
    const char* scratchColumns = "b.g_name, b.gg_name, b.color_name";
    bool newestFirst = false;
};

class RepeatPickVariant : public PickerVariant {
public:
    explicit RepeatPickVariant(const DocStorage& kind, std::optional<PickLists> lists = std::nullopt)
        : kind_(kind), lists_(std::move(lists))
    {
    }
    bool alreadyAdded(db::TF_DataModule&, const PickContext&, const QString&) const override { return false; }
    TransferTarget transfer(const RunState&) const override { return shapedTransfer(kind_); }
    // From the lists where the kind states them, else the picker's own.
    GoodsList::Columns listColumns() const override;
    QString scratchListSql() const override;

private:
    const DocStorage& kind_;
    std::optional<PickLists> lists_;
};

}  // namespace common::documents
