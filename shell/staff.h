#pragma once
// The rules of the staff list "员工信息", its dialogs and the staff picker "选择经办人". Staff
// are the handlers and salesmen named on documents; they never log in. Each action answers ""
// when it was done, otherwise the refusal the window shows.

#include "common/printing/document_print.h"

#include <QString>
#include <cstdint>

namespace db {
class Dataset;
class RowRef;
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace shell {

// The built-in person "默认员工": never deleted, his warehouse never changed.
inline constexpr char16_t kBuiltinStaffCode[] = u"100001";

inline constexpr char16_t kBasisBySales[] = u"按销售额提成";
inline constexpr char16_t kBasisByProfit[] = u"按毛利提成";

// What the add and modify dialogs hand over, as typed.
struct StaffForm {
    QString name;
    QString duty;
    QString rate;            // "5", "5.00%": the commission in per cent
    int basis = 0;           // 0 by sales amount, 1 by gross profit
    double threshold = 0;    // the gross profit per item above which commission starts
    QString tele;
    QString address;
    QString note;
    bool purchase = true;    // u_cg
    bool sales = true;       // u_xs
    bool stock = true;       // u_kc
    bool disabled = false;   // u_jy
    QString warehouseCode;   // "-1" for all warehouses
    QString warehouseName;
};

// The staff list (Q_User), disabled people included: everybody, or with the warehouse binding
// of parties on (and a role other than the built-in one) those bound to all warehouses or to
// one of the operator's.
db::Dataset& openStaffList(db::TF_DataModule& dm, const common::RunState& state);
// The picker's own list: the same, without disabled people.
void openActiveStaffList(db::TF_DataModule& dm, const common::RunState& state, db::Dataset& list);

// The quick search of both lists: name, short code, post, telephone or address holding the
// key; an empty key matches every row.
bool matchesStaffKey(const db::RowRef& row, const QString& key);

// "员工查询": the filled fields, each matched as a part of its column (the name also of the
// short code); a row matching any of them is shown, and every row when all are empty.
struct StaffSearch {
    QString name;
    QString duty;
    QString tele;
    QString address;
    bool isEmpty() const;
};
bool matchesStaffSearch(const db::RowRef& row, const StaffSearch& search);

// The rate as the list shows it: "5.00%".
QString rateText(double rate);

QString addStaff(db::TF_DataModule& dm, const StaffForm& form);
// Changes the person of row `id`. A new name follows into the stock ledger, the cash journal,
// the asset details and each customer's list of salesmen.
QString modifyStaff(db::TF_DataModule& dm, std::int64_t id, const StaffForm& form);

// The refusal to delete the person, "" when he may be deleted (the window asks first).
QString staffDeleteRefusal(db::TF_DataModule& dm, const QString& code, const QString& name);
void deleteStaff(db::TF_DataModule& dm, std::int64_t id);
void setStaffDisabled(db::TF_DataModule& dm, std::int64_t id, bool disabled);

// The list on paper, as the rows show it (their filter applied): name, post, rate, telephone,
// remark and address, dated in the page header.
common::PrintResult printStaffList(db::TF_DataModule& dm, const db::Dataset& rows, report::ReportOutput& output);

}  // namespace shell
