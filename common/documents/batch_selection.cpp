/*
 * Keeps each operator's list of picked batches in jxc_tempspxf and serves the picker that fills
 * it. A picked stock row is turned into a PickedBatch by the variant's batchOf, then selectBatch
 * checks and inserts it under the operator's name. Refusals travel back as texts, an empty one
 * meaning success, and quickAdd passes them on as notices. Rows already selected are read and
 * changed by their id alone.
 */
#include "common/documents/batch_selection.h"

#include "common/documents/texts.h"
#include "common/lookups.h"
#include "db/data_module.h"

namespace common::documents {

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

}  // namespace

// Production date and sterilisation batch take no part in the comparison, so rows differing only
// in those count as the same batch. The ifnull lets a stored null match an empty batch or expiry.
bool batchSelected(db::TF_DataModule& dm, const QString& operatorName, const PickedBatch& b)
{
    return !dm.getSqlValue(QStringLiteral(R"(
        select 1 from jxc_tempspxf where a_name=? and g_sn=? and ifnull(t_ph,'')=? and ifnull(t_yxq,'')=? limit 1)"),
                           {operatorName, b.product, b.batch, b.expiry})
                .isEmpty();
}

QString selectBatch(db::TF_DataModule& dm, const QString& operatorName, const PickedBatch& b, double quantity)
{
    if (quantity < 0)
        return text(kNegativeCount);
    // The check and the insert share one transaction so that they act on the same state of the
    // selection. The refusal returns without a commit, having written nothing.
    db::Transaction tx(dm.ADOConn);
    if (batchSelected(dm, operatorName, b))
        return text(kAlreadyPicked);
    dm.execSql(QStringLiteral(R"(
        insert into jxc_tempspxf (g_sn, ts_sl, t_ph, t_mjph, t_yxq, t_scrq, a_name) values (?, ?, ?, ?, ?, ?, ?))"),
               {b.product, db::roundTo(quantity, 8), b.batch, b.sterile, b.expiry, b.production, operatorName});
    tx.commit();
    return {};
}

QString setSelectedQuantity(db::TF_DataModule& dm, std::int64_t selectionId, double quantity)
{
    if (quantity < 0)
        return text(kNegativeCount);
    // Quantities are rounded to 8 decimals, as in selectBatch. An id that is gone changes no row
    // and still gives the empty text.
    dm.execSql(QStringLiteral("update jxc_tempspxf set ts_sl=? where id=?"),
               {db::roundTo(quantity, 8), qint64(selectionId)});
    return {};
}

std::optional<SelectedBatch> selectedBatch(db::TF_DataModule& dm, std::int64_t selectionId)
{
    db::Statement row(dm.ADOConn,
                      QStringLiteral("select g_sn, t_ph, t_yxq, t_scrq, t_mjph, ts_sl from jxc_tempspxf where id=?"));
    row.bind({qint64(selectionId)});
    if (!row.step())
        return std::nullopt;
    SelectedBatch s;
    // Filled by position: the select lists its columns in the member order of PickedBatch,
    // product, batch, expiry, production, sterile. Reordering either one alone would swap values
    // silently.
    s.batch = {row.value(0).toText(), row.value(1).toText(), row.value(2).toText(), row.value(3).toText(),
               row.value(4).toText()};
    s.quantity = row.value(5).toDouble();
    return s;
}

// Several goods rows may share a code; the one with the lowest id is used. For an unknown code
// only the code itself is filled and the other facts stay empty.
ProductFacts readProductFacts(db::TF_DataModule& dm, const QString& product)
{
    db::Statement row(dm.ADOConn, QStringLiteral(R"(
        select g_name, gg_name, dw_name, color_name, g_bz, g_sccs from jxc_goods
        where id=(select min(id) from jxc_goods where g_sn=?))"));
    row.bind({product});
    ProductFacts f;
    f.code = product;
    if (row.step()) {
        f.name = row.value(0).toText();
        f.model = row.value(1).toText();
        f.unit = row.value(2).toText();
        f.registration = row.value(3).toText();
        f.note = row.value(4).toText();
        f.maker = row.value(5).toText();
    }
    return f;
}

GoodsList::Columns BatchSelectionVariant::listColumns() const
{
    GoodsList::Columns c;
    c.numberFields = {QStringLiteral("kc_sl")};
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")};
    return c;
}

QString BatchSelectionVariant::pickRefusal(db::TF_DataModule& dm, const PickContext& context,
                                           const PickedGoods& goods) const
{
    return batchSelected(dm, context.doc.operatorName, batchOf(dm, goods.rowId)) ? text(kAlreadyPicked)
                                                                                 : QString();
}

bool BatchSelectionVariant::quickAdd(db::TF_DataModule& dm, const common::RunState&, const PickContext& context,
                                     const PickedGoods& goods, PickerQuestions& ask) const
{
    // No check is needed beforehand, since selectBatch refuses a duplicate itself. The result is
    // true only when the batch was really added.
    const QString refusal = selectBatch(dm, context.doc.operatorName, batchOf(dm, goods.rowId), 1);
    if (!refusal.isEmpty())
        ask.notice(refusal);
    return refusal.isEmpty();
}

// Binds one value, the operator's name. The left join keeps a selected batch in the list even when
// its product has no goods row.
QString BatchSelectionVariant::scratchListSql() const
{
    return QStringLiteral(R"(
        select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name
        from jxc_tempspxf a left join jxc_goods b on )") +
           common::firstOfCode("jxc_goods", "b", "g_sn", QStringLiteral("a.g_sn")) +
           QStringLiteral(" where a.a_name=? order by a.id desc");
}

}  // namespace common::documents
