#pragma once
// Where the program lives and the settings of this installation.

#include "db/engine.h"

#include <QString>
#include <optional>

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
    // [database] of corvane.ini: engine=sqlite (the file data/jxc.mdb, the default) or
    // engine=postgresql with host, port, name and user of the server database.
    Engine databaseEngine = Engine::SQLite;
    QString databaseHost = QStringLiteral("localhost");
    int databasePort = 5432;
    QString databaseName = QStringLiteral("corvane");
    QString databaseUser = QStringLiteral("corvane");
    // The file has no password; the server takes this one through the connection parameters.
    // It stays out of every message and log.
    QString databasePassword = QStringLiteral("db0000");
    // How the connection to the server is secured (sslmode: prefer unless set; verify-full
    // with sslrootcert, the certificate that signed the server's, checks whom it reaches), and
    // a password file of the server's form (passfile) that holds the password instead of this
    // file: then corvane.ini names no password.
    QString databaseSslMode = QStringLiteral("prefer");
    QString databaseSslRootCert;
    QString databasePassFile;
    // The SMTP servers the settings window offers for three public mail providers.
    QString smtpPreset163 = QStringLiteral("smtp.163.com");
    QString smtpPresetQq = QStringLiteral("smtp.qq.com");
    QString smtpPresetSina = QStringLiteral("smtp.sina.com");
    // The shared mailbox that sends the daily mail for mail type "使用公共邮箱发送". Its
    // authorisation code stays out of every message and log.
    QString sharedMailAccount;
    QString sharedMailServer;
    QString sharedMailAuthCode;

    ServerAddress serverAddress() const
    {
        ServerAddress a;
        a.host = databaseHost;
        a.port = databasePort;
        a.name = databaseName;
        a.user = databaseUser;
        a.password = databasePassword;
        a.sslMode = databaseSslMode;
        a.sslRootCert = databaseSslRootCert;
        a.passFile = databasePassFile;
        return a;
    }
    // Where the account set that the list names by its file name lives on the server: "jxc.mdb"
    // is the working database, "jxc_<code>.mdb" the database named after it with "_<code>".
    // Empty for any other name, or one too long for the server to keep whole.
    std::optional<ServerAddress> serverAddressOf(const QString& setFileName) const;

    static Installation load(const QString& programFolder);
};

// The settings file of the folder when it holds a password (of the server, of the shared
// mailbox) and other users of the machine may read it; "" otherwise.
QString readableSecretsFile(const QString& programFolder);

}  // namespace db
