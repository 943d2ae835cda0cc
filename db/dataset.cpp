#include "db/dataset.h"

#include "db/connection.h"
#include "db/errors.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace db {

namespace {

bool isBooleanType(const QString& declType)
{
    return declType.compare(u"boolean", Qt::CaseInsensitive) == 0
           || declType.compare(u"bit", Qt::CaseInsensitive) == 0;
}

// A column the file declares with text affinity holds texts or NULL only: the file turns
// numbers written to it into text.
bool isTextType(const QString& declType)
{
    const QString t = declType.toUpper();
    return !t.contains(u"INT") && (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"));
}

// The texts a column repeats (units, warehouses, names, flags) are decoded once and shared by
// the rows that hold them, so a large fill allocates for each distinct text rather than for
// each cell. A small table per column remembers the latest texts; a column whose texts
// mostly differ (numbers, codes) soon stops looking. Short fills read every text themselves.
class SharedTexts {
public:
    explicit SharedTexts(int columns) : columns_(size_t(columns)) {}

    Value text(int column, std::string_view bytes)
    {
        if (bytes.size() > kLongest || ++reads_ < kSharedAfter)
            return decoded(bytes);
        if (slots_.empty()) {
            slots_.resize(columns_ * kSlots);
            misses_.assign(columns_, 0);
            looks_.assign(columns_, 0);
        }
        const size_t c = size_t(column);
        if (looks_[c] >= kTrial && misses_[c] * 2 > looks_[c])
            return decoded(bytes);
        ++looks_[c];
        Slot& s = slots_[c * kSlots + (std::hash<std::string_view>{}(bytes) & (kSlots - 1))];
        if (!s.filled || s.bytes != bytes) {
            ++misses_[c];
            s.bytes.assign(bytes);
            s.text = decoded(bytes);
            s.filled = true;
        }
        return s.text;
    }

private:
    static Value decoded(std::string_view bytes) { return Value(QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))); }

    struct Slot {
        std::string bytes;
        Value text;
        bool filled = false;
    };
    static constexpr size_t kSlots = 64;         // a power of two
    static constexpr size_t kLongest = 64;       // longer texts (notes, addresses) rarely repeat
    static constexpr size_t kSharedAfter = 4096; // cells read before the tables are made
    static constexpr size_t kTrial = 256;        // looks before a column's hits are judged
    size_t columns_;
    size_t reads_ = 0;
    std::vector<Slot> slots_;
    std::vector<size_t> misses_;
    std::vector<size_t> looks_;
};

// The values of the statement's current row into the cells of `row`.
void fillRow(Value* row, const Statement& st, const std::vector<bool>& texts, SharedTexts& shared)
{
    const int n = int(texts.size());
    for (int i = 0; i < n; ++i) {
        if (!texts[size_t(i)]) {
            row[i] = st.value(i);
        } else if (const std::string_view bytes = st.utf8Text(i); bytes.data()) {
            row[i] = shared.text(i, bytes);
        }   // else NULL, as the cell already is
    }
}

// The rows of a statement for a reading in the background, over the reader's own connection:
// the statement stepped with its rows coming as the engine makes them (Statement::streamRows),
// which on the server are sent one after another rather than held until the last is made.
class RowSource {
public:
    RowSource(Connection& conn, const QString& sql, const Params& params) : st_(conn, sql)
    {
        st_.bind(params);
        st_.streamRows();
    }

    Statement& statement() { return st_; }
    bool step() { return st_.step(); }

private:
    Statement st_;
};

QString messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DbError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("读取数据失败");
    }
}

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

}  // namespace

