/*
 * Keeps the four kinds of party vouchers in jxc_ysyfk_dj: receivable and payable entries,
 * collections and payments. What differs between them is held in a VoucherKind, built once and
 * passed to the routines, which therefore share one code path. A voucher is inserted pending, may
 * be changed or deleted while it stays so, and is approved or unapproved through the posting
 * routines. Adding, changing, deleting and unapproving each run in a transaction that is committed
 * as the last step, so the early returns with a refusal commit nothing. A voucher tied to another
 * document through gl_djh2 also passes its change of amount on to that document.
 */
#include "finance/vouchers.h"

#include "common/combo_sql.h"
#include "common/documents/header_documents.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "finance/document_settlement.h"
#include "finance/texts.h"
#include "posting/collections.h"

#include <QSet>

namespace finance {

using common::documents::ColumnValues;
using common::documents::PartyKind;

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// What every kind sets alike: its storage, caption, rights and the questions naming `what`.
VoucherKind baseKind(VoucherType type, const common::documents::DocStorage& storage, bool customer,
                     const QString& caption, int openRight, int approveRight, const QString& what)
{
    VoucherKind k;
    k.type = type;
    // The kind keeps the address, so the storage object must outlive it; voucherKind passes the
    // shared storages of common::documents.
    k.doc.storage = &storage;
    k.doc.caption = caption;
    k.doc.partyMissingText = t(customer ? texts::kPickCustomer : texts::kPickSupplier);
    k.doc.entryRight = {QStringLiteral("wlzk"), openRight};
    k.approveRight = {QStringLiteral("wlzk"), approveRight};
    k.approveQuestion = t(texts::kApproveVoucherQuestion).arg(what);
    k.unapproveQuestion = t(texts::kUnapproveVoucherQuestion).arg(what);
    k.deleteQuestion = t(texts::kDeleteVoucherQuestion).arg(what);
    return k;
}

// An entry involves no account: k_fkfs gets the fixed word entryFkfs and noAccountText is not set.
// listTemplate also stays empty, which makes printVoucherList build the layout from listTitle.
VoucherKind entryKind(VoucherType type, const common::documents::DocStorage& storage, bool customer)
{
    const QString what = customer ? QStringLiteral("应收款") : QStringLiteral("应付款");
    VoucherKind k = baseKind(type, storage, customer, customer ? QStringLiteral("应收款登记") : QStringLiteral("应付款登记"),
                             customer ? 1 : 4, customer ? 7 : 9, what);
    k.entryFkfs = customer ? QStringLiteral("应收款") : QStringLiteral("应付款");
    k.djtxt = customer ? QStringLiteral("增加应收款") : QStringLiteral("增加应付款");
    k.flag = 1;
    k.zeroAmountText = t(customer ? texts::kReceivableZero : texts::kPayableZero);
    k.addLog = customer ? QStringLiteral("增加应收款，客户：") : QStringLiteral("增加未审核应付款，供货商：");
    k.modifyLog = customer ? QStringLiteral("修改应收款，客户：") : QStringLiteral("修改未审核应付款，供货商：");
    k.unapproveLog = customer ? QStringLiteral("取消审核应收款，客户：") : QStringLiteral("取消审核应付款，供货商：");
    k.voucherTemplate = customer ? QStringLiteral("ysyfysk.fr3") : QStringLiteral("ysyfyfk.fr3");
    k.listDataset = QStringLiteral("frxDBDataset1");
    k.listTitle = customer ? QStringLiteral("应收款登记表") : QStringLiteral("应付款登记表");
    return k;
}

// Setting money switches the other routines to k_sfje as the amount column, to the account typed
// in for k_fkfs, and to the money side of posting. The flag is -1 where an entry has 1.
VoucherKind moneyKind(VoucherType type, const common::documents::DocStorage& storage, bool customer)
{
    const QString what = customer ? QStringLiteral("收款") : QStringLiteral("付款");
    VoucherKind k = baseKind(type, storage, customer, customer ? QStringLiteral("收款登记") : QStringLiteral("付款登记"),
                             customer ? 2 : 5, customer ? 8 : 10, what);
    k.money = true;
    k.djtxt = customer ? QStringLiteral("收款") : QStringLiteral("付款");
    k.flag = -1;
    k.zeroAmountText = t(customer ? texts::kCollectionZero : texts::kPaymentZero);
    k.noAccountText = t(customer ? texts::kCollectionNoAccount : texts::kPaymentNoAccount);
    k.addLog = customer ? QStringLiteral("增加收款，客户：") : QStringLiteral("增加付款，供货商：");
    k.modifyLog = customer ? QStringLiteral("修改收款，客户：") : QStringLiteral("修改付款，供货商：");
    k.unapproveLog = customer ? QStringLiteral("取消审核收款，单据号：") : QStringLiteral("取消审核付款，供货商：");
    // The collection's log text ends in the document number, not the party, so unapproveVoucher
    // has to add the number and a customer label before the name.
    k.unapproveLogNamesNumber = customer;
    k.voucherTemplate = customer ? QStringLiteral("ysyfskd.fr3") : QStringLiteral("ysyffkd.fr3");
    k.listTemplate = customer ? QStringLiteral("ysksk.fr3") : QStringLiteral("yfkfk.fr3");
    k.listDataset = customer ? QStringLiteral("ysksk") : QStringLiteral("yfkfk");
    k.listTitle = customer ? QStringLiteral("收款登记表") : QStringLiteral("付款登记表");
    return k;
}

struct StoredVoucher {
    bool found = false;
    bool approved = false;
    QString number;
    QString party;
    QString tie;
    double amount = 0;
};

// Looks up by id and kind together, so the id of a voucher of another kind comes back as not
// found. A null k_check reads as not approved.
StoredVoucher readVoucher(db::TF_DataModule& dm, const VoucherKind& kind, std::int64_t id)
{
    StoredVoucher v;
    db::Statement q(dm.ADOConn, QStringLiteral("select gl_djh, k_ghskh, gl_djh2, %1, ifnull(k_check,0) from "
                                               "jxc_ysyfk_dj where id=? and k_djlx=?")
                                    .arg(kind.amountColumn()));
    q.bind({static_cast<long long>(id), kind.prefix()});
    if (!q.step())
        return v;
    v.found = true;
    v.number = q.value(0).toText();
    v.party = q.value(1).toText();
    v.tie = q.value(2).toText();
    v.amount = q.value(3).toDouble();
    v.approved = q.value(4).toInteger() != 0;
    return v;
}

// The table and column names come from the kind and are set into the text, since SQL cannot bind
// identifiers; the party's code is bound.
QString partyName(db::TF_DataModule& dm, const VoucherKind& kind, const QString& party)
{
    const auto table = kind.partyTable();
    return dm.getSqlValue(QStringLiteral("select %1 from %2 where %3=?")
                              .arg(QLatin1String(table.name), QLatin1String(table.table), QLatin1String(table.code)),
                          {party});
}

QString amountLog(const QString& text, const QString& name, double amount)
{
    return text + name + QStringLiteral("，金额：") + db::realText(amount);
}

// Rounds to the eight decimals amounts are stored with. Checks, stored values and differences all
// go through it, so that they agree: 0.000000001 becomes 0 and is refused as a zero amount.
double stored8(double v)
{
    return db::roundTo(v, 8);
}

}  // namespace

