/*
 * Checks the life of a contract and its attachment: refusal, saving, upload, viewing, fetching,
 * linking and deletion, together with the FTP settings. A save copies the chosen file into the
 * folder of the contract's type and writes the row; sendContractAttachment then uploads that copy
 * through a RecordingFtp, which notes the calls. For viewing, readContract builds the local paths
 * and fetchAttachment picks the file to open. Row, disk and recorded calls are compared, since
 * ht_path must agree with where the file really lies. The clock of the test database stands still
 * unless a test moves it, so stored names are known in advance.
 */
#include "common/approval_hooks.h"
#include "common/contracts.h"
#include "common/run_state.h"
#include "tests/common/recording_ftp.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using common_tests::RecordingFtp;
using testing_support::TestDatabase;

namespace {

// As the value of ht_path this marks an attachment as lying on the server; other values are local
// folders.
const QString kRemote = QString::fromUtf16(common::kRemoteContractFolder);

// Creates the parent folder first, because opening a file for writing does not. A write that
// stores fewer bytes than given counts as a failure.
bool write(const QString& path, const QByteArray& bytes = "contract")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QString sql(db::TF_DataModule& dm, const char* statement, const db::Params& params = {})
{
    return dm.getSqlValue(QString::fromUtf8(statement), params);
}

common::FtpServer server()
{
    return {QStringLiteral("127.0.0.1"), QStringLiteral("clerk"), QStringLiteral("s3cret"), QStringLiteral("21"),
            QStringLiteral("合同")};
}

// One database, program folder and operator for a test or for one table case. The member t must
// stay ahead of dm, because members are initialized in the order they are declared and dm refers
// into t.
struct Books {
    TestDatabase t{TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    QTemporaryDir picked;   // where the user's files lie
    Books() { state.curOperatorName = QStringLiteral("admin"); }

    QString file(const QString& name, const QByteArray& bytes = "contract")
    {
        const QString path = picked.filePath(name);
        write(path, bytes);
        return path;
    }
    // A form that passes every check. Its code is empty, which makes saveContract add a new
    // contract, and its side is left at the default, which is stored as type ghs. The spaces
    // around name and note are there to be trimmed.
    common::ContractForm form(const QString& chosen = {})
    {
        common::ContractForm f;
        f.party = QStringLiteral("100001");
        f.name = QStringLiteral(" 年度供货合同 ");
        f.date = QStringLiteral("2022-08-28");
        f.staff = QStringLiteral("100001");
        f.note = QStringLiteral(" 一年 ");
        f.chosenFile = chosen;
        return f;
    }
    // Joins the asked columns with bars, so one comparison covers them all and an empty column
    // still shows: "||" means all three are empty. The column text goes straight into the
    // statement, so pass only literals; the code is bound as a parameter.
    QString row(const QString& code, const char* columns = "ht_fjname||'|'||ht_fujian||'|'||ht_path")
    {
        return sql(dm, (QByteArray("select ") + columns + " from jxc_htgl where ht_sn=?").constData(), {code});
    }
};

}  // namespace

// A contract is refused for its first missing part, in the dialog's order.
TEST(Contracts, RefusedForThePartyTheNameAndTheStaffInThatOrder)
{
    // The form is filled one part at a time while the later ones are still missing, so each
    // message also proves its place in the order.
    common::ContractForm f;
    EXPECT_EQ(common::contractRefusal(f), QString::fromUtf16(common::kContractPartyMissing));
    f.party = QStringLiteral("100001");
    // A name of spaces alone counts as missing.
    f.name = QStringLiteral("   ");
    EXPECT_EQ(common::contractRefusal(f), QString::fromUtf16(common::kContractNameMissing));
    f.name = QStringLiteral("合同");
    EXPECT_EQ(common::contractRefusal(f), QString::fromUtf16(common::kContractStaffMissing));
    f.staff = QStringLiteral("100001");
    EXPECT_EQ(common::contractRefusal(f), QString());
}

// The stored name is the saving time and a plain extension, and never that of a file already
// in the folder.
TEST(Contracts, StoredNamesAreTheTimeAndMoveOnPastFilesThatAreThere)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QDateTime now(QDate(2022, 8, 28), QTime(9, 5, 7, 42));
    // The name is date, time and three digits of milliseconds: 09:05:07.042 gives 090507042. Only
    // the last suffix is kept, in its own case, so scan.tar.gz ends in .gz. A suffix with spaces,
    // with 16 letters or with Chinese characters is dropped whole, dot included.
    const struct {
        const char* chosen;
        const char* stored;
    } cases[] = {
        {"/home/a/合同.PDF", "20220828090507042.PDF"},
        {"/home/a/scan.tar.gz", "20220828090507042.gz"},
        {"/home/a/noextension", "20220828090507042"},
        {"/home/a/odd.p d f", "20220828090507042"},
        {"/home/a/long.abcdefghijklmnop", "20220828090507042"},
        {"/home/a/合同.文档", "20220828090507042"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::storedAttachmentName(now, QString::fromUtf8(c.chosen), folder), QString::fromUtf8(c.stored))
            << c.chosen;
    // With 042 and 043 both taken, the name moves on one millisecond at a time to 044.
    ASSERT_TRUE(write(folder + QStringLiteral("20220828090507042.pdf")));
    ASSERT_TRUE(write(folder + QStringLiteral("20220828090507043.pdf")));
    EXPECT_EQ(common::storedAttachmentName(now, QStringLiteral("a.pdf"), folder), QStringLiteral("20220828090507044.pdf"));

    // Two saves in one millisecond keep both files.
    Books b;
    // The clock stands still between the two saves, so both start from the same name and the
    // second has to find the next free one. Comparing the contents shows that the first copy was
    // not overwritten.
    const common::SavedContract first = common::saveContract(b.dm, b.state, b.form(b.file("a.pdf", "first")), {});
    const common::SavedContract second = common::saveContract(b.dm, b.state, b.form(b.file("b.pdf", "second")), {});
    EXPECT_NE(first.storedName, second.storedName);
    EXPECT_EQ(read(first.localCopy), "first");
    EXPECT_EQ(read(second.localCopy), "second");
}

// Where the attachment lies after a save, with or without a file and a server, and with an
// upload that fails: the row is saved in every case, and only a finished upload makes the
// server its place.
TEST(Contracts, TheLocationFollowsTheFileTheServerAndTheUpload)
{
    // The field sent is the expected answer of sendContractAttachment, which is true also when
    // there was nothing to upload. A new contract without a file still gets the remote folder as
    // its place when a server is set. When the copy fails, the row is saved with all three file
    // columns empty.
    const struct {
        const char* what;
        bool file;
        bool missingFile;
        bool server;
        bool uploadFails;
        bool sent;
        const char* row;    // ht_fjname|ht_fujian|ht_path, "<folder>" the type's folder
        int uploads;
    } cases[] = {
        {"neither", false, false, false, false, true, "||", 0},
        {"server, no file", false, false, true, false, true, "||<remote>", 0},
        {"file, no server", true, false, false, false, true, "合同.pdf|20220828103000000.pdf|<folder>", 0},
        {"file and server", true, false, true, false, true, "合同.pdf|20220828103000000.pdf|<remote>", 1},
        {"upload fails", true, false, true, true, false, "合同.pdf|20220828103000000.pdf|<folder>", 1},
        {"copy fails", true, true, false, false, true, "||", 0},
    };
    // Fresh books for each case keep the contract number at 100001 and the stored name at
    // 20220828103000000.pdf, as nothing is left from the case before.
    for (const auto& c : cases) {
        Books b;
        RecordingFtp ftp;
        ftp.fail = c.uploadFails;
        const QString folder = common::contractFolder(b.dm.programFolder(), QStringLiteral("ghs"));
        // gone.pdf is never written, so copying it must fail. The bytes of the real file include a
        // line end and 0x1A, which a copy in text mode could change.
        const QString chosen = !c.file ? QString()
                               : c.missingFile ? b.picked.filePath(QStringLiteral("gone.pdf"))
                                               : b.file(QStringLiteral("合同.pdf"), "\r\n\x1a bytes");
        const common::FtpServer s = c.server ? server() : common::FtpServer{};
        const common::SavedContract saved = common::saveContract(b.dm, b.state, b.form(chosen), s);
        EXPECT_EQ(saved.code, QStringLiteral("100001")) << c.what;
        EXPECT_EQ(saved.copyFailed, c.missingFile) << c.what;
        // The row is compared only after this call, because its result decides the place: a failed
        // upload leaves ht_path at the local folder.
        EXPECT_EQ(common::sendContractAttachment(b.dm, ftp, s, saved), c.sent) << c.what;
        // The program folder differs from one database to the next, so the table holds
        // placeholders that are filled in here.
        QString expected = QString::fromUtf8(c.row);
        expected.replace(QStringLiteral("<folder>"), folder).replace(QStringLiteral("<remote>"), kRemote);
        EXPECT_EQ(b.row(saved.code), expected) << c.what;
        // This has to be an ASSERT, since the lines below index calls[0] and would read past the
        // end of an empty list.
        ASSERT_EQ(int(ftp.calls.size()), c.uploads) << c.what;
        if (c.uploads > 0) {
            EXPECT_EQ(ftp.calls[0].local, folder + QStringLiteral("20220828103000000.pdf")) << c.what;
            EXPECT_EQ(ftp.calls[0].name, QStringLiteral("20220828103000000.pdf")) << c.what;
        }
        if (c.file && !c.missingFile) {
            EXPECT_EQ(read(folder + QStringLiteral("20220828103000000.pdf")), "\r\n\x1a bytes") << "always copied: " << c.what;
        }
        // Name and note are stored trimmed, the short code is made from the trimmed name, and
        // a_name comes from the RunState.
        EXPECT_EQ(b.row(saved.code, "ht_name||'|'||ht_jm||'|'||ht_note||'|'||ht_type||'|'||ghs_sn||'|'||u_sn||'|'||a_name"),
                  QStringLiteral("年度供货合同|NDGHHT|一年|ghs|100001|100001|admin"))
            << c.what;
    }
}

// Numbers, short codes, the type that never changes and the file columns a change touches only
// with a new file (whose old stored file stays).
TEST(Contracts, AChangeKeepsTypeNumberAndAttachmentUnlessANewFileIsChosen)
{
    Books b;
    common::ContractForm f = b.form(b.file(QStringLiteral("old.doc")));
    f.side = common::ContractSide::Customer;
    // The short code takes one letter for each character, here 40 times H, and is cut to 32.
    f.name = QString(40, QChar(0x5408));   // 40 × 合
    const common::SavedContract first = common::saveContract(b.dm, b.state, f, {});
    const common::SavedContract other = common::saveContract(b.dm, b.state, b.form(), {});
    EXPECT_EQ(first.code + u' ' + other.code, QStringLiteral("100001 100002"));
    EXPECT_EQ(b.row(first.code, "ht_type||'|'||ht_jm"), QStringLiteral("kh|") + QString(32, u'H'));
    const QString folder = common::contractFolder(b.dm.programFolder(), QStringLiteral("kh"));
    const QString before = b.row(first.code);
    EXPECT_EQ(before, QStringLiteral("old.doc|20220828103000000.doc|") + folder);

    // Setting the code turns the save into a change of that row. The side is switched to Supplier
    // on purpose: the stored type must stay kh.
    common::ContractForm change = b.form();
    change.code = first.code;
    change.side = common::ContractSide::Supplier;
    change.name = QStringLiteral("新合同");
    change.party = QStringLiteral("100002");
    // A server is passed but no file is chosen, so ht_path must keep the local folder. A new
    // contract in the same position would get the remote one.
    common::saveContract(b.dm, b.state, change, server());
    EXPECT_EQ(b.row(first.code, "ht_name||'|'||ht_type||'|'||ghs_sn"), QStringLiteral("新合同|kh|100002"));
    EXPECT_EQ(b.row(first.code), before) << "no new file: the attachment stays as it was";

    // One minute later the stored name becomes 20220828103100000. The form still says Supplier,
    // yet the file must land in the kh folder, as the stored type decides.
    b.t.clock().set(testing_support::kNow.addSecs(60));
    change.chosenFile = b.file(QStringLiteral("new.pdf"));
    common::saveContract(b.dm, b.state, change, {});
    EXPECT_EQ(b.row(first.code), QStringLiteral("new.pdf|20220828103100000.pdf|") + folder);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("20220828103000000.doc"))) << "the old stored file stays";
}

