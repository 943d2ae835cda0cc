/*
 * Runs a workbook import as a dialog of two stacked pages, with the same click handlers behind the
 * buttons and the keys. read_ carries the state between the steps: readChosenWorkbook() sets it,
 * btnImportClick() tests it, and importRead() hands it to the kind's importRows() and then clears
 * it. showPreview() opens the data module's shared dataset, to which the grid of step two is
 * bound. An exception from the kind's virtuals is caught and shown, and the step ends there.
 */
#include "ui/import_wizard.h"

#include "common/mapping_import.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/messages.h"
#include "ui/status_icons.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

QLabel* iconLabel(QStyle* style, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(style->standardIcon(icon).pixmap(16, 16));
    return l;
}

}  // namespace

// No virtual of the kind may be called from here or from the two build functions: the subclass
// part does not exist yet.
ImportWizard::ImportWizard(db::TF_DataModule& dm, common::RunState& state, ImportWizardShape shape, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), shape_(std::move(shape))
{
    // The argument was moved into shape_ above, so everything from here on reads the member.
    setObjectName(shape_.objectName);
    setWindowTitle(shape_.caption);
    steps = new QStackedWidget(this);
    steps->addWidget(buildFirstStep());
    steps->addWidget(buildSecondStep());
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->hide();
    auto* v = new QVBoxLayout(this);
    v->addWidget(steps);
    v->addWidget(progressBar);
    // Only plain keys are taken ahead of the focus; a combination such as Ctrl+P goes on to the
    // control that has it.
    if (shape_.keysOnEitherStep)
        new ui::KeyPreview(this, [this](QKeyEvent& e) { return e.modifiers() == Qt::NoModifier && stepKey(e.key()); });
    resize(900, 560);
    ui::applyFormFont(this, state_.formFontSize);
}

// The dataset belongs to the data module, not to the dialog, so it is closed by hand. The grid
// bound to it still exists at this point, as Qt deletes child widgets after this body.
ImportWizard::~ImportWizard()
{
    dm_.query(shape_.previewDataset).close();
}

QWidget* ImportWizard::buildFirstStep()
{
    auto* page = new QGroupBox(QStringLiteral("第一步：准备导入数据"), this);
    urlExcel = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), page);
    urlExcel->setObjectName(QStringLiteral("urlExcel"));
    connect(urlExcel, &QLabel::linkActivated, this, [this](const QString&) { openTemplate(); });
    btnOpen = ui::namedButton(page, "btnOpen", QStringLiteral("打开文件(F2)"));
    btnNext3 = ui::namedButton(page, "btnNext3", QStringLiteral("下一步(&N)"));
    // ReadAndImport picks its file on step two, so step one hides the open button and lets the
    // operator go on at once.
    const bool readOnImport = shape_.flow == ImportWizardShape::Flow::ReadAndImport;
    btnOpen->setVisible(!readOnImport);
    btnNext3->setEnabled(readOnImport);
    QPushButton* exit = ui::namedButton(page, "btnExit3", QStringLiteral("取消(Esc)"));
    connect(btnOpen, &QPushButton::clicked, this, &ImportWizard::btnOpenClick);
    connect(btnNext3, &QPushButton::clicked, this, &ImportWizard::btnNext3Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(shape_.templateLead, page));
    templateRow->addWidget(urlExcel);
    templateRow->addWidget(new QLabel(shape_.templateHint, page));
    templateRow->addStretch(1);
    auto* v = new QVBoxLayout(page);
    v->addLayout(templateRow);
    for (const QString& note : shape_.notes)
        v->addWidget(new QLabel(note, page));
    v->addStretch(1);
    v->addLayout(ui::dialogButtonRow({btnOpen, btnNext3, exit}));
    firstStep_ = v;
    return page;
}

// With two notes the layout holds five items (link row, two notes, stretch, buttons), so the row
// goes in at index 3, behind the notes. The next one finds six items and goes in at 4, which keeps
// rows in the order of the calls.
void ImportWizard::addFirstStepRow(QLayout* row)
{
    // Before the stretch and the buttons.
    firstStep_->insertLayout(firstStep_->count() - 2, row);
}

