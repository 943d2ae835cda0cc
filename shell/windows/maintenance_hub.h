#pragma once
// The maintenance hub "系统维护": a panel of buttons, each opening one maintenance or
// administration window behind the operator's right or role.

#include "shell/windows/module_windows.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace shell {

// One button of the hub: what it opens and what it checks first.
struct HubEntry {
    const char16_t* text;        // the button's text
    const char16_t* window;      // the window class it opens
    const char16_t* group;       // the right group ("qtcz", "rcgl")
    int right;                   // position in that group; 0 for none
    const char16_t* operation;   // the refused operation's text ("备份/恢复数据库")
    bool adminOnly;              // only role "100001"
    Lifetime lifetime;
};

std::span<const HubEntry> hubEntries();

class TF_Xtwh : public QDialog {
    Q_OBJECT
public:
    explicit TF_Xtwh(const WindowContext& context);

    // Checks the entry's right or role and opens its window; false when refused.
    bool openEntry(const HubEntry& entry);
    QPushButton* button(QStringView text) const;
    QToolButton* btnFd;   // "分店管理" with its two items

private:
    WindowContext context_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace shell