TEST(Contracts, LinkAndHooks)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn) values ('100001')"));
    common::linkContract(dm, QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("XS22082810001"));
    // The second link replaces party and document number of the first; a contract holds one of
    // each.
    common::linkContract(dm, QStringLiteral("100001"), QStringLiteral("100003"), QStringLiteral("XS22082810002"));
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select ghs_sn||'|'||gl_djh from jxc_htgl")),
              QStringLiteral("100003|XS22082810002"));
    EXPECT_EQ(common::canCheckDj(QStringLiteral("XS22082810001"), QStringLiteral("2022-08-28")), QStringLiteral("ok"));
    EXPECT_EQ(common::canUnCheckDj(QStringLiteral("XS22082810001")), QStringLiteral("ok"));
}

// The viewer's contract: its party from the table of its type, its staff member when still
// there, and its local files always in the folder of its type under plain names, whatever
// ht_path says.
TEST(Contracts, ReadForTheViewer)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    // Supplier and customer share the number 200001, so only the type of the contract can decide
    // which name is shown.
    dm.execSql(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name) values ('200001','康华医疗器械')"));
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name) values ('200001','仁和诊所')"));
    dm.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name) values ('200001','张三')"));
    const QString p = dm.programFolder();
    // %1 stands for the program folder. A staff number without a user, such as 999999, gives an
    // empty name. A stored name that is empty or leads out of the folder leaves both local paths
    // empty, even when the chosen name is plain, while the remote flag still follows ht_path.
    const struct {
        const char* type;
        const char* staff;
        QString location;
        const char* stored;
        const char* chosen;
        QString expected;   // party|staff|saved copy|fetched copy|remote
    } cases[] = {
        {"ghs", "200001", QStringLiteral("/elsewhere/"), "20240301101010123.pdf", "合同.pdf",
         QStringLiteral("康华医疗器械|张三|%1ghsht/20240301101010123.pdf|%1ghsht/合同.pdf|0").arg(p)},
        {"kh", "999999", QStringLiteral("C:\\corvane\\khht\\"), "20240301101010123.doc", "合同.doc",
         QStringLiteral("仁和诊所||%1khht/20240301101010123.doc|%1khht/合同.doc|0").arg(p)},
        {"ghs", "200001", kRemote, "20240301101010123.pdf", "合同.pdf",
         QStringLiteral("康华医疗器械|张三|%1ghsht/20240301101010123.pdf|%1ghsht/合同.pdf|1").arg(p)},
        {"ghs", "200001", kRemote, "../../etc/passwd", "合同.pdf", QStringLiteral("康华医疗器械|张三|||1")},
        {"ghs", "200001", QStringLiteral("/data/ghsht/"), "", "", QStringLiteral("康华医疗器械|张三|||0")},
    };
    for (const auto& c : cases) {
        dm.execSql(QStringLiteral("delete from jxc_htgl"));
        dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_type,ghs_sn,u_sn,ht_name,ht_rq,ht_fjname,ht_note,ht_path,"
                                  "ht_fujian) values ('100001',?,'200001',?,'年度供货合同','2024-03-01',?,'一年',?,?)"),
                   {QString::fromUtf8(c.type), QString::fromUtf8(c.staff), QString::fromUtf8(c.chosen), c.location,
                    QString::fromUtf8(c.stored)});
        const common::ContractView v = common::readContract(dm, QStringLiteral("100001"));
        EXPECT_EQ(v.party + u'|' + v.staff + u'|' + v.savedCopy + u'|' + v.fetchedCopy + u'|' + QString::number(v.remote),
                  c.expected)
            << c.stored;
        // The location is handed back just as stored, though the local paths are not built from
        // it.
        EXPECT_EQ(v.name + u' ' + v.date + u' ' + v.note + u' ' + v.location, QStringLiteral("年度供货合同 2024-03-01 一年 ") + c.location);
    }
    // An unknown number gives an empty view and does not throw.
    EXPECT_TRUE(common::readContract(dm, QStringLiteral("100009")).name.isEmpty());
}

