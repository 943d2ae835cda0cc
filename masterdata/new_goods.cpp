/*
 * Creates products and supplies the field mapping that modifying them uses too. goodsFieldColumns
 * turns a NewGoods into column and value pairs, and readGoods makes the way back from a stored
 * row. insertNewGoods writes the product row, marks the operator's scratch rows that clash, and
 * copies the remaining ones under the new code, all in one transaction. The refusal and the
 * "taken" questions are separate calls to make before it, since the insert does not repeat them.
 * The rest prepares dialog input: a paste, a barcode derived from the code, and a scanned text.
 */
#include "masterdata/new_goods.h"

#include "common/codes.h"
#include "common/lookups.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/texts.h"

namespace masterdata {

QString newGoodsRefusal(db::TF_DataModule& dm, const NewGoods& g)
{
    if (g.className.isEmpty())
        return QString::fromUtf16(kClassRequired);
    if (g.code.isEmpty())
        return QString::fromUtf16(kCodeRequired);
    if (g.name.isEmpty())
        return QString::fromUtf16(kNameRequired);
    if (g.unit.isEmpty() || g.unit == QString::fromUtf16(kAddUnitItem))
        return QString::fromUtf16(kUnitRequired);
    // Unlike the check for a modified product, no row is left out, because the new product has no
    // row of its own yet.
    if (common::existsValue(dm, QStringLiteral("jxc_goods"), QStringLiteral("g_sn"), g.code))
        return QString::fromUtf16(kNewCodeTaken);
    return {};
}

bool barcodeTaken(db::TF_DataModule& dm, const QString& barcode)
{
    return !barcode.isEmpty() && common::existsValue(dm, QStringLiteral("jxc_goods"), QStringLiteral("g_sptm"), barcode);
}

bool nameTaken(db::TF_DataModule& dm, const QString& name)
{
    return common::existsValue(dm, QStringLiteral("jxc_goods"), QStringLiteral("g_name"), common::safeText(name));
}

QString defaultGoodsSupplier(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0 order by id limit 1"));
}

void clearGoodsScratchRows(db::TF_DataModule& dm, const QString& operatorName)
{
    // Scratch rows are kept per operator, so the rows another operator is collecting stay
    // untouched.
    dm.execSql(QStringLiteral("delete from jxc_goodsdwtmp where a_name=?"), {operatorName});
    dm.execSql(QStringLiteral("delete from jxc_goodstmp where a_name=?"), {operatorName});
}

// Both the insert and the update of a product are built from this list, so a column added here is
// written by both. Values that only a new product receives belong in insertGoodsRow instead, or
// each later modification would reset them.
GoodsColumns goodsFieldColumns(const NewGoods& g)
{
    // Some values are settled here rather than taken as typed. An empty class id becomes NULL
    // instead of 0, and the split factor is stored as 0 when the product is not splittable: a
    // factor of 10 left in the field is dropped. The short code is made from the trimmed name and
    // cut to 32 characters.
    const std::pair<const char*, db::Value> columns[] = {
        {"g_sn", g.code},
        {"g_name", common::safeText(g.name)},
        {"g_jm", common::leftChars(common::getPinyinInitials(g.name.trimmed()), 32)},
        {"dw_name", g.unit},
        {"g_jj", g.purchasePrice},
        {"g_sj", g.salePrice},
        {"g_zdkc", g.minStock},
        {"g_sccs", common::safeText(g.manufacturer)},
        {"g_bz", common::safeText(g.remark)},
        {"g_sptm", g.barcode},
        {"gc_cid", g.classId.isEmpty() ? db::Value() : db::Value(g.classId.toLongLong())},
        {"gc_sn", g.classCode},
        {"gg_name", common::safeTextMinimal(g.model)},
        {"color_name", g.certificate},
        {"g_clxs", g.splittable ? g.splitFactor : 0.0},
        {"g_tym", g.genericName},
        {"g_yjlx", g.deviceClass},
        {"g_bzq", double(g.shelfLifeMonths)},
        {"g_lsj", g.retailPrice},
        {"g_iszp", g.gift ? 1 : 0},
        {"g_gdcbj", g.presetCostAsSaleCost ? 1 : 0},
        {"g_sj1", g.levelPrices[0]},
        {"g_sj2", g.levelPrices[1]},
        {"g_sj3", g.levelPrices[2]},
        {"g_sj4", g.levelPrices[3]},
        {"g_sj5", g.levelPrices[4]},
        {"g_tclb", g.commissionMode},
        {"g_tc", g.commissionMode != 0 ? g.commission : 0.0},
        {"gg_jm", g.licence},
        {"color_jm", g.storage},
        {"g_zczh1", g.moreCertificates[0]},
        {"g_zczh2", g.moreCertificates[1]},
        {"g_zczh3", g.moreCertificates[2]},
        {"g_zczh4", g.moreCertificates[3]},
        {"g_zczhyxq", g.certificateExpiry},
        {"hj_name", g.shelf},
    };
    GoodsColumns out;
    for (const auto& [name, value] : columns)
        out.emplace_back(QString::fromLatin1(name), value);
    return out;
}

namespace {

void insertGoodsRow(db::TF_DataModule& dm, const NewGoods& g, const QString& supplier)
{
    GoodsColumns columns = goodsFieldColumns(g);
    // Starting values that the dialog fields do not supply. The three cost columns begin at the
    // preset purchase price, and the second unit begins as the base unit until auxiliary units are
    // copied. No column may also appear in goodsFieldColumns, as the insert would then name it
    // twice.
    const std::pair<const char*, db::Value> start[] = {
        {"g_zhxs", 1.0},      {"dw_name2", g.unit}, {"g_tjsp", 0},  {"g_kc", 0.0},   {"g_scjj", g.purchasePrice},
        {"g_cbj", g.purchasePrice}, {"g_pjjj", g.purchasePrice}, {"g_cgpl", 0}, {"g_xspl", 0}, {"g_jy", 0},
        {"ghs_sn", supplier}, {"g_tcje", 0.0},      {"g_dzll", 1.0}, {"g_tjqx", 0},   {"g_dxdz", 0},
        {"g_tj", 0.0},        {"g_hyj", 0.0},       {"g_sy", 0},     {"g_tssp", 0},   {"g_tsjf", 0.0},
    };
    for (const auto& [name, value] : start)
        columns.emplace_back(QString::fromLatin1(name), value);
    QStringList names;
    db::Params values;
    for (const auto& [name, value] : columns) {
        names << name;
        values.push_back(value);
    }
    // One placeholder is made for each name, so three columns would give "?,?,?".
    dm.execSql(QStringLiteral("insert into jxc_goods (%1) values (%2)")
                   .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
               values);
}

// Scratch barcodes that are in use elsewhere, or that are the new product's own barcode,
// are marked so that they are not copied.
void markClashingBarcodes(db::TF_DataModule& dm, const QString& operatorName, const QString& barcode)
{
    // Marking changes g_sn from '-1' to an empty text, and the later copy takes only rows with
    // '-1'. The scratch units are searched without regard to operator, so a barcode that anyone
    // has entered for a unit counts as in use. When a barcode is both an extra barcode and a
    // scratch unit's, it is the extra barcode row that gives way here.
    dm.execSql(QStringLiteral(R"(update jxc_goodstmp set g_sn='' where a_name=? and g_sn='-1' and (
                 ifnull(g_sptm,'')=? or
                 exists (select 1 from jxc_goods g where g.g_sptm=jxc_goodstmp.g_sptm) or
                 exists (select 1 from jxc_goodstm t where t.g_sptm=jxc_goodstmp.g_sptm) or
                 exists (select 1 from jxc_goodsdwtmp u where u.g_sptm=jxc_goodstmp.g_sptm) or
                 exists (select 1 from jxc_goodsdw d where d.g_sptm=jxc_goodstmp.g_sptm)))"),
               {operatorName, barcode});
}

// Scratch units whose barcode is in use, or is the product's own; units without a barcode
// that repeat the base unit.
void markClashingUnits(db::TF_DataModule& dm, const QString& operatorName, const QString& barcode, const QString& unit)
{
    // A unit may share the base unit's name if it has a free barcode of its own. With the base
    // unit "盒", a scratch row "盒" without a barcode is left behind, while "盒" with an unused
    // barcode is copied.
    dm.execSql(QStringLiteral(R"(update jxc_goodsdwtmp set g_sn='' where a_name=? and g_sn='-1' and (
                 (ifnull(g_sptm,'')<>'' and (g_sptm=? or
                   exists (select 1 from jxc_goods g where g.g_sptm=jxc_goodsdwtmp.g_sptm) or
                   exists (select 1 from jxc_goodstm t where t.g_sptm=jxc_goodsdwtmp.g_sptm))) or
                 (ifnull(g_sptm,'')='' and dw_name=?)))"),
               {operatorName, barcode, unit});
}

}  // namespace

