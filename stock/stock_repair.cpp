/*
 * Finds and mends differences between the stock rows, the batches, the goods' totals and the
 * running balances of the stock ledger. reconciliationRows lists the pairs of product and
 * warehouse that disagree, and synchroniseStock takes such rows and copies one figure over the
 * others in the direction the mode names. recomputeStock goes deeper: it replays the ledger from a
 * start date through RecomputePass and rewrites the figures that come out differently.
 * correctBatch and correctAverageCost apply one typed correction and carry it up to the totals.
 * These four writers each open their own transaction, while the small helpers rely on the one
 * their caller holds.
 */
#include "stock/stock_repair.h"

#include "common/documents/query_filters.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/search.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "stock/texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

namespace stock {

using posting::detail::stored;

namespace {

// Two figures stored to 8 decimals are the same figure.
constexpr double kSame = 0.000000005;

// Rebuilds the product's g_kc from its stock rows over all warehouses, so it has to run after a
// change of kc_sl, not before. total gives 0 rather than null when the product has no stock rows.
void retotalProduct(db::TF_DataModule& dm, const QString& product)
{
    dm.execSql(QStringLiteral(
                   "update jxc_goods set g_kc=round((select total(kc_sl) from jxc_kcsp where g_sn=?1),8) where g_sn=?1"),
               {product});
}

// Sets the pair's kc_sl to the sum of its batches, 0 when there are none. It updates an existing
// stock row and creates none. retotalProduct must follow, as g_kc is summed from kc_sl.
void retotalPairFromBatches(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    dm.execSql(QStringLiteral(R"(
        update jxc_kcsp set kc_sl=round((select total(t_sl) from jxc_tkc where g_sn=?1 and ck_sn=?2),8)
        where g_sn=?1 and ck_sn=?2)"),
               {product, warehouse});
}

// The pair's last ledger row, 0 when it has none.
std::int64_t lastLedgerRow(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    return dm.getSqlValue(QStringLiteral("select id from jxc_goodslist where g_sn=? and ck_sn=? "
                                         "order by gl_kdrq desc, id desc limit 1"),
                          {product, warehouse})
        .toLongLong();
}

// Reprices the closing balance only: a gl_kc of 12 at 2.5 gives a gl_kczje of 30. Quantity and
// amount of the movement itself stay as booked.
void priceLastLedgerRow(db::TF_DataModule& dm, std::int64_t row, double price)
{
    // lastLedgerRow gives 0 for a pair without ledger rows, so callers can pass its result on
    // unchecked.
    if (row == 0)
        return;
    dm.execSql(QStringLiteral("update jxc_goodslist set gl_pjjj=?1, gl_kczje=round(ifnull(gl_kc,0)*?1,8) where id=?2"),
               {price, qint64(row)});
}

}  // namespace

// One switch for three places that must agree: the column the reconciliation compares, the list of
// modes, and what a mode number means in synchroniseStock.
bool comparesBookStock(const common::RunState& state)
{
    return state.goodsReceiptEnabled || state.goodsIssueEnabled;
}

// Lists the pairs whose stock differs from the closing balance of their last ledger row by more
// than kSame. A pair without ledger rows has nothing to compare and does not appear.
// reconciliationRows reads the columns by position, so a change in the select list has to be made
// there too.
common::documents::Query reconciliationQuery(const common::RunState& state, const ReconcileFilter& filter)
{
    // The warehouse must be the first value, because the text names it as ?1; the values of the
    // key search are numbered after it.
    db::Params params;
    const bool one = !filter.warehouse.isEmpty();
    if (one)
        params.emplace_back(filter.warehouse);
    // With goods receipt or issue switched on the ledger is held against kc_zsl, otherwise against
    // kc_sl.
    const QString compared = comparesBookStock(state) ? QStringLiteral("b.kc_zsl") : QStringLiteral("b.kc_sl");
    // Each stock row finds its pair's last ledger row along the ledger's index by goods,
    // warehouse, date and id (the cross join keeps the stock rows first on the file engine).
    QString sql = QStringLiteral(R"(
        select a.g_sn, a.g_name, a.g_jm, a.dw_name, a.g_pjjj, b.kc_sl, b.kc_zsl, b.ck_sn, d.ck_name, d.gl_kc,
               d.gl_kczje, a.gg_name, a.color_name
        from jxc_kcsp b cross join jxc_goodslist d
        join jxc_goods a on a.id=(select min(id) from jxc_goods where g_sn=d.g_sn)
        where d.id=(select l.id from jxc_goodslist l where l.g_sn=b.g_sn and l.ck_sn=b.ck_sn
                    order by l.gl_kdrq desc, l.id desc limit 1)%1
          and abs(ifnull(%2,0)-ifnull(d.gl_kc,0))>%3)")
                      .arg(one ? QStringLiteral(" and b.ck_sn=?1") : QString(), compared,
                           QString::number(kSame, 'f', 9));
    const QString key = db::searchKey(filter.key);
    if (!key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm"),
                                       QStringLiteral("a.gg_name"), QStringLiteral("a.color_name"),
                                       QStringLiteral("d.ck_name")},
                                      key, params);
    sql += QStringLiteral(" order by a.g_sn, b.ck_sn");
    return {sql, params};
}