// A chosen name that would lead out of the folder gives way to the stored name.
TEST(Contracts, AFetchKeepsOnlyAPlainChosenName)
{
    TestDatabase t(TestDatabase::Tables::All);
    auto& dm = t.dm();
    const QString folder = common::contractFolder(dm.programFolder(), QStringLiteral("ghs"));
    // A space or Chinese characters are fine in a plain name. A slash, a backslash, "..", a line
    // break or an empty name makes the fetched copy take the stored name, so the fetch still has a
    // target inside the folder.
    const struct {
        QString chosen;
        const char* fetched;
    } cases[] = {
        {QStringLiteral("合同 2024.pdf"), "合同 2024.pdf"},
        {QStringLiteral("../合同.pdf"), "20240301101010123.pdf"},
        {QStringLiteral("a/b.pdf"), "20240301101010123.pdf"},
        {QStringLiteral("a\\b.pdf"), "20240301101010123.pdf"},
        {QStringLiteral(".."), "20240301101010123.pdf"},
        {QStringLiteral("a\r\nb.pdf"), "20240301101010123.pdf"},
        {QString(), "20240301101010123.pdf"},
    };
    for (const auto& c : cases) {
        dm.execSql(QStringLiteral("delete from jxc_htgl"));
        dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_type,ht_fjname,ht_path,ht_fujian) "
                                  "values ('100001','ghs',?,?,'20240301101010123.pdf')"),
                   {c.chosen, kRemote});
        EXPECT_EQ(common::readContract(dm, QStringLiteral("100001")).fetchedCopy, folder + QString::fromUtf8(c.fetched))
            << c.chosen.toStdString();
    }
}

