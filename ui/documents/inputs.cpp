/*
 * Provides a number edit that keeps its value apart from its text, plus helpers for input
 * filtering and font size. Typing updates value_ through parse, while render only rewrites the
 * text, so rounding in the display format does not reach the value.
 */
#include "ui/documents/inputs.h"

#include "common/number_format.h"
#include "db/value.h"

#include <QRegularExpressionValidator>
#include <QTimer>

namespace ui {

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textEdited fires for the operator's typing but not for setText, so render cannot feed its
    // own formatted text back into value_.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        value_ = parse(typed);
        Q_EMIT valueEdited(value_);
    });
    render();
}

void NumberEdit::setDisplayFormat(const QString& format)
{
    format_ = format;
    render();
}

void NumberEdit::setValue(double v)
{
    value_ = v;
    render();
}

double NumberEdit::parse(const QString& typed)
{
    // What the operator typed: digits, sign and point; grouping and currency signs drop out.
    QString t;
    // "¥1,234.50" becomes "1234.50" and gives 1234.5; "1-2" keeps its inner sign, fails to convert
    // and gives 0.
    for (QChar c : typed)
        if (c.isDigit() || c == u'.' || c == u'-' || c == u'e' || c == u'E')
            t += c;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

void NumberEdit::render()
{
    if (hasFocus())
        setText(db::realText(value_));
    else
        setText(format_.isEmpty() ? db::realText(value_) : common::formatNumber(value_, format_));
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    setText(db::realText(value_));
    // Deferred because the mouse press that brings the focus is handled after this event and would
    // clear the selection.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    render();
}

void refuseSpecialCharacters(QLineEdit* edit)
{
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"([^!"%&',=?@\[\]\\^]*)")), edit));
}

void applyFontSize(QWidget* window, int pointSize)
{
    if (pointSize <= 0)
        return;
    QFont f = window->font();
    f.setPointSize(pointSize);
    window->setFont(f);
}

}  // namespace ui
