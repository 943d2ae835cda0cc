#include "posting/moving_average.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "posting/decimals.h"

#include <algorithm>
#include <cmath>

namespace posting {

namespace {

using detail::stored;

// What a ledger row's kind does to the running figures.
enum FlagClass : unsigned {
    Inbound = 1,      // quantity += gl_sl, signed; the cost base is formed
    Outbound = 2,     // quantity -= gl_sl; the average goes on unchanged
    Rederive = 4,     // the average is re-derived from the cost base
    ZeroPrice = 8,    // stock that reaches zero takes the row's price as its average
    CostWriter = 16,  // a re-run started from such a row writes the stock row's cost
};

struct FlagRule {
    char16_t flag[3];
    unsigned always;
    unsigned whenIncoming;   // only when gl_sl > 0
};

constexpr unsigned kCosting = Inbound | Rederive | ZeroPrice | CostWriter;

constexpr FlagRule kFlagRules[] = {
    {u"cj", kCosting, 0},
    {u"ct", kCosting, 0},
    {u"jg", kCosting, 0},
    {u"sc", kCosting, 0},
    {u"st", kCosting, 0},
    {u"kb", kCosting, 0},
    {u"ws", kCosting, 0},
    {u"pd", kCosting, 0},
    {u"qc", Inbound | Rederive | CostWriter, 0},
    {u"db", Inbound | Rederive | CostWriter, ZeroPrice},
    {u"bh", Inbound | CostWriter, Rederive | ZeroPrice},
    {u"cf", Inbound | CostWriter, Rederive | ZeroPrice},
    {u"bs", Inbound, 0},
    {u"by", Inbound, 0},
    {u"pl", Inbound, 0},
    {u"bf", Inbound, 0},
    {u"wp", Inbound, 0},
    {u"wt", Inbound, 0},
    {u"hh", Inbound, 0},
    {u"xs", Outbound, 0},
    {u"xt", Outbound, 0},
    {u"lt", Outbound, 0},
    {u"ly", Outbound, 0},
    {u"dh", Outbound, 0},
    {u"jh", Outbound, 0},
};

// A kind outside every class moves nothing but still gets its running figures written.
unsigned flagClasses(const db::Value& flag, double quantity)
{
    if (!flag.isText())
        return 0;
    const QStringView f = QStringView(flag.text()).trimmed();
    for (const FlagRule& r : kFlagRules) {
        if (f.compare(QStringView(r.flag), Qt::CaseInsensitive) == 0)
            return r.always | (quantity > 0 ? r.whenIncoming : 0u);
    }
    return 0;
}

struct WalkRow {
    unsigned classes;
    double quantity;   // gl_sl
    double amount;     // gl_je
    double price;      // gl_dj
};

struct StartingFigures {
    double quantity = 0;
    double value = 0;
    double average = 0;
};
using Running = StartingFigures;

// The figures after the latest row strictly before the date; the product's own average with
// nothing in stock when the warehouse has no earlier row.
Running startingPoint(db::Connection& conn, const QString& product, const QString& warehouse, const QString& date)
{
    db::Statement before(conn, QStringLiteral(R"(
        select gl_kc, gl_kczje, gl_pjjj from jxc_goodslist
        where g_sn=? and ck_sn=? and gl_kdrq<?
        order by gl_kdrq desc, id desc limit 1)"));
    before.bind({product, warehouse, date});
    Running r;
    if (before.step()) {
        r.quantity = stored(before.value(0).toDouble());
        r.value = stored(before.value(1).toDouble());
        r.average = stored(before.value(2).toDouble());
        return r;
    }
    db::Statement goods(conn, QStringLiteral("select g_pjjj from jxc_goods where g_sn=? limit 1"));
    goods.bind({product});
    if (goods.step())
        r.average = stored(goods.value(0).toDouble());
    return r;
}

// One row of the walk: moves the running figures across it.
void applyRow(Running& r, const WalkRow& row, int qtyDecimals, int amountDecimals, int valueDecimals)
{
    double baseQty = 0;
    double baseValue = 0;
    if (row.classes & Inbound) {
        double q = r.quantity, v = r.value, s = row.quantity, j = row.amount;
        // Stock and row of opposite signs: the cost base is formed from absolute figures, so
        // a purchase into negative stock (or a return against positive stock) cannot give a
        // negative or absurd average.
        if ((s > 0 && q < 0) || (s < 0 && q > 0)) {
            q = std::abs(q);
            v = std::abs(v);
            s = std::abs(s);
            j = std::abs(j);
        }
        r.quantity += row.quantity;
        baseQty = q + s;
        baseValue = v + j;
    } else if (row.classes & Outbound) {
        r.quantity -= row.quantity;
    }
    r.quantity = db::roundTo(r.quantity, qtyDecimals);

    // Aggregates are compared with zero only after rounding, so floating residue never
    // divides into an absurd average.
    const bool baseHolds = db::roundTo(baseQty, qtyDecimals) != 0;
    if ((row.classes & Rederive) && r.quantity != 0 && baseHolds)
        r.average = std::abs(stored(baseValue) / stored(baseQty));
    if ((row.classes & ZeroPrice) && r.quantity == 0 && baseHolds)
        r.average = std::abs(row.price);

    r.average = db::roundTo(r.average, amountDecimals);
    r.value = r.quantity == 0 ? 0.0 : db::roundTo(r.average * r.quantity, valueDecimals);
}

using Figures = std::array<db::Value, 5>;   // gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje as held

// Whether the row holds the figures already; an empty figure is never taken for a zero.
bool holds(const Figures& held, const std::array<double, 5>& figures)
{
    for (size_t i = 0; i < figures.size(); ++i) {
        const db::Value& v = held[i];
        if (v.isNull() || v.isText() || v.toDouble() != figures[i])
            return false;
    }
    return true;
}

// A row the walk crosses, as read.
struct WalkedRow {
    std::int64_t id;
    db::Value flag;
    double quantity, amount, price;   // gl_sl, gl_je, gl_dj
    Figures held;
};

// The columns of the walk from `first` on: id, gl_flag, gl_sl, gl_je, gl_dj and the figures.
WalkedRow walkedRow(const db::Statement& st, int first)
{
    return {st.value(first).toInteger(), st.value(first + 1), st.value(first + 2).toDouble(),
            st.value(first + 3).toDouble(), st.value(first + 4).toDouble(),
            Figures{st.value(first + 5), st.value(first + 6), st.value(first + 7), st.value(first + 8),
                    st.value(first + 9)}};
}

// The re-run from `start` over the walk's rows (`next` gives each in turn, false at the end):
// rows whose figures change are written, a batch at a time, so a server pays one round trip per
// batch instead of one per row; then the stock row's cost where the row's kind sets it.
// `written` (if any) is told what was written.
template <class Next>
void rerunFrom(db::Connection& conn, const common::RunState& state, const LedgerRowFacts& facts,
               const StartingFigures& start, Next next, QHash<std::int64_t, std::array<double, 5>>* written)
{
    RunningFigures r(state, start.quantity, start.value, start.average);
    db::RowUpdates writes(conn, QStringLiteral("jxc_goodslist"),
                          {QStringLiteral("gl_sqsl"), QStringLiteral("gl_sqje"), QStringLiteral("gl_pjjj"),
                           QStringLiteral("gl_kc"), QStringLiteral("gl_kczje")});
    next([&](const WalkedRow& w, const Figures& held) {
        const std::array<double, 5> figures = r.cross(w.flag, w.quantity, w.amount, w.price);
        if (!holds(held, figures)) {
            writes.add(w.id, {figures[0], figures[1], figures[2], figures[3], figures[4]});
            if (written)
                written->insert(w.id, figures);
        }
    });
    writes.flush();

    // Nobody reads its answer: it goes with the next statement that needs one.
    if (!state.fixedCostPrice && setsStockCost(facts.flag)) {
        conn.execLater(QStringLiteral("update jxc_kcsp set kc_cbj=? where g_sn=? and ck_sn=?"),
                       {r.average(), facts.product, facts.warehouse});
    }
}

}  // namespace

RunningFigures::RunningFigures(const common::RunState& state, double quantity, double value, double average)
    : quantity_(quantity), value_(value), average_(average), qtyDecimals_(detail::quantityDecimals(state)),
      amountDecimals_(detail::amountDecimals(state)), valueDecimals_(detail::stockValueDecimals(state))
{
}

std::array<double, 5> RunningFigures::cross(const db::Value& flag, double quantity, double amount, double price)
{
    Running r{quantity_, value_, average_};
    const double before = stored(r.quantity);
    const double beforeValue = stored(r.value);
    applyRow(r, {flagClasses(flag, quantity), quantity, amount, price}, qtyDecimals_, amountDecimals_, valueDecimals_);
    quantity_ = r.quantity;
    value_ = r.value;
    average_ = r.average;
    return {before, beforeValue, stored(r.average), stored(r.quantity), stored(r.value)};
}

double RunningFigures::average() const
{
    return stored(average_);
}

bool setsStockCost(const db::Value& flag)
{
    return flagClasses(flag, 0) & CostWriter;
}

void recalcMovingAvgCost(db::TF_DataModule& dm, const common::RunState& state, std::int64_t rowId, LedgerRow row)
{
    // A re-run fails with the work it is part of: none is undone alone.
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    LedgerRowFacts facts;
    {
        db::Statement given(dm.ADOConn, QStringLiteral("select g_sn, ck_sn, gl_kdrq, gl_flag from jxc_goodslist where id=?"));
        given.bind({rowId});
        if (!given.step()) {
            tx.commit();
            return;
        }
        facts = {given.value(0).toText(), given.value(1).toText(), given.value(2).toText(), given.value(3)};
    }
    recalcMovingAvgCost(dm, state, rowId, facts, row);
    tx.commit();
}

void recalcMovingAvgCost(db::TF_DataModule& dm, const common::RunState& state, std::int64_t rowId,
                         const LedgerRowFacts& facts, LedgerRow row)
{
    db::Connection& conn = dm.ADOConn;
    db::Transaction tx(conn, db::Transaction::Failure::ShowsWithOuter);
    const Running start = startingPoint(conn, facts.product, facts.warehouse, facts.date);
    // One pass: each row's figures are worked out as it is read. The walk's index holds none of
    // the columns written, so the writes never move a row within the walk.
    db::Statement walk(conn, QStringLiteral(R"(
        select id, gl_flag, gl_sl, gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje from jxc_goodslist
        where g_sn=? and ck_sn=? and gl_kdrq>=? and id<>?
        order by gl_kdrq, id)"));
    // Ids start at 1, so 0 excludes nothing.
    walk.bind({facts.product, facts.warehouse, facts.date, row == LedgerRow::Exclude ? rowId : std::int64_t{0}});
    rerunFrom(conn, state, facts, start, [&](auto cross) {
        while (walk.step()) {
            const WalkedRow w = walkedRow(walk, 0);
            cross(w, w.held);
        }
    }, nullptr);
    tx.commit();
}

namespace {

// The ids as a list of ? and their values, for `in (...)`.
QString placeholders(size_t n)
{
    return QStringList(qsizetype(n), QStringLiteral("?")).join(u',');
}

}  // namespace

struct LedgerReruns::Read {
    QHash<std::int64_t, StartingFigures> starts;
    QHash<std::int64_t, std::vector<WalkedRow>> walks;
    QHash<std::int64_t, std::array<double, 5>> written;   // what the re-runs so far wrote
};

LedgerReruns::LedgerReruns(db::TF_DataModule& dm, const common::RunState& state, std::vector<Row> rows,
                           bool productAveragesMove)
    : dm_(dm), state_(state), rows_(std::move(rows)), productAveragesMove_(productAveragesMove),
      read_(std::make_unique<Read>())
{
    // The same facts as startingPoint and the walk ask for one row, keyed by the row: the latest
    // earlier row's figures (the product's average for a row with none before it), and the rows
    // from the row's date on in the walk's order.
    constexpr size_t kChunk = 500;
    for (size_t from = 0; from < rows_.size(); from += kChunk) {
        const size_t n = std::min(kChunk, rows_.size() - from);
        db::Params ids;
        for (size_t i = 0; i < n; ++i)
            ids.emplace_back(static_cast<long long>(rows_[from + i].id));
        db::Statement starts(dm.ADOConn, QStringLiteral(R"(
            select g.id, p.id, p.gl_kc, p.gl_kczje, p.gl_pjjj,
                   (select d.g_pjjj from jxc_goods d where d.g_sn=ifnull(g.g_sn,'') limit 1)
            from jxc_goodslist g
            left join jxc_goodslist p on p.id=(
                select l.id from jxc_goodslist l
                where l.g_sn=ifnull(g.g_sn,'') and l.ck_sn=ifnull(g.ck_sn,'') and l.gl_kdrq<ifnull(g.gl_kdrq,'')
                order by l.gl_kdrq desc, l.id desc limit 1)
            where g.id in (%1))")
                                             .arg(placeholders(n)));
        starts.bind(ids);
        while (starts.step()) {
            StartingFigures r;
            if (!starts.value(1).isNull()) {
                r.quantity = stored(starts.value(2).toDouble());
                r.value = stored(starts.value(3).toDouble());
                r.average = stored(starts.value(4).toDouble());
            } else {
                r.average = stored(starts.value(5).toDouble());
            }
            read_->starts.insert(starts.value(0).toInteger(), r);
        }
        db::Statement walks(dm.ADOConn, QStringLiteral(R"(
            select g.id, w.id, w.gl_flag, w.gl_sl, w.gl_je, w.gl_dj, w.gl_sqsl, w.gl_sqje, w.gl_pjjj, w.gl_kc, w.gl_kczje
            from jxc_goodslist g
            join jxc_goodslist w on w.g_sn=ifnull(g.g_sn,'') and w.ck_sn=ifnull(g.ck_sn,'')
                                and w.gl_kdrq>=ifnull(g.gl_kdrq,'')
            where g.id in (%1)
            order by g.id, w.gl_kdrq, w.id)")
                                             .arg(placeholders(n)));
        walks.bind(ids);
        while (walks.step())
            read_->walks[walks.value(0).toInteger()].push_back(walkedRow(walks, 1));
    }
}

LedgerReruns::~LedgerReruns() = default;

void LedgerReruns::rerun(std::size_t i)
{
    const Row& row = rows_[i];
    const LedgerRowFacts& facts = row.facts;
    db::Connection& conn = dm_.ADOConn;
    // A posting's re-runs fail with it: none is undone alone.
    db::Transaction tx(conn, db::Transaction::Failure::ShowsWithOuter);

    // The walks write only rows from their own date on, so an earlier re-run changes this row's
    // starting point only for the same product and warehouse at an earlier date, and the
    // product's average (for a row with nothing before it) only where the averages move.
    bool startHolds = read_->starts.contains(row.id);
    for (std::size_t j = 0; j < i && startHolds; ++j) {
        const LedgerRowFacts& e = rows_[j].facts;
        if (e.product == facts.product
            && (productAveragesMove_ || (e.warehouse == facts.warehouse && e.date != facts.date)))
            startHolds = false;
    }
    const StartingFigures start = startHolds ? read_->starts.value(row.id)
                                             : startingPoint(conn, facts.product, facts.warehouse, facts.date);

    // The rows' own columns are never written by a re-run, their figures only by the re-runs,
    // whose writes are remembered.
    const std::vector<WalkedRow> none;
    const auto found = read_->walks.constFind(row.id);
    const std::vector<WalkedRow>& walk = found == read_->walks.constEnd() ? none : *found;
    QHash<std::int64_t, std::array<double, 5>>& written = read_->written;
    rerunFrom(conn, state_, facts, start, [&](auto cross) {
        for (const WalkedRow& w : walk) {
            const auto wrote = written.constFind(w.id);
            if (wrote == written.constEnd()) {
                cross(w, w.held);
            } else {
                const std::array<double, 5>& f = *wrote;
                cross(w, Figures{db::Value(f[0]), db::Value(f[1]), db::Value(f[2]), db::Value(f[3]), db::Value(f[4])});
            }
        }
    }, &written);
    tx.commit();
}

namespace {

bool productHasFixedCost(db::TF_DataModule& dm, const QString& product)
{
    return common::isOn(dm.getSqlValue(QStringLiteral("select g_gdcbj from jxc_goods where g_sn=?"), {product}));
}

QString presetPurchasePrice(db::TF_DataModule& dm, const QString& product)
{
    return dm.getSqlValue(QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {product});
}

QString stockCost(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    return dm.getSqlValue(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"), {product, warehouse});
}

QString productAverage(db::TF_DataModule& dm, const QString& product)
{
    return dm.getSqlValue(QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {product});
}

double costAnswer(const common::RunState& state, const QString& value)
{
    return stored(db::roundTo(value.toDouble(), detail::amountDecimals(state)));
}

}  // namespace

namespace {

// What a product's cost at a date is decided by, in the order it is asked for: the preset
// purchase price of a product of fixed cost, else the ledger's average at the date (or the
// first one after it), the stock row's cost, the product's average. `Facts` answers each as
// the database holds it ("" for nothing).
template <class Facts>
double decideCost(const common::RunState& state, Facts& f)
{
    if (f.fixedCost())
        return costAnswer(state, f.presetPrice());
    QString value;
    if (!state.fixedCostPrice) {
        value = f.ledgerBefore();
        if (value.isEmpty())
            value = f.ledgerAfter();
    }
    if (value.isEmpty() || value == u"0")
        value = f.stockCost();
    if (value.isEmpty())
        value = f.average();
    return costAnswer(state, value);
}

// The facts of one product, each looked up when the decision asks for it.
struct LookedUpFacts {
    db::TF_DataModule& dm;
    const QString& product;
    const QString& warehouse;
    const QString& date;
    bool fixedCost() { return productHasFixedCost(dm, product); }
    QString presetPrice() { return presetPurchasePrice(dm, product); }
    QString ledgerBefore()
    {
        return dm.getSqlValue(QStringLiteral(R"(
            select gl_pjjj from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq<=?
            order by gl_kdrq desc, id desc limit 1)"), {product, warehouse, date});
    }
    QString ledgerAfter()
    {
        return dm.getSqlValue(QStringLiteral(R"(
            select gl_pjjj from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>?
            order by gl_kdrq, id limit 1)"), {product, warehouse, date});
    }
    QString stockCost() { return posting::stockCost(dm, product, warehouse); }
    QString average() { return productAverage(dm, product); }
};

// The facts of one product read together with those of others (a row of the statement below).
struct ReadFacts {
    QString fixed, preset, before, after, stock, avg;
    bool fixedCost() const { return common::isOn(fixed); }
    QString presetPrice() const { return preset; }
    QString ledgerBefore() const { return before; }
    QString ledgerAfter() const { return after; }
    QString stockCost() const { return stock; }
    QString average() const { return avg; }
};

}  // namespace

double getCostPriceAt(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                      const QString& warehouse, const QString& date)
{
    LookedUpFacts facts{dm, product, warehouse, date};
    return decideCost(state, facts);
}

QHash<QString, double> getCostPricesAt(db::TF_DataModule& dm, const common::RunState& state, const QStringList& products,
                                       const QString& warehouse, const QString& date)
{
    QHash<QString, double> costs;
    constexpr qsizetype kChunk = 500;
    for (qsizetype from = 0; from < products.size(); from += kChunk) {
        const QStringList chunk = products.mid(from, kChunk);
        db::Params params{warehouse, date, warehouse, date, warehouse};
        for (const QString& p : chunk)
            params.emplace_back(p);
        db::Statement st(dm.ADOConn, QStringLiteral(R"(
            select g.g_sn, g.g_gdcbj, g.g_jj,
                   (select l.gl_pjjj from jxc_goodslist l where l.g_sn=g.g_sn and l.ck_sn=? and l.gl_kdrq<=?
                    order by l.gl_kdrq desc, l.id desc limit 1),
                   (select l.gl_pjjj from jxc_goodslist l where l.g_sn=g.g_sn and l.ck_sn=? and l.gl_kdrq>?
                    order by l.gl_kdrq, l.id limit 1),
                   (select k.kc_cbj from jxc_kcsp k where k.g_sn=g.g_sn and k.ck_sn=? limit 1),
                   g.g_pjjj
            from jxc_goods g where g.g_sn in (%1) order by g.id)")
                                         .arg(QStringList(chunk.size(), QStringLiteral("?")).join(u',')));
        st.bind(params);
        while (st.step()) {
            const QString code = st.value(0).toText();
            if (costs.contains(code))
                continue;
            ReadFacts facts{st.value(1).toText(), st.value(2).toText(), st.value(3).toText(),
                            st.value(4).toText(), st.value(5).toText(), st.value(6).toText()};
            costs.insert(code, decideCost(state, facts));
        }
    }
    return costs;
}

double getLedgerCostPriceAt(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                            const QString& warehouse, const QString& date, std::int64_t rowId)
{
    if (productHasFixedCost(dm, product))
        return costAnswer(state, presetPurchasePrice(dm, product));

    // Each lookup answers with the average of its first row; the next one is asked only when
    // that gives nothing.
    const QString lookups[] = {
        QStringLiteral(R"(select gl_pjjj from jxc_goodslist where g_sn=? and ck_sn=? and gl_flag<>'qc'
                          and gl_kdrq=? and id<? order by gl_kdrq desc, id desc limit 1)"),
        QStringLiteral(R"(select gl_pjjj from jxc_goodslist where g_sn=? and ck_sn=? and gl_flag<>'qc'
                          and gl_kdrq<? order by gl_kdrq desc, id desc limit 1)"),
        QStringLiteral(R"(select gl_pjjj from jxc_goodslist where g_sn=? and ck_sn=?
                          and gl_kdrq<? order by gl_kdrq desc, id desc limit 1)"),
        QStringLiteral(R"(select gl_pjjj from jxc_goodslist where g_sn=? and ck_sn=?
                          and gl_kdrq<=? order by gl_kdrq desc, id desc limit 1)"),
        QStringLiteral(R"(select gl_pjjj from jxc_goodslist where g_sn=? and ck_sn=?
                          and gl_kdrq>? order by gl_kdrq, id limit 1)"),
    };
    QString value;
    for (size_t i = 0; i < std::size(lookups) && value.isEmpty(); ++i) {
        db::Params params{product, warehouse, date};
        if (i == 0)
            params.emplace_back(static_cast<long long>(rowId));
        value = dm.getSqlValue(lookups[i], params);
    }
    if (value.isEmpty())
        value = stockCost(dm, product, warehouse);
    if (value.isEmpty())
        value = productAverage(dm, product);
    return costAnswer(state, value);
}

}  // namespace posting