QWidget* ImportWizard::buildSecondStep()
{
    auto* page = new QGroupBox(shape_.secondTitle, this);
    QStyle* st = style();
    auto* legendRow = new QHBoxLayout;
    legendRow->addWidget(new QLabel(QStringLiteral("符号："), page));
    // These icons must stay the same as those given to StatusIcons::install() below, or the legend
    // explains the wrong signs.
    for (const auto& [icon, text] : {std::pair{QStyle::SP_DialogApplyButton, "表示数据正确"},
                                     std::pair{QStyle::SP_MessageBoxWarning, "表示数据存在问题，但可导入"},
                                     std::pair{QStyle::SP_DialogCancelButton, "表示不可导入"}}) {
        legendRow->addWidget(iconLabel(st, icon, page));
        legendRow->addWidget(new QLabel(QString::fromUtf8(text), page));
    }
    legendRow->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), page));
    legendRow->addStretch(1);

    auto* grid = new ui::DataGrid(page);
    grid->setObjectName(QStringLiteral("cxGrid4"));
    // Bound once, before any query has run; showPreview() later opens this same dataset.
    grid->setDataset(dm_.query(shape_.previewDataset), shape_.previewColumns);
    // The status of a checked row as the icon in front of it: "0" right, "1" doubtful, "2" refused.
    StatusIcons::install(*grid, 0, {{QStringLiteral("0"), QStyle::SP_DialogApplyButton},
                                    {QStringLiteral("1"), QStyle::SP_MessageBoxWarning}},
                         QStyle::SP_DialogCancelButton);
    grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    btnPrev4 = ui::namedButton(page, "btnPrev4", QStringLiteral("上一步(&P)"));
    btnImport = ui::namedButton(page, "btnImport", shape_.importCaption);
    QPushButton* exit = ui::namedButton(page, "btnExit4", QStringLiteral("取消(Esc)"));
    connect(btnPrev4, &QPushButton::clicked, this, &ImportWizard::btnPrev4Click);
    connect(btnImport, &QPushButton::clicked, this, &ImportWizard::btnImportClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* v = new QVBoxLayout(page);
    v->addLayout(legendRow);
    v->addWidget(grid, 1);
    v->addLayout(ui::dialogButtonRow({btnPrev4, btnImport, exit}));
    return page;
}

void ImportWizard::openTemplate()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(dm_.programFolder() + shape_.templateFile));
}

// The function holds a bare `this`, so it must not be kept beyond the dialog's life. It only ever
// shows the bar; readChosenWorkbook() and importRead() hide it on success and on failure.
std::function<void(int, int)> ImportWizard::progress()
{
    return [this](int done, int total) {
        // Qt shows a range of 0 to 0 as a busy bar, so a total of 0 becomes 1. With 50 done of 200
        // the bar stands at 25%.
        progressBar->setRange(0, std::max(total, 1));
        progressBar->setValue(done);
        progressBar->show();
        // Painted at once: the step holds the thread until it is done.
        progressBar->repaint();
    };
}

