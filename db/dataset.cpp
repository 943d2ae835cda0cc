#include "db/dataset.h"

#include "db/connection.h"
#include "db/errors.h"

#include <string>
#include <string_view>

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

}  // namespace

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

void Dataset::open()
{
    if (active())
        close();
    readRows();
    readOnly_ = false;
    state_ = State::Browse;
    rebuildView();
    Q_EMIT reset();
    first();
}

void Dataset::readRows()
{
    if (sql_.trimmed().isEmpty())
        throw DbError(QStringLiteral("数据集 %1 没有查询语句").arg(name_));
    Statement st(*conn_, sql_);
    st.bind(params_);

    fields_.clear();
    index_.clear();
    idColumn_ = -1;
    keyTable_.clear();
    const int n = st.columnCount();
    fields_.reserve(size_t(n));
    std::vector<bool> texts(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const QString declType = st.columnDeclType(i);
        texts[size_t(i)] = conn_->engine() == Engine::SQLite && isTextType(declType);
        FieldInfo f{st.columnName(i), st.columnTable(i), st.columnOrigin(i), isBooleanType(declType)};
        index_.insert(f.name.toLower(), i);   // a later duplicate keeps the first
        if (idColumn_ < 0 && !f.table.isEmpty() && f.origin.compare(u"id", Qt::CaseInsensitive) == 0) {
            idColumn_ = i;
            keyTable_ = f.table;
        }
        fields_.push_back(std::move(f));
    }
    // QHash::insert replaces; restore first-wins for duplicated names.
    for (int i = n - 1; i >= 0; --i)
        index_[fields_[size_t(i)].name.toLower()] = i;

    cells_.reset(n);
    ++version_;
    SharedTexts shared(n);
    try {
        while (st.step()) {
            Value* row = cells_.appendRow();
            for (int i = 0; i < n; ++i) {
                if (!texts[size_t(i)]) {
                    row[i] = st.value(i);
                } else if (const std::string_view bytes = st.utf8Text(i); bytes.data()) {
                    row[i] = shared.text(i, bytes);
                }   // else NULL, as the cell already is
            }
        }
    } catch (...) {
        cells_.reset(0);   // a reading that failed halfway leaves no rows behind
        throw;
    }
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
    Q_EMIT reset();
    first();
}

void Dataset::close()
{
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
    Q_EMIT reset();
}

void Dataset::requery()
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    const Value id = (idColumn_ >= 0 && cur_ >= 0) ? current(idColumn_) : Value();
    const int keep = cur_;
    readRows();
    state_ = State::Browse;
    rebuildView();
    Q_EMIT reset();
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
    setCurrent(view_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = view_.empty();
}

void Dataset::last()
{
    setCurrent(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

void Dataset::next()
{
    if (cur_ + 1 < recordCount()) {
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
    if (row < 0 || row >= recordCount())
        throw DbError(QStringLiteral("记录位置超出范围"));
    setCurrent(row);
    bof_ = eof_ = false;
}

const Value& Dataset::value(int row, int column) const
{
    static const Value null;
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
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
    for (int r = 0; r < recordCount(); ++r) {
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
    Q_EMIT reset();
    first();
}

double Dataset::sum(QStringView field) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        return 0;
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
    setCurrent(cur_);   // posts pending edits
    cells_.appendRow();
    view_.push_back(cells_.rows() - 1);
    ++version_;
    modified_.assign(fields_.size(), false);
    state_ = State::Insert;
    Q_EMIT reset();
    cur_ = recordCount() - 1;
    bof_ = eof_ = false;
    Q_EMIT currentChanged(cur_);
}

void Dataset::edit()
{
    if (state_ == State::Edit || state_ == State::Insert)
        return;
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
    cells_.removeRow(physicalRow);
    ++version_;
    const int keep = cur_;
    rebuildView();
    Q_EMIT reset();
    cur_ = -1;
    if (view_.empty()) {
        bof_ = eof_ = true;
        Q_EMIT currentChanged(cur_);
    } else {
        moveTo(std::min(keep, recordCount() - 1));
    }
}

}  // namespace db
