/*
 * Builds the database on which the window sweep opens its windows. The constructor prepares the
 * operator and the settings in state, then adds master data, documents and till sales; master data
 * goes first because the later steps use its codes. Documents with header and line tables are
 * driven by kDocuments: each kind is written once saved and once approved, and Row leaves out the
 * columns a table lacks. Vouchers, cash movements and expenses go through the finance routines,
 * the till's two sales through the pos ones. A refused finance document or a failed posting
 * throws, so the sweep does not run on half-filled books.
 */
#include "tests/apps/sweep_books.h"

#include "common/doc_numbers.h"
#include "common/documents/header_documents.h"
#include "common/documents/line_repository.h"
#include "common/documents/storage.h"
#include "common/settings.h"
#include "db/schema/schema.h"
#include "finance/cash_journal.h"
#include "finance/expenses.h"
#include "finance/vouchers.h"
#include "pos/open_sale.h"
#include "pos/members_at_till.h"
#include "pos/sale_payment.h"
#include "pos/session.h"
#include "posting/documents.h"
#include "shell/passwords.h"
#include "posting/uncheck.h"

#include <QStringList>
#include <functional>

namespace sweep {

namespace {

using common::documents::ColumnValues;
using common::documents::DocStorage;
namespace docs = common::documents;

// One code serves all these roles, so a document can name its party without knowing whether it is
// a supplier or a customer. addMasterData adds 100002 beside it and does not insert 100001 itself.
const QString kBuiltIn = QStringLiteral("100001");   // warehouse, supplier, customer, staff, member class
// The day before kToday; the 220827 inside the document numbers is this date and has to change
// with it.
const QString kYesterday = QStringLiteral("2022-08-27");

QStringList fieldsOf(db::TF_DataModule& dm, const char* table)
{
    // The condition is false for every row, so the result is empty but still carries the table's
    // column names. They are copied before the dataset is closed.
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select * from %1 where 1=0").arg(docs::name(table)));
    const QStringList fields = q.fieldNames();
    q.close();
    return fields;
}

// Sets the column when the table has it and the kind names it; a kind's own value wins.
class Row {
public:
    // The kind's own values go in first because set() keeps the first value a column gets; the
    // shared values offered later cannot replace them.
    Row(QStringList fields, const ColumnValues& own) : fields_(std::move(fields))
    {
        for (const auto& [name, value] : own)
            set(name, value);
    }
    // A column that is empty, unknown to the table or already set is skipped without an error.
    // That lets addDocuments offer the same list to every table, but a misspelt name also
    // disappears silently. Names are compared without regard to case.
    void set(const QString& name, const db::Value& value)
    {
        if (name.isEmpty() || !fields_.contains(name, Qt::CaseInsensitive))
            return;
        for (const auto& [taken, v] : columns_)
            if (taken.compare(name, Qt::CaseInsensitive) == 0)
                return;
        columns_.push_back({name, value});
    }
    // For the C string names of the storage records; a name the record leaves empty is dropped by
    // the overload above.
    void set(const char* name, const db::Value& value) { set(docs::name(name), value); }
    const ColumnValues& columns() const { return columns_; }

private:
    QStringList fields_;
    ColumnValues columns_;
};

struct DocumentKind {
    const DocStorage* storage;
    // Both lists pass through Row, so a column named here still has to exist in the table to be
    // written.
    ColumnValues header = {};   // columns of the kind's own
    ColumnValues line = {};
    // Approves the saved document through the kind's posting; empty: the status is written.
    bool (*approve)(db::TF_DataModule&, const common::RunState&, const QString&, const posting::ApprovalStep&,
                    std::int64_t) = nullptr;
    int sign = 1;   // returns store their header amounts negative
};

// The order sets the document numbers, two for each row: the first kind gets serials 00001 and
// 00002, the sixteenth 00031 and 00032. A row put in the middle renumbers those after it. A kind
// without a routine gets its approved status written directly, and no posting runs for it.
const DocumentKind kDocuments[] = {
    {&docs::kCJ, {}, {}, posting::approvePurchaseReceipt},
    {&docs::kCT, {}, {}, posting::approvePurchaseReturn, -1},
    {&docs::kCD},
    {&docs::kXS, {}, {{QStringLiteral("t_zp"), QString()}, {QStringLiteral("g_tmbz"), QString()}}, posting::approveSale},
    {&docs::kXT, {}, {}, posting::approveCustomerReturn, -1},
    {&docs::kXD},
    {&docs::kPD},
    {&docs::kBS},
    {&docs::kBY},
    {&docs::kCK},
    {&docs::kCF, {{QStringLiteral("g_sn"), kMask}}},
    {&docs::kKB, {{QStringLiteral("g_sn"), kMask}}},
    {&docs::kDB, {{QStringLiteral("ck_out"), kBuiltIn}, {QStringLiteral("ck_in"), kSecondWarehouse}}},
    {&docs::kRK},
    {&docs::kJH, {{QStringLiteral("jh_flag"), QStringLiteral("jh")}}, {{QStringLiteral("jh_flag"), QStringLiteral("借货")}}},
    {&docs::kDH},
};

}  // namespace

SweepBooks::SweepBooks()
{
    db::schema::createAccountSetList(dm().dataFolder() + QStringLiteral("codeinfo.dll"), dm().clock().today(),
                                     dm().installation());
    // The operator must be known before the documents are added: their rows carry this name, and
    // the posting, finance and till routines are handed this state.
    state.curOperatorCode = kBuiltIn;
    state.curOperatorName = QStringLiteral("admin");
    state.curRoleCode = kBuiltIn;
    common::loadSystemSettings(dm(), state);
    addMasterData();
    addDocuments();
    addTillSale();
}

void SweepBooks::addMasterData()
{
    db::TF_DataModule& d = dm();
    // The mask below belongs to this class through gc_sn 1001 and gc_cid 3.
    d.execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) "
                             "values ('敷料',1,3,'1001','FL',3)"));
    // One statement for both products, with eleven parameters in column order. For the syringe
    // 12.5, 13 and 11 land in g_sj, g_lsj and g_hyj; the cost of 6 is fixed in the text and agrees
    // with the stock rows and document lines below.
    const char* goods = "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_sccs,g_sptm,g_pjjj,g_jj,"
                        "g_sj,g_lsj,g_hyj,g_bzq,gc_sn,gc_cid,ghs_sn,g_dzll,g_jy,g_kc,g_tjsp,g_tclb,g_tc) "
                        "values (?,?,?,?,?,'国械注准1','康华',?,6,6,?,?,?,24,?,?,'100001',1,0,15,0,0,0)";
    d.execSql(QString::fromUtf8(goods), {kSyringe, QStringLiteral("注射器"), QStringLiteral("ZSQ"), QStringLiteral("支"),
                                         QStringLiteral("5ml/支"), kSyringeBarcode, 12.5, 13.0, 11.0, QStringLiteral("1000"), 2});
    d.execSql(QString::fromUtf8(goods), {kMask, QStringLiteral("医用口罩"), QStringLiteral("YYKZ"), QStringLiteral("只"),
                                         QStringLiteral("平面"), QStringLiteral("6909876543210"), 1.2, 1.5, 1.0,
                                         QStringLiteral("1001"), 3});
    // The syringe's second unit, with its own barcode: g_zhxs 12 against the 1 that document lines
    // use for the single piece.
    d.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values (?,'盒',?,12,110,130)"),
              {kSyringe, QStringLiteral("6901234567906")});
    d.execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,'6901234567913','(促销装)')"), {kSyringe});
    d.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_asn,ck_default,ck_pos) "
                             "values (?,'二号仓','EHC','100001,',0,0)"),
              {kSecondWarehouse});
    // Four combinations, each with a stock row of 30 and one batch of 30, so the two tables agree.
    // The batch B1 and its dates are the ones the document lines name; change them together.
    for (const QString& warehouse : {kBuiltIn, kSecondWarehouse}) {
        for (const QString& g : {kSyringe, kMask}) {
            d.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values (?,?,30,30,6)"),
                      {g, warehouse});
            d.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) "
                                     "values (?,?,'B1','2025-05','2022-01-01','M1',30)"),
                      {g, warehouse});
        }
    }
    d.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele) "
                             "values ('100002','华康医疗器械有限公司','HKYL','王经理','0571-88886666')"));
    d.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kt_sn,kt_name,kh_lwje,kh_forbid,ck_sn) "
                             "values ('100002','仁和诊所','RHZS','李医生','0571-66668888','1001','一级',0,0,'-1')"));
    d.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jm,u_duty,u_tc,u_cg,u_xs,u_kc,ck_sn,u_jy,u_tcfs,u_zdlr,u_tctxt) "
                             "values ('100002','张三','ZS','销售',5,1,1,1,'-1',0,0,0,'按销售额提成')"));
    // There is no where clause on purpose of reach: staff members that were already in the table
    // get u_xs 1 as well.
    d.execSql(QStringLiteral("update jxc_user set u_xs=1"));
    // The balance is bound twice, for hy_zhje and hy_ye, so that both columns start at the same
    // 50.
    d.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_status,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,"
                             "hy_ye,hy_zje,hy_mobile,hy_jrrq,hy_dqrq,hy_sj,hy_qx,hy_cs,hy_syje,hy_xjsyje,hy_glnl,hy_cg) "
                             "values ('100002',?,'李四','LS',1,'100001','100001',120,120,?,?,0,'13800000000','2022-01-01',"
                             "'2030-12-31',0,0,0,0,0,0,0)"),
              {kMemberCard, kMemberBalance, kMemberBalance});
    // The table holds the hash, while the sweep types the plain kSupervisorPassword into the
    // dialog.
    d.execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos,a_zreoje) values ('100002','王柜长','100003',?,1,1)"),
              {shell::hashPassword(kSupervisorPassword)});
}

