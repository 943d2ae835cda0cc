// The disk failing under the database file, and the file taken away while the program runs:
// the action ends whole with a message that names the cause, nothing is half written, and the
// program goes on once the cause is gone.

#include "db/errors.h"
#include "db/texts.h"
#include "shell/backup.h"
#include "tests/pos/two_pc_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <atomic>
#include <functional>
#include <sqlite3.h>

namespace {

using namespace two_pc;

// SQLite's own way to put a file system under a database: a VFS over the usual one, whose
// writes fail with `failure` while it is set (SQLITE_FULL: the disk is full).
class FaultyDisk {
public:
    // Starts from a copy of the usual VFS, so everything but opening a file keeps its usual
    // function. Files opened through it get the method table filled here, whose entries pass each
    // call on to the real file.
    FaultyDisk()
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty";
        // SQLite allocates this many bytes per open file. They have to hold our File and, directly
        // behind it, whatever the usual VFS needs.
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyDisk::open;
        // The 1 makes this the default, so a database opened later goes through it without naming
        // it. The object must therefore exist before the database is opened.
        sqlite3_vfs_register(&vfs_, 1);
        methods_ = {};
        // Version 3 tells SQLite that the shared-memory entries and xFetch and xUnfetch are filled
        // in as well.
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
        // The failure is read once into a local, so the value tested is also the value returned,
        // even if it is changed in between. A failing write does not touch the real file.
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            const int failing = disk(f)->failure;
            return failing != SQLITE_OK ? failing : real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        // Truncating changes the file as well, so it fails together with writing. Reading, syncing
        // and locking go on working.
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            const int failing = disk(f)->failure;
            return failing != SQLITE_OK ? failing : real(f)->pMethods->xTruncate(real(f), n);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
        methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return real(f)->pMethods->xCheckReservedLock(real(f), r);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return real(f)->pMethods->xFileControl(real(f), op, a);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int i, int n, int w, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), i, n, w, p);
        };
        methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return real(f)->pMethods->xFetch(real(f), o, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), o, p);
        };
    }
    ~FaultyDisk() { sqlite3_vfs_unregister(&vfs_); }
    // SQLite keeps the address of vfs_, and open files point to this object and its method table,
    // so it must be neither copied nor moved.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Read at every write and truncation, so a change also acts on files that are already open.
    std::atomic<int> failure{SQLITE_OK};

private:
    // base must stay the first member: SQLite knows the file only as a sqlite3_file at this
    // address, and the casts rely on it.
    struct File {
        sqlite3_file base;
        FaultyDisk* disk;
    };
    // One File further on is where the real file begins, in the space reserved through szOsFile.
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
    static FaultyDisk* disk(sqlite3_file* f) { return reinterpret_cast<File*>(f)->disk; }

    // Opens the real file behind ours. It is given real_ and not the registered copy, whose
    // pAppData holds this object instead of the usual VFS's own data.
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
    {
        auto* self = static_cast<FaultyDisk*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        // SQLite closes a file after a failed open if its pMethods is set, so it stays null until
        // the real file has methods to forward to.
        file->base.pMethods = nullptr;
        file->disk = self;
        const int rc = self->real_->xOpen(self->real_, name, real(f), flags, outFlags);
        // Depends on the real file's methods and not on rc: even after an error, a file that has
        // them must still be closed through ours.
        if (real(f)->pMethods)
            file->base.pMethods = &self->methods_;
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

// Each test starts with one sale that is saved but not approved, and approves it as the action to
// be disturbed. The same sale is used to the end of the test, so anything a failed attempt left
// behind would show in the later checks.
class FileFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The faults act on a local database file, so the tests are skipped when the database is
        // on a server.
        SKIP_ON_SERVER("the disk under the database file");
        t_ = std::make_unique<testing_support::TestDatabase>(testing_support::TestDatabase::Tables::All);
        prepare(*t_);
        s_ = officeState(dm(), QStringLiteral("甲"));
        sale_ = saveSale(dm(), s_, ask_, 2).number;
        ASSERT_FALSE(sale_.isEmpty());
    }

    db::TF_DataModule& dm() { return t_->dm(); }
    // Returns the reason for refusing, or an empty text when the approval went through.
    QString approve() { return sales::approveSale(dm(), s_, sale_).refusal; }
    // Untouched by the approval: status still 0 and no goods rows under the sale's number, with
    // the check of whole postings on top.
    void expectPending(const std::string& where)
    {
        EXPECT_EQ(value(dm(), "select ls_status from jxc_lsxsd where gl_djh=?", {sale_}), u"0") << where;
        EXPECT_EQ(value(dm(), "select count(*) from jxc_goodslist where gl_djh=?", {sale_}), u"0") << where;
        expectWholePostings(dm(), where);
    }
    void expectApproved(const std::string& where)
    {
        EXPECT_EQ(value(dm(), "select ls_status from jxc_lsxsd where gl_djh=?", {sale_}), u"1") << where;
        expectWholePostings(dm(), where);
    }

    // Declared before the database, so it is registered when the database is opened and is
    // destroyed only after the database has been closed.
    FaultyDisk disk_;
    std::unique_ptr<testing_support::TestDatabase> t_;
    common::RunState s_;
    Yes ask_;
    QString sale_;
};

