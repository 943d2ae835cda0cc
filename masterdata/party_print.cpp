/*
 * Builds the print layouts of the supplier, customer and warehouse lists and prints a given
 * dataset through them. Suppliers and customers share one builder that derives its field names
 * from a prefix, while warehouses have a layout of their own. Each print function makes its layout
 * afresh and hands it to common::printList together with the rows and the output.
 */
#include "masterdata/party_print.h"

#include "db/data_module.h"
#include "report/engine/list_layout.h"

namespace masterdata {

namespace {

// The layouts name their data source by this text and printList is given the same one, so both
// sides must keep using this constant.
const char16_t kListDataset[] = u"frxDBDataset1";

// One line per party: its name, contact, phone, address and note.
report::Template partyListLayout(const QString& title, const char* prefix)
{
    // The prefix leads each field name: "ghs" gives ghs_name and ghs_lxr, "kh" gives kh_name and
    // kh_lxr. It also picks the first caption, where anything but "ghs" counts as customers.
    const QString p = QString::fromLatin1(prefix);
    report::ListLayout list;
    list.name = title;
    list.title = list.name;
    list.header = {{QStringLiteral("打印日期：[DATE]")}};
    list.dataset = QString::fromUtf16(kListDataset);
    list.columns = {
        {p == u"ghs" ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), p + QStringLiteral("_name"), 50},
        {QStringLiteral("联系人"), p + QStringLiteral("_lxr"), 20},
        {QStringLiteral("联系电话"), p + QStringLiteral("_tele"), 30},
        {QStringLiteral("联系地址"), p + QStringLiteral("_address"), 50},
        {QStringLiteral("备注"), p + QStringLiteral("_note"), 30},
    };
    return report::listTemplate(list);
}

}  // namespace

report::Template supplierListLayout()
{
    return partyListLayout(QStringLiteral("供货商信息"), "ghs");
}

report::Template customerListLayout()
{
    return partyListLayout(QStringLiteral("客户信息"), "kh");
}

common::PrintResult printCustomerList(db::TF_DataModule& dm, const db::Dataset& customers, report::ReportOutput& output)
{
    return common::printList(dm, customerListLayout(), QString::fromUtf16(kListDataset), customers, {}, output);
}

common::PrintResult printSupplierList(db::TF_DataModule& dm, const db::Dataset& suppliers, report::ReportOutput& output)
{
    return common::printList(dm, supplierListLayout(), QString::fromUtf16(kListDataset), suppliers, {}, output);
}

// Warehouses do not fit partyListLayout: their person field is ck_aname, not one ending in _lxr,
// and the date caption differs. The column widths again add up to 180.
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
