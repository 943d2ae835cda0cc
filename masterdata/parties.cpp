/*
 * Writes supplier and customer records together with their opening balances, and runs one body of
 * code for both by taking table names, column names and texts from a PartyKind. saveParty opens
 * the transaction, writes the party row first and then calls the booking, correction and rename
 * functions, which join that transaction. The opening balance is kept twice, in the voucher table
 * and in the ledger table, so code that books, corrects or deletes it treats the two alike. Party
 * codes are not unique across the kinds, so ledger queries pair the code with k_type. Deletion is
 * split in two: partyDeleteRefusal only answers whether it is allowed, and deleteParty carries it
 * out without asking again.
 */
#include "masterdata/parties.h"

#include "common/codes.h"
#include "common/combo_sql.h"
#include "common/doc_numbers.h"
#include "common/lookups.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/row_updates.h"
#include "db/search.h"
#include "masterdata/party_texts.h"
#include "masterdata/pictures.h"
#include "posting/balances.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace masterdata {

namespace {

// Table and column names cannot be bound as statement parameters, so they are spliced into the SQL
// text. They pass through db::identifier first, while the values stay bound to question marks.
QString name(const char* ascii)
{
    return db::identifier(QString::fromLatin1(ascii));
}

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// The voucher table and the ledger table. Both carry k_type, k_ghskh, gl_djh and k_djtxt, so one
// statement text with the table name put in serves both.
const QString kLedgerTables[] = {QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("jxc_ysyfk")};

}  // namespace

// The object is static and built at the first call, so a reference to it, such as the one
// OpeningBalances keeps, stays valid while the program runs.
const PartyKind& supplierKind()
{
    static const PartyKind kind{
        .ledgerKind = "ghs",
        .table = "jxc_ghsxx",
        .listDataset = u"Q_Ghsxx",
        .listSelect = "select a.* from jxc_ghsxx a",
        .listJoined = false,
        .codeColumn = "ghs_sn",
        .nameColumn = "ghs_name",
        .shortColumn = "ghs_jm",
        .balanceColumn = "ghs_lwje",
        .defaultColumn = "ghs_default",
        .forbidColumn = "ghs_forbid",
        .usageColumn = "ghs_pl",
        .voucherPrefix = "YF",
        .openingText = texts::kSupplierOpeningText,
        .openingNote = texts::kSupplierOpeningNote,
        .cashPrefix = "FK",
        .picturePrefix = "ghs",
        .builtInRefusal = texts::kSupplierBuiltIn,
        .inUseRefusal = texts::kSupplierInUse,
        // Receipts, orders, acceptances, returns and the goods-received register.
        .documents = {{"jxc_jhd", "ghs_sn"}, {"jxc_cgd", "ghs_sn"}, {"jxc_rkd", "ghs_sn"},
                      {"jxc_thd", "ghs_sn"}, {"jxc_shdj", "ghs_sn"}},
    };
    return kind;
}

// The list select joins the type table and so already holds a where clause. listJoined tells
// partyListStatement to continue it with "and". An empty picturePrefix makes partyPhotoPaths
// answer no files for this kind.
const PartyKind& customerKind()
{
    static const PartyKind kind{
        .ledgerKind = "kh",
        .table = "jxc_khxx",
        .listDataset = u"Q_Khxx",
        // A customer whose type is gone is not listed.
        .listSelect = "select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b where a.kt_sn=b.kt_sn",
        .listJoined = true,
        .codeColumn = "kh_sn",
        .nameColumn = "kh_name",
        .shortColumn = "kh_jm",
        .balanceColumn = "kh_lwje",
        .defaultColumn = "kh_default",
        .forbidColumn = "kh_forbid",
        .usageColumn = "kh_pl",
        .voucherPrefix = "YS",
        .openingText = texts::kCustomerOpeningText,
        .openingNote = texts::kCustomerOpeningNote,
        .cashPrefix = "SK",
        .picturePrefix = "",
        .builtInRefusal = texts::kCustomerBuiltIn,
        .inUseRefusal = texts::kCustomerInUse,
        // Sales, sales orders, goods issues, returns, lending, till sales and after-sales service.
        .documents = {{"jxc_lsxsd", "kh_sn"}, {"jxc_xsd", "kh_sn"}, {"jxc_ckd", "kh_sn"},
                      {"jxc_xsthd", "kh_sn"}, {"jxc_khjh", "kh_sn"}, {"jxc_posxsd", "kh_sn"},
                      {"jxc_fwjl", "kh_sn"}},
    };
    return kind;
}

