#include "posting/documents.h"

#include "common/doc_numbers.h"
#include "common/documents/storage.h"
#include "common/lookups.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "posting/balances.h"
#include "posting/batch_stock.h"
#include "posting/decimals.h"
#include "posting/moving_average.h"
#include "posting/stock_totals.h"
#include "posting/texts.h"

#include <cmath>

namespace posting {

namespace {

using detail::stored;

// The four documents share one posting; what differs is data. The order of the kinds is the
// order of the expressions in the stock-ledger table below.
enum KindIndex { kCJ, kXS, kXT, kCT };

using common::documents::DocStorage;

struct DocumentKind {
    KindIndex index;
    const DocStorage& storage;    // tables and columns; the statements below name them as {header},
                                  // {lines}, {num}, {p}, {date}, {status}, {party}, {partyTable}, {partyName}
    bool freight = false;         // the header carries freight and packing

    // Money.
    const char* docType = "";             // k_djlx, fp_djlx
    const char16_t* docText = u"";        // k_djtxt, fp_djtxt
    const char16_t* cashKind = u"";       // xj_dlx of the payment row
    int cashSign = 1;                     // money out for purchases, in for sales
    bool modeZeroOwesPaid = false;        // settled by payment: the document owes only what was paid
    const char16_t* freightDoc = nullptr; // the start of the freight and packing notes

    // Stock.
    int stockSign = 1;                    // +1 into the warehouse, -1 out of it
    const char* lineMarks = nullptr;      // marks the lines before the ledger is written
    bool common::RunState::*defersStock = nullptr;   // setting under which only the book quantity moves now
    const char* movedJoin = "";           // joins a ledger row to its line ...
    const char* moved = "g.gl_sl";        // ... for the base quantity that moves physically now
    bool pseudoIsProfit = false;          // the pseudo product's row counts fully as profit or loss
    const char* goodsCounter = "";        // g_cgpl or g_xspl
    const char* counterDelta = "+1";
    bool costsProduct = false;            // the product's average over all warehouses is re-derived
    bool lastPurchase = false;            // the product takes this price and supplier as its last purchase
    bool purchaseStaff = false;           // the handler's purchase counter, else the sales counter
    bool staffFirst = false;              // the counter moves before anything else
    bool checksBatches = false;           // goods go out: batch stock is checked at approval
    const char16_t* logText = u"";        // "" the caller writes the log
    bool countsStaff = true;              // the handler's counter moves
    bool linksLines = false;              // the ledger rows carry their lines' id2

    // Order lines the document fills.
    bool common::RunState::*ordersEnabled = nullptr;
    const char* orderLines = nullptr;
    const char* orderFilled = nullptr;    // received or delivered so far
    const char* orderDone = nullptr;      // set to 1 once filled
    const char* quantity = nullptr;       // ordered quantity of the order line and quantity of the line

