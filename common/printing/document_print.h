#pragma once
// Printing a stored document: its lines into the shared dataset Q_GoodsPrin (which templates
// know as frxDBDataset1), its template loaded from report/, its header variables set, then the
// preview, the printer or a PDF file.

#include "report/engine/output.h"
#include "report/engine/row_source.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {
class Dataset;
class TF_DataModule;
}

namespace report {
struct Template;
}

namespace common {

struct RunState;

inline constexpr char16_t kLineDataset[] = u"frxDBDataset1";

// A data-module dataset as the rows of a report; the `blanked` fields print empty (figures the
// operator may not see).
class DatasetRows : public report::RowSource {
public:
    explicit DatasetRows(const db::Dataset& ds, const QStringList& blanked = {});
    int rowCount() const override;
    int fieldIndex(const QString& field) const override;
    QString text(int row, int field) const override;

private:
    const db::Dataset& ds_;
    std::vector<int> blanked_;
};

enum class PrintStatus { Done, NoTemplate, Failed };

struct PrintResult {
    PrintStatus status = PrintStatus::Done;
    QString message;   // what to tell the user when it is not done
    bool ok() const { return status == PrintStatus::Done; }
};

// The full path of a template: the program folder's report/ and the name.
QString templatePath(const db::TF_DataModule& dm, const QString& templateName);

// Prints the document of that kind ("spxs", "cgjh", ...) with the template the settings choose;
// besides the header variables the template has the number as `djh`.
// A missing template prints nothing and says so; nothing is logged then. Q_GoodsPrin is closed
// afterwards.
// `overrides` replace header variables afterwards: a document printed before it is saved
// takes them from the window.
using PrintVariables = std::vector<std::pair<QString, QString>>;
PrintResult printDocument(db::TF_DataModule& dm, const RunState& state, const QString& docNo, const QString& kind,
                          report::ReportOutput& output, const PrintVariables& overrides = {});

// Prints the documents of that kind one after another in their order, with the template loaded
// once and nothing asked: the pending pages' continuous print. Stops at the first document that
// does not print and names it.
PrintResult printDocuments(db::TF_DataModule& dm, const RunState& state, const QStringList& numbers,
                           const QString& kind, report::ReportOutput& output);

// A till sale or return as a full-page document from the till's own tables (posxsd.fr3).
// Writes no operator-log row.
PrintResult printPosDocument(db::TF_DataModule& dm, const QString& docNo, report::ReportOutput& output);

// Prints the rows of a list in the layout its window keeps, with the layout's variables; the
// layout knows the rows by `datasetName`.
PrintResult printList(db::TF_DataModule& dm, const report::Template& layout, const QString& datasetName,
                      const db::Dataset& rows, const std::vector<std::pair<QString, QString>>& variables,
                      report::ReportOutput& output, const QStringList& blankedFields = {});

// Prints the rows under `datasetName` with the template file of the program folder's report/
// and the variables; vouchers and their lists print this way. A missing template prints
// nothing and says so.
PrintResult printTemplateFile(db::TF_DataModule& dm, const QString& templateName, const QString& datasetName,
                              const db::Dataset& rows, const std::vector<std::pair<QString, QString>>& variables,
                              report::ReportOutput& output, const QStringList& blankedFields = {});

}  // namespace common
