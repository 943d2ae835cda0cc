/*
 * Takes what a posted document did back out of the books: its stock-ledger and cash-journal rows,
 * its tied vouchers, and the running figures of stock, product and month. The ledger rows have to
 * be read with readLedgerRows before deleteLedgerRowsAndRerun, which needs them to know which
 * costs to walk again. Cash follows the same pattern, as deleteCashRows hands back the account
 * dates that recalcAccounts takes. Nothing here opens a transaction, so keeping the steps together
 * is up to the caller.
 */
#include "posting/unpost_steps.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/balances.h"
#include "posting/collections.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "posting/texts.h"

#include <map>
#include <utility>

namespace posting::detail {

QString ledgerRowColumns(const QString& alias)
{
    // readLedgerRows reads these columns by position, so one that is added or moved has to change
    // there too. With the alias "a." the first becomes a.id; an empty alias leaves the bare names.
    return QStringLiteral("%1id, %1g_sn, %1ck_sn, %1gl_kdrq, %1gl_sl, %1gl_zje, %1gl_dj, %1t_ph, %1t_yxq, %1t_scrq, "
                          "%1t_mjph, ifnull(%1id2,0), %1gl_fdmc, %1gl_sysl")
        .arg(alias);
}

std::vector<PostedRow> readLedgerRows(db::TF_DataModule& dm, const QString& sql, const QString& number)
{
    // The fixed columns have the indexes 0 to 13, so a query's additional column sits at index 14.
    // Without one, `extra` stays 0.
    constexpr int kColumns = 14;
    std::vector<PostedRow> rows;
    db::Statement q(dm.ADOConn, sql);
    q.bind({number});
    while (q.step()) {
        PostedRow r;
        r.id = q.value(0).toInteger();
        r.product = q.value(1).toText();
        r.warehouse = q.value(2).toText();
        r.date = q.value(3).toText();
        r.quantity = stored(q.value(4).toDouble());
        r.amount = stored(q.value(5).toDouble());
        r.price = stored(q.value(6).toDouble());
        r.batch = {q.value(7).toText(), q.value(8).toText(), q.value(9).toText(), q.value(10).toText()};
        r.link = q.value(11).toInteger();
        r.kind = q.value(12).toText();
        r.rentTotal = stored(q.value(13).toDouble());
        if (q.columnCount() > kColumns)
            r.extra = stored(q.value(kColumns).toDouble());
        rows.push_back(std::move(r));
    }
    return rows;
}

void deleteLedgerRowsAndRerun(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                              const std::vector<PostedRow>& walked)
{
    // The re-run starts from a row of the ledger, so one row per product and warehouse (the
    // earliest by date and id) stays until its walk, which leaves it out, has run.
    std::map<std::pair<QString, QString>, const PostedRow*> anchors;
    // The pointers lead into `walked`, which is not changed here, so they hold until the last
    // walk. Dates compare as text and equal dates fall back to the id: of ids 9 and 7 on
    // 2024-03-02, 7 becomes the anchor.
    for (const PostedRow& r : walked) {
        const PostedRow*& a = anchors[{r.product, r.warehouse}];
        if (!a || std::pair(r.date, r.id) < std::pair(a->date, a->id))
            a = &r;
    }
    QString keep;
    db::Params params{number};
    for (const auto& entry : anchors) {
        keep += keep.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        params.emplace_back(static_cast<long long>(entry.second->id));
    }
    // Without walked rows there are no placeholders, and the id 0 fills the list so that the
    // statement deletes by number alone.
    if (keep.isEmpty())
        keep = QStringLiteral("0");
    dm.execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=? and id not in (%1)").arg(keep), params);
    for (const auto& entry : anchors)
        recalcMovingAvgCost(dm, state, entry.second->id, posting::LedgerRow::Exclude);
    dm.execSql(QStringLiteral("delete from jxc_goodslist where gl_djh=?"), {number});
}

// The average is weighted by book stock: 10 at 2.00 and 30 at 4.00 give 140/40 = 3.5. The abs
// keeps a computed average from being negative, so -1 can only mean that the book stock sums to 0,
// and `fallback` is stored.
void refreshProductAverage(db::TF_DataModule& dm, const common::RunState& state, const QString& product,
                           double fallback)
{
    const QString average = dm.getSqlValue(QStringLiteral(R"(
        select iif(round(total(kc_zsl), 8)<>0, abs(round(total(kc_cbj*kc_zsl)/total(kc_zsl), ?)), -1)
        from jxc_kcsp where g_sn=?)"),
                                           {amountDecimals(state), product});
    const double c = average.toDouble();
    dm.execSql(QStringLiteral("update jxc_goods set g_pjjj=? where g_sn=?"), {stored(c == -1 ? fallback : c), product});
    dm.execSql(QStringLiteral("update jxc_goods set g_pjjj=? where g_pjjj<0 and g_sn=?"), {stored(fallback), product});
}

// The moves of stock rows, products and month totals are read by nobody at once (nor their
// counts): on the server they go with the next statement that answers.
void moveStock(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double physical,
               double book, double sold)
{
    // This only updates: for a product without a row in the warehouse the change is lost.
    // approveAcceptance inserts a missing row first for that reason.
    dm.ADOConn.execLater(QStringLiteral(R"(
        update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+?, 8), kc_zsl=round(ifnull(kc_zsl,0)+?, 8),
                            kc_xssl=round(ifnull(kc_xssl,0)+?, 8)
        where g_sn=? and ck_sn=?)"),
               {physical, book, sold, product, warehouse});
}