    QString partyKind() const { return common::documents::name(common::documents::partyTable(storage.partyKind).kind); }
};

const DocumentKind kPurchaseReceipt{
    .index = kCJ, .storage = common::documents::kCJ, .freight = true,
    .docType = "CJ", .docText = u"采购进货单", .cashKind = u"采购进货", .cashSign = -1, .modeZeroOwesPaid = true,
    .freightDoc = u"采购单",
    .stockSign = +1,
    .lineMarks = "update jxc_jhsp set jh_rksl=case when ?2 then 0 else jh_sl end, id2=id, jh_qxsl=0 where j_sn=?1",
    .defersStock = &common::RunState::goodsReceiptEnabled,
    .movedJoin = "left join jxc_jhsp b on b.j_sn=g.gl_djh and b.id2=g.id2",
    .moved = "case when ifnull(b.jh_rksl,0)=0 then 0 else ifnull(b.jh_zsl,0) end",
    .goodsCounter = "g_cgpl", .costsProduct = true, .lastPurchase = true, .purchaseStaff = true,
    .logText = u"审核采购进货单",
    .ordersEnabled = &common::RunState::purchaseOrderEnabled, .orderLines = "jxc_cgsp", .orderFilled = "jh_rksl",
    .orderDone = "jh_qxsl", .quantity = "jh_sl",
};

const DocumentKind kSale{
    .index = kXS, .storage = common::documents::kXS, .freight = true,
    .docType = "XS", .docText = u"商品销售单", .cashKind = u"商品销售", .cashSign = +1, .modeZeroOwesPaid = true,
    .freightDoc = u"销售单",
    .stockSign = -1,
    .lineMarks = "update jxc_lsxssp set ls_cksl=case when ?2 then 0 else ls_sl end, id2=id, ls_qxsl=0 where gl_djh=?1",
    .defersStock = &common::RunState::goodsIssueEnabled,
    .movedJoin = "left join jxc_lsxssp b on b.gl_djh=g.gl_djh and b.id2=g.id2 and b.g_sn=g.g_sn",
    .moved = "case when ifnull(b.ls_cksl,0)=0 then 0 else ifnull(b.ls_zsl,0) end",
    .pseudoIsProfit = true, .goodsCounter = "g_xspl", .staffFirst = true, .checksBatches = true,
    .logText = u"审核销售单",
    .ordersEnabled = &common::RunState::salesOrderEnabled, .orderLines = "jxc_xssp", .orderFilled = "ls_cksl",
    .orderDone = "ls_dhbz", .quantity = "ls_sl",
};

// Returns move both quantities at once, whatever the settings.
const DocumentKind kCustomerReturn{
    .index = kXT, .storage = common::documents::kXT,
    .docType = "XT", .docText = u"顾客退货单", .cashKind = u"顾客退货", .cashSign = +1,
    .stockSign = -1, .goodsCounter = "g_xspl", .staffFirst = true, .logText = u"审核顾客退货单",
};

// The unissued rest of a sale, cancelled as an approved return of it: the book stock and the
// money move back, the goods never left the warehouse, and the ledger rows name the sale's
// lines so that cancelling the return gives the quantities back to them.
const DocumentKind kCancelledRest{
    .index = kXT, .storage = common::documents::kXT,
    .docType = "XS", .docText = u"顾客退货", .cashKind = u"顾客退货", .cashSign = +1,
    .stockSign = -1, .moved = "0", .goodsCounter = "g_xspl", .counterDelta = "+0", .logText = u"",
    .countsStaff = false, .linksLines = true,
};

const DocumentKind kPurchaseReturn{
    .index = kCT, .storage = common::documents::kCT,
    .docType = "CT", .docText = u"采购退货单", .cashKind = u"采购退货", .cashSign = -1,
    .stockSign = +1,
    // A line tied to a receipt line (id2) writes off goods that never arrived: only the book
    // quantity goes back.
    .moved = "case when ifnull(g.id2,0)=0 then g.gl_sl else 0 end",
    .goodsCounter = "g_cgpl", .counterDelta = "-1", .costsProduct = true, .purchaseStaff = true,
    .staffFirst = true, .checksBatches = true, .logText = u"增加采购退货单",
};

// Puts the kind's tables and columns into a statement.
QString expand(const char* sql, const DocumentKind& k)
{
    using common::documents::name;
    const DocStorage& d = k.storage;
    const common::documents::PartyTable party = common::documents::partyTable(d.partyKind);
    QString s = QString::fromUtf8(sql);
    const std::pair<const char16_t*, const char*> tokens[] = {
        {u"{header}", d.headerTable}, {u"{lines}", d.lineTable},  {u"{num}", d.number},
        {u"{p}", d.columnPrefix},     {u"{date}", d.date},        {u"{status}", d.status},
        {u"{partyTable}", party.table}, {u"{partyName}", party.name}, {u"{party}", d.party},
    };
    for (const auto& [token, value] : tokens)
        s.replace(QString::fromUtf16(token), name(value));
    return s;
}

// ---- the header --------------------------------------------------------------------------

struct Header {
    std::int64_t id = 0;
    double due = 0;
    double paid = 0;
    double invoiced = 0;
    QString invoiceNo;
    double freight = 0;
    double packing = 0;
    QString payer;
    QString party;
    QString partyName;
    QString handler;
    QString handlerName;
    QString warehouse;
    QString warehouseName;
    QString account;
    QString note;
    QString mode;     // settlement mode: "0" settled by the payment
    QString date;     // a sale may carry a time of day
};

// A master row that is missing leaves its name empty; the codes of the header still post.
// Of several headers with the number (pending copies of other operators) the approved one
// counts.
Header readHeader(db::TF_DataModule& dm, const DocumentKind& k, const QString& number)
{
    const char* freight = k.freight ? "h.{p}yf, h.{p}bzf, h.{p}yffs" : "0, 0, ''";
    const QString sql = expand((std::string(R"(
        select h.id, h.{p}yfje, h.{p}sfje, h.{p}fpje, h.{p}fpno, )") + freight + R"(,
               h.{party}, g.{partyName}, h.u_sn, u.u_name, h.ck_sn, c.ck_name,
               h.{p}kmmc, h.{p}note, h.{p}jsfs, h.{date}
        from {header} h
        left join {partyTable} g on g.id=(select min(id) from {partyTable} where {party}=h.{party})
        left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
        left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
        where h.{num}=?1 order by h.{p}status=1 desc, h.id limit 1)").c_str(), k);
    db::Statement st(dm.ADOConn, sql);
    st.bind({number});
    if (!st.step())
        throw db::DbError(QString::fromUtf16(kPostMissing).arg(number));
    Header h;
    h.id = st.value(0).toInteger();
    h.due = stored(st.value(1).toDouble());
    h.paid = stored(st.value(2).toDouble());
    h.invoiced = stored(st.value(3).toDouble());
    h.invoiceNo = st.value(4).toText();
    h.freight = stored(st.value(5).toDouble());
    h.packing = stored(st.value(6).toDouble());
    h.payer = st.value(7).toText();
    h.party = st.value(8).toText();
    h.partyName = st.value(9).toText();
    h.handler = st.value(10).toText();
    h.handlerName = st.value(11).toText();
    h.warehouse = st.value(12).toText();
    h.warehouseName = st.value(13).toText();
    h.account = st.value(14).toText();
    h.note = st.value(15).toText();
    h.mode = st.value(16).toText();
    h.date = st.value(17).toText();
    return h;
}

// ---- money -------------------------------------------------------------------------------

void insertCashRow(db::TF_DataModule& dm, const common::RunState& state, const Header& h, const QString& number,
                   const QString& kind, double amount, const db::Value& warehouseName, const QString& note)
{
    dm.ADOConn.execLater(QStringLiteral(R"(
        insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note,
                              a_name, xj_chk, xj_ljje)
        values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', 0))"),
               {h.date, number, kind, stored(amount), h.handlerName, h.partyName, h.party, warehouseName,
                h.account, note, state.curOperatorName});
}

// The payment row is written also when nothing was paid.
void postCash(db::TF_DataModule& dm, const common::RunState& state, const DocumentKind& k, const Header& h,
              const QString& number)
{
    insertCashRow(dm, state, h, number, QString::fromUtf16(k.cashKind), k.cashSign * h.paid, h.warehouseName, h.note);
    recalcAccountBalances(dm, h.account, h.date);
}

// Returns the amount the document owes, as the party ledger took it.
double postParty(db::TF_DataModule& dm, const common::RunState& state, const DocumentKind& k, const Header& h,
                 const QString& number)
{
    double due = h.due;
    double balance = getPartyBalanceAt(dm, h.party, k.partyKind(), 0, h.date);
    if (h.mode != u"0")
        balance += due - h.paid;
    else if (k.modeZeroOwesPaid)
        due = h.paid;
    dm.ADOConn.execLater(QStringLiteral(R"(
        insert into jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type,
                               k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh)
        values (?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, 1, ?, ?))"),
               {h.party, state.curOperatorName, h.handler, h.account, h.paid, stored(balance), due, k.partyKind(),
                k.docType, QString::fromUtf16(k.docText), h.note, h.date, number});
    recalcPartyBalances(dm, h.party, k.partyKind(), h.date);
    return due;
}

void postInvoice(db::TF_DataModule& dm, const common::RunState& state, const DocumentKind& k, const Header& h,
                 const QString& number, double due)
{
    double balance = getInvoiceBalanceAt(dm, h.party, k.partyKind(), 0, h.date);
    if (h.mode != u"0")
        balance += due - h.invoiced;
    dm.ADOConn.execLater(QStringLiteral(R"(
        insert into jxc_fpdjb (fp_ghskh, a_name, u_sn, fp_sfje, fp_qcje, fp_ljje, fp_yfje, fp_kpje, fp_no, fp_type,
                               fp_djlx, fp_djtxt, fp_note, fp_flag, fp_rq, gl_djh, fp_check, fp_checker, fp_chkrq)
        values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?))"),
               {h.party, state.curOperatorName, h.handler, h.paid, stored(balance), due, h.invoiced, h.invoiceNo,
                k.partyKind(), k.docType, QString::fromUtf16(k.docText), h.note, h.date, number,
                state.curOperatorName, h.date.left(10)});
    recalcInvoiceBalances(dm, h.party, k.partyKind(), h.date);
}

// Freight and packing paid by us are an expense and money out of the document's account.
void postFreight(db::TF_DataModule& dm, const common::RunState& state, const DocumentKind& k, const Header& h,
                 const QString& number)
{
    if (h.payer != u"我方付运费")
        return;
    const struct {
        double amount;
        const char16_t* type;
        const char16_t* noteEnd;
    } fees[] = {{h.freight, u"运费", u"产生的运费"}, {h.packing, u"包装费", u"产生的包装费"}};
    for (const auto& fee : fees) {
        if (fee.amount <= 0)
            continue;
        const QString note = QString::fromUtf16(k.freightDoc) + number + QString::fromUtf16(fee.noteEnd);
        dm.ADOConn.execLater(QStringLiteral(R"(
            insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, de_sn, fy_kmmc,
                                  fy_chk, fy_flag)
            values (?, ?, ?, ?, ?, ?, ?, '费用', '100001', '现金', '1', '1'))"),
                   {number, h.date, QString::fromUtf16(fee.type), stored(-fee.amount), h.handler, note,
                    state.curOperatorName});
        insertCashRow(dm, state, h, number, QStringLiteral("费用付款"), -fee.amount, db::Value(), note);
    }
    recalcAccountBalances(dm, h.account, h.date);
}

// ---- the stock ledger --------------------------------------------------------------------

// A unit factor of 0 or none counts as 1, so no price is divided into nothing.
#define PURCHASE_FACTOR "(case when ifnull(b.jh_sl,0)=0 or ifnull(b.jh_zsl,0)=0 then 1 else b.jh_zsl/b.jh_sl end)"
#define RETURN_FACTOR "(case when ifnull(b.th_sl,0)=0 or ifnull(b.th_zsl,0)=0 then 1 else b.th_zsl/b.th_sl end)"
#define LINE_FACTOR "coalesce(nullif(b.g_zhxs,0),1)"

// One stock-ledger row per line: b the line, c the header, d the product, e the handler, f
// the warehouse, g the party; ?1 the operator, ?2 today, ?3 the number. Returns are stored
// with negative quantities and amounts. nullptr: the kind does not write the column.
struct LedgerColumn {
    const char* column;
    const char* value[4];   // CJ, XS, XT, CT
};

constexpr LedgerColumn kLedgerColumns[] = {
    {"gl_flag", {"'cj'", "'xs'", "'xt'", "'ct'"}},
    {"gl_djh", {"?3", "?3", "?3", "?3"}},
    {"gl_kdrq", {"c.j_jhrq", "c.ls_xsrq", "c.th_xsrq", "c.th_thrq"}},
    {"g_sn", {"b.g_sn", "b.g_sn", "b.g_sn", "b.g_sn"}},
    {"g_name", {"d.g_name", "ifnull(d.g_name,'')||ifnull(b.g_tmbz,'')||ifnull(b.t_zp,'')", "d.g_name", "d.g_name"}},
    {"g_jm", {"d.g_jm", "d.g_jm", "d.g_jm", "d.g_jm"}},
    {"dw_name", {"d.dw_name", "d.dw_name", "d.dw_name", "d.dw_name"}},
    {"gl_dj",
     {"round(ifnull(b.jh_dj,0)/" PURCHASE_FACTOR ",8)", "round(ifnull(b.ls_dj,0)/" LINE_FACTOR ",8)",
      "round(ifnull(b.th_dj,0)/" LINE_FACTOR ",8)", "round(ifnull(b.th_dj,0)/" RETURN_FACTOR ",8)"}},
    {"gl_sl", {"ifnull(b.jh_zsl,0)", "ifnull(b.ls_zsl,0)", "-ifnull(b.th_zsl,0)", "-ifnull(b.th_zsl,0)"}},
    {"gl_zje", {"ifnull(b.jh_zje,0)", "ifnull(b.ls_zje,0)", "-ifnull(b.th_zje,0)", "-ifnull(b.th_zje,0)"}},
    {"gl_lr",
     {"0", "round(ifnull(b.ls_je,0)-ifnull(b.ls_zcb,0),8)", "round(ifnull(b.th_zcb,0)-ifnull(b.th_je,0),8)", "0"}},
    {"gl_dzl", {"b.jh_dzl", "b.ls_dzl", "b.th_dzl", "b.th_dzl"}},
    {"u_name", {"e.u_name", "e.u_name", "e.u_name", "e.u_name"}},
    {"a_name", {"b.a_name", "b.a_name", "b.a_name", "b.a_name"}},
    {"ck_sn", {"c.ck_sn", "c.ck_sn", "c.ck_sn", "c.ck_sn"}},
    {"ck_name", {"f.ck_name", "f.ck_name", "f.ck_name", "f.ck_name"}},
    {"ghs_sn", {"c.ghs_sn", "c.kh_sn", "c.kh_sn", "c.ghs_sn"}},
    {"ghs_name", {"g.ghs_name", "g.kh_name", "g.kh_name", "g.ghs_name"}},
    {"gg_name", {"d.gg_name", "d.gg_name", "d.gg_name", "d.gg_name"}},
    {"color_name", {"d.color_name", "d.color_name", "d.color_name", "d.color_name"}},
    {"gl_sysl", {"b.jh_sl", "b.ls_sl", "b.th_sl", "-ifnull(b.th_sl,0)"}},
    {"gl_fdmc", {"''", "''", "''", "''"}},
    {"gl_dqkc", {"0", "0", "0", "0"}},
    {"t_yxq", {"b.t_yxq", "b.t_yxq", "b.t_yxq", "b.t_yxq"}},
    {"t_ph", {"b.t_ph", "b.t_ph", "b.t_ph", "b.t_ph"}},
    {"t_mjph", {"b.t_mjph", "b.t_mjph", "b.t_mjph", "b.t_mjph"}},
    {"t_scrq", {"b.t_scrq", "b.t_scrq", "b.t_scrq", "b.t_scrq"}},
    {"gl_kc", {"0", "0", "0", "0"}},
    {"gl_kczje", {"0", "0", "0", "0"}},
    {"gl_sqsl", {"0", "0", "0", "0"}},
    {"gl_sqje", {"0", "0", "0", "0"}},
    {"gl_pjjj", {"d.g_pjjj", "d.g_pjjj", "d.g_pjjj", "d.g_pjjj"}},
    {"gl_checker", {"?1", "?1", "?1", "?1"}},
    {"gl_chkrq", {"?2", "?2", "?2", "?2"}},
    {"gl_bz", {"b.jh_bz", "b.ls_bz", "b.th_bz", "b.th_bz"}},
    {"gl_note", {"c.j_note", "c.ls_note", "c.th_note", "c.th_note"}},
    {"gl_tax", {"b.jh_tax", "b.ls_tax", "b.th_tax", "b.th_tax"}},
    {"gl_taxdj",
     {"case when b.jh_zsl>0 then round(ifnull(b.jh_zje,0)/b.jh_zsl,8) else 0 end",
      "round(ifnull(b.ls_taxdj,0)/" LINE_FACTOR ",8)", "round(ifnull(b.th_taxdj,0)/" LINE_FACTOR ",8)",
      "case when b.th_zsl>0 then round(ifnull(b.th_zje,0)/b.th_zsl,8) else 0 end"}},
    {"gl_taxje", {"b.jh_taxje", "b.ls_taxje", "-ifnull(b.th_taxje,0)", "-ifnull(b.th_taxje,0)"}},
    {"gl_je", {"ifnull(b.jh_je,0)", "ifnull(b.ls_je,0)", "-ifnull(b.th_je,0)", "-ifnull(b.th_je,0)"}},
    {"gl_lsj", {"0", "round(ifnull(b.ls_lsj,0)/" LINE_FACTOR ",8)", "round(ifnull(b.th_lsj,0)/" LINE_FACTOR ",8)", "0"}},
    {"gl_cbj",
     {nullptr, "round(ifnull(b.ls_cbj,0)/" LINE_FACTOR ",8)", "round(ifnull(b.th_cbj,0)/" LINE_FACTOR ",8)", nullptr}},
    {"gl_zcb", {nullptr, "ifnull(b.ls_zcb,0)", "-ifnull(b.th_zcb,0)", nullptr}},
    {"id2", {"b.id2", "b.id2", nullptr, "b.id2"}},
    {"gl_djh2", {"c.j_sn2", "c.gl_djh2", nullptr, nullptr}},
};

#undef PURCHASE_FACTOR
#undef RETURN_FACTOR
#undef LINE_FACTOR

// Writes the document's ledger rows in line order, the pseudo product's included; returns
// the highest id before them, so the rows of this posting are those above it.
std::int64_t writeLedger(db::TF_DataModule& dm, const common::RunState& state, const DocumentKind& k,
                         const Header& h, const QString& number)
{
    QString columns, values;
    for (const LedgerColumn& c : kLedgerColumns) {
        const char* value = c.value[k.index];
        if (!value)
            continue;
        if (!columns.isEmpty()) {
            columns += u',';
            values += u',';
        }
        columns += QLatin1String(c.column);
        values += QString::fromUtf8(value);
    }
    const QString sql = QStringLiteral("insert into jxc_goodslist (") + columns + QStringLiteral(") select ") + values
                        + expand(R"(
        from {lines} b join {header} c on c.id=?4
        left join jxc_goods d on d.id=(select min(id) from jxc_goods where g_sn=b.g_sn)
        left join jxc_user e on e.id=(select min(id) from jxc_user where u_sn=c.u_sn)
        left join jxc_ckxx f on f.id=(select min(id) from jxc_ckxx where ck_sn=c.ck_sn)
        left join {partyTable} g on g.id=(select min(id) from {partyTable} where {party}=c.{party})
        where b.{num}=?3 order by b.id)", k);

    const std::int64_t before =
        dm.getSqlValue(QStringLiteral("select ifnull(max(id),0) from jxc_goodslist")).toLongLong();
    dm.ADOConn.execLater(sql, {state.curOperatorName, dm.clock().todayText(), number, static_cast<long long>(h.id)});
    if (k.pseudoIsProfit) {
        dm.ADOConn.execLater(QStringLiteral("update jxc_goodslist set gl_lr=gl_je where gl_djh=? and id>? and g_sn='00000000'"),
                   {number, static_cast<long long>(before)});
    }
    return before;
}

// Gives the rows just written the id2 of their lines: both were written in line order.
void linkLedgerRows(db::TF_DataModule& dm, const DocumentKind& k, const QString& number, std::int64_t before)
{
    std::vector<long long> links;
    db::Statement lines(dm.ADOConn, expand("select ifnull(id2,0) from {lines} where {num}=?1 order by id", k));
    lines.bind({number});
    while (lines.step())
        links.push_back(lines.value(0).toInteger());
    std::vector<long long> rows;
    db::Statement ledger(dm.ADOConn, QStringLiteral("select id from jxc_goodslist where gl_djh=? and id>? order by id"));
    ledger.bind({number, static_cast<long long>(before)});
    while (ledger.step())
        rows.push_back(ledger.value(0).toInteger());
    for (std::size_t i = 0; i < rows.size() && i < links.size(); ++i)
        dm.ADOConn.execLater(QStringLiteral("update jxc_goodslist set id2=? where id=?"), {links[i], rows[i]});
}

struct PostedRow {
    std::int64_t id;
    QString product;
    QString warehouse;
    double quantity;   // gl_sl
    double price;      // gl_dj
    double cost;       // gl_cbj
    double moved;      // what moves physically now, in the row's sign
    Batch batch;
    QString date;      // gl_kdrq
    db::Value flag;    // gl_flag
};

std::vector<PostedRow> postedRows(db::TF_DataModule& dm, const DocumentKind& k, const QString& number,
                                  std::int64_t before)
{
    // The pseudo product carries settlement differences and round-offs: it never moves stock
    // or cost, in returns neither.
    const QString sql = QStringLiteral("select g.id, g.g_sn, g.ck_sn, g.gl_sl, g.gl_dj, g.gl_cbj, g.t_ph, g.t_yxq, "
                                       "g.t_scrq, g.t_mjph, ")
                        + QString::fromUtf8(k.moved) + QStringLiteral(", g.gl_kdrq, g.gl_flag from jxc_goodslist g ")
                        + QString::fromUtf8(k.movedJoin)
                        + QStringLiteral(" where g.gl_djh=?1 and g.id>?2 and g.g_sn<>'00000000' order by g.id");
    db::Statement st(dm.ADOConn, sql);
    st.bind({number, static_cast<long long>(before)});
    std::vector<PostedRow> rows;
    while (st.step()) {
        rows.push_back({st.value(0).toInteger(), st.value(1).toText(), st.value(2).toText(),
                        stored(st.value(3).toDouble()), stored(st.value(4).toDouble()),
                        stored(st.value(5).toDouble()), stored(st.value(10).toDouble()),
                        Batch{st.value(6).toText(), st.value(7).toText(), st.value(8).toText(), st.value(9).toText()},
                        st.value(11).toText(), st.value(12)});
    }
    return rows;
}

// The product's average cost over all its warehouses; the row's own price when the product
// holds nothing anywhere.
double productAverageCost(db::Statement& average, const common::RunState& state, const QString& product,
                          double price)
{
    average.bind({product});
    double value = 0, quantity = 0;
    if (average.step()) {
        value = average.value(0).toDouble();
        quantity = stored(average.value(1).toDouble());
    }
    average.reset();
    if (quantity == 0)
        return price;
    const double c = stored(std::abs(db::roundTo(value / quantity, detail::amountDecimals(state))));
    return c < 0 ? price : c;
}

// Moves current stock, the moving average, the product record and batch stock for every row
// of a real product; returns how many rows that was.
int moveStock(db::TF_DataModule& dm, const common::RunState& state, const DocumentKind& k, const Header& h,
              const QString& number, std::int64_t before)
{
    const std::vector<PostedRow> rows = postedRows(dm, k, number, before);
    db::Statement updateStock(dm.ADOConn, QStringLiteral(R"(
        update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+?1,8), kc_zsl=round(ifnull(kc_zsl,0)+?2,8),
                            kc_xssl=round(ifnull(kc_xssl,0)+?3,8)
        where g_sn=?4 and ck_sn=?5)"));
    // A product's first stock row in the warehouse is added where the update found none. The
    // two go without waiting for an answer (on the server with the next statement that needs
    // one): the statement itself tells whether the row is there.
    db::Statement insertStock(dm.ADOConn, QStringLiteral(R"(
        insert into jxc_kcsp (kc_sl, kc_zsl, kc_xssl, g_sn, ck_sn, kc_cbj) select ?1, ?2, ?3, ?4, ?5, ?6
        where not exists (select 1 from jxc_kcsp where g_sn=?4 and ck_sn=?5))"));
    db::Statement average(dm.ADOConn, QStringLiteral(
        "select total(kc_cbj*kc_zsl), total(kc_zsl) from jxc_kcsp where g_sn=?"));
    QString goodsSql = QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+?1,8), %1=ifnull(%1,0)%2")
                           .arg(QLatin1String(k.goodsCounter), QLatin1String(k.counterDelta));
    if (k.costsProduct)
        goodsSql += QStringLiteral(", g_pjjj=?4");
    if (k.lastPurchase)
        goodsSql += QStringLiteral(", g_scjj=?2, ghs_sn=?3");
    goodsSql += QStringLiteral(" where g_sn=?5");
    db::Statement updateGoods(dm.ADOConn, goodsSql);

    // The moving average's re-runs read what they need for every line at once. Between them
    // only stock rows, products and batches are written, and the products' averages where the
    // posting re-derives them.
    std::vector<LedgerReruns::Row> reruns;
    reruns.reserve(rows.size());
    for (const PostedRow& r : rows)
        reruns.push_back({r.id, {r.product, r.warehouse, r.date, r.flag}});
    LedgerReruns movingAverage(dm, state, std::move(reruns), k.costsProduct);

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PostedRow& r = rows[i];
        const double book = stored(k.stockSign * r.quantity);
        const double physical = stored(k.stockSign * r.moved);
        const double sold = k.stockSign < 0 ? r.quantity : 0.0;
        updateStock.bind({physical, book, sold, r.product, r.warehouse});
        updateStock.execLater();
        insertStock.bind({physical, book, sold, r.product, r.warehouse, k.stockSign > 0 ? r.price : r.cost});
        insertStock.execLater();

        movingAverage.rerun(i);

        const double productCost = k.costsProduct ? productAverageCost(average, state, r.product, r.price) : 0.0;
        updateGoods.bind({physical, r.price, h.party, productCost, r.product});
        updateGoods.execLater();

        // The batch moves with the physical quantity, so cancelling the approval (which takes
        // back what moved) always finds it again.
        if (physical != 0)
            addBatchStock(dm, r.product, r.warehouse, physical, r.batch);
    }
    return int(rows.size());
}

