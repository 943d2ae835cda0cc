/*
 * Lets the cashier pick a held sale and bring it back as the open one, delete it, or print the
 * list. Two named queries of the data module carry the data: Q_PosJg holds the sales found and
 * Q_PosJg2 the lines of its current record. A search refills the first, and a change of record or
 * a click refills the second through setDjList. Resuming, deleting and showing the lines take
 * their sale number from currentNumber, so they act on the record the list stands on. A successful
 * resume writes the sale and its member into the till session and accepts the dialog.
 */
#include "pos/windows/held_sales_window.h"

#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/dataset.h"
#include "pos/members_at_till.h"
#include "pos/session.h"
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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

ui::GridColumn column(const char* field, const char* caption, int decimals = -1)
{
    ui::GridColumn c{QString::fromLatin1(field), QString::fromUtf8(caption)};
    c.decimals = decimals;
    return c;
}

}  // namespace

TF_Posxs_Jg::TF_Posxs_Jg(db::TF_DataModule& dm, const common::RunState& state, TillSession& session, QWidget* parent)
    : QDialog(parent),
      dates(new ui::DateRangeBar(this)),
      tkey(new ui::SearchEdit(this)),
      btnSearch2(ui::namedButton(this, "btnSearch2", QStringLiteral("查询(F2)"))),
      cxGrid(new ui::DataGrid(this)),
      lDetail(new QLabel(this)),
      cxGrid2(new ui::DataGrid(this)),
      btnSave(ui::namedButton(this, "btnSave", QStringLiteral("解挂F5"))),
      btnDel(ui::namedButton(this, "btnDel", QStringLiteral("删除F3"))),
      btnPrin(ui::namedButton(this, "btnPrin", QStringLiteral("打印"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出Esc"))),
      dm_(dm),
      state_(state),
      session_(session)
{
    setWindowTitle(QString::fromUtf16(kResumeCaption));
    resize(900, 600);
    // printList calls this at the moment of printing, so a replacement set after construction
    // takes effect and every print gets its own output object.
    listOutput = [this] { return std::make_unique<report::PreviewOutput>(this); };
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    filter->addWidget(dates);
    filter->addWidget(new QLabel(QStringLiteral("按会员编号或姓名查询："), this));
    filter->addWidget(tkey);
    filter->addWidget(btnSearch2);
    auto* menu = new QMenu(btnPrin);
    connect(menu->addAction(QStringLiteral("汇总表(&Y)")), &QAction::triggered, this,
            [this] { printList(QStringLiteral("posjghzb.fr3")); });
    connect(menu->addAction(QStringLiteral("明细表(&Z)")), &QAction::triggered, this,
            [this] { printList(QStringLiteral("posjgmxb.fr3")); });
    btnPrin->setMenu(menu);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(cxGrid, 3);
    layout->addWidget(lDetail);
    layout->addWidget(cxGrid2, 2);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnDel, btnPrin, btnExit}));
    // The grids are bound once to the query objects, and the currentChanged connection below hangs
    // on the same object, so a search has nothing to rebind.
    cxGrid->setDataset(dm.query(u"Q_PosJg"),
                       {column("gl_djh", "单据编号"), column("pos_xsrq", "挂单日期"), column("hy_bh", "会员编号"),
                        column("hy_name", "会员姓名"), column("pos_yfje", "应付金额", 2), column("a_name", "操作员")});
    cxGrid2->setDataset(dm.query(u"Q_PosJg2"),
                        {column("g_sn", "商品编号"), column("g_name", "商品名称"), column("pos_dj", "单价", 2),
                         column("pos_dzl", "折扣", 2), column("zhdj", "折后单价", 2), column("pos_sl", "数量", 2),
                         column("pos_zje", "金额", 2)});
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Posxs_Jg::btnSearch2Click);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &TF_Posxs_Jg::btnSearch2Click);
    connect(cxGrid, &ui::DataGrid::rowClicked, this, [this](int) { setDjList(); });
    // Moving through the list with the keys shows the lines of the sale that F5 would resume.
    connect(&dm.query(u"Q_PosJg"), &db::Dataset::currentChanged, this, [this](int) { setDjList(); });
    connect(btnSave, &QPushButton::clicked, this, &TF_Posxs_Jg::btnSaveClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Posxs_Jg::btnDelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

TF_Posxs_Jg::~TF_Posxs_Jg() = default;

// The first showing presets today's range and searches; a later one keeps the chosen dates and
// runs no search.
void TF_Posxs_Jg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    ui::applyFormFontSize(this, state_.formFontSize);
    const QDate today = dm_.clock().today();
    dates->setToday(today);
    dates->setRange(today, today);
    btnSearch2Click();
}

