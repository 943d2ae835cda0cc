/*
 * Checks, saves and deletes the auxiliary units and extra barcodes of a product, in either the
 * real tables or the scratch ones, as the mode decides. Each save opens a transaction, runs the
 * matching refusal check inside it and returns that text without writing if there is one; empty
 * text means it was saved. After a change to the real units, the product's second unit is brought
 * up to date before the commit. The context supplies what the mode needs: the product code, the
 * row id or the operator.
 */
#include "masterdata/goods_units.h"

#include "common/lookups.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/value.h"
#include "masterdata/new_goods.h"
#include "masterdata/texts.h"

namespace masterdata {

namespace {

const char16_t* unitTable(UnitMode m)
{
    return isScratch(m) ? u"jxc_goodsdwtmp" : u"jxc_goodsdw";
}

const char16_t* barcodeTable(UnitMode m)
{
    return isScratch(m) ? u"jxc_goodstmp" : u"jxc_goodstm";
}

// Works with queries that select a constant such as 1, so that a hit gives non-empty text.
bool found(db::TF_DataModule& dm, const QString& sql, const db::Params& params)
{
    return !dm.getSqlValue(sql, params).isEmpty();
}

// A barcode in use anywhere: a unit (other than the row being changed when `exceptUnit` is
// set), a product's main barcode, an extra barcode (other than `exceptBarcode`).
bool barcodeInUse(db::TF_DataModule& dm, const QString& barcode, qint64 exceptUnit, qint64 exceptBarcode)
{
    // The two exceptions are separate because ids of different tables can be equal. A product's
    // main barcode has no exception, and callers pass -1 where no row is to be left out.
    return found(dm,
                 QStringLiteral("select 1 from jxc_goodsdw where g_sptm=? and id<>? union "
                                "select 1 from jxc_goods where g_sptm=? union "
                                "select 1 from jxc_goodstm where g_sptm=? and id<>?"),
                 {barcode, static_cast<long long>(exceptUnit), barcode, barcode, static_cast<long long>(exceptBarcode)});
}

QString goodsOfRow(db::TF_DataModule& dm, const char16_t* table, qint64 id)
{
    return dm.getSqlValue(QStringLiteral("select g_sn from %1 where id=?").arg(QString::fromUtf16(table)),
                          {static_cast<long long>(id)});
}

// The order must follow the columns from g_jj to g_lsj in saveAuxUnit, as the values are bound by
// position.
db::Params priceValues(const UnitPrices& p)
{
    return {db::roundTo(p.purchase, 8), db::roundTo(p.sale, 8), db::roundTo(p.levels[0], 8), db::roundTo(p.levels[1], 8),
            db::roundTo(p.levels[2], 8), db::roundTo(p.levels[3], 8), db::roundTo(p.levels[4], 8),
            db::roundTo(p.retail, 8)};
}

}  // namespace

std::optional<UnitMode> unitModeOf(const QString& openMode)
{
    if (openMode == u"spxxgl_add")
        return UnitMode::AddScratch;
    if (openMode == u"spxxgl_modi")
        return UnitMode::ModifyScratch;
    if (openMode == u"spxxgl_add2")
        return UnitMode::AddReal;
    if (openMode == u"spxxgl_modi2")
        return UnitMode::ModifyReal;
    return std::nullopt;
}

UnitPrices scaledPrices(const UnitPrices& base, double factor)
{
    // Rounded to 8 places, like the prices saved from it: a sale price of 2.5 with factor 12 gives
    // 30.
    auto scale = [factor](double v) { return db::roundTo(v * factor, 8); };
    UnitPrices p;
    p.purchase = scale(base.purchase);
    p.sale = scale(base.sale);
    for (size_t i = 0; i < p.levels.size(); ++i)
        p.levels[i] = scale(base.levels[i]);
    p.retail = scale(base.retail);
    return p;
}

QString auxUnitRefusal(db::TF_DataModule& dm, UnitMode mode, const AuxUnit& u, const UnitContext& c)
{
    if (u.unit.isEmpty() || u.unit == QString::fromUtf16(kAddUnitItem))
        return QString::fromUtf16(kUnitRequired);
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(u.factor > 0))
        return QString::fromUtf16(kFactorPositive);
    const QString barcodeInUseText = QString::fromUtf16(kBarcodeInUse);
    const QString unitInUseText = QString::fromUtf16(kUnitInUse);
    // A new row has no id yet, and -1 lets the id<>? conditions below compare against every stored
    // row. When changing, the row's own id keeps it from clashing with itself.
    const long long row = isAdd(mode) ? -1 : static_cast<long long>(c.rowId);
    const bool withBarcode = !u.barcode.isEmpty();
    if (isScratch(mode)) {
        if (mode == UnitMode::AddScratch && u.unit == c.mainUnit)
            return QString::fromUtf16(kUnitIsMainUnit);
        // Scratch rows are compared only with those of the same operator, so two operators can
        // prepare the same unit name at once.
        if (withBarcode && found(dm, QStringLiteral("select 1 from jxc_goodsdwtmp where a_name=? and g_sptm=? and id<>?"),
                                 {c.operatorName, u.barcode, row}))
            return barcodeInUseText;
        if (found(dm, QStringLiteral("select 1 from jxc_goodsdwtmp where a_name=? and dw_name=? and id<>?"),
                  {c.operatorName, u.unit, row}))
            return unitInUseText;
        return {};
    }
    // When changing a real unit the product comes from the stored row and not from the context, so
    // the name is compared within the product that owns the row.
    const QString goods = mode == UnitMode::AddReal ? c.goodsCode : goodsOfRow(dm, u"jxc_goodsdw", c.rowId);
    if (withBarcode && (u.barcode == c.mainBarcode || barcodeInUse(dm, u.barcode, row, -1)))
        return barcodeInUseText;
    if (u.unit == c.mainUnit
        || found(dm, QStringLiteral("select 1 from jxc_goodsdw where g_sn=? and dw_name=? and id<>?"), {goods, u.unit, row}))
        return unitInUseText;
    return {};
}

