#pragma once
// What the posting routines ask the operator, asked through the message service's boxes.

#include "posting/uncheck.h"
#include "ui/messages.h"

namespace ui {

class MessagePrompts : public posting::OperatorPrompts {
public:
    explicit MessagePrompts(QWidget* parent) : parent_(parent) {}
    void notice(const QString& text) override { ui::notice(text, parent_); }
    bool confirm(const QString& text) override { return ui::confirm(text, parent_); }

private:
    QWidget* parent_;
};

}  // namespace ui
