// Cancelling the approval of purchase receipts, purchase returns, sales and customer returns.

#include "common/approval_hooks.h"
#include "common/documents/storage.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/balances.h"
#include "posting/batch_stock.h"
#include "posting/member_credit.h"
#include "posting/stock_totals.h"
#include "posting/texts.h"
#include "posting/uncheck.h"
#include "posting/unpost_steps.h"

namespace posting {

namespace {

using namespace detail;
using common::documents::name;

// The approved header of the document being cancelled.
struct Header {
    QString date;
    QString warehouse;
    QString party;
    QString checker;
    double tillMark = 0;   // ls_dhbz of a sale, th_qk of a return: made at the till
    QString member;
};

using Reversal = void (*)(db::TF_DataModule&, const common::RunState&, const QString& number, const Header&);

struct TradingKind {
    const common::documents::DocStorage& storage;   // tables and columns
    const char16_t* right = u"";    // group column of the cancel right
    int position = 0;
    const char* tillMark = "0";     // "0" where the kind has none
    const char* member = "''";      // "''" where the kind has none
    const char* alsoReset = "";     // more header columns set back with the status
    const char* downstream = nullptr;   // a later document that blocks the cancellation
    const char16_t* downstreamRefusal = nullptr;
    bool checksBatches = false;     // the batches are checked before the stock goes out again
    const char16_t* logText = u"";
    const char16_t* noRight = u"";
    Reversal reverse = nullptr;
};

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// ---- per-kind reversal of the stock side -------------------------------------------------

void reverseProductAverages(db::TF_DataModule& dm, const common::RunState& state, const std::vector<PostedRow>& rows)
{
    // After the re-run, so the warehouses' costs the average is taken from are already back.
    for (const PostedRow& r : rows)
        refreshProductAverage(dm, state, r.product, r.price);
}

// The order lines a receipt or sale was taken from: the quantity it delivered counts as open
// again (never below 0) and the line's closed mark is cleared.
struct OrderLines {
    const char* orderLines;   // jxc_cgsp
    const char* docLines;     // jxc_jhsp
    const char* docNumber;    // j_sn
    const char* docQuantity;  // jh_sl
    const char* delivered;    // jh_rksl
    const char* closedMark;   // jh_qxsl
};

const OrderLines kPurchaseOrderLines{"jxc_cgsp", "jxc_jhsp", "j_sn", "jh_sl", "jh_rksl", "jh_qxsl"};
const OrderLines kSalesOrderLines{"jxc_xssp", "jxc_lsxssp", "gl_djh", "ls_sl", "ls_cksl", "ls_dhbz"};

void reopenOrderLines(db::TF_DataModule& dm, const OrderLines& o, const QString& number)
{
    const auto name = [](const char* n) { return QString::fromLatin1(n); };
    db::Statement lines(dm.ADOConn, QStringLiteral(R"(
        select a.id2, c.%1 from %2 a join %3 c on a.id2=c.id3 and a.g_sn=c.g_sn
        where c.%4=? order by a.id)")
                                        .arg(name(o.docQuantity), name(o.orderLines), name(o.docLines), name(o.docNumber)));
    lines.bind({number});
    const QString update = QStringLiteral("update %1 set %2=max(round(ifnull(%2,0)-?, 8), 0), %3=0 where id2=?")
                               .arg(name(o.orderLines), name(o.delivered), name(o.closedMark));
    while (lines.step())
        dm.execSql(update, {lines.value(1).toDouble(), lines.value(0)});
}

void reversePurchaseReceipt(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                            const Header&)
{
    // The quantity that went physically into the warehouse: none while the goods await their
    // acceptance, else the line's base quantity.
    const std::vector<PostedRow> rows = readLedgerRows(
        dm,
        QStringLiteral("select %1, iif(b.jh_rksl=0, 0, b.jh_zsl) from jxc_goodslist a "
                       "join jxc_jhsp b on a.gl_djh=b.j_sn and a.id2=b.id2 and a.g_sn=b.g_sn "
                       "where a.g_sn<>'00000000' and a.gl_djh=? order by a.id")
            .arg(ledgerRowColumns(QStringLiteral("a."))),
        number);
    for (const PostedRow& r : rows) {
        moveStock(dm, r.product, r.warehouse, -r.extra, -r.quantity);
        moveProduct(dm, r.product, -r.extra, -1);
        subBatchStock(dm, r.product, r.warehouse, r.extra, r.batch);
    }
    deleteLedgerRowsAndRerun(dm, state, number, rows);
    reverseProductAverages(dm, state, rows);

    if (state.purchaseOrderEnabled)
        reopenOrderLines(dm, kPurchaseOrderLines, number);
}

// A return written by the acceptance or goods-issue window when it cancels the rest of a
// document links its rows to the source line; it moved book stock only, and cancelling it
// opens the source document for acceptance or issue again.
struct SourceLink {
    const char* lines;          // the return's line table
    const char* header;         // the return's header table
    const char* sourceLines;    // the source document's line table
    const char* sourceNumber;   // its number column
    const char* ordered;        // its ordered and handled quantities, compared
    const char* sourceHeader;
    const char* reopen;         // the source header's mark of a finished acceptance or issue
};

void unlinkSource(db::TF_DataModule& dm, const QString& number, std::int64_t link, const SourceLink& s)
{
    dm.execSql(QStringLiteral("update %1 set id2=0 where gl_djh=?").arg(QLatin1String(s.lines)), {number});
    dm.execSql(QStringLiteral("update %1 set th_note='' where gl_djh=?").arg(QLatin1String(s.header)), {number});
    const QString source = dm.getSqlValue(QStringLiteral("select %1 from %2 where id2=?")
                                              .arg(QLatin1String(s.sourceNumber), QLatin1String(s.sourceLines)),
                                          {static_cast<long long>(link)});
    if (source.isEmpty())
        return;
    const QString open = dm.getSqlValue(QStringLiteral("select id from %1 where %2 and %3=? order by id limit 1")
                                            .arg(QLatin1String(s.sourceLines), QLatin1String(s.ordered),
                                                 QLatin1String(s.sourceNumber)),
                                        {source});
    if (!open.isEmpty()) {
        dm.execSql(QStringLiteral("update %1 set %2=0 where %3=?")
                       .arg(QLatin1String(s.sourceHeader), QLatin1String(s.reopen), QLatin1String(s.sourceNumber)),
                   {source});
    }
}

constexpr SourceLink kReceiptSource{"jxc_thsp", "jxc_thd", "jxc_jhsp", "j_sn", "jh_sl>jh_rksl+jh_qxsl", "jxc_jhd",
                                    "j_crk"};
constexpr SourceLink kSaleSource{"jxc_xsthsp", "jxc_xsthd", "jxc_lsxssp", "gl_djh", "ls_sl>ls_cksl+ls_qxsl",
                                 "jxc_lsxsd", "ls_crk"};

QString allRowsOf()
{
    return QStringLiteral("select %1 from jxc_goodslist where g_sn<>'00000000' and gl_djh=? order by id")
        .arg(ledgerRowColumns());
}

void reversePurchaseReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                           const Header&)
{
    const std::vector<PostedRow> rows = readLedgerRows(dm, allRowsOf(), number);
    for (const PostedRow& r : rows) {
        const bool linked = r.link != 0;
        if (linked)
            dm.execSql(QStringLiteral("update jxc_jhsp set jh_qxsl=0 where id2=?"), {static_cast<long long>(r.link)});
        // Returned quantities are negative; a linked return never moved the goods themselves.
        const double physical = linked ? 0.0 : -r.quantity;
        moveStock(dm, r.product, r.warehouse, physical, -r.quantity);
        moveProduct(dm, r.product, physical, 1);
        if (!linked)
            subBatchStock(dm, r.product, r.warehouse, r.quantity, r.batch);
    }
    deleteLedgerRowsAndRerun(dm, state, number, rows);
    reverseProductAverages(dm, state, rows);
    if (!rows.empty() && rows.back().link != 0)
        unlinkSource(dm, number, rows.back().link, kReceiptSource);
}

void removeTillDocument(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                        const Header& h, MemberSaleMode mode)
{
    if (!h.member.isEmpty())
        postPosMemberSale(dm, state, number, h.member, mode);
    dm.execSql(QStringLiteral("delete from jxc_posxsd where gl_djh=?"), {number});
    dm.execSql(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {number});
}

void reverseSale(db::TF_DataModule& dm, const common::RunState& state, const QString& number, const Header& h)
{
    // The quantity that left the warehouse physically: none while the goods await their
    // issue, else the line's base quantity.
    const std::vector<PostedRow> rows = readLedgerRows(
        dm,
        QStringLiteral("select distinct %1, iif(b.ls_cksl=0, 0, b.ls_zsl) from jxc_goodslist a "
                       "join jxc_lsxssp b on a.gl_djh=b.gl_djh and a.id2=b.id2 and a.g_sn=b.g_sn "
                       "where a.g_sn<>'00000000' and a.gl_djh=? order by a.id")
            .arg(ledgerRowColumns(QStringLiteral("a."))),
        number);
    for (const PostedRow& r : rows) {
        moveProduct(dm, r.product, r.extra, 0, -1);
        moveStock(dm, r.product, r.warehouse, r.extra, r.quantity, -r.quantity);
        addBatchStock(dm, r.product, r.warehouse, r.extra, r.batch);
    }
    deleteLedgerRowsAndRerun(dm, state, number, rows);
    if (h.tillMark == 1)
        removeTillDocument(dm, state, number, h, MemberSaleMode::CancelSale);

    if (state.salesOrderEnabled)
        reopenOrderLines(dm, kSalesOrderLines, number);
}

void reverseCustomerReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                           const Header& h)
{
    const std::vector<PostedRow> rows = readLedgerRows(dm, allRowsOf(), number);
    for (const PostedRow& r : rows) {
        const bool linked = r.link != 0;
        if (linked)
            dm.execSql(QStringLiteral("update jxc_lsxssp set ls_qxsl=0 where id2=?"), {static_cast<long long>(r.link)});
        // Returned quantities are negative; a linked return never moved the goods themselves.
        // The posting counted the return as a sale of the product, so its cancellation takes
        // that count back, as the sale's own cancellation does; the cancelled rest of a sale
        // counted nothing.
        const double physical = linked ? 0.0 : r.quantity;
        moveProduct(dm, r.product, physical, 0, linked ? 0 : -1);
        moveStock(dm, r.product, r.warehouse, physical, r.quantity, -r.quantity);
        if (!linked)
            addBatchStock(dm, r.product, r.warehouse, r.quantity, r.batch);
    }
    deleteLedgerRowsAndRerun(dm, state, number, rows);
    if (!rows.empty() && rows.back().link != 0)
        unlinkSource(dm, number, rows.back().link, kSaleSource);
    if (h.tillMark != 0)
        removeTillDocument(dm, state, number, h, MemberSaleMode::CancelReturn);
}

