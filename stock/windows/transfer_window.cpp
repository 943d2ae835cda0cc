#include "stock/windows/transfer_window.h"

#include "common/lookups.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/transfer_import.h"
#include "stock/windows/transfer_query_page.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>

namespace stock {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

// The line columns every grid of transfers shows; the price column that the price mode does not
// use is hidden when the window is shown.
QList<LineGridColumn> lineColumns()
{
    return {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
            textColumn("gg_name", "规格型号"), costColumn("db_dj", "单价"), costColumn("db_sj", "售价"), qtyColumn("db_sl", "数量"),
            costColumn("db_zje", "总金额", true), textColumn("t_ph", "产品批号"), textColumn("t_scrq", "生产日期"),
            textColumn("t_yxq", "有效期至"), textColumn("t_mjph", "灭菌批号"), textColumn("color_name", "注册证号"),
            textColumn("g_sccs", "生产厂商")};
}

ui::PendingLayout transferPendingLayout()
{
    ui::PendingLayout l;
    l.objectName = QStringLiteral("cxTab2");
    l.explanation = ui::pendingExplanation(QStringLiteral("库存调拨单"));
    l.listColumns = {textColumn("gl_djh", "单据号"),  textColumn("db_dbrq", "调拨日期"), textColumn("dcck", "调出仓库"),
                     textColumn("drck", "调入仓库"),  textColumn("u_name", "经办人"),   textColumn("a_name", "操作员"),
                     textColumn("db_note", "备注")};
    l.lineColumns = lineColumns();
    l.approveAllQuestion =
        QString::fromUtf16(posting::kApproveAllListQuestion);
    l.approveOneQuestion = QString::fromUtf16(texts::kApproveOneQuestion);
    l.approveRight = {QStringLiteral("kcgl"), 8};
    l.addLinesRight = {QStringLiteral("kcgl"), 1};
    // Deleting pending transfers takes the right that makes them.
    l.deleteRight = l.addLinesRight;
    l.changesDate = true;
    return l;
}

// Mode "1" shows the sale price where the others show the unit price.
void showModePrices(ui::LineGrid& grid, const common::RunState& state)
{
    const bool salePrices = state.transferPriceMode == 1;
    const int price = grid.model->columnOf(QStringLiteral("db_dj"));
    const int sale = grid.model->columnOf(QStringLiteral("db_sj"));
    if (price >= 0)
        grid.view->setColumnHidden(price, salePrices || !state.canSeeCostPrice);
    if (sale >= 0)
        grid.view->setColumnHidden(sale, !salePrices);
}

ui::PickerLayout transferPickerLayout(const common::RunState& state)
{
    const bool sale = state.transferPriceMode == 1;
    const LineGridColumn price = sale ? LineGridColumn{QStringLiteral("g_sj"), QStringLiteral("售价"), ColumnFormat::Amount}
                                 : state.transferPriceMode == 2 ? costColumn("g_jj", "进价")
                                                                : costColumn("kc_cbj", "成本价");
    const QList<LineGridColumn> goods = {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),
                                         textColumn("dw_name", "单位"),   textColumn("gg_name", "商品规格"),
                                         {QStringLiteral("kc_sl"), QStringLiteral("库存"), ColumnFormat::Qty},
                                         price,                           textColumn("g_sccs", "生产厂商")};
    ui::PickerLayout l;
    l.caption = QStringLiteral("增加商品(库存调拨)");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.allColumns = goods;
    l.classColumns = goods;
    l.allFooter = QStringLiteral("商品数：");
    l.classFooter = QStringLiteral("商品数：");
    l.scratchColumns = {textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"), textColumn("gg_name", "规格"),
                        qtyColumn("ts_sl", "数量"),
                        sale ? LineGridColumn{QStringLiteral("ts_dzl"), QStringLiteral("售价"), ColumnFormat::Amount}
                             : costColumn("ts_dj", "单价"),
                        textColumn("t_ph", "产品批号"), textColumn("t_scrq", "生产日期"), textColumn("t_yxq", "有效期至"),
                        textColumn("t_mjph", "灭菌批号")};
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_GList8"), QStringLiteral("Q_GList9")};
    l.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    l.scratchWidth = [](int width) { return width <= 1300 ? 476 : width / 2 - 100; };
    return l;
}

