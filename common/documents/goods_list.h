#pragma once
// The goods list of a picker: the rows of one statement, read once and held in memory, and a
// search that narrows them as the operator types without asking the database again.
//
// A list may hold every product of the installation (100,000 and more), so it keeps texts as
// the engine hands them over (UTF-8 bytes in one buffer) and turns a cell into a QString only
// when a grid shows it. The search runs over one prepared text per row: the searched columns,
// folded as db::searchKey() folds for a case-insensitive list, side by side.

#include "db/value.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "db/fwd.h"

namespace common::documents {

class GoodsList {
public:
    struct Columns {
        QStringList numberFields;   // read as numbers ("g_jj", "kc_sl"); NULL stays empty
        QStringList searchFields;   // the columns the search looks at
        bool caseSensitive = false; // the typed key is folded either way
    };

    // The stock of one warehouse, read on its own and put into the rows' kc_sl by their
    // g_sn (compared as the engine compares codes, ignoring the case of ASCII letters). A
    // list of every product with one warehouse's stock is read faster so than through a join
    // in the statement, which looks each product up in the stock table.
    struct StockSide {
        QString sql;          // rows of g_sn and kc_sl
        db::Params params;
    };

    explicit GoodsList(Columns columns);

    // Reads every row of the statement; the search key stays and narrows the new rows. With
    // a stock side the statement's kc_sl is a placeholder (null) that the side fills.
    void load(db::Connection& conn, const QString& sql, const db::Params& params = {},
              const StockSide& stock = {});
    // The same statement read again.
    void reload(db::Connection& conn);
    void clear();
    bool loaded() const { return loaded_; }
    const QString& sql() const { return sql_; }
    const db::Params& params() const { return params_; }

    // The key as typed, made a db::searchKey() here. A row stays when one of the searched
    // columns contains it; an empty key shows every row.
    void setSearch(const QString& typed);
    const QString& searchKey() const { return key_; }

    int totalCount() const { return rows_; }      // every row read
    int count() const { return int(view_.size()); }   // the rows the search leaves

    int fieldIndex(QStringView name) const;       // -1 when the statement has no such column
    const QStringList& fields() const { return fields_; }
    bool isNumber(int column) const { return slot_[size_t(column)].number; }

    // Cells of the rows the search leaves, by position in that view.
    QString text(int row, int column) const;
    double number(int row, int column) const;     // 0 for an empty cell
    bool isNull(int row, int column) const;
    QString text(int row, QStringView field) const;
    double number(int row, QStringView field) const;

private:
    struct Slot {
        bool number = false;
        int index = 0;   // into the row's texts or numbers
    };
    std::string_view bytes(int physicalRow, int textIndex) const;
    void filter();
    void joinStock(db::Connection& conn, const StockSide& stock);

    Columns columns_;
    QString sql_;
    db::Params params_;
    StockSide stock_;
    bool loaded_ = false;

    QStringList fields_;
    std::vector<Slot> slot_;
    int textCount_ = 0;
    int numberCount_ = 0;
    int rows_ = 0;
    std::string texts_;                  // every text cell, row after row
    std::vector<std::uint32_t> ends_;    // where each text cell ends
    std::vector<double> numbers_;        // NaN for NULL
    std::string search_;                 // the searched text of every row
    std::vector<std::uint32_t> searchEnds_;

    QString key_;
    std::vector<int> view_;
};

}  // namespace common::documents