const TradingKind kPurchaseReceipt{
    .storage = common::documents::kCJ, .right = u"cggl", .position = 10,
    .downstream = "select j_sn from jxc_rksp where j_sn=? limit 1",
    .downstreamRefusal = kReceiptStoredRefusal,
    .checksBatches = true, .logText = u"取消审核采购进货单", .noRight = kNoCancelReceiptRight,
    .reverse = reversePurchaseReceipt};

const TradingKind kPurchaseReturn{
    .storage = common::documents::kCT, .right = u"cggl", .position = 11,
    .logText = u"取消审核采购退货单", .noRight = kNoCancelPurchaseReturnRight, .reverse = reversePurchaseReturn};

const TradingKind kSale{
    .storage = common::documents::kXS, .right = u"xsgl", .position = 11,
    .tillMark = "ifnull(ls_dhbz,0)", .member = "ifnull(hy_sn,'')", .alsoReset = ", ls_dhbz=0",
    .downstream = "select gl_djh2 from jxc_cksp where gl_djh2=? limit 1",
    .downstreamRefusal = kSaleIssuedRefusal,
    .logText = u"取消审核商品销售单", .noRight = kNoCancelSaleRight, .reverse = reverseSale};

const TradingKind kCustomerReturn{
    .storage = common::documents::kXT, .right = u"xsgl", .position = 12,
    .tillMark = "ifnull(th_qk,0)", .member = "ifnull(hy_sn,'')", .alsoReset = ", th_qk=0", .checksBatches = true,
    .logText = u"取消审核商品退货单", .noRight = kNoCancelCustomerReturnRight, .reverse = reverseCustomerReturn};