QString saveAuxUnit(db::TF_DataModule& dm, UnitMode mode, const AuxUnit& u, const UnitContext& c)
{
    db::Transaction tx(dm.ADOConn);
    // Checked inside the transaction, next to the write it guards; this return leaves without a
    // commit.
    if (QString refusal = auxUnitRefusal(dm, mode, u, c); !refusal.isEmpty())
        return refusal;
    const QString table = QString::fromUtf16(unitTable(mode));
    const double cost = db::roundTo(u.prices.purchase, 8);
    db::Params values{u.unit, u.barcode, db::roundTo(u.factor, 8)};
    for (const db::Value& v : priceValues(u.prices))
        values.push_back(v);
    // The purchase price also fills g_scjj, g_cbj and g_pjjj. That makes 3 + 8 + 3 = 14 values,
    // one for each name in columns below and in the same order.
    values.insert(values.end(), {cost, cost, cost});
    const QString columns = QStringLiteral("dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj");
    QString goods;
    if (isAdd(mode)) {
        // Scratch rows are stored under the product code "-1" and told apart by a_name, which is
        // why only this mode adds that column.
        goods = mode == UnitMode::AddScratch ? QStringLiteral("-1") : c.goodsCode;
        QString names = QStringLiteral("g_sn,") + columns;
        values.insert(values.begin(), goods);
        if (mode == UnitMode::AddScratch) {
            names += QStringLiteral(",a_name");
            values.push_back(c.operatorName);
        }
        // The placeholders are counted from values: 15 for a real row, with g_sn in front, and 16
        // for a scratch row, with the operator at the end.
        dm.execSql(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(table, names, QStringList(int(values.size()), QStringLiteral("?")).join(u',')),
                   values);
    } else {
        goods = goodsOfRow(dm, unitTable(mode), c.rowId);
        // Goes last, because the id is the final placeholder, after the 14 of the set list.
        values.push_back(static_cast<long long>(c.rowId));
        // Splitting and rejoining turns "dw_name,g_sptm" into "dw_name=?,g_sptm=?"; the last name
        // gets its "=?" from the text appended at the end.
        dm.execSql(QStringLiteral("update %1 set %2 where id=?").arg(table, columns.split(u',').join(QStringLiteral("=?,")) + QStringLiteral("=?")),
                   values);
    }
    if (!isScratch(mode))
        common::updateGoodsSecondUnit(dm, goods);
    tx.commit();
    return {};
}

void deleteAuxUnit(db::TF_DataModule& dm, qint64 rowId, const QString& goodsCode)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_goodsdw where id=?"), {static_cast<long long>(rowId)});
    // Follows the delete, so the second unit is chosen from the rows that remain. The caller must
    // pass the code of the product that owned the row, as it is not looked up here.
    common::updateGoodsSecondUnit(dm, goodsCode);
    tx.commit();
}

QString extraBarcodeRefusal(db::TF_DataModule& dm, UnitMode mode, const ExtraBarcode& b, const UnitContext& c)
{
    if (b.barcode.isEmpty())
        return QString::fromUtf16(kBarcodeRequired);
    const long long row = isAdd(mode) ? -1 : static_cast<long long>(c.rowId);
    // For real rows the product's main barcode in the context is compared first, then all stored
    // barcodes. Here -1 stands in the unit place and the row in the extra barcode place, the
    // reverse of the call in auxUnitRefusal.
    const bool taken = isScratch(mode)
                           // any operator's scratch barcodes: two products being added must not share one
                           ? found(dm, QStringLiteral("select 1 from jxc_goodstmp where g_sptm=? and id<>?"), {b.barcode, row})
                           : b.barcode == c.mainBarcode || barcodeInUse(dm, b.barcode, -1, row);
    return taken ? QString::fromUtf16(kBarcodeInUse) : QString();
}

QString saveExtraBarcode(db::TF_DataModule& dm, UnitMode mode, const ExtraBarcode& b, const UnitContext& c)
{
    db::Transaction tx(dm.ADOConn);
    if (QString refusal = extraBarcodeRefusal(dm, mode, b, c); !refusal.isEmpty())
        return refusal;
    const QString table = QString::fromUtf16(barcodeTable(mode));
    if (mode == UnitMode::AddScratch)
        dm.execSql(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1',?,?,?)"),
                   {b.barcode, b.remark, c.operatorName});
    else if (mode == UnitMode::AddReal)
        dm.execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,?)"),
                   {c.goodsCode, b.barcode, b.remark});
    else
        dm.execSql(QStringLiteral("update %1 set g_sptm=?,g_tmbz=? where id=?").arg(table),
                   {b.barcode, b.remark, static_cast<long long>(c.rowId)});
    tx.commit();
    return {};
}

}  // namespace masterdata
