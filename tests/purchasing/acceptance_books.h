/*
 * Gives each test its own database with goods, a box unit of 10 syringes and zero stock, and takes
 * a receipt as far as a saved acceptance. The steps build on each other: receive inserts and
 * approves a receipt, key finds one of its lines, and accept saves a pending document for such
 * keys. Approving or cancelling that document is left to the test. The remaining methods turn
 * stock, batches, ledger and counters into short strings, so that a test can compare a whole state
 * at once.
 */
#pragma once
// Goods waiting for their acceptance: receipts approved with goods acceptance on, and
// acceptance documents saved as the window saves them.

#include "common/documents/doc_numbering.h"
#include "common/documents/save_pipeline.h"
#include "common/operator_log.h"
#include "posting/documents.h"
#include "posting/uncheck.h"
#include "purchasing/acceptance.h"
#include "tests/purchasing/fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <initializer_list>

namespace purchasing_tests {

inline const QString kReceipt = QStringLiteral("CJ22082810001");
inline const QString kReceipt2 = QStringLiteral("CJ22082810002");
inline const QString kOtherSupplierReceipt = QStringLiteral("CJ22082810003");
inline const QString kToday = QStringLiteral("2022-08-28");
inline const QString kWarehouse = QStringLiteral("100001");
inline const QString kSupplier = QStringLiteral("100001");
inline const QString kBoxBarcode = QStringLiteral("6901234567999");   // a box of 10 syringes

// Answers yes to each confirmation and drops notices, so a scan or quick add that asks something
// runs on without an operator.
struct NoQuestions : common::documents::Questions {
    bool confirm(const QString&) override { return true; }
    void notice(const QString&) override {}
};

struct YesPrompts : posting::OperatorPrompts {
    void notice(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

// Quantity and price are in the line's own unit and baseQty is in the smallest one. The caller
// supplies both, and they must agree: 2 boxes of 10 at 5 are qty 2, baseQty 20, price 5, amount
// 10.
struct ReceivedLine {
    QString goods;
    const char16_t* unit;
    double qty;
    double baseQty;
    double price;
    QString barcode;
    const char* batch;
};

struct AcceptedQty {
    // The id2 of a receipt line, as key() returns it; qty is in that line's unit.
    std::int64_t key;
    double qty;
};

struct AcceptanceBooks {
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    // Refers into t, so t must stay declared before it: members are initialised in declaration
    // order.
    db::TF_DataModule& dm = t.dm();
    common::RunState state;

    AcceptanceBooks()
    {
        addGoods(dm);
        state = adminState(dm);
        // Must be on before receive approves anything, or the receipt would not leave its goods
        // waiting for acceptance.
        state.goodsReceiptEnabled = true;
        state.allowNegativeStock = true;
        state.roundTotals = false;
        // Keeps the documents from accept pending, so tests can approve them one by one.
        state.approveOnSave = false;
        dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_pjjj,g_scjj,g_jj) "
                                  "values (?,'箱',?,10,5,5,5)"),
                   {kSyringe, kBoxBarcode});
        // stock() joins on these rows, so they must exist for it to show zeros before the first
        // receipt.
        for (const QString& goods : {kSyringe, kMask})
            dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj) values (?,?,0,0,0,0)"),
                       {goods, kWarehouse});
    }

    // A value, with reals that a statement joined into a text ("10.0") written as the grids show
    // them ("10").
    QString v(const QString& sql, const db::Params& params = {})
    {
        // Drops ".0" only when no further digit follows: "10.0" becomes "10", while "10.05" and
        // "0.6" stay.
        static const QRegularExpression wholeReal(QStringLiteral("(\\d)\\.0(?!\\d)"));
        return dm.getSqlValue(sql, params).replace(wholeReal, QStringLiteral("\\1"));
    }
    QString v(const char* sql, const db::Params& params = {}) { return v(QString::fromUtf8(sql), params); }

    // An approved receipt: goods acceptance holds its physical stock back.
    void receive(const QString& number, std::initializer_list<ReceivedLine> lines, const QString& supplier = kSupplier)
    {
        dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_yhje,"
                                  "j_jsfs,j_kmmc,j_note,j_crk) values (?,?,?,?,0,0,'100001','admin',0,0,1,'现金','',0)"),
                   {number, supplier, kWarehouse, kToday});
        double due = 0;
        for (const ReceivedLine& l : lines) {
            const double amount = l.qty * l.price;
            due += amount;
            // Accepted and cancelled quantities start at 0, so the whole line is open. The second
            // batch number is the batch with an M in front: P2 gives MP2.
            dm.execSql(QStringLiteral("insert into jxc_jhsp (j_sn,g_sn,a_name,dw_name,g_sptm,jh_dj,jh_sl,jh_zsl,jh_dzl,jh_tax,"
                                      "jh_taxdj,jh_je,jh_taxje,jh_zje,jh_rksl,jh_qxsl,t_ph,t_mjph,t_yxq,t_scrq) "
                                      "values (?,?,'admin',?,?,?,?,?,1,0,?,?,0,?,0,0,?,?,'2024-08','2022-08-01')"),
                       {number, l.goods, QString::fromUtf16(l.unit), l.barcode, l.price, l.qty, l.baseQty, l.price, amount,
                        amount, QString::fromLatin1(l.batch), QStringLiteral("M") + QString::fromLatin1(l.batch)});
        }
        // The sum is known only after the lines, and has to be in the header before the approval
        // below reads the receipt.
        dm.execSql(QStringLiteral("update jxc_jhd set j_yfje=? where j_sn=?"), {due, number});
        // A failed ASSERT leaves only this method; the test itself carries on.
        ASSERT_TRUE(posting::approvePurchaseReceipt(dm, state, number));
    }
    // The key of the receipt's line of that unit.
    std::int64_t key(const QString& receipt, const char16_t* unit)
    {
        // With several lines of one unit the first inserted wins; with none the empty text
        // converts to 0.
        return v("select id2 from jxc_jhsp where j_sn=? and dw_name=? order by id limit 1",
                 {receipt, QString::fromUtf16(unit)})
            .toLongLong();
    }
    // A pending acceptance document of the quantities, saved through the document pattern.
    QString accept(std::initializer_list<AcceptedQty> lines)
    {
        using namespace common::documents;
        const QString number = provisionalNumber(dm, purchasing::acceptanceKind(), kToday);
        const DocContext doc{&purchasing::acceptanceKind(), DocTarget::Entry, number, kToday, kWarehouse, kSupplier,
                             state.curOperatorName};
        for (const AcceptedQty& l : lines) {
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(purchasing::loadReceiptLine(dm, l.key));
            // The line as the line dialog writes it.
            LineDraft line = openDraft(dm, state, purchasing::acceptanceRules(), doc,
                                       {.target = LineTarget::EntryNew, .sourceRow = l.key});
            // Replaces the quantity the draft was opened with, so it has to come before
            // writeDraft.
            line.form.qty = l.qty;
            common::documents::putLineCheck(line, common::documents::newLineCheck(kToday, QStringLiteral("张三")));
            writeDraft(dm, state, purchasing::acceptanceRules(), line);
        }
        DocHeader h;
        h.number = number;
        h.date = kToday;
        h.warehouse = kWarehouse;
        h.party = kSupplier;
        h.operatorName = state.curOperatorName;
        h.lineCount = int(lines.size());
        h.trade.handler = QStringLiteral("100001");
        // Callers must use the number returned by the save; the provisional one served to collect
        // the lines.
        return saveDocument(dm, state, purchasing::acceptanceKind(), purchasing::acceptanceRules(), h).number;
    }

    // "kc_sl kc_zsl g_kc" of the syringes.
    QString stock(const QString& goods = kSyringe)
    {
        // Physical stock, book stock and product total. Approving a receipt of 20 gives "0 20 0",
        // and accepting it "20 20 20".
        return v("select a.kc_sl||' '||a.kc_zsl||' '||b.g_kc from jxc_kcsp a, jxc_goods b where a.g_sn=? and a.ck_sn=? "
                 "and b.g_sn=a.g_sn",
                 {goods, kWarehouse});
    }
    // "batch:quantity" of the syringes' batches; `held` only those holding something.
    QString batches(bool held = false)
    {
        // A cancelled acceptance leaves its batch behind as "P2:0"; held filters that out, so a
        // round trip can compare equal to the empty start.
        return v(QStringLiteral("select group_concat(t_ph||':'||t_sl) from (select t_ph, t_sl from jxc_tkc where g_sn=? "
                                "and ck_sn=?%1 order by id) s")
                     .arg(held ? QStringLiteral(" and t_sl<>0") : QString()),
                 {kSyringe, kWarehouse});
    }
    // "accepted/cancelled" of each line of the receipt, in line order.
    QString receiptLines(const QString& receipt)
    {
        return v("select group_concat(jh_rksl||'/'||jh_qxsl) from (select jh_rksl, jh_qxsl from jxc_jhsp where j_sn=? "
                 "order by id) s",
                 {receipt});
    }
    QString ledger()
    {
        // Flag, document number and quantity of each entry in insertion order, so equal strings
        // before and after a step show that it posted nothing here.
        return v("select group_concat(gl_flag||gl_djh||':'||gl_sl) from (select gl_flag, gl_djh, gl_sl from jxc_goodslist "
                 "order by id) s");
    }
    QString lastLog() { return v("select log_note from jxc_log order by id desc limit 1"); }
    // One expression over the rows of a query, joined by commas in their order.
    QString rows(const common::documents::Query& q, const char* expression)
    {
        // Wrapping the query lets the expression use its column aliases. Both texts go into one
        // arg call, so a percent marker inside the query is not substituted again.
        db::Statement st(dm.ADOConn, QStringLiteral("select %1 from (%2) l").arg(QString::fromUtf8(expression), q.first));
        st.bind(q.second);
        QStringList out;
        while (st.step())
            out << st.value(0).toText();
        static const QRegularExpression wholeReal(QStringLiteral("(\\d)\\.0(?!\\d)"));
        return out.join(u',').replace(wholeReal, QStringLiteral("\\1"));
    }
};

}  // namespace purchasing_tests
