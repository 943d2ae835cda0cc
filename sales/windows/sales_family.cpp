/*
 * Supplies the sales windows with their customer lookup settings and with a print action for the
 * document on screen. customerPanel() builds the panel description, and setCustomerEntry() puts it
 * into an entry layout together with the customer texts. setEntryPrint() only stores a closure in
 * the window's dialogs; the printing happens later, when the window calls it with a number and a
 * mode.
 */
#include "sales/windows/sales_family.h"

#include "common/combo_sql.h"
#include "common/settings.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "ui/messages.h"
#include "ui/printing/print_style_dialog.h"

#include <memory>

namespace sales {

ui::PartyPanelShape customerPanel()
{
    ui::PartyPanelShape p;
    p.searchLabel = QStringLiteral("查找客户(F2)：");
    p.datasetName = QStringLiteral("Q_Khxx");
    p.columns = {
        {QStringLiteral("kh_sn"), QStringLiteral("编号")},
        {QStringLiteral("kh_name"), QStringLiteral("客户名称")},
        {QStringLiteral("kh_lxr"), QStringLiteral("联系人")},
        {QStringLiteral("kh_tele"), QStringLiteral("联系电话")},
        {QStringLiteral("kh_address"), QStringLiteral("联系地址")},
        {QStringLiteral("ktname"), QStringLiteral("客户类型")},
        {QStringLiteral("z_name"), QStringLiteral("所属地区")},
    };
    // Typed text is matched against these fields, which differ from the columns shown: kh_jm can
    // be searched but has no column.
    p.filterFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"),  QStringLiteral("kh_sn"),
                      QStringLiteral("kh_tele"), QStringLiteral("kh_lxr"), QStringLiteral("kh_address")};
    p.codeField = QStringLiteral("kh_sn");
    p.nameField = QStringLiteral("kh_name");
    p.open = common::openCustomerList;
    p.defaultCode = common::getDefaultCustomerCode;
    p.defaultName = common::getDefaultCustomerName;
    return p;
}

void setCustomerEntry(ui::EntryLayout& l)
{
    l.texts.partyLabel = QStringLiteral("客户名称：");
    l.texts.partyHint = QString::fromUtf16(ui::kPartySearchHint);
    l.texts.numberLabel = QStringLiteral("单号");
    l.texts.noWarehouseText = QString::fromUtf16(kNoWarehouseForReturn);
    l.party = customerPanel();
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Shdj"), QStringLiteral("Q_Shsp")};
}

void setCustomerPending(ui::PendingLayout& l)
{
    l.objectName = QStringLiteral("cxTab2");
    l.partyLabel = QStringLiteral("客户名称：");
    l.allPartiesText = QStringLiteral("全部客户");
    l.currentPartyText = QStringLiteral("当前客户");
}

// dm and state are captured by reference and the window by pointer, so dm and state must outlive
// the window. variables and askStyle are moved into the closure and called on each print, so the
// header values are those of that moment.
void setEntryPrint(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state, const QString& kind,
                   EntryVariables variables, std::function<bool()> askStyle)
{
    ui::DocumentWindow* w = &window;
    window.dialogs.print = [w, &dm, &state, kind, variables = std::move(variables),
                            askStyle = std::move(askStyle)](const QString& number, ui::PrintMode mode) {
        // An empty askStyle skips the dialog; the test must come first, because calling an empty
        // std::function throws.
        if (askStyle && askStyle()) {
            printing::TF_PrinSele style(state, QStringLiteral("spxs"), w);
            style.exec();
        }
        std::unique_ptr<report::ReportOutput> out;
        if (mode == ui::PrintMode::Preview)
            out = std::make_unique<report::PreviewOutput>(w);
        else
            out = std::make_unique<report::PrinterOutput>();
        const common::PrintResult result = common::printDocument(dm, state, number, kind, *out, variables());
        if (!result.ok())
            ui::notice(result.message, w);
    };
}

}  // namespace sales
