#include "finance/windows/cash_journal_window.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/windows/accounts_window.h"
#include "finance/windows/cash_movement_dialog.h"
#include "finance/windows/list_parts.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace finance {

namespace {

using namespace list_parts;

void fillAccounts(QComboBox* combo, db::TF_DataModule& dm)
{
    ui::fillCodeCombo(combo, dm, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                      QStringLiteral("id"), t(texts::kAllAccounts));
    combo->setCurrentIndex(0);
}

// Dates with their menu, the account and the key of a page.
void setUpFilters(ui::ListPage* p, QComboBox* account, const char* from, const char* to, const char* key)
{
    p->dateRange()->show();
    p->dateRange()->fromEdit()->setObjectName(QLatin1String(from));
    p->dateRange()->toEdit()->setObjectName(QLatin1String(to));
    p->searchRow()->insertWidget(0, new QLabel(QStringLiteral("账户名称："), p));
    p->searchRow()->insertWidget(1, account);
    p->searchLabel()->setText(QStringLiteral("查询内容："));
    p->searchEdit()->setObjectName(QLatin1String(key));
    p->searchEdit()->setPlaceholderText(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
    p->searchButton()->setText(QStringLiteral("查询(F2)"));
}

CashSearch searchOf(ui::ListPage* page, QComboBox* account)
{
    return {page->dateRange()->from(), page->dateRange()->to(), account->currentText(), page->searchEdit()->text()};
}

}  // namespace

TF_Xjyh::TF_Xjyh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      entryPage(new ui::ListPage(this)),
      statsPage(new ui::ListPage(this)),
      summaryGrid(new ui::DataGrid(this)),
      comYhzh(new QComboBox(this)),
      comYhzh2(new QComboBox(this)),
      rbDetail(new QRadioButton(QStringLiteral("明细表"), this)),
      rbSummary(new QRadioButton(QStringLiteral("汇总表"), this)),
      btnCheck(nullptr),
      btnUnCheck(nullptr),
      btnAccounts(nullptr),
      dm_(dm),
      state_(state),
      pending_(dm.query(u"Q_Xjyh2")),
      detail_(dm.query(u"Q_Dhxssp")),
      summary_(dm.query(u"Q_Xjyh1"))
{
    setObjectName(QStringLiteral("TF_Xjyh"));
    setWindowTitle(QStringLiteral("现金银行"));
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    // The account set-up lives for one call.
    openAccounts = [this](QWidget* p) {
        TF_Yhzh accounts(dm_, state_, p);
        accounts.runDialog = runDialog;
        runDialog(accounts);
    };
    buildEntry();
    buildStats();
    pages->addTab(entryPage, QStringLiteral("现金银行"));
    pages->addTab(statsPage, QStringLiteral("现金银行统计"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1100, 640);
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { page == 0 ? searchPending() : searchStats(); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_Xjyh::buildEntry()
{
    ui::ListPage* p = entryPage;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    add("btnCk", u"出款", [this] { addMovement(CashKind::PayOut); });
    add("btnJk", u"进款", [this] { addMovement(CashKind::PayIn); });
    add("btnZz", u"银行转账", [this] { addMovement(CashKind::Transfer); });
    add("btnModi", u"修改", [this] { btnModiClick(); });
    add("btnDel", u"删除", [this] { btnDelClick(); });
    btnCheck = add("btnCheck", u"审核", [this] { btnCheckClick(); });
    add("btnView", u"查看单据", [this] { btnViewClick(); });
    add("btnPrint", u"打印", [this] { printPending(); });
    add("btnExport", u"导出", [this] {
        if (!pending_.isEmpty())
            entryPage->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
    });
    btnAccounts = add("btnQcjz", u"期初建账", [this] {
        if (openAccounts)
            openAccounts(this);
        searchPending();
    });
    add("btnExit", u"退出", [this] { reject(); });

    setUpFilters(p, comYhzh, "tdate11", "tdate12", "tKey1");
    connect(p->searchButton(), &QPushButton::clicked, this, &TF_Xjyh::searchPending);
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Xjyh::searchPending);
    p->grid()->setDataset(pending_, {col("xj_rq", u"日期"), col("gl_djh", u"单据号"), col("xj_dlx", u"单据类型"),
                                     col("xj_je", u"发生金额", true), col("xj_kmmc", u"账户名称"),
                                     col("ghs_name", u"往来单位"), col("u_name", u"经办人"), col("a_name", u"操作员"),
                                     col("xj_note", u"备注"), col("id", u"id", false, true),
                                     col("xj_ljje", u"期末余额", true, true), col("ck_name", u"ck_name", false, true)});
    connect(p->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("审核(&Z)"), this, &TF_Xjyh::btnCheckClick);
    connect(p->grid(), &ui::DataGrid::contextMenuRequested, this, [this, menu](const QPoint& at) {
        if (!pending_.isEmpty()) {
            menu->actions().front()->setEnabled(btnCheck->isEnabled());
            menu->popup(at);
        }
    });
}

void TF_Xjyh::buildStats()
{
    ui::ListPage* p = statsPage;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    btnUnCheck = add("btnUnCheck", u"取消审核", [this] { btnUnCheckClick(); });
    add("btnRecalc", u"重新计算", [this] { btnRecalcClick(); });
    add("btnPrint2", u"打印", [this] { printStats(); });
    add("btnExport2", u"导出", [this] {
        const bool summed = rbSummary->isChecked();
        if ((summed ? summary_ : detail_).isEmpty())
            return;
        if (summed)
            ui::exportGrid(*summaryGrid, this, QString::fromUtf16(ui::kXlsFilter));
        else
            statsPage->exportToExcel(QString::fromUtf16(ui::kXlsFilter));
    });
    add("btnExit2", u"退出", [this] { reject(); });

    setUpFilters(p, comYhzh2, "tdate21", "tdate22", "tKey2");
    p->searchRow()->addWidget(rbDetail);
    p->searchRow()->addWidget(rbSummary);
    connect(p->searchButton(), &QPushButton::clicked, this, &TF_Xjyh::searchStats);
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Xjyh::searchStats);
    connect(rbDetail, &QRadioButton::clicked, this, [this] { showSummary(false); });
    connect(rbSummary, &QRadioButton::clicked, this, [this] { showSummary(true); });
    p->grid()->setDataset(detail_, {col("xj_rq", u"日期"), col("gl_djh", u"单据号"), col("xj_dlx", u"单据类型"),
                                    col("xj_je", u"发生金额", true), col("xj_ljje", u"累计余额", true),
                                    col("xj_kmmc", u"账户名称"), col("ghs_name", u"往来单位"), col("u_name", u"经办人"),
                                    col("a_name", u"操作员"), col("xj_note", u"备注"), col("id", u"id", false, true),
                                    col("ghs_sn", u"ghs_sn", false, true), col("ck_name", u"ck_name", false, true),
                                    col("xj_chk", u"xj_chk", false, true)});
    summaryGrid->setDataset(summary_, {col("xj_kmmc", u"账户名称"), col("sfje", u"发生金额", true),
                                       col("ljje", u"累计余额", true)});
    if (auto* layout = qobject_cast<QVBoxLayout*>(p->layout()))
        layout->addWidget(summaryGrid, 1);
    summaryGrid->hide();
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("取消审核(&Z)"), this, &TF_Xjyh::btnUnCheckClick);
    connect(p->grid(), &ui::DataGrid::contextMenuRequested, this, [this, menu](const QPoint& at) {
        if (!detail_.isEmpty()) {
            menu->actions().front()->setEnabled(btnUnCheck->isEnabled());
            menu->popup(at);
        }
    });
}

void TF_Xjyh::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Xjyh::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    const QDate today = dm_.clock().today();
    for (ui::ListPage* p : {entryPage, statsPage}) {
        p->dateRange()->openOn(today);
        p->searchEdit()->clear();
    }
    fillAccounts(comYhzh, dm_);
    fillAccounts(comYhzh2, dm_);
    btnAccounts->setVisible(bool(openAccounts));
    {
        const QSignalBlocker quiet(pages);
        pages->setCurrentIndex(1);
    }
    rbDetail->setChecked(true);
    showSummary(false);
    applyRights();
}

