/*
 * Searches saved maintenance records by period, warehouse, maintainer and key, and corrects a
 * single one of them. The query window gives the base window its columns, texts and the delete and
 * print functions as one shape, and builds the detail or the summary query from the current
 * filters. A record to modify goes by its id to the correction dialog, which reads the row into
 * its inputs in load() and hands the edited values to modifyMaintenanceRecord in save(). The
 * warehouse list is filled in reset(), so a query reads a usable code only after that.
 */
#include "stock/windows/maintenance_query.h"

#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/data_module.h"
#include "stock/maintenance.h"
#include "stock/texts.h"
#include "stock/windows/window_parts.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/documents/record_parts.h"
#include "ui/grid_export.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace stock {

namespace {

using ui::recordColumn;

ui::RecordQueryShape queryShape(const common::RunState& state)
{
    ui::RecordQueryShape s;
    s.objectName = QStringLiteral("TF_Yhcx");
    s.caption = QString::fromUtf16(texts::kMaintenanceQueryCaption);
    s.detailColumns = {recordColumn("yh_rq", "养护日期"), recordColumn("g_sn", "商品编号"), recordColumn("g_name", "商品名称"),
                       recordColumn("dw_name", "单位"), recordColumn("gg_name", "规格型号"),
                       recordColumn("color_name", "注册证号"), ui::recordQuantity("yh_sl", "养护数量", state),
                       recordColumn("yh_wgzl", "外观质量"), recordColumn("yh_wd", "温度"), recordColumn("yh_sd", "湿度"),
                       recordColumn("yh_csjg", "测试结果"), recordColumn("t_ph", "生产批号"), recordColumn("t_scrq", "生产日期"),
                       recordColumn("t_mjph", "灭菌批号"), recordColumn("t_yxq", "有效期"), recordColumn("ck_name", "仓库"),
                       recordColumn("az_name", "养护员"), recordColumn("a_name", "操作员")};
    s.summaryColumns = {recordColumn("g_sn", "商品编号"), recordColumn("g_name", "商品名称"),
                        ui::recordQuantity("yhsl", "养护数量", state), recordColumn("dw_name", "单位"),
                        recordColumn("gg_name", "规格型号"), recordColumn("color_name", "注册证号"),
                        recordColumn("g_yjlx", "器械类型"), recordColumn("ck_name", "所在仓库"),
                        recordColumn("az_name", "养护员")};
    // Both names must stay equal to a quantity column listed above: yh_sl belongs to the single
    // records, yhsl to the summary.
    s.detailQuantity = QStringLiteral("yh_sl");
    s.summaryQuantity = QStringLiteral("yhsl");
    s.deleteQuestion = QString::fromUtf16(texts::kMaintenanceDeleteQuestion);
    s.exportFilter = QString::fromUtf16(ui::kXlsxOrXlsFilter);
    // The base window deletes and prints through these functions, so it needs no knowledge of
    // maintenance records itself.
    s.deleteRecord = deleteMaintenanceRecord;
    s.printDetail = printMaintenanceDetail;
    s.printSummary = printMaintenanceSummary;
    return s;
}

}  // namespace

// ---- the correction ----------------------------------------------------------------------

TF_Yhjl_Modi::TF_Yhjl_Modi(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, QWidget* parent)
    : ui::RecordCorrectionDialog(dm, state, id, parent),
      tsl(quantityBox()),
      comCk(new QComboBox(this)),
      tdate(dateBox()),
      comAzg(new QComboBox(this)),
      twd(ui::recordLineEdit(nullptr, 16, this)),
      tsd(ui::recordLineEdit(nullptr, 16, this)),
      twgzl(ui::recordLineEdit("twgzl", 64, this)),
      tcsjg(new QTextEdit(this))
{
    setObjectName(QStringLiteral("TF_Yhjl_Modi"));
    setWindowTitle(QStringLiteral("修改养护记录"));
    // The warehouse is shown but cannot be chosen, since save() does not pass it on.
    comCk->setEnabled(false);
    comAzg->setObjectName(QStringLiteral("comAzg"));
    tcsjg->setObjectName(QStringLiteral("tcsjg"));
    // Pasted text loses its formatting here, which matches save() reading the box as plain text.
    tcsjg->setAcceptRichText(false);
    tcsjg->setFixedHeight(80);

    layOut({{u"养护数量：", tsl},
            {u"养护仓库：", comCk},
            {u"养护日期：", tdate},
            {u"养护人员：", comAzg},
            {u"温度：", twd},
            {u"湿度：", tsd},
            {u"外观质量：", twgzl},
            {u"测试结果：", tcsjg},
            {u"", new QLabel(QStringLiteral("不超过200字"), this)}},
           QSize(460, 420), false);
}

