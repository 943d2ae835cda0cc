/*
 * Lists contracts in one window and edits the FTP server settings in a small dialog. What the list
 * shows is decided by the controls around the grid: a search reads the date range, type and text
 * anew and reopens rows_. Adding, changing and deleting all end in that same search, so the grid
 * is reread from the database and not patched. The current row's ht_sn is the key handed to
 * viewing, changing and deleting. The FTP dialog fills its fields once, on construction, and its
 * OK button closes it after a save that did not throw.
 */
#include "sales/windows/contract_windows.h"

#include "common/contracts.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/texts.h"
#include "ui/dialog_parts.h"
#include "ui/documents/contract_dialog.h"
#include "ui/documents/contract_viewer.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace sales {

using common::ContractSide;

// ---- "FTP参数" ---------------------------------------------------------------------------------

TF_Htgl_Ftp::TF_Htgl_Ftp(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      tip(ui::namedEdit(this, "tip", 32)),
      tuser(ui::namedEdit(this, "tuser", 32)),
      tpwd(ui::namedEdit(this, "tpwd", 16)),
      tport(ui::namedEdit(this, "tport", 5)),
      tfolder(ui::namedEdit(this, "tfolder", 32)),
      btnOK(ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"))),
      dm_(dm)
{
    setObjectName(QStringLiteral("TF_Htgl_Ftp"));
    setWindowTitle(QStringLiteral("FTP参数"));
    ui::makePasswordField(tpwd);
    // The pattern accepts zero to five digits, so the field can also be emptied. The validator is
    // a child of tport and is destroyed with it.
    tport->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), tport));
    auto* folder = new QWidget(this);
    auto* folderRow = new QHBoxLayout(folder);
    folderRow->setContentsMargins(0, 0, 0, 0);
    folderRow->addWidget(tfolder, 1);
    folderRow->addWidget(new QLabel(QString::fromUtf16(kFtpFolderNote), folder));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("FTP服务器地址："), tip);
    form->addRow(QStringLiteral("用户名："), tuser);
    form->addRow(QStringLiteral("密码："), tpwd);
    form->addRow(QStringLiteral("端口："), tport);
    form->addRow(QStringLiteral("文件夹："), folder);
    auto* note = new QLabel(QString::fromUtf16(kFtpNote), this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(ui::mainExitRow(this, btnOK, btnExit, [this] { btnOKClick(); }, true));

    const common::FtpServer s = common::readFtpServer(dm_);
    tip->setText(s.host);
    tuser->setText(s.user);
    tpwd->setText(s.password);
    // A stored port that is empty is shown as 21, the standard FTP control port. Confirming the
    // dialog without touching the field therefore stores "21" where there was nothing before.
    tport->setText(s.port.isEmpty() ? QStringLiteral("21") : s.port);
    tfolder->setText(s.folder);
    ui::applyFormFont(this, state.formFontSize);
    resize(520, 300);
    tip->setFocus();
}

void TF_Htgl_Ftp::btnOKClick()
{
    try {
        // The values are passed by position, host, user, password, port, folder, so their order
        // must follow that of the server type.
        common::saveFtpServer(dm_, {tip->text(), tuser->text(), tpwd->text(), tport->text(), tfolder->text()});
    } catch (const std::exception& e) {
        // On a failed save accept() is skipped: the dialog stays open with the typed values, ready
        // for another try.
        ui::showError(e, this);
        return;
    }
    accept();
}

// ---- "合同管理" --------------------------------------------------------------------------------

