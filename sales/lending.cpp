/*
 * Lends goods to customers and settles what follows: an approved lending takes goods out of stock,
 * a give-back brings them in again and books rent as income, and a conversion turns a line's open
 * rest into a sale. The lending line is the shared state: its given-back and sold quantities and
 * its used deposit grow, and later lines point to it by id2. A give-back goes from openGiveBack,
 * which fills the operator's scratch rows, through edits of them to saveGiveBack. All three
 * postings write ledger rows first and move stock from the rows read back.
 */
#include "sales/lending.h"

#include "common/approval_hooks.h"
#include "common/combo_sql.h"
#include "common/doc_numbers.h"
#include "common/documents/movement_kind.h"
#include "common/documents/picker_lists.h"
#include "common/documents/query_filters.h"
#include "common/documents/storage.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "posting/decimals.h"
#include "posting/documents.h"
#include "posting/moving_average.h"
#include "posting/settlement.h"
#include "posting/unpost_steps.h"
#include "sales/texts.h"
#include "posting/stock_rows.h"

namespace sales {

using namespace common::documents;
using posting::detail::PostedRow;

namespace {

// Reads up to the terminating zero, so it takes only null-terminated constants.
QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// Starts from the shared movement kind of kJH and overrides what a lending does differently. The
// min(id) lookup in the select keeps one row per line even when two goods rows carry the same
// code; a plain join on g_sn would list such a line twice.
DocKind makeKind()
{
    const QString select = QStringLiteral(R"(
        select a.*, b.g_name, b.g_jm, b.dw_name, b.gg_name, b.color_name, b.g_jj, b.g_pjjj, b.g_sccs, b.g_kc, b.g_bz
        from jxc_khjhsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn))");
    DocKind k = movementKind(kJH, select);
    k.caption = QStringLiteral("客户借货");
    k.pendingCaption = QStringLiteral("待审核借货单");
    k.numberDay = NumberDay::Today;
    k.noLinesText = text(kLendingNoLines);
    k.staffFlag = QStringLiteral("u_xs");
    k.handlersAreCustomerSalesmen = true;
    k.entryRight = {QStringLiteral("rcgl"), 4};
    k.saveQuestionApprove = text(kLendingSaveApproveQuestion);
    k.saveQuestionPending = text(kLendingSavePendingQuestion);
    k.pendingLogText = QStringLiteral("增加未审核借货单");
    k.deletedLogText = QStringLiteral("删除客户借货单：");
    // Deleting the last line is logged with the same words as deleting the document, so this must
    // follow the assignment it copies.
    k.lastLineDeletedLogText = k.deletedLogText;
    return k;
}

// What a ledger row of the lending family takes from its line and header.
struct LedgerSpec {
    const char* flag;          // gl_flag
    const char* fdmc;          // gl_fdmc: "jh", "hh", or "xs" for the give-back part of a conversion
    const char* quantity;      // the line's column of gl_sl
    const char* sysl;          // and of gl_sysl
    const char* link;          // and of id2
};
// A lending's ledger rows point to the line itself, while the rows of give-backs and conversions
// reach the same lending line through id2.
constexpr LedgerSpec kLendingRows{"jh", "jh", "b.jh_sl", "b.jh_sl", "b.id"};
// For a give-back gl_sysl carries the rent total jh_zzj instead of a quantity. saveGiveBack takes
// both quantity and rent from the rows it gets back, so the two columns must not be swapped.
constexpr LedgerSpec kGiveBackRows{"hh", "hh", "b.jh_hhsl", "b.jh_zzj", "b.id2"};
// The give-back line of a conversion has jh_hhsl at 0 and its quantity in jh_xssl, so the quantity
// is read from there.
constexpr LedgerSpec kConversionRows{"hh", "xs", "b.jh_xssl", "b.jh_xssl", "b.id2"};

// One ledger row per line of the number, in line order, with the names of its goods, handler,
// warehouse and customer; answers the rows as written.
std::vector<PostedRow> writeLedgerRows(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                                       const LedgerSpec& spec, const QString& date, const QString& warehouse,
                                       const QString& customer, const QString& handler)
{
    // Marks the end of the ledger before the insert, so that only rows written by this call are
    // read back, even if the number has older ones. On an empty ledger max(id) is null, and ifnull
    // makes the mark 0.
    const qint64 before = dm.getSqlValue(QStringLiteral("select ifnull(max(id),0) from jxc_goodslist")).toLongLong();
    // Goods and warehouse are inner joins, so a line whose goods or warehouse is gone gets no
    // ledger row and would move no stock; approvalBlocker refuses a lending in that state. Handler
    // and customer are left joins and may leave the names null. The min(id) lookups keep a
    // duplicated code from doubling a row. Column names come from the fixed specs, values are
    // bound in the order of the placeholders.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_fdmc, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,
            gl_dj, gl_pjjj, gl_taxdj, gl_sl, gl_sysl, gl_zje, gl_je, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn,
            ghs_name, gl_checker, gl_chkrq, gl_lr, gl_dqkc, gl_kc, gl_kczje, gl_sqsl, gl_sqje, gl_tax, gl_taxje, gl_lsj,
            gl_note, t_scrq, t_yxq, t_ph, t_mjph, id2)
        select ?, ?, b.gl_djh, ?, b.g_sn, d.g_name, d.g_jm, d.dw_name, d.gg_name, d.color_name,
            ifnull(b.jh_dj,0), ifnull(b.jh_dj,0), ifnull(b.jh_dj,0), ifnull(%1,0), ifnull(%2,0), ifnull(b.jh_zje,0),
            ifnull(b.jh_zje,0), 1, e.u_name, b.a_name, f.ck_sn, f.ck_name, ?, k.kh_name, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            '', b.t_scrq, b.t_yxq, b.t_ph, b.t_mjph, %3
        from jxc_khjhsp b
        join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        join jxc_ckxx f on f.id=(select min(id) from jxc_ckxx where ck_sn=?)
        left join jxc_user e on e.id=(select min(id) from jxc_user where u_sn=?)
        left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=?)
        where b.gl_djh=? order by b.id)")
                   .arg(QLatin1String(spec.quantity), QLatin1String(spec.sysl), QLatin1String(spec.link)),
               {QString::fromLatin1(spec.flag), QString::fromLatin1(spec.fdmc), date, customer, state.curOperatorName,
                dm.clock().todayText(), warehouse, handler, customer, number});
    return posting::detail::readLedgerRows(
        dm,
        QStringLiteral("select %1 from jxc_goodslist where gl_djh=? and id>%2 order by id")
            .arg(posting::detail::ledgerRowColumns())
            .arg(before),
        number);
}

