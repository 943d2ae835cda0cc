#include "db/connection.h"
#include "db/deferred_durability.h"
#include "db/errors.h"
#include "db/row_updates.h"
#include "db/server_session.h"
#include "db/texts.h"
#include "tests/support/server_faults.h"
#include "tests/support/test_db.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <semaphore>
#include <thread>

using testing_support::TestDatabase;

namespace {

void makeTable(db::TF_DataModule& dm)
{
    dm.execSql(testing_support::createTableSql("t", "n int"));
}

QString count(db::TF_DataModule& dm)
{
    return dm.getSqlValue(QStringLiteral("select count(*) from t"));
}

}  // namespace

TEST(Transaction, AFailedChainRollsBackWhole)
{
    TestDatabase t;
    makeTable(t.dm());
    try {
        db::Transaction tx(t.dm().ADOConn);
        t.dm().execSql(QStringLiteral("insert into t (n) values (1)"));
        t.dm().execSql(QStringLiteral("insert into t (n) values (2)"));
        t.dm().execSql(QStringLiteral("insert into no_such_table values (3)"));
        tx.commit();
        FAIL() << "the chain should have failed";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.message().contains(u"insert")) << "no SQL text in the message";
        EXPECT_TRUE(e.sql().contains(u"no_such_table"));
    }
    EXPECT_EQ(count(t.dm()), QStringLiteral("0"));
}

TEST(Transaction, InnerLevelsJoinTheOuterWork)
{
    TestDatabase t;
    makeTable(t.dm());
    auto& conn = t.dm().ADOConn;
    {
        db::Transaction outer(conn);
        t.dm().execSql(QStringLiteral("insert into t (n) values (1)"));
        {
            db::Transaction inner(conn);   // rolled back alone
            t.dm().execSql(QStringLiteral("insert into t (n) values (2)"));
        }
        {
            db::Transaction inner(conn);
            t.dm().execSql(QStringLiteral("insert into t (n) values (3)"));
            inner.commit();
        }
        EXPECT_EQ(conn.transactionDepth(), 1);
        outer.commit();
    }
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select group_concat(n) from t")), QStringLiteral("1,3"));

    {
        db::Transaction outer(conn);   // an inner commit is undone by the outer rollback
        db::Transaction inner(conn);
        t.dm().execSql(QStringLiteral("insert into t (n) values (4)"));
        inner.commit();
    }
    EXPECT_EQ(count(t.dm()), QStringLiteral("2"));
}

