#include "statistics/cost_resync.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/value.h"
#include "posting/moving_average.h"
#include "statistics/texts.h"

#include <cmath>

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
    db::Dataset& rows = dm.query(u"QueryTmp2");
    dm.openQuery(rows,
                 QStringLiteral("select id, gl_flag, gl_djh, gl_kdrq, gl_dj, gl_cbj, gl_pjjj from jxc_goodslist "
                                "where g_sn=? and ck_sn=? and gl_kdrq>=? and ") +
                     kindCondition() + QStringLiteral(" order by gl_kdrq, id"),
                 {goods, warehouse, dayText(from)});
    for (int r = 0; r < rows.allRowCount(); ++r) {
        const db::RowRef row = rows.allRow(r);
        const ResyncKind* kind = resyncKind(row.text(u"gl_flag"));
        if (!kind)
            continue;
        const qint64 id = row.text(u"id").toLongLong();
        // Each cost is read from the ledger as it stands when its row is reached.
        const double cost = posting::getLedgerCostPriceAt(dm, state, goods, warehouse, row.text(u"gl_kdrq"), id);
        const double current = row.number(kind->costGroup ? u"gl_cbj" : u"gl_dj");
        if (!sameCost(current, cost)) {
            dm.execSql(kind->costGroup
                           ? QStringLiteral("update jxc_goodslist set gl_cbj=?, gl_zcb=round(gl_sl*?, 8), "
                                            "gl_lr=round(gl_zje-gl_sl*?, 8) where id=?")
                           : QStringLiteral("update jxc_goodslist set gl_dj=?, gl_zje=round(gl_sl*?, 8), "
                                            "gl_je=round(gl_sl*?, 8) where id=?"),
                       {cost, cost, cost, id});
        } else if (row.number(u"gl_pjjj") == 0) {
            dm.execSql(QStringLiteral("update jxc_goodslist set gl_pjjj=?, gl_kczje=round(gl_kc*?, 8) where id=?"),
                       {cost, cost, id});
        }
        if (rewriteLines)
            rewriteDocumentLines(dm, *kind, goods, row.text(u"gl_djh"), cost);
    }
    rows.close();
}

ResyncResult resyncIssueCosts(db::TF_DataModule& dm, const common::RunState& state, const ResyncRequest& request,
                              const BackupStep& backup)
{
    return guardedRun(dm, state, backup, [&] {
        QString sql = QStringLiteral("select distinct g_sn, ck_sn from jxc_goodslist where g_sn<>'00000000' "
                                     "and gl_kdrq>=? and ") +
                      kindCondition();
        db::Params params{dayText(request.from)};
        if (request.warehouseCode != u"-1") {
            sql += QStringLiteral(" and ck_sn=?");
            params.emplace_back(request.warehouseCode);
        }
        db::Dataset& pairs = dm.openSelectQuery(sql + QStringLiteral(" order by g_sn, ck_sn"), params);
        for (int r = 0; r < pairs.allRowCount(); ++r) {
            const db::RowRef pair = pairs.allRow(r);
            updateglist(dm, state, pair.text(u"g_sn"), pair.text(u"ck_sn"), request.rewriteLines, request.from);
        }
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