void moveProduct(db::TF_DataModule& dm, const QString& product, double stock, int purchases, int sales)
{
    dm.ADOConn.execLater(QStringLiteral(R"(
        update jxc_goods set g_kc=round(ifnull(g_kc,0)+?, 8), g_cgpl=ifnull(g_cgpl,0)+?, g_xspl=ifnull(g_xspl,0)+?
        where g_sn=?)"),
               {stock, purchases, sales, product});
}

void moveMonthTotal(db::TF_DataModule& dm, const QString& date, const QString& warehouse, double quantity,
                    double amount)
{
    // Totals are kept by month, so a date of 2024-05-17 is cut to 2024-05 to find the row.
    dm.ADOConn.execLater(QStringLiteral(R"(
        update jxc_kcjs set js_sl=round(ifnull(js_sl,0)+?, 8), js_zje=round(ifnull(js_zje,0)+?, 8)
        where js_rq=? and ck_sn=?)"),
               {quantity, amount, date.left(7), warehouse});
}

AccountDates deleteCashRows(db::TF_DataModule& dm, const QString& number)
{
    // The dates are collected first because the delete removes them. A row without a date gives
    // its account an empty one, which sorts before every real date.
    AccountDates accounts;
    {
        db::Statement q(dm.ADOConn, QStringLiteral(R"(
            select ifnull(xj_kmmc,''), min(ifnull(xj_rq,'')) from jxc_xjyh where gl_djh=?
            group by ifnull(xj_kmmc,''))"));
        q.bind({number});
        while (q.step())
            accounts.insert(q.value(0).toText(), q.value(1).toText());
    }
    dm.execSql(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {number});
    return accounts;
}

void recalcAccounts(db::TF_DataModule& dm, const AccountDates& accounts)
{
    for (auto it = accounts.begin(); it != accounts.end(); ++it)
        recalcAccountBalances(dm, it.key(), it.value());
}

void removeTiedVouchers(db::TF_DataModule& dm, const QString& number)
{
    // The list is complete and its query closed before the first voucher is unposted, so the loop
    // does not read rows while they change.
    QStringList vouchers;
    {
        db::Statement q(dm.ADOConn,
                        QStringLiteral("select distinct gl_djh from jxc_ysyfk_dj where gl_djh2=? order by gl_djh"));
        q.bind({number});
        while (q.step())
            vouchers << q.value(0).toText();
    }
    for (const QString& v : vouchers)
        unpostVoucher(dm, v);
    dm.execSql(QStringLiteral("delete from jxc_ysyfk_dj where gl_djh=? or gl_djh2=?"), {number, number});
}

bool confirmed(OperatorPrompts& prompts, const QString& text)
{
    return prompts.confirmCancel(text);
}

QString cancelQuestion(const QString& number)
{
    return QString::fromUtf16(kCancelApprovalQuestion).arg(number);
}

UnpostResult checkBatchesBeforeCancel(db::TF_DataModule& dm, const common::RunState& state,
                                      OperatorPrompts& prompts, const QString& number, const QString& warehouse,
                                      const QString& kind)
{
    // An empty text means that no batch falls short. Otherwise the setting for negative stock
    // decides whether the same text is a final notice or a question.
    const QString shortage = checkBatchStock(dm, state, number, warehouse, kind);
    if (shortage.isEmpty())
        return UnpostResult::Ok;
    if (!state.allowNegativeStock) {
        prompts.notice(shortage);
        return UnpostResult::Refused;
    }
    return prompts.confirm(shortage) ? UnpostResult::Ok : UnpostResult::Declined;
}

}  // namespace posting::detail
