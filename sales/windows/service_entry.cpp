/*
 * Records after-sales service on the goods a customer has bought. Taking a customer in the party
 * box passes his code to the picker as its list context, and that context decides which batches
 * are offered. The inherited picker stages batches with a service quantity, while the panel holds
 * the date, maintainer, content and result they share. entry() gathers those fields and the listed
 * customer's code afresh at each call, so the refusal check and the save both work from what
 * stands in the window at that moment.
 */
#include "sales/windows/service_entry.h"

#include "common/run_state.h"
#include "common/settings.h"
#include "common/text.h"
#include "db/data_module.h"
#include "sales/texts.h"
#include "sales/windows/party_box.h"
#include "ui/documents/party_panel.h"
#include "ui/documents/record_parts.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::textColumn;

namespace {

QString text(const char16_t* s)
{
    // No length is passed, so the constant has to end with a zero unit: fromUtf16 reads up to it.
    return QString::fromUtf16(s);
}

QList<ui::LineGridColumn> soldColumns()
{
    return {textColumn("g_sn", "商品编号"),   textColumn("g_name", "商品名称"),
            textColumn("dw_name", "单位"),    textColumn("gg_name", "商品规格"),
            {QStringLiteral("kc_sl"), QStringLiteral("数量"), ColumnFormat::Qty},
            textColumn("t_ph", "生产批号"),   textColumn("t_scrq", "生产日期"),
            textColumn("t_yxq", "有效期至"),  textColumn("t_mjph", "灭菌批号"),
            textColumn("g_sccs", "生产厂商")};
}

ui::PickerLayout serviceLayout()
{
    ui::PickerLayout l = ui::recordPickerLayout(text(kServiceCaption), soldColumns(), "服务数量", false, text(kStagedNotSaved));
    l.closedDatasets.push_back(QStringLiteral("Q_Khxx"));
    return l;
}

ui::BatchQuantityShape serviceQuantityShape()
{
    return {QStringLiteral("TF_Fwjl_Sele"), QStringLiteral("售后服务记录设置"), QStringLiteral("销售数量："),
            QStringLiteral("服务数量：")};
}

}  // namespace

TF_Fwjl::TF_Fwjl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::BatchRecordWindow(dm, state, servicePickerVariant(), serviceLayout(), serviceQuantityShape(), parent)
{
    setObjectName(QStringLiteral("TF_Fwjl"));
    auto* head = new QWidget(this);
    customer = new PartyBox(dm, state,
                            customerBoxShape({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                                              QStringLiteral("kh_tele"), QStringLiteral("kh_address")}),
                            this, {}, head);
    customer->edit->setObjectName(QStringLiteral("tkhname"));
    customer->setMinimumWidth(260);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addWidget(new QLabel(QStringLiteral("客户名称："), head));
    headRow->addWidget(customer);
    headRow->addStretch(1);
    addPanel(head, PanelPlace::AboveLists);

    auto* panel = new QGroupBox(QStringLiteral("服务记录"), this);
    tdate = ui::recordDateEdit(panel);
    comAzg = ui::recordCombo("comAzg", panel);
    tfwnr = ui::recordTextBox("tfwnr", 48, panel);
    tcljg = ui::recordTextBox("tcljg", 48, panel);
    auto* form = ui::recordForm(panel);
    ui::addRecordRow(form, 0, QStringLiteral("服务日期："), tdate);
    ui::addRecordRow(form, 0, QStringLiteral("服务人员："), comAzg, 2);
    ui::addRecordRow(form, 1, QStringLiteral("服务内容："), tfwnr, 0, 3);
    ui::addRecordRow(form, 2, QStringLiteral("处理结果："), tcljg, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("各不超过200字"), panel), 3, 1);
    addPanel(panel, PanelPlace::UnderSelection);

    // While the customer panel shows, F5 takes its customer and Esc hides it.
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return customer->panelKey(key); });
    // The goods sold to the customer taken.
    connect(customer, &PartyBox::taken, this, [this](const QString& code, const QString&) { setListContext({}, code); });
}

void TF_Fwjl::done(int result)
{
    // The customer list is the data module's: the search typed here ends with the window.
    customer->panel->dataset().setFilter({});
    ui::BatchRecordWindow::done(result);
}

// Brings the head and the panel to their starting state and puts the starting customer into the
// context handed in. partyCode is read back from the box, so it has to follow choose(); read
// earlier, it would carry the customer of the previous use.
void TF_Fwjl::prepareLists(DocContext& lists)
{
    ui::fillRecordStaff(comAzg, dm_);
    tdate->setDate(dm_.clock().today());
    tfwnr->clear();
    tcljg->clear();
    customer->reload();
    customer->choose(common::getDefaultCustomerCode(dm_), common::getDefaultCustomerName(dm_));
    customer->setEnabled(true);
    lists.partyCode = customer->chosenCode();
}

// entry() gives one customer for the whole save, so changing him with batches staged would put
// goods listed for one customer on another's records. The first staged batch (count 1) locks the
// box, and a count back at 0 opens it again.
void TF_Fwjl::scratchChanged()
{
    // The records of one save are one customer's.
    customer->setEnabled(scratchCount() == 0);
}

double TF_Fwjl::shownFigure(const common::documents::SelectedBatch& row)
{
    return row.quantity;
}

ServiceEntry TF_Fwjl::entry() const
{
    ServiceEntry e;
    e.date = db::dateText(tdate->date());
    // The customer whose goods are listed, whatever was typed into the box since.
    e.customer = context(DocTarget::Entry).partyCode;
    // With no row chosen the maintainer goes out as empty text instead of whatever the combo
    // displays.
    e.maintainer = comAzg->currentIndex() < 0 ? QString() : comAzg->currentText();
    // The boxes themselves take longer text, so the limit named on the panel is applied here: of
    // 230 characters typed, the first 200 are kept.
    e.content = common::leftChars(tfwnr->toPlainText(), 200);
    e.result = common::leftChars(tcljg->toPlainText(), 200);
    return e;
}

QString TF_Fwjl::saveRefusal()
{
    return serviceSaveRefusal(dm_, state_.curOperatorName, entry());
}

QString TF_Fwjl::saveQuestion() const
{
    return text(kServiceSaveQuestion);
}

// The save comes before the clearing because entry() reads these same boxes; the other way round
// the records would get empty content and result. Date, maintainer and customer are left as they
// are for the next record, and an exception from the save leaves the typed texts in place.
void TF_Fwjl::saveRecords()
{
    saveServiceRecords(dm_, state_, entry());
    tfwnr->clear();
    tcljg->clear();
}

}  // namespace sales