void insertNewGoods(db::TF_DataModule& dm, const common::RunState& state, const NewGoods& g)
{
    const QString op = state.curOperatorName;
    db::Transaction tx(dm.ADOConn);
    // The product row comes first, with an empty supplier code when no supplier is marked default.
    insertGoodsRow(dm, g, defaultGoodsSupplier(dm));

    // Both marking steps must run before the copies below, which rely on the marks to skip
    // clashing rows.
    if (!dm.getSqlValue(QStringLiteral("select id from jxc_goodstmp where a_name=? limit 1"), {op}).isEmpty())
        markClashingBarcodes(dm, op, g.barcode);
    const bool hasUnits = !dm.getSqlValue(QStringLiteral("select id from jxc_goodsdwtmp where a_name=? limit 1"), {op}).isEmpty();
    if (hasUnits) {
        markClashingUnits(dm, op, g.barcode, g.unit);
        // The rows are copied in the order they were entered, and the new code replaces the
        // scratch marker. The scratch rows themselves stay in place; clearGoodsScratchRows removes
        // them.
        dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,"
                                  "g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj) select ?,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,"
                                  "g_sj3,g_sj4,g_sj5,g_lsj,g_scjj,g_cbj,g_pjjj from jxc_goodsdwtmp where g_sn='-1' and "
                                  "a_name=? order by id"),
                   {g.code, op});
        // Runs after the copy, so that the product's units are already stored under its code when
        // the second unit is chosen.
        common::updateGoodsSecondUnit(dm, g.code);
    }
    // Needs no check for existing rows, since a select that finds nothing inserts nothing.
    dm.execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) select ?,g_sptm,g_tmbz from jxc_goodstmp "
                              "where g_sn='-1' and a_name=? order by id"),
               {g.code, op});
    tx.commit();
}

