#pragma once
// Lines of the document being entered, read from a workbook whose columns stand in a fixed
// order (purchase receipts, purchase orders, sales). Every row of the first sheet is checked
// while it is read and kept on the operator's scratch rows with a mark ("0" may go, "1" goes
// with a warning, "2" may not) and the note of its last failing check; the rows that may go
// then become lines of the document in one INSERT ... SELECT, complete as the kind stores its
// lines. What a kind reads, checks and writes is its LineImportShape; reading, checking,
// staging and writing are here, once.
//
// The scratch rows are jxc_tempspxf2 for every kind: g_sn, ts_dj (price), ts_sl (quantity),
// ts_zje, ts_dzl (the discount rate, 1 where the kind reads none), ghs_sn (the mark), ts_note
// (the note), dw_name, g_sptm and ts_lsj (the goods' unit, barcode and retail price; g_sn is
// then the goods' code), t_scrq (the production date), t_ph (the line remark), ts_cbj and
// ts_zcb (the cost, filled when the rows are imported), a_name.

#include "common/documents/document_host.h"
#include "common/documents/document_rules.h"
#include "common/documents/texts.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace common::documents {

// What a row may fail. A failing check gives the row its note and mark, replacing those of
// any check before it.
enum class RowCheck {
    NameDiffers,      // the goods exist under another name than column 2's: mark 1
    NoGoods,          // no goods has the code (where the shape asks, a stock row in the warehouse): 2
    QtyEmpty,         // 2
    QtyNotNumber,     // 2
    QtyNotPositive,   // a number not above 0: 2
    PriceEmpty,       // 2 (where this is not checked, an empty price is 0)
    PriceNotNumber,   // 2
    PriceNegative,    // 2
    PriceNotPositive, // a number not above 0: 2
    DateEmpty,        // the production date: 2
    DateInvalid,      // not "yyyy-MM-dd" once its "/" are "-": 2
};

// Where a row's cells stand, counted from 1; 0 for a cell the kind does not read.
struct ImportPositions {
    int code = 1;
    int name = 2;
    int price = 0;
    int qty = 0;
    int discount = 0;   // the rate: 1 = none
    int productionDate = 0;
    int remark = 0;
};

// A line column of the kind's own, beyond those its storage record names, and its value as
// SQL over the scratch row (code-made, never from input).
struct ImportedColumn {
    const char* column;
    const char* value;
};

// A caption of the kind's template, in column order; a required one is red.
struct TemplateCaption {
    const char16_t* text;
    bool required = false;
};

struct LineImportShape {
    const DocStorage* kind = nullptr;   // the line table, its number column and prefix, its line columns
    ImportPositions positions;
    // A code names goods only where they have a stock row in the document's warehouse.
    bool goodsInWarehouse = false;
    std::span<const RowCheck> checks = {};   // in the order they run
    // The moved quantity (movedQty of the record) starts at 0 where this says the goods move
    // later (an acceptance, a goods issue); at the quantity otherwise.
    bool (*movesLater)(const RunState& state) = nullptr;
    std::span<const ImportedColumn> ownColumns = {};
    // The costs per base unit of the goods of the lines (ts_cbj and ts_zcb of the scratch
    // rows, which the own columns take; ts_zcb rounded as the totals are) at the document's
    // warehouse and date, by the goods' codes; null for kinds that carry no cost.
    QHash<QString, double> (*costs)(db::TF_DataModule& dm, const RunState& state, const QStringList& goods,
                                    const QString& warehouse, const QString& date) = nullptr;
    std::span<const TemplateCaption> templateCaptions = {};
    // The notes of a quantity and of a price that are no number.
    const char16_t* qtyNotNumber = kRowQtyNotNumber;
    const char16_t* priceNotNumber = kRowPriceNotNumber;
};

// A sheet row's cells as the shape reads them, trimmed; "" for a cell not read or empty.
struct ImportRow {
    QString code = {};
    QString name = {};
    QString price = {};
    QString qty = {};
    QString productionDate = {};
    QString remark = {};
    QString discount = {};
};

// What the row's goods are, for the checks and the scratch row.
struct ImportGoods {
    QString code;   // as the goods store it: the scratch row and the line carry this one
    QString name;
    QString unit;
    QString barcode;
    double retailPrice = 0;
};

struct ImportVerdict {
    int mark = 0;
    QString note;
};

using ImportProgress = std::function<void(int done, int total)>;

// The rows of the workbook's first sheet below its captions; a row without any cell is none.
// nullopt when the file cannot be read as a workbook.
std::optional<std::vector<ImportRow>> readImportRows(const QString& path, const ImportPositions& positions);

// The row's checks in the shape's order; `goods` null when no goods has the code.
ImportVerdict checkImportRow(const LineImportShape& shape, const ImportRow& row, const ImportGoods* goods);

struct StagedRows {
    int total = 0;    // rows of the sheet
    int failed = 0;   // marked 2
};
// Replaces the operator's scratch rows by the checked rows, in sheet order, in one transaction.
// `warehouse` is the document's, where a shape's goods must have their stock rows.
StagedRows stageImportRows(db::TF_DataModule& dm, const RunState& state, const LineImportShape& shape,
                           const QString& warehouse, const std::vector<ImportRow>& rows,
                           const ImportProgress& progress = {});

// The operator's scratch rows as the wizard lists them, with the goods' name, size
// and registration number, by id.
Query importPreviewQuery(const QString& operatorName);

struct LineImportOutcome {
    QString number;   // the document's number afterwards
    int lines = 0;    // the lines written
};
// In one transaction: the document moves to a free number of its date when another operator
// holds it (with the operator's lines), the scratch rows marked 0 and 1 become its lines in
// id order, and the operator's scratch rows are emptied.
LineImportOutcome importStagedLines(db::TF_DataModule& dm, const RunState& state, const LineImportShape& shape,
                                    const DocContext& doc, const ImportProgress& progress = {});

// The kind's template: its captions, the required ones in red.
void writeImportTemplate(const QString& path, const LineImportShape& shape);

}  // namespace common::documents
