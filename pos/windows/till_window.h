#pragma once
// The till's main window "POS终端": the open sale with its lines and total, the barcode field
// and its goods picker, the quantity and price panel, the function keys, the key legend or
// the member panel, and the settings menu that opens the other windows of the till.
//
// One class in several files by role: the screen and the till's life from login to leaving
// (till_window.cpp), the keys and what they do to the sale (till_keys.cpp), the settings menu
// and the windows it opens (till_menu.cpp), the sale's lines, total and payment
// (till_totals.cpp). The bottom panel and the quantity and price panel are widgets of their
// own (till_member_panel.h, till_price_panel.h).

#include "pos/devices.h"
#include "pos/receipt.h"
#include "pos/session.h"
#include "shell/login.h"

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace members {
class SmsGateway;
}

namespace pos {

class TF_Posxs_Login;
class TillMemberPanel;
class TillPricePanel;

// The windows of other subsystems that the till opens: the frame's (login, skin, lock screen,
// password change, all the shell's) and the members' own. The till's windows include neither:
// the program's start hands them in. Each runs its window through `run` on the till's data and
// answers whether it saved; a menu item whose window is not given stays disabled, a key does
// nothing.
struct TillWindows {
    using Run = std::function<int(QDialog&)>;
    // The login of the program's start: whether the till goes on (false after Cancel and for an
    // operator without the till's right).
    std::function<bool(QWidget* parent, db::TF_DataModule&, common::RunState&, const shell::LoginSteps& steps)> login;
    // The installation's first skin, put on before the login.
    std::function<void(db::TF_DataModule&)> applySkin;
    // The lock screen of the lock key.
    std::function<void(db::TF_DataModule&, const common::RunState&, QWidget* parent, const Run& run)> lock;
    // "修改密码(&P)"
    std::function<void(db::TF_DataModule&, const common::RunState&, QWidget* parent, const Run& run)> changePassword;
    // "兑换赠品(&S)"
    std::function<void(db::TF_DataModule&, const common::RunState&, QWidget* parent, const Run& run)> exchangeGifts;
    // "增加会员(&T)"
    std::function<bool(db::TF_DataModule&, const common::RunState&, QWidget* parent, const Run& run)> addMember;
    // "会员充值(&U)" of the member on the sale (hy_sn).
    std::function<bool(db::TF_DataModule&, const common::RunState&, const QString& member, QWidget* parent,
                       const Run& run)>
        topUp;
};

class TF_PosMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The program's window: logs in when first shown, on the data module made after it.
    explicit TF_PosMainForm(TillWindows windows);
    // A window on a given database and state that does not log in (tests call startUp).
    TF_PosMainForm(db::TF_DataModule& dm, common::RunState& state, TillWindows windows = {},
                   QWidget* parent = nullptr);
    ~TF_PosMainForm() override;

    // Shows a modal window and answers its result; tests answer without a real dialog.
    std::function<int(QDialog&)> runModal;
    // Ends the program after the closing questions.
    std::function<void()> endProgram;
    // The payment of the open sale (the pay key and Yes to the closing question).
    std::function<void()> posFk;
    // The pole display's line, made at start-up; where receipts go; the members' text-message
    // gateway (the installation's, made at start-up unless one is given).
    std::function<std::unique_ptr<SerialLine>()> serialLine;
    ReceiptOutput receiptOutput;
    std::unique_ptr<members::SmsGateway> gateway;
    TillDevices* devices() const { return devices_.get(); }

    // The start-up once a cashier has logged in: settings, stock totals, shift start, specials
    // and held sales, key legend, a new sale.
    void startUp();
    // A new screen on the number, a new number when it is "".
    void setInitValue(const QString& number);
    void updateBottomHjje();
    void openGridViewData(const QString& number);

    TillSession& session() { return session_; }

    // Controls, named as the till has always named them.
    QLabel* compName;
    QLabel* gldjh;
    QLabel* hjje;
    QLabel* pos_Name;
    QLabel* pos_Status;
    QLabel* RzStatusPane_Soft;
    QComboBox* comUser;
    QComboBox* comCk;
    QLineEdit* tbh;
    ui::DataGrid* cxGrid;    // the open sale's lines
    ui::DataGrid* cxGrid1;   // the goods picker
    QPushButton* btnSet;
    QMenu* PopupMenu_Set;
    QLabel* Image_Pic;
    TillPricePanel* RzPanel_Spsl;
    TillMemberPanel* RzPanel_Bottom;
    QPushButton* btnHelp1;
    QPushButton* btnHelp2;

    // Customer returns, cash in or out (both after a supervisor's authorisation) and the
    // handover of the settings menu.
    void returnClick();
    void cashEntryClick(bool in);
    void btnHuanbanClick();
    // The pay key: the checks before paying, the drawer, the payment dialog, then the
    // message, the receipt and the next sale.
    void payOpenSale();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The screen.
    void build();
    QHBoxLayout* buildTopBar(QWidget* central);
    QHBoxLayout* buildEntryLine(QWidget* central);
    void connectControls();
    void FormShow();
    bool FormClose();
    void showMember();
    void showBottomLegend();
    void btnCloseClick();
    void btnHelp1Click();
    void btnHelp2Click();
    bool hasLines() const;
    std::int64_t currentLineId() const;
    QString currentStore() const;
    QString currentStaff() const;
    int modal(QDialog& dialog);

    // The keys.
    bool FormKeyDown(QKeyEvent& key);
    void runFunction(TillFunction f);
    void setFilterGoods(const QString& key);
    void selectGoods();
    void delCurrRec();
    void delAllRec();
    void posYxsp(bool price);
    void btnPanelSaveClick();
    void closePanel();
    void setZp();
    void dispPic();
    void suoJi();
    void posHy();
    void posGD();
    void posJG();
    bool authorise(const QString& caption);

    // The settings menu.
    void buildMenu();
    void fillLegend();
    void keySettingsClick();
    void fontSettingsClick();
    void passwordClick();
    void printSettingsClick();
    void giftExchangeClick();
    void newMemberClick();
    void topUpClick();

    // The drawer, told once a run when it does not open.
    void openDrawer();
    // A receipt of a till document where receiptOutput sends it; a notice when it failed.
    void printReceipt(const QString& number, int copies);

    db::TF_DataModule* dm_ = nullptr;
    common::RunState* state_ = nullptr;
    TillWindows windows_;
    bool logsIn_ = false;
    bool shown_ = false;
    bool paying_ = false;
    bool closing_ = false;
    bool drawerTold_ = false;
    TillSession session_;
    shell::LoginSteps loginSteps_;
    std::unique_ptr<TF_Posxs_Login> supervisor_;
    std::unique_ptr<TillDevices> devices_;
};

}  // namespace pos
