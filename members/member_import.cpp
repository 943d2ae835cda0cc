/*
 * Checks sheet rows one at a time and writes the accepted ones as member cards in batches. The
 * calls go setClassAndMethod, begin, importRow for each row, end: begin creates the Run with the
 * known cards, names and next codes, importRow tests a row against it and queues its values, and
 * end writes what still waits. A row reported as done may therefore not be in the database until
 * end has run. Passwords wait in a list beside the rows and are hashed by several threads just
 * before a batch is written. stagingTexts works apart from the Run.
 */
#include "members/member_import.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "members/cards.h"
#include "members/texts.h"

#include <QDate>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace members {

using common::importKey;
using common::importKeys;
using common::ImportOptions;
using common::MappedRow;
using common::RowResult;

// The name is the one field passed as required, matching importRow, which refuses a row without
// it.
void writeMemberTemplate(const QString& path)
{
    common::writeImportTemplate(path, QStringLiteral("jxc_hyxx"), {QStringLiteral("hy_name")});
}

namespace {

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// The columns a card is written with; the password's value is hashed last.
const QStringList kMemberColumns = {
    QStringLiteral("hy_sn"),     QStringLiteral("hy_bh"),    QStringLiteral("hy_name"),   QStringLiteral("hy_jm"),
    QStringLiteral("hy_sex"),    QStringLiteral("hy_sr"),    QStringLiteral("hy_jf"),     QStringLiteral("hy_zjf"),
    QStringLiteral("hy_zhje"),   QStringLiteral("hy_zje"),   QStringLiteral("hy_jrrq"),   QStringLiteral("hy_dwzy"),
    QStringLiteral("hy_mobile"), QStringLiteral("hy_tele"),  QStringLiteral("hy_email"),  QStringLiteral("hy_zjlx"),
    QStringLiteral("hy_zjhm"),   QStringLiteral("hy_address"), QStringLiteral("hl_sn"),   QStringLiteral("hh_sn"),
    QStringLiteral("hy_status"), QStringLiteral("hy_sj"),    QStringLiteral("hy_qx"),     QStringLiteral("hy_dqrq"),
    QStringLiteral("hy_ye"),     QStringLiteral("hy_cs"),    QStringLiteral("hy_cg"),     QStringLiteral("hy_syje"),
    QStringLiteral("hy_xjsyje"), QStringLiteral("hy_chk"),   QStringLiteral("hy_fsn"),    QStringLiteral("hy_qtxx"),
    QStringLiteral("hy_note"),   QStringLiteral("hy_mm"),
};
// The order has to follow hy_dwzy to hy_address in kMemberColumns, because importRow appends these
// values by position.
const char* const kPlainTexts[] = {"hy_dwzy", "hy_mobile", "hy_tele", "hy_email", "hy_zjlx", "hy_zjhm", "hy_address"};

// A number cell as written, 0 for one that is none.
double numberOr0(const MappedRow& row, const char* field)
{
    // Rounded to 8 decimals; the text "abc" or an empty cell gives 0 without a warning.
    return db::roundTo(common::cellNumber(row.text(QString::fromLatin1(field))).value_or(0), 8);
}

// A date cell as "yyyy-MM-dd", with hyphens or slashes, a time after it allowed; none for an
// empty cell or one that is no date.
std::optional<QString> dateCell(const MappedRow& row, const char* field)
{
    QString cell = row.text(QString::fromLatin1(field));
    // "1990/3/5 0:00" is cut at the space to "1990/3/5", becomes "1990-3-5" and parses, since
    // "yyyy-M-d" takes months and days of one or two digits.
    cell = cell.left(cell.indexOf(u' ') < 0 ? cell.size() : cell.indexOf(u' '));
    cell.replace(u'/', u'-');
    const QDate date = QDate::fromString(cell, u"yyyy-M-d");
    if (!date.isValid())
        return std::nullopt;
    return db::dateText(date);
}

// Hashes the passwords of the cards waiting to be written on every processor: the hash is slow
// by design, the cards do not wait on one another.
void hashPasswords(std::vector<QString>& passwords)
{
    // The shared counter gives each index to exactly one thread, so the elements need no lock; the
    // vector must not change size meanwhile.
    std::atomic<std::size_t> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            // Empty entries pass through memberPasswordHash like the others; they are left out
            // only when the threads are counted.
            for (std::size_t i = next++; i < passwords.size(); i = next++)
                passwords[i] = memberPasswordHash(passwords[i]);
        } catch (...) {
            // An exception that left a thread's function would end the program, so it is kept for
            // the caller. If several threads fail, the last one stored is kept.
            const std::lock_guard lock(failing);
            failure = std::current_exception();
            // Lets the other threads stop after the password they are working on.
            next = passwords.size();
        }
    };
    const std::size_t typed = std::size_t(std::count_if(passwords.begin(), passwords.end(),
                                                        [](const QString& p) { return !p.isEmpty(); }));
    // With 8 processors and 3 typed passwords 3 threads work: two in the pool and the caller. With
    // none typed the pool stays empty and the caller runs alone. hardware_concurrency may answer
    // 0, hence the floor of 1.
    const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), typed);
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    // Only after the joins: leaving earlier would destroy threads that are still joinable, which
    // ends the program.
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace

