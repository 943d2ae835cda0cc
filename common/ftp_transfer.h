#pragma once
// Files sent to and fetched from the FTP server of the settings (jxc_ftpcs): the contracts'
// attachments. One interface, so that the logic is tested over a recording stand-in, and one
// client over libcurl.
//
// The client speaks plain FTP over IPv4 with active data connections, changes once into the
// settings' folder, sends and fetches in binary, creates no folder and always quits. Names
// travel as UTF-8, percent-encoded in the address; the password goes to libcurl as its password
// option only, never into an address, a message or a log.

#include <QString>
#include <optional>

namespace common {

// The first row of jxc_ftpcs; all empty when there is none.
struct FtpServer {
    QString host;       // ftp_ip
    QString user;       // ftp_user
    QString password;   // ftp_pwd
    QString port;       // ftp_port, as stored
    QString folder;     // ftp_folder, the folder of the attachments on the server
    // FTP is in use exactly when an address is set.
    bool inUse() const { return !host.trimmed().isEmpty(); }
};

struct FtpResult {
    bool done = false;
    QString error;      // why not, for tests and diagnostics; never holds the password
};

class FtpTransfer {
public:
    virtual ~FtpTransfer() = default;
    // Sends the local file into the server's folder under `name`, replacing a file of that name.
    virtual FtpResult upload(const FtpServer& server, const QString& localFile, const QString& name) = 0;
    // Fetches `name` from the server's folder into `localFile`, which is replaced only once the
    // whole file has come (a failed fetch leaves it as it was).
    virtual FtpResult download(const FtpServer& server, const QString& name, const QString& localFile) = 0;
};

// A file name without folder: not empty, not "." or "..", without separator ('/' or '\\') or
// control character. Only such a name becomes part of a path here or on the server.
bool isPlainFileName(const QString& name);

// The port as the settings hold it: one to five digits, 1 to 65535; nullopt otherwise.
std::optional<int> ftpPort(const QString& text);

// How long the client waits: for a connection (the server's, in active mode, too), and for
// the next bytes or answer ([ftp] of corvane.ini, connectTimeoutMs and idleTimeoutMs).
struct FtpTimeouts {
    int connectMs = 15000;
    int idleMs = 30000;
    static FtpTimeouts load(const QString& programFolder);
};

class CurlFtpTransfer : public FtpTransfer {
public:
    explicit CurlFtpTransfer(FtpTimeouts timeouts = {}) : timeouts_(timeouts) {}
    FtpResult upload(const FtpServer& server, const QString& localFile, const QString& name) override;
    FtpResult download(const FtpServer& server, const QString& name, const QString& localFile) override;

private:
    FtpTimeouts timeouts_;
};

}  // namespace common
