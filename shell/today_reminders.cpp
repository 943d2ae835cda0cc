/*
 * Builds the SQL text and the parameter list of each reminder list side by side, without running
 * them. Each optional condition is appended together with its parameters, because the placeholders
 * are filled by position: moving a piece of text means moving its parameters too. The two cut-off
 * functions supply texts for the expiry and licence statements, defaultExpiryDays reads the
 * database itself, and openingTab works on row counts alone.
 */
#include "shell/today_reminders.h"

#include "common/combo_sql.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "masterdata/goods.h"
#include "shell/texts.h"

namespace shell {

namespace {

const QString kAll = QString::fromUtf16(common::kAllItemCode);

// Appends to a statement that already has a where clause, and only for an operator to whom the
// restriction applies. The prefix is the alias of the customer or supplier table with its dot, or
// empty when the query uses no alias.
void restrictToOperatorWarehouses(const common::RunState& state, const QString& prefix, ListStatement& s)
{
    if (!common::partyRestricted(state))
        return;
    s.sql += QStringLiteral(" and ") + common::boundToOperatorWarehousesSql(prefix);
    s.params.push_back(state.curOperatorCode);
}

}  // namespace

ListStatement eventListStatement(const QString& key, const QDate& from, const QDate& to, const QDate& today)
{
    // The reminder dialogs store the target's text and may name no product: the reminders of
    // operators that exist are listed under that name, with their product when there is one.
    ListStatement s;
    s.sql = QStringLiteral(
        "select t.id, t.tx_sj, t.tx_note, t.tx_dx as txdx, t.tx_tjsj, t.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name,"
        " g.color_name, t.tx_fs, t.tx_dx from jxc_tx t left join jxc_goods g on g.g_sn=t.g_sn"
        " where (t.tx_dx=? or t.tx_dx in (select a_name from jxc_admin)) and ((t.tx_fs=1 and t.tx_sj>=? and t.tx_sj<=?");
    s.params = {QString::fromUtf16(kEverybody), db::dateText(from), dayEndText(to)};
    // The search stands inside the bracket of tx_fs=1, so it narrows the one-time reminders only;
    // the other kinds are listed whatever the key is.
    if (!key.isEmpty())
        s.sql += QStringLiteral(" and ") + anyFieldContains({"t.g_sn", "g.g_name", "g.g_jm", "t.tx_note"}, key, s.params);
    s.sql += QStringLiteral(") or t.tx_fs=2");
    // daysTo does not count the first day: 2024-06-03 to 2024-06-09 gives 6 and still tests the
    // weekday, while 2024-06-10 as the end gives 7 and takes every weekly reminder.
    const qint64 span = from.daysTo(to);
    if (span > 6) {
        s.sql += QStringLiteral(" or t.tx_fs=3");
    } else {
        // Qt numbers the weekdays from 1 for Monday to 7 for Sunday. The digit may stand anywhere
        // in tx_sj, so a text 135 matches on Monday, Wednesday and Friday.
        s.sql += QStringLiteral(" or (t.tx_fs=3 and instr(t.tx_sj, ?)>0)");
        s.params.push_back(QString::number(today.dayOfWeek()));
    }
    if (span > 30) {
        s.sql += QStringLiteral(" or t.tx_fs=4");
    } else {
        s.sql += QStringLiteral(" or (t.tx_fs=4 and instr(t.tx_sj, ?)>0)");
        // Two digits keep the days apart: the 1st is searched as 01 and is not found in 11 or 21.
        s.params.push_back(today.toString(u"dd"));
    }
    // This bracket closes the group of the four kinds. Without the group, the or branches would
    // escape the condition on tx_dx.
    s.sql += QStringLiteral(") order by t.tx_tjsj, t.id");
    return s;
}

ListStatement stockAlarmStatement(const QString& key, const QString& warehouseCode)
{
    ListStatement s;
    // Both branches call the quantity kc, so the rows have the same columns whichever stock is
    // compared. A stock equal to the minimum raises no alarm.
    if (warehouseCode == kAll) {
        s.sql = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_zdkc, g.g_kc as kc"
                               " from jxc_goods g where g.g_kc<g.g_zdkc");
    } else {
        s.sql = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_zdkc, k.kc_sl as kc"
                               " from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn where k.ck_sn=? and k.kc_sl<g.g_zdkc");
        s.params.push_back(warehouseCode);
    }
    s.sql += QStringLiteral(" and g.g_sn<>? and g.g_jy=0");
    s.params.push_back(QString::fromUtf16(masterdata::kPseudoGoods));
    if (!key.isEmpty())
        s.sql += QStringLiteral(" and ") + anyFieldContains({"g.g_sn", "g.g_name", "g.g_jm"}, key, s.params);
    s.sql += warehouseCode == kAll ? QStringLiteral(" order by g.g_kc, g.id") : QStringLiteral(" order by k.kc_sl, k.id");
    return s;
}

QString expiryCutOff(const QDate& today, int days)
{
    // 2024-05-20 plus 15 days is 2024-06-04 and gives 2024-06; the day itself is dropped.
    return today.addDays(days).toString(u"yyyy-MM");
}