ui::LineDialogLayout transferLineLayout()
{
    ui::LineDialogLayout l;
    l.caption = QStringLiteral("商品信息(库存调拨)");
    l.inputsTitle = QStringLiteral("调拨信息");
    l.priceLabel = QStringLiteral("单价");
    l.historyTab = QStringLiteral("调拨记录");
    l.quotesTab = QStringLiteral("报价记录");
    l.historyDataset = QStringLiteral("Q_DbGoods1");
    l.quotesDataset = QStringLiteral("Q_DbGoods2");
    return l;
}

}  // namespace

ui::EntryLayout transferLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Kcdb");
    l.texts.warehouseLabel = QStringLiteral("调出仓库：");
    l.texts.inWarehouseLabel = QStringLiteral("调入仓库：");
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = QStringLiteral("调拨日期：");
    l.texts.addButton = QStringLiteral("添加商品(F2)");
    l.texts.addLineItem = QStringLiteral("增加商品(&W)");
    l.texts.importItem = QStringLiteral("从Excel导入库存调拨单(&E)");
    l.texts.exportItem = QStringLiteral("导出库存调拨单到Excel(&X)");
    l.texts.noWarehouseText = QString::fromUtf16(texts::kNoWarehouseToAdd);
    l.columns = lineColumns();
    l.handlerLabel = QStringLiteral("经办人：");
    l.linesDataset = QStringLiteral("Q_Dbsp");
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Kcdbsh"), QStringLiteral("Q_Kcdbsh2")};
    l.pending = transferPendingLayout();
    l.dialogs.lineDialog = [](db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const DocumentHost& host,
                              LineTarget target, const QString& goods, std::int64_t lineId) {
        TF_Kcdb_Sele dialog(dm, state, host, target, goods, lineId, parent);
        dialog.exec();
        return dialog.written();
    };
    l.dialogs.picker = [](db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const DocumentHost& host,
                          DocTarget target, const ui::DocumentDialogs&) {
        TF_Kcdb_Add picker(dm, state, host, target, parent);
        picker.exec();
        return picker.outcome();
    };
    return l;
}

TF_Kcdb::TF_Kcdb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, transferKind(), transferRules(), transferLayout(), parent)
{
    setWindowTitle(QString::fromUtf16(texts::kTransferCaption));
    dialogs.print = [this](const QString& number, ui::PrintMode mode) { printEntry(number, mode); };
    dialogs.view = [this](const QString& number) {
        report::PreviewOutput preview(this);
        printing::printStoredDocument(dm_, state_, number, name(kDB.printKey), preview, this);
    };
    dialogs.printList = [this](const db::Dataset& rows) {
        printing::previewLineList(dm_, state_, QStringLiteral("待审核调拨单"), pendingPage()->gridList->shownColumns(), rows,
                                  this);
    };
    dialogs.importExcel = [this] { importClick(); };
    dialogs.exportExcel = [this] {
        if (lineCount() > 0)
            ui::exportGrid(*grid()->view, *grid()->model, this);
    };
    query = new TransferQueryPage(dm, state, pages());
    addPage(query, QStringLiteral("库存调拨查询"), [this] { query->enter(); });
}

void TF_Kcdb::showEvent(QShowEvent* event)
{
    // The business analysis opens the window on its pending transfers.
    const bool fromAnalysis = !event->spontaneous() && state_.args.callerKey == u"yyfx";
    ui::DocumentWindow::showEvent(event);
    for (ui::LineGrid* g : {grid(), pendingPage()->gridLines})
        showModePrices(*g, state_);
    if (fromAnalysis)
        pages()->setCurrentWidget(pendingPage());
    if (!event->spontaneous())
        state_.args.callerKey.clear();
}

void TF_Kcdb::printEntry(const QString& number, ui::PrintMode mode)
{
    if (inWarehouseCode() == warehouseCode()) {
        ui::notice(QString::fromUtf16(texts::kTransferSameWarehouse), this);
        return;
    }
    const DocHeader h = header();
    const QString handler = h.trade.handler.isEmpty()
                                ? QString()
                                : dm_.getSqlValue(QStringLiteral("select u_name from jxc_user where u_sn=? order by id limit 1"),
                                                  {h.trade.handler});
    const common::PrintVariables variables = {
        {QStringLiteral("jhDate"), h.date.left(10)},
        {QStringLiteral("uName"), handler.trimmed()},
        {QStringLiteral("ckOut"), warehouseName().trimmed()},
        {QStringLiteral("ckIn"), inWarehouseName().trimmed()},
        {QStringLiteral("Note"), h.note.trimmed()},
    };
    std::unique_ptr<report::ReportOutput> out;
    if (mode == ui::PrintMode::Preview)
        out = std::make_unique<report::PreviewOutput>(this);
    else
        out = std::make_unique<report::PrinterOutput>();
    printing::printStoredDocument(dm_, state_, number, name(kDB.printKey), *out, this, variables);
}

