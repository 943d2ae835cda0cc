#pragma once
// The header variables of a stored document's template: the company, the document's header
// with its warehouse, staff and party, amounts in capitals and the customer's balance.

#include <QString>
#include <utility>
#include <vector>

namespace db {
class TF_DataModule;
}
namespace report {
class Report;
}

namespace common {

struct RunState;
namespace documents {
struct DocHeader;
}

// Sets the variables of the document of that kind ("cgjh", "cgth", "cgd", "spxs", "xsth",
// "spdd", "kcdb", "spcf", "spkb", "spbs", "spby", "kcpd", "khjh") on the report whose template
// was just loaded. The purchase, sales and lending kinds clear the report's variables first;
// the stock kinds keep the template's own. A kind outside the list changes nothing. Values are
// plain texts: the engine prints them as they are.
void setPrintVariables(db::TF_DataModule& dm, const RunState& state, report::Report& report,
                       const QString& docNo, const QString& kind);

// The party's latest running balance in the party ledger, rounded to the totals' decimals;
// "0" when the party has no row. `kind` is "kh" or "ghs".
QString partyLatestBalance(db::TF_DataModule& dm, const RunState& state, const QString& partyCode,
                           const QString& kind);

// The company's name, phone, contact and address as every document template shows them.
std::vector<std::pair<QString, QString>> companyPrintVariables(const RunState& state);

// The customer's contact, phone and address (`khLxr`, `khTele`, `khAddress`), read in one go;
// empty texts for a customer that is not there.
std::vector<std::pair<QString, QString>> customerContactVariables(db::TF_DataModule& dm, const QString& customerCode);

// What an entry page shows for its choices, by name.
struct EntryNames {
    QString party;
    QString warehouse;
    QString handler;
};

// The header variables a trading document prints from its entry page, saved or not: the
// company, the values on screen, no approver, approval date or discount, and the due and paid
// amounts shown, in Chinese capitals too. The kind adds its party's variables.
std::vector<std::pair<QString, QString>> tradeEntryPrintVariables(const RunState& state, const documents::DocHeader& header,
                                                                  const EntryNames& names);

}  // namespace common
