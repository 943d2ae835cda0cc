/*
 * Builds the dialogs that list the products whose stock disagrees with the book and that repair
 * such data: a recompute, a synchronisation, the correction of one batch row and the correction of
 * an average cost. The dialogs gather input from their widgets and hand it to functions such as
 * reconciliationQuery, recomputeStock, synchroniseStock, correctBatch and correctAverageCost,
 * which report failure by exception. A failed change is shown and leaves its dialog open with the
 * input intact; success closes it through accept(). The list opens the first two repairs itself
 * and queries again after each one. Those two share RepairDialog, whose subclasses supply the
 * fields and repair().
 */
#include "stock/windows/stock_repair_windows.h"

#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "stock/opening_stock.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "stock/windows/stock_query_dialogs.h"
#include "stock/windows/window_parts.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

namespace {

// Takes the zero-terminated UTF-16 constants of the text tables; without a length, fromUtf16 reads
// up to the terminating zero.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// A quantity column in the quantities' decimals.
ui::GridColumn qtyColumn(const char* field, const char* caption, const common::RunState& state)
{
    // The same number of decimals goes into the display format and the column itself, so the two
    // cannot drift apart.
    return columns::numeric(field, caption, common::qtyColumnFormat(state.quantityDecimals), state.quantityDecimals);
}

}  // namespace

// ---- the reconciliation list -------------------------------------------------------------

