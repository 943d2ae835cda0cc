#pragma once
// Suppliers and customers as targets of the mapping import ("导入供货商信息", "导入客户数据"): a
// party per ticked row, its code drawn on in the run, its texts cut to their columns, a new
// region added, and its opening balance ("期初应付", "期初应收") booked as an approved voucher
// with its ledger row, all in the run's transaction. Suppliers add a type the list lacks;
// customers take a type of the list or the retail type.

#include "common/mapping_import.h"

#include <memory>

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}

namespace masterdata {

// The workbooks the wizards' links open, below the program folder.
inline constexpr char16_t kSupplierTemplate[] = u"模板文件/供货商模板.xlsx";
inline constexpr char16_t kCustomerTemplate[] = u"模板文件/客户模板.xlsx";
// Writes them: the captions of the party fields of the catalogue, the name in red.
void writeSupplierTemplate(const QString& path);
void writeCustomerTemplate(const QString& path);

class PartyImport : public common::ImportTarget {
public:
    struct Kind;
    static std::unique_ptr<PartyImport> suppliers(db::TF_DataModule& dm, const common::RunState& state);
    static std::unique_ptr<PartyImport> customers(db::TF_DataModule& dm, const common::RunState& state);
    ~PartyImport() override;

    QString table() const override;
    QString nameField() const override;
    QString stagingNoun() const override;

    void begin(const common::ImportOptions& options) override;
    common::RowResult importRow(const common::MappedRow& row) override;
    void end() override;

private:
    PartyImport(db::TF_DataModule& dm, const common::RunState& state, const Kind& kind);
    struct Run;
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    const Kind& kind_;
    std::unique_ptr<Run> run_;
};

}  // namespace masterdata
