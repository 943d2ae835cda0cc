#pragma once
// "报表设计": one button per template of report/ that the operator may change, each opening
// its file in the designer.

#include <QDialog>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "ui/qt_widgets_fwd.h"

namespace report {

struct DesignableTemplate {
    const char16_t* caption;
    const char16_t* file;
};
// The 62 templates in the window's order.
std::span<const DesignableTemplate> designableTemplates();

class TF_Bbsj : public QDialog {
    Q_OBJECT
public:
    // Opens the designer on the full path of a template, modally.
    using Designer = std::function<void(const QString& fileName, QWidget* parent)>;

    // `reportFolder`: the program folder's report/, with its slash.
    explicit TF_Bbsj(QString reportFolder, QWidget* parent = nullptr, Designer designer = {});

    // The full path of the template last opened.
    const QString& designTemplateFile() const { return designTemplateFile_; }
    void openTemplate(const QString& file);

    std::vector<QPushButton*> buttons;
    QPushButton* btnExit;

private:
    QString folder_;
    Designer designer_;
    QString designTemplateFile_;
};

// The designer on that file, modal; a file that is there but is no template is not opened,
// and the user is told why.
void designTemplate(const QString& fileName, QWidget* parent);

}  // namespace report