// Which file a click on the attachment opens, and when it is fetched first.
TEST(Contracts, TheViewerFetchesOnlyWhatLiesOnTheServerWhileOneIsSet)
{
    // A download takes place only when the row is remote and a server is set. If it fails, a copy
    // fetched earlier is opened when there is one, otherwise the saved copy, and the failure is
    // reported in both cases.
    const struct {
        const char* what;
        bool remote;
        bool server;
        bool fetchFails;
        bool earlierFetch;
        int downloads;
        const char* opens;   // "saved" or "fetched"
        bool failed;
    } cases[] = {
        {"on the server", true, true, false, false, 1, "fetched", false},
        {"fetch fails", true, true, true, false, 1, "saved", true},
        {"fetch fails, fetched before", true, true, true, true, 1, "fetched", true},
        {"on the server, FTP turned off", true, false, false, false, 0, "saved", false},
        {"local, FTP set up since", false, true, false, false, 0, "saved", false},
        {"local", false, false, false, false, 0, "saved", false},
    };
    for (const auto& c : cases) {
        Books b;
        RecordingFtp ftp;
        ftp.fail = c.fetchFails;
        ftp.hold(QStringLiteral("20220828103000000.pdf"), "from the server");
        const QString folder = common::contractFolder(b.dm.programFolder(), QStringLiteral("kh"));
        b.dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_type,ht_fjname,ht_fujian,ht_path) "
                                    "values ('100001','kh','合同.pdf','20220828103000000.pdf',?)"),
                     {c.remote ? kRemote : folder});
        // The copy made when the contract was saved lies under the stored name, and a fetched one
        // goes under the chosen name in the same folder. Different contents show which of the two
        // is opened.
        write(folder + QStringLiteral("20220828103000000.pdf"), "saved here");
        if (c.earlierFetch)
            write(folder + QStringLiteral("合同.pdf"), "fetched before");
        const common::ContractView v = common::readContract(b.dm, QStringLiteral("100001"));
        const common::AttachmentToOpen open =
            common::fetchAttachment(ftp, c.server ? server() : common::FtpServer{}, v);
        ASSERT_EQ(int(ftp.calls.size()), c.downloads) << c.what;
        if (c.downloads > 0) {
            EXPECT_EQ(ftp.calls[0].name, QStringLiteral("20220828103000000.pdf")) << c.what;
            EXPECT_EQ(ftp.calls[0].local, folder + QStringLiteral("合同.pdf")) << c.what;
        }
        // The QByteArray makes this a comparison of text; two char pointers would be compared by
        // address.
        EXPECT_EQ(open.file, folder + (QByteArray(c.opens) == "saved" ? QStringLiteral("20220828103000000.pdf")
                                                                      : QStringLiteral("合同.pdf")))
            << c.what;
        EXPECT_EQ(open.fetchFailed, c.failed) << c.what;
        // The opened file must hold the bytes of the server, not just exist under the right name.
        if (c.downloads > 0 && !c.fetchFails) {
            EXPECT_EQ(read(open.file), "from the server") << c.what;
        }
    }
}