// Positions 5 and 6 are kc_sl and kc_zsl, 9 and 10 the ledger's closing quantity and value, and 7
// and 8 the warehouse's code and name. The values fill ReconcileRow in the order of its members.
std::vector<ReconcileRow> reconciliationRows(db::TF_DataModule& dm, const common::RunState& state,
                                             const ReconcileFilter& filter)
{
    const auto [sql, params] = reconciliationQuery(state, filter);
    db::Statement st(dm.ADOConn, sql);
    st.bind(params);
    std::vector<ReconcileRow> rows;
    while (st.step())
        rows.push_back({st.value(0).toText(), st.value(7).toText(), st.value(8).toText(),
                        stored(st.value(5).toDouble()), stored(st.value(6).toDouble()),
                        stored(st.value(9).toDouble()), stored(st.value(10).toDouble())});
    return rows;
}

namespace {

// Codes, kinds and dates as the text columns compare them: without letter case, folded as the
// file folds it.
void appendFolded(std::string& to, std::string_view text)
{
    // Only the ASCII letters change. The bytes of other characters in UTF-8 lie outside A to Z and
    // pass through whole.
    for (char c : text)
        to += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string folded(std::string_view text)
{
    std::string s;
    appendFolded(s, text);
    return s;
}

// The key of a pair, into a buffer the caller keeps.
const std::string& pairKey(std::string& key, std::string_view product, std::string_view warehouse)
{
    // Clearing keeps the buffer's memory, which saves an allocation for each ledger row. The
    // separator keeps product A1 with warehouse 2 apart from product A with warehouse 12. The
    // result is the buffer itself, so the next call overwrites it.
    key.clear();
    appendFolded(key, product);
    key += '\x1f';
    appendFolded(key, warehouse);
    return key;
}

// A null or a text turns into 0 when read as a number and could pass for a computed 0. Callers
// test this first, so that such a column is written as a real number.
bool isFigure(const db::Value& v)
{
    return v.isReal() || v.isInteger();
}

// A number the pass hands out for each distinct text it meets.
class Names {
public:
    // Numbers run from 0 in the order the texts are first met, so each is also the text's index in
    // texts(). They say nothing about sort order; walkPairs ranks the dates separately.
    int of(const std::string& text)
    {
        const auto [at, added] = ids_.try_emplace(text, int(texts_.size()));
        if (added)
            texts_.push_back(text);
        return at->second;
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::unordered_map<std::string, int> ids_;
    std::vector<std::string> texts_;
};

// The pairs by key, looked up once for every row of the ledger: slots probed in turn over
// entries kept side by side, so that a lookup touches two places in memory instead of a
// bucket and a node somewhere on the heap. A value's reference holds until the next key is
// added.
template <class V>
class KeyedTable {
public:
    // Adds a default value for a key it does not know. The table is kept at most half full: 512
    // entries fit the first 1024 slots, and the 513th makes it grow. Growing moves the slots,
    // which is why the free place is looked up again afterwards.
    V& operator[](std::string_view key)
    {
        const std::size_t hash = std::hash<std::string_view>{}(key);
        std::size_t at = locate(key, hash);
        if (slots_[at].entry < 0) {
            if ((entries_.size() + 1) * 2 > slots_.size()) {
                grow();
                at = locate(key, hash);
            }
            slots_[at] = {tagOf(hash), std::int32_t(entries_.size())};
            entries_.push_back({std::string(key), hash, V()});
        }
        return entries_[size_t(slots_[at].entry)].value;
    }

    // For keys that must be there already: unlike the operator it adds nothing and throws instead.
    const V& at(std::string_view key) const
    {
        const Slot& slot = slots_[locate(key, std::hash<std::string_view>{}(key))];
        if (slot.entry < 0)
            throw std::out_of_range("KeyedTable: no such key");
        return entries_[size_t(slot.entry)].value;
    }

private:
    // An entry of -1 marks a free slot. The tag holds part of the hash, so an unlike key is
    // usually passed over without touching its entry.
    struct Slot {
        std::uint32_t tag = 0;
        std::int32_t entry = -1;
    };
    struct Entry {
        std::string key;
        std::size_t hash;
        V value;
    };

    // Takes the upper half of the hash, since the lower bits already chose the slot. The widening
    // to 64 bits keeps the shift defined where size_t has 32.
    static std::uint32_t tagOf(std::size_t hash) { return std::uint32_t(std::uint64_t(hash) >> 32); }

    // Gives the key's slot or the free one where it would go. The mask works only because the slot
    // count is a power of two, and the loop ends only because free slots always remain; operator[]
    // sees to that by growing in time.
    std::size_t locate(std::string_view key, std::size_t hash) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.entry < 0 || (s.tag == tagOf(hash) && entries_[size_t(s.entry)].key == key))
                return i;
        }
    }

