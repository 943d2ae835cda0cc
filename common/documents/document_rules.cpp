/*
 * Supplies the default behaviour of a document kind and the variant shared by returns. A line
 * starts as a draft, is filled by openLine, checked by checkLine and turned into column values by
 * lineValues before it is written. Pending documents are listed, deleted and totalled through SQL
 * built from the column names in DocStorage, where an empty name means the kind lacks that column.
 * Approval passes through canCheckDj when the dialog's values are involved. Overrides in a kind
 * take effect inside these defaults, because they call the other rules as virtual methods.
 */
#include "common/documents/document_rules.h"

#include "common/approval_hooks.h"
#include "common/combo_sql.h"
#include "common/contracts.h"
#include "common/lookups.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "common/documents/line_repository.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "db/search.h"

namespace common::documents {

// Both modes must be 0 for the paid amount to count. With due 105 and paid 100 that gives 100; if
// either mode differs, the result is 105.
double settledDue(const RunState& state, const TradeHeader& trade)
{
    return trade.settleMode == 0 && state.settleDiffMode == 0 ? trade.paid : trade.due;
}

// The values are built in a fixed order, and columns whose name is empty are left out so that the
// statement names no column the table lacks. Callers append their own columns to the result.
ColumnValues commonHeaderValues(const RunState& state, const DocStorage& s, const DocHeader& h, HeaderStyle style)
{
    QString note = h.note.trimmed();
    if (style.note == HeaderNote::AsName)
        note = leftChars(safeTextKeepSigns(note), 200);
    else if (style.note == HeaderNote::Cleaned)
        note = safeText(note);
    ColumnValues v{
        {name(s.date), style.timeOfDay ? h.date : h.date.left(10)},
        {name(s.warehouse), h.warehouse},
    };
    if (*s.inWarehouse != 0)
        v.emplace_back(name(s.inWarehouse), h.inWarehouse);
    if (*s.party != 0)
        v.emplace_back(name(s.party), h.party);
    if (*s.due != 0) {
        const double sign = style.negated ? -1 : 1;
        // A negated header takes the due amount directly and skips settledDue: due 120 and paid
        // 100 become -120 and -100. Without negation the due amount may be replaced by the paid
        // one.
        v.emplace_back(name(s.due), storedFigure(sign * (style.negated ? h.trade.due : settledDue(state, h.trade))));
        v.emplace_back(name(s.paid), storedFigure(sign * h.trade.paid));
    }
    v.emplace_back(QStringLiteral("u_sn"), h.trade.handler);
    v.emplace_back(headerColumn(s, "note"), note);
    v.emplace_back(QStringLiteral("a_name"), h.operatorName);
    // Status 0 is what the pending list and the pending deletes select on, so a saved header has
    // to start with it.
    v.emplace_back(name(s.status), 0);
    v.emplace_back(name(s.checker), QString());
    v.emplace_back(name(s.checkDate), QString());
    return v;
}

// Returns the number unchanged with a line id of 0 and no refusal, so the caller sees that nothing
// was added and has no message to show.
ScanOutcome DocumentRules::scan(db::TF_DataModule&, const RunState&, const ScanRequest& request, Questions&) const
{
    ScanOutcome out;
    out.number = request.number;
    return out;
}

void DocumentRules::removeLine(db::TF_DataModule& dm, const DocKind& kind, const QString&, std::int64_t lineId) const
{
    LineRepository(dm, kind.stored()).remove(lineId);
}

// Asks movedQtyFollowsQty virtually, so a kind that overrides only that method also changes how
// its edited cells behave.
CellEditRules DocumentRules::cellRules(const RunState& state) const
{
    CellEditRules r;
    r.decimals = lineDecimals(state);
    r.movedFollowsQty = movedQtyFollowsQty(state);
    return r;
}

void DocumentRules::openLine(db::TF_DataModule& dm, const RunState& state, LineDraft& d) const
{
    openGoodsLine(dm, state, d);
}

// Lists batches of these goods in the document's warehouse that still have stock, newest row
// first. The subquery joins one goods card at most, so a goods code stored twice does not list a
// batch twice. Parameters follow the placeholders: goods code, then warehouse.
Query DocumentRules::lineBatches(const RunState&, const LineDraft& d) const
{
    return {QStringLiteral(R"(
        select t.*, g.g_name from jxc_tkc t
        left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=t.g_sn)
        where t.g_sn=? and t.ck_sn=? and t.t_sl>0 order by t.id desc)"),
            {d.goods.code, d.doc.warehouseCode}};
}