QString Dataset::firstRowsStatement(const QString& sql, int rows)
{
    // The words at the statement's own level, outside brackets, texts, quoted names and
    // comments: the last ORDER BY there, and no LIMIT, OFFSET, FETCH or FOR after it.
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype orderAt = -1;
    bool endsOpen = false;   // a word after the last ORDER BY rules a LIMIT out
    bool afterOrder = false;
    QString previous;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c)))
                j += sql[j] == c ? 2 : 1;
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (c == u';') {
            return {};   // more than one statement
        } else if (wordChar(c)) {
            qsizetype j = i;
            while (j < n && wordChar(sql[j]))
                ++j;
            if (depth == 0) {
                const QString word = sql.mid(i, j - i).toLower();
                if (word == u"by" && previous == u"order") {
                    orderAt = i;
                    afterOrder = true;
                    endsOpen = false;
                } else if (afterOrder && (word == u"limit" || word == u"offset" || word == u"fetch" || word == u"for")) {
                    endsOpen = true;
                } else if (word == u"union" || word == u"except" || word == u"intersect") {
                    afterOrder = false;
                    orderAt = -1;
                }
                previous = word;
            }
            i = j;
        } else {
            ++i;
        }
    }
    const QString lead = sql.trimmed().left(7).toLower();
    const bool query = (lead.startsWith(u"select") && (lead.size() == 6 || !wordChar(lead[6])))
                       || (lead.startsWith(u"with") && (lead.size() == 4 || !wordChar(lead[4])));
    if (orderAt < 0 || endsOpen || depth != 0 || !query)
        return {};
    return sql + QStringLiteral("\nlimit ") + QString::number(rows);
}

// ---- a reading in the background -----------------------------------------------------------

struct Dataset::Reading {
    Dataset* owner;
    std::unique_ptr<Connection> conn;   // the reader's own; only the reading thread uses it
    QString sql;
    Params params;
    std::thread thread;

    std::mutex mutex;                   // guards what follows, and the blocks `rows` adds
    std::condition_variable changed;
    RowBlocks rows;                     // what the reader has read, in blocks the dataset shares
    std::vector<FieldInfo> fields;
    bool described = false;
    int handedOver = 0;                 // rows the dataset may take
    bool firstTaken = false;            // the opening is over
    bool finished = false;              // every row read, or failed, or stopped
    std::exception_ptr error;

    // A first screen of its own, for a statement in an order of its own: the engine's top rows
    // of that order (firstRowsStatement), read at the same time over a second reader, which
    // finds them without sorting every row. Whichever comes first shows the first screen; the
    // whole reading's rows take its place (see take()).
    struct FirstScreen {
        QString sql;
        std::unique_ptr<Connection> conn;
        std::thread thread;
        RowBlocks rows;                 // the reading thread's alone until `done`
        std::vector<FieldInfo> fields;
        bool done = false;              // guarded by the reading's mutex
        std::exception_ptr error;
        std::atomic<bool> stop{false};
    };
    std::unique_ptr<FirstScreen> first;

    std::atomic<bool> stop{false};
    std::atomic<bool> posted{false};    // the dataset has been told and has not yet looked

    void run();
    void runFirstScreen();
    void handOver(bool last);
    void tell();
    // Stops the first screen's statement, if it still runs, and waits for its thread.
    void endFirstScreen();
};

void Dataset::Reading::tell()
{
    changed.notify_all();
    if (!posted.exchange(true)) {
        Dataset* ds = owner;
        QMetaObject::invokeMethod(ds, [ds] { ds->announce(); }, Qt::QueuedConnection);
    }
}

void Dataset::Reading::handOver(bool last)
{
    {
        const std::lock_guard lock(mutex);
        handedOver = rows.rows();
        finished = finished || last;
    }
    tell();
}

void Dataset::Reading::runFirstScreen()
{
    FirstScreen& f = *first;
    try {
        RowSource source(*f.conn, f.sql, params);
        std::vector<bool> texts;
        f.fields = describe(source.statement(), f.conn->engine(), texts);
        f.rows.reset(int(texts.size()));
        SharedTexts shared(int(texts.size()));
        while (!f.stop.load(std::memory_order_relaxed) && source.step())
            fillRow(f.rows.appendRow(), source.statement(), texts, shared);
    } catch (...) {
        f.error = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex);
        f.done = true;
    }
    tell();
}

