#include "statistics/cost_resync.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/value.h"
#include "posting/decimals.h"
#include "statistics/texts.h"

#include <cmath>
#include <optional>

namespace statistics {

namespace {

// What a re-priced kind rewrites: the price group its price and amounts, the cost group its
// cost and profit; and the document lines of the kinds that have a line table.
struct ResyncKind {
    const char* flag;
    bool costGroup;
    const char* lines = nullptr;   // line table, matched by goods and document number
    const char* price = nullptr;   // the line's price or cost column
    const char* total = nullptr;   // the line's amount or total cost column
    const char* quantity = nullptr;
};

const ResyncKind kKinds[] = {
    {"bs", false, "jxc_bssp", "bs_dj", "bs_zje", "bs_sl"},
    {"by", false, "jxc_bysp", "by_dj", "by_zje", "by_sl"},
    {"pl", false},
    {"wp", false},
    {"wt", false},
    {"hh", false, "jxc_khjhsp", "jh_dj", "jh_zje", "jh_sl"},
    {"xt", true, "jxc_xsthsp", "th_cbj", "th_zcb", "th_sl"},
    {"lt", false},
    {"xs", true, "jxc_lsxssp", "ls_cbj", "ls_zcb", "ls_sl"},
    {"ly", false},
    {"dh", false},
    {"jh", false, "jxc_khjhsp", "jh_dj", "jh_zje", "jh_sl"},
};

const ResyncKind* resyncKind(const QString& flag)
{
    for (const ResyncKind& k : kKinds)
        if (flag == QLatin1String(k.flag))
            return &k;
    return nullptr;
}

// "a.gl_flag in ('bs', ...)" over every re-priced kind.
QString kindCondition()
{
    QStringList flags;
    for (const ResyncKind& k : kKinds)
        flags << u'\'' + QLatin1String(k.flag) + u'\'';
    return QStringLiteral("gl_flag in (") + flags.join(QStringLiteral(", ")) + u')';
}

QString dayText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Stored costs are compared as the numeric columns hold them.
bool sameCost(double stored, double cost)
{
    return db::roundTo(stored, 8) == db::roundTo(cost, 8);
}

void rewriteDocumentLines(db::TF_DataModule& dm, const ResyncKind& kind, const QString& goods, const QString& number,
                          double cost)
{
    if (!kind.lines)
        return;
    const QString table = QLatin1String(kind.lines);
    const QString price = QLatin1String(kind.price);
    dm.execSql(QStringLiteral("update ") + table + QStringLiteral(" set ") + price + QStringLiteral("=?, ") +
                   QLatin1String(kind.total) + QStringLiteral("=round(") + QLatin1String(kind.quantity) +
                   QStringLiteral("*?, 8) where g_sn=? and gl_djh=?"),
               {cost, cost, goods, number});
}

// What is walked: for each goods and warehouse with rows of the re-priced kinds from the date
// on (the pair), the averages its last rows before the date hold (the last one not an
// opening, the last one of any kind) and whether its goods has a fixed cost; and, in date
// and id order, every row of the pair from the date on with what the re-pricing reads and
// rewrites. One statement, so the ledger is read once, not twice per re-priced row.
enum WalkColumn {
    kPairGoods, kPairWarehouse, kCostedBefore, kAnyBefore, kFixedCost,
    kId, kDate, kFlag, kAverage, kPrice, kCost, kQty, kTotal, kStock, kNumber
};

// The walk's values and the conditions on the pairs: a warehouse and a goods when given
// (nullptr: every one, but the pseudo goods).
db::Params walkParams(const QDate& from, const QString* warehouse, const QString* goods, QString* conditions)
{
    db::Params params{dayText(from)};
    if (warehouse) {
        *conditions += QStringLiteral(" and ck_sn=?%1").arg(params.size() + 1);
        params.emplace_back(*warehouse);
    }
    if (goods) {
        *conditions += QStringLiteral(" and g_sn=?%1").arg(params.size() + 1);
        params.emplace_back(*goods);
    } else {
        *conditions += QStringLiteral(" and g_sn<>'00000000'");
    }
    return params;
}

QString walkSql(const QString& conditions)
{
    return QStringLiteral(R"(
        with p as materialized (
            select d.g_sn, d.ck_sn,
                   (select b.gl_pjjj from jxc_goodslist b where b.g_sn=d.g_sn and b.ck_sn=d.ck_sn and b.gl_flag<>'qc'
                    and b.gl_kdrq<?1 order by b.gl_kdrq desc, b.id desc limit 1) as costed_before,
                   (select b.gl_pjjj from jxc_goodslist b where b.g_sn=d.g_sn and b.ck_sn=d.ck_sn
                    and b.gl_kdrq<?1 order by b.gl_kdrq desc, b.id desc limit 1) as any_before,
                   (select g.g_gdcbj from jxc_goods g where g.g_sn=d.g_sn limit 1) as fixed_cost
            from (select distinct g_sn, ck_sn from jxc_goodslist where gl_kdrq>=?1 and %1%2) d)
        select p.g_sn, p.ck_sn, p.costed_before, p.any_before, p.fixed_cost, l.id, l.gl_kdrq, l.gl_flag, l.gl_pjjj,
               l.gl_dj, l.gl_cbj, l.gl_sl, l.gl_zje, l.gl_kc, l.gl_djh
        from p join jxc_goodslist l on l.g_sn=p.g_sn and l.ck_sn=p.ck_sn and l.gl_kdrq>=?1
        order by p.g_sn, p.ck_sn, l.gl_kdrq, l.id)")
        .arg(kindCondition(), conditions);
}

// The re-pricing of the walk, a pair at a time. Each row's cost is the average the ledger
// holds just before it, asked in this order until one is there: the last row of its day
// before it that is no opening; the last such row of an earlier day; the last row of an
// earlier day; the last row of its day; the first row of a later day; then the stock's cost
// and the goods' average. Rows written on the way count with their new average, as they
// would for a lookup made when the row is reached.
class Repricing {
public:
    Repricing(db::TF_DataModule& dm, const common::RunState& state, bool rewriteLines, const ResyncProgress& progress,
              int total)
        : dm_(dm), state_(state), rewriteLines_(rewriteLines), progress_(progress), total_(total),
          caseless_(dm.ADOConn.engine() == db::Engine::SQLite),
          costs_(dm.ADOConn, QStringLiteral("jxc_goodslist"),
                 {QStringLiteral("gl_cbj"), QStringLiteral("gl_zcb"), QStringLiteral("gl_lr")}),
          prices_(dm.ADOConn, QStringLiteral("jxc_goodslist"),
                  {QStringLiteral("gl_dj"), QStringLiteral("gl_zje"), QStringLiteral("gl_je")}),
          averages_(dm.ADOConn, QStringLiteral("jxc_goodslist"), {QStringLiteral("gl_pjjj"), QStringLiteral("gl_kczje")})
    {
    }

