/*
 * Keeps an unpaid sale as rows of jxc_lsxssp, found by sale number and cashier name together. A
 * typed key goes to setFilterGoods, which leaves its hits in the shared query Q_PosGoods;
 * goodsRowAt copies the current hit, and selectGoods prices it through linePriceFor and inserts it
 * as a line of quantity 1. savePanel and setZp then rewrite stored lines, and openGridViewData and
 * updateBottomHjje read them back. selectGoods may change session.saleNo, so callers must take the
 * number from the session again after it.
 */
#include "pos/open_sale.h"

#include "common/doc_numbers.h"
#include "common/lookups.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "pos/texts.h"
#include "posting/moving_average.h"
#include "posting/uncheck.h"

namespace pos {

namespace {

constexpr char16_t kDefaultCustomer[] = u"100001";

QString text(db::Dataset& ds, QStringView field)
{
    return ds.fieldByName(field).asString();
}

double number(db::Dataset& ds, QStringView field)
{
    return ds.fieldByName(field).asFloat();
}

// The search's columns: every column of the goods, the batch row of the store, and the unit
// and barcode that the key stands for. The goods come first and each finds its batches by
// goods and store (the cross join keeps that order on the file engine): the other way round,
// a fuzzy key would be tried on the goods once for every batch.
QString searchSql(const QString& unitColumns, const QString& joins, const QString& condition, bool inStockOnly,
                  bool firstOnly)
{
    // The store's placeholder stands before the condition's, so the parameters must be the store
    // first and the key after it. A null g_jy counts as 0 and keeps the goods in the search.
    return QStringLiteral("select g.*, t.t_yxq, t.t_ph, t.t_scrq, t.t_mjph, t.t_sl, %1 "
                          "from jxc_goods g cross join jxc_tkc t %2 "
                          "where t.g_sn=g.g_sn and g.g_sn<>'00000000' and coalesce(g.g_jy,0)=0 and t.ck_sn=? and %3%4 "
                          "order by g.g_sn, t.t_yxq%5")
        .arg(unitColumns, joins, condition, inStockOnly ? QStringLiteral(" and t.t_sl>0") : QString(),
             firstOnly ? QStringLiteral(" limit 1") : QString());
}

bool openSearch(db::TF_DataModule& dm, const QString& sql, const db::Params& params)
{
    db::Dataset& goods = dm.query(u"Q_PosGoods");
    dm.openQuery(goods, sql, params);
    return !goods.isEmpty();
}

// The key as stored names are written, so that "5ml/支" finds what the goods window stored.
QString normalisedKey(const QString& key)
{
    return db::searchKey(common::safeTextKeepSigns(key));
}

// Gives no value when the table holds no rate, because priceLine lets any value given here outrank
// a special price. With a member the rate is sought under the class on the card's row, otherwise
// among rows whose hl_sn is null or empty; where several rows match, the lowest id counts.
std::optional<double> classDiscountOf(db::TF_DataModule& dm, const TillMember& member, const QString& goods)
{
    QString value;
    if (member.present()) {
        const QString cls = dm.getSqlValue(QStringLiteral("select hl_sn from jxc_hyxx where hy_bh=? order by id limit 1"),
                                           {member.cardNo});
        value = dm.getSqlValue(QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn=? and hl_sn=? order by id limit 1"),
                               {goods, cls});
    } else {
        value = dm.getSqlValue(
            QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn=? and coalesce(hl_sn,'')='' order by id limit 1"),
            {goods});
    }
    if (value.isEmpty())
        return std::nullopt;
    return db::Value(value).toDouble();
}

}  // namespace

db::Dataset& openGridViewData(db::TF_DataModule& dm, const QString& number, const QString& cashier)
{
    db::Dataset& lines = dm.query(u"Q_Posxs");
    dm.openQuery(lines,
                 QStringLiteral("select s.*, g.g_name || coalesce(s.g_tmbz,'') || coalesce(s.t_zp,'') as g_name, "
                                "g.gg_name, g.g_jj, g.g_sj, g.g_sccs, g.g_yjlx, g.color_name "
                                "from jxc_lsxssp s inner join jxc_goods g on g.g_sn=s.g_sn "
                                "where s.gl_djh=? and s.a_name=? order by s.id"),
                 {number, cashier});
    return lines;
}

QString updateBottomHjje(db::TF_DataModule& dm, const common::RunState& state, const QString& number,
                         const QString& cashier)
{
    // The rounding is written to the lines, so the total is the sum of what they hold: with one
    // decimal, two lines of 1.26 become 1.3 each and total 2.6, where rounding only their sum of
    // 2.52 would give 2.5.
    if (state.roundTotals) {
        db::Transaction tx(dm.ADOConn);
        const int d = state.totalDecimals;
        dm.execSql(QStringLiteral("update jxc_lsxssp set ls_zje=round(ls_zje,?), ls_je=round(ls_je,?), "
                                  "ls_zcb=round(ls_zcb,?) where gl_djh=? and a_name=?"),
                   {d, d, d, number, cashier});
        tx.commit();
    }
    return dm.getSqlValue(QStringLiteral("select round(sum(ls_zje),2) from jxc_lsxssp where gl_djh=? and a_name=?"),
                          {number, cashier});
}

QString totalWithoutPseudo(db::TF_DataModule& dm, const QString& number)
{
    const QString sum = dm.getSqlValue(
        QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=? and g_sn<>?"),
        {number, QString::fromUtf16(kPseudoGoods)});
    return sum.isEmpty() ? QStringLiteral("0") : sum;
}

SearchOutcome setFilterGoods(db::TF_DataModule& dm, const common::RunState& state, const QString& typed,
                             const QString& store)
{
    const QString key = normalisedKey(typed);
    const bool inStockOnly = !state.allowNegativeStock;
    bool barcode = !dm.getSqlValue(QStringLiteral("select 1 from jxc_goods where g_sptm=? limit 1"), {key}).isEmpty();
    bool found = false;
    // Unit barcodes are tried before extra ones and both before the goods' own, since the row that
    // matches decides dwname, and selectGoods derives the factor and price from that unit. Each of
    // these two lookups takes a single row, the batch with the earliest expiry.
    if (state.multiUnitEnabled) {
        found = openSearch(dm,
                           searchSql(QStringLiteral("d.dw_name as dwname, d.g_sptm as sptm"),
                                     QStringLiteral("inner join jxc_goodsdw d on d.g_sn=g.g_sn"),
                                     QStringLiteral("d.g_sptm=?"), inStockOnly, true),
                           {store, key});
        if (!found)
            found = openSearch(dm,
                               searchSql(QStringLiteral("g.dw_name as dwname, m.g_sptm as sptm"),
                                         QStringLiteral("inner join jxc_goodstm m on m.g_sn=g.g_sn"),
                                         QStringLiteral("m.g_sptm=?"), inStockOnly, true),
                               {store, key});
        barcode = barcode || found;
    }
    if (!found)
        found = openSearch(dm,
                           searchSql(QStringLiteral("g.dw_name as dwname, g.g_sptm as sptm"), {},
                                     QStringLiteral("g.g_sptm=?"), inStockOnly, false),
                           {store, key});
    if (!found) {
        // The list already holds the store when anyFieldContains gets it, as the store's
        // placeholder comes first in the statement and the key's values must follow.
        db::Params params{store};
        const QString any = db::anyFieldContains(
            {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sptm")},
            key, params);
        found = openSearch(
            dm, searchSql(QStringLiteral("g.dw_name as dwname, g.g_sptm as sptm"), {}, any, inStockOnly, false), params);
    }
    db::Dataset& goods = dm.query(u"Q_PosGoods");
    if (!found)
        return {};
    goods.first();
    // A main barcode of goods with three batches gives three rows and addAtOnce true, so the
    // earliest expiry is taken without a choice; a name that fits three rows gives addAtOnce
    // false.
    return {goods.recordCount(), goods.recordCount() == 1 || barcode};
}

// Reads the row the dataset stands on, so the caller must position it first. dwname and sptm are
// aliases made by the search in setFilterGoods, so the dataset has to be Q_PosGoods as that left
// it.
GoodsRow goodsRowAt(db::Dataset& g)
{
    GoodsRow r;
    r.goods = text(g, u"g_sn");
    r.unit = text(g, u"dwname");
    r.barcode = text(g, u"sptm");
    r.batchNo = text(g, u"t_ph");
    r.expiry = text(g, u"t_yxq");
    r.madeOn = text(g, u"t_scrq");
    r.sterileBatch = text(g, u"t_mjph");
    r.salePrice = number(g, u"g_sj");
    r.retailPrice = number(g, u"g_lsj");
    r.memberPrice = number(g, u"g_hyj");
    r.specialPrice = number(g, u"g_tj");
    r.goodsDiscount = text(g, u"g_dzll").isEmpty() ? 1 : number(g, u"g_dzll");
    r.onSpecial = g.fieldByName(u"g_tjsp").asBoolean();
    r.hasPeriod = g.fieldByName(u"g_tjqx").asBoolean();
    r.specialFrom = text(g, u"g_ks");
    r.specialTo = text(g, u"g_js");
    return r;
}

// The base price is settled in up to three steps, each replacing the one before: the goods' sale
// price, the default customer's price when salePriceDefault is 1 and one exists, and the unit's
// price when unitFactor is not 1. The rest gathers inputs; priceLine chooses among the discounts.
LinePrice linePriceFor(db::TF_DataModule& dm, const common::RunState& state, const TillMember& member,
                       const GoodsRow& row, double unitFactor)
{
    PriceInputs in;
    in.basePrice = row.salePrice;
    if (state.salePriceDefault == 1) {
        const QString price = common::getCustomerPrice(dm, state, QString::fromUtf16(kDefaultCustomer), row.goods);
        if (!price.isEmpty())
            in.basePrice = db::Value(price).toDouble();
    }
    if (unitFactor != 1)
        in.basePrice = db::Value(common::getCustomerUnitPrice(dm, state, QString::fromUtf16(kDefaultCustomer), row.goods,
                                                              row.unit))
                           .toDouble();
    in.memberDay = state.isMemberDay;
    in.memberDayDiscount = state.memberDayDiscount;
    in.hasMember = member.present();
    in.memberClassDiscount = member.discount;
    in.goodsDiscount = row.goodsDiscount;
    in.special = specialInForce(row.onSpecial, row.hasPeriod, row.specialFrom, row.specialTo, dm.clock().now());
    in.specialPrice = row.specialPrice;
    in.memberPrice = row.memberPrice;
    // On a member day priceLine ignores the class discount, so the lookups are spared.
    if (!state.isMemberDay)
        in.classDiscount = classDiscountOf(dm, member, row.goods);
    return priceLine(in);
}

AddOutcome selectGoods(db::TF_DataModule& dm, const common::RunState& state, TillSession& session,
                       const QString& store, const GoodsRow& row, posting::OperatorPrompts& prompts)
{
    if (isBatchExpired(row.batchNo, row.expiry, dm.clock().today())) {
        if (state.forbidExpiredSale) {
            prompts.notice(QString::fromUtf16(kExpiredRefused));
            return AddOutcome::Refused;
        }
        if (!prompts.confirm(QString::fromUtf16(kExpiredQuestion)))
            return AddOutcome::Declined;
    }
    double factor = 1;
    QString remark;
    if (state.multiUnitEnabled) {
        factor = common::getUnitFactor(dm, row.goods, row.unit);
        // With factor 1 the barcode may be an extra one with a remark of its own. The leading
        // space parts it from the goods name, to which openGridViewData appends it directly.
        if (factor == 1) {
            const QString own = dm.getSqlValue(
                QStringLiteral("select g_tmbz from jxc_goodstm where g_sn=? and g_sptm=? order by id limit 1"),
                {row.goods, row.barcode});
            if (!own.isEmpty())
                remark = QStringLiteral(" ") + own;
        }
    }
    double retail = row.retailPrice;
    if (factor != 1)
        retail = db::Value(dm.getSqlValue(
                               QStringLiteral("select g_lsj from jxc_goodsdw where g_sn=? and dw_name=? order by id limit 1"),
                               {row.goods, row.unit}))
                     .toDouble();
    const LinePrice price = linePriceFor(dm, state, session.member, row, factor);
    const double cost = posting::getCostPriceAt(dm, state, row.goods, store, dm.clock().todayText());
    const double amount = db::roundTo(price.price * price.discount, 8);
    const double lineCost = db::roundTo(cost * factor, 8);

    db::Transaction tx(dm.ADOConn);
    // Works on a copy until the commit, so a failure on the way leaves session.saleNo on the
    // number it had.
    QString number = session.saleNo;
    const QString cashier = state.curOperatorName;
    if (common::isDocNoTaken(dm, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), number, cashier)) {
        // Another till paid or rang up under the number: the sale goes on under a new one,
        // with what this cashier has rung up so far.
        const QString fresh = common::getNextDocNo(dm, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"),
                                                   QStringLiteral("XS"));
        common::moveOperatorLines(dm, QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), number, fresh, cashier);
        number = fresh;
    }
    // The quantity is the literal 1, so the discounted price is also the amount: a price of 20 at
    // rate 0.9 stores 20 in ls_dj and ls_taxdj, and 18 in ls_dhdj, ls_je, ls_zje and ls_zhje.
    // ls_cbj2 takes the cost before the factor, ls_cbj and ls_zcb the cost after it: 2.5 and 30
    // with a factor of 12.
    dm.execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,a_name,g_sn,dw_name,g_sptm,g_zhxs,g_tmbz,ls_dj,ls_dzl,"
                              "ls_dhdj,ls_sl,ls_je,ls_zje,ls_zhje,ls_tax,ls_taxje,ls_taxdj,ls_cksl,ls_lsj,ls_zsl,ls_cbj2,"
                              "ls_cbj,ls_zcb,t_ph,t_yxq,t_scrq,t_mjph,t_zp) "
                              "values (?,?,?,?,?,?,?,?,?,?,1,?,?,?,0,0,?,1,?,?,?,?,?,?,?,?,?,'')"),
               {number, cashier, row.goods, row.unit, row.barcode, factor, remark, price.price, price.discount, amount,
                amount, amount, amount, price.price, retail, factor, cost, lineCost, lineCost, row.batchNo,
                row.expiry, row.madeOn, row.sterileBatch});
    tx.commit();
    session.saleNo = number;
    return AddOutcome::Added;
}

