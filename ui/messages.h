#pragma once
// Every message box and file dialog of the system goes through here, so that tests can answer
// them and read what was shown.

#include "ui/texts.h"

#include <exception>
#include <QString>
#include <deque>
#include <vector>

#include "ui/qt_widgets_fwd.h"

namespace ui {

enum class Button { Ok, Yes, No, Cancel };
enum class MessageKind { Notice, Confirm, SaveQuestion };

struct Message {
    MessageKind kind;
    QString title;
    QString text;
    QString detail = {};   // shown behind the box's details button
};

enum class FileDialogKind { Open, Save, Folder };

struct FileRequest {
    FileDialogKind kind;
    QString caption;
    QString directory;
    QString filter;   // "Excel文件 (*.xls *.xlsx)"
};

class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual Button show(QWidget* parent, const Message& message) = 0;
    // The chosen path, or "" when the user cancelled.
    virtual QString choose(QWidget* parent, const FileRequest& request) = 0;
};

// A notice titled "系统提示" with an OK button; a detail (the reason of a failure) behind its
// details button.
void notice(const QString& text, QWidget* parent = nullptr, const QString& detail = {});
// A question titled "信息提醒" with Yes and No; true for Yes.
bool confirm(const QString& text, QWidget* parent = nullptr);
// The notice of an error that reached a window's handler, in the system's lower-case wording.
void showError(const std::exception& error, QWidget* parent = nullptr);
// kSaveQuestion with Yes, No and Cancel (Cancel keeps the window open).
Button askSaveDocument(QWidget* parent = nullptr);
// The same three buttons with a window's own wording of that question.
Button askSaveQuestion(const QString& text, QWidget* parent = nullptr);

QString openFileName(const QString& caption, const QString& filter, const QString& directory = {},
                     QWidget* parent = nullptr);
QString saveFileName(const QString& caption, const QString& filter, const QString& directory = {},
                     QWidget* parent = nullptr);
QString existingDirectory(const QString& caption, const QString& directory = {}, QWidget* parent = nullptr);

// Installs a handler for as long as the object lives (tests); the default shows real dialogs.
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(MessageHandler& handler);
    ~ScopedMessageHandler();
    ScopedMessageHandler(const ScopedMessageHandler&) = delete;
    ScopedMessageHandler& operator=(const ScopedMessageHandler&) = delete;

private:
    MessageHandler* previous_;
};

// Answers questions from a script and records every message shown. Notices take no answer;
// a question without a scripted answer gets Yes.
class ScriptedMessages : public MessageHandler {
public:
    ScriptedMessages() : scope_(*this) {}
    Button show(QWidget* parent, const Message& message) override;
    QString choose(QWidget* parent, const FileRequest& request) override;

    std::deque<Button> answers;
    std::deque<QString> files;
    std::vector<Message> shown;
    std::vector<FileRequest> requests;

    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }

private:
    ScopedMessageHandler scope_;
};

}  // namespace ui
