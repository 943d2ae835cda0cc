#include "purchasing/windows/receipt_window.h"

#include "common/printing/windows/document_print_window.h"

#include "common/combo_sql.h"
#include "common/contracts.h"
#include "common/lookups.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "purchasing/receipt.h"
#include "purchasing/windows/receipt_line_dialog.h"
#include "report/windows/printer_output.h"
#include "ui/documents/barcode_panel.h"
#include "ui/documents/inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace purchasing {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;

ui::EntryLayout receiptLayout()
{
    ui::EntryLayout l;
    l.entryFormKey = QStringLiteral("cgjh");
    l.texts.partyLabel = QStringLiteral("供货商：");
    l.texts.partyHint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    l.texts.warehouseLabel = QStringLiteral("进货仓库：");
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = QStringLiteral("进货日期：");
    l.texts.dueLabel = QStringLiteral("应付金额：");
    l.texts.paidLabel = QStringLiteral("实付金额：");
    l.texts.accountLabel = QStringLiteral("同时选择付款账户：");
    l.texts.directLabel = QStringLiteral("本单商品直接入库");
    l.texts.addButton = QStringLiteral("老商品添加(F2)");
    l.texts.newGoodsButton = QStringLiteral("新商品添加(F9)");
    l.texts.importItem = QStringLiteral("从Excel导入采购进货单(&E)");
    l.texts.exportItem = QStringLiteral("导出采购进货单到Excel(&X)");
    using common::documents::CellField;
    l.columns = {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},
        {QStringLiteral("gg_name"), QStringLiteral("产品规格")},
        {QStringLiteral("g_yjlx"), QStringLiteral("器械类型")},
        {QStringLiteral("jh_dj"), QStringLiteral("单价"), ColumnFormat::Amount, ColumnShow::Price, CellField::Price},
        {QStringLiteral("jh_sl"), QStringLiteral("数量"), ColumnFormat::Qty, ColumnShow::Always, CellField::Qty, true},
        {QStringLiteral("jh_tax"), QStringLiteral("税率"), ColumnFormat::Text, ColumnShow::Tax, CellField::TaxRate},
        {QStringLiteral("jh_taxdj"), QStringLiteral("含税单价"), ColumnFormat::Amount, ColumnShow::Tax, CellField::TaxPrice},
        {QStringLiteral("jh_dzl"), QStringLiteral("折扣"), ColumnFormat::Text, ColumnShow::Discount, CellField::Discount},
        {QStringLiteral("dj"), QStringLiteral("折后价"), ColumnFormat::Amount, ColumnShow::Discount},
        {QStringLiteral("jh_je"), QStringLiteral("金额"), ColumnFormat::Amount, ColumnShow::Tax, std::nullopt, true},
        {QStringLiteral("jh_taxje"), QStringLiteral("税额"), ColumnFormat::Amount, ColumnShow::Tax, std::nullopt, true},
        {QStringLiteral("jh_zje"), QStringLiteral("总金额"), ColumnFormat::Amount, ColumnShow::Price, std::nullopt, true},
        {QStringLiteral("color_name"), QStringLiteral("注册证号")},
        {QStringLiteral("t_ph"), QStringLiteral("产品批号")},
        {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
        {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
        {QStringLiteral("jh_bz"), QStringLiteral("备注")},
    };
    l.party.searchLabel = QStringLiteral("查找供货商(F2)：");
    l.party.datasetName = QStringLiteral("Q_Ghsxx");
    // The list shows the running balance the posting keeps in ghs_lwje.
    l.party.columns = {
        {QStringLiteral("ghs_sn"), QStringLiteral("编号")},
        {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
        {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
        {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
        {QStringLiteral("ghs_address"), QStringLiteral("联系地址")},
        {QStringLiteral("gt_name"), QStringLiteral("供货商类型")},
        {QStringLiteral("z_name"), QStringLiteral("所属地区")},
        {QStringLiteral("ghs_lwje"), QStringLiteral("我方应付金额")},
        {QStringLiteral("ghs_default"), QStringLiteral("默认供货商")},
        {QStringLiteral("ghs_forbid"), QStringLiteral("禁用")},
        {QStringLiteral("ghs_note"), QStringLiteral("备注")},
    };
    l.party.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                            QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    l.party.codeField = QStringLiteral("ghs_sn");
    l.party.nameField = QStringLiteral("ghs_name");
    l.party.open = common::openSupplierList;
    l.party.defaultCode = common::getDefaultSupplierCode;
    l.party.defaultName = common::getDefaultSupplierName;
    l.linesDataset = QStringLiteral("Q_Jhsp");
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Shdj"), QStringLiteral("Q_Shsp")};
    l.directMoveShown = [](const common::RunState& s) { return s.goodsReceiptEnabled; };
    l.paidFollowsDue = [](const common::RunState& s) { return s.purchasePaidDefault == 0; };
    l.orderImportShown = [](const common::RunState& s) { return s.purchaseOrderEnabled; };
    l.photosShown = [](const common::RunState& s) { return s.purchasePhotoEnabled; };
    return l;
}

TF_Cgjh::TF_Cgjh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, receiptKind(), receiptLayout(), parent)
{
    setObjectName(QStringLiteral("TF_Cgjh"));
    // A receipt printed on save goes to the default printer, without preview or printer dialog.
    dialogs.printSaved = [this](const QString& number) {
        report::PrinterOutput printer;
        printing::printStoredDocument(dm_, state_, number, QStringLiteral("cgjh"), printer, this);
    };
}

SaveRequest TF_Cgjh::saveRequest()
{
    ReceiptHeader h;
    h.supplier = partyCode();
    h.warehouse = warehouseCode();
    h.date = documentDate();
    h.handler = handlerCode();
    h.note = tnote->text();
    h.originalNo = tsn2->text();
    h.invoiceNo = tfpno->text();
    h.accountName = comYhzh->currentText();
    h.contract = state_.args.handoffValue;
    h.operatorName = state_.curOperatorName;
    h.due = tyfje->value();
    h.paid = tsfje->value();
    h.invoiceAmount = tfpje->value();
    h.freight = tyf->value();
    h.packing = tbzf->value();
    h.weePayFreight = chkYf->isChecked();
    h.settleMode = std::max(0, comJsfs->currentIndex());
    h.directReceiptShown = chkZj->isVisibleTo(this);
    h.directReceiptTicked = chkZj->isChecked();

    SaveRequest r;
    r.proposedNumber = number();
    r.date = h.date;
    r.header = receiptHeaderValues(h, state_);
    r.lineCount = lineCount();
    db::TF_DataModule& dm = dm_;
    const common::RunState& state = state_;
    r.afterHeader = [&dm, &state, h](const QString& number) { afterReceiptHeader(dm, state, number, h); };
    return r;
}

ui::ScanOutcome TF_Cgjh::scanBarcode(const QString& barcode)
{
    ScanRequest r;
    r.number = number();
    r.date = documentDate();
    r.barcode = barcode;
    r.operatorName = state_.curOperatorName;
    r.noRepeat = barcodePanel->noRepeat();
    const ScanResult result = scanReceiptBarcode(dm_, state_, r);
    ui::ScanOutcome out;
    out.number = result.number;
    switch (result.status) {
    case ScanResult::Status::NotFound:
        out.refusal = QString::fromUtf16(kBarcodeNotFound);
        break;
    case ScanResult::Status::AlreadyAdded:
        out.refusal = QString::fromUtf16(kAlreadyAdded);
        out.clearBox = true;
        break;
    case ScanResult::Status::Added:
        break;
    }
    return out;
}

void TF_Cgjh::openLineDialog(LineTarget target, const QString& goods, std::int64_t lineId)
{
    TF_Cgjh_Sele dialog(dm_, state_, *this, target, goods, lineId, this);
    dialog.exec();
}

void TF_Cgjh::show_Add_Form()
{
    if (dialogs.pickGoods || !entryAllowed()) {
        ui::DocumentWindow::show_Add_Form();
        return;
    }
    // Until the goods picker is there, F2 opens a new line for the product whose barcode or
    // code stands in the barcode box.
    const QString key = barcodePanel->tSptm->text().trimmed();
    QString goods = key.isEmpty() ? QString() : goodsOfBarcode(dm_, state_, key);
    if (goods.isEmpty() && !key.isEmpty()
        && !dm_.getSqlValue(QStringLiteral("select g_sn from jxc_goods where g_sn=? and g_sn<>'00000000'"), {key}).isEmpty())
        goods = key;
    if (goods.isEmpty()) {
        barcodePanel->show();
        barcodePanel->raise();
        barcodePanel->tSptm->setFocus();
        return;
    }
    barcodePanel->tSptm->clear();
    openLineDialog(LineTarget::EntryNew, goods, 0);
    showLineButtons(lineCount() > 0);
    updateBottomJe();
}

QString TF_Cgjh::checkDj(const QString& number)
{
    const DocKind& kind = receiptKind();
    return kind.approve ? kind.approve(dm_, state_, number) : QString();
}

void TF_Cgjh::windowClosed()
{
    // A contract made for a document that was never saved has nothing to belong to.
    if (!state_.args.handoffValue.isEmpty()) {
        common::deleteContract(dm_, state_.args.handoffValue);
        state_.args.handoffValue.clear();
    }
}

std::unique_ptr<TF_Cgjh> createPurchaseReceiptWindow(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
{
    return std::make_unique<TF_Cgjh>(dm, state, parent);
}

bool purchaseReceiptAllowed(db::TF_DataModule& dm, const common::RunState& state)
{
    for (int position : {1, 6, 10})
        if (common::hasRight(dm, state, u"cggl", position))
            return true;
    return false;
}

}  // namespace purchasing