void SweepBooks::addDocuments()
{
    db::TF_DataModule& d = dm();
    int serial = 0;
    for (const DocumentKind& kind : kDocuments) {
        const DocStorage& s = *kind.storage;
        const QStringList headerFields = fieldsOf(d, s.headerTable);
        const QStringList lineFields = fieldsOf(d, s.lineTable);
        for (const bool approved : {false, true}) {
            // The serial is padded to five digits and runs on across kinds, so the first document
            // is its prefix followed by 22082700001.
            const QString number = QString::fromLatin1(s.prefix) + QStringLiteral("220827%1").arg(++serial, 5, 10, QChar(u'0'));
            // True for a document that its posting routine will approve. It is stored unapproved
            // first, since the routine has to do the approving itself.
            const bool postsItself = approved && kind.approve;
            Row line(lineFields, kind.line);
            line.set(s.number, number);
            line.set("g_sn", kSyringe);
            // The figures belong together: 2 at 10 with discount 1 and no tax make 20, and the
            // cost of 6 for each makes 12 further down. Base quantity equals quantity because
            // g_zhxs is 1.
            line.set(s.line.qty, 2);
            line.set(s.line.baseQty, 2);
            line.set(s.line.price, 10);
            line.set(s.line.taxPrice, 10);
            line.set(s.line.discount, 1);
            line.set(s.line.taxRate, 0);
            line.set(s.line.amount, 20);
            line.set(s.line.taxAmount, 0);
            line.set(s.line.total, 20);
            line.set(s.line.bookQty, 30);
            line.set(s.line.remark, QString());
            // The cost columns are not in the storage record, so their names are built from the
            // prefix of a column that is. The quantity column steps in when the kind has no price.
            // Names that do not exist in the table are dropped by Row.
            const char* lp = s.line.price[0] ? s.line.price : s.line.qty;   // "jh_dj" -> "jh_"
            const QString linePrefix = QString::fromLatin1(lp).left(QString::fromLatin1(lp).indexOf(u'_') + 1);
            line.set(linePrefix + QStringLiteral("cbj"), 6);
            line.set(linePrefix + QStringLiteral("zcb"), 12);
            line.set(linePrefix + QStringLiteral("lsj"), 13);
            line.set("g_zhxs", 1);
            line.set("dw_name", QStringLiteral("支"));
            line.set("ck_sn", kBuiltIn);
            line.set("a_name", state.curOperatorName);
            line.set("t_ph", QStringLiteral("B1"));
            line.set("t_yxq", QStringLiteral("2025-05"));
            line.set("t_scrq", QStringLiteral("2022-01-01"));
            line.set("t_mjph", QStringLiteral("M1"));
            // The line is stored before the header, and both before the approval, which is given
            // only the number to find them by.
            docs::LineRepository(d, s).insert(line.columns());

            Row header(headerFields, kind.header);
            header.set(s.date, kYesterday);
            header.set(s.status, approved && !postsItself ? 1 : 0);
            // Only a status written by hand needs its checker and date written too; the posting
            // routine is left to deal with its own.
            if (approved && !postsItself) {
                header.set(s.checker, state.curOperatorName);
                header.set(s.checkDate, kYesterday);
            }
            header.set(s.party, kBuiltIn);
            // Half is paid: 20 due and 10 paid, or -20 and -10 for a return, where sign is -1.
            header.set(s.due, kind.sign * 20);
            header.set(s.paid, kind.sign * 10);
            header.set("ck_sn", kBuiltIn);
            header.set("u_sn", kBuiltIn);
            header.set("a_name", state.curOperatorName);
            header.set(docs::headerColumn(s, "note"), QStringLiteral("样例单据"));
            header.set(docs::headerColumn(s, "jsfs"), 1);
            header.set(docs::headerColumn(s, "kmmc"), QStringLiteral("现金"));
            header.set(docs::headerColumn(s, "fpje"), 0);
            header.set(docs::headerColumn(s, "fpno"), QString());
            docs::insertHeaderRowAs(d, s, number, header.columns());
            // The routine runs only when postsItself holds. A false result stops the build at once
            // and names the document.
            if (postsItself && !kind.approve(d, state, number, {}, 0))
                throw std::runtime_error("the sweep's books could not approve " + number.toStdString());
        }
    }

    // The kinds of one row per document, through their own routines.
    for (const finance::VoucherType type : {finance::VoucherType::Receivable, finance::VoucherType::Payable,
                                            finance::VoucherType::Collection, finance::VoucherType::Payment}) {
        const finance::VoucherKind& kind = finance::voucherKind(type);
        for (const bool approved : {false, true}) {
            // The routine assigns the number itself, and the approval below uses the one it
            // returned. A refusal comes back as text rather than as an exception, so it is turned
            // into one here.
            const finance::VoucherOutcome v = finance::addVoucher(
                d, state, kind, {kBuiltIn, kYesterday, kBuiltIn, QStringLiteral("现金"), QStringLiteral("样例"), 15, 0});
            if (!v.refusal.isEmpty())
                throw std::runtime_error(v.refusal.toStdString());
            if (approved)
                finance::approveVoucher(d, state, kind, v.number);
        }
    }
    // Money comes in before it goes out or moves to the bank.
    for (const finance::CashKind kind : {finance::CashKind::PayIn, finance::CashKind::PayOut, finance::CashKind::Transfer}) {
        for (const bool approved : {false, true}) {
            // The approved 200 paid in covers the 30 paid out and the 30 transferred that are
            // approved after it.
            const finance::CashOutcome c = finance::addCashMovement(
                d, state, kind,
                {QStringLiteral("现金"), QStringLiteral("工行帐号"), kind == finance::CashKind::PayIn ? 200.0 : 30.0, QStringLiteral("默认员工"), kYesterday, QStringLiteral("样例")});
            if (!c.refusal.isEmpty())
                throw std::runtime_error(c.refusal.toStdString());
            if (approved)
                finance::approveCash(d, c.number);
        }
    }
    for (const finance::ExpenseKind kind : {finance::ExpenseKind::Expense, finance::ExpenseKind::Income}) {
        for (const bool approved : {false, true}) {
            // The category follows the kind, while the account, the amount of 8 and the date are
            // shared.
            const finance::ExpenseOutcome e = finance::addExpense(
                d, state, kind,
                {kind == finance::ExpenseKind::Expense ? QStringLiteral("运费") : QStringLiteral("收入"), kBuiltIn,
                 QStringLiteral("100001"), QStringLiteral("现金"), 8, kYesterday, QStringLiteral("样例")});
            if (!e.refusal.isEmpty())
                throw std::runtime_error(e.refusal.toStdString());
            if (approved)
                finance::approveExpense(d, state, e.number);
        }
    }
}

