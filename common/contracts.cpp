/*
 * Keeps contract rows in step with attachment files on this PC and on an FTP server. Files are not
 * part of a database transaction, so the order of steps does the work: saving copies the file
 * before writing the row and removes the copy if the write fails, while deleting commits first and
 * removes the file afterwards. The result of saveContract goes to sendContractAttachment, which
 * marks the row as remote after a successful upload. For viewing, readContract works out the local
 * paths and fetchAttachment picks the one to open.
 */
#include "common/contracts.h"

#include "common/codes.h"
#include "common/documents/storage.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace common {

namespace {

// The marker that ht_path holds in place of a folder. Writing and comparing both go through here,
// so the two cannot drift apart.
QString remote()
{
    return QString::fromUtf16(kRemoteContractFolder);
}

// The file's name kept to what the column holds, its extension kept.
QString fittedName(const QString& name, qsizetype limit)
{
    if (name.size() <= limit)
        return name;
    // completeSuffix is everything after the first dot, so "a.tar.gz" keeps ".tar.gz". With a
    // limit of 64, a 70-character name ending in ".pdf" becomes its first 60 characters plus
    // ".pdf". A suffix of 63 characters or more leaves no room for a name, so the text is simply
    // cut at the limit.
    const QString suffix = QFileInfo(name).completeSuffix();
    const qsizetype keep = suffix.size() + 1 < limit ? suffix.size() + 1 : 0;
    return name.left(limit - keep) + (keep > 0 ? name.right(keep) : QString());
}

// A local file of the contract: the folder of its type and a plain name; "" otherwise.
QString localFile(const QString& programFolder, const QString& type, const QString& name)
{
    // The name comes from the database and is checked before it becomes part of a path. The folder
    // is derived from the type, not from ht_path.
    return isPlainFileName(name) ? contractFolder(programFolder, type) + name : QString();
}

// The stored file on this PC that goes with the contract's row, "" when there is none to remove.
QString storedFileToRemove(db::TF_DataModule& dm, const QString& contractCode)
{
    db::Dataset ds(QStringLiteral("htgl"), dm.ADOConn);
    ds.setSql(QStringLiteral("select ht_type,ht_path,ht_fujian from jxc_htgl where ht_sn=?"), {contractCode});
    ds.open();
    if (ds.isEmpty() || ds.fieldByName(u"ht_path").asString() == remote())
        return {};
    return localFile(dm.programFolder(), ds.fieldByName(u"ht_type").asString(), ds.fieldByName(u"ht_fujian").asString());
}

void removeStoredFile(const QString& path)
{
    // An empty path, a missing file and a directory are passed over without an error, so callers
    // need not check first.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}

// The row, and with `unbind` the purchase receipt's or sale's hold on it, in one transaction;
// the stored file once that is committed.
void dropContract(db::TF_DataModule& dm, const QString& contractCode, bool unbind)
{
    using namespace documents;
    // Declared outside the block so that the path outlives the transaction. If a statement or the
    // commit throws, the removal below is not reached and the file stays with its row.
    QString stored;
    {
        db::Transaction tx(dm.ADOConn);
        if (unbind) {
            // The document number's prefix tells which header table holds the other end of the
            // binding. A number starting with "CJ" or "XS" clears the contract column there; an
            // empty or differently prefixed number updates nothing.
            const QString docNo = dm.getSqlValue(QStringLiteral("select gl_djh from jxc_htgl where ht_sn=?"), {contractCode});
            for (const DocStorage* kind : {&kCJ, &kXS})
                if (docNo.startsWith(QLatin1String(kind->prefix)))
                    dm.execSql(QStringLiteral("update %1 set %2='' where %3=?")
                                   .arg(name(kind->headerTable), name(kind->contract), name(kind->number)),
                               {docNo});
        }
        // Must come before the delete, because the file's name and type are read from the row
        // itself.
        stored = storedFileToRemove(dm, contractCode);
        dm.execSql(QStringLiteral("delete from jxc_htgl where ht_sn=?"), {contractCode});
        tx.commit();
    }
    removeStoredFile(stored);
}

}  // namespace

QString contractType(ContractSide side)
{
    return side == ContractSide::Customer ? QStringLiteral("kh") : QStringLiteral("ghs");
}

QString contractFolder(const QString& programFolder, const QString& type)
{
    // Anything but "kh", an empty type included, leads to the supplier folder. The program folder
    // is joined without a separator, so it must already end in one.
    return programFolder + (type == u"kh" ? QStringLiteral("khht/") : QStringLiteral("ghsht/"));
}

QString storedAttachmentName(const QDateTime& now, const QString& chosenFile, const QString& folder)
{
    // suffix is the part after the last dot only, so "a.tar.gz" gives "gz". With 17 digits of
    // time, a dot and at most 14 characters, the stored name stays within 32 characters.
    QString suffix = QFileInfo(chosenFile).suffix();
    bool plain = !suffix.isEmpty() && suffix.size() <= 14;
    // isLetterOrNumber also accepts letters of other scripts; the test below 128 narrows it to
    // ASCII. One unsuitable character drops the whole extension.
    for (QChar c : suffix)
        plain = plain && c.isLetterOrNumber() && c.unicode() < 128;
    suffix = plain ? QStringLiteral(".") + suffix : QString();
    QDateTime t = now;
    QString name = t.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + suffix;
    // A name ending in 123 that is taken moves on to 124, and 999 carries into the seconds. The
    // extension is part of the comparison, so files of different extensions may share a time.
    while (QFileInfo::exists(folder + name)) {
        t = t.addMSecs(1);
        name = t.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + suffix;
    }
    return name;
}

std::pair<QString, db::Params> contractListQuery(const ContractSearch& s)
{
    const bool customer = s.side == ContractSide::Customer;
    const QString party = customer ? QStringLiteral("kh") : QStringLiteral("ghs");
    // The end of the last day is added so that a contract dated on that day is still found when
    // ht_rq also holds a time. These three values match the first three placeholders; those of the
    // key come after them.
    db::Params params{contractType(s.side), db::dateText(s.from), db::dateText(s.to) + QStringLiteral(" 23:59:59")};
    // party fills both table and column names, giving jxc_khxx with kh_sn or jxc_ghsxx with
    // ghs_sn. The inner joins leave out a contract whose party or staff record is gone, although
    // readContract can still show it.
    QString sql = QStringLiteral("select h.id, h.ht_sn, h.ht_name, p.%1_name as p_name, h.ht_rq, u.u_name, h.ht_fjname, "
                                 "h.ht_path, h.gl_djh, h.ghs_sn, h.ht_type from jxc_htgl h "
                                 "join jxc_%1xx p on h.ghs_sn=p.%1_sn join jxc_user u on h.u_sn=u.u_sn "
                                 "where h.ht_type=? and h.ht_rq>=? and h.ht_rq<=?")
                      .arg(party);
    // The test is on the cleaned key: if nothing remains after cleaning, no condition is added and
    // the whole date range is listed.
    if (const QString key = db::searchKey(safeText(s.key.trimmed())); !key.isEmpty())
        sql += QStringLiteral(" and ") +
               db::anyFieldContains({QStringLiteral("h.ht_name"), QStringLiteral("h.ht_jm"), QStringLiteral("p.%1_name").arg(party),
                                     QStringLiteral("p.%1_jm").arg(party), QStringLiteral("p.%1_sn").arg(party)},
                                    key, params);
    sql += QStringLiteral(" order by h.id desc");
    return {sql, params};
}

QString contractRefusal(const ContractForm& f)
{
    if (f.party.isEmpty())
        return QString::fromUtf16(kContractPartyMissing);
    // The name is typed, so one of spaces alone counts as missing; party and staff are codes and
    // are compared as they are.
    if (f.name.trimmed().isEmpty())
        return QString::fromUtf16(kContractNameMissing);
    if (f.staff.isEmpty())
        return QString::fromUtf16(kContractStaffMissing);
    return {};
}

// Does not check the form itself, so contractRefusal has to come first. A failed copy is reported
// in the result and the contract is still saved, whereas a database error is thrown. Nothing is
// sent from here; the server only affects the location stored for a new contract without a file.
SavedContract saveContract(db::TF_DataModule& dm, const RunState& state, const ContractForm& f, const FtpServer& server)
{
    SavedContract saved;
    // A change keeps the contract's own type, and its attachments go into that type's folder.
    QString type = contractType(f.side);
    if (!f.code.isEmpty())
        if (const QString stored = dm.getSqlValue(QStringLiteral("select ht_type from jxc_htgl where ht_sn=?"), {f.code});
            !stored.isEmpty())
            type = stored;
    const QString folder = contractFolder(dm.programFolder(), type);
    // The file first, outside the transaction; a copy whose row is not written goes again.
    QString chosenName;
    if (!f.chosenFile.isEmpty()) {
        chosenName = fittedName(QFileInfo(f.chosenFile).fileName(), 64);
        saved.storedName = storedAttachmentName(dm.clock().now(), f.chosenFile, folder);
        const QString copy = folder + saved.storedName;
        QFile source(f.chosenFile);
        // mkpath also succeeds when the folder already exists. QFile::copy refuses to overwrite,
        // which is why the stored name was chosen to be free in this folder.
        if (!QDir().mkpath(folder)) {
            saved.copyError = QStringLiteral("cannot create ") + folder;
        } else if (!source.copy(copy)) {
            saved.copyError = source.errorString();
        } else {
            saved.localCopy = copy;
        }
        saved.copyFailed = saved.localCopy.isEmpty();
        // With both names cleared, a new row records no attachment, and a change leaves the
        // attachment columns as they were.
        if (saved.copyFailed) {
            saved.storedName.clear();
            chosenName.clear();
        }
    }
    const bool attached = !saved.localCopy.isEmpty();
    // With an attachment the folder until the server has it; without one, a new contract lies
    // on the server when one is set.
    const QString location = attached ? leftChars(folder, 128) : server.inUse() ? remote() : QString();
    const QString name = f.name.trimmed();
    try {
        db::Transaction tx(dm.ADOConn);
        const QString shownName = leftChars(safeTextKeepSigns(name), 64);
        // Taken from the trimmed name before it is cleaned and cut to 64 characters, then cut to
        // its own limit of 32.
        const QString shortCode = leftChars(getPinyinInitials(name), 32);
        const QString note = safeTextKeepSigns(f.note.trimmed());
        if (f.code.isEmpty()) {
            // The code is read inside the same transaction as the insert that uses it, as it is
            // derived from the largest code stored at that moment.
            saved.code = getNextCode(dm, QStringLiteral("jxc_htgl"), QStringLiteral("ht_sn"));
            dm.execSql(QStringLiteral("insert into jxc_htgl (ht_sn,ht_rq,ht_name,u_sn,ht_jm,ghs_sn,a_name,ht_note,"
                                      "ht_fjname,ht_fujian,ht_path,ht_type,gl_djh) values (?,?,?,?,?,?,?,?,?,?,?,?,'')"),
                       {saved.code, f.date, shownName, f.staff, shortCode, f.party, state.curOperatorName, note,
                        chosenName, saved.storedName, location, type});
        } else {
            saved.code = f.code;
            // gl_djh is not among the columns, so a changed contract stays bound to its document.
            // The attachment columns have a statement of their own for the same reason: without a
            // new file they must keep their values.
            dm.execSql(QStringLiteral("update jxc_htgl set ht_rq=?,ht_name=?,u_sn=?,ht_jm=?,ghs_sn=?,a_name=?,ht_note=? "
                                      "where ht_sn=?"),
                       {f.date, shownName, f.staff, shortCode, f.party, state.curOperatorName, note, f.code});
            if (attached)
                dm.execSql(QStringLiteral("update jxc_htgl set ht_fjname=?,ht_fujian=?,ht_path=? where ht_sn=?"),
                           {chosenName, saved.storedName, location, f.code});
        }
        tx.commit();
    } catch (...) {
        // Without the row nothing would refer to the copy. When no file was attached the path is
        // empty and this does nothing; the error goes on to the caller either way.
        removeStoredFile(saved.localCopy);
        throw;
    }
    return saved;
}

bool sendContractAttachment(db::TF_DataModule& dm, FtpTransfer& ftp, const FtpServer& server, const SavedContract& saved)
{
    if (saved.localCopy.isEmpty() || !server.inUse())
        return true;
    // After a failed upload ht_path still names the folder, so the viewer goes on opening the
    // local copy. If the attachment was replaced during the transfer, ht_fujian no longer matches,
    // the update below changes no row, and the result is still true.
    if (!ftp.upload(server, saved.localCopy, saved.storedName).done)
        return false;
    // Only now is the server the place to fetch it from. The row is changed only while it still
    // holds this attachment.
    dm.execSql(QStringLiteral("update jxc_htgl set ht_path=? where ht_sn=? and ht_fujian=?"),
               {remote(), saved.code, saved.storedName});
    return true;
}

// Writes the contract's end of the binding only; the contract column of the document is not set
// here. removeContract later relies on the prefix of this docNo to find the document to release.
void linkContract(db::TF_DataModule& dm, const QString& contractCode, const QString& partyCode,
                  const QString& docNo)
{
    dm.execSql(QStringLiteral("update jxc_htgl set ghs_sn=?,gl_djh=? where ht_sn=?"),
               {partyCode, docNo, contractCode});
}

ContractView readContract(db::TF_DataModule& dm, const QString& contractCode)
{
    ContractView v;
    // Read on its own first, because the type decides which party table the main statement joins.
    v.type = dm.getSqlValue(QStringLiteral("select ht_type from jxc_htgl where ht_sn=?"), {contractCode});
    // The party is a customer for a customer contract, a supplier otherwise; the staff and
    // the party may be gone, the contract is shown all the same.
    const bool customer = v.type == u"kh";
    // The subquery renames the party's columns to code and party, so the rest of the statement and
    // the reading below are the same for suppliers and customers.
    db::Dataset ds(QStringLiteral("htgl"), dm.ADOConn);
    ds.setSql(QStringLiteral("select h.ht_name, h.ht_rq, h.ht_fjname, h.ht_note, h.ht_path, h.ht_fujian, "
                             "u.u_name, p.party from jxc_htgl h left join jxc_user u on h.u_sn=u.u_sn "
                             "left join (") +
                  (customer ? QStringLiteral("select kh_sn as code, kh_name as party from jxc_khxx")
                            : QStringLiteral("select ghs_sn as code, ghs_name as party from jxc_ghsxx")) +
                  QStringLiteral(") p on h.ghs_sn=p.code where h.ht_sn=?"),
              {contractCode});
    ds.open();
    // savedCopy is still empty at this point, so fetchAttachment opens nothing for a contract that
    // does not exist.
    if (ds.isEmpty())
        return v;
    v.name = ds.fieldByName(u"ht_name").asString();
    v.staff = ds.fieldByName(u"u_name").asString();
    v.date = ds.fieldByName(u"ht_rq").asString();
    v.party = ds.fieldByName(u"party").asString();
    v.fileName = ds.fieldByName(u"ht_fjname").asString();
    v.note = ds.fieldByName(u"ht_note").asString();
    v.location = ds.fieldByName(u"ht_path").asString();
    v.storedName = ds.fieldByName(u"ht_fujian").asString();
    v.remote = v.location == remote();
    v.savedCopy = localFile(dm.programFolder(), v.type, v.storedName);
    if (!v.savedCopy.isEmpty()) {
        // A fetch keeps the name the user chose; one that would lead anywhere else gives way
        // to the stored name.
        v.fetchedCopy = localFile(dm.programFolder(), v.type, isPlainFileName(v.fileName) ? v.fileName : v.storedName);
    }
    return v;
}

AttachmentToOpen fetchAttachment(FtpTransfer& ftp, const FtpServer& server, const ContractView& c)
{
    AttachmentToOpen open;
    // Tested before the remote flag, because that flag alone does not prove there is an
    // attachment: a new contract saved without a file also gets the remote marker when a server is
    // set.
    if (c.savedCopy.isEmpty())
        return open;
    open.file = c.savedCopy;
    if (c.remote && server.inUse()) {
        // The folder may be missing on a PC where no attachment of this type was ever saved.
        QDir().mkpath(QFileInfo(c.fetchedCopy).path());
        // On the server the file goes by its stored name; locally it is written under the name
        // worked out by readContract.
        open.fetchFailed = !ftp.download(server, c.storedName, c.fetchedCopy).done;
        // After a failed fetch, a file from an earlier one is preferred to the copy made at
        // saving. fetchFailed stays true even then, so the caller can tell that the opened file
        // was not fetched just now.
        if (!open.fetchFailed || QFileInfo(c.fetchedCopy).isFile())
            open.file = c.fetchedCopy;
    }
    return open;
}

void deleteContract(db::TF_DataModule& dm, const QString& contractCode)
{
    // Leaves the contract column of a bound document as it is; removeContract is the variant that
    // clears it.
    dropContract(dm, contractCode, false);
}

void removeContract(db::TF_DataModule& dm, const QString& contractCode)
{
    dropContract(dm, contractCode, true);
}

FtpServer readFtpServer(db::TF_DataModule& dm)
{
    FtpServer s;
    db::Dataset ds(QStringLiteral("ftpcs"), dm.ADOConn);
    // One row is used, the one with the lowest id. Without a row the settings come back as a
    // default FtpServer.
    ds.setSql(QStringLiteral("select ftp_ip,ftp_user,ftp_pwd,ftp_port,ftp_folder from jxc_ftpcs order by id limit 1"));
    ds.open();
    if (ds.isEmpty())
        return s;
    s.host = ds.fieldByName(u"ftp_ip").asString();
    s.user = ds.fieldByName(u"ftp_user").asString();
    s.password = ds.fieldByName(u"ftp_pwd").asString();
    s.port = ds.fieldByName(u"ftp_port").asString();
    s.folder = ds.fieldByName(u"ftp_folder").asString();
    return s;
}

void saveFtpServer(db::TF_DataModule& dm, const FtpServer& s)
{
    // The old row is deleted rather than updated, so saving works the same whether or not settings
    // existed. One transaction covers both statements, so that the deletion is not committed
    // without its replacement.
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_ftpcs"));
    dm.execSql(QStringLiteral("insert into jxc_ftpcs (ftp_ip,ftp_user,ftp_pwd,ftp_port,ftp_folder) values (?,?,?,?,?)"),
               {s.host.trimmed(), s.user.trimmed(), s.password.trimmed(), s.port.trimmed(), s.folder.trimmed()});
    tx.commit();
}

}  // namespace common
