#include "finance/windows/expenses_window.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/windows/expense_dialog.h"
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

void fillFilters(QComboBox* type, QComboBox* department, db::TF_DataModule& dm)
{
    ui::fillCodeCombo(type, dm, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("id"),
                      QStringLiteral("id"), QStringLiteral("全部项目"));
    ui::fillCodeCombo(department, dm, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                      QStringLiteral("id"), QStringLiteral("所有部门"));
    type->setCurrentIndex(0);
    department->setCurrentIndex(0);
}

// Dates with their menu, the type and the department of a page.
void setUpFilters(ui::ListPage* p, QComboBox* type, QComboBox* department, const char* from, const char* to)
{
    p->dateRange()->show();
    p->dateRange()->fromEdit()->setObjectName(QLatin1String(from));
    p->dateRange()->toEdit()->setObjectName(QLatin1String(to));
    p->searchRow()->insertWidget(0, new QLabel(QStringLiteral("项目类型："), p));
    p->searchRow()->insertWidget(1, type);
    p->searchRow()->insertWidget(2, new QLabel(QStringLiteral("部门名称："), p));
    p->searchRow()->insertWidget(3, department);
    p->searchButton()->setText(QStringLiteral("查询(F2)"));
}

const QStringList kAmount{QStringLiteral("fy_je")};

}  // namespace

TF_Fyjsr::TF_Fyjsr(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      entryPage(new ui::ListPage(this)),
      statsPage(new ui::ListPage(this)),
      summaryGrid(new ui::DataGrid(this)),
      comFylx(new QComboBox(this)),
      comDept(new QComboBox(this)),
      comFylx2(new QComboBox(this)),
      comDept2(new QComboBox(this)),
      rbDetail(new QRadioButton(QStringLiteral("明细表"), this)),
      rbSummary(new QRadioButton(QStringLiteral("汇总表"), this)),
      btnCheckAll(nullptr),
      btnUnCheck(nullptr),
      dm_(dm),
      state_(state),
      pending_(dm.query(u"Q_Fysr2")),
      detail_(dm.query(u"Q_Fysr1")),
      summary_(dm.query(u"Q_DhxsHZ"))
{
    setObjectName(QStringLiteral("TF_Fyjsr"));
    setWindowTitle(QStringLiteral("费用及收入"));
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    buildEntry();
    buildStats();
    pages->addTab(entryPage, QStringLiteral("费用及收入"));
    pages->addTab(statsPage, QStringLiteral("费用及收入统计"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1100, 640);
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { page == 0 ? searchPending() : searchStats(); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_Fyjsr::buildEntry()
{
    ui::ListPage* p = entryPage;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    add("btnAddFy", u"增加费用", [this] { addRow(ExpenseKind::Expense); });
    add("btnAddSr", u"增加收入", [this] { addRow(ExpenseKind::Income); });
    add("btnModi", u"修改", [this] { btnModiClick(); });
    add("btnDel", u"删除", [this] { btnDelClick(); });
    btnCheckAll = add("btnCheckAll", u"审核全部", [this] { btnCheckAllClick(); });
    add("btnView", u"查看单据", [this] { btnViewClick(); });
    add("btnPrint", u"打印", [this] { printPending(); });
    add("btnExport", u"导出", [this] {
        if (!pending_.isEmpty())
            entryPage->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
    });
    add("btnExit", u"退出", [this] { reject(); });

    setUpFilters(p, comFylx, comDept, "tdate11", "tdate12");
    p->searchLabel()->hide();
    p->searchEdit()->hide();
    connect(p->searchButton(), &QPushButton::clicked, this, &TF_Fyjsr::searchPending);
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Fyjsr::searchPending);
    p->grid()->setDataset(pending_, {col("gl_djh", u"单据号"), col("fy_rq", u"日期"), col("fy_je", u"金额", true),
                                     col("de_name", u"部门"), col("fy_kmmc", u"账户名称"), col("fy_lx", u"费用类型"),
                                     col("u_name", u"经办人"), col("a_name", u"操作员"), col("fy_note", u"备注"),
                                     col("id", u"id", false, true), col("fy_sc", u"fy_sc", false, true),
                                     col("u_sn", u"u_sn", false, true)});
    connect(p->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("审核(&Z)"), this, &TF_Fyjsr::btnCheckClick);
    connect(p->grid(), &ui::DataGrid::contextMenuRequested, this, [this, menu](const QPoint& at) {
        if (!pending_.isEmpty()) {
            menu->actions().front()->setEnabled(btnCheckAll->isEnabled());
            menu->popup(at);
        }
    });
}

void TF_Fyjsr::buildStats()
{
    ui::ListPage* p = statsPage;
    const auto add = [&](const char* name, const char16_t* caption, auto slot) { return button(p, name, caption, slot); };
    btnUnCheck = add("btnUnCheck", u"取消审核", [this] { btnUnCheckClick(); });
    add("btnView2", u"查看单据", [this] {
        if (rbDetail->isChecked() && !detail_.isEmpty() && detail_.recNo() >= 0)
            setPrinPara(detail_.value(detail_.recNo(), detail_.fieldIndex(u"id")).toInteger());
    });
    add("btnPrint2", u"打印", [this] { printStats(); });
    add("btnExport2", u"导出", [this] {
        const bool summed = rbSummary->isChecked();
        if ((summed ? summary_ : detail_).isEmpty())
            return;
        if (summed)
            ui::exportGrid(*summaryGrid, this, QString::fromUtf16(ui::kXlsxOrXlsFilter));
        else
            statsPage->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
    });
    add("btnExit2", u"退出", [this] { reject(); });

    setUpFilters(p, comFylx2, comDept2, "tdate21", "tdate22");
    p->searchLabel()->setText(QStringLiteral("单据号/账户/备注："));
    p->searchEdit()->setObjectName(QStringLiteral("tkey"));
    p->searchRow()->insertWidget(p->searchRow()->indexOf(p->searchEdit()) + 1,
                                 new QLabel(QStringLiteral("明细表可以查询经办人"), p));
    p->searchRow()->addWidget(rbDetail);
    p->searchRow()->addWidget(rbSummary);
    connect(p->searchButton(), &QPushButton::clicked, this, &TF_Fyjsr::searchStats);
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Fyjsr::searchStats);
    connect(rbDetail, &QRadioButton::clicked, this, [this] { showSummary(false); });
    connect(rbSummary, &QRadioButton::clicked, this, [this] { showSummary(true); });
    p->grid()->setDataset(detail_, {col("gl_djh", u"单据号"), col("fy_rq", u"日期"), col("fy_je", u"金额", true),
                                    col("de_name", u"部门名称"), col("fy_kmmc", u"账户名称"), col("fy_lx", u"费用类型"),
                                    col("a_name", u"操作员"), col("u_name", u"经办人"), col("fy_note", u"备注"),
                                    col("id", u"id", false, true), col("u_sn", u"u_sn", false, true),
                                    col("fy_sc", u"fy_sc", false, true), col("fy_flag", u"fy_flag", false, true),
                                    col("fy_chk", u"fy_chk", false, true)});
    summaryGrid->setDataset(summary_, {col("de_name", u"部门名称"), col("fy_lx", u"项目名称"),
                                       col("fyje", u"总金额", true), col("fy_note", u"附加说明")});
    if (auto* layout = qobject_cast<QVBoxLayout*>(p->layout()))
        layout->addWidget(summaryGrid, 1);
    summaryGrid->hide();
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("取消审核(&Z)"), this, &TF_Fyjsr::btnUnCheckClick);
    connect(p->grid(), &ui::DataGrid::contextMenuRequested, this, [this, menu](const QPoint& at) {
        if (!detail_.isEmpty()) {
            menu->actions().front()->setEnabled(btnUnCheck->isEnabled());
            menu->popup(at);
        }
    });
}

void TF_Fyjsr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Fyjsr::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    const QDate today = dm_.clock().today();
    for (ui::ListPage* p : {entryPage, statsPage}) {
        p->dateRange()->openOn(today);
        p->searchEdit()->clear();
    }
    fillFilters(comFylx, comDept, dm_);
    fillFilters(comFylx2, comDept2, dm_);
    {
        const QSignalBlocker quiet(pages);
        pages->setCurrentIndex(1);
    }
    rbDetail->setChecked(true);
    showSummary(false);
    applyRights();
}

