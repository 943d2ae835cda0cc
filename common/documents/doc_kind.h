#pragma once
// What a kind of business document is made of: its tables and columns, how it is numbered,
// which rights open and approve it, and the texts its save speaks. Every document window of
// the system (receipts, returns, orders, sales, transfers, counts ...) runs the same entry,
// numbering and save code over one of these descriptors; what a kind does differently is a
// field here or a hook of its window.

#include "db/value.h"

#include <QString>
#include <utility>
#include <vector>

namespace db {
class TF_DataModule;
}

namespace common {
struct RunState;
}

namespace common::documents {

// Column values of one row, in the order they are written. Column names come from code.
using ColumnValues = std::vector<std::pair<QString, db::Value>>;

// The line table's columns that the shared code reads and writes.
struct LineColumns {
    QString number;        // j_sn, gl_djh
    QString price;         // jh_dj
    QString qty;           // jh_sl
    QString baseQty;       // jh_zsl
    QString taxRate;       // jh_tax (per cent)
    QString taxPrice;      // jh_taxdj
    QString discount;      // jh_dzl
    QString amount;        // jh_je
    QString taxAmount;     // jh_taxje
    QString total;         // jh_zje
    QString movedQty;      // jh_rksl, ls_cksl: what has gone into or out of stock; "" when none
    QString cancelledQty;  // jh_qxsl; "" when none
    QString remark;        // jh_bz
};

// The header table's columns that the shared code reads.
struct HeaderColumns {
    QString number;     // j_sn
    QString date;       // j_jhrq
    QString status;     // j_status
    QString checker;    // j_checker
    QString checkDate;  // j_chkrq
};

enum class PartyKind { None, Supplier, Customer };

// The day a provisional number is drawn for.
enum class NumberDay { DocumentDate, Today };

struct RightRef {
    QString group;   // "cggl"
    int position = 0;
    bool isSet() const { return position > 0; }
};

// Approves one saved document; "" when it was approved, otherwise the text to show.
using ApproveFn = QString (*)(db::TF_DataModule&, RunState&, const QString& number);
// Brings a document whose paid amount differs from its due amount into line with the payment.
using SettleFn = void (*)(db::TF_DataModule&, const RunState&, const QString& number, double paid, double due);
using StateFlagFn = bool (*)(const RunState&);

struct DocKind {
    QString code;            // "CJ"
    QString prefix;          // "CJ", the number prefix
    QString caption;         // "采购进货"
    QString pendingCaption;  // "待审核采购单"
    QString headerTable;     // "jxc_jhd"
    QString lineTable;       // "jxc_jhsp"
    HeaderColumns header;
    LineColumns line;
    // The lines of one operator under one number, joined with their goods, by id; binds the
    // number and the operator's name.
    QString entryLinesSql;
    // The product whose lines balance a settlement and never count into the due amount.
    QString pseudoGoods = QStringLiteral("00000000");

    NumberDay numberDay = NumberDay::DocumentDate;
    bool keepsDateSetting = true;      // docDateDefault "1" keeps the previous document's date
    bool claimsNumberAtSave = true;    // the number is settled again when the header is written

    PartyKind party = PartyKind::Supplier;
    QString partyMissingText;          // "请选择供货商！"
    QString staffFlag;                 // "u_cg": the staff offered as handlers
    QString settleSide;                // "cg" or "xs" for the settle-mode combo; "" for none
    QString priceScope;                // "cj" cost prices, "xs" sale prices

    RightRef entryRight;       // cggl 1: adding, changing and deleting lines
    RightRef newGoodsRight;    // cggl 18: creating a product from the window
    RightRef partyEditRight;   // qtcz 2: adding and changing suppliers from the panel

    QString saveQuestionApprove;   // asked when approveOnSave is on
    QString saveQuestionPending;   // asked otherwise
    QString pendingLogText;        // "增加未审核进货单" + number + "，共" + n + "种商品"

    // Whether a line's moved quantity follows its quantity (goods move at approval), or stays
    // 0 for a later acceptance or issue document.
    StateFlagFn movedQtyFollowsQty = nullptr;
    StateFlagFn printsOnSave = nullptr;

    // Filled by the approval and posting work of the kind; a save with approveOnSave on
    // leaves the document pending while no approval is installed.
    ApproveFn approve = nullptr;
    SettleFn settleDifference = nullptr;
};

// The decimals a kind's lines are rounded to: prices to amountDecimals, amounts to
// totalDecimals when roundTotals is on and to amountDecimals otherwise.
struct LineDecimals {
    int price = 2;
    int amount = 2;
};
LineDecimals lineDecimals(const RunState& state);

bool movedQtyFollows(const DocKind& kind, const RunState& state);

}  // namespace common::documents
