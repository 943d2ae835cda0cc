#pragma once
// A dataset: the rows of one statement read into memory, with a current record, fields by
// name, locate, filter and editing that writes back to the table by `id`.
//
// Opening reads every row and finishes the statement at once, so no reader holds a lock on
// the file while a window shows the rows.

#include "db/row_blocks.h"
#include "db/value.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {

class Connection;
class Dataset;

// A field of the current record, looked up by name (letter case does not matter).
class Field {
public:
    Field(Dataset& ds, int column) : ds_(&ds), col_(column) {}
    const Value& value() const;
    QString asString() const;
    double asFloat() const;
    std::int64_t asInteger() const;
    bool asBoolean() const;
    bool isNull() const;
    void setValue(const Value& v);     // in edit or insert state only
    Field& operator=(const Value& v) { setValue(v); return *this; }
    QString name() const;

private:
    Dataset* ds_;
    int col_;
};

// A read-only view of one row, handed to filters.
class RowRef {
public:
    RowRef(const Dataset& ds, int row) : ds_(ds), row_(row) {}
    const Value& value(QStringView field) const;
    QString text(QStringView field) const;
    double number(QStringView field) const;
    // By field index: filters over large lists look their fields up once, not per row.
    const Value& value(int column) const;
    // The row's place among all rows read, whatever a filter shows.
    int row() const { return row_; }

private:
    const Dataset& ds_;
    int row_;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;   // the field's text starts with the value
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Filter = std::function<bool(const RowRef&)>;

    Dataset(QString name, Connection& conn, QObject* parent = nullptr);

    const QString& name() const { return name_; }
    Connection& connection() const { return *conn_; }

    // The statement and its bound values; setting them closes the dataset.
    void setSql(const QString& sql, Params params = {});
    const QString& sql() const { return sql_; }
    const Params& params() const { return params_; }

    void open();
    void close();
    void requery();            // reads the rows again and keeps the current `id` where it can
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    // Fills the dataset from rows of another source (a workbook sheet); such a dataset is
    // read-only.
    void load(const QStringList& fieldNames, std::vector<std::vector<Value>> rows);

    // Fields.
    int fieldCount() const { return int(fields_.size()); }
    QString fieldName(int column) const { return fields_[size_t(column)].name; }
    QStringList fieldNames() const;
    int fieldIndex(QStringView name) const;    // -1 when there is none
    bool hasField(QStringView name) const { return fieldIndex(name) >= 0; }
    bool isBooleanField(int column) const { return fields_[size_t(column)].boolean; }
    Field fieldByName(QStringView name);
    Field field(int column) { return Field(*this, column); }

    // Rows as the filter shows them; `row` arguments are positions in that view.
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    int recNo() const { return cur_; }         // -1 when empty
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    const Value& value(int row, int column) const;
    QString text(int row, int column) const;

    // All rows read, whatever the filter shows, and a number that changes whenever their
    // values change (read again, edited, added, removed): what a cache of the rows checks.
    int allRowCount() const { return cells_.rows(); }
    RowRef allRow(int row) const { return RowRef(*this, row); }
    std::uint64_t dataVersion() const { return version_; }
    const Value& current(int column) const { return value(cur_, column); }

    // Moves to the first row whose fields equal the values (compared as text); false and
    // no move when there is none.
    bool locate(QStringView field, const Value& value, LocateOptions options = {});
    bool locate(const QStringList& fields, const Params& values, LocateOptions options = {});

    void setFilter(Filter filter);             // empty filter shows every row
    bool filtered() const { return bool(filter_); }

    // Editing. Rows are written to the table that supplies the `id` column; post() inserts or
    // updates that table's columns by `id`, remove() deletes the row by `id`.
    void append();
    void edit();
    void setValue(int column, const Value& v);
    void post();
    void cancel();
    void remove();

    // Sum of a numeric field over the rows of the view (footer sums of grids).
    double sum(QStringView field) const;

Q_SIGNALS:
    void reset();                   // opened, closed, filtered, a row added or removed
    void rowChanged(int row);       // values of a row changed
    void currentChanged(int row);

private:
    friend class Field;
    friend class RowRef;
    struct FieldInfo {
        QString name;
        QString table;      // origin table, "" for expressions
        QString origin;     // origin column
        bool boolean = false;
    };

    void readRows();
    void rebuildView();
    void setCurrent(int row);
    int physical(int row) const { return view_[size_t(row)]; }
    Value& cell(int physicalRow, int column) { return cells_.cell(physicalRow, column); }
    const Value& cell(int physicalRow, int column) const { return cells_.cell(physicalRow, column); }
    bool matches(int physicalRow, const std::vector<int>& cols, const Params& values, LocateOptions o) const;
    void requireEditing() const;
    const QString& keyTable() const;
    void reloadFromTable(int physicalRow, std::int64_t id);
    void removePhysical(int physicalRow);

    QString name_;
    Connection* conn_;
    QString sql_;
    Params params_;
    State state_ = State::Inactive;
    bool readOnly_ = false;

    std::vector<FieldInfo> fields_;
    QHash<QString, int> index_;   // lower-case name -> column
    int idColumn_ = -1;
    QString keyTable_;
    RowBlocks cells_;             // every row read, in the statement's order
    std::vector<int> view_;       // physical rows in view order
    Filter filter_;

    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;

    std::uint64_t version_ = 0;
    std::vector<Value> saved_;    // the row before edit()
    std::vector<bool> modified_;
};

}  // namespace db
