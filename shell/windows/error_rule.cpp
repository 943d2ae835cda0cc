/*
 * Sorts uncaught errors by type: the pointer cast gives null, not an exception, for anything but
 * db::OpenError.
 */
#include "shell/windows/error_rule.h"

#include "db/errors.h"
#include "ui/messages.h"


namespace shell {

bool ApplicationEvents1Exception(const std::exception& e)
{
    if (dynamic_cast<const db::OpenError*>(&e)) {
        ui::notice(QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"));
        return true;
    }
    ui::showError(e);
    return false;
}

}  // namespace shell
