#include "masterdata/party_print.h"

#include "db/data_module.h"
#include "report/engine/list_layout.h"

namespace masterdata {

namespace {

const char16_t kListDataset[] = u"frxDBDataset1";

}  // namespace

report::Template supplierListLayout()
{
    report::ListLayout list;
    list.name = QStringLiteral("供货商信息");
    list.title = list.name;
    list.header = {{QStringLiteral("打印日期：[DATE]")}};
    list.dataset = QString::fromUtf16(kListDataset);
    list.columns = {
        {QStringLiteral("供货商名称"), QStringLiteral("ghs_name"), 50},
        {QStringLiteral("联系人"), QStringLiteral("ghs_lxr"), 20},
        {QStringLiteral("联系电话"), QStringLiteral("ghs_tele"), 30},
        {QStringLiteral("联系地址"), QStringLiteral("ghs_address"), 50},
        {QStringLiteral("备注"), QStringLiteral("ghs_note"), 30},
    };
    return report::listTemplate(list);
}

common::PrintResult printSupplierList(db::TF_DataModule& dm, const db::Dataset& suppliers, report::ReportOutput& output)
{
    return common::printList(dm, supplierListLayout(), QString::fromUtf16(kListDataset), suppliers, {}, output);
}

report::Template warehouseListLayout()
{
    report::ListLayout list;
    list.name = QStringLiteral("仓库信息");
    list.title = list.name;
    list.header = {{QStringLiteral("报表日期：[DATE]")}};
    list.dataset = QString::fromUtf16(kListDataset);
    list.columns = {
        {QStringLiteral("仓库名称"), QStringLiteral("ck_name"), 40},
        {QStringLiteral("负责人"), QStringLiteral("ck_aname"), 40},
        {QStringLiteral("联系电话"), QStringLiteral("ck_tele"), 30},
        {QStringLiteral("仓库地址"), QStringLiteral("ck_address"), 40},
        {QStringLiteral("备注"), QStringLiteral("ck_note"), 30},
    };
    return report::listTemplate(list);
}

common::PrintResult printWarehouseList(db::TF_DataModule& dm, const db::Dataset& warehouses,
                                       report::ReportOutput& output)
{
    return common::printList(dm, warehouseListLayout(), QString::fromUtf16(kListDataset), warehouses, {}, output);
}

}  // namespace masterdata
