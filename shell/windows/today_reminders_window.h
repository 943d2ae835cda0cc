#pragma once
// "今日事件提醒": on five tabs the reminders due today, the products below their minimum
// stock, the batches about to expire, the customers who owe money and the suppliers whose
// licences run out; reminders are added, changed and deleted here, three lists print and
// every list exports. The check box "程序启动时不再弹出本窗口" keeps it from coming up at
// start (jxc_txdisp.t_sjtx), unless a reminder is due.

#include "shell/today_reminders.h"
#include "shell/windows/reminder_windows.h"

#include <QDialog>
#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace shell {

class TF_Sjtx : public QDialog {
    Q_OBJECT
public:
    TF_Sjtx(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    DialogRunner runDialog;
    PrintOutputFactory printOutput;
    // Opens the reminder management window over `parent`; set by the program.
    std::function<void(QWidget* parent)> openManagement;

    QTabWidget* pages;
    QCheckBox* chkDisp;
    // The tabs' lists, in the order of ReminderTab.
    ui::ListPage* page(ReminderTab tab) const { return tabs_[size_t(tab)].page; }
    QLabel* counter(ReminderTab tab) const { return tabs_[size_t(tab)].counter; }
    ReminderTab currentTab() const;

    QComboBox* comCk;        // stock alarm: warehouse
    QComboBox* comCk2;       // expiry: warehouse
    QSpinBox* tDays;         // expiry: days ahead
    QSpinBox* tDays2;        // supplier licences: days ahead
    QLineEdit* tKhName;      // receivables: customer
    QCheckBox* chkAllKh;     // "查询全部客户"
    QPushButton* btnKh;
    ui::PartyPanel* customerPicker;
    QPushButton* btnAuto;    // expiry: the reminder management
    // The right-click menu of a tab's list; nullptr when it has none.
    QMenu* popup(ReminderTab tab) const { return tabs_[size_t(tab)].popup; }

    void FormActivate();
    void searchEvents();
    void searchStockAlarm();
    void searchExpiry();
    void searchReceivables();
    void searchLicences();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnExportClick();
    void btnAutoClick();
    void printEvents();
    void printStockAlarm();
    void printExpiry();
    void pageChange();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Tab {
        ui::ListPage* page = nullptr;
        db::Dataset* rows = nullptr;
        QLabel* counter = nullptr;
        QMenu* popup = nullptr;
        const char16_t* footerField = nullptr;   // the footer counting the rows after `footer`
        QString footer;
    };
    struct TabShape;
    Tab& tab(ReminderTab t) { return tabs_[size_t(t)]; }
    void buildTabs();
    QWidget* buildTab(const TabShape& shape);
    void buildEvents();
    void buildStockAlarm(QWidget* tab);
    void buildExpiry(QWidget* tab);
    void buildReceivables(QWidget* tab);
    void buildLicences(QWidget* tab);
    void fillWarehouses(QComboBox* combo);
    void openList(ReminderTab t, const ListStatement& s);
    void showCount(ReminderTab t);
    bool hasRows(ReminderTab t) const;
    void customerTyped(const QString& text);
    void customerTaken(const QString& code, const QString& name);
    bool FormKeyDown(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    Tab tabs_[5];
    QString curCustomerNo_;
    bool reminderListLoading_ = false;
};

}  // namespace shell
