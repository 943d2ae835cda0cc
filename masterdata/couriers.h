#pragma once
// Courier companies (jxc_kdgs) and waybills (jxc_kdd): the companies' names, the waybill list
// and its summary, one waybill entered for a sale or on its own, and its print with the
// company's template report/kd<code>.fr3.

#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <span>

namespace common {
struct RunState;
}

namespace masterdata {

// ---- companies -------------------------------------------------------------------------------

// The refusal of a company name (trimmed): empty, held by another company; "" when it may be
// saved. A renamed company (`id`) may keep its own name.
QString courierNameRefusal(db::TF_DataModule& dm, const QString& typed, std::optional<qint64> id = std::nullopt);
// A new company with the next code; answers the code.
QString addCourier(db::TF_DataModule& dm, const QString& typed);
void renameCourier(db::TF_DataModule& dm, qint64 id, const QString& typed);
// A company that waybills use stays: their waybills would drop out of the lists.
QString courierDeleteRefusal(db::TF_DataModule& dm, const QString& code);
void deleteCourier(db::TF_DataModule& dm, const QString& code);
// "kd" + the code + ".fr3"; "" for a code that is not digits only.
QString waybillTemplate(const QString& code);

// ---- the waybill list ------------------------------------------------------------------------

struct WaybillSearch {
    QDate from;
    QDate to;
    QString courier;   // code; "" every company
    QString key;       // as typed: in the number, sender, recipient, both phones and addresses
};
// Waybills with their company's kg_name, newest first.
common::documents::Query waybillListQuery(const WaybillSearch& search);
// Per company and recipient company: kg_name, kg_sn, kd_dwmc2, djsl (waybills), yfje (charges).
common::documents::Query waybillSummaryQuery(const WaybillSearch& search);

// ---- one waybill -----------------------------------------------------------------------------

// A text of the waybill: its column, the length the dialog takes and, for the six that must be
// filled, the refusal of an empty one (in the order they are checked).
struct WaybillField {
    const char* column;
    int maxLength;
    const char16_t* required;   // nullptr: may stay empty
};
std::span<const WaybillField> waybillFields();

struct Waybill {
    std::optional<qint64> id;   // none until saved
    QString sale;               // gl_djh of the sale it ships; "" entered from the list
    QString courier;            // kg_sn
    QDate date;
    double weight = 0;
    double charge = 0;
    std::map<QString, QString> texts;   // by column, as typed

    QString text(const char* column) const;
};

// A new waybill from the list: today, the first company, the sender block from the company's
// own name, address and phone (also as mobile).
Waybill newWaybill(db::TF_DataModule& dm, const common::RunState& state);
// The waybill stored under that id; none when it is gone.
std::optional<Waybill> readWaybill(db::TF_DataModule& dm, qint64 id);
// For a sale: its waybill when it has one, else a new one with the sale's freight and its
// customer as recipient (contact, destination, company, address, phone also as mobile).
Waybill waybillForSale(db::TF_DataModule& dm, const common::RunState& state, const QString& sale);

// The first refusal of the waybill: the six required texts in order, then the company; "" when
// it may be saved.
QString waybillRefusal(const Waybill& waybill);
// Writes the waybill in one transaction (a new one appended, a stored one changed, its sale
// kept) under the operator's name; answers its id.
qint64 saveWaybill(db::TF_DataModule& dm, const common::RunState& state, const Waybill& waybill);
void deleteWaybill(db::TF_DataModule& dm, qint64 id);

// The stored waybill of that id alone with its company's name, through the company's template.
common::PrintResult printWaybill(db::TF_DataModule& dm, qint64 id, report::ReportOutput& output);

// Past recipients (their seven fields, at most 100) and the customers a recipient is taken from,
// both contained-searched by `key`.
common::documents::Query pastRecipientQuery(const QString& key);
common::documents::Query recipientCustomerQuery(const QString& key);

}  // namespace masterdata