void DocumentRules::takeBatch(db::TF_DataModule&, const RunState&, LineDraft& d, db::Dataset& r) const
{
    d.batch = {r.fieldByName(u"t_ph").asString(), r.fieldByName(u"t_yxq").asString(), r.fieldByName(u"t_scrq").asString(),
               r.fieldByName(u"t_mjph").asString()};
    d.batchStock = r.fieldByName(u"t_sl").asFloat();
    d.stock = r.fieldByName(u"t_sl").asString();
    // The quantity goes through the form's own change step and is not assigned directly, and it
    // comes after the batch and its stock are set.
    d.form.qtyChanged(1);
}

// The form decides whether the line is acceptable; its refusal is shown as a notice and the dialog
// stays open. This default asks no yes-or-no question.
LineCheck DocumentRules::checkLine(db::TF_DataModule&, const RunState&, const LineDraft& d, Questions& ask) const
{
    if (const std::optional<QString> refusal = d.form.refusal()) {
        ask.notice(*refusal);
        return LineCheck::Stay;
    }
    return LineCheck::Write;
}

LineValues DocumentRules::lineValues(db::TF_DataModule& dm, const RunState& state, const LineDraft& d) const
{
    LineValues v = draftValues(dm, state, d);
    v.set(&LineColumns::qty, storedFigure(d.form.qty));
    // The quantity is stored twice, in the chosen unit and in the base unit: 3 of a unit with
    // factor 12 gives qty 3 and baseQty 36.
    v.set(&LineColumns::baseQty, storedFigure(d.form.qty * d.unitFactor(dm, state)));
    return v;
}

// The default ignores the approver's values and approves the document as saved. A kind whose
// dialog changes the paid amount, note or account must override this.
ApprovalOutcome DocumentRules::approveWith(db::TF_DataModule& dm, RunState& state, const DocRef& doc,
                                           const ApprovalValues&) const
{
    ApprovalOutcome out;
    const QString allowed = canCheckDj(doc.number, doc.date);
    if (allowed != u"ok")
        return {ApprovalOutcome::Result::Refused, allowed};
    out.refusal = approve(dm, state, doc);
    // An empty text from approve means success; any other text becomes the refusal shown to the
    // operator.
    out.result = out.refusal.isEmpty() ? ApprovalOutcome::Result::Approved : ApprovalOutcome::Result::Refused;
    return out;
}

QString DocumentRules::discountColumn(const DocKind& kind) const
{
    return headerColumn(kind.stored(), "yhje");
}

