/*
 * Splits the rows of one statement into flat arrays: text cells go into one byte buffer with their
 * end offsets, number cells into an array of doubles, and slot_ tells for each statement column
 * which of the two holds it. load() fills these and the search text, lets joinStock() overwrite
 * the stock figures, and ends with filter(), which puts the matching physical rows into view_. The
 * public cell getters take a position in view_ and translate it, while bytes() and joinStock()
 * work on physical rows. A new search rebuilds view_ alone, so a position kept from before it may
 * then mean another row.
 */
#include "common/documents/goods_list.h"

#include "db/connection.h"
#include "db/search.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace common::documents {

namespace {

// Between the searched columns of a row, so that a key never matches across two of them.
constexpr char kSeparator = '\x1f';

}  // namespace

GoodsList::GoodsList(Columns columns) : columns_(std::move(columns)) {}

// key_ is not reset here, which is how the search survives a load().
void GoodsList::clear()
{
    loaded_ = false;
    stock_ = {};
    fields_.clear();
    slot_.clear();
    textCount_ = numberCount_ = rows_ = 0;
    texts_.clear();
    ends_.clear();
    numbers_.clear();
    search_.clear();
    searchEnds_.clear();
    view_.clear();
}

void GoodsList::load(db::Connection& conn, const QString& sql, const db::Params& params, const StockSide& stock)
{
    clear();
    sql_ = sql;
    params_ = params;
    stock_ = stock;
    db::Statement st(conn, sql);
    st.bind(params);

    const int n = st.columnCount();
    std::vector<int> searched;   // text indexes of the searched columns
    for (int i = 0; i < n; ++i) {
        const QString name = st.columnName(i);
        fields_ << name;
        Slot s;
        s.number = columns_.numberFields.contains(name, Qt::CaseInsensitive);
        // Text and number columns are counted apart: g_sn, g_jj, g_name with g_jj as a number get
        // text 0, number 0 and text 1.
        s.index = s.number ? numberCount_++ : textCount_++;
        if (!s.number && columns_.searchFields.contains(name, Qt::CaseInsensitive))
            searched.push_back(s.index);
        slot_.push_back(s);
    }

    while (st.step()) {
        // ends_ has one entry per text cell, so its size before the row is read is the position of
        // the row's first text cell.
        const size_t firstCell = ends_.size();
        for (int i = 0; i < n; ++i) {
            if (slot_[size_t(i)].number) {
                const db::Value v = st.value(i);
                numbers_.push_back(v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble());
            } else {
                texts_.append(st.utf8Text(i));
                ends_.push_back(std::uint32_t(texts_.size()));
            }
        }
        // The searched text is made of the bytes just kept, not read from the engine again.
        for (size_t k = 0; k < searched.size(); ++k) {
            if (k > 0)
                search_.push_back(kSeparator);
            const size_t cell = firstCell + size_t(searched[k]);
            const std::uint32_t begin = cell == 0 ? 0 : ends_[cell - 1];
            const std::string_view bytes(texts_.data() + begin, ends_[cell] - begin);
            if (columns_.caseSensitive)
                search_.append(bytes);
            else
                db::appendFolded(search_, bytes);
        }
        searchEnds_.push_back(std::uint32_t(search_.size()));
        ++rows_;
    }
    if (!stock.sql.isEmpty())
        joinStock(conn, stock);
    loaded_ = true;
    filter();
}

void GoodsList::joinStock(db::Connection& conn, const StockSide& stock)
{
    const int code = fieldIndex(u"g_sn");
    const int qty = fieldIndex(u"kc_sl");
    // Without a text g_sn and a number kc_sl the rows keep what the statement gave, and the stock
    // query is not run.
    if (code < 0 || qty < 0 || slot_[size_t(code)].number || !slot_[size_t(qty)].number)
        return;
    std::unordered_map<std::string, double> byCode;
    db::Statement st(conn, stock.sql);
    st.bind(stock.params);
    while (st.step()) {
        std::string key;
        db::appendFolded(key, st.utf8Text(0));
        const db::Value v = st.value(1);
        // The first row of a product counts, as the first row a join finds would.
        byCode.emplace(std::move(key), v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble());
    }
    std::string key;
    for (int r = 0; r < rows_; ++r) {
        key.clear();
        db::appendFolded(key, bytes(r, slot_[size_t(code)].index));
        const auto found = byCode.find(key);
        // Each row owns a run of numberCount_ doubles: with 3 number columns, row 4 and index 2
        // give element 14. A product missing from the stock rows gets NaN, whatever the statement
        // had put there.
        numbers_[size_t(r) * size_t(numberCount_) + size_t(slot_[size_t(qty)].index)] =
            found == byCode.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    }
}

