/*
 * Offers the operators, checks a typed password and sets up the run-time state after a successful
 * login. The dialog's path is loginOperators, then checkLogin, whose OperatorRow goes into
 * completeLogin. RunState carries the result onwards, and the steps in LoginSteps are called from
 * here without this code knowing who supplies them.
 */
#include "shell/login.h"

#include "common/operator_log.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "db/upgrade.h"
#include "shell/passwords.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace shell {

std::vector<OperatorChoice> loginOperators(db::TF_DataModule& dm)
{
    std::vector<OperatorChoice> result;
    try {
        // A file without the a_jyt column makes this query fail with a DbError, which leads to the
        // simpler query below.
        db::Dataset& q = dm.openSelectQuery(QStringLiteral("select a_name, a_sn from jxc_admin where a_jyt=0 order by id"));
        for (q.first(); !q.eof(); q.next())
            result.push_back({q.fieldByName(u"a_name").asString(), q.fieldByName(u"a_sn").asString()});
        q.close();
        return result;
    } catch (const db::DbError&) {
        // A file from before the disabled flag: everybody may log in.
    }
    // Drops rows gathered before an error, so that the second query can't list a name twice.
    result.clear();
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select a_name from jxc_admin order by id"));
    for (q.first(); !q.eof(); q.next())
        result.push_back({q.fieldByName(u"a_name").asString(), {}});
    q.close();
    return result;
}

namespace {

// Picks the row as checkLogin does, the lowest id of that name, so both speak of the same operator
// if a name occurs twice.
QString storedPassword(db::TF_DataModule& dm, const QString& name)
{
    return dm.getSqlValue(QStringLiteral("select a_pwd from jxc_admin where a_name=? order by id limit 1"), {name});
}

}  // namespace

bool operatorHasPassword(db::TF_DataModule& dm, const QString& name)
{
    return !storedPassword(dm, name).isEmpty();
}

std::optional<OperatorRow> checkLogin(db::TF_DataModule& dm, const QString& name, const QString& typed)
{
    // The stored form is read into the program and compared here; it never enters a list.
    db::Statement row(dm.ADOConn,
                      QStringLiteral("select a_sn, a_name, r_sn, a_pwd from jxc_admin where a_name=? order by id limit 1"));
    row.bind({name});
    // step() must succeed before a value is read, which the short circuit ensures. An unknown name
    // and a wrong password give the same answer.
    if (!row.step() || !verifyPassword(typed, row.value(3).toText()))
        return std::nullopt;
    return OperatorRow{row.value(0).toText(), row.value(1).toText(), row.value(2).toText()};
}

int setFormFontSize(db::TF_DataModule& dm, common::RunState& state)
{
    // 0 means not yet known. A stored 2 gives 2 + 8 = 10, and later calls return that 10 without a
    // query. The fallback 8 is kept as well, so a failed read isn't repeated.
    if (state.formFontSize == 0) {
        try {
            state.formFontSize = int(db::Value(dm.getSqlValue(QStringLiteral("select cs_cs031 from jxc_xtcs"))).toInteger()) + 8;
        } catch (const db::DbError&) {
            state.formFontSize = 8;
        }
    }
    return state.formFontSize;
}

QString localIpAddress()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

void completeLogin(db::TF_DataModule& dm, common::RunState& state, const OperatorRow& op, LoginMode mode,
                   const LoginSteps& steps)
{
    // The state is filled before writeLog, which receives it along with the log text.
    state.localIpAddress = localIpAddress();
    state.curOperatorName = op.name;
    state.curOperatorCode = op.code;
    state.curRoleCode = op.roleCode;
    state.curDbFileName = QStringLiteral("jxc.mdb");
    if (mode != LoginMode::Till) {
        common::writeLog(dm, state, QStringLiteral("登录系统"));
        if (steps.loadSystemSettings) {
            try {
                steps.loadSystemSettings(dm, state);
            } catch (const std::exception&) {
                // The main window loads the settings again when it is activated.
            }
        }
        // An error here leaves the function with the operator already in `state` and the gift
        // instalments not yet credited.
        if (steps.upgradeDatabase)
            steps.upgradeDatabase(dm);
    }
    if (steps.creditGiftInstalments)
        steps.creditGiftInstalments(dm, state);
}

void upgradeAtLogin(db::TF_DataModule& dm)
{
    // The layout comes first, so the password pass works on an upgraded jxc_admin.
    db::upgradeDatabase(dm);
    hashPlainPasswords(dm);
}

bool mayUseTill(db::TF_DataModule& dm, const common::RunState& state, const LoginSteps& steps)
{
    return !steps.hasRight || steps.hasRight(dm, state, QStringLiteral("xsgl"), 20);
}

}  // namespace shell
