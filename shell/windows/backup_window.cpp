/*
 * Runs the two dialogs that back up the working database, one of which can also restore it. Each
 * show event refills the fields from the stored backup settings, and OK or F5 then reads the
 * fields, saves the settings and calls the backup routine, reporting the outcome in a notice. In
 * TF_Backup the current tab decides whether OK means backup or restore, and its backup also
 * updates the shared run state and the main window's timer. A restore replaces the data under the
 * running program, so it is followed by a schema upgrade and a reload of the system settings. The
 * progress bars run on a timer and know nothing of the real work.
 */
#include "shell/windows/backup_window.h"

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "db/upgrade.h"
#include "shell/backup.h"
#include "shell/texts.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Index into the list that TF_Backup's constructor gives comDays, so the two must change together.
// It is used when no settings are stored and when the stored number of days is not in the list.
constexpr int kDefaultDaysIndex = 1;   // "7"

QPushButton* folderButton(QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setFixedWidth(36);
    return b;
}

QProgressBar* progressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

// Every failed backup in both dialogs is reported through this, with the fixed text first and the
// specific reason after it.
QString failedBackup(const QString& error)
{
    return QString::fromUtf16(kBackupFailed) + error;
}

}  // namespace

// ---- ProgressAnimation -----------------------------------------------------------------

ProgressAnimation::ProgressAnimation(QProgressBar* bar, QObject* owner)
    : QObject(owner), bar_(bar), timer_(new QTimer(this))
{
    // From 0 the bar shows 20, 40, 60, 80 and 100, so the fifth tick, about half a second after
    // start(), stops the timer. Ticks arrive only while the event loop runs, so a handler that
    // blocks holds the bar still.
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] {
        bar_->setValue(std::min(100, bar_->value() + 20));
        if (bar_->value() >= 100)
            timer_->stop();
    });
}

void ProgressAnimation::start()
{
    // Going back to 0 and restarting the timer makes a second click replay the movement in full,
    // even if the first run had not finished.
    bar_->setValue(0);
    timer_->start();
}

void ProgressAnimation::reset()
{
    // The timer is stopped first, since a tick still to come would move the emptied bar on again.
    timer_->stop();
    bar_->setValue(0);
}

// ---- TF_Backup -------------------------------------------------------------------------

