#pragma once
// A return made of a whole document (a receipt returned to its supplier, a sale brought back)
// marks that document in its header: its return mark ({prefix}th) and the return's number in
// the source's link column. The mark is set once, so two returns cannot both take the whole
// document; deleting the pending return frees it again.

#include "common/documents/document_rules.h"
#include "common/documents/line_draft.h"
#include "common/documents/storage.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/errors.h"

namespace common::documents {

struct WholeReturnSource {
    const DocStorage* source = nullptr;   // kCJ, kXS
    const char* link = "";                // "j_dhdid": the return's number on the source
    bool approvedOnly = false;            // only an approved source is marked
};

// Marks `sourceNo` as returned whole by `returnNo`, inside the save's transaction; false when
// another return marked it first (or it is not there to mark). True, marking nothing, for a
// return not made of a whole document (`sourceNo` "").
inline bool markWholeReturnSource(db::TF_DataModule& dm, const WholeReturnSource& w, const QString& returnNo,
                                  const QString& sourceNo)
{
    if (sourceNo.isEmpty())
        return true;
    const DocStorage& s = *w.source;
    const QString approved = w.approvedOnly ? QStringLiteral(" and %1=1").arg(name(s.status)) : QString();
    dm.execSql(QStringLiteral("update %1 set %2=1,%3=? where %4=?%5 and coalesce(%2,0)=0")
                   .arg(name(s.headerTable), headerColumn(s, "th"), name(w.link), name(s.number), approved),
               {returnNo, sourceNo});
    return dm.ADOConn.changes() != 0;
}

// The document returned whole by `returnNo` is free to be returned whole again.
inline void releaseWholeReturnSource(db::TF_DataModule& dm, const WholeReturnSource& w, const QString& returnNo)
{
    const DocStorage& s = *w.source;
    dm.execSql(QStringLiteral("update %1 set %2=0,%3='' where %3=?").arg(name(s.headerTable), headerColumn(s, "th"), name(w.link)),
               {returnNo});
}

// The returns of the trading families (to a supplier, from a customer), alike but for these
// facts: the document a whole return is made of, the setting of the paid amount and the
// refusal of a document returned whole before.
struct TradeReturn {
    WholeReturnSource source;
    int RunState::*paidDefault = nullptr;   // 0: the paid amount starts as the due amount
    const char16_t* returnedBefore = u"";
};

// What the returns' rules do alike: a whole return marks its source once, inside the save, and
// refuses the save when another return marked it first; a deleted pending return frees it; the
// paid amount follows the family's setting; the lines are not edited in the grid; a batch taken
// in the line dialog starts from the goods' first unit. The kind says which by tradeReturn().
template <class Rules>
class TradeReturnRules : public Rules {
public:
    using Rules::Rules;
    void afterHeader(db::TF_DataModule& dm, const RunState&, const QString& number, const DocHeader& header) const override
    {
        if (!markWholeReturnSource(dm, tradeReturn().source, number, header.sourceNo))
            throw db::DbError(QString::fromUtf16(tradeReturn().returnedBefore));
    }
    bool paidFollowsDue(const RunState& state) const override { return state.*tradeReturn().paidDefault == 0; }
    bool cellEditable(const RunState&, CellField) const override { return false; }
    bool deletePending(db::TF_DataModule& dm, const RunState& state, const DocKind& kind,
                       const QString& number) const override
    {
        db::Transaction tx(dm.ADOConn);
        if (!Rules::deletePending(dm, state, kind, number))
            return false;
        releaseWholeReturnSource(dm, tradeReturn().source, number);
        tx.commit();
        return true;
    }
    void takeBatch(db::TF_DataModule& dm, const RunState& state, LineDraft& d, db::Dataset& row) const override
    {
        Rules::takeBatch(dm, state, d, row);
        if (!d.units.isEmpty())
            d.unit = d.units.front();
        this->takeUnit(dm, state, d);
    }

protected:
    virtual const TradeReturn& tradeReturn() const = 0;
};

}  // namespace common::documents
