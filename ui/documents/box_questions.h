#pragma once
// The questions of the document rules answered with the message service's boxes: Yes/No in
// "信息提醒", notices in "系统提示".

#include "common/documents/document_rules.h"
#include "ui/messages.h"

namespace ui {

class BoxQuestions : public common::documents::Questions {
public:
    explicit BoxQuestions(QWidget* parent) : parent_(parent) {}
    bool confirm(const QString& text) override { return ui::confirm(text, parent_); }
    void notice(const QString& text) override { ui::notice(text, parent_); }

private:
    QWidget* parent_;
};

}  // namespace ui
