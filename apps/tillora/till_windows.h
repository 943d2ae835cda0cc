#pragma once
// The windows of the frame and of the members that the program gives the till's main window.

#include "pos/windows/till_window.h"

namespace tillora {

pos::TillWindows tillWindows();

}  // namespace tillora
