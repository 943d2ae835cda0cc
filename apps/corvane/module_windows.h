#pragma once
// The back office's table of module windows. It lives with the program because it is the one
// place that names the windows of every subsystem; shell's ModuleWindows only opens what a
// table hands it, so shell depends on no subsystem's windows.

#include "shell/windows/module_windows.h"

namespace shell {
struct LoginSteps;
}

namespace corvane {

// Every window class of the back office, in no particular order.
std::span<const shell::WindowClass> windowClasses();
// The class of that name; nullptr when there is none.
const shell::WindowClass* findWindowClass(QStringView name);

// What a login of the back office runs after the password was accepted.
shell::LoginSteps backOfficeLoginSteps();

}  // namespace corvane
