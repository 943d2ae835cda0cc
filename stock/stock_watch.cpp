#include "stock/stock_watch.h"

#include "common/rights.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"

#include <QDateTime>

namespace stock {

using common::documents::Query;

namespace {

void addKey(QString& sql, db::Params& params, const QStringList& fields, const QString& typed)
{
    const QString key = db::searchKey(typed);
    if (!key.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains(fields, key, params);
}

}  // namespace

int expiryDays(const QString& typed)
{
    bool ok = false;
    const int days = typed.trimmed().toInt(&ok);
    return ok ? days : 1;
}

QString expiryCutoffMonth(const QDate& today, int days)
{
    return today.addDays(days).toString(u"yyyy-MM");
}

Query expiryQuery(const common::RunState& state, const ExpiryFilter& f)
{
    // The first seven characters are the month whether the expiry is stored as "yyyy-MM" or
    // "yyyy-MM-dd", so the whole cut-off month counts. A code held twice joins its first row,
    // said as "no row of the code before it" so that the server joins by hash.
    db::Params params{f.cutoffMonth};
    QString sql = QStringLiteral(R"(
        select a.*, b.g_name, b.dw_name, b.gg_name, b.g_sccs, d.ck_name
        from jxc_tkc a
        join jxc_goods b on b.g_sn=a.g_sn and not exists (select 1 from jxc_goods e where e.g_sn=b.g_sn and e.id<b.id)
        left join jxc_ckxx d on d.ck_sn=a.ck_sn and not exists (select 1 from jxc_ckxx e where e.ck_sn=d.ck_sn and e.id<d.id)
        where a.t_sl>0 and a.t_ph<>'' and a.t_yxq<>'' and a.t_yxq<>'0000-00' and substr(a.t_yxq, 1, 7)<=?)");
    if (!f.warehouse.isEmpty()) {
        sql += QStringLiteral(" and a.ck_sn=?");
        params.emplace_back(f.warehouse);
    } else {
        sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    }
    addKey(sql, params, {QStringLiteral("a.g_sn"), QStringLiteral("b.g_name"), QStringLiteral("b.g_jm")}, f.key);
    sql += QStringLiteral(" order by a.id");
    return {sql, params};
}

Query batchTraceQuery(const QString& typed)
{
    // Batch numbers are stored as the line dialogs sanitise them, expiries and document numbers
    // as they are: a text is looked for both ways, so "2024-05" finds an expiry and "A-1" the
    // batch stored as "A－1".
    const QString asTyped = db::searchKey(typed);
    if (asTyped.isEmpty())
        return {};
    const QString stored = db::searchKey(common::safeText(typed.trimmed()));
    const QStringList fields = {QStringLiteral("gl_djh"), QStringLiteral("t_ph"), QStringLiteral("t_yxq"),
                                QStringLiteral("t_mjph")};
    db::Params params;
    QString condition = db::anyFieldContains(fields, asTyped, params);
    if (!stored.isEmpty() && stored != asTyped)
        condition = u'(' + condition + QStringLiteral(" or ") + db::anyFieldContains(fields, stored, params) + u')';
    return {QStringLiteral("select * from jxc_goodslist where ") + condition + QStringLiteral(" order by id desc"), params};
}

Query alarmQuery(const AlarmFilter& f)
{
    db::Params params;
    QString sql;
    // A NULL minimum compares as unknown, so a product without one is never listed.
    if (f.warehouse.isEmpty()) {
        sql = QStringLiteral(R"(
            select a.g_sn, a.g_name, a.dw_name, a.gg_name, a.color_name, a.g_zdkc, a.g_kc as kc, a.g_sccs, a.g_scjj, a.g_jj
            from jxc_goods a
            where a.g_kc<a.g_zdkc and a.g_sn<>'00000000' and ifnull(a.g_jy, 0)=0)");
    } else {
        // In one warehouse disabled products and the pseudo product are listed too.
        sql = QStringLiteral(R"(
            select a.g_sn, a.g_name, a.dw_name, a.gg_name, a.color_name, a.g_zdkc, b.kc_sl as kc, a.g_sccs, a.g_scjj, a.g_jj
            from jxc_goods a
            join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=?
            where b.kc_sl<a.g_zdkc)");
        params.emplace_back(f.warehouse);
    }
    addKey(sql, params, {QStringLiteral("a.g_sn"), QStringLiteral("a.g_name"), QStringLiteral("a.g_jm")}, f.key);
    sql += f.warehouse.isEmpty() ? QStringLiteral(" order by a.g_kc, a.g_sn") : QStringLiteral(" order by b.kc_sl, a.g_sn");
    return {sql, params};
}

Query movementQuery(const MovementFilter& f)
{
    // One row per document line (union all): two equal lines of one receipt are two rows, so
    // the sums agree with the documents.
    struct Kind {
        const char* lines;
        const char* header;
        const char* lineNumber;
        const char* headerNumber;
        const char* date;
        const char* status;
        const char* quantity;
        const char* text;
        bool in;
        bool supplier;
    };
    static const Kind kinds[] = {
        {"jxc_jhsp", "jxc_jhd", "j_sn", "j_sn", "j_jhrq", "j_status", "jh_sl", "进货入库", true, true},
        {"jxc_thsp", "jxc_thd", "gl_djh", "gl_djh", "th_thrq", "th_status", "th_sl", "退货出库", false, true},
        {"jxc_lsxssp", "jxc_lsxsd", "gl_djh", "gl_djh", "ls_xsrq", "ls_status", "ls_sl", "销售出库", false, false},
        {"jxc_xsthsp", "jxc_xsthd", "gl_djh", "gl_djh", "th_xsrq", "th_status", "th_sl", "退货入库", true, false},
    };
    db::Params params;
    QStringList parts;
    int order = 0;
    for (const Kind& k : kinds) {
        const QString qty = QStringLiteral("s.") + QLatin1String(k.quantity);
        const QString party = k.supplier ? QStringLiteral("(select p.ghs_name from jxc_ghsxx p where p.id=(select min(id) "
                                                          "from jxc_ghsxx where ghs_sn=h.ghs_sn))")
                                         : QStringLiteral("(select p.kh_name from jxc_khxx p where p.id=(select min(id) "
                                                          "from jxc_khxx where kh_sn=h.kh_sn))");
        QString part = QStringLiteral(R"(
            select h.%1 as rq, h.%2 as djh, '%3' as dnote, %4 as ghskh, %5 as rksl, %6 as cksl, h.ck_sn,
                   (select w.ck_name from jxc_ckxx w where w.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)) as ck_name,
                   (select u.u_name from jxc_user u where u.id=(select min(id) from jxc_user where u_sn=h.u_sn)) as u_name,
                   h.a_name, s.g_sn, %7 as xh
            from %8 s join %9 h on h.%2=s.%10
            where h.%11=1 and s.g_sn=? and h.%1>=? and h.%1<=?)")
                           .arg(QLatin1String(k.date), QLatin1String(k.headerNumber), QString::fromUtf8(k.text), party,
                                k.in ? qty : QStringLiteral("0"), k.in ? QStringLiteral("0") : qty,
                                QString::number(++order), QLatin1String(k.lines), QLatin1String(k.header))
                           .arg(QLatin1String(k.lineNumber), QLatin1String(k.status));
        params.emplace_back(f.product);
        params.emplace_back(f.from.toString(u"yyyy-MM-dd"));
        params.emplace_back(f.to.toString(u"yyyy-MM-dd") + QStringLiteral(" 23:59:59"));
        if (!f.warehouse.isEmpty()) {
            part += QStringLiteral(" and h.ck_sn=?");
            params.emplace_back(f.warehouse);
        }
        parts << part;
    }
    return {QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
                QStringLiteral(") m order by m.xh, m.rq, m.djh"),
            params};
}

void setMinimumStock(db::TF_DataModule& dm, const QString& product, int minimum)
{
    dm.execSql(QStringLiteral("update jxc_goods set g_zdkc=? where g_sn=?"), {minimum, product});
}

}  // namespace stock