void TF_Fyjsr::applyRights()
{
    const bool may = common::hasRight(dm_, state_, u"rcgl", 13);
    btnCheckAll->setEnabled(may);
    btnUnCheck->setEnabled(may);
}

void TF_Fyjsr::showSummary(bool on)
{
    statsPage->grid()->setVisible(!on);
    summaryGrid->setVisible(on);
    searchStats();
}

ExpenseSearch TF_Fyjsr::searchOf(ui::ListPage* page, QComboBox* type, QComboBox* department) const
{
    ExpenseSearch s;
    s.from = page->dateRange()->from();
    s.to = page->dateRange()->to();
    s.type = type->currentText();
    s.department = department->currentIndex() >= 0 ? ui::getComboCode(department, department->currentIndex()) : QString();
    s.key = page->searchEdit()->isVisibleTo(page) ? page->searchEdit()->text() : QString();
    return s;
}

void TF_Fyjsr::searchPending()
{
    try {
        const auto [sql, params] = pendingExpenseQuery(searchOf(entryPage, comFylx, comDept));
        dm_.openQuery(pending_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    footer(entryPage->grid(), pending_, kAmount, u"gl_djh");
}

void TF_Fyjsr::searchStats()
{
    const ExpenseSearch s = searchOf(statsPage, comFylx2, comDept2);
    try {
        if (rbSummary->isChecked()) {
            const auto [sql, params] = expenseSummaryQuery(s);
            dm_.openQuery(summary_, sql, params);
            footer(summaryGrid, summary_, {QStringLiteral("fyje")}, u"de_name");
        } else {
            const auto [sql, params] = approvedExpenseQuery(s);
            dm_.openQuery(detail_, sql, params);
            footer(statsPage->grid(), detail_, kAmount, u"gl_djh");
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Fyjsr::runEntryDialog(ExpenseKind kind, std::int64_t rowId)
{
    std::int64_t printRow = 0;
    {
        ExpenseDialog dialog(dm_, state_, kind, rowId, this);
        dialog.runDialog = runDialog;
        runDialog(dialog);
        printRow = dialog.printRowId();
    }
    searchPending();
    if (printRow != 0)
        setPrinPara(printRow);
}

void TF_Fyjsr::addRow(ExpenseKind kind)
{
    runEntryDialog(kind, 0);
}

void TF_Fyjsr::btnModiClick()
{
    if (pending_.isEmpty() || pending_.recNo() < 0)
        return;
    const int r = pending_.recNo();
    const QString flag = pending_.text(r, pending_.fieldIndex(u"fy_flag"));
    if (flag != u"1" && flag != u"2")
        return;
    runEntryDialog(flag == u"2" ? ExpenseKind::Income : ExpenseKind::Expense,
                   pending_.value(r, pending_.fieldIndex(u"id")).toInteger());
}

void TF_Fyjsr::btnDelClick()
{
    if (pending_.isEmpty() || pending_.recNo() < 0)
        return;
    const int r = pending_.recNo();
    if (pending_.text(r, pending_.fieldIndex(u"fy_flag")).isEmpty()
        || !ui::confirm(QStringLiteral("您确定要删除该信息吗！"), this))
        return;
    try {
        deleteExpense(dm_, pending_.text(r, pending_.fieldIndex(u"gl_djh")));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchPending();
}

void TF_Fyjsr::checkDj(const QString& number)
{
    try {
        approveExpense(dm_, state_, number);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Fyjsr::btnCheckClick()
{
    if (!btnCheckAll->isEnabled() || pending_.isEmpty() || pending_.recNo() < 0)
        return;
    if (!ui::confirm(QStringLiteral("您确定要审核当前信息吗！"), this))
        return;
    checkDj(pending_.text(pending_.recNo(), pending_.fieldIndex(u"gl_djh")));
    searchPending();
}

void TF_Fyjsr::btnCheckAllClick()
{
    if (!btnCheckAll->isEnabled() || pending_.isEmpty())
        return;
    if (!ui::confirm(QString::fromUtf16(texts::kApproveAllListQuestion), this))
        return;
    QStringList numbers;
    const int c = pending_.fieldIndex(u"gl_djh");
    for (int r = 0; r < pending_.recordCount(); ++r)
        numbers << pending_.text(r, c);
    try {
        approveAllExpenses(dm_, state_, numbers);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchPending();
}

void TF_Fyjsr::btnUnCheckClick()
{
    if (!btnUnCheck->isEnabled() || !rbDetail->isChecked() || detail_.isEmpty() || detail_.recNo() < 0)
        return;
    const int r = detail_.recNo();
    const QString flag = detail_.text(r, detail_.fieldIndex(u"fy_flag"));
    if (flag != u"1" && flag != u"2")
        return;
    if (!ui::confirm(QStringLiteral("您确定要取消审核当前信息吗！"), this))
        return;
    try {
        unapproveExpense(dm_, detail_.text(r, detail_.fieldIndex(u"gl_djh")));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    searchStats();
}

void TF_Fyjsr::report(const common::PrintResult& result)
{
    if (!result.ok())
        ui::notice(result.message, this);
}

void TF_Fyjsr::setPrinPara(std::int64_t rowId)
{
    const auto output = printOutput(this);
    report(printExpenseVoucher(dm_, expenseVoucherVariables(dm_, state_, rowId), *output));
}

void TF_Fyjsr::btnViewClick()
{
    if (!pending_.isEmpty() && pending_.recNo() >= 0)
        setPrinPara(pending_.value(pending_.recNo(), pending_.fieldIndex(u"id")).toInteger());
}

void TF_Fyjsr::printPending()
{
    if (pending_.isEmpty())
        return;
    const auto output = printOutput(this);
    report(printExpenseList(dm_, ExpenseList::Pending, pending_, entryPage->dateRange()->from(),
                            entryPage->dateRange()->to(), *output));
}

void TF_Fyjsr::printStats()
{
    const bool summed = rbSummary->isChecked();
    db::Dataset& rows = summed ? summary_ : detail_;
    if (rows.isEmpty())
        return;
    const auto output = printOutput(this);
    report(printExpenseList(dm_, summed ? ExpenseList::Summary : ExpenseList::Detail, rows,
                            statsPage->dateRange()->from(), statsPage->dateRange()->to(), *output));
}

bool TF_Fyjsr::FormKeyDown(QKeyEvent& key)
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
