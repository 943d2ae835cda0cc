#pragma once
// The program-wide rule for errors that no window caught.

#include <exception>

namespace shell {

// A database that cannot be opened shows "数据库格式不可识别！\r\n\r\n系统将退出！" and the result
// is true: the program must end. Any other error shows its message in lower case and the
// program goes on with the next event.
bool ApplicationEvents1Exception(const std::exception& e);

}  // namespace shell