// Works in two phases. The name check and the duplicate question come before the transaction, so
// no transaction of this function is open while the operator thinks. A refusal text comes back
// only for an empty name; a No to the question and a row that no longer exists both give an
// unsaved result without text.
PartySaved saveParty(db::TF_DataModule& dm, const common::RunState& state, const PartyKind& kind,
                     const PartyRecord& record, const Confirm& confirm)
{
    // The emptiness test runs on the cleaned name, so a name of which cleaning leaves nothing is
    // refused like an empty one.
    const QString partyName = common::safeTextKeepSigns(common::trimBlanks(record.name));
    if (partyName.isEmpty())
        return {false, text(record.nameRequired), {}};
    const QString table = name(kind.table);
    const QString codeColumn = name(kind.codeColumn);
    const QString nameColumn = name(kind.nameColumn);
    // A party being modified must not count as its own duplicate. When adding there is no id to
    // leave out, and -1 stands in so that the same statement serves both cases.
    const long long otherId = record.id ? static_cast<long long>(*record.id) : -1;
    const bool duplicate =
        !dm.getSqlValue(QStringLiteral("select id from %1 where %2=? and id<>? limit 1").arg(table, nameColumn),
                        {partyName, otherId})
             .isEmpty();
    if (duplicate && !confirm(record.duplicateQuestion))
        return {};

    // The initials come from the name as typed and trimmed, not from partyName, and are cut to the
    // limit the dialog gives.
    const QString shortCode =
        common::leftChars(common::getPinyinInitials(common::trimBlanks(record.name)), record.shortCodeLimit);
    const QString zone = common::safeTextKeepSigns(common::trimBlanks(record.zone));

    db::Transaction tx(dm.ADOConn);
    // The flag is cleared on all rows before the party is written with its own value. In the other
    // order this update would clear the flag just set.
    if (record.isDefault)
        dm.execSql(QStringLiteral("update %1 set %2=0").arg(table, name(kind.defaultColumn)));

    QString code;
    if (!record.id) {
        // Drawn inside the transaction, so the code and the row that uses it are committed
        // together.
        code = common::getNextCode(dm, table, codeColumn);
        // Six fixed columns, matched by position with the six values below. The record's columns
        // are appended to both lists in step, and the question marks are counted from the names,
        // so 6 fixed and 4 further columns give 10 marks.
        QStringList names{codeColumn, name(kind.shortColumn), nameColumn, name(kind.balanceColumn),
                          name(kind.defaultColumn), name(kind.usageColumn)};
        db::Params values{code, shortCode, partyName, 0.0, record.isDefault, 0};
        for (const auto& [column, value] : record.columns) {
            names << db::identifier(column);
            values.push_back(value);
        }
        dm.execSql(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(table, names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                   values);
        // The party row must exist by now, because bookOpeningBalance also updates its balance
        // column. An opening of 0 books no voucher and leaves the 0.0 just inserted.
        if (record.opening != 0)
            bookOpeningBalance(dm, state, kind, code, record.opening);
    } else {
        const db::Value id(static_cast<long long>(*record.id));
        db::Dataset& row =
            dm.openSelectQuery(QStringLiteral("select %1,%2 from %3 where id=?").arg(codeColumn, nameColumn, table), {id});
        // Code and old name are copied out before close(). Both are needed later: the code for the
        // built-in test and the ledger, the old name for the rename.
        code = row.field(0).asString();
        const QString oldName = row.field(1).asString();
        const bool found = !row.isEmpty();
        row.close();
        // Leaves without commit, so a default flag cleared above is not made permanent when the
        // row to modify is gone.
        if (!found)
            return {};
        QStringList sets{nameColumn + QStringLiteral("=?"), name(kind.shortColumn) + QStringLiteral("=?"),
                         name(kind.defaultColumn) + QStringLiteral("=?")};
        db::Params values{partyName, shortCode, record.isDefault};
        for (const auto& [column, value] : record.columns) {
            // Only the record's further columns can be held back this way. The name, short code
            // and default flag of the built-in party are written like those of another party.
            if (code == QStringView(kBuiltInParty) && record.builtInKeeps.contains(column))
                continue;
            sets << db::identifier(column) + QStringLiteral("=?");
            values.push_back(value);
        }
        // The id goes last because its question mark stands after all those of the set list.
        values.push_back(id);
        dm.execSql(QStringLiteral("update %1 set %2 where id=?").arg(table, sets.join(u',')), values);
        carryPartyRename(dm, code, oldName, partyName);
        // The dialog's flag alone is not enough. The ledger is asked again inside the transaction,
        // since a newer row may have been booked while the dialog was open.
        if (record.openingEditable && openingBalanceEditable(dm, kind, code))
            correctOpeningBalance(dm, kind, code, record.opening);
    }
    common::addZoneIfMissing(dm, zone);
    tx.commit();
    return {true, {}, code};
}

// Runs a queue of one party through OpeningBalances, then sets the balance column, which that
// class leaves to its caller. The party row has to be there already, or the update finds nothing
// to set.
QString bookOpeningBalance(db::TF_DataModule& dm, const common::RunState& state, const PartyKind& kind,
                           const QString& code, double amount)
{
    db::Transaction tx(dm.ADOConn);
    OpeningBalances balances(dm, state, kind, text(kind.openingNote));
    balances.add(code, amount);
    // One entry was queued, so flush() answers exactly one number and front() is valid.
    const QString number = balances.flush().front();
    dm.execSql(QStringLiteral("update %1 set %2=? where %3=?").arg(name(kind.table), name(kind.balanceColumn),
                                                                  name(kind.codeColumn)),
               {db::roundTo(amount, 8), code});
    tx.commit();
    return number;
}

OpeningBalances::OpeningBalances(db::TF_DataModule& dm, const common::RunState& state, const PartyKind& kind,
                                 QString note)
    : dm_(dm), state_(state), kind_(kind), note_(std::move(note))
{
}

// Only queues; nothing reaches the database before flush(). Rounding to 8 decimals here keeps the
// voucher equal to the balance column, which callers round the same way.
void OpeningBalances::add(const QString& code, double amount)
{
    queued_.emplace_back(code, db::roundTo(amount, 8));
}

// Clears old rows, then numbers and writes the queue. The deletes must come before the inserts, as
// they match by kind and code and would remove the new rows too. An empty queue answers an empty
// list without opening a transaction or drawing a number.
QStringList OpeningBalances::flush()
{
    QStringList numbers;
    if (queued_.empty())
        return numbers;
    db::Transaction tx(dm_.ADOConn);
    const QString ledgerKind = QString::fromLatin1(kind_.ledgerKind);
    const QString prefix = QString::fromLatin1(kind_.voucherPrefix);
    // Rows the parties had in either table go first (a code drawn again after a delete).
    constexpr std::size_t kCodesPerDelete = 500;
    // Splits the codes so that one statement carries at most 501 parameters, the kind and 500
    // codes. A queue of 1200 gives batches of 500, 500 and 200, each run on both tables.
    for (std::size_t first = 0; first < queued_.size(); first += kCodesPerDelete) {
        const std::size_t last = std::min(queued_.size(), first + kCodesPerDelete);
        db::Params params{ledgerKind};
        QStringList marks;
        for (std::size_t i = first; i < last; ++i) {
            params.push_back(queued_[i].first);
            marks << QStringLiteral("?");
        }
        for (const QString& table : kLedgerTables)
            dm_.execSql(QStringLiteral("delete from %1 where k_type=? and k_ghskh in (%2)").arg(table, marks.join(u',')),
                        params);
    }

    const QString today = dm_.clock().today().toString(u"yyyy-MM-dd");
    const QString staff = common::getDefaultStaffCode(dm_);
    const QString openingText = text(kind_.openingText);
    const QStringList columns = QStringLiteral("k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,k_type,"
                                               "k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh")
                                    .split(u',');
    // Sixteen positions for the sixteen columns: twelve are bound and four are constants, 0 for
    // k_sfje, k_yhje and k_qcje and 1 for k_flag. The closing bracket is missing here because the
    // voucher row goes on with three more columns.
    const QString row = QStringLiteral("(?,?,?,?,0,0,0,?,?,?,?,?,?,1,?,?");
    db::RowInserts vouchers(dm_.ADOConn, QStringLiteral("jxc_ysyfk_dj"),
                            columns + QStringList{QStringLiteral("k_check"), QStringLiteral("k_checker"),
                                                  QStringLiteral("k_chkrq")},
                            row + QStringLiteral(",1,?,?)"));
    db::RowInserts ledger(dm_.ADOConn, QStringLiteral("jxc_ysyfk"), columns, row + u')');
    // The database is asked for a number once. Later numbers are counted on from the previous one
    // in memory, since rows still waiting in the inserters would not be seen by another query.
    QString number = common::getNextDocNoForDate(dm_, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), prefix, today);
    for (const auto& [code, amount] : queued_) {
        if (!numbers.isEmpty())
            number = common::docNoAfter(number, today);
        numbers << number;
        // Twelve values in the order of the question marks. The amount appears twice, for k_ljje
        // and k_yfje, and the opening text twice, for k_fkfs and k_djtxt.
        db::Params values{code,   state_.curOperatorName, staff,  openingText, amount, amount, ledgerKind,
                          prefix, openingText,            note_,  today,       number};
        // The ledger takes the values before they are extended. The voucher needs two more, the
        // checker and the check date, for which the ledger statement has no place.
        ledger.add(values);
        values.insert(values.end(), {state_.curOperatorName, today});
        vouchers.add(values);
    }
    vouchers.flush();
    ledger.flush();
    tx.commit();
    // Cleared only after the commit, so a flush that does not get that far keeps its queue, and a
    // later one does not book the same parties again.
    queued_.clear();
    return numbers;
}

