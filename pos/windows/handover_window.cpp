/*
 * Lets a cashier count a shift and hand it over, and look up earlier handovers on a second page.
 * The count goes from countTakings into takings_, from there to the labels, and on confirmation
 * into saveHandover, so what is stored is the last count. The history page shows Q_Jbgl, which
 * btnSearchClick fills. Receipts for both pages go through print, which takes its output from
 * receiptOutput.
 */
#include "pos/windows/handover_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "pos/texts.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

// One labelled amount: the key of its label in `figures`, its caption, and the Takings member to
// show. The constructor and btnJbtjClick walk the same tables, so a new figure needs just one new
// row.
struct Figure {
    const char* variable;
    const char* caption;
    double Takings::*value;
};
// The order here is the order on screen, three figures to a row. Keys are shared with kTopUps in
// one map, hence the "2" at the end of the keys there; a repeated key would replace the first
// label and leave it stuck at 0.
constexpr Figure kSales[] = {
    {"xj", "现金金额：", &Takings::cash},        {"czk", "储值卡额：", &Takings::storedValue},
    {"yhk", "信用卡额：", &Takings::bankCard},   {"djq", "医保卡额：", &Takings::insuranceCard},
    {"wx", "微信金额：", &Takings::weChat},      {"zfb", "支付宝：", &Takings::alipay},
    {"mlje", "抹零金额：", &Takings::roundedOff}, {"zlje", "找零金额：", &Takings::change},
    {"xsje", "销售金额：", &Takings::sales},     {"thje", "退货金额：", &Takings::refunds},
    {"rkje", "入款金额：", &Takings::cashIn},    {"ckje", "已出款额：", &Takings::cashOut},
};
constexpr Figure kTopUps[] = {
    {"xj2", "现金金额：", &Takings::topUpCash},    {"yhk2", "信用卡额：", &Takings::topUpCard},
    {"wx2", "微信金额：", &Takings::topUpWeChat},  {"zfb2", "支付宝：", &Takings::topUpAlipay},
    {"zlje2", "找零金额：", &Takings::topUpChange}, {"xsje2", "充值金额：", &Takings::topUps},
};

// Amount columns take the default of two decimals; the columns for times and the operator's name
// pass -1.
ui::GridColumn column(const char* field, const char* caption, int decimals = 2)
{
    ui::GridColumn c{QString::fromLatin1(field), QString::fromUtf8(caption)};
    c.decimals = decimals;
    return c;
}

// Used both to read the shift start and to write the bounds back as text, so the two directions
// always agree.
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

}  // namespace

