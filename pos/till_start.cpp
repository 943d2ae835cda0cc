/*
 * Prepares the till for a cashier and clears up when he leaves. startTill runs the daily upkeep
 * and puts the shift start into the session, and leaveTill drops the open sale. The rest are small
 * lookups and settings that work on the database alone. Dates are kept as text that sorts by time,
 * and the comparisons here depend on that.
 */
#include "pos/till_start.h"

#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "pos/open_sale.h"
#include "pos/session.h"
#include "pos/texts.h"
#include "posting/stock_totals.h"
#include "shell/login.h"

namespace pos {

void startTill(db::TF_DataModule& dm, common::RunState& state, TillSession& session)
{
    common::loadSystemSettings(dm, state);
    {
        // The block ends this transaction before the next steps, two of which open their own. The
        // refreshed totals are thus committed even if a later step fails.
        db::Transaction tx(dm.ADOConn);
        posting::refreshMonthStockTotals(dm, dm.clock().today().toString(QStringLiteral("yyyy-MM")));
        tx.commit();
    }
    session.shiftStartTime = shiftStartTime(dm, state.curOperatorName, dm.clock().now());
    endExpiredSpecials(dm, dm.clock().todayText());
    purgeOldHeldSales(dm, dm.clock().todayText());
}

void leaveTill(db::TF_DataModule& dm, const common::RunState& state, TillSession& session)
{
    deleteAllLines(dm, session.saleNo, state.curOperatorName);
    session.memberBalance.clear();
    dm.query(u"Q_Posxs").close();
    dm.query(u"Q_PosGoods").close();
    common::writeLog(dm, state, QString::fromUtf16(kLogExit));
}

// Takes the last document of today by someone else and then this cashier's first after it. With
// ids 11 by A, 12 by B, 13 and 14 by A, the shift of A starts at the time of 13.
QString shiftStartTime(db::TF_DataModule& dm, const QString& cashier, const QDateTime& now)
{
    const QString today = db::dateText(now.date());
    // The upper end works on text: any time of day begins with 0, 1 or 2 and so sorts before "
    // 99". The bare date equals the lower end and is included.
    const db::Params day{today, today + QStringLiteral(" 99")};
    // pos_xsrq of today: the bare date of a held sale or a date with its time.
    const QString onToday = QStringLiteral("pos_xsrq>=? and pos_xsrq<?");
    // A document without a cashier name counts as another's; without the coalesce the comparison
    // with null would drop it.
    const QString lastOther = dm.getSqlValue(
        QStringLiteral("select id from jxc_posxsd where coalesce(a_name,'')<>? and %1 order by id desc limit 1").arg(onToday),
        {cashier, day[0], day[1]});
    QString first;
    if (!lastOther.isEmpty())
        first = dm.getSqlValue(
            QStringLiteral("select pos_xsrq from jxc_posxsd where a_name=? and %1 and id>? order by id limit 1").arg(onToday),
            {cashier, day[0], day[1], db::Value(lastOther).toInteger()});
    else
        first = dm.getSqlValue(
            QStringLiteral("select pos_xsrq from jxc_posxsd where a_name=? and %1 order by id limit 1").arg(onToday),
            {cashier, day[0], day[1]});
    // A bare date has 10 characters, so a longer text carries a time. A held sale's bare date, or
    // no document at all, falls back to `now`.
    return first.size() > 10 ? first : db::dateTimeText(now);
}

// A special whose last day is today still runs, since g_js must be less than today. Those with
// g_tjqx 0 or a null end are not touched.
void endExpiredSpecials(db::TF_DataModule& dm, const QString& today)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_goods set g_tjsp=0, g_tjqx=0, g_ks=NULL, g_js=NULL "
                              "where g_tjsp<>0 and g_tjqx<>0 and g_js<?"),
               {today});
    tx.commit();
}

void purgeOldHeldSales(db::TF_DataModule& dm, const QString& today)
{
    const QString keepOnlyToday = dm.getSqlValue(QStringLiteral("select cs_poshooktoday from jxc_xtcs"));
    // Only these two texts keep old held sales; any other value, an empty one included, lets the
    // purge go on.
    if (keepOnlyToday == u"0" || keepOnlyToday == u"False")
        return;
    db::Transaction tx(dm.ADOConn);
    const QString old = QStringLiteral("select gl_djh from jxc_posxsd where pos_note='gd' and pos_xsrq<?");
    // Lines go before their headers, because the subquery finds them through the headers. The
    // other way round they would stay behind as orphans.
    dm.execSql(QStringLiteral("delete from jxc_posxssp where gl_djh in (%1)").arg(old), {today});
    dm.execSql(QStringLiteral("delete from jxc_posxsd where pos_note='gd' and pos_xsrq<?"), {today});
    tx.commit();
}

int gridFontSize(db::TF_DataModule& dm)
{
    const QString size = dm.getSqlValue(QStringLiteral("select font_size from jxc_posfont order by id limit 1"));
    const int n = int(db::Value(size).toInteger());
    return n > 0 ? n : 14;
}

// Replaces the whole table, so it holds one row for gridFontSize to read. The size is not checked
// here; a zero or negative one reads back as 14.
void saveGridFontSize(db::TF_DataModule& dm, int size)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_posfont"));
    dm.execSql(QStringLiteral("insert into jxc_posfont (font_size) values (?)"), {QString::number(size)});
    tx.commit();
}

// The text brings its own "where", so it fits only a query that has none yet. The operator's code
// is added to `params` and must be bound in that order.
QString storeCondition(const common::RunState& state, db::Params& params)
{
    if (!state.operatorWarehouseBinding || state.curRoleCode == u"100001")
        return {};
    return QStringLiteral("where ") + db::anyFieldContains({QStringLiteral("ck_asn")}, state.curOperatorCode, params);
}

QString tillStoreName(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral("select ck_name from jxc_ckxx where ck_pos<>0 order by id limit 1"));
}

QStringList supervisorNames(db::TF_DataModule& dm)
{
    QStringList names;
    db::Statement rows(dm.ADOConn, QStringLiteral("select a_name from jxc_admin where a_pos<>0 order by id"));
    while (rows.step())
        names << rows.value(0).toText();
    return names;
}

// nullopt means refused, while an empty text would be an accepted supervisor without a role, so
// test the optional and not the text.
std::optional<QString> checkSupervisor(db::TF_DataModule& dm, const QString& name, const QString& typed)
{
    const auto row = shell::checkLogin(dm, name, typed);
    if (!row)
        return std::nullopt;
    return row->roleCode;
}

}  // namespace pos
