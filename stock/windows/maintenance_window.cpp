/*
 * Records maintenance for batches picked from the stock of one warehouse. The base window runs the
 * picker and the selection, while this class adds the panel of values shared by the records of one
 * save and answers the base's calls. prepareLists() fills the panel and sets the warehouse for the
 * lists, and scratchChanged() locks that warehouse while batches are selected. For saving, entry()
 * gathers the panel once for the refusal check and again for the write.
 */
#include "stock/windows/maintenance_window.h"

#include "common/documents/line_draft.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "stock/maintenance.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "ui/documents/record_parts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace stock {

using namespace common::documents;

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Starts from the common record picker and replaces just the hint and the search label.
ui::PickerLayout maintenanceLayout()
{
    ui::PickerLayout l = ui::recordPickerLayout(text(texts::kMaintenanceCaption), warehouseBatchColumns(), "养护数量", true,
                                                text(texts::kMaintenanceCloseQuestion));
    l.listHint = QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    return l;
}

// "养护记录设置" for a batch of the maintenance selection.
ui::BatchQuantityShape maintenanceQuantityShape()
{
    return {QStringLiteral("TF_Yhjl_Sele"), QStringLiteral("养护记录设置"), QStringLiteral("当前库存："),
            QStringLiteral("养护数量：")};
}

}  // namespace

TF_Yhjl::TF_Yhjl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::BatchRecordWindow(dm, state, maintenancePickerVariant(), maintenanceLayout(), maintenanceQuantityShape(), parent)
{
    setObjectName(QStringLiteral("TF_Yhjl"));
    auto* panel = new QGroupBox(QStringLiteral("养护记录"), this);
    panel->setObjectName(QStringLiteral("RzPanel_Yhjl"));
    tdate = ui::recordDateEdit(panel);
    comCk = ui::recordCombo("comCk", panel);
    comAzg = ui::recordCombo("comAzg", panel);
    twd = ui::recordLineEdit("twd", 16, panel);
    tsd = ui::recordLineEdit("tsd", 16, panel);
    twgzl = ui::recordLineEdit("twgzl", 64, panel);
    tcsjg = ui::recordTextBox("tcsjg", 56, panel);

    auto* form = ui::recordForm(panel);
    ui::addRecordRow(form, 0, QStringLiteral("养护日期："), tdate);
    ui::addRecordRow(form, 0, QStringLiteral("养护仓库："), comCk, 2);
    ui::addRecordRow(form, 1, QStringLiteral("养护人员："), comAzg);
    ui::addRecordRow(form, 2, QStringLiteral("温度："), twd);
    ui::addRecordRow(form, 2, QStringLiteral("湿度："), tsd, 2);
    ui::addRecordRow(form, 3, QStringLiteral("外观质量："), twgzl, 0, 3);
    ui::addRecordRow(form, 4, QStringLiteral("测试结果："), tcsjg, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("不超过200字"), panel), 5, 1);
    addPanel(panel, PanelPlace::UnderSelection);

    // The records of one save share one warehouse: its lists follow the choice.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) {
        // Before the window is shown, prepareLists() passes the warehouse through its own
        // argument, so a change of index needs no list refresh then.
        if (isVisible())
            setListContext(warehouseCode(), {});
    });
}

// The lists, the stock figure and the saved entry take their warehouse from here, so they agree on
// it.
QString TF_Yhjl::warehouseCode() const
{
    return codeOrAll(comCk);
}

void TF_Yhjl::prepareLists(DocContext& lists)
{
    {
        // Filling the list and selecting the default change the index. With the signal blocked,
        // the lists are not refreshed halfway through their own preparation.
        const QSignalBlocker quiet(comCk);
        fillOperatorWarehouses(comCk, dm_, state_);
        selectDefaultWarehouse(comCk, dm_);
        // An earlier selection may have left the box locked by setCkActive().
        comCk->setEnabled(true);
    }
    ui::fillRecordStaff(comAzg, dm_);
    tdate->setDate(dm_.clock().today());
    twd->clear();
    tsd->clear();
    twgzl->clear();
    tcsjg->clear();
    // Read last, after the default warehouse is selected; earlier it would give the code of the
    // old or an empty list.
    lists.warehouseCode = warehouseCode();
}

void TF_Yhjl::setCkActive()
{
    // entry() holds one warehouse for the whole selection. Changing it with batches already picked
    // would record them under a warehouse they were not picked from.
    comCk->setEnabled(scratchCount() == 0);
}

void TF_Yhjl::scratchChanged()
{
    setCkActive();
}

double TF_Yhjl::shownFigure(const SelectedBatch& row)
{
    // The figure is the stock of this one batch, found by product, warehouse, batch number and
    // expiry, not the stock of the whole product.
    return batchStockOf(dm_, row.batch.product, warehouseCode(), LineBatch{.ph = row.batch.batch, .yxq = row.batch.expiry});
}

MaintenanceEntry TF_Yhjl::entry() const
{
    MaintenanceEntry e;
    e.date = db::dateText(tdate->date());
    e.warehouse = warehouseCode();
    // With no maintainer chosen the name is empty, and the refusal check sees that same empty
    // name.
    e.maintainer = comAzg->currentIndex() < 0 ? QString() : comAzg->currentText();
    e.temperature = twd->text();
    e.humidity = tsd->text();
    e.appearance = twgzl->text();
    e.result = common::leftChars(tcsjg->toPlainText(), 200);
    return e;
}

QString TF_Yhjl::saveRefusal()
{
    // Checks the values as they are on screen now, built by the same entry() that saveRecords()
    // writes.
    return maintenanceSaveRefusal(dm_, state_.curOperatorName, entry());
}

QString TF_Yhjl::saveQuestion() const
{
    return text(texts::kMaintenanceSaveQuestion);
}

void TF_Yhjl::saveRecords()
{
    saveMaintenanceRecords(dm_, state_, entry());
    // Reached only if the save did not throw, so a failed save keeps what was typed. Date,
    // warehouse and maintainer stay for the next records.
    twd->clear();
    tsd->clear();
    twgzl->clear();
    tcsjg->clear();
}

}  // namespace stock
