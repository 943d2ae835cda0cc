// Cancelling the approval of the stock documents (transfer, stock count, split, bundle, loss,
// overflow) and of the lending documents (goods lent, goods given back). Their approvals post
// from their own windows; the document's own ledger rows tell what to take back.

#include "common/approval_hooks.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/batch_stock.h"
#include "posting/texts.h"
#include "posting/uncheck.h"
#include "posting/unpost_steps.h"

namespace posting {

namespace {

using namespace detail;

// Takes an approved stock or lending document back out by walking the ledger rows booked under its
// number. One shared routine does the work for eight kinds; a constant per kind gives it the
// tables, the right, the sign of the movement and the extra steps, and the public functions only
// pick the constant. The checks and questions run first and write nothing. Then, in one
// transaction, the header is claimed, the rows are read, stock, month and batch figures are moved
// back, the ledger rows are deleted and re-run, and averages are refreshed from the result.
enum class Special { None, Transfer, StockCount, Lending, GiveBack };

// Which rows' products get their average cost over all warehouses back after the re-run.
enum class AverageRule { None, IncomingRows, EveryRow };

// The constants below fill this struct by position, and several neighbouring fields share a type,
// so two swapped column names or a field added in the middle can still compile. The table and
// column names are pasted into the SQL text and must stay fixed literals; the document number is
// bound instead.
struct StockKind {
    const char16_t* right;     // group column of the cancel right
    int position;
    const char* header;
    const char* status;
    const char* checkDate;
    const char* checker;
    const char16_t* logText;
    const char16_t* noRight;
    double direction;          // -1: the posting added the row's quantity, +1: it took it away
    bool movesProduct;         // g_kc: a transfer moves stock between warehouses only
    AverageRule average;
    bool hasExpenses;          // value differences and rent booked under the number
    Special special;
};

// No length is passed, so the string has to end in a zero, as the u"" literals do.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Direction -1 serves both sides of a transfer because the row carries its own sign: a row of +5
// takes 5 off its warehouse, a row of -5 puts 5 back.
const StockKind kTransfer{u"kcgl", 12, "jxc_kcdbd", "db_status", "db_chkrq", "db_checker",
                          u"取消审核库存调拨单", kNoCancelTransferRight, -1, false,
                          AverageRule::None, false, Special::Transfer};
const StockKind kStockCount{u"kcgl", 13, "jxc_kcpd", "pd_status", "pd_chkrq", "pd_checker",
                            u"取消审核库存盘点单：", kNoCancelCountRight, -1, true,
                            AverageRule::None, true, Special::StockCount};
// Only rows with a positive quantity have their product's average refreshed: with rows of -1 and
// +10, that is the product of the +10 row.
const StockKind kSplit{u"kcgl", 15, "jxc_cfd", "cf_status", "cf_chkrq", "cf_checker",
                       u"取消审核商品拆分单", kNoCancelSplitRight, -1, true,
                       AverageRule::IncomingRows, true, Special::None};
// Shares the right and position of the split, but refreshes the average for every row, whatever
// its sign.
const StockKind kBundle{u"kcgl", 15, "jxc_kbd", "kb_status", "kb_chkrq", "kb_checker",
                        u"取消审核商品捆绑单", kNoCancelBundleRight, -1, true,
                        AverageRule::EveryRow, true, Special::None};
// Same direction as an overflow; the sign of the ledger row makes the difference. A row of -3
// gives +3 back to stock.
const StockKind kLoss{u"kcgl", 14, "jxc_bsd", "bs_status", "bs_chkrq", "bs_checker",
                      u"取消审核商品报损单", kNoCancelLossRight, -1, true,
                      AverageRule::None, true, Special::None};
const StockKind kOverflow{u"kcgl", 14, "jxc_byd", "by_status", "by_chkrq", "by_checker",
                          u"取消审核商品报溢单", kNoCancelOverflowRight, -1, true,
                          AverageRule::None, true, Special::None};
// The one kind with direction +1: its rows hold the lent quantity as a positive number although
// the goods left, so a row of 4 adds 4 to stock.
const StockKind kLending{u"rcgl", 4, "jxc_khjh", "jh_status", "jh_chkrq", "jh_checker",
                         u"取消审核客户借货单", kNoCancelLendingRight, 1, true,
                         AverageRule::None, false, Special::Lending};
// Uses the same header table and columns as a lending, so the two are told apart by the document
// number and by the special mark.
const StockKind kGiveBack{u"rcgl", 4, "jxc_khjh", "jh_status", "jh_chkrq", "jh_checker",
                          u"取消审核客户还货单", kNoCancelGiveBackRight, -1, true,
                          AverageRule::None, true, Special::GiveBack};

// A count cannot be taken back once a counted product has moved in its warehouse after the
// count day: that later document was entered against the counted stock.
UnpostResult checkLaterBusiness(db::TF_DataModule& dm, OperatorPrompts& prompts, const QString& number)
{
    QString countDate, warehouse;
    {
        db::Statement q(dm.ADOConn, QStringLiteral(
            "select pd_rq, ck_sn from jxc_kcpd where gl_djh=? and pd_status=1 order by id limit 1"));
        q.bind({number});
        if (q.step()) {
            countDate = q.value(0).toText();
            warehouse = q.value(1).toText();
        }
    }
    // A count without ledger rows gives 0 here; the id condition below then excludes nothing and
    // the date alone decides.
    const QString lastRow =
        dm.getSqlValue(QStringLiteral("select ifnull(max(id),0) from jxc_goodslist where gl_djh=?"), {number});
    // A row blocks only if it was booked after the count's own last row and is dated from 23:59:59
    // of the count day on: one from 15:00 that day passes, one from the next day blocks. The
    // products come from the count's lines, not its ledger rows, so a product counted without a
    // difference blocks as well.
    const QString later = dm.getSqlValue(QStringLiteral(R"(
        select gl_djh from jxc_goodslist
        where ck_sn=? and gl_kdrq>=? and id>? and g_sn in (select distinct g_sn from jxc_kcpdsp where gl_djh=?)
        order by id limit 1)"),
                                         {warehouse, countDate + QStringLiteral(" 23:59:59"), lastRow.toLongLong(),
                                          number});
    if (later.isEmpty())
        return UnpostResult::Ok;
    prompts.notice(text(kCountOvertakenRefusal).arg(countDate, later, number));
    return UnpostResult::Refused;
}

// Only reads and asks. Another operator may still cancel the document between this answer and the
// transaction, which is why unCheckStock tests again whether its own statement changed a header.
UnpostResult mayCancel(db::TF_DataModule& dm, const common::RunState& state, OperatorPrompts& prompts,
                       const StockKind& k, const QString& number)
{
    if (!common::hasRight(dm, state, text(k.right), k.position)) {
        prompts.notice(text(k.noRight));
        return UnpostResult::Refused;
    }
    // The hook allows the cancellation with exactly "ok"; any other answer is shown to the
    // operator as the reason for the refusal. A stock count goes on without asking it.
    if (k.special != Special::StockCount) {
        const QString hook = common::canUnCheckDj(number);
        if (hook != u"ok") {
            prompts.notice(hook);
            return UnpostResult::Refused;
        }
    }
    // The status belongs in the condition because pending headers may carry the same number; they
    // must not count as approved.
    const QString approved = dm.getSqlValue(
        QStringLiteral("select count(*) from %1 where gl_djh=? and %2=1")
            .arg(QLatin1String(k.header), QLatin1String(k.status)),
        {number});
    if (approved == u"0")
        return UnpostResult::NotApproved;
    if (k.special == Special::GiveBack) {
        // The give-back part of a conversion brought the goods back that its sale took out again:
        // cancelling it alone would take them out of stock a second time.
        const QString sale = dm.getSqlValue(QStringLiteral(R"(
            select b.g_xlh from jxc_khjhsp b where b.gl_djh=? and ifnull(b.g_xlh,'')<>''
              and exists (select 1 from jxc_lsxsd s where s.gl_djh=b.g_xlh and s.ls_status=1)
            order by b.id limit 1)"),
                                            {number});
        // The query finds approved sales only, so once that sale has been cancelled the give-back
        // is no longer held up here.
        if (!sale.isEmpty()) {
            prompts.notice(text(kGiveBackSoldRefusal).arg(sale));
            return UnpostResult::Refused;
        }
    }
    const QString question = k.special == Special::StockCount ? text(kCancelCountQuestion)
                                                              : cancelQuestion(number);
    if (!confirmed(prompts, question))
        return UnpostResult::Declined;
    // Asked only after the operator has said Yes, and its answer is final: the tests below concern
    // other kinds.
    if (k.special == Special::StockCount)
        return checkLaterBusiness(dm, prompts, number);
    if (k.special == Special::Lending) {
        // Goods already given back or sold off the lending would come back into stock twice.
        const QString settled = dm.getSqlValue(
            QStringLiteral("select count(*) from jxc_khjhsp where gl_djh=? and (coalesce(jh_hhsl,0)<>0 or coalesce(jh_xssl,0)<>0)"),
            {number});
        // One touched line blocks the whole document: 2 of 10 pieces given back make the count 1.
        // Cancelling the give-back lowers that quantity again through reopenLendingLine, after
        // which the lending can pass.
        if (settled != u"0") {
            prompts.notice(text(kLendingSettledRefusal));
            return UnpostResult::Refused;
        }
    }
    if (k.special == Special::Transfer) {
        // The receiving warehouse gives back what it received.
        const QString target = dm.getSqlValue(
            QStringLiteral("select ck_in from jxc_kcdbd where gl_djh=? and db_status=1 order by id limit 1"), {number});
        return checkBatchesBeforeCancel(dm, state, prompts, number, target, QStringLiteral("DB"));
    }
    return UnpostResult::Ok;
}

// Returns the rows as a finished list, since they are needed again after the ledger rows
// themselves have been deleted.
std::vector<PostedRow> rowsToReverse(db::TF_DataModule& dm, const StockKind& k, const QString& number)
{
    // The join keeps only ledger rows that belong to a line of the count; the "a." prefix is
    // needed because both tables have columns of the same name.
    if (k.special == Special::StockCount) {
        return readLedgerRows(dm,
                              QStringLiteral("select %1 from jxc_goodslist a join jxc_kcpdsp b "
                                             "on a.gl_djh=b.gl_djh and a.id2=b.id2 where a.gl_djh=? order by a.id")
                                  .arg(ledgerRowColumns(QStringLiteral("a."))),
                              number);
    }
    return readLedgerRows(
        dm, QStringLiteral("select %1 from jxc_goodslist where gl_djh=? order by id").arg(ledgerRowColumns()), number);
}

// The lending line a give-back row settled counts as outstanding again: its quantity given
// back (with the rent the give-back took from the deposit) or sold goes down, not below 0.
void reopenLendingLine(db::TF_DataModule& dm, const PostedRow& r)
{
    // The link is the id of the lending line. With 10 given back, cancelling 4 leaves 6. Rounding
    // removes binary residue: 0.1 and 0.2 given back, less 0.3, would leave about 5.5e-17, which
    // the settled test in mayCancel would take for a quantity still given back.
    if (r.kind == u"hh") {
        dm.execSql(QStringLiteral(R"(
            update jxc_khjhsp set jh_hhsl=max(round(ifnull(jh_hhsl,0)-?, 8), 0),
                                  jh_yj2=max(round(ifnull(jh_yj2,0)-?, 8), 0) where id=?)"),
                   {r.quantity, r.rentTotal, static_cast<long long>(r.link)});
    } else if (r.kind == u"xs") {
        // Sold quantities carry no rent, so only the one column goes down. Rows of any other kind
        // leave the lending untouched.
        dm.execSql(QStringLiteral("update jxc_khjhsp set jh_xssl=max(round(ifnull(jh_xssl,0)-?, 8), 0) where id=?"),
                   {r.quantity, static_cast<long long>(r.link)});
    }
}

UnpostResult unCheckStock(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                          const StockKind& k, const QString& number)
{
    const UnpostResult allowed = mayCancel(dm, state, prompts, k, number);
    if (allowed != UnpostResult::Ok)
        return allowed;

    db::Transaction tx(dm.ADOConn);
    const QString header = QLatin1String(k.header);
    const QString status = QLatin1String(k.status);
    // Pending copies have to go before the status is set back; afterwards the cancelled document
    // would itself have status 0 and be deleted with them.
    dm.execSql(QStringLiteral("delete from %1 where %2=0 and gl_djh=?").arg(header, status), {number});
    if (k.special == Special::GiveBack) {
        dm.execSql(QStringLiteral("delete from jxc_khjh where gl_djh=? and jh_status=1"), {number});
    } else {
        // The status=1 condition lets one operator win: the first update changes the header, a
        // second finds none. No statement may come between this one and the changes() test, which
        // speaks of the latest statement.
        dm.execSql(QStringLiteral("update %1 set %2=0, %3='', %4='' where gl_djh=? and %2=1")
                       .arg(header, status, QLatin1String(k.checkDate), QLatin1String(k.checker)),
                   {number});
    }
    // Another operator cancelled it since it was checked.
    if (dm.ADOConn.changes() == 0)
        return UnpostResult::NotApproved;
    // Reached only when the header was really changed, so a cancellation that came too late leaves
    // no log entry.
    common::writeLog(dm, state, text(k.logText) + number);

    // Must be read before deleteLedgerRowsAndRerun removes them; both loops below work from this
    // list.
    const std::vector<PostedRow> rows = rowsToReverse(dm, k, number);
    for (const PostedRow& r : rows) {
        // Direction -1 turns a row of 5 into -5 and a row of -5 into +5; the lending's +1 leaves 5
        // as 5.
        const double quantity = k.direction * r.quantity;
        // Physical and book stock move by the same quantity here, unlike trading documents, where
        // goods may still await acceptance or issue.
        moveStock(dm, r.product, r.warehouse, quantity, quantity);
        if (k.movesProduct)
            moveProduct(dm, r.product, quantity);
        // Goes to the month of the row's own date, and the amount takes the same sign as the
        // quantity.
        moveMonthTotal(dm, r.date, r.warehouse, quantity, k.direction * r.amount);
        // The choice of call already carries the direction, so both get the row's own quantity;
        // passing the signed one would turn the direction round twice.
        if (k.direction < 0)
            subBatchStock(dm, r.product, r.warehouse, r.quantity, r.batch);
        else
            addBatchStock(dm, r.product, r.warehouse, r.quantity, r.batch);
        if (k.special == Special::GiveBack)
            reopenLendingLine(dm, r);
    }
    // Comes after the loop and before the averages, which are taken from the warehouse costs this
    // re-run restores.
    deleteLedgerRowsAndRerun(dm, state, number, rows);
    // A loop of its own, because inside the first one the costs would still include the cancelled
    // document.
    for (const PostedRow& r : rows) {
        if (k.average == AverageRule::EveryRow || (k.average == AverageRule::IncomingRows && r.quantity > 0))
            refreshProductAverage(dm, state, r.product, r.price);
    }
    // Found by the number they were booked under, never by a note that mentions it.
    if (k.hasExpenses)
        dm.execSql(QStringLiteral("delete from jxc_yyfy where gl_djh=?"), {number});
    if (k.special == Special::GiveBack) {
        // The lending lines that were reopened sit in the same line table under their own
        // document's number, so deleting by the give-back's number leaves them alone.
        dm.execSql(QStringLiteral("delete from jxc_khjh where gl_djh=?"), {number});
        dm.execSql(QStringLiteral("delete from jxc_khjhsp where gl_djh=?"), {number});
    }
    tx.commit();
    return UnpostResult::Ok;
}

}  // namespace

UnpostResult unCheckTransfer(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                             const QString& number)
{
    return unCheckStock(dm, state, prompts, kTransfer, number);
}

UnpostResult unCheckStockCount(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                               const QString& number)
{
    return unCheckStock(dm, state, prompts, kStockCount, number);
}

UnpostResult unCheckSplit(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                          const QString& number)
{
    return unCheckStock(dm, state, prompts, kSplit, number);
}

UnpostResult unCheckBundle(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                           const QString& number)
{
    return unCheckStock(dm, state, prompts, kBundle, number);
}

UnpostResult unCheckLoss(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                         const QString& number)
{
    return unCheckStock(dm, state, prompts, kLoss, number);
}

UnpostResult unCheckOverflow(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                             const QString& number)
{
    return unCheckStock(dm, state, prompts, kOverflow, number);
}

UnpostResult unCheckLending(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                            const QString& number)
{
    return unCheckStock(dm, state, prompts, kLending, number);
}

UnpostResult unCheckGiveBack(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                             const QString& number)
{
    return unCheckStock(dm, state, prompts, kGiveBack, number);
}

// The prefix is compared in upper case, so "db..." finds the transfer routine, but the number is
// handed on as it was typed.
UnpostResult unCheckDocument(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                             const QString& number)
{
    using Routine = UnpostResult (*)(db::TF_DataModule&, common::RunState&, OperatorPrompts&, const QString&);
    struct ByPrefix {
        const char16_t* prefix;
        Routine routine;
    };
    // A new kind can be cancelled through unCheckDocument only once it has an entry here, with a
    // prefix of exactly two upper-case characters.
    static constexpr ByPrefix kRoutines[] = {
        {u"CJ", unCheckPurchaseReceipt}, {u"CT", unCheckPurchaseReturn}, {u"XS", unCheckSale},
        {u"XT", unCheckCustomerReturn},  {u"DB", unCheckTransfer},       {u"PD", unCheckStockCount},
        {u"CF", unCheckSplit},           {u"KB", unCheckBundle},         {u"BS", unCheckLoss},
        {u"BY", unCheckOverflow},        {u"JH", unCheckLending},        {u"HH", unCheckGiveBack},
    };
    const QString prefix = number.left(2).toUpper();
    for (const ByPrefix& p : kRoutines) {
        if (prefix == QStringView(p.prefix))
            return p.routine(dm, state, prompts, number);
    }
    // Also the answer for an empty or one-character number. Nothing has been shown to the operator
    // at this point, so telling him is up to the caller.
    return UnpostResult::UnknownKind;
}

}  // namespace posting