// Reads the text of the row with the highest id for this kind and code. Age is judged by id and
// not by k_rq, so a later entry with an earlier date still ends the editing.
bool openingBalanceEditable(db::TF_DataModule& dm, const PartyKind& kind, const QString& code)
{
    const QString newest = dm.getSqlValue(
        QStringLiteral("select k_djtxt from jxc_ysyfk where k_type=? and k_ghskh=? order by id desc limit 1"),
        {QString::fromLatin1(kind.ledgerKind), code});
    return newest == text(kind.openingText);
}

// Looks up the newest opening row for its number and date, then changes both tables by number,
// kind and code. It does not test whether later rows exist; saveParty asks openingBalanceEditable
// first. A party without an opening row is left unchanged, and none is booked.
void correctOpeningBalance(db::TF_DataModule& dm, const PartyKind& kind, const QString& code, double amount)
{
    db::Transaction tx(dm.ADOConn);
    const QString ledgerKind = QString::fromLatin1(kind.ledgerKind);
    db::Dataset& row = dm.openSelectQuery(QStringLiteral(R"(
        select gl_djh,k_rq from jxc_ysyfk where k_type=? and k_ghskh=? and k_djtxt=? order by id desc limit 1)"),
                                          {ledgerKind, code, text(kind.openingText)});
    const QString number = row.fieldByName(u"gl_djh").asString();
    const QString date = row.fieldByName(u"k_rq").asString();
    const bool found = !row.isEmpty();
    row.close();
    if (!found)
        return;
    const double value = db::roundTo(amount, 8);
    for (const QString& table : kLedgerTables)
        dm.execSql(QStringLiteral("update %1 set k_yfje=?,k_ljje=? where gl_djh=? and k_type=? and k_ghskh=?").arg(table),
                   {value, value, number, ledgerKind, code});
    // Runs after both updates so that the recalculation reads the new amount. left(10) keeps the
    // yyyy-MM-dd part of the stored date and drops a time that may follow.
    posting::recalcPartyBalances(dm, code, ledgerKind, date.left(10));
    tx.commit();
}

