/*
 * Sets up two mapping import wizards that differ only in the arguments of their constructors: the
 * suppliers or customers target of PartyImport, and a shape built by partyShape with the template
 * file and staging texts. The base class does the rest.
 */
#include "masterdata/windows/party_import_dialogs.h"

#include "masterdata/party_import.h"
#include "masterdata/party_texts.h"

namespace masterdata {

namespace {

// Turns the literals into owned strings, so the pointers need only live through the call. The
// object name is read as Latin-1, so Chinese text has to come through the UTF-16 parameters. The
// column page title is the same for both imports.
ui::MappingWizardShape partyShape(const char* objectName, const char16_t* caption, const char16_t* templateFile,
                                  const char16_t* stagingNote, const char16_t* stagingColumn)
{
    ui::MappingWizardShape s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = QString::fromUtf16(caption);
    s.templateFile = QString::fromUtf16(templateFile);
    s.columnsTitle = QStringLiteral("请选择要导入的字段");
    s.stagingNote = QString::fromUtf16(stagingNote);
    s.stagingColumn = QString::fromUtf16(stagingColumn);
    return s;
}

}  // namespace

TF_Ghsgl_Import::TF_Ghsgl_Import(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::MappingImportWizard(dm, state, PartyImport::suppliers(dm, state),
                              partyShape("TF_Ghsgl_Import", u"导入供货商信息", kSupplierTemplate,
                                         texts::kSupplierImportStagingNote, u"供货商名称"),
                              parent)
{
}

TF_Khgl_Import::TF_Khgl_Import(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::MappingImportWizard(dm, state, PartyImport::customers(dm, state),
                              partyShape("TF_Khgl_Import", u"导入客户数据", kCustomerTemplate,
                                         texts::kCustomerImportStagingNote, u"客户名称"),
                              parent)
{
}

}  // namespace masterdata
