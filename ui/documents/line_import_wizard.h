#pragma once
// The workbook import of a document window's lines ("采购单据导入", "销售单数据导入"): the two
// steps of ui::ImportWizard over a common::documents::LineImportShape. "打开文件(F2)" empties
// the operator's scratch rows, reads and checks the chosen workbook onto them; "下一步(&N)"
// lists them with their marks; "导入(F5)" writes the rows that may go as lines of the
// document on the entry page, which the window then shows under the number they went under.
// F2 and F5 act on either step.

#include "common/documents/line_import.h"
#include "ui/import_wizard.h"

#include "ui/fwd.h"

namespace ui {

// What a kind's wizard says beyond the steps every line import shares.
struct LineImportTexts {
    QString objectName;      // "TF_Cgjh_Import"
    QString caption;         // "采购单据导入"
    QString templateFile;    // below the program folder
    QString secondTitle;     // "选择要导入的 商品"
    QString sizeCaption;     // "产品规格": the goods' size in the list
};

class LineImportWizard : public ImportWizard {
    Q_OBJECT
public:
    LineImportWizard(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                     const common::documents::LineImportShape& shape, const LineImportTexts& texts,
                     QWidget* parent = nullptr);

protected:
    bool clearBeforeChoosing() override;
    std::optional<ImportRead> readWorkbook(const QString& path) override;
    common::documents::Query previewQuery() const override;
    std::pair<QString, QString> importRows(const ImportRead& read) override;

private:
    const common::documents::DocumentHost& host_;
    const common::documents::LineImportShape& shape_;
};

// "从Excel导入…" of the window's "导入、导出": the wizard of that shape over its entry page; the
// window reloads its lines under the number they went under.
void offerLineImport(DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state,
                     const common::documents::LineImportShape& shape, LineImportTexts texts);
// "导出…到Excel": the entry page's lines as the grid shows them, to an .xls workbook.
void offerLineExport(DocumentWindow& window);

}  // namespace ui