void Dataset::Reading::endFirstScreen()
{
    if (!first || !first->thread.joinable())
        return;
    FirstScreen& f = *first;
    f.stop = true;
    // A statement that starts just after an interrupt would not see it: told again until the
    // thread has stopped.
    std::unique_lock lock(mutex);
    while (!f.done) {
        lock.unlock();
        f.conn->interrupt();
        lock.lock();
        changed.wait_for(lock, std::chrono::milliseconds(20), [&f] { return f.done; });
    }
    lock.unlock();
    f.thread.join();
}

void Dataset::Reading::run()
{
    using Clock = std::chrono::steady_clock;
    // Often enough for the window to follow, seldom enough to cost nothing.
    constexpr auto kHandOverEvery = std::chrono::milliseconds(40);
    try {
        RowSource source(*conn, sql, params);
        std::vector<bool> texts;
        std::vector<FieldInfo> described_ = describe(source.statement(), conn->engine(), texts);
        {
            const std::lock_guard lock(mutex);
            fields = std::move(described_);
            rows.reset(int(texts.size()));
            described = true;
        }
        SharedTexts shared(int(texts.size()));
        auto due = Clock::now() + kHandOverEvery;
        int count = 0;
        while (!stop.load(std::memory_order_relaxed) && source.step()) {
            Value* row;
            if (rows.atBlockEnd()) {
                const std::lock_guard lock(mutex);
                row = rows.appendRow();
            } else {
                row = rows.appendRow();
            }
            fillRow(row, source.statement(), texts, shared);
            if (++count == kFirstRows) {
                // The opening takes the first screen before the reader goes on, so that a
                // statement of more rows is always still being read when open() returns.
                handOver(false);
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return firstTaken || stop; });
                due = Clock::now() + kHandOverEvery;
            } else if ((count & 255) == 0 && Clock::now() >= due) {
                handOver(false);
                due = Clock::now() + kHandOverEvery;
            }
        }
    } catch (...) {
        if (!stop)
            error = std::current_exception();
    }
    handOver(true);
}

// ---- Field and RowRef -------------------------------------------------------------------

const Value& Field::value() const { return ds_->current(col_); }
QString Field::asString() const { return value().toText(ds_->isBooleanField(col_)); }
double Field::asFloat() const { return value().toDouble(); }
std::int64_t Field::asInteger() const { return value().toInteger(); }
bool Field::asBoolean() const { return value().toBool(); }
bool Field::isNull() const { return value().isNull(); }
void Field::setValue(const Value& v) { ds_->setValue(col_, v); }
QString Field::name() const { return ds_->fieldName(col_); }

const Value& RowRef::value(QStringView field) const
{
    const int col = ds_.fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("字段不存在：") + field.toString());
    return ds_.cell(row_, col);
}

QString RowRef::text(QStringView field) const
{
    return value(field).toText(ds_.isBooleanField(ds_.fieldIndex(field)));
}

double RowRef::number(QStringView field) const
{
    return value(field).toDouble();
}

const Value& RowRef::value(int column) const
{
    return ds_.cell(row_, column);
}

// ---- Dataset ---------------------------------------------------------------------------

Dataset::Dataset(QString name, Connection& conn, QObject* parent)
    : QObject(parent), name_(std::move(name)), conn_(&conn)
{
}

void Dataset::setSql(const QString& sql, Params params)
{
    close();
    sql_ = sql;
    params_ = std::move(params);
}

Dataset::~Dataset()
{
    dropReading();
}

void Dataset::open()
{
    if (active())
        close();
    if (sql_.trimmed().isEmpty())
        throw DbError(QStringLiteral("数据集 %1 没有查询语句").arg(name_));
    fill();
    readOnly_ = false;
    state_ = State::Browse;
    rebuildView();
    emitReset();
    first();
}

void Dataset::fill()
{
    if (!streamed_ || conn_->transactionDepth() > 0 || !startReading())
        readRows();
}

std::vector<Dataset::FieldInfo> Dataset::describe(Statement& st, Engine engine, std::vector<bool>& texts)
{
    std::vector<FieldInfo> fields;
    const int n = st.columnCount();
    fields.reserve(size_t(n));
    texts.assign(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const QString declType = st.columnDeclType(i);
        texts[size_t(i)] = engine == Engine::SQLite ? isTextType(declType) : st.serverTextColumn(i);
        fields.push_back({st.columnName(i), st.columnTable(i), st.columnOrigin(i), isBooleanType(declType)});
    }
    return fields;
}

