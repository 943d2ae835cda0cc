/*
 * Gathers rows in memory and sends them as multi-row statements, updates in RowUpdates and inserts
 * in RowInserts. In both, add() queues a row and passes a full batch to write() on the statement
 * kept in full_, while flush() builds a shorter one for the rows left over. Neither class flushes
 * on destruction, so a caller must end its loop with flush() or lose the last partial batch.
 */
#include "db/row_updates.h"

#include <algorithm>
#include <stdexcept>

namespace db {

RowUpdates::RowUpdates(Connection& conn, QString table, QStringList columns)
    : conn_(conn), table_(identifier(table)), columns_(std::move(columns))
{
    for (QString& c : columns_)
        c = identifier(c);
}

void RowUpdates::add(std::int64_t id, std::initializer_list<double> figures)
{
    ids_.push_back(id);
    // Figures lie flat, row after row, and write() finds them by position, so a call with more or
    // fewer than one per column would shift the rows behind it.
    figures_.insert(figures_.end(), figures.begin(), figures.end());
    if (int(ids_.size()) == kBatch) {
        if (!full_)
            full_.emplace(conn_, statement(kBatch));
        write(*full_);
    }
}

void RowUpdates::flush()
{
    if (ids_.empty())
        return;
    Statement rest(conn_, statement(int(ids_.size())));
    write(rest);
}

// with v(i, c1, ...) as (values (...), ...) update t set c1=v.c1, ... from v where t.id=v.i:
// both engines take it; the casts give the server the types of values it cannot see.
QString RowUpdates::statement(int rows) const
{
    QString row = QStringLiteral("(cast(? as bigint)");
    for (qsizetype c = 0; c < columns_.size(); ++c)
        row += QStringLiteral(", cast(? as double precision)");
    row += u')';
    QStringList values(rows, row);
    QStringList names{QStringLiteral("i")};
    QStringList sets;
    for (qsizetype c = 0; c < columns_.size(); ++c) {
        names << QStringLiteral("v%1").arg(c);
        sets << QStringLiteral("%1=v.v%2").arg(columns_[c]).arg(c);
    }
    return QStringLiteral("with v(%1) as (values %2) update %3 set %4 from v where %3.id=v.i")
        .arg(names.join(u", "), values.join(u", "), table_, sets.join(u", "));
}

void RowUpdates::write(Statement& st)
{
    // Parameters count from 1 through the whole statement: with two columns the second row takes 4
    // to 6, its figures being figures_[2] and figures_[3].
    int n = 1;
    const qsizetype width = columns_.size();
    for (size_t r = 0; r < ids_.size(); ++r) {
        st.bind(n++, Value(static_cast<long long>(ids_[r])));
        for (qsizetype c = 0; c < width; ++c)
            st.bind(n++, figures_[r * width + c]);
    }
    st.execLater();
    ids_.clear();
    figures_.clear();
}

// The count reads the member row_, already filled because it is declared before width_. A ? inside
// a quoted literal would count as well.
RowInserts::RowInserts(Connection& conn, const QString& table, const QStringList& columns, QString row)
    : conn_(conn), row_(std::move(row)), width_(int(row_.count(u'?')))
{
    QStringList names;
    for (const QString& c : columns)
        names << identifier(c);
    head_ = QStringLiteral("insert into %1 (%2) values ").arg(identifier(table), names.join(u", "));
    // Both engines take some 32,000 values in one statement; a batch stays well below that.
    constexpr int kValuesPerStatement = 8000;
    // 20 values a row give 400 rows and 10 give 500, the cap; a row without any ? counts as 1
    // here, which avoids a division by zero.
    batch_ = std::clamp(kValuesPerStatement / std::max(width_, 1), 1, 500);
    values_.reserve(size_t(batch_) * size_t(width_));
}

void RowInserts::add(const Params& values)
{
    if (int(values.size()) != width_)
        throw std::invalid_argument("RowInserts: the row takes another number of values");
    values_.insert(values_.end(), values.begin(), values.end());
    if (++queued_ == batch_) {
        if (!full_)
            full_.emplace(conn_, statement(batch_));
        write(*full_);
    }
}

void RowInserts::flush()
{
    if (queued_ == 0)
        return;
    Statement rest(conn_, statement(queued_));
    write(rest);
}

QString RowInserts::statement(int rows) const
{
    return head_ + QStringList(rows, row_).join(u", ");
}

void RowInserts::write(Statement& st)
{
    st.bind(values_);
    st.execLater();
    values_.clear();
    queued_ = 0;
}

}  // namespace db
