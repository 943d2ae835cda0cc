/*
 * Prints stored documents, till documents and lists through the report engine. Each path gives a
 * report its template or layout, its variables and a DatasetRows over an open dataset, then hands
 * it to the output. Failures to load or deliver come back as a PrintResult. Documents and till
 * sales share the dataset Q_GoodsPrin, which a LineDataset closes on leaving, while lists read a
 * dataset the caller opened and keeps.
 */
#include "common/printing/document_print.h"

#include "common/capital_amount.h"
#include "common/number_format.h"
#include "common/printing/print_lines.h"
#include "common/printing/print_variables.h"
#include "common/printing/template_choice.h"
#include "common/run_state.h"
#include "common/texts.h"
#include "db/data_module.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace common {
namespace {

// Keeps Q_GoodsPrin open for one print and closes it whatever happens.
class LineDataset {
public:
    explicit LineDataset(db::TF_DataModule& dm) : ds_(dm.query(u"Q_GoodsPrin")) {}
    ~LineDataset() { ds_.close(); }
    // A copy would close the shared dataset in its destructor while the first holder still reads
    // from it.
    LineDataset(const LineDataset&) = delete;
    LineDataset& operator=(const LineDataset&) = delete;
    db::Dataset& get() { return ds_; }

private:
    db::Dataset& ds_;
};

PrintResult missingTemplate(const QString& path)
{
    return {PrintStatus::NoTemplate, QString::fromUtf16(kTemplateMissing) + QDir::toNativeSeparators(path)};
}

// Loads the template; false with the reason when it cannot.
bool loadTemplate(report::Report& r, const QString& path, PrintResult& result)
{
    QString error;
    if (!r.load(path, &error)) {
        result = {PrintStatus::Failed, error};
        return false;
    }
    return true;
}

// Loads the template file of report/; false with the reason when it is missing or unreadable.
bool loadTemplateFile(const db::TF_DataModule& dm, const QString& name, report::Report& r, PrintResult& result)
{
    // The path is built before the test because the message for a missing template names it.
    const QString path = templatePath(dm, name);
    if (name.isEmpty() || !QFileInfo(path).isFile()) {
        result = missingTemplate(path);
        return false;
    }
    return loadTemplate(r, path, result);
}

// The report receives the address of the rows, so the caller must keep that object alive until
// deliver has returned. The time comes from the data module's clock, which also stamps the
// operator log, and formatNumber gives printed numbers the same section rules as the rest of the
// program.
void bindRows(report::Report& r, const db::TF_DataModule& dm, const QString& datasetName, const DatasetRows& rows)
{
    r.setDataset(datasetName, &rows);
    r.setNow(dm.clock().now());
    r.setNumberFormatter(&formatNumber);
}

PrintResult deliver(const report::Report& r, report::ReportOutput& output)
{
    QString error;
    if (!output.deliver(r, &error))
        return {PrintStatus::Failed, error};
    return {};
}

}  // namespace

// Field names are turned into indexes once, here, so that text() only compares numbers. The
// dataset must therefore be open before this object is built: over a closed one nothing would be
// blanked. Names the dataset does not have are passed over.
DatasetRows::DatasetRows(const db::Dataset& ds, const QStringList& blanked) : ds_(ds)
{
    if (ds_.active())
        for (const QString& field : blanked)
            if (const int i = ds_.fieldIndex(field); i >= 0)
                blanked_.push_back(i);
}

// A closed dataset counts as one without rows or fields, so a report over it has no lines to read.
int DatasetRows::rowCount() const { return ds_.active() ? ds_.recordCount() : 0; }
int DatasetRows::fieldIndex(const QString& field) const { return ds_.active() ? ds_.fieldIndex(field) : -1; }
QString DatasetRows::text(int row, int field) const
{
    // Blanking happens on the text alone; the field keeps its index, so a template that refers to
    // it still finds it.
    if (std::find(blanked_.begin(), blanked_.end(), field) != blanked_.end())
        return {};
    return ds_.text(row, field);
}

