/*
 * Keeps the accounts of jxc_yhzh in step with the journal jxc_xjyh and with the other tables that
 * store an account by name. Adding writes the account and its opening row together; a rename is
 * carried into the journal and the columns of kAccountColumns, and a delete searches those same
 * places first. The writing actions open their transaction before reading anything, and a refusal
 * returns without a commit. Where an opening row exists, a change ends by recomputing the running
 * balances from its date.
 */
#include "finance/accounts.h"

#include "common/codes.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "posting/balances.h"

namespace finance {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Every column besides the journal's that names an account.
struct AccountColumn {
    const char* table;
    const char* column;
};
// Both the rename and the in-use check walk this list. A table that starts to store an account
// name has to be added here, or its rows would keep the old name after a rename and would not hold
// back a delete.
constexpr AccountColumn kAccountColumns[] = {
    {"jxc_yyfy", "fy_kmmc"},  {"jxc_ysyfk_dj", "k_fkfs"}, {"jxc_ysyfk", "k_fkfs"}, {"jxc_jhd", "j_kmmc"},
    {"jxc_cgd", "j_kmmc"},    {"jxc_khjhsp", "jh_kmmc"},    {"jxc_lsxsd", "ls_kmmc"}, {"jxc_xsd", "ls_kmmc"},
    {"jxc_shdj", "sh_kmmc"},  {"jxc_thd", "th_kmmc"},     {"jxc_xsthd", "th_kmmc"},
};

// The form in which type, name and note are written. Searches for a typed name must use it too,
// since the raw text with outer blanks would not match its own stored row.
QString stored(const QString& text)
{
    return common::safeTextKeepSigns(common::trimBlanks(text));
}

// Returns the first failure, so a missing name is reported before a missing type. id is the row
// left out of the duplicate search: modifyAccount passes its own, so an unchanged name does not
// clash with itself, and addAccount passes 0.
QString checkFields(db::TF_DataModule& dm, const AccountInput& in, std::int64_t id)
{
    if (stored(in.name).isEmpty())
        return t(texts::kAccountNameMissing);
    if (stored(in.type).isEmpty())
        return t(texts::kAccountTypeMissing);
    // The "or" makes each field unique by itself: a new name is still refused when another account
    // already has the same type.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_yhzh where (yh_name=? or yh_type=?) and id<>? limit 1"),
                        {stored(in.name), stored(in.type), static_cast<long long>(id)})
             .isEmpty())
        return t(texts::kAccountDuplicate);
    return {};
}

QString nameOf(db::TF_DataModule& dm, std::int64_t id)
{
    return dm.getSqlValue(QStringLiteral("select yh_name from jxc_yhzh where id=?"), {static_cast<long long>(id)});
}

bool namedElsewhere(db::TF_DataModule& dm, const QString& name)
{
    for (const AccountColumn& c : kAccountColumns)
        if (!dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? limit 1")
                                .arg(QLatin1String(c.table), QLatin1String(c.column)),
                            {name})
                 .isEmpty())
            return true;
    return false;
}

// The xj_dlx value that marks an opening row; a journal row of the account with another value
// counts as a movement.
const QString kOpening = QString::fromUtf16(texts::kOpeningKind);

}  // namespace

bool accountHasMovements(db::TF_DataModule& dm, const QString& name)
{
    // Without coalesce a null xj_dlx would make the comparison null, and that row would not be
    // counted as a movement.
    return !dm.getSqlValue(QStringLiteral("select 1 from jxc_xjyh where xj_kmmc=? and coalesce(xj_dlx,'')<>? limit 1"),
                           {name, kOpening})
                .isEmpty();
}

QString addAccount(db::TF_DataModule& dm, const common::RunState& state, const AccountInput& in)
{
    db::Transaction tx(dm.ADOConn);
    if (QString refusal = checkFields(dm, in, 0); !refusal.isEmpty())
        return refusal;
    const double amount = db::roundTo(in.openingAmount, 8);
    const QString note = stored(in.note);
    dm.execSql(QStringLiteral("insert into jxc_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note) values (?, ?, ?, ?, ?)"),
               {common::getNextCode(dm, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_sn")), stored(in.type),
                stored(in.name), amount, note});
    // The amount is bound twice, as the row's own amount and as its running total, so an opening
    // of 500 starts with a balance of 500. xj_chk '1' makes the row approved from the start.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_xjyh (gl_djh, xj_rq, xj_chk, xj_dlx, u_name, ghs_sn, ghs_name, ck_name, xj_je, xj_ljje,
                              xj_kmmc, xj_note, a_name)
        values ('', ?, '1', ?, '', '', '', '', ?, ?, ?, ?, ?))"),
               {in.openingDate, kOpening, amount, amount, stored(in.name), note, state.curOperatorName});
    tx.commit();
    return {};
}

