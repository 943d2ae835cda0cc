/*
 * Checks and saves changes to an existing product. The refusal and the two "taken by other"
 * questions only read the database, while saveModifiedGoods does the writing inside one
 * transaction. There the stored row is read first, because the price right, the code lock and the
 * ledger updates all depend on the old values. The settled fields then go through
 * goodsFieldColumns into one update, followed by the log entry and the tables that refer to the
 * product by code or repeat its texts.
 */
#include "masterdata/modify_goods.h"

#include "common/lookups.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/goods.h"
#include "masterdata/texts.h"

#include <stdexcept>

namespace masterdata {

namespace {

struct Stored {
    QString code, name, unit, model, certificate;
    double purchasePrice = 0, salePrice = 0;
};

// Reads the old values inside the caller's transaction. A missing row throws rather than giving an
// empty Stored, because empty old values would make the later comparisons treat every field as
// changed.
Stored storedGoods(db::TF_DataModule& dm, qint64 id)
{
    db::Dataset& q = dm.openSelectQuery(
        QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_jj,g_sj from jxc_goods where id=?"),
        {static_cast<long long>(id)});
    if (q.isEmpty()) {
        q.close();
        throw std::runtime_error("the product to modify is gone");
    }
    Stored s{q.fieldByName(u"g_sn").asString(),      q.fieldByName(u"g_name").asString(),
             q.fieldByName(u"dw_name").asString(),   q.fieldByName(u"gg_name").asString(),
             q.fieldByName(u"color_name").asString(), q.fieldByName(u"g_jj").asFloat(),
             q.fieldByName(u"g_sj").asFloat()};
    q.close();
    return s;
}

// The queries passed in select the constant 1, so the text is empty only when no row matched. A
// query for a nullable column could not be tested this way.
bool anyRow(db::TF_DataModule& dm, const QString& sql, const db::Params& params)
{
    return !dm.getSqlValue(sql, params).isEmpty();
}

// The ledger keeps its own copy of some product fields; a copy follows the product's change.
void carryIntoLedger(db::TF_DataModule& dm, const char* column, const QString& oldValue, const QString& newValue,
                     const QString& code, bool onlyOldValue)
{
    if (oldValue == newValue)
        return;
    // The column name is placed into the SQL text because a placeholder can stand only for a
    // value, so it must be a fixed name from the code. With onlyOldValue, rows that differ from
    // the old value keep theirs: on a change from A to B, a row reading A becomes B and a row
    // reading C stays C.
    const QString c = QString::fromLatin1(column);
    if (onlyOldValue)
        dm.execSql(QStringLiteral("update jxc_goodslist set %1=? where %1=? and g_sn=?").arg(c), {newValue, oldValue, code});
    else
        dm.execSql(QStringLiteral("update jxc_goodslist set %1=? where g_sn=?").arg(c), {newValue, code});
}

}  // namespace

QString modifyGoodsRefusal(db::TF_DataModule& dm, qint64 id, const NewGoods& g)
{
    if (g.className.isEmpty())
        return QString::fromUtf16(kClassRequired);
    if (g.code.isEmpty())
        return QString::fromUtf16(kCodeRequired);
    if (g.name.isEmpty())
        return QString::fromUtf16(kNameRequired);
    // The "add new unit" entry of the unit list is an ordinary text here, so it has to be refused
    // explicitly or it would be stored as the unit.
    if (g.unit.isEmpty() || g.unit == QString::fromUtf16(kAddUnitItem))
        return QString::fromUtf16(kUnitRequired);
    // The product's own row is left out by id, otherwise saving with an unchanged code would be
    // refused.
    if (anyRow(dm, QStringLiteral("select 1 from jxc_goods where g_sn=? and id<>?"), {g.code, static_cast<long long>(id)}))
        return QString::fromUtf16(kCodeTaken);
    return {};
}

bool barcodeTakenByOther(db::TF_DataModule& dm, qint64 id, const QString& barcode)
{
    // An empty barcode is not looked up, so several products without a barcode do not clash.
    return !barcode.isEmpty()
           && anyRow(dm, QStringLiteral("select 1 from jxc_goods where g_sptm=? and id<>?"),
                     {barcode, static_cast<long long>(id)});
}

bool nameTakenByOther(db::TF_DataModule& dm, qint64 id, const QString& name)
{
    // The typed name goes through safeText first because the column holds names in that form; a
    // raw comparison could miss an equal name.
    return anyRow(dm, QStringLiteral("select 1 from jxc_goods where g_name=? and id<>?"),
                  {common::safeText(name), static_cast<long long>(id)});
}

// These tables refer to the product by its code rather than its id, so a new code would cut their
// rows off from it. The document check comes first and the search stops at the first table with a
// match.
bool goodsCodeLocked(db::TF_DataModule& dm, const QString& code)
{
    if (goodsBusinessDocument(dm, code))
        return true;
    // Opening-stock rows, stock, batch stock and quotations name the product too.
    for (const char16_t* table : {u"jxc_goodslist", u"jxc_kcsp", u"jxc_tkc", u"jxc_ghsbj"})
        if (anyRow(dm, QStringLiteral("select 1 from %1 where g_sn=? limit 1").arg(QString::fromUtf16(table)), {code}))
            return true;
    return false;
}

bool mayEditPresetPrices(db::TF_DataModule& dm, const common::RunState& state)
{
    return common::hasRight(dm, state, u"qtcz", 19);   // "允许修改预设售价,进价"
}

ModifyResult saveModifiedGoods(db::TF_DataModule& dm, const common::RunState& state, qint64 id, NewGoods g,
                               const ModifyOptions& options)
{
    const bool mayEditPrices = mayEditPresetPrices(dm, state);
    db::Transaction tx(dm.ADOConn);
    const Stored old = storedGoods(dm, id);
    // Without the right, the typed prices are replaced in the local copy, so the later steps that
    // use the purchase price also see the stored one.
    if (!mayEditPrices) {
        g.purchasePrice = old.purchasePrice;
        g.salePrice = old.salePrice;
    }
    // A locked code is put back silently rather than refused, and the other changes are still
    // saved. From here on, g.code is the code the product really has after the save.
    if (g.code != old.code && goodsCodeLocked(dm, old.code))
        g.code = old.code;

    // Built only now because it takes its values from g, whose prices and code have just been
    // settled.
    GoodsColumns columns = goodsFieldColumns(g);
    // Posted receipts keep the costs they made; before the first one the preset price is the cost.
    if (!anyRow(dm, QStringLiteral("select 1 from jxc_goodslist where g_sn=? limit 1"), {old.code})) {
        columns.emplace_back(QStringLiteral("g_scjj"), g.purchasePrice);
        columns.emplace_back(QStringLiteral("g_pjjj"), g.purchasePrice);
    }
    QStringList sets;
    db::Params values;
    // Names and values are collected in the same order, giving for example "g_sn=?,g_name=?", and
    // the id comes last for the where clause.
    for (const auto& [name, value] : columns) {
        sets << name + QStringLiteral("=?");
        values.push_back(value);
    }
    values.push_back(static_cast<long long>(id));
    dm.execSql(QStringLiteral("update jxc_goods set %1 where id=?").arg(sets.join(u',')), values);

    const QString name = common::safeText(g.name);
    const QString model = common::safeTextMinimal(g.model);
    common::writeLog(dm, state,
                     QStringLiteral("修改商品，原商品信息，编号：") + old.code + QStringLiteral("，名称：") + old.name
                         + QStringLiteral("，规格型号：") + old.model + QStringLiteral("。新商品信息，编号：")
                         + g.code + QStringLiteral("，名称：") + name + QStringLiteral("，规格型号：") + model
                         + QStringLiteral("。"));
    // Unit and barcode rows are found by code and must move before the second unit is set again
    // under the new code.
    if (g.code != old.code)
        for (const char16_t* table : {u"jxc_goodsdw", u"jxc_goodstm"})
            dm.execSql(QStringLiteral("update %1 set g_sn=? where g_sn=?").arg(QString::fromUtf16(table)), {g.code, old.code});
    common::updateGoodsSecondUnit(dm, g.code);

    // The ledger is addressed by the new code. That still finds its rows, because a product with
    // ledger rows is locked and so keeps its old code.
    carryIntoLedger(dm, "g_name", old.name, name, g.code, true);
    carryIntoLedger(dm, "dw_name", old.unit, g.unit, g.code, true);
    // The ledger's model is compared with the product's, but stored fully sanitised.
    if (old.model != model)
        carryIntoLedger(dm, "gg_name", QString(), common::safeText(g.model), g.code, false);
    carryIntoLedger(dm, "color_name", old.certificate, g.certificate, g.code, true);

    // Matches on the class code, so the other products of the class are overwritten too. Mode 0
    // stores a commission of 0 whatever was typed.
    if (options.sameCommissionForClass)
        dm.execSql(QStringLiteral("update jxc_goods set g_tclb=?,g_tc=? where gc_sn=?"),
                   {g.commissionMode, g.commissionMode != 0 ? g.commission : 0.0, g.classCode});
    tx.commit();
    // Both codes are equal when the code was unchanged or locked, so the caller can compare them
    // to see whether the code really moved.
    return {old.code, g.code};
}

}  // namespace masterdata