// Deleting removes the stored file of the type's folder only, never a file ht_path or the
// stored name would point elsewhere, nor the local files of a contract on the server.
TEST(Contracts, DeleteRemovesOnlyTheStoredFileOfALocalContract)
{
    Books b;
    auto& dm = b.dm;
    const QString folder = common::contractFolder(dm.programFolder(), QStringLiteral("ghs"));
    QTemporaryDir elsewhere;
    const QString other = elsewhere.path() + u'/';
    // Each file goes with one contract below: 100001 has its file in the type's folder though
    // ht_path names another, 100002 is on the server, 100003 has its file only in the other
    // folder, and "../keep.pdf" of 100004 would lead from the type's folder up to keep.pdf. 100005
    // has no attachment.
    for (const QString& f : {folder + QStringLiteral("20220828103000000.pdf"), folder + QStringLiteral("20220828103000001.pdf"),
                             other + QStringLiteral("20220828103000002.pdf"), dm.programFolder() + QStringLiteral("keep.pdf")})
        ASSERT_TRUE(write(f));
    dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_type,ht_path,ht_fujian) values "
                              "('100001','ghs',?,'20220828103000000.pdf'),('100002','ghs',?,'20220828103000001.pdf'),"
                              "('100003','ghs',?,'20220828103000002.pdf'),('100004','ghs',?,'../keep.pdf'),"
                              "('100005','ghs','','')"),
               {other, kRemote, other, folder});
    for (const char* code : {"100001", "100002", "100003", "100004", "100005"})
        common::deleteContract(dm, QString::fromLatin1(code));
    // Each row is gone, also where no file was removed.
    EXPECT_EQ(sql(dm, "select count(*) from jxc_htgl"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("20220828103000000.pdf"))) << "the type's folder, not ht_path";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("20220828103000001.pdf"))) << "a contract on the server keeps its files";
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("20220828103000002.pdf")));
    EXPECT_TRUE(QFile::exists(dm.programFolder() + QStringLiteral("keep.pdf")));
}