void countStaff(db::TF_DataModule& dm, const DocumentKind& k, const Header& h)
{
    if (k.purchaseStaff)
        incStaffPurchaseCount(dm, h.handler);
    else
        incStaffSalesCount(dm, h.handler);
}

// Order lines the document was filled from take its quantities; a line counts as done once
// all it ordered has come.
void fillOrders(db::TF_DataModule& dm, const DocumentKind& k, const QString& number)
{
    const auto orderSql = [&](const char* sql) {
        return expand(sql, k)
            .replace(QStringLiteral("{order}"), QLatin1String(k.orderLines))
            .replace(QStringLiteral("{filled}"), QLatin1String(k.orderFilled))
            .replace(QStringLiteral("{done}"), QLatin1String(k.orderDone))
            .replace(QStringLiteral("{qty}"), QLatin1String(k.quantity));
    };
    // Lines not taken from an order carry no order link (empty or 0); they match nothing.
    constexpr char kFilledFrom[] = R"(
        id2 in (select id3 from {lines} where {num}=?1 and ifnull(id3,0)<>0)
        and exists (select 1 from {lines} b where b.{num}=?1 and b.id3={order}.id2 and b.g_sn={order}.g_sn))";
    dm.ADOConn.execLater(orderSql((std::string(R"(
        update {order} set {filled}=round(ifnull({filled},0)
            + (select total(b.{qty}) from {lines} b where b.{num}=?1 and b.id3={order}.id2 and b.g_sn={order}.g_sn), 8)
        where )") + kFilledFrom).c_str()),
               {number});
    dm.ADOConn.execLater(orderSql((std::string("update {order} set {done}=1 where round(ifnull({filled},0)-ifnull({qty},0),8)>=0 and ")
                         + kFilledFrom).c_str()),
               {number});
}

int post(db::TF_DataModule& dm, const common::RunState& state, const DocumentKind& k, const QString& number)
{
    db::Transaction tx(dm.ADOConn);
    const Header h = readHeader(dm, k, number);
    if (k.staffFirst && k.countsStaff)
        countStaff(dm, k, h);
    postCash(dm, state, k, h, number);
    const double due = postParty(dm, state, k, h, number);
    if (state.invoiceEnabled)
        postInvoice(dm, state, k, h, number, due);
    if (k.freight)
        postFreight(dm, state, k, h, number);
    if (k.lineMarks)
        dm.ADOConn.execLater(QString::fromUtf8(k.lineMarks), {number, (state.*k.defersStock) ? 1 : 0});

    const std::int64_t before = writeLedger(dm, state, k, h, number);
    if (k.linksLines)
        linkLedgerRows(dm, k, number, before);
    const int products = moveStock(dm, state, k, h, number, before);
    if (*k.logText)
        common::writeLog(dm, state,
                         QString::fromUtf16(k.logText) + number + QStringLiteral("，共") + QString::number(products)
                             + QStringLiteral("种商品"));

    const QString month = h.date.left(7);
    refreshMonthStockTotals(dm, month);
    refreshWarehouseMonthTotal(dm, h.warehouse, month);
    if (!k.staffFirst && k.countsStaff)
        countStaff(dm, k, h);
    if (k.ordersEnabled && (state.*k.ordersEnabled))
        fillOrders(dm, k, number);
    tx.commit();
    return products;
}

bool approve(db::TF_DataModule& dm, const common::RunState& state, const DocumentKind& k, QString number,
             const ApprovalStep& beforePosting = {}, std::int64_t headerId = 0)
{
    db::Transaction tx(dm.ADOConn);
    const auto numberOfChosen = [&] {
        return dm.getSqlValue(expand("select {num} from {header} where id=?1", k), {static_cast<long long>(headerId)});
    };
    // The header the operator chose keeps its identity, whatever number it carries by now.
    const QString chosen = headerId != 0 ? numberOfChosen() : number;
    if (chosen.isEmpty()
        || dm.getSqlValue(expand("select id from {header} where {num}=?1 limit 1", k), {chosen}).isEmpty()) {
        throw db::DbError(QString::fromUtf16(kApproveMissing).arg(number));
    }
    number = chosen;
    if (common::getFirstId(dm, common::documents::name(k.storage.lineTable), common::documents::name(k.storage.number),
                           number).isEmpty())
        throw db::DbError(QString::fromUtf16(kApproveNoLines).arg(number));

    common::fixDuplicateDocNo(dm, k.storage, number, headerId);
    if (headerId != 0)
        number = numberOfChosen();
    dm.execSql(expand(R"(
        update {header} set {status}=1, {p}checker=?2, {p}chkrq=?3
        where id=coalesce(nullif(?4,0), (select id from {header} where {num}=?1 and {status}=0 order by id limit 1))
          and {num}=?1 and {status}=0)", k),
               {number, state.curOperatorName, dm.clock().todayText(), static_cast<long long>(headerId)});
    if (dm.ADOConn.changes() == 0) {
        tx.commit();
        return false;
    }
    dm.ADOConn.execLater(expand("delete from {header} where {num}=?1 and {status}=0", k), {number});
    if (beforePosting)
        beforePosting(number);

    if (!state.allowNegativeStock && k.checksBatches) {
        const QString warehouse =
            dm.getSqlValue(expand("select ck_sn from {header} where {num}=?1 and {status}=1 order by id limit 1", k),
                           {number});
        const QString shortage =
            checkBatchStock(dm, state, number, warehouse, common::documents::name(k.storage.prefix), true);
        if (!shortage.isEmpty())
            throw db::DbError(shortage);
    }

    post(dm, state, k, number);
    tx.commit();
    return true;
}

}  // namespace

void postPurchaseReceipt(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    post(dm, state, kPurchaseReceipt, number);
}

void postSale(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    post(dm, state, kSale, number);
}

void postCustomerReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    post(dm, state, kCustomerReturn, number);
}

int postCancelledRest(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    return post(dm, state, kCancelledRest, number);
}

void postPurchaseReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number)
{
    post(dm, state, kPurchaseReturn, number);
}

bool approvePurchaseReceipt(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                            const ApprovalStep& beforePosting, std::int64_t headerId)
{
    return approve(dm, state, kPurchaseReceipt, number, beforePosting, headerId);
}

bool approveSale(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                 const ApprovalStep& beforePosting, std::int64_t headerId)
{
    return approve(dm, state, kSale, number, beforePosting, headerId);
}

bool approveCustomerReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                           const ApprovalStep& beforePosting, std::int64_t headerId)
{
    return approve(dm, state, kCustomerReturn, number, beforePosting, headerId);
}

bool approvePurchaseReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                           const ApprovalStep& beforePosting, std::int64_t headerId)
{
    return approve(dm, state, kPurchaseReturn, number, beforePosting, headerId);
}

}  // namespace posting