    // Places the entries again by their kept hashes, without reading a key: they are known to
    // differ, so the first free slot is right. The entries themselves stay where they are.
    void grow()
    {
        std::vector<Slot> larger(slots_.size() * 2);
        const std::size_t mask = larger.size() - 1;
        for (size_t e = 0; e < entries_.size(); ++e) {
            std::size_t i = entries_[e].hash & mask;
            while (larger[i].entry >= 0)
                i = (i + 1) & mask;
            larger[i] = {tagOf(entries_[e].hash), std::int32_t(e)};
        }
        slots_.swap(larger);
    }

    // The size must be a power of two, and grow keeps it so by doubling.
    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::vector<Entry> entries_;
};

// The recompute's pass: the ledger read once in the order the engine keeps it, the rows of
// the pairs walked sorted by pair, date and id in memory, each pair's figures run across its
// rows, and only the figures that change written. The stock rows and goods are read once too,
// so the stock rows' costs, sold quantities and the goods' stock are written only where they
// change.
class RecomputePass {
public:
    // The stock rows come first because they decide which pairs are walked; readLedger keeps the
    // full rows of those pairs only. The start is folded like the ledger's dates, as the two are
    // compared as text.
    RecomputePass(db::TF_DataModule& dm, const common::RunState& state, const QString& start, const QString& warehouse)
        : dm_(dm), state_(state), start_(folded(start.toStdString()))
    {
        readStockRows(warehouse);
        readGoods();
        readLedger();
    }

    // The walk has to come first, since writeStockRows takes the closing averages from it.
    // writeGoodsStock needs only what the constructor read.
    void run(const Progress& progress)
    {
        walkPairs(progress);
        writeStockRows();
        writeGoodsStock();
    }

private:
    struct StockRow {
        std::int64_t id;
        std::string product;   // folded
        std::string key;
        // Kept as read, not as doubles, so that a null can still be told from a 0 when deciding
        // whether to write.
        db::Value cost, sold;
        double quantity;
        int pair;   // walked, else -1
    };
    // What the walk leaves for writeStockRows. setsCost comes from the kind of the first row on or
    // after the start, and average is the figure after the last row.
    struct Pair {
        std::string product;     // folded
        bool started = false;    // a row on or after the start is there
        bool setsCost = false;
        double average = 0;
    };
    struct Row {
        std::int64_t id;
        double quantity, amount, price;   // gl_sl, gl_je, gl_dj
        double held[5];                   // gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje
        // Indexes into walks_, dates_ and flags_, so that a row carries no text of its own; a
        // ledger may hold very many of them.
        int pair, date, flag;
        bool figures;                     // every one held is a number
    };

    // All stock rows are kept, also those outside the warehouse asked for, because the sold
    // quantities and the goods' totals are taken over all of them. Only pairs inside the scope,
    // without the product 00000000, get a walk.
    void readStockRows(const QString& warehouse)
    {
        const std::string scope = folded(warehouse.toStdString());
        db::Statement st(dm_.ADOConn, QStringLiteral("select id, g_sn, ck_sn, kc_cbj, kc_xssl, kc_sl from jxc_kcsp"));
        while (st.step()) {
            const std::string product = folded(st.utf8Text(1));
            const std::string house = folded(st.utf8Text(2));
            // pairKey also leaves the pair's key in key_, which is stored with the stock row
            // below. Nothing may add a key to the table while this reference is in use.
            LedgerPair& ledger = pairs_[pairKey(key_, product, house)];
            // A second stock row of the same pair finds the walk already set and shares it.
            if (ledger.walk < 0 && product != "00000000" && (scope.empty() || house == scope)) {
                ledger.walk = int(walks_.size());
                walks_.push_back({product});
            }
            stockRows_.push_back({st.value(0).toInteger(), product, key_, st.value(3), st.value(4),
                                  st.value(5).toDouble(), ledger.walk});
        }
    }

    void readGoods()
    {
        db::Statement st(dm_.ADOConn, QStringLiteral("select id, g_sn, g_pjjj, g_kc from jxc_goods order by id"));
        while (st.step()) {
            // The code is copied into averages_ before it is moved into goods_, so these steps
            // cannot change places. Every goods row is kept, a repeated code too, since
            // writeGoodsStock sets them all.
            std::string product = folded(st.utf8Text(1));
            averages_.try_emplace(product, stored(st.value(2).toDouble()));   // the first one counts
            goods_.push_back({st.value(0).toInteger(), std::move(product), st.value(3)});
        }
    }

