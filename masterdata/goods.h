#pragma once
// The product list: its statement, the search and class filters, the footer's stock total,
// the database sort, and the actions of the list on products (delete with its business check,
// disable and enable, class change, the preset-cost flag, price labels).

#include "db/dataset.h"
#include "db/value.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>
#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}

namespace masterdata {

// The built-in pseudo product that balances discounts; never deleted, never enabled.
inline constexpr char16_t kPseudoGoods[] = u"00000000";

struct Statement {
    QString sql;
    db::Params params;
};

// What the list shows: with or without disabled products (and the pseudo product), narrowed
// by a search text or by a class with everything below it.
struct GoodsListOptions {
    bool showDisabled = false;
    QString search;             // K, as db::searchKey() gives it; "" for none
    std::optional<QString> classCode;   // replaces the search: the class and its subclasses
    int quantityDecimals = 2;
};
Statement goodsListStatement(const GoodsListOptions& options);

// The searched texts of the listed products, upper-cased once for each reading of the rows,
// so that the search at every keystroke over 100,000 products only compares. A filter made
// here stays right when the rows are read again: it notices and builds the texts anew.
class GoodsSearchIndex {
public:
    // The grid filter of the per-keystroke search: K anywhere in the short code, name, code,
    // model, main barcode, registration certificate or generic name. An empty K
    // removes the filter (an empty function).
    db::Dataset::Filter filter(const db::Dataset& goods, const QString& key);
    // The footer's stock total over the rows read, as goodsStockTotal() counts it (enabled
    // products, K in code, name, short code, barcode, model or certificate, the
    // class with its subclasses); the caller makes sure the rows hold every product counted.
    double stockTotal(const db::Dataset& goods, const QString& key, const QString& classCode);
    // Builds the texts now (a window does it right after listing, before the first key).
    void prepare(const db::Dataset& goods) { texts_->refresh(goods); }

private:
    struct Texts {
        const db::Dataset* goods = nullptr;
        std::uint64_t version = 0;
        bool built = false;
        // The searched fields of all rows, folded as db::searchKey() folds, one after another in one block of memory:
        // row r runs from start[r] to start[r + 1], the footer's part of it to footerEnd[r].
        QString all;
        std::vector<qsizetype> start;
        std::vector<qsizetype> footerEnd;
        std::vector<double> stock;             // g_kc of enabled products, NaN for disabled ones
        std::vector<int> classOf;              // the row's class code, an index into classCodes
        QStringList classCodes;
        // What the last filter found: the key, and for each row whether the footer's part holds it.
        QString lastKey;
        std::vector<char> footerHit;
        void refresh(const db::Dataset& ds);
        qsizetype find(size_t row, const QString& key) const;   // -1, or where the row holds the key
    };
    std::shared_ptr<Texts> texts_ = std::make_shared<Texts>();
};

// A filter of its own index (a single search).
db::Dataset::Filter goodsSearchFilter(const db::Dataset& goods, const QString& key);
// The grid filter of a class code: the product's class code starts with it, or (the popup's
// "show this class") holds it anywhere. An empty code removes the filter.
db::Dataset::Filter classCodeFilter(const db::Dataset& goods, const QString& code, bool anywhere = false);

// The footer's stock total: enabled products, narrowed by the stored search text and by the
// class that is current in the tree (its code, "" for the root).
double goodsStockTotal(db::TF_DataModule& dm, const QString& storedSearch, const QString& classCode);

// The sort expression of a grid field, "" when the field cannot be sorted.
QString sortExpression(const QString& field);
// The statement with its ordering replaced: from the last "order" (at most the fourth) to its
// end becomes `orderBy` ("order by a.g_name desc").
QString replaceOrderBy(const QString& sql, const QString& orderBy);

// The number of a document that uses the product, the first found in the order of the
// document tables; nullopt when it has none. Opening-stock rows of the ledger do not count.
std::optional<QString> goodsBusinessDocument(db::TF_DataModule& dm, const QString& code);
// The same for many products at once: the number by product code, for those that have one.
QHash<QString, QString> goodsBusinessDocuments(db::TF_DataModule& dm, const QStringList& codes);
// kGoodsBuiltIn, kGoodsHasBusiness with the document's number, or "" when it may go.
QString goodsDeleteRefusal(db::TF_DataModule& dm, const QString& code);
// Deletes the product with its units, barcodes, ledger, stock and batch rows in one
// transaction, then its picture file beside the program.
void deleteGoods(db::TF_DataModule& dm, const QString& code);
// The two steps of it: the rows in one transaction, and the picture file, once the rows are
// gone for good.
void deleteGoodsRows(db::TF_DataModule& dm, const QString& code);
void removeGoodsPicture(db::TF_DataModule& dm, const QString& code);

// Disables or enables one product; the pseudo product stays disabled.
void setGoodsDisabled(db::TF_DataModule& dm, qint64 id, bool disabled);
// Sets or clears "预设进价作为销售成本价" of the products.
void setPresetCostAsSaleCost(db::TF_DataModule& dm, const QList<qint64>& ids, bool on);
// Moves the products to the class with that code; their codes stay.
void moveGoodsToClass(db::TF_DataModule& dm, const QList<qint64>& ids, const QString& classCode);

// The rows of the price labels: one product, or the listed ones (the search text T over name,
// code, short code and model, else the current class only, without subclasses).
Statement priceLabelStatement(const QString& companyShortName, qint64 id);
Statement priceLabelsStatement(const QString& companyShortName, const QString& search, const QString& classCode,
                               bool showDisabled);

}  // namespace masterdata