std::optional<NewGoods> readGoods(db::TF_DataModule& dm, qint64 id)
{
    // The left join keeps a product whose class no longer exists; an inner join would make it look
    // as if the product were missing.
    db::Dataset& q = dm.openSelectQuery(
        QStringLiteral("select a.*,b.gc_name from jxc_goods a left join jxc_goodsclass b on a.gc_sn=b.gc_sn where a.id=?"),
        {static_cast<long long>(id)});
    if (q.isEmpty()) {
        q.close();
        return std::nullopt;
    }
    auto text = [&q](const char16_t* f) { return q.fieldByName(f).asString(); };
    auto real = [&q](const char16_t* f) { return q.fieldByName(f).asFloat(); };
    NewGoods g;
    g.classId = text(u"gc_cid");
    g.classCode = text(u"gc_sn");
    g.className = text(u"gc_name");
    g.code = text(u"g_sn");
    g.name = text(u"g_name");
    g.barcode = text(u"g_sptm");
    g.unit = text(u"dw_name");
    g.model = text(u"gg_name");
    g.deviceClass = text(u"g_yjlx");
    g.certificate = text(u"color_name");
    g.certificateExpiry = text(u"g_zczhyxq");
    g.licence = text(u"gg_jm");
    g.storage = text(u"color_jm");
    g.genericName = text(u"g_tym");
    g.shelfLifeMonths = int(q.fieldByName(u"g_bzq").asInteger());
    g.minStock = int(q.fieldByName(u"g_zdkc").asInteger());
    g.purchasePrice = real(u"g_jj");
    g.salePrice = real(u"g_sj");
    // Array positions 0 to 4 belong to the columns g_sj1 to g_sj5.
    for (int i = 0; i < 5; ++i)
        g.levelPrices[size_t(i)] = q.fieldByName(QStringLiteral("g_sj%1").arg(i + 1)).asFloat();
    g.retailPrice = real(u"g_lsj");
    g.commissionMode = int(q.fieldByName(u"g_tclb").asInteger());
    g.commission = real(u"g_tc");
    g.splitFactor = real(u"g_clxs");
    // There is no separate splittable column. The flag is derived from the factor, which works
    // because goodsFieldColumns stores 0 for products that cannot be split.
    g.splittable = g.splitFactor > 0;
    g.gift = q.fieldByName(u"g_iszp").asBoolean();
    g.presetCostAsSaleCost = q.fieldByName(u"g_gdcbj").asBoolean();
    g.shelf = text(u"hj_name");
    g.manufacturer = text(u"g_sccs");
    g.remark = text(u"g_bz");
    for (int i = 0; i < 4; ++i)
        g.moreCertificates[size_t(i)] = q.fieldByName(QStringLiteral("g_zczh%1").arg(i + 1)).asString();
    q.close();
    return g;
}

