/*
 * Shows two date-ranged lists over named queries of the data module. One sums up the current
 * cashier's sales by goods, with printing and Excel export; the other lists till documents with
 * the lines of the selected one and prints a receipt again. The grids are bound to their queries
 * once, in the constructors, and each search refills the same queries. Because the constructors
 * end with a search, both dialogs open with today's rows. Output goes through replaceable
 * factories, so the printing code does not choose the device itself.
 */
#include "pos/windows/till_lists.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/dataset.h"
#include "pos/shift.h"
#include "pos/texts.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// Field names are plain ASCII, while captions are Chinese text in UTF-8, hence the two
// conversions. Columns without a decimals argument keep -1; amounts and quantities pass 2.
ui::GridColumn column(const char* field, const char* caption, int decimals = -1)
{
    ui::GridColumn c{QString::fromLatin1(field), QString::fromUtf8(caption)};
    c.decimals = decimals;
    return c;
}

QDateEdit* dateEdit(QWidget* parent, const QDate& day)
{
    auto* edit = new QDateEdit(day, parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TF_Posxs_Syymx::TF_Posxs_Syymx(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      sdate(dateEdit(this, dm.clock().today())),
      eDate(dateEdit(this, dm.clock().today())),
      cxGrid(new ui::DataGrid(this)),
      btnSearch(ui::namedButton(this, "btnSearch", QStringLiteral("查询(F2)"))),
      btnPrint(ui::namedButton(this, "btnPrint", QStringLiteral("打印明细(F3)"))),
      btnExport(ui::namedButton(this, "btnExport", QStringLiteral("导出Excel(F4)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"))),
      dm_(dm),
      state_(state)
{
    setWindowTitle(cashierDetailCaption(state.curOperatorName));
    resize(700, 520);
    // Called anew for each print, so a replacement set after construction takes effect with the
    // next one.
    listOutput = [this] { return std::make_unique<report::PreviewOutput>(this); };
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("开始时间："), this));
    top->addWidget(sdate);
    top->addWidget(new QLabel(QStringLiteral("截止时间："), this));
    top->addWidget(eDate);
    for (QPushButton* b : {btnSearch, btnPrint, btnExport, btnExit})
        top->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid, 1);
    layout->addWidget(new QLabel(QString::fromUtf16(kDetailNote), this));
    // Bound before the first search. btnSearchClick reopens this same query and never has to bind
    // the grid again.
    cxGrid->setDataset(dm.query(u"Q_PosxsSyy"), {column("g_sn", "商品编号"), column("gname", "商品名称"),
                                                 column("sl", "商品数量", 2), column("zje", "商品金额", 2)});
    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_Syymx::btnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Posxs_Syymx::btnPrintClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExport, &QPushButton::clicked, this, [this] {
        ui::catchErrors([this] {
            // A temporary list page does the export. It gets the same query and the grid's own
            // columns, so the file carries the fields and captions seen on the screen, and it is
            // gone when the handler ends.
            ui::ListPage exporter(this);
            exporter.grid()->setDataset(dm_.query(u"Q_PosxsSyy"), cxGrid->model()->columns());
            exporter.exportToExcel(QString::fromUtf16(kExcelFilter));
        });
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    ui::applyFormFontSize(this, state.formFontSize);
    // Comes last because it needs the grid bound and both dates set.
    btnSearchClick();
}

void TF_Posxs_Syymx::closeEvent(QCloseEvent* event)
{
    dm_.query(u"Q_PosxsSyy").close();
    QDialog::closeEvent(event);
}

bool TF_Posxs_Syymx::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_F2: btnSearchClick(); return true;
    case Qt::Key_F3: btnPrintClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

void TF_Posxs_Syymx::btnSearchClick()
{
    // The footers are worked out from the rows just opened, so they follow the query. Rows with sl
    // of 2, 1 and 4 give a count of 3 and a sum of 7. If opening throws, the footers keep their
    // former texts.
    ui::catchErrors([this] {
        openCashierDetail(dm_, state_.curOperatorName, sdate->date(), eDate->date());
        db::Dataset& rows = dm_.query(u"Q_PosxsSyy");
        cxGrid->setFooterText(u"g_sn", QStringLiteral("品种：") + QString::number(rows.recordCount()));
        cxGrid->setFooterText(u"sl", db::realText(rows.sum(u"sl")));
        cxGrid->setFooterText(u"zje", db::realText(rows.sum(u"zje")));
    });
}

void TF_Posxs_Syymx::btnPrintClick()
{
    ui::catchErrors([this] {
        // Held in a local for the whole call, since printTemplateFile gets only a reference to it.
        const auto out = listOutput();
        // Prints the rows now in the query instead of running the search again. The template
        // depends on the receipt settings, read afresh for each print; title, date1 and date2 are
        // the names by which it can use the extra values.
        const common::PrintResult printed = common::printTemplateFile(
            dm_, cashierDetailTemplate(receiptSettings(dm_)), QString::fromUtf16(common::kLineDataset),
            dm_.query(u"Q_PosxsSyy"),
            {{QStringLiteral("title"), cashierDetailTitle(state_.curOperatorName)},
             {QStringLiteral("date1"), db::dateText(sdate->date())},
             {QStringLiteral("date2"), db::dateText(eDate->date())}},
            *out);
        // A print that fails without throwing comes back in the result, so it needs its own notice
        // beside catchErrors.
        if (!printed.ok())
            ui::notice(printed.message, this);
    });
}

TF_Posxs_Dyxp::TF_Posxs_Dyxp(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      tdate1(dateEdit(this, dm.clock().today())),
      tdate2(dateEdit(this, dm.clock().today())),
      cxGrid(new ui::DataGrid(this)),
      lDetail(new QLabel(this)),
      cxGrid2(new ui::DataGrid(this)),
      btnSearch(ui::namedButton(this, "btnSearch", QStringLiteral("查询(F2)"))),
      btnPrint(ui::namedButton(this, "btnPrint", QStringLiteral("打印F5"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出Esc"))),
      dm_(dm)
{
    setWindowTitle(QString::fromUtf16(kReprintCaption));
    resize(860, 600);
    // The number of copies matters only for the printer; the preview ignores it.
    receiptOutput = [this](bool preview, int copies) -> std::unique_ptr<report::ReportOutput> {
        if (preview)
            return std::make_unique<report::PreviewOutput>(this);
        return std::make_unique<report::PrinterOutput>(QString(), copies);
    };
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(tdate2);
    for (QPushButton* b : {btnSearch, btnPrint, btnExit})
        top->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid, 3);
    layout->addWidget(lDetail);
    layout->addWidget(cxGrid2, 2);
    // The upper grid holds the documents and the lower one the lines of the current document. They
    // use separate queries, so refilling the lines does not disturb the position in the list.
    cxGrid->setDataset(dm.query(u"Q_PosDyxp"),
                       {column("gl_djh", "销售单号"), column("pos_xsrq", "销售时间"), column("hy_bh", "会员编号"),
                        column("hy_name", "会员姓名"), column("pos_yfje", "应付金额", 2), column("a_name", "操作员")});
    cxGrid2->setDataset(dm.query(u"Q_PosDyxp2"),
                        {column("g_sn", "商品编号"), column("g_name", "商品名称"), column("pos_dj", "单价", 2),
                         column("pos_dzl", "折扣", 2), column("dhdj", "折后单价", 2), column("pos_sl", "数量", 2),
                         column("pos_zje", "金额", 2)});
    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_Dyxp::btnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Posxs_Dyxp::btnPrintClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A click reloads the lines even when the row was current already. Both this and the next
    // connection name the dialog as context, so they end with it; that matters for the query,
    // which comes from the data module and not from the dialog.
    connect(cxGrid, &ui::DataGrid::rowClicked, this, [this](int) { showLines(); });
    // Moving through the list with the keys shows the lines of the document that F5 takes.
    connect(&dm.query(u"Q_PosDyxp"), &db::Dataset::currentChanged, this, [this](int) { showLines(); });
    // A double click prints the current document, the same as F5.
    connect(cxGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnPrintClick(); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    ui::applyFormFontSize(this, state.formFontSize);
    btnSearchClick();
}

bool TF_Posxs_Dyxp::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_F2: btnSearchClick(); return true;
    case Qt::Key_F5: btnPrintClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

// Opens the list, fills its footers and makes the first document current, so that there is
// something to print without a click.
void TF_Posxs_Dyxp::btnSearchClick()
{
    ui::catchErrors([this] {
        openReprintList(dm_, tdate1->date(), tdate2->date());
        db::Dataset& rows = dm_.query(u"Q_PosDyxp");
        cxGrid->setFooterText(u"gl_djh", QStringLiteral("记录数：") + QString::number(rows.recordCount()));
        cxGrid->setFooterText(u"pos_yfje", db::realText(rows.sum(u"pos_yfje")));
        if (!rows.isEmpty())
            rows.first();
    });
    // Stands outside the guarded block, so the lower half is brought into line with the list even
    // after an empty or failed search.
    showLines();
}

void TF_Posxs_Dyxp::showLines()
{
    db::Dataset& rows = dm_.query(u"Q_PosDyxp");
    // The field is read only with an open query and a current row. Otherwise the number is empty,
    // and the lines are still reopened with it, so those of the former document do not simply
    // stay.
    const QString number = rows.active() && rows.recNo() >= 0 ? rows.fieldByName(u"gl_djh").asString() : QString();
    // Set before the query runs, so the heading names the chosen document even if loading its
    // lines fails.
    lDetail->setText(QStringLiteral("单据 ") + number + QStringLiteral(" 的详细信息"));
    ui::catchErrors([&] {
        openReprintLines(dm_, number);
        db::Dataset& lines = dm_.query(u"Q_PosDyxp2");
        cxGrid2->setFooterText(u"g_sn", QStringLiteral("记录数：") + QString::number(lines.recordCount()));
        cxGrid2->setFooterText(u"pos_sl", db::realText(lines.sum(u"pos_sl")));
        cxGrid2->setFooterText(u"pos_zje", db::realText(lines.sum(u"pos_zje")));
    });
}

void TF_Posxs_Dyxp::btnPrintClick()
{
    db::Dataset& rows = dm_.query(u"Q_PosDyxp");
    // With no document selected, F5 does nothing and gives no notice.
    if (!rows.active() || rows.recNo() < 0)
        return;
    // Copied out of the row first, so the receipt keeps its number even if the list moves while
    // printing.
    const QString number = rows.fieldByName(u"gl_djh").asString();
    ui::catchErrors([&] {
        // Hands over the factory itself, not a finished output, so printPosReceipt decides between
        // preview and printer.
        const common::PrintResult printed = printPosReceipt(dm_, number, 1, receiptOutput);
        if (!printed.ok())
            ui::notice(printed.message, this);
    });
}

}  // namespace pos
