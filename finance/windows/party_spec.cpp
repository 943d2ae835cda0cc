/*
 * Fills the settings of a party panel for one side, customers or suppliers: captions, columns,
 * filter fields, the code and name fields and the function that opens the list. Nothing is queried
 * while the settings are built.
 */
#include "finance/windows/party_spec.h"

#include "common/combo_sql.h"

namespace finance {

ui::PartyPanelSpec partyPanelSpec(bool customer)
{
    ui::PartyPanelSpec spec;
    // The field names of a branch belong to the list its open function delivers, so change the two
    // together.
    if (customer) {
        spec.searchLabel = QStringLiteral("查找客户：");
        spec.datasetName = QStringLiteral("Q_Khxx");
        spec.columns = {{QStringLiteral("kh_sn"), QStringLiteral("编号")},
                        {QStringLiteral("kh_name"), QStringLiteral("客户名称")},
                        {QStringLiteral("kh_lxr"), QStringLiteral("联系人")},
                        {QStringLiteral("kh_tele"), QStringLiteral("联系电话")},
                        {QStringLiteral("kh_address"), QStringLiteral("联系地址")}};
        // kh_jm has no column above, so a row can match on text the grid does not show.
        spec.filterFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm")};
        spec.codeField = QStringLiteral("kh_sn");
        spec.nameField = QStringLiteral("kh_name");
        spec.open = common::openCustomerList;
    } else {
        spec.searchLabel = QStringLiteral("查找供货商：");
        spec.datasetName = QStringLiteral("Q_Ghsxx");
        spec.columns = {{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                        {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                        {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                        {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                        {QStringLiteral("ghs_address"), QStringLiteral("联系地址")}};
        // ghs_sn is a filter field here, so typing a supplier's code finds it too; the customer
        // branch leaves kh_sn out.
        spec.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")};
        spec.codeField = QStringLiteral("ghs_sn");
        spec.nameField = QStringLiteral("ghs_name");
        spec.open = common::openSupplierList;
    }
    return spec;
}

}  // namespace finance
