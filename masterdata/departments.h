#pragma once
// The departments that expenses and incomes are booked against, and the contact records of
// customers and suppliers.

#include <QString>
#include <optional>

namespace db {
class TF_DataModule;
}

namespace masterdata {

// Adds a department (no id) or renames the one of that id; a rename reaches the ledger rows
// that carry its code and old name. The refusal, "" when saved; `code` gets the department's code.
QString saveDepartment(db::TF_DataModule& dm, std::optional<qint64> id, const QString& typed, QString* code = nullptr);
// "" when the department may go, else the refusal.
QString departmentDeleteRefusal(db::TF_DataModule& dm, const QString& code);
void deleteDepartment(db::TF_DataModule& dm, qint64 id);

// Where the contact records of a party kind live.
struct ContactTable {
    const char* table;         // "jxc_khlx"
    const char* partyColumn;   // "kh_sn"
};
const ContactTable& customerContacts();
const ContactTable& supplierContacts();

struct ContactForm {
    QString date;        // as the date edit shows it
    QString staffCode;   // "" when no staff member is chosen
    QString note;        // as typed
};

// Adds a contact of the party (no id) or changes the record of that id. The refusal, "" when saved.
QString saveContact(db::TF_DataModule& dm, const ContactTable& kind, std::optional<qint64> id, const QString& party,
                    const ContactForm& form);

}  // namespace masterdata