    // Does two jobs in one reading: sums the sold quantities of each pair over the whole ledger,
    // whatever the date or scope, and collects the rows the walk will need.
    void readLedger()
    {
        db::Statement st(dm_.ADOConn, QStringLiteral("select g_sn, ck_sn, gl_kdrq, id, gl_flag, gl_sl, gl_je, gl_dj, "
                                                     "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje from jxc_goodslist"));
        std::string date;
        while (st.step()) {
            LedgerPair& pair = pairs_[pairKey(key_, st.utf8Text(0), st.utf8Text(1))];
            const std::string_view kind = st.utf8Text(4);
            // Matches the kinds xs and xt in either case; setting bit 0x20 turns a capital ASCII
            // letter into its small one. This stands before the skip below, so that pairs outside
            // the scope get their sold total too.
            if (kind.size() == 2 && (kind[0] | 0x20) == 'x' && ((kind[1] | 0x20) == 's' || (kind[1] | 0x20) == 't')) {
                pair.sold = true;
                pair.soldTotal += st.value(5).toDouble();
            }
            if (pair.walk < 0)
                continue;
            const std::string_view day = st.utf8Text(2);
            if (day.empty() && st.value(2).isNull())
                continue;   // neither before the start nor after it
            date.clear();
            appendFolded(date, day);
            Row row{st.value(3).toInteger(), st.value(5).toDouble(), st.value(6).toDouble(), st.value(7).toDouble(),
                    {}, pair.walk, dates_.of(date), flags_.of(std::string(kind)), true};
            // Columns 8 to 12 are the five stored figures, in the order of Row::held, of the
            // columns walkPairs writes and of what cross returns. The orders have to stay the
            // same.
            for (int i = 0; i < 5; ++i) {
                const db::Value v = st.value(8 + i);
                row.held[i] = v.toDouble();
                row.figures = row.figures && isFigure(v);
            }
            rows_.push_back(row);
        }
    }