QString templatePath(const db::TF_DataModule& dm, const QString& templateName)
{
    // Nothing is put between the two parts, so the program folder has to end with a separator.
    return dm.programFolder() + QStringLiteral("report/") + templateName;
}

namespace {

// Fills the loaded template with one document's lines and header variables and delivers it.
PrintResult printLoaded(report::Report& r, db::TF_DataModule& dm, const RunState& state, const QString& docNo,
                        const QString& kind, report::ReportOutput& output, const PrintVariables& overrides)
{
    const QString prefix = documentPrefix(kind);
    LineDataset lines(dm);
    // This call does more than build SQL: it writes the operator-log row and, for filled pages,
    // the scratch rows the query reads. It belongs once to each printed document, and after the
    // template has loaded.
    const PrintLinesQuery query = getPrintLinesSql(dm, state, docNo, prefix);
    if (!query.isEmpty())
        dm.openQuery(lines.get(), query.sql, query.params);
    // Built after the query is open, and declared after the LineDataset, so it is destroyed before
    // the dataset is closed.
    const DatasetRows rows(lines.get());
    bindRows(r, dm, QString::fromUtf16(kLineDataset), rows);
    setPrintVariables(dm, state, r, docNo, kind);
    // Set after the header variables so that the caller's values win; the number follows below, so
    // an override cannot change it.
    for (const auto& [variable, value] : overrides)
        r.setVariable(variable, value);
    // The number itself is no header variable; templates print it in their heading.
    r.setVariable(QStringLiteral("djh"), docNo);
    // Filled pages print the rows per page the filling was made for.
    if (const int perPage = fixedPrintRows(state, prefix); perPage > 0)
        r.setRowsPerPage(perPage);
    return deliver(r, output);
}

}  // namespace

PrintResult printDocument(db::TF_DataModule& dm, const RunState& state, const QString& docNo, const QString& kind,
                          report::ReportOutput& output, const PrintVariables& overrides)
{
    // The template first: a print that cannot happen writes no log row.
    report::Report r;
    PrintResult result;
    if (!loadTemplateFile(dm, documentTemplate(state, kind), r, result))
        return result;
    return printLoaded(r, dm, state, docNo, kind, output, overrides);
}

PrintResult printDocuments(db::TF_DataModule& dm, const RunState& state, const QStringList& numbers,
                           const QString& kind, report::ReportOutput& output)
{
    // Nothing to print counts as done, and no template is looked for.
    if (numbers.isEmpty())
        return {};
    report::Report r;
    PrintResult result;
    if (!loadTemplateFile(dm, documentTemplate(state, kind), r, result))
        return result;
    for (const QString& number : numbers) {
        // The same report serves every document; printLoaded binds new rows and sets the variables
        // again on each pass, before it delivers.
        result = printLoaded(r, dm, state, number, kind, output, {});
        if (!result.ok()) {
            // The documents before this one have already been delivered, so the message names the
            // number at which the run stopped.
            result.message = QString::fromUtf16(kDocumentPrintFailed).arg(number, result.message)
;
            return result;
        }
    }
    return result;
}

