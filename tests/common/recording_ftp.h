#pragma once
// An FTP transfer that records what it was asked to do and does it on a folder of its own, or
// fails when told to.

#include "common/ftp_transfer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace common_tests {

class RecordingFtp : public common::FtpTransfer {
public:
    struct Call {
        QString what;    // "upload" or "download"
        QString host;
        QString local;
        QString name;
    };
    std::vector<Call> calls;
    bool fail = false;

    // The server's copy of a file, "" when it has none.
    QByteArray held(const QString& name) const
    {
        QFile f(server_.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void hold(const QString& name, const QByteArray& bytes)
    {
        QFile f(server_.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    common::FtpResult upload(const common::FtpServer& server, const QString& local, const QString& name) override
    {
        calls.push_back({QStringLiteral("upload"), server.host, local, name});
        if (fail)
            return {false, QStringLiteral("refused")};
        QFile::remove(server_.filePath(name));
        return {QFile::copy(local, server_.filePath(name)), {}};
    }
    common::FtpResult download(const common::FtpServer& server, const QString& name, const QString& local) override
    {
        calls.push_back({QStringLiteral("download"), server.host, local, name});
        if (fail || !QFile::exists(server_.filePath(name)))
            return {false, QStringLiteral("refused")};
        QFile::remove(local);
        return {QFile::copy(server_.filePath(name), local), {}};
    }

private:
    QTemporaryDir server_;
};

}  // namespace common_tests