    // Sorts the rows by pair, date and id, then carries quantity, value and average from row to
    // row. Only rows from the start date on are written; the earlier ones serve to open the
    // balance.
    void walkPairs(const Progress& progress)
    {
        // Dates in the order the statement's text comparison gives them.
        std::vector<int> order(dates_.texts().size());
        // Ranks the dates once, so that sorting rows compares numbers instead of texts. Dates met
        // in the order d3, d1, d2 give order 1, 2, 0 and rank 2, 0, 1: the first one met comes
        // last.
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return dates_.texts()[size_t(a)] < dates_.texts()[size_t(b)]; });
        std::vector<int> rank(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            rank[size_t(order[i])] = int(i);
        std::vector<db::Value> flags;
        for (const std::string& f : flags_.texts())
            flags.emplace_back(QString::fromStdString(f));

        // The rows by pair, then date and id.
        std::vector<size_t> first(walks_.size() + 1, 0);
        // Counts each pair's rows one place ahead, so that the running sum turns the counts into
        // starting places. Pairs with 2, 0 and 3 rows give 0, 2, 2, 5: pair p owns the places from
        // first[p] up to, but without, first[p + 1].
        for (const Row& r : rows_)
            ++first[size_t(r.pair) + 1];
        for (size_t p = 1; p < first.size(); ++p)
            first[p] += first[p - 1];
        std::vector<size_t> byPair(rows_.size());
        // A copy that moves on as rows are placed; first itself is still needed for the bounds of
        // each pair.
        std::vector<size_t> next(first.begin(), first.end() - 1);
        for (size_t i = 0; i < rows_.size(); ++i)
            byPair[next[size_t(rows_[i].pair)]++] = i;

        db::RowUpdates writes(dm_.ADOConn, QStringLiteral("jxc_goodslist"),
                              {QStringLiteral("gl_sqsl"), QStringLiteral("gl_sqje"), QStringLiteral("gl_pjjj"),
                               QStringLiteral("gl_kc"), QStringLiteral("gl_kczje")});
        // A date without a time is smaller than the same date with one, so with a plain day as
        // start its timed rows count as on or after it. An empty start puts no row before it, and
        // the whole ledger is replayed.
        const auto before = [&](const Row& r) { return dates_.texts()[size_t(r.date)] < start_; };
        const int total = int(walks_.size());
        for (size_t p = 0; p < walks_.size(); ++p) {
            const auto from = byPair.begin() + std::ptrdiff_t(first[p]);
            const auto to = byPair.begin() + std::ptrdiff_t(first[p + 1]);
            // Rows of the same date follow their ids. The order matters because each balance is
            // built on the one before.
            const auto earlier = [&](size_t a, size_t b) {
                const Row& x = rows_[a];
                const Row& y = rows_[b];
                return rank[size_t(x.date)] != rank[size_t(y.date)] ? rank[size_t(x.date)] < rank[size_t(y.date)]
                                                                    : x.id < y.id;
            };
            // Rows that were read in order already cost one look through instead of a sort.
            if (!std::is_sorted(from, to, earlier))
                std::sort(from, to, earlier);
            auto at = from;
            const Row* last = nullptr;   // the last row before the start
            // Passes over the rows before the start and remembers the last of them.
            for (; at != to && before(rows_[*at]); ++at)
                last = &rows_[*at];
            if (at != to) {
                const Row& head = rows_[*at];
                Pair& walk = walks_[p];
                walk.started = true;
                walk.setsCost = posting::setsStockCost(flags[size_t(head.flag)]);
                // Opens with the closing quantity, value and average stored in the last earlier
                // row. Those are taken as they stand, so a start date after a wrong balance
                // carries it on. Without an earlier row the pair opens at 0 and 0, with the
                // average of the goods row.
                posting::RunningFigures figures =
                    last ? posting::RunningFigures(state_, stored(last->held[3]), stored(last->held[4]), stored(last->held[2]))
                         : posting::RunningFigures(state_, 0, 0, goodsAverage(walk.product));
                for (; at != to; ++at) {
                    const Row& r = rows_[*at];
                    // Each call moves the running figures on, so it must be made once for every
                    // row, in order, whether or not the row is written.
                    const std::array<double, 5> f = figures.cross(flags[size_t(r.flag)], r.quantity, r.amount, r.price);
                    // Compared exactly, without a tolerance, so a row already holding these very
                    // figures is left alone. One with a null or text among them is written in any
                    // case.
                    if (!r.figures || !std::equal(f.begin(), f.end(), r.held))
                        writes.add(r.id, {f[0], f[1], f[2], f[3], f[4]});
                }
                walk.average = figures.average();
            }
            if (progress && (p + 1) % 1024 == 0)
                progress(int(p + 1), total);
        }
        writes.flush();
        if (progress)
            progress(total, total);
    }

    // A product in the stock rows but not among the goods opens with an average of 0.
    double goodsAverage(const std::string& product) const
    {
        const auto found = averages_.find(product);
        return found == averages_.end() ? 0.0 : found->second;
    }

    // Costs and sold quantities are gathered apart, because a stock row may need one and not the
    // other.
    void writeStockRows()
    {
        db::RowUpdates costs(dm_.ADOConn, QStringLiteral("jxc_kcsp"), {QStringLiteral("kc_cbj")});
        db::RowUpdates sold(dm_.ADOConn, QStringLiteral("jxc_kcsp"), {QStringLiteral("kc_xssl")});
        for (const StockRow& s : stockRows_) {
            // With a fixed cost price the stock rows keep their cost. They also keep it when the
            // pair was not walked, had no row from the start on, or began with a kind that does
            // not set the cost.
            if (s.pair >= 0 && !state_.fixedCostPrice) {
                const Pair& walk = walks_[size_t(s.pair)];
                if (walk.started && walk.setsCost && !(isFigure(s.cost) && s.cost.toDouble() == walk.average))
                    costs.add(s.id, {walk.average});
            }
            // The key is certain to be found, as readStockRows entered each stock row's pair.
            const LedgerPair& ledger = pairs_.at(s.key);
            // A pair without sale or return rows keeps its kc_xssl, even when that is not 0.
            if (ledger.sold && std::abs(s.sold.toDouble() - ledger.soldTotal) > kSame)
                sold.add(s.id, {db::roundTo(ledger.soldTotal, 8)});
        }
        costs.flush();
        sold.flush();
    }

    // Sums kc_sl over all warehouses, also when only one is recomputed, since g_kc covers them
    // all. A product without stock rows is set to 0.
    void writeGoodsStock()
    {
        std::unordered_map<std::string, double> stock;
        for (const StockRow& s : stockRows_)
            stock[s.product] += s.quantity;
        db::RowUpdates writes(dm_.ADOConn, QStringLiteral("jxc_goods"), {QStringLiteral("g_kc")});
        for (const Goods& g : goods_) {
            const auto found = stock.find(g.product);
            // Rounded before the comparison, so that a remainder left by adding does not count as
            // a change.
            const double total = db::roundTo(found == stock.end() ? 0.0 : found->second, 8);
            if (!(isFigure(g.stock) && g.stock.toDouble() == total))
                writes.add(g.id, {total});
        }
        writes.flush();
    }

    struct Goods {
        std::int64_t id;
        std::string product;
        db::Value stock;
    };
    // A pair the ledger or the stock rows name.
    struct LedgerPair {
        int walk = -1;            // walked: its index in walks_
        bool sold = false;        // it has sale or sale-return rows
        double soldTotal = 0;     // their quantities
    };

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const std::string start_;
    KeyedTable<LedgerPair> pairs_;
    std::string key_;   // the buffer of pairKey
    std::vector<Pair> walks_;
    std::vector<StockRow> stockRows_;
    std::unordered_map<std::string, double> averages_;
    std::vector<Goods> goods_;
    Names dates_, flags_;
    std::vector<Row> rows_;
};

}  // namespace

