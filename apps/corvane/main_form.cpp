#include "apps/corvane/main_form.h"

#include "db/installation.h"

TF_MainForm::TF_MainForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf16(db::vendorShortBrand) + QStringLiteral("corvane ")
                   + QString::fromUtf16(db::productVersion));
    resize(1024, 720);
}
