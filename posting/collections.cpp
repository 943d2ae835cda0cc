/*
 * Posts and reverses the vouchers of jxc_ysyfk_dj, which change the balance between the business
 * and a customer or supplier. Posting marks the pending row approved, copies it into the party
 * ledger and re-runs the balances from its date; a collection or payment also books its round-off
 * and a row in the cash journal. Reversing clears the mark, deletes the rows written and re-runs
 * the same balances. Each posting or reversal is one transaction, in which the ledger rows must be
 * written or removed before the re-run reads them. Collections and payments share one routine
 * steered by a table of their differences.
 */
#include "posting/collections.h"

#include "common/doc_numbers.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "posting/balances.h"
#include "posting/decimals.h"
#include "posting/unpost_steps.h"

namespace posting {

namespace {

using detail::stored;

// Where a collection and a payment differ.
struct VoucherKind {
    const char16_t* partyKind;        // k_type of every row written
    // Must end in the key column: the query appends "=v.k_ghskh" to complete the join.
    const char* partyJoin;            // the party table joined for the name, as "table p on p.key"
    const char* partyName;            // the name column of that table
    // Also stored as the entry's k_djlx.
    const char16_t* roundOffPrefix;   // number of the round-off entry
    const char16_t* roundOffAccount;  // its k_fkfs
    const char16_t* roundOffText;     // its k_djtxt
    const char16_t* roundOffNote;     // its k_note, before the voucher number
    const char16_t* ledgerFlag;       // gl_flag of the round-off's stock-ledger row
    // A collection's round-off of 5 gives gl_lr -5, a payment's gives 0; gl_zje and gl_je hold -5
    // in both cases.
    bool roundOffIsProfit;            // gl_lr of that row: its amount, or 0
    const char16_t* cashKind;         // xj_dlx
    // k_sfje lowers the party's balance for both kinds, so the journal needs the direction from
    // here: 200 paid out is booked as xj_je -200.
    double cashSign;                  // money in +, out -
    const char16_t* logText;          // before the party name
};

// The values are matched to the fields by position, so a field added to VoucherKind needs its
// value at the same place in both tables.
constexpr VoucherKind kCollection{
    u"kh", "jxc_khxx p on p.kh_sn", "kh_name", u"YS", u"应收款", u"增加应收款(抹零)", u"收款单抹零登记：",
    u"xs", true, u"收款单", 1.0, u"审核收款，客户：",
};

constexpr VoucherKind kPayment{
    u"ghs", "jxc_ghsxx p on p.ghs_sn", "ghs_name", u"YF", u"应付款", u"增加应付款(抹零)", u"付款单抹零登记：",
    u"cj", false, u"付款单", -1.0, u"审核付款，供货商：",
};

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The values needed for the round-off, the journal and the log. The ledger copy of the voucher is
// made in SQL from the row with this id, not from these fields.
struct Voucher {
    std::int64_t id = 0;
    QString party;
    QString operatorName;   // a_name
    QString handler;        // u_sn
    QString handlerName;
    QString partyName;
    QString account;        // k_fkfs
    QString note;
    QString date;
    double paid = 0;        // k_sfje
    double roundOff = 0;    // k_mlje
};

// The first pending voucher of the number. A handler or party without a master row leaves
// its name empty; the amounts are booked all the same.
bool readPendingVoucher(db::TF_DataModule& dm, const VoucherKind& kind, const QString& number, Voucher& v)
{
    // A NULL k_check counts as pending. The columns are read by position below, so the select list
    // and the reads must change together.
    db::Statement q(dm.ADOConn, QStringLiteral(R"(
        select v.id, v.k_ghskh, v.a_name, v.u_sn, u.u_name, p.%1, v.k_fkfs, v.k_note, v.k_rq, v.k_sfje, v.k_mlje
        from jxc_ysyfk_dj v left join jxc_user u on u.u_sn=v.u_sn left join %2=v.k_ghskh
        where v.gl_djh=? and ifnull(v.k_check,0)=0 order by v.id limit 1)")
                                      .arg(QLatin1String(kind.partyName), QLatin1String(kind.partyJoin)));
    q.bind({number});
    if (!q.step())
        return false;
    v.id = q.value(0).toInteger();
    v.party = q.value(1).toText();
    v.operatorName = q.value(2).toText();
    v.handler = q.value(3).toText();
    v.handlerName = q.value(4).toText();
    v.partyName = q.value(5).toText();
    v.account = q.value(6).toText();
    v.note = q.value(7).toText();
    v.date = q.value(8).toText();
    v.paid = stored(q.value(9).toDouble());
    v.roundOff = stored(q.value(10).toDouble());
    return true;
}

// The round-off entry and its row of the pseudo product in the stock ledger, which carries it
// into the profit figures; the row moves no stock, so the moving average is not re-run.
void bookRoundOff(db::TF_DataModule& dm, const VoucherKind& kind, const QString& number, const Voucher& v,
                  double provisionalBalance)
{
    // The entry gets a number of its own for the voucher's date and points back to the voucher
    // through gl_djh2, by which unpostVoucher finds it.
    const QString entryNo = common::getNextDocNoForDate(dm, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"),
                                                        text(kind.roundOffPrefix), v.date);
    // A round-off reduces what is owed, so it enters as a negative amount owed. With 100 owed, 95
    // paid and 5 rounded off, k_yfje is -5 and the re-run takes the balance from 100 to 5 and then
    // to 0.
    const double amount = stored(-v.roundOff);
    const QString note = text(kind.roundOffNote) + number;
    // The entry owes no opening amount of its own: copying the voucher's would count it twice.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type,
                               k_djlx, k_djtxt, k_note, k_flag, gl_djh2, k_rq, gl_djh)
        values (?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?))"),
               {v.party, v.operatorName, v.handler, text(kind.roundOffAccount), provisionalBalance, amount,
                text(kind.partyKind), text(kind.roundOffPrefix), text(kind.roundOffText), note, number, v.date,
                entryNo});
    // Must be read before the next insert, which would replace it; the stock-ledger row keeps it
    // in id2.
    const long long entryId = dm.ADOConn.lastInsertId();

    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gl_dj, gl_sl, gl_zje,
            gl_lr, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gg_name, color_name, gl_sysl,
            gl_fdmc, gl_dqkc, gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_sqsl, gl_sqje, gl_bz, gl_note,
            gl_tax, gl_taxdj, gl_taxje, gl_je, gl_lsj, gl_cbj, gl_zcb, id2, gl_djh2, gl_qxsl)
        values (?, ?, ?, '00000000', '优惠商品', 'YHSP', '', 0, 0, ?, ?, 1, ?, ?, ?, ?, ?, ?, '', '', 0, '', 0, 0,
                0, 0, ?, ?, 0, 0, '', ?, 0, 0, 0, ?, 0, 0, 0, ?, ?, 0))"),
               {text(kind.ledgerFlag), entryNo, v.date, amount, kind.roundOffIsProfit ? amount : 0.0,
                v.handlerName, v.operatorName, common::getDefaultWarehouseCode(dm),
                common::getDefaultWarehouseName(dm), v.party, v.partyName, v.operatorName,
                dm.clock().todayText(), note, amount, entryId, number});
}

