#pragma once
// The Excel imports of the party lists: "导入供货商信息" (TF_Ghsgl_Import) and "导入客户数据"
// (TF_Khgl_Import), the mapping wizard with suppliers or customers as its target, the column
// page and the staging page only.

#include "ui/mapping_wizard.h"

namespace masterdata {

class TF_Ghsgl_Import : public ui::MappingImportWizard {
    Q_OBJECT
public:
    TF_Ghsgl_Import(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
};

class TF_Khgl_Import : public ui::MappingImportWizard {
    Q_OBJECT
public:
    TF_Khgl_Import(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
};

}  // namespace masterdata