void Dataset::adoptFields(std::vector<FieldInfo> fields)
{
    fields_ = std::move(fields);
    index_.clear();
    idColumn_ = -1;
    keyTable_.clear();
    // A later duplicate of a name keeps the first.
    for (int i = int(fields_.size()) - 1; i >= 0; --i)
        index_[fields_[size_t(i)].name.toLower()] = i;
    for (int i = 0; i < fieldCount() && idColumn_ < 0; ++i) {
        const FieldInfo& f = fields_[size_t(i)];
        if (!f.table.isEmpty() && f.origin.compare(u"id", Qt::CaseInsensitive) == 0) {
            idColumn_ = i;
            keyTable_ = f.table;
        }
    }
}

void Dataset::readRows()
{
    if (sql_.trimmed().isEmpty())
        throw DbError(QStringLiteral("数据集 %1 没有查询语句").arg(name_));
    Statement st(*conn_, sql_);
    st.bind(params_);

    std::vector<bool> texts;
    adoptFields(describe(st, conn_->engine(), texts));
    const int n = fieldCount();
    cells_.reset(n);
    ++version_;
    SharedTexts shared(n);
    try {
        while (st.step())
            fillRow(cells_.appendRow(), st, texts, shared);
    } catch (...) {
        cells_.reset(0);   // a reading that failed halfway leaves no rows behind
        throw;
    }
}

bool Dataset::startReading()
{
    std::unique_ptr<Connection> reader = conn_->takeReader();
    if (!reader)
        return false;
    reading_ = std::make_unique<Reading>();
    Reading& r = *reading_;
    r.owner = this;
    r.conn = std::move(reader);
    r.sql = sql_;
    r.params = params_;
    const QString top = firstRowsStatement(sql_, kFirstRows);
    if (!top.isEmpty()) {
        if (std::unique_ptr<Connection> second = conn_->takeReader()) {
            r.first = std::make_unique<Reading::FirstScreen>();
            r.first->sql = top;
            r.first->conn = std::move(second);
        }
    }
    r.thread = std::thread([&r] { r.run(); });
    if (r.first)
        r.first->thread = std::thread([&r] { r.runFirstScreen(); });
    bool failedAtOnce;
    bool ownFirst;
    {
        std::unique_lock lock(r.mutex);
        // A first screen of its own counts when it is full: one of fewer rows holds every row
        // there is, and the whole reading's order of equal rows is the one that counts, so a
        // short list is read within open() as before.
        const auto firstReady = [&r] {
            return r.first && r.first->done && !r.first->error && r.first->rows.rows() == kFirstRows;
        };
        r.changed.wait(lock, [&] { return r.finished || (r.described && r.handedOver >= kFirstRows) || firstReady(); });
        failedAtOnce = r.finished && !r.described;
        ownFirst = !r.finished && r.handedOver < kFirstRows;
    }
    if (failedAtOnce) {
        // The statement failed before its first row, as a reading at once fails.
        r.thread.join();
        r.endFirstScreen();
        const std::exception_ptr error = r.error;
        reading_.reset();
        std::rethrow_exception(error);
    }
    if (ownFirst) {
        // The first screen's own rows, kept in the dataset's own blocks until the whole
        // reading's take their place.
        Reading::FirstScreen& f = *r.first;
        r.endFirstScreen();
        adoptFields(f.fields);
        cells_.reset(fieldCount());
        for (int p = 0; p < f.rows.rows(); ++p)
            std::copy(f.rows.row(p), f.rows.row(p) + fieldCount(), cells_.appendRow());
        f.rows.reset(0);
        conn_->giveBackReader(std::move(f.conn));
        showingFirst_ = true;
        ++version_;
        {
            const std::lock_guard lock(r.mutex);
            r.firstTaken = true;
        }
        r.changed.notify_all();
        view_.clear();
        ended_ = false;
        return true;
    }
    if (r.first) {
        // The whole reading was there first: the other statement is of no more use.
        r.first->stop = true;
        r.first->conn->interrupt();
    }
    {
        const std::lock_guard lock(r.mutex);
        adoptFields(r.fields);
    }
    cells_.reset(fieldCount());
    ++version_;
    take(false, 0);
    if (!failure_.isEmpty()) {
        const QString why = failure_;
        failure_.clear();
        ended_ = false;
        throw DbError(why);
    }
    ended_ = false;   // over within open(): nothing to tell
    return true;
}

