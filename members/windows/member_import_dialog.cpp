/*
 * Fits the common mapping wizard for members: a MemberImport as target, the captions and template,
 * and a first step with two lists. The lists are filled when that step is shown, and their codes
 * go to the target when it is left.
 */
#include "members/windows/member_import_dialog.h"

#include "members/member_import.h"
#include "ui/combo_fill.h"

#include <QComboBox>
#include <QFormLayout>
#include <QWidget>

namespace members {

namespace {

ui::MappingWizardShape memberShape()
{
    ui::MappingWizardShape s;
    s.objectName = QStringLiteral("TF_Hygl_Import");
    s.caption = QStringLiteral("导入会员信息");
    s.templateFile = QString::fromUtf16(kMemberTemplate);
    s.columnsTitle = QStringLiteral("请选择要导入的字段");
    s.stagingColumn = QStringLiteral("会员编号");
    s.closeAfterImport = true;
    return s;
}

}  // namespace

TF_Hygl_Import::TF_Hygl_Import(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::MappingImportWizard(dm, state, std::make_unique<MemberImport>(dm), memberShape(), parent)
{
    auto* content = new QWidget(this);
    comHyfl = new QComboBox(content);
    comHyfl->setObjectName(QStringLiteral("comHyfl"));
    comHyyh = new QComboBox(content);
    comHyyh->setObjectName(QStringLiteral("comHyyh"));
    auto* form = new QFormLayout(content);
    form->addRow(QStringLiteral("会员等级："), comHyfl);
    form->addRow(QStringLiteral("优惠方式："), comHyyh);
    addFirstStep(QStringLiteral("请选择会员等级及优惠方式"), content);
}

// The cast holds because the constructor gives the wizard a MemberImport as its target; another
// target type there would make it invalid.
MemberImport& TF_Hygl_Import::cards() const
{
    return static_cast<MemberImport&>(target());
}

void TF_Hygl_Import::firstStepShown()
{
    ui::fillCodeCombo(comHyfl, dm_, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"),
                      QStringLiteral("id"), QString());
    ui::fillCodeCombo(comHyyh, dm_, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"),
                      QStringLiteral("id"), QString());
    // With no entries the index is -1, which leaveFirstStep turns into an empty code.
    comHyfl->setCurrentIndex(comHyfl->count() > 0 ? 0 : -1);
    comHyyh->setCurrentIndex(comHyyh->count() > 0 ? 0 : -1);
}

// The lists show names, so the codes are looked up by index. The step can be left even when
// nothing is chosen.
bool TF_Hygl_Import::leaveFirstStep()
{
    const auto code = [](const QComboBox* combo) {
        return combo->currentIndex() < 0 ? QString() : ui::getComboCode(combo, combo->currentIndex());
    };
    cards().setClassAndMethod(code(comHyfl), code(comHyyh));
    return true;
}

}  // namespace members
