/*
 * Imports suppliers or customers from mapped sheet rows, with a Kind holding what differs between
 * the two. The calls must come in the order begin(), importRow() for each row, end(). begin()
 * loads the known names, zones and types into a Run, and importRow() checks against these sets and
 * extends them, so rows of one sheet are also checked against each other. Party rows and opening
 * balances are queued and written by end(), while new supplier types and zones are added at once.
 */
#include "masterdata/party_import.h"

#include "common/codes.h"
#include "common/lookups.h"
#include "common/text.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/parties.h"
#include "masterdata/party_texts.h"
#include "masterdata/texts.h"

namespace masterdata {

using common::importKey;
using common::importKeys;
using common::MappedRow;
using common::RowResult;

void writeSupplierTemplate(const QString& path)
{
    common::writeImportTemplate(path, QStringLiteral("jxc_ghsxx"), {QStringLiteral("ghs_name")});
}

void writeCustomerTemplate(const QString& path)
{
    common::writeImportTemplate(path, QStringLiteral("jxc_khxx"), {QStringLiteral("kh_name")});
}

namespace {

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// A cell of the sheet and the width of the column it is cut to.
struct TextCell {
    // The column name in the party table, used both to read the sheet's cell and to name the
    // insert column.
    const char* field;
    int width;
};

// The licence dates of a new supplier, today plus five years.
const char* const kLicenceDates[] = {"ghs_zlrzrq", "ghs_zlrq",      "ghs_xkrq",      "ghs_gsprq",
                                     "ghs_gmprq",  "ghs_wtrq",      "ghs_ypjyxkzrq", "ghs_spjyxkzrq",
                                     "ghs_ylqxxkzrq", "ghs_elbapzrq", "ghs_wtrrq2"};

}  // namespace

// What differs between the supplier and the customer import.
struct PartyImport::Kind {
    // A function and not the object itself, so the PartyKind is built when first asked for and not
    // while these constants are set up.
    const PartyKind& (*party)();
    const char* table;
    const char* nameField;
    const char16_t* stagingNoun;
    const char16_t* nameRequired;
    const char16_t* exists;
    const char16_t* openingNote;   // k_note of the opening voucher
    // begin() makes columns from this list and importRow() makes values from it, so an entry added
    // here reaches both in the same position.
    std::vector<TextCell> texts;   // the cells written trimmed and cut, the name first
    bool suppliers;                // supplier types are added, supplier dates set; else the customer type
};

namespace {

// gt_name and z_name are cut to 16 here and again in importRow() where the type or zone is added.
// The widths must agree, or a supplier would carry a name that differs from the one in its type or
// zone table.
const PartyImport::Kind kSuppliers{
    &supplierKind,
    "jxc_ghsxx",
    "ghs_name",
    u"供货商资料",
    texts::kSupplierImportNameRequired,
    texts::kSupplierImportExists,
    texts::kSupplierImportOpeningNote,
    {{"ghs_name", 128},   {"ghs_address", 128}, {"ghs_note", 200},   {"ghs_tele", 32},    {"ghs_fr", 32},
     {"ghs_frno", 32},    {"ghs_lxr", 32},      {"ghs_khh", 32},     {"ghs_yhzh", 32},    {"ghs_yyzzh", 32},
     {"ghs_zlrzqk", 32},  {"ghs_zlbzxy", 32},   {"ghs_xkzh", 32},    {"ghs_gsp", 32},     {"ghs_gmp", 32},
     {"ghs_wtsh", 32},    {"ghs_wtrno", 32},    {"ghs_http", 64},    {"ghs_zczh", 64},    {"ghs_ypjyxkz", 64},
     {"ghs_spjyxkz", 64}, {"ghs_ylqxxkz", 64},  {"ghs_elbapz", 64},  {"ghs_zczj", 8},     {"ghs_wtr", 16},
     {"gt_name", 16},     {"z_name", 16}},
    true,
};

// kt_name is not among the texts: the sheet's type is looked up, and code and name are both
// written from the type found.
const PartyImport::Kind kCustomers{
    &customerKind,
    "jxc_khxx",
    "kh_name",
    u"客户资料",
    texts::kCustomerImportNameRequired,
    texts::kCustomerImportExists,
    texts::kCustomerImportOpeningNote,
    {{"kh_name", 128},
     {"kh_lxr", 16},
     {"kh_tele", 32},
     {"kh_address", 128},
     {"kh_note", 200},
     {"z_name", 16},
     {"kh_zczh", 32},
     {"kh_xkzh", 32}},
    false,
};

QString latin(const char* ascii)
{
    return QString::fromLatin1(ascii);
}

}  // namespace

// State of one import, made by begin() and dropped by end(). The sets hold importKey forms, so a
// lookup has to turn its text into a key first.
struct PartyImport::Run {
    Run(db::TF_DataModule& dm, const common::RunState& state, const Kind& kind, const QStringList& columns)
        : inserts(dm.ADOConn, latin(kind.table), columns),
          balances(dm, state, kind.party(), text(kind.openingNote))
    {
    }
    QSet<QString> names;   // the kind's parties and the rows imported so far
    QSet<QString> zones;
    QSet<QString> types;   // supplier types
    QHash<QString, std::pair<QString, QString>> customerTypes;   // by name key: kt_sn, kt_name
    std::pair<QString, QString> retailType;
    common::FollowingCodes codes;
    QString openingCaption;
    QString today;
    QString in20Years;
    QString in5Years;
    common::LineInserts inserts;
    OpeningBalances balances;
};

PartyImport::PartyImport(db::TF_DataModule& dm, const common::RunState& state, const Kind& kind)
    : dm_(dm), state_(state), kind_(kind)
{
}

// Stands after the definition of Run, whose full type is needed to destroy what run_ holds.
PartyImport::~PartyImport() = default;

std::unique_ptr<PartyImport> PartyImport::suppliers(db::TF_DataModule& dm, const common::RunState& state)
{
    return std::unique_ptr<PartyImport>(new PartyImport(dm, state, kSuppliers));
}

std::unique_ptr<PartyImport> PartyImport::customers(db::TF_DataModule& dm, const common::RunState& state)
{
    return std::unique_ptr<PartyImport>(new PartyImport(dm, state, kCustomers));
}

QString PartyImport::table() const
{
    return latin(kind_.table);
}

QString PartyImport::nameField() const
{
    return latin(kind_.nameField);
}

QString PartyImport::stagingNoun() const
{
    return text(kind_.stagingNoun);
}

// The column order fixed here is the contract with importRow(), which appends its values in the
// same order: code and short code, the texts, six common columns, then those of the kind. That
// makes 48 columns for suppliers (2+27+6+2+11) and 18 for customers (2+8+6+2).
void PartyImport::begin(const common::ImportOptions&)
{
    const PartyKind& party = kind_.party();
    QStringList columns{latin(party.codeColumn), latin(party.shortColumn)};
    for (const TextCell& cell : kind_.texts)
        columns << latin(cell.field);
    columns << latin(party.balanceColumn) << QStringLiteral("ck_sn") << QStringLiteral("ck_name")
            << latin(party.defaultColumn) << latin(party.forbidColumn) << latin(party.usageColumn);
    if (kind_.suppliers) {
        columns << QStringLiteral("ghs_yyrq") << QStringLiteral("ghs_wtrrq1");
        for (const char* date : kLicenceDates)
            columns << latin(date);
    } else {
        columns << QStringLiteral("kt_sn") << QStringLiteral("kt_name");
    }
    run_ = std::make_unique<Run>(dm_, state_, kind_, columns);
    Run& r = *run_;
    // Read inside the run's transaction: what a row is checked against cannot change under it.
    r.names = importKeys(dm_, QStringLiteral("select %1 from %2").arg(latin(party.nameColumn), table()));
    r.zones = importKeys(dm_, QStringLiteral("select z_name from jxc_zone"));
    if (kind_.suppliers) {
        r.types = importKeys(dm_, QStringLiteral("select gt_name from jxc_ghstype"));
    } else {
        // Ordered by id and inserted only when the key is new, so of two types with the same key
        // the older one is used.
        db::Statement st(dm_.ADOConn, QStringLiteral("select kt_name, kt_sn from jxc_khtype order by id"));
        while (st.step()) {
            const QString name = st.value(0).toText();
            const QString key = importKey(name);
            if (!r.customerTypes.contains(key))
                r.customerTypes.insert(key, {st.value(1).toText(), name});
        }
        const QString retail = text(texts::kRetailType);
        // The retail constant serves as a kt_sn here, and its current name is read from the table.
        // Rows whose type is not found take this pair.
        r.retailType = {retail, dm_.getSqlValue(QStringLiteral("select kt_name from jxc_khtype where kt_sn=?"), {retail})};
    }
    // The database gives only the first code. Later ones are counted on in memory, because the
    // queued party rows may not be in the table yet.
    r.codes = {common::getNextCode(dm_, table(), latin(party.codeColumn)), QStringLiteral("编码")};
    // The caption of the opening column, read from the import settings, so the message about a bad
    // number can name the column.
    r.openingCaption = dm_.getSqlValue(
        QStringLiteral("select i_fieldname from jxc_import where i_tablename=? and i_fieldid=?"),
        {table(), latin(party.balanceColumn)});
    const QDate today = dm_.clock().today();
    r.today = db::dateText(today);
    // Periods are counted in months: 240 make twenty years and 60 make five.
    r.in20Years = db::dateText(today.addMonths(240));
    r.in5Years = db::dateText(today.addMonths(60));
}

// All checks that can refuse a row come before the first write or queueing, so a refused row adds
// no type, zone, balance or code. The names set is extended only at the end.
RowResult PartyImport::importRow(const MappedRow& row)
{
    Run& r = *run_;
    const PartyKind& party = kind_.party();
    // Cut before the duplicate check, so the comparison uses what will be stored: two names that
    // differ only after character 128 count as the same.
    const QString name = common::leftChars(row.text(nameField()), kind_.texts.front().width);
    if (name.isEmpty())
        return RowResult::failed(text(kind_.nameRequired));
    if (r.names.contains(importKey(name)))
        return RowResult::failed(text(kind_.exists));
    // The opening balance: nothing for an empty cell or 0, a number or the row fails.
    const QString openingCell = row.text(latin(party.balanceColumn));
    // An empty optional means the cell is filled but not a number. An empty cell becomes 0, which
    // passes and books nothing.
    const std::optional<double> opening =
        openingCell.isEmpty() ? std::optional<double>(0) : common::cellNumber(openingCell);
    if (!opening)
        return RowResult::failed(text(kImportNotANumber).arg(r.openingCaption));

    // Reads the code without using it up; take() at the end does that, and without it the next row
    // would get the same code.
    const QString code = r.codes.next();
    db::Params values{code, common::leftChars(common::safeTextKeepSigns(common::getPinyinInitials(name)), 128)};
    for (const TextCell& cell : kind_.texts)
        values.emplace_back(common::leftChars(row.text(latin(cell.field)), cell.width));
    // The balance column is filled here because OpeningBalances leaves it to its caller. "-1" with
    // the text for all warehouses binds the party to none in particular, and the three zeros are
    // the default, forbid and usage columns.
    values.insert(values.end(), {db::roundTo(*opening, 8), QStringLiteral("-1"), QStringLiteral("所有仓库"), 0, 0, 0});
    if (kind_.suppliers) {
        // Order of ghs_yyrq and ghs_wtrrq1: the first gets the date in twenty years, the second
        // today. The licence dates follow.
        values.insert(values.end(), {r.in20Years, r.today});
        for (std::size_t i = 0; i < std::size(kLicenceDates); ++i)
            values.emplace_back(r.in5Years);
        const QString type = common::leftChars(row.text(QStringLiteral("gt_name")), 16);
        // A type new to the run is written at once, so the next getNextCode call counts it. Its
        // key then goes into the set, and ten rows with the same new type add it once.
        if (!type.isEmpty() && !r.types.contains(importKey(type))) {
            dm_.execSql(QStringLiteral("insert into jxc_ghstype (gt_sn,gt_name,gt_default) values (?,?,0)"),
                        {common::getNextCode(dm_, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn")), type});
            r.types.insert(importKey(type));
        }
    } else {
        // A type name unknown to the table is not added, unlike with suppliers; the customer
        // becomes a retail one.
        const auto found = r.customerTypes.constFind(importKey(common::leftChars(row.text(QStringLiteral("kt_name")), 16)));
        const auto& [typeCode, typeName] = found == r.customerTypes.constEnd() ? r.retailType : *found;
        values.insert(values.end(), {typeCode, typeName});
    }
    r.inserts.add(row.line(), std::move(values));
    // The condition matches saveParty: an opening of 0 gets no voucher.
    if (*opening != 0)
        r.balances.add(code, *opening);
    const QString zone = common::leftChars(row.text(QStringLiteral("z_name")), 16);
    if (!zone.isEmpty() && !r.zones.contains(importKey(zone))) {
        common::addZoneIfMissing(dm_, zone);
        r.zones.insert(importKey(zone));
    }
    // Makes a second row with this name in the same sheet fail as already existing, though the
    // first is still only queued.
    r.names.insert(importKey(name));
    r.codes.take();
    return RowResult::done();
}

// Writes the parties before their vouchers and ledger rows. Dropping the Run ends the import, so
// another one has to start with begin(), which reads names and codes afresh.
void PartyImport::end()
{
    run_->inserts.flush();
    run_->balances.flush();
    run_.reset();
}

}  // namespace masterdata
