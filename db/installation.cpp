#include "db/installation.h"
#include "db/installation_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace db {

QString programFolder()
{
    QString home = qEnvironmentVariable("CORVANE_HOME");
    if (home.isEmpty())
        home = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    home = QDir::cleanPath(QDir(home).absolutePath());
    return home.endsWith(u'/') ? home : home + u'/';
}

Installation Installation::load(const QString& folder)
{
    Installation inst;
    QSettings ini(folder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    inst.vendorHomeUrl = ini.value(QStringLiteral("vendor/homeUrl"), inst.vendorHomeUrl).toString();
    inst.vendorPhone = ini.value(QStringLiteral("vendor/phone"), inst.vendorPhone).toString();
    inst.databasePassword = ini.value(QStringLiteral("database/password"), inst.databasePassword).toString();
    inst.smtpPreset163 = ini.value(QStringLiteral("mail/smtp163"), inst.smtpPreset163).toString();
    inst.smtpPresetQq = ini.value(QStringLiteral("mail/smtpQq"), inst.smtpPresetQq).toString();
    inst.smtpPresetSina = ini.value(QStringLiteral("mail/smtpSina"), inst.smtpPresetSina).toString();
    inst.sharedMailAccount = ini.value(QStringLiteral("mail/sharedAccount")).toString();
    inst.sharedMailServer = ini.value(QStringLiteral("mail/sharedServer")).toString();
    inst.sharedMailAuthCode = ini.value(QStringLiteral("mail/sharedAuthCode")).toString();
    return inst;
}

bool writeDefaultInstallation(const QString& folder)
{
    const Installation defaults;
    QSettings ini(folder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    ini.clear();
    ini.setValue(QStringLiteral("vendor/homeUrl"), defaults.vendorHomeUrl);
    ini.setValue(QStringLiteral("vendor/phone"), defaults.vendorPhone);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

}  // namespace db
