#pragma once
// The goods picker: goods are collected one by one on the operator's scratch list
// (jxc_tempspxf2, rows owned by the operator's name) and put onto a document in one step.
// Every document kind that picks goods (purchase receipts, orders and returns, sales, returns,
// transfers, counts ...) runs this code with a variant of its own: the goods lists it offers,
// which goods count as added already, what a quick add writes, which scratch cells can be
// edited, and where the lines go.
//
// Nothing here shows anything: a question a rule has for the operator goes through
// Questions, which the dialog answers with its message boxes and tests from a script.

#include "common/documents/document_host.h"
#include "common/documents/document_rules.h"
#include "common/documents/goods_list.h"
#include "common/documents/line_calc.h"
#include "common/documents/line_writer.h"
#include "common/documents/texts.h"

#include <optional>
#include <vector>

namespace common::documents {

// ---- the goods lists -----------------------------------------------------------------------

enum class PickerTab {
    AllGoods,     // "商品清单"
    ClassGoods,   // "商品列表": the goods of the class chosen in the tree
};

// A tick box above the goods lists that narrows them.
struct FilterBox {
    QString objectName;   // "chkCk"
    QString caption;      // "只显示所选仓库的商品信息"
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

struct PickerFilter {
    PickerTab tab = PickerTab::AllGoods;
    QString classCode;           // gc_sn of the chosen class, for ClassGoods
    std::vector<bool> boxes;     // in the order of the variant's boxes
};

// A goods list statement. Its rows carry at least g_sn and the stock column kc_sl; the
// order comes last, so that a click on a column header can replace it.
struct GoodsQuery {
    QString select;          // everything before "order by"
    db::Params params;
    QString qualifier;       // "a." when the goods columns need their table
    QString stockColumn;     // what kc_sl stands for in an order ("g_kc", "b.kc_sl")
    QString defaultOrder;    // "a.g_cgpl desc"
    // The same rows in the default order read faster: `quickSelect` lists the goods with a
    // null kc_sl and `stock` fills it in memory (GoodsList::StockSide). Empty when the
    // statement is quick enough as it is.
    QString quickSelect;
    db::Params quickParams;
    GoodsList::StockSide stock;

    // On the class tab, only the goods of the chosen class: a condition on the qualified
    // gc_sn after `select`'s own (set `qualifier` first).
    void narrowToClass(const PickerFilter& filter);
    // The order expression of a list column.
    QString orderOf(const QString& field) const;
    // The statement ordered by a list column, or by the default order for an empty field.
    QString statement(const QString& field = {}, bool descending = false) const;
    // Reads the rows in that order into the list.
    void load(GoodsList& list, db::Connection& conn, const QString& field = {}, bool descending = false) const;
};

// The goods a pick starts from: the highlighted row of a goods list.
struct PickedGoods {
    QString code;
    std::int64_t rowId = 0;   // the list row's id where the list has one (a batch row of the batch lists)
    double listedStock = 0;   // kc_sl as the list shows it
    bool stockListed = false; // the list had a stock value (an outer join may leave it empty)
};

using PickerQuestions = Questions;

// Where a pick writes and what it knows of the document.
struct PickContext {
    DocContext doc;          // the document the lines go to
    QString entryDate;       // the date of the window's entry page
    QString entryHandler = {};   // the handler (u_sn) of the window's entry page, "" for none
};

// ---- transfer ------------------------------------------------------------------------------

// One column of the document's line table and the scratch column or expression it takes
// (code-made, never from input). "?1" is the document number.
struct LineMapping {
    QString lineColumn;
    QString scratchExpression;
};

// A scratch text column that holds a number (the link to a source line kept in ghs_sn) as the
// integer a line column takes; the server converts no text to an integer on its own.
inline QString scratchInteger(const char* column)
{
    return QStringLiteral("cast(cast(%1 as text) as integer)").arg(QLatin1String(column));
}

struct TransferTarget {
    const DocStorage* kind = nullptr;     // line table, its number column and the prefix
    const DocStorage* scratch = &kScratch;   // the scratch table the rows come from
    std::vector<LineMapping> columns;
    bool skipsGoodsOnDocument = false;    // rows of goods the document has lines of already stay behind
    bool dropsEmptyGoods = true;          // rows without a goods code go first
    bool renumbersEntry = true;           // an entry document another operator holds moves on
};

// The transfer of a kind's scratch rows (its DocStorage::scratch) onto its lines: each column
// of the line shape that the scratch shape has too, the kind's extras by name, the number and
// the operator.
TransferTarget shapedTransfer(const DocStorage& kind);

struct TransferOutcome {
    QString number;   // the document's number afterwards
    int lines = 0;
};

// ---- the variant ---------------------------------------------------------------------------

enum class DoubleClickRule {
    QuickAddWhenSet,   // quick add while dblClickAutoSelect is on, else the line dialog
    LineDialog,        // always the line dialog
};

enum class EnterRule {
    MoveToList,   // Enter in the search box moves into the list; Enter in the list picks
    FilterOnly,   // Enter in the search box filters and stays; Enter in a list does nothing
};

class PickerVariant {
public:
    virtual ~PickerVariant() = default;

