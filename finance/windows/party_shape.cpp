/*
 * Describes the customer or supplier list a party panel shows, and shares out the keys of a window
 * between that panel and the window itself. The customer shape is filled in here, the supplier one
 * is taken ready from the ui layer.
 */
#include "finance/windows/party_shape.h"

#include "common/combo_sql.h"

namespace finance {

ui::PartyPanelShape partyPanelShape(bool customer)
{
    if (!customer)
        return ui::supplierPanelShape();
    ui::PartyPanelShape shape;
    shape.searchLabel = QStringLiteral("查找客户：");
    shape.datasetName = QStringLiteral("Q_Khxx");
    shape.columns = {{QStringLiteral("kh_sn"), QStringLiteral("编号")},
                     {QStringLiteral("kh_name"), QStringLiteral("客户名称")},
                     {QStringLiteral("kh_lxr"), QStringLiteral("联系人")},
                     {QStringLiteral("kh_tele"), QStringLiteral("联系电话")},
                     {QStringLiteral("kh_address"), QStringLiteral("联系地址")}};
    shape.filterFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm")};
    shape.codeField = QStringLiteral("kh_sn");
    shape.nameField = QStringLiteral("kh_name");
    // The function is stored, not called, so filling the customer shape opens no list.
    shape.open = common::openCustomerList;
    return shape;
}

bool listWindowKey(QDialog& window, ui::PartyPanel* panel, const QKeyEvent& key, const std::function<void()>& search)
{
    // A null or hidden panel leaves the keys to the window. With the panel showing, a first Esc
    // hides it and a second one reaches reject().
    if (panel && panel->isVisible()) {
        if (key.key() == Qt::Key_Escape) {
            panel->hide();
            return true;
        }
        if (key.key() == Qt::Key_F5) {
            panel->take();
            return true;
        }
        return false;
    }
    if (key.key() == Qt::Key_F2) {
        search();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        window.reject();
        return true;
    }
    return false;
}

}  // namespace finance