// Moves the goods of the rows into (+1) or out of (-1) the product's and the warehouse's stock,
// the month's totals where they exist, the moving average and the batch.
void postRows(db::TF_DataModule& dm, const common::RunState& state, std::vector<PostedRow> rows, double direction)
{
    for (PostedRow& r : rows) {
        r.quantity *= direction;
        r.amount *= direction;
        posting::postStockRow(dm, state, r);
    }
}

// What stops an approval that the data decides: a line whose goods are gone, a warehouse gone.
QString approvalBlocker(db::TF_DataModule& dm, const QString& number, const QString& warehouse)
{
    const QString missingGoods = dm.getSqlValue(QStringLiteral(R"(
        select b.g_sn from jxc_khjhsp b where b.gl_djh=? and not exists (select 1 from jxc_goods g where g.g_sn=b.g_sn)
        order by b.id limit 1)"),
                                                {number});
    if (!missingGoods.isEmpty())
        return QString::fromUtf16(kGoodsGoneRefusal).arg(missingGoods);
    if (dm.getSqlValue(QStringLiteral("select 1 from jxc_ckxx where ck_sn=? limit 1"), {warehouse}).isEmpty())
        return QString::fromUtf16(kWarehouseGoneRefusal).arg(warehouse);
    return {};
}

// One income row per account of the rents the lines of the number charged.
void bookRentIncome(db::TF_DataModule& dm, const common::RunState& state, const QString& number, const QString& date,
                    const QString& handler)
{
    // The sums are gathered before the inserts, so the read is finished when writing starts. Lines
    // without an account fall together under the empty name. Rents of 10 and 5 on one account and
    // 7 on another give two income rows, 15 and 7.
    std::vector<std::pair<QString, double>> sums;
    {
        db::Statement st(dm.ADOConn, QStringLiteral(R"(
            select ifnull(jh_kmmc,''), total(jh_zzj) from jxc_khjhsp where gl_djh=? and ifnull(jh_zzj,0)<>0
            group by ifnull(jh_kmmc,'') order by min(id))"));
        st.bind({number});
        while (st.step())
            sums.emplace_back(st.value(0).toText(), storedFigure(st.value(1).toDouble()));
    }
    for (const auto& [account, sum] : sums) {
        // Charges of opposite sign can cancel out within an account; a sum of 0 gets no income
        // row.
        if (sum == 0)
            continue;
        dm.execSql(QStringLiteral(R"(
            insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, fy_flag, de_sn, fy_kmmc, fy_chk)
            values (?, ?, '收入', ?, ?, ?, ?, '收入', '2', '100001', ?, '1'))"),
                   {number, date, sum, handler, QStringLiteral("还货单") + number + QStringLiteral("产生的借货收入"),
                    state.curOperatorName, account});
    }
}

// The header is written with status 1 at once: give-backs and conversions have no pending stage.
// The checker is the current operator and the check date is the document's own date. The flag 'hh'
// keeps it apart from lendings, which share the table under 'jh'.
void insertGiveBackHeader(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                          const GiveBackHeader& h, const QString& note)
{
    dm.execSql(QStringLiteral(R"(
        insert into jxc_khjh (gl_djh, kh_sn, ck_sn, jh_rq, u_sn, jh_flag, jh_note, a_name, jh_status, jh_checker, jh_chkrq)
        values (?, ?, ?, ?, ?, 'hh', ?, ?, 1, ?, ?))"),
               {number, h.customer, h.warehouse, h.date, h.handler, note, state.curOperatorName, state.curOperatorName,
                h.date});
}

// The open quantity of an approved lending line, read now; nullopt when there is none.
std::optional<double> openQuantity(db::TF_DataModule& dm, std::int64_t lineId)
{
    // Open is lent less given back less sold: 10 lent, 3 back and 2 sold leave 5. Rounding to 8
    // decimals removes the residue of fractional quantities. A line used up completely answers 0,
    // whereas a line that is missing, of another flag or not under an approved lending answers
    // nothing.
    const QString open = dm.getSqlValue(QStringLiteral(R"(
        select round(ifnull(b.jh_sl,0)-ifnull(b.jh_hhsl,0)-ifnull(b.jh_xssl,0), 8) from jxc_khjhsp b
        where b.id=? and b.jh_flag='借货'
          and exists (select 1 from jxc_khjh h where h.gl_djh=b.gl_djh and h.jh_status=1 and h.jh_flag='jh'))"),
                                        {qint64(lineId)});
    if (open.isEmpty())
        return std::nullopt;
    return open.toDouble();
}

}  // namespace

const DocKind& lendingKind()
{
    // Built on first use and shared afterwards, so callers may keep the reference.
    static const DocKind kind = makeKind();
    return kind;
}

const LendingRules& lendingRules()
{
    static const LendingRules rules;
    return rules;
}

bool lendingLineFinished(double lent, double givenBack, double sold)
{
    // The difference is rounded before the test, so a tiny binary remainder does not keep a line
    // open. Lent 10, given back 6 and sold 4 gives 0, which is finished; sold 3 gives -1, which is
    // not.
    return storedFigure(givenBack + sold - lent) >= 0;
}

// ---- the rules -----------------------------------------------------------------------------------

ColumnValues LendingRules::headerValues(const common::RunState& s, const DocHeader& h) const
{
    ColumnValues v = commonHeaderValues(s, kJH, h);
    // Lendings and give-backs share the header table; pendingQuery, lendingParty and lendingQuery
    // tell them apart by this flag.
    v.emplace_back(QStringLiteral("jh_flag"), QStringLiteral("jh"));
    return v;
}