// The deletions come first and the pass reads afterwards in the same transaction, so that the
// replay no longer meets the removed rows. An error on the way leaves the transaction without its
// commit.
void recomputeStock(db::TF_DataModule& dm, const common::RunState& state, const QString& start,
                    const QString& warehouse, const Progress& progress)
{
    // The same scope limits both deletions and the walk; with an empty warehouse the condition and
    // its value are both left out.
    const bool one = !warehouse.isEmpty();
    const QString scope = one ? QStringLiteral(" and ck_sn=?") : QString();
    const db::Params scopeParams = one ? db::Params{warehouse} : db::Params{};
    db::Transaction tx(dm.ADOConn);
    // Only within the scope that is walked again afterwards: elsewhere the balances still
    // count these rows.
    dm.execSql(QStringLiteral("delete from jxc_goodslist where gl_flag='qc' and ghs_name in ('期初结转','库存同步')") + scope,
               scopeParams);
    // The duplicates are the rows after the first of their pair. Asked as "not in" the pairs'
    // first rows, the server checks the list row by row when its estimate of the list is large
    // (a freshly filled table): minutes for 100,000 stock rows. As a set of rows
    // it joins them at once.
    dm.execSql(QStringLiteral("delete from jxc_kcsp where id in (select id from (select id, row_number() over "
                              "(partition by g_sn, ck_sn order by id) as n from jxc_kcsp) k where n>1)")
                   + scope,
               scopeParams);
    RecomputePass(dm, state, start, warehouse).run(progress);
    tx.commit();
}

// A text's place in the list is the mode number synchroniseStock branches on, so the two have to
// be changed together. Mode 0 copies the ledger balance into the stock in either list, but beyond
// that the numbers differ in meaning.
QStringList syncModes(const common::RunState& state)
{
    if (comparesBookStock(state))
        return {QStringLiteral("用结存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换结存数量"),
                QStringLiteral("用当前库存数量替换帐面库存数量"), QStringLiteral("用帐面库存数量替换当前库存数量")};
    return {QStringLiteral("用结存数量替换当前库存数量"), QStringLiteral("用当前库存数量替换结存数量")};
}

// Brings the sum of the pair's batches to the quantity by putting it all on one batch, the one
// with the latest t_yxq and, among equals, the smallest id. Batches of 5 and 3 asked to make 10
// become 0 and 10. A pair without batches stays without.
void foldBatches(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double quantity)
{
    const double sum = stored(
        dm.getSqlValue(QStringLiteral("select total(t_sl) from jxc_tkc where g_sn=? and ck_sn=?"), {product, warehouse})
            .toDouble());
    const double q = stored(quantity);
    // When the sum is right already, the spread over the batches is kept.
    if (std::abs(sum - q) < kSame)
        return;
    // Must come before the next update, which fills a single batch and leaves the others as they
    // are.
    dm.execSql(QStringLiteral("update jxc_tkc set t_sl=0 where g_sn=? and ck_sn=?"), {product, warehouse});
    dm.execSql(QStringLiteral(R"(
        update jxc_tkc set t_sl=?3 where id=(select id from jxc_tkc where g_sn=?1 and ck_sn=?2
                                             order by t_yxq desc, id limit 1))"),
               {product, warehouse, q});
}

namespace {

// The 'qc' row that moves the ledger balance from `row.ledgerStock` to `balance`, dated today;
// nothing when they agree.
void writeSyncRow(db::TF_DataModule& dm, const common::RunState& state, const ReconcileRow& row, double balance)
{
    // With a ledger balance of 8 and a wanted one of 10 the row moves 2: it opens at 8, closes at
    // 10, and its movement amount is 2 times the cost price.
    const double d = stored(balance - row.ledgerStock);
    if (std::abs(d) < kSame)
        return;
    const QString today = dm.clock().todayText();
    const double c = posting::getCostPriceAt(dm, state, row.product, row.warehouse, today);
    // The closing value is the new balance times today's cost price, not the old value plus the
    // movement. With an old value of 20 for 8 units and a price of 3, going to 10 gives 30. The
    // texts come from the product's first goods row; without one nothing is inserted.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, gl_dj,
                                   gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl,
                                   gl_fdmc, gl_dqkc, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_checker, gl_chkrq,
                                   gl_note, gl_dzl, gl_tax, gl_taxdj, gl_taxje, gl_je, gl_lsj)
        select 'qc', '', ?1, g_sn, g_name, g_jm, dw_name, gg_name, color_name, ?2, ?3, round(cast(?2 as double precision)*?3,8), 0, '', ?4, ?5, ?6,
               '', '同步', ?3, '', 0, ?7, ?8, ?2, ?9, round(cast(?2 as double precision)*?9,8), '', ?1, '库存同步', 1, 0, ?2, 0, round(cast(?2 as double precision)*?3,8), 0
        from jxc_goods where id=(select min(id) from jxc_goods where g_sn=?10))"),
               {today, c, d, state.curOperatorName, row.warehouse, row.warehouseName, row.ledgerStock, row.ledgerValue,
                stored(balance), row.product});
}