TF_Htgl::TF_Htgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ListWindow(dm, state,
                 {.objectName = QStringLiteral("TF_Htgl"),
                  .caption = QStringLiteral("合同管理"),
                  .dataset = QStringLiteral("Q_GCXshh"),
                  .size = {1100, 620},
                  .searchLabel = QStringLiteral("合同名称/单位名称/编号："),
                  .enterSearches = false,
                  .closesRows = false},
                 parent),
      comType(new QComboBox(this))
{
    // Ties a button to a member function. In a Qt dialog an auto-default button can be pressed by
    // Enter from another field, so that property is switched off for each button made here.
    const auto button = [this](const char* name, const char* caption, void (TF_Htgl::*slot)()) {
        addButton(QLatin1String(name), QString::fromUtf8(caption), [this, slot] { (this->*slot)(); })
            ->setAutoDefault(false);
    };
    button("btnAdd", "增加", &TF_Htgl::add);
    button("btnModi", "修改", &TF_Htgl::modify);
    button("btnView", "查看", &TF_Htgl::view);
    button("btnDel", "删除", &TF_Htgl::remove);
    button("btnExport", "导出", &TF_Htgl::exportList);
    button("btnFtp", "FTP参数", &TF_Htgl::ftpSettings);
    button("btnExit", "退出", &TF_Htgl::reject);
    page->dateRange()->show();
    page->searchEdit()->setMaxLength(50);
    comType->setObjectName(QStringLiteral("comType"));
    // Filling the empty combo moves its index from -1 to 0 and emits currentIndexChanged. The
    // connection to search() is made further down, so no query runs from here. The item order
    // matters: index 1 is read as the customer side elsewhere in the class.
    comType->addItems({QStringLiteral("供货商合同"), QStringLiteral("客户合同")});
    page->searchRow()->addWidget(new QLabel(QStringLiteral("合同类型："), this));
    page->searchRow()->addWidget(comType);
    setSearch([this] { search(); });
    connect(page->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Htgl::search);
    connect(comType, &QComboBox::currentIndexChanged, this, [this](int) { search(); });
    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { view(); });
    page->grid()->setDataset(rows_, {{QStringLiteral("ht_sn"), QStringLiteral("合同编号")},
                                     {QStringLiteral("ht_name"), QStringLiteral("合同名称")},
                                     {QStringLiteral("p_name"), QStringLiteral("合同单位")},
                                     {QStringLiteral("ht_rq"), QStringLiteral("签订日期")},
                                     {QStringLiteral("u_name"), QStringLiteral("经办人")},
                                     {QStringLiteral("ht_fjname"), QStringLiteral("附件名称")},
                                     {QStringLiteral("ht_path"), QStringLiteral("文档路径")},
                                     {QStringLiteral("gl_djh"), QStringLiteral("单据号")}});
}

// Puts the filters back to their starting state, today's date, no text and supplier contracts, and
// then searches. A selection made before the window was activated again is therefore lost.
void TF_Htgl::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    page->dateRange()->openOn(dm_.clock().today());
    page->searchEdit()->clear();
    {
        // Without the blocker, a change from index 1 back to 0 would start a search of its own,
        // followed by the one below. The inner scope ends the blocking before that search.
        const QSignalBlocker quiet(comType);
        comType->setCurrentIndex(0);
    }
    search();
    page->grid()->setColumnVisible(u"gl_djh", state_.contractEnabled);
}

void TF_Htgl::search()
{
    common::ContractSearch s;
    // Index 1 selects customers. Any other index, including the -1 of a combo without a selection,
    // falls back to suppliers.
    s.side = comType->currentIndex() == 1 ? ContractSide::Customer : ContractSide::Supplier;
    s.from = page->dateRange()->from();
    s.to = page->dateRange()->to();
    s.key = page->searchEdit()->text();
    openRows(common::contractListQuery(s));
    showRowCount(u"ht_sn");
}

// An empty result means that there is no current row. Callers take it as "nothing to do" and
// return without a message.
QString TF_Htgl::currentCode() const
{
    if (!hasCurrentRow())
        return {};
    return rows_.fieldByName(u"ht_sn").asString();
}

void TF_Htgl::add()
{
    ui::ContractDialogArgs args;
    // The new contract starts on the side being listed. The mode is left at its default, as only
    // modify() sets one.
    args.side = comType->currentIndex() == 1 ? ContractSide::Customer : ContractSide::Supplier;
    ui::TF_Htgl_Sele dialog(dm_, state_, args, this);
    dialog.exec();
    search();
}

void TF_Htgl::modify()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    ui::ContractDialogArgs args;
    args.mode = ui::ContractDialogArgs::Mode::Modify;
    args.side = comType->currentIndex() == 1 ? ContractSide::Customer : ContractSide::Supplier;
    args.code = code;
    ui::TF_Htgl_Sele dialog(dm_, state_, args, this);
    dialog.exec();
    // Runs whether the dialog was confirmed or abandoned, since the result of exec() is not looked
    // at.
    search();
}

void TF_Htgl::view()
{
    if (const QString code = currentCode(); !code.isEmpty())
        ui::showContract(dm_, code, state_.formFontSize, this);
}

void TF_Htgl::remove()
{
    const QString code = currentCode();
    // The code is tested first, so the question is not asked when no row is selected.
    if (code.isEmpty() || !ui::confirm(QString::fromUtf16(common::kContractDeleteQuestion), this))
        return;
    try {
        common::removeContract(dm_, code);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Also reached after a failed delete, so the list is reread once the error has been shown.
    search();
}

void TF_Htgl::exportList()
{
    if (rows_.active() && !rows_.isEmpty())
        page->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

void TF_Htgl::ftpSettings()
{
    TF_Htgl_Ftp dialog(dm_, state_, this);
    dialog.exec();
}

}  // namespace sales
