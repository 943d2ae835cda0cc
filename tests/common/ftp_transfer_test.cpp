// The FTP client against a real FTP server: Debian's pyftpdlib on 127.0.0.1.

#include "common/ftp_transfer.h"
#include "tests/members/fake_peer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using members_test::FakePeer;

namespace {

const QString kFolder = QStringLiteral("合同文件");
// A short limit keeps the cases that fail from holding the test run up for long.
const common::FtpTimeouts kShort{3000, 3000};

QString script()
{
    return QStringLiteral(CORVANE_COMMON_TEST_DIR "/fake_ftp.py");
}

// Opening with WriteOnly cuts an existing file to nothing first, so a seeded file holds just these
// bytes. A short write counts as failure, and callers assert the result before going on.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// The peer is started with the same account and folder that settings() hands to the client, so the
// two must be changed together. Each test builds its own Server, which gives it a fresh local
// folder, removed again at the end.
struct Server {
    FakePeer peer{script(), {QStringLiteral("clerk"), QStringLiteral("s3cret"), kFolder}};
    QTemporaryDir local;
    common::CurlFtpTransfer ftp{kShort};

    // Returned by value, so a test case can spoil its copy and the next call still gives working
    // settings. The port is text here, which is what makes a case like "21a" possible.
    common::FtpServer settings() const
    {
        return {QStringLiteral("127.0.0.1"), QStringLiteral("clerk"), QStringLiteral("s3cret"),
                QString::number(peer.port()), kFolder};
    }
    // Path of the file on disk behind the server, so tests can place or check a remote file
    // without an FTP transfer.
    QString held(const QString& name) const { return peer.filePath(QStringLiteral("root/") + kFolder + u'/' + name); }
    QString localFile(const QString& name) const { return local.filePath(name); }
    // The commands the server received, "CMD arg" each.
    QStringList commands() const
    {
        QStringList out;
        // Trimming matters for commands without an argument: "QUIT" plus a space plus nothing
        // becomes "QUIT", and the counts below compare whole entries.
        for (const QJsonObject& o : peer.requests())
            out << (o[QStringLiteral("cmd")].toString() + u' ' + o[QStringLiteral("arg")].toString()).trimmed();
        return out;
    }
};

QByteArray awkwardBytes()
{
    QByteArray bytes("a\r\nb\nc\rd\x1a\x00e", 12);
    // 7 and 256 share no factor, so any 256 steps in a row give each byte value once (0, 7, 14 and
    // so on), NUL, CR and LF among them. A transfer in text mode that touched line ends would
    // change the content.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7 % 256));
    return bytes;
}

}  // namespace

// A binary file goes up and comes back byte for byte, into the folder with one CWD after names
// were declared UTF-8, in active mode and binary, replacing the local file, and each transfer
// ends with QUIT.
TEST(FtpClient, SendsAndFetchesByteForByteInActiveModeAndQuits)
{
    Server s;
    ASSERT_GT(s.peer.port(), 0);
    const QByteArray bytes = awkwardBytes();
    ASSERT_TRUE(write(s.localFile(QStringLiteral("upload.bin")), bytes));
    // The remote name holds a space, a '#' and Chinese characters. In a URL a bare '#' starts the
    // fragment, so without escaping the server would see a name cut off before "#1.pdf".
    const common::FtpResult up = s.ftp.upload(s.settings(), s.localFile(QStringLiteral("upload.bin")), QStringLiteral("合同 2024#1.pdf"));
    ASSERT_TRUE(up.done) << up.error.toStdString();
    // Read from the server's disk, so the upload is proven on its own and a fault in download
    // cannot hide one here.
    EXPECT_EQ(read(s.held(QStringLiteral("合同 2024#1.pdf"))), bytes);

    ASSERT_TRUE(write(s.localFile(QStringLiteral("合同.pdf")), "an older copy, longer than nothing"));
    const common::FtpResult down =
        s.ftp.download(s.settings(), QStringLiteral("合同 2024#1.pdf"), s.localFile(QStringLiteral("合同.pdf")));
    ASSERT_TRUE(down.done) << down.error.toStdString();
    EXPECT_EQ(read(s.localFile(QStringLiteral("合同.pdf"))), bytes);
    // The two are upload.bin and 合同.pdf.
    EXPECT_EQ(QDir(s.local.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";

    const QStringList commands = s.commands();
    // The + 1 demands that CWD be the very next command after OPTS. If both were missing, -1 + 1 =
    // 0 would still differ from -1 and the check would fail.
    EXPECT_EQ(commands.indexOf(QStringLiteral("OPTS UTF8 ON")) + 1, commands.indexOf(QStringLiteral("CWD ") + kFolder))
        << "names are declared UTF-8 before the first one";
    // Two transfers ran, so each of these commands is expected once per transfer.
    EXPECT_EQ(commands.count(QStringLiteral("CWD ") + kFolder), 2);
    EXPECT_EQ(commands.count(QStringLiteral("TYPE I")), 2);
    EXPECT_EQ(commands.count(QStringLiteral("QUIT")), 2);
    EXPECT_TRUE(commands.contains(QStringLiteral("STOR 合同 2024#1.pdf")));
    EXPECT_TRUE(commands.contains(QStringLiteral("RETR 合同 2024#1.pdf")));
    // PASV and EPSV would mean passive mode, APPE and REST appending or resuming, MKD creating a
    // folder, and AUTH a switch to TLS.
    for (const QString& c : commands) {
        const QString verb = c.section(u' ', 0, 0);
        EXPECT_FALSE(verb == u"PASV" || verb == u"EPSV" || verb == u"APPE" || verb == u"MKD" || verb == u"REST" || verb == u"AUTH")
            << c.toStdString();
    }
    // PORT carries the client's address and a changing port number, so only the start can be
    // compared.
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const QString& c) { return c.startsWith(u"PORT "); }));
}