bool readApprovedHeader(db::TF_DataModule& dm, const TradingKind& k, const QString& number, Header& h)
{
    db::Statement q(dm.ADOConn, QStringLiteral("select %1, ck_sn, %2, %3, %4, %5 from %6 where %7=1 and %8=? "
                                               "order by id limit 1")
                                    .arg(name(k.storage.date), name(k.storage.party), name(k.storage.checker),
                                         QLatin1String(k.tillMark), QLatin1String(k.member), name(k.storage.headerTable),
                                         name(k.storage.status), name(k.storage.number)));
    q.bind({number});
    if (!q.step())
        return false;
    h.date = q.value(0).toText();
    h.warehouse = q.value(1).toText();
    h.party = q.value(2).toText();
    h.checker = q.value(3).toText();
    h.tillMark = q.value(4).toDouble();
    h.member = q.value(5).toText();
    return true;
}

// Everything that may stop the cancellation, asked before anything is written.
UnpostResult mayCancel(db::TF_DataModule& dm, const common::RunState& state, OperatorPrompts& prompts,
                       const TradingKind& k, const QString& number, Header& h)
{
    const QString right = text(k.right);
    if (!common::hasRight(dm, state, right, k.position)) {
        prompts.notice(text(k.noRight));
        return UnpostResult::Refused;
    }
    if (k.downstream && !dm.getSqlValue(QString::fromUtf8(k.downstream), {number}).isEmpty()) {
        prompts.notice(text(k.downstreamRefusal).arg(number));
        return UnpostResult::Refused;
    }
    if (!readApprovedHeader(dm, k, number, h))
        return UnpostResult::NotApproved;
    // An operator may cancel his own approvals and those of an operator who holds the same
    // cancel right.
    if (state.curRoleCode != QStringView(common::kAdminRole) && h.checker != state.curOperatorName
        && !common::operatorHasRight(dm, right, k.position, h.checker)) {
        prompts.notice(text(kOtherCheckerRefusal).arg(number, h.checker));
        return UnpostResult::Refused;
    }
    const QString hook = common::canUnCheckDj(number);
    if (hook != u"ok") {
        prompts.notice(hook);
        return UnpostResult::Refused;
    }
    if (!confirmed(prompts, cancelQuestion(number)))
        return UnpostResult::Declined;
    if (k.checksBatches)
        return checkBatchesBeforeCancel(dm, state, prompts, number, h.warehouse, name(k.storage.prefix));
    return UnpostResult::Ok;
}

