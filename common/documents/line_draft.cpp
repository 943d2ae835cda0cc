/*
 * Fills a line draft from the database and turns it back into column values. A stored line is read
 * first, because the goods card, the units and the batch stock are then looked up by what it put
 * into the draft. On the way out, draftValues gives the columns without money and tradeValues adds
 * the money to them. An empty column name in the kind's record means that its table has no such
 * column.
 */
#include "common/documents/line_draft.h"

#include "common/lookups.h"
#include "common/text.h"
#include "common/run_state.h"
#include "db/data_module.h"

namespace common::documents {

GoodsCard readGoodsCard(db::TF_DataModule& dm, const QString& code)
{
    GoodsCard g;
    g.code = code;
    db::Statement st(dm.ADOConn, QStringLiteral("select g_name, gg_name, dw_name, color_name, g_sccs, g_bz, ifnull(g_bzq,0) "
                                                "from jxc_goods where g_sn=? order by id limit 1"));
    st.bind({code});
    // Without a row the card keeps its code, with empty texts and a shelf life of 0.
    if (st.step()) {
        g.name = st.value(0).toText();
        g.model = st.value(1).toText();
        g.unit = st.value(2).toText();
        g.registration = st.value(3).toText();
        g.maker = st.value(4).toText();
        g.remark = st.value(5).toText();
        g.shelfLifeMonths = int(st.value(6).toDouble());
    }
    return g;
}

LineFormOptions lineFormOptions(const RunState& s, PriceScope scope)
{
    LineFormOptions o;
    o.amountDecimals = s.amountDecimals;
    o.roundTotals = s.roundTotals;
    o.totalDecimals = s.totalDecimals;
    o.discountEnabled = onWithPriceRight(s, s.discountEnabled, scope);
    return o;
}

double LineDraft::unitFactor(db::TF_DataModule& dm, const RunState& state) const
{
    return state.multiUnitEnabled ? getUnitFactor(dm, goods.code, unit) : 1;
}

void readLine(db::TF_DataModule& dm, LineDraft& d)
{
    const DocStorage& table = d.table();
    db::Dataset row(QStringLiteral("line"), dm.ADOConn);
    row.setSql(QStringLiteral("select * from %1 where id=?").arg(db::identifier(name(table.lineTable))),
               {db::Value(qint64(d.lineId()))});
    row.open();
    // The draft stays as it was when the row is gone, and the caller is not told.
    if (row.isEmpty())
        return;
    const LineColumns& c = table.line;
    const auto text = [&row](const char* column) {
        return *column == 0 ? QString() : row.fieldByName(name(column)).asString();
    };
    const auto number = [&row](const char* column, double none) {
        return *column == 0 ? none : row.fieldByName(name(column)).asFloat();
    };
    // Goods named in the request win over the stored ones.
    if (d.request.goods.isEmpty())
        d.request.goods = text(c.goods);
    d.unit = text(c.unit);
    d.form.setPrice(number(c.price, 0));
    d.form.qty = number(c.qty, 0);
    d.form.taxRate = number(c.taxRate, 0);
    d.form.taxPrice = number(c.taxPrice, 0);
    // Without a discount column the rate is 1, which leaves an amount unchanged; 0 would wipe it
    // out.
    d.form.discount = number(c.discount, 1);
    d.form.total = number(c.total, 0);
    d.batch = {text(c.batchNo), text(c.expiry), text(c.produced), text(c.sterileNo)};
    d.remark = text(c.remark);
    for (const LineExtra& extra : c.extras)
        if (*extra.name != 0 && *extra.column != 0)
            d.extras.insert(QLatin1String(extra.name), row.fieldByName(name(extra.column)).value());
}

double batchStockOf(db::TF_DataModule& dm, const QString& goods, const QString& warehouse, const LineBatch& batch)
{
    // A null batch number or expiry counts as empty, so goods kept without a batch still find
    // their row.
    return dm.getSqlValue(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=? "
                                         "and ifnull(t_yxq,'')=? order by id limit 1"),
                          {goods, warehouse, batch.ph, batch.yxq})
        .toDouble();
}

void openGoodsLine(db::TF_DataModule& dm, const RunState& state, LineDraft& d)
{
    // Has to come before the card and the units: for a changed line the goods code may come from
    // the stored row.
    if (!d.isNew())
        readLine(dm, d);
    d.goods = readGoodsCard(dm, d.request.goods);
    if (*d.table().line.unit != 0) {
        d.units = unitTexts(dm, state, d.goods.code);
        // A stored unit is kept even if the list lacks it; only an empty one takes the first of
        // the list.
        if (d.unit.isEmpty() && !d.units.isEmpty())
            d.unit = d.units.front();
    }
    d.batchStock = d.isNew() ? 0 : batchStockOf(dm, d.goods.code, d.doc.warehouseCode, d.batch);
    d.stock = db::realText(d.batchStock);
}

void startWithoutBatch(db::TF_DataModule& dm, LineDraft& d)
{
    // The order is batch number, expiry, production date, sterile number.
    d.batch = {QString(), dm.clock().todayText(), dm.clock().todayText(), QString()};
    d.form.qtyChanged(0);
    // The number and its text change together, since the checks use the one and the dialog shows
    // the other.
    d.batchStock = 0;
    d.stock = QStringLiteral("0");
}

LineValues draftValues(db::TF_DataModule& dm, const RunState& state, const LineDraft& d)
{
    LineValues v;
    v.set(&LineColumns::goods, d.goods.code);
    if (*d.table().line.unit != 0) {
        v.set(&LineColumns::unit, d.unit);
        v.set(&LineColumns::barcode, getUnitBarcode(dm, state, d.goods.code, d.unit));
    }
    v.setBatch(d.batch);
    v.set(&LineColumns::remark, d.remark);
    return v;
}

LineValues tradeValues(db::TF_DataModule& dm, const RunState& state, const LineDraft& d, bool movedFollowsQty,
                       bool scratchUnrounded)
{
    LineValues v = draftValues(dm, state, d);
    // Follows draftValues, which has put in the remark as typed.
    v.set(&LineColumns::remark, common::safeText(d.remark.trimmed()));
    // The money is worked out on a copy, so the dialog's form stays as the operator left it.
    LineForm form = d.form;
    v.setMoney(form.written(scratchUnrounded && d.request.target == LineTarget::ScratchNew, d.unitFactor(dm, state),
                            movedFollowsQty));
    return v;
}

}  // namespace common::documents
