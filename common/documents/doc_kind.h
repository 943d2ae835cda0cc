#pragma once
// What a kind of business document is, as data: where it is stored (its DocStorage record),
// how it is numbered, which rights open it, and the texts its save speaks. What a kind does
// differently beyond data is its rules object (common/documents/document_rules.h).

#include "common/documents/storage.h"
#include "db/value.h"

#include <QString>
#include <utility>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"

namespace common::documents {

// Column values of one row, in the order they are written. Column names come from code.
using ColumnValues = std::vector<std::pair<QString, db::Value>>;

// The day a provisional number is drawn for.
enum class NumberDay { DocumentDate, Today };

// Whose price right shows a kind's prices: the cost prices of purchases, the sale prices of sales.
enum class PriceScope { Cost, Sale };

struct RightRef {
    QString group;   // "cggl"
    int position = 0;
    bool isSet() const { return position > 0; }
};

struct DocKind {
    const DocStorage* storage = nullptr;
    QString caption;         // "采购进货"
    QString pendingCaption;  // "待审核采购单"
    // The lines of one operator under one number, joined with their goods, by id; binds the
    // number and the operator's name.
    QString entryLinesSql;
    // Every line of a saved document, whoever entered it, with its goods; binds the number.
    QString documentLinesSql;

    NumberDay numberDay = NumberDay::DocumentDate;
    bool keepsDateSetting = true;      // docDateDefault "1" keeps the previous document's date
    bool claimsNumberAtSave = true;    // the number is settled again when the header is written

    QString partyMissingText;          // the refusal of a save without a supplier or customer
    QString noLinesText;               // the refusal of a save without lines; "" the common one
    QString warehouseMissingText;      // the refusal of a save without a warehouse; "" the common one
    QString staffFlag;                 // "u_cg": the staff offered as handlers
    // With salesmen bound to customers, the handler list the staff picker refills holds the
    // customer's salesmen instead (the sales kinds).
    bool handlersAreCustomerSalesmen = false;
    QString settleSide;                // "cg" or "xs" for the settle-mode combo; "" for none
    PriceScope priceScope = PriceScope::Cost;

    RightRef entryRight;       // cggl 1: adding, changing and deleting lines
    RightRef newGoodsRight;    // cggl 18: creating a product from the window
    RightRef partyEditRight;   // qtcz 2: adding and changing suppliers from the panel

    QString saveQuestionApprove;   // asked when approveOnSave is on
    QString saveQuestionPending;   // asked otherwise
    QString pendingLogText;        // "增加未审核进货单" + number + "，共" + n + "种商品"
    QString deletedLogText;        // "删除商品销售单：" + number: a pending document deleted
    QString lastLineDeletedLogText;   // the same when its last line was deleted

    const DocStorage& stored() const { return *storage; }
    PartyKind party() const { return storage->partyKind; }
};

// The decimals a kind's lines are rounded to: prices to amountDecimals, amounts to
// totalDecimals when roundTotals is on and to amountDecimals otherwise.
struct LineDecimals {
    int price = 2;
    int amount = 2;
};
LineDecimals lineDecimals(const RunState& state);

// How the staff picker refills a kind's handler list: the active staff with the kind's flag,
// or the customer's salesmen, in which list the picked person is not selected.
struct HandlerRefill {
    QString staffFlag;
    bool customerSalesmen = false;
};
HandlerRefill handlerRefill(const DocKind& kind, const RunState& state);

// Whether the operator sees the kind's prices, and a setting that shows only with them.
bool seesPrices(const RunState& state, PriceScope scope);
bool onWithPriceRight(const RunState& state, bool on, PriceScope scope);

}  // namespace common::documents
