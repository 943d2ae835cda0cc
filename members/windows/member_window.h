#pragma once
// The member window: the member list, the members' purchases at the till, the stored-value
// movements and the birthdays ahead, each a list page.

#include <QDialog>
#include <functional>

class QKeyEvent;
class QMenu;
class QAction;
class QComboBox;
class QSpinBox;
class QTabWidget;

namespace db {
class Dataset;
class TF_DataModule;
}
namespace common {
struct RunState;
}
namespace ui {
class ListPage;
}

namespace members {

class TF_Hygl : public QDialog {
    Q_OBJECT
public:
    TF_Hygl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QTabWidget* cxPage;
    ui::ListPage* members;
    ui::ListPage* purchases;
    ui::ListPage* movements;
    ui::ListPage* birthdays;
    QComboBox* comHyfl;
    QComboBox* comStatus;
    QSpinBox* tts;
    QMenu* popup;
    QAction* statusItem;

    // Opens the card settings; the window that owns them sets it.
    std::function<void(QWidget*)> openCardSettings;

    void FormActivate();
    void btnSearch2Click();   // the member list
    void btnSearch3Click();   // purchases
    void btnSearch4Click();   // movements
    void btnSearch5Click();   // birthdays
    void btn_DeleClick();
    void flipStatus();

private:
    void buildMembers();
    void buildPurchases();
    void buildMovements();
    void buildBirthdays();
    void pageChange();
    void updateStatusItem();
    bool FormKeyDown(QKeyEvent& key);
    QString currentMemberCode() const;
    void showCount(ui::ListPage* page, const QString& field);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& hyxx_;
    db::Dataset& hyxs_;
    db::Dataset& hyxf_;
    db::Dataset& hysr_;
};

}  // namespace members
