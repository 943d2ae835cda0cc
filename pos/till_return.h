#pragma once
// A return at the till against a till sale: the sale's lines loaded under a provisional "XT"
// number of the cashier, trimmed, then written as an approved customer return with its
// negative till mirror, the member side taken back and the refund booked, in one transaction.
//
// Each return line keeps the id of the sale line it came from (id2, as customer returns always
// have), so a line offers at most what was sold less what approved returns took back.

#include "pos/payment.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace pos {

// The refund total rounded up to the payment decimals, on its decimal text: 12.341 gives 12.35
// with two decimals, 12.4 with one, 13 with none; 12.3 stays.
double refundTotal(double total, int decimals);

// A new provisional return number; the cashier's lines left under it are removed.
QString provisionalReturnNo(db::TF_DataModule& dm, const QString& cashier);
// Opens Q_Posth on the return's lines of the cashier, with the goods' names.
void openReturnLines(db::TF_DataModule& dm, const QString& returnNo, const QString& cashier);

struct ReturnSource {
    QString number;
    QString date;       // pos_xsrq
    QString cardNo;     // hy_bh
    QString member;     // hy_sn
    QString staff;      // u_sn
    QString store;      // ck_sn
    QString customer;   // kh_sn
};

enum class LoadResult { Loaded, NotFound, GiftReleased, NothingLeft };
// Loads the sale's lines under the return number (replacing what was loaded); a number that
// another cashier's lines use is replaced first (`returnNo` follows).
LoadResult loadSale(db::TF_DataModule& dm, const common::RunState& state, QString& returnNo, const QString& saleNo,
                    ReturnSource* source);

// The refusal of a new quantity for a line that offers `offered`, "" when it is fine.
QString quantityRefusal(double quantity, double offered);
void setReturnQuantity(db::TF_DataModule& dm, std::int64_t lineId, double quantity);
void deleteReturnLine(db::TF_DataModule& dm, std::int64_t lineId);
// The sum of the return's line amounts.
double returnLinesTotal(db::TF_DataModule& dm, const QString& returnNo, const QString& cashier);

struct Refund {
    double total = 0;   // T, rounded up
    std::array<double, kTenderCount> tenders{};
    QString changeText;
    QString remark;
};
// The refund dialog's change: the tenders less T.
double refundChange(const Refund& refund);

// The sale finder: till documents between the dates (held sales left out) whose number,
// member name, card or code holds the key, newest number first, in the stores the cashier may
// see; into Q_Poslsz. The lines of one into Q_Poslsz2.
void openTillDocuments(db::TF_DataModule& dm, const common::RunState& state, const QDate& from, const QDate& to,
                       const QString& key);
void openTillDocumentLines(db::TF_DataModule& dm, const QString& number);

// Writes and posts the return; answers the number it was written under.
QString postTillReturn(db::TF_DataModule& dm, const common::RunState& state, const QString& returnNo,
                       const ReturnSource& source, const Refund& refund);

}  // namespace pos
