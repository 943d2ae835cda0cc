#pragma once
// Products as a target of the mapping import ("导入商品信息"): a product per ticked row, in
// the class chosen in the wizard's first step or in the class each row names, its code drawn
// by "自动编号" or taken from the sheet, with the checks of the staging page's options.

#include "common/mapping_import.h"

#include <memory>

namespace db {
class TF_DataModule;
}

namespace masterdata {

// The workbook the wizard's link opens, below the program folder.
inline constexpr char16_t kGoodsTemplate[] = u"模板文件/商品信息模板.xlsx";
// Writes it: the captions of the product fields of the catalogue, those a row needs in red.
void writeGoodsTemplate(const QString& path);

class GoodsImport : public common::ImportTarget {
public:
    // The boxes: "自动编号" beside the column map, the two checks on the staging page.
    static constexpr char16_t kAutoCode[] = u"chkAutoBH";
    static constexpr char16_t kNameUnique[] = u"chkRepeat";
    static constexpr char16_t kBarcodeUnique[] = u"chkSptm";

    explicit GoodsImport(db::TF_DataModule& dm);
    ~GoodsImport() override;

    // The class of the first step: its code and class id; an empty code (the root "所有类别")
    // takes each row's class from its "商品类别" cell.
    void setClass(const QString& code, const QString& classId);
    bool classFromRows() const { return classCode_.isEmpty(); }

    QString table() const override { return QStringLiteral("jxc_goods"); }
    QString nameField() const override { return QStringLiteral("g_name"); }
    QString stagingNoun() const override { return QStringLiteral("商品资料"); }
    QList<common::ImportOption> options() const override;
    bool passesOverBlankNames() const override { return true; }
    // "[" + code + "]" + name: the codes "自动编号" would give from the class's next one, the
    // code cell without it; "------" for none, and with the root class (each row's class
    // decides it at import).
    QStringList stagingTexts(const std::vector<common::MappedRow>& rows, const common::ImportOptions& options) override;

    void begin(const common::ImportOptions& options) override;
    common::RowResult importRow(const common::MappedRow& row) override;
    void end() override;

private:
    struct Run;
    db::TF_DataModule& dm_;
    QString classCode_;
    QString classId_;
    std::unique_ptr<Run> run_;
};

}  // namespace masterdata