// "删除" of the list lets the receipt or sale bound to the contract go of it; any other number
// touches no document.
TEST(Contracts, RemovingFromTheListUnbindsItsReceiptOrSale)
{
    Books b;
    auto& dm = b.dm;
    dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ht_sn) values ('CJ22082810001','100001')"));
    dm.execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,ht_sn) values ('XS22082810001','100002'),"
                              "('XS22082810002','100003'),('XS22082810003','100004')"));
    // Contract 100003 carries a number with the digits of the second sale but the prefix QT, so
    // that sale must keep its contract. 100004 is linked to nothing.
    dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,gl_djh) values ('100001','CJ22082810001'),"
                              "('100002','XS22082810001'),('100003','QT22082810002'),('100004','')"));
    // The cases run on the same books, so each line of headers includes the removals before it:
    // after 100001 the receipt is unbound, after 100002 the first sale as well, and the last two
    // removals change nothing.
    const struct {
        const char* contract;
        const char* headers;   // ht_sn of CJ…1, XS…1, XS…2, XS…3 afterwards
    } cases[] = {
        {"100001", "|100002|100003|100004"},
        {"100002", "||100003|100004"},
        {"100003", "||100003|100004"},
        {"100004", "||100003|100004"},
    };
    for (const auto& c : cases) {
        common::removeContract(dm, QString::fromLatin1(c.contract));
        EXPECT_EQ(sql(dm, "select count(*) from jxc_htgl where ht_sn=?", {QString::fromLatin1(c.contract)}), QStringLiteral("0"));
        QStringList headers{sql(dm, "select ht_sn from jxc_jhd")};
        for (const char* sale : {"XS22082810001", "XS22082810002", "XS22082810003"})
            headers << sql(dm, "select ht_sn from jxc_lsxsd where gl_djh=?", {QString::fromLatin1(sale)});
        EXPECT_EQ(headers.join(u'|'), QString::fromLatin1(c.headers)) << c.contract;
    }
}

// The settings: none at first, replaced whole and trimmed, off with an empty address.
TEST(Contracts, FtpSettingsAreOneRowReplacedWhole)
{
    Books b;
    // With no row stored, reading gives settings that are not in use; it does not fail.
    EXPECT_FALSE(common::readFtpServer(b.dm).inUse());
    common::saveFtpServer(b.dm, {QStringLiteral(" 192.168.1.9 "), QStringLiteral(" clerk "), QStringLiteral(" pw "),
                                 QStringLiteral(" 2121 "), QStringLiteral(" 合同 ")});
    // The second save must leave a single row with none of the first one's values.
    common::saveFtpServer(b.dm, {QStringLiteral("10.0.0.2 "), QStringLiteral("clerk"), QStringLiteral("pw"),
                                 QStringLiteral("21"), QStringLiteral("合同")});
    EXPECT_EQ(sql(b.dm, "select count(*) from jxc_ftpcs"), QStringLiteral("1"));
    const common::FtpServer s = common::readFtpServer(b.dm);
    EXPECT_EQ(QStringList({s.host, s.user, s.password, s.port, s.folder}).join(u'|'), QStringLiteral("10.0.0.2|clerk|pw|21|合同"));
    EXPECT_TRUE(s.inUse());
    // An address of spaces is trimmed to nothing and so turns FTP off, even though a port is still
    // given.
    common::saveFtpServer(b.dm, {QStringLiteral("  "), {}, {}, QStringLiteral("21"), {}});
    EXPECT_FALSE(common::readFtpServer(b.dm).inUse());
}
