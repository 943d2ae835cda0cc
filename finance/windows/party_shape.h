#pragma once
// The party panel of the finance windows: customers or suppliers of the shared lists, filtered
// by name and short code, suppliers as ui::supplierPanelShape.

#include "ui/documents/party_panel.h"

#include <QDialog>
#include <QKeyEvent>
#include <functional>

namespace finance {

// The customers' panel, or with `customer` false the suppliers'.
ui::PartyPanelShape partyPanelShape(bool customer);

// The keys of the finance list windows: while the party panel shows, Esc hides it and F5 takes
// its row (other keys pass); otherwise F2 searches and Esc closes the window. True when used.
bool listWindowKey(QDialog& window, ui::PartyPanel* panel, const QKeyEvent& key, const std::function<void()>& search);

}  // namespace finance
