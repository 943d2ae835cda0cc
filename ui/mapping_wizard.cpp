/*
 * Walks the user through importing a workbook: the pages sit in one stacked widget, and
 * common::MappingImport does the work behind them. The column map, the target's fields and the
 * staging rows are datasets of the data module. A tick or a chosen field is written through
 * mapping_ and the dataset is then requeried, so the grids show what was stored. Opening a
 * workbook loads the column map and enables btnNext3, whose click stages the rows;
 * btnImportClick() then runs the import. The pages are built in the constructor, and a subclass
 * may afterwards put a step of its own before the column map.
 */
#include "ui/mapping_wizard.h"
#include "ui/import_wizard.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/messages.h"
#include "ui/status_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

namespace {

// Q_Import holds the target's fields for the drop-down list, Q_Importchk the column map and
// Q_ImportData the staging rows. The grids and handlers find the datasets by these names, so a
// renamed dataset must be renamed here too.
constexpr char16_t kQ_Import[] = u"Q_Import";
constexpr char16_t kQ_Importchk[] = u"Q_Importchk";
constexpr char16_t kQ_ImportData[] = u"Q_ImportData";

// The columns of the two grids; the first of each is the tick.
enum ColumnMapColumn { MapTick, MapCaption, MapField };
// The values are grid column numbers and must follow the order of the columns given to
// setDataset() in buildStaging(): RowStatus is 3 because id_status is the fourth. The column map's
// enum is tied to buildColumns() in the same way.
enum StagingColumn { RowTick, RowPicture, RowText, RowStatus };

// The field cell of the column map: a list of the target's fields, on a ticked column only.
// The choice goes through the import's logic, not through the grid's dataset.
class FieldDelegate : public QStyledItemDelegate {
public:
    // Both datasets are kept by reference and read afresh for each editor, so they must outlive
    // the delegate.
    FieldDelegate(db::Dataset& map, db::Dataset& fields, std::function<void(int row, const QString& field)> choose,
                  QObject* parent)
        : QStyledItemDelegate(parent), map_(map), fields_(fields), choose_(std::move(choose))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Without an editor the view opens nothing, so an unticked column cannot be given a field.
        if (!map_.value(index.row(), map_.fieldIndex(u"i_sele")).toBool())
            return nullptr;
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("fieldList"));
        // The blank first entry carries an empty id; choosing it hands an empty field to choose_,
        // and it is also what setEditorData() falls back to.
        combo->addItem(QString(), QString());
        for (int r = 0; r < fields_.recordCount(); ++r)
            combo->addItem(fields_.text(r, fields_.fieldIndex(u"i_fieldname")),
                           fields_.text(r, fields_.fieldIndex(u"i_fieldid")));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // findData() gives -1 when the stored field is blank or no longer listed, and max() turns
        // that into 0, the blank entry.
        combo->setCurrentIndex(std::max(0, combo->findData(map_.text(index.row(), map_.fieldIndex(u"i_fieldid")))));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The model argument is ignored: the id behind the chosen caption goes to choose_, which
        // stores it and has the map read again.
        choose_(index.row(), static_cast<QComboBox*>(editor)->currentData().toString());
    }

private:
    db::Dataset& map_;
    db::Dataset& fields_;
    std::function<void(int, const QString&)> choose_;
};

// The import's logic addresses rows by their id, while the grids know just the position; this
// turns one into the other. The row must exist, so the click handlers check its range first.
qint64 idOf(db::Dataset& ds, int row)
{
    return ds.value(row, ds.fieldIndex(u"id")).toInteger();
}

}  // namespace

