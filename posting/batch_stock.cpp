/*
 * Keeps the stock of each batch in jxc_tkc and tells whether a document would take more from its
 * batches than they hold. Additions and withdrawals meet in one signed move, which updates the
 * batch's row or inserts it when there is none. The check sums the document's own line table by
 * product and batch, compares the sums with the stock rows and returns a text, which batchesPass
 * turns into a question or a notice. The moves and the lookup of one batch's quantity share one
 * condition text, whose values must be bound in its order.
 */
#include "posting/batch_stock.h"

#include "common/documents/document_rules.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "posting/decimals.h"
#include "posting/texts.h"

namespace posting {

namespace {

// Batch values compare as texts, case-insensitively as they always have; a NULL left by an
// older writer counts as the empty text.
constexpr char kSameBatch[] =
    "g_sn=? and ck_sn=? and ifnull(t_yxq,'')=? collate nocase and ifnull(t_ph,'')=? collate nocase "
    "and ifnull(t_scrq,'')=? collate nocase and ifnull(t_mjph,'')=? collate nocase";

// The update has to come before the insert. For a new batch and a delta of 5 the update touches
// nothing and the insert writes 5; in the reverse order the update would then find the new row and
// make it 10. Where a row holds 3, the update gives 8 and the insert adds nothing.
void moveBatch(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double delta,
               const Batch& batch)
{
    // A delta that `stored` turns into 0 leaves here and creates no row.
    delta = detail::stored(delta);
    if (delta == 0)
        return;
    // The batch's first row in the warehouse is added where the update found none. Both go
    // without waiting for an answer (on the server with the next statement that needs one):
    // the insert's own condition is the update's, so it tells whether the row is there. No
    // caller undoes the batch's move alone: a failure fails the caller's level with it.
    db::Transaction tx(dm.ADOConn, db::Transaction::Failure::ShowsWithOuter);
    dm.ADOConn.execLater(QStringLiteral("update jxc_tkc set t_sl=round(ifnull(t_sl,0)+?, 8) where ")
                             + QLatin1String(kSameBatch),
                         {delta, product, warehouse, batch.yxq, batch.ph, batch.scrq, batch.mjph});
    // The inserted columns take t_ph before t_yxq, while the condition's values after them take
    // the expiry first, so the two groups of parameters are not interchangeable.
    dm.ADOConn.execLater(QStringLiteral(R"(
            insert into jxc_tkc (g_sn, t_jhrq, t_ph, t_yxq, t_sl, ck_sn, t_scrq, t_mjph)
            select ?, ?, ?, ?, ?, ?, ?, ? where not exists (select 1 from jxc_tkc where )")
                             + QLatin1String(kSameBatch) + u')',
                         {product, dm.clock().todayText(), batch.ph, batch.yxq, delta, warehouse, batch.scrq, batch.mjph,
                          product, warehouse, batch.yxq, batch.ph, batch.scrq, batch.mjph});
    tx.commit();
}

// Where the lines of one kind of document are kept. The names are pasted into the SQL of
// checkBatchStock as they stand, so they must stay fixed identifiers.
struct DocumentLines {
    char16_t kind[3];
    const char* table;
    const char* number;
    const char* quantity;   // base units
};

// A kind without an entry here is not checked: checkBatchStock returns the empty text, which
// batchesPass takes as a pass.
constexpr DocumentLines kLines[] = {
    {u"CJ", "jxc_jhsp", "j_sn", "jh_zsl"},
    {u"CT", "jxc_thsp", "gl_djh", "th_zsl"},
    {u"XS", "jxc_lsxssp", "gl_djh", "ls_zsl"},
    {u"XT", "jxc_xsthsp", "gl_djh", "th_zsl"},
    {u"DB", "jxc_dbsp", "gl_djh", "db_zsl"},
    {u"JH", "jxc_khjhsp", "gl_djh", "jh_sl"},
};

// The flag must be the one batchesPass goes by, so that a text worded as a question is met by
// confirm and a refusal by notice.
QString shortageEnding(const QString& kind, bool negativeAllowed)
{
    if (kind == u"CT")
        return QString::fromUtf16(negativeAllowed ? kBatchShortReturnQuestion : kBatchShortReturnRefused);
    if (kind == u"XS")
        return QString::fromUtf16(negativeAllowed ? kBatchShortSaleQuestion : kBatchShortSaleRefused);
    return QString::fromUtf16(negativeAllowed ? kBatchShortIssueQuestion : kBatchShortIssueRefused);
}

}  // namespace

void addBatchStock(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double quantity,
                   const Batch& batch)
{
    moveBatch(dm, product, warehouse, quantity, batch);
}

// Taking 3 from a batch that has no row yet inserts one holding -3. The move does not test the
// stock, so a caller that may not go below zero needs checkBatchStock as well.
void subBatchStock(db::TF_DataModule& dm, const QString& product, const QString& warehouse, double quantity,
                   const Batch& batch)
{
    moveBatch(dm, product, warehouse, -quantity, batch);
}

// Expiry dates are compared as text and an empty one sorts before any date, so a batch in stock
// without an expiry date is picked first.
std::optional<Batch> earliestBatchInStock(db::TF_DataModule& dm, const QString& product, const QString& warehouse)
{
    db::Statement st(dm.ADOConn, QStringLiteral(
        "select ifnull(t_ph,''), ifnull(t_yxq,''), ifnull(t_scrq,''), ifnull(t_mjph,'') from jxc_tkc "
        "where g_sn=? and ck_sn=? and t_sl>0 order by t_yxq, id desc limit 1"));
    st.bind({product, warehouse});
    if (!st.step())
        return std::nullopt;
    // The values fill the fields by position, so the select list must keep the field order of
    // Batch.
    return Batch{st.value(0).toText(), st.value(1).toText(), st.value(2).toText(), st.value(3).toText()};
}

// A row whose quantity is NULL answers 0, which callers can tell from the nullopt of a missing
// row.
std::optional<double> batchStockOf(db::TF_DataModule& dm, const QString& product, const QString& warehouse,
                                   const Batch& batch)
{
    db::Statement st(dm.ADOConn, QStringLiteral("select ifnull(t_sl,0) from jxc_tkc where ") + QLatin1String(kSameBatch)
                                     + QStringLiteral(" order by id limit 1"));
    st.bind({product, warehouse, batch.yxq, batch.ph, batch.scrq, batch.mjph});
    if (!st.step())
        return std::nullopt;
    return detail::stored(st.value(0).toDouble());
}

// Lines of the same product and batch are added up before the comparison: lines of 3 and 4 against
// a stock of 5 give 7 - 5 = 2 and are short, though each would pass alone. The pseudo product
// 00000000 is left out of the sums, and the inner join drops batches without a stock row.
QString checkBatchStock(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo,
                        const QString& warehouse, const QString& kind, bool approving)
{
    const DocumentLines* lines = nullptr;
    for (const DocumentLines& l : kLines) {
        if (kind == QStringView(l.kind))
            lines = &l;
    }
    if (!lines)
        return {};

    // The document's quantity per product and batch against the warehouse's batch rows; the
    // difference is rounded before it is compared, so summed fractions never fall short by
    // floating residue.
    const QString sql = QStringLiteral(R"(
        select s.g_sn from (
            select g_sn, ifnull(t_ph,'') collate nocase as ph, ifnull(t_yxq,'') collate nocase as yxq,
                   ifnull(t_scrq,'') collate nocase as scrq, ifnull(t_mjph,'') collate nocase as mjph,
                   total(%3) as qty
            from %1 where %2=? and g_sn<>'00000000'
            group by g_sn, ifnull(t_ph,'') collate nocase, ifnull(t_yxq,'') collate nocase,
                     ifnull(t_scrq,'') collate nocase, ifnull(t_mjph,'') collate nocase) s
        join jxc_tkc t on t.g_sn=s.g_sn and t.ck_sn=?
            and ifnull(t.t_ph,'')=s.ph collate nocase and ifnull(t.t_yxq,'')=s.yxq collate nocase
            and ifnull(t.t_scrq,'')=s.scrq collate nocase and ifnull(t.t_mjph,'')=s.mjph collate nocase
        where (t.t_sl>0 or (?=1 and t.t_sl>=0)) and round(s.qty-t.t_sl, 8)>0
        order by s.g_sn limit 1)")
                            .arg(QLatin1String(lines->table), QLatin1String(lines->number),
                                 QLatin1String(lines->quantity));
    // The last parameter widens the test to rows at exactly 0: a document taking 2 from such a
    // batch passes with 0 and is short with 1.
    const QString product = dm.getSqlValue(sql, {docNo, warehouse, approving ? 1 : 0});
    if (product.isEmpty())
        return {};
    return QString::fromUtf16(kBatchShortHead).arg(product) + shortageEnding(kind, state.allowNegativeStock);
}

// Runs the check without `approving`, so a batch at 0 is not reported here. Where negative stock
// is allowed, the operator's answer is the result.
bool batchesPass(db::TF_DataModule& dm, const common::RunState& state, const QString& docNo, const QString& warehouse,
                 const QString& kind, common::documents::Questions& ask)
{
    const QString message = checkBatchStock(dm, state, docNo, warehouse, kind);
    if (message.isEmpty())
        return true;
    if (state.allowNegativeStock)
        return ask.confirm(message);
    ask.notice(message);
    return false;
}

}  // namespace posting
