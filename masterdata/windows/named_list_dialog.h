#pragma once
// The region list "TF_Zone" and the supplier types "TF_Ghsgl_Type": one dialog "基本资料设置"
// with one tab, a grid of the list and an edit panel for a name and the default flag.
// The region field of the party dialogs, with its picker panel, lives here too.

#include "masterdata/named_lists.h"

#include <QDialog>
#include <QWidget>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

// Runs a function of a window's handler and shows what went wrong through the message service.
void guarded(QWidget* window, const std::function<void()>& work);

class NamedListDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnExit;
    QFrame* RzPanel_Operate;
    QLineEdit* tname;
    QCheckBox* chkDefault;
    QPushButton* btnOK;
    QPushButton* btnExit2;
    ui::DataGrid* grid;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void btnExit2Click();
    // The name of the current entry, "" when the list is empty.
    QString currentName() const;

protected:
    struct Texts {
        QString datasetName;
        QString sql;
        QString tab;
        QString nameLabel;
        QList<std::pair<QString, QString>> columns;   // field, caption
    };
    NamedListDialog(db::TF_DataModule& dm, const common::RunState& state, const NamedList& list, Texts texts,
                    QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    db::Dataset& entries() const { return entries_; }
    QHBoxLayout* buttonRow() const { return buttonRow_; }

private:
    void setBtnStatus(bool browsing);
    bool hasRows() const;

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const NamedList& list_;
    db::Dataset& entries_;
    QString sql_;
    QHBoxLayout* buttonRow_;
    std::optional<qint64> editing_;
    bool adding_ = false;
};

// "所属地区设置": the regions.
class TF_Zone : public NamedListDialog {
    Q_OBJECT
public:
    TF_Zone(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    QLineEdit* tKey;
};

// "供货商类型设置": the supplier types. Left by "退出" it answers the current type.
class TF_Ghsgl_Type : public NamedListDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Type(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    // The type on the current row when "退出" left the dialog; none after Esc.
    const std::optional<QString>& chosen() const { return chosen_; }

private:
    std::optional<QString> chosen_;
};

// The region field of a party dialog: the edit, the button beside it and the picker panel
// beneath with the regions filtered by what is typed.
class RegionField : public QWidget {
    Q_OBJECT
public:
    RegionField(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ~RegionField() override;

    QLineEdit* tZone;
    QPushButton* btnZone;
    QFrame* cxPanelZone;
    ui::DataGrid* grid;
    QPushButton* btnZAdd;
    QPushButton* btnZOK;
    QPushButton* btnZExit;

    void btnZoneClick();
    void btnZOKClick();
    void btnZExitClick();
    void btnZAddClick();
    void tZonePropertiesChange();
    // Opens the regions when the dialog opens.
    void open();

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& zones_;
};

}  // namespace masterdata