    void add(const db::Statement& walk)
    {
        const QString goods = walk.value(kPairGoods).toText();
        const QString warehouse = walk.value(kPairWarehouse).toText();
        if (rows_.empty() || goods != goods_ || warehouse != warehouse_) {
            pair();
            fixedPrice_.reset();
            stockCost_.reset();
            goodsAverage_.reset();
            goods_ = goods;
            warehouse_ = warehouse;
            costedBefore_ = walk.value(kCostedBefore);
            anyBefore_ = walk.value(kAnyBefore);
            fixedCost_ = common::isOn(walk.value(kFixedCost).toText());
        }
        const QString flag = walk.value(kFlag).toText();
        const db::Value flagValue = walk.value(kFlag);
        rows_.push_back({walk.value(kId).toInteger(), walk.value(kDate).toText(), resyncKind(flag),
                         !flagValue.isNull() && !sameText(flag, u"qc"), walk.value(kAverage), walk.value(kPrice).toDouble(),
                         walk.value(kCost).toDouble(), walk.value(kQty), walk.value(kTotal), walk.value(kStock),
                         walk.value(kNumber).toText()});
    }

    void finish()
    {
        pair();
        costs_.flush();
        prices_.flush();
        averages_.flush();
    }

private:
    struct Row {
        qint64 id;
        QString date;
        const ResyncKind* kind;
        bool costed;         // no opening: the first two lookups take it
        db::Value average;   // gl_pjjj, as the row holds it once reached
        double price, cost;  // gl_dj, gl_cbj
        db::Value qty, total, stock;   // gl_sl, gl_zje, gl_kc
        QString number;
    };