TF_Backup::TF_Backup(const WindowContext& context) : QDialog(context.parent), context_(context)
{
    setWindowTitle(QStringLiteral("备份/恢复数据库"));

    pages = new QTabWidget(this);
    cxTab1 = new QWidget;
    cxTab2 = new QWidget;
    pages->addTab(cxTab1, QStringLiteral("备份数据"));
    pages->addTab(cxTab2, QStringLiteral("恢复数据"));

    // backup page
    tPath = new QLineEdit(cxTab1);
    btnPath = folderButton(cxTab1);
    chkAuto = new QCheckBox(QStringLiteral("自动备份"), cxTab1);
    tsj = new QSpinBox(cxTab1);
    // The range also guards what is loaded: a spin box clamps setValue to its limits, so a stored
    // interval of 0 shows as 1 and one of 30 as 24.
    tsj->setRange(1, 24);
    auto* help = new QToolButton(cxTab1);
    help->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    help->setAutoRaise(true);
    comDays = new QComboBox(cxTab1);
    // The entries must stay plain numbers: FormActivate finds the stored days by comparing text,
    // and backupClick turns the chosen text back into an int.
    comDays->addItems({QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15")});
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), cxTab1);
    ProgressBar1 = progressBar(cxTab1);

    RzPanel_Msg = new QWidget(cxTab1);
    RzPanel_Msg->setAutoFillBackground(true);
    auto* msg = new QLabel(QStringLiteral("自动备份的间隔时间按程序的运行时间计算：从每次启动程序时开始计时，"
                                          "程序重新启动后从零开始重新计时。"),
                           RzPanel_Msg);
    msg->setWordWrap(true);
    // Reserves room for two lines of the wrapped text plus 8 pixels, e.g. 2 * 16 + 8 = 40 with a
    // line spacing of 16.
    msg->setMinimumHeight(2 * msg->fontMetrics().lineSpacing() + 8);
    auto* closeMsg = new QPushButton(QStringLiteral("关闭(Esc)"), RzPanel_Msg);
    auto* msgLayout = new QVBoxLayout(RzPanel_Msg);
    msgLayout->addWidget(msg);
    msgLayout->addWidget(closeMsg, 0, Qt::AlignRight);
    RzPanel_Msg->hide();

    auto* grid = new QGridLayout(cxTab1);
    grid->addWidget(new QLabel(QStringLiteral("备份路径："), cxTab1), 0, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(tPath);
    pathRow->addWidget(btnPath);
    grid->addLayout(pathRow, 0, 1, 1, 3);
    grid->addWidget(chkAuto, 1, 1);
    auto* hoursRow = new QHBoxLayout;
    hoursRow->addWidget(new QLabel(QStringLiteral("每隔"), cxTab1));
    hoursRow->addWidget(tsj);
    hoursRow->addWidget(new QLabel(QStringLiteral("小时备份一次"), cxTab1));
    hoursRow->addWidget(help);
    hoursRow->addStretch();
    grid->addLayout(hoursRow, 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("备份保留天数："), cxTab1), 2, 0);
    grid->addWidget(comDays, 2, 1);
    grid->addWidget(chkExit, 3, 1, 1, 3);
    grid->addWidget(RzPanel_Msg, 4, 0, 1, 4);
    grid->addWidget(ProgressBar1, 5, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    // restore page
    tPath1 = new QLineEdit(cxTab2);
    btnPath1 = folderButton(cxTab2);
    ProgressBar2 = progressBar(cxTab2);
    auto* restoreGrid = new QGridLayout(cxTab2);
    restoreGrid->addWidget(new QLabel(QStringLiteral("恢复文件："), cxTab2), 0, 0);
    restoreGrid->addWidget(tPath1, 0, 1);
    restoreGrid->addWidget(btnPath1, 0, 2);
    restoreGrid->addWidget(ProgressBar2, 1, 0, 1, 3);
    restoreGrid->setRowStretch(2, 1);

    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    // Push buttons in a dialog are auto-default unless told otherwise; switching that off keeps
    // Enter in a path field from starting a backup or restore through this button.
    btnOK->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    resize(540, 340);

    progress1_ = new ProgressAnimation(ProgressBar1, this);
    progress2_ = new ProgressAnimation(ProgressBar2, this);

    connect(btnOK, &QPushButton::clicked, this, &TF_Backup::btnOKClick);
    connect(btnPath, &QPushButton::clicked, this, &TF_Backup::chooseFolder);
    connect(btnPath1, &QPushButton::clicked, this, &TF_Backup::chooseFile);
    // toggled fires only when the state really changes, so this connection alone does not set the
    // spin box's initial state; FormActivate does that itself.
    connect(chkAuto, &QCheckBox::toggled, tsj, &QWidget::setEnabled);
    connect(help, &QToolButton::clicked, RzPanel_Msg, &QWidget::show);
    connect(closeMsg, &QPushButton::clicked, RzPanel_Msg, &QWidget::hide);
    // Connected after both tabs were added, so building the pages does not call pageChanged.
    connect(pages, &QTabWidget::currentChanged, this, &TF_Backup::pageChanged);
}

void TF_Backup::showEvent(QShowEvent* event)
{
    // Filling the fields before the base handler runs means the dialog comes up with the stored
    // values, also when the same object is shown again.
    FormActivate();
    QDialog::showEvent(event);
}

void TF_Backup::FormActivate()
{
    // Everything is first put back to its defaults, because the block below is skipped when no
    // settings are stored and values from an earlier show would otherwise remain.
    pages->setCurrentWidget(cxTab1);
    tPath->clear();
    chkAuto->setChecked(false);
    chkExit->setChecked(false);
    tsj->setEnabled(false);
    progress1_->reset();
    progress2_->reset();
    comDays->setCurrentIndex(kDefaultDaysIndex);
    if (const auto s = readBackupSettings(context_.dm)) {
        tPath->setText(s->path);
        chkAuto->setChecked(s->autoBackup);
        chkExit->setChecked(s->onExit);
        tsj->setValue(s->intervalHours.value_or(0));
        // findText gives -1 for a number that is not offered: stored days of 10 select index 2,
        // while 30 falls back to the default entry "7".
        const int days = comDays->findText(QString::number(s->keepDays));
        comDays->setCurrentIndex(days >= 0 ? days : kDefaultDaysIndex);
    }
    tsj->setEnabled(chkAuto->isChecked());
}

void TF_Backup::pageChanged(int index)
{
    // The restore page starts empty each time it is entered, so a file chosen on an earlier visit
    // has to be picked again before it can overwrite the data.
    if (pages->widget(index) == cxTab2) {
        tPath1->clear();
        progress2_->reset();
    }
}

void TF_Backup::chooseFolder()
{
    const QString folder = ui::existingDirectory(QStringLiteral("选择备份目录"), tPath->text().trimmed(), this);
    if (!folder.isEmpty())
        tPath->setText(QDir::toNativeSeparators(folder));
}

void TF_Backup::chooseFile()
{
    const QString file = ui::openFileName(QString(), QString(), QString(), this);
    if (!file.isEmpty())
        tPath1->setText(QDir::toNativeSeparators(file));
}

void TF_Backup::btnOKClick()
{
    if (pages->currentWidget() == cxTab2)
        restoreClick();
    else
        backupClick();
}

void TF_Backup::backupClick()
{
    // The settings are saved and put into effect before the folder is checked and the backup runs.
    // A missing folder or a failed backup therefore still leaves the new settings in force; only
    // an empty path stops everything.
    const QString folder = tPath->text().trimmed();
    if (folder.isEmpty()) {
        ui::notice(QString::fromUtf16(kBackupPathRequired), this);
        return;
    }
    progress1_->start();

    BackupSettings s;
    s.autoBackup = chkAuto->isChecked();
    s.onExit = chkExit->isChecked();
    s.intervalHours = tsj->value();
    s.keepDays = comDays->currentText().toInt();
    // A path longer than the stored maximum is saved as empty instead of being cut to a different
    // folder. This run still uses the full path from the field.
    s.path = folder.size() <= kStoredBackupPathMax ? folder : QString();
    writeBackupSettings(context_.dm, s);

    common::RunState& state = context_.state;
    // The running program takes the new choices over at once, without waiting for the settings to
    // be read again. The timer is set only if the dialog was opened with a main window.
    state.backupOnExit = s.onExit;
    state.autoBackupEnabled = s.autoBackup;
    state.backupIntervalHours = tsj->value();
    if (context_.main)
        context_.main->setBackupTimer(s.autoBackup, tsj->value());

    // The folder must already exist; it is not created here.
    if (!QDir(withTrailingSeparator(folder)).exists()) {
        ui::notice(failedBackup(QString::fromUtf16(kFolderMissing)), this);
        return;
    }
    const BackupRun run = backupToFolder(context_.dm, folder, state.curAccountSetName, false);
    if (run.outcome != BackupOutcome::Done) {
        ui::notice(failedBackup(run.error), this);
        return;
    }
    ui::notice(QString::fromUtf16(kBackupDone), this);
    // Reached only after a backup that ended in Done, so a failed run never gets as far as
    // removing files.
    deleteBackupFiles(context_.dm, withTrailingSeparator(folder));
}

void TF_Backup::restoreClick()
{
    const QString file = tPath1->text().trimmed();
    if (file.isEmpty()) {
        ui::notice(QString::fromUtf16(kRestorePathRequired), this);
        return;
    }
    progress2_->start();
    // An empty string means success; otherwise the text is the reason, and the upgrade and reload
    // below are skipped. Separators are converted back because chooseFile shows the path in native
    // form.
    if (const QString problem = restoreDatabase(context_.dm, QDir::fromNativeSeparators(file)); !problem.isEmpty()) {
        ui::notice(QString::fromUtf16(kRestoreFailed) + problem, this);
        return;
    }
    // The restored file may come from an older release, and its settings are now the ones.
    db::upgradeDatabase(context_.dm);
    // Has to follow the upgrade, so that the run state is filled from the database as the upgrade
    // left it.
    common::loadSystemSettings(context_.dm, context_.state);
    ui::notice(QString::fromUtf16(kRestoreDone), this);
}

void TF_Backup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the help panel first if it is open; a second press then closes the dialog.
        if (RzPanel_Msg->isVisible())
            RzPanel_Msg->hide();
        else
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- TF_Backup2 ------------------------------------------------------------------------

TF_Backup2::TF_Backup2(const WindowContext& context) : QDialog(context.parent), context_(context)
{
    setWindowTitle(QStringLiteral("备份当前数据库"));
    tPath = new QLineEdit(this);
    btnPath = folderButton(this);
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), this);
    ProgressBar1 = progressBar(this);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnOK->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("备份路径："), this), 0, 0);
    grid->addWidget(tPath, 0, 1);
    grid->addWidget(btnPath, 0, 2);
    grid->addWidget(chkExit, 1, 1, 1, 2);
    grid->addWidget(ProgressBar1, 2, 0, 1, 3);
    grid->addWidget(btnOK, 3, 1, 1, 2, Qt::AlignRight);
    resize(480, 170);

    progress_ = new ProgressAnimation(ProgressBar1, this);

    connect(btnOK, &QPushButton::clicked, this, &TF_Backup2::btnOKClick);
    connect(btnPath, &QPushButton::clicked, this, [this] {
        const QString folder = ui::existingDirectory(QStringLiteral("选择备份目录"), tPath->text().trimmed(), this);
        if (!folder.isEmpty())
            tPath->setText(QDir::toNativeSeparators(folder));
    });
}