// The state of one import run, from begin to end. waiting and passwords run in parallel: the
// entries at one index belong to the same card, so they are filled and cleared together.
struct MemberImport::Run {
    explicit Run(db::TF_DataModule& dm) : inserts(dm.ADOConn, QStringLiteral("jxc_hyxx"), kMemberColumns) {}
    ImportOptions options;
    // Held as importKey values, so lookups have to go through importKey too.
    QSet<QString> usedCards;   // the cards stored and imported so far
    // Grows with each accepted row, but starts with the stored names only when names must be
    // unique.
    QSet<QString> names;
    common::FollowingCodes memberCodes;
    common::FollowingCodes cardNumbers;
    QString today;
    QString born;          // the default birthday
    common::LineInserts inserts;
    // Cards checked, waiting for their passwords' hashes.
    struct Waiting {
        int line;
        db::Params values;
    };
    std::vector<Waiting> waiting;
    std::vector<QString> passwords;

    void writeWaiting()
    {
        hashPasswords(passwords);
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            // The hash goes last because hy_mm is the last column of kMemberColumns.
            waiting[i].values.emplace_back(passwords[i]);
            inserts.add(waiting[i].line, std::move(waiting[i].values));
        }
        waiting.clear();
        passwords.clear();
    }
};

MemberImport::MemberImport(db::TF_DataModule& dm) : dm_(dm) {}

MemberImport::~MemberImport() = default;

// The codes are copied into each row by importRow, so they have to be set before the first one.
void MemberImport::setClassAndMethod(const QString& classCode, const QString& methodCode)
{
    classCode_ = classCode;
    methodCode_ = methodCode;
}

QList<common::ImportOption> MemberImport::options() const
{
    using Page = common::ImportOption::Page;
    return {{text(kAutoCardNo), QStringLiteral("自动编号"), Page::Columns, true},
            {text(kNameUnique), QStringLiteral("会员名称不允许重复"), Page::Staging, false}};
}

// A preview that writes nothing and draws on its own counter. Each row takes a number here, while
// importRow takes none for a refused row, so the numbers finally given can differ from those
// shown.
QStringList MemberImport::stagingTexts(const std::vector<MappedRow>& rows, const ImportOptions& options)
{
    const bool autoCard = options.on(text(kAutoCardNo));
    common::FollowingCodes cards;
    if (autoCard)
        cards = {common::getNextMemberNo(dm_, table(), QStringLiteral("hy_bh")), QStringLiteral("会员卡号")};
    QStringList texts;
    texts.reserve(qsizetype(rows.size()));
    for (const MappedRow& row : rows) {
        QString shown = row.text(QStringLiteral("hy_bh"));
        if (autoCard) {
            shown = cards.next();
            cards.take();
        }
        texts << u'[' + shown + u']' + row.text(nameField());
    }
    return texts;
}

void MemberImport::begin(const ImportOptions& options)
{
    // Replaces a Run left over from an import that never reached end, together with its queued
    // rows.
    run_ = std::make_unique<Run>(dm_);
    Run& r = *run_;
    r.options = options;
    // Read inside the run's transaction: what a row is checked against cannot change under it.
    r.usedCards = importKeys(dm_, QStringLiteral("select hy_bh from jxc_hyxx"));
    if (options.on(text(kNameUnique)))
        r.names = importKeys(dm_, QStringLiteral("select hy_name from jxc_hyxx"));
    r.memberCodes = {common::getNextCode(dm_, table(), QStringLiteral("hy_sn")), QStringLiteral("编码")};
    if (options.on(text(kAutoCardNo)))
        r.cardNumbers = {common::getNextMemberNo(dm_, table(), QStringLiteral("hy_bh")), QStringLiteral("会员卡号")};
    const QDate today = dm_.clock().today();
    r.today = db::dateText(today);
    // 360 months are 30 years: a card without a valid birthday counts as 30 years old today.
    r.born = db::dateText(today.addMonths(-360));
}

