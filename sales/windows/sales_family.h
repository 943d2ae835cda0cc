#pragma once
// What the sales family's document windows (the sale and the customer return) share: the
// customer panel with its texts, the pending page's customer filter and the entry page's print
// of the document on screen.

#include "common/printing/document_print.h"
#include "ui/documents/document_window.h"

#include <functional>

namespace sales {

// The customer panel of the sales windows.
ui::PartyPanelShape customerPanel();

// The entry page's customer box, its panel and the datasets closed with the window.
void setCustomerEntry(ui::EntryLayout& layout);
// The pending page's name, customer filter and the question of "审核全部".
void setCustomerPending(ui::PendingLayout& layout, const QString& entryFormKey);

// "打印" of the entry page: the document as it stands on screen, saved or not, with the
// header variables `variables` makes of it; the style dialog first when `askStyle` says so.
using EntryVariables = std::function<common::PrintVariables()>;
void setEntryPrint(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state, const QString& kind,
                   EntryVariables variables, std::function<bool()> askStyle = {});

}  // namespace sales