    // The boxes above the goods lists, as they start when the picker opens.
    virtual std::vector<FilterBox> filterBoxes(const RunState&) const { return {}; }
    virtual GoodsQuery goodsQuery(const RunState& state, const DocContext& doc, const PickerFilter& filter) const = 0;
    // The list's columns that hold numbers, and the ones the search looks at.
    virtual GoodsList::Columns listColumns() const;

    virtual DoubleClickRule doubleClickRule() const { return DoubleClickRule::QuickAddWhenSet; }
    virtual EnterRule enterRule() const { return EnterRule::MoveToList; }
    // Whether the search follows every change of the search box even with searchOnEnter on.
    virtual bool searchesAsTyped() const { return false; }

    // Whether picking the goods asks kDuplicateQuestion first. By default: it is on
    // the operator's scratch list, or a line of the document carries it (whoever entered it).
    virtual bool alreadyAdded(db::TF_DataModule& dm, const PickContext& context, const QString& goods) const;
    // A refusal before anything is picked (a batch on the scratch list already); "" to go on.
    virtual QString pickRefusal(db::TF_DataModule&, const PickContext&, const PickedGoods&) const { return {}; }
    // A refusal before the line dialog opens; "" to go on.
    virtual QString lineDialogRefusal(const RunState&, const PickedGoods&) const { return {}; }
    // One scratch row at once, without the line dialog; false when a rule or the operator
    // stopped it.
    virtual bool quickAdd(db::TF_DataModule& dm, const RunState& state, const PickContext& context,
                          const PickedGoods& goods, PickerQuestions& ask) const = 0;

    // Scratch cells the operator may edit in place; none by default.
    virtual bool cellEditable(const RunState&, CellField) const { return false; }
    // The rules of an edited cell (decimals, a discount floor).
    virtual CellEditRules cellRules(const RunState& state) const;
    // What else a cell edit changes on the row, in the same statement's work.
    virtual void afterCellEdit(db::TF_DataModule&, const RunState&, std::int64_t /*scratchId*/, CellField) const {}
    // Shown when a typed discount fell below the floor and became 1.
    virtual QString belowMinDiscountText(const RunState&) const { return {}; }

    virtual TransferTarget transfer(const RunState& state) const = 0;

    // Where the picker collects: the goods scratch table by default; kinds that pick batch
    // rows keep theirs in jxc_tempspxf. The list statement binds the operator's name.
    virtual const DocStorage& scratch() const { return kScratch; }
    virtual QString scratchListSql() const;

    // Whether the picker offers a warehouse box ("出库仓库：") whose choice the lists and the rows
    // picked take, in place of the document's warehouse: rows of one document from several
    // warehouses.
    virtual bool choosesWarehouse() const { return false; }
};

// ---- the scratch list ----------------------------------------------------------------------

// The operator's rows shown on the list "所选商品": a discount above 0, with the goods' name,
// size (gg_name) and registration number and the price after discount g_sj, newest first.
// Binds the operator's name.
QString scratchListSql();

// Every scratch row of the operator, of both scratch tables.
void clearScratch(db::TF_DataModule& dm, const QString& operatorName);
bool scratchHasGoods(db::TF_DataModule& dm, const QString& operatorName, const QString& goods);
void removeScratchRow(db::TF_DataModule& dm, std::int64_t id, const DocStorage& scratch = kScratch);
std::int64_t appendScratchRow(db::TF_DataModule& dm, const ColumnValues& values);

// Puts the operator's scratch rows onto the document, one line per row in the order they were
// added, and empties the scratch list; all in one transaction. An entry document whose
// number another operator holds moves to the next free number of its date, with the
// operator's lines already under it.
TransferOutcome transferScratch(db::TF_DataModule& dm, const RunState& state, const TransferTarget& target,
                                const DocContext& doc);

}  // namespace common::documents
