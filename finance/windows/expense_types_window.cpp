/*
 * Shows the expense or the income types of one direction in a grid and lets the user add, change
 * and delete them. The list window works on a query held by the data module, and after a change it
 * runs that query again instead of patching the grid. Adding and changing go through a small
 * editor dialog that stores its two texts itself, so the list only looks at whether it was
 * accepted. Deleting needs no editor and talks to the finance functions directly.
 */
#include "finance/windows/expense_types_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/expenses.h"
#include "finance/texts.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace finance {

TF_Fylx_Sele::TF_Fylx_Sele(db::TF_DataModule& dm, bool income, std::int64_t id, const QString& name,
                           const QString& note, QWidget* parent)
    : EntryDialog(parent),
      tname(new QLineEdit(name, this)),
      tnote(new QLineEdit(note, this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      income_(income),
      id_(id)
{
    setObjectName(QStringLiteral("TF_Fylx_Sele"));
    setWindowTitle(QStringLiteral("类型设置"));
    // Qt applies a maximum length to the text already in the field too, so the limits hold for the
    // texts passed in as well as for typing.
    tname->setMaxLength(32);
    tnote->setMaxLength(100);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类型名称："), tname);
    form->addRow(QStringLiteral("附加说明："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Fylx_Sele::btnOKClick()
{
    // An empty name is no type: the dialog stays open without a word.
    if (tname->text().trimmed().isEmpty())
        return false;
    // Id 0 adds a type and needs the direction; any other id changes that row, and no direction is
    // passed, so this dialog cannot ask to move a type between expenses and incomes.
    return commit([this] {
        return id_ == 0 ? addExpenseType(dm_, tname->text(), tnote->text(), income_)
                        : modifyExpenseType(dm_, id_, tname->text(), tnote->text());
    });
}

TF_Fylx::TF_Fylx(db::TF_DataModule& dm, const common::RunState& state, bool income, QWidget* parent)
    : QDialog(parent),
      grid(new ui::DataGrid(this)),
      btnAdd(new QPushButton(QStringLiteral("增加"), this)),
      btnModi(new QPushButton(QStringLiteral("修改"), this)),
      btnDele(new QPushButton(QStringLiteral("删除"), this)),
      btnExit(new QPushButton(QStringLiteral("退出"), this)),
      dm_(dm),
      state_(state),
      income_(income),
      types_(dm.query(u"Q_Fylx"))
{
    setObjectName(QStringLiteral("TF_Fylx"));
    setWindowTitle(QStringLiteral("类型"));
    // Add and modify open their editor through this function, so whoever creates the window can
    // replace the modal run.
    runDialog = [](QDialog& d) { return d.exec(); };
    grid->setDataset(types_, {{QStringLiteral("fy_lx"), QStringLiteral("类型名称")},
                              {QStringLiteral("fy_note"), QStringLiteral("附加说明")}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ui::dialogButtonRow({btnAdd, btnModi, btnDele, btnExit}));
    layout->addWidget(grid, 1);
    resize(460, 360);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Fylx::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Fylx::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Fylx::btnDeleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, &TF_Fylx::btnModiClick);
    search();
}

TF_Fylx::~TF_Fylx()
{
    // The dataset is only referenced here and belongs to the data module, so the window closes it
    // instead of deleting it.
    types_.close();
}

void TF_Fylx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; the font is set only when the program shows the window.
    if (event->spontaneous())
        return;
    ui::applyFormFont(this, state_.formFontSize);
}

void TF_Fylx::search()
{
    // fy_fx is 1 for incomes and 0 for expenses. An error is shown and not passed on, so callers
    // carry on after a failed search.
    try {
        dm_.openQuery(types_, QStringLiteral("select * from jxc_fylx where fy_fx=? order by id"), {income_ ? 1 : 0});
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Fylx::btnAddClick()
{
    TF_Fylx_Sele dialog(dm_, income_, 0, {}, {}, this);
    if (runDialog(dialog) == QDialog::Accepted) {
        // The list is ordered by id, so a new type with the highest id stands last, and that is
        // where the cursor goes.
        search();
        types_.last();
    }
}

void TF_Fylx::btnModiClick()
{
    if (!types_.active() || types_.isEmpty())
        return;
    // The position is noted before the query is reopened. A changed name does not alter the order
    // by id, so row 3 is still row 3 afterwards.
    const int at = types_.recNo();
    TF_Fylx_Sele dialog(dm_, income_, types_.fieldByName(u"id").asInteger(), types_.fieldByName(u"fy_lx").asString(),
                        types_.fieldByName(u"fy_note").asString(), this);
    if (runDialog(dialog) == QDialog::Accepted) {
        search();
        types_.moveTo(at);
    }
}

void TF_Fylx::btnDeleClick()
{
    if (!types_.active() || types_.isEmpty())
        return;
    const std::int64_t id = types_.fieldByName(u"id").asInteger();
    try {
        // The refusals come before the question, so a built-in or used type asks nothing.
        if (const QString refusal = expenseTypeDeleteRefusal(dm_, id); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(texts::kDeleteTypeQuestion), this))
            return;
        // The delete can refuse as well, so its answer is shown even though the check before the
        // question passed.
        if (const QString refusal = deleteExpenseType(dm_, id); !refusal.isEmpty())
            ui::notice(refusal, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Reached after a delete, a late refusal or an error; the early returns above changed nothing
    // and need no new search.
    search();
}

}  // namespace finance