void Dataset::take(bool wait, int rows) const
{
    Reading& r = *reading_;
    int from = cells_.rows();
    bool finished;
    bool whole = false;   // the whole reading's rows took the first screen's place and the view was made anew
    {
        std::unique_lock lock(r.mutex);
        if (wait)
            r.changed.wait(lock, [&r, rows] { return r.finished || r.handedOver >= rows; });
        if (showingFirst_ && (r.handedOver >= cells_.rows() || r.finished)) {
            // The whole reading's first rows in place of the first screen's own, and the
            // rows that differ told of: the top rows may rank equal rows otherwise than the
            // whole statement does, and a writer may have come between the two.
            const int shown = cells_.rows();
            const int width = fieldCount();
            const int common = std::min(shown, r.handedOver);
            for (int p = 0; p < common; ++p)
                if (!std::equal(cells_.row(p), cells_.row(p) + width, r.rows.row(p)))
                    changedRows_.push_back(p);
            cells_.reset(width);
            cells_.share(r.rows, r.handedOver);
            showingFirst_ = false;
            ++version_;
            if (filter_ || common < shown) {
                whole = true;
                headReset_ = true;
                changedRows_.clear();
            }
            from = common;
        } else if (!showingFirst_) {
            cells_.share(r.rows, r.handedOver);
        }
        finished = r.finished;
        r.firstTaken = true;
    }
    r.changed.notify_all();
    if (whole) {
        view_.clear();
        for (int p = 0; p < cells_.rows(); ++p)
            if (!filter_ || filter_(RowRef(*this, p)))
                view_.push_back(p);
    } else {
        for (int p = from; p < cells_.rows(); ++p)
            if (!filter_ || filter_(RowRef(*this, p)))
                view_.push_back(p);
    }
    if (cells_.rows() > from)
        ++version_;
    if (finished)
        endReading();
}

void Dataset::endReading() const
{
    Reading& r = *reading_;
    r.thread.join();
    r.endFirstScreen();
    if (r.first && r.first->conn && r.first->done && !r.first->error)
        conn_->giveBackReader(std::move(r.first->conn));
    const std::exception_ptr error = r.error;
    r.rows.forget();
    if (!error)
        conn_->giveBackReader(std::move(r.conn));
    reading_.reset();
    ended_ = true;
    if (error) {
        // A reading that fails halfway leaves no rows behind.
        failure_ = messageOf(error);
        cells_.reset(0);
        view_.clear();
        ++version_;
    }
}

void Dataset::need(int rows) const
{
    if (!reading_ || int(view_.size()) >= rows)
        return;
    while (reading_ && int(view_.size()) < rows)
        take(true, cells_.rows() + 1);
    announceLater();
}

void Dataset::announceLater() const
{
    if (announcing_)
        return;
    announcing_ = true;
    auto* self = const_cast<Dataset*>(this);
    QMetaObject::invokeMethod(self, [self] { self->announce(); }, Qt::QueuedConnection);
}