// Staged rows are cleared first, then the file is chosen and read. read_ is replaced only by a
// successful reading; after a cancel or an error it keeps the earlier one, unless the clearing
// already reset it.
bool ImportWizard::readChosenWorkbook()
{
    bool cleared = false;
    try {
        cleared = clearBeforeChoosing();
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    // The earlier reading is forgotten before the file dialog opens, since its staged rows are
    // gone even if the operator cancels. On step two the list is queried again so that it does not
    // go on showing them.
    if (cleared) {
        read_ = {};
        btnNext3->setEnabled(shape_.flow == ImportWizardShape::Flow::ReadAndImport);
        if (steps->currentIndex() == 1)
            showPreview();
    }
    const QString file = ui::openFileName(QStringLiteral("打开文件"), ui::dialogFilter(QString::fromUtf16(ui::kXlsxOrXlsFilter)),
                                          {}, this);
    if (file.isEmpty())
        return false;
    std::optional<ImportRead> read;
    try {
        read = readWorkbook(file);
    } catch (const std::exception& e) {
        progressBar->hide();
        ui::showError(e, this);
        return false;
    }
    progressBar->hide();
    if (!read) {
        ui::notice(QString::fromUtf16(common::kNotAWorkbook), this);
        return false;
    }
    read_ = *read;
    return true;
}

// previewQuery() stands inside the try as well, so an error in building the statement is shown
// like one in running it.
bool ImportWizard::showPreview()
{
    try {
        const auto [sql, params] = previewQuery();
        dm_.openQuery(dm_.query(shape_.previewDataset), sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    return true;
}

void ImportWizard::btnOpenClick()
{
    // F2 gets here through stepKey() even when the button is hidden, so the flow is tested again.
    if (shape_.flow != ImportWizardShape::Flow::ReadThenImport || !readChosenWorkbook())
        return;
    btnNext3->setEnabled(true);
    // A workbook read on step two replaces the rows listed there.
    if (steps->currentIndex() == 1)
        showPreview();
}

void ImportWizard::btnNext3Click()
{
    // The N key does not go through the button, so its disabled state has to be checked here.
    if (!btnNext3->isEnabled())
        return;
    // A failed query keeps the dialog on step one. ReadAndImport changes the page without a query,
    // since its workbook is read only by the import button.
    if (shape_.flow == ImportWizardShape::Flow::ReadThenImport && !showPreview())
        return;
    steps->setCurrentIndex(1);
}

void ImportWizard::btnPrev4Click()
{
    // Going back drops the reading: after a workbook of 120 rows the total is 0 again, and in
    // ReadThenImport the next button waits for a new workbook.
    read_ = {};
    btnNext3->setEnabled(shape_.flow == ImportWizardShape::Flow::ReadAndImport);
    steps->setCurrentIndex(0);
}

void ImportWizard::btnImportClick()
{
    // The list is refreshed between reading and importing, and a failure in either of the first
    // two steps keeps importRead() from running.
    if (shape_.flow == ImportWizardShape::Flow::ReadAndImport) {
        if (!readChosenWorkbook() || !showPreview())
            return;
    } else if (read_.total == 0) {
        ui::notice(QString::fromUtf16(common::kNothingToImport), this);
        return;
    }
    importRead();
}

void ImportWizard::importRead()
{
    QString summary;
    try {
        // Both values are assigned only once importRows() has returned; if it throws, imported_
        // keeps its former number and read_ stays for another try.
        std::tie(imported_, summary) = importRows(read_);
    } catch (const std::exception& e) {
        progressBar->hide();
        ui::showError(e, this);
        return;
    }
    progressBar->hide();
    ui::notice(summary, this);
    // Where the dialog stays open, a second F5 in ReadThenImport now finds a total of 0 and cannot
    // import the same reading twice.
    read_ = {};
    if (shape_.closeAfterImport)
        accept();
}

// A step key counts as used even where it does nothing, such as P on step one, so it travels no
// further. Esc is not among them and is left to QDialog, which rejects.
bool ImportWizard::stepKey(int key)
{
    const bool second = steps->currentIndex() == 1;
    const bool either = shape_.keysOnEitherStep;
    switch (key) {
    case Qt::Key_F5:
        if (second || either)
            btnImportClick();
        return true;
    case Qt::Key_F2:
        if (!second || either)
            btnOpenClick();
        return true;
    case Qt::Key_N:
        if (!second)
            btnNext3Click();
        return true;
    case Qt::Key_P:
        if (second)
            btnPrev4Click();
        return true;
    default:
        return false;
    }
}

void ImportWizard::keyPressEvent(QKeyEvent* event)
{
    if (!stepKey(event->key()))
        QDialog::keyPressEvent(event);
}

}  // namespace ui
