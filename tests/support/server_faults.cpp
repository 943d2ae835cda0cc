/*
 * Makes a PostgreSQL server fail under a test, either by ending one session at a chosen wait or by
 * running a separate cluster that can be stopped and restarted. The session cutter works with up
 * to two connections of its own: one holds row locks to make the victim wait, the other polls from
 * a thread and ends the victim. The cluster is driven through the pg_cluster script, and a failed
 * start is reported as a text, so error() is to be read before the cluster is used. Use points the
 * tests' environment variables at such a cluster for as long as it lives.
 */
#include "tests/support/server_faults.h"

#include "db/connection.h"
#include "db/errors.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

namespace {

// CORVANE_SOURCE_DIR has to be a string literal given by the build, since it is joined to the rest
// of the path at compile time.
const QString kClusterScript = QStringLiteral(CORVANE_SOURCE_DIR "/scripts/pg_cluster");

}  // namespace

CutWhenWaiting::CutWhenWaiting(const db::ServerAddress& address, int victimPid, const QString& waitEvent,
                               const QString& lockingSelect, const db::Params& params)
{
    // The locks are taken before the watcher starts and before the constructor returns, so the
    // victim's action has to begin after that to run into them.
    if (!lockingSelect.isEmpty()) {
        blocker_ = std::make_unique<db::Connection>();
        blocker_->openServer(address);
        blocker_->exec(QStringLiteral("begin"));
        db::Statement lock(*blocker_, lockingSelect + QStringLiteral(" for update"));
        lock.bind(params);
        // PostgreSQL locks the rows as they are fetched, so the statement is stepped to its end to
        // lock them all.
        while (lock.step()) {
        }
    }
    // The arguments are captured by value because the thread outlives the constructor call. The
    // watcher opens its own connection, as the blocker's is busy with an open transaction.
    watcher_ = std::thread([this, address, victimPid, waitEvent] {
        try {
            db::Connection watch;
            watch.openServer(address);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (!stop_ && std::chrono::steady_clock::now() < deadline) {
                // The wait is compared with both columns, as "Lock" is a type of wait and
                // "SyncRep" a single event. A pid has at most one row, so the count is 0 or 1.
                db::Statement waiting(watch, QStringLiteral("select count(*) from pg_stat_activity where pid=? "
                                                            "and ? in (wait_event_type, wait_event)"));
                waiting.bind({victimPid, waitEvent});
                if (waiting.step() && waiting.value(0).toInteger() == 1) {
                    // Set before the session is ended, so that a test which sees its connection
                    // break already finds cut() true.
                    cut_ = true;
                    db::Statement end(watch, QStringLiteral("select pg_terminate_backend(?, 10000)"));
                    end.bind({victimPid});
                    end.step();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } catch (const db::DbError&) {
            // Not cut: the test sees it.
        }
    });
}

CutWhenWaiting::~CutWhenWaiting()
{
    // The thread is stopped and joined first, because destroying a running std::thread ends the
    // program. Only then does the rollback let the row locks go.
    stop_ = true;
    watcher_.join();
    if (blocker_) {
        try {
            blocker_->exec(QStringLiteral("rollback"));
        } catch (const db::DbError&) {
        }
    }
}

int freeLoopbackPort()
{
    // The address is bound with port 0, which lets the kernel choose a free port; getsockname()
    // reads the choice back in network byte order.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), length);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(s);
    return ntohs(a.sin_port);
}

OwnCluster::OwnCluster(const Options& options)
{
    // The folder must be one the server's own user may enter: beside the temporary folders, not
    // inside one of this user's.
    folder_ = QDir::tempPath()
              + QStringLiteral("/corvane_cluster_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (options.port != 0)
        env.insert(QStringLiteral("PG_CLUSTER_PORT"), QString::number(options.port));
    if (!options.tlsFolder.isEmpty())
        env.insert(QStringLiteral("PG_CLUSTER_TLS"), options.tlsFolder);
    if (!options.serverOptions.isEmpty())
        env.insert(QStringLiteral("PG_CLUSTER_OPTIONS"), options.serverOptions);
    p.setProcessEnvironment(env);
    p.start(kClusterScript, {QStringLiteral("start"), folder_});
    // waitForFinished() is also false when the script could not be started or took over two
    // minutes. Such a run may print nothing, so a fixed text fills in: an empty error_ means the
    // cluster runs.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        error_ = QString::fromUtf8(p.readAllStandardError()) + QString::fromUtf8(p.readAllStandardOutput());
        if (error_.isEmpty())
            error_ = QStringLiteral("pg_cluster did not start");
        return;
    }
    if (options.port != 0)
        port_ = options.port;
}

OwnCluster::~OwnCluster()
{
    QProcess::execute(kClusterScript, {QStringLiteral("stop"), folder_});
}

db::ServerAddress OwnCluster::socketAddress(const QString& name) const
{
    // A host that is a folder makes the PostgreSQL client use the socket in it; the port is still
    // needed, as it is part of the socket's name.
    db::ServerAddress a;
    a.host = folder_;
    a.port = port_;
    a.user = QStringLiteral("corvane_test");
    a.name = name;
    return a;
}

void OwnCluster::restart()
{
    QProcess::execute(kClusterScript, {QStringLiteral("restart"), folder_});
}

// The old values are saved in the initialiser list, before the body overwrites them. The variables
// belong to the whole process, so nested uses have to end in reverse order, as scopes do.
OwnCluster::Use::Use(const OwnCluster& cluster)
    : host_(qgetenv("CORVANE_TEST_PGHOST")), port_(qgetenv("CORVANE_TEST_PGPORT"))
{
    qputenv("CORVANE_TEST_PGHOST", cluster.folder_.toUtf8());
    qputenv("CORVANE_TEST_PGPORT", QByteArray::number(cluster.port_));
}

OwnCluster::Use::~Use()
{
    qputenv("CORVANE_TEST_PGHOST", host_);
    qputenv("CORVANE_TEST_PGPORT", port_);
}

}  // namespace testing_support