// Builds the full header row of an unapproved voucher apart from its number, which insertHeaderRow
// gives. The amount goes to k_yfje for an entry and to k_sfje for a collection or payment, with
// the other column at 0; a receivable of 50 stores 50 and 0, a collection of 50 stores 0 and 50. A
// write-off is kept for the money kinds alone. The note is stored as passed, so the caller trims
// it.
ColumnValues pendingVoucherColumns(const VoucherKind& kind, const VoucherInput& in, const QString& operatorName,
                                   const QString& djtxt, const QString& tie, const QString& note)
{
    const double amount = stored8(in.amount);
    return {
        {QStringLiteral("k_rq"), in.date},
        {QStringLiteral("k_fkfs"), kind.money ? in.account : kind.entryFkfs},
        {QStringLiteral("k_yfje"), kind.money ? 0.0 : amount},
        {QStringLiteral("k_sfje"), kind.money ? amount : 0.0},
        {QStringLiteral("k_qcje"), 0.0},
        {QStringLiteral("k_yhje"), 0.0},
        {QStringLiteral("k_ljje"), 0.0},
        {QStringLiteral("k_mlje"), kind.money ? stored8(in.writeOff) : 0.0},
        {QStringLiteral("k_flag"), kind.flag},
        {QStringLiteral("k_type"), QString::fromLatin1(kind.partyTable().kind)},
        {QStringLiteral("k_djlx"), kind.prefix()},
        {QStringLiteral("k_djtxt"), djtxt},
        {QStringLiteral("gl_djh2"), tie},
        {QStringLiteral("k_note"), note},
        {QStringLiteral("k_check"), 0},
        {QStringLiteral("k_checker"), QString()},
        {QStringLiteral("k_chkrq"), QString()},
        {QStringLiteral("u_sn"), in.handler},
        {QStringLiteral("a_name"), operatorName},
        {QStringLiteral("k_ghskh"), in.party},
    };
}

