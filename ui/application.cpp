#include "ui/application.h"

#include <stdexcept>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (handler_)
            handler_(e);
    } catch (...) {
        if (handler_)
            handler_(std::runtime_error("unknown error"));
    }
    return false;
}

}  // namespace ui