UnpostResult unCheckTrading(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                            const TradingKind& k, const QString& number)
{
    Header h;
    const UnpostResult allowed = mayCancel(dm, state, prompts, k, number, h);
    if (allowed != UnpostResult::Ok)
        return allowed;

    db::Transaction tx(dm.ADOConn);
    const QString header = name(k.storage.headerTable);
    const QString numberColumn = name(k.storage.number);
    const QString status = name(k.storage.status);
    // Pending copies of the number go first, or the header set back to pending would go too.
    dm.execSql(QStringLiteral("delete from %1 where %2=0 and %3=?").arg(header, status, numberColumn), {number});
    dm.execSql(QStringLiteral("update %1 set %2=0, %3='', %4='', %5=0%6 where %7=? and %2=1")
                   .arg(header, status, name(k.storage.checkDate), name(k.storage.checker),
                        common::documents::headerColumn(k.storage, "hkje"), QLatin1String(k.alsoReset), numberColumn),
               {number});
    // Another operator cancelled it since the header was read.
    if (dm.ADOConn.changes() == 0)
        return UnpostResult::NotApproved;
    common::writeLog(dm, state, text(k.logText) + number);

    k.reverse(dm, state, number, h);

    const AccountDates accounts = deleteCashRows(dm, number);
    dm.execSql(QStringLiteral("delete from jxc_yyfy where gl_djh=?"), {number});
    const QString partyKind = name(common::documents::partyTable(k.storage.partyKind).kind);
    removeTiedVouchers(dm, number);
    dm.execSql(QStringLiteral("delete from jxc_ysyfk where gl_djh=? or gl_djh2=?"), {number, number});
    recalcPartyBalances(dm, h.party, partyKind, h.date);
    dm.execSql(QStringLiteral("delete from jxc_fpdjb where gl_djh=?"), {number});
    recalcInvoiceBalances(dm, h.party, partyKind, h.date);

    const QString month = h.date.left(7);
    refreshMonthStockTotals(dm, month);
    refreshWarehouseMonthTotal(dm, h.warehouse, month);
    recalcAccounts(dm, accounts);
    tx.commit();
    return UnpostResult::Ok;
}

}  // namespace

UnpostResult unCheckPurchaseReceipt(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                                    const QString& number)
{
    return unCheckTrading(dm, state, prompts, kPurchaseReceipt, number);
}

UnpostResult unCheckPurchaseReturn(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                                   const QString& number)
{
    return unCheckTrading(dm, state, prompts, kPurchaseReturn, number);
}

UnpostResult unCheckSale(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                         const QString& number)
{
    return unCheckTrading(dm, state, prompts, kSale, number);
}

UnpostResult unCheckCustomerReturn(db::TF_DataModule& dm, common::RunState& state, OperatorPrompts& prompts,
                                   const QString& number)
{
    return unCheckTrading(dm, state, prompts, kCustomerReturn, number);
}

}  // namespace posting
