#pragma once
// The member card settings: discount methods with the top-up gift list, member classes and
// the points rules, with the dialogs of each.

#include "members/card_settings.h"

#include <QDialog>
#include <functional>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {
class ClassTree;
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

// TF_Hyksz_Add and TF_Hyksz_Modi in one: the points per item of one product, or with
// chkClass of every product of its class.
class TF_Hyksz_Add : public QDialog {
    Q_OBJECT
public:
    // `goods` is the current row of the list the dialog works on; `modify` presets its points
    // and always lets the whole class be chosen, the add dialog only when a class is chosen.
    TF_Hyksz_Add(db::TF_DataModule& dm, db::Dataset& goods, bool modify, bool classChosen, QWidget* parent = nullptr);
    QSpinBox* tjf;
    QCheckBox* chkClass;
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    QString goodsCode_;
    bool modify_;
};

class TF_Hyksz : public QDialog {
    Q_OBJECT
public:
    TF_Hyksz(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_Hyksz() override;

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

    // The special-points goods page.
    ui::ClassTree* classTree = nullptr;
    QFrame* classPanel = nullptr;   // drops down under tname
    QLineEdit* tname = nullptr;
    QLineEdit* tKey = nullptr;      // "编号或名称："
    ui::DataGrid* goods = nullptr;
    ui::DataGrid* special = nullptr;
    void loadSpecialGoods();
    void chooseClass();             // "确定" of the class panel: the tree's class, none for the root
    void addSpecial();
    void modifySpecial();
    void deleteSpecial();

    void loadRules();
    void btnSave1Click();
    void addMethod();
    void modifyMethod();
    void deleteMethod();
    void addClass();
    void modifyClass();
    void deleteClass();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRules();
    QWidget* buildSpecialPage();
    void filterGoods();
    void showCounts();
    void openClasses();
    QString classCode_;             // the class chosen in tname, "" for all
    bool classesRead_ = false;      // the class tree read by this window
    void runMethodDialog(std::optional<qint64> id);
    QString currentText(ui::DataGrid* grid, const char* field) const;
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& hyyh_;
    db::Dataset& hyfl_;
    db::Dataset& goods1_;
    db::Dataset& tssp_;
};

}  // namespace members
