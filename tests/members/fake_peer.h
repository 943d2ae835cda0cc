#pragma once
// Starts a fake peer script under Debian's own python3 on 127.0.0.1 and reads what it logged.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <vector>

namespace members_test {

class FakePeer {
public:
    FakePeer(const QString& script, const QStringList& args)
    {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + args + QStringList{logPath()});
        if (process_.waitForStarted(10000) && process_.waitForReadyRead(30000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~FakePeer()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    QString logPath() const { return dir_.filePath(QStringLiteral("requests.log")); }
    // A file the script wrote beside its log (the certificate of an HTTPS peer).
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    std::vector<QJsonObject> requests() const
    {
        std::vector<QJsonObject> out;
        QFile f(logPath());
        if (f.open(QIODevice::ReadOnly))
            while (!f.atEnd())
                out.push_back(QJsonDocument::fromJson(f.readLine()).object());
        return out;
    }

    // A port on 127.0.0.1 that nothing listens on.
    static int closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();
        return port;
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace members_test