bool LendingRules::confirmSave(db::TF_DataModule& dm, const common::RunState& state, const DocHeader& h,
                               Questions& ask) const
{
    // Runs on the lines already stored under the number, against the warehouse chosen in the
    // header being saved.
    return posting::batchesPass(dm, state, h.number, h.warehouse, QStringLiteral("JH"), ask);
}

bool LendingRules::askBeforeApproval(db::TF_DataModule& dm, const common::RunState& state, const DocRef& doc,
                                     const ApprovalValues*, Questions& ask) const
{
    // The warehouse is read from the stored pending header, since the document reference is used
    // here only for its number. approveLending repeats the batch check inside its transaction when
    // negative stock is not allowed.
    const QString warehouse =
        dm.getSqlValue(QStringLiteral("select ck_sn from jxc_khjh where gl_djh=? and jh_status=0 order by id limit 1"),
                       {doc.number});
    return posting::batchesPass(dm, state, doc.number, warehouse, QStringLiteral("JH"), ask);
}

QString LendingRules::approve(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc) const
{
    // Only the refusal text is passed on, so a lending that was already approved answers the same
    // empty text as one approved now. Callers that must tell the two apart need approveWith.
    return approveLending(dm, state, doc.number, doc.headerId).refusal;
}

ApprovalOutcome LendingRules::approveWith(db::TF_DataModule& dm, common::RunState& state, const DocRef& doc,
                                          const ApprovalValues&) const
{
    // The check of number and date comes before the transaction is opened; an answer other than ok
    // is itself the text shown as refusal. The approval values are not used for a lending.
    const QString allowed = common::canCheckDj(doc.number, doc.date);
    if (allowed != u"ok")
        return {ApprovalOutcome::Result::Refused, allowed};
    return approveLending(dm, state, doc.number, doc.headerId);
}

Query LendingRules::pendingQuery(const common::RunState& state, const DocKind&, const PendingSearch& search) const
{
    // Placeholders are bound by position, so each filter below has to add its parameters in the
    // same order as it adds its text. Moving one block of SQL means moving its parameters too.
    db::Params params;
    QString sql = QStringLiteral(R"(
        select a.*, a.jh_rq as rq, k.kh_name, c.ck_name, u.u_name
        from jxc_khjh a
        left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=a.kh_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn)
        where a.jh_status=0 and a.jh_flag='jh')");
    sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    sql += QStringLiteral(" and ")
           + db::anyFieldContains({QStringLiteral("ifnull(k.kh_name,'')"), QStringLiteral("ifnull(k.kh_jm,'')"),
                                   QStringLiteral("ifnull(a.kh_sn,'')"), QStringLiteral("ifnull(a.gl_djh,'')"),
                                   QStringLiteral("ifnull(c.ck_name,'')"), QStringLiteral("ifnull(a.ck_sn,'')"),
                                   QStringLiteral("ifnull(a.jh_note,'')")},
                                  common::safeText(search.key.trimmed()), params);
    // The party is an extra condition on top of the key: it looks only at the customer's name,
    // short code and code, while the key also covers number, warehouse and remark.
    if (const QString party = common::safeText(search.party.trimmed()); !party.isEmpty())
        sql += QStringLiteral(" and ")
               + db::anyFieldContains({QStringLiteral("ifnull(k.kh_name,'')"), QStringLiteral("ifnull(k.kh_jm,'')"),
                                       QStringLiteral("ifnull(a.kh_sn,'')")},
                                      party, params);
    sql += QStringLiteral(" order by a.id desc");
    return {sql, params};
}

// ---- the approval --------------------------------------------------------------------------------

ApprovalOutcome approveLending(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                               std::int64_t headerId)
{
    db::Transaction tx(dm.ADOConn);
    // An approved header under the number ends the attempt, even if a pending one with the same
    // number is still there. Nothing has been written at this point.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_khjh where gl_djh=? and jh_status=1 limit 1"), {number})
             .isEmpty())
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    // A headerId of 0 means the oldest pending header with the number; another value must match
    // exactly, which matters when two pending documents share a number.
    db::Statement head(dm.ADOConn, QStringLiteral(R"(
        select id, jh_rq, ck_sn, kh_sn, u_sn from jxc_khjh
        where gl_djh=? and jh_status=0 and (id=? or ?=0) order by id limit 1)"));
    head.bind({number, qint64(headerId), qint64(headerId)});
    if (!head.step())
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    // The values are copied out so that the read can be reset before the updates below.
    const qint64 id = head.value(0).toInteger();
    // Only the first ten characters are kept, which drops a time of day: "2024-03-05 14:20:00"
    // becomes "2024-03-05". This date goes into the ledger as the document's date, while the check
    // date is today's.
    const QString date = head.value(1).toText().left(10);
    const QString warehouse = head.value(2).toText();
    const QString customer = head.value(3).toText();
    const QString handler = head.value(4).toText();
    head.reset();

    if (const QString blocker = approvalBlocker(dm, number, warehouse); !blocker.isEmpty())
        return {ApprovalOutcome::Result::Refused, blocker};
    // Asked before the transaction; another operator may have taken stock out meanwhile.
    if (!state.allowNegativeStock)
        if (const QString shortage = posting::checkBatchStock(dm, state, number, warehouse, QStringLiteral("JH"));
            !shortage.isEmpty())
            return {ApprovalOutcome::Result::Refused, shortage};

    // The status is tested again in the update, and the change count decides: if no row changed,
    // the lending was not pending any more and no stock may be moved for it.
    dm.execSql(QStringLiteral("update jxc_khjh set jh_status=1, jh_checker=?, jh_chkrq=? where id=? and jh_status=0"),
               {state.curOperatorName, dm.clock().todayText(), id});
    if (dm.ADOConn.changes() == 0)
        return {ApprovalOutcome::Result::AlreadyApproved, {}};
    common::fixDuplicateDocNo(dm, kJH, number, id);
    // A lending line is its own source. openGiveBack copies this id2 into the scratch rows, and
    // limits, saving and the ledger link find the lending line through it, so it has to be set
    // before the first give-back.
    dm.execSql(QStringLiteral("update jxc_khjhsp set id2=id where gl_djh=?"), {number});
    // The ledger rows are written with positive quantities; the direction -1 is applied only to
    // the stock posting, as the goods leave the warehouse.
    postRows(dm, state, writeLedgerRows(dm, state, number, kLendingRows, date, warehouse, customer, handler), -1);
    tx.commit();
    return {ApprovalOutcome::Result::Approved, {}};
}

