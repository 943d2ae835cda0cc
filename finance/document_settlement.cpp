/*
 * Settles one sale, receipt or return against money. The side and the number's prefix choose the
 * header table, and the SQL here is put together from that table's column names. The caller reads
 * the document into a SettleDocument, may offer its open amount, and hands it back with the
 * operator's input. Saving first refuses incomplete input, then writes voucher, log line and
 * document update in one transaction. The settled amount is changed relative to its stored value,
 * while the note is written whole from the text read before.
 */
#include "finance/document_settlement.h"

#include "common/documents/doc_kind.h"
#include "common/documents/header_documents.h"
#include "common/operator_log.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/vouchers.h"

namespace finance {

using common::documents::DocStorage;
using common::documents::headerColumn;
using common::documents::name;

namespace {

// Characters of the document's note that are kept when a settlement line is appended.
constexpr int kNoteLength = 200;

// Column and table names cannot be bound as ? values, so they pass through db::identifier before
// being put into the SQL text.
QString column(const DocStorage& s, const char* suffix)
{
    return db::identifier(headerColumn(s, suffix));
}

const VoucherKind& moneyKind(bool customerSide)
{
    return voucherKind(customerSide ? VoucherType::Collection : VoucherType::Payment);
}

}  // namespace

// A number without the return prefix counts as the ordinary document: on the customer side "XT..."
// gives kXT and anything else kXS. An unknown prefix is therefore not reported.
const DocStorage& settledDocument(bool customerSide, const QString& number)
{
    using namespace common::documents;
    if (customerSide)
        return number.startsWith(QLatin1String(kXT.prefix)) ? kXT : kXS;
    return number.startsWith(QLatin1String(kCT.prefix)) ? kCT : kCJ;
}

void moveSettledAmount(db::TF_DataModule& dm, bool customerSide, const QString& number, double delta)
{
    const DocStorage& s = settledDocument(customerSide, number);
    const QString settled = column(s, "hkje");
    // A null settled amount counts as 0. The delta is bound twice, once for the test and once for
    // the result: 100 with -30 gives 70, 100 with -130 gives 0.
    dm.execSql(QStringLiteral("update %1 set %2=case when round(ifnull(%2,0)+?,8)<0 then 0 else round(ifnull(%2,0)+?,8) "
                              "end where %3=?")
                   .arg(db::identifier(name(s.headerTable)), settled, db::identifier(name(s.number))),
               {delta, delta, number});
}

SettleDocument readSettleDocument(db::TF_DataModule& dm, bool customerSide, const QString& number)
{
    const DocStorage& s = settledDocument(customerSide, number);
    const auto party = common::documents::partyTable(s.partyKind);
    SettleDocument d;
    d.customerSide = customerSide;
    d.number = number;
    // Purchase receipts keep no account worth proposing.
    const bool hasAccount = customerSide;
    // The left joins keep the document even if its party or handler has no row. Where no account
    // is read, the literal '' holds its place, so the value positions below are the same for both
    // sides. Should a number occur twice, the row with the lowest id is taken.
    db::Statement q(dm.ADOConn,
                    QStringLiteral("select a.%1, p.%2, u.u_name, %3, ifnull(a.%4,''), a.%5, a.%6, a.%7 from %8 a "
                                   "left join %9 p on p.%10=a.%1 left join jxc_user u on u.u_sn=a.u_sn where a.%11=? "
                                   "order by a.id limit 1")
                        .arg(QLatin1String(s.party), QLatin1String(party.name),
                             hasAccount ? QStringLiteral("ifnull(a.") + column(s, "kmmc") + QStringLiteral(",'')")
                                        : QStringLiteral("''"),
                             column(s, "note"), QLatin1String(s.due), QLatin1String(s.paid), column(s, "hkje"),
                             QLatin1String(s.headerTable), QLatin1String(party.table), QLatin1String(party.code),
                             QLatin1String(s.number)));
    q.bind({number});
    // Without a row, found stays false, but side and number are already filled in.
    if (!q.step())
        return d;
    d.found = true;
    d.party = q.value(0).toText();
    d.partyName = q.value(1).toText();
    d.handlerName = q.value(2).toText();
    d.account = q.value(3).toText();
    d.note = q.value(4).toText();
    d.due = q.value(5).toDouble();
    d.paid = q.value(6).toDouble();
    d.settled = q.value(7).toDouble();
    return d;
}

// With 100 due, 30 paid and 20 settled this gives 50; it turns negative when more was settled than
// was due. Rounding to 8 places removes floating-point remainders.
double proposedAmount(const SettleDocument& d)
{
    return db::roundTo(d.due - d.paid - d.settled, 8);
}

// The refusals come before the transaction opens, in the order amount, handler, account, and only
// the first one is returned. A negative amount passes, as only zero is refused. The handler is
// needed even for clearing alone, the account only when a voucher is written.
SettleOutcome settleDocument(db::TF_DataModule& dm, const common::RunState& state, const SettleDocument& doc,
                             const SettleInput& in)
{
    SettleOutcome out;
    const VoucherKind& kind = moneyKind(doc.customerSide);
    const double amount = db::roundTo(in.amount, 8);
    if (amount == 0) {
        out.refusal = kind.zeroAmountText;
        return out;
    }
    if (in.handler.isEmpty()) {
        out.refusal = QString::fromUtf16(texts::kNoHandler);
        return out;
    }
    if (!in.clearOnly && in.account.trimmed().isEmpty()) {
        out.refusal = kind.noAccountText;
        return out;
    }
    const QString remark = common::safeText(common::trimBlanks(in.remark));
    const QString amountText = db::realText(amount);
    const QString verb = doc.customerSide ? QStringLiteral("收款") : QStringLiteral("付款");

    db::Transaction tx(dm.ADOConn);
    QString line;
    if (!in.clearOnly) {
        const VoucherInput voucher{.party = doc.party, .date = in.date, .handler = in.handler,
                                   .account = in.account, .note = {}, .amount = amount, .writeOff = 0};
        // The voucher's own note stays empty in the input; its text, made of the document number,
        // the verb and the remark, is passed separately here.
        const auto values = pendingVoucherColumns(kind, voucher, state.curOperatorName, QStringLiteral("单据") + verb,
                                                  doc.number,
                                                  QStringLiteral("单据【") + doc.number + QStringLiteral("】") + verb
                                                      + u' ' + remark);
        out.voucherNo = common::documents::insertHeaderRow(dm, kind.stored(), in.date, values);
        common::writeLog(dm, state, kind.addLog + doc.partyName + QStringLiteral("，金额：") + amountText);
        // A voucher that is not approved does not stop the settlement: it stays saved, and
        // approved is false in the outcome.
        if (state.approveOnSave)
            out.approved = approveVoucher(dm, state, kind, out.voucherNo).approved();
        line = QStringLiteral("  ") + verb + u':' + out.voucherNo + QStringLiteral("金额:") + amountText + u'，' + verb
               + QStringLiteral("日期：") + in.date + u' ' + remark;
    } else {
        line = QStringLiteral("  单据清款:") + amountText + QStringLiteral("，清款日期：") + in.date + u' ' + remark;
    }
    const DocStorage& s = settledDocument(doc.customerSide, doc.number);
    const QString settled = column(s, "hkje");
    // The amount is added in SQL to whatever the row holds now, but the note comes from doc, so
    // doc must carry the current note. The text is cut at the end: a note of 190 characters leaves
    // room for the first 10 of the new line.
    dm.execSql(QStringLiteral("update %1 set %2=round(ifnull(%2,0)+?,8), %3=? where %4=?")
                   .arg(db::identifier(name(s.headerTable)), settled, column(s, "note"), db::identifier(name(s.number))),
               {amount, (doc.note + line).left(kNoteLength), doc.number});
    tx.commit();
    out.resultValue = amountText;
    return out;
}

}  // namespace finance
