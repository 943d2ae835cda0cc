#pragma once
// Driving the product windows in tests: a modal dialog once it runs, children by name, typed
// text and clicks on class nodes.

#include "masterdata/windows/class_tree.h"
#include "ui/dataset_tree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace masterdata_test {

// Runs `drive` on the modal dialog of type D once its loop is running, and closes it if
// `drive` did not.
template <class D>
void whenModal(std::function<void(D&)> drive)
{
    QTimer::singleShot(0, [drive] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "the dialog " << D::staticMetaObject.className() << " is not open";
            return;
        }
        drive(*d);
        if (d->isVisible())
            d->reject();
    });
}

template <class W>
W* child(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Typing one character after another, Chinese ones too (the test library's key clicks know ASCII only).
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

inline void clickNode(ui::ClassTree* tree, const QString& name)
{
    ui::DatasetTree* t = tree->tree();
    QTreeWidgetItem* item = t->findText(name);
    ASSERT_TRUE(item) << name.toStdString();
    t->scrollToItem(item);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
}

}  // namespace masterdata_test