// Compares the old name as well as the code, so rows that carry the code under a different name
// stay untouched. The ghs_ columns of these two tables are used for customers too.
void carryPartyRename(db::TF_DataModule& dm, const QString& code, const QString& oldName, const QString& newName)
{
    if (oldName == newName)
        return;
    db::Transaction tx(dm.ADOConn);
    for (const char* table : {"jxc_goodslist", "jxc_xjyh"})
        dm.execSql(QStringLiteral("update %1 set ghs_name=? where ghs_name=? and ghs_sn=?").arg(name(table)),
                   {newName, oldName, code});
    tx.commit();
}

// Tests run in turn and the first hit decides. Besides the kind's documents and the ledger, an
// entry in jxc_fpdjb refuses the delete. Cash rows do not; deleteParty removes those.
QString partyDeleteRefusal(db::TF_DataModule& dm, const PartyKind& kind, const QString& code)
{
    if (code == QStringView(kBuiltInParty))
        return text(kind.builtInRefusal);
    for (const PartyReference& ref : kind.documents) {
        if (!dm.getSqlValue(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(name(ref.table), name(ref.column)),
                            {code})
                 .isEmpty())
            return text(kind.inUseRefusal);
    }
    const QString ledgerKind = QString::fromLatin1(kind.ledgerKind);
    for (const QString& table : kLedgerTables) {
        // Without coalesce a null k_djtxt would make the comparison null, and the row would be
        // passed over instead of counting.
        if (!dm.getSqlValue(QStringLiteral("select 1 from %1 where k_type=? and k_ghskh=? and "
                                           "coalesce(k_djtxt,'')<>? limit 1")
                                .arg(table),
                            {ledgerKind, code, text(kind.openingText)})
                 .isEmpty())
            return text(kind.inUseRefusal);
    }
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_fpdjb where fp_type=? and fp_ghskh=? limit 1"),
                        {ledgerKind, code})
             .isEmpty())
        return text(kind.inUseRefusal);
    return {};
}

