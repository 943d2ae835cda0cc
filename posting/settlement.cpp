#include "posting/settlement.h"

#include "common/documents/storage.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/decimals.h"

#include <cmath>

namespace posting {

namespace {

using detail::stored;

// How one kind of document keeps its lines. In every statement ?1 is the document number.
struct SettledDocument {
    const char* lines;
    const char* number;         // number column of lines and header
    const char* amount;         // tax-inclusive line amount
    const char* spreadable;     // lines that take a share of a spread difference
    const char* reprice;        // re-derives the prices of the spreadable lines; ?2 the decimals
    const char* reamount;       // re-derives tax-exclusive amount and tax from the prices
    const char* header;
    const char* headerDue;
    const char* headerPaid;
    const char* setPseudo;      // the pseudo product's line takes the difference ?2
    const char* insertPseudo;   // ?2 the difference, ?3 the operator, ?4 the default supplier
    bool pseudoHasSupplier;
};

// Tax-inclusive price from the amount, then the tax-exclusive price from it; a tax rate of
// -100 would divide by nothing, so it counts as none.
const SettledDocument kPurchase{
    "jxc_jhsp", "j_sn", "jh_zje", "jh_sl>0",
    R"(update jxc_jhsp set jh_taxdj=round(jh_zje/jh_sl, ?2),
           jh_dj=round(round(jh_zje/jh_sl, ?2)/coalesce(nullif(1+ifnull(jh_tax,0)/100.0, 0), 1), ?2)
       where j_sn=?1 and jh_sl>0)",
    R"(update jxc_jhsp set jh_je=round(ifnull(jh_dj,0)*jh_sl, 8), jh_taxje=round(ifnull(jh_zje,0)-ifnull(jh_dj,0)*jh_sl, 8)
       where j_sn=?1 and jh_sl>0)",
    "jxc_jhd", "j_yfje", "j_sfje",
    "update jxc_jhsp set jh_zje=?2, jh_je=?2 where j_sn=?1 and g_sn='00000000'",
    R"(insert into jxc_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_rksl,
                            jh_zsl, jh_dzl, dw_name, g_sptm, t_yxq, t_ph, t_scrq, t_mjph, g_tmbz)
       values (?1, 0, 0, ?2, '00000000', ?3, ?2, 0, 0, 0, 0, 0, 1, '', '', '', '', '', '', ''))",
    false,
};

// A sale line's price carries its discount rate (a rate of 0 or none counts as 1); its
// tax-exclusive amount is price times quantity without it, on gift lines too.
const SettledDocument kSale{
    "jxc_lsxssp", "gl_djh", "ls_zje", "ifnull(t_zp,'')='' and ls_sl>0",
    R"(update jxc_lsxssp set ls_taxdj=round(ls_zje/(coalesce(nullif(ls_dzl,0),1)*ls_sl), ?2),
           ls_dj=round(round(ls_zje/(coalesce(nullif(ls_dzl,0),1)*ls_sl), ?2)
                       /coalesce(nullif(1+ifnull(ls_tax,0)/100.0, 0), 1), ?2)
       where gl_djh=?1 and ifnull(t_zp,'')='' and ls_sl>0)",
    R"(update jxc_lsxssp set ls_je=round(ifnull(ls_dj,0)*ls_sl, 8), ls_taxje=round(ifnull(ls_zje,0)-ifnull(ls_dj,0)*ls_sl, 8)
       where gl_djh=?1 and ls_sl>0)",
    "jxc_lsxsd", "ls_yfje", "ls_sfje",
    "update jxc_lsxssp set ls_zje=?2, ls_je=?2 where gl_djh=?1 and g_sn='00000000'",
    R"(insert into jxc_lsxssp (gl_djh, ls_dj, ls_sl, ls_zje, g_sn, a_name, ls_dzl, ls_zhje, t_zp, ghs_sn, ls_je, ls_tax,
                              ls_taxdj, ls_taxje, ls_cksl, ls_lsj, ls_cbj, ls_zcb, ls_zsl, g_zhxs, dw_name, g_sptm,
                              t_yxq, t_ph, t_scrq, t_mjph, ls_cbj2, g_tmbz)
       values (?1, 0, 0, ?2, '00000000', ?3, 1, 0, '', ?4, ?2, 0, 0, 0, 0, 0, 0, 0, 0, 1, '', '', '', '', '', '', 0, ''))",
    true,
};