// False means that no pending voucher had the number and nothing was booked. The steps build on
// each other: claim the voucher, write its ledger rows, re-run the party, then write the journal
// row and re-run the account.
bool postVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                 const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    Voucher v;
    if (!readPendingVoucher(dm, kind, number, v))
        return false;
    dm.execSql(QStringLiteral(R"(
        update jxc_ysyfk_dj set k_check=1, k_checker=?, k_chkrq=? where id=? and ifnull(k_check,0)=0)"),
               {state.curOperatorName, dm.clock().todayText(), static_cast<long long>(v.id)});
    // The update repeats the pending test and its row count decides, so a voucher that is no
    // longer pending is not booked a second time. The count belongs to the last statement, so no
    // other may come between.
    if (dm.ADOConn.changes() == 0)
        return false;

    const QString partyKind = text(kind.partyKind);
    // The voucher is not in jxc_ysyfk yet, so the lookup gives the balance without it: 100 owed
    // less 95 paid makes 5. This value only fills the new rows until the re-run works out their
    // balances from the amount columns.
    const double provisional = stored(getPartyBalanceAt(dm, v.party, partyKind, 0, v.date) - v.paid);
    dm.execSql(QStringLiteral(R"(
        insert into jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_yfje, k_type, k_djlx,
                               k_djtxt, k_note, k_flag, gl_djh2, k_rq, gl_djh, k_ljje)
        select k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_yfje, k_type, k_djlx,
               k_djtxt, k_note, k_flag, gl_djh2, k_rq, gl_djh, ? from jxc_ysyfk_dj where id=?)"),
               {provisional, static_cast<long long>(v.id)});
    // Comes after the voucher's own row, since rows of one date are balanced in the order of their
    // ids.
    if (v.roundOff != 0)
        bookRoundOff(dm, kind, number, v, provisional);
    // Needs both ledger rows in place. Starting at the voucher's date, it also shifts the balances
    // of later rows when the voucher is backdated, and it renews the party's cached balance.
    recalcPartyBalances(dm, v.party, partyKind, v.date);

    // xj_chk '1' makes the account's re-run count this row, and that re-run replaces the 0 in
    // xj_ljje.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note,
                              a_name, xj_chk, xj_ljje)
        values (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, '1', 0))"),
               {v.date, number, text(kind.cashKind), stored(kind.cashSign * v.paid), v.handlerName, v.partyName,
                v.party, v.account, v.note, v.operatorName});
    // The amount collected or paid; the voucher's amount-owed column is always 0.
    common::writeLog(dm, state, text(kind.logText) + v.partyName + QStringLiteral("，金额：") + db::realText(v.paid));
    // The account is known by its name: k_fkfs of the voucher was written as xj_kmmc above, and
    // the re-run selects by that column.
    recalcAccountBalances(dm, v.account, v.date);
    tx.commit();
    return true;
}

}  // namespace

