#include "purchasing/receipt_approval.h"

#include "common/approval_hooks.h"
#include "common/lookups.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "db/search.h"
#include "posting/documents.h"
#include "posting/settlement.h"

namespace purchasing {

namespace {

bool hasLines(db::TF_DataModule& dm, const QString& number)
{
    return !common::getFirstId(dm, QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), number).isEmpty();
}

db::Value stored(double v)
{
    return db::Value(db::roundTo(v, 8));
}

bool differs(double paid, double due)
{
    return db::roundTo(paid - due, 6) != 0;
}

}  // namespace

QString checkDj(db::TF_DataModule& dm, common::RunState& state, const QString& number)
{
    if (!hasLines(dm, number))
        return {};
    try {
        posting::approvePurchaseReceipt(dm, state, number, [&dm](const QString& n) {
            // Settled by the payment: what was not paid is the discount.
            dm.execSql(QStringLiteral("update jxc_jhd set j_yhje=round(ifnull(j_yfje,0)-ifnull(j_sfje,0),8) "
                                      "where j_sn=? and j_status=1 and j_jsfs=0"),
                       {n});
        });
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

ReceiptCheckOutcome saveCheckedValueTab2(db::TF_DataModule& dm, common::RunState& state, const QString& number,
                                         const QString& date, const ReceiptCheckValues& values)
{
    ReceiptCheckOutcome out;
    if (!hasLines(dm, number))
        return out;
    const QString allowed = common::canCheckDj(number, date);
    if (allowed != u"ok") {
        out.result = ReceiptCheckOutcome::Result::Refused;
        out.refusal = allowed;
        return out;
    }
    const QString note = common::leftChars(common::safeTextKeepSigns(values.note.trimmed()), 200);
    const double paid = state.roundTotals ? db::roundTo(values.paid, state.totalDecimals) : values.paid;
    const int mode = values.settleMode;
    const common::RunState& s = state;

    bool approved = false;
    try {
        approved = posting::approvePurchaseReceipt(dm, state, number, [&](const QString& n) {
            const double due =
                dm.getSqlValue(QStringLiteral("select j_yfje from jxc_jhd where j_sn=? and j_status=1 order by id limit 1"),
                               {n})
                    .toDouble();
            double discount = 0;
            double newDue = due;
            if (mode == 0) {
                discount = due - paid;
                // Spread over the lines, the difference leaves nothing to discount: the receipt
                // is worth what was paid.
                if (s.settleDiffMode == 0) {
                    newDue = paid;
                    discount = 0;
                }
            }
            dm.execSql(QStringLiteral("update jxc_jhd set j_yhje=?, j_jsfs=?, j_sfje=?, j_note=?, j_kmmc=?, j_yfje=? "
                                      "where j_sn=? and j_status=1"),
                       {stored(discount), mode, stored(paid), note, values.account, stored(newDue), n});
            if (mode == 0 && differs(paid, due))
                posting::settlePurchaseDifference(dm, s, n, paid, due);
        });
    } catch (const db::DbError& e) {
        out.result = ReceiptCheckOutcome::Result::Refused;
        out.refusal = e.message();
        return out;
    }
    out.result = approved ? ReceiptCheckOutcome::Result::Approved : ReceiptCheckOutcome::Result::AlreadyApproved;
    return out;
}

// ---- the pending receipts ------------------------------------------------------------------

std::pair<QString, db::Params> pendingReceiptsQuery(const common::RunState& state, const QString& supplier,
                                                     const QString& key, bool descending)
{
    QString sql = QStringLiteral(R"(
        select a.*, b.ghs_name, c.ck_name, d.u_name,
               ifnull(a.j_yfje,0)-ifnull(a.j_sfje,0)-ifnull(a.j_yhje,0) as wfje
        from jxc_jhd a
        left join jxc_ghsxx b on b.id=(select min(id) from jxc_ghsxx where ghs_sn=a.ghs_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        left join jxc_user d on d.id=(select min(id) from jxc_user where u_sn=a.u_sn)
        where a.j_status=0)");
    db::Params params;
    if (state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole)) {
        sql += QStringLiteral(" and a.ck_sn in (select ck_sn from jxc_ckxx where ") + common::warehouseHasOperatorSql()
               + u')';
        params.emplace_back(state.curOperatorCode);
    }
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(b.ghs_name,'')"), QStringLiteral("ifnull(b.ghs_jm,'')"),
                                   QStringLiteral("ifnull(a.ghs_sn,'')")},
                                  supplier, params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(a.j_sn,'')"), QStringLiteral("ifnull(c.ck_name,'')"),
                                   QStringLiteral("ifnull(a.ck_sn,'')"), QStringLiteral("ifnull(a.j_note,'')")},
                                  key, params);
    sql += descending ? QStringLiteral(" order by a.j_jhrq desc, a.j_sn desc, a.id desc")
                      : QStringLiteral(" order by a.j_jhrq, a.j_sn, a.id");
    return {sql, params};
}

QString pendingReceiptLinesSql()
{
    return QStringLiteral(
        "select a.*, b.g_name, b.gg_name, b.color_name, b.g_sccs, b.g_kc, b.g_bz, b.g_yjlx, a.jh_dj*a.jh_dzl as dj "
        "from jxc_jhsp a left join jxc_goods b on b.g_sn=a.g_sn where a.j_sn=? order by a.id");
}

void updateCheckShdjYfje(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    // The pseudo product's line balances a settlement: out of the due amount, in the paid one.
    double due = dm.getSqlValue(QStringLiteral("select total(jh_zje) from jxc_jhsp where j_sn=? and "
                                               "coalesce(g_sn,'')<>'00000000'"),
                                {number})
                     .toDouble();
    double paid = dm.getSqlValue(QStringLiteral("select total(jh_zje) from jxc_jhsp where j_sn=?"), {number}).toDouble();
    if (state.roundTotals) {
        due = db::roundTo(due, state.totalDecimals);
        paid = db::roundTo(paid, state.totalDecimals);
    }
    const bool keepsPaid = state.purchasePaidDefault != 0
                           && dm.getSqlValue(QStringLiteral("select j_jsfs from jxc_jhd where j_sn=? order by id limit 1"),
                                             {number})
                                  == u"1";
    if (keepsPaid)
        dm.execSql(QStringLiteral("update jxc_jhd set j_yfje=? where j_sn=?"), {stored(due), number});
    else
        dm.execSql(QStringLiteral("update jxc_jhd set j_yfje=?, j_sfje=? where j_sn=?"), {stored(due), stored(paid), number});
}

}  // namespace purchasing