// ---- lines ---------------------------------------------------------------------------------------

namespace {

double lineCost(db::TF_DataModule& dm, const common::RunState& state, const QString& product, const QString& warehouse,
                const QString& date)
{
    // The date is cut to its day before the cost is looked up, so a time of day has no influence.
    return storedFigure(posting::getCostPriceAt(dm, state, product, warehouse, date.left(10)));
}

}  // namespace

void LendingRules::openLine(db::TF_DataModule& dm, const common::RunState& state, LineDraft& d) const
{
    DocumentRules::openLine(dm, state, d);
    // The account is kept by its name.
    common::ComboItems accounts;
    // Code and caption of each choice are both the account's name, because lines and income rows
    // store the name and not a key.
    for (const QString& account :
         common::columnTexts(dm, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("id")))
        accounts.push_back({account, account});
    // A new line starts with the first account in id order, or with none if there are no accounts.
    // An existing line keeps the account it has. This has to happen before the list is moved away
    // below.
    if (d.isNew())
        d.extras[QStringLiteral("account")] = accounts.empty() ? QString() : accounts.front().code;
    d.choices[QStringLiteral("account")] = std::move(accounts);
}

// Offers the batches of the line's product in the document's warehouse, latest entered first;
// batches in other warehouses are not offered.
Query LendingRules::lineBatches(const common::RunState&, const LineDraft& d) const
{
    return {QStringLiteral(R"(
        select a.*, b.g_name from jxc_tkc a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        where a.g_sn=? and a.ck_sn=? order by a.id desc)"),
            {d.goods.code, d.doc.warehouseCode}};
}

common::documents::LineValues LendingRules::lineValues(db::TF_DataModule& dm, const common::RunState& state,
                                                       const LineDraft& d) const
{
    // A lending is valued at cost: the price is looked up for product, warehouse and document
    // date, not taken from the form. With a cost of 12.5 and 4 units the line gets price 12.5 and
    // total 50.
    const double cost = lineCost(dm, state, d.goods.code, d.doc.warehouseCode, d.doc.date);
    // The shared values come first, then price and total are set over them and the lending's own
    // columns are added; setting them earlier would lose them to the shared ones.
    common::documents::LineValues v = DocumentRules::lineValues(dm, state, d);
    v.set(&LineColumns::price, cost)
        .set(&LineColumns::total, storedFigure(cost * d.form.qty))
        .setExtra("lentQty", storedFigure(d.form.qty))
        .setExtra("rent", storedFigure(d.number(QStringLiteral("rent"))))
        .setExtra("deposit", storedFigure(d.number(QStringLiteral("deposit"))))
        .setExtra("account", d.text(QStringLiteral("account")))
        .setExtra("picked", 1);
    return v;
}

// ---- the picker ------------------------------------------------------------------------------------

GoodsQuery LendingPickerVariant::goodsQuery(const common::RunState&, const DocContext& doc,
                                            const PickerFilter& filter) const
{
    // The inner join on the stock table limits the list to products that have a stock row in the
    // document's warehouse; a quantity of 0 still counts. Disabled goods and the code 00000000 are
    // left out.
    return listedGoodsQuery(filter, {.select = QStringLiteral(R"(
        select a.id, a.g_sn, a.g_jm, a.g_name, a.dw_name, a.gg_name, a.color_name, a.g_kc, a.g_sptm, b.kc_sl
        from jxc_goods a join jxc_kcsp b on b.id=(select min(id) from jxc_kcsp where g_sn=a.g_sn and ck_sn=?)
        where ifnull(a.g_jy,0)=0 and a.g_sn<>'00000000')"),
                                   .params = {doc.warehouseCode},
                                   .stockColumn = QStringLiteral("b.kc_sl")});
}

bool LendingPickerVariant::quickAdd(db::TF_DataModule& dm, const common::RunState& state, const PickContext& context,
                                    const PickedGoods& goods, PickerQuestions&) const
{
    // The row goes through the same draft functions as the line dialog, with one unit and without
    // a question. The account is set after the draft is opened, so it replaces any account the
    // draft brought along.
    LineDraft line =
        openDraft(dm, state, lendingRules(), context.doc, {.target = LineTarget::ScratchNew, .goods = goods.code});
    line.form.qty = 1;
    line.extras[QStringLiteral("account")] = QStringLiteral("现金");
    writeDraft(dm, state, lendingRules(), line);
    return true;
}

TransferTarget LendingPickerVariant::transfer(const common::RunState&) const
{
    TransferTarget t = shapedTransfer(kJH);
    // The counters start at 0 because the open quantity is computed by subtracting from the lent
    // one; give-backs and conversions add to them later. A lending has no source document, hence
    // the empty gl_djh2.
    for (const char* zero : {"jh_hhsl", "jh_xssl", "jh_ts", "jh_zzj", "jh_thyj", "jh_yj2"})
        t.columns.push_back({QLatin1String(zero), QStringLiteral("0")});
    t.columns.push_back({QStringLiteral("gl_djh2"), QStringLiteral("''")});
    // This flag marks a line as lent: openQuantity, openGiveBack and conversionSource accept no
    // other.
    t.columns.push_back({QStringLiteral("jh_flag"), QStringLiteral("'借货'")});
    return t;
}

const DocStorage& LendingPickerVariant::scratch() const
{
    return kLendingScratch;
}

const LendingPickerVariant& lendingPickerVariant()
{
    static const LendingPickerVariant variant;
    return variant;
}

// ---- give-back -------------------------------------------------------------------------------------

int lendingDays(const QString& lendingDate, const QDateTime& now)
{
    // Both the first and the last day count: lent on 2024-03-01 and given back on 2024-03-04 makes
    // 4 days, and a return on the same day makes 1. A date that cannot be read is charged as one
    // day.
    const QDate lent = QDate::fromString(lendingDate.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!lent.isValid())
        return 1;
    return int(lent.daysTo(now.date())) + 1;
}