// The column that holds the voucher's own amount. It must match the split in
// pendingVoucherColumns, because reading, changing and printing a voucher find the amount through
// it.
QString VoucherKind::amountColumn() const
{
    return money ? QStringLiteral("k_sfje") : QStringLiteral("k_yfje");
}

// The kinds are built on the first call and live until the program ends, so callers may keep the
// reference.
const VoucherKind& voucherKind(VoucherType type)
{
    using namespace common::documents;
    // The enum value is the index into this array, so the rows must stay in the order of the
    // VoucherType enumerators.
    static const VoucherKind kinds[] = {
        entryKind(VoucherType::Receivable, kYS, true),
        entryKind(VoucherType::Payable, kYF, false),
        moneyKind(VoucherType::Collection, kSK, true),
        moneyKind(VoucherType::Payment, kFK, false),
    };
    return kinds[static_cast<int>(type)];
}

// Returns the first reason against saving, or an empty string when there is none. The order party,
// amount, handler, account decides which message the user sees when several are missing. A
// negative amount passes, as only zero is refused.
QString voucherRefusal(const VoucherKind& kind, const VoucherInput& in)
{
    if (in.party.trimmed().isEmpty())
        return kind.doc.partyMissingText;
    if (stored8(in.amount) == 0)
        return kind.zeroAmountText;
    if (in.handler.isEmpty())
        return t(texts::kNoHandler);
    if (kind.money && in.account.trimmed().isEmpty())
        return kind.noAccountText;
    return {};
}

// Validates, inserts the pending row, writes the log and, when approveOnSave is set, approves in
// the same transaction. A refusal returns before anything is written and leaves the number empty.
VoucherOutcome addVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                          const VoucherInput& in)
{
    VoucherOutcome out;
    out.refusal = voucherRefusal(kind, in);
    if (!out.refusal.isEmpty())
        return out;
    const double amount = stored8(in.amount);
    // The empty tie marks a voucher entered on its own, so later changes to it move no settled
    // amount on another document.
    const ColumnValues values =
        pendingVoucherColumns(kind, in, state.curOperatorName, kind.djtxt, {}, common::trimBlanks(in.note));
    db::Transaction tx(dm.ADOConn);
    out.number = common::documents::insertHeaderRow(dm, kind.stored(), in.date, values);
    common::writeLog(dm, state, amountLog(kind.addLog, partyName(dm, kind, in.party), amount));
    // Approval looks the voucher up by its number, so it must follow the insert. If it reports
    // that nothing was posted, the voucher is still committed and approved is false.
    if (state.approveOnSave)
        out.approved = approveVoucher(dm, state, kind, out.number).approved();
    tx.commit();
    return out;
}

