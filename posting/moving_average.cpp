#include "posting/moving_average.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "posting/decimals.h"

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

struct Running {
    double quantity = 0;
    double value = 0;
    double average = 0;
};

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

// Whether the row holds the figures already (from column `first` of the walk on); an empty
// figure is never taken for a zero.
bool holds(const db::Statement& walk, int first, const std::array<double, 5>& figures)
{
    int i = first;
    for (double f : figures) {
        const db::Value v = walk.value(i++);
        if (v.isNull() || v.isText() || v.toDouble() != f)
            return false;
    }
    return true;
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
    db::Transaction tx(dm.ADOConn);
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
    db::Transaction tx(conn);
    const QString& product = facts.product;
    const QString& warehouse = facts.warehouse;
    const QString& date = facts.date;
    const db::Value& flag = facts.flag;

    const Running start = startingPoint(conn, product, warehouse, date);
    RunningFigures r(state, start.quantity, start.value, start.average);

    // One pass: each row's figures are worked out as it is read, and only rows whose figures
    // change are written, a batch at a time, so a server pays one round trip per batch instead
    // of one per row. The walk's index holds none of the columns written, so the writes never
    // move a row within the walk.
    db::Statement walk(conn, QStringLiteral(R"(
        select id, gl_flag, gl_sl, gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje from jxc_goodslist
        where g_sn=? and ck_sn=? and gl_kdrq>=? and id<>?
        order by gl_kdrq, id)"));
    // Ids start at 1, so 0 excludes nothing.
    walk.bind({product, warehouse, date, row == LedgerRow::Exclude ? rowId : std::int64_t{0}});
    db::RowUpdates writes(conn, QStringLiteral("jxc_goodslist"),
                          {QStringLiteral("gl_sqsl"), QStringLiteral("gl_sqje"), QStringLiteral("gl_pjjj"),
                           QStringLiteral("gl_kc"), QStringLiteral("gl_kczje")});
    while (walk.step()) {
        const std::array<double, 5> figures =
            r.cross(walk.value(1), walk.value(2).toDouble(), walk.value(3).toDouble(), walk.value(4).toDouble());
        if (!holds(walk, 5, figures))
            writes.add(walk.value(0).toInteger(), {figures[0], figures[1], figures[2], figures[3], figures[4]});
    }
    writes.flush();

    if (!state.fixedCostPrice && setsStockCost(flag)) {
        conn.exec(QStringLiteral("update jxc_kcsp set kc_cbj=? where g_sn=? and ck_sn=?"),
                  {r.average(), product, warehouse});
    }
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