    // Codes compare as the file compares them (letter case aside); the server compares them
    // as they are.
    bool sameText(const QString& a, QStringView b) const
    {
        return caseless_ ? a.compare(b, Qt::CaseInsensitive) == 0 : a == b;
    }

    static bool holdsAverage(const db::Value& v) { return !v.toText().isEmpty(); }

    void pair()
    {
        db::Value costedBefore = costedBefore_;
        db::Value anyBefore = anyBefore_;
        for (size_t first = 0; first < rows_.size();) {
            size_t end = first;
            while (end < rows_.size() && rows_[end].date == rows_[first].date)
                ++end;
            // The day's last row, and the next day's first, as they stand before the day is reached.
            const db::Value lastOfDay = rows_[end - 1].average;
            const db::Value firstAfter = end < rows_.size() ? rows_[end].average : db::Value();
            const bool anyAfter = end < rows_.size();
            std::optional<db::Value> costedToday;
            for (size_t r = first; r < end; ++r) {
                Row& row = rows_[r];
                if (row.kind)
                    reprice(row, {costedToday ? &*costedToday : nullptr, &costedBefore, &anyBefore, &lastOfDay,
                                  anyAfter ? &firstAfter : nullptr});
                if (row.costed)
                    costedToday = row.average;
            }
            if (costedToday)
                costedBefore = *costedToday;
            anyBefore = rows_[end - 1].average;
            first = end;
        }
        rows_.clear();
    }

    double costOf(std::initializer_list<const db::Value*> lookups)
    {
        const int decimals = posting::detail::amountDecimals(state_);
        const auto answer = [&](const QString& value) {
            return posting::detail::stored(db::roundTo(value.toDouble(), decimals));
        };
        if (fixedCost_)
            return answer(pairFact(fixedPrice_, QStringLiteral("select g_jj from jxc_goods where g_sn=?"), {goods_}));
        for (const db::Value* v : lookups)
            if (v && holdsAverage(*v))
                return answer(v->toText());
        QString value = pairFact(stockCost_, QStringLiteral("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?"),
                                 {goods_, warehouse_});
        if (value.isEmpty())
            value = pairFact(goodsAverage_, QStringLiteral("select g_pjjj from jxc_goods where g_sn=?"), {goods_});
        return answer(value);
    }

    // A fact of the goods or its stock row, asked once for the pair: the re-pricing writes
    // neither.
    QString pairFact(std::optional<QString>& kept, const QString& sql, const db::Params& params)
    {
        if (!kept)
            kept = dm_.getSqlValue(sql, params);
        return *kept;
    }