// Lines come from one query that repeats the header columns on each line; a second query reads the
// amounts and the member for the variables. No RunState is passed, so neither the line-order
// setting nor the fixed rows per page apply here.
PrintResult printPosDocument(db::TF_DataModule& dm, const QString& docNo, report::ReportOutput& output)
{
    report::Report r;
    PrintResult result;
    if (!loadTemplateFile(dm, QStringLiteral("posxsd.fr3"), r, result))
        return result;

    LineDataset lines(dm);
    // A line prints even when its product has been deleted since the sale.
    dm.openQuery(lines.get(),
                 QStringLiteral("select a.g_sn, a.pos_dj, a.pos_dzl, a.pos_sl, a.pos_zje, a.pos_dj * a.pos_dzl as zhdj,"
                                " b.g_name, c.* from jxc_posxssp a left join jxc_goods b on b.g_sn = a.g_sn"
                                " join jxc_posxsd c on c.gl_djh = a.gl_djh where a.gl_djh = ? order by a.id"),
                 {docNo});
    const DatasetRows rows(lines.get());
    bindRows(r, dm, QString::fromUtf16(kLineDataset), rows);

    QString due, paid, member;
    {
        db::Dataset& h = dm.openSelectQuery(
            QStringLiteral("select pos_yfje, pos_sfje, hy_sn from jxc_posxsd where gl_djh = ?"), {docNo});
        if (!h.isEmpty()) {
            h.first();
            due = h.fieldByName(u"pos_yfje").asString();
            paid = h.fieldByName(u"pos_sfje").asString();
            member = h.fieldByName(u"hy_sn").asString();
        }
        h.close();
    }
    // Set to empty first, so a sale without a member, or one whose member row is gone, prints
    // blanks in these places.
    for (const char16_t* v : {u"hybh", u"hyye", u"hyjf", u"hyname", u"hymobile"})
        r.setVariable(QString::fromUtf16(v), QString());
    if (!member.isEmpty()) {
        db::Dataset& m = dm.openSelectQuery(
            QStringLiteral("select hy_bh, hy_name, hy_zhje, hy_zjf, hy_mobile from jxc_hyxx where hy_sn = ?"), {member});
        if (!m.isEmpty()) {
            m.first();
            r.setVariable(QStringLiteral("hybh"), m.fieldByName(u"hy_bh").asString());
            r.setVariable(QStringLiteral("hyname"), m.fieldByName(u"hy_name").asString());
            r.setVariable(QStringLiteral("hyye"), m.fieldByName(u"hy_zhje").asString());
            r.setVariable(QStringLiteral("hyjf"), m.fieldByName(u"hy_zjf").asString());
            r.setVariable(QStringLiteral("hymobile"), m.fieldByName(u"hy_mobile").asString());
        }
        m.close();
    }
    // The first two letters of the number decide: "XS" is a sale, "XT" a return, and another
    // number prints without a title.
    const QString title = docNo.startsWith(u"XS") ? QStringLiteral("POS销售单")
                          : docNo.startsWith(u"XT") ? QStringLiteral("POS退货单")
                                                    : QString();
    r.setVariable(QStringLiteral("sTitle"), title);
    r.setVariable(QStringLiteral("djh"), docNo);
    r.setVariable(QStringLiteral("yf"), getCapitalAmount(due));
    r.setVariable(QStringLiteral("sf"), getCapitalAmount(paid));
    return deliver(r, output);
}

// The layout is already in memory, so delivery is the one step that can report a failure. The rows
// must be open when they are passed in, and they stay open afterwards.
PrintResult printList(db::TF_DataModule& dm, const report::Template& layout, const QString& datasetName,
                      const db::Dataset& rows, const std::vector<std::pair<QString, QString>>& variables,
                      report::ReportOutput& output, const QStringList& blankedFields)
{
    report::Report r;
    r.setLayout(layout);
    for (const auto& [name, text] : variables)
        r.setVariable(name, text);
    const DatasetRows source(rows, blankedFields);
    bindRows(r, dm, datasetName, source);
    return deliver(r, output);
}

PrintResult printTemplateFile(db::TF_DataModule& dm, const QString& templateName, const QString& datasetName,
                              const db::Dataset& rows, const std::vector<std::pair<QString, QString>>& variables,
                              report::ReportOutput& output, const QStringList& blankedFields)
{
    report::Report r;
    PrintResult result;
    if (!loadTemplateFile(dm, templateName, r, result))
        return result;
    // Variables are set once the template is loaded, the same order as in printLoaded; the rest
    // matches printList.
    for (const auto& [name, text] : variables)
        r.setVariable(name, text);
    const DatasetRows source(rows, blankedFields);
    bindRows(r, dm, datasetName, source);
    return deliver(r, output);
}

}  // namespace common