// Changes a pending voucher and returns an empty string on success, otherwise the refusal. The
// kind, number, party and tie stay as stored.
QString modifyVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                      std::int64_t id, const VoucherInput& in)
{
    VoucherInput checked = in;
    db::Transaction tx(dm.ADOConn);
    const StoredVoucher v = readVoucher(dm, kind, id);
    if (!v.found)
        return t(texts::kVoucherGone);
    if (v.approved)
        return t(texts::kApprovedNoModify);
    // The party cannot be changed here, so the stored one replaces whatever the input holds before
    // the check runs.
    checked.party = v.party;
    if (QString refusal = voucherRefusal(kind, checked); !refusal.isEmpty())
        return refusal;
    const double amount = stored8(in.amount);
    // The condition on k_check repeats the test above inside the statement itself, so an approved
    // row is never overwritten.
    dm.execSql(QStringLiteral(R"(
        update jxc_ysyfk_dj set a_name=?, u_sn=?, %1=?, k_note=?, k_rq=?, k_fkfs=?, k_mlje=?
        where id=? and ifnull(k_check,0)=0)")
                   .arg(kind.amountColumn()),
               {state.curOperatorName, in.handler, amount, common::trimBlanks(in.note), in.date,
                kind.money ? in.account : kind.entryFkfs, kind.money ? stored8(in.writeOff) : 0.0,
                static_cast<long long>(id)});
    // Must directly follow the update, since changes() counts the rows of the latest statement.
    // Zero means the row no longer matched as pending.
    if (dm.ADOConn.changes() == 0)
        return t(texts::kApprovedNoModify);
    // The tied document already counts the old amount, so it gets the difference: changing 100 to
    // 80 passes -20. Rounding removes the floating-point remainder of the subtraction, as 0.3 -
    // 0.1 would otherwise not give exactly 0.2.
    if (!v.tie.isEmpty())
        moveSettledAmount(dm, kind.customerSide(), v.tie, stored8(amount - v.amount));
    common::writeLog(dm, state, amountLog(kind.modifyLog, partyName(dm, kind, v.party), amount));
    tx.commit();
    return {};
}

// Deletes a pending voucher with the same double check as modifyVoucher: the row read first gives
// the precise message, and the condition in the statement guards the deletion. An empty string
// means success.
QString deleteVoucher(db::TF_DataModule& dm, const VoucherKind& kind, std::int64_t id)
{
    db::Transaction tx(dm.ADOConn);
    const StoredVoucher v = readVoucher(dm, kind, id);
    if (!v.found)
        return t(texts::kVoucherGone);
    if (v.approved)
        return t(texts::kApprovedNoDelete);
    dm.execSql(QStringLiteral("delete from jxc_ysyfk_dj where id=? and ifnull(k_check,0)=0"),
               {static_cast<long long>(id)});
    if (dm.ADOConn.changes() == 0)
        return t(texts::kApprovedNoDelete);
    // Takes the whole amount back from the tied document; a deleted voucher of 80 passes -80. The
    // amount comes from the row read earlier, as the row itself is gone by now.
    if (!v.tie.isEmpty())
        moveSettledAmount(dm, kind.customerSide(), v.tie, -v.amount);
    tx.commit();
    return {};
}

// Picks the posting routine by kind; receivable and payable entries share the default branch. A
// false result is reported as AlreadyApproved, with no further text. It opens no transaction here,
// so addVoucher can call it inside its own.
common::documents::ApprovalOutcome approveVoucher(db::TF_DataModule& dm, const common::RunState& state,
                                                  const VoucherKind& kind, const QString& number)
{
    using common::documents::ApprovalOutcome;
    bool posted = false;
    switch (kind.type) {
    case VoucherType::Collection:
        posted = posting::postCollection(dm, state, number);
        break;
    case VoucherType::Payment:
        posted = posting::postPayment(dm, state, number);
        break;
    default:
        posted = posting::postEntryVoucher(dm, state, number);
        break;
    }
    return {posted ? ApprovalOutcome::Result::Approved : ApprovalOutcome::Result::AlreadyApproved, {}};
}

// Takes the posting back and logs it. Returns false, with nothing committed, when the number is
// not found for this kind or the posting routine declines.
bool unapproveVoucher(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                      const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    QString party;
    double amount = 0;
    {
        // Party and amount are read for the log line alone. The block ends the statement before
        // the unposting starts to write.
        db::Statement q(dm.ADOConn, QStringLiteral("select k_ghskh, %1 from jxc_ysyfk_dj where gl_djh=? and k_djlx=? "
                                                   "order by id limit 1")
                                        .arg(kind.amountColumn()));
        q.bind({number, kind.prefix()});
        if (!q.step())
            return false;
        party = q.value(0).toText();
        amount = q.value(1).toDouble();
    }
    const bool done = kind.money ? posting::unpostVoucher(dm, number) : posting::unpostEntryVoucher(dm, number);
    if (!done)
        return false;
    // A collection logs its number, the customer's name and the amount; the other kinds go
    // straight from their text to the name and amount.
    QString log = kind.unapproveLog;
    if (kind.unapproveLogNamesNumber)
        log += number + QStringLiteral("，客户：");
    common::writeLog(dm, state, amountLog(log, partyName(dm, kind, party), amount));
    tx.commit();
    return true;
}

