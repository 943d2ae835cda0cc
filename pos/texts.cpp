#include "pos/texts.h"

namespace pos {

QString minDiscountText(const QString& minimum)
{
    return QString::fromUtf16(kMinDiscount).arg(minimum);
}

QString keyTakenText(const QString& function)
{
    return QString::fromUtf16(kKeyTaken).arg(function);
}

QString roundingLimitText(const QString& limit)
{
    return QString::fromUtf16(kRoundingLimit).arg(limit);
}

QString belowCostText(const QString& code, const QString& name)
{
    return QString::fromUtf16(kBelowCost).arg(code, name);
}

QString cashierDetailCaption(const QString& cashier)
{
    return QStringLiteral("打印") + cashierDetailTitle(cashier);
}

QString cashierDetailTitle(const QString& cashier)
{
    return QStringLiteral("当前收银员“") + cashier + QStringLiteral("”明细");
}

QString devicePortFailedText(const QString& device, const QString& iniKey, bool display)
{
    return QString::fromUtf16(display ? kDisplayPortFailed : kDrawerPortFailed).arg(device, iniKey);
}

}  // namespace pos
