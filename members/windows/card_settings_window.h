#pragma once
// The member card settings: discount methods with the top-up gift list, member classes and
// the points rules, with the dialogs of each.

#include "members/card_settings.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace db {
class Dataset;
class TF_DataModule;
}
namespace common {
struct RunState;
}
namespace ui {
class DataGrid;
}

namespace members {

// Shows a dialog modally; tests replace it to drive the dialog instead.
using DialogRunner = std::function<int(QDialog&)>;

// TF_Hyyh_Add and TF_Hyyh_Modi in one: a method to add (no id) or to change.
class TF_Hyyh_Add : public QDialog {
    Q_OBJECT
public:
    TF_Hyyh_Add(db::TF_DataModule& dm, std::optional<qint64> id, QWidget* parent = nullptr);
    QLineEdit* tname;
    QComboBox* comZl;
    QDoubleSpinBox* tyh1;
    QDoubleSpinBox* tyh2;
    QDoubleSpinBox* tyh3;
    QPushButton* btnCzzs;
    QPushButton* btnSave;
    bool openGiftList = false;   // the caller shows the top-up gift list next
    void save();
    void giftButton();

private:
    void kindChanged(int kind);
    db::TF_DataModule& dm_;
    std::optional<qint64> id_;
    bool giftOnly_ = false;      // the gift button only closes the dialog
};

class TF_Hyfl_Add : public QDialog {
    Q_OBJECT
public:
    TF_Hyfl_Add(db::TF_DataModule& dm, std::optional<qint64> id, QWidget* parent = nullptr);
    QLineEdit* tname;
    QLineEdit* tzk;
    QSpinBox* tjfxx;
    QSpinBox* tjfsx;
    void save();

private:
    db::TF_DataModule& dm_;
    std::optional<qint64> id_;
};

class TF_Hyzs_Sele : public QDialog {
    Q_OBJECT
public:
    TF_Hyzs_Sele(db::TF_DataModule& dm, std::optional<qint64> id, QWidget* parent = nullptr);
    QDoubleSpinBox* hs_czje;
    QDoubleSpinBox* hs_zsje;
    QComboBox* comZsfs;
    QDoubleSpinBox* hs_myje;
    void save();

private:
    db::TF_DataModule& dm_;
    std::optional<qint64> id_;
};

class TF_Hyzs : public QDialog {
    Q_OBJECT
public:
    TF_Hyzs(db::TF_DataModule& dm, QWidget* parent = nullptr);
    ui::DataGrid* grid;
    DialogRunner runDialog;
    void add();
    void modify();
    void remove();
    void exportRules();

private:
    db::TF_DataModule& dm_;
    db::Dataset& rules_;
};

class TF_Hyksz : public QDialog {
    Q_OBJECT
public:
    TF_Hyksz(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QTabWidget* pages;
    ui::DataGrid* methods;
    ui::DataGrid* classes;
    QComboBox* comJfgz;
    QLineEdit* tmfje;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QSpinBox* tdbjf;
    QComboBox* comSR;
    QSpinBox* tqhts;
    QSpinBox* tjfbs;
    QCheckBox* chkYelj;
    QComboBox* comHyr;
    QComboBox* comMy1;
    QComboBox* comMy2;
    QDateEdit* thyr1;
    QDateEdit* thyr2;
    QLineEdit* tzk;
    QComboBox* comZpdh;
    DialogRunner runDialog;

    void loadRules();
    void btnSave1Click();
    void addMethod();
    void modifyMethod();
    void deleteMethod();
    void addClass();
    void modifyClass();
    void deleteClass();

private:
    QWidget* buildRules();
    void runMethodDialog(std::optional<qint64> id);
    QString currentText(ui::DataGrid* grid, const char* field) const;
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& hyyh_;
    db::Dataset& hyfl_;
};

}  // namespace members