// mapping_ refers to *target_, so target_ must stay declared before it in the class. The order in
// the body matters as well: buildColumns() looks at instructions_ to decide on its back button,
// and showFirstPage() needs the widgets of the column page.
MappingImportWizard::MappingImportWizard(db::TF_DataModule& dm, common::RunState& state,
                                         std::unique_ptr<common::ImportTarget> target, MappingWizardShape shape,
                                         QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      target_(std::move(target)),
      shape_(std::move(shape)),
      mapping_(dm, state.curOperatorName, *target_)
{
    setObjectName(shape_.objectName);
    setWindowTitle(shape_.caption);
    pages = new QStackedWidget(this);
    if (!shape_.instructions.isEmpty()) {
        instructions_ = withHint(buildInstructions());
        pages->addWidget(instructions_);
    }
    columns_ = withHint(buildColumns());
    staging_ = withHint(buildStaging());
    pages->addWidget(columns_);
    pages->addWidget(staging_);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pages);
    resize(820, 580);
    applyFormFont(this, state_.formFontSize);
    showFirstPage();
}

// The datasets belong to the data module and outlive the wizard, so they are closed here;
// otherwise they would stay open with this import's rows.
MappingImportWizard::~MappingImportWizard()
{
    for (const char16_t* name : {kQ_Import, kQ_Importchk, kQ_ImportData})
        dm_.query(name).close();
}

// With a hint the page is wrapped in a box and the box is returned. The stack therefore holds
// columns_ and staging_, which may differ from columnPage and stagingPage: switch and compare
// pages with the former, set titles on the latter.
QWidget* MappingImportWizard::withHint(QWidget* page)
{
    if (shape_.hint.isEmpty())
        return page;
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(page, 1);
    auto* hint = new QLabel(shape_.hint, box);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    v->addWidget(hint);
    return box;
}

