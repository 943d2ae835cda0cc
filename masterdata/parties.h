#pragma once
// What suppliers and customers share: the opening balance booked as an approved voucher with
// its ledger row, its correction while it is still the party's newest ledger row, the name
// kept in step on the ledger and cash rows that carry the party's code, the business check
// before a delete and the delete with the party's financial rows, and the in-memory searches
// of the party lists.

#include "db/dataset.h"
#include "db/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace masterdata {

// A table and the column of it that names the party.
struct PartyReference {
    const char* table;
    const char* column;
};

// What differs between suppliers and customers.
struct PartyKind {
    const char* ledgerKind;      // k_type of the party ledger: "ghs", "kh"
    const char* table;           // "jxc_ghsxx"
    const char16_t* listDataset; // the shared dataset of its lists: "Q_Ghsxx"
    // The rows of its list, the party table as "a" ("select a.* from jxc_ghsxx a"), and
    // whether a condition of the join follows already.
    const char* listSelect;
    bool listJoined;
    const char* codeColumn;      // "ghs_sn"
    const char* nameColumn;      // "ghs_name"
    const char* shortColumn;     // "ghs_jm"
    const char* balanceColumn;   // "ghs_lwje"
    const char* defaultColumn;   // "ghs_default"
    const char* forbidColumn;    // "ghs_forbid"
    const char* usageColumn;     // "ghs_pl", 0 at creation
    const char* voucherPrefix;   // "YF", "YS"
    const char16_t* openingText; // k_fkfs and k_djtxt of the opening voucher
    const char16_t* openingNote; // its k_note
    const char* cashPrefix;      // its cash-journal rows: "FK", "SK"
    const char* picturePrefix;   // photo files "picture/<prefix><code>_n.jpg"; "" for none
    const char16_t* builtInRefusal;
    const char16_t* inUseRefusal;
    // The documents that name the party; any of them refuses a delete.
    std::vector<PartyReference> documents;
};

const PartyKind& supplierKind();
const PartyKind& customerKind();

// The built-in party of both kinds.
inline constexpr char16_t kBuiltInParty[] = u"100001";

// The outcome of a party dialog's save.
struct PartySaved {
    bool saved = false;
    QString refusal;            // a notice to show; "" when the operator said No, or saved
    QString code;               // of the party saved
};

// Asks the operator a yes/no question; the dialog answers with a message box.
using Confirm = std::function<bool(const QString& question)>;

// A party as its dialog saves it.
struct PartyRecord {
    std::optional<qint64> id;   // the row modified; none to add a party
    QString name;               // as typed
    // The other columns, as they are stored; names from the dialog's fixed list.
    std::vector<std::pair<QString, db::Value>> columns;
    QString zone;               // as typed; added to the regions when new
    bool isDefault = false;
    double opening = 0;         // booked when adding, corrected when modifying while editable
    bool openingEditable = false;
    int shortCodeLimit = 32;
    QString duplicateQuestion;  // asked when another party of the kind has the name
    const char16_t* nameRequired = nullptr;
    QStringList builtInKeeps;   // columns a change of the built-in party leaves as they are
};

// Checks the name, asks about a duplicate, then writes the party in one transaction: the code
// drawn inside it when adding, the default flag taken from every other party, the opening
// balance booked or corrected, a rename carried over, a new region added.
PartySaved saveParty(db::TF_DataModule& dm, const common::RunState& state, const PartyKind& kind,
                     const PartyRecord& record, const Confirm& confirm);

// Books the opening balance of a party: one approved voucher "YF"/"YS" + yymmdd + serial dated
// today with k_yfje = k_ljje = amount, and its copy in the ledger; the party's balance column
// holds the amount. Rows the party had in either table go first (a code drawn again after a
// delete). Joins the caller's transaction; answers the voucher number.
QString bookOpeningBalance(db::TF_DataModule& dm, const common::RunState& state, const PartyKind& kind,
                           const QString& code, double amount);
// Opening balances of many parties of one kind, each booked as bookOpeningBalance books one
// but with the note given: the vouchers numbered on from the day's next number and written,
// with their ledger rows, many to a statement (on the server a statement per party is a round
// trip per party). The parties' balance columns are the caller's. Joins the caller's
// transaction.
class OpeningBalances {
public:
    OpeningBalances(db::TF_DataModule& dm, const common::RunState& state, const PartyKind& kind, QString note);
    void add(const QString& code, double amount);
    // Writes what was added; answers the voucher numbers in the order of add().
    QStringList flush();

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const PartyKind& kind_;
    QString note_;
    std::vector<std::pair<QString, double>> queued_;
};
// Whether the opening balance may still be corrected: the party's newest ledger row is it.
bool openingBalanceEditable(db::TF_DataModule& dm, const PartyKind& kind, const QString& code);
// Sets the amount of the opening voucher and its ledger row (by their number, nothing else of
// the party) and recomputes the party's running balance from that row on.
void correctOpeningBalance(db::TF_DataModule& dm, const PartyKind& kind, const QString& code, double amount);

// The new name on the stock-ledger and cash-journal rows that carry the party's code and the
// old name; rows of another party of that name (a customer with the code of a supplier) keep it.
void carryPartyRename(db::TF_DataModule& dm, const QString& code, const QString& oldName, const QString& newName);

// "" when the party may be deleted, else the refusal: the built-in party, or a document or a
// ledger row other than the opening balance names it.
QString partyDeleteRefusal(db::TF_DataModule& dm, const PartyKind& kind, const QString& code);
// Deletes the party with its vouchers, ledger rows and cash rows of its prefix in one
// transaction, then its photo files beside the program.
void deleteParty(db::TF_DataModule& dm, const PartyKind& kind, const QString& code);

// The statement of a party list (customers with the current name of their type as ktname):
// every party by id; with partyWarehouseBinding on for an
// operator of another role than the built-in one, only those bound to all warehouses or to
// one of his.
struct PartyListStatement {
    QString sql;
    db::Params params;
};
PartyListStatement partyListStatement(const PartyKind& kind, const common::RunState& state);

// The quick search of a party list: the key (trimmed, through safeText) anywhere in one of the
// fields; an empty key removes the filter.
db::Dataset::Filter partyQuickFilter(const db::Dataset& parties, const QStringList& fields, const QString& typed);
// The advanced search: every filled value (trimmed) in its field; all must hold. No value
// filled removes the filter.
db::Dataset::Filter partyFieldsFilter(const db::Dataset& parties,
                                      const std::vector<std::pair<QString, QString>>& fieldValues);

// The short code typed in "修改简码": trimmed, upper case, made safe.
void setPartyShortCode(db::TF_DataModule& dm, const PartyKind& kind, qint64 id, const QString& typed);
// Disables or enables a party of the list.
void setPartyDisabled(db::TF_DataModule& dm, const PartyKind& kind, qint64 id, bool disabled);

// Photo files of a party, "picture/<prefix><code>_1.jpg" to "_3.jpg"; none when the code could
// name anything but a plain file.
QStringList partyPhotoPaths(const QString& programFolder, const PartyKind& kind, const QString& code);

}  // namespace masterdata