void Dataset::announce()
{
    announcing_ = false;
    if (reading_) {
        reading_->posted = false;
        take(false, 0);
    }
    if (!failure_.isEmpty()) {
        const QString why = failure_;
        failure_.clear();
        ended_ = false;
        close();
        Q_EMIT readingFailed(why);
        return;
    }
    if (headReset_) {
        headReset_ = false;
        changedRows_.clear();
        emitReset();
        if (cur_ >= int(view_.size()))
            setCurrent(int(view_.size()) - 1);
        else if (cur_ >= 0)
            Q_EMIT currentChanged(cur_);
    } else if (!changedRows_.empty()) {
        const std::vector<int> changed = std::exchange(changedRows_, {});
        for (const int p : changed)
            Q_EMIT rowChanged(p);
        if (std::find(changed.begin(), changed.end(), cur_) != changed.end())
            Q_EMIT currentChanged(cur_);
    }
    if (int(view_.size()) > announced_) {
        const int first = announced_;
        announced_ = int(view_.size());
        Q_EMIT rowsArrived(first, announced_ - 1);
    }
    if (ended_ && !reading_) {
        ended_ = false;
        Q_EMIT readingEnded();
    }
}

void Dataset::dropReading()
{
    if (!reading_)
        return;
    Reading& r = *reading_;
    {
        const std::lock_guard lock(r.mutex);
        r.stop = true;
    }
    r.changed.notify_all();
    // An interrupt that comes before the statement has started would not stop it: told again
    // until the reader has stopped.
    {
        std::unique_lock lock(r.mutex);
        while (!r.finished) {
            lock.unlock();
            r.conn->interrupt();
            lock.lock();
            r.changed.wait_for(lock, std::chrono::milliseconds(20), [&r] { return r.finished; });
        }
    }
    r.thread.join();
    r.endFirstScreen();
    if (!showingFirst_) {
        // Every block the reader started, so that letting the rows go gives them all back.
        cells_.share(r.rows, r.rows.rows());
        r.rows.forget();
    }   // else the dataset's rows are its own, and the reader's go back with it
    showingFirst_ = false;
    reading_.reset();   // the readers' connections close with it, and their transactions end
}

int Dataset::rowsRead() const
{
    return cells_.rows();
}

void Dataset::finishReading()
{
    settle();
    announce();
}

void Dataset::stopReading()
{
    if (reading_)
        close();
}

void Dataset::emitReset()
{
    announced_ = int(view_.size());
    Q_EMIT reset();
}

void Dataset::load(const QStringList& fieldNames, std::vector<std::vector<Value>> rows)
{
    close();
    fields_.clear();
    index_.clear();
    for (int i = int(fieldNames.size()) - 1; i >= 0; --i)
        index_[fieldNames[i].toLower()] = i;
    for (const QString& f : fieldNames)
        fields_.push_back({f, {}, {}, false});
    cells_.reset(fieldCount());
    ++version_;
    for (auto& row : rows) {
        row.resize(fields_.size());
        std::move(row.begin(), row.end(), cells_.appendRow());
    }
    readOnly_ = true;
    state_ = State::Browse;
    rebuildView();
    emitReset();
    first();
}

void Dataset::close()
{
    dropReading();
    ended_ = false;
    failure_.clear();
    if (!active())
        return;
    state_ = State::Inactive;
    ++version_;
    fields_.clear();
    index_.clear();
    cells_.reset(0);
    view_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    idColumn_ = -1;
    emitReset();
}

void Dataset::requery()
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    const Value id = (idColumn_ >= 0 && cur_ >= 0) ? current(idColumn_) : Value();
    const int keep = cur_;
    dropReading();
    ended_ = false;
    failure_.clear();
    fill();
    state_ = State::Browse;
    rebuildView();
    emitReset();
    if (id.isNull() || !locate(fields_[size_t(idColumn_)].name, id)) {
        if (view_.empty())
            first();
        else
            moveTo(std::min(std::max(keep, 0), recordCount() - 1));
    }
}

void Dataset::rebuildView()
{
    view_.clear();
    const int rows = cells_.rows();
    view_.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r)
        if (!filter_ || filter_(RowRef(*this, r)))
            view_.push_back(r);
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto& f : fields_)
        names << f.name;
    return names;
}

int Dataset::fieldIndex(QStringView name) const
{
    return index_.value(name.toString().toLower(), -1);
}

Field Dataset::fieldByName(QStringView name)
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw DbError(QStringLiteral("字段不存在：") + name.toString());
    return Field(*this, col);
}