std::optional<NewGoods> goodsForPaste(db::TF_DataModule& dm, qint64 id)
{
    const std::optional<NewGoods> from = readGoods(dm, id);
    if (!from || from->className.isEmpty())   // the list lists only products of a class
        return std::nullopt;
    // Starts from a fresh record, so fields not copied below keep their defaults. Among them are
    // the barcode, which would otherwise clash with the source product's, and the level prices,
    // retail price and commission.
    NewGoods g;
    g.classId = from->classId;
    g.classCode = from->classCode;
    g.className = from->className;
    g.name = from->name;
    g.model = from->model;
    g.unit = from->unit;
    g.minStock = from->minStock;
    g.purchasePrice = from->purchasePrice;
    g.salePrice = from->salePrice;
    g.manufacturer = from->manufacturer;
    g.remark = from->remark;
    g.certificate = from->certificate;
    g.deviceClass = from->deviceClass;
    g.shelfLifeMonths = from->shelfLifeMonths;
    g.code = common::getNewGoodsCode(dm, g.classId);
    return g;
}

// For code " 0034 " and class id "12", setting 0 gives "0034" and setting 1 gives "120034". Any
// other setting, an empty code or the double-click option being off gives nullopt.
std::optional<QString> barcodeFromCode(const common::RunState& state, const QString& code, const QString& clickedClassId)
{
    const QString trimmed = code.trimmed();
    if (!state.dblClickAutoSelect || trimmed.isEmpty())
        return std::nullopt;
    if (state.barcodeFromCode == 0)
        return trimmed;
    if (state.barcodeFromCode == 1)
        return clickedClassId + trimmed;
    return std::nullopt;
}

std::optional<ScannedGoods> readGoodsQrText(const QString& text)
{
    // The separator is the full-width comma, so ordinary commas stay inside a part. Empty parts
    // count towards the five.
    const QStringList parts = text.trimmed().split(QStringLiteral("，"));
    if (parts.size() != 5)
        return std::nullopt;
    // The first part is required but not used: "a，b，c，d，e" gives name "b", certificate "c" and
    // manufacturer "d e".
    return ScannedGoods{parts[1], parts[2], parts[3] + u' ' + parts[4]};
}

bool mayEditCommission(db::TF_DataModule& dm, const common::RunState& state)
{
    return common::hasRight(dm, state, u"qtcz", 21);   // "允许设置商品提成"
}

}  // namespace masterdata
