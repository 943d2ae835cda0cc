#pragma once
// Contracts with suppliers and customers (jxc_htgl) and their one attachment each: the list's
// search, saving a contract with its attachment, binding one to the document it was made for,
// the viewer's contract and the file it opens, deleting, and the FTP settings (jxc_ftpcs).
//
// An attachment is always copied into the program folder's "ghsht/" (supplier contracts) or
// "khht/" (customer contracts) under a stored name of the saving time, and sent to the FTP
// server when one is set. Where it lies is kept in ht_path: that folder, or kRemoteContractFolder
// once the server has it. ht_path is shown and tells the remote apart; it is never used as a
// folder: every local file of a contract is the program folder, the folder of its type and a
// plain name. Transfers run after the commit: a contract stays saved whatever they do.

#include "common/ftp_transfer.h"
#include "common/texts.h"
#include "db/value.h"

#include <QDate>
#include <QString>
#include <utility>

namespace db {
class TF_DataModule;
}

namespace common {

struct RunState;

enum class ContractSide { Supplier, Customer };

// "ghs" or "kh", as ht_type holds it.
QString contractType(ContractSide side);
// The folder of a type's attachments on this PC: the program folder's "ghsht/" or, for "kh",
// "khht/".
QString contractFolder(const QString& programFolder, const QString& type);
// The name an attachment is stored under: the time "yyyyMMddhhmmsszzz" and the chosen file's
// extension (letters and digits, up to 14, else none); while a file of that name lies in the
// folder the milliseconds move on.
QString storedAttachmentName(const QDateTime& now, const QString& chosenFile, const QString& folder);

// ---- the list ---------------------------------------------------------------------------------

struct ContractSearch {
    ContractSide side = ContractSide::Supplier;
    QDate from;
    QDate to;
    QString key;   // in the name or short code of the contract, the name, short code or code of the party
};
// Newest first; the party as p_name and the staff member as u_name, each joined.
std::pair<QString, db::Params> contractListQuery(const ContractSearch& search);

// ---- saving -----------------------------------------------------------------------------------

struct ContractForm {
    ContractSide side = ContractSide::Supplier;
    QString code;         // the contract changed; "" adds one
    QString party;        // the supplier's or customer's code
    QString name;         // as typed
    QString date;         // "yyyy-MM-dd"
    QString staff;        // u_sn of the staff member in charge
    QString note;
    QString chosenFile;   // the file to attach; "" keeps the attachment there is (or none)
};

// The first reason the form is refused, in the order the dialog checks; "" when it may be saved.
QString contractRefusal(const ContractForm& form);

struct SavedContract {
    QString code;
    bool copyFailed = false;   // the chosen file could not be copied: saved without it
    QString copyError;
    QString localCopy;         // the copy made now, "" for none
    QString storedName;
};

// Copies the chosen file into the type's folder, then adds or changes the row in one
// transaction. A new contract lies on the server when one is set and no file is sent, in the
// folder when a file is; a change touches the attachment's columns only with a new file.
SavedContract saveContract(db::TF_DataModule& dm, const RunState& state, const ContractForm& form,
                           const FtpServer& server);
// After the commit: sends the copy made by the save to the server when one is set; once the
// server has it the contract's location is the server. True when there was nothing to send.
bool sendContractAttachment(db::TF_DataModule& dm, FtpTransfer& ftp, const FtpServer& server,
                            const SavedContract& saved);

// Binds the contract to the party and the document (an earlier binding is overwritten).
void linkContract(db::TF_DataModule& dm, const QString& contractCode, const QString& partyCode,
                  const QString& docNo);

// ---- the viewer -------------------------------------------------------------------------------

// One contract as its viewer shows it; empty texts when there is no such contract.
struct ContractView {
    QString name;         // ht_name
    QString staff;        // the staff member in charge
    QString date;         // ht_rq
    QString party;        // the supplier's or customer's name
    QString fileName;     // ht_fjname, the name the user chose
    QString note;         // ht_note
    QString type;         // "ghs" or "kh"
    QString location;     // ht_path as stored
    QString storedName;   // ht_fujian
    bool remote = false;  // the attachment was sent to the FTP server
    // The copy made at saving, "" when the stored name is no plain name.
    QString savedCopy;
    // Where a fetch from the server puts it: under the chosen name when that is a plain name,
    // else under the stored one; "" with neither.
    QString fetchedCopy;
};
ContractView readContract(db::TF_DataModule& dm, const QString& contractCode);

struct AttachmentToOpen {
    QString file;              // "" when the contract has no attachment to open
    bool fetchFailed = false;
};
// What a click on the attachment opens. One on the server is fetched while a server is set and
// the fetched file opens (after a failed fetch an earlier fetch, else the copy made at saving);
// otherwise the copy made at saving opens, there or not (nothing opens then).
AttachmentToOpen fetchAttachment(FtpTransfer& ftp, const FtpServer& server, const ContractView& contract);

// ---- deleting ---------------------------------------------------------------------------------

// Deletes the contract row and, when its attachment is stored on this PC, the stored file. An
// attachment on the FTP server is left there, and so are the local files of such a contract.
void deleteContract(db::TF_DataModule& dm, const QString& contractCode);
// "删除" of the list: the purchase receipt ("CJ…") or sale ("XS…") bound to it lets go of it and
// the row goes, in one transaction; then the stored file as deleteContract.
void removeContract(db::TF_DataModule& dm, const QString& contractCode);

// ---- the FTP settings -------------------------------------------------------------------------

FtpServer readFtpServer(db::TF_DataModule& dm);
// Replaces the settings with these, each trimmed; an empty address turns FTP off.
void saveFtpServer(db::TF_DataModule& dm, const FtpServer& server);

}  // namespace common
