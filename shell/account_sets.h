#pragma once
// Account sets: databases of the same layout as the working one, kept in data/ as
// "jxc_" + code + ".mdb" and listed in jxc_xtzt of data/codeinfo.dll (the data module's
// ADOConnZT, which the caller has connected). On the server each set is a database of its own,
// listed under the same name (Installation::serverAddressOf says which). The working
// connection is never switched: a new set is made on a connection of its own, and a set is
// copied through the engine's online backup, or on the server through its dump and restore.
//
// Every routine answers "" when it did its work, or the message that says why it did nothing.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace db {
class TF_DataModule;
}

namespace shell {

struct AccountSet {
    std::int64_t id = 0;
    QString code;       // zt_sn; "100001" is the built-in set
    QString name;
    QString note;
    bool isDefault = false;
    bool forbidden = false;
    QString fileName;   // zt_dbname, a file of data/
};

struct AccountSetInput {
    QString name;
    QString note;
    bool isDefault = false;
    bool forbidden = false;
};

// The set of that code ("" code when there is none).
AccountSet readAccountSet(db::TF_DataModule& dm, const QString& code);

// A new set: the working database copied to a file of its own, emptied to its built-in rows
// there, checked, and only then named and listed; on the server a new database with every
// table and its built-in rows, never one that is there already. A failure leaves no file, no
// database and no row.
QString createAccountSet(db::TF_DataModule& dm, const AccountSetInput& input);

// Name, remark and the two marks of the set with that id; the built-in set is never disabled.
// Afterwards "100001" is the default when no set is.
QString modifyAccountSet(db::TF_DataModule& dm, const AccountSet& set, const AccountSetInput& input);

// When no set is the default, the built-in set becomes it.
void setDefaultZT(db::TF_DataModule& dm);

// Why the set may not be deleted ("" when it may): the default and the built-in set stay.
QString deleteRefusal(const AccountSet& set);
// Deletes the row and the set's file with its journal companions (a file already gone is no
// error); refuses a stored file name that is the working file or not a plain file name. On
// the server the set's database is dropped first; one still in use keeps it and its row.
QString deleteAccountSet(db::TF_DataModule& dm, const AccountSet& set);

// Copies the set's file into `folder` as its name + stamp + ".DAT", checked before it takes
// that name. `written` gets the file.
QString backupAccountSet(db::TF_DataModule& dm, const AccountSet& set, const QString& folder, QString* written = nullptr);

// Why the set cannot be restored here ("" when it can): the set in use is restored in the
// backup window.
QString restoreRefusal(const AccountSet& set, const QString& curDbFileName);
// Copies a checked backup file over the set's file.
QString restoreAccountSet(db::TF_DataModule& dm, const AccountSet& set, const QString& file);

}  // namespace shell