namespace {

std::optional<LendingParty> lendingParty(db::TF_DataModule& dm, const QString& lendingNo)
{
    // Finds only an approved lending; a pending one or a give-back number answers nothing.
    // Customer and warehouse are left joins, so a deleted one leaves its name empty without hiding
    // the lending.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select a.gl_djh, a.jh_rq, a.kh_sn, k.kh_name, a.ck_sn, c.ck_name from jxc_khjh a
        left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=a.kh_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        where a.gl_djh=? and a.jh_status=1 and a.jh_flag='jh' order by a.id limit 1)"));
    st.bind({lendingNo});
    if (!st.step())
        return std::nullopt;
    return LendingParty{st.value(0).toText(), st.value(1).toText().left(10), st.value(2).toText(), st.value(3).toText(),
                        st.value(4).toText(), st.value(5).toText()};
}

}  // namespace

std::optional<LendingParty> openGiveBack(db::TF_DataModule& dm, const common::RunState& state,
                                         const QString& lendingNo, std::int64_t lineId, const QDateTime& now)
{
    const std::optional<LendingParty> party = lendingParty(dm, lendingNo);
    db::Transaction tx(dm.ADOConn);
    // Old scratch rows of this operator go first, and that is committed even when the lending is
    // not found, so the window cannot show rows of an earlier give-back. Other operators' rows
    // stay.
    dm.execSql(QStringLiteral("delete from jxc_khjhsptmp where a_name=?"), {state.curOperatorName});
    if (!party) {
        tx.commit();
        return std::nullopt;
    }
    // This number is only for the scratch rows: saveGiveBack draws a new one for the chosen date.
    const QString number = common::getNextDocNo(dm, QStringLiteral("jxc_khjhsp"), QStringLiteral("gl_djh"),
                                                 QStringLiteral("HH"));
    const int days = lendingDays(party->lendingDate, now);
    // o is the open quantity; the rent of o units for d days, what is left of the deposit after it.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_khjhsptmp (gl_djh, jh_sl, g_sn, a_name, jh_flag, jh_dj, jh_zje, jh_hhsl, jh_xssl, gl_djh2, jh_sl2,
                                   jh_yj, jh_zj, jh_ts, jh_zzj, jh_thyj, jh_kmmc, id2, jh_yj2, t_scrq, t_yxq, t_ph, t_mjph)
        select ?, b.jh_sl, b.g_sn, ?, '还货', b.jh_dj, b.jh_zje, round(b.o, 8), 0, b.gl_djh, b.jh_sl2,
               round(b.yj - b.yj2, 8), b.jh_zj, ?, round(b.jh_zj*?*b.o, 8),
               max(round(b.yj - b.yj2 - b.jh_zj*?*b.o, 8), 0), b.jh_kmmc, b.id2, b.yj2,
               b.t_scrq, b.t_yxq, b.t_ph, b.t_mjph
        from (select l.*, ifnull(l.jh_sl,0)-ifnull(l.jh_hhsl,0)-ifnull(l.jh_xssl,0) as o,
                     ifnull(l.jh_yj,0) as yj, ifnull(l.jh_yj2,0) as yj2
              from jxc_khjhsp l where l.gl_djh=? and l.jh_flag='借货' and (l.id=? or ?=0)) b
        where round(b.o, 8)>0 order by b.id)"),
               {number, state.curOperatorName, days, double(days), double(days), lendingNo, qint64(lineId),
                qint64(lineId)});
    tx.commit();
    return party;
}

Query giveBackRowsQuery(const QString& operatorName)
{
    return {QStringLiteral(R"(
        select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, b.g_sccs, b.g_bz
        from jxc_khjhsptmp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        where a.a_name=? order by a.id)"),
            {operatorName}};
}

GiveBackRow giveBackRow(db::TF_DataModule& dm, std::int64_t scratchId)
{
    GiveBackRow row;
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select ifnull(jh_hhsl,0), ifnull(jh_zj,0), ifnull(jh_ts,0), ifnull(jh_zzj,0), ifnull(jh_yj,0), ifnull(jh_thyj,0),
               ifnull(jh_kmmc,'') from jxc_khjhsptmp where id=?)"));
    st.bind({qint64(scratchId)});
    // The values fill the row by position, so the select list has to follow the order of the
    // struct's members. A scratch row that is gone leaves the row at its defaults.
    if (st.step())
        row = {st.value(0).toDouble(), st.value(1).toDouble(), st.value(2).toDouble(), st.value(3).toDouble(),
               st.value(4).toDouble(), st.value(5).toDouble(), st.value(6).toText()};
    return row;
}

GiveBackLimits giveBackLimits(db::TF_DataModule& dm, std::int64_t scratchId)
{
    GiveBackLimits limits;
    // The limits come from the lending line itself, reached through the scratch row's id2, so they
    // include give-backs and conversions saved since the scratch row was made.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select round(ifnull(l.jh_sl,0)-ifnull(l.jh_hhsl,0)-ifnull(l.jh_xssl,0), 8), ifnull(l.jh_yj,0), ifnull(l.jh_yj2,0)
        from jxc_khjhsptmp t join jxc_khjhsp l on l.id=t.id2 where t.id=?)"));
    st.bind({qint64(scratchId)});
    if (st.step())
        limits = {st.value(0).toDouble(), st.value(1).toDouble(), st.value(2).toDouble()};
    return limits;
}

void quantityChanged(GiveBackRow& row, double quantity)
{
    row.quantity = quantity;
    // Rent is days times quantity times the rate per unit and day, and it is taken from the
    // deposit first. 3 units for 10 days at 0.5 cost 15, so a deposit of 50 returns 35; a rent of
    // 60 would return 0, not -10.
    row.rentTotal = storedFigure(row.days * quantity * row.rent);
    row.returned = std::max(storedFigure(row.deposit - row.rentTotal), 0.0);
}

