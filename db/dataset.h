#pragma once
// A dataset: the rows of one statement read into memory, with a current record, fields by
// name, locate, filter and editing that writes back to the table by `id`.
//
// Opening reads every row and finishes the statement at once, so no reader holds a lock on
// the file while a window shows the rows.
//
// A dataset that a grid shows reads in the background instead (setStreamed): open() returns
// once the first kFirstRows rows are there (or every row, when there are fewer), and the rest
// arrives while the window goes on. The reading runs on a thread of its own over a connection
// of its own, taken from the dataset's connection (Connection::takeReader): the file opened a
// second time, whose write-ahead log lets a reader and writers pass each other, or a second
// session on the server, read-only, where the statement sends its rows one after another as it
// makes them (the client library's single-row mode), which blocks no writer either. The window's own connection stays free
// for whatever the operator does meanwhile; no statement is shared between threads, and the
// rows move from the reading thread to the dataset in the blocks they were read into (see
// row_blocks.h), every signal and every change of the view on the dataset's own thread.
//
// A statement in an order of its own (ORDER BY at its outer level) has the engine sort every
// row before it gives the first. Its first screen is read besides, over a second reader at the
// same time: the same statement with the engine's top rows of that order alone
// (firstRowsStatement), which the engine finds in one pass without the sort. Whichever of the
// two has a screen first shows it; the first screen's own rows stay until the whole reading has
// as many, and then give way to its rows, every row that differs told of through rowChanged
// (equal rows of the order may come otherwise from the two, and a writer may come between), so
// the rows and their order end as the whole statement gives them. A first screen of fewer rows
// is every row there is: the opening then waits for the whole reading, as for any short list.
//
// While a reading lasts, readCount() and rowsArrived are what a grid shows; what needs every
// row waits for the rest: recordCount, sums, locate past the rows read, last, adding or
// removing rows, a move to a row not yet read. So code written for datasets read at once stays
// right, and only the grid layer avoids waiting. readingEnded says when the count and the
// footers may be taken. stopReading() (a window closed, Esc) interrupts the statement, ends
// the reader's transaction and leaves the dataset closed, without rows; a reading that fails
// halfway leaves no rows either and says why through readingFailed. A dataset opened while its
// connection is inside a transaction (whose changes no other connection sees), or on a
// database no second connection reaches (one in memory), reads every row at once as before.

#include "db/engine.h"
#include "db/row_blocks.h"
#include "db/value.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace db {

class Connection;
class Dataset;
class Statement;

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
    ~Dataset() override;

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

    // Reading in the background (see above). setStreamed applies from the next opening.
    static constexpr int kFirstRows = 500;   // a screen and a few to scroll into
    void setStreamed(bool on) { streamed_ = on; }
    bool streamed() const { return streamed_; }
    bool reading() const { return bool(reading_); }
    // Rows of the view read so far, without waiting for the rest.
    int readCount() const { return int(view_.size()); }
    // Rows the statement has given so far, the filter aside (how far the reading is).
    int rowsRead() const;
    // Waits for the rest of the rows.
    void finishReading();
    // Ends the reading and closes the dataset.
    void stopReading();
    // Tells now (rowsArrived, readingEnded) of rows that a call which waited has taken, rather
    // than when the event loop comes round: for a grid that must show a row such a call reached.
    void catchUp() { announce(); }

    // The statement with the engine's top rows of its order alone (`rows` of them), when its
    // rows come in an order of its own at its outer level (ORDER BY without LIMIT): the engine
    // keeps the best rows as it goes instead of sorting every row. Empty for any other.
    static QString firstRowsStatement(const QString& sql, int rows);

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
    int recordCount() const
    {
        settle();
        return int(view_.size());
    }
    bool isEmpty() const
    {
        need(1);
        return view_.empty();
    }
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
    int allRowCount() const
    {
        settle();
        return cells_.rows();
    }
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
    // A reading in the background: rows `first` to `last` of the view have come; every row has
    // come; the reading failed and the dataset is closed.
    void rowsArrived(int first, int last);
    void readingEnded();
    void readingFailed(const QString& message);

private:
    friend class Field;
    friend class RowRef;
    struct FieldInfo {
        QString name;
        QString table;      // origin table, "" for expressions
        QString origin;     // origin column
        bool boolean = false;
    };

    struct Reading;
    void fill();   // reads the rows, at once or in the background
    void readRows();
    bool startReading();   // false where no second connection can read
    // Takes the rows the reader has handed over; with `wait`, first waits until it has handed
    // over `rows` rows in all or stopped. Emits nothing (it runs inside const calls); see
    // announce().
    void take(bool wait, int rows) const;
    // Waits until the whole reading's rows have taken the place of a first screen of its own.
    void waitForWholeFirstScreen() const;
    // Waits until the view has `rows` rows or the reading is over.
    void need(int rows) const;
    void settle() const { need(std::numeric_limits<int>::max()); }
    void endReading() const;
    // Tells of rows taken since the last time, and of the reading's end.
    void announce();
    void announceLater() const;
    void dropReading();
    void adoptFields(std::vector<FieldInfo> fields);
    static std::vector<FieldInfo> describe(Statement& st, Engine engine, std::vector<bool>& texts);
    void emitReset();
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
    // Mutable: a const call that needs rows not yet taken takes them from the reader.
    mutable RowBlocks cells_;             // every row read, in the statement's order
    mutable std::vector<int> view_;       // physical rows in view order
    Filter filter_;
    bool streamed_ = false;
    mutable std::unique_ptr<Reading> reading_;
    mutable int announced_ = 0;           // view rows told of through reset or rowsArrived
    mutable bool ended_ = false;          // a reading has ended that announce() has not told of
    mutable QString failure_;             // why it failed, when it did
    mutable bool announcing_ = false;     // announce() is queued
    // The rows are a first screen of the statement's own, in the dataset's own blocks, until
    // the whole reading has as many (see take()).
    mutable bool showingFirst_ = false;
    mutable std::vector<int> changedRows_;   // rows the whole reading changed, not yet told of
    mutable bool headReset_ = false;      // the whole reading changed the view: shown anew

    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;

    mutable std::uint64_t version_ = 0;
    std::vector<Value> saved_;    // the row before edit()
    std::vector<bool> modified_;
};

}  // namespace db
