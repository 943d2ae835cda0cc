/*
 * Backs up and restores the server database by running pg_dump and pg_restore as child processes.
 * run() starts a tool with the connection data in its environment and reports success, output and
 * an error text. A dump goes to a partial file, is checked, and is then passed on with the result
 * of that check; a restore checks its file with the same function before it touches the database.
 * These calls block until the tool ends or the time limit is reached.
 */
#include "shell/server_backup.h"

#include "shell/backup.h"
#include "shell/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace shell {

namespace {

// 30 minutes, for a whole dump or restore.
constexpr int kToolTimeoutMs = 30 * 60 * 1000;

// The newest installed server's tool, or the one on the PATH.
QString tool(const QString& name)
{
    // The folder names are compared as numbers, since as text "9" would rank above "16"; a name
    // that is no number counts as 0 and is tried last. The newest comes first because pg_dump
    // refuses a server newer than itself.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto v = versions.crbegin(); v != versions.crend(); ++v) {
        const QString path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(*v, name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return name;
}

// Whenever `ok` is false after a run, `error` holds a text that can be shown.
struct ToolRun {
    bool ok = false;
    QString output;
    QString error;
};

// Runs the tool with the address in its environment; the password never appears on the
// command line, where other users of the machine could list it.
ToolRun run(const QString& name, const QStringList& arguments, const db::ServerAddress* address = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings inherited from the program's own environment are removed first. Otherwise an
    // optional value left empty below would silently be taken from there, and the tool could
    // connect differently from what `address` says.
    for (const char* key : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGPASSWORD", "PGPASSFILE", "PGSERVICE",
                            "PGSSLMODE", "PGSSLROOTCERT"})
        env.remove(QString::fromLatin1(key));
    if (address) {
        env.insert(QStringLiteral("PGHOST"), address->host);
        env.insert(QStringLiteral("PGPORT"), QString::number(address->port));
        env.insert(QStringLiteral("PGUSER"), address->user);
        env.insert(QStringLiteral("PGDATABASE"), address->name);
        // An empty password stays unset, so that the tool can look it up in the password file.
        if (!address->password.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), address->password);
        // The tools reach the server as securely as the program does.
        const std::pair<const char*, QString> optional[] = {{"PGPASSFILE", address->passFile},
                                                            {"PGSSLMODE", address->sslMode},
                                                            {"PGSSLROOTCERT", address->sslRootCert}};
        for (const auto& [key, value] : optional)
            if (!value.isEmpty())
                env.insert(QString::fromLatin1(key), value);
        // Seconds: an unreachable server fails soon instead of using up the half hour.
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    }
    p.setProcessEnvironment(env);
    p.start(tool(name), arguments);
    ToolRun r;
    if (!p.waitForStarted()) {
        r.error = QString::fromUtf16(kServerToolMissing).arg(name);
        return r;
    }
    // A tool that reads standard input gets its end at once instead of waiting for text nobody
    // will type.
    p.closeWriteChannel();
    if (!p.waitForFinished(kToolTimeoutMs)) {
        p.kill();
        // Waits for the killed process to be gone before `p` is destroyed.
        p.waitForFinished();
        r.error = QString::fromUtf16(kServerToolTimedOut).arg(name);
        return r;
    }
    r.output = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    // Both tests are needed, because the exit code means nothing after a crash.
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Only the first three lines of the tool's message are kept, so that it fits a message box.
    if (!r.ok)
        r.error = err.isEmpty() ? QString::fromUtf16(kServerToolFailed).arg(name) : err.section(u'\n', 0, 2);
    return r;
}

}  // namespace

QString checkServerBackupFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QString::fromUtf16(kFileMissing);
    // Listing reads the archive's table of contents without connecting to a server, so no address
    // is passed.
    const ToolRun list = run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
    if (!list.ok)
        return QString::fromUtf16(kNotServerBackup);
    // Matches an entry such as "215; 1259 16400 TABLE public jxc_xtcs owner". The multiline option
    // lets ^ match at each line, and the blank after the name keeps out tables whose names only
    // begin that way.
    static const QRegularExpression settings(QStringLiteral("^\\d+; \\d+ \\d+ TABLE public jxc_xtcs "),
                                             QRegularExpression::MultilineOption);
    if (!settings.match(list.output).hasMatch())
        return QString::fromUtf16(kNotOurDatabase);
    return {};
}

CopyResult dumpServerDatabase(const db::ServerAddress& address, const QString& target)
{
    CopyResult result;
    if (!QFileInfo(target).absoluteDir().exists()) {
        result.error = QString::fromUtf16(kFolderMissing);
        return result;
    }
    // The dump is written beside the target, so a dump that fails leaves an existing backup as it
    // was.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    const ToolRun dump = run(QStringLiteral("pg_dump"),
                             {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                              QStringLiteral("--file=") + partial},
                             &address);
    if (!dump.ok) {
        QFile::remove(partial);
        result.error = dump.error;
        return result;
    }
    return placeCheckedCopy(partial, target, checkServerBackupFile(partial));
}

QString restoreServerDatabase(const db::ServerAddress& address, const QString& file)
{
    // Checked before anything else, because the restore drops existing objects before it creates
    // them anew.
    if (const QString problem = checkServerBackupFile(file); !problem.isEmpty())
        return problem;
    // As one transaction that stops at the first error, a failed restore is rolled back and the
    // database keeps its old content. --if-exists belongs to this: dropping an object the database
    // lacks would otherwise be such an error. --dbname is needed even with PGDATABASE set, since
    // without it pg_restore does not restore into a database.
    const ToolRun restore = run(QStringLiteral("pg_restore"),
                                {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
                                 QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                 QStringLiteral("--dbname=") + address.name, file},
                                &address);
    return restore.ok ? QString() : restore.error;
}

}  // namespace shell
