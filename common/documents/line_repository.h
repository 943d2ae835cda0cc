#pragma once
// The lines of a kind's documents, in its line table. Every change of a line is written at
// once and the windows read their grids back from the table; no copy of a document is kept in
// memory. A document being entered is the set of lines under its number that carry the
// operator's name.

#include "common/documents/doc_kind.h"
#include "common/documents/line_calc.h"

#include <cstdint>
#include <optional>

namespace common::documents {

class LineRepository {
public:
    LineRepository(db::TF_DataModule& dm, const DocStorage& storage) : dm_(dm), s_(storage) {}

    const DocStorage& storage() const { return s_; }

    // The money columns of a line; a line that is not there reads as zeros.
    LineMoney money(std::int64_t id) const;
    // The money columns with their values, ready to be written.
    ColumnValues moneyValues(const LineMoney& money) const;
    // One column of a line as text ("" when there is no such line).
    QString text(std::int64_t id, const QString& column) const;

    std::int64_t insert(const ColumnValues& values);
    void update(std::int64_t id, const ColumnValues& values);
    void writeMoney(std::int64_t id, const LineMoney& money) { update(id, moneyValues(money)); }
    void remove(std::int64_t id);

    // The operator's lines under the number (another operator's stay).
    void removeOperatorLines(const QString& number, const QString& operatorName);
    int operatorLineCount(const QString& number, const QString& operatorName) const;
    // The first line of the operator under the number with this product and barcode (the product
    // alone where the lines carry no barcode); never a gift line.
    std::optional<std::int64_t> operatorLine(const QString& number, const QString& operatorName,
                                             const QString& goods, const QString& barcode) const;
    // Whether any operator has a line of the product under the number.
    bool hasGoods(const QString& number, const QString& goods) const;
    // The amount due: the totals of every line under the number, whoever entered it, except
    // the pseudo product's.
    double dueTotal(const QString& number) const;
    // The totals of every line under the number, the pseudo product's included.
    double allTotal(const QString& number) const;

private:
    QString table() const;
    QString numberColumn() const;

    db::TF_DataModule& dm_;
    const DocStorage& s_;
};

}  // namespace common::documents
