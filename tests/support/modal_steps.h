#pragma once
// Driving a window's modal steps as the operator does: an item chosen from a button's drop-down
// menu by its key, and a dialog driven once its loop runs.

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

// Runs `drive` on the modal dialog D as soon as it is open (it may open from inside a menu's
// loop), and closes it if `drive` left it open, so that a failing test cannot hang.
template <class D>
void whenModal(std::function<void(D&)> drive, int tries = 500)
{
    QTimer::singleShot(10, [drive = std::move(drive), tries]() mutable {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            drive(*d);
            if (d->isVisible())
                d->reject();
        } else if (tries > 0) {
            whenModal<D>(std::move(drive), tries - 1);
        } else {
            ADD_FAILURE() << D::staticMetaObject.className() << " did not open";
        }
    });
}

// Presses the button and, in the menu that drops down, the item's key; `inspect` sees the
// menu first.
inline void chooseMenuItem(QPushButton* button, Qt::Key key, std::function<void(QMenu&)> inspect = {})
{
    QTimer::singleShot(0, [key, inspect = std::move(inspect)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu dropped down";
            return;
        }
        if (inspect)
            inspect(*menu);
        QTest::keyClick(menu, key);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace testing_support
