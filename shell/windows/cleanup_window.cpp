/*
 * Leads into clearing the database in two ways: the first page either turns to the second one or
 * hands over to the wizard TF_Guide, and the second page runs the clearing itself. The order there
 * is backup offer, final question, clearing, and a requested backup that fails ends the run before
 * anything is removed. Buttons and function keys go through the same click methods.
 */
#include "shell/windows/cleanup_window.h"

#include "shell/guide.h"
#include "shell/texts.h"
#include "ui/dialog_parts.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

QString t(const char16_t* s) { return QString::fromUtf16(s); }

// A page of the window: its group of choices, the notes below them and the buttons.
QVBoxLayout* choicesPage(QStackedWidget* pages, const QString& title, QGroupBox*& group)
{
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    // The group goes back through the reference, so the caller's next choice() calls fill this
    // page's box. Radio buttons exclude each other within one parent, which keeps the choices of
    // the two pages independent.
    group = new QGroupBox(title, page);
    new QVBoxLayout(group);
    layout->addWidget(group);
    pages->addWidget(page);
    return layout;
}

QRadioButton* choice(QGroupBox* group, const char* name, const QString& text)
{
    auto* b = new QRadioButton(text, group);
    b->setObjectName(QLatin1String(name));
    group->layout()->addWidget(b);
    return b;
}

}  // namespace

TF_Sjql::TF_Sjql(const WindowContext& context)
    : QDialog(context.parent),
      pages(new QStackedWidget(this)),
      btnOK1(ui::namedButton(this, "btnOK1", QStringLiteral("确定(F5)"))),
      btnExit1(ui::namedButton(this, "btnExit1", QStringLiteral("退出(Esc)"))),
      btnOK2(ui::namedButton(this, "btnOK2", QStringLiteral("确定(F6)"))),
      btnExit2(ui::namedButton(this, "btnExit2", QStringLiteral("退出(Esc)"))),
      context_(context)
{
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
    QGroupBox* group = nullptr;
    QVBoxLayout* first = choicesPage(pages, QStringLiteral("操作方式选择"), group);
    rSele11 = choice(group, "rSele11", QStringLiteral("我对软件很熟悉，直接进入数据清理界面，手动处理。"));
    rSele12 = choice(group, "rSele12", QStringLiteral("我对软件不是特别了解，打开使用向导按步骤进行。"));
    rSele12->setChecked(true);
    first->addStretch();
    // Adding the row to the page's layout moves both buttons from the dialog onto the page, so
    // they show and hide with it.
    first->addLayout(ui::dialogButtonRow({btnOK1, btnExit1}));

    QVBoxLayout* second = choicesPage(pages, QStringLiteral("数据清理"), group);
    rSele21 = choice(group, "rSele21", QStringLiteral("保留基本信息"));
    rSele22 = choice(group, "rSele22", QStringLiteral("删除所有数据(admin密码为空)"));
    rSele21->setChecked(true);
    for (const char16_t* note : {u"1：系统初始化将删除所有营业数据；", u"2：数据删除后将不可恢复；",
                                 u"3：保留基本信息是指保留商品信息、用户、客户、\n供货商等基本信息，并将库存清零。"}) {
        auto* l = new QLabel(t(note), pages->widget(1));
        l->setWordWrap(true);
        second->addWidget(l);
    }
    second->addStretch();
    second->addLayout(ui::dialogButtonRow({btnOK2, btnExit2}));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(520, 320);
    connect(btnOK1, &QPushButton::clicked, this, &TF_Sjql::btnOK1Click);
    connect(btnOK2, &QPushButton::clicked, this, &TF_Sjql::btnOK2Click);
    for (QPushButton* b : {btnExit1, btnExit2})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

bool TF_Sjql::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_F5: btnOK1Click(); return true;
    case Qt::Key_F6: btnOK2Click(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

void TF_Sjql::btnOK1Click()
{
    if (rSele11->isChecked()) {
        pages->setCurrentIndex(1);
        return;
    }
    // Hidden before the wizard opens, so that the two windows do not stand on the screen together;
    // accept() then ends this dialog.
    hide();
    context_.windows.open(u"TF_Guide");
    accept();
}

void TF_Sjql::btnOK2Click()
{
    try {
        // Declining the copy does not stop the run, it goes straight on to the final question. A
        // copy that was asked for and failed returns here, with the window still open and the data
        // untouched.
        if (ui::confirm(t(kCleanupBackupQuestion), this)) {
            const ClearingBackup backup = backupBeforeClearing(context_.dm, context_.state);
            if (!backup.copy.ok)
                return ui::notice(t(kBackupFailed) + backup.copy.error, this);
            ui::notice(t(kCleanupBackupDone) + QDir::toNativeSeparators(backup.file), this);
        }
        // A no closes the window with nothing cleared, even when a backup was just made.
        if (!ui::confirm(t(kCleanupQuestion), this))
            return accept();
        runGuideClearing(context_.dm, context_.state,
                         rSele21->isChecked() ? GuideClearing::KeepGoods : GuideClearing::Everything);
        ui::notice(t(kCleanupDone), this);
        accept();
    } catch (const std::exception& e) {
        // An error in the backup or the clearing skips accept(), so the window stays open after
        // the message.
        ui::showError(e, this);
    }
}

}  // namespace shell
