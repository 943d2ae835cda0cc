#pragma once
// "合同设置" (TF_Htgl_Sele): adds or changes one contract with its attachment. The contract list
// opens it, and so do the sale and the purchase receipt for the contract of the document being
// entered (offerContract), with the document's party fixed and its handler preset.

#include "common/contracts.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

struct ContractDialogArgs {
    enum class Mode { Add, Modify, ForDocument };
    Mode mode = Mode::Add;
    common::ContractSide side = common::ContractSide::Supplier;
    QString code;        // Modify: the contract
    QString party;       // ForDocument: the document's party, fixed
    QString partyName;
    QString handler;     // ForDocument: u_sn of the document's handler, preset
};

class TF_Htgl_Sele : public QDialog {
    Q_OBJECT
public:
    TF_Htgl_Sele(db::TF_DataModule& dm, const common::RunState& state, ContractDialogArgs args, QWidget* parent = nullptr);
    ~TF_Htgl_Sele() override;

    // The contract's number once it was saved (a changed one keeps its number); "" before.
    QString number() const { return number_; }

    QLineEdit* tdw;          // "合同单位："
    QToolButton* btnDw;      // shows the party panel
    QLineEdit* tname;        // "合同名称："
    QComboBox* comUser;      // "经办人："
    QDateEdit* dateRq;       // "签订日期："
    QLineEdit* tfile;        // the file chosen, read-only
    QToolButton* btnFile;    // the open-file dialog
    QLabel* lFj;             // where the attachment there is lies
    QPlainTextEdit* mnote;   // "合同内容："
    QPushButton* btnOK;
    QPushButton* btnExit;
    PartyPanel* partyPanel;
    // Sends the attachment to the FTP server (tests put their own).
    common::FtpTransfer* ftp;

    // "确定(F5)"; true when the contract was saved.
    bool btnOKClick();
    void btnFileClick();

private:
    void load();
    void showPartyPanel();
    bool keyPressed(QKeyEvent& key);

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    ContractDialogArgs args_;
    QString party_;
    QString number_;
    common::CurlFtpTransfer curl_;
};

// Sets the window's "添加合同": the first press makes the document's contract, the next change it.
void offerContract(DocumentWindow& window, db::TF_DataModule& dm, const common::RunState& state);

}  // namespace ui
