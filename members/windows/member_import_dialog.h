#pragma once
// "导入会员信息" (TF_Hygl_Import) of the member window: the mapping wizard with members as its
// target, its first step the class and discount method the cards get.

#include "ui/mapping_wizard.h"

#include "ui/qt_widgets_fwd.h"

namespace members {

class MemberImport;

class TF_Hygl_Import : public ui::MappingImportWizard {
    Q_OBJECT
public:
    TF_Hygl_Import(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comHyfl;   // "会员等级："
    QComboBox* comHyyh;   // "优惠方式："

protected:
    // Fills both lists anew, their first items chosen.
    void firstStepShown() override;
    bool leaveFirstStep() override;

private:
    MemberImport& cards() const;
};

}  // namespace members