    void reprice(Row& row, std::initializer_list<const db::Value*> lookups)
    {
        const ResyncKind& kind = *row.kind;
        const double cost = costOf(lookups);
        const double current = kind.costGroup ? row.cost : row.price;
        const bool figures = row.qty.isReal() || row.qty.isInteger();
        if (!sameCost(current, cost)) {
            const double qty = row.qty.toDouble();
            if (kind.costGroup && figures && (row.total.isReal() || row.total.isInteger()))
                costs_.add(row.id, {cost, db::roundTo(qty * cost, 8), db::roundTo(row.total.toDouble() - qty * cost, 8)});
            else if (!kind.costGroup && figures)
                prices_.add(row.id, {cost, db::roundTo(qty * cost, 8), db::roundTo(qty * cost, 8)});
            else   // an empty figure stays empty, as the statement leaves it
                dm_.execSql(kind.costGroup ? QStringLiteral("update jxc_goodslist set gl_cbj=?, gl_zcb=round(gl_sl*?, 8), "
                                                            "gl_lr=round(gl_zje-gl_sl*?, 8) where id=?")
                                           : QStringLiteral("update jxc_goodslist set gl_dj=?, gl_zje=round(gl_sl*?, 8), "
                                                            "gl_je=round(gl_sl*?, 8) where id=?"),
                            {cost, cost, cost, row.id});
        } else if (row.average.toDouble() == 0) {
            if (row.stock.isReal() || row.stock.isInteger())
                averages_.add(row.id, {cost, db::roundTo(row.stock.toDouble() * cost, 8)});
            else
                dm_.execSql(QStringLiteral("update jxc_goodslist set gl_pjjj=?, gl_kczje=round(gl_kc*?, 8) where id=?"),
                            {cost, cost, row.id});
            row.average = db::Value(cost);
        }
        if (rewriteLines_)
            rewriteDocumentLines(dm_, kind, goods_, row.number, cost);
        if (progress_ && (++done_ % 1024 == 0 || done_ == total_))
            progress_(std::min(done_, total_), total_);
    }

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const bool rewriteLines_;
    const ResyncProgress& progress_;
    const int total_;
    int done_ = 0;
    const bool caseless_;
    db::RowUpdates costs_, prices_, averages_;
    std::vector<Row> rows_;
    QString goods_, warehouse_;
    db::Value costedBefore_, anyBefore_;
    bool fixedCost_ = false;
    std::optional<QString> fixedPrice_, stockCost_, goodsAverage_;
};

// Re-prices every pair the walk finds.
void reprice(db::TF_DataModule& dm, const common::RunState& state, const QDate& from, const QString* warehouse,
             const QString* goods, bool rewriteLines, const ResyncProgress& progress)
{
    QString conditions;
    const db::Params params = walkParams(from, warehouse, goods, &conditions);
    int total = 0;
    if (progress)
        total = dm.getSqlValue(QStringLiteral("select count(*) from jxc_goodslist where gl_kdrq>=?1 and ") + kindCondition() +
                                   conditions,
                               params)
                    .toInt();
    Repricing repricing(dm, state, rewriteLines, progress, total);
    db::Statement walk(dm.ADOConn, walkSql(conditions));
    walk.bind(params);
    while (walk.step())
        repricing.add(walk);
    repricing.finish();
}

// Runs `work` after the administrator check and the backup, in one transaction.
ResyncResult guardedRun(db::TF_DataModule& dm, const common::RunState& state, const BackupStep& backup,
                        const std::function<void()>& work)
{
    if (state.curRoleCode != QStringView(common::kAdminRole))
        return {false, QString::fromUtf16(texts::kAdministratorOnly)};
    if (backup) {
        const QString failed = backup();
        if (!failed.isEmpty())
            return {false, failed};
    }
    db::Transaction tx(dm.ADOConn);
    work();
    tx.commit();
    return {true, QString::fromUtf16(texts::kPriceSyncDone)};
}

}  // namespace

bool isResyncKind(const QString& flag)
{
    return resyncKind(flag) != nullptr;
}

void updateglist(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                 const QString& warehouse, bool rewriteLines, const QDate& from)
{
    reprice(dm, state, from, &warehouse, &goods, rewriteLines, {});
}

ResyncResult resyncIssueCosts(db::TF_DataModule& dm, const common::RunState& state, const ResyncRequest& request,
                              const BackupStep& backup, const ResyncProgress& progress)
{
    return guardedRun(dm, state, backup, [&] {
        reprice(dm, state, request.from, request.warehouseCode == u"-1" ? nullptr : &request.warehouseCode, nullptr,
                request.rewriteLines, progress);
    });
}

QStringList goodsWithDifference(db::Dataset& summary, bool currentOnly)
{
    QStringList goods;
    if (!summary.active() || summary.isEmpty())
        return goods;
    const int first = currentOnly ? summary.recNo() : 0;
    const int last = currentOnly ? summary.recNo() : summary.recordCount() - 1;
    const int number = summary.fieldIndex(u"g_sn");
    const int difference = summary.fieldIndex(u"ceje");
    for (int r = first; r <= last; ++r) {
        const QString g = summary.text(r, number);
        if (g != u"00000000" && std::abs(summary.text(r, difference).toDouble()) > 1)
            goods << g;
    }
    return goods;
}

ResyncResult checkDifferences(db::TF_DataModule& dm, const common::RunState& state, const ResyncRequest& request,
                              const QStringList& goods, const BackupStep& backup)
{
    return guardedRun(dm, state, backup, [&] {
        QStringList warehouses{request.warehouseCode};
        if (request.warehouseCode == u"-1") {
            warehouses.clear();
            db::Dataset& all = dm.query(u"Q_XsLs");
            dm.openQuery(all, QStringLiteral("select ck_sn from jxc_ckxx order by id"));
            for (int r = 0; r < all.allRowCount(); ++r)
                warehouses << all.allRow(r).text(u"ck_sn");
        }
        for (const QString& warehouse : warehouses)
            for (const QString& g : goods)
                updateglist(dm, state, g, warehouse, request.rewriteLines, request.from);
    });
}

}  // namespace statistics