QString giveBackRowRefusal(const GiveBackRow& row, const GiveBackLimits& limits)
{
    // The first broken rule decides. Comparisons are made on the rounded difference, so a binary
    // remainder does not refuse a quantity equal to the open one. The deposit may not exceed what
    // is left: 100 taken and 20 used allow at most 80.
    if (row.quantity <= 0)
        return QString::fromUtf16(kQtyRefusal);
    if (storedFigure(row.quantity - limits.open) > 0)
        return giveBackAboveOpenText(limits.open);
    if (storedFigure(row.deposit - (limits.depositTaken - limits.depositUsed)) > 0)
        return text(kGiveBackDepositAbove);
    return {};
}

void changeGiveBackRow(db::TF_DataModule& dm, std::int64_t scratchId, const GiveBackRow& row)
{
    // Quantity is written to both jh_sl2 and jh_hhsl, which must stay equal. The amount is
    // recomputed from the price already in the scratch row; saveGiveBack replaces both with the
    // cost of its day.
    dm.execSql(QStringLiteral(R"(
        update jxc_khjhsptmp set jh_sl2=?, jh_hhsl=?, jh_ts=?, jh_zj=?, jh_yj=?, jh_zzj=?, jh_thyj=?, jh_kmmc=?,
                                 jh_zje=round(?*ifnull(jh_dj,0), 8) where id=?)"),
               {storedFigure(row.quantity), storedFigure(row.quantity), storedFigure(row.days), storedFigure(row.rent), storedFigure(row.deposit),
                storedFigure(row.rentTotal), storedFigure(row.returned), row.account, storedFigure(row.quantity), qint64(scratchId)});
}

GiveBackOutcome saveGiveBack(db::TF_DataModule& dm, const common::RunState& state, const GiveBackHeader& h)
{
    const QString me = state.curOperatorName;
    // Check, document, ledger, stock, income and the clearing of the scratch rows belong to one
    // transaction, so the lending line cannot count goods as back without their posting.
    db::Transaction tx(dm.ADOConn);
    // What each row gives back against what its lending line holds open now.
    struct Want {
        std::int64_t link;
        double quantity;
    };
    // The wishes are read completely before they are checked, and a quantity is tested again here
    // because the lending line may have changed since the dialog checked it.
    std::vector<Want> wants;
    {
        db::Statement st(dm.ADOConn, QStringLiteral(
            "select ifnull(id2,0), ifnull(jh_hhsl,0) from jxc_khjhsptmp where a_name=? order by id"));
        st.bind({me});
        while (st.step())
            wants.push_back({st.value(0).toInteger(), st.value(1).toDouble()});
    }
    if (wants.empty())
        return {{}, text(kGiveBackNoRows)};
    for (const Want& w : wants) {
        // A lending line that no longer qualifies counts as having nothing open, so a positive
        // quantity is refused as above 0.
        const double open = openQuantity(dm, w.link).value_or(0);
        if (w.quantity <= 0)
            return {{}, QString::fromUtf16(kQtyRefusal)};
        if (storedFigure(w.quantity - open) > 0)
            return {{}, giveBackAboveOpenText(open)};
    }

    // The number follows the give-back's own date, which may differ from today.
    const QString number = common::getNextDocNoForDate(dm, QStringLiteral("jxc_khjhsp"), QStringLiteral("gl_djh"),
                                                       QStringLiteral("HH"), h.date);
    insertGiveBackHeader(dm, state, number, h, common::safeTextKeepSigns(h.note.trimmed()));
    // Copies the operator's scratch rows into real lines. On these lines jh_yj2 gets the rent
    // charged now, while on the lending line the same column sums up the rent of its give-backs
    // and conversions.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_khjhsp (gl_djh, a_name, jh_xssl, jh_yj2, jh_sl, g_sn, jh_flag, jh_dj, jh_zje, jh_hhsl, gl_djh2,
                                jh_sl2, jh_yj, jh_zj, jh_ts, jh_zzj, jh_thyj, jh_kmmc, id2, t_scrq, t_yxq, t_ph, t_mjph)
        select ?, ?, 0, ifnull(jh_zzj,0), jh_sl, g_sn, jh_flag, jh_dj, jh_zje, jh_hhsl, gl_djh2, jh_sl2, jh_yj, jh_zj,
               jh_ts, jh_zzj, jh_thyj, jh_kmmc, id2, t_scrq, t_yxq, t_ph, t_mjph
        from jxc_khjhsptmp where a_name=? order by id)"),
               {number, me, me});
    // Goods come back at their cost of the give-back day.
    QStringList goods;
    {
        db::Statement st(dm.ADOConn, QStringLiteral("select distinct g_sn from jxc_khjhsp where gl_djh=?"));
        st.bind({number});
        while (st.step())
            goods << st.value(0).toText();
    }
    for (const QString& g : goods) {
        // The cost replaces the lending's price on the new lines before the ledger rows are
        // written, because those copy price and amount from the lines. 4 units at a cost of 11
        // come back as 44, whatever they were lent at.
        const double cost = lineCost(dm, state, g, h.warehouse, h.date);
        dm.execSql(QStringLiteral("update jxc_khjhsp set jh_dj=?, jh_zje=round(ifnull(jh_hhsl,0)*?, 8) "
                                  "where gl_djh=? and g_sn=?"),
                   {cost, cost, number, g});
    }
    const std::vector<PostedRow> rows =
        writeLedgerRows(dm, state, number, kGiveBackRows, h.date, h.warehouse, h.customer, h.handler);
    // The link is the lending line's id, so this raises its given-back quantity and used deposit,
    // and later limits shrink. It adds to what is there: 3 given back before and 2 now makes 5.
    for (const PostedRow& r : rows)
        dm.execSql(QStringLiteral("update jxc_khjhsp set jh_hhsl=round(ifnull(jh_hhsl,0)+?, 8), "
                                  "jh_yj2=round(ifnull(jh_yj2,0)+?, 8) where id=?"),
                   {r.quantity, r.rentTotal, qint64(r.link)});
    postRows(dm, state, rows, 1);
    // Reads the rents from the lines just inserted, so it has to come after them.
    bookRentIncome(dm, state, number, h.date, h.handler);
    common::writeLog(dm, state,
                     QStringLiteral("增加还货单") + number + QStringLiteral("，共") + QString::number(rows.size())
                         + QStringLiteral("种商品"));
    dm.execSql(QStringLiteral("delete from jxc_khjhsptmp where a_name=?"), {me});
    tx.commit();
    return {number, {}};
}

