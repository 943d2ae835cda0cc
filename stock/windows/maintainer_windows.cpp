/*
 * Lists the maintainers and lets the user search, add, change, delete and print them. Buttons,
 * context menu and double click lead to the same handlers, which work on the current row of rows_
 * and search again after a change, so that the grid shows what is stored. The dialog loads a
 * record by its id when it is built and closes as accepted only once saveValue() has stored the
 * form. The rules answer with a refusal text, empty when all went well, while exceptions are
 * caught in the handlers and shown as errors.
 */
#include "stock/windows/maintainer_windows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "stock/maintainers.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/record_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace stock {

using columns::plain;

// ---- the dialog --------------------------------------------------------------------------

TF_Azg_Sele::TF_Azg_Sele(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, QWidget* parent)
    : QDialog(parent),
      tname(ui::recordLineEdit("tname", 16, this)),
      tduty(ui::recordLineEdit("tduty", 16, this)),
      ttele(ui::recordLineEdit("ttele", 32, this)),
      taddress(ui::recordLineEdit("taddress", 64, this)),
      dm_(dm),
      id_(id)
{
    setObjectName(QStringLiteral("TF_Azg_Sele"));
    setWindowTitle(QStringLiteral("维护员设置"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("维护员姓名："), tname);
    fields->addRow(QStringLiteral("所任职务："), tduty);
    fields->addRow(QStringLiteral("联系电话："), ttele);
    fields->addRow(QStringLiteral("联系地址："), taddress);
    QPushButton* ok = ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* cancel = ui::namedButton(this, "btnCancel", QStringLiteral("取消(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // The confirming action is saveValue() and not accept(), so a refused form stays open with
    // what was typed.
    layout->addLayout(ui::mainExitRow(this, ok, cancel, [this] { saveValue(); }, true));
    ui::applyFormFont(this, state.formFontSize);
    // An id of 0 means a new maintainer: there is nothing to load and the boxes stay empty.
    // saveValue() makes the same test to choose between adding and modifying.
    if (id_ == 0)
        return;
    try {
        db::Statement row(dm_.ADOConn,
                          QStringLiteral("select az_name, az_duty, az_tele, az_address from jxc_azg where id=?"));
        row.bind({qint64(id_)});
        if (row.step()) {
            // The indexes follow the select list above, so a column put in front of another there
            // shifts the numbers here.
            tname->setText(row.value(0).toText());
            tduty->setText(row.value(1).toText());
            ttele->setText(row.value(2).toText());
            taddress->setText(row.value(3).toText());
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Azg_Sele::saveValue()
{
    const MaintainerForm form{tname->text(), tduty->text(), ttele->text(), taddress->text()};
    try {
        // An empty text means the record was stored. Anything else is the reason it was not, which
        // is shown before the focus goes back to the name, with the dialog still open.
        const QString refusal = id_ == 0 ? addMaintainer(dm_, form) : modifyMaintainer(dm_, id_, form);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            tname->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    // Reached only after a successful save; the list's handlers take Accepted as the sign to load
    // their rows again.
    accept();
}

// ---- the list ----------------------------------------------------------------------------

TF_Azg::TF_Azg(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ListWindow(dm, state,
                 {.objectName = QStringLiteral("TF_Azg"),
                  .caption = QStringLiteral("维护员信息"),
                  .dataset = QStringLiteral("Q_Azg"),
                  .size = {820, 520},
                  .searchLabel = QStringLiteral("请输入维护员的相关信息进行查询："),
                  .searchEditName = QStringLiteral("tkey"),
                  .searchButtonName = QStringLiteral("btnSearch2")},
                 parent),
      PopupMenu1(new QMenu(this))
{
    // Kept as a replaceable function so that a caller can send the list to another output; by
    // default each print gets a new preview.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    addButton(QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); });
    addButton(QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); });
    addButton(QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); });
    addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    addButton(QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { reject(); });
    ui::refuseSpecialCharacters(page->searchEdit());
    // The grid is bound to rows_ once, and later searches reopen that same dataset. The last
    // column is passed as hidden.
    page->grid()->setDataset(rows_, {plain("az_sn", "维护员编号"), plain("az_name", "维护员姓名"),
                                     plain("az_duty", "职务"), plain("az_tele", "联系电话"),
                                     plain("az_address", "联系地址"), plain("az_jm", "简码", true)});
    PopupMenu1->addAction(QStringLiteral("增加(&X)"), this, &TF_Azg::btn_AddClick);
    PopupMenu1->addAction(QStringLiteral("修改(&Y)"), this, &TF_Azg::btn_ModiClick);
    PopupMenu1->addAction(QStringLiteral("删除(&Z)"), this, &TF_Azg::btn_DeleClick);
    setSearch([this] { btnSearch2Click(); });
    // The row index is dropped because btn_ModiClick() reads the dataset's current row itself.
    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
    // popup() expects a position in screen coordinates and returns at once, without waiting for a
    // choice.
    connect(page->grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& at) { PopupMenu1->popup(at); });
    // Tying the count to the dataset's reset keeps it in step with the rows without each handler
    // having to refresh it.
    connect(&rows_, &db::Dataset::reset, this, [this] { showRowCount(u"az_sn"); });
}

// Searches with whatever the search box holds, so an activation reloads the list without dropping
// the user's filter.
void TF_Azg::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    btnSearch2Click();
}

void TF_Azg::btnSearch2Click()
{
    openRows(maintainerListQuery(page->searchEdit()->text()));
}

void TF_Azg::btn_AddClick()
{
    TF_Azg_Sele dialog(dm_, state_, 0, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    btnSearch2Click();
    // The new one stands where the list ends.
    rows_.last();
}

void TF_Azg::btn_ModiClick()
{
    if (!hasCurrentRow())
        return;
    // Copied before the dialog and the new search, since reopening rows_ replaces the row it was
    // read from.
    const std::int64_t id = rows_.fieldByName(u"id").asInteger();
    TF_Azg_Sele dialog(dm_, state_, id, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    btnSearch2Click();
    // Goes back to the record by id and not by position, because a changed name may have moved it:
    // a maintainer edited in row 3 may come back in row 8. If the search no longer finds the
    // record, there is no such row to return to.
    rows_.locate(u"id", db::Value(qint64(id)));
}

void TF_Azg::btn_DeleClick()
{
    if (!hasCurrentRow())
        return;
    const std::int64_t id = rows_.fieldByName(u"id").asInteger();
    try {
        // Asked before the question, so the user is not made to confirm a delete that is already
        // known to be refused.
        if (const QString refusal = maintainerDeleteRefusal(dm_, id); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(texts::kDeleteMaintainerQuestion), this))
            return;
        // Checked again with the delete: a record may have come to name him meanwhile.
        if (const QString refusal = deleteMaintainer(dm_, id); !refusal.isEmpty())
            ui::notice(refusal, this);
        // Runs after a late refusal too, so the list is loaded afresh whether or not the row went.
        btnSearch2Click();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

// Prints from rows_, that is, the rows the last search opened, and does nothing when there is no
// current row. The output belongs to this call and is released when it ends, also when printing
// throws.
void TF_Azg::btn_PrinClick()
{
    if (!hasCurrentRow())
        return;
    try {
        const std::unique_ptr<report::ReportOutput> out = printOutput(this);
        if (const common::PrintResult r = printMaintainers(dm_, rows_, *out); !r.ok())
            ui::notice(r.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

}  // namespace stock
