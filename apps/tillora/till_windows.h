#pragma once
// The members' windows that the program gives the till's main window for its menu.

#include "pos/windows/till_window.h"

namespace tillora {

pos::TillMemberWindows memberWindows();

}  // namespace tillora
