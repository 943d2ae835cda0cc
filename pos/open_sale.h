#pragma once
// The open sale of the till: its lines live in jxc_lsxssp under the sale's number and the
// cashier's name from the first scan until the sale is paid, held or deleted. Finding the goods
// and batch to sell, writing a line at the cascade's price, the panel's changes, gifts, deleting
// lines and the total. Every change is one transaction.

#include "pos/pricing.h"
#include "pos/session.h"

#include <QString>
#include <cstdint>

namespace db {
class Dataset;
class TF_DataModule;
}
namespace common {
struct RunState;
}
namespace posting {
class OperatorPrompts;
}

namespace pos {

inline constexpr char16_t kPseudoGoods[] = u"00000000";

// The number a new sale on the screen starts under: today's next "XS" number.
QString newSaleNo(db::TF_DataModule& dm);

// Opens Q_Posxs on the lines of the number and cashier, in the order they were rung up, the
// goods name followed by the barcode's remark and the gift mark.
db::Dataset& openGridViewData(db::TF_DataModule& dm, const QString& number, const QString& cashier);

// updateBottomHjje: with roundTotals on, rounds the lines' amounts to totalDecimals first;
// then the sum of the lines' amounts rounded to 2 decimals as the database gives it ("12.5";
// "" without lines).
QString updateBottomHjje(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                         const QString& cashier);
// updateBottomJe: the sum over the number's lines but the pseudo goods' ("0" when empty).
QString totalWithoutPseudo(db::TF_DataModule& dm, const QString& number);

// The search of the barcode field: a unit barcode, an extra barcode, the main barcode, then
// any goods whose code, name, short code or barcode holds the key. Opens Q_PosGoods on what it
// finds, batch rows of the store with the earliest expiry first.
struct SearchOutcome {
    int rows = 0;
    bool addAtOnce = false;   // one row, or the key was a barcode: the first row is added
};
SearchOutcome setFilterGoods(db::TF_DataModule& dm, const common::RunState& state, const QString& key,
                             const QString& store);

// One row of the search as a new line reads it.
struct GoodsRow {
    QString goods;     // g_sn
    QString unit;      // dwname: the unit the barcode stands for
    QString barcode;   // sptm
    QString batchNo, expiry, madeOn, sterileBatch;   // t_ph, t_yxq, t_scrq, t_mjph
    double salePrice = 0;     // g_sj
    double retailPrice = 0;   // g_lsj
    double memberPrice = 0;   // g_hyj
    double specialPrice = 0;  // g_tj
    double goodsDiscount = 1; // g_dzll
    bool onSpecial = false;   // g_tjsp
    bool hasPeriod = false;   // g_tjqx
    QString specialFrom, specialTo;   // g_ks, g_js
};
GoodsRow goodsRowAt(db::Dataset& goods);

// The price of a new line of the goods for the member on the sale (none when absent).
LinePrice linePriceFor(db::TF_DataModule& dm, const common::RunState& state, const TillMember& member,
                       const GoodsRow& row, double unitFactor);

enum class AddOutcome { Added, Refused, Declined };
// selectGoods: the expiry check (refused or asked through `prompts`), then the line at the
// cascade's price. When another till has taken the sale's number meanwhile, the sale moves to a
// new number with the cashier's earlier lines, in the same transaction; session.saleNo follows.
AddOutcome selectGoods(db::TF_DataModule& dm, const common::RunState& state, TillSession& session,
                       const QString& store, const GoodsRow& row, posting::OperatorPrompts& prompts);

void deleteLine(db::TF_DataModule& dm, std::int64_t lineId);
void deleteAllLines(db::TF_DataModule& dm, const QString& number, const QString& cashier);

// Saving the quantity and price panel on one line: the line takes quantity, price and rate;
// with the whole-sale discount every other line of the sale takes the rate, otherwise with the
// permanent price the goods' sale price becomes the new price. Refused values are not saved:
// check them with panelRefusal first.
struct PanelSave {
    PanelValues values;
    bool permanentPrice = false;   // 永久改变该商品的价格(F7), enabled and ticked
    bool wholeSale = false;        // 整单折扣(F8), enabled and ticked
};
void savePanel(db::TF_DataModule& dm, std::int64_t lineId, const QString& number, const QString& cashier,
               const PanelSave& save);

// Marks the line a free gift: price and amounts 0, the cost kept.
void setZp(db::TF_DataModule& dm, std::int64_t lineId);

}  // namespace pos
