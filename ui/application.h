#pragma once
// The application object. An error that no handler caught ends here instead of tearing the
// program down: the program's error rule decides what the user sees. Qt's own dialogs (the
// folder chooser, the print dialog) speak Chinese, as the rest of the program does, and every
// window has the program's font.

#include <QApplication>
#include <QTranslator>
#include <exception>
#include <functional>

namespace ui {

class Application : public QApplication {
public:
    using ErrorHandler = std::function<void(const std::exception&)>;
    Application(int& argc, char** argv);
    void setErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorHandler handler_;
    QTranslator qtTexts_;
};

}  // namespace ui
