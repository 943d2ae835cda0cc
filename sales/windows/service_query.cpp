/*
 * Searches service records by period, customer, maintainer and key, shows them in detail or as a
 * summary, and corrects single records. queryShape() hands the inherited window its columns, texts
 * and the functions for deleting and printing; TF_Fwcx::query() turns the filters into one search
 * that serves both views. A correction goes through TF_Fwcx_Modi, whose load() fills the fields
 * from the record's id and whose save() sends them back under the same id.
 */
#include "sales/windows/service_query.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "sales/service_records.h"
#include "sales/texts.h"
#include "sales/windows/party_box.h"
#include "ui/documents/party_panel.h"
#include "stock/maintenance.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTextEdit>

namespace sales {

namespace {

using ui::recordColumn;

ui::RecordQueryShape queryShape(const common::RunState& state)
{
    ui::RecordQueryShape s;
    s.objectName = QStringLiteral("TF_Fwcx");
    s.caption = QString::fromUtf16(kServiceQueryCaption);
    s.detailColumns = {recordColumn("fw_rq", "服务日期"), recordColumn("kh_name", "客户名称"), recordColumn("g_sn", "商品编号"),
                       recordColumn("g_name", "商品名称"), recordColumn("dw_name", "单位"), recordColumn("gg_name", "规格型号"),
                       ui::recordQuantity("fw_sl", "数量", state), recordColumn("fw_nr", "服务内容"),
                       recordColumn("fw_cljg", "处理结果"), recordColumn("t_ph", "生产批号"), recordColumn("t_scrq", "生产日期"),
                       recordColumn("color_name", "注册证号"), recordColumn("t_mjph", "灭菌批号"),
                       recordColumn("t_yxq", "有效期"), recordColumn("az_name", "服务人员"), recordColumn("a_name", "操作员")};
    s.summaryColumns = {recordColumn("kh_name", "客户名称"), recordColumn("g_sn", "商品编号"), recordColumn("g_name", "商品名称"),
                        ui::recordQuantity("fwsl", "服务数量", state), recordColumn("dw_name", "单位"),
                        recordColumn("gg_name", "规格型号"), recordColumn("color_name", "注册证号"),
                        recordColumn("g_yjlx", "器械类型"), recordColumn("az_name", "服务人员")};
    // Each name has to match a column of its own list above. They differ by the underscore: fw_sl
    // belongs to the detail rows, fwsl to the summary rows.
    s.detailQuantity = QStringLiteral("fw_sl");
    s.summaryQuantity = QStringLiteral("fwsl");
    s.deleteQuestion = QString::fromUtf16(kServiceDeleteQuestion);
    s.exportFilter = QString::fromUtf16(ui::kXlsFilter);
    // This and the two print entries store functions without calling them, so their signatures
    // must fit the members of the shape.
    s.deleteRecord = deleteServiceRecord;
    s.printDetail = printServiceDetail;
    s.printSummary = printServiceSummary;
    return s;
}

QTextEdit* textBox(const char* name, QWidget* parent)
{
    auto* e = new QTextEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Pasted text loses its formatting here, which fits load() and save(): both handle the content
    // as plain text.
    e->setAcceptRichText(false);
    e->setFixedHeight(70);
    return e;
}

}  // namespace

// ---- the correction ----------------------------------------------------------------------

TF_Fwcx_Modi::TF_Fwcx_Modi(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, QWidget* parent)
    : ui::RecordCorrectionDialog(dm, state, id, parent),
      lKhName(new QLabel(this)),
      comAzg(new QComboBox(this)),
      tsl(quantityBox()),
      tdate(dateBox()),
      tnr(textBox("tnr", this)),
      tcljg(textBox("tcljg", this))
{
    setObjectName(QStringLiteral("TF_Fwcx_Modi"));
    setWindowTitle(QStringLiteral("修改售后服务记录"));
    comAzg->setObjectName(QStringLiteral("comAzg"));
    // The room the dialog has beyond its fields stays under them: the customer's name keeps to
    // the line of its caption.
    layOut({{u"客户名称：", lKhName},
            {u"服务人员：", comAzg},
            {u"服务数量：", tsl},
            {u"服务日期：", tdate},
            {u"服务内容：", tnr},
            {u"处理结果：", tcljg}},
           QSize(480, 400), true);
}

void TF_Fwcx_Modi::load()
{
    // The left join keeps a record whose customer code matches no customer; the name is then null
    // while the record's own fields still load. The values below are read by position, so the
    // order of the selected columns and the indexes 0 to 5 must change together.
    db::Statement row(dm_.ADOConn,
                      QStringLiteral("select c.kh_name, a.az_name, a.fw_sl, a.fw_rq, a.fw_nr, a.fw_cljg "
                                     "from jxc_fwjl a left join jxc_khxx c on ") +
                          stock::firstOfCode("jxc_khxx", "c", "kh_sn", QStringLiteral("a.kh_sn")) +
                          QStringLiteral(" where a.id=?"));
    row.bind({qint64(id_)});
    // With no record under this id the fields stay as they were constructed, and the maintainer
    // list is not filled.
    if (!row.step())
        return;
    lKhName->setText(row.value(0).toText());
    // The list must be filled before the name is looked up below: findText gives -1 on an empty
    // list, which would leave each record without a chosen maintainer. The lookup compares the
    // whole name.
    ui::fillComboFromTable(comAzg, dm_, QStringLiteral("jxc_azg"), QStringLiteral("az_name"), QStringLiteral("id"),
                           {}, {});
    // A maintainer no longer listed: none is chosen, and saving keeps his name.
    comAzg->setCurrentIndex(comAzg->findText(row.value(1).toText()));
    tsl->setValue(row.value(2).toDouble());
    // The first ten characters drop a time part: "2024-03-05 00:00:00" is read as "2024-03-05".
    // Text that does not parse gives an invalid date, which QDateEdit ignores, so the box keeps
    // the date it had.
    tdate->setDate(QDate::fromString(row.value(3).toText().left(10), QStringLiteral("yyyy-MM-dd")));
    tnr->setPlainText(row.value(4).toText());
    tcljg->setPlainText(row.value(5).toText());
}

// Collects the fields and returns the text of modifyServiceRecord unchanged to the caller. Content
// and result are cut to 200 characters as in the entry window, so a longer stored text is
// shortened by saving even when nobody edited it.
QString TF_Fwcx_Modi::save()
{
    ServiceChange c;
    c.date = db::dateText(tdate->date());
    c.quantity = tsl->value();
    c.maintainer = comAzg->currentIndex() < 0 ? QString() : comAzg->currentText();
    c.content = common::leftChars(tnr->toPlainText(), 200);
    c.result = common::leftChars(tcljg->toPlainText(), 200);
    return modifyServiceRecord(dm_, id_, c);
}

// ---- the query ---------------------------------------------------------------------------

TF_Fwcx::TF_Fwcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::RecordQueryWindow(dm, state, queryShape(state), parent)
{
    customer = new PartyBox(dm, state,
                            customerBoxShape({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                                              QStringLiteral("kh_tele"), QStringLiteral("kh_address")}),
                            this, QString::fromUtf16(kAllCustomers), this);
    customer->edit->setObjectName(QStringLiteral("tkhname"));
    customer->setMinimumWidth(180);
    addFilter(QStringLiteral("客户名称："), customer);
    connect(customer, &PartyBox::taken, this, [this] { btnSearch2Click(); });
    connect(customer, &PartyBox::allChosen, this, [this] {
        // Clearing has to come before the search, because query() reads the box: in the other
        // order the list would still be narrowed to the customer taken earlier.
        customer->clear();
        btnSearch2Click();
    });
    // While the panel shows, its keys come first.
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return customer->panelKey(key); });
}

