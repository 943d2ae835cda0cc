/*
 * Holds the administration dialogs: the operator log, the account sets with their entry and copy
 * dialogs, and the settlement. The dialogs gather input, ask for confirmation and show results,
 * while the work is done by functions that mostly answer with a text, where an empty one means
 * success. Lists are datasets fetched by name from the data module; reopening one emits reset,
 * which renews the footer. The settlement alone runs on a worker thread, with a connection of its
 * own.
 */
#include "shell/windows/admin_windows.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "shell/backup.h"
#include "shell/operator_log.h"
#include "shell/settlement.h"
#include "shell/texts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

constexpr int kTextMax = 32;

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// F5 runs `ok`, Esc closes: the administration dialogs' keys.
void okOnF5(QDialog* dialog, std::function<void()> ok)
{
    // Returning false passes the key on, so Esc still reaches QDialog, which rejects the dialog by
    // itself.
    new ui::KeyPreview(dialog, [ok = std::move(ok)](QKeyEvent& key) {
        if (key.key() != Qt::Key_F5)
            return false;
        ok();
        return true;
    });
}

QString countText(const db::Dataset& d)
{
    // A dataset that is not open counts as 0 and is not asked for its records.
    return QString::number(d.active() ? d.recordCount() : 0);
}

}  // namespace

// ---- TF_ViewLog ------------------------------------------------------------------------

TF_ViewLog::TF_ViewLog(const WindowContext& context)
    : QDialog(context.parent), context_(context), list_(context.dm.query(u"Q_Log")), page_(new ui::ListPage(this))
{
    setWindowTitle(QStringLiteral("查看日志"));
    btnClear = page_->addButton(QStringLiteral("btnClear"), QStringLiteral("清空"));
    connect(btnClear, &QPushButton::clicked, this, &TF_ViewLog::btnClearClick);
    connect(page_->addButton(QStringLiteral("btnExport"), QStringLiteral("导出")), &QPushButton::clicked, this,
            [this] { page_->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter)); });
    connect(page_->addButton(QStringLiteral("btnExit"), QStringLiteral("退出")), &QPushButton::clicked, this,
            &QDialog::reject);
    page_->searchLabel()->setText(QStringLiteral("查询内容："));
    page_->searchButton()->setText(QStringLiteral("查询(F2)"));
    // Enter in the search field already searches through returnPressed; as an auto-default button
    // this one could be pressed by the same key and search a second time.
    page_->searchButton()->setAutoDefault(false);
    page_->dateRange()->show();
    // The field names must match the columns that operatorLogQuery selects.
    page_->grid()->setDataset(list_, {
                                         {QStringLiteral("log_time"), QStringLiteral("日志日期")},
                                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                                         {QStringLiteral("log_note"), QStringLiteral("日志内容")},
                                     });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    resize(900, 560);

    connect(page_->searchButton(), &QPushButton::clicked, this, &TF_ViewLog::btnSearchClick);
    connect(page_->searchEdit(), &QLineEdit::returnPressed, this, &TF_ViewLog::btnSearchClick);
    connect(page_->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_ViewLog::btnSearchClick);
    // Each reopening of the list renews the count, so btnSearchClick does not have to do it.
    connect(&list_, &db::Dataset::reset, this, &TF_ViewLog::updateFooter);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2)
            return false;
        btnSearchClick();
        return true;
    });
}

// The preparation runs at each showing and not in the constructor, so a window shown again starts
// with an empty search on the current date and with the operator's present rights.
void TF_ViewLog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_ViewLog::FormActivate()
{
    ui::applyFormFont(this, context_.state.formFontSize);
    btnClear->setVisible(mayClearLog(context_.dm, context_.state));
    page_->searchEdit()->clear();
    // The search text and the dates are set before btnSearchClick, which reads both from the
    // widgets.
    page_->dateRange()->openOn(context_.dm.clock().today());
    btnSearchClick();
}

void TF_ViewLog::btnSearchClick()
{
    const LogQuery q = operatorLogQuery(page_->dateRange()->from(), page_->dateRange()->to(), page_->searchEdit()->text());
    context_.dm.openQuery(list_, q.sql, q.params);
}