void TF_Kcdb::importClick()
{
    TF_Kcdb_Import dialog(dm_, state_, number(), documentDate(), warehouseCode(), this);
    if (dialog.exec() == QDialog::Accepted && !dialog.importedNumber().isEmpty())
        reloadEntryLines(dialog.importedNumber());
}

// ---- the picker ------------------------------------------------------------------------------

TF_Kcdb_Add::TF_Kcdb_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, transferPickerVariant(), transferPickerLayout(state), parent)
{
    setObjectName(QStringLiteral("TF_Kcdb_Add"));
}

void TF_Kcdb_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    TF_Kcdb_Sele dialog(dm_, state_, *this, target, goods.code, scratchId, this);
    dialog.exec();
}

// ---- the line dialog -------------------------------------------------------------------------

TF_Kcdb_Sele::TF_Kcdb_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host, LineTarget target,
                           QString goods, std::int64_t id, QWidget* parent)
    : ui::LineDialog(dm, state, transferLineLayout(), PriceScope::Cost, parent),
      tsj(new ui::NumberEdit(this)),
      host_(host),
      target_(target),
      goods_(std::move(goods)),
      id_(id),
      batches_(dm.query(u"Q_Tkcpc"))
{
    setObjectName(QStringLiteral("TF_Kcdb_Sele"));
    tph->setReadOnly(true);
    tmjph->setReadOnly(true);
    tsj->setReadOnly(true);
    tsl->setMaxLength(9);
    tdj->setMaxLength(9);
    addInput(QStringLiteral("售价"), tsj);
    gridBatches = ui::addBatchTab(*tabs, batches_, true);
    connect(gridBatches, &QTableView::clicked, this, [this](const QModelIndex& i) { takeBatch(i.row()); });
    // After the shared handler, which took the unit's purchase price.
    connect(comDw, &QComboBox::activated, this, [this](int) { unitChanged(); });
}

void TF_Kcdb_Sele::FormActivate()
{
    ui::applyFontSize(this, state_.formFontSize);
    doc_ = host_.context(target_ == LineTarget::PendingLine ? DocTarget::Pending : DocTarget::Entry);
    ui::fillUnitCombo(comDw, dm_, state_, goods_);
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    db::Statement g(dm_.ADOConn, QStringLiteral("select g_sn, g_name, gg_name, dw_name, color_name, g_sccs, g_bz, g_bzq "
                                                "from jxc_goods where g_sn=? order by id limit 1"));
    g.bind({goods_});
    if (g.step()) {
        for (const auto& [label, column] : {std::pair{lGsn, 0}, std::pair{lGname, 1}, std::pair{lGgxh, 2},
                                            std::pair{lDw, 3}, std::pair{lZczh, 4}, std::pair{lSccs, 5},
                                            std::pair{lGbz, 6}})
            label->setText(g.value(column).toText());
        shelfLifeMonths_ = int(g.value(7).toDouble());
    }
    const auto [sql, params] = transferBatchesQuery(goods_, doc_.warehouseCode);
    dm_.openQuery(batches_, sql, params);
    tabs->setTabVisible(tabs->indexOf(tabHistory), false);
    tabs->setTabVisible(tabs->indexOf(tabQuotes), false);
    tabs->setCurrentWidget(gridBatches->parentWidget());
    dateYxq->setDisplayFormat(state_.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    if (writesNewLine(target_))
        takeBatch(0);
    else
        fillFromLine();
    form.settle();
    showForm();
    applyFormats();
    applyVisibility();
    tsj->setDisplayFormat(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol));
    // The mode says which price the line shows: the unit price, or the sale price beside it.
    const bool salePrices = state_.transferPriceMode == 1;
    setFieldShown(tdj, !salePrices && state_.canSeeCostPrice);
    setFieldShown(tsj, salePrices);
    for (QWidget* w : std::initializer_list<QWidget*>{ttax, ttaxdj, tdzl, tzje, tbz})
        setFieldShown(w, false);
    lScjj->hide();
    tabs->setVisible(true);
    tsl->setFocus();
}

