#pragma once
// The pictures of the shell's small windows, drawn by the program so that none has to ship.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace shell {

// A banner in the brand's colours with a caption, and the seller's name in a corner.
QPixmap brandPicture(QSize size, const QString& caption);
// A key, for the login dialog.
QPixmap keyPicture(QSize size);
// A padlock on the brand's colours, filling the lock screen.
QPixmap lockPicture(QSize size);

}  // namespace shell