// Builds the SQL in pieces and collects its parameters alongside. Placeholders are positional, so
// each condition has to add its parameters in the same order as its text: the operator's code,
// then the party search, then the key search.
Query DocumentRules::pendingQuery(const RunState& state, const DocKind& kind, const PendingSearch& search) const
{
    const DocStorage& s = kind.stored();
    const PartyTable p = partyTable(s.partyKind);
    const bool party = *p.table != 0;
    const QString discount = discountColumn(kind);
    // A kind without money owes nothing.
    const QString owed = *s.due == 0 ? QStringLiteral("0")
                                     : QStringLiteral("ifnull(a.%1,0)-ifnull(a.%2,0)%3")
                                           .arg(name(s.due), name(s.paid),
                                                discount.isEmpty() ? QString() : QStringLiteral("-ifnull(a.%1,0)").arg(discount));
    QString sql = QStringLiteral("select a.*, %1c.ck_name, d.u_name, %2 as wfje from %3 a ")
                      .arg(party ? QStringLiteral("b.%1, ").arg(name(p.name)) : QString(), owed, name(s.headerTable));
    // Joining on the smallest id keeps one row per header even when a party code occurs more than
    // once. A header without a matching party still appears, because it is a left join.
    if (party)
        sql += QStringLiteral("left join %1 b on b.id=(select min(id) from %1 where %2=a.%3) ")
                   .arg(name(p.table), name(p.code), name(s.party));
    sql += QStringLiteral(R"(
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        left join jxc_user d on d.id=(select min(id) from jxc_user where u_sn=a.u_sn)
        where a.%1=0)")
               .arg(name(s.status));
    if (const QString filter = pendingFilter(); !filter.isEmpty())
        sql += QStringLiteral(" and ") + filter;
    db::Params params;
    // With warehouse binding on, anyone outside the admin role sees only documents of warehouses
    // that list him as an operator.
    if (state.operatorWarehouseBinding && state.curRoleCode != QStringView(kAdminRole)) {
        sql += QStringLiteral(" and a.ck_sn in (select ck_sn from jxc_ckxx where ") + warehouseHasOperatorSql() + u')';
        params.emplace_back(state.curOperatorCode);
    }
    // Nulls read as empty text, so a header whose party or warehouse row was not found is compared
    // as '' and not as null.
    const auto text = [](const char* table, const QString& column) {
        return QStringLiteral("ifnull(%1.%2,'')").arg(QLatin1StringView(table), column);
    };
    // Kinds without a party table have no `b` in the query, so the party search is skipped for
    // them.
    if (party)
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({text("b", name(p.name)), text("b", name(p.shortCode)), text("a", name(s.party))},
                                      search.party, params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({text("a", name(s.number)), text("c", QStringLiteral("ck_name")),
                                   text("a", QStringLiteral("ck_sn")), text("a", headerColumn(s, "note"))},
                                  search.key, params);
    const QString desc = search.descending ? QStringLiteral(" desc") : QString();
    // The id settles the order of headers that share date and number, and all three keys run in
    // the same direction.
    sql += QStringLiteral(" order by a.%1%3, a.%2%3, a.id%3").arg(name(s.date), name(s.number), desc);
    return {sql, params};
}

namespace {

// Only the pending headers go: an approved copy of the number keeps its own lines.
bool deletePendingHeaders(db::TF_DataModule& dm, const DocStorage& s, const QString& number)
{
    dm.execSql(QStringLiteral("delete from %1 where %2=? and %3=0").arg(name(s.headerTable), name(s.number), name(s.status)),
               {number});
    // The count of changed rows tells the caller whether a pending header was really there,
    // without a separate query beforehand.
    return dm.ADOConn.changes() > 0;
}

// Works for the header and the line table alike, as both use the same number column. It selects
// the constant 1, so an empty result can only mean that no row matched.
bool numberHasRows(db::TF_DataModule& dm, const char* table, const DocStorage& s, const QString& number)
{
    return !dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(name(table), name(s.number)), {number})
                .isEmpty();
}

}  // namespace

// The header delete doubles as the check that the document is still pending. Lines, log entry and
// contract are touched only after it succeeded, and all of them are committed together.
bool DocumentRules::deletePending(db::TF_DataModule& dm, const RunState& state, const DocKind& kind,
                                  const QString& number) const
{
    const DocStorage& s = kind.stored();
    db::Transaction tx(dm.ADOConn);
    QString contract;
    // The contract is read first because its code stands in the header that is about to be
    // deleted.
    if (*s.contract)
        contract = dm.getSqlValue(QStringLiteral("select %4 from %1 where %2=? and %3=0 order by id limit 1")
                                      .arg(name(s.headerTable), name(s.number), name(s.status), name(s.contract)),
                                  {number});
    if (!deletePendingHeaders(dm, s, number))
        return false;
    // Lines carry only the number, not which header they belong to. If an approved header with
    // this number remains, the lines are kept for it.
    if (!numberHasRows(dm, s.headerTable, s, number))
        dm.execSql(QStringLiteral("delete from %1 where %2=?").arg(name(s.lineTable), name(s.number)), {number});
    if (!kind.deletedLogText.isEmpty())
        writeLog(dm, state, kind.deletedLogText + number);
    if (!contract.isEmpty())
        deleteContract(dm, contract);
    tx.commit();
    return true;
}

