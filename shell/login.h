#pragma once
// Who may log in, the check of a typed password and what a successful login sets up.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace shell {

// The start of the back office; a change of operator from its main window ("hb"); the till.
enum class LoginMode { Start, ChangeOperator, Till };

// What a login needs from other parts of the system. The programs set them at start; an
// empty one is skipped.
struct LoginSteps {
    // Reads the settings into the run-time state.
    std::function<void(db::TF_DataModule&, common::RunState&)> loadSystemSettings;
    // Brings an older database file up to the current layout.
    std::function<void(db::TF_DataModule&)> upgradeDatabase;
    // Credits the member gift instalments that have fallen due.
    std::function<void(db::TF_DataModule&, const common::RunState&)> creditGiftInstalments;
    // The rights check of the logged-in operator: group column and 1-based position.
    std::function<bool(db::TF_DataModule&, const common::RunState&, const QString& group, int position)> hasRight;
};

struct OperatorChoice {
    QString name;   // a_name
    QString code;   // a_sn; "" when the file is too old to tell active operators apart
};

// The operators offered by the login: the active ones in the order they were created. A file
// without the disabled flag offers all of them.
std::vector<OperatorChoice> loginOperators(db::TF_DataModule& dm);

// True when the operator of that name has a password ("初始密码为空" otherwise).
bool operatorHasPassword(db::TF_DataModule& dm, const QString& name);

struct OperatorRow {
    QString code;       // a_sn
    QString name;       // a_name
    QString roleCode;   // r_sn
};

// The operator's row when the typed password (trimmed) is his; nothing otherwise, also when
// no operator has that name.
std::optional<OperatorRow> checkLogin(db::TF_DataModule& dm, const QString& name, const QString& typed);

// The font size of the login, read before the settings are: formFontSize when it is set,
// otherwise the settings row's size (its column plus 8, or 8 when it cannot be read), which
// is then kept in formFontSize.
int setFormFontSize(db::TF_DataModule& dm, common::RunState& state);

// The first local IPv4 address of the computer, the loopback address when there is none.
QString localIpAddress();

// Everything a successful login does before its dialog closes, in this order: the operator
// and his address into the run-time state; then, unless at the till, the log row "登录系统",
// the settings (their errors are ignored: the main window loads them again) and the upgrade;
// then, in every mode, the gift instalments. Other errors are thrown to the caller.
void completeLogin(db::TF_DataModule& dm, common::RunState& state, const OperatorRow& op, LoginMode mode,
                   const LoginSteps& steps);

// The upgrade a back-office login runs: the dated layout steps of the database, then the
// passwords that an older build kept as plain text are hashed (once: a hash is left alone).
void upgradeAtLogin(db::TF_DataModule& dm);

// The till's right to sell (允许POS销售). Without a rights check wired every operator may.
bool mayUseTill(db::TF_DataModule& dm, const common::RunState& state, const LoginSteps& steps);

}  // namespace shell
