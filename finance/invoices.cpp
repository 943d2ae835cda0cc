/*
 * Builds the list queries and carries out the actions of the invoice register, for customers and
 * suppliers alike; an InvoiceSide holds what differs between the two. Each row carries a running
 * balance in fp_ljje, read back per party and kind from approved rows (fp_check<>0) in the order
 * of fp_rq, then id. Actions that touch this chain write the row and call recalcInvoiceBalances
 * within one transaction. The query builders return SQL with positional placeholders, so
 * parameters are pushed in the order in which their question marks stand in the text.
 */
#include "finance/invoices.h"

#include "common/documents/header_documents.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "finance/party_ledger.h"
#include "finance/texts.h"
#include "posting/balances.h"

namespace finance {

using common::documents::Query;

namespace {

// fromUtf16 gets no length here and reads up to the terminating zero, so the texts must be
// zero-terminated.
QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The prefix stands twice, in prefix and in storage. insertHeaderRow is given the storage, while
// modifyManualInvoice and deleteManualInvoice recognise a manual row by side.prefix, so the two
// must stay equal.
InvoiceSide makeSales()
{
    InvoiceSide s;
    s.customer = true;
    s.kind = QStringLiteral("kh");
    s.partyTable = QStringLiteral("jxc_khxx");
    s.partyCode = QStringLiteral("kh_sn");
    s.partyName = QStringLiteral("kh_name");
    s.partyForbid = QStringLiteral("kh_forbid");
    s.prefix = QStringLiteral("XP");
    s.storage = {.prefix = "XP", .headerTable = "jxc_fpdjb", .number = "gl_djh", .columnPrefix = "fp_", .date = "fp_rq",
                 .status = "fp_check", .line = {}, .numberTable = "jxc_fpdjb"};
    // Numbers on which registerRefusal lets invoice data be entered. XP is not among them: a
    // manual sales invoice is changed through modifyManualInvoice instead.
    s.registerPrefixes = {QStringLiteral("XS"), QStringLiteral("WX")};
    s.pickParty = t(texts::kPickCustomer);
    s.registerOnlyDocuments = t(texts::kSalesInvoiceDocumentsOnly);
    s.modifyInSummary = t(texts::kApproveInDetailOnly);
    s.deleteInSummary = t(texts::kApproveInDetailOnly);
    s.addLog = QStringLiteral("增加开票，客户：");
    s.modifyLog = QStringLiteral("修改开票，客户：");
    s.registerLog = QStringLiteral("发票登记，客户：");
    s.allParties = QStringLiteral("所有客户");
    s.approveRight = 15;
    s.detailTemplate = QStringLiteral("fpxsmxb.fr3");
    s.summaryTemplate = QStringLiteral("fpxshzb.fr3");
    s.detailDataset = QStringLiteral("fpxsmxb");
    s.summaryDataset = QStringLiteral("fpxshzb");
    s.pendingTitle = QStringLiteral("待审核销售发票明细表");
    return s;
}

// Shares the table jxc_fpdjb with the sales side. The kind stored in fp_type keeps the two
// registers apart in the queries, so it must differ from the one in makeSales.
InvoiceSide makePurchase()
{
    InvoiceSide s;
    s.customer = false;
    s.kind = QStringLiteral("ghs");
    s.partyTable = QStringLiteral("jxc_ghsxx");
    s.partyCode = QStringLiteral("ghs_sn");
    s.partyName = QStringLiteral("ghs_name");
    s.partyForbid = QStringLiteral("ghs_forbid");
    s.prefix = QStringLiteral("CP");
    s.storage = {.prefix = "CP", .headerTable = "jxc_fpdjb", .number = "gl_djh", .columnPrefix = "fp_", .date = "fp_rq",
                 .status = "fp_check", .line = {}, .numberTable = "jxc_fpdjb"};
    s.registerPrefixes = {QStringLiteral("CJ")};
    s.pickParty = t(texts::kPickSupplier);
    s.registerOnlyDocuments = t(texts::kPurchaseInvoiceDocumentsOnly);
    s.modifyInSummary = t(texts::kModifyInDetailOnly);
    s.deleteInSummary = t(texts::kDeleteInDetailOnly);
    s.addLog = QStringLiteral("增加开票，供货商：");
    s.modifyLog = QStringLiteral("修改开票，供货商：");
    s.registerLog = QStringLiteral("发票登记，供货商：");
    s.allParties = QStringLiteral("所有供货商");
    s.approveRight = 14;
    s.detailTemplate = QStringLiteral("fpcgmxb.fr3");
    s.summaryTemplate = QStringLiteral("fpcghzb.fr3");
    s.detailDataset = QStringLiteral("fpcgmxb");
    s.summaryDataset = QStringLiteral("fpcghzb");
    s.pendingTitle = QStringLiteral("待审核进货发票明细表");
    return s;
}

QString from(const InvoiceSearch& s)
{
    return db::dateText(s.from);
}

// The time lets in rows of the last day that carry one: as text, "2024-05-31 14:20:00" is greater
// than "2024-05-31" but less than "2024-05-31 23:59:59".
QString to(const InvoiceSearch& s)
{
    return db::dateText(s.to) + QStringLiteral(" 23:59:59");
}

// Rows of the side in the range on alias a, with the party and key conditions.
QString rangeConditions(const InvoiceSide& side, const InvoiceSearch& s, db::Params& params)
{
    // Starts without "and", which the callers put at the end of their own text. The values go in
    // as kind, start, end, then party and key if given, so a caller must already have pushed those
    // for everything earlier in its SQL.
    QString sql = QStringLiteral(" a.fp_type=? and a.fp_rq>=? and a.fp_rq<=?");
    params.push_back(side.kind);
    params.push_back(from(s));
    params.push_back(to(s));
    // A party that is set but empty still adds the condition, so it does not widen the list to
    // every party.
    if (s.party) {
        sql += QStringLiteral(" and a.fp_ghskh=?");
        params.push_back(*s.party);
    }
    // The key is tested after trimming and cleaning; when nothing is left, no condition is added.
    if (const QString key = db::searchKey(common::safeText(common::trimBlanks(s.key))); !key.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("a.gl_djh"), QStringLiteral("a.fp_no"), QStringLiteral("a.fp_note")},
                                      key, params);
    return sql;
}

// An inner join: a register row whose party code is not in the party table drops out of the list.
QString partyJoin(const InvoiceSide& side)
{
    return QStringLiteral(" join ") + side.partyTable + QStringLiteral(" p on p.") + side.partyCode
           + QStringLiteral("=a.fp_ghskh");
}

// Needs the alias p from partyJoin. A party whose flag is null is left out too, because null=0 is
// not true in SQL.
QString notForbidden(const InvoiceSide& side)
{
    return QStringLiteral(" p.") + side.partyForbid + QStringLiteral("=0");
}

// The last approved row of every party before the day: fp_ghskh, id, fp_ljje, u_sn.
QString openingRows(const InvoiceSide& side, const QString& day, db::Params& params)
{
    // Strictly before the day, since rows dated on it belong to the period and must not count
    // twice. With approved rows on 04-28 (id 5) and 04-30 (ids 6 and 9) and the day 05-01, rn=1 is
    // id 9, and its fp_ljje is the opening balance.
    params.push_back(side.kind);
    params.push_back(day);
    return QStringLiteral("(select fp_ghskh, id, fp_ljje, u_sn from (select fp_ghskh, id, fp_ljje, u_sn, row_number() "
                          "over (partition by fp_ghskh order by fp_rq desc, id desc) as rn from jxc_fpdjb where fp_type=? "
                          "and fp_check<>0 and fp_rq<?) z where rn=1)");
}


// Snapshot of one register row; party, kind and date are what recalcInvoiceBalances needs to redo
// the chain. While found is false the texts are empty and the amount is 0.
struct RowInfo {
    bool found = false;
    QString number, party, date, kind;
    double invoiced = 0;
};

RowInfo readRow(db::TF_DataModule& dm, std::int64_t id)
{
    RowInfo r;
    db::Statement q(dm.ADOConn, QStringLiteral("select gl_djh, fp_ghskh, fp_rq, fp_type, fp_kpje from jxc_fpdjb where id=?"));
    q.bind({static_cast<long long>(id)});
    if (q.step()) {
        r.found = true;
        r.number = q.value(0).toText();
        r.party = q.value(1).toText();
        r.date = q.value(2).toText();
        r.kind = q.value(3).toText();
        r.invoiced = q.value(4).toDouble();
    }
    return r;
}

// Table and column names come from the side's constants; the code is bound as a parameter.
QString partyNameOf(db::TF_DataModule& dm, const InvoiceSide& side, const QString& code)
{
    return dm.getSqlValue(QStringLiteral("select ") + side.partyName + QStringLiteral(" from ") + side.partyTable
                              + QStringLiteral(" where ") + side.partyCode + QStringLiteral("=?"),
                          {code});
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const InvoiceSide& salesInvoices()
{
    static const InvoiceSide side = makeSales();
    return side;
}

const InvoiceSide& purchaseInvoices()
{
    static const InvoiceSide side = makePurchase();
    return side;
}

// fp_check can be null as well as 0, and null=0 is not true, hence the separate null test. The
// updates that look for a pending row use the same pair of conditions.
Query pendingInvoiceQuery(const InvoiceSide& side, const InvoiceSearch& s)
{
    db::Params params;
    // A row whose handler is gone still lists, with an empty handler, so it can be approved.
    QString sql = QStringLiteral("select a.*, p.") + side.partyName
                  + QStringLiteral(", u.u_name from jxc_fpdjb a") + partyJoin(side)
                  + QStringLiteral(" left join jxc_user u on u.u_sn=a.u_sn where") + notForbidden(side)
                  + QStringLiteral(" and (a.fp_check=0 or a.fp_check is null) and");
    sql += rangeConditions(side, s, params);
    sql += QStringLiteral(" order by a.id desc");
    return {sql, params};
}

// The party name is in the group by because it is selected beside the sum.
Query pendingInvoiceSummaryQuery(const InvoiceSide& side, const InvoiceSearch& s)
{
    db::Params params;
    QString sql = QStringLiteral("select a.fp_ghskh, p.") + side.partyName
                  + QStringLiteral(", sum(a.fp_yfje) as yfje from jxc_fpdjb a") + partyJoin(side)
                  + QStringLiteral(" where (a.fp_check=0 or a.fp_check is null) and");
    sql += rangeConditions(side, s, params);
    sql += QStringLiteral(" group by a.fp_ghskh, p.") + side.partyName + QStringLiteral(" order by a.fp_ghskh");
    return {sql, params};
}

// A union of one opening row per party and the approved rows of the range. The halves are matched
// by position, so a column added to one must go to the same place in the other.
Query invoiceStatisticsQuery(const InvoiceSide& side, const InvoiceSearch& s)
{
    db::Params params;
    // These two fill fp_rq and fp_djtxt in the select list, whose question marks come before those
    // of openingRows.
    params.push_back(from(s));
    params.push_back(t(texts::kInvoiceOpening));
    QString sql = QStringLiteral("select o.id as id, '' as gl_djh, ? as fp_rq, '' as fp_no, 0 as fp_yfje, 0 as fp_sfje, "
                                 "0 as fp_kpje, o.fp_ljje as fp_qcje, o.fp_ljje as fp_ljje, 0 as fp_flag, '' as fp_type, "
                                 "'' as fp_djlx, ? as fp_djtxt, '' as fp_note, o.fp_ghskh as fp_ghskh, 0 as fp_check, "
                                 "'' as fp_checker, '' as fp_chkrq, '' as fp_kprq, '' as u_sn, '' as a_name, p.")
                  + side.partyName + QStringLiteral(", u.u_name, 1 as dsort from ");
    sql += openingRows(side, from(s), params);
    sql += QStringLiteral(" o join ") + side.partyTable + QStringLiteral(" p on p.") + side.partyCode
           + QStringLiteral("=o.fp_ghskh left join jxc_user u on u.u_sn=o.u_sn where") + notForbidden(side);
    // rangeConditions reaches the second half alone, so the opening half needs its own party
    // condition. The key is not applied here: an opening balance still shows beside the rows that
    // match the key.
    if (s.party) {
        sql += QStringLiteral(" and o.fp_ghskh=?");
        params.push_back(*s.party);
    }
    sql += QStringLiteral(" union all select a.id, a.gl_djh, a.fp_rq, a.fp_no, a.fp_yfje, a.fp_sfje, a.fp_kpje, a.fp_qcje, "
                          "a.fp_ljje, a.fp_flag, a.fp_type, a.fp_djlx, a.fp_djtxt, a.fp_note, a.fp_ghskh, a.fp_check, "
                          "a.fp_checker, a.fp_chkrq, a.fp_kprq, a.u_sn, a.a_name, p.")
           + side.partyName + QStringLiteral(", u.u_name, 2 as dsort from jxc_fpdjb a") + partyJoin(side)
           + QStringLiteral(" left join jxc_user u on u.u_sn=a.u_sn where") + notForbidden(side)
           + QStringLiteral(" and a.fp_check<>0 and");
    sql += rangeConditions(side, s, params);
    // The opening row carries the start date, so on that date dsort puts it (1) ahead of a
    // register row (2).
    sql += QStringLiteral(" order by fp_ghskh, fp_rq, dsort, id");
    return {sql, params};
}

// Starts from the approved rows of the range, so a party that has an opening balance but no such
// row is not listed.
Query invoiceSummaryQuery(const InvoiceSide& side, const InvoiceSearch& s)
{
    db::Params params;
    // Built first because its placeholders stand in the join, ahead of those of rangeConditions.
    const QString opening = openingRows(side, from(s), params);
    // The opening balance repeats on every joined row of a party, so max takes it once where sum
    // would multiply it; coalesce covers a party without an earlier row. Opening 100, fp_yfje 50
    // and 30, fp_kpje 60 give 80+100-60=120 still to invoice.
    const QString wfje = QStringLiteral("sum(a.fp_yfje)+coalesce(max(o.fp_ljje),0)-sum(a.fp_kpje)");
    QString sql = QStringLiteral("select a.fp_ghskh as fp_ghskh, p.") + side.partyName
                  + QStringLiteral(", coalesce(max(o.fp_ljje),0) as qcje, sum(a.fp_yfje) as yfje, sum(a.fp_kpje) as kpje, ")
                  + wfje + QStringLiteral(" as wfje from jxc_fpdjb a") + partyJoin(side) + QStringLiteral(" left join ")
                  + opening + QStringLiteral(" o on o.fp_ghskh=a.fp_ghskh where") + notForbidden(side)
                  + QStringLiteral(" and a.fp_check<>0 and");
    sql += rangeConditions(side, s, params);
    sql += QStringLiteral(" group by a.fp_ghskh, p.") + side.partyName + QStringLiteral(" order by a.fp_ghskh");
    return {sql, params};
}

// The number finally stored is the one insertHeaderRow returns in addManualInvoice, which is not
// handed this one.
QString nextInvoiceNumber(db::TF_DataModule& dm, const InvoiceSide& side, const QString& date)
{
    return common::documents::nextHeaderNumber(dm, side.storage, date);
}

// Takes the last approved row, with the greater id deciding between rows of one date. A pending
// invoice does not show in this figure until it is approved.
double invoiceBalance(db::TF_DataModule& dm, const InvoiceSide& side, const QString& party)
{
    return dm.getSqlValue(QStringLiteral("select fp_ljje from jxc_fpdjb where fp_type=? and fp_ghskh=? and fp_check<>0 "
                                         "order by fp_rq desc, id desc limit 1"),
                          {side.kind, party})
        .toDouble();
}

InvoiceOutcome addManualInvoice(db::TF_DataModule& dm, const common::RunState& state, const InvoiceSide& side,
                                const InvoiceInput& in)
{
    InvoiceOutcome out;
    // Rounded before the zero test, so 0.000000001 is refused as zero. A negative amount passes
    // and raises the balance instead of lowering it.
    const double amount = db::roundTo(in.amount, 8);
    if (in.party.isEmpty())
        out.refusal = side.pickParty;
    else if (amount == 0)
        out.refusal = t(texts::kInvoiceAmountZero);
    else if (in.handler.isEmpty())
        out.refusal = t(texts::kNoHandler);
    if (!out.refusal.isEmpty())
        return out;
    const QString today = db::dateText(dm.clock().today());
    const bool approve = state.approveOnSave;
    db::Transaction tx(dm.ADOConn);
    // fp_ljje is what remains after this row: a balance of 100 and an amount of 30 store 70. On a
    // pending row the figure is provisional, as approval has the chain recomputed.
    const double balance = posting::getInvoiceBalanceAt(dm, in.party, side.kind, 0, in.date);
    // fp_rq gets the day of entry and places the row in the chain and in the date ranges, while
    // fp_kprq keeps the invoice date as entered. fp_yfje stays 0: a manual invoice brings no new
    // business and just takes its amount off the balance.
    out.number = common::documents::insertHeaderRow(
        dm, side.storage, in.date,
        {{QStringLiteral("fp_ghskh"), in.party},
         {QStringLiteral("a_name"), state.curOperatorName},
         {QStringLiteral("u_sn"), in.handler},
         {QStringLiteral("fp_sfje"), 0},
         {QStringLiteral("fp_qcje"), 0},
         {QStringLiteral("fp_ljje"), db::roundTo(balance - amount, 8)},
         {QStringLiteral("fp_yfje"), 0},
         {QStringLiteral("fp_kpje"), amount},
         {QStringLiteral("fp_no"), common::safeText(common::trimBlanks(in.number))},
         {QStringLiteral("fp_note"), common::safeText(common::trimBlanks(in.note))},
         {QStringLiteral("fp_type"), side.kind},
         {QStringLiteral("fp_djlx"), side.prefix},
         {QStringLiteral("fp_djtxt"), t(texts::kInvoiceManualText)},
         {QStringLiteral("fp_flag"), 1},
         {QStringLiteral("fp_rq"), today},
         {QStringLiteral("fp_kprq"), in.date},
         {QStringLiteral("fp_check"), approve ? 1 : 0},
         {QStringLiteral("fp_checker"), approve ? state.curOperatorName : QString()},
         {QStringLiteral("fp_chkrq"), approve ? in.date : QString()}});
    common::writeLog(dm, state, side.addLog + in.partyName + QStringLiteral("，金额：") + db::realText(amount));
    // Dates as yyyy-MM-dd text compare in calendar order, so std::min finds the earlier. With
    // today 2024-05-10, an invoice date of 2024-05-02 recomputes from 05-02, and one of 2024-06-01
    // from 05-10, the row's own date.
    if (approve) {
        // The row is dated today but was chained from its invoice date: recompute from the
        // earlier of the two, so a future invoice date cannot leave it outside the chain.
        posting::recalcInvoiceBalances(dm, in.party, side.kind, std::min(today, in.date));
        out.approved = true;
    }
    tx.commit();
    return out;
}

// The party cannot be changed here: in.party is not used, and the log takes the name from the
// stored row. No recompute follows, because the update reaches pending rows alone and the balance
// reads skip those.
QString modifyManualInvoice(db::TF_DataModule& dm, const common::RunState& state, const InvoiceSide& side,
                            std::int64_t id, const InvoiceInput& in)
{
    const double amount = db::roundTo(in.amount, 8);
    if (amount == 0)
        return t(texts::kInvoiceAmountZero);
    if (in.handler.isEmpty())
        return t(texts::kNoHandler);
    db::Transaction tx(dm.ADOConn);
    // The state is tested inside the update, so a row approved in the meantime is not overwritten.
    // The fp_djlx test matches what addManualInvoice stores and keeps document rows and the other
    // side's rows out.
    dm.execSql(QStringLiteral("update jxc_fpdjb set a_name=?, u_sn=?, fp_kpje=?, fp_no=?, fp_note=?, fp_kprq=? "
                              "where id=? and fp_djlx=? and (fp_check=0 or fp_check is null)"),
               {state.curOperatorName, in.handler, amount, common::safeText(common::trimBlanks(in.number)),
                common::safeText(common::trimBlanks(in.note)), in.date, static_cast<long long>(id), side.prefix});
    // Must be read before another statement changes the count. Zero stands for an approved row, a
    // missing id or a row of another type; the same text answers them all.
    if (dm.ADOConn.changes() == 0)
        return t(texts::kApprovedNoModify);
    const RowInfo r = readRow(dm, id);
    common::writeLog(dm, state,
                     side.modifyLog + partyNameOf(dm, side, r.party) + QStringLiteral("，金额：") + db::realText(amount));
    tx.commit();
    return {};
}

bool deleteManualInvoice(db::TF_DataModule& dm, const InvoiceSide& side, std::int64_t id)
{
    db::Transaction tx(dm.ADOConn);
    // Read before the delete, which takes away the party, kind and date that the recompute needs.
    const RowInfo r = readRow(dm, id);
    if (!r.found || !r.number.startsWith(side.prefix))
        return false;
    dm.execSql(QStringLiteral("delete from jxc_fpdjb where id=?"), {static_cast<long long>(id)});
    // Later balances may include this row's amount: 100 less 30 left 70, and without the row the
    // chain has to go back to 100 from its date on.
    posting::recalcInvoiceBalances(dm, r.party, r.kind, r.date);
    tx.commit();
    return true;
}

common::documents::ApprovalOutcome approveInvoiceRow(db::TF_DataModule& dm, const common::RunState& state,
                                                     std::int64_t id)
{
    // Of two operators approving the same row, the second finds nothing pending and gets
    // AlreadyApproved without a recompute. An id that has no row gives the same answer.
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_fpdjb set fp_check=1, fp_checker=?, fp_chkrq=? "
                              "where id=? and (fp_check=0 or fp_check is null)"),
               {state.curOperatorName, db::dateText(dm.clock().today()), static_cast<long long>(id)});
    if (dm.ADOConn.changes() == 0)
        return {common::documents::ApprovalOutcome::Result::AlreadyApproved, {}};
    // The recompute starts at the row's fp_rq, not at the approval date, because the rows after it
    // build on its balance.
    const RowInfo r = readRow(dm, id);
    posting::recalcInvoiceBalances(dm, r.party, r.kind, r.date);
    tx.commit();
    return {common::documents::ApprovalOutcome::Result::Approved, {}};
}