void TF_Fwcx::done(int result)
{
    // The customer list is the data module's: the search typed here ends with the window.
    customer->panel->dataset().setFilter({});
    // The inherited closing comes last, after the shared customer list has been given back
    // unfiltered.
    ui::RecordQueryWindow::done(result);
}

void TF_Fwcx::reset()
{
    customer->clear();
    customer->reload();
}

// Builds the same search for both views; summary decides just which statement is made from it. At
// most one of customer and customerText is filled. A taken customer goes by his code; without one,
// a typed "abc" with blanks around it is searched as "abc", and the all-customers text sets
// neither, so it is not looked for as a name.
common::documents::Query TF_Fwcx::query(bool summary) const
{
    ServiceSearch s;
    s.from = fromText();
    s.to = toText();
    // The customer taken from the panel while the box shows his name; another text is looked
    // for in the customers' names and codes.
    s.customer = customer->chosenCode();
    const QString typed = common::trimBlanks(customer->text());
    if (s.customer.isEmpty() && typed != QStringView(kAllCustomers))
        s.customerText = typed;
    s.maintainer = maintainer();
    s.key = page->searchEdit()->text();
    return summary ? serviceSummaryQuery(s) : serviceDetailQuery(s);
}

// The template argument picks the dialog, and the id is the one its load() reads and its save()
// writes to.
bool TF_Fwcx::modifyRecord(std::int64_t id)
{
    return correctRecord<TF_Fwcx_Modi>(id);
}

}  // namespace sales
