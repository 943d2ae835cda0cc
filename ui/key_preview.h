#pragma once
// Keys seen by the form first: a window that handles F5, Esc or Enter itself gets them before
// the control that has the focus does, whichever control that is.

#include <QObject>
#include <QPointer>
#include <functional>

#include "ui/qt_widgets_fwd.h"

namespace ui {

// Watches the key presses aimed at `form` or any control inside it (not at other windows,
// such as a message box it shows). The handler returns true when it used the key; the
// control then never sees it. Lives as long as the form (it is the form's child).
class KeyPreview : public QObject {
public:
    using Handler = std::function<bool(QKeyEvent&)>;
    KeyPreview(QWidget* form, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    Handler handler_;
};

// True for the Enter keys of the main and the numeric keyboard.
bool isEnterKey(const QKeyEvent& event);

// The keys of a query window: F2 runs `search`, Esc closes the window (reject).
void searchAndCloseKeys(QDialog* window, std::function<void()> search);

}  // namespace ui
