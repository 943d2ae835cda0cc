#pragma once
// Contracts bound to documents: removing one with its stored attachment, and binding one to
// the document it was used for.

#include <QString>

namespace db {
class TF_DataModule;
}

namespace common {

// Where a contract's attachment is kept when it lies on the FTP server instead of a folder.
inline constexpr char16_t kRemoteContractFolder[] = u"远程FTP服务器";

// Deletes the contract row and, when its attachment is stored locally, the stored file. An
// attachment on the FTP server is left there.
void deleteContract(db::TF_DataModule& dm, const QString& contractCode);

// One contract as its viewer shows it; empty texts when there is no such contract.
struct ContractView {
    QString name;         // ht_name
    QString staff;        // the staff member in charge
    QString date;         // ht_rq
    QString party;        // the supplier's or customer's name
    QString fileName;     // ht_fjname, the name the user chose
    QString note;         // ht_note
    QString type;         // "ghs" or "kh"
    QString attachment;   // the stored file on this PC, "" when it lies on the FTP server or is unsafe
};
ContractView readContract(db::TF_DataModule& dm, const QString& contractCode);

// Binds the contract to the party and the document (an earlier binding is overwritten).
void linkContract(db::TF_DataModule& dm, const QString& contractCode, const QString& partyCode,
                  const QString& docNo);

}  // namespace common