void TF_Xjyh::applyRights()
{
    const bool may = common::hasRight(dm_, state_, u"rcgl", 14);
    btnCheck->setEnabled(may);
    btnUnCheck->setEnabled(may);
}

void TF_Xjyh::showSummary(bool on)
{
    statsPage->grid()->setVisible(!on);
    summaryGrid->setVisible(on);
    searchStats();
}

void TF_Xjyh::searchPending()
{
    try {
        const auto [sql, params] = pendingCashQuery(searchOf(entryPage, comYhzh));
        dm_.openQuery(pending_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(entryPage->grid(), pending_, {QStringLiteral("xj_je")}, u"xj_rq");
}

void TF_Xjyh::searchStats()
{
    const CashSearch s = searchOf(statsPage, comYhzh2);
    try {
        if (rbSummary->isChecked()) {
            const auto [sql, params] = cashSummaryQuery(s);
            dm_.openQuery(summary_, sql, params);
            footer(summaryGrid, summary_, {QStringLiteral("sfje"), QStringLiteral("ljje")}, u"xj_kmmc");
        } else {
            const auto [sql, params] = approvedCashQuery(s);
            dm_.openQuery(detail_, sql, params);
            footer(statsPage->grid(), detail_, {QStringLiteral("xj_je")}, u"xj_rq");
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Xjyh::addMovement(CashKind kind)
{
    CashMovementDialog dialog(dm_, state_, kind, 0, this);
    dialog.printOutput = printOutput;
    runDialog(dialog);
    searchPending();
}

bool TF_Xjyh::currentPending(QString& number, std::int64_t& id) const
{
    if (pending_.isEmpty() || pending_.recNo() < 0)
        return false;
    number = pending_.text(pending_.recNo(), pending_.fieldIndex(u"gl_djh"));
    id = pending_.value(pending_.recNo(), pending_.fieldIndex(u"id")).toInteger();
    return true;
}

void TF_Xjyh::btnModiClick()
{
    QString number;
    std::int64_t id = 0;
    if (!currentPending(number, id))
        return;
    const bool payOut = number.startsWith(u"XC");
    if (!payOut && !number.startsWith(u"XJ")) {
        ui::notice(t(texts::kModifyOnlyInOut), this);
        return;
    }
    CashMovementDialog dialog(dm_, state_, payOut ? CashKind::PayOut : CashKind::PayIn, id, this);
    dialog.printOutput = printOutput;
    runDialog(dialog);
    searchPending();
}

void TF_Xjyh::btnDelClick()
{
    QString number;
    std::int64_t id = 0;
    if (!currentPending(number, id) || !ui::confirm(QStringLiteral("您确定要删除该信息吗！"), this))
        return;
    try {
        deleteCash(dm_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchPending();
}

void TF_Xjyh::checkDj(const QString& number)
{
    try {
        approveCash(dm_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchPending();
}

void TF_Xjyh::btnCheckClick()
{
    QString number;
    std::int64_t id = 0;
    if (!btnCheck->isEnabled() || !currentPending(number, id))
        return;
    if (ui::confirm(QStringLiteral("您确定要审核当前信息吗！"), this))
        checkDj(number);
}

void TF_Xjyh::btnUnCheckClick()
{
    if (!btnUnCheck->isEnabled() || !rbDetail->isChecked() || detail_.isEmpty() || detail_.recNo() < 0)
        return;
    const QString number = detail_.text(detail_.recNo(), detail_.fieldIndex(u"gl_djh"));
    if (!number.startsWith(u"XC") && !number.startsWith(u"XJ") && !number.startsWith(u"XZ")) {
        ui::notice(t(texts::kUncheckOnlyCash), this);
        return;
    }
    if (!ui::confirm(QStringLiteral("您确定要取消审核当前信息吗！"), this))
        return;
    try {
        unapproveCash(dm_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchStats();
}

void TF_Xjyh::btnRecalcClick()
{
    const QString from = db::dateText(statsPage->dateRange()->from());
    if (!ui::confirm(recomputeQuestion(comYhzh2->currentText(), from), this))
        return;
    try {
        recomputeAccounts(dm_, comYhzh2->currentText(), from);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    ui::notice(t(texts::kRecomputeDone), this);
    searchStats();
}

void TF_Xjyh::report(const common::PrintResult& result)
{
    if (!result.ok())
        ui::notice(result.message, this);
}

void TF_Xjyh::setPrinPara(std::int64_t rowId)
{
    const auto output = printOutput(this);
    report(printCashVoucher(dm_, cashVoucherVariables(dm_, state_, rowId), *output));
}

void TF_Xjyh::btnViewClick()
{
    QString number;
    std::int64_t id = 0;
    if (currentPending(number, id))
        setPrinPara(id);
}

void TF_Xjyh::printPending()
{
    if (pending_.isEmpty())
        return;
    const auto output = printOutput(this);
    report(printCashList(dm_, CashList::Pending, pending_, entryPage->dateRange()->from(),
                         entryPage->dateRange()->to(), *output));
}

void TF_Xjyh::printStats()
{
    const bool summed = rbSummary->isChecked();
    db::Dataset& rows = summed ? summary_ : detail_;
    if (rows.isEmpty())
        return;
    const auto output = printOutput(this);
    report(printCashList(dm_, summed ? CashList::Summary : CashList::Detail, rows, statsPage->dateRange()->from(),
                         statsPage->dateRange()->to(), *output));
}

bool TF_Xjyh::FormKeyDown(QKeyEvent& key)
{
    if (key.key() == Qt::Key_F2) {
        pages->currentIndex() == 0 ? searchPending() : searchStats();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

}  // namespace finance