TEST(Transaction, StatementsRunLaterKeepTheirOrderAndTheirFailures)
{
    TestDatabase t;
    makeTable(t.dm());
    auto& conn = t.dm().ADOConn;
    {
        db::Transaction tx(conn);
        conn.execLater(QStringLiteral("insert into t (n) values (?)"), {1});
        {
            db::Transaction inner(conn);   // rolled back alone, its savepoint never answered
            conn.execLater(QStringLiteral("insert into t (n) values (?)"), {2});
        }
        conn.execLater(QStringLiteral("update t set n=n+10"));
        // A statement that answers sees what went before it.
        EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select group_concat(n) from t")), QStringLiteral("11"));
        conn.execLater(QStringLiteral("insert into t (n) values (?)"), {3});
        tx.commit();
    }
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select group_concat(n) from t")), QStringLiteral("11,3"));

    // A failure shows at the next statement that answers at the latest, and undoes the whole.
    EXPECT_THROW(
        {
            db::Transaction tx(conn);
            conn.execLater(QStringLiteral("insert into t (n) values (?)"), {4});
            conn.execLater(QStringLiteral("insert into no_such_table values (5)"));
            conn.execLater(QStringLiteral("insert into t (n) values (?)"), {6});
            tx.commit();
        },
        db::DbError);
    EXPECT_EQ(count(t.dm()), QStringLiteral("2"));
    EXPECT_EQ(conn.transactionDepth(), 0);

    // An inner level's failure shows at its commit at the latest, so that its caller can undo
    // that level alone and go on.
    {
        db::Transaction tx(conn);
        try {
            db::Transaction inner(conn);
            conn.execLater(QStringLiteral("insert into t (n) values (?)"), {7});
            conn.execLater(QStringLiteral("insert into no_such_table values (8)"));
            inner.commit();
            ADD_FAILURE() << "the inner level committed";
        } catch (const db::DbError&) {
        }
        conn.execLater(QStringLiteral("insert into t (n) values (?)"), {9});
        tx.commit();
    }
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select group_concat(n) from t")), QStringLiteral("11,3,9"));

    // A level nobody undoes alone fails with the level around it, at that one's commit at the
    // latest, which its caller undoes.
    {
        db::Transaction tx(conn);
        try {
            db::Transaction around(conn);
            conn.execLater(QStringLiteral("insert into t (n) values (?)"), {10});
            {
                db::Transaction part(conn, db::Transaction::Failure::ShowsWithOuter);
                conn.execLater(QStringLiteral("insert into t (n) values (?)"), {11});
                conn.execLater(QStringLiteral("insert into no_such_table values (12)"));
                part.commit();
            }
            around.commit();
            ADD_FAILURE() << "the level around it committed";
        } catch (const db::DbError&) {
        }
        conn.execLater(QStringLiteral("insert into t (n) values (?)"), {13});
        tx.commit();
    }
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select group_concat(n) from t")), QStringLiteral("11,3,9,13"));
    // Outside a transaction it runs at once.
    conn.execLater(QStringLiteral("delete from t"));
    EXPECT_EQ(count(t.dm()), QStringLiteral("0"));
}


namespace {

// The setting that decides whether a commit waits for the disk.
QString durability(db::TF_DataModule& dm)
{
    return dm.getSqlValue(testing_support::onServer() ? QStringLiteral("show synchronous_commit")
                                                      : QStringLiteral("pragma synchronous"));
}

}  // namespace

TEST(DeferredDurability, CommitsStayWholeAndTheSettingComesBack)
{
    TestDatabase t;
    makeTable(t.dm());
    auto& conn = t.dm().ADOConn;
    const QString durable = durability(t.dm());
    {
        db::DeferredDurability deferred(conn);
        EXPECT_EQ(durability(t.dm()), testing_support::onServer() ? QStringLiteral("off") : QStringLiteral("1"));
        {
            db::Transaction tx(conn);
            t.dm().execSql(QStringLiteral("insert into t (n) values (1)"));
            tx.commit();
        }
        {
            db::Transaction tx(conn);
            t.dm().execSql(QStringLiteral("insert into t (n) values (2)"));
        }   // rolled back as ever
    }
    EXPECT_EQ(durability(t.dm()), durable);
    EXPECT_EQ(count(t.dm()), QStringLiteral("1"));
    {
        db::Transaction tx(conn);
        db::DeferredDurability inside(conn);   // the outer commit decides
        EXPECT_EQ(durability(t.dm()), durable);
    }
}

TEST(TwoConnections, OneWritesWhileTheOtherReads)
{
    TestDatabase t;
    makeTable(t.dm());
    auto other = t.secondUser();

    db::Dataset& list = t.dm().query(u"Q_Goods");
    t.dm().openQuery(list, QStringLiteral("select * from t"));   // stays open, holds no lock
    {
        db::Transaction tx(other->ADOConn);
        other->execSql(QStringLiteral("insert into t (n) values (0)"));
        EXPECT_EQ(count(t.dm()), QStringLiteral("0")) << "readers see the last committed state";
        tx.commit();
    }
    EXPECT_EQ(count(t.dm()), QStringLiteral("1"));

    // Two writers in threads: each waits for the other instead of failing with "locked".
    auto writer = [&](db::TF_DataModule& dm) {
        for (int i = 0; i < 50; ++i) {
            db::Transaction tx(dm.ADOConn);
            const int n = dm.getSqlValue(QStringLiteral("select count(*) from t")).toInt();
            dm.execSql(QStringLiteral("insert into t (n) values (?)"), {n});
            tx.commit();
        }
    };
    auto third = t.secondUser();
    std::thread a(writer, std::ref(*other));
    std::thread b(writer, std::ref(*third));
    a.join();
    b.join();
    EXPECT_EQ(count(t.dm()), QStringLiteral("101"));
    EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("select count(distinct n) from t")), QStringLiteral("101"));
}