// An upload over a larger file of that name leaves the new size: the file is replaced, never
// appended to nor resumed.
TEST(FtpClient, AnUploadReplacesALargerFile)
{
    Server s;
    // Appending would leave 10010 bytes, and writing over the start without truncating would leave
    // 10000 with a tail of x.
    ASSERT_TRUE(write(s.held(QStringLiteral("20220828103000000.pdf")), QByteArray(10000, 'x')));
    ASSERT_TRUE(write(s.localFile(QStringLiteral("small.pdf")), "ten bytes!"));
    EXPECT_TRUE(s.ftp.upload(s.settings(), s.localFile(QStringLiteral("small.pdf")), QStringLiteral("20220828103000000.pdf")).done);
    EXPECT_EQ(read(s.held(QStringLiteral("20220828103000000.pdf"))), "ten bytes!");
}

// Every failure is one; a fetch that fails leaves the local file as it was, and settings that
// cannot be right reach no server at all.
TEST(FtpClient, FailuresChangeNothingAndBadSettingsNeverConnect)
{
    Server s;
    ASSERT_TRUE(write(s.held(QStringLiteral("there.pdf")), "on the server"));
    ASSERT_TRUE(write(s.localFile(QStringLiteral("send.pdf")), "to send"));
    // change spoils one thing in otherwise working settings or in the name. connects says whether
    // a login must reach this server.
    const struct {
        const char* what;
        void (*change)(common::FtpServer&, QString& name);
        bool connects;
    } cases[] = {
        {"wrong password", [](common::FtpServer& f, QString&) { f.password = QStringLiteral("wrong"); }, true},
        {"missing folder", [](common::FtpServer& f, QString&) { f.folder = QStringLiteral("没有"); }, true},
        {"file not there", [](common::FtpServer&, QString& n) { n = QStringLiteral("missing.pdf"); }, true},
        {"closed port", [](common::FtpServer& f, QString&) { f.port = QString::number(FakePeer::closedPort()); }, false},
        {"port 21a", [](common::FtpServer& f, QString&) { f.port = QStringLiteral("21a"); }, false},
        {"port 70000", [](common::FtpServer& f, QString&) { f.port = QStringLiteral("70000"); }, false},
        {"name with CR LF", [](common::FtpServer&, QString& n) { n = QStringLiteral("x\r\nDELE there.pdf"); }, false},
        {"name with a folder", [](common::FtpServer&, QString& n) { n = QStringLiteral("../there.pdf"); }, false},
        {"host with a path", [](common::FtpServer& f, QString&) { f.host = QStringLiteral("127.0.0.1/x"); }, false},
    };
    for (const auto& c : cases) {
        common::FtpServer settings = s.settings();
        QString name = QStringLiteral("there.pdf");
        c.change(settings, name);
        // The command log grows over all cases, so the check below compares with the count from
        // before. USER carries only the account name, so a wrong password still counts as a login.
        const qsizetype before = s.commands().count(QStringLiteral("USER clerk"));
        // Written anew in each round, so damage from one case cannot show up in the next.
        ASSERT_TRUE(write(s.localFile(QStringLiteral("合同.pdf")), "kept"));
        const common::FtpResult down = s.ftp.download(settings, name, s.localFile(QStringLiteral("合同.pdf")));
        EXPECT_FALSE(down.done) << c.what;
        EXPECT_FALSE(down.error.isEmpty()) << c.what;
        EXPECT_FALSE(down.error.contains(QStringLiteral("s3cret"))) << c.what;
        EXPECT_EQ(read(s.localFile(QStringLiteral("合同.pdf"))), "kept") << c.what;
        // Uploading to missing.pdf is a valid request, so this case only makes sense for the
        // download. QByteArray compares the text, where two char pointers would compare addresses.
        if (QByteArray(c.what) != "file not there") {
            EXPECT_FALSE(s.ftp.upload(settings, s.localFile(QStringLiteral("send.pdf")), name).done) << c.what;
        }
        EXPECT_EQ(s.commands().count(QStringLiteral("USER clerk")) > before, c.connects) << c.what;
    }
    // Proves that no failed upload replaced the file and that the DELE behind the CR LF was not
    // carried out.
    EXPECT_EQ(read(s.held(QStringLiteral("there.pdf"))), "on the server");
    EXPECT_EQ(QDir(s.local.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}