// The caller must know that the number is a collection's: the voucher's k_type is copied as it
// stands and not compared with the kind used for the balances.
bool postCollection(db::TF_DataModule& dm, const common::RunState& state, const QString& voucherNo)
{
    return postVoucher(dm, state, kCollection, voucherNo);
}

bool postPayment(db::TF_DataModule& dm, const common::RunState& state, const QString& voucherNo)
{
    return postVoucher(dm, state, kPayment, voucherNo);
}

// Serves collections and payments alike, because the party kind is read from the voucher. False
// means that no approved voucher has the number.
bool unpostVoucher(db::TF_DataModule& dm, const QString& voucherNo)
{
    db::Transaction tx(dm.ADOConn);
    QString party, partyKind, date;
    {
        db::Statement q(dm.ADOConn, QStringLiteral(R"(
            select k_ghskh, k_type, k_rq from jxc_ysyfk_dj where gl_djh=? and ifnull(k_check,0)<>0
            order by id limit 1)"));
        q.bind({voucherNo});
        if (!q.step())
            return false;
        party = q.value(0).toText();
        partyKind = q.value(1).toText();
        date = q.value(2).toText();
    }
    // The voucher itself stays and becomes pending again, so it can be posted anew.
    dm.execSql(QStringLiteral(R"(
        update jxc_ysyfk_dj set k_check=0, k_checker='', k_chkrq='' where gl_djh=? and ifnull(k_check,0)<>0)"),
               {voucherNo});

    // The voucher's own row carries its number, the round-off entry carries it as its source.
    dm.execSql(QStringLiteral("delete from jxc_ysyfk where gl_djh=? or gl_djh2=?"), {voucherNo, voucherNo});
    // The pseudo product's code limits the delete to the round-off's row, should other stock rows
    // name the same source number.
    dm.execSql(QStringLiteral("delete from jxc_goodslist where gl_djh2=? and g_sn='00000000'"), {voucherNo});
    // Once the journal rows are gone they can no longer tell which accounts they moved, so the
    // accounts and dates are kept for the re-run below.
    const detail::AccountDates accounts = detail::deleteCashRows(dm, voucherNo);
    // If no ledger row is left from the date on, the cached balance becomes that of the last
    // earlier row, or 0 when there is none.
    recalcPartyBalances(dm, party, partyKind, date);
    detail::recalcAccounts(dm, accounts);
    tx.commit();
    return true;
}

namespace {

// A voucher that books an amount owed without money moving. Its party kind comes from the row, and
// the amount is k_yfje rather than k_sfje.
struct EntryVoucher {
    std::int64_t id = 0;
    QString party;
    QString kind;
    QString date;
    QString partyName;
    double amount = 0;
};

// The party code is looked up in both master tables, so the case on k_type gives the right name
// even where a customer and a supplier share a code.
bool readEntryVoucher(db::TF_DataModule& dm, const QString& number, bool approved, EntryVoucher& v)
{
    db::Statement q(dm.ADOConn, QStringLiteral(R"(
        select v.id, v.k_ghskh, v.k_type, v.k_rq, v.k_yfje,
               case when v.k_type='ghs' then g.ghs_name else c.kh_name end
        from jxc_ysyfk_dj v left join jxc_khxx c on c.kh_sn=v.k_ghskh left join jxc_ghsxx g on g.ghs_sn=v.k_ghskh
        where v.gl_djh=? and ifnull(v.k_check,0)=? order by v.id limit 1)"));
    q.bind({number, approved ? 1 : 0});
    if (!q.step())
        return false;
    v.id = q.value(0).toInteger();
    v.party = q.value(1).toText();
    v.kind = q.value(2).toText();
    v.date = q.value(3).toText();
    v.amount = stored(q.value(4).toDouble());
    v.partyName = q.value(5).toText();
    return true;
}

}  // namespace

// Claims the voucher as postVoucher does, by an update that must change a row. There is no
// round-off and no journal row, so the party's balances are the only ones re-run.
bool postEntryVoucher(db::TF_DataModule& dm, const common::RunState& state, const QString& voucherNo)
{
    db::Transaction tx(dm.ADOConn);
    EntryVoucher v;
    if (!readEntryVoucher(dm, voucherNo, false, v))
        return false;
    dm.execSql(QStringLiteral(R"(
        update jxc_ysyfk_dj set k_check=1, k_checker=?, k_chkrq=? where id=? and ifnull(k_check,0)=0)"),
               {state.curOperatorName, dm.clock().todayText(), static_cast<long long>(v.id)});
    if (dm.ADOConn.changes() == 0)
        return false;
    // The amount is added where a collection subtracts: 100 owed and a voucher of 30 give 130. As
    // there, the re-run has the last word.
    const double balance = stored(getPartyBalanceAt(dm, v.party, v.kind, 0, v.date) + v.amount);
    dm.execSql(QStringLiteral(R"(
        insert into jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_yfje, k_type, k_djlx,
                               k_djtxt, k_note, k_flag, k_rq, gl_djh, k_ljje)
        select k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_yfje, k_type, k_djlx,
               k_djtxt, k_note, k_flag, k_rq, gl_djh, ? from jxc_ysyfk_dj where id=?)"),
               {balance, static_cast<long long>(v.id)});
    recalcPartyBalances(dm, v.party, v.kind, v.date);
    // A kind other than the supplier's is logged as a customer's receivable.
    const QString log = v.kind == kSupplierKind ? QStringLiteral("审核应付款，供货商：") : QStringLiteral("审核应收款，客户：");
    common::writeLog(dm, state, log + v.partyName + QStringLiteral("，金额：") + db::realText(v.amount));
    tx.commit();
    return true;
}

// Party, kind and date are read before the ledger row is deleted, because the re-run needs them
// afterwards.
bool unpostEntryVoucher(db::TF_DataModule& dm, const QString& voucherNo)
{
    db::Transaction tx(dm.ADOConn);
    EntryVoucher v;
    if (!readEntryVoucher(dm, voucherNo, true, v))
        return false;
    dm.execSql(QStringLiteral(R"(
        update jxc_ysyfk_dj set k_check=0, k_checker='', k_chkrq='' where gl_djh=? and ifnull(k_check,0)<>0)"),
               {voucherNo});
    if (dm.ADOConn.changes() == 0)
        return false;
    // The number alone is enough here, since posting wrote a single ledger row under the voucher's
    // own number and no round-off entry pointing to it.
    dm.execSql(QStringLiteral("delete from jxc_ysyfk where gl_djh=?"), {voucherNo});
    recalcPartyBalances(dm, v.party, v.kind, v.date);
    tx.commit();
    return true;
}

}  // namespace posting