void TF_ViewLog::updateFooter()
{
    page_->grid()->setFooterText(u"log_time", QStringLiteral("记录数：") + countText(list_));
}

void TF_ViewLog::btnClearClick()
{
    // The visibility of the button was settled when the window was shown; the rule is asked again
    // at the click, and this time it gives its reason as a text.
    if (const QString refusal = clearLogRefusal(context_.dm, context_.state); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    // A list without rows ends here without a question, also when only the dates or the search
    // text leave it empty.
    if (!list_.active() || list_.isEmpty() || !ui::confirm(text(kClearLogQuestion), this))
        return;
    // The call receives neither the dates nor the search text, so what it clears does not depend
    // on the rows on display.
    clearOperatorLog(context_.dm);
    btnSearchClick();
}

// ---- TF_Ztgl_Add / TF_Ztgl_Modi ----------------------------------------------------------

TF_Ztgl_Add::TF_Ztgl_Add(db::TF_DataModule& dm, std::optional<AccountSet> modified, QWidget* parent)
    : QDialog(parent), tname(new QLineEdit(this)), tnote(new QLineEdit(this)),
      chkDefault(new QRadioButton(QStringLiteral("默认帐套"), this)),
      chkForbid(new QRadioButton(QStringLiteral("禁用帐套"), this)), chkNone(new QRadioButton(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)), dm_(dm), modified_(std::move(modified))
{
    // The member is tested and not the parameter, which has been moved from. Without a set the
    // dialog creates one, otherwise it modifies the given one.
    setWindowTitle(modified_ ? QStringLiteral("修改帐套") : QStringLiteral("建立新帐套"));
    tname->setMaxLength(kTextMax);
    tnote->setMaxLength(kTextMax);
    // An exclusive group does not let the user uncheck its checked button. The hidden chkNone is
    // therefore a third member that stands for neither option and is checked at the start.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QRadioButton* b : {chkDefault, chkForbid, chkNone})
        group->addButton(b);
    chkNone->hide();
    chkNone->setChecked(true);
    // A marked option unmarks with a second click, so a set can be neither.
    for (QRadioButton* b : {chkDefault, chkForbid}) {
        // pressed comes before the button changes and clicked after it, so the earlier state has
        // to be kept in a property. If the option was marked, pressed stores true and clicked
        // moves the mark to chkNone; if it was not, pressed stores false and the click simply
        // marks it.
        connect(b, &QRadioButton::pressed, this, [b] { b->setProperty("wasChecked", b->isChecked()); });
        connect(b, &QRadioButton::clicked, this, [this, b] {
            if (b->property("wasChecked").toBool())
                chkNone->setChecked(true);
        });
    }
    if (modified_) {
        tname->setText(modified_->name);
        tnote->setText(modified_->note);
        // If a record carries both flags, the default one wins, as the group can show only one.
        // With neither flag chkNone keeps the mark.
        if (modified_->isDefault)
            chkDefault->setChecked(true);
        else if (modified_->forbidden)
            chkForbid->setChecked(true);
        // The built-in set cannot be disabled.
        chkForbid->setEnabled(modified_->code != QStringView(kBuiltInSetCode));
    }
    auto* cancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("帐套名称："), tname);
    form->addRow(QStringLiteral("帐套备注："), tnote);
    auto* options = new QHBoxLayout;
    options->addWidget(chkDefault);
    options->addWidget(chkForbid);
    options->addStretch();
    form->addRow(QString(), options);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Ztgl_Add::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    okOnF5(this, [this] { btnOKClick(); });
}

