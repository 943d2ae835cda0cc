/*
 * Declares a rich-text dialog whose editor, search box and format controls are public widgets,
 * with the database and the run state held by reference. Overriding done gives one place that
 * accept, reject and the title-bar close all pass through.
 */
#pragma once
// "便签记录": the operators' notepad, one rich-text note kept in jxc_bqjl and saved each time
// the notepad closes.

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QFontComboBox;
class QTextCharFormat;

namespace shell {

class TF_Bqjl : public QDialog {
    Q_OBJECT
public:
    TF_Bqjl(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    QTextEdit* bqNote;
    QLineEdit* tword;
    QPushButton* btnFind;
    QToolButton* btnTime;
    QToolButton* btnBold;
    QToolButton* btnItalic;
    QToolButton* btnUnderline;
    QFontComboBox* fontName;
    QComboBox* fontSize;
    QComboBox* fontColor;

    void btnFindClick();
    void btnTimeClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    bool FormKeyDown(QKeyEvent& key);
    void applyToSelection(const QTextCharFormat& format);
    void saveNote();

    // These are references, so what they are bound to must outlive the dialog.
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& note_;
};

}  // namespace shell
