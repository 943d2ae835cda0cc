/*
 * Lets the user name the branch this database belongs to and export its data for a range of days.
 * TF_Fdsz reads the branch record when built and saves it on OK, staying open if the input is
 * refused. TF_FdExport depends on that record: each time it is shown it looks the branch up again
 * and disables the export if there is none. Both catch exceptions in their OK handlers and close
 * only after success.
 */
#include "shell/windows/branch_windows.h"

#include "db/data_module.h"
#include "shell/branch.h"
#include "shell/texts.h"
#include "ui/dialog_parts.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace shell {

namespace {

// Turns the shared char16_t message constants into QString for notices and comparisons.
QString t(const char16_t* s) { return QString::fromUtf16(s); }

// A field that refuses the characters key fields refuse as they are typed.
QLineEdit* keyField(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new ui::SearchEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

QDateEdit* dateField(QWidget* parent, const char* name)
{
    // The object name lets the field be found with findChild; the fixed format keeps the display
    // independent of the system locale.
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

}  // namespace

// The base class is constructed before the members, so the initializers can already pass this as
// the parent, which then owns and deletes the widgets.
TF_Fdsz::TF_Fdsz(const WindowContext& context)
    : QDialog(context.parent),
      tsn(keyField(this, "tsn", 8)),
      tname(keyField(this, "tname", 64)),
      btnOK(ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"))),
      context_(context)
{
    setWindowTitle(QStringLiteral("分店名设置"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("分店编号："), tsn);
    form->addRow(QStringLiteral("分店名称："), tname);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* note = new QLabel(QStringLiteral("提示：分店编号不能与其他分店编号重复"), this);
    note->setStyleSheet(QStringLiteral("color: #c00000"));
    layout->addWidget(note);
    layout->addLayout(ui::mainExitRow(this, btnOK, btnExit, [this] { btnOKClick(); }));
    // With no branch record yet both fields stay empty, and OK enters the first one.
    if (const std::optional<Branch> b = readBranch(context_.dm)) {
        tsn->setText(b->code);
        tname->setText(b->name);
    }
}

void TF_Fdsz::btnOKClick()
{
    // An exception must not leave a slot and travel through Qt's event loop, so failures end here
    // as a message and the dialog stays open with its input.
    try {
        const QString refused = saveBranch(context_.dm, tsn->text(), tname->text());
        // The result is the text of a refusal, or empty once saved. The same text decides the
        // focus: the message for a missing code leads to tsn, any other refusal to tname.
        if (!refused.isEmpty()) {
            ui::notice(refused, this);
            (refused == t(kBranchCodeRequired) ? tsn : tname)->setFocus();
            return;
        }
        ui::notice(t(kSaved), this);
        accept();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

TF_FdExport::TF_FdExport(const WindowContext& context)
    : QDialog(context.parent),
      tdate1(dateField(this, "tdate1")),
      tdate2(dateField(this, "tdate2")),
      lastExport(new QLabel(this)),
      tpath(new QLineEdit(this)),
      btnBrowse(ui::namedButton(this, "btnBrowse", QStringLiteral("浏览"))),
      progress(new QProgressBar(this)),
      btnOK(ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"))),
      context_(context)
{
    setWindowTitle(QStringLiteral("数据导出"));
    tpath->setObjectName(QStringLiteral("tpath"));
    progress->setRange(0, 100);
    auto* dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(tdate2);
    auto* path = new QHBoxLayout;
    path->addWidget(tpath, 1);
    path->addWidget(btnBrowse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("导出时间："), dates);
    form->addRow(QString(), lastExport);
    form->addRow(QStringLiteral("导出路径："), path);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progress);
    layout->addLayout(ui::mainExitRow(this, btnOK, btnExit, [this] { btnOKClick(); }));
    resize(520, 220);
    connect(btnBrowse, &QPushButton::clicked, this, &TF_FdExport::btnBrowseClick);
}

void TF_FdExport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the dates and path already entered.
    if (!event->spontaneous())
        FormActivate();
}

void TF_FdExport::FormActivate()
{
    progress->setValue(0);
    const std::optional<Branch> b = readBranch(context_.dm);
    // Set in both directions, so a dialog shown again after the branch was entered becomes usable.
    // Without a branch the method returns early and the remaining fields are not refilled.
    btnOK->setEnabled(b.has_value());
    btnBrowse->setEnabled(b.has_value());
    if (!b) {
        ui::notice(t(kBranchMissing), this);
        return;
    }
    setWindowTitle(QStringLiteral("数据导出(分店编号:") + b->code + QStringLiteral("分店名称:") + b->name
                   + QStringLiteral(")"));
    lastExport->setText(t(kLastExport) + b->lastExport);
    // Today comes from the data module's clock, not directly from the system. Both ends get the
    // same day, so the range offered is a single day.
    const QDate today = context_.dm.clock().today();
    tdate1->setDate(today);
    tdate2->setDate(today);
    tpath->setText(QDir::toNativeSeparators(context_.dm.programFolder()));
}

void TF_FdExport::btnBrowseClick()
{
    const QString folder = ui::existingDirectory(QStringLiteral("选择导出路径"), tpath->text(), this);
    if (!folder.isEmpty())
        tpath->setText(QDir::toNativeSeparators(folder));
}

void TF_FdExport::btnOKClick()
{
    // This handler is also passed to mainExitRow as a callback, so it checks the button itself and
    // does not rely on a disabled button blocking the click.
    if (!btnOK->isEnabled())
        return;
    const QString folder = tpath->text().trimmed();
    if (folder.isEmpty()) {
        ui::notice(t(kExportPathRequired), this);
        tpath->setFocus();
        return;
    }
    try {
        progress->setValue(0);
        // The callback's percentage goes straight into the bar, whose range of 0 to 100 was set in
        // the constructor. The field shows native separators, so the path is converted back first.
        exportBranch(context_.dm, QDir::fromNativeSeparators(folder), tdate1->date(), tdate2->date(),
                     [this](int percent) { progress->setValue(percent); });
    } catch (const std::exception& e) {
        // After a failure the bar returns to 0 and the dialog stays open with its dates and path,
        // ready for another try.
        progress->setValue(0);
        ui::showError(e, this);
        return;
    }
    ui::notice(t(kBackupDone), this);
    accept();
}

}  // namespace shell
