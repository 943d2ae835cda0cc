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

}  // namespace pos