// The columns are put into the statement as text, so callers pass fixed literals. They must use
// ?1, as the value is bound first, ahead of product and warehouse.
void setPair(db::TF_DataModule& dm, const ReconcileRow& row, const char* columns, double value)
{
    dm.execSql(QStringLiteral("update jxc_kcsp set %1 where g_sn=? and ck_sn=?")
                   .arg(QString::fromLatin1(columns)),
               {stored(value), row.product, row.warehouse});
}

}  // namespace

// Works with the figures held in the rows and does not read them again, so the rows should be
// fresh from reconciliationRows. A mode number outside the list changes nothing.
void synchroniseStock(db::TF_DataModule& dm, const common::RunState& state, int mode,
                      const std::vector<ReconcileRow>& rows)
{
    const bool book = comparesBookStock(state);
    db::Transaction tx(dm.ADOConn);
    for (const ReconcileRow& r : rows) {
        // Without goods receipt and issue both stock columns take the ledger balance. The product
        // is totalled last, because kc_sl has changed.
        if (!book && mode == 0) {
            foldBatches(dm, r.product, r.warehouse, r.ledgerStock);
            setPair(dm, r, "kc_sl=?1, kc_zsl=?1", r.ledgerStock);
            retotalProduct(dm, r.product);
        } else if (!book && mode == 1) {
            // The current stock it promises: the balance becomes kc_sl.
            setPair(dm, r, "kc_zsl=?1", r.currentStock);
            // kc_sl is the source here and stays as it is, so the product's total needs no new
            // sum.
            writeSyncRow(dm, state, r, r.currentStock);
            foldBatches(dm, r.product, r.warehouse, r.currentStock);
        } else if (book && mode == 0) {
            setPair(dm, r, "kc_zsl=?1", r.ledgerStock);
            foldBatches(dm, r.product, r.warehouse, r.ledgerStock);
            retotalProduct(dm, r.product);
        } else if (book && mode == 1) {
            // The ledger moves to the book stock, while the batches follow kc_sl, the stock on
            // hand.
            writeSyncRow(dm, state, r, r.bookStock);
            foldBatches(dm, r.product, r.warehouse, r.currentStock);
        } else if (book && mode == 2) {
            // Changes the book figure only; the ledger's balance is not touched.
            setPair(dm, r, "kc_zsl=?1", r.currentStock);
            foldBatches(dm, r.product, r.warehouse, r.currentStock);
        } else if (book && mode == 3) {
            // The one mode here that sets kc_sl from kc_zsl, so batches and product total have to
            // follow.
            setPair(dm, r, "kc_sl=?1", r.bookStock);
            foldBatches(dm, r.product, r.warehouse, r.bookStock);
            retotalProduct(dm, r.product);
        }
    }
    tx.commit();
}

// Changes one batch row and carries its quantity upward. The book stock and the ledger are left
// alone, so the pair can turn up in the reconciliation afterwards.
void correctBatch(db::TF_DataModule& dm, const common::RunState& state, const BatchCorrection& c)
{
    db::Transaction tx(dm.ADOConn);
    db::Statement old(dm.ADOConn, QStringLiteral("select g_sn, ck_sn, t_sl, t_ph, t_yxq, t_mjph from jxc_tkc where id=?"));
    old.bind({qint64(c.rowId)});
    // The row may be gone by now. Nothing has been written at this point, so leaving without a
    // commit loses nothing.
    if (!old.step())
        return;
    // The old values are taken out before the update, as the log entry names both old and new.
    const QString product = old.value(0).toText();
    const QString warehouse = old.value(1).toText();
    const QString oldQty = old.value(2).toText();
    const QString oldBatch = old.value(3).toText();
    const QString oldExpiry = old.value(4).toText();
    const QString oldSterile = old.value(5).toText();
    // Stored the way every document stores its batch, so the row still matches them.
    const QString batch = common::safeText(c.batch.trimmed());
    const QString sterile = common::safeText(c.sterileBatch.trimmed());
    dm.execSql(QStringLiteral("update jxc_tkc set t_sl=?, t_ph=?, t_yxq=?, t_scrq=?, t_mjph=? where id=?"),
               {stored(c.quantity), batch, c.expiry, c.production.trimmed(), sterile, qint64(c.rowId)});
    // From the bottom up: the pair is summed from its batches, then the product from its pairs.
    // The other way round g_kc would miss the change.
    retotalPairFromBatches(dm, product, warehouse);
    retotalProduct(dm, product);
    common::writeLog(dm, state,
                     QStringLiteral("单品核对") + product + QStringLiteral("，数量：") + oldQty + QStringLiteral("改成")
                         + c.quantityText + QStringLiteral("，批号：") + oldBatch + QStringLiteral("改成") + batch
                         + QStringLiteral("，有效期：") + oldExpiry + QStringLiteral("改成") + c.expiry
                         + QStringLiteral("，灭菌批号：") + oldSterile + QStringLiteral("改成") + sterile);
    tx.commit();
}

