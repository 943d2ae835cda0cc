#pragma once
// The party panel of the finance windows: customers or suppliers of the shared lists, filtered
// by name and short code (suppliers by code too).

#include "ui/documents/party_panel.h"

namespace finance {

// The customers' panel, or with `customer` false the suppliers'.
ui::PartyPanelSpec partyPanelSpec(bool customer);

}  // namespace finance
