#pragma once
// Where the program lives and the settings of this installation.

#include <QString>

namespace db {

// The identity of the seller, fixed for every installation.
inline constexpr char16_t vendorCompanyName[] = u"tessaro软件有限公司";
inline constexpr char16_t vendorBrandName[] = u"tessaro软件";
inline constexpr char16_t vendorShortBrand[] = u"tessaro";
inline constexpr char16_t productVersion[] = u"2022V2";

// The program folder holds data/, report/, Layout/, picture/ and the rest: the folder of the
// executable, unless the environment variable CORVANE_HOME names another. Ends with '/'.
QString programFolder();

// Settings of this installation, kept in "corvane.ini" in the program folder. Each has the
// default the system ships with; a missing file means every default.
struct Installation {
    QString vendorHomeUrl = QStringLiteral("http://www.tessaro.cn");
    QString vendorPhone = QStringLiteral("400-000-0000");
    // The database files carry no password here: the engine has none. The setting is kept
    // so installations can carry it, and stays out of every message and log.
    QString databasePassword = QStringLiteral("db0000");
    // The SMTP servers the settings window offers for three public mail providers.
    QString smtpPreset163 = QStringLiteral("smtp.163.com");
    QString smtpPresetQq = QStringLiteral("smtp.qq.com");
    QString smtpPresetSina = QStringLiteral("smtp.sina.com");
    // The shared mailbox that sends the daily mail for mail type "使用公共邮箱发送". Its
    // authorisation code stays out of every message and log.
    QString sharedMailAccount;
    QString sharedMailServer;
    QString sharedMailAuthCode;

    static Installation load(const QString& programFolder);
};

}  // namespace db