common::documents::Query averageCostQuery(const AverageCostFilter& filter)
{
    db::Params params;
    QString sql = QStringLiteral(R"(
        select a.id, a.g_sn, b.g_name, b.gg_name, b.dw_name, a.ck_sn, c.ck_name, a.kc_cbj, a.kc_sl
        from jxc_kcsp a
        join jxc_goods b on b.g_sn=a.g_sn
        left join jxc_ckxx c on c.ck_sn=a.ck_sn
        where b.g_jy=0 and a.g_sn<>'00000000')");
    const QString key = db::searchKey(filter.key);
    // The key tests the product's own columns, so that the engine narrows the products before
    // it joins their stock rows.
    if (!key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("b.g_sn"), QStringLiteral("b.g_jm"), QStringLiteral("b.g_name")}, key,
                                      params);
    // Adds its value after those of the key, matching its place in the text.
    sql += common::documents::chosenValue(QStringLiteral("a.ck_sn"), filter.warehouse, params);
    // A cost that was never filled in is null and counts as zero here.
    if (filter.zeroOnly)
        sql += QStringLiteral(" and ifnull(a.kc_cbj,0)=0");
    sql += QStringLiteral(" order by a.g_sn, a.id");
    return {sql, params};
}

// Sets the cost in one warehouse, or with "-1" in every one, reprices the last ledger row of each
// pair concerned and brings the product's own average in line. An empty result means it was done;
// a negative price is refused before anything is opened or written.
QString correctAverageCost(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                           const QString& warehouse, double price)
{
    if (price < 0)
        return QString::fromUtf16(texts::kNegativeAverage);
    const double p = stored(price);
    db::Transaction tx(dm.ADOConn);
    if (warehouse != u"-1") {
        dm.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=? where g_sn=? and ck_sn=?"), {p, product, warehouse});
        priceLastLedgerRow(dm, lastLedgerRow(dm, product, warehouse), p);
        // Read after the update above, so the new price is in the sum. The average is weighted by
        // kc_zsl: 5 units at 6.00 and 15 at 2.00 make 60 over 20, so 3.00.
        db::Statement sums(dm.ADOConn,
                           QStringLiteral("select total(kc_cbj*kc_zsl), total(kc_zsl) from jxc_kcsp where g_sn=?"));
        sums.bind({product});
        double a = 0;
        // Without book stock there is nothing to weigh by, and the division is left out. a then
        // stays 0, which the next test takes as a sign to leave the product's average unchanged;
        // an average of 0 is not written either.
        if (sums.step() && std::abs(sums.value(1).toDouble()) >= kSame)
            a = std::abs(db::roundTo(sums.value(0).toDouble() / sums.value(1).toDouble(),
                                     posting::detail::amountDecimals(state)));
        if (a != 0)
            dm.execSql(QStringLiteral("update jxc_goods set g_pjjj=?1, g_cbj=?1 where g_sn=?2"), {stored(a), product});
    } else {
        // With the same cost everywhere the weighted average is that cost, so it goes to the
        // product directly.
        dm.execSql(QStringLiteral("update jxc_kcsp set kc_cbj=? where g_sn=?"), {p, product});
        dm.execSql(QStringLiteral("update jxc_goods set g_pjjj=?1, g_cbj=?1 where g_sn=?2"), {p, product});
        db::Statement houses(dm.ADOConn, QStringLiteral("select ck_sn from jxc_ckxx order by ck_sn"));
        // The codes are collected first, so that the updates run after the warehouse list has been
        // read to its end. A warehouse without ledger rows for the product is passed over.
        std::vector<QString> codes;
        while (houses.step())
            codes.push_back(houses.value(0).toText());
        for (const QString& code : codes)
            priceLastLedgerRow(dm, lastLedgerRow(dm, product, code), p);
    }
    tx.commit();
    return {};
}

}  // namespace stock
