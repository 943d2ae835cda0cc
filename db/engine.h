#pragma once
// Which engine holds the working database, and where the server is.

#include <QString>

namespace db {

// The embedded file of one PC, or the database server that several PCs share.
enum class Engine { SQLite, Server };

// Where the server database is. The password reaches the server through the connection
// parameters only; describe() leaves it out, so messages and logs never show it.
struct ServerAddress {
    QString host;
    int port = 5432;
    QString name;
    QString user;
    QString password;
    // How the connection is secured: libpq's sslmode, and the certificate of the authority
    // that signed the server's, for verify-ca and verify-full.
    QString sslMode = QStringLiteral("prefer");
    QString sslRootCert;
    // A password file of the server's form, read when `password` is empty.
    QString passFile;
    QString describe() const;   // "host:port/name"
};

}  // namespace db
