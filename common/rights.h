#pragma once
// The permission tree and the rights checks.
//
// A role holds one text of "0" and "1" per right group (the columns of jxc_role), one
// character per right in the order of the tree below. A check names a right by its group
// column and its 1-based position; a position beyond the stored text is not granted, so a
// role saved before a right was added to the tree lacks it until it is saved again.
//
// The checks live here rather than beside the role windows because the settings loader, the
// combo fillers, the price lookups and the cancel-approval routines all ask them.

#include "db/value.h"

#include <QString>
#include <array>
#include <span>
#include <string_view>

namespace db {
class TF_DataModule;
}

namespace common {

struct RunState;

struct RightGroup {
    std::u16string_view caption;   // the group node of the role dialog's tree
    std::u16string_view column;    // its column in jxc_role
    std::span<const char16_t* const> rights;   // captions, position 1 first
};

namespace detail {
inline constexpr const char16_t* kCggl[] = {
    u"采购进货", u"采购退货", u"往来账务", u"进退货查询", u"当前库存查询", u"采购进货审核",
    u"采购退货审核", u"验收入库", u"验收入库审核", u"采购进货取消审核", u"采购退货取消审核",
    u"验收入库取消审核", u"采购订单", u"采购订单审核", u"采购订单取消审核",
    u"允许在采购进货待审核界面添加商品", u"允许删除采购进货待审核单据", u"采购进货允许增加新商品"};
inline constexpr const char16_t* kXsgl[] = {
    u"商品销售", u"顾客退货", u"往来账务", u"销售退货查询", u"当前库存查询", u"复核出库",
    u"商品销售审核", u"顾客退货审核", u"复核出库审核", u"快递打印", u"商品销售取消审核",
    u"顾客退货取消审核", u"复核出库取消审核", u"允许修改销售成本价", u"销售订单", u"销售订单审核",
    u"销售订单取消审核", u"允许在商品销售待审核界面添加商品", u"允许删除商品销售待审核单据",
    u"允许POS销售"};
inline constexpr const char16_t* kKcgl[] = {
    u"库存调拨", u"库存盘点", u"库存报损报溢", u"库存报警查询", u"商品拆分捆绑", u"库存变动情况",
    u"库存成本统计", u"库存调拨审核", u"库存盘点审核", u"报损报溢审核", u"拆分捆绑审核",
    u"库存调拨取消审核", u"库存盘点取消审核", u"报损报溢取消审核", u"拆分捆绑取消审核", u"过期查询",
    u"库存核对", u"修改商品均价"};
inline constexpr const char16_t* kWlzk[] = {
    u"应收登记", u"收款登记", u"应收帐表", u"应付登记", u"付款登记", u"应付帐表", u"应收登记审核",
    u"收款登记审核", u"应付登记审核", u"付款登记审核", u"修改收付款日期", u"进货发票管理",
    u"销售发票管理", u"进货发票审核", u"销售发票审核"};
inline constexpr const char16_t* kTjgl[] = {
    u"进货月报", u"商品采购统计", u"业务员采购统计", u"出库月报", u"商品销售统计", u"业务员销售统计",
    u"库存变动查询", u"库存成本统计", u"营业分析", u"商品销售排行", u"单据查询", u"批次查询",
    u"进销存统计", u"POS销售流水账", u"POS商品销售统计", u"POS销售排行", u"会员消费统计",
    u"收银员收银统计", u"收银员出入款管理", u"POS销售提成"};
inline constexpr const char16_t* kRcgl[] = {
    u"供货商管理", u"客户综合管理", u"合同管理", u"客户借货管理", u"业务员管理", u"费用及收入",
    u"现金银行", u"固定资产", u"财务报表", u"库存变动查询", u"GSP管理文档", u"赠品管理", u"报价管理",
    u"费用及收入审核", u"现金银行审核"};
inline constexpr const char16_t* kWhgl[] = {
    u"养护记录", u"养护查询", u"售后服务", u"售后查询", u"维护员管理"};
inline constexpr const char16_t* kQtcz[] = {
    u"商品管理", u"供货商设置", u"客户设置", u"员工设置", u"仓库设置", u"操作员设置", u"显示商品成本价",
    u"允许更改单据日期", u"显示商品销售价", u"会员管理", u"商品调价", u"系统设置", u"备份/恢复数据库",
    u"查看日志", u"清除日志", u"商品期初建账", u"条码打印", u"报表设计", u"允许修改预设售价,进价",
    u"帐套管理", u"允许设置商品提成"};
}  // namespace detail

// The eight groups in the order of the tree.
inline constexpr std::array<RightGroup, 8> kRightGroups = {{
    {u"采购管理", u"cggl", detail::kCggl},
    {u"销售管理", u"xsgl", detail::kXsgl},
    {u"库存管理", u"kcgl", detail::kKcgl},
    {u"往来帐款", u"wlzk", detail::kWlzk},
    {u"统计报表", u"tjgl", detail::kTjgl},
    {u"日常管理", u"rcgl", detail::kRcgl},
    {u"养护管理", u"whgl", detail::kWhgl},
    {u"其它操作", u"qtcz", detail::kQtcz},
}};

constexpr int rightCount()
{
    int n = 0;
    for (const RightGroup& g : kRightGroups)
        n += int(g.rights.size());
    return n;
}
static_assert(rightCount() == 132, "every role text and every check relies on these positions");
static_assert(kRightGroups[0].rights.size() == 18 && kRightGroups[1].rights.size() == 20
                  && kRightGroups[2].rights.size() == 18 && kRightGroups[3].rights.size() == 15
                  && kRightGroups[4].rights.size() == 20 && kRightGroups[5].rights.size() == 15
                  && kRightGroups[6].rights.size() == 5 && kRightGroups[7].rights.size() == 21,
              "group sizes fix the length of the texts the role dialog writes");

// The group of a column ("cggl" ...), nullptr when there is none.
const RightGroup* rightGroup(QStringView column);

// The built-in administrator role: it is never refused for want of a warehouse.
inline constexpr char16_t kAdminRole[] = u"100001";

// Whether the text grants the 1-based position: its character there is "1".
bool rightGranted(const QString& groupText, int position);

// Whether the logged-in operator holds the right. With operators bound to warehouses, an
// operator (other than of the built-in role) bound to none holds no right at all. The role is
// read afresh at each check, so a changed role takes effect at once. A column that is not a
// group of the tree is a programming error (std::invalid_argument).
bool hasRight(db::TF_DataModule& dm, const RunState& state, QStringView column, int position);

// Whether the operator with that login name holds the right (the approver of a document);
// no warehouse condition, no exemption.
bool operatorHasRight(db::TF_DataModule& dm, QStringView column, int position, const QString& operatorName);

// A condition that holds for a warehouse row of jxc_ckxx whose operator list `ck_asn` has the
// operator's code as one of its entries; `prefix` qualifies ck_asn ("k." or ""). Binds one
// value, the operator's code. Entries are matched whole: the code "10000" is not in "100001,".
QString warehouseHasOperatorSql(QStringView prefix = {});

// A condition on a staff, supplier or customer row bound to all warehouses ('-1') or to one of
// the operator's warehouses; `prefix` qualifies ck_sn ("a." or ""). Binds the operator's code.
QString boundToOperatorWarehousesSql(QStringView prefix = {});

// " and <column> in (the operator's warehouses)" while operators are bound to warehouses and
// this one is not of the built-in role, with his code appended to `params`; "" otherwise.
QString operatorWarehouseFilter(const RunState& state, const QString& column, db::Params& params);

}  // namespace common