void TF_Kcdb_Sele::fillFromLine()
{
    const bool scratch = target_ == LineTarget::ScratchRow;
    db::Statement st(dm_.ADOConn,
                     scratch ? QStringLiteral("select ts_sl, ts_dj, ts_dzl, dw_name, t_ph, t_mjph, t_scrq, t_yxq from "
                                              "jxc_tempspxf2 where id=?")
                             : QStringLiteral("select db_sl, db_dj, db_sj, dw_name, t_ph, t_mjph, t_scrq, t_yxq from jxc_dbsp "
                                              "where id=?"));
    st.bind({qint64(id_)});
    if (!st.step())
        return;
    form.setPrice(st.value(1).toDouble());
    form.qty = st.value(0).toDouble();
    tsj->setValue(st.value(2).toDouble());
    const QString unit = st.value(3).toText();
    if (const int i = comDw->findText(unit); i >= 0)
        comDw->setCurrentIndex(i);
    if (!unit.isEmpty())
        lDw->setText(unit);
    tph->setText(st.value(4).toText());
    tmjph->setText(st.value(5).toText());
    tdate1->setText(st.value(6).toText());
    setExpiry(st.value(7).toText());
    lKc->setText(db::realText(transferBatchStock(dm_, goods_, doc_.warehouseCode, {tph->text(), st.value(7).toText()})));
}

void TF_Kcdb_Sele::takeBatch(int row)
{
    tph->clear();
    tmjph->clear();
    tdate1->clear();
    setExpiry({});
    form.qtyChanged(0);
    lKc->setText(QStringLiteral("0"));
    if (comDw->count() > 0)
        comDw->setCurrentIndex(0);
    unitChanged();
    if (row >= 0 && row < batches_.recordCount()) {
        batches_.moveTo(row);
        tph->setText(batches_.fieldByName(u"t_ph").asString());
        tmjph->setText(batches_.fieldByName(u"t_mjph").asString());
        tdate1->setText(batches_.fieldByName(u"t_scrq").asString());
        setExpiry(batches_.fieldByName(u"t_yxq").asString());
        lKc->setText(batches_.fieldByName(u"t_sl").asString());
        form.qtyChanged(1);
    }
    showForm();
}

double TF_Kcdb_Sele::unitPrice(int index)
{
    if (index < 0)
        return 0;
    const TransferUnit unit = transferUnit(dm_, state_, goods_, comDw->itemText(index));
    return transferUnitPrice(dm_, state_, goods_, doc_.warehouseCode, doc_.date, unit);
}

void TF_Kcdb_Sele::unitChanged()
{
    const int index = comDw->currentIndex();
    form.unitPicked(unitPrice(index));
    tsj->setValue(transferUnit(dm_, state_, goods_, index >= 0 ? comDw->itemText(index) : QString()).salePrice);
    showForm();
}

void TF_Kcdb_Sele::btnOKClick()
{
    flushTypedFields();
    try {
        const TransferUnit unit = transferUnit(dm_, state_, goods_, comDw->currentText());
        const double factor = state_.multiUnitEnabled ? common::getUnitFactor(dm_, goods_, unit.name) : 1;
        const QuantityCheck check = checkTransferQuantity(state_, form.qty, factor, lKc->text().toDouble());
        if (!check.text.isEmpty()) {
            if (!check.ask) {
                ui::notice(check.text, this);
                return;
            }
            if (!ui::confirm(check.text, this))
                return;
        }
        TransferLine line{goods_, unit.name, form.qty, form.price, tsj->value(),
                          {tph->text(), expiryForWriting(), tdate1->text().trimmed(), tmjph->text()}};
        switch (target_) {
        case LineTarget::ScratchNew:
        case LineTarget::EntryNew:
            id_ = writeTransferScratchRow(dm_, state_, 0, line, state_.curOperatorName);
            break;
        case LineTarget::ScratchRow: writeTransferScratchRow(dm_, state_, id_, line, state_.curOperatorName); break;
        case LineTarget::EntryLine: writeTransferLine(dm_, state_, id_, line); break;
        case LineTarget::PendingLine: writeTransferLine(dm_, state_, id_, line, state_.curOperatorName); break;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    written_ = LineWritten{doc_.number, id_};
    accept();
}

void TF_Kcdb_Sele::done(int result)
{
    closeHistory();
    batches_.close();
    ui::LineDialog::done(result);
}

}  // namespace stock
