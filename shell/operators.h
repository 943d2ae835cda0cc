#pragma once
// The rules of the operator list and its dialogs, and of an operator changing his own
// password. Each action answers "" when it was done, otherwise the refusal the window shows.

#include <QString>
#include <cstdint>

namespace db {
class Dataset;
class TF_DataModule;
}

namespace shell {

// The built-in administrator: never deleted, disabled or given another role.
inline constexpr char16_t kBuiltinOperatorCode[] = u"100001";

// The operator list (the data module's Q_Admin): operators with their role name, active ones
// first, then in the order they were created; an operator whose role is gone is not listed.
// The stored passwords are not among its fields.
db::Dataset& openOperatorList(db::TF_DataModule& dm);

// Whether a row of the list matches the search key (the key as typed; "" shows every row).
bool matchesOperatorSearch(const QString& name, const QString& code, const QString& key);

// What the add and modify dialogs hand over, as typed.
struct OperatorForm {
    QString name;
    QString password;
    QString password2;
    QString roleCode;
    double maxRoundOff = 0;        // a_zreoje
    bool posSupervisor = false;    // a_pos
    bool disabled = false;         // a_jy; the add dialog has none
};

QString addOperator(db::TF_DataModule& dm, const OperatorForm& form);

// Changes the operator of row `id`. An empty password field keeps his password. A new name is
// carried into the warehouses' operator-name lists; documents and logs keep the old one.
QString modifyOperator(db::TF_DataModule& dm, std::int64_t id, const OperatorForm& form);

// The refusal to delete an operator, "" when he may be deleted (the window asks first).
QString deleteRefusal(db::TF_DataModule& dm, const QString& code, const QString& name);
void deleteOperator(db::TF_DataModule& dm, const QString& code);

// A list of names each followed by "," with every entry equal to `oldName` replaced.
QString replaceNameEntry(const QString& list, const QString& oldName, const QString& newName);

// The copy buffer of the operator list. The stored password is carried as it is stored.
struct CopiedOperator {
    bool copied = false;
    QString name;          // "复制 " + a_name
    QString roleCode;
    QString storedPassword;
    double maxRoundOff = 0;
};
CopiedOperator copyOperator(db::TF_DataModule& dm, std::int64_t id);
// Appends a new operator from the buffer, named after the buffer and his new code; returns
// the code.
QString pasteOperator(db::TF_DataModule& dm, const CopiedOperator& copy);

struct PasswordChange {
    bool changed = false;
    QString message;   // what the window shows either way
};
// The logged-in operator changes his own password; an empty new password removes it.
PasswordChange changeOwnPassword(db::TF_DataModule& dm, const QString& operatorName, const QString& current,
                                 const QString& newPassword, const QString& newPassword2);

}  // namespace shell