QWidget* MappingImportWizard::buildInstructions()
{
    auto* page = new QGroupBox(QStringLiteral("导入说明"), this);
    auto* v = new QVBoxLayout(page);
    for (const QString& line : shape_.instructions) {
        auto* l = new QLabel(line, page);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    v->addStretch(1);
    btnStart = namedButton(page, "btnStart", QStringLiteral("准备开始"));
    QPushButton* exit = namedButton(page, "btnExit", QStringLiteral("取消"));
    connect(btnStart, &QPushButton::clicked, this, &MappingImportWizard::btnStartClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    v->addLayout(dialogButtonRow({btnStart, exit}));
    return page;
}

// Meant for the subclass's constructor, after the base has already shown a page; the closing
// showFirstPage() starts the wizard again with the new step in place. A virtual call made then
// reaches the subclass's own firstStepShown(), so whatever that uses must be set up before this
// call.
void MappingImportWizard::addFirstStep(const QString& title, QWidget* content)
{
    auto* page = new QGroupBox(title, this);
    auto* v = new QVBoxLayout(page);
    v->addWidget(content, 1);
    QPushButton* prev = nullptr;
    if (instructions_) {
        prev = namedButton(page, "btnPriv2", QStringLiteral("上一步"));
        connect(prev, &QPushButton::clicked, this, &MappingImportWizard::btnPrevClick);
    }
    btnNext2 = namedButton(page, "btnNext2", QStringLiteral("下一步"));
    QPushButton* exit = namedButton(page, "btnExit2", QStringLiteral("取消"));
    connect(btnNext2, &QPushButton::clicked, this, &MappingImportWizard::btnNext2Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = prev ? dialogButtonRow({prev, btnNext2, exit}) : dialogButtonRow({btnNext2, exit});
    v->addLayout(row);
    firstStep_ = withHint(page);
    // Inserted at the column map's index, which moves that page back by one: with instructions at
    // 0 and the columns at 1, the step becomes 1 and the columns 2.
    pages->insertWidget(pages->indexOf(columns_), firstStep_);
    // Without instructions buildColumns() left this button hidden, as there was no page to go back
    // to; now there is one.
    btnPrev3_->show();
    showFirstPage();
}

void MappingImportWizard::setFirstStepComplete(bool complete)
{
    // The button does not exist until addFirstStep() has run, so an earlier call has no effect. A
    // step that starts incomplete must say so after adding itself.
    if (btnNext2)
        btnNext2->setEnabled(complete);
}

QWidget* MappingImportWizard::buildColumns()
{
    columnPage = new QGroupBox(shape_.columnsTitle, this);
    auto* v = new QVBoxLayout(columnPage);
    urlExcel = new QLabel(QString::fromUtf16(kTemplateLink), columnPage);
    urlExcel->setObjectName(QStringLiteral("urlExcel"));
    connect(urlExcel, &QLabel::linkActivated, this, [this](const QString&) { openTemplate(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), columnPage));
    top->addStretch(1);
    top->addWidget(urlExcel);
    v->addLayout(top);

    columnGrid = new DataGrid(columnPage);
    columnGrid->setObjectName(QStringLiteral("cxGrid"));
    GridColumn tick{QStringLiteral("i_sele"), QStringLiteral("导入")};
    tick.check = true;
    GridColumn field{QStringLiteral("i_fieldname"), QStringLiteral("对应的数据库字段")};
    field.editable = true;
    // The order of the columns here is the order of ColumnMapColumn; the delegate, the widths and
    // the click handler rely on it.
    columnGrid->setDataset(dm_.query(kQ_Importchk),
                           {tick, {QStringLiteral("i_excelfield"), QStringLiteral("Excel表格中的字段")}, field});
    QTableView* view = columnGrid->view();
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed);
    // The view does not take ownership of a delegate, so the view is passed as its parent to have
    // it deleted. The chosen field is stored at once, but the requery is queued, and it is dropped
    // if the wizard is gone by then.
    view->setItemDelegateForColumn(MapField, new FieldDelegate(dm_.query(kQ_Importchk), dm_.query(kQ_Import),
                                                               [this](int row, const QString& chosen) {
                                                                   db::Dataset& map = dm_.query(kQ_Importchk);
                                                                   mapping_.setColumnField(idOf(map, row), chosen);
                                                                   // After the view has closed its editor.
                                                                   QMetaObject::invokeMethod(
                                                                       this, [&map] { map.requery(); },
                                                                       Qt::QueuedConnection);
                                                               },
                                                               view));
    view->setColumnWidth(MapTick, 50);
    view->setColumnWidth(MapCaption, 260);
    view->setColumnWidth(MapField, 260);
    // Each cell click is passed on; columnCellClicked() picks out those on the tick column.
    connect(view, &QTableView::clicked, this,
            [this](const QModelIndex& index) { columnCellClicked(index.row(), index.column()); });
    v->addWidget(columnGrid, 1);
    addOptions(common::ImportOption::Page::Columns, v);

    btnPrev3_ = namedButton(columnPage, "btnPrev3", QStringLiteral("上一步"));
    // This works because the constructor builds the instructions page before this one.
    btnPrev3_->setVisible(instructions_ != nullptr);
    btnOpen = namedButton(columnPage, "btnOpen", QStringLiteral("打开文件"));
    btnNext3 = namedButton(columnPage, "btnNext3", QStringLiteral("下一步"));
    QPushButton* exit = namedButton(columnPage, "btnExit3", QStringLiteral("取消"));
    connect(btnPrev3_, &QPushButton::clicked, this, &MappingImportWizard::btnPrevClick);
    connect(btnOpen, &QPushButton::clicked, this, &MappingImportWizard::btnOpenClick);
    connect(btnNext3, &QPushButton::clicked, this, &MappingImportWizard::btnNext3Click);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    v->addLayout(dialogButtonRow({btnPrev3_, btnOpen, btnNext3, exit}));
    return columnPage;
}

QWidget* MappingImportWizard::buildStaging()
{
    stagingPage = new QGroupBox(this);
    auto* v = new QVBoxLayout(stagingPage);
    if (!shape_.stagingNote.isEmpty())
        v->addWidget(new QLabel(shape_.stagingNote, stagingPage));
    stagingGrid = new DataGrid(stagingPage);
    stagingGrid->setObjectName(QStringLiteral("cxGrid4"));
    GridColumn tick{QStringLiteral("id_sele"), QStringLiteral("导入")};
    tick.check = true;
    // The order must match StagingColumn, since the icons, the widths and the click handler
    // address the columns by number.
    stagingGrid->setDataset(dm_.query(kQ_ImportData),
                            {tick,
                             {QStringLiteral("id_image"), QString()},
                             {QStringLiteral("id_exceldata"), shape_.stagingColumn},
                             {QStringLiteral("id_status"), QStringLiteral("导入状态")}});
    // 1 waiting, 2 imported, 3 failed.
    StatusIcons::install(*stagingGrid, RowPicture,
                         {{QStringLiteral("1"), QStyle::SP_MessageBoxInformation},
                          {QStringLiteral("2"), QStyle::SP_DialogApplyButton}},
                         QStyle::SP_DialogCancelButton);
    QTableView* view = stagingGrid->view();
    // Nothing is edited in place here: a tick changes through stagingCellClicked(), which stores
    // it and reads the rows again.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setColumnWidth(RowTick, 50);
    view->setColumnWidth(RowPicture, 30);
    view->setColumnWidth(RowText, 360);
    view->setColumnWidth(RowStatus, 260);
    connect(view, &QTableView::clicked, this,
            [this](const QModelIndex& index) { stagingCellClicked(index.row(), index.column()); });
    v->addWidget(stagingGrid, 1);

    auto* ticks = new QHBoxLayout;
    chkAll = new QCheckBox(QStringLiteral("全选"), stagingPage);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setChecked(true);
    // clicked() is emitted for a user's click but not for setChecked(), so setting the box from
    // code does not rewrite the ticks of the staged rows.
    connect(chkAll, &QCheckBox::clicked, this, &MappingImportWizard::chkAllClick);
    ticks->addWidget(chkAll);
    ticks->addStretch(1);
    v->addLayout(ticks);
    addOptions(common::ImportOption::Page::Staging, v);
    progressBar = new QProgressBar(stagingPage);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->hide();
    v->addWidget(progressBar);

    QPushButton* prev = namedButton(stagingPage, "btnPrev4", QStringLiteral("上一步"));
    btnImport = namedButton(stagingPage, "btnImport", QStringLiteral("导入"));
    QPushButton* exit = namedButton(stagingPage, "btnExit4", QStringLiteral("取消"));
    connect(prev, &QPushButton::clicked, this, &MappingImportWizard::btnPrevClick);
    connect(btnImport, &QPushButton::clicked, this, &MappingImportWizard::btnImportClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    v->addLayout(dialogButtonRow({prev, btnImport, exit}));
    return stagingPage;
}

// Adds a box for each of the target's options that belongs to this page. The option's key becomes
// the object name, which option() and ticked() later read back, so renaming a box breaks its
// option. The layout must already be set on its page, because the boxes take their parent from it.
void MappingImportWizard::addOptions(common::ImportOption::Page page, QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    for (const common::ImportOption& o : target_->options()) {
        if (o.page != page)
            continue;
        auto* box = new QCheckBox(o.caption, layout->parentWidget());
        box->setObjectName(o.key);
        box->setChecked(o.initially);
        row->addWidget(box);
        options_ << box;
    }
    row->addStretch(1);
    layout->addLayout(row);
}

QCheckBox* MappingImportWizard::option(const QString& key) const
{
    for (QCheckBox* box : options_)
        if (box->objectName() == key)
            return box;
    // An unknown key gives null, so a caller must check the result unless it knows that the target
    // has the option.
    return nullptr;
}

// Gathers the boxes of both pages. stage() therefore also receives the staging page's options as
// they stand before that page is shown, and run() receives them as they stand when the import
// starts.
common::ImportOptions MappingImportWizard::ticked() const
{
    common::ImportOptions o;
    for (const QCheckBox* box : options_)
        if (box->isChecked())
            o.ticked.insert(box->objectName());
    return o;
}

// The query is a pair of the statement and its values. Nothing is caught here: the callers run it
// inside their own try and show the error.
void MappingImportWizard::reopen(const QString& dataset, const common::MappingImport::Query& query)
{
    dm_.openQuery(dm_.query(dataset), query.first, query.second);
}

// Goes to the earliest page there is: the instructions, else the subclass's step, else the column
// map. The map and the staging rows are closed first, so nothing of an earlier import is left in
// the grids.
void MappingImportWizard::showFirstPage()
{
    dm_.query(kQ_Importchk).close();
    dm_.query(kQ_ImportData).close();
    if (instructions_) {
        pages->setCurrentWidget(instructions_);
    } else if (firstStep_) {
        pages->setCurrentWidget(firstStep_);
        firstStepShown();
    } else {
        showColumns();
    }
}

void MappingImportWizard::showColumns()
{
    try {
        // The columns are cleared before the map is opened, so the query reads the cleared state.
        // If either fails, the wizard stays on the page it was on.
        mapping_.clearColumns();
        reopen(QString::fromUtf16(kQ_Importchk), mapping_.columnMapQuery());
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    columnPage->setTitle(shape_.columnsTitle);
    // The map has just been cleared, so going on has to wait until btnOpenClick() has read a
    // workbook.
    btnNext3->setEnabled(false);
    pages->setCurrentWidget(columns_);
}

void MappingImportWizard::btnStartClick()
{
    if (firstStep_) {
        pages->setCurrentWidget(firstStep_);
        firstStepShown();
    } else {
        showColumns();
    }
}

void MappingImportWizard::btnNext2Click()
{
    // The handler is public and can be called without a click, so the button's state is checked
    // again. leaveFirstStep() is asked last and is not called while the step is incomplete.
    if (btnNext2 && btnNext2->isEnabled() && leaveFirstStep())
        showColumns();
}

void MappingImportWizard::openTemplate()
{
    // The two parts are joined as they are, with no separator added between them, so one of them
    // has to bring it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(dm_.programFolder() + shape_.templateFile));
}

void MappingImportWizard::btnOpenClick()
{
    const QString file =
        openFileName(QStringLiteral("打开文件"), dialogFilter(QString::fromUtf16(kXlsxOrXlsFilter)), {}, this);
    // An empty name means the file dialog was cancelled; the map and the buttons stay as they
    // were.
    if (file.isEmpty())
        return;
    try {
        if (!mapping_.openWorkbook(file)) {
            notice(QString::fromUtf16(common::kNotAWorkbook), this);
            return;
        }
        // The queries follow openWorkbook(), so they read the state it left. The field list is
        // opened as well because the delegate fills its drop-down from it.
        reopen(QString::fromUtf16(kQ_Import), mapping_.fieldListQuery());
        reopen(QString::fromUtf16(kQ_Importchk), mapping_.columnMapQuery());
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    columnPage->setTitle(QString::fromUtf16(common::kImportColumnsTitle).arg(mapping_.columnCount()));
    btnNext3->setEnabled(true);
}

void MappingImportWizard::columnCellClicked(int row, int column)
{
    db::Dataset& map = dm_.query(kQ_Importchk);
    if (column != MapTick || row < 0 || row >= map.recordCount())
        return;
    // The new tick is the opposite of the stored one, not of what the grid paints.
    const bool ticked = !map.value(row, map.fieldIndex(u"i_sele")).toBool();
    try {
        mapping_.setColumnTicked(idOf(map, row), ticked);
        map.requery();
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    if (ticked) {
        // A newly ticked column still needs its field, so the current cell moves there: after
        // ticking row 4 it is row 4, column 2, where the edit key opens the list. The index is
        // made after the requery so that it belongs to the rows now shown.
        const QModelIndex field = columnGrid->view()->model()->index(row, MapField);
        columnGrid->view()->setCurrentIndex(field);
        columnGrid->view()->setFocus();
    }
}

void MappingImportWizard::btnNext3Click()
{
    if (!btnNext3->isEnabled())
        return;
    int count = 0;
    try {
        // The state of chkAll goes along as the starting tick of the staged rows, so the box and
        // the list agree when the page appears.
        count = mapping_.stage(ticked(), chkAll->isChecked());
        reopen(QString::fromUtf16(kQ_ImportData), mapping_.stagingQuery());
    } catch (const std::exception& e) {
        showError(e, this);
        return;
    }
    stagingPage->setTitle(QString::fromUtf16(common::kStagingTitle).arg(target_->stagingNoun()).arg(count));
    btnImport->setEnabled(chkAll->isChecked());
    // The bar may still be visible from an import run before the user went back.
    progressBar->hide();
    pages->setCurrentWidget(staging_);
}

void MappingImportWizard::chkAllClick()
{
    try {
        mapping_.tickAll(chkAll->isChecked());
        dm_.query(kQ_ImportData).requery();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    btnImport->setEnabled(chkAll->isChecked());
}

void MappingImportWizard::stagingCellClicked(int row, int column)
{
    db::Dataset& rows = dm_.query(kQ_ImportData);
    // A click elsewhere in the row changes nothing, and a position outside the rows is refused
    // before idOf() reads it.
    if (column != RowTick || row < 0 || row >= rows.recordCount())
        return;
    try {
        mapping_.setRowTicked(idOf(rows, row), !rows.value(row, rows.fieldIndex(u"id_sele")).toBool());
        rows.requery();
    } catch (const std::exception& e) {
        showError(e, this);
    }
}

void MappingImportWizard::btnImportClick()
{
    if (!btnImport->isEnabled())
        return;
    btnImport->setEnabled(false);
    progressBar->setValue(0);
    progressBar->show();
    // Three endings are told apart: an exception is an error, an empty optional means there was
    // nothing to import, and a value is a finished run with its summary.
    std::optional<common::MappingImport::Outcome> outcome;
    try {
        // Painted at once: the import holds the thread until it is done.
        outcome = mapping_.run(ticked(), [this](int done, int total) {
            // A range of 0 to 0 would turn the bar into a busy indicator, so a total of 0 is shown
            // as the range 0 to 1.
            progressBar->setRange(0, std::max(total, 1));
            progressBar->setValue(done);
            progressBar->repaint();
        });
    } catch (const std::exception& e) {
        // The page is put back as it was before the click, so the user can try again.
        btnImport->setEnabled(true);
        progressBar->hide();
        showError(e, this);
        return;
    }
    btnImport->setEnabled(true);
    if (!outcome) {
        progressBar->hide();
        notice(QString::fromUtf16(common::kNothingToImport), this);
        return;
    }
    // Set before the rows are read again: should that fail, the opener still learns that an import
    // ran.
    imported_ = true;
    try {
        dm_.query(kQ_ImportData).requery();
    } catch (const std::exception& e) {
        showError(e, this);
    }
    // The summary is shown before accept(), while the wizard is still open behind it.
    notice(outcome->summary(), this);
    if (shape_.closeAfterImport)
        accept();
}

// Steps back without clearing anything. From the staging list the column map returns with its
// ticks and fields, and btnNext3 keeps its state, so the rows can be staged again without opening
// the workbook anew.
void MappingImportWizard::btnPrevClick()
{
    QWidget* shown = pages->currentWidget();
    if (shown == staging_) {
        pages->setCurrentWidget(columns_);
    } else if (shown == columns_ && firstStep_) {
        // Back one page: the first step shows what was chosen there, not its opening choice.
        pages->setCurrentWidget(firstStep_);
    } else if ((shown == columns_ || shown == firstStep_) && instructions_) {
        pages->setCurrentWidget(instructions_);
    }
}

void MappingImportWizard::keyPressEvent(QKeyEvent* event)
{
    // Enter in a grid or a list does not close the wizard.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys keep the dialog's own handling, so Esc still rejects the wizard.
    QDialog::keyPressEvent(event);
}

}  // namespace ui
