/*
 * Plugs a document window's line import and export into the shared wizard and the grid export. A
 * caller hands over a shape and its texts, and a callback stored on the window builds a modal
 * wizard on demand. The wizard clears the operator's scratch rows, stages the workbook's rows,
 * previews them and writes them to the entry document. The clearing and the preview are keyed by
 * the current operator's name, while staging and writing take the whole run state, so the operator
 * must stay the same from one step to the next.
 */
#include "ui/documents/line_import_wizard.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "common/mapping_import.h"
#include "ui/documents/document_window.h"
#include "ui/grid_export.h"

#include <QTableView>

namespace ui {

using namespace common::documents;

namespace {

// Merges the texts of one document kind with the wording and preview columns that all line imports
// share. Nothing from the arguments is kept by reference, so `texts` need not outlive the call.
ImportWizardShape wizardShape(const LineImportShape& shape, const LineImportTexts& texts)
{
    ImportWizardShape s;
    s.objectName = texts.objectName;
    s.caption = texts.caption;
    s.templateFile = texts.templateFile;
    s.templateLead = QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和");
    s.templateHint = QStringLiteral("一致，只能导入商品编号准确的信息；");
    s.notes = {QStringLiteral("2、点击“打开文件(F2)”，选择要导入的Excel文件，系统逐行检查其中的数据；"),
               QStringLiteral("3、点击“下一步”查看检查结果，再点击“导入(F5)”导入可以导入的数据；"),
               QStringLiteral("4、导入操作完成。点击“完成”按钮，结束当前导入操作。")};
    s.secondTitle = texts.secondTitle;
    s.previewDataset = QStringLiteral("Q_JhImport");
    s.previewColumns = {{QStringLiteral("ghs_sn"), QStringLiteral("状态")},
                        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), texts.sizeCaption},
                        {QStringLiteral("ts_dj"), QStringLiteral("单价")},
                        {QStringLiteral("ts_sl"), QStringLiteral("数量")},
                        {QStringLiteral("ts_note"), QStringLiteral("提示信息")}};
    // Positions above 0 count as present, so a shape whose production date position is 0 gets the
    // eight common columns, and one with position 5 gets t_scrq as a ninth.
    if (shape.positions.productionDate > 0)
        s.previewColumns << GridColumn{QStringLiteral("t_scrq"), QStringLiteral("生产日期")};
    s.keysOnEitherStep = true;
    return s;
}

}  // namespace

// The base class copies what it needs through wizardShape, but `host_` and `shape_` are stored as
// references and must outlive the wizard.
LineImportWizard::LineImportWizard(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                                   const LineImportShape& shape, const LineImportTexts& texts, QWidget* parent)
    : ImportWizard(dm, state, wizardShape(shape, texts), parent), host_(host), shape_(shape)
{
}

bool LineImportWizard::clearBeforeChoosing()
{
    db::schema::clearOperatorTempRows(dm_, state_.curOperatorName);
    return true;
}

std::optional<ImportRead> LineImportWizard::readWorkbook(const QString& path)
{
    // An empty optional is passed on before anything is staged, so a failed read leaves no new
    // scratch rows.
    const std::optional<std::vector<ImportRow>> rows = readImportRows(path, shape_.positions);
    if (!rows)
        return std::nullopt;
    // The warehouse is taken from the entry page at the moment of reading, so the rows are staged
    // against the warehouse chosen then.
    const StagedRows staged =
        stageImportRows(dm_, state_, shape_, host_.context(DocTarget::Entry).warehouseCode, *rows, progress());
    return ImportRead{staged.total, staged.failed};
}

Query LineImportWizard::previewQuery() const
{
    return importPreviewQuery(state_.curOperatorName);
}

std::pair<QString, QString> LineImportWizard::importRows(const ImportRead& read)
{
    // The entry context is fetched afresh here, not remembered from the reading step. The summary
    // combines the total and failed counts of that earlier step with the lines written now.
    const LineImportOutcome out = importStagedLines(dm_, state_, shape_, host_.context(DocTarget::Entry), progress());
    return {out.number, common::importSummary(read.total, out.lines, read.failed)};
}

void offerLineImport(DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state,
                     const LineImportShape& shape, LineImportTexts texts)
{
    // The callback outlives this call: `dm`, `state` and `shape` are captured by reference and
    // must live as long as the window can run it, while `texts` is moved in and owned by it.
    DocumentWindow* w = &window;
    window.dialogs.importExcel = [w, &dm, &state, &shape, texts = std::move(texts)] {
        LineImportWizard wizard(dm, state, *w, shape, texts, w);
        // An accepted wizard without a document number has nothing to show, so the entry lines are
        // reloaded only when both conditions hold.
        if (wizard.exec() == QDialog::Accepted && !wizard.importedNumber().isEmpty())
            w->reloadEntryLines(wizard.importedNumber());
    };
}

void offerLineExport(DocumentWindow& window)
{
    DocumentWindow* w = &window;
    window.dialogs.exportExcel = [w] { exportGrid(*w->grid()->view, *w->grid()->model, w, QString::fromUtf16(kXlsFilter)); };
}

}  // namespace ui
