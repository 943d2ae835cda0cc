/*
 * Shows the program's messages, questions and file dialogs through one replaceable handler. The
 * free functions build a Message or FileRequest and pass it to handler(), which is the one
 * installed by a ScopedMessageHandler or else the DialogHandler with real Qt dialogs.
 * ScriptedMessages can be installed instead: it records what it is asked and answers from queues,
 * so code that asks questions can run with no user. The installed handler is one shared pointer
 * with no locking.
 */
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// A short text with one button makes a box narrower than its title bar needs: the title
// showed as "…". The box is made wide enough for the title beside the bar's buttons.
void keepTitleWhole(QMessageBox& box)
{
    constexpr int kTitleBarButtons = 160;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    // A spacer of no height in a new last row, across all columns, forces the grid to the wanted
    // width: a title 90 pixels wide gives 90 + 160 = 250. The grid takes ownership of the item.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class DialogHandler : public MessageHandler {
public:
    Button show(QWidget* parent, const Message& m) override
    {
        // With no parent given, the box belongs to the active window, so it opens over what the
        // user is working in.
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setWindowTitle(m.title);
        box.setIcon(QMessageBox::NoIcon);
        // The system's texts break lines with "\r\n"; the box wants plain newlines.
        box.setText(QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        if (!m.detail.isEmpty())
            box.setDetailedText(m.detail);
        QAbstractButton* yes = nullptr;
        QAbstractButton* no = nullptr;
        QAbstractButton* cancel = nullptr;
        switch (m.kind) {
        case MessageKind::Notice:
            box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
            break;
        case MessageKind::Confirm:
            yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
            // Esc and the window's close button count as "否" here; a save question has a cancel
            // button and uses that instead.
            box.setEscapeButton(no);
            break;
        case MessageKind::SaveQuestion:
            yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
        }
        // The title must be set by now, as its width is measured.
        keepTitleWhole(box);
        box.exec();
        const QAbstractButton* clicked = box.clickedButton();
        // This has to come first: a notice leaves yes null, so a box closed with no button
        // recorded would otherwise compare equal to it and return Yes.
        if (m.kind == MessageKind::Notice)
            return Button::Ok;
        if (clicked == yes)
            return Button::Yes;
        if (clicked == no || (m.kind == MessageKind::Confirm && !clicked))
            return Button::No;
        // Reached by the cancel button and by a save question that ended with no button, so an
        // unclear ending never counts as a choice to save or discard.
        return Button::Cancel;
    }

    QString choose(QWidget* parent, const FileRequest& r) override
    {
        switch (r.kind) {
        case FileDialogKind::Open: return QFileDialog::getOpenFileName(parent, r.caption, r.directory, r.filter);
        case FileDialogKind::Save: return QFileDialog::getSaveFileName(parent, r.caption, r.directory, r.filter);
        case FileDialogKind::Folder: return QFileDialog::getExistingDirectory(parent, r.caption, r.directory);
        }
        return {};
    }
};

MessageHandler& defaultHandler()
{
    static DialogHandler handler;
    return handler;
}

// Null stands for the default handler. The pointer does not own what it points to.
MessageHandler* current = nullptr;

MessageHandler& handler()
{
    return current ? *current : defaultHandler();
}

}  // namespace

void notice(const QString& text, QWidget* parent, const QString& detail)
{
    handler().show(parent, {MessageKind::Notice, QString::fromUtf16(kNoticeTitle), text, detail});
}

void showError(const std::exception& error, QWidget* parent)
{
    // The text is read as UTF-8 and put in lower case, so "Disk FULL" is shown as "disk full".
    notice(QString::fromUtf8(error.what()).toLower(), parent);
}

bool confirm(const QString& text, QWidget* parent)
{
    return handler().show(parent, {MessageKind::Confirm, QString::fromUtf16(kConfirmTitle), text}) == Button::Yes;
}

Button askSaveDocument(QWidget* parent)
{
    return handler().show(parent, {MessageKind::SaveQuestion, QString::fromUtf16(kConfirmTitle),
                                   QString::fromUtf16(kSaveQuestion)});
}

Button askSaveQuestion(const QString& text, QWidget* parent)
{
    return handler().show(parent, {MessageKind::SaveQuestion, QString::fromUtf16(kConfirmTitle), text});
}

QString openFileName(const QString& caption, const QString& filter, const QString& directory, QWidget* parent)
{
    return handler().choose(parent, {FileDialogKind::Open, caption, directory, filter});
}

QString saveFileName(const QString& caption, const QString& filter, const QString& directory, QWidget* parent)
{
    return handler().choose(parent, {FileDialogKind::Save, caption, directory, filter});
}

// choose() returns a path and nothing else, so the file type picked in the dialog would be lost.
// With the default handler the Qt dialog is therefore called directly for both; another handler
// supplies the type if it also implements FileTypeAnswers. Otherwise, or when no file was chosen,
// the type is empty.
ChosenFile saveFileAndType(const QString& caption, const QString& filter, const QString& directory, QWidget* parent)
{
    MessageHandler& h = handler();
    if (&h == &defaultHandler()) {
        QString type;
        const QString path = QFileDialog::getSaveFileName(parent, caption, directory, filter, &type);
        return {path, type};
    }
    const FileRequest request{FileDialogKind::Save, caption, directory, filter};
    const QString path = h.choose(parent, request);
    auto* types = dynamic_cast<FileTypeAnswers*>(&h);
    return {path, types && !path.isEmpty() ? types->typeFor(request) : QString()};
}

QString existingDirectory(const QString& caption, const QString& directory, QWidget* parent)
{
    return handler().choose(parent, {FileDialogKind::Folder, caption, directory, {}});
}

// Remembers the handler in force, so scopes can nest: with A and then B installed, ending B brings
// back A, and ending A the default. They must end in reverse order, and the handler must outlive
// its scope.
ScopedMessageHandler::ScopedMessageHandler(MessageHandler& h) : previous_(current)
{
    current = &h;
}

ScopedMessageHandler::~ScopedMessageHandler()
{
    current = previous_;
}

Button ScriptedMessages::show(QWidget*, const Message& message)
{
    shown.push_back(message);
    // A notice takes nothing from the queue. With one queued No, a notice, a confirm and another
    // confirm return Ok, No and then Yes, the answer once the queue is empty.
    if (message.kind == MessageKind::Notice)
        return Button::Ok;
    if (answers.empty())
        return Button::Yes;
    const Button b = answers.front();
    answers.pop_front();
    return b;
}

QString ScriptedMessages::choose(QWidget*, const FileRequest& request)
{
    requests.push_back(request);
    // With no file queued the result is empty, just as when a user cancels the dialog; the request
    // is recorded either way.
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

}  // namespace ui
