#include "stock/stock_cost.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "db/value.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace stock {

namespace {

QDate firstDayOf(const QString& month)
{
    const QDate d = month.size() == 7 ? QDate::fromString(month + QStringLiteral("-01"), u"yyyy-MM-dd") : QDate();
    if (!d.isValid())
        throw std::invalid_argument("'" + month.toStdString() + "' is not a month");
    return d;
}

// Every ledger row up to the last month's end along the ledger index, so that each pair's rows
// come together in date and id order: the pair's last row up to a month's end is the last one
// read before a later date. The pseudo product and warehouses that no longer exist stay out.
constexpr char kPairRows[] = R"(
    select g_sn, ck_sn, gl_kdrq, gl_kc, gl_kczje from jxc_goodslist
    where gl_kdrq<=? and g_sn<>'00000000' and ck_sn in (select ck_sn from jxc_ckxx)
    order by g_sn, ck_sn, gl_kdrq, id)";

struct MonthTotal {
    QString warehouse;
    double quantity = 0;
    double value = 0;
};

}  // namespace

QStringList monthsBetween(const QString& first, const QString& last)
{
    QDate d = firstDayOf(first);
    const QDate end = firstDayOf(last);
    QStringList months;
    for (; d <= end; d = d.addMonths(1))
        months << d.toString(u"yyyy-MM");
    return months;
}

int rebuildMonthStock(db::TF_DataModule& dm, const QString& first, const QString& last, const Progress& progress)
{
    const QStringList months = monthsBetween(first, last);
    if (months.isEmpty())
        return 0;
    QStringList ends;
    for (const QString& month : months)
        ends << firstDayOf(month).addMonths(1).addDays(-1).toString(u"yyyy-MM-dd") + QStringLiteral(" 23:59:59");

    db::Transaction tx(dm.ADOConn);
    // The steps heard: every ledger row walked (at most all of them), then every month written.
    const int rows = dm.getSqlValue(QStringLiteral("select count(*) from jxc_goodslist")).toInt();
    const int steps = rows + int(months.size());
    // Per month the totals of each warehouse, by its code as the engine compares codes.
    std::vector<std::map<QString, MonthTotal>> totals(size_t(months.size()));
    QString pair;
    QString warehouse;
    bool seen = false;   // a row of the pair up to the month
    double quantity = 0;
    double value = 0;
    qsizetype month = 0;
    const auto count = [&](qsizetype m) {
        if (!seen)
            return;
        MonthTotal& t = totals[size_t(m)][db::foldCase(warehouse)];
        t.warehouse = warehouse;
        t.quantity += quantity;
        t.value += value;
    };
    const auto closePair = [&] {
        for (; month < months.size(); ++month)
            count(month);
    };
    db::Statement st(dm.ADOConn, QString::fromUtf8(kPairRows));
    st.bind({ends.last()});
    int walked = 0;
    while (st.step()) {
        const QString key = db::foldCase(st.value(0).toText()) + u'\x1f' + db::foldCase(st.value(1).toText());
        if (key != pair) {
            closePair();
            pair = key;
            warehouse = st.value(1).toText();
            seen = false;
            month = 0;
        }
        const QString date = st.value(2).toText();
        for (; month < months.size() && date > ends[month]; ++month)
            count(month);
        quantity = st.value(3).toDouble();
        value = st.value(4).toDouble();
        seen = true;
        if (progress && ++walked % 10000 == 0)
            progress(std::min(walked, rows), steps);
    }
    closePair();

    for (qsizetype m = 0; m < months.size(); ++m) {
        dm.execSql(QStringLiteral("delete from jxc_kcjs where js_rq=?"), {months[m]});
        for (const auto& [code, t] : totals[size_t(m)])
            dm.execSql(QStringLiteral("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
                                      "js_xslr, js_xscb) values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"),
                       {months[m], t.warehouse, db::roundTo(t.quantity, 8), db::roundTo(t.value, 8)});
        if (progress)
            progress(rows + int(m) + 1, steps);
    }
    tx.commit();
    return int(months.size());
}

common::documents::Query stockCostQuery(const StockCostFilter& f)
{
    // Only warehouses that exist count, in the snapshot and in the ledger alike. A month
    // without purchases or without sales shows empty cells for them.
    const auto house = [&f](const char* alias) {
        return f.warehouse.isEmpty() ? QString() : QStringLiteral(" and %1.ck_sn=?").arg(QLatin1String(alias));
    };
    const auto movements = [&house](const char* flags, const char* prefix) {
        const QString p = QString::fromLatin1(prefix);
        return QStringLiteral(R"(
            select substr(l.gl_kdrq, 1, 7) as yf, round(total(l.gl_sl), 8) as %1sl, round(total(l.gl_zje), 8) as %1je,
                   %2
            from jxc_goodslist l
            where l.gl_flag in (%3) and substr(l.gl_kdrq, 1, 7)>=? and substr(l.gl_kdrq, 1, 7)<=?
              and exists (select 1 from jxc_ckxx w where w.ck_sn=l.ck_sn)%4
            group by substr(l.gl_kdrq, 1, 7))")
            .arg(p,
                 p == u"xs" ? QStringLiteral("round(total(l.gl_lr), 8) as xslr, round(total(l.gl_zcb), 8) as xscb, "
                                             "round(total(l.gl_je), 8) as xsje3, round(total(l.gl_taxje), 8) as xstaxje3")
                            : QStringLiteral("round(total(l.gl_je), 8) as cgje3, round(total(l.gl_taxje), 8) as cgtaxje3"),
                 QString::fromLatin1(flags), house("l"));
    };
    const QString sql = QStringLiteral(R"(
        select j.js_rq, ? as ckname, j.sl, j.zje, c.cgsl, c.cgje, c.cgje3, c.cgtaxje3,
               x.xssl, x.xsje, x.xslr, x.xscb, x.xsje3, x.xstaxje3
        from (select k.js_rq, round(total(k.js_sl), 8) as sl, round(total(k.js_zje), 2) as zje
              from jxc_kcjs k
              where k.js_rq>=? and k.js_rq<=? and exists (select 1 from jxc_ckxx w where w.ck_sn=k.ck_sn)%1
              group by k.js_rq) j
        left join (%2) c on c.yf=j.js_rq
        left join (%3) x on x.yf=j.js_rq
        order by j.js_rq desc)")
                            .arg(house("k"), movements("'cj','ct'", "cg"),
                                 movements("'xs','xt'", "xs"));
    db::Params params{f.warehouseName, f.from, f.to};
    if (!f.warehouse.isEmpty())
        params.emplace_back(f.warehouse);
    for (int part = 0; part < 2; ++part) {
        params.emplace_back(f.from);
        params.emplace_back(f.to);
        if (!f.warehouse.isEmpty())
            params.emplace_back(f.warehouse);
    }
    return {sql, params};
}

}  // namespace stock