// A full disk, a disk that fails to write, a file that may only be read: the approval says
// which, posts nothing, and goes through once the disk is back.
TEST_F(FileFaults, TheApprovalNamesTheCauseLeavesNothingAndGoesThroughOnceTheDiskIsBack)
{
    const QString path = t_->databasePath();
    // fail brings the fault about and mend takes it away again. The first two cases switch the
    // disk's failure code, the third opens the same file again for reading only and then in the
    // usual mode.
    const struct Case {
        const char* what;
        const char16_t* message;
        std::function<void()> fail, mend;
    } cases[] = {
        {"a full disk", db::kDiskFull, [&] { disk_.failure = SQLITE_FULL; }, [&] { disk_.failure = SQLITE_OK; }},
        {"a write error", db::kDiskError, [&] { disk_.failure = SQLITE_IOERR_WRITE; }, [&] { disk_.failure = SQLITE_OK; }},
        {"a read-only file", db::kFileReadOnly, [&] { dm().ADOConn.open(path, db::OpenMode::ReadOnly); },
         [&] { dm().ADOConn.open(path); }},
    };
    for (const Case& c : cases) {
        c.fail();
        EXPECT_EQ(approve(), QString::fromUtf16(c.message)) << c.what;
        // Mended before the check, so the state is read with the disk working, and the next case
        // starts without the last fault.
        c.mend();
        expectPending(c.what);
    }
    // The same sale after three refused attempts: none of them may stand in the way of a later
    // approval.
    EXPECT_EQ(approve(), u"");
    expectApproved("once the disk is back");
}

// A backup that the full disk cannot take says so, leaves the backups made before as they
// were and no half file beside them.
TEST_F(FileFaults, ABackupOnAFullDiskSaysSoAndLeavesTheOldBackupsAlone)
{
    const QString folder = t_->folder() + QStringLiteral("backups/");
    QDir().mkpath(folder);
    const shell::BackupRun first = shell::backupToFolder(dm(), folder, QStringLiteral("jxc"), true);
    ASSERT_EQ(first.outcome, shell::BackupOutcome::Done) << first.error.toStdString();
    // Compares by a hash of the whole file, so a change that keeps name and size is noticed too.
    const auto contents = [](const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    };
    const QByteArray before = contents(first.file);

    // A minute later, so that the second run does not share its time with the first.
    t_->clock().set(testing_support::kNow.addSecs(60));
    disk_.failure = SQLITE_FULL;
    const shell::BackupRun full = shell::backupToFolder(dm(), folder, QStringLiteral("jxc"), true);
    // Cleared before the checks, so the fault is limited to the one backup run.
    disk_.failure = SQLITE_OK;
    EXPECT_EQ(full.outcome, shell::BackupOutcome::Failed);
    EXPECT_TRUE(full.error.contains(QString::fromUtf16(db::kDiskFull))) << full.error.toStdString();
    // The list must hold exactly the first backup, so a file left over from the failed run fails
    // the test whatever its name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(first.file).fileName()});
    EXPECT_EQ(contents(first.file), before);

    EXPECT_EQ(shell::backupToFolder(dm(), folder, QStringLiteral("jxc"), true).outcome, shell::BackupOutcome::Done);
}

// The file moved away, then an empty file put in its place: every action is refused, nothing
// is written to either; with the file back the approval goes through.
TEST_F(FileFaults, AFileTakenAwayOrReplacedIsNeverWrittenTo)
{
    const QString path = t_->databasePath();
    const QString away = t_->folder() + QStringLiteral("away.mdb");
    // The file is renamed while the database is still open. The approval must notice that the path
    // no longer leads to it.
    ASSERT_TRUE(QFile::rename(path, away));
    EXPECT_EQ(approve(), QString::fromUtf16(db::kFileMoved));
    // A plain statement is refused as well, so the protection does not depend on the approval. The
    // check after it shows that no new file is created at the old path.
    EXPECT_THROW(dm().execSql(QStringLiteral("update jxc_lsxsd set ls_note='x'")), db::DbError);
    EXPECT_FALSE(QFile::exists(path));

    // A file at the right path is not enough: this one is empty and not the database that was
    // opened. Its size must still be 0 after the attempt.
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(approve(), QString::fromUtf16(db::kFileMoved));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    expectPending("while the file is away");

    // The empty file has to go first, because QFile::rename does not overwrite an existing file.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(away, path));
    EXPECT_EQ(approve(), u"");
    expectApproved("with the file back");
}

}  // namespace