QString sql(const SettledDocument& d, const char* text)
{
    return QString::fromUtf8(text)
        .replace(QStringLiteral("{lines}"), QLatin1String(d.lines))
        .replace(QStringLiteral("{num}"), QLatin1String(d.number))
        .replace(QStringLiteral("{amount}"), QLatin1String(d.amount))
        .replace(QStringLiteral("{spreadable}"), QLatin1String(d.spreadable));
}

void bookOnPseudoLine(db::TF_DataModule& dm, const common::RunState& state, const SettledDocument& d,
                      const QString& number, double difference)
{
    dm.execSql(QString::fromUtf8(d.setPseudo), {number, difference});
    if (dm.ADOConn.changes() > 0)
        return;
    db::Params params{number, difference, state.curOperatorName};
    if (d.pseudoHasSupplier)
        params.emplace_back(common::getDefaultSupplierCode(dm));
    dm.execSql(QString::fromUtf8(d.insertPseudo), params);
}

double linesTotal(db::TF_DataModule& dm, const SettledDocument& d, const QString& number)
{
    return stored(dm.getSqlValue(sql(d, "select total({amount}) from {lines} where {num}=?1"), {number}).toDouble());
}

void rederive(db::TF_DataModule& dm, const SettledDocument& d, const QString& number, int decimals)
{
    dm.execSql(QString::fromUtf8(d.reprice), {number, decimals});
    dm.execSql(QString::fromUtf8(d.reamount), {number});
}

// Puts a rest the even steps could not place onto the lines: a shortfall onto the largest
// line that covers it (or, when none does, down the lines from the largest), an overshoot
// back onto the largest line.
void placeRest(db::TF_DataModule& dm, const SettledDocument& d, const QString& number, double rest)
{
    struct Line {
        long long id;
        double amount;
    };
    std::vector<Line> lines;
    {
        db::Dataset& q = dm.openSelectQuery(
            sql(d, "select id, {amount} as amount from {lines} where {num}=?1 and {spreadable} order by {amount} desc, id"),
            {number});
        for (q.first(); !q.eof(); q.next())
            lines.push_back({q.fieldByName(u"id").asInteger(), q.fieldByName(u"amount").asFloat()});
        q.close();
    }
    if (lines.empty())
        return;

    std::vector<std::pair<long long, double>> changes;   // line, amount to take off
    // The lines come largest first: when the first cannot cover a shortfall, none can.
    if (rest < 0 || stored(lines.front().amount - rest) >= 0) {
        changes.emplace_back(lines.front().id, rest);
    } else {
        double left = rest;
        for (const Line& l : lines) {
            const double take = std::min(left, std::max(l.amount, 0.0));
            if (take > 0) {
                changes.emplace_back(l.id, take);
                left = stored(left - take);
            }
        }
        if (left > 0)   // only when less than nothing was paid
            changes.emplace_back(lines.front().id, left);
    }
    for (const auto& [id, take] : changes)
        dm.execSql(sql(d, "update {lines} set {amount}=round(ifnull({amount},0)-?2, 8) where id=?1"),
                   {id, stored(take)});
}

