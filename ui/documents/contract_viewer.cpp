/*
 * Shows one contract read-only and opens its attachment on a click. The constructor reads the
 * contract once into contract_, and the labels and later clicks work from that copy. A click on
 * the link reaches lFileClick, which reads the FTP server's settings, has fetchAttachment settle
 * on a file and passes that file to openUrl.
 */
#include "ui/documents/contract_viewer.h"

#include "db/data_module.h"
#include "ui/busy_note.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>
#include <optional>

namespace ui {

// Members are initialised in declaration order, so ftp takes the address of curl_ before curl_ is
// constructed. Only the address is stored here; nothing may be called through ftp before the
// constructor's body.
TF_Htgl_Chakan::TF_Htgl_Chakan(db::TF_DataModule& dm, const QString& contractCode, int fontSize, QWidget* parent)
    : QDialog(parent),
      ftp(&curl_),
      dm_(dm),
      contract_(common::readContract(dm, contractCode)),
      curl_(common::FtpTimeouts::load(dm.programFolder()))
{
    setObjectName(QStringLiteral("TF_Htgl_Chakan"));
    setWindowTitle(QStringLiteral("合同查看"));
    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lName = label(contract_.name, "lName");
    lStaff = label(contract_.staff, "lStaff");
    lDate = label(contract_.date, "lDate");
    lParty = label(contract_.party, "lParty");
    lFile = new QLabel(this);
    lFile->setObjectName(QStringLiteral("lFile"));
    // Escaped because the label shows rich text: a "<" in a file name would otherwise start a tag.
    // The "#" target is only there to make linkActivated fire.
    lFile->setText(QStringLiteral("<a href=\"#\">") + contract_.fileName.toHtmlEscaped() + QStringLiteral("</a>"));
    lFile->setCursor(Qt::PointingHandCursor);
    connect(lFile, &QLabel::linkActivated, this, [this](const QString&) { lFileClick(); });
    mNote = new QPlainTextEdit(contract_.note, this);
    mNote->setObjectName(QStringLiteral("mNote"));
    mNote->setReadOnly(true);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("合同名称："), lName);
    form->addRow(QStringLiteral("经办人："), lStaff);
    form->addRow(QStringLiteral("合同日期："), lDate);
    form->addRow(QStringLiteral("合同单位："), lParty);
    form->addRow(QStringLiteral("合同附件："), lFile);
    form->addRow(QStringLiteral("合同内容："), mNote);
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    applyFormFont(this, fontSize);
    resize(520, 420);
}

void TF_Htgl_Chakan::lFileClick()
{
    const common::FtpServer server = common::readFtpServer(dm_);
    std::optional<ScopedNote> note;
    // The note appears only when a transfer is possible: a remote attachment and a server in use.
    if (contract_.remote && server.inUse())
        note.emplace(QString::fromUtf16(common::kFtpTransferring));
    const common::AttachmentToOpen open = common::fetchAttachment(*ftp, server, contract_);
    // Ended here rather than at the function's end, so that the note does not stay up behind the
    // notice.
    note.reset();
    if (open.fetchFailed)
        notice(QString::fromUtf16(common::kFtpFailed), this);
    // A failure to open is not reported: the operator sees that nothing opened.
    if (!open.file.isEmpty())
        openUrl(QUrl::fromLocalFile(open.file));
}

void showContract(db::TF_DataModule& dm, const QString& contractCode, int fontSize, QWidget* parent)
{
    TF_Htgl_Chakan viewer(dm, contractCode, fontSize, parent);
    viewer.exec();
}

}  // namespace ui
