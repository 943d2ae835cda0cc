#pragma once
// "修改开单日期" of a pending purchase receipt or return: besides date, number and remark (the
// shared date change) its supplier, warehouse, handler and invoice, and a receipt's freight.
// A return moved to another warehouse must find its goods and batches there.

#include "common/documents/date_change.h"

namespace purchasing {

struct PurchaseHeaderChange {
    common::documents::DateChange dated;   // old and proposed number, date, remark
    QString supplier;
    QString warehouse;
    QString handler;
    QString invoiceNo;
    double invoiceAmount = 0;   // as shown: a return's is negative, as it is stored
    double freight = 0;
    double packing = 0;
    bool wePayFreight = false;
};

// A return whose goods have no stock row in the chosen warehouse:
// "当前仓库中不存在商品：“" + code + "”，不能更换仓库！"; "" otherwise and for receipts.
QString headerChangeRefusal(db::TF_DataModule& dm, const common::documents::DocStorage& kind,
                            const PurchaseHeaderChange& change);
// A return's batches short in the chosen warehouse: asked with negative stock allowed,
// refused without. True to go on.
bool confirmHeaderChange(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocStorage& kind,
                         const PurchaseHeaderChange& change, common::documents::Questions& ask);

// Writes the change in one transaction: the number (the next free one of the date where the
// proposed one came into use), the header's columns, every line, a receipt's contract; a
// receipt's photos follow its number. Answers the document's number afterwards; a document
// approved meanwhile is left alone.
QString applyHeaderChange(db::TF_DataModule& dm, const common::RunState& state, const common::documents::DocStorage& kind,
                          const PurchaseHeaderChange& change);

}  // namespace purchasing