// A member's sale paid at the till and a sale held there, for the till's own lists.
void SweepBooks::addTillSale()
{
    db::TF_DataModule& d = dm();
    // Nobody is there to answer, so notices are swallowed and every question gets yes; selectGoods
    // can then run through.
    struct : posting::OperatorPrompts {
        void notice(const QString&) override {}
        bool confirm(const QString&) override { return true; }
    } prompts;
    // The paid sale comes first and the held one second, each with a fresh session and its own
    // number.
    for (const bool paid : {true, false}) {
        pos::TillSession session;
        session.saleNo = common::getNextDocNo(d, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        // The barcode filter has to run first: it fills Q_PosGoods, from whose current row the
        // next call takes the product.
        pos::setFilterGoods(d, state, kSyringeBarcode, kBuiltIn);
        pos::selectGoods(d, state, session, kBuiltIn, pos::goodsRowAt(d.query(u"Q_PosGoods")), prompts);
        // The amount due is taken from the sale's own total, so it follows the product's price and
        // needs no figure here.
        const double due = db::Value(pos::updateBottomHjje(d, state, session.saleNo, state.curOperatorName)).toDouble();
        if (paid) {
            pos::SalePayment p;
            p.saleNo = session.saleNo;
            p.store = kBuiltIn;
            p.staff = kBuiltIn;
            p.due = due;
            // One tender covers the whole amount, which is why the change is 0.00.
            p.tenders[0] = due;
            p.changeText = QStringLiteral("0.00");
            pos::paySale(d, state, session, p);
        } else {
            pos::holdSale(d, state, session, kBuiltIn, kBuiltIn, QString::number(due));
        }
    }
}

}  // namespace sweep
