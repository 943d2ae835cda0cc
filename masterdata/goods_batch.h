#pragma once
// The batch tools of the product list: deleting the selected products (each with the single
// delete's business check), setting their minimum stock, and deriving one price column from
// another for a class or for every product.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace db {
class TF_DataModule;
}

namespace masterdata {

// A product as the list shows it.
struct GoodsRef {
    qint64 id = -1;
    QString code;
    QString name;
};

// Hears how many of the products are done.
using Progress = std::function<void(int done, int total)>;

struct BatchDeleteOutcome {
    int deleted = 0;
    QStringList refusals;          // one line per product kept, in the order of the selection
    std::vector<GoodsRef> kept;    // those products
};
// Deletes each product that may go as the single delete does (one transaction per product; only
// the last commit waits for the disk, which makes the earlier ones durable with it; the pictures
// after that) and lists the others with the reason.
BatchDeleteOutcome deleteGoodsBatch(db::TF_DataModule& dm, const std::vector<GoodsRef>& goods,
                                    const Progress& progress = {});

// Sets the minimum stock of the products (by id), in one transaction; the column holds whole
// numbers, so the value is rounded to one.
void setMinimumStock(db::TF_DataModule& dm, const std::vector<GoodsRef>& goods, double value);

// A price column with its caption in the lists of the wholesale dialog.
struct PriceColumn {
    const char16_t* caption;
    const char16_t* column;
};
// The columns a derivation may set, and those it may start from, in the order listed.
std::span<const PriceColumn> wholesaleTargets();
std::span<const PriceColumn> wholesaleSources();

// target := source × factor (kept to eight decimals, not rounded further) for every product of
// the class with that code, or of every product when none is given. The indexes are those of
// the two lists.
void defineWholesalePrices(db::TF_DataModule& dm, int target, int source, double factor,
                           const std::optional<QString>& classCode);

}  // namespace masterdata