// Undoes approveInvoiceRow, clearing checker and check date along with the flag. A null fp_check
// fails fp_check<>0, so such a row counts as pending already and gives false.
bool excludeInvoiceRow(db::TF_DataModule& dm, std::int64_t id)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("update jxc_fpdjb set fp_check=0, fp_checker='', fp_chkrq='' where id=? and fp_check<>0"),
               {static_cast<long long>(id)});
    if (dm.ADOConn.changes() == 0)
        return false;
    // The row keeps its date when it goes back to pending; from there on the balances must stop
    // counting it.
    const RowInfo r = readRow(dm, id);
    posting::recalcInvoiceBalances(dm, r.party, r.kind, r.date);
    tx.commit();
    return true;
}

// Goes by the number alone, without the database. On the sales side a number starting with XS
// passes, and one starting with XP gets the refusal text.
QString registerRefusal(const InvoiceSide& side, const QString& number)
{
    for (const QString& p : side.registerPrefixes)
        if (number.startsWith(p))
            return {};
    return side.registerOnlyDocuments;
}

QString registerInvoice(db::TF_DataModule& dm, const common::RunState& state, const InvoiceSide& side,
                        std::int64_t id, const InvoiceInput& in)
{
    // Zero is allowed here, unlike for a manual invoice, and sets the row back to nothing
    // invoiced.
    const double amount = db::roundTo(in.amount, 8);
    if (amount < 0)
        return t(texts::kInvoiceAmountNegative);
    if (in.handler.isEmpty())
        return t(texts::kNoHandler);
    db::Transaction tx(dm.ADOConn);
    const RowInfo r = readRow(dm, id);
    if (QString refusal = registerRefusal(side, r.number); !r.found || !refusal.isEmpty())
        return refusal.isEmpty() ? t(texts::kVoucherGone) : refusal;
    // Replaces the amount rather than adding to it: 40 registered again as 60 gives 60, not 100,
    // and the balances from this row on fall by 20.
    dm.execSql(QStringLiteral("update jxc_fpdjb set a_name=?, u_sn=?, fp_kpje=?, fp_no=?, fp_note=?, fp_kprq=? where id=?"),
               {state.curOperatorName, in.handler, amount, common::safeText(common::trimBlanks(in.number)),
                common::safeText(common::trimBlanks(in.note)), in.date, static_cast<long long>(id)});
    // fp_kprq changes but fp_rq does not, so the row keeps its place in the chain.
    posting::recalcInvoiceBalances(dm, r.party, r.kind, r.date);
    common::writeLog(dm, state,
                     side.registerLog + partyNameOf(dm, side, r.party) + QStringLiteral("，金额：") + db::realText(amount));
    tx.commit();
    return {};
}

void recomputeInvoices(db::TF_DataModule& dm, const InvoiceSide& side, const std::optional<QString>& party,
                       const QString& fromDate)
{
    db::Transaction tx(dm.ADOConn);
    // With no party set, the codes come from the whole party table. One transaction spans the
    // loop, so the new balances are committed together.
    const QStringList parties = party ? QStringList{*party} : allPartyCodes(dm, side.partyTable, side.partyCode);
    for (const QString& p : parties)
        posting::recalcInvoiceBalances(dm, p, side.kind, fromDate);
    tx.commit();
}

}  // namespace finance