// Removes the line, then decides by what is left: without lines the pending header goes too,
// otherwise the totals are computed again. Line, header, log and totals share one transaction, so
// a header is not committed with totals of lines that are gone.
bool DocumentRules::deletePendingLine(db::TF_DataModule& dm, const RunState& state, const DocKind& kind,
                                      std::int64_t lineId) const
{
    const DocStorage& s = kind.stored();
    db::Transaction tx(dm.ADOConn);
    LineRepository lines(dm, s);
    // The number has to be read before the line is removed, since the line id is the only link to
    // the document.
    const QString number = lines.text(lineId, name(s.number));
    lines.remove(lineId);
    const bool documentGone = !numberHasRows(dm, s.lineTable, s, number);
    if (documentGone) {
        deletePendingHeaders(dm, s, number);
        if (!kind.lastLineDeletedLogText.isEmpty())
            writeLog(dm, state, kind.lastLineDeletedLogText + number);
    } else {
        recomputePendingTotals(dm, state, kind, number);
    }
    tx.commit();
    return documentGone;
}

// Recalculates from the stored lines, not from a difference, so it must run after the line change.
// Callers here keep it inside their transaction.
void DocumentRules::recomputePendingTotals(db::TF_DataModule& dm, const RunState& state, const DocKind& kind,
                                           const QString& number) const
{
    const DocStorage& s = kind.stored();
    if (*s.due == 0)
        return;
    // The pseudo product's line balances a settlement: out of the due amount, in the paid one.
    const LineRepository lines(dm, s);
    // With goods worth 100 and a pseudo line of -5, due is 100 and paid is 95.
    double due = lines.dueTotal(number);
    double paid = lines.allTotal(number);
    if (state.roundTotals) {
        due = db::roundTo(due, state.totalDecimals);
        paid = db::roundTo(paid, state.totalDecimals);
    }
    const auto stored = [](double v) { return db::Value(storedFigure(v)); };
    // With the rest booked to the party's account and paid amounts that do not follow the due
    // amount, the paid amount stays as it is.
    const bool keepsPaid =
        !paidFollowsDue(state)
        && dm.getSqlValue(QStringLiteral("select %1 from %2 where %3=? order by id limit 1")
                              .arg(headerColumn(s, "jsfs"), name(s.headerTable), name(s.number)),
                          {number})
               == u"1";
    if (keepsPaid)
        dm.execSql(QStringLiteral("update %1 set %2=? where %3=?").arg(name(s.headerTable), name(s.due), name(s.number)),
                   {stored(due), number});
    else
        dm.execSql(QStringLiteral("update %1 set %2=?, %3=? where %4=?")
                       .arg(name(s.headerTable), name(s.due), name(s.paid), name(s.number)),
                   {stored(due), stored(paid), number});
}

// Checks run from cheap to final: a number without lines gives NoLines, a refusal by canCheckDj
// stops before anything is written, and only then does the posting run with the header update
// handed to it.
ApprovalOutcome approveReturnWith(db::TF_DataModule& dm, const common::RunState& state, const DocStorage& storage,
                                  const DocRef& doc, const ApprovalValues& values, const ReturnApproval& approve)
{
    if (!numberHasRows(dm, storage.lineTable, storage, doc.number))
        return {};
    const QString allowed = common::canCheckDj(doc.number, doc.date);
    if (allowed != u"ok")
        return {ApprovalOutcome::Result::Refused, allowed};
    const double paid = state.roundTotals ? db::roundTo(values.paid, state.totalDecimals) : values.paid;
    const QString note = common::leftChars(common::safeTextKeepSigns(values.note.trimmed()), 200);
    const QString prefix = QString::fromLatin1(storage.columnPrefix);
    // The update matches only headers whose status is already 1. The posting therefore has to set
    // that status before it runs this step; on a header still at 0 no row would change.
    const QString update = QStringLiteral("update %1 set %2=?,%3=?,%4=? where %5=? and %6=1")
                               .arg(name(storage.headerTable), name(storage.paid), prefix + QStringLiteral("note"), prefix + QStringLiteral("kmmc"),
                                    name(storage.number), name(storage.status));
    bool approved = false;
    try {
        approved = approve([&](const QString& n) {
            // The approver types a positive amount and the return stores it negated: 50 becomes
            // -50. The number comes from the posting, not from `doc`.
            dm.execSql(update, {db::Value(storedFigure(-paid)), note, values.account, n});
        });
    } catch (const db::DbError& e) {
        return {ApprovalOutcome::Result::Refused, e.message()};
    }
    // False from the posting means another operator was first, which is reported apart from a
    // refusal.
    return {approved ? ApprovalOutcome::Result::Approved : ApprovalOutcome::Result::AlreadyApproved, {}};
}

