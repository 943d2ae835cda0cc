#pragma once
// The till's main window "POS终端": the open sale with its lines and total, the barcode field
// and its goods picker, the quantity and price panel, the function keys, the key legend or
// the member panel, and the settings menu that opens the other windows of the till.

#include "pos/devices.h"
#include "pos/receipt.h"
#include "pos/session.h"
#include "shell/login.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}
namespace ui {
class DataGrid;
}
namespace pos {
class TF_Posxs_Login;
}
namespace members {
class SmsGateway;
}

class TF_PosMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The program's window: logs in when first shown, on the data module made after it.
    TF_PosMainForm();
    // A window on a given database and state that does not log in (tests call startUp).
    TF_PosMainForm(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_PosMainForm() override;

    // Shows a modal window and answers its result; tests answer without a real dialog.
    std::function<int(QDialog&)> runModal;
    // Ends the program after the closing questions.
    std::function<void()> endProgram;
    // The payment of the open sale (the pay key and Yes to the closing question).
    std::function<void()> posFk;
    // The pole display's line, made at start-up; where receipts go; the members' text-message
    // gateway (the installation's, made at start-up unless one is given).
    std::function<std::unique_ptr<pos::SerialLine>()> serialLine;
    pos::ReceiptOutput receiptOutput;
    std::unique_ptr<members::SmsGateway> gateway;
    pos::TillDevices* devices() const { return devices_.get(); }

    // The start-up once a cashier has logged in: settings, stock totals, shift start, specials
    // and held sales, key legend, a new sale.
    void startUp();
    void setInitValue(const QString& number);
    void updateBottomHjje();
    void openGridViewData(const QString& number);

    pos::TillSession& session() { return session_; }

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
    // The quantity and price panel.
    QFrame* RzPanel_Spsl;
    QLabel* lSpmc;
    QLabel* lYsl;
    QLineEdit* xsl;
    QLineEdit* spyj;
    QLineEdit* spdj;
    QLineEdit* dzl;
    QCheckBox* chkDj;
    QCheckBox* chkZdzk;
    QPushButton* btnPanelSave;
    QPushButton* btnPanelExit;
    // The bottom: the key legend or the member panel.
    QWidget* RzPanel_Bottom;
    QWidget* RzPanel_Bottom2;
    QWidget* RzPanel_Member;
    std::array<QLabel*, pos::kFunctionCount> legend{};   // by TillFunction
    QLabel* hy_bh;
    QLabel* hy_name;
    QLabel* hl_name;
    QLabel* hl_zk;
    QLabel* hy_jf;
    QLabel* hy_zhje;
    QPushButton* btnClose;
    QPushButton* btnHelp1;
    QPushButton* btnHelp2;

    // Handlers.
    void setFilterGoods(const QString& key);
    void selectGoods();
    void delCurrRec();
    void delAllRec();
    void posYxsp(const QString& mode);
    void btnPanelSaveClick();
    void closePanel();
    void setZp();
    void dispPic();
    void suoJi();
    void btnCloseClick();
    void btnHelp1Click();
    void btnHelp2Click();
    void keySettingsClick();
    void fontSettingsClick();
    void passwordClick();
    void printSettingsClick();
    void posHy();
    void posGD();
    void posJG();
    void returnClick();
    void cashEntryClick(bool in);
    void btnHuanbanClick();
    bool authorise(const QString& caption);
    // The pay key: the checks before paying, the drawer, the payment dialog, then the
    // message, the receipt and the next sale.
    void payOpenSale();
    bool FormKeyDown(QKeyEvent& key);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void buildMenu();
    // The first showing of the program's window: skin and the login in the till's mode.
    void FormShow();
    bool FormClose();
    void fillLegend();
    void clearMemberLabels();
    void showMember();
    void showBottomLegend();
    void runFunction(pos::TillFunction f);
    bool hasLines() const;
    std::int64_t currentLineId() const;
    QString currentStore() const;
    void dzlKeyUp();
    void spdjKeyUp();
    void giftExchangeClick();   // "兑换赠品(&S)"
    void newMemberClick();      // "增加会员(&T)"
    void topUpClick();          // "会员充值(&U)"
    int modal(QDialog& dialog);
    void openDrawer();

    db::TF_DataModule* dm_ = nullptr;
    common::RunState* state_ = nullptr;
    bool logsIn_ = false;
    bool shown_ = false;
    bool paying_ = false;
    bool closing_ = false;
    bool drawerTold_ = false;
    QString panelMode_;
    pos::TillSession session_;
    shell::LoginSteps loginSteps_;
    std::unique_ptr<pos::TF_Posxs_Login> supervisor_;
    std::unique_ptr<pos::TillDevices> devices_;
};