// A writer that finds the lock taken waits instead of failing, and the operator is told once it
// has waited a second; the note goes when the lock is had.
TEST(TwoConnections, AWriterWaitsForTheLockAndIsTold)
{
    TestDatabase t;
    makeTable(t.dm());
    if (!testing_support::onServer()) {
        EXPECT_EQ(t.dm().getSqlValue(QStringLiteral("pragma journal_mode")), QStringLiteral("wal"));
    }
    auto other = t.secondUser();

    std::binary_semaphore holding{0};
    std::binary_semaphore told{0};
    std::vector<bool> notices;
    t.dm().ADOConn.setBusyNotice([&](bool waiting) {
        notices.push_back(waiting);
        if (waiting)
            told.release();
    });
    std::thread holder([&] {
        db::Transaction tx(other->ADOConn);
        other->execSql(QStringLiteral("insert into t (n) values (1)"));
        holding.release();
        // Held until the waiter has been told (or long past when it would have been).
        (void)told.try_acquire_for(std::chrono::seconds(25));
        tx.commit();
    });
    holding.acquire();
    EXPECT_EQ(count(t.dm()), QStringLiteral("0")) << "a reader does not wait for the writer";
    {
        db::Transaction tx(t.dm().ADOConn);
        t.dm().execSql(QStringLiteral("insert into t (n) values (2)"));
        tx.commit();
    }
    holder.join();
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    EXPECT_EQ(count(t.dm()), QStringLiteral("2"));
}

// The server numbers its values: every ? outside quotes and comments becomes $n, ?NNN names
// its own, and a bare ? after it goes on from the highest.
TEST(ServerStatements, NumberTheirValuesAsTheFileDoes)
{
    struct Case {
        const char* sql;
        const char* numbered;
        int count;
    } cases[] = {
        {"select ? , ?", "select $1 , $2", 2},
        {"select '?', \"a?\", 'it''s ?' -- ?\n, ?", "select '?', \"a?\", 'it''s ?' -- ?\n, $1", 1},
        {"select /* ? */ ?2, ?1, ?", "select /* ? */ $2, $1, $3", 3},
        {"select 'unclosed ?", "select 'unclosed ?", 0},
    };
    for (const Case& c : cases) {
        int count = -1;
        EXPECT_EQ(db::numberedParameters(QString::fromUtf8(c.sql), &count), QByteArray(c.numbered)) << c.sql;
        EXPECT_EQ(count, c.count) << c.sql;
    }
}