// ---- conversion into a sale --------------------------------------------------------------------------

std::optional<ConversionSource> conversionSource(db::TF_DataModule& dm, std::int64_t lineId)
{
    // Accepts only lent lines; whether their lending is approved is decided by lendingParty
    // further down. Missing goods leave names and prices empty or 0 but do not hide the line.
    db::Statement st(dm.ADOConn, QStringLiteral(R"(
        select b.gl_djh, b.g_sn, g.g_name, ifnull(b.jh_sl,0), ifnull(b.jh_hhsl,0), ifnull(b.jh_xssl,0), ifnull(b.jh_dj,0),
               ifnull(b.jh_zj,0), round(ifnull(b.jh_yj,0)-ifnull(b.jh_yj2,0), 8), ifnull(g.g_sj,0), ifnull(g.g_lsj,0),
               b.t_ph, b.t_yxq, b.t_scrq, b.t_mjph
        from jxc_khjhsp b left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        where b.id=? and b.jh_flag='借货')"));
    st.bind({qint64(lineId)});
    if (!st.step())
        return std::nullopt;
    ConversionSource s;
    s.lineId = lineId;
    const QString lendingNo = st.value(0).toText();
    s.product = st.value(1).toText();
    s.goodsName = st.value(2).toText();
    s.lent = st.value(3).toDouble();
    s.givenBack = st.value(4).toDouble();
    s.sold = st.value(5).toDouble();
    s.cost = st.value(6).toDouble();
    s.rent = st.value(7).toDouble();
    s.depositLeft = st.value(8).toDouble();
    s.salePrice = st.value(9).toDouble();
    s.retailPrice = st.value(10).toDouble();
    // The select gives the batch as number, expiry, production date and t_mjph, and the braces
    // take it in that order; keep both in step.
    s.batch = {st.value(11).toText(), st.value(12).toText(), st.value(13).toText(), st.value(14).toText()};
    // The read is closed before lendingParty runs its own.
    st.reset();
    const std::optional<LendingParty> party = lendingParty(dm, lendingNo);
    if (!party)
        return std::nullopt;
    s.party = *party;
    return s;
}

ConversionOutcome convertToSale(db::TF_DataModule& dm, const common::RunState& state, const Conversion& c)
{
    db::Transaction tx(dm.ADOConn);
    // The line is read again inside the transaction, so the quantity sold is what is open now, not
    // what the dialog showed. If nothing is left, the conversion is refused before anything is
    // written.
    const std::optional<ConversionSource> src = conversionSource(dm, c.lineId);
    if (!src || storedFigure(src->open()) <= 0)
        return {{}, {}, text(kConversionFinished)};
    // A conversion takes the whole open rest: 10 lent with 3 given back sells 7. There is no
    // partial conversion here.
    const double q = storedFigure(src->open());
    const LendingParty& p = src->party;
    const QString me = state.curOperatorName;

    // The give-back part carries today's number, the sale one of its own date.
    const QString giveBackNo = common::getNextDocNo(dm, QStringLiteral("jxc_khjhsp"), QStringLiteral("gl_djh"),
                                                    QStringLiteral("HH"));
    const QString saleNo = common::getNextDocNoForDate(dm, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"),
                                                       QStringLiteral("XS"), c.date);
    const GiveBackHeader h{c.date, p.warehouse, p.customer, c.handler, c.note};
    // The stored note is the operator's text followed by a fixed remark that marks the give-back
    // as part of a conversion.
    insertGiveBackHeader(dm, state, giveBackNo, h,
                         common::safeTextKeepSigns(c.note.trimmed()) + QStringLiteral("还货：借货转销售"));
    const double rent = storedFigure(c.rentCharged);
    // g_xlh keeps the sale's number: the give-back part cannot be cancelled while the sale stands.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_khjhsp (gl_djh, g_sn, jh_dj, jh_zje, jh_sl, jh_hhsl, jh_sl2, jh_xssl, gl_djh2, jh_flag, a_name,
                                jh_kmmc, id2, jh_yj, jh_yj2, jh_ts, jh_zj, jh_zzj, jh_thyj, t_ph, t_yxq, t_scrq, t_mjph, g_xlh)
        values (?, ?, ?, ?, ?, 0, ?, ?, ?, '销售', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?))"),
               {giveBackNo, src->product, storedFigure(src->cost), storedFigure(q * src->cost), storedFigure(src->lent), q, q, p.lendingNo,
                me, c.account, qint64(c.lineId), storedFigure(src->depositLeft), rent, c.days, storedFigure(src->rent), rent,
                src->batch.ph, src->batch.yxq, src->batch.scrq, src->batch.mjph, saleNo});
    bookRentIncome(dm, state, giveBackNo, c.date, c.handler);
    // The lending line gets the quantity as sold and the rent as used deposit, so its open
    // quantity drops to 0 and a second conversion is refused.
    dm.execSql(QStringLiteral("update jxc_khjhsp set jh_xssl=round(ifnull(jh_xssl,0)+?, 8), "
                              "jh_yj2=round(ifnull(jh_yj2,0)+?, 8) where id=?"),
               {q, rent, qint64(c.lineId)});
    // The goods first come back into stock on paper, because the sale posted below needs them
    // there to take out.
    postRows(dm, state, writeLedgerRows(dm, state, giveBackNo, kConversionRows, c.date, p.warehouse, p.customer, c.handler),
             1);
    common::writeLog(dm, state, QStringLiteral("增加还货单") + giveBackNo + QStringLiteral("，共1种商品"));

    // The sale, written as approved and posted as the sales window's approval posts one.
    const double price = storedFigure(c.price);
    // The tiny addition lifts products that binary storage holds just under a half. One unit at
    // 1.005 is held as 1.00499999..., which plain rounding to two decimals could make 1.00; with
    // the addition it gives 1.01.
    const double due = db::roundTo(q * price + 0.000000001, posting::detail::amountDecimals(state));
    const double paid = storedFigure(c.paid);
    const QString unit = dm.getSqlValue(QStringLiteral("select dw_name from jxc_goods where g_sn=? order by id limit 1"),
                                        {src->product});
    const QString barcode = dm.getSqlValue(
        QStringLiteral("select g_sptm from jxc_goods where g_sn=? order by id limit 1"), {src->product});
    // ls_cksl is written equal to ls_sl: the customer already has the goods, so the line does not
    // count as open for a goods issue. The tax columns are 0, so both price columns hold the same
    // price.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_lsxssp (gl_djh, g_sn, a_name, ls_dzl, ls_dj, ls_taxdj, ls_sl, ls_zsl, ls_cksl, ls_zje, ls_zhje, ls_je,
                                t_zp, ls_tax, ls_taxje, ls_lsj, dw_name, g_sptm, ls_cbj, ls_zcb, g_zhxs,
                                t_ph, t_yxq, t_scrq, t_mjph)
        values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?))"),
               {saleNo, src->product, me, price, price, q, q, q, due, due, due, storedFigure(c.retailPrice), unit, barcode,
                storedFigure(src->cost), storedFigure(q * src->cost), src->batch.ph, src->batch.yxq, src->batch.scrq, src->batch.mjph});
    // With settle mode 1 the payable sum is the full amount due; otherwise it is what was paid.
    // For 100 due and 95 paid, mode 1 stores 100 payable and 95 paid, mode 0 stores 95 for both.
    // gl_djh2 keeps the lending's number.
    dm.execSql(QStringLiteral(R"(
        insert into jxc_lsxsd (gl_djh, a_name, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_note, gl_djh2, ls_yhje,
                               ls_th, ls_qk, ls_fpno, ls_fpje, ls_yf, ls_bzf, ls_hkje, ls_status, ls_checker, ls_chkrq,
                               ls_jsfs, ls_kmmc)
        values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, '', 0, 0, 0, 0, 1, ?, ?, ?, ?))"),
               {saleNo, me, p.customer, p.warehouse, c.handler, c.date, c.settleMode == 1 ? due : paid, paid,
                c.note.trimmed() + QStringLiteral("销售：借货转销售"), p.lendingNo, me, c.date, c.settleMode, c.account});
    // In mode 0 the gap between due and paid, 5 in that example, is settled as a difference. This
    // comes before postSale, so that what it changes on the sale is there when the sale is posted.
    if (c.settleMode == 0 && storedFigure(due - paid) != 0)
        posting::settleSalesDifference(dm, state, saleNo, paid, due);
    posting::postSale(dm, state, saleNo);
    tx.commit();
    return {giveBackNo, saleNo, {}};
}

