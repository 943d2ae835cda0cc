#pragma once
// The account card of one customer or supplier: every approved document of the party with its
// lines, what it was billed and paid, its running balance, a free note and the log of contacts
// with it. The statements of the one card window over the dealings side.

#include "finance/dealings.h"

#include <optional>

namespace finance {

// The approved documents of the party over all dates, sales (receipts) before returns, with
// the dealings' warehouse restriction; a document whose handler or warehouse row is gone stays.
common::documents::Query cardDocumentQuery(const DealingsSide& side, const common::RunState& state,
                                           const QString& party);
// The lines of a document as the card shows them (g_sn, g_name, dw_name, dj, sl, je, tax,
// taxdj, taxje, zje), by id: a customer's ledger rows as posted (returns negative), a
// supplier's own receipt or return lines as entered.
common::documents::Query cardLinesQuery(const DealingsSide& side, const QString& number);

// An amount label of the card: "#.##" (1234.567 as "1234.57", 1500 as "1500"), "0" for a sum
// of exactly 0, "0.00" where the format leaves nothing.
QString cardAmountText(double value);
// The party's newest running balance (by date, then row); none without a ledger row.
std::optional<double> partyBalance(db::TF_DataModule& dm, const DealingsSide& side, const QString& party);
// "欠款金额：" as the card shows it: the balance as an amount label, "0.00" without one.
QString cardBalanceText(db::TF_DataModule& dm, const DealingsSide& side, const QString& party);

QString partyNote(db::TF_DataModule& dm, const DealingsSide& side, const QString& party);
// Keeps the trimmed note.
void savePartyNote(db::TF_DataModule& dm, const DealingsSide& side, const QString& party, const QString& note);

// The party's contacts by id (id, lx_rq, lx_note, u_sn, u_name); a contact whose staff member
// is gone is not listed.
common::documents::Query contactQuery(const DealingsSide& side, const QString& party);
void deleteContact(db::TF_DataModule& dm, const DealingsSide& side, qint64 id);

}  // namespace finance
