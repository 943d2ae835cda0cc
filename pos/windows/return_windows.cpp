/*
 * Takes goods back at the till: a sale is found, its lines are loaded as return lines, trimmed,
 * and posted with a refund split over the tenders. The return window drives the other two dialogs
 * through runModal; the finder hands back a document number, the refund dialog a filled Refund.
 * The lists are named queries of the shared data module, so a query's current row is what the
 * buttons and keys act on. The lines of an open return are stored under its provisional number and
 * the operator, and are re-read after each change. Once a return is posted the window starts
 * afresh with a new provisional number.
 */
#include "pos/windows/return_windows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "db/dataset.h"
#include "db/search.h"
#include "pos/texts.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// Field names are plain Latin-1 while the captions hold Chinese text in UTF-8, hence the two
// different conversions.
ui::GridColumn column(const char* field, const char* caption, int decimals = -1)
{
    ui::GridColumn c{QString::fromLatin1(field), QString::fromUtf8(caption)};
    c.decimals = decimals;
    return c;
}

double number(const QLineEdit* edit)
{
    return db::Value(edit->text().trimmed()).toDouble();
}

// Gives an empty string when the query is closed or has no current row, so callers need no check
// of their own; the finder's btnOkClick takes the empty string as "nothing chosen".
QString current(db::Dataset& ds, const char16_t* field)
{
    return ds.active() && ds.recNo() >= 0 ? ds.fieldByName(QStringView(field)).asString() : QString();
}

}  // namespace

// ---- refund dialog ---------------------------------------------------------------------------

TF_Posxs_Thje::TF_Posxs_Thje(double total, bool member, QWidget* parent)
    : QDialog(parent),
      posyfje(new QLabel(db::realText(total), this)),
      tnote(new QLineEdit(this)),
      zlje(new QLabel(QStringLiteral("0"), this)),
      chkXp(new QCheckBox(QStringLiteral("打印小票(F4)"), this)),
      btnSave(ui::namedButton(this, "btnSave", QStringLiteral("确定(F5)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)")))
{
    setWindowTitle(QString::fromUtf16(kRefundCaption));
    refund_.total = total;
    // The whole refund starts as cash. This has to be set before the loop below, because each edit
    // takes its opening text from refund_.
    refund_.tenders[0] = total;
    refund_.changeText = QStringLiteral("0");
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("商品总额："), posyfje);
    // In the order of the Tender values: the position here is also the index into tenders and
    // refund_.tenders, and the one handed to setJeChg. Reordering the captions alone would book
    // amounts under the wrong tender.
    const char* captions[] = {"现金金额：", "储值卡：", "银行卡：", "医保卡：", "微信：", "支付宝："};
    for (int i = 0; i < kTenderCount; ++i) {
        auto* edit = new QLineEdit(db::realText(refund_.tenders[size_t(i)]), this);
        tenders[size_t(i)] = edit;
        fields->addRow(QString::fromUtf8(captions[i]), edit);
        // textEdited fires for typing but not for setText, so the correction setJeChg writes into
        // the field does not call it again.
        connect(edit, &QLineEdit::textEdited, this, [this, i] { setJeChg(i); });
    }
    // Without a member there is no card to pay back to, so the field cannot be typed in and its
    // amount stays at the starting value.
    tenders[size_t(Tender::StoredValue)]->setEnabled(member);
    fields->addRow(QStringLiteral("单据备注："), tnote);
    fields->addRow(QStringLiteral("找零金额："), zlje);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(chkXp);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnExit}));
    connect(btnSave, &QPushButton::clicked, this, &TF_Posxs_Thje::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    activated_ = true;
}

// Takes over the one tender that was typed in and recomputes the change; the other tenders stay as
// they are. Stored value is capped at the refund: with a total of 80 and 100 typed, the field is
// rewritten to 80 and 80 is kept. The cash is not lowered to match, that is left to the cashier.
// Other tenders have no cap here.
void TF_Posxs_Thje::setJeChg(int edited)
{
    if (!activated_)
        return;
    double value = number(tenders[size_t(edited)]);
    if (Tender(edited) == Tender::StoredValue && value > refund_.total) {
        value = refund_.total;
        tenders[size_t(edited)]->setText(db::realText(value));
    }
    refund_.tenders[size_t(edited)] = value;
    // The text shown to the cashier is also kept in refund_, so the posting receives the same
    // two-decimal change that was on screen.
    refund_.changeText = QString::number(refundChange(refund_), 'f', 2);
    zlje->setText(refund_.changeText);
}