// After the close, currentNumber returns an empty string, because it tests active() before it
// reads a field.
void TF_Posxs_Jg::closeEvent(QCloseEvent* event)
{
    dm_.query(u"Q_PosJg").close();
    QDialog::closeEvent(event);
}

bool TF_Posxs_Jg::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_F2: btnSearch2Click(); return true;
    case Qt::Key_F3: btnDelClick(); return true;
    case Qt::Key_F5: btnSaveClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

// An empty result means that the query is closed or stands on no record (recNo below 0). Resume
// and delete both treat it as nothing chosen and stop.
QString TF_Posxs_Jg::currentNumber() const
{
    db::Dataset& held = dm_.query(u"Q_PosJg");
    if (!held.active() || held.recNo() < 0)
        return {};
    return held.fieldByName(u"gl_djh").asString();
}

void TF_Posxs_Jg::btnSearch2Click()
{
    ui::catchErrors([this] {
        openHeldSales(dm_, dates->from(), dates->to(), tkey->text().trimmed());
        db::Dataset& held = dm_.query(u"Q_PosJg");
        cxGrid->setFooterText(u"pos_yfje", db::realText(held.sum(u"pos_yfje")));
        if (!held.isEmpty())
            held.first();
        // Needed for an empty result: first() is skipped then, and this call still replaces the
        // lines of the previous search.
        setDjList();
    });
}

// The label is set outside catchErrors, so it names the current sale even when opening its lines
// fails. The footers are summed after the lines are opened, since they total what Q_PosJg2 holds
// at that moment.
void TF_Posxs_Jg::setDjList()
{
    const QString number = currentNumber();
    lDetail->setText(QStringLiteral("单据 ") + number + QStringLiteral(" 的详细信息"));
    ui::catchErrors([&] {
        openHeldLines(dm_, number);
        db::Dataset& lines = dm_.query(u"Q_PosJg2");
        cxGrid2->setFooterText(u"pos_sl", db::realText(lines.sum(u"pos_sl")));
        cxGrid2->setFooterText(u"pos_zje", db::realText(lines.sum(u"pos_zje")));
    });
}

void TF_Posxs_Jg::btnSaveClick()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    bool resumed = false;
    ui::catchErrors([&] {
        QString member;
        if (!resumeHeldSale(dm_, state_, number, &member))
            return;
        // Set before the member is read: the sale is resumed from here on, so an error in
        // readMember still ends in accept(), with the number in the session. The member and
        // balance of the previous sale are cleared first, so a held sale without a member does not
        // inherit them.
        resumed = true;
        session_.saleNo = number;
        session_.member = {};
        session_.memberBalance.clear();
        if (!member.isEmpty()) {
            if (const auto m = readMember(dm_, member)) {
                session_.member = *m;
                session_.memberBalance = m->balance;
            }
        }
    });
    if (resumed) {
        accept();
    } else {
        // Nothing was resumed, whether by refusal or by an error, so the list is read again and
        // the dialog stays open.
        btnSearch2Click();
    }
}

void TF_Posxs_Jg::btnDelClick()
{
    const QString number = currentNumber();
    // The number is tested before the question, so F3 on an empty list asks nothing.
    if (number.isEmpty() || !ui::confirm(QString::fromUtf16(kDeleteHeldQuestion), this))
        return;
    ui::catchErrors([&] { deleteHeldSale(dm_, number); });
    // Runs after a failed delete too, because catchErrors has already dealt with the error.
    btnSearch2Click();
}

// Both templates get the same Q_PosJg dataset and differ by file name alone; the dates of the bar
// go along as date1 and date2. A failure can arrive in two ways: as an exception, which
// catchErrors takes, or as a result that is not ok, whose message is shown here.
void TF_Posxs_Jg::printList(const QString& templateName)
{
    ui::catchErrors([&] {
        const std::unique_ptr<report::ReportOutput> out = listOutput();
        const common::PrintResult result = common::printTemplateFile(
            dm_, templateName, QString::fromUtf16(common::kLineDataset), dm_.query(u"Q_PosJg"),
            {{QStringLiteral("date1"), db::dateText(dates->from())}, {QStringLiteral("date2"), db::dateText(dates->to())}},
            *out);
        if (!result.ok())
            ui::notice(result.message, this);
    });
}

}  // namespace pos
