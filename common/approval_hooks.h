#pragma once
// Hooks every approval and every cancellation of an approval asks first. They answer "ok" for
// every document; any other answer is shown to the operator and stops the action, so a rule
// of an installation can be put here without touching the windows.

#include <QString>

namespace common {

inline QString canCheckDj(const QString& /*docNo*/, const QString& /*docDate*/)
{
    return QStringLiteral("ok");
}

inline QString canUnCheckDj(const QString& /*docNo*/)
{
    return QStringLiteral("ok");
}

}  // namespace common
