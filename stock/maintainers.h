#pragma once
// The maintainers who look after stocked devices and serve customers (jxc_azg). Maintenance and
// after-sales service records name them by their name, so a rename follows into both, and a
// maintainer named by a record stays. Each action answers "" when done, else its refusal.

#include "common/documents/document_rules.h"
#include "common/printing/document_print.h"

#include <QString>
#include <cstdint>

namespace stock {

// The built-in maintainer "默认维护员".
inline constexpr char16_t kBuiltinMaintainerCode[] = u"100001";

// The dialog's fields as typed.
struct MaintainerForm {
    QString name = {};
    QString duty = {};
    QString tele = {};
    QString address = {};
};

// The maintainers whose code, name, short code, telephone or address starts with the key, by
// id; every one for an empty key.
common::documents::Query maintainerListQuery(const QString& key);

// A new maintainer with the next code and the short code of the name.
QString addMaintainer(db::TF_DataModule& dm, const MaintainerForm& form);
// Changes maintainer `id`; a new name follows into his service and maintenance records.
QString modifyMaintainer(db::TF_DataModule& dm, std::int64_t id, const MaintainerForm& form);

// The refusal to delete the maintainer, "" when he may go (the window asks first).
QString maintainerDeleteRefusal(db::TF_DataModule& dm, std::int64_t id);
// Deletes him unless a record came to name him meanwhile; the refusal then.
QString deleteMaintainer(db::TF_DataModule& dm, std::int64_t id);

// The list as the rows show it: name, post, telephone and address, dated in the heading.
common::PrintResult printMaintainers(db::TF_DataModule& dm, const db::Dataset& rows, report::ReportOutput& output);

}  // namespace stock
