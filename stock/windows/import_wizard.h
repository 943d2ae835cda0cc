#pragma once
// The workbook imports of the stock windows in two steps: read a workbook and check its rows
// onto the operator's scratch rows, then look at them, each with its status icon ("0" right,
// "1" doubtful but importable, "2" refused) and note, and import those that may go. What is
// read, shown and imported is the kind's own; the steps, buttons and keys are these.

#include "common/documents/document_rules.h"
#include "ui/dataset_model.h"

#include <QDialog>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}

namespace stock {

struct ImportWizardShape {
    QString objectName;           // "TF_Kcpd_Import"
    QString caption;              // "盘点数据导入"
    QString templateFile;         // the link's workbook, below the program folder
    QString templateHint;         // what follows the link on the first line of step one
    QStringList notes;            // the further lines of step one
    QString secondTitle;          // "选择要导入的 数据"
    QString previewDataset;       // "Q_JhImport"
    QList<ui::GridColumn> previewColumns;   // the first holds the status, shown as its icon
};

// What reading a workbook gave: the rows of the sheet and how many of them may not go.
struct ImportRead {
    int total = 0;
    int failed = 0;
};

class ImportWizard : public QDialog {
    Q_OBJECT
public:
    ImportWizard(db::TF_DataModule& dm, common::RunState& state, ImportWizardShape shape, QWidget* parent = nullptr);
    ~ImportWizard() override;

    QLabel* urlExcel;        // "软件提供的Excel模板"
    QPushButton* btnOpen;    // "打开文件(F2)"
    QPushButton* btnNext3;   // "下一步(&N)"
    QPushButton* btnPrev4;   // "上一步(&P)"
    QPushButton* btnImport;  // "导入(F5)"
    QStackedWidget* steps;

    void btnOpenClick();
    void btnNext3Click();
    void btnPrev4Click();
    void btnImportClick();
    // The number the lines went under; "" while nothing was imported.
    const QString& importedNumber() const { return imported_; }

protected:
    // Reads the workbook and checks its rows onto the scratch rows; nullopt when it is none.
    virtual std::optional<ImportRead> readWorkbook(const QString& path) = 0;
    // The checked rows of the operator as step two lists them.
    virtual common::documents::Query previewQuery() const = 0;
    // Imports the rows that may go; the number they went under and the closing notice.
    virtual std::pair<QString, QString> importRows(const ImportRead& read) = 0;
    // A row of the kind's own in step one, after its notes.
    void addFirstStepRow(QLayout* row);
    void keyPressEvent(QKeyEvent* event) override;

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    QWidget* buildFirstStep();
    QWidget* buildSecondStep();
    void openTemplate();

    ImportWizardShape shape_;
    QBoxLayout* firstStep_ = nullptr;
    ImportRead read_;
    QString imported_;
};

}  // namespace stock
