#pragma once
// The module windows of a program: for each window class its caption, the lifetime with which
// the main window opens it and the factory that makes it. The program hands its own table
// (the back office's is apps/corvane/module_windows.cpp, the one place that knows which windows
// exist); a window that is not built yet is a placeholder that shows its caption, and is
// replaced in that table by the real window when it comes.
//
// Each class has one instance at a time, the window's "form variable": a kept window is made
// on first use and shown again on later openings, so it keeps its page and filters for the
// run; a window per use is made, shown and freed at each opening. Another opener (the setup
// wizard) may open a kept window per use, after which the next opening makes it anew.

#include "shell/system_settings.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

enum class Lifetime { Kept, PerUse };

class ModuleWindows;

// What the main window offers the windows opened from it.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    // Starts the automatic backup timer anew with `hours` (counting from now), or stops it.
    virtual void setBackupTimer(bool enabled, int hours) = 0;
};

// The daily report mail's sender window offers this; the main window's mail timer makes the
// window, runs the sending without showing it and frees it. The settings window sends its
// test mail through it, with the settings as typed.
class DailyMailSender {
public:
    virtual ~DailyMailSender() = default;
    virtual void sendmail() = 0;
    virtual TestMailResult testmail(const TestMailSettings& settings) = 0;
};

// What a factory gets to make its window.
struct WindowContext {
    db::TF_DataModule& dm;
    common::RunState& state;
    ModuleWindows& windows;           // to open further windows by name
    MainWindowServices* main = nullptr;   // nullptr when the main window is not the opener
    QWidget* parent = nullptr;
};

using WindowFactory = std::function<std::unique_ptr<QDialog>(const WindowContext&)>;

struct WindowClass {
    const char16_t* name;      // "TF_Cgjh"
    const char16_t* caption;   // "采购进货"; "" for frameless windows
    Lifetime lifetime;         // as the main window opens it
    WindowFactory create;      // empty: a placeholder showing the caption
};

// The class of that name among `classes`; nullptr when there is none.
const WindowClass* findWindowClass(std::span<const WindowClass> classes, QStringView name);

// A window whose module is not built yet: it shows the caption it was opened with.
class PlaceholderWindow : public QDialog {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& className, const QString& caption, QWidget* parent = nullptr);
    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* label_;
};

// The instances of one program's module windows.
class ModuleWindows {
public:
    // Shows a window modally and answers its result; tests answer without a real dialog.
    using ModalRunner = std::function<int(QDialog&)>;

    // `classes` is the program's table of window classes; it outlives this.
    ModuleWindows(db::TF_DataModule& dm, common::RunState& state, std::span<const WindowClass> classes);
    ~ModuleWindows();
    ModuleWindows(const ModuleWindows&) = delete;
    ModuleWindows& operator=(const ModuleWindows&) = delete;

    void setParent(QWidget* parent) { parent_ = parent; }
    void setMainServices(MainWindowServices* main) { main_ = main; }
    void setModalRunner(ModalRunner runner) { runner_ = std::move(runner); }

    // The instance of the class, nullptr while there is none.
    QDialog* instance(QStringView name) const;
    // The instance, made first when there is none. An unknown class is a programming error.
    QDialog& ensure(QStringView name);

    struct Options {
        QString caption;                    // set before showing when not empty
        std::optional<Lifetime> lifetime;   // the class's own when empty
    };
    // Hands a window what its opener passes it (a party, a staff member) before it shows.
    using Prepare = std::function<void(QDialog&)>;
    // Makes the window when there is none, sets the caption, hands it the opener's arguments,
    // shows it modally, and frees it afterwards when it lives per use. Answers the dialog's
    // result.
    int open(QStringView name, const Options& options = {}, const Prepare& prepare = {});
    // Frees the instance (nothing when there is none).
    void release(QStringView name);
    // Shows a dialog that a window brings up (the hint before a grid's columns are rearranged)
    // modally as the windows are shown; answers its result.
    int runModal(QDialog& dialog) { return runner_ ? runner_(dialog) : dialog.exec(); }

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    std::span<const WindowClass> classes_;
    QWidget* parent_ = nullptr;
    MainWindowServices* main_ = nullptr;
    ModalRunner runner_;
    std::map<QString, std::unique_ptr<QDialog>> instances_;
};

}  // namespace shell
