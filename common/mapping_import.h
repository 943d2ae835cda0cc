#pragma once
// The mapping import of master data from a workbook, in the steps its wizard shows: the
// columns of the workbook's first sheet are matched to the fields of a target table by their
// captions (the catalogue jxc_import) and may be mapped anew; the sheet's named rows are
// staged for the operator to tick; the ticked rows are imported in sheet order, each row
// left with its status and picture. What a row must pass and what it writes are the target's
// own (an ImportTarget: products, suppliers, customers, members); the steps, the operator's
// own column map and staging rows (jxc_importchk and jxc_importdata by a_name, so that two
// operators' runs do not mix) and the one transaction of a run are here.

#include "common/texts.h"
#include "db/errors.h"
#include "db/value.h"
#include "db/workbook.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
class TF_DataModule;
}

namespace common {

// The closing notice of an import: "导入完毕", the rows, the imported and the failed ones.
QString importSummary(int total, int imported, int failed);
// The same with the rows that were left unticked.
QString importSummary(int total, int imported, int failed, int cancelled);

// The template of a target: the captions of its fields in catalogue order, those of the
// required fields in red, as wide as they need.
void writeImportTemplate(const QString& path, const QString& table, const QStringList& requiredFields);

// The rows of a workbook's first sheet below its captions, `columns` cells each by position,
// trimmed; a row without any cell is no row. nullopt when the file cannot be read as one.
std::optional<std::vector<QStringList>> readTemplateRows(const QString& path, int columns);

// A cell as a number: the decimal it reads as (blanks around it allowed), nullopt for any
// other text. An empty cell is no number either; callers give it their default.
std::optional<double> cellNumber(const QString& text);

// Codes, names and barcodes compare without letter case, as the database compares them: the
// key a target keeps them by in the sets it checks rows against.
QString importKey(const QString& text);
// The first column of every row of a statement, as keys.
QSet<QString> importKeys(db::TF_DataModule& dm, const QString& sql, const db::Params& params = {});

// A database error that arose on a sheet row; what() names the row.
class ImportRowError : public db::DbError {
public:
    ImportRowError(int line, const QString& error);
    int line() const { return line_; }

private:
    int line_;
};

// The picture of a staging row.
enum class RowPicture { Waiting = 1, Imported = 2, Failed = 3 };

// A tick box a target offers on the column page or on the staging page.
struct ImportOption {
    enum class Page { Columns, Staging };
    QString key;       // the box's object name, "chkAutoBH"
    QString caption;   // "自动编号"
    Page page = Page::Staging;
    bool initially = false;
};

// The boxes ticked when a step runs.
struct ImportOptions {
    QSet<QString> ticked;
    bool on(const QString& key) const { return ticked.contains(key); }
};

// A named row of the sheet as a target reads it: the cell of the column mapped to each field
// (the later of two columns mapped to one field).
class MappedRow {
public:
    MappedRow(const std::vector<QString>* cells, std::shared_ptr<const QHash<QString, int>> columns, int line)
        : cells_(cells), columns_(std::move(columns)), line_(line)
    {
    }
    // The row's line on the sheet; the captions stand on line 1.
    int line() const { return line_; }
    // Whether a column feeds the field.
    bool mapped(const QString& field) const { return columns_->contains(field); }
    // The cell as read; "" when the cell is empty or no column feeds the field.
    QString asRead(const QString& field) const;
    // The cell trimmed.
    QString text(const QString& field) const { return asRead(field).trimmed(); }

private:
    const std::vector<QString>* cells_;
    std::shared_ptr<const QHash<QString, int>> columns_;
    int line_;
};

// What became of a ticked row.
struct RowResult {
    QString status;
    RowPicture picture = RowPicture::Failed;
    bool imported = false;   // a row imported with a warning counts as imported

    static RowResult failed(const QString& status) { return {status, RowPicture::Failed, false}; }
    static RowResult done(const QString& status = QString::fromUtf16(kRowImported),
                          RowPicture picture = RowPicture::Imported)
    {
        return {status, picture, true};
    }
};

// A table the mapping import fills: what it stages and how it checks and writes a row. The
// target is made with the data module and the run-time state it writes with; a run calls
// begin(), importRow() for every ticked row in sheet order and end(), all inside the run's
// transaction, so that whatever a target writes goes with the run or not at all.
class ImportTarget {
public:
    virtual ~ImportTarget() = default;

