#pragma once
// The end of a cashier's shift and the cash put into or taken out of the drawer: the takings
// since the shift began by tender, refunds, cash in and out and member top-ups, the amount due,
// the handover record and its receipt; the cash entries.

#include "common/printing/document_print.h"
#include "pos/receipt.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace pos {

struct Takings {
    double cash = 0, storedValue = 0, bankCard = 0, insuranceCard = 0, weChat = 0, alipay = 0;
    double roundedOff = 0, change = 0, sales = 0, refunds = 0, cashIn = 0, cashOut = 0;
    double topUpCash = 0, topUpCard = 0, topUpWeChat = 0, topUpAlipay = 0, topUpChange = 0, topUps = 0;
    // Sales + refunds − cash out + cash in + top-ups: every tender counts.
    double due() const;
};

// The cashier's takings from `start` to `end` ("yyyy-MM-dd HH:mm:ss", both included). Held
// sales are no takings, and only money paid in at top-ups counts as a top-up: gift
// instalments and transfers move no money into the drawer.
Takings countTakings(db::TF_DataModule& dm, const QString& cashier, const QString& start, const QString& end);

// Appends the handover record; answers its id.
std::int64_t saveHandover(db::TF_DataModule& dm, const QString& cashier, const QString& start, const QString& end,
                          const Takings& t, double handedOver, const QString& note);

// "jbxp58.fr3" on the 58 mm roll, "jbxp.fr3" otherwise.
QString handoverTemplate(const ReceiptSettings& settings);
common::PrintVariables handoverVariables(db::TF_DataModule& dm, std::int64_t id);
// Prints (or previews, as the receipt settings say) the handover record's receipt.
common::PrintResult printHandover(db::TF_DataModule& dm, std::int64_t id, const ReceiptOutput& output);

// Earlier handovers begun within the dates, of one operator ("" for all), into Q_Jbgl.
void openHandovers(db::TF_DataModule& dm, const QDate& from, const QDate& to, const QString& cashier);

// A cash entry: draws its number ("RK" in, "CK" out, counted in jxc_crk only) and writes the
// row in one transaction, so that two tills never share a number. Answers the number.
enum class CashEntry { In, Out };
QString saveCashEntry(db::TF_DataModule& dm, const common::RunState& state, CashEntry kind, double amount);
QString cashEntryPrefix(CashEntry kind);
// The same entry made in the back office: dated today without a time, under the cashier chosen
// there, the amount as typed (only 0 is refused, by the dialog).
QString saveOfficeCashEntry(db::TF_DataModule& dm, CashEntry kind, double amount, const QString& cashier);

}  // namespace pos

namespace pos {

// The cashier's sales by goods between the dates, net of returns, into Q_PosxsSyy; held sales
// are no sales.
void openCashierDetail(db::TF_DataModule& dm, const QString& cashier, const QDate& from, const QDate& to);
// "possyymx58.fr3" on the 58 mm roll, "possyymx.fr3" otherwise.
QString cashierDetailTemplate(const ReceiptSettings& settings);
// Till sales and returns of every cashier between the dates, newest first, into Q_PosDyxp; the
// lines of one into Q_PosDyxp2.
void openReprintList(db::TF_DataModule& dm, const QDate& from, const QDate& to);
void openReprintLines(db::TF_DataModule& dm, const QString& number);

}  // namespace pos