void spread(db::TF_DataModule& dm, const common::RunState& state, const SettledDocument& d, const QString& number,
            double paid, double due)
{
    const int n = dm.getSqlValue(sql(d, "select count(*) from {lines} where {num}=?1 and {spreadable}"), {number})
                      .toInt();
    if (n == 0)
        return;
    const int decimals = detail::amountDecimals(state);
    double total = due;
    double gap = stored(due - paid);
    bool spreadDone = false;
    while (gap > 0.001) {
        const double step = db::roundTo(gap / n, decimals);
        int lowered = 0;
        if (step > 0) {
            dm.execSql(sql(d, "update {lines} set {amount}=round({amount}-?2, 8) "
                              "where {num}=?1 and {spreadable} and round({amount}-?2, 8)>=0"),
                       {number, step});
            lowered = dm.ADOConn.changes();
        }
        // A pass that can lower nothing would pass again for ever.
        if (lowered == 0)
            placeRest(dm, d, number, gap);
        rederive(dm, d, number, decimals);
        total = linesTotal(dm, d, number);
        gap = stored(total - paid);
        spreadDone = true;
        if (lowered == 0)
            break;
    }
    // Steps of a rounded share can take off a little more than the gap.
    if (spreadDone && gap < -0.001) {
        placeRest(dm, d, number, gap);
        rederive(dm, d, number, decimals);
        total = linesTotal(dm, d, number);
    }
    dm.execSql(QStringLiteral("update %1 set %2=?2, %3=?2 where %4=?1")
                   .arg(QLatin1String(d.header), QLatin1String(d.headerDue), QLatin1String(d.headerPaid),
                        QLatin1String(d.number)),
               {number, total});
}

void settle(db::TF_DataModule& dm, const common::RunState& state, const SettledDocument& d, const QString& number,
            double paid, double due)
{
    const double difference = paid - due;
    if (std::abs(difference) < 0.000001)
        return;
    db::Transaction tx(dm.ADOConn);
    if (state.settleDiffMode == 1)
        bookOnPseudoLine(dm, state, d, number, stored(difference));
    else if (state.settleDiffMode == 0)
        spread(dm, state, d, number, paid, due);
    tx.commit();
}

}  // namespace

void settlePurchaseDifference(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                              double paid, double due)
{
    settle(dm, state, kPurchase, number, paid, due);
}

void settleSalesDifference(db::TF_DataModule& dm, const common::RunState& state, const QString& number, double paid,
                           double due)
{
    settle(dm, state, kSale, number, paid, due);
}

void writeApproverValues(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocStorage& k,
                         const QString& number, const ApproverValues& v)
{
    using common::documents::headerColumn;
    using common::documents::name;
    const QString header = name(k.headerTable);
    const double due = dm.getSqlValue(QStringLiteral("select %1 from %2 where %3=? and %4=1 order by id limit 1")
                                          .arg(name(k.due), header, name(k.number), name(k.status)),
                                      {number})
                           .toDouble();
    double discount = 0;
    double newDue = due;
    if (v.settleMode == 0) {
        discount = due - v.paid;
        // Spread over the lines, the difference leaves nothing to discount.
        if (state.settleDiffMode == 0) {
            newDue = v.paid;
            discount = 0;
        }
    }
    const auto stored = [](double x) { return db::Value(db::roundTo(x, 8)); };
    dm.execSql(QStringLiteral("update %1 set %2=?, %3=?, %4=?, %5=?, %6=?, %7=? where %8=? and %9=1")
                   .arg(header, headerColumn(k, "yhje"), headerColumn(k, "jsfs"), name(k.paid), headerColumn(k, "note"),
                        headerColumn(k, "kmmc"), name(k.due), name(k.number), name(k.status)),
               {stored(discount), v.settleMode, stored(v.paid), v.note, v.account, stored(newDue), number});
    if (v.settleMode != 0 || db::roundTo(v.paid - due, 6) == 0)
        return;
    if (QLatin1String(k.prefix) == QLatin1String("XS"))
        settleSalesDifference(dm, state, number, v.paid, due);
    else
        settlePurchaseDifference(dm, state, number, v.paid, due);
}

}  // namespace posting