// Calls approve once per distinct number, in list order, and a false result does not stop the
// rest. listed counts the rows including repeats: for A, A, B it is 3, approve runs twice and
// approved is at most 2.
ApproveAllResult approveEach(const QStringList& numbers, const std::function<bool(const QString&)>& approve)
{
    ApproveAllResult r;
    r.listed = int(numbers.size());
    QSet<QString> seen;
    for (const QString& n : numbers) {
        if (seen.contains(n))
            continue;
        seen.insert(n);
        if (approve(n))
            ++r.approved;
    }
    return r;
}

// No transaction spans the list, so vouchers approved earlier do not depend on how the later ones
// turn out.
ApproveAllResult approveAll(db::TF_DataModule& dm, const common::RunState& state, const VoucherKind& kind,
                            const QStringList& numbers)
{
    return approveEach(numbers, [&](const QString& n) { return approveVoucher(dm, state, kind, n).approved(); });
}

QString approveAllReport(const ApproveAllResult& r)
{
    return t(texts::kApproveAllReport).arg(QString::number(r.listed), QString::number(r.approved));
}

// Builds the SQL and its parameters side by side. The placeholders are filled by position, so each
// condition must append its values in the order its text is added: kind, dates, party, key,
// operator.
common::documents::Query voucherListQuery(const common::RunState& state, const VoucherKind& kind,
                                          const VoucherSearch& s)
{
    const auto p = kind.partyTable();
    // The upper bound carries the last second of the day, so vouchers whose k_rq holds a time on
    // the closing date are still listed.
    db::Params params{kind.prefix(), db::dateText(s.from), db::dateText(s.to) + QStringLiteral(" 23:59:59")};
    // These are inner joins: a voucher whose handler or party has no matching row is left out of
    // the list, unlike in voucherQuery.
    QString sql = QStringLiteral(R"(
        select a.*, b.u_name, c.%1 from jxc_ysyfk_dj a join jxc_user b on b.u_sn=a.u_sn
        join %2 c on c.%3=a.k_ghskh
        where a.k_djlx=? and a.k_rq>=? and a.k_rq<=?)")
                      .arg(QLatin1String(p.name), QLatin1String(p.table), QLatin1String(p.code));
    if (!s.party.isEmpty()) {
        sql += QStringLiteral(" and a.k_ghskh=?");
        params.push_back(s.party);
    }
    const QString key = db::searchKey(s.key);
    // anyFieldContains is handed params along with the key, so its call has to stay between the
    // party's value and the operator's code.
    if (!key.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("a.gl_djh"), QStringLiteral("a.k_note")},
                                                              key, params);
    // A restricted operator sees just the parties that are not forbidden and that belong to his
    // warehouses; the forbid column has a different name in the customer and supplier tables. The
    // operator code fills the placeholder of the warehouse condition.
    if (common::partyRestricted(state)) {
        sql += QStringLiteral(" and c.%1=0 and ").arg(QLatin1String(kind.customerSide() ? "kh_forbid" : "ghs_forbid"))
               + common::boundToOperatorWarehousesSql(u"c.");
        params.push_back(state.curOperatorCode);
    }
    sql += QStringLiteral(" order by a.id desc");
    return {sql, params};
}

// Reads one voucher for printing. The left joins keep the row when the handler or party is
// missing, leaving those names null, so the voucher can still be printed.
common::documents::Query voucherQuery(const VoucherKind& kind, const QString& number)
{
    const auto p = kind.partyTable();
    return {QStringLiteral(R"(
        select a.*, b.u_name, c.%1 from jxc_ysyfk_dj a left join jxc_user b on b.u_sn=a.u_sn
        left join %2 c on c.%3=a.k_ghskh where a.gl_djh=? and a.k_djlx=? order by a.id limit 1)")
                .arg(QLatin1String(p.name), QLatin1String(p.table), QLatin1String(p.code)),
            {number, kind.prefix()}};
}

}  // namespace finance