// The checks come first and change nothing in the Run, so a refused row leaves no code used and no
// card or name recorded. An accepted row is queued, recorded and answered with done, with the last
// warning if a default was taken.
RowResult MemberImport::importRow(const MappedRow& row)
{
    Run& r = *run_;
    const QString name = row.text(nameField());
    if (name.isEmpty())
        return RowResult::failed(text(texts::kImportNameRequired));
    const bool autoCard = r.options.on(text(kAutoCardNo));
    QString card;
    if (autoCard) {
        card = r.cardNumbers.next();
    } else {
        card = row.text(QStringLiteral("hy_bh"));
        if (card.isEmpty())
            return RowResult::failed(text(texts::kImportCardRequired));
        // Includes the cards of earlier rows: if two rows carry the same number, the first is
        // imported and the second refused.
        if (r.usedCards.contains(importKey(card)))
            return RowResult::failed(text(texts::kImportCardTaken));
    }
    if (r.options.on(text(kNameUnique)) && r.names.contains(importKey(name)))
        return RowResult::failed(text(texts::kImportNameTaken));

    // The defaults a row takes, each with its warning; the last that applies is the status.
    QString warning;
    const std::optional<QString> birthday = dateCell(row, "hy_sr");
    if (!birthday)
        warning = text(texts::kImportBirthdayDefault);
    const std::optional<QString> joined = dateCell(row, "hy_jrrq");
    if (!joined)
        warning = text(texts::kImportJoinedDefault);
    // Tested last, so its warning replaces one for the birthday or the joining date.
    const QString sexCell = row.text(QStringLiteral("hy_sex"));
    if (sexCell.isEmpty())
        warning = text(texts::kImportSexDefault);
    // An empty cell counts as 男; a text other than 男 is stored as 女.
    const QString sex = sexCell.isEmpty() || sexCell == u"男" ? QStringLiteral("男") : QStringLiteral("女");
    const double points = numberOr0(row, "hy_jf");

    const QString member = r.memberCodes.next();
    // Values are matched to kMemberColumns by position: 11 here, 7 plain texts, 15 fixed ones and
    // the hash make its 34 columns. points stands twice, for hy_jf and hy_zjf.
    db::Params values{member, card, name, common::getPinyinInitials(name), sex, birthday.value_or(r.born), points,
                      points, numberOr0(row, "hy_zhje"), numberOr0(row, "hy_zje"), joined.value_or(r.today)};
    for (const char* field : kPlainTexts)
        values.emplace_back(row.text(QString::fromLatin1(field)));
    // From hl_sn to hy_note: the card starts usable (hy_status 1), with hy_sj 1 and without expiry
    // (hy_qx 0); the far date fills hy_dqrq.
    values.insert(values.end(), {classCode_, methodCode_, 1, 1, 0, QStringLiteral("2100-12-31"), 0, 0, 0, 0, 0, 0,
                                 QString(), QString(), QString()});
    r.waiting.push_back({row.line(), std::move(values)});
    r.passwords.push_back(row.text(QStringLiteral("hy_mm")));
    // Enough to keep every processor busy, few enough for the progress to move.
    if (r.waiting.size() >= 256)
        r.writeWaiting();

    r.usedCards.insert(importKey(card));
    r.names.insert(importKey(name));
    // The codes read with next above are used up only now that the row is accepted.
    r.memberCodes.take();
    if (autoCard)
        r.cardNumbers.take();
    if (warning.isEmpty())
        return RowResult::done();
    return RowResult::done(warning, common::RowPicture::Waiting);
}

// Must be called even after a short sheet: fewer than 256 rows are still waiting here. flush comes
// after writeWaiting, which may add the last lines to inserts.
void MemberImport::end()
{
    run_->writeWaiting();
    run_->inserts.flush();
    run_.reset();
}

}  // namespace members