// A statement that runs again is kept prepared on the server; kept, it answers as it does
// anew: with other values, alone and deferred; with the same text whose value is of another
// type; after the schema changed on its own connection and on another; inside a transaction
// that failed and after it; and beyond the number of statements a session keeps.
TEST(ServerStatements, KeptPreparedAnswerAsNewOnes)
{
    TestDatabase t;
    auto& dm = t.dm();
    makeTable(dm);
    const auto value = [&](const QString& sql, const db::Params& params) { return dm.getSqlValue(sql, params); };
    const QString insert = QStringLiteral("insert into t (n) values (?)");
    const QString byValue = QStringLiteral("select count(*) from t where n=?");
    const QString above = QStringLiteral("select count(*) from t where n>?");

    for (int n = 1; n <= 4; ++n)
        dm.execSql(insert, {n});
    {
        db::Transaction tx(dm.ADOConn);
        for (int n = 5; n <= 8; ++n)
            dm.ADOConn.execLater(insert, {n});
        tx.commit();
    }
    for (int n = 0; n <= 9; ++n)
        EXPECT_EQ(value(byValue, {n}), n >= 1 && n <= 8 ? u"1" : u"0") << n;

    if (testing_support::onServer()) {
        // "$2" is no value of the statement's own, so it goes as text: the same text then adds
        // a text to a number, which the server refuses.
        const auto second = [&](const QString& sql) {
            db::Statement st(dm.ADOConn, sql);
            st.bind({1, 2, 3});
            st.step();
            return st.value(1).toText();
        };
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(second(QStringLiteral("select ?1, ?2 + 0, ?3")), u"2");
        EXPECT_THROW(second(QStringLiteral("select ?1, $2 + 0, ?3")), db::DbError);
        EXPECT_EQ(second(QStringLiteral("select ?1, ?2 + 0, ?3")), u"2");
    }

    const auto columns = [&] {
        db::Statement st(dm.ADOConn, QStringLiteral("select * from t where n=?"));
        st.bind({1});
        EXPECT_TRUE(st.step());
        return st.columnCount();
    };
    const int before = columns();
    EXPECT_EQ(columns(), before);
    EXPECT_EQ(columns(), before);
    dm.execSql(QStringLiteral("alter table t add column m int"));
    EXPECT_EQ(columns(), before + 1);
    EXPECT_EQ(columns(), before + 1);
    auto other = t.secondUser();
    other->execSql(QStringLiteral("alter table t add column k int"));
    EXPECT_EQ(columns(), before + 2);
    EXPECT_EQ(columns(), before + 2);

    // The server refuses every statement after a failure; the file goes on.
    EXPECT_EQ(value(above, {7}), u"1");
    {
        db::Transaction tx(dm.ADOConn);
        dm.execSql(insert, {20});
        EXPECT_THROW(dm.execSql(QStringLiteral("insert into no_such_table values (1)")), db::DbError);
        for (const QString& sql : {byValue, above}) {
            bool threw = false;
            try {
                value(sql, {1});
            } catch (const db::DbError&) {
                threw = true;
            }
            EXPECT_EQ(threw, dm.ADOConn.transactionLost()) << sql.toStdString();
        }
    }
    EXPECT_EQ(value(byValue, {20}), u"0");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(value(above, {4}), u"4");
        EXPECT_EQ(value(byValue, {4}), u"1");
    }

    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(value(QStringLiteral("select ? + %1").arg(i), {round}), QString::number(round + i)) << i;
}

// A server that cannot be reached is an open error naming the host and the database, and
// never the password.
TEST(OpenFailures, AnUnreachableServerNamesWhereButNotThePassword)
{
    db::Connection conn;
    try {
        db::ServerAddress a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = 1;
        a.name = QStringLiteral("corvane");
        a.user = QStringLiteral("clerk");
        a.password = QStringLiteral("s3cret-pw");
        conn.openServer(a);
        FAIL() << "nothing listens on port 1";
    } catch (const db::OpenError& e) {
        EXPECT_TRUE(e.message().contains(u"127.0.0.1:1/corvane")) << e.what();
        EXPECT_FALSE(e.message().contains(u"s3cret-pw")) << e.what();
    }
    EXPECT_FALSE(conn.connected());
}

TEST(OpenFailures, AreTheirOwnType)
{
    SKIP_ON_SERVER("files that are missing or of another kind");
    TestDatabase t;
    const QString data = t.folder() + QStringLiteral("data/");
    QFile garbage(data + QStringLiteral("garbage.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    for (const QString& file : {QStringLiteral("missing.mdb"), QStringLiteral("garbage.mdb"), QString()}) {
        EXPECT_THROW(t.dm().connectDatabase(file), db::OpenError) << file.toStdString();
    }
    // A failed open leaves no half-open connection behind.
    EXPECT_FALSE(t.dm().ADOConn.connected());
    EXPECT_NO_THROW(t.dm().connectDatabase(QStringLiteral("jxc.mdb")));
    EXPECT_THROW(t.dm().execSql(QStringLiteral("select * from nothing_here")), db::DbError);
}

// More rows than one batch holds, and a last batch that is not full: every queued row gets its
// own figures, a row not queued keeps its own.
TEST(RowUpdates, FullBatchesAndTheRestEachGetTheirRows)
{
    TestDatabase t;
    auto& dm = t.dm();
    dm.execSql(testing_support::createTableSql("t", "a numeric(28,8), b numeric(28,8)"));
    constexpr int kRows = 2 * db::RowUpdates::kBatch + 17;
    {
        db::Transaction tx(dm.ADOConn);
        for (int i = 0; i < kRows + 1; ++i)
            dm.execSql(QStringLiteral("insert into t (a, b) values (-1, -1)"));
        db::RowUpdates updates(dm.ADOConn, QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("b")});
        for (int id = 1; id <= kRows; ++id)
            updates.add(id, {id * 0.5, double(-id)});
        updates.flush();
        tx.commit();
    }
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from t where a=id*0.5 and b=-id")), QString::number(kRows));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select a from t where id=?"), {kRows + 1}), QStringLiteral("-1"));
}

