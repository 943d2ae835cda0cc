#pragma once
// The mapping wizard of the master-data imports over common::MappingImport: an optional
// instructions page ("准备开始"), an optional step of the kind's own (a subclass adds it with
// addFirstStep(): the product's class, the member's class and discount method), the column
// map of the workbook's first sheet and the staging list with its ticks, "全选" and "导入",
// after which every row shows its status and picture. The target (products, suppliers,
// customers, members) decides what is staged and imported and which tick boxes the pages
// carry; the shape says what the pages say. A kind is a shape, a target and, where it has a
// step of its own, a subclass: never a copy of the wizard.

#include "common/mapping_import.h"

#include <QDialog>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

struct MappingWizardShape {
    QString objectName;        // the dialog's class name, "TF_Spxxgl_Import"
    QString caption;           // its title, "导入商品信息"
    QString templateFile;      // the workbook the link "软件提供的Excel模板" opens, below the program folder
    QStringList instructions;  // the lines of the instructions page; none: the wizard has no such page
    QString hint;              // a line under every page; "" for none
    QString columnsTitle;      // the column page's title before a workbook is open
    QString stagingNote;       // a line of the staging page ("说明：不能导入重复的供货商名称"); "" for none
    QString stagingColumn;     // the caption of the staging list's text column ("商品名称")
    bool closeAfterImport = false;   // else the wizard stays with the statuses
};

class MappingImportWizard : public QDialog {
    Q_OBJECT
public:
    MappingImportWizard(db::TF_DataModule& dm, common::RunState& state, std::unique_ptr<common::ImportTarget> target,
                        MappingWizardShape shape, QWidget* parent = nullptr);
    ~MappingImportWizard() override;

    QStackedWidget* pages;
    QPushButton* btnStart = nullptr;   // "准备开始", with the instructions page
    QPushButton* btnNext2 = nullptr;   // "下一步" of the kind's own step
    QPushButton* btnOpen;              // "打开文件"
    QPushButton* btnNext3;             // "下一步" to the staging list
    QPushButton* btnImport;            // "导入"
    QCheckBox* chkAll;                 // "全选"
    QProgressBar* progressBar;
    QGroupBox* columnPage;             // its title counts the columns
    QGroupBox* stagingPage;            // its title counts the rows
    DataGrid* columnGrid;              // over Q_Importchk: the tick, the caption, the field
    DataGrid* stagingGrid;             // over Q_ImportData: the tick, the picture, the row, its status
    QLabel* urlExcel;

    // The tick box of a target's option by its key.
    QCheckBox* option(const QString& key) const;
    // Whether an import ran, so that the opener lists the rows again.
    bool imported() const { return imported_; }
    common::MappingImport& mapping() { return mapping_; }

    void btnStartClick();
    void btnNext2Click();
    void btnOpenClick();
    void btnNext3Click();
    void chkAllClick();
    void btnImportClick();
    // "上一步" of the page shown.
    void btnPrevClick();
    // A click on a cell of the column map or of the staging list: the tick column ticks and
    // unticks.
    void columnCellClicked(int row, int column);
    void stagingCellClicked(int row, int column);

protected:
    // The kind's own step between the instructions and the column map, with "上一步" (where
    // the instructions come before), "下一步" and "取消" under it. Called once, while the
    // subclass builds itself.
    void addFirstStep(const QString& title, QWidget* content);
    // Whether "下一步" of the kind's step may be pressed.
    void setFirstStepComplete(bool complete);
    // The kind's step is being shown: it sets itself up again.
    virtual void firstStepShown() {}
    // Its "下一步": false keeps the wizard on it.
    virtual bool leaveFirstStep() { return true; }

    common::ImportTarget& target() const { return *target_; }
    void keyPressEvent(QKeyEvent* event) override;

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    QWidget* buildInstructions();
    QWidget* buildColumns();
    QWidget* buildStaging();
    QWidget* withHint(QWidget* page);
    void addOptions(common::ImportOption::Page page, QVBoxLayout* layout);
    common::ImportOptions ticked() const;
    void showFirstPage();
    void showColumns();
    void reopen(const QString& dataset, const common::MappingImport::Query& query);
    void openTemplate();

    std::unique_ptr<common::ImportTarget> target_;
    MappingWizardShape shape_;
    common::MappingImport mapping_;
    QList<QCheckBox*> options_;
    QWidget* instructions_ = nullptr;
    QWidget* firstStep_ = nullptr;
    QWidget* columns_ = nullptr;
    QWidget* staging_ = nullptr;
    QPushButton* btnPrev3_ = nullptr;
    bool imported_ = false;
};

}  // namespace ui
