#pragma once
// A command's refusals in the order the window checks them: the first that holds is shown.

#include "ui/messages.h"

#include <initializer_list>

namespace ui {

struct Refusal {
    bool holds = false;
    const char16_t* text = u"";
};

// Shows the first refusal that holds as a notice; true when one did, and the command stops.
inline bool refused(std::initializer_list<Refusal> refusals, QWidget* parent)
{
    for (const Refusal& r : refusals)
        if (r.holds) {
            notice(QString::fromUtf16(r.text), parent);
            return true;
        }
    return false;
}

}  // namespace ui