// ---- the query page ----------------------------------------------------------------------------------

Query lendingQuery(const common::RunState& state, const LendingSearch& f)
{
    // These three values belong to the where clause, whose placeholders come first since neither
    // select nor joins contain one. Dates compare as text, so the end of day is added: "2024-03-31
    // 15:00:00" sorts after a bare "2024-03-31" and would be missed. Give-back mode includes
    // conversions, as their headers also carry 'hh'.
    db::Params params{f.mode == LendingMode::Lending ? QStringLiteral("jh") : QStringLiteral("hh"), f.from,
                      f.to + QStringLiteral(" 23:59:59")};
    const QString joins = QStringLiteral(R"(
        left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=a.kh_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=a.u_sn))");
    QString sql;
    // In both views the alias a stands for the header, so the conditions and joins below serve
    // either one. The detail view starts from the lines and adds only approved headers.
    if (f.view == LendingView::Documents) {
        sql = QStringLiteral("select a.*, k.kh_name, c.ck_name, u.u_name from jxc_khjh a") + joins;
    } else {
        sql = QStringLiteral(R"(
            select b.*, a.jh_rq, a.jh_note, a.jh_checker, a.jh_chkrq, a.kh_sn, a.ck_sn, a.u_sn, k.kh_name, c.ck_name,
                   u.u_name, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.g_sj, g.g_lsj
            from jxc_khjhsp b join jxc_khjh a on a.gl_djh=b.gl_djh and a.jh_status=1
            left join jxc_goods g on g.id=(select min(id) from jxc_goods where g_sn=b.g_sn))")
              + joins;
    }
    sql += QStringLiteral(" where a.jh_status=1 and a.jh_flag=? and a.jh_rq>=? and a.jh_rq<=?");
    sql += common::operatorWarehouseFilter(state, QStringLiteral("a.ck_sn"), params);
    sql += chosenValue(QStringLiteral("a.kh_sn"), f.customer, params);
    const QString key = common::safeText(f.key.trimmed());
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and ");
        // The key searches number and remark among documents, but goods code, name and short code
        // among lines; a document number typed into the detail view finds nothing by itself.
        sql += f.view == LendingView::Documents
                   ? db::anyFieldContains({QStringLiteral("ifnull(a.gl_djh,'')"), QStringLiteral("ifnull(a.jh_note,'')")},
                                          key, params)
                   : db::anyFieldContains({QStringLiteral("ifnull(b.g_sn,'')"), QStringLiteral("ifnull(g.g_name,'')"),
                                           QStringLiteral("ifnull(g.g_jm,'')")},
                                          key, params);
    }
    sql += f.view == LendingView::Documents ? QStringLiteral(" order by a.gl_djh desc")
                                            : QStringLiteral(" order by a.gl_djh desc, b.id");
    return {sql, params};
}

Query lendingDocumentLinesQuery(const QString& number)
{
    // The handler's name is reached through the header with the lowest id for the number, so a
    // repeated header does not repeat the lines. No status or flag is asked for, so the query
    // serves lendings and give-backs alike.
    return {QStringLiteral(R"(
        select a.*, b.g_name, b.gg_name, b.dw_name, b.color_name, u.u_name
        from jxc_khjhsp a left join jxc_goods b on b.id=(select min(id) from jxc_goods where g_sn=a.g_sn)
        left join jxc_khjh h on h.id=(select min(id) from jxc_khjh where gl_djh=a.gl_djh)
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
        where a.gl_djh=? order by a.id)"),
            {number}};
}

}  // namespace sales