void TF_Ztgl_Add::btnOKClick()
{
    // The exclusive group ensures that the two flags are not both true.
    const AccountSetInput input{tname->text(), tnote->text(), chkDefault->isChecked(), chkForbid->isChecked()};
    btnOK->setEnabled(false);
    QString refusal;
    try {
        // There are two ways to fail: a refusal comes back as a text, a database error as an
        // exception. Both enable the button again and leave the dialog open with the input, so the
        // user can correct it; only an empty refusal leads to accept.
        refusal = modified_ ? modifyAccountSet(dm_, *modified_, input) : createAccountSet(dm_, input);
    } catch (const db::DbError& e) {
        btnOK->setEnabled(true);
        ui::showError(e, this);
        return;
    }
    btnOK->setEnabled(true);
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

// ---- TF_Ztgl_BackUp / TF_Ztgl_Restore ---------------------------------------------------

TF_Ztgl_BackUp::TF_Ztgl_BackUp(db::TF_DataModule& dm, AccountSet set, Mode mode, QWidget* parent)
    : QDialog(parent), tpath(new QLineEdit(this)), btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      progress(new QProgressBar(this)), dm_(dm), set_(std::move(set)), mode_(mode)
{
    // One dialog serves both directions. The mode decides the captions, whether a directory or a
    // file is chosen, and which function btnOKClick calls.
    const bool backup = mode_ == Mode::Backup;
    setWindowTitle(backup ? QStringLiteral("帐套数据备份到文件") : QStringLiteral("从备份文件恢复帐套数据"));
    // A range from 0 to 0 turns the bar into a busy indicator, since neither copy function is
    // given a way to report steps.
    progress->setRange(0, 0);
    progress->hide();
    auto* choose = new QPushButton(QStringLiteral("..."), this);
    choose->setFixedWidth(36);
    connect(choose, &QPushButton::clicked, this, [this, backup] {
        const QString chosen = backup ? ui::existingDirectory(QStringLiteral("选择备份目录"), tpath->text(), this)
                                      : ui::openFileName(QStringLiteral("选择备份文件"), QString(), tpath->text(), this);
        // A cancelled choice returns an empty text and must not wipe the path already entered.
        if (!chosen.isEmpty())
            tpath->setText(chosen);
    });
    auto* cancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("帐套名称："), new QLabel(set_.name, this));
    form->addRow(QStringLiteral("帐套备注："), new QLabel(set_.note, this));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(tpath);
    pathRow->addWidget(choose);
    form->addRow(backup ? QStringLiteral("备份路径：") : QStringLiteral("恢复文件："), pathRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progress);
    layout->addLayout(buttons);
    resize(520, height());
    connect(btnOK, &QPushButton::clicked, this, &TF_Ztgl_BackUp::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    okOnF5(this, [this] { btnOKClick(); });
}

void TF_Ztgl_BackUp::btnOKClick()
{
    const bool backup = mode_ == Mode::Backup;
    progress->show();
    // The path goes on as it stands in the field, typed or chosen, without a check here. Whatever
    // is wrong with it has to come back in the returned text.
    const QString problem = backup ? backupAccountSet(dm_, set_, tpath->text()) : restoreAccountSet(dm_, set_, tpath->text());
    progress->hide();
    // After a problem the dialog stays open with its path for another try.
    if (!problem.isEmpty()) {
        ui::notice(problem, this);
        return;
    }
    ui::notice(text(backup ? kBackupDone : kRestoreDone), this);
    accept();
}

// ---- TF_Ztgl ----------------------------------------------------------------------------

TF_Ztgl::TF_Ztgl(const WindowContext& context)
    : QDialog(context.parent), context_(context), list_(context.dm.query(u"QueryXtzt")), grid_(new ui::DataGrid(this))
{
    setWindowTitle(QStringLiteral("帐套管理"));
    // The add, modify, backup and restore dialogs all run through this member, so replacing it
    // changes how they are run. The handlers ignore its result.
    runDialog = [](QDialog& d) { return d.exec(); };
    auto* buttons = new QHBoxLayout;
    // Makes a button, connects it to a member function and appends it to the row, so the order of
    // the calls is the order on screen. Auto-default is off so that Enter does not start adding,
    // modifying or deleting.
    auto button = [&](const QString& caption, void (TF_Ztgl::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("增加"), &TF_Ztgl::btnAddClick);
    button(QStringLiteral("修改"), &TF_Ztgl::btnModiClick);
    auto* copies = new QToolButton(this);
    copies->setText(QStringLiteral("备份恢复"));
    // The button has no action of its own; a click opens the menu at once.
    copies->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(copies);
    connect(menu->addAction(QStringLiteral("备份帐套数据到文件(&Y)")), &QAction::triggered, this, &TF_Ztgl::backupClick);
    connect(menu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)")), &QAction::triggered, this, &TF_Ztgl::restoreClick);
    copies->setMenu(menu);
    buttons->addWidget(copies);
    button(QStringLiteral("删除"), &TF_Ztgl::btnDeleClick);
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(exit);
    buttons->addStretch();

    ui::GridColumn isDefault{QStringLiteral("zt_default"), QStringLiteral("默认帐套")};
    isDefault.check = true;
    ui::GridColumn forbidden{QStringLiteral("zt_forbid"), QStringLiteral("是否禁用")};
    forbidden.check = true;
    // The list has its own connection; the working database stays open for the timers.
    context_.dm.connectZtDatabase();
    context_.dm.openQuery(list_, QStringLiteral("select * from jxc_xtzt order by id"));
    grid_->setDataset(list_, {{QStringLiteral("zt_sn"), QStringLiteral("编号")},
                              {QStringLiteral("zt_name"), QStringLiteral("帐套名称")},
                              isDefault,
                              forbidden,
                              {QStringLiteral("zt_note"), QStringLiteral("备注")}});
    // The first query ran before this connection was made, so its reset went unheard; that is why
    // the footer is also set once by hand below.
    connect(&list_, &db::Dataset::reset, this,
            [this] { grid_->setFooterText(u"zt_sn", QStringLiteral("合计:") + countText(list_)); });
    grid_->setFooterText(u"zt_sn", QStringLiteral("合计:") + countText(list_));
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid_);
    ui::applyFormFont(this, context_.state.formFontSize);
    resize(760, 480);
}

TF_Ztgl::~TF_Ztgl()
{
    // The list is closed first because it reads through the connection that is closed next.
    list_.close();
    context_.dm.closeZtDatabase();
}

void TF_Ztgl::reload()
{
    // The statement must stay the same as in the constructor, or the columns and the order would
    // change after the first edit.
    context_.dm.openQuery(list_, QStringLiteral("select * from jxc_xtzt order by id"));
}

std::optional<AccountSet> TF_Ztgl::current()
{
    if (!list_.active() || list_.isEmpty())
        return std::nullopt;
    // Only the code is taken from the row; the set itself is read anew, so the rules and dialogs
    // do not work with values that went stale in the grid. Callers must expect nullopt, as when no
    // row is there.
    return readAccountSet(context_.dm, list_.fieldByName(u"zt_sn").asString());
}

void TF_Ztgl::btnAddClick()
{
    TF_Ztgl_Add dialog(context_.dm, std::nullopt, this);
    runDialog(dialog);
    // The list is reloaded even after a cancelled dialog, because the result of runDialog is not
    // looked at.
    reload();
}

void TF_Ztgl::btnModiClick()
{
    if (const std::optional<AccountSet> set = current()) {
        TF_Ztgl_Add dialog(context_.dm, set, this);
        runDialog(dialog);
        reload();
    }
}

void TF_Ztgl::btnDeleClick()
{
    const std::optional<AccountSet> set = current();
    if (!set)
        return;
    // The refusal comes before the question, so the user is not asked to confirm a deletion that
    // the rules forbid.
    if (const QString refusal = deleteRefusal(*set); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (!ui::confirm(text(kDeleteSetQuestion), this))
        return;
    if (const QString problem = deleteAccountSet(context_.dm, *set); !problem.isEmpty())
        ui::notice(problem, this);
    // Runs after a failure too, so the list shows what is stored and not what was expected.
    reload();
}

void TF_Ztgl::backupClick()
{
    const std::optional<AccountSet> set = current();
    if (!set)
        return;
    TF_Ztgl_BackUp dialog(context_.dm, *set, TF_Ztgl_BackUp::Mode::Backup, this);
    runDialog(dialog);
}

void TF_Ztgl::restoreClick()
{
    const std::optional<AccountSet> set = current();
    if (!set)
        return;
    // The rule needs the file name of the database now in use as well as the set. It is asked
    // before the dialog opens, so no file is chosen in vain.
    if (const QString refusal = restoreRefusal(*set, context_.state.curDbFileName); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    TF_Ztgl_BackUp dialog(context_.dm, *set, TF_Ztgl_BackUp::Mode::Restore, this);
    runDialog(dialog);
}

// ---- TF_Nzjs ----------------------------------------------------------------------------

TF_Nzjs::TF_Nzjs(const WindowContext& context)
    : QDialog(context.parent), dateCg(new QDateEdit(this)), ldate(new QLabel(this)),
      chkBackup(new QCheckBox(QStringLiteral("结算时备份数据库"), this)),
      btnOK(new QPushButton(QStringLiteral("确定结算"), this)), progress(new QProgressBar(this)), context_(context),
      history_(context.dm.query(u"Q_Nzjs")), grid_(new ui::DataGrid(this))
{
    setWindowTitle(QStringLiteral("数据结算"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    chkBackup->setChecked(true);
    progress->setTextVisible(false);
    progress->setValue(0);
    auto* exportButton = new QPushButton(QStringLiteral("导出"), this);
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {btnOK, exportButton, exit})
        b->setAutoDefault(false);

    const common::RunState& s = context_.state;
    // The same formats serve the columns and the footer sums, so both show the decimals set for
    // quantities and amounts.
    const QString quantity = common::qtyColumnFormat(s.quantityDecimals);
    const QString amount = common::amountSummaryFormat(s.amountDecimals);
    // Builds a numeric column. The number of documents gets an empty format and 0 decimals, as it
    // is a whole count.
    auto number = [](const char* field, const QString& caption, const QString& format, int decimals) {
        ui::GridColumn c{QLatin1String(field), caption};
        c.format = format;
        c.decimals = decimals;
        return c;
    };
    grid_->setDataset(history_, {{QStringLiteral("nj_jsrq"), QStringLiteral("结算日期")},
                                 {QStringLiteral("nj_year"), QStringLiteral("年份")},
                                 {QStringLiteral("nj_xm"), QStringLiteral("结算项目")},
                                 number("nj_ds", QStringLiteral("单据数"), QString(), 0),
                                 number("nj_sl", QStringLiteral("数量"), quantity, s.quantityDecimals),
                                 number("nj_je", QStringLiteral("金额"), amount, s.amountDecimals)});
    // The formats are captured by value because they are locals of the constructor, while this
    // runs at each later reset. Sums are asked only of an open dataset and count as 0 otherwise.
    // The connection is made before the reload at the end, so the first load fills the footer as
    // well.
    connect(&history_, &db::Dataset::reset, this, [this, quantity, amount] {
        grid_->setFooterText(u"nj_jsrq", QStringLiteral("记录数：") + countText(history_));
        const bool rows = history_.active();
        grid_->setFooterText(u"nj_ds", QString::number(rows ? history_.sum(u"nj_ds") : 0));
        grid_->setFooterText(u"nj_sl", common::formatNumber(rows ? history_.sum(u"nj_sl") : 0, quantity));
        grid_->setFooterText(u"nj_je", common::formatNumber(rows ? history_.sum(u"nj_je") : 0, amount));
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("结算日期："), this));
    top->addWidget(dateCg);
    top->addWidget(ldate);
    top->addStretch();
    top->addWidget(chkBackup);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(exportButton);
    buttons->addWidget(exit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    for (const char16_t* note : {u"数据结算前一定要备份数据库。结算日期(含)及之前的数据将被删除。",
                                 u"提示：结算时需要较长时间，请耐心等待。", u"注：库存盘点项的数量为盘点数量，金额为库存数量。"})
        layout->addWidget(new QLabel(text(note), this));
    layout->addLayout(buttons);
    layout->addWidget(progress);
    layout->addWidget(grid_);
    resize(860, 560);

    connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        ldate->setText(text(kSettlementDeletes).arg(db::dateText(d)));
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Nzjs::btnOKClick);
    connect(exportButton, &QPushButton::clicked, this, &TF_Nzjs::btnExportClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    const QDate today = context_.dm.clock().today();
    // The proposal is the last day of the previous year: on 2024-07-15 it is 2023-12-31.
    dateCg->setDate(QDate(today.year() - 1, 12, 31));
    // setDate emits dateChanged only when the date really changes, so the label gets its first
    // text directly.
    ldate->setText(text(kSettlementDeletes).arg(db::dateText(dateCg->date())));
    ui::applyFormFont(this, s.formFontSize);
    reload();
}

void TF_Nzjs::reload()
{
    // The newest year comes first, and within a year the rows keep the order of their ids.
    context_.dm.openQuery(history_, QStringLiteral("select * from jxc_nj order by nj_year desc, id"));
}

void TF_Nzjs::btnExportClick()
{
    ui::exportGrid(*grid_, this);
}

void TF_Nzjs::btnOKClick()
{
    const QDate cut = dateCg->date();
    const QString cutText = db::dateText(cut);
    db::TF_DataModule& dm = context_.dm;
    // This extra question appears only when settledOnOrAfter reports a settlement for the chosen
    // date; the general question below is always asked next. Declining either one leaves the data
    // untouched.
    if (settledOnOrAfter(dm.ADOConn, cut) && !ui::confirm(cutText + text(kSettledAgainSuffix), this))
        return;
    if (!ui::confirm(text(kSettleQuestionHead) + cutText + text(kSettleQuestionTail), this))
        return;
    // The button stays disabled until the work ends, so every way out below has to enable it
    // again, the failed backup included.
    btnOK->setEnabled(false);
    if (chkBackup->isChecked()) {
        const QString file = settlementBackupFile(dm.programFolder(), context_.state.curAccountSetName, dm.clock().now());
        const CopyResult copy = backupWorkingDatabase(dm, file);
        // A failed backup ends the run here, before the settlement has deleted anything.
        if (!copy.ok) {
            ui::notice(text(kBackupFailed) + copy.error, this);
            btnOK->setEnabled(true);
            return;
        }
        ui::notice(text(kSettleBackupDone) + QDir::toNativeSeparators(file), this);
    }
    // Returns only when the worker has finished. The history is reloaded before the message, after
    // an error too, so the grid behind it is already current.
    const QString error = settleInBackground(cut);
    reload();
    btnOK->setEnabled(true);
    if (!error.isEmpty()) {
        ui::notice(error, this);
        return;
    }
    ui::notice(text(kSettleDone), this);
}

QString TF_Nzjs::settleInBackground(const QDate& cut)
{
    db::TF_DataModule& dm = context_.dm;
    // Everything the worker needs from the data module is read here, on the window's thread. The
    // worker gets plain values, either a server address or a file path, and opens its own
    // connection instead of using dm.ADOConn.
    const bool onServer = dm.ADOConn.engine() == db::Engine::Server;
    const QString file = dm.ADOConn.path();
    const db::ServerAddress server = onServer ? dm.installation().serverAddress() : db::ServerAddress{};
    const QDate today = dm.clock().today();
    QString error;
    progress->setValue(0);
    // The lambda captures the locals by reference, which holds only because this function does not
    // return before the thread has ended.
    QThread* worker = QThread::create([&, this] {
        // An exception that left the thread's function would end the program, so the handlers turn
        // it into a text. The error is written by the worker and read only after the wait below,
        // so it needs no lock.
        try {
            db::Connection conn;
            if (onServer)
                conn.openServer(server);
            else
                conn.open(file);
            settle(conn, cut, today, [this](int done, int steps) {
                // Widgets may be touched only on their own thread, so the update is queued to the
                // thread of the bar. Both numbers are copied because the call runs later, when the
                // callback has already returned. After step 3 of 8 the bar has the range 0 to 8
                // and the value 3.
                QMetaObject::invokeMethod(progress, [this, done, steps] {
                    progress->setRange(0, steps);
                    progress->setValue(done);
                });
            });
        } catch (const db::DbError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    });
    QEventLoop wait;
    // Connected before the start, so that even a very short run cannot finish unnoticed and leave
    // the loop waiting.
    connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    // The loop keeps painting and delivers the queued progress. Clicks and keys are held back
    // meanwhile, so the dialog cannot be closed or the settlement started again; they are not
    // discarded but delivered afterwards.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // finished is emitted shortly before the thread has really ended, and deleting a running
    // QThread crashes the program, so wait has to come before delete.
    worker->wait();
    delete worker;
    return error;
}

}  // namespace shell