TF_Posxs_Hb::TF_Posxs_Hb(db::TF_DataModule& dm, const common::RunState& state, const QString& shiftStart, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      tsdate(new QDateTimeEdit(this)),
      tedate(new QDateTimeEdit(this)),
      yjje(new QLabel(this)),
      tsjje(new QLineEdit(this)),
      tnote(new QLineEdit(this)),
      chkPrin(new QCheckBox(QStringLiteral("打印交班小票(F4)"), this)),
      btnJbtj(ui::namedButton(this, "btnJbtj", QStringLiteral("重新统计(F3)"))),
      btnOK(ui::namedButton(this, "btnOK", QStringLiteral("确定交班(F5)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("取消交班(Esc)"))),
      dates(new ui::DateRangeBar(this)),
      comAdmin(new QComboBox(this)),
      btnSearch(ui::namedButton(this, "btnSearch", QStringLiteral("查询(F2)"))),
      cxGrid(new ui::DataGrid(this)),
      btnView(ui::namedButton(this, "btnView", QStringLiteral("查看单据"))),
      btnExport(ui::namedButton(this, "btnExport", QStringLiteral("导出"))),
      dm_(dm),
      state_(state)
{
    setWindowTitle(QString::fromUtf16(kHandoverCaption));
    resize(900, 620);
    // Chooses where a receipt goes: a preview window owned by this dialog, or a printer given with
    // an empty name. It is kept as a callable and handed to printHandover, which therefore needs
    // to know nothing of this window.
    receiptOutput = [this](bool preview, int copies) -> std::unique_ptr<report::ReportOutput> {
        if (preview)
            return std::make_unique<report::PreviewOutput>(this);
        return std::make_unique<report::PrinterOutput>(QString(), copies);
    };
    for (QDateTimeEdit* e : {tsdate, tedate})
        e->setDisplayFormat(kFormat);
    // The text must carry date and time in exactly this form, as shiftStartTime returns it. A bare
    // date would not parse, and the edit ignores an invalid value.
    tsdate->setDateTime(QDateTime::fromString(shiftStart, kFormat));
    tsjje->setMaxLength(10);
    // Unlike the cash dialogs, this field accepts amounts below zero.
    tsjje->setValidator(new QDoubleValidator(-99999999, 99999999, 2, tsjje));
    tnote->setMaxLength(64);

    auto* current = new QWidget(pages);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("收  银  员："), current), 0, 0);
    grid->addWidget(new QLabel(state.curOperatorName, current), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("当班时间："), current), 1, 0);
    auto* span = new QHBoxLayout;
    span->addWidget(tsdate);
    span->addWidget(new QLabel(QStringLiteral("至"), current));
    span->addWidget(tedate);
    span->addWidget(new QLabel(QStringLiteral("单位：（元）"), current));
    grid->addLayout(span, 1, 1, 1, 5);
    int row = 2;
    int col = 0;
    // Caption and value take two grid columns, so the sixth column ends a row. The 12 figures fill
    // rows 2 to 5 and leave `row` at 6 for the next heading. A count that is not a multiple of
    // three would leave `row` on an unfinished line, and the heading would land on top of its
    // first figure.
    for (const Figure& f : kSales) {
        auto* label = new QLabel(QStringLiteral("0"), current);
        figures.insert(QString::fromLatin1(f.variable), label);
        grid->addWidget(new QLabel(QString::fromUtf8(f.caption), current), row, col);
        grid->addWidget(label, row, col + 1);
        col += 2;
        if (col == 6) {
            col = 0;
            ++row;
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("会员充值："), current), row++, 0);
    col = 0;
    // The six top-ups fill rows 7 and 8, so the amount due comes in row 9. The same
    // multiple-of-three rule holds here.
    for (const Figure& f : kTopUps) {
        auto* label = new QLabel(QStringLiteral("0"), current);
        figures.insert(QString::fromLatin1(f.variable), label);
        grid->addWidget(new QLabel(QString::fromUtf8(f.caption), current), row, col);
        grid->addWidget(label, row, col + 1);
        col += 2;
        if (col == 6) {
            col = 0;
            ++row;
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("应交款额："), current), row, 0);
    grid->addWidget(yjje, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("实交款额："), current), row, 2);
    grid->addWidget(tsjje, row, 3);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("备注："), current), row, 0);
    grid->addWidget(tnote, row, 1, 1, 5);
    auto* currentLayout = new QVBoxLayout(current);
    currentLayout->addLayout(grid);
    currentLayout->addWidget(chkPrin);
    currentLayout->addLayout(ui::dialogButtonRow({btnJbtj, btnOK, btnExit}));
    pages->addTab(current, QStringLiteral("当前交班信息"));

    auto* history = new QWidget(pages);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("交班时间："), history));
    filter->addWidget(dates);
    filter->addWidget(new QLabel(QStringLiteral("操作员："), history));
    filter->addWidget(comAdmin);
    filter->addWidget(btnSearch);
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addLayout(filter);
    historyLayout->addWidget(cxGrid, 1);
    historyLayout->addLayout(ui::dialogButtonRow({btnView, btnExport}));
    pages->addTab(history, QStringLiteral("历次交班记录"));
    // Only ties the grid to the dataset. The rows come when the history page is first opened, so
    // opening the window costs no history query.
    cxGrid->setDataset(dm.query(u"Q_Jbgl"),
                       {column("jb_begintime", "开始时间", -1), column("jb_endtime", "结束时间", -1),
                        column("a_name", "操作员", -1), column("jb_xjje", "现金"), column("jb_czkje", "储值卡"),
                        column("jb_yhkje", "银行卡"), column("jb_djqje", "医保卡"), column("jb_wxje", "微信"),
                        column("jb_zfbje", "支付宝"), column("jb_mlje", "抹零金额"), column("jb_zlje", "找零金额"),
                        column("jb_thje", "退货金额"), column("jb_rkje", "入款金额"), column("jb_ckje", "出款金额"),
                        column("jb_xsje", "销售金额"), column("jb_xjje2", "充值现金"), column("jb_yhkje2", "充值银行卡"),
                        column("jb_wxje2", "充值微信"), column("jb_zfbje2", "充值支付宝"), column("jb_zlje2", "充值找零"),
                        column("jb_xfje", "充值金额"), column("jb_yjje", "应交款额"), column("jb_sjje", "实交款额")});
    const auto fields = [](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names)
            out << QString::fromLatin1(n);
        return out;
    };
    // The bands name the same fields as the column list above, in the same order. A column added
    // there needs its place in a band here.
    cxGrid->setBands({{QStringLiteral("交班时间"), fields({"jb_begintime", "jb_endtime", "a_name"})},
                      {QStringLiteral("销售信息"), fields({"jb_xjje", "jb_czkje", "jb_yhkje", "jb_djqje", "jb_wxje", "jb_zfbje",
                                                          "jb_mlje", "jb_zlje", "jb_thje", "jb_rkje", "jb_ckje", "jb_xsje"})},
                      {QStringLiteral("会员充值情况"),
                       fields({"jb_xjje2", "jb_yhkje2", "jb_wxje2", "jb_zfbje2", "jb_zlje2", "jb_xfje"})},
                      {QStringLiteral("交款情况"), fields({"jb_yjje", "jb_sjje"})}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    connect(btnJbtj, &QPushButton::clicked, this, &TF_Posxs_Hb::btnJbtjClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_Hb::btnSearchClick);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &TF_Posxs_Hb::btnSearchClick);
    // Page 1 is the history, by the order of the addTab calls. It is searched anew on each visit,
    // so the list is never older than the last switch to it.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            btnSearchClick();
    });
    connect(btnView, &QPushButton::clicked, this, [this] {
        db::Dataset& rows = dm_.query(u"Q_Jbgl");
        // Before the first search the dataset may be closed, and after an empty one there is no
        // current row; either way there is no id to print.
        if (rows.active() && rows.recNo() >= 0)
            print(rows.fieldByName(u"id").asInteger());
    });
    connect(btnExport, &QPushButton::clicked, this, [this] {
        ui::catchErrors([this] {
            // A list page is built just for its export routine and lives only for this call. It
            // gets the grid's own columns, so the file carries the same fields and captions as the
            // screen.
            ui::ListPage exporter(this);
            exporter.grid()->setDataset(dm_.query(u"Q_Jbgl"), cxGrid->model()->columns());
            exporter.exportToExcel(QStringLiteral("Excel 97-2003文件 (*.xls)"));
        });
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

TF_Posxs_Hb::~TF_Posxs_Hb() = default;

QString TF_Posxs_Hb::start() const
{
    return tsdate->dateTime().toString(kFormat);
}

QString TF_Posxs_Hb::end() const
{
    return tedate->dateTime().toString(kFormat);
}

// A show event can come more than once in a window's life. The flag lets the set-up run only the
// first time, so a later one does not move the end time or overwrite what the cashier has typed.
void TF_Posxs_Hb::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    ui::applyFormFontSize(this, state_.formFontSize);
    pages->setCurrentIndex(0);
    // The shift ends at the moment the window opens. The bound does not move on by itself, so
    // sales made afterwards are counted only if the end time is changed and the count repeated.
    tedate->setDateTime(dm_.clock().now());
    const QDate today = dm_.clock().today();
    dates->openOn(today);
    comAdmin->clear();
    ui::catchErrors([this] {
        // Role 100001 may choose any operator or all of them. Others get their own name as the
        // single entry, which is what limits the history search to their own handovers.
        if (state_.curRoleCode == u"100001") {
            comAdmin->addItem(QString::fromUtf16(kAllOperators));
            db::Dataset& ops = dm_.openSelectQuery(QStringLiteral("select a_name from jxc_admin order by id"));
            for (int r = 0; r < ops.recordCount(); ++r)
                comAdmin->addItem(ops.text(r, 0));
            ops.close();
        } else {
            comAdmin->addItem(state_.curOperatorName);
        }
    });
    comAdmin->setCurrentText(state_.curOperatorName);
    // Comes last because the count reads both time bounds, which have to be set by then.
    btnJbtjClick();
}

void TF_Posxs_Hb::closeEvent(QCloseEvent* event)
{
    dm_.query(u"Q_Jbgl").close();
    QDialog::closeEvent(event);
}

// Enter moves on to the next field instead of confirming, because this form has several. True
// tells the key preview that the key is dealt with. The function keys work on either page, so F2
// searches even while the current shift is showing.
bool TF_Posxs_Hb::FormKeyDown(QKeyEvent& key)
{
    if (ui::isEnterKey(key)) {
        focusNextChild();
        return true;
    }
    switch (key.key()) {
    case Qt::Key_F2: btnSearchClick(); return true;
    case Qt::Key_F3: btnJbtjClick(); return true;
    case Qt::Key_F4: chkPrin->toggle(); return true;
    case Qt::Key_F5: btnOKClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

// Counts the shift between the two bounds and shows it. If counting throws, takings_ keeps its
// former value and the labels show that again. The amount handed in is preset to the amount due,
// so a recount overwrites whatever was typed there.
void TF_Posxs_Hb::btnJbtjClick()
{
    ui::catchErrors([this] { takings_ = countTakings(dm_, state_.curOperatorName, start(), end()); });
    for (const Figure& f : kSales)
        figures[QString::fromLatin1(f.variable)]->setText(db::realText(takings_.*f.value));
    for (const Figure& f : kTopUps)
        figures[QString::fromLatin1(f.variable)]->setText(db::realText(takings_.*f.value));
    yjje->setText(db::realText(takings_.due()));
    tsjje->setText(yjje->text());
    tsjje->setFocus();
    tsjje->selectAll();
}

// Answers true only when the handover was stored; declining the question or a failed save leaves
// the window open.
bool TF_Posxs_Hb::btnOKClick()
{
    if (!ui::confirm(QString::fromUtf16(kHandoverQuestion), this))
        return false;
    // Stays 0 when saveHandover throws, which is how the failure is noticed below: nothing is
    // printed and handedOver_ stays unset.
    std::int64_t id = 0;
    ui::catchErrors([&] {
        id = saveHandover(dm_, state_.curOperatorName, start(), end(), takings_,
                          db::Value(tsjje->text().trimmed()).toDouble(), tnote->text());
    });
    if (id == 0)
        return false;
    // The record is in: a printing problem loses nothing.
    if (chkPrin->isChecked())
        print(id);
    handedOver_ = true;
    accept();
    return true;
}

// Serves both the receipt of a new handover and the view of an old one, by the id of the stored
// record. A failure ends here, as a notice or through catchErrors, so btnOKClick goes on to close
// the window even when the receipt did not print.
void TF_Posxs_Hb::print(std::int64_t id)
{
    ui::catchErrors([&] {
        const common::PrintResult printed = printHandover(dm_, id, receiptOutput);
        if (!printed.ok())
            ui::notice(printed.message, this);
    });
}

// The entry for all operators is passed on as an empty name. The footers are computed from the
// rows just opened, so they always belong to the chosen dates and operator.
void TF_Posxs_Hb::btnSearchClick()
{
    const QString who = comAdmin->currentText() == QString::fromUtf16(kAllOperators) ? QString() : comAdmin->currentText();
    ui::catchErrors([&] {
        openHandovers(dm_, dates->from(), dates->to(), who);
        db::Dataset& rows = dm_.query(u"Q_Jbgl");
        cxGrid->setFooterText(u"a_name", QStringLiteral("记录数：") + QString::number(rows.recordCount()));
        for (const char* f : {"jb_xjje", "jb_czkje", "jb_yhkje", "jb_djqje", "jb_thje", "jb_xsje", "jb_xfje", "jb_yjje", "jb_sjje"})
            cxGrid->setFooterText(QString::fromLatin1(f), db::realText(rows.sum(QString::fromLatin1(f))));
    });
}

}  // namespace pos