// Callers ask partyDeleteRefusal first, because documents that still name the party are neither
// checked nor removed here.
void deleteParty(db::TF_DataModule& dm, const PartyKind& kind, const QString& code)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from %1 where %2=?").arg(name(kind.table), name(kind.codeColumn)), {code});
    for (const QString& table : kLedgerTables)
        dm.execSql(QStringLiteral("delete from %1 where k_type=? and k_ghskh=?").arg(table),
                   {QString::fromLatin1(kind.ledgerKind), code});
    // jxc_xjyh holds rows of both kinds under ghs_sn. The number prefix, "FK" or "SK", keeps the
    // rows of a party of the other kind that has the same code.
    dm.execSql(QStringLiteral("delete from jxc_xjyh where ghs_sn=? and gl_djh like ?"),
               {code, QString::fromLatin1(kind.cashPrefix) + u'%'});
    tx.commit();
    // Files cannot be rolled back, so they go only once the rows are gone for good.
    for (const QString& path : partyPhotoPaths(dm.programFolder(), kind, code))
        if (QFile::exists(path))
            QFile::remove(path);
}

// The restriction brings one question mark, filled with the operator's code; without it the
// parameter list stays empty. For unrestricted suppliers the text is "select a.* from jxc_ghsxx a
// order by a.id".
PartyListStatement partyListStatement(const PartyKind& kind, const common::RunState& state)
{
    QString sql = QString::fromLatin1(kind.listSelect);
    db::Params params;
    if (common::partyRestricted(state)) {
        sql += (kind.listJoined ? QStringLiteral(" and ") : QStringLiteral(" where "))
               + common::boundToOperatorWarehousesSql(u"a.");
        params.push_back(state.curOperatorCode);
    }
    return {sql + QStringLiteral(" order by a.id"), params};
}

