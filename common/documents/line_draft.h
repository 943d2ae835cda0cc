#pragma once
// The line dialog without its widgets: the goods it shows, the values of its inputs, and how
// it comes to the line it writes. The dialog (ui::LineDialog) shows a LineDraft and puts every
// change of the operator into it; the kind's rules (DocumentRules, "the line dialog") fill it,
// follow the operator's picks of unit, batch, history and quote, check it and turn it into the
// line's values, which the one writer puts where the dialog was asked to write.

#include "common/combo_sql.h"
#include "common/documents/document_host.h"
#include "common/documents/line_calc.h"
#include "common/documents/line_writer.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <cstdint>
#include <utility>

namespace common::documents {

// What a line dialog is opened for.
struct LineRequest {
    LineTarget target = LineTarget::EntryNew;
    QString goods = {};           // the goods of a new line or row
    std::int64_t lineId = 0;      // the line or scratch row changed
    std::int64_t sourceRow = 0;   // the list row a new row is made of (a batch row, a source line)
    double proposedQty = 0;       // a new line's quantity where the caller proposes one (a split's coefficient)
};

// The goods as the line dialog shows them: their first row of jxc_goods.
struct GoodsCard {
    QString code;
    QString name;
    QString model;          // gg_name
    QString unit;           // dw_name, the base unit
    QString registration;   // color_name
    QString maker;          // g_sccs
    QString remark;         // g_bz
    int shelfLifeMonths = 0;
};
GoodsCard readGoodsCard(db::TF_DataModule& dm, const QString& code);

// How a kind's line form follows its inputs under the settings and the operator's price right.
LineFormOptions lineFormOptions(const RunState& state, PriceScope scope);

// What the dialog's OK does after the kind's checks.
enum class LineCheck {
    Write,   // the line is written and the dialog closes
    Stay,    // nothing is written; the operator may change the line
    Close,   // nothing is written and the dialog closes
};

// A row below the goods in the line dialog: a source line's number or quantities.
struct LineInfo {
    QString caption;          // "进货数量："
    QString text;
    QString objectName = {};  // of the label showing the text
};

struct LineDraft {
    LineDraft(LineRequest asked, DocContext document, const DocStorage& storage, LineFormOptions options)
        : request(std::move(asked)), doc(std::move(document)), kind(&storage), form(options)
    {
    }

    LineRequest request;
    DocContext doc;                 // the document the line is of
    const DocStorage* kind;         // the kind whose line (or scratch row) it is

    GoodsCard goods;
    QString stock;                  // "当前库存"
    QString priceNote;              // the line below the goods ("上次进价：¥5元")
    QStringList units;              // the base unit first
    QString unit;
    LineForm form;
    LineBatch batch;
    double batchStock = 0;          // the stock of the batch taken, which the checks hold the quantity to
    QString remark;
    // The kind's own inputs by the names of its layout (a rent, a check record), and the rows
    // it adds below the goods (a source line's number and quantities).
    QMap<QString, db::Value> extras;
    // The items of a kind's own list input; the extra holds the chosen item's code.
    QMap<QString, ComboItems> choices;
    QList<LineInfo> infoRows;
    // False when the line cannot be written (its source is gone): OK does nothing.
    bool writable = true;

    // The table the line lives in: the kind's lines or its scratch rows.
    const DocStorage& table() const { return linesOf(*kind, request.target); }
    bool isNew() const { return writesNewLine(request.target); }
    std::int64_t lineId() const { return request.lineId; }
    double number(const QString& extra) const { return extras.value(extra).toDouble(); }
    QString text(const QString& extra) const { return extras.value(extra).toText(); }
    // Base units per unit of the line: the chosen unit's factor with auxiliary units on, else 1.
    double unitFactor(db::TF_DataModule& dm, const RunState& state) const;
};

// The line or scratch row the draft changes, read by the shape of its table: goods, unit,
// money, batch and remark, and every extra of the shape by its name.
void readLine(db::TF_DataModule& dm, LineDraft& draft);

// How a line dialog opens by default: the line or row changed as stored (readLine), the goods'
// card and units (the line's unit, a new line's the base unit), the stock of its batch.
void openGoodsLine(db::TF_DataModule& dm, const RunState& state, LineDraft& draft);

// A new line of a kind that takes its batch from the warehouse, before a batch row is taken:
// the batch typed, produced and expiring today, a quantity of 0 and no stock.
void startWithoutBatch(db::TF_DataModule& dm, LineDraft& draft);

// The stock of the goods' batch in the warehouse (jxc_tkc t_sl by batch number and expiry); 0
// when there is no such batch row.
double batchStockOf(db::TF_DataModule& dm, const QString& goods, const QString& warehouse, const LineBatch& batch);

// What every kind writes of a draft: goods, unit and its barcode, the batch and the remark.
LineValues draftValues(db::TF_DataModule& dm, const RunState& state, const LineDraft& draft);
// What a line with money writes (purchases, sales, their returns and orders): draftValues with
// the remark made safe, and the form's money as OK takes it, the moved quantity following the
// quantity where `movedFollowsQty`; a new scratch row keeps its amounts unrounded where
// `scratchUnrounded`.
LineValues tradeValues(db::TF_DataModule& dm, const RunState& state, const LineDraft& draft, bool movedFollowsQty,
                       bool scratchUnrounded = false);

}  // namespace common::documents
