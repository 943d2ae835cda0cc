#pragma once
// "合同查看": one contract read-only, with its attachment opened by a click on its name; one
// that lies on the FTP server is fetched first while a server is set.

#include "common/contracts.h"

#include <QDialog>
#include <functional>

#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

class QUrl;

namespace ui {

class TF_Htgl_Chakan : public QDialog {
    Q_OBJECT
public:
    TF_Htgl_Chakan(db::TF_DataModule& dm, const QString& contractCode, int fontSize, QWidget* parent = nullptr);

    QLabel* lName;
    QLabel* lStaff;
    QLabel* lDate;
    QLabel* lParty;
    QLabel* lFile;   // the attachment's name; a click opens it
    QPlainTextEdit* mNote;

    // Opens the attachment with its program (tests record the file instead).
    std::function<void(const QUrl&)> openUrl;
    // Fetches the attachment from the FTP server (tests put their own).
    common::FtpTransfer* ftp;
    void lFileClick();

private:
    db::TF_DataModule& dm_;
    common::ContractView contract_;
    common::CurlFtpTransfer curl_;
};

// Shows the viewer of the contract modally; a document's pending page and windows call this.
void showContract(db::TF_DataModule& dm, const QString& contractCode, int fontSize, QWidget* parent);

}  // namespace ui
