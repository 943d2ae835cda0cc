#pragma once
// Exchanging points for gift products: the frequency rule, the lines of an exchange being
// built, its confirmation (header, points, expense, "dh" ledger rows, stock, moving average,
// month totals) and the undo of one confirmed line. The confirmation and the undo are each one
// transaction.

#include "common/documents/doc_kind.h"

#include <QDate>
#include <QString>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace members {

inline constexpr char16_t kWalkInMember[] = u"100001";

// The exchange as a document kind: numbered by the day it is made, its lines written straight
// into jxc_dhzp under that number and the operator's name.
const common::documents::DocKind& exchangeKind();
// The number a new exchange is entered under.
QString provisionalExchangeNumber(db::TF_DataModule& dm);

// The first and last day of the period of the frequency rule around today: the day, the week
// from Sunday, the month; nothing for "无限制".
struct Period {
    QDate from, to;
    bool valid() const { return from.isValid(); }
};
Period exchangePeriod(int frequency, const QDate& today);
// The time of an exchange of the member within the period, "" when none.
QString exchangeInPeriod(db::TF_DataModule& dm, const QString& memberCode, int frequency, const QDate& today);
// kExchangedAt with the period and the time.
QString exchangedNotice(int frequency, const QString& when);

// Adds one item of the gift to the exchange's lines, or answers the refusal. The number
// may change when another operator's lines already use it.
struct GiftPick {
    QString docNo;
    QString warehouse;
    QString goodsCode;
    bool walkIn = false;
    bool memberLoaded = false;
};
struct PickResult {
    QString refusal;
    QString docNo;
};
PickResult addGiftLine(db::TF_DataModule& dm, const common::RunState& state, const GiftPick& pick);
// A new quantity, checked against the warehouse stock unless negative stock is allowed.
QString setGiftLineQuantity(db::TF_DataModule& dm, const common::RunState& state, qint64 lineId, double quantity,
                            const QString& warehouse);
void deleteGiftLine(db::TF_DataModule& dm, qint64 lineId);

struct ExchangeInput {
    QString docNo;
    QString warehouse;
    bool walkIn = false;
    QString memberCode;      // "" when no member is loaded
    QString memberName;
    bool exchangedInPeriod = false;
};
struct ExchangeResult {
    QString refusal;        // "" when done; empty too when there was nothing to confirm
    bool done = false;
    QString docNo;          // the number the exchange was saved under
};
ExchangeResult confirmExchange(db::TF_DataModule& dm, const common::RunState& state, const ExchangeInput& in);

// Gives back one line of a confirmed exchange: points, stock, ledger row and its share of the
// expense; the header goes with its last line.
void undoExchangeLine(db::TF_DataModule& dm, const common::RunState& state, qint64 lineId);

// Gift products offered for points: offering sets the points per item, withdrawing clears both.
QString offerGiftProduct(db::TF_DataModule& dm, const QString& goodsCode, int points, bool offer);
void withdrawGiftProduct(db::TF_DataModule& dm, const QString& goodsCode);

}  // namespace members
