/*
 * Applies one action to many products: deleting them with a refusal line for each one kept,
 * setting the minimum stock, and computing one price column from another. The batch delete asks
 * about documents once for all products, deletes product by product while reporting progress, and
 * removes the pictures at the end. The price definition takes its columns as positions in two
 * fixed lists, which are also handed out for display.
 */
#include "masterdata/goods_batch.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/deferred_durability.h"
#include "db/value.h"
#include "masterdata/goods.h"
#include "masterdata/texts.h"

#include <QHash>
#include <iterator>
#include <stdexcept>

namespace masterdata {

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QString refusalLine(const GoodsRef& g, const QString& reason)
{
    return text(kBatchRefusalCode) + g.code + text(kBatchRefusalName) + g.name + reason;
}

// The position in this list is the target number defineWholesalePrices() expects, so reordering
// entries changes what a caller's number means; the same goes for the sources below.
const PriceColumn kTargets[] = {
    {u"一级批发价", u"g_sj1"}, {u"二级批发价", u"g_sj2"}, {u"三级批发价", u"g_sj3"}, {u"四级批发价", u"g_sj4"},
    {u"五级批发价", u"g_sj5"}, {u"零售价", u"g_lsj"},     {u"预设售价", u"g_sj"},
};

const PriceColumn kSources[] = {
    {u"预设售价", u"g_sj"},    {u"一级批发价", u"g_sj1"}, {u"二级批发价", u"g_sj2"}, {u"三级批发价", u"g_sj3"},
    {u"四级批发价", u"g_sj4"}, {u"五级批发价", u"g_sj5"}, {u"零售价", u"g_lsj"},     {u"预设进价", u"g_jj"},
    {u"上次进价", u"g_scjj"},  {u"成本均价", u"g_pjjj"},
};

}  // namespace

BatchDeleteOutcome deleteGoodsBatch(db::TF_DataModule& dm, const std::vector<GoodsRef>& goods, const Progress& progress)
{
    QStringList codes;
    // The pseudo product is left out of the lookup because it is refused in any case, with its own
    // reason.
    for (const GoodsRef& g : goods)
        if (g.code != QStringView(kPseudoGoods))
            codes << g.code;
    const QHash<QString, QString> business = goodsBusinessDocuments(dm, codes);
    const auto refusal = [&business](const GoodsRef& g) -> std::optional<QString> {
        if (g.code == QStringView(kPseudoGoods))
            return text(kBatchRefusalBuiltIn);
        if (const auto number = business.constFind(g.code); number != business.cend())
            return text(kBatchRefusalBusiness) + *number + text(kBatchRefusalBusinessEnd);
        return std::nullopt;
    };
    // Stays -1 when all products are refused; the deferral then simply ends with its block. If the
    // first and third of four may go, it is 2, and the deferral ends just before the third is
    // deleted.
    qsizetype last = -1;   // the last product that goes
    for (qsizetype i = 0; i < qsizetype(goods.size()); ++i)
        if (!refusal(goods[size_t(i)]))
            last = i;

    // One transaction per product; only the last one waits for the disk, and with it every
    // earlier one is there for good. The pictures go after that.
    BatchDeleteOutcome outcome;
    QStringList deleted;
    const int total = int(goods.size());
    {
        std::optional<db::DeferredDurability> deferred(std::in_place, dm.ADOConn);
        for (int i = 0; i < total; ++i) {
            const GoodsRef& g = goods[size_t(i)];
            if (const auto reason = refusal(g)) {
                outcome.refusals << refusalLine(g, *reason);
                outcome.kept.push_back(g);
            } else {
                if (i == last)
                    deferred.reset();
                deleteGoodsRows(dm, g.code);
                deleted << g.code;
            }
            // Refused products count as progress too, so the count reaches the total.
            if (progress)
                progress(i + 1, total);
        }
    }
    for (const QString& code : deleted)
        removeGoodsPicture(dm, code);
    outcome.deleted = int(deleted.size());
    return outcome;
}

void setMinimumStock(db::TF_DataModule& dm, const std::vector<GoodsRef>& goods, double value)
{
    // The minimum is stored as a whole number: 2.6 becomes 3.
    const auto whole = static_cast<long long>(db::roundTo(value, 0));
    db::Transaction tx(dm.ADOConn);
    for (const GoodsRef& g : goods)
        dm.execSql(QStringLiteral("update jxc_goods set g_zdkc=? where id=?"), {whole, static_cast<long long>(g.id)});
    tx.commit();
}

std::span<const PriceColumn> wholesaleTargets()
{
    return kTargets;
}

std::span<const PriceColumn> wholesaleSources()
{
    return kSources;
}

void defineWholesalePrices(db::TF_DataModule& dm, int target, int source, double factor,
                           const std::optional<QString>& classCode)
{
    // Checked before either list is indexed, so a bad number throws and no price is changed.
    if (target < 0 || target >= int(std::size(kTargets)) || source < 0 || source >= int(std::size(kSources)))
        throw std::invalid_argument("no such price column");
    // The columns come from the two fixed lists, never from input.
    const QString set = QStringLiteral("update jxc_goods set %1=round(%2*?,8)")
                            .arg(QString::fromUtf16(kTargets[target].column), QString::fromUtf16(kSources[source].column));
    // Target 0, source 7 and factor 1.2 set g_sj1 to g_jj times 1.2, so 10 gives 12. A class code
    // limits this to products of exactly that class, without subclasses; none means all products.
    if (classCode)
        dm.execSql(set + QStringLiteral(" where gc_sn=?"), {factor, *classCode});
    else
        dm.execSql(set, {factor});
}

}  // namespace masterdata
