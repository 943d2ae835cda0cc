#include "stock/windows/maintenance_window.h"

#include "common/documents/line_draft.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "stock/maintenance.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "ui/combo_fill.h"
#include "ui/texts.h"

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
using ui::ColumnFormat;
using ui::LineGridColumn;

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

ui::PickerLayout maintenanceLayout()
{
    ui::PickerLayout l;
    l.caption = text(texts::kMaintenanceCaption);
    l.listHint = QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.allColumns = warehouseBatchColumns();
    l.classColumns = warehouseBatchColumns();
    l.allFooter = QStringLiteral("记录数：");
    l.classFooter = QStringLiteral("记录数：");
    l.scratchColumns = {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),
                        textColumn("dw_name", "单位"),   qtyColumn("ts_sl", "养护数量"),
                        textColumn("t_ph", "生产批号"),  textColumn("t_scrq", "生产日期"),
                        textColumn("t_yxq", "有效期至"), textColumn("t_mjph", "灭菌批号")};
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_GoodsJh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = text(texts::kMaintenanceCloseQuestion);
    l.okCaption = QStringLiteral("保存(F5)");
    l.cancelCaption = QStringLiteral("退出(Esc)");
    l.scratchWidth = [](int width) { return width <= 1300 ? 470 : width / 2 - 100; };
    return l;
}

QLineEdit* limitedEdit(const char* name, int length, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    return e;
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
    tdate = new QDateEdit(panel);
    tdate->setObjectName(QStringLiteral("tdate"));
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    comCk = new QComboBox(panel);
    comCk->setObjectName(QStringLiteral("comCk"));
    comCk->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comAzg = new QComboBox(panel);
    comAzg->setObjectName(QStringLiteral("comAzg"));
    comAzg->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    twd = limitedEdit("twd", 16, panel);
    tsd = limitedEdit("tsd", 16, panel);
    twgzl = limitedEdit("twgzl", 64, panel);
    tcsjg = new QTextEdit(panel);
    tcsjg->setObjectName(QStringLiteral("tcsjg"));
    tcsjg->setAcceptRichText(false);
    tcsjg->setTabChangesFocus(true);
    tcsjg->setFixedHeight(56);

    auto* form = new QGridLayout(panel);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(4);
    auto row = [&](int r, const char* caption, QWidget* field, int column = 0, int span = 1) {
        form->addWidget(new QLabel(QString::fromUtf8(caption), panel), r, column);
        form->addWidget(field, r, column + 1, 1, span);
    };
    row(0, "养护日期：", tdate);
    row(0, "养护仓库：", comCk, 2);
    row(1, "养护人员：", comAzg);
    row(2, "温度：", twd);
    row(2, "湿度：", tsd, 2);
    row(3, "外观质量：", twgzl, 0, 3);
    row(4, "测试结果：", tcsjg, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("不超过200字"), panel), 5, 1);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    addPanel(panel, PanelPlace::UnderSelection);

    // The records of one save share one warehouse: its lists follow the choice.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) {
        if (isVisible())
            setListContext(warehouseCode(), {});
    });
}

QString TF_Yhjl::warehouseCode() const
{
    return codeOrAll(comCk);
}

void TF_Yhjl::prepareLists(DocContext& lists)
{
    {
        const QSignalBlocker quiet(comCk);
        fillOperatorWarehouses(comCk, dm_, state_);
        selectDefaultWarehouse(comCk, dm_);
        comCk->setEnabled(true);
    }
    ui::fillComboFromTable(comAzg, dm_, QStringLiteral("jxc_azg"), QStringLiteral("az_name"), QStringLiteral("id"), {},
                           {});
    comAzg->setCurrentIndex(comAzg->count() > 0 ? 0 : -1);
    tdate->setDate(dm_.clock().today());
    twd->clear();
    tsd->clear();
    twgzl->clear();
    tcsjg->clear();
    lists.warehouseCode = warehouseCode();
}

void TF_Yhjl::setCkActive()
{
    comCk->setEnabled(scratchCount() == 0);
}

void TF_Yhjl::scratchChanged()
{
    setCkActive();
}

double TF_Yhjl::shownFigure(const SelectedBatch& row)
{
    return batchStockOf(dm_, row.batch.product, warehouseCode(), LineBatch{.ph = row.batch.batch, .yxq = row.batch.expiry});
}

MaintenanceEntry TF_Yhjl::entry() const
{
    MaintenanceEntry e;
    e.date = db::dateText(tdate->date());
    e.warehouse = warehouseCode();
    e.maintainer = comAzg->currentIndex() < 0 ? QString() : comAzg->currentText();
    e.temperature = twd->text();
    e.humidity = tsd->text();
    e.appearance = twgzl->text();
    e.result = common::leftChars(tcsjg->toPlainText(), 200);
    return e;
}

QString TF_Yhjl::saveRefusal()
{
    return maintenanceSaveRefusal(dm_, state_.curOperatorName, entry());
}

QString TF_Yhjl::saveQuestion() const
{
    return text(texts::kMaintenanceSaveQuestion);
}

void TF_Yhjl::saveRecords()
{
    saveMaintenanceRecords(dm_, state_, entry());
    twd->clear();
    tsd->clear();
    twgzl->clear();
    tcsjg->clear();
}

}  // namespace stock
