/*
 * Builds the till messages that carry a value, joining fixed Chinese text and the caller's strings
 * by plain concatenation.
 */
#include "pos/texts.h"

namespace pos {

QString minDiscountText(const QString& minimum)
{
    return QStringLiteral("商品的最低折扣为：“") + minimum + QStringLiteral("”，") + QStringLiteral("\r\n\r\n")
           + QStringLiteral("打折率不能低于最低折扣！");
}

QString keyTakenText(const QString& function)
{
    return QStringLiteral("该键已设置为 “") + function + QStringLiteral("” 的快捷键，") + QStringLiteral("\r\n\r\n")
           + QStringLiteral("请选择其它键！");
}

QString roundingLimitText(const QString& limit)
{
    return QStringLiteral("您的最大抹零金额为：") + limit + QStringLiteral("元，不能超过这一数值！");
}

QString belowCostText(const QString& code, const QString& name)
{
    // Code and name go in as they are, so a "%1" or "%2" inside a product name stays plain text,
    // where chained arg() calls could replace it.
    return QStringLiteral("至少有一种商品： ") + code + QStringLiteral(",") + name
           + QStringLiteral(" 销售价格低于其成本价格，是否继续销售？");
}

QString cashierDetailCaption(const QString& cashier)
{
    // Built on the title, so the two cannot drift apart.
    return QStringLiteral("打印") + cashierDetailTitle(cashier);
}

QString cashierDetailTitle(const QString& cashier)
{
    return QStringLiteral("当前收银员“") + cashier + QStringLiteral("”明细");
}

QString devicePortFailedText(const QString& device, const QString& iniKey, bool display)
{
    // Only the opening words depend on `display`; device and key follow in the same order for
    // both.
    return (display ? QStringLiteral("客显端口打开失败：") : QStringLiteral("钱箱端口打开失败：")) + device
           + QStringLiteral("\r\n\r\n请在程序目录的 corvane.ini 中 [till] 一节设置 ") + iniKey
           + QStringLiteral("，销售照常进行。");
}

}  // namespace pos
