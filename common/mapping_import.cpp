/*
 * Reads a workbook's first sheet and imports its rows through a target, with small helpers for
 * templates, cells and notices. openWorkbook keeps the sheet in memory and writes one column map
 * row per sheet column; columnFields reads that map back, and stage uses it to build staged_ and
 * the operator's staging rows; run then walks both together. Column map and staging rows are tied
 * to the sheet by their order of id alone, so whatever writes them must insert in sheet order. The
 * staged rows point into the sheet held here, so they are dropped whenever it is replaced.
 */
#include "common/mapping_import.h"

#include "common/lookups.h"
#include "common/sheet_writer.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/schema/settings_tables.h"

#include <algorithm>
#include <cmath>

namespace common {

QString importSummary(int total, int imported, int failed)
{
    return QString::fromUtf16(kImportSummary).arg(total).arg(imported).arg(failed);
}

QString importSummary(int total, int imported, int failed, int cancelled)
{
    return importSummary(total, imported, failed) + QString::fromUtf16(kImportCancelledTail).arg(cancelled);
}

void writeImportTemplate(const QString& path, const QString& table, const QStringList& requiredFields)
{
    const SheetStyle required{true, 0xFF0000};
    QList<SheetColumn> columns;
    for (const db::schema::ImportField& f : db::schema::importCatalogue()) {
        if (table != QLatin1StringView(f.table))
            continue;
        const QString caption = QString::fromUtf16(f.caption);
        // The width grows by 2.5 per character but never falls below 10: a caption of 4 characters
        // gets 10, one of 6 gets 15.
        SheetColumn column{caption, {}, std::max(10.0, 2.5 * double(caption.size()))};
        if (requiredFields.contains(QLatin1StringView(f.field)))
            column.captionStyle = required;
        columns << column;
    }
    writeCaptionWorkbook(path, columns);
}

QString importKey(const QString& text)
{
    return text.toLower();
}

QSet<QString> importKeys(db::TF_DataModule& dm, const QString& sql, const db::Params& params)
{
    // Being a set, it folds values that differ only in case into one key; a cell must go through
    // importKey too before it is looked up here.
    QSet<QString> keys;
    db::Statement st(dm.ADOConn, sql);
    st.bind(params);
    while (st.step())
        keys.insert(importKey(st.value(0).toText()));
    return keys;
}

std::optional<std::vector<QStringList>> readTemplateRows(const QString& path, int columns)
{
    std::vector<db::Sheet> sheets;
    try {
        sheets = db::readWorkbook(path);
    } catch (const db::DbError&) {
        // An unreadable file gives nullopt, while a readable workbook without sheets or data rows
        // gives an empty list, so callers can tell the two apart.
        return std::nullopt;
    }
    std::vector<QStringList> rows;
    if (sheets.empty())
        return rows;
    const auto& cells = sheets.front().rows;
    for (std::size_t r = 1; r < cells.size(); ++r) {
        const auto& row = cells[r];
        if (std::all_of(row.begin(), row.end(), [](const QString& c) { return c.trimmed().isEmpty(); }))
            continue;
        QStringList values;
        // Every result row has exactly the asked number of cells: a short row is padded with null
        // strings and cells further right are dropped.
        for (int c = 0; c < columns; ++c)
            values << (std::size_t(c) < row.size() ? row[std::size_t(c)].trimmed() : QString());
        rows.push_back(values);
    }
    return rows;
}

std::optional<double> cellNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

ImportRowError::ImportRowError(int line, const QString& error)
    : db::DbError(QString::fromUtf16(kImportRowFailed).arg(line).arg(error)), line_(line)
{
}

QString MappedRow::asRead(const QString& field) const
{
    const auto it = columns_->constFind(field);
    // The map covers the widest row of the sheet, so a shorter row may have no cell at a mapped
    // position; that reads like an unmapped field.
    if (it == columns_->constEnd() || std::size_t(*it) >= cells_->size())
        return {};
    const QString& cell = (*cells_)[std::size_t(*it)];
    return cell.isNull() ? QStringLiteral("") : cell;
}

QStringList ImportTarget::stagingTexts(const std::vector<MappedRow>& rows, const ImportOptions&)
{
    QStringList texts;
    const QString name = nameField();
    // One text per row, in the same order: run pairs staging rows with staged rows by position,
    // and an override has to keep to that.
    for (const MappedRow& row : rows)
        texts << row.asRead(name);
    return texts;
}

// ---- LineInserts -------------------------------------------------------------------------------

namespace {

// Rows queued before a batch is written; RowInserts splits them into its statements.
constexpr std::size_t kLinesPerBatch = 1000;

QString rowOfPlaceholders(int width)
{
    // A width of 3 gives "(?,?,?)".
    return u'(' + QStringList(width, QStringLiteral("?")).join(u',') + u')';
}

}  // namespace

LineInserts::LineInserts(db::Connection& conn, QString table, QStringList columns)
    : conn_(conn), table_(std::move(table)), columns_(std::move(columns))
{
}

void LineInserts::add(int line, db::Params values)
{
    queued_.emplace_back(line, std::move(values));
    // A full queue is written at once, so add can throw ImportRowError for a line queued earlier
    // than the one being added. The remainder waits for a flush by the caller.
    if (queued_.size() >= kLinesPerBatch)
        flush();
}

void LineInserts::flush()
{
    if (queued_.empty())
        return;
    const QString row = rowOfPlaceholders(int(columns_.size()));
    try {
        // Declared inside the try, so an exception destroys it uncommitted before the handler
        // runs, and the retry starts from the state before the batch.
        db::Transaction batch(conn_);
        db::RowInserts inserts(conn_, table_, columns_, row);
        for (const auto& [line, values] : queued_)
            inserts.add(values);
        inserts.flush();
        batch.commit();
    } catch (const db::DbError& batchError) {
        // The batch is undone; row by row the failing one shows.
        const QString single =
            QStringLiteral("insert into %1 (%2) values %3").arg(db::identifier(table_), columns_.join(u','), row);
        for (const auto& [line, values] : queued_) {
            try {
                conn_.exec(single, values);
            } catch (const db::DbError& e) {
                queued_.clear();
                throw ImportRowError(line, e.message());
            }
        }
        // Every row went in on its own although the batch did not, so no single line is to blame;
        // the error is reported with the first queued line.
        const int first = queued_.front().first;
        queued_.clear();
        throw ImportRowError(first, batchError.message());
    }
    queued_.clear();
}

// ---- MappingImport -----------------------------------------------------------------------------

MappingImport::MappingImport(db::TF_DataModule& dm, QString operatorName, ImportTarget& target)
    : dm_(dm), operator_(std::move(operatorName)), target_(target)
{
}

void MappingImport::clearColumns()
{
    dm_.execSql(QStringLiteral("delete from jxc_importchk where a_name=?"), {operator_});
    // Emptied before the sheet, because each staged row holds a pointer to its cells. With nothing
    // staged, run returns nullopt even if staging rows remain in the table.
    staged_.clear();
    sheet_ = {};
    captions_.clear();
    open_ = false;
}

bool MappingImport::openWorkbook(const QString& path)
{
    std::vector<db::Sheet> sheets;
    try {
        // Read into a local first, so a failure leaves the open sheet, its captions and the column
        // map untouched.
        sheets = db::readWorkbook(path);
    } catch (const db::DbError&) {
        return false;
    }
    staged_.clear();
    sheet_ = sheets.empty() ? db::Sheet{} : std::move(sheets.front());
    std::size_t width = 0;
    // The widest row counts, not the caption row, so a data column without a caption can still be
    // mapped by hand.
    for (const auto& row : sheet_.rows)
        width = std::max(width, row.size());
    captions_.clear();
    for (std::size_t c = 0; c < width; ++c) {
        const QString caption = sheet_.rows.empty() || c >= sheet_.rows.front().size()
                                    ? QString()
                                    : sheet_.rows.front()[c].trimmed();
        // A blank caption in the third column becomes "F3".
        captions_ << (caption.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : caption);
    }

    db::Transaction tx(dm_.ADOConn);
    // The old map is removed in the same transaction that writes the new one. Rows go in from left
    // to right, since columnFields takes the nth row by id for the nth column.
    dm_.execSql(QStringLiteral("delete from jxc_importchk where a_name=?"), {operator_});
    db::RowInserts rows(dm_.ADOConn, QStringLiteral("jxc_importchk"),
                        {QStringLiteral("i_fieldid"), QStringLiteral("i_excelfield"), QStringLiteral("i_sele"),
                         QStringLiteral("i_image"), QStringLiteral("a_name")},
                        QStringLiteral("(?,?,?,0,?)"));
    for (const QString& caption : std::as_const(captions_)) {
        const QString field = getImportFieldId(dm_, caption, target_.table());
        // An unknown caption is stored with a null field and unticked. Two columns with the same
        // caption are both mapped and ticked, and columnFields then lets the right one win.
        rows.add({field.isEmpty() ? db::Value() : db::Value(field), caption, field.isEmpty() ? 0 : 1, operator_});
    }
    rows.flush();
    tx.commit();
    open_ = true;
    return true;
}

MappingImport::Query MappingImport::columnMapQuery() const
{
    // The subquery with min yields one caption per column row even if the catalogue holds the
    // field twice, so the list never gains rows as a join could. The table is bound first because
    // its placeholder stands first in the text.
    return {QStringLiteral(R"(
        select c.id, c.i_excelfield, c.i_sele, c.i_fieldid,
               (select min(i.i_fieldname) from jxc_import i where i.i_tablename=? and i.i_fieldid=c.i_fieldid) as i_fieldname
        from jxc_importchk c where c.a_name=? order by c.id)"),
            {target_.table(), operator_}};
}

MappingImport::Query MappingImport::fieldListQuery() const
{
    return {QStringLiteral("select id, i_fieldid, i_fieldname from jxc_import where i_tablename=? order by id"),
            {target_.table()}};
}

void MappingImport::setColumnTicked(qint64 id, bool ticked)
{
    const db::Value key(static_cast<long long>(id));
    // Ticking leaves the field alone, so a column that was unticked before comes back without its
    // old mapping.
    if (ticked)
        dm_.execSql(QStringLiteral("update jxc_importchk set i_sele=1 where id=? and a_name=?"), {key, operator_});
    else
        dm_.execSql(QStringLiteral("update jxc_importchk set i_sele=0, i_fieldid=null where id=? and a_name=?"),
                    {key, operator_});
}

void MappingImport::setColumnField(qint64 id, const QString& field)
{
    const db::Value key(static_cast<long long>(id));
    if (field.isEmpty()) {
        dm_.execSql(QStringLiteral("update jxc_importchk set i_fieldid=null where id=? and a_name=? and i_sele<>0"),
                    {key, operator_});
        return;
    }
    // The exists test is what leaves the mapping alone for an unknown field: min over no rows is
    // null, and the update would otherwise unmap the column. Table and field are therefore bound
    // twice.
    dm_.execSql(QStringLiteral(R"(
        update jxc_importchk set i_fieldid=(select min(i_fieldid) from jxc_import where i_tablename=? and i_fieldid=?)
        where id=? and a_name=? and i_sele<>0
          and exists (select 1 from jxc_import where i_tablename=? and i_fieldid=?))"),
                {target_.table(), field, key, operator_, target_.table(), field});
}

// The result is a snapshot shared by all rows staged with it; later changes to the column map take
// effect only when stage runs again.
std::shared_ptr<const QHash<QString, int>> MappingImport::columnFields() const
{
    auto fields = std::make_shared<QHash<QString, int>>();
    db::Dataset& q = dm_.openSelectQuery(
        QStringLiteral("select i_fieldid, i_sele from jxc_importchk where a_name=? order by id"), {operator_});
    // Read once: the later of two columns on one field feeds it.
    for (int c = 0; c < q.recordCount(); ++c) {
        // The row number c serves as the cell index in the sheet, which is why unmapped and
        // unticked columns are still counted.
        const QString field = q.text(c, 0);
        if (!field.isEmpty() && q.value(c, 1).toBool())
            fields->insert(field, c);
    }
    q.close();
    return fields;
}

int MappingImport::stage(const ImportOptions& options, bool ticked)
{
    staged_.clear();
    const auto fields = columnFields();
    const QString name = target_.nameField();
    if (fields->contains(name)) {
        for (std::size_t r = 1; r < sheet_.rows.size(); ++r) {
            MappedRow row(&sheet_.rows[r], fields, int(r) + 1);
            // The untrimmed cell is tested, so a name made of blanks is staged; at import the
            // target either passes it over or judges it itself.
            if (!row.asRead(name).isEmpty())
                staged_.push_back(row);
        }
    }
    const QStringList texts = target_.stagingTexts(staged_, options);

    db::Transaction tx(dm_.ADOConn);
    dm_.execSql(QStringLiteral("delete from jxc_importdata where a_name=?"), {operator_});
    db::RowInserts rows(dm_.ADOConn, QStringLiteral("jxc_importdata"),
                        {QStringLiteral("id_exceldata"), QStringLiteral("id_status"), QStringLiteral("id_sele"),
                         QStringLiteral("id_image"), QStringLiteral("a_name")},
                        QStringLiteral("(?,'',?,1,?)"));
    // Inserted in sheet order, so that reading by id gives the order of staged_ again.
    for (qsizetype i = 0; i < texts.size(); ++i)
        rows.add({texts[i], ticked ? 1 : 0, operator_});
    rows.flush();
    tx.commit();
    return int(staged_.size());
}

MappingImport::Query MappingImport::stagingQuery() const
{
    return {QStringLiteral(
                "select id, id_exceldata, id_status, id_sele, id_image from jxc_importdata where a_name=? order by id"),
            {operator_}};
}

void MappingImport::tickAll(bool ticked)
{
    dm_.execSql(QStringLiteral("update jxc_importdata set id_sele=? where a_name=?"), {ticked ? 1 : 0, operator_});
}

void MappingImport::setRowTicked(qint64 id, bool ticked)
{
    // The operator is part of the condition here as in the other updates, so an id from another
    // operator's list changes nothing.
    dm_.execSql(QStringLiteral("update jxc_importdata set id_sele=? where id=? and a_name=?"),
                {ticked ? 1 : 0, static_cast<long long>(id), operator_});
}

std::optional<MappingImport::Outcome> MappingImport::run(const ImportOptions& options, const Progress& progress)
{
    struct Staged {
        QString text;
        QString status;
        int picture = 1;
        bool ticked = false;
    };
    std::vector<Staged> rows;
    {
        const auto [sql, params] = stagingQuery();
        db::Dataset& q = dm_.openSelectQuery(sql, params);
        rows.reserve(std::size_t(q.recordCount()));
        for (int r = 0; r < q.recordCount(); ++r)
            rows.push_back({q.text(r, 1), q.text(r, 2), int(q.value(r, 4).toInteger()), q.value(r, 3).toBool()});
        q.close();
    }
    // Both are needed: the table supplies ticks and statuses, staged_ the cells. Staging rows left
    // from an earlier session have no cells behind them.
    if (rows.empty() || staged_.empty())
        return std::nullopt;

    Outcome outcome;
    const std::size_t count = std::min(rows.size(), staged_.size());
    const QString name = target_.nameField();
    // Progress is reported every count/100 rows: 1000 rows give a step of 10. Below 100 rows the
    // division gives 0, and the minimum of 1 keeps the modulo valid.
    const std::size_t step = std::max<std::size_t>(1, count / 100);
    // Opened before begin, so what the target writes there is part of the run. Any exception from
    // here on leaves without the commit.
    db::Transaction tx(dm_.ADOConn);
    target_.begin(options);
    for (std::size_t i = 0; i < count; ++i) {
        const MappedRow& row = staged_[i];
        if (progress && i % step == 0)
            progress(int(i), int(count));
        // Tested before the total is raised and before the tick is looked at, so such a row also
        // does not count as cancelled and keeps its status.
        if (target_.passesOverBlankNames() && row.text(name).isEmpty())
            continue;
        ++outcome.total;
        // An unticked row keeps the status and picture it had.
        if (!rows[i].ticked) {
            ++outcome.cancelled;
            continue;
        }
        RowResult result;
        try {
            // A row the target rejects comes back as a failed result and the run goes on; only an
            // exception ends it.
            result = target_.importRow(row);
        } catch (const ImportRowError&) {
            // This error already carries its line, which may be an earlier one when queued rows
            // were written during this call; wrapping it again would name the current row instead.
            throw;
        } catch (const std::exception& e) {
            throw ImportRowError(row.line(), QString::fromUtf8(e.what()));
        }
        rows[i].status = result.status;
        rows[i].picture = int(result.picture);
        if (result.imported)
            ++outcome.imported;
    }
    // Runs before the statuses are rewritten, so an error while writing what was kept back leaves
    // the staging list as it was.
    target_.end();

    // The statuses go with the run: written anew in one pass, not a statement per row.
    dm_.execSql(QStringLiteral("delete from jxc_importdata where a_name=?"), {operator_});
    db::RowInserts statuses(dm_.ADOConn, QStringLiteral("jxc_importdata"),
                            {QStringLiteral("id_exceldata"), QStringLiteral("id_status"), QStringLiteral("id_sele"),
                             QStringLiteral("id_image"), QStringLiteral("a_name")},
                            QStringLiteral("(?,?,?,?,?)"));
    // All rows are written back, in their old order and with their ticks, so a second run pairs
    // them correctly and imports the ticked ones again.
    for (const Staged& s : rows)
        statuses.add({s.text, s.status, s.ticked ? 1 : 0, s.picture, operator_});
    statuses.flush();
    tx.commit();
    // The loop reports at most count - 1, so completion is announced here, after the commit.
    if (progress)
        progress(int(count), int(count));
    return outcome;
}

}  // namespace common