void deleteLine(db::TF_DataModule& dm, std::int64_t lineId)
{
    dm.execSql(QStringLiteral("delete from jxc_lsxssp where id=?"), {db::Value(qint64(lineId))});
}

QString newSaleNo(db::TF_DataModule& dm)
{
    return common::getNextDocNo(dm, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
}

void deleteAllLines(db::TF_DataModule& dm, const QString& number, const QString& cashier)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and a_name=?"), {number, cashier});
    tx.commit();
}

void savePanel(db::TF_DataModule& dm, std::int64_t lineId, const QString& number, const QString& cashier,
               const PanelSave& save)
{
    PanelValues v = save.values;
    // An original price of 0 takes the price entered, so 0 and 8 are stored as ls_dj 8. Otherwise
    // a later whole-sale rate, which starts from ls_dj, would bring the line to 0.
    if (v.originalPrice == 0 || v.rate == 0)
        v.originalPrice = v.price;
    const db::Value id{qint64(lineId)};
    db::Transaction tx(dm.ADOConn);
    const double amount = db::roundTo(v.quantity * v.price, 8);
    // ls_cbj is the cost at quantity 1 and is not changed, so the line's cost is worked out afresh
    // at each save: 30 at quantity 3 gives 90.
    dm.execSql(QStringLiteral("update jxc_lsxssp set ls_dhdj=?, ls_sl=?, ls_cksl=?, ls_dj=?, ls_dzl=?, ls_zje=?, "
                              "ls_je=?, ls_zhje=?, ls_taxdj=?, ls_zcb=ls_cbj*? where id=?"),
               {v.price, v.quantity, v.quantity, v.originalPrice, v.rate, amount, amount, amount, v.originalPrice,
                v.quantity, id});
    // The other lines start again from ls_dj, so rates replace each other and do not pile up: a
    // line at 20 goes to 18 at 0.9, then to 16 at 0.8, not 14.4. The panel's own line is left out
    // because the update above has just set it.
    if (save.wholeSale) {
        dm.execSql(QStringLiteral("update jxc_lsxssp set ls_dhdj=ls_dj*?, ls_je=ls_dj*ls_sl*?, "
                                  "ls_zje=ls_taxdj*ls_sl*?, ls_dzl=? where gl_djh=? and a_name=? and id<>?"),
                   {v.rate, v.rate, v.rate, v.rate, number, cashier, id});
    } else if (save.permanentPrice) {
        dm.execSql(QStringLiteral("update jxc_goods set g_sj=? where g_sn=(select g_sn from jxc_lsxssp where id=?)"),
                   {v.price, id});
    }
    tx.commit();
}

void setZp(db::TF_DataModule& dm, std::int64_t lineId)
{
    // ls_dj and ls_taxdj are cleared along with the amounts so that a later whole-sale rate
    // multiplies 0 and the gift stays free.
    dm.execSql(QStringLiteral("update jxc_lsxssp set t_zp=?, ls_dj=0, ls_taxdj=0, ls_zje=0, ls_zhje=0, ls_je=0, "
                              "ls_dhdj=0 where id=?"),
               {QString::fromUtf16(kGiftMark), db::Value(qint64(lineId))});
}

}  // namespace pos
