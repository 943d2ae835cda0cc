#pragma once
// The lines grid of a document window: a dataset of lines shown with the number formats of
// the settings, a footer with sums, and the few cells a kind lets the operator edit. An
// edited cell is not written by the grid: it is handed to the window, which corrects and
// recomputes the line and reads the grid back from the table.
//
// The columns of a kind's line grids (the entry page, the pending page's lines, the picker's
// rows) come from the kind's line shape (LineShapeColumns below): the shape names the field, what
// the field holds gives the format, the rule that shows it, the footer sum and the cell that may
// be edited; the grid adds the columns of its statement (names, sizes, computed prices). One
// rule (ColumnRights) shows them. The document lists of the pending page and the list and query
// pages use the same column and rule with rights of their own. Two column descriptions differ on
// purpose: a statistic (statistics/statistic.h) mixes both price rights in one grid, which a
// document's one price right cannot say; a printed list (common/printing/document_list.h) has
// widths on paper and prints what it is given.

#include "common/documents/doc_kind.h"
#include "common/documents/line_calc.h"
#include "common/documents/storage.h"
#include "ui/dataset_model.h"

#include <QWidget>
#include <functional>
#include <optional>

#include "ui/qt_widgets_fwd.h"

namespace ui {

// Check: a yes/no column shown as a check box.
enum class ColumnFormat { Text, Amount, Qty, Check };

// When a column shows: always, with the price right of the kind, with taxes on (and the price
// right), with discounts on (and the price right), with the right to see sale prices, with
// retail prices on, with the right to see cost prices.
enum class ColumnShow { Always, Price, Tax, Discount, SalePrice, Retail, Cost };

// What each ColumnShow follows in one grid. A document grid takes documentColumnRights; a list
// page states the rights of what it lists.
struct ColumnRights {
    bool price = false;
    bool tax = false;
    bool discount = false;
    bool salePrice = false;
    bool retail = false;
    bool cost = false;

    bool shows(ColumnShow show) const;
};
// The rights of a kind's line grids: its prices with the kind's price right, taxes and discounts
// where they are on and the prices are seen, sale and cost prices with their own rights, retail
// prices where they are on.
ColumnRights documentColumnRights(const common::RunState& state, common::documents::PriceScope scope);

struct LineGridColumn {
    LineGridColumn(QString f, QString c, ColumnFormat fmt = ColumnFormat::Text, ColumnShow s = ColumnShow::Always,
                   std::optional<common::documents::CellField> edit = std::nullopt, bool sum = false)
        : field(std::move(f)), caption(std::move(c)), format(fmt), show(s), editable(edit), summed(sum)
    {
    }
    QString field;
    QString caption;
    ColumnFormat format = ColumnFormat::Text;
    ColumnShow show = ColumnShow::Always;
    std::optional<common::documents::CellField> editable;
    bool summed = false;
};

// Shorthands for the common columns: plain text, a quantity summed in the footer, a price or
// amount shown only with the right to see cost prices, an amount everyone sees (summed where
// asked), and a yes/no column.
inline LineGridColumn textColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

inline LineGridColumn qtyColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Qty, ColumnShow::Always,
            std::nullopt, true};
}

inline LineGridColumn costColumn(const char* field, const char* caption, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Amount, ColumnShow::Price,
            std::nullopt, summed};
}

inline LineGridColumn moneyColumn(const char* field, const char* caption, bool summed = false)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Amount, ColumnShow::Always,
            std::nullopt, summed};
}

inline LineGridColumn checkColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnFormat::Check};
}

// What a column of a line holds, by the field of the line shape that keeps it.
enum class LineField {
    Unit, Price, Qty, BaseQty, TaxRate, TaxPrice, Discount, Amount, TaxAmount, Total, MovedQty, CancelledQty,
    Remark, BookQty, BatchNo, Expiry, Produced, SterileNo
};