    // The target table, as the catalogue names it ("jxc_goods").
    virtual QString table() const = 0;
    // The field whose cell stages a row: a row with an empty name cell is no row of the import.
    virtual QString nameField() const = 0;
    // "商品资料" in "选择要导入的 商品资料（共n条记录）".
    virtual QString stagingNoun() const = 0;
    // The tick boxes of the target, each on its page.
    virtual QList<ImportOption> options() const { return {}; }
    // A row whose name is blanks alone is passed over at import, counted nowhere, instead of
    // failing the target's own name check.
    virtual bool passesOverBlankNames() const { return false; }
    // What the staging list shows of each named row, in sheet order; the name as read unless
    // the target says otherwise.
    virtual QStringList stagingTexts(const std::vector<MappedRow>& rows, const ImportOptions& options);

    virtual void begin(const ImportOptions& options) = 0;
    virtual RowResult importRow(const MappedRow& row) = 0;
    // After the last row, before the commit: what the target kept back is written now.
    virtual void end() {}
};

// Rows a run writes into one table, many to a statement, each with the sheet line it came
// from: on the server a statement per row is a round trip per row. A batch that fails is
// written again row by row, so that the error names its line. Table and columns come from
// code, never from input.
class LineInserts {
public:
    LineInserts(db::Connection& conn, QString table, QStringList columns);
    void add(int line, db::Params values);
    // Writes what is queued; throws ImportRowError for the line that failed.
    void flush();

private:
    db::Connection& conn_;
    QString table_;
    QStringList columns_;
    std::vector<std::pair<int, db::Params>> queued_;
};

// One run of the mapping wizard for one operator: the workbook read, the column map, the
// staging list and the import. The wizard's grids show the operator's rows through the
// statements below; everything they change goes through here.
class MappingImport {
public:
    using Query = std::pair<QString, db::Params>;
    using Progress = std::function<void(int done, int total)>;

    MappingImport(db::TF_DataModule& dm, QString operatorName, ImportTarget& target);

    ImportTarget& target() const { return target_; }

    // ---- the column map
    // Empties the operator's column map and forgets the workbook (the column page anew).
    void clearColumns();
    // Reads the workbook's first sheet and maps each of its columns (captions in the first
    // row) to the field of the catalogue with that caption, ticked when there is one. False,
    // with nothing changed, when the file is not a workbook that can be read.
    bool openWorkbook(const QString& path);
    bool workbookOpen() const { return open_; }
    int columnCount() const { return int(captions_.size()); }
    // The operator's column map by column: id, i_excelfield, i_sele, i_fieldid and the
    // field's caption as i_fieldname.
    Query columnMapQuery() const;
    // The target's fields (i_fieldid, i_fieldname) in catalogue order.
    Query fieldListQuery() const;
    // Unticking a column also unmaps it; ticking it leaves it to be mapped.
    void setColumnTicked(qint64 id, bool ticked);
    // Maps a ticked column to a field of the target ("" for none); an unticked column and a
    // field the target does not have change nothing.
    void setColumnField(qint64 id, const QString& field);

    // ---- the staging list
    // The named rows of the sheet as the operator's staging rows, all ticked or none, each
    // waiting (picture 1); answers how many. Without a column on the name field none is.
    int stage(const ImportOptions& options, bool ticked);
    int stagedCount() const { return int(staged_.size()); }
    // id, id_exceldata, id_status, id_sele, id_image of the operator's staging rows.
    Query stagingQuery() const;
    void tickAll(bool ticked);
    void setRowTicked(qint64 id, bool ticked);

    // ---- the import
    struct Outcome {
        int total = 0;       // named rows visited
        int imported = 0;
        int cancelled = 0;   // left unticked
        int failed() const { return total - imported - cancelled; }
        QString summary() const { return importSummary(total, imported, failed(), cancelled); }
    };
    // Imports the ticked rows in one transaction and leaves every row's status on its staging
    // row; nullopt when nothing is staged. A database error rolls the whole run back (the
    // statuses stay as they were) and throws ImportRowError naming the sheet's line.
    std::optional<Outcome> run(const ImportOptions& options, const Progress& progress = {});

private:
    std::shared_ptr<const QHash<QString, int>> columnFields() const;

    db::TF_DataModule& dm_;
    QString operator_;
    ImportTarget& target_;
    bool open_ = false;
    db::Sheet sheet_;
    QStringList captions_;
    std::vector<MappedRow> staged_;
};

}  // namespace common