QString modifyAccount(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, const AccountInput& in)
{
    db::Transaction tx(dm.ADOConn);
    // The old name has to be read before the update below, because it is the only key to the
    // journal rows and the other tables.
    const QString oldName = nameOf(dm, id);
    if (oldName == t(texts::kCashAccount))
        return t(texts::kCashNoModify);
    if (QString refusal = checkFields(dm, in, id); !refusal.isEmpty())
        return refusal;
    const QString name = stored(in.name);
    const QString note = stored(in.note);
    const double amount = db::roundTo(in.openingAmount, 8);
    // Once the account has movements its opening amount is changed only on its own, with a warning.
    const bool amountShown = !accountHasMovements(dm, oldName);
    // The amount column and its parameter must come and go together. Binding is by position, so
    // the amount stands before the id in the longer list.
    dm.execSql(QStringLiteral("update jxc_yhzh set yh_type=?, yh_name=?, yh_note=?%1 where id=?")
                   .arg(amountShown ? QStringLiteral(", yh_zje=?") : QString()),
               amountShown ? db::Params{stored(in.type), name, note, amount, static_cast<long long>(id)}
                           : db::Params{stored(in.type), name, note, static_cast<long long>(id)});
    // The date doubles as the test for an opening row: when it is empty, the opening updates and
    // the final recompute are skipped.
    const QString openingDate = dm.getSqlValue(
        QStringLiteral("select xj_rq from jxc_xjyh where xj_kmmc=? and xj_dlx=? order by id limit 1"), {oldName, kOpening});
    if (!openingDate.isEmpty()) {
        if (amountShown)
            dm.execSql(QStringLiteral("update jxc_xjyh set xj_je=? where xj_kmmc=? and xj_dlx=?"),
                       {amount, oldName, kOpening});
        dm.execSql(QStringLiteral("update jxc_xjyh set xj_note=?, a_name=? where xj_kmmc=? and xj_dlx=?"),
                   {note, state.curOperatorName, oldName, kOpening});
    }
    // Has to stay behind the opening-row updates, which still find their rows by oldName.
    if (name != oldName) {
        dm.execSql(QStringLiteral("update jxc_xjyh set xj_kmmc=? where xj_kmmc=?"), {name, oldName});
        for (const AccountColumn& c : kAccountColumns)
            dm.execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(QLatin1String(c.table), QLatin1String(c.column)),
                       {name, oldName});
    }
    // The journal rows carry the new name by now, so the recompute must ask for name and not
    // oldName.
    if (!openingDate.isEmpty())
        posting::recalcAccountBalances(dm, name, openingDate);
    tx.commit();
    return {};
}

QString deleteAccount(db::TF_DataModule& dm, std::int64_t id)
{
    db::Transaction tx(dm.ADOConn);
    const QString name = nameOf(dm, id);
    if (name == t(texts::kCashAccount))
        return t(texts::kCashNoDelete);
    // A document or voucher that still names it would post to an account that is gone.
    if (accountHasMovements(dm, name) || namedElsewhere(dm, name))
        return t(texts::kAccountInUse);
    // Movements were ruled out above, so the journal rows still bearing the name are opening rows.
    dm.execSql(QStringLiteral("delete from jxc_xjyh where xj_kmmc=?"), {name});
    dm.execSql(QStringLiteral("delete from jxc_yhzh where id=?"), {static_cast<long long>(id)});
    tx.commit();
    return {};
}

void setOpeningAmount(db::TF_DataModule& dm, std::int64_t id, double amount)
{
    db::Transaction tx(dm.ADOConn);
    const QString name = nameOf(dm, id);
    const double value = db::roundTo(amount, 8);
    // Works whether or not the account has movements, unlike modifyAccount. The amount is held
    // twice, in yh_zje and in the opening row's xj_je, and both must change together; without an
    // opening row only yh_zje is set.
    dm.execSql(QStringLiteral("update jxc_yhzh set yh_zje=? where id=?"), {value, static_cast<long long>(id)});
    const QString date = dm.getSqlValue(
        QStringLiteral("select xj_rq from jxc_xjyh where xj_kmmc=? and xj_dlx=? order by id limit 1"), {name, kOpening});
    if (!date.isEmpty()) {
        dm.execSql(QStringLiteral("update jxc_xjyh set xj_je=? where xj_kmmc=? and xj_dlx=?"), {value, name, kOpening});
        posting::recalcAccountBalances(dm, name, date);
    }
    tx.commit();
}

}  // namespace finance
