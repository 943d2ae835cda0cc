#pragma once
// Members as a target of the mapping import ("导入会员信息"): a card per ticked row in the class
// and discount method of the wizard's first step, its member code drawn on in the run, its card
// number from the sheet or, with "自动编号", the next free one; defaults for what the sheet
// leaves empty, with a warning as the row's status. Stored value and points come in as the
// sheet gives them, without a top-up record: these are cards carried over. A password is
// stored hashed only and never shown.

#include "common/mapping_import.h"

#include <memory>

namespace db {
class TF_DataModule;
}

namespace members {

// The workbook the wizard's link opens, below the program folder.
inline constexpr char16_t kMemberTemplate[] = u"模板文件/会员信息模板.xlsx";
// Writes it: the captions of the member fields of the catalogue, the name in red.
void writeMemberTemplate(const QString& path);

class MemberImport : public common::ImportTarget {
public:
    // "自动编号" beside the column map, "会员名称不允许重复" on the staging page.
    static constexpr char16_t kAutoCardNo[] = u"chkAutoBH";
    static constexpr char16_t kNameUnique[] = u"chkRepeat";

    explicit MemberImport(db::TF_DataModule& dm);
    ~MemberImport() override;

    // The class (hl_sn) and discount method (hh_sn) of the first step.
    void setClassAndMethod(const QString& classCode, const QString& methodCode);

    QString table() const override { return QStringLiteral("jxc_hyxx"); }
    QString nameField() const override { return QStringLiteral("hy_name"); }
    QString stagingNoun() const override { return QStringLiteral("会员资料"); }
    QList<common::ImportOption> options() const override;
    // "[" + card number + "]" + name: the numbers "自动编号" would give, the card cell without it.
    QStringList stagingTexts(const std::vector<common::MappedRow>& rows, const common::ImportOptions& options) override;

    void begin(const common::ImportOptions& options) override;
    common::RowResult importRow(const common::MappedRow& row) override;
    void end() override;

private:
    struct Run;
    db::TF_DataModule& dm_;
    QString classCode_;
    QString methodCode_;
    std::unique_ptr<Run> run_;
};

}  // namespace members