// Full batches and a last one that is not: every row lands once with its own values beside the
// row's literals, in the order given; a row with too few values is refused before it is queued.
TEST(RowInserts, FullBatchesAndTheRestLandInOrder)
{
    TestDatabase t;
    auto& dm = t.dm();
    dm.execSql(testing_support::createTableSql("t", "k varchar(20), a numeric(28,8), tag varchar(10)"));
    db::Transaction tx(dm.ADOConn);
    db::RowInserts inserts(dm.ADOConn, QStringLiteral("t"), {QStringLiteral("k"), QStringLiteral("a"), QStringLiteral("tag")},
                           QStringLiteral("(?, ?, 'fill')"));
    const int rows = 2 * inserts.rowsPerStatement() + 17;
    for (int i = 0; i < rows; ++i)
        inserts.add({QStringLiteral("K%1").arg(i), i * 0.25});
    EXPECT_THROW(inserts.add({QStringLiteral("short")}), std::invalid_argument);
    inserts.flush();
    tx.commit();
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from t where tag='fill' and k='K' || cast(id - 1 as varchar(20)) and a=(id - 1) * 0.25")),
              QString::number(rows));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select count(*) from t")), QString::number(rows));
}

// A session the server ended is made again before the next action: a read by itself, a write
// of a transaction that lost its session never. While the server lets nobody in, the operator
// is asked whether to try again; "No" ends the action with the reason.
TEST(ServerReconnection, TheNextActionConnectsAgainAndAFailedTryAsksTheOperator)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "about the connection to the server";
    TestDatabase t;
    auto& dm = t.dm();
    makeTable(dm);
    std::vector<QString> notes, asked;
    dm.ADOConn.setReconnectHandlers([&](const QString& note) { notes.push_back(note); },
                                    [&](const QString& reason) {
                                        asked.push_back(reason);
                                        return false;
                                    });
    const QString database = dm.getSqlValue(QStringLiteral("select current_database()"));
    db::ServerAddress maintenance = dm.installation().serverAddress();
    maintenance.name = QStringLiteral("postgres");
    db::Connection admin;
    admin.openServer(maintenance);
    const auto endSession = [&] {
        db::Statement end(admin, QStringLiteral("select pg_terminate_backend(pid, 10000) from pg_stat_activity "
                                                "where datname=? and pid<>pg_backend_pid()"));
        end.bind({database});
        end.step();
    };

    endSession();
    EXPECT_EQ(count(dm), u"0");
    EXPECT_EQ(notes, (std::vector<QString>{QString::fromUtf16(db::kReconnecting), QString::fromUtf16(db::kReconnected)}));

    {
        db::Transaction tx(dm.ADOConn);
        dm.execSql(QStringLiteral("insert into t (n) values (1)"));
        endSession();
        EXPECT_THROW(dm.execSql(QStringLiteral("insert into t (n) values (2)")), db::ConnectionLost);
        EXPECT_THROW(dm.execSql(QStringLiteral("insert into t (n) values (3)")), db::ConnectionLost);
        EXPECT_THROW(tx.commit(), db::ConnectionLost);
    }
    EXPECT_EQ(count(dm), u"0");

    admin.exec(QStringLiteral("alter database %1 allow_connections false").arg(db::identifier(database)));
    endSession();
    try {
        count(dm);
        ADD_FAILURE() << "the server lets nobody in";
    } catch (const db::ConnectionLost& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf16(db::kReconnectFailed).section(u' ', 0, 0))) << e.what();
        EXPECT_TRUE(e.message().contains(dm.installation().serverAddress().describe())) << e.what();
    }
    EXPECT_EQ(asked.size(), 1u);
    admin.exec(QStringLiteral("alter database %1 allow_connections true").arg(db::identifier(database)));
    dm.execSql(QStringLiteral("insert into t (n) values (4)"));
    EXPECT_EQ(count(dm), u"1");
    EXPECT_EQ(asked.size(), 1u);
}

