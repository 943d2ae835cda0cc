/*
 * Lets the user pick a remark for a document, either from a kept list of common phrases or from
 * remarks entered before. pickRemark runs the picker and returns the text; the picker opens both
 * datasets when shown and closes them in done, so the choice is copied out before that. Phrases
 * are added and changed in a small second dialog, after which the phrase list is opened again.
 */
#include "shell/windows/remark_windows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "shell/texts.h"
#include "shell/windows/typed_characters.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

// A closed or empty dataset has no current record, so it gives an empty string and the field is
// not read.
QString currentText(db::Dataset& rows, QStringView field)
{
    if (!rows.active() || rows.isEmpty())
        return {};
    return rows.fieldByName(field).asString();
}

}  // namespace

// One dialog serves both purposes, and the code tells them apart: an empty one means a new phrase,
// any other names the phrase to change. The title and btnSaveClick go by the same test.
TF_Djbz_Add::TF_Djbz_Add(db::TF_DataModule& dm, const QString& code, const QString& text, QWidget* parent)
    : QDialog(parent), tname(new QLineEdit(this)), btnSave(new QPushButton(QStringLiteral("保存(F5)"), this)), dm_(dm),
      code_(code)
{
    setWindowTitle(code.isEmpty() ? QStringLiteral("增加常用备注信息") : QStringLiteral("修改常用备注信息"));
    tname->setObjectName(QStringLiteral("tname"));
    // QLineEdit also cuts text set by the program, so a longer phrase would appear shortened to 32
    // characters.
    tname->setMaxLength(32);
    tname->setText(text);
    refuseSearchCharacters(tname);
    auto* exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("内容："), tname);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::dialogButtonRow({btnSave, exit}));
    resize(420, 120);
    connect(btnSave, &QPushButton::clicked, this, &TF_Djbz_Add::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [this] { btnSaveClick(); }); });
}

void TF_Djbz_Add::btnSaveClick()
{
    // The helper called returns the text that acceptWhenSaved goes by in deciding whether the
    // dialog may close.
    ui::acceptWhenSaved(*this, [this] {
        return code_.isEmpty() ? addRemarkPhrase(dm_, tname->text()) : modifyRemarkPhrase(dm_, code_, tname->text());
    });
}

TF_Djbz::TF_Djbz(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      cxTab(new QTabWidget(this)),
      phrases(new ui::DataGrid),
      history(new ui::DataGrid),
      btnAdd(new QPushButton(QStringLiteral("新增"), this)),
      btnModi(new QPushButton(QStringLiteral("修改"), this)),
      btnDel(new QPushButton(QStringLiteral("删除"), this)),
      btnOK(new QPushButton(QStringLiteral("确定"), this)),
      dm_(dm),
      state_(state),
      phrases_(dm.query(u"Q_Djbz")),
      history_(dm.query(u"Q_DjbzLs"))
{
    setWindowTitle(QStringLiteral("单据备注信息设置"));
    // The object names differ from the member names, so a lookup by name must use cxTab1 and
    // cxTab2.
    phrases->setObjectName(QStringLiteral("cxTab1"));
    history->setObjectName(QStringLiteral("cxTab2"));
    phrases->setDataset(phrases_, {{QStringLiteral("dj_sn"), QStringLiteral("编号")},
                                   {QStringLiteral("dj_name"), QStringLiteral("内容")}});
    history->setDataset(history_, {{QStringLiteral("j_note"), QStringLiteral("内容")}});
    // The history numbers its rows 1, 2, 3 ...
    history->view()->verticalHeader()->show();
    cxTab->addTab(phrases, QStringLiteral("单据常用备注信息"));
    cxTab->addTab(history, QStringLiteral("单据备注录入历史"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxTab, 1);
    layout->addLayout(ui::dialogButtonRow({btnAdd, btnModi, btnDel, btnOK, cancel}));
    resize(560, 420);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Djbz::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Djbz::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Djbz::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Djbz::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda drops the signal's arguments; btnOKClick works from the current record.
    connect(phrases, &ui::DataGrid::rowDoubleClicked, this, [this] { btnOKClick(); });
    // Only Escape is handled here. Other keys return false and are left to the controls.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
}

// Each showing starts on the phrases tab with both lists opened anew. They share one catchErrors
// call, so if the phrases fail to open, the history is not tried.
void TF_Djbz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFont(this, state_.formFontSize);
    cxTab->setCurrentIndex(0);
    ui::catchErrors([this] {
        reload();
        openRemarkHistory(dm_);
    });
}

void TF_Djbz::reload()
{
    openRemarkPhrases(dm_);
}

void TF_Djbz::btnAddClick()
{
    // The empty code puts the dialog into its adding mode.
    TF_Djbz_Add dialog(dm_, {}, {}, this);
    if (dialog.exec() == QDialog::Accepted)
        ui::catchErrors([this] { reload(); });
}

void TF_Djbz::btnModiClick()
{
    // With no current phrase there would be an empty code, which the dialog would take as a
    // request to add.
    if (!phrases_.active() || phrases_.isEmpty())
        return;
    TF_Djbz_Add dialog(dm_, phrases_.fieldByName(u"dj_sn").asString(), phrases_.fieldByName(u"dj_name").asString(),
                       this);
    if (dialog.exec() == QDialog::Accepted)
        ui::catchErrors([this] { reload(); });
}

void TF_Djbz::btnDelClick()
{
    if (!phrases_.active() || phrases_.isEmpty())
        return;
    if (!ui::confirm(QString::fromUtf16(kDeleteRemarkQuestion), this))
        return;
    ui::catchErrors([this] {
        // The code is read after the confirmation, from the record that is current at that moment.
        deleteRemarkPhrase(dm_, phrases_.fieldByName(u"dj_sn").asString());
        reload();
    });
}

// The tab in front decides which list supplies the text. It must be copied before accept, because
// accept runs done, which closes both datasets. With nothing in that list the choice is an empty
// string and the dialog is still accepted.
void TF_Djbz::btnOKClick()
{
    chosen_ = cxTab->currentIndex() == 0 ? currentText(phrases_, u"dj_name") : currentText(history_, u"j_note");
    accept();
}

// Cancel, Escape and the title-bar close also end here, so the datasets are closed whichever way
// the dialog goes.
void TF_Djbz::done(int result)
{
    phrases_.close();
    history_.close();
    QDialog::done(result);
}

// Callers can tell two cases apart: nullopt means the user cancelled, while an empty string means
// he confirmed with no remark to take.
std::optional<QString> pickRemark(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
{
    TF_Djbz dialog(dm, state, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

}  // namespace shell
