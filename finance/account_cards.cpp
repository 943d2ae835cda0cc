/*
 * Builds the SQL for one party's card and runs its small reads and writes. Table and column names
 * are spliced into the text from the DealingsSide, so one set of functions serves both sides,
 * while party numbers, notes and ids are bound as parameters. The Query functions only return text
 * and parameters for a caller to run; the others go to the database at once.
 */
#include "finance/account_cards.h"

#include "common/number_format.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/value.h"

namespace finance {

using common::documents::Query;

Query cardDocumentQuery(const DealingsSide& side, const common::RunState& state, const QString& party)
{
    DealingsSearch s;
    s.party = party;
    s.wholeHistory = true;
    return dealingsDocumentQuery(side, state, s);
}

Query cardLinesQuery(const DealingsSide& side, const QString& number)
{
    const auto lines = [&number](const char* table, const char* numberField, const char* x) {
        const QString p = QLatin1String(x);
        // %1 is the column prefix, %2 the table and %3 the number column: with "jh_" the price is
        // read from s.jh_dj and returned as dj, so the three tables yield the same result columns.
        // The left join keeps a line whose goods row is gone.
        return Query{QStringLiteral("select s.g_sn, t.g_name, t.dw_name, s.%1dj as dj, s.%1sl as sl, s.%1je as je, "
                                    "s.%1tax as tax, s.%1taxdj as taxdj, s.%1taxje as taxje, s.%1zje as zje "
                                    "from %2 s left join jxc_goods t on t.g_sn=s.g_sn where s.%3=? order by s.id")
                         .arg(p, QLatin1String(table), QLatin1String(numberField)),
                     {number}};
    };
    if (side.customer)
        return lines("jxc_goodslist", "gl_djh", "gl_");
    // The prefix alone decides here: a supplier number that does not start with outPrefix is
    // looked up among the returns.
    if (number.startsWith(side.outPrefix))
        return lines("jxc_jhsp", "j_sn", "jh_");
    return lines("jxc_thsp", "gl_djh", "th_");
}

QString cardAmountText(double value)
{
    // Rounding comes before the test for 0, so a leftover of calculation such as 0.000000001 shows
    // as "0".
    const double v = db::roundTo(value, 8);
    if (v == 0)
        return QStringLiteral("0");
    const QString text = common::formatNumber(v, QStringLiteral("#.##"));
    return text.isEmpty() ? QStringLiteral("0.00") : text;
}

std::optional<double> partyBalance(db::TF_DataModule& dm, const DealingsSide& side, const QString& party)
{
    // The party number alone is not enough: rows under another k_type are a different ledger and
    // must not supply the balance.
    db::Statement q(dm.ADOConn, QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? "
                                               "order by k_rq desc, id desc limit 1"));
    q.bind({party, side.ledgerKind});
    if (!q.step())
        return std::nullopt;
    return q.value(0).toDouble();
}

QString cardBalanceText(db::TF_DataModule& dm, const DealingsSide& side, const QString& party)
{
    const std::optional<double> balance = partyBalance(dm, side, party);
    // A missing ledger row gives "0.00", while a stored balance of exactly 0 goes through
    // cardAmountText and gives "0".
    return balance ? cardAmountText(*balance) : QStringLiteral("0.00");
}

QString partyNote(db::TF_DataModule& dm, const DealingsSide& side, const QString& party)
{
    return dm.getSqlValue(QStringLiteral("select %1 from %2 where %3=?").arg(side.noteField, side.partyTable, side.partyField),
                          {party});
}

void savePartyNote(db::TF_DataModule& dm, const DealingsSide& side, const QString& party, const QString& note)
{
    dm.execSql(QStringLiteral("update %1 set %2=? where %3=?").arg(side.partyTable, side.noteField, side.partyField),
               {common::trimBlanks(note), party});
}

Query contactQuery(const DealingsSide& side, const QString& party)
{
    return {QStringLiteral("select a.id, a.lx_rq, a.lx_note, a.u_sn, b.u_name from %1 a join jxc_user b on b.u_sn=a.u_sn "
                           "where a.%2=? order by a.id")
                .arg(side.contactTable, side.partyField),
            {party}};
}

void deleteContact(db::TF_DataModule& dm, const DealingsSide& side, qint64 id)
{
    dm.execSql(QStringLiteral("delete from %1 where id=?").arg(side.contactTable), {id});
}

}  // namespace finance
