#pragma once
// The product list's imports: "导入商品信息" (TF_Spxxgl_Import), the mapping wizard with
// products as its target and the class as its first step, and the three imports of fixed
// templates that change existing products, shapes of the two-step import wizard:
// "商品辅助单位数据导入" (TF_Spxxgl_ImportFzdw), "商品单价信息导入" (TF_Spxxgl_ImportDj) and
// "商品库位信息导入" (TF_Spxxgl_ImportKw).

#include "masterdata/goods_import.h"
#include "ui/import_wizard.h"
#include "ui/mapping_wizard.h"

#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class GoodsClassTree;

class TF_Spxxgl_Import : public ui::MappingImportWizard {
    Q_OBJECT
public:
    TF_Spxxgl_Import(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    GoodsClassTree* DBTreeView;
    QLabel* labelClass;          // the class taken

    void DBTreeViewClick();

protected:
    // Reopens the classes and takes the first class, in tree order, without classes below it.
    void firstStepShown() override;

private:
    void selectNode();
    GoodsImport& goods() const { return static_cast<GoodsImport&>(target()); }
};

class TF_Spxxgl_ImportFzdw : public ui::ImportWizard {
    Q_OBJECT
public:
    TF_Spxxgl_ImportFzdw(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

protected:
    std::optional<ui::ImportRead> readWorkbook(const QString& path) override;
    common::documents::Query previewQuery() const override;
    std::pair<QString, QString> importRows(const ui::ImportRead& read) override;
};

class TF_Spxxgl_ImportDj : public ui::ImportWizard {
    Q_OBJECT
public:
    TF_Spxxgl_ImportDj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comDj;            // the price column set

protected:
    std::optional<ui::ImportRead> readWorkbook(const QString& path) override;
    common::documents::Query previewQuery() const override;
    std::pair<QString, QString> importRows(const ui::ImportRead& read) override;
};

class TF_Spxxgl_ImportKw : public ui::ImportWizard {
    Q_OBJECT
public:
    TF_Spxxgl_ImportKw(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

protected:
    std::optional<ui::ImportRead> readWorkbook(const QString& path) override;
    common::documents::Query previewQuery() const override;
    std::pair<QString, QString> importRows(const ui::ImportRead& read) override;
};

}  // namespace masterdata