TF_kccx_Hd::TF_kccx_Hd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), list_(dm.query(u"Q_GhsDjFk"))
{
    setObjectName(QStringLiteral("TF_kccx_Hd"));
    setWindowTitle(QStringLiteral("库存核对"));
    auto* note = new QLabel(QStringLiteral("<span style='color:red'>说明：</span><span style='color:#1f4e99'>"
                                           "下表中列出的是库存数量与进销存统计表中的结存数量不符的信息。<br>"
                                           "出现库存数量不符的信息时，可以通过重新计算功能，重新计算进销存统计表的结存数量。<br>"
                                           "重新计算后库存数量仍然不符时，可以使用库存同步功能进行库存调整。</span>"),
                            this);
    page = new ui::ListPage(this);
    comCk = new QComboBox(page);
    comCk->setObjectName(QStringLiteral("comCk"));
    // Both widgets are inserted at position 0, so the label, inserted second, ends up to the left
    // of the combo box.
    page->searchRow()->insertWidget(0, comCk);
    page->searchRow()->insertWidget(0, new QLabel(QStringLiteral("当前仓库："), page));
    page->searchLabel()->setText(QStringLiteral("请输入商品名称或编号或规格注册证号或仓库名称："));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    QPushButton* recompute = page->addButton(QStringLiteral("btn_Cxjs"), QStringLiteral("重新计算"));
    QPushButton* sync = page->addButton(QStringLiteral("btnKchd"), QStringLiteral("库存同步"));
    QPushButton* exportButton = page->addButton(QStringLiteral("btn_Export"), QStringLiteral("导出"));
    QPushButton* exit = page->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"));
    ui::GridColumn book = qtyColumn("kc_zsl", "帐面库存(含未入库)", state);
    // The column stays part of the grid in either case; when the settings do not compare the book
    // stock it is merely hidden, so the column list needs no second variant.
    book.hidden = !comparesBookStock(state);
    page->grid()->setDataset(list_, {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                     {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                     {QStringLiteral("dw_name"), QStringLiteral("单位")},
                                     {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                                     {QStringLiteral("color_name"), QStringLiteral("注册证号")},
                                     {QStringLiteral("ck_name"), QStringLiteral("所在仓库")},
                                     qtyColumn("kc_sl", "当前库存", state), book,
                                     qtyColumn("gl_kc", "结存数量", state)});
    connect(page->searchButton(), &QPushButton::clicked, this, &TF_kccx_Hd::btnSearch1Click);
    connect(recompute, &QPushButton::clicked, this, &TF_kccx_Hd::btn_CxjsClick);
    connect(sync, &QPushButton::clicked, this, &TF_kccx_Hd::btnKchdClick);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // Export does nothing on a list whose query has not been opened, for instance after a
        // failed search, or that has no rows.
        if (list_.active() && !list_.isEmpty())
            page->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addWidget(note);
    v->addWidget(page, 1);
    resize(1000, 600);
    ui::applyFormFont(this, state_.formFontSize);
    // The warehouses must be in the combo box before the first search below, which reads the
    // chosen code from it.
    ui::fillStockWarehouses(comCk, dm_, state_, true, false);
    // The list opens already filled. A failing query is caught inside, so the window still comes
    // up and the search can be repeated.
    btnSearch1Click();
}

// Runs the reconciliation query for the chosen warehouse and the trimmed search text. It serves
// the constructor, the search button and the refresh after a repair, so a refresh uses the filters
// as they stand in the fields at that moment.
void TF_kccx_Hd::btnSearch1Click()
{
    try {
        const auto [sql, params] =
            reconciliationQuery(state_, {codeOrAll(comCk), page->searchEdit()->text().trimmed()});
        dm_.openQuery(list_, sql, params);
        // Comes after openQuery because it counts the fresh rows; if the query throws, this is
        // skipped and the footer keeps its former text.
        page->grid()->setFooterText(u"g_sn", QStringLiteral("记录数：") + QString::number(list_.recordCount()));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_kccx_Hd::btn_CxjsClick()
{
    TF_Kccx_Js js(dm_, state_, this);
    js.exec();
    // The result of exec() is not looked at: the list is read again even when the recompute was
    // cancelled or failed.
    btnSearch1Click();
}

void TF_kccx_Hd::btnKchdClick()
{
    if (!list_.active() || list_.isEmpty())
        return;
    // The dialog receives the filter and not the rows. Its repair() looks the rows up again once
    // the user has confirmed, so it works with the quantities of that moment rather than those in
    // the grid.
    TF_Kccx_Tb tb(dm_, state_, {codeOrAll(comCk), page->searchEdit()->text().trimmed()}, this);
    tb.exec();
    btnSearch1Click();
}

// ---- the recompute -----------------------------------------------------------------------

RepairDialog::RepairDialog(db::TF_DataModule& dm, common::RunState& state, const Texts& texts, QWidget* parent)
    : QDialog(parent), form(new QFormLayout), dm_(dm), state_(state), texts_(texts)
{
    // The texts come in two encodings: object name, caption and explanation are char strings
    // converted here, while the question and the closing message are UTF-16 and go through text()
    // when the button is pressed.
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(QString::fromUtf8(texts.caption));
    auto* about = new QGroupBox(QString::fromUtf8(texts.aboutTitle), this);
    auto* aboutText = new QLabel(QString::fromUtf8(texts.about), about);
    aboutText->setWordWrap(true);
    (new QVBoxLayout(about))->addWidget(aboutText);
    body_ = new QVBoxLayout(this);
    body_->addWidget(about);
    // The form is still empty here. Adding it now fixes its place under the explanation and gives
    // it an owner; the subclass constructors put their rows into it afterwards.
    body_->addLayout(form);
}

// The subclass constructors call this last, when their own fields exist, so that the button row
// goes to the bottom and the font is applied to the finished dialog.
void RepairDialog::addButtons()
{
    body_->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }, QStringLiteral("确定(F5)")));
    ui::applyFormFont(this, state_.formFontSize);
}

// The sequence shared by the repairs: ask, run the subclass's repair(), report, close. Returns
// true after a completed repair and false when the user declined or repair() threw.
bool RepairDialog::btnSaveClick()
{
    if (!ui::confirm(text(texts_.question), this)) {
        // Declining closes the whole dialog, whereas a failure below keeps it open for another
        // try.
        reject();
        return false;
    }
    try {
        repair();
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    // Reached only if repair() returned without throwing, so the message of success cannot follow
    // a failure.
    ui::notice(text(texts_.done), this);
    accept();
    return true;
}

// ---- the recompute -----------------------------------------------------------------------

namespace {

// Filled by position: object name, caption, title of the explanation box, explanation, question,
// closing message. A new member of Texts has to keep this order here and in kSyncTexts.
const RepairDialog::Texts kRecomputeTexts{
    "TF_Kccx_Js", "重新计算结存数据", "重新计算进销存统计说明",
    "1、从开始计算日期起，按进销存明细重新计算每一笔的结存数量、结存金额和成本均价。\n"
    "2、重新计算只处理所选仓库的商品。\n"
    "3、商品的库存总数和销售总数随之重新汇总。\n"
    "4、数据量较大时计算时间较长，请耐心等待。\n"
    "5、重新计算会修改数据，并且不可恢复。计算前请做好备份。",
    texts::kRecomputeQuestion, texts::kRecomputeDone};

const RepairDialog::Texts kSyncTexts{"TF_Kccx_Tb", "库存同步", "库存数据同步说明",
                                     "可以用进销存统计表的结存数量替换商品的库存数量，也可以用库存数量替换结存数量。\n"
                                     "库存同步会修改数据，并且不可恢复。同步前请做好备份。",
                                     texts::kSyncQuestion, texts::kSyncDone};

}  // namespace

// Offers a start date and a warehouse of its own; the warehouse chosen in the list is not carried
// over.
TF_Kccx_Js::TF_Kccx_Js(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : RepairDialog(dm, state, kRecomputeTexts, parent)
{
    dateStart = new QDateEdit(this);
    dateStart->setObjectName(QStringLiteral("dateStart"));
    dateStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateStart->setCalendarPopup(true);
    const QDate today = dm.clock().today();
    // Proposes the first day of the previous month: on 2024-03-15 this gives 2024-03-01 and then
    // 2024-02-01, and in January it goes back to 1 December of the year before. Starting from day
    // 1 means addMonths never has to shorten the day for a shorter month.
    dateStart->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    ui::fillStockWarehouses(comCk, dm_, state_, true, false);
    form->addRow(QStringLiteral("开始计算日期："), dateStart);
    form->addRow(QStringLiteral("当前仓库："), comCk);
    addButtons();
}

void TF_Kccx_Js::repair()
{
    recomputeStock(dm_, state_, dateStart->date().toString(u"yyyy-MM-dd"), codeOrAll(comCk));
}

// ---- the synchronisation -----------------------------------------------------------------

TF_Kccx_Tb::TF_Kccx_Tb(db::TF_DataModule& dm, common::RunState& state, const ReconcileFilter& filter, QWidget* parent)
    : RepairDialog(dm, state, kSyncTexts, parent), filter_(filter)
{
    comMode = new QComboBox(this);
    comMode->setObjectName(QStringLiteral("comMode"));
    // The position in this list is what repair() passes on as the mode, so the entries must stay
    // in the order syncModes gives them, unsorted and with nothing inserted.
    comMode->addItems(syncModes(state_));
    comMode->setCurrentIndex(0);
    form->addRow(QStringLiteral("选择数据同步方式："), comMode);
    addButtons();
}

void TF_Kccx_Tb::repair()
{
    // The rows are queried here, after the confirmation, and not when the dialog opens. An
    // exception from either call ends up in btnSaveClick.
    synchroniseStock(dm_, state_, comMode->currentIndex(), reconciliationRows(dm_, state_, filter_));
}

// ---- one batch row -----------------------------------------------------------------------

TF_Kccx_Dphd::TF_Kccx_Dphd(db::TF_DataModule& dm, common::RunState& state, db::Dataset& batch, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      rowId_(batch.fieldByName(u"id").asInteger()),
      shelfLife_(batch.fieldByName(u"g_bzq").asString().toInt())
{
    // What is needed of the current row of `batch` is copied during construction, so that row has
    // to be the one to correct when the dialog is made. The row id decides later what is saved. A
    // shelf life that is empty or no number becomes 0 through toInt().
    setObjectName(QStringLiteral("TF_Kccx_Dphd"));
    setWindowTitle(QStringLiteral("库存核对-单品核对"));
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* infoForm = new QFormLayout(info);
    for (const auto& [caption, field] :
         {std::pair{"商品编号：", u"g_sn"}, std::pair{"商品名称：", u"g_name"}, std::pair{"规格型号：", u"gg_name"},
          std::pair{"单        位：", u"dw_name"}, std::pair{"生产厂商：", u"g_sccs"},
          std::pair{"批准文号：", u"color_name"}})
        infoForm->addRow(QString::fromUtf8(caption), new QLabel(batch.fieldByName(field).asString(), info));
    tsl = new ui::NumberEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    tsl->setValue(batch.fieldByName(u"t_sl").asFloat());
    tph = new QLineEdit(batch.fieldByName(u"t_ph").asString(), this);
    tph->setMaxLength(32);
    tmjph = new QLineEdit(batch.fieldByName(u"t_mjph").asString(), this);
    tmjph->setMaxLength(32);
    tscrq = new QLineEdit(batch.fieldByName(u"t_scrq").asString(), this);
    tscrq->setMaxLength(10);
    tyxq = new QDateEdit(this);
    tyxq->setCalendarPopup(true);
    chkYxq = new QCheckBox(QStringLiteral("空"), this);
    const QString expiry = batch.fieldByName(u"t_yxq").asString();
    // An expiry is kept either to the day or to the month. A stored text of ten characters, such
    // as 2025-06-30, is shown to the day even if the setting asks for months; 2025-06 is shown as
    // a month unless the setting asks for days.
    const bool toDay = state_.expiryToDay || expiry.size() == 10;
    tyxq->setDisplayFormat(toDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    // The date field cannot be blank, so today stands in when the stored expiry is empty, is
    // 0000-00 or cannot be read as a date.
    QDate shown = dm.clock().today();
    if (expiry.isEmpty()) {
        // The ticked box, not the date beside it, is what marks the expiry as empty when saving.
        chkYxq->setChecked(true);
    } else if (expiry != u"0000-00") {
        // A month gets the first day so that it parses: 2025-06 becomes 2025-06-01. With the
        // display in months that day remains invisible and is dropped again on saving.
        const QDate d = expiry.size() == 10 ? QDate::fromString(expiry, u"yyyy-MM-dd")
                                            : QDate::fromString(expiry.left(7) + QStringLiteral("-01"), u"yyyy-MM-dd");
        if (d.isValid())
            shown = d;
    }
    tyxq->setDate(shown);
    auto* expiryRow = new QHBoxLayout;
    expiryRow->addWidget(tyxq, 1);
    expiryRow->addWidget(chkYxq);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("本批次库存："), tsl);
    form->addRow(QStringLiteral("产品批号："), tph);
    form->addRow(QStringLiteral("有效期至："), expiryRow);
    form->addRow(QStringLiteral("生产日期："), tscrq);
    form->addRow(QStringLiteral("灭菌批号："), tmjph);
    auto* v = new QVBoxLayout(this);
    v->addWidget(info);
    v->addLayout(form);
    v->addWidget(new QLabel(QStringLiteral("本批次库存变化将使当前库存发生变化"), this));
    v->addLayout(ui::saveExitRow(this, [this] { btnOKClick(); }, QStringLiteral("确定(F5)")));
    // editingFinished comes on Enter or when the field loses focus, not on each key, so a
    // half-typed date is not judged.
    connect(tscrq, &QLineEdit::editingFinished, this, &TF_Kccx_Dphd::tdate1Exit);
    ui::applyFormFont(this, state_.formFontSize);
}

// Derives a proposed expiry from the production date and the product's shelf life. Without a
// result the user gets a message and the expiry stays as it was.
void TF_Kccx_Dphd::tdate1Exit()
{
    const std::optional<QDate> expiry = proposedExpiry(tscrq->text().trimmed(), shelfLife_, dm_.clock().today(), false);
    if (!expiry) {
        ui::notice(text(texts::kProductionDateMessage), this);
        return;
    }
    // Replaces whatever date was entered before. The box for an empty expiry is left alone, and
    // while it is ticked btnOKClick sends no date.
    tyxq->setDate(*expiry);
}

bool TF_Kccx_Dphd::btnOKClick()
{
    BatchCorrection c;
    c.rowId = rowId_;
    c.quantity = tsl->value();
    // The text of the field travels along with its number, so correctBatch sees the entry itself
    // as well as the parsed value.
    c.quantityText = tsl->text();
    c.batch = tph->text();
    c.sterileBatch = tmjph->text();
    c.production = tscrq->text();
    // Saves in the precision the constructor chose for display: yyyy-MM-dd has ten characters and
    // yyyy-MM seven, so the length of the format tells them apart. A batch stored to the day
    // therefore stays to the day when the setting asks for months.
    c.expiry = chkYxq->isChecked() ? QString()
                                   : tyxq->date().toString(state_.expiryToDay || tyxq->displayFormat().size() == 10
                                                               ? u"yyyy-MM-dd"
                                                               : u"yyyy-MM");
    try {
        correctBatch(dm_, state_, c);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    accept();
    return true;
}

// ---- the average cost --------------------------------------------------------------------

namespace {

// Two faces of one dialog: the object names of window, entry and buttons, then two switches for
// the unit label and the warning. Each variant turns on exactly one of them.
constexpr AverageCostNames kStockQueryCost{u"TF_Kccx_Jj", u"tjj", u"btnSave", u"btnExit", true, false};
constexpr AverageCostNames kCostListCost{u"TF_Spjjxg_Modi", u"txdj", u"btnOK", u"btnCancel", false, true};

}  // namespace

// `product` is both the code shown and the key of the correction, together with `warehouse`; the
// two names serve display alone. `average` fills the label and the entry and is not kept, so
// confirming without an edit submits the value of the entry as it stands.
AverageCostDialog::AverageCostDialog(db::TF_DataModule& dm, common::RunState& state, const AverageCostNames& names,
                                     const QString& product, const QString& name, const QString& warehouse,
                                     const QString& warehouseName, double average, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), product_(product), warehouse_(warehouse)
{
    setObjectName(text(names.objectName));
    setWindowTitle(QStringLiteral("修改当前库存均价"));
    auto* house = new QLabel(warehouseName, this);
    house->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt"));
    entry = new ui::NumberEdit(this);
    entry->setObjectName(text(names.entry));
    entry->setDisplayFormat(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol));
    entry->setValue(average);
    auto* newCost = new QHBoxLayout;
    newCost->addWidget(entry);
    if (names.unitAfterEntry)
        newCost->addWidget(new QLabel(QStringLiteral("(元)"), this));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), new QLabel(product, this));
    form->addRow(QStringLiteral("商品名称："), new QLabel(name, this));
    form->addRow(QStringLiteral("仓库名称："), house);
    // QString::number drops trailing zeros, so 12.50 reads 12.5 here, while the entry follows the
    // configured amount decimals.
    form->addRow(QStringLiteral("当前均价："), new QLabel(QString::number(average) + QStringLiteral("(元)"), this));
    form->addRow(QStringLiteral("新均价："), newCost);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    if (names.warning) {
        auto* warn = new QLabel(QStringLiteral("(注意：因为成本均价是由程序累计计算得到，在计算销售毛利的时候会用到。所以，成本均价\n"
                                               "             不建议经常手动修改。)"),
                                this);
        warn->setWordWrap(true);
        v->addWidget(warn);
    }
    auto* ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName(text(names.ok));
    // Push buttons in a QDialog are auto-default, which lets Enter in a field press one of them;
    // this is turned off for both buttons.
    ok->setAutoDefault(false);
    auto* exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    exit->setObjectName(text(names.exit));
    exit->setAutoDefault(false);
    v->addLayout(ui::mainExitRow(this, ok, exit, [this] { btnOKClick(); }));
    ui::applyFormFont(this, state_.formFontSize);
}

// A correction can fail in two ways, by a returned refusal or by an exception. Both are shown and
// leave the dialog open; otherwise it is accepted and the result is true.
bool AverageCostDialog::btnOKClick()
{
    try {
        const QString refusal = correctAverageCost(dm_, state_, product_, warehouse_, entry->value());
        // An empty text means the new average was taken; anything else is the reason for the
        // refusal, worded for the user.
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return false;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    accept();
    return true;
}

// Contributes nothing but its set of names; fields, saving and error handling are those of
// AverageCostDialog.
TF_Kccx_Jj::TF_Kccx_Jj(db::TF_DataModule& dm, common::RunState& state, const QString& product, const QString& name,
                       const QString& warehouse, const QString& warehouseName, double average, QWidget* parent)
    : AverageCostDialog(dm, state, kStockQueryCost, product, name, warehouse, warehouseName, average, parent)
{
}

// The same dialog with the other set of names, so a change in the base class affects both windows.
TF_Spjjxg_Modi::TF_Spjjxg_Modi(db::TF_DataModule& dm, common::RunState& state, const QString& product,
                               const QString& name, const QString& warehouse, const QString& warehouseName,
                               double average, QWidget* parent)
    : AverageCostDialog(dm, state, kCostListCost, product, name, warehouse, warehouseName, average, parent)
{
}

}  // namespace stock
