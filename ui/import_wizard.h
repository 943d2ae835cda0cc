#pragma once
// The workbook imports of fixed templates in two steps, for every subsystem: a workbook's
// rows are read by position and checked onto the operator's scratch rows, shown each with its
// status icon ("0" right, "1" doubtful, "2" refused) and note, and imported where they may
// go. What is read, shown and imported is the kind's own (three virtuals below); the steps,
// buttons and keys are these.
//
// A kind is a subclass that fills an ImportWizardShape and overrides readWorkbook(),
// previewQuery() and importRows(); a row of its own on step one (a warehouse, a price column)
// goes in with addFirstStepRow(). The shape's flow says when the workbook is read:
//  - ReadThenImport: "打开文件(F2)" on step one reads and checks; "下一步(&N)", enabled once a
//    workbook was read, shows the checked rows; "导入(F5)" imports them ("模板中没有数据，不能
//    进行导入操作！" when the workbook had no row) and the closing notice ends the dialog.
//  - ReadAndImport: step one only explains, "下一步(&N)" is enabled from the start; the import
//    button of step two ("打开并导入(F5)") asks for the workbook, reads and checks it, shows
//    the checked rows and imports them at once. A cancelled file dialog does nothing.
// Keys: F2 opens (ReadThenImport), N next and Esc close on step one; F5 imports and P back on
// step two; with keysOnEitherStep the dialog sees every key before the control with the focus,
// and F2 and F5 act on either step. An error of the kind's steps is shown and leaves the
// dialog where it was. Long steps show their progress in the bar below the steps.

#include "common/documents/document_rules.h"
#include "ui/dataset_model.h"

#include <QDialog>
#include <functional>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QBoxLayout;

namespace ui {

// The link to the workbook the program ships for an import, in this wizard and the mapping one.
inline constexpr char16_t kTemplateLink[] = u"<a href=\"template\">软件提供的Excel模板</a>";

struct ImportWizardShape {
    enum class Flow { ReadThenImport, ReadAndImport };

    QString objectName;           // the dialog's class name, "TF_Kcpd_Import"
    QString caption;              // its title, "盘点数据导入"
    QString templateFile;         // the workbook the link opens, below the program folder
    QString templateLead = QStringLiteral("1、请使用");   // what stands before the link
    QString templateHint;         // what follows the link on the first line of step one
    QStringList notes;            // the further lines of step one
    QString secondTitle;          // the title of step two, "选择要导入的 数据"
    QString previewDataset;       // the shared dataset step two lists the rows in, "Q_JhImport"
    QList<GridColumn> previewColumns;   // the first holds the status, shown as its icon
    Flow flow = Flow::ReadThenImport;
    QString importCaption = QStringLiteral("导入(F5)");
    bool closeAfterImport = true;  // else the dialog stays on step two with the results
    bool keysOnEitherStep = false;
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
    QPushButton* btnOpen;    // "打开文件(F2)"; hidden when step two opens the workbook
    QPushButton* btnNext3;   // "下一步(&N)"
    QPushButton* btnPrev4;   // "上一步(&P)"
    QPushButton* btnImport;  // the shape's import caption
    QStackedWidget* steps;
    QProgressBar* progressBar;   // shown while a step reports its progress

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
    // Imports the rows that may go; the number they went under ("" where none is) and the
    // closing notice.
    virtual std::pair<QString, QString> importRows(const ImportRead& read) = 0;
    // Run before the file dialog of a reading opens: empties what the last reading staged and
    // answers true, which forgets that reading (also when the dialog is then cancelled); false
    // (the default) leaves it.
    virtual bool clearBeforeChoosing() { return false; }
    // What readWorkbook() and importRows() report their progress to.
    std::function<void(int done, int total)> progress();
    // A row of the kind's own in step one, after its notes.
    void addFirstStepRow(QLayout* row);
    void keyPressEvent(QKeyEvent* event) override;
    // The keys of the steps; true when the key was one.
    bool stepKey(int key);

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    QWidget* buildFirstStep();
    QWidget* buildSecondStep();
    void openTemplate();
    // Reads the chosen workbook; false when nothing was read (cancelled, none, an error shown).
    bool readChosenWorkbook();
    bool showPreview();
    void importRead();

    ImportWizardShape shape_;
    QBoxLayout* firstStep_ = nullptr;
    ImportRead read_;
    QString imported_;
};

}  // namespace ui