// The columns of a kind's line grids from its line shape. A column of a field takes the shape's
// column for it and what the field holds gives the rest: prices and the total show with the
// kind's price right, taxes and the amounts with taxes, the discount with discounts; quantities
// and amounts are summed in the footer; in a grid whose cells are edited, the price, quantity,
// tax rate, tax price and discount are the cells the operator types into. The kind's own values
// go by their name in the shape (LineColumns::extras).
class LineShapeColumns {
public:
    enum class Cells { Shown, Edited };
    explicit LineShapeColumns(const common::documents::LineColumns& shape, Cells cells = Cells::Shown)
        : shape_(shape), cells_(cells)
    {
    }

    LineGridColumn operator()(LineField field, const char* caption) const;
    LineGridColumn extra(const char* name, const char* caption, ColumnFormat format = ColumnFormat::Text,
                         ColumnShow show = ColumnShow::Always, bool summed = false) const;
    const common::documents::LineColumns& shape() const { return shape_; }

private:
    common::documents::LineColumns shape_;
    Cells cells_;
};

// The column without its footer sum (the amounts of grids that sum only the total).
inline LineGridColumn unsummed(LineGridColumn column)
{
    column.summed = false;
    return column;
}

// What the checking kinds' lines (acceptances, goods issues) end with: the record of the check
// (delivery date, appearance, conclusion, the checker under the kind's caption, check date,
// factory report) and the line's remark.
QList<LineGridColumn> checkRecordColumns(const LineShapeColumns& lines, const char* checkerCaption);

class LineGridModel : public DatasetModel {
    Q_OBJECT
public:
    LineGridModel(db::Dataset& dataset, QList<LineGridColumn> columns, QObject* parent = nullptr);

    void setFormats(QString amountFormat, QString qtyFormat);
    const LineGridColumn& column(int index) const { return columns_[index]; }
    int columnOf(const QString& field) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setEditingAllowed(bool allowed) { editingAllowed_ = allowed; }
    // Narrows the editable columns further, row by row and field by field (a setting may close
    // a price, a line keep its price).
    void setEditableFields(std::function<bool(int row, common::documents::CellField)> editable)
    {
        editableField_ = std::move(editable);
    }
    // The text colour of a cell (an invalid colour keeps the default), such as a kind marked
    // in red or an open amount.
    std::function<QColor(int row, const LineGridColumn& column)> cellColour;
    // Called for an edited cell with its row, field and the typed text.
    std::function<void(int row, common::documents::CellField field, const QString& text)> onCellEdited;

private:
    static QList<GridColumn> plain(const QList<LineGridColumn>& columns);
    QString formatOf(const LineGridColumn& c) const;

    QList<LineGridColumn> columns_;
    QString amountFormat_;
    QString qtyFormat_;
    bool editingAllowed_ = true;
    std::function<bool(int row, common::documents::CellField)> editableField_;
};

class LineGrid : public QWidget {
    Q_OBJECT
public:
    LineGrid(db::Dataset& dataset, QList<LineGridColumn> columns, QWidget* parent = nullptr);

    QTableView* view;
    QLabel* footer;
    LineGridModel* model;

    // Shows the columns the rights and settings allow.
    void applyVisibility(const ColumnRights& rights);
    void setFormats(const QString& amountFormat, const QString& qtyFormat, const QString& amountSummary,
                    const QString& qtySummary);
    void updateFooter();
    // The columns on screen, in their order (what a print or an export of the grid shows).
    QList<LineGridColumn> shownColumns() const;
    // A click on a caption sorts by its field: ascending, then descending, then as read. The
    // handler reads the rows again in that order; the field is one of the grid's own.
    using SortHandler = std::function<void(const QString& field, Qt::SortOrder order)>;
    void setSortHandler(SortHandler handler);
    // Columns take the width of their contents after every reload; with `fillWidth` the last
    // one takes what is left of the view (the grid's automatic width).
    void setFitColumns(bool fillWidth);
    void fitColumns();
    // The row of the dataset's current record in the view, and back.
    void followDataset();

private:
    void headerClicked(int section);

    db::Dataset& ds_;
    SortHandler sortHandler_;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool fillWidth_ = true;
    QString amountSummary_;
    QString qtySummary_;
};

}  // namespace ui
