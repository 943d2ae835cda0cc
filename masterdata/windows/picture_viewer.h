#pragma once
// "图片查看" of a product: its stored picture, filling the window; Esc closes.

#include "ui/picture_window.h"

namespace masterdata {

class TF_Spxxgl_Pic2 : public ui::PictureWindow {
    Q_OBJECT
public:
    // `fileName` is the picture's name in the picture folder ("<code>.jpg").
    TF_Spxxgl_Pic2(const QString& programFolder, const QString& fileName, QWidget* parent = nullptr);
};

}  // namespace masterdata