bool TF_Posxs_Thje::FormKeyDown(QKeyEvent& key)
{
    // Enter walks through the fields, so a cashier can type the amounts one after another; in a
    // plain QDialog it could press a button instead.
    if (ui::isEnterKey(key)) {
        focusNextChild();
        return true;
    }
    if (key.key() == Qt::Key_F4) {
        chkXp->toggle();
        return true;
    }
    return ui::mainKeyOrEscape(*this, key, [this] { btnSaveClick(); });
}

// Negative change refuses the save and keeps the dialog open; zero or more lets it through. The
// remark is copied only at this point, so refund() is complete only after Accepted.
void TF_Posxs_Thje::btnSaveClick()
{
    if (refundChange(refund_) < 0) {
        ui::notice(QString::fromUtf16(kTenderShort), this);
        return;
    }
    refund_.remark = tnote->text();
    accept();
}

bool TF_Posxs_Thje::printReceipt() const
{
    return chkXp->isChecked();
}

// ---- sale finder -----------------------------------------------------------------------------

TF_Posxs_ThImport::TF_Posxs_ThImport(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      dates(new ui::DateRangeBar(this)),
      tkey(new ui::SearchEdit(this)),
      btnSearch(ui::namedButton(this, "btnSearch", QStringLiteral("查询(F2)"))),
      cxGrid(new ui::DataGrid(this)),
      lDetail(new QLabel(QStringLiteral("单据详细信息："), this)),
      cxGrid2(new ui::DataGrid(this)),
      btnOk(ui::namedButton(this, "btnOk", QStringLiteral("确定(F5)"))),
      btnExport(ui::namedButton(this, "btnExport", QStringLiteral("导出"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出"))),
      dm_(dm),
      state_(state)
{
    setWindowTitle(QString::fromUtf16(kFinderCaption));
    resize(1000, 640);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    filter->addWidget(dates);
    filter->addWidget(new QLabel(QStringLiteral("请输入单据号/会员编号或姓名查询："), this));
    filter->addWidget(tkey);
    filter->addWidget(btnSearch);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(cxGrid, 3);
    layout->addWidget(lDetail);
    layout->addWidget(cxGrid2, 2);
    layout->addLayout(ui::dialogButtonRow({btnOk, btnExport, btnExit}));
    // One right governs both grids: without it the document total above and the unit price and
    // line amount below are hidden.
    const bool prices = state.canSeeSalePrice;
    QList<ui::GridColumn> heads = {column("pos_xsrq", "销售日期"),   column("gl_djh", "单据号"),
                                   column("pos_sfje", "总金额", 2),   column("pos_xj", "现金", 2),
                                   column("pos_czk", "储值卡", 2),    column("pos_yhk", "银行卡", 2),
                                   column("pos_djq", "兑金券", 2),    column("pos_mlje", "抹零金额", 2),
                                   column("pos_wxje", "微信", 2),     column("pos_zfbje", "支付宝", 2),
                                   column("pos_yhzkje", "优惠金额", 2), column("pos_zlje", "找零金额", 2),
                                   column("hy_bh", "会员卡号"),       column("hy_name", "会员名称"),
                                   column("a_name", "收银员"),        column("u_name", "经办人"),
                                   column("pos_note", "备注")};
    // The query belongs to the data module, not to this window. The grid, the lines below it, the
    // export and the chosen number all work on this one result set and its current row.
    cxGrid->setDataset(dm.query(u"Q_Poslsz"), heads);
    cxGrid->setColumnVisible(u"pos_sfje", prices);
    cxGrid2->setDataset(dm.query(u"Q_Poslsz2"),
                        {column("pos_xsrq", "销售时间"), column("gl_djh", "单据号"), column("hy_bh", "会员编号"),
                         column("hy_name", "会员名称"), column("g_sn", "商品编号"), column("g_name", "商品名称"),
                         column("pos_dj", "单价", 2), column("pos_dzl", "打折率", 2), column("pos_sl", "数量", 2),
                         column("pos_zje", "总金额", 2), column("dw_name", "单位"), column("gg_name", "规格型号"),
                         column("color_name", "注册证号"), column("t_ph", "生产批号"), column("t_yxq", "有效期至")});
    cxGrid2->setColumnVisible(u"pos_dj", prices);
    cxGrid2->setColumnVisible(u"pos_zje", prices);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_ThImport::btnSearchClick);
    connect(dates, &ui::DateRangeBar::rangeChosen, this, &TF_Posxs_ThImport::btnSearchClick);
    connect(cxGrid, &ui::DataGrid::rowClicked, this, [this](int) { showLines(); });
    // Moving through the list with the keys shows the lines of the document that F5 takes.
    connect(&dm.query(u"Q_Poslsz"), &db::Dataset::currentChanged, this, [this](int) { showLines(); });
    connect(cxGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnOkClick(); });
    connect(btnOk, &QPushButton::clicked, this, &TF_Posxs_ThImport::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExport, &QPushButton::clicked, this, [this] {
        ui::catchErrors([this] {
            // A temporary list page is bound to the same query and given the grid's own columns,
            // so the sheet follows the list on screen without a second column list to maintain. It
            // lives on the stack and is gone when the export ends.
            ui::ListPage exporter(this);
            exporter.grid()->setDataset(dm_.query(u"Q_Poslsz"), cxGrid->model()->columns());
            exporter.exportToExcel(QString::fromUtf16(kExcelFilter));
        });
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

TF_Posxs_ThImport::~TF_Posxs_ThImport() = default;

void TF_Posxs_ThImport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The opening range and first search belong to the first showing only; shown again, the window
    // keeps the range and text the user left.
    if (activated_)
        return;
    activated_ = true;
    ui::applyFormFontSize(this, state_.formFontSize);
    const QDate today = dm_.clock().today();
    // The range must be set before the search below, which reads from() and to().
    dates->openOn(today);
    btnSearchClick();
}

void TF_Posxs_ThImport::closeEvent(QCloseEvent* event)
{
    dm_.query(u"Q_Poslsz").close();
    dm_.query(u"Q_Poslsz2").close();
    QDialog::closeEvent(event);
}

bool TF_Posxs_ThImport::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_F2: btnSearchClick(); return true;
    case Qt::Key_F5: btnOkClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

// Runs the query for the date range and the typed text, writes the record count into the footer,
// moves to the first document and shows its lines. An error in the query skips the remaining
// steps.
void TF_Posxs_ThImport::btnSearchClick()
{
    ui::catchErrors([this] {
        openTillDocuments(dm_, state_, dates->from(), dates->to(), tkey->text().trimmed());
        db::Dataset& heads = dm_.query(u"Q_Poslsz");
        cxGrid->setFooterText(u"pos_xsrq", QStringLiteral("记录数：") + QString::number(heads.recordCount()));
        if (!heads.isEmpty())
            heads.first();
        // Also called when nothing was found: the number is then empty, so the heading drops the
        // previous document and the lines are queried for an empty number.
        showLines();
    });
}

// Ties the lower list to the current row of the upper one. It has its own catchErrors because it
// is also run directly from grid and dataset signals, where no caller would catch an exception.
void TF_Posxs_ThImport::showLines()
{
    const QString number = current(dm_.query(u"Q_Poslsz"), u"gl_djh");
    lDetail->setText(QStringLiteral("单据详细信息：") + number);
    ui::catchErrors([&] { openTillDocumentLines(dm_, number); });
}

// The number is copied into chosen_, so it can be read after the dialog has ended, whatever
// happens to the result set. With no current row the window simply stays open.
void TF_Posxs_ThImport::btnOkClick()
{
    chosen_ = current(dm_.query(u"Q_Poslsz"), u"gl_djh");
    if (!chosen_.isEmpty())
        accept();
}

// ---- return window ---------------------------------------------------------------------------

TF_Posxs_Th::TF_Posxs_Th(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      gldjh(new QLabel(this)),
      txsdh(new ui::SearchEdit(this)),
      pos_xsrq(new QLabel(this)),
      hy_bh(new QLabel(this)),
      btnImport(ui::namedButton(this, "btnImport", QStringLiteral("查找(F8)"))),
      tspbh(new QLineEdit(this)),
      btnDel(ui::namedButton(this, "btnDel", QStringLiteral("删除(F3)"))),
      btnSl(ui::namedButton(this, "btnSl", QStringLiteral("数量(F4)"))),
      btnOk(ui::namedButton(this, "btnOk", QStringLiteral("确定(F5)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"))),
      cxGrid(new ui::DataGrid(this)),
      RzPanel_Sl(new QFrame(this)),
      lName(new QLabel(RzPanel_Sl)),
      lQty(new QLabel(RzPanel_Sl)),
      txsl(new QLineEdit(RzPanel_Sl)),
      btnOk2(ui::namedButton(RzPanel_Sl, "btnOk2", QStringLiteral("确定(F7)"))),
      btnExit2(ui::namedButton(RzPanel_Sl, "btnExit2", QStringLiteral("退出(Esc)"))),
      dm_(dm),
      state_(state)
{
    setWindowTitle(QString::fromUtf16(kReturnCaption));
    resize(1000, 640);
    // A working default, so the window can be used without setting it. printReceipt, in contrast,
    // starts empty and is tested before it is called.
    runModal = [](QDialog& d) { return d.exec(); };
    txsdh->setPlaceholderText(QStringLiteral("回车键确认"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("退货单号："), this));
    top->addWidget(gldjh);
    top->addWidget(new QLabel(QStringLiteral("销售单号(F6)："), this));
    top->addWidget(txsdh);
    top->addWidget(new QLabel(QStringLiteral("销售日期："), this));
    top->addWidget(pos_xsrq);
    top->addWidget(new QLabel(QStringLiteral("会员编号："), this));
    top->addWidget(hy_bh);
    top->addWidget(btnImport);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("商品编号/名称/简码(F2)："), this));
    buttons->addWidget(tspbh);
    for (QPushButton* b : {btnDel, btnSl, btnOk, btnExit})
        buttons->addWidget(b);
    auto* panel = new QGridLayout(RzPanel_Sl);
    panel->addWidget(new QLabel(QStringLiteral("商品名称："), RzPanel_Sl), 0, 0);
    panel->addWidget(lName, 0, 1, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("原  数  量："), RzPanel_Sl), 1, 0);
    panel->addWidget(lQty, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("新  数  量："), RzPanel_Sl), 2, 0);
    panel->addWidget(txsl, 2, 1);
    panel->addWidget(btnOk2, 3, 1);
    panel->addWidget(btnExit2, 3, 2);
    // Admits whole numbers only; whether the quantity suits the line is decided later by
    // quantityRefusal in btnOk2Click.
    txsl->setValidator(new QIntValidator(0, 999999, txsl));
    RzPanel_Sl->setFrameShape(QFrame::Box);
    RzPanel_Sl->setAutoFillBackground(true);
    // The panel's visibility is also the window's keyboard mode: FormKeyDown asks for it first.
    RzPanel_Sl->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(cxGrid, 1);
    layout->addWidget(RzPanel_Sl);
    cxGrid->setDataset(dm.query(u"Q_Posth"),
                       {column("g_sn", "商品编号"), column("g_name", "商品名称"), column("dw_name", "单位"),
                        column("gg_name", "规格型号"), column("th_dj", "单价", 2), column("th_zhje", "销售数量", 2),
                        column("th_sl", "退货数量", 2), column("th_zje", "总金额", 2), column("color_name", "注册证号"),
                        column("t_ph", "生产批号"), column("t_scrq", "生产日期"), column("t_yxq", "有效期至"),
                        column("t_mjph", "灭菌批号")});
    connect(txsdh, &QLineEdit::returnPressed, this, &TF_Posxs_Th::setPosxsd);
    connect(btnImport, &QPushButton::clicked, this, &TF_Posxs_Th::btnImportClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Posxs_Th::btnDelClick);
    connect(btnSl, &QPushButton::clicked, this, &TF_Posxs_Th::btnSlClick);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    // close() and not reject(), so that the button passes through closeEvent and its question
    // about open lines. Esc does the same in FormKeyDown.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnOk2, &QPushButton::clicked, this, &TF_Posxs_Th::btnOk2Click);
    connect(btnExit2, &QPushButton::clicked, this, [this] { RzPanel_Sl->setVisible(false); });
    // Narrows the list while typing. A line stays if any of the four fields contains the key, so a
    // piece of the name serves as well as a piece of the number. textChanged also fires on
    // clear(), which is how FormActivate's reset of a filled field drops the filter too.
    connect(tspbh, &QLineEdit::textChanged, this, [this](const QString& typed) {
        const QString key = db::searchKey(typed);
        db::Dataset& lines = dm_.query(u"Q_Posth");
        if (!lines.active())
            return;
        if (key.isEmpty()) {
            lines.setFilter({});
            return;
        }
        // The key is captured by value because the filter outlives this handler.
        lines.setFilter([key](const db::RowRef& row) {
            for (const char16_t* f : {u"g_jm", u"g_name", u"g_sn", u"gg_name"})
                if (db::containsKey(row.text(QStringView(f)), key))
                    return true;
            return false;
        });
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

TF_Posxs_Th::~TF_Posxs_Th() = default;

void TF_Posxs_Th::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Puts the window into its starting state, both on showing and after a posted return. The number
// has to be fetched before openGridViewData, which selects the lines by it. Emptying source_ keeps
// the member of the previous sale out of the next return.
void TF_Posxs_Th::FormActivate()
{
    ui::applyFormFontSize(this, state_.formFontSize);
    source_ = {};
    ui::catchErrors([this] { returnNo_ = provisionalReturnNo(dm_, state_.curOperatorName); });
    gldjh->setText(returnNo_);
    txsdh->clear();
    tspbh->clear();
    hy_bh->clear();
    pos_xsrq->clear();
    RzPanel_Sl->setVisible(false);
    openGridViewData();
    txsdh->setFocus();
}

// Re-reads the lines of this return and rebuilds the footer from them; loading, deleting and
// changing a quantity each end here, or the grid and totals would show the old state. Two lines
// with quantities 2 and 3 give a record count of 2 and a quantity sum of 5.
void TF_Posxs_Th::openGridViewData()
{
    ui::catchErrors([this] {
        openReturnLines(dm_, returnNo_, state_.curOperatorName);
        db::Dataset& lines = dm_.query(u"Q_Posth");
        cxGrid->setFooterText(u"g_sn", QStringLiteral("记录数：") + QString::number(lines.recordCount()));
        cxGrid->setFooterText(u"th_sl", db::realText(lines.sum(u"th_sl")));
        cxGrid->setFooterText(u"th_zje", db::realText(lines.sum(u"th_zje")));
    });
}

// A closed query counts as no lines. This guards deleting, changing a quantity, confirming and the
// question on closing.
bool TF_Posxs_Th::hasLines() const
{
    const db::Dataset& lines = dm_.query(u"Q_Posth");
    return lines.active() && !lines.isEmpty();
}

// 0 stands for no current line.
std::int64_t TF_Posxs_Th::currentLineId() const
{
    db::Dataset& lines = dm_.query(u"Q_Posth");
    return lines.active() && lines.recNo() >= 0 ? lines.fieldByName(u"id").asInteger() : 0;
}

// Works in two modes. While the quantity panel is open only F7 and Esc are handled here, so F5
// cannot post the return and F3 cannot delete a line behind it. The first Esc therefore closes the
// panel and the next one the window.
bool TF_Posxs_Th::FormKeyDown(QKeyEvent& key)
{
    if (RzPanel_Sl->isVisible()) {
        if (key.key() == Qt::Key_F7) {
            btnOk2Click();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            RzPanel_Sl->setVisible(false);
            return true;
        }
        return false;
    }
    switch (key.key()) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_F2: tspbh->setFocus(); return true;
    case Qt::Key_F3: btnDelClick(); return true;
    case Qt::Key_F4: btnSlClick(); return true;
    case Qt::Key_F5: btnOkClick(); return true;
    case Qt::Key_F6: txsdh->setFocus(); return true;
    case Qt::Key_F8: btnImportClick(); return true;
    default: return false;
    }
}

// Loads the sale whose number is in txsdh into the current return; used for a typed number and for
// one brought by the finder. loadSale fills source_, from which the card number and date are shown
// and which the posting needs later.
void TF_Posxs_Th::setPosxsd()
{
    // If loadSale throws, this starting value remains and the call ends like an unknown number,
    // with the sale fields cleared.
    LoadResult result = LoadResult::NotFound;
    ui::catchErrors([&] { result = loadSale(dm_, state_, returnNo_, txsdh->text(), &source_); });
    switch (result) {
    case LoadResult::NotFound:
        ui::notice(QString::fromUtf16(kSaleNotFound), this);
        txsdh->clear();
        pos_xsrq->clear();
        hy_bh->clear();
        source_ = {};
        txsdh->setFocus();
        return;
    // Leaves before the refresh, so the sale fields and the list stay as they were shown.
    case LoadResult::GiftReleased:
        ui::notice(QString::fromUtf16(kGiftReleased), this);
        return;
    // Goes on after the notice: the sale's card and date are still shown and the list is read
    // again.
    case LoadResult::NothingLeft:
        ui::notice(QString::fromUtf16(kNothingLeftToReturn), this);
        break;
    case LoadResult::Loaded: break;
    }
    gldjh->setText(returnNo_);
    hy_bh->setText(source_.cardNo);
    pos_xsrq->setText(source_.date);
    openGridViewData();
}

void TF_Posxs_Th::btnImportClick()
{
    TF_Posxs_ThImport finder(dm_, state_, this);
    if (runModal(finder) != QDialog::Accepted)
        return;
    // setText does not emit returnPressed, so the load has to be started explicitly.
    txsdh->setText(finder.chosen());
    setPosxsd();
}

void TF_Posxs_Th::btnDelClick()
{
    // The order matters: with no lines the question is not even asked.
    if (!hasLines() || !ui::confirm(QString::fromUtf16(kDeleteReturnLineQuestion), this))
        return;
    ui::catchErrors([this] { deleteReturnLine(dm_, currentLineId()); });
    openGridViewData();
}

// Opens the panel for the current line with its present quantity in both places: lQty keeps the
// old one, txsl offers it selected, so typing replaces it. lQty is more than display, since
// btnOk2Click reads its text back as the quantity to check against.
void TF_Posxs_Th::btnSlClick()
{
    if (!hasLines())
        return;
    db::Dataset& lines = dm_.query(u"Q_Posth");
    lName->setText(lines.fieldByName(u"g_name").asString());
    lQty->setText(lines.fieldByName(u"th_sl").asString());
    txsl->setText(lQty->text());
    RzPanel_Sl->setVisible(true);
    txsl->setFocus();
    txsl->selectAll();
}

// quantityRefusal gets the new and the old quantity and answers with the text to show, empty
// meaning accepted. With 5 on the line and 3 typed it is asked about 3 against 5. A refusal keeps
// the panel open with the focus in the field.
void TF_Posxs_Th::btnOk2Click()
{
    const double q = number(txsl);
    const QString refusal = quantityRefusal(q, db::Value(lQty->text()).toDouble());
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        txsl->setFocus();
        return;
    }
    ui::catchErrors([&] { setReturnQuantity(dm_, currentLineId(), q); });
    openGridViewData();
    RzPanel_Sl->setVisible(false);
}

// Runs the return to its end: total, refund dialog, posting, receipt, fresh start. Leaving the
// refund dialog without confirming returns false and keeps the lines, so the cashier can go on
// editing.
bool TF_Posxs_Th::btnOkClick()
{
    if (!hasLines())
        return false;
    double total = 0;
    // Asked for by number and operator, not summed from the grid as the footer is.
    ui::catchErrors([&] { total = returnLinesTotal(dm_, returnNo_, state_.curOperatorName); });
    // The till's payment decimals are applied before the dialog opens, so the cashier splits the
    // amount that is actually paid out. A sale without a member gets no stored value field to type
    // in.
    TF_Posxs_Thje refund(refundTotal(total, state_.posPayDecimals), !source_.member.isEmpty(), this);
    if (runModal(refund) != QDialog::Accepted)
        return false;
    // Stays empty if the posting throws, and an empty number is taken as not written: no receipt
    // is printed and the lines stay on screen.
    QString number;
    ui::catchErrors([&] { number = postTillReturn(dm_, state_, returnNo_, source_, refund.refund()); });
    if (number.isEmpty())
        return false;
    // Only after the posting, as the receipt is printed by the number it returned and not by the
    // provisional one. The first printReceipt is the cashier's tick, the second the callback,
    // which may be unset.
    if (refund.printReceipt() && printReceipt)
        printReceipt(number);
    FormActivate();
    return true;
}

// With lines still open the user decides: Cancel keeps the window, Yes goes through the normal
// confirmation with its refund dialog, and the remaining answer discards the lines. Without lines
// it closes unasked.
void TF_Posxs_Th::closeEvent(QCloseEvent* event)
{
    if (hasLines()) {
        const ui::Button answer = ui::askSaveQuestion(QString::fromUtf16(kReturnCloseQuestion), this);
        if (answer == ui::Button::Cancel) {
            event->ignore();
            return;
        }
        if (answer == ui::Button::Yes) {
            btnOkClick();
        } else {
            ui::catchErrors([this] {
                // The lines are already rows in the table while the return is being edited, so
                // discarding means deleting them. The operator is part of the condition as in the
                // other queries on these lines, which leaves rows of other operators alone.
                dm_.execSql(QStringLiteral("delete from jxc_xsthsp where gl_djh=? and a_name=?"),
                            {returnNo_, state_.curOperatorName});
            });
        }
    }
    // The lines are the data module's: the goods filter ends with the window.
    dm_.query(u"Q_Posth").setFilter({});
    // Comes last, because hasLines and btnOkClick above still read the query.
    dm_.query(u"Q_Posth").close();
    QDialog::closeEvent(event);
}

}  // namespace pos