// Adds the return's columns to the common ones. The invoice amount is negated like due and paid,
// so 80 is stored as -80, and `jsfs` is fixed at 1 whatever settle mode the header holds.
ColumnValues ReturnRules::headerValues(const RunState& state, const DocHeader& d) const
{
    const TradeHeader& h = d.trade;
    ColumnValues v = commonHeaderValues(state, storage_, d, {.note = HeaderNote::Trimmed, .negated = true});
    v.insert(v.end(), {
        {headerColumn(storage_, "fpno"), h.invoiceNo.trimmed()},
        {headerColumn(storage_, "fpje"), storedFigure(-h.invoiceAmount)},
        {headerColumn(storage_, "jsfs"), 1},
        {headerColumn(storage_, "hkje"), 0},
        {headerColumn(storage_, "kmmc"), h.accountName},
        {headerColumn(storage_, "qk"), 0},
    });
    return v;
}

QString ReturnRules::approve(db::TF_DataModule& dm, RunState& state, const DocRef& doc) const
{
    if (!numberHasRows(dm, storage_.lineTable, storage_, doc.number))
        return {};
    try {
        // The empty function says there is no header change to make. An implementation of post
        // must test it before calling, because calling an empty std::function throws.
        post(dm, state, doc, {});
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

ApprovalOutcome ReturnRules::approveWith(db::TF_DataModule& dm, RunState& state, const DocRef& doc,
                                         const ApprovalValues& values) const
{
    // Only wraps post for approveReturnWith. The lambda captures by reference, which holds because
    // it is called before this method returns.
    return approveReturnWith(dm, state, storage_, doc, values, [&](const std::function<void(const QString&)>& before) {
        return post(dm, state, doc, before);
    });
}

// Unlike the base method it uses one sum for both amounts and does not query the settle mode.
// Lines of 80 and -5 sum to 75 and are stored as -75.
void ReturnRules::recomputePendingTotals(db::TF_DataModule& dm, const RunState& s, const DocKind&,
                                         const QString& number) const
{
    const DocStorage& k = storage_;
    // SQLite's total() gives 0 where sum() would give null, so a number without lines yields 0.
    double total = -dm.getSqlValue(QStringLiteral("select total(%1) from %2 where %3=?")
                                       .arg(name(k.line.total), name(k.lineTable), name(k.number)),
                                   {number})
                        .toDouble();
    if (s.roundTotals)
        total = db::roundTo(total, s.totalDecimals);
    // Rounding to 8 places removes the noise of floating-point sums; the coarser rounding above
    // applies only when roundTotals is on.
    const db::Value stored(db::roundTo(total, 8));
    if (paidFollowsDue(s))
        dm.execSql(QStringLiteral("update %1 set %2=?,%3=? where %4=?")
                       .arg(name(k.headerTable), name(k.due), name(k.paid), name(k.number)),
                   {stored, stored, number});
    else
        dm.execSql(QStringLiteral("update %1 set %2=? where %3=?").arg(name(k.headerTable), name(k.due), name(k.number)),
                   {stored, number});
}

// `doc.kind` is dereferenced at once, so the context must name a kind; its default is null. The
// draft is first built from the request and the kind's price scope, then filled by the kind's
// openLine.
LineDraft openDraft(db::TF_DataModule& dm, const RunState& state, const DocumentRules& rules, const DocContext& doc,
                    LineRequest request)
{
    LineDraft d(std::move(request), doc, doc.kind->stored(), lineFormOptions(state, doc.kind->priceScope));
    rules.openLine(dm, state, d);
    return d;
}

// Does not call checkLine, so a caller that needs the refusals must run it first. The draft's
// target decides where the values go.
LineWritten writeDraft(db::TF_DataModule& dm, const RunState& state, const DocumentRules& rules, const LineDraft& d)
{
    return writeLine(dm, *d.kind, d.request.target, d.doc, d.lineId(), rules.lineValues(dm, state, d));
}

}  // namespace common::documents