// sslmode and the password file of corvane.ini reach the server: TLS when it is required, a
// server certificate checked against the host name with verify-full, and the password taken
// from the file; the password is in no message.
TEST(ServerSecrets, TlsAsCorvaneIniSaysAndThePasswordFromItsFile)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "about the connection to the server";
    QTemporaryDir certs;
    const QString key = certs.path() + QStringLiteral("/server.key"), crt = certs.path() + QStringLiteral("/server.crt");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), crt});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    const int port = testing_support::freeLoopbackPort();
    testing_support::OwnCluster cluster({port, certs.path(), {}});
    ASSERT_EQ(cluster.error(), u"");
    const QString password = QStringLiteral("tls-pw-9f3e");
    {
        db::Connection admin;
        admin.openServer(cluster.socketAddress(QStringLiteral("postgres")));
        admin.exec(QStringLiteral("alter role corvane_test password '%1'").arg(password));
    }
    const QString passFile = certs.path() + QStringLiteral("/pgpass");
    {
        QFile f(passFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("*:%1:*:corvane_test:%2\n").arg(port).arg(password).toUtf8());
    }
    QFile::setPermissions(passFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const struct {
        const char* host;
        const char* sslMode;
        bool withRoot;
        const char* wrongPassword;
        const char* outcome;   // "tls", or a word of the refusal
    } cases[] = {
        {"127.0.0.1", "require", false, nullptr, "tls"},
        {"localhost", "verify-full", true, nullptr, "tls"},
        {"127.0.0.1", "verify-full", true, nullptr, "localhost"},   // the certificate names another host
        {"127.0.0.1", "disable", false, nullptr, "127.0.0.1"},      // the server takes TLS only
        {"127.0.0.1", "require", false, "wrong-pw-77", "password"},
    };
    for (const auto& c : cases) {
        db::ServerAddress a;
        a.host = QString::fromLatin1(c.host);
        a.port = port;
        a.name = QStringLiteral("postgres");
        a.user = QStringLiteral("corvane_test");
        a.sslMode = QString::fromLatin1(c.sslMode);
        a.sslRootCert = c.withRoot ? crt : QString();
        a.passFile = passFile;
        a.password = c.wrongPassword ? QString::fromLatin1(c.wrongPassword) : QString();
        db::Connection conn;
        QString outcome;
        try {
            conn.openServer(a);
            outcome = db::sqlValueText(conn, QStringLiteral("select ssl from pg_stat_ssl where pid=pg_backend_pid()"), {})
                              == u"1"
                          ? QStringLiteral("tls")
                          : QStringLiteral("plain");
        } catch (const db::OpenError& e) {
            outcome = e.message();
            EXPECT_TRUE(outcome.contains(a.describe())) << e.what();
        }
        EXPECT_TRUE(outcome.contains(QString::fromLatin1(c.outcome))) << c.host << " " << c.sslMode << ": " << outcome.toStdString();
        EXPECT_FALSE(outcome.contains(password)) << outcome.toStdString();
        if (c.wrongPassword) {
            EXPECT_FALSE(outcome.contains(QString::fromLatin1(c.wrongPassword))) << outcome.toStdString();
        }
    }
}
