/*
 * Two dialogs that start a correction of cost prices from a chosen date, built on one base. The
 * base lays out the common controls and, in confirmAndRun, asks the question, runs the work under
 * a wait cursor, reports the outcome and closes after a finished run. Each dialog supplies its
 * question and a function that calls the actual check with request() and the backup callback. The
 * work runs on the window's own thread, so the progress bar has to be painted by hand.
 */
#include "statistics/windows/cost_resync_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "shell/backup.h"
#include "shell/texts.h"
#include "statistics/stock_flow.h"
#include "statistics/texts.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"
#include "ui/statistics/statistics_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Going to the first of the month before stepping back avoids any clamping of the day and crosses
// the year correctly: 31 March gives 1 March and then 1 February, and 10 January gives 1 December
// of the year before.
QDate firstOfPreviousMonth(const QDate& today)
{
    return QDate(today.year(), today.month(), 1).addMonths(-1);
}

}  // namespace

// fields_ starts as an empty layout without a parent and is placed between the form and the notes.
// The derived constructors run afterwards and can still fill it, and their rows appear in that
// place.
CostCheckDialog::CostCheckDialog(db::TF_DataModule& dm, common::RunState& state, const QString& caption,
                                 const QString& dateCaption, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), fields_(new QVBoxLayout)
{
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    dateStart = new QDateEdit(this);
    dateStart->setObjectName(QStringLiteral("dateStart"));
    dateStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateStart->setCalendarPopup(true);
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    form->addRow(dateCaption, dateStart);
    form->addRow(t(u"当前仓库："), comCk);
    notes = new QGroupBox(t(u"出库成本价同步说明"), this);
    // addNotes adds its labels through notes->layout(), so the group box needs a layout before a
    // derived constructor calls it.
    notes->setLayout(new QVBoxLayout);
    chkModify = new QCheckBox(t(u"修改原始单据的价格（销售单修改成本价）"), this);
    chkModify->setObjectName(QStringLiteral("chkModify"));
    btnOK = ui::namedButton(this, "btnOK", t(u"确定(F5)"));
    btnExit = ui::namedButton(this, "btnExit", t(u"退出(Esc)"));
    // btnOKClick is pure virtual here. Calling it from a lambda is fine because the click comes
    // after the derived dialog has been constructed; a direct call in this constructor would not
    // be.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(fields_);
    layout->addWidget(notes);
    layout->addWidget(chkModify);
    layout->addWidget(progressBar);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); }); });
    ui::applyFormFont(this, state.formFontSize);
    fillStatWarehouseCombo(comCk, dm, state);
    chkModify->setChecked(false);
}

// Each line becomes a label of its own with word wrap, so long notes do not force the dialog wide.
void CostCheckDialog::addNotes(std::initializer_list<const char16_t*> lines)
{
    for (const char16_t* line : lines) {
        auto* label = new QLabel(t(line), notes);
        label->setWordWrap(true);
        notes->layout()->addWidget(label);
    }
}

ResyncRequest CostCheckDialog::request() const
{
    ResyncRequest r;
    r.from = dateStart->date();
    // With nothing selected the index is -1 and the code stays empty instead of being looked up.
    r.warehouseCode = comCk->currentIndex() >= 0 ? ui::getComboCode(comCk, comCk->currentIndex()) : QString();
    r.rewriteLines = chkModify->isChecked();
    return r;
}

// An empty result means success; otherwise it is the text to show, with the error appended. The
// function is handed to the run as a callback, so the run decides when to take the backup.
QString CostCheckDialog::backup()
{
    const shell::BackupRun run = shell::backupToFolder(dm_, dm_.programFolder(), state_.curAccountSetName, false);
    return run.outcome == shell::BackupOutcome::Done ? QString() : t(shell::kBackupFailed) + run.error;
}

// Answering no closes the whole dialog. A run that throws, or that returns without done, leaves
// the dialog open with its settings so the user can try again.
void CostCheckDialog::confirmAndRun(const char16_t* question, const std::function<ResyncResult()>& run)
{
    if (!ui::confirm(t(question), this)) {
        reject();
        return;
    }
    ResyncResult result;
    // A range of 0 to 0 makes Qt show a busy bar without a percentage. It stays that way until a
    // progress call sets a real total.
    progressBar->setRange(0, 0);
    progressBar->show();
    // The bar has just become visible and the event loop does not turn during the run, so the
    // layout is applied now to give the bar its place.
    layout()->activate();
    try {
        // Override cursors are stacked, so this one has to be restored exactly once on either
        // path, after the run or in the handler.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = run();
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        progressBar->hide();
        ui::notice(QString::fromUtf8(e.what()), this);
        return;
    }
    progressBar->hide();
    // The refresh comes before the notice, so the window behind already shows the new figures
    // while the message is open.
    if (result.done && refresh)
        refresh();
    ui::notice(result.message, this);
    if (result.done)
        accept();
}

