#pragma once
// The save dialog that also tells which file type the user left chosen, for exports whose
// format follows the chosen type rather than the typed name.

#include "ui/messages.h"

#include <QString>

namespace ui {

struct ChosenFile {
    QString path;   // "" when cancelled
    QString type;   // the chosen part of the filter ("(*.xls)"); "" when the handler tells none
};

ChosenFile saveFileAndType(const QString& caption, const QString& filter, const QString& directory = {},
                           QWidget* parent = nullptr);

// A message handler that also answers which type a save dialog leaves chosen (tests).
class FileTypeAnswers {
public:
    virtual ~FileTypeAnswers() = default;
    virtual QString typeFor(const FileRequest& request) = 0;
};

// Scripted messages that also script the chosen types, one per save dialog.
class ScriptedFileTypes : public ScriptedMessages, public FileTypeAnswers {
public:
    QString typeFor(const FileRequest&) override
    {
        if (types.empty())
            return {};
        QString t = types.front();
        types.pop_front();
        return t;
    }
    std::deque<QString> types;
};

}  // namespace ui
