#pragma once
// Modifying a product: the checks before a save, and the save that carries a new code, name,
// unit, model or certificate into the tables that copy them, all in one transaction.

#include "masterdata/new_goods.h"

#include <QString>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace masterdata {

// The first refusal of a save, in the order the dialog checks: class, code, name, unit, a
// code that another product has. "" when the save may go on to its questions.
QString modifyGoodsRefusal(db::TF_DataModule& dm, qint64 id, const NewGoods& goods);
// The questions: another product has this main barcode, or this name (as it would be stored).
bool barcodeTakenByOther(db::TF_DataModule& dm, qint64 id, const QString& barcode);
bool nameTakenByOther(db::TF_DataModule& dm, qint64 id, const QString& name);

// Whether the product's code must stay: some document, ledger, stock or quotation row names
// it, and only its units and barcodes follow a new code.
bool goodsCodeLocked(db::TF_DataModule& dm, const QString& code);
// Whether the operator may change the preset prices ("允许修改预设售价,进价").
bool mayEditPresetPrices(db::TF_DataModule& dm, const common::RunState& state);

struct ModifyOptions {
    bool sameCommissionForClass = false;   // "当前类别采用相同提成"
};

// What a save changed that lies outside the database.
struct ModifyResult {
    QString oldCode;
    QString newCode;
};

// Updates the product (by id) and, in the same transaction: the log entry, the units and
// barcodes of a new code, the second unit, the ledger's copies of name, unit, model
// and certificate, and with the option the commission of every product of its class. Without
// the price right the preset prices stay as stored; the last purchase price and the average
// cost follow the preset purchase price only while no ledger row names the product; a locked
// code stays. The caller moves the picture file once this returns.
ModifyResult saveModifiedGoods(db::TF_DataModule& dm, const common::RunState& state, qint64 id, NewGoods goods,
                               const ModifyOptions& options = {});

}  // namespace masterdata
