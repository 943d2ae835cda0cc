#pragma once
// Inputs the document windows and their dialogs share: a number edit that shows its value in
// the display format of the settings while it does not have the focus, and the filter of the
// characters that search, party and remark boxes refuse.

#include <QLineEdit>

#include "ui/qt_widgets_fwd.h"

namespace ui {

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    // The format of common::formatNumber; "" shows the plain decimal.
    void setDisplayFormat(const QString& format);
    void setValue(double value);
    // The value as typed or shown; text that is no number reads as 0.
    double value() const { return value_; }
    static double parse(const QString& typed);
    // Whether the text is empty (an empty cell reads as "not typed").
    bool isBlank() const { return text().trimmed().isEmpty(); }

Q_SIGNALS:
    // The operator changed the text (not emitted when the program sets a value).
    void valueEdited(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void render();
    QString format_;
    double value_ = 0;
};

// Refuses, as they are typed, ! " % & ' , = ? @ [ \ ] ^ in a search, party, remark or key box.
void refuseSpecialCharacters(QLineEdit* edit);

// The font size of the settings on a window (nothing for 0).
void applyFontSize(QWidget* window, int pointSize);

}  // namespace ui
