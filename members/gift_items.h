#pragma once
// Gift items with their own stock (jxc_zpxx), their receipts (jxc_zpjh) and movements, and
// the list of the confirmed exchanges of gift products.

#include "members/members.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace members {

// Lines of confirmed exchanges between the days, newest first; the member key in card number
// or name, the gift key in product code, name or short code.
Statement exchangeLinesStatement(const QDate& from, const QDate& to, const QString& memberKey, const QString& giftKey);
// Gift products not offered (false) or offered (true) for points.
Statement giftProductsStatement(bool offered);

struct GiftItem {
    QString code;
    QString name;
    double stock = 0;
    double points = 0;
};
// Adds an item (no id) or changes the one with that id; the checks come first, the code is
// unique. An item with receipts keeps its code, name and stock.
QString saveGiftItem(db::TF_DataModule& dm, std::optional<qint64> id, const GiftItem& item);
bool giftItemHasReceipts(db::TF_DataModule& dm, const QString& code);
// kGiftItemHasBusiness for an item with receipts.
QString giftItemDeleteRefusal(db::TF_DataModule& dm, const QString& code);
void deleteGiftItem(db::TF_DataModule& dm, qint64 id);
// Books a receipt (0 is fine, less is refused) and raises the item's stock.
QString receiveGiftItem(db::TF_DataModule& dm, const common::RunState& state, const QString& code, double quantity);

Statement giftItemsStatement(const QString& key);
// The receipts within the days, and every exchange and gift line of the code whatever its date.
Statement giftMovementsStatement(const QString& code, const QDate& from, const QDate& to);

}  // namespace members