void TF_Backup2::showEvent(QShowEvent* event)
{
    FormActivate();
    QDialog::showEvent(event);
}

void TF_Backup2::FormActivate()
{
    // Cleared first for the same reason as in TF_Backup: without stored settings the fields must
    // not keep old input.
    tPath->clear();
    chkExit->setChecked(false);
    progress_->reset();
    if (const auto s = readBackupSettings(context_.dm)) {
        tPath->setText(s->path);
        chkExit->setChecked(s->onExit);
    }
}

void TF_Backup2::btnOKClick()
{
    const QString folder = tPath->text().trimmed();
    if (folder.isEmpty()) {
        ui::notice(QString::fromUtf16(kBackupPathRequired), this);
        return;
    }
    progress_->start();
    // The wizard's backup switches automatic backup off and keeps every file; the running
    // program's flags and timer stay as they are until the next login.
    BackupSettings s;
    // Only these two fields are set; the others go to the database with the defaults of
    // BackupSettings, replacing what TF_Backup may have stored.
    s.onExit = chkExit->isChecked();
    s.path = folder;
    writeBackupSettings(context_.dm, s);

    const BackupRun run = backupToFolder(context_.dm, folder, context_.state.curAccountSetName, false);
    if (run.outcome != BackupOutcome::Done) {
        ui::notice(failedBackup(run.error), this);
        return;
    }
    // Unlike TF_Backup, no deletion of backup files follows.
    ui::notice(QString::fromUtf16(kBackupDone), this);
}

void TF_Backup2::keyPressEvent(QKeyEvent* event)
{
    // F5 and Escape are handled here and not passed on, so they act the same whichever field has
    // the focus, provided the field leaves the key unused.
    if (event->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace shell
