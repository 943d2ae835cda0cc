#pragma once
// The server going away under a running program, for the tests of what the program does then:
// a session ended in the middle of an action, and a cluster of a test's own that may be
// restarted or set up as the suite's shared one must not be (TLS over TCP, server settings).

#include "db/engine.h"
#include "db/value.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

namespace db {
class Connection;
}

namespace testing_support {

// Ends the server session `victimPid` (the server process of a connection, `select
// pg_backend_pid()`) as soon as it waits for `waitEvent` ("Lock": a row lock another session
// holds; "SyncRep": its commit waiting for a standby), as a server that shuts down or a network
// that drops under it would. With a `lockingSelect` the object first takes the row locks of its
// rows in a transaction of its own, so that the victim waits in the middle of its action when it
// comes to change them; they are let go when the object goes.
class CutWhenWaiting {
public:
    CutWhenWaiting(const db::ServerAddress& address, int victimPid, const QString& waitEvent,
                   const QString& lockingSelect = {}, const db::Params& params = {});
    ~CutWhenWaiting();
    CutWhenWaiting(const CutWhenWaiting&) = delete;
    CutWhenWaiting& operator=(const CutWhenWaiting&) = delete;
    bool cut() const { return cut_; }

private:
    std::unique_ptr<db::Connection> blocker_;
    std::atomic<bool> cut_{false};
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

// A PostgreSQL cluster of the test's own, started by scripts/pg_cluster in a temporary folder
// and removed with the object. `port` also listens on 127.0.0.1; `tlsFolder` (server.crt,
// server.key) takes TLS connections with a password only there; `serverOptions` are more
// settings ("-c name=value").
class OwnCluster {
public:
    struct Options {
        int port = 0;
        QString tlsFolder;
        QString serverOptions;
    };
    explicit OwnCluster(const Options& options);
    ~OwnCluster();
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    // Why it did not start ("" when it runs).
    const QString& error() const { return error_; }
    // The database `name` through the cluster's socket, as the superuser of the cluster.
    db::ServerAddress socketAddress(const QString& name) const;
    void restart();

    // While it lives, the tests' databases (TestDatabase) are made on this cluster.
    class Use {
    public:
        explicit Use(const OwnCluster& cluster);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        QByteArray host_, port_;
    };

private:
    QString folder_;
    int port_ = 5432;
    QString error_;
};

// A free TCP port of 127.0.0.1 for a cluster to listen on.
int freeLoopbackPort();

}  // namespace testing_support
