/*
 * Reads and updates the table jxc_mryt through short statements that fetch one or two rows, so no
 * list of tips is held in memory. recordTipShown writes mr_state and mr_rq, and openingTip bases
 * its choice on these two columns. nextTip and previousTip ignore them and go by id alone.
 */
#include "shell/tip_of_the_day.h"

#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"

namespace shell {

namespace {

// The statement must select the id first and the text second. No row gives nullopt, which the
// paging functions take as the signal to wrap round.
std::optional<Tip> firstTip(db::TF_DataModule& dm, const QString& sql, const db::Params& params = {})
{
    db::Statement st(dm.ADOConn, sql);
    st.bind(params);
    if (!st.step())
        return std::nullopt;
    return Tip{st.value(0).toInteger(), st.value(1).toText()};
}

}  // namespace

std::optional<Tip> openingTip(db::TF_DataModule& dm, const QDate& today)
{
    // The tips not shown last come first and the one shown last comes last; the first keeps
    // its old date while the others take turns.
    db::Statement st(dm.ADOConn, QStringLiteral("select id, mr_ts, mr_rq from jxc_mryt"
                                                " order by coalesce(mr_state, '0'), id limit 2"));
    // A tip whose mr_state is null sorts like one marked '0'.
    if (!st.step())
        return std::nullopt;
    const Tip first{st.value(0).toInteger(), st.value(1).toText()};
    const QString shown = st.value(2).toText();
    if (shown.isEmpty() || shown == db::dateText(today))
        return first;
    if (st.step())
        return Tip{st.value(0).toInteger(), st.value(1).toText()};
    // Reached when the table holds a single tip that was last shown on another day, so this finds
    // the same tip again.
    return firstTip(dm, QStringLiteral("select id, mr_ts from jxc_mryt order by id limit 1"));
}

std::optional<Tip> nextTip(db::TF_DataModule& dm, qint64 currentId)
{
    // The id is only compared, so paging goes on even if that tip has been deleted. With ids 3, 5
    // and 9, 9 follows 5, and 3 follows 9.
    if (auto tip = firstTip(dm, QStringLiteral("select id, mr_ts from jxc_mryt where id>? order by id limit 1"),
                            {currentId}))
        return tip;
    return firstTip(dm, QStringLiteral("select id, mr_ts from jxc_mryt order by id limit 1"));
}

std::optional<Tip> previousTip(db::TF_DataModule& dm, qint64 currentId)
{
    // Descending order makes the nearest smaller id the first row: with ids 3, 5 and 9, 3 comes
    // before 5, and 9 before 3.
    if (auto tip = firstTip(dm, QStringLiteral("select id, mr_ts from jxc_mryt where id<? order by id desc limit 1"),
                            {currentId}))
        return tip;
    return firstTip(dm, QStringLiteral("select id, mr_ts from jxc_mryt order by id desc limit 1"));
}

void recordTipShown(db::TF_DataModule& dm, qint64 id, bool showAtStart, const QDate& today)
{
    // All marks are cleared before one is set, so the old tip does not stay marked beside the new
    // one. The marks and the switch are committed together.
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_mryt set mr_state='0'"));
    dm.execSql(QStringLiteral("update jxc_mryt set mr_state='1', mr_rq=? where id=?"), {db::dateText(today), id});
    setShowTipAtStart(dm, showAtStart);
    tx.commit();
}

bool showTipAtStart(db::TF_DataModule& dm)
{
    // Any value but the text 1 reads as off, an empty one included.
    return dm.getSqlValue(QStringLiteral("select t_mryt from jxc_txdisp")) == u"1";
}

void setShowTipAtStart(db::TF_DataModule& dm, bool on)
{
    dm.execSql(QStringLiteral("update jxc_txdisp set t_mryt=?"), {on ? QStringLiteral("1") : QStringLiteral("0")});
}

}  // namespace shell
