#pragma once
// Typing into the windows under test as an operator does.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace purchasing_tests {

// Types text as key presses; the test library's own typing knows only ASCII.
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Replaces what an input holds by the typed text.
inline void typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    typeText(e, text);
}

// Clicks into an input where its cursor lands before the character at `position`.
inline void clickAtCursorPosition(QLineEdit* e, int position)
{
    const int y = e->height() / 2;
    int x = 0;
    while (x < e->width() && e->cursorPositionAt(QPoint(x, y)) < position)
        ++x;
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

// A control of a window by the name the form gives it.
template <class T>
T* child(const QWidget& window, const char* name)
{
    T* c = window.findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(c);
    return c;
}

}  // namespace purchasing_tests
