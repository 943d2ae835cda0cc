#pragma once
// "修改开单日期" of a pending trading document: besides date, number and remark (the shared date
// change) its party, warehouse, handler and, where the kind has them, invoice and freight.
// What the kinds do differently is stated once per kind as a HeaderChangeKind: which goods must
// have a stock row in the chosen warehouse, whether its batches must be there too, and which
// of the header's own columns the dialog edits.

#include "common/documents/date_change.h"

namespace common::documents {

class Questions;

// The goods of the document that must have a stock row (any quantity) in the chosen warehouse.
enum class StockRowsNeeded { None, GoodsButPseudo, EveryGoods };

struct HeaderChangeKind {
    const DocStorage* storage = nullptr;
    StockRowsNeeded stockRows = StockRowsNeeded::None;
    // The batches of the document short in the warehouse: the message to ask or refuse with,
    // "" when none is short. Null for kinds whose batches are not checked.
    QString (*batchShortage)(db::TF_DataModule& dm, const RunState& state, const QString& number,
                             const QString& warehouse) = nullptr;
    bool invoice = false;   // {p}fpno, {p}fpje
    bool freight = false;   // {p}yf, {p}bzf, {p}yffs
    // What follows the number besides header, lines and contract (a receipt's photos); run
    // after the change is committed, with the old and the new number.
    void (*numberMoved)(db::TF_DataModule& dm, const RunState& state, const QString& from, const QString& to) = nullptr;

    const DocStorage& stored() const { return *storage; }
};

struct HeaderChange {
    DateChange dated;   // old and proposed number, date, remark
    QString party;
    QString warehouse;
    QString handler;
    QString invoiceNo;
    double invoiceAmount = 0;   // as stored: a return's is negative
    double freight = 0;
    double packing = 0;
    bool wePayFreight = false;
};

// Who pays freight and packing: "对方付运费" when either is above 0, "我方付运费" when in
// addition we pay them, "" otherwise.
QString freightPayer(double freight, double packing, bool wePay);

// The first goods of the document without a stock row in the chosen warehouse:
// kGoodsNotInWarehouse with the product's code; "" when every needed one has it.
QString headerChangeRefusal(db::TF_DataModule& dm, const HeaderChangeKind& kind, const HeaderChange& change);
// Batches short in the chosen warehouse: asked with negative stock allowed, refused without.
// True to go on.
bool confirmHeaderChange(db::TF_DataModule& dm, const RunState& state, const HeaderChangeKind& kind,
                         const HeaderChange& change, Questions& ask);

// Writes the change in one transaction: the number (the next free one of the date where the
// proposed one came into use meanwhile), the header's columns, every line and the contract.
// Answers the document's number afterwards; "" for a document approved meanwhile, which is
// left alone.
QString applyHeaderChange(db::TF_DataModule& dm, const RunState& state, const HeaderChangeKind& kind,
                          const HeaderChange& change);

}  // namespace common::documents