// ---- navigation ------------------------------------------------------------------------

void Dataset::setCurrent(int row)
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    if (row != cur_) {
        cur_ = row;
        Q_EMIT currentChanged(cur_);
    }
}

void Dataset::first()
{
    need(1);
    setCurrent(view_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = view_.empty();
}

void Dataset::last()
{
    settle();
    setCurrent(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

void Dataset::next()
{
    need(cur_ + 2);
    if (cur_ + 1 < int(view_.size())) {
        setCurrent(cur_ + 1);
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void Dataset::prior()
{
    if (cur_ > 0) {
        setCurrent(cur_ - 1);
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

void Dataset::moveTo(int row)
{
    need(row + 1);
    if (row < 0 || row >= int(view_.size()))
        throw DbError(QStringLiteral("记录位置超出范围"));
    setCurrent(row);
    bof_ = eof_ = false;
}

const Value& Dataset::value(int row, int column) const
{
    static const Value null;
    need(row + 1);
    if (row < 0 || row >= int(view_.size()) || column < 0 || column >= fieldCount())
        return null;
    return cell(physical(row), column);
}

QString Dataset::text(int row, int column) const
{
    return value(row, column).toText(column >= 0 && column < fieldCount() && isBooleanField(column));
}

bool Dataset::matches(int physicalRow, const std::vector<int>& cols, const Params& values,
                      LocateOptions o) const
{
    const auto cs = o.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t i = 0; i < cols.size(); ++i) {
        const QString have = cell(physicalRow, cols[i]).toText(isBooleanField(cols[i]));
        const QString want = values[i].toText();
        const bool same = o.partialKey ? have.startsWith(want, cs) : have.compare(want, cs) == 0;
        if (!same)
            return false;
    }
    return true;
}

bool Dataset::locate(QStringView field, const Value& value, LocateOptions options)
{
    return locate(QStringList{field.toString()}, Params{value}, options);
}

bool Dataset::locate(const QStringList& fields, const Params& values, LocateOptions options)
{
    if (fields.size() != qsizetype(values.size()))
        throw DbError(QStringLiteral("定位字段与取值个数不一致"));
    std::vector<int> cols;
    for (const QString& f : fields) {
        const int c = fieldIndex(f);
        if (c < 0)
            throw DbError(QStringLiteral("字段不存在：") + f);
        cols.push_back(c);
    }
    // The rows read so far first; the rest only when they hold none.
    for (int r = 0;; ++r) {
        need(r + 1);
        if (r >= int(view_.size()))
            break;
        if (matches(physical(r), cols, values, options)) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

void Dataset::setFilter(Filter filter)
{
    filter_ = std::move(filter);
    if (!active())
        return;
    rebuildView();
    emitReset();
    first();
}

double Dataset::sum(QStringView field) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        return 0;
    settle();
    double total = 0;
    for (int r : view_)
        total += cell(r, col).toDouble();
    return total;
}

// ---- editing ---------------------------------------------------------------------------

const QString& Dataset::keyTable() const
{
    if (readOnly_ || idColumn_ < 0)
        throw DbError(QStringLiteral("数据集 %1 不能修改：没有 id 字段").arg(name_));
    return keyTable_;
}

void Dataset::requireEditing() const
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbError(QStringLiteral("数据集 %1 不在编辑状态").arg(name_));
}

void Dataset::append()
{
    if (!active())
        throw DbError(QStringLiteral("数据集 %1 未打开").arg(name_));
    keyTable();
    settle();
    setCurrent(cur_);   // posts pending edits
    cells_.appendRow();
    view_.push_back(cells_.rows() - 1);
    ++version_;
    modified_.assign(fields_.size(), false);
    state_ = State::Insert;
    emitReset();
    cur_ = int(view_.size()) - 1;
    bof_ = eof_ = false;
    Q_EMIT currentChanged(cur_);
}

void Dataset::waitForWholeFirstScreen() const
{
    while (reading_ && showingFirst_)
        take(true, cells_.rows());
    announceLater();
}

void Dataset::edit()
{
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    // An edit starts from the row as the whole reading has it.
    waitForWholeFirstScreen();
    if (!active() || cur_ < 0)
        throw DbError(QStringLiteral("数据集 %1 没有当前记录").arg(name_));
    keyTable();
    const int r = physical(cur_);
    saved_.assign(cells_.row(r), cells_.row(r) + fieldCount());
    modified_.assign(fields_.size(), false);
    state_ = State::Edit;
}

void Dataset::setValue(int column, const Value& v)
{
    requireEditing();
    cell(physical(cur_), column) = v;
    modified_[size_t(column)] = true;
    ++version_;
    Q_EMIT rowChanged(cur_);
}

void Dataset::post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    const QString& table = keyTable();
    const int r = physical(cur_);

    QStringList columns;
    Params values;
    for (int c = 0; c < fieldCount(); ++c) {
        if (!modified_[size_t(c)] || c == idColumn_)
            continue;
        const FieldInfo& f = fields_[size_t(c)];
        if (f.table.compare(table, Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("字段 %1 不属于表 %2，不能修改").arg(f.name, table));
        columns << QLatin1Char('"') + f.origin + QLatin1Char('"');
        values.push_back(cell(r, c));
    }

    std::int64_t id;
    if (state_ == State::Insert) {
        QString sql = columns.isEmpty()
            ? QStringLiteral("insert into \"%1\" default values").arg(table)
            : QStringLiteral("insert into \"%1\" (%2) values (%3)")
                  .arg(table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','));
        conn_->exec(sql, values);
        id = conn_->lastInsertId();
    } else {
        id = cell(r, idColumn_).toInteger();
        if (!columns.isEmpty()) {
            values.push_back(Value(static_cast<long long>(id)));
            conn_->exec(QStringLiteral("update \"%1\" set %2=? where id=?").arg(table, columns.join(u"=?,")), values);
        }
    }
    state_ = State::Browse;
    reloadFromTable(r, id);
    Q_EMIT rowChanged(cur_);
}

void Dataset::reloadFromTable(int physicalRow, std::int64_t id)
{
    // The row as the table now holds it: the new id, defaults of columns left out.
    QStringList columns;
    std::vector<int> targets;
    for (int c = 0; c < fieldCount(); ++c) {
        const FieldInfo& f = fields_[size_t(c)];
        if (f.table.compare(keyTable_, Qt::CaseInsensitive) == 0) {
            columns << QLatin1Char('"') + f.origin + QLatin1Char('"');
            targets.push_back(c);
        }
    }
    Statement st(*conn_, QStringLiteral("select %1 from \"%2\" where id=?").arg(columns.join(u','), keyTable_));
    st.bind({Value(static_cast<long long>(id))});
    ++version_;
    if (st.step())
        for (size_t i = 0; i < targets.size(); ++i)
            cell(physicalRow, targets[i]) = st.value(int(i));
}

void Dataset::cancel()
{
    if (state_ == State::Insert) {
        state_ = State::Browse;
        removePhysical(physical(cur_));
    } else if (state_ == State::Edit) {
        const int r = physical(cur_);
        std::copy(saved_.begin(), saved_.end(), cells_.row(r));
        ++version_;
        state_ = State::Browse;
        Q_EMIT rowChanged(cur_);
    }
}

void Dataset::remove()
{
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (!active() || cur_ < 0)
        throw DbError(QStringLiteral("数据集 %1 没有当前记录").arg(name_));
    const QString& table = keyTable();
    state_ = State::Browse;
    const int r = physical(cur_);
    conn_->exec(QStringLiteral("delete from \"%1\" where id=?").arg(table), {cell(r, idColumn_)});
    removePhysical(r);
}

void Dataset::removePhysical(int physicalRow)
{
    settle();
    cells_.removeRow(physicalRow);
    ++version_;
    const int keep = cur_;
    rebuildView();
    emitReset();
    cur_ = -1;
    if (view_.empty()) {
        bof_ = eof_ = true;
        Q_EMIT currentChanged(cur_);
    } else {
        moveTo(std::min(keep, recordCount() - 1));
    }
}

}  // namespace db