// Field names are resolved to column numbers once, so the filter does no lookup per row. Names the
// dataset lacks are skipped; if none is left, a non-empty key matches no row. The filter holds its
// own copies and may outlive the arguments.
db::Dataset::Filter partyQuickFilter(const db::Dataset& parties, const QStringList& fields, const QString& typed)
{
    const QString key = db::searchKey(common::safeText(common::trimBlanks(typed)));
    if (key.isEmpty())
        return {};
    std::vector<int> columns;
    for (const QString& f : fields)
        if (const int c = parties.fieldIndex(f); c >= 0)
            columns.push_back(c);
    return [columns, key](const db::RowRef& row) {
        for (int c : columns)
            if (db::containsKey(row.value(c).toText(), key))
                return true;
        return false;
    };
}

// Differs from the quick search in that each test has its own key and a single miss rejects the
// row. A value whose field the dataset lacks is ignored, so it narrows nothing.
db::Dataset::Filter partyFieldsFilter(const db::Dataset& parties,
                                      const std::vector<std::pair<QString, QString>>& fieldValues)
{
    std::vector<std::pair<int, QString>> tests;
    for (const auto& [field, value] : fieldValues) {
        const QString key = db::searchKey(value);
        const int c = parties.fieldIndex(field);
        if (!key.isEmpty() && c >= 0)
            tests.emplace_back(c, key);
    }
    if (tests.empty())
        return {};
    return [tests](const db::RowRef& row) {
        for (const auto& [c, key] : tests)
            if (!db::containsKey(row.value(c).toText(), key))
                return false;
        return true;
    };
}

// Replaces the pinyin code made by saveParty. A later saveParty of the same party derives the code
// from the name again and overwrites this one.
void setPartyShortCode(db::TF_DataModule& dm, const PartyKind& kind, qint64 id, const QString& typed)
{
    dm.execSql(QStringLiteral("update %1 set %2=? where id=?").arg(name(kind.table), name(kind.shortColumn)),
               {common::safeTextKeepSigns(common::trimBlanks(typed).toUpper()), db::Value(static_cast<long long>(id))});
}

void setPartyDisabled(db::TF_DataModule& dm, const PartyKind& kind, qint64 id, bool disabled)
{
    dm.execSql(QStringLiteral("update %1 set %2=? where id=?").arg(name(kind.table), name(kind.forbidColumn)),
               {disabled, db::Value(static_cast<long long>(id))});
}

// Builds names without looking at the disk, so a path may point to no file. Supplier 100002 gives
// ghs100002_1.jpg to ghs100002_3.jpg. The stem check keeps a code with path characters from
// leading out of the picture folder, which matters because deleteParty removes what is listed
// here.
QStringList partyPhotoPaths(const QString& programFolder, const PartyKind& kind, const QString& code)
{
    const QString stem = QString::fromLatin1(kind.picturePrefix) + code;
    if (QString::fromLatin1(kind.picturePrefix).isEmpty() || !isPlainFileStem(stem))
        return {};
    QStringList paths;
    for (int n = 1; n <= 3; ++n)
        paths << QDir(pictureFolder(programFolder)).filePath(stem + QStringLiteral("_%1.jpg").arg(n));
    return paths;
}

}  // namespace masterdata