void GoodsList::reload(db::Connection& conn)
{
    // Copies, because load() takes references and clears the members first: handed stock_ itself,
    // it would see an emptied stock side and skip the join.
    const QString sql = sql_;
    const db::Params params = params_;
    const StockSide stock = stock_;
    load(conn, sql, params, stock);
}

void GoodsList::setSearch(const QString& typed)
{
    key_ = db::searchKey(typed);
    filter();
}

void GoodsList::filter()
{
    view_.clear();
    view_.reserve(size_t(rows_));
    if (key_.isEmpty()) {
        for (int r = 0; r < rows_; ++r)
            view_.push_back(r);
        return;
    }
    const QByteArray key = key_.toUtf8();
    const std::boyer_moore_horspool_searcher searcher(key.cbegin(), key.cend());
    const char* all = search_.data();
    // The searched text of row r runs from the end of row r-1 to searchEnds_[r]. Searching within
    // these bounds keeps a key from matching across two rows.
    std::uint32_t start = 0;
    for (int r = 0; r < rows_; ++r) {
        const std::uint32_t end = searchEnds_[size_t(r)];
        // A match in UTF-8 bytes is a match of whole characters: no character's bytes begin
        // inside another's.
        if (std::search(all + start, all + end, searcher) != all + end)
            view_.push_back(r);
        start = end;
    }
}

int GoodsList::fieldIndex(QStringView name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A cell starts where the one before it ends. With 3 text columns, row 2 and text index 1 give
// cell 7, the bytes from ends_[6] to ends_[7]. Neither index is checked here, so callers must pass
// them in range. The result points into texts_ and does not outlast the next load() or clear().
std::string_view GoodsList::bytes(int physicalRow, int textIndex) const
{
    const size_t cell = size_t(physicalRow) * size_t(textCount_) + size_t(textIndex);
    const std::uint32_t begin = cell == 0 ? 0 : ends_[cell - 1];
    return std::string_view(texts_).substr(begin, ends_[cell] - begin);
}

QString GoodsList::text(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= int(slot_.size()))
        return {};
    const Slot& s = slot_[size_t(column)];
    const int physical = view_[size_t(row)];
    if (s.number) {
        const double v = numbers_[size_t(physical) * size_t(numberCount_) + size_t(s.index)];
        return std::isnan(v) ? QString() : db::realText(v);
    }
    const std::string_view b = bytes(physical, s.index);
    return QString::fromUtf8(b.data(), qsizetype(b.size()));
}

// A text cell counts as null when it has no bytes, so an empty string and NULL are the same here.
bool GoodsList::isNull(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= int(slot_.size()))
        return true;
    const Slot& s = slot_[size_t(column)];
    const int physical = view_[size_t(row)];
    if (s.number)
        return std::isnan(numbers_[size_t(physical) * size_t(numberCount_) + size_t(s.index)]);
    return bytes(physical, s.index).empty();
}

// 0 stands for an empty cell, a real zero and a position out of range alike; isNull() tells an
// empty number cell from a zero.
double GoodsList::number(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= int(slot_.size()))
        return 0;
    const Slot& s = slot_[size_t(column)];
    if (!s.number)
        return db::Value(text(row, column)).toDouble();
    const double v = numbers_[size_t(view_[size_t(row)]) * size_t(numberCount_) + size_t(s.index)];
    return std::isnan(v) ? 0 : v;
}

QString GoodsList::text(int row, QStringView field) const
{
    return text(row, fieldIndex(field));
}

double GoodsList::number(int row, QStringView field) const
{
    return number(row, fieldIndex(field));
}

}  // namespace common::documents