ListStatement expiryStatement(const QString& key, const QString& warehouseCode, const QString& cutOff)
{
    // A batch whose product or warehouse has gone still counts: its stock is still there.
    ListStatement s;
    // The text 0000-00 is excluded by name because it sorts before every real month and would
    // otherwise pass the cut-off.
    s.sql = QStringLiteral(
        "select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, g.g_sccs, c.ck_name, t.t_sl, t.t_jhrq, t.t_yxq, t.t_ph,"
        " t.ck_sn from jxc_tkc t left join jxc_goods g on g.g_sn=t.g_sn left join jxc_ckxx c on c.ck_sn=t.ck_sn"
        " where t.t_sl>0 and coalesce(t.t_ph, '')<>'' and coalesce(t.t_yxq, '')<>'' and t.t_yxq<>'0000-00'"
        " and t.t_yxq<=?");
    s.params = {cutOff};
    // An empty code means all warehouses here, just as kAll does; stockAlarmStatement would look
    // for a warehouse with an empty code instead.
    if (!warehouseCode.isEmpty() && warehouseCode != kAll) {
        s.sql += QStringLiteral(" and t.ck_sn=?");
        s.params.push_back(warehouseCode);
    }
    if (!key.isEmpty())
        s.sql += QStringLiteral(" and ") + anyFieldContains({"t.g_sn", "g.g_name", "g.g_jm"}, key, s.params);
    s.sql += QStringLiteral(" order by t.id");
    return s;
}

int defaultExpiryDays(db::TF_DataModule& dm)
{
    // The lowest tx_zt wins, and among equal ones the greatest id.
    const QString days = dm.getSqlValue(
        QStringLiteral("select tx_ts from jxc_tx where tx_flag='2' order by tx_zt, id desc limit 1"));
    bool ok = false;
    // An empty or non-numeric text fails to convert and gives 1, while a stored 0 is kept.
    const int n = days.toInt(&ok);
    return ok ? n : 1;
}

ListStatement receivablesStatement(const common::RunState& state, const std::optional<QString>& customerCode)
{
    // The customer's last row is the greatest id on his latest date; its running balance is
    // what he owes.
    ListStatement s;
    // The greatest id alone would not do, as an older date may be entered later: of id 7 dated
    // 2024-03-05 and id 8 dated 2024-03-01, row 7 is the last. The balance is tested on that row,
    // so a settled customer drops out instead of showing an earlier debt.
    s.sql = QStringLiteral(
        "select y.id, y.k_ghskh, k.kh_name, k.kh_tele, k.kh_address, y.gl_djh, y.k_rq, y.k_ljje, y.k_yhje, y.k_yfje,"
        " y.k_sfje, y.k_fkfs, u.u_name, y.k_djtxt, y.k_note from jxc_ysyfk y"
        " join jxc_khxx k on k.kh_sn=y.k_ghskh left join jxc_user u on u.u_sn=y.u_sn"
        " where y.k_type='kh' and y.k_ljje<>0 and k.kh_forbid=0"
        " and y.id=(select max(z.id) from jxc_ysyfk z where z.k_type='kh' and z.k_ghskh=y.k_ghskh"
        " and z.k_rq=(select max(w.k_rq) from jxc_ysyfk w where w.k_type='kh' and w.k_ghskh=y.k_ghskh))");
    restrictToOperatorWarehouses(state, QStringLiteral("k."), s);
    // No value means all customers; an empty code is still a value and is compared.
    if (customerCode) {
        s.sql += QStringLiteral(" and y.k_ghskh=?");
        s.params.push_back(*customerCode);
    }
    s.sql += QStringLiteral(" order by y.k_ghskh, y.k_rq, y.id");
    return s;
}

QString licenceCutOff(const QDate& today, int days)
{
    return db::dateText(today.addDays(days));
}

ListStatement licenceStatement(const common::RunState& state, const QString& key, const QString& cutOff)
{
    // Each pair holds the column of a licence number and that of its expiry date. Conditions and
    // parameters are both made from this table, so a further licence needs only a further pair.
    static const char* const kLicences[][2] = {
        {"ghs_yyzzh", "ghs_yyrq"}, {"ghs_xkzh", "ghs_xkrq"},     {"ghs_gsp", "ghs_gsprq"},    {"ghs_gmp", "ghs_gmprq"},
        {"ghs_wtsh", "ghs_wtrq"},  {"ghs_zlbzxy", "ghs_zlrq"}, {"ghs_zlrzqk", "ghs_zlrzrq"},
    };
    ListStatement s;
    s.sql = QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0");
    if (!key.isEmpty())
        s.sql += QStringLiteral(" and ") + anyFieldContains({"ghs_sn", "ghs_name", "ghs_jm"}, key, s.params);
    // A licence without an expiry date counts as running out: nobody knows until when it holds.
    QStringList expiring;
    for (const auto& licence : kLicences) {
        expiring << QStringLiteral("(coalesce(%1, '')<>'' and coalesce(%2, '')<=?)")
                        .arg(QLatin1String(licence[0]), QLatin1String(licence[1]));
        s.params.push_back(cutOff);
    }
    // The brackets make the conditions before and after hold for every licence, not just for the
    // first or last of the or chain.
    s.sql += QStringLiteral(" and (") + expiring.join(QStringLiteral(" or ")) + u')';
    restrictToOperatorWarehouses(state, {}, s);
    s.sql += QStringLiteral(" order by ghs_sn");
    return s;
}

ReminderTab openingTab(int eventRows, int stockRows, int expiryRows)
{
    if (expiryRows > 0)
        return ReminderTab::Expiry;
    if (eventRows > 0)
        return ReminderTab::Events;
    if (stockRows > 0)
        return ReminderTab::StockAlarm;
    return ReminderTab::Events;
}

}  // namespace shell