void TF_Yhjl_Modi::load()
{
    // Joining on the smallest id gives one row even if a warehouse code occurs twice, and the left
    // join still finds the record when its warehouse is gone.
    db::Statement row(dm_.ADOConn, QStringLiteral(R"(
        select a.yh_sl, a.yh_rq, a.yh_wd, a.yh_sd, a.yh_wgzl, a.yh_csjg, a.az_name, c.ck_name
        from jxc_yhjl a left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=a.ck_sn)
        where a.id=?)"));
    row.bind({qint64(id_)});
    // Without such a record the inputs stay as they were constructed.
    if (!row.step())
        return;
    const QString warehouse = row.value(7).toText();
    const QString maintainer = row.value(6).toText();
    fillOperatorWarehouses(comCk, dm_, state_);
    // findText gives -1 for a name that is not in the list, which leaves the box without a choice.
    comCk->setCurrentIndex(comCk->findText(warehouse));
    ui::fillComboFromTable(comAzg, dm_, QStringLiteral("jxc_azg"), QStringLiteral("az_name"), QStringLiteral("id"), {},
                           {});
    // A maintainer since deleted is not listed: none is chosen, and saving keeps his name.
    comAzg->setCurrentIndex(comAzg->findText(maintainer));
    tsl->setValue(row.value(0).toDouble());
    // Only the first ten characters are parsed, so "2024-03-05 08:30:00" gives 2024-03-05. Text
    // that is no date gives an invalid QDate, which the date box ignores.
    tdate->setDate(QDate::fromString(row.value(1).toText().left(10), QStringLiteral("yyyy-MM-dd")));
    twd->setText(row.value(2).toText());
    tsd->setText(row.value(3).toText());
    twgzl->setText(row.value(4).toText());
    tcsjg->setPlainText(row.value(5).toText());
}

QString TF_Yhjl_Modi::save()
{
    MaintenanceChange c;
    c.date = db::dateText(tdate->date());
    c.quantity = tsl->value();
    // An empty name stands for "none chosen", the state load() leaves when the saved maintainer is
    // no longer listed.
    c.maintainer = comAzg->currentIndex() < 0 ? QString() : comAzg->currentText();
    c.temperature = twd->text();
    c.humidity = tsd->text();
    c.appearance = twgzl->text();
    // The box itself has no length limit, so the 200 characters named under it are enforced by
    // cutting here.
    c.result = common::leftChars(tcsjg->toPlainText(), 200);
    return modifyMaintenanceRecord(dm_, id_, c);
}

// ---- the query ---------------------------------------------------------------------------

TF_Yhcx::TF_Yhcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::RecordQueryWindow(dm, state, queryShape(state), parent), comCk(new QComboBox(this))
{
    comCk->setObjectName(QStringLiteral("comCk"));
    comCk->setMinimumWidth(110);
    addFilter(QStringLiteral("仓库："), comCk);
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) {
        // Filling the list and choosing the default in reset() also change the index. Without this
        // check those steps could start searches before the window is ready.
        if (!settingUp())
            btnSearch2Click();
    });
}

void TF_Yhcx::reset()
{
    // "所有仓库" of a bound operator, after his warehouses, means them.
    fillOperatorWarehouses(comCk, dm_, state_, QString::fromUtf16(texts::kAllWarehouses));
    // The default can be selected only once the list has its entries, so this follows the fill.
    selectDefaultWarehouse(comCk, dm_);
}

// Detail and summary are built from the same search values, so switching between them keeps the
// period, warehouse, maintainer and key.
common::documents::Query TF_Yhcx::query(bool summary) const
{
    MaintenanceSearch s;
    s.from = fromText();
    s.to = toText();
    s.warehouse = codeOrAll(comCk);
    s.maintainer = maintainer();
    s.key = page->searchEdit()->text();
    return summary ? maintenanceSummaryQuery(state_, s) : maintenanceDetailQuery(state_, s);
}

bool TF_Yhcx::modifyRecord(std::int64_t id)
{
    // The base template opens the dialog type named here for the record.
    return correctRecord<TF_Yhjl_Modi>(id);
}

}  // namespace stock