// The returned function holds this dialog's pointer and must not be called after the dialog is
// gone. A call with done 30 and total 120 shows a quarter of the bar.
ResyncProgress CostCheckDialog::progress()
{
    return [this](int done, int total) {
        progressBar->setRange(0, total);
        progressBar->setValue(done);
        // Painted at once: the run holds the thread until it is done.
        progressBar->repaint();
    };
}

TF_Jxctj_Tb::TF_Jxctj_Tb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : CostCheckDialog(dm, state, t(u"出库成本价同步"), t(u"开始同步日期："), parent)
{
    setObjectName(QStringLiteral("TF_Jxctj_Tb"));
    addNotes({u"1、只有先录入了销售单据，后补录之前日期的采购进货单时，才需要进行出库成本价同步。",
              u"2、先做入库单据、后做出库单据，出库成本价就是正确的，不需要同步。",
              u"3、出库成本价与库存单价不一致时，可以用本功能同步。",
              u"4、同步会修改数据并且不可恢复，请在同步之前做好数据备份。"});
    dateStart->setDate(firstOfPreviousMonth(dm.clock().today()));
}

// request() is evaluated inside the function, after the user has confirmed, so it takes the
// settings as they stand at that moment.
void TF_Jxctj_Tb::btnOKClick()
{
    confirmAndRun(texts::kPriceSyncQuestion,
                  [this] { return resyncIssueCosts(dm_, state_, request(), [this] { return backup(); }, progress()); });
}

TF_Jxctj_Cehd::TF_Jxctj_Cehd(db::TF_DataModule& dm, common::RunState& state, const QDate& from, QWidget* parent)
    : CostCheckDialog(dm, state, t(u"进销存差额核对"), t(u"开始核对日期："), parent)
{
    setObjectName(QStringLiteral("TF_Jxctj_Cehd"));
    comRange = new QComboBox(this);
    comRange->setObjectName(QStringLiteral("comRange"));
    // The order matters: btnOKClick takes index 0 to mean the selected goods only.
    comRange->addItems({t(u"当前选中的商品"), t(u"所有商品")});
    comRange->setCurrentIndex(0);
    tCurrent = new QLineEdit(this);
    tCurrent->setObjectName(QStringLiteral("tCurrent"));
    tCurrent->setReadOnly(true);
    auto* range = new QFormLayout;
    range->addRow(t(u"核对范围："), comRange);
    fields()->addLayout(range);
    fields()->addWidget(tCurrent);
    addNotes({u"说明：", u"1、只核对差额金额大于 1 或者小于 -1 的商品。",
              u"2、如果核对之后仍然出现差额金额大于 1 或者小于 -1 的商品，请检查 系统参数中",
              u"金额小数位数。增加金额小数位数，可以减少差额金额。",
              u"3、修改金额小数位数后新的入库单据会按照新的小数位数计算，历史信息不会改变。",
              u"4、差额核对会改变进销存的数据，请在核对之前做好数据备份。"});
    dateStart->setDate(from);
    // The summary is read as it stands and is not opened here. If it is closed or has no rows, the
    // line for the current goods stays blank.
    db::Dataset& summary = dm.query(stockFlowSummary().dataset);
    if (summary.active() && !summary.isEmpty())
        tCurrent->setText(t(u"当前商品：") + summary.fieldByName(u"g_sn").asString() + QStringLiteral("  ") +
                          summary.fieldByName(u"g_name").asString() + t(u"，差额：") +
                          summary.fieldByName(u"ceje").asString());
}

// The goods are picked from the summary inside the run, so an error there is also caught and shown
// by confirmAndRun. No progress function is passed, so the bar stays in its busy state for the
// whole run.
void TF_Jxctj_Cehd::btnOKClick()
{
    confirmAndRun(texts::kDifferenceCheckQuestion, [this] {
        const QStringList goods =
            goodsWithDifference(dm_.query(stockFlowSummary().dataset), comRange->currentIndex() == 0);
        return checkDifferences(dm_, state_, request(), goods, [this] { return backup(); });
    });
}

}  // namespace statistics
