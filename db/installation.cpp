/*
 * Finds the program folder, reads its corvane.ini into settings and derives from them the server
 * database of an account set. load() lays the file's keys over the built-in defaults;
 * serverAddressOf() then works on those loaded values alone. The last two functions open the same
 * file themselves, one to check who may read it, the other to write it anew. A folder passed in
 * must end with '/', as programFolder() returns it, because the file name is appended directly.
 */
#include "db/installation.h"
#include "db/installation_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace db {

QString programFolder()
{
    QString home = qEnvironmentVariable("CORVANE_HOME");
    if (home.isEmpty())
        home = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // cleanPath drops a trailing '/' except from the root, so "/opt/x/" and "/opt/x" both end as
    // "/opt/x/", while "/" stays as it is.
    home = QDir::cleanPath(QDir(home).absolutePath());
    return home.endsWith(u'/') ? home : home + u'/';
}

Installation Installation::load(const QString& folder)
{
    Installation inst;
    QSettings ini(folder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    inst.vendorHomeUrl = ini.value(QStringLiteral("vendor/homeUrl"), inst.vendorHomeUrl).toString();
    inst.vendorPhone = ini.value(QStringLiteral("vendor/phone"), inst.vendorPhone).toString();
    // Read before the password, whose fallback depends on whether a password file is named.
    inst.databasePassFile = ini.value(QStringLiteral("database/passfile")).toString();
    // With a password file the built-in password is no default: it would be sent instead.
    inst.databasePassword =
        ini.value(QStringLiteral("database/password"), inst.databasePassFile.isEmpty() ? inst.databasePassword : QString())
            .toString();
    inst.databaseSslMode = ini.value(QStringLiteral("database/sslmode"), inst.databaseSslMode).toString().trimmed();
    inst.databaseSslRootCert = ini.value(QStringLiteral("database/sslrootcert")).toString();
    inst.smtpPreset163 = ini.value(QStringLiteral("mail/smtp163"), inst.smtpPreset163).toString();
    inst.smtpPresetQq = ini.value(QStringLiteral("mail/smtpQq"), inst.smtpPresetQq).toString();
    inst.smtpPresetSina = ini.value(QStringLiteral("mail/smtpSina"), inst.smtpPresetSina).toString();
    inst.sharedMailAccount = ini.value(QStringLiteral("mail/sharedAccount")).toString();
    inst.sharedMailServer = ini.value(QStringLiteral("mail/sharedServer")).toString();
    inst.sharedMailAuthCode = ini.value(QStringLiteral("mail/sharedAuthCode")).toString();
    const QString engine = ini.value(QStringLiteral("database/engine")).toString().trimmed().toLower();
    // Any other value, a missing key included, leaves the default file engine in place.
    if (engine == u"postgresql" || engine == u"postgres" || engine == u"server")
        inst.databaseEngine = Engine::Server;
    inst.databaseHost = ini.value(QStringLiteral("database/host"), inst.databaseHost).toString();
    inst.databasePort = ini.value(QStringLiteral("database/port"), inst.databasePort).toInt();
    inst.databaseName = ini.value(QStringLiteral("database/name"), inst.databaseName).toString();
    inst.databaseUser = ini.value(QStringLiteral("database/user"), inst.databaseUser).toString();
    return inst;
}

std::optional<ServerAddress> Installation::serverAddressOf(const QString& setFileName) const
{
    static const QRegularExpression setFile(QStringLiteral("^jxc(_[0-9]{1,12})?\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = setFile.match(setFileName);
    // The server cuts a longer name short without a word, which would name another database.
    constexpr int kServerNameMax = 63;
    // Counted in UTF-8 bytes, not characters. With the name "corvane", "jxc_12.mdb" captures "_12"
    // and gives "corvane_12"; "jxc.mdb" captures nothing and gives "corvane".
    if (!m.hasMatch() || (databaseName + m.captured(1)).toUtf8().size() > kServerNameMax)
        return std::nullopt;
    ServerAddress a = serverAddress();
    a.name += m.captured(1);
    return a;
}

QString readableSecretsFile(const QString& folder)
{
    const QString path = folder + QStringLiteral("corvane.ini");
    const QFileInfo info(path);
    if (!info.exists() || !(info.permissions() & QFileDevice::ReadOther))
        return {};
    // Read without fallbacks, so only a password written in the file counts, not the built-in one.
    const QSettings ini(path, QSettings::IniFormat);
    const bool secret = !ini.value(QStringLiteral("database/password")).toString().isEmpty()
                        || !ini.value(QStringLiteral("mail/sharedAuthCode")).toString().isEmpty();
    return secret ? info.absoluteFilePath() : QString();
}

bool writeDefaultInstallation(const QString& folder)
{
    const Installation defaults;
    QSettings ini(folder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    // Drops every key already in the file, so settings made by hand are lost.
    ini.clear();
    ini.setValue(QStringLiteral("vendor/homeUrl"), defaults.vendorHomeUrl);
    ini.setValue(QStringLiteral("vendor/phone"), defaults.vendorPhone);
    // Writes now, so that status() tells of the write itself; otherwise it would wait until after
    // the result is returned.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

}  // namespace db
