/*
 * Edits one expense or income entry, a new one when rowId_ is 0 and a stored one otherwise. The
 * constructor builds the form, and FormActivate fills the lists and then the fields. Both save
 * buttons go through store, which takes the fields from input, adds or modifies the row inside
 * commit and keeps its number and, for printing, its id. A refusal leaves the dialog open with the
 * fields as typed.
 */
#include "finance/windows/expense_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/windows/expense_types_window.h"
#include "finance/windows/voucher_dialog.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

namespace {

// Index -1, a list with nothing chosen, reads as no text here and as no code below; findText gives
// that index when a stored text is not in the list.
QString chosenText(const QComboBox* c)
{
    return c->currentIndex() >= 0 ? c->currentText() : QString();
}

QString chosenCode(const QComboBox* c)
{
    return c->currentIndex() >= 0 ? ui::getComboCode(c, c->currentIndex()) : QString();
}

}  // namespace

ExpenseDialog::ExpenseDialog(db::TF_DataModule& dm, common::RunState& state, ExpenseKind kind, std::int64_t rowId,
                             QWidget* parent)
    : EntryDialog(parent),
      comFy(new QComboBox(this)),
      btnFylx(new QToolButton(this)),
      comDept(new QComboBox(this)),
      comYhzh(new QComboBox(this)),
      comUser(new QComboBox(this)),
      tfyje(new QLineEdit(this)),
      dateCg(new QDateEdit(this)),
      tnote(new QLineEdit(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnPrint(new QPushButton(QStringLiteral("打印(F4)"), this)),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state),
      kind_(kind),
      rowId_(rowId)
{
    runDialog = [](QDialog& d) { return d.exec(); };
    const bool income = kind == ExpenseKind::Income;
    setObjectName(income ? QStringLiteral("TF_Fyjsr_Add1") : QStringLiteral("TF_Fyjsr_Add"));
    setWindowTitle(income ? QStringLiteral("收入信息") : QStringLiteral("费用信息"));
    btnFylx->setText(QStringLiteral("..."));
    tfyje->setMaxLength(10);
    // Allows an optional minus and at most two decimals: -12.50 passes, 1.234 does not. A lone
    // minus or point passes as well, so input still has to check for a number.
    tfyje->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(-?\d*(\.\d{0,2})?)")), tfyje));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    tnote->setMaxLength(50);
    ui::refuseSpecialCharacters(tnote);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(comFy, 1);
    typeRow->addWidget(btnFylx);
    auto* form = new QFormLayout;
    form->addRow(income ? QStringLiteral("收入名称：") : QStringLiteral("费用名称："), typeRow);
    form->addRow(QStringLiteral("部门名称："), comDept);
    form->addRow(income ? QStringLiteral("收款账户：") : QStringLiteral("付款账户："), comYhzh);
    form->addRow(income ? QStringLiteral("收入金额：") : QStringLiteral("费用金额："), tfyje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("发生日期："), dateCg);
    form->addRow(QStringLiteral("备注："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnPrint, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFylx, &QToolButton::clicked, this, &ExpenseDialog::btnFylxClick);
    // activated comes from the user's choice, so refilling the list or setting its index in code
    // opens no department window.
    connect(comDept, &QComboBox::activated, this, &ExpenseDialog::chooseDepartment);
    resize(420, 320);
    FormActivate();
}

void ExpenseDialog::fillTypes()
{
    // fy_fx parts the shared type table: 1 for income, 0 for expenses.
    ui::fillCodeComboWhereFirst(comFy, dm_, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("id"),
                                QStringLiteral("id"), QStringLiteral("where fy_fx=?"), {},
                                {kind_ == ExpenseKind::Income ? 1 : 0});
}

// The lists are filled before the fields, since a stored row is shown by finding its texts in
// them.
void ExpenseDialog::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    btnPrint->setVisible(!state_.noPrintBeforeSave);
    fillTypes();
    ui::fillDepartmentCombo(comDept, dm_, {}, QString::fromUtf16(texts::kNewDepartmentItem));
    ui::fillCodeComboWhere(comYhzh, dm_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                           QStringLiteral("id"), QStringLiteral("where 1=1"), QString::fromUtf16(texts::kNoAccount));
    ui::fillCodeComboWhere(comUser, dm_, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                           QStringLiteral("id"), QStringLiteral("where u_jy=0 and coalesce(u_name,'')<>''"), {});
    if (rowId_ == 0) {
        for (QComboBox* c : {comFy, comDept, comYhzh, comUser})
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        tnote->clear();
        tfyje->setText(QStringLiteral("0"));
        dateCg->setDate(dm_.clock().today());
    } else {
        // Left joins keep the row when its user or department is no longer there; the joined name
        // is then null.
        db::Dataset& r = dm_.openSelectQuery(
            QStringLiteral("select a.*, b.u_name, c.de_name from jxc_yyfy a left join jxc_user b on b.u_sn=a.u_sn "
                           "left join jxc_dept c on c.de_sn=a.de_sn where a.id=?"),
            {static_cast<long long>(rowId_)});
        if (!r.isEmpty()) {
            r.first();
            comUser->setCurrentIndex(comUser->findText(r.fieldByName(u"u_name").asString()));
            comDept->setCurrentIndex(comDept->findText(r.fieldByName(u"de_name").asString()));
            comYhzh->setCurrentIndex(comYhzh->findText(r.fieldByName(u"fy_kmmc").asString()));
            comFy->setCurrentIndex(comFy->findText(r.fieldByName(u"fy_lx").asString()));
            tnote->setText(r.fieldByName(u"fy_note").asString());
            tfyje->setText(db::realText(
                shownExpenseAmount(r.fieldByName(u"fy_flag").asString(), r.fieldByName(u"fy_je").asFloat())));
            // The first ten characters are the yyyy-MM-dd part; a time left after them would make
            // fromString give an invalid date.
            dateCg->setDate(QDate::fromString(r.fieldByName(u"fy_rq").asString().left(10), u"yyyy-MM-dd"));
        }
        r.close();
    }
    // With the text selected, the first digit typed replaces the 0 of a new entry.
    tfyje->setFocus();
    tfyje->selectAll();
}

void ExpenseDialog::chooseDepartment(int index)
{
    // Both tests are needed: the item that opens the departments stands last, and neither a real
    // department of that name higher up nor another last item may open them.
    if (index != comDept->count() - 1 || comDept->currentText() != QString::fromUtf16(texts::kNewDepartmentItem))
        return;
    comDept->clear();
    // Calling an unset std::function would throw, so a missing callback counts as no choice; the
    // list is refilled either way.
    const std::optional<QString> chosen =
        chooseDepartments ? chooseDepartments(dm_, state_, this, runDialog) : std::nullopt;
    ui::fillDepartmentCombo(comDept, dm_, chosen.value_or(QString()), QString::fromUtf16(texts::kNewDepartmentItem));
}

void ExpenseDialog::btnFylxClick()
{
    {
        // The block ends the types window before the list is read again, so that changes made
        // there appear. The earlier choice is not kept: the first type is selected.
        TF_Fylx types(dm_, state_, kind_ == ExpenseKind::Income, this);
        types.runDialog = runDialog;
        runDialog(types);
    }
    fillTypes();
    comFy->setCurrentIndex(comFy->count() > 0 ? 0 : -1);
}

ExpenseInput ExpenseDialog::input() const
{
    ExpenseInput in;
    in.type = chosenText(comFy);
    in.handler = chosenCode(comUser);
    // The item that opens the departments is no department.
    if (chosenText(comDept) != QString::fromUtf16(texts::kNewDepartmentItem))
        in.department = chosenCode(comDept);
    in.account = chosenText(comYhzh);
    if (!parseAmount(tfyje->text(), in.amount))
        in.amount = 0;   // what is no number is refused as no amount
    in.date = db::dateText(dateCg->date());
    in.note = tnote->text();
    return in;
}

// Saves through commit, which closes the dialog on success. For printing it just records the row
// in printRow_; nothing is printed here.
bool ExpenseDialog::store(bool print)
{
    const ExpenseInput in = input();
    // Cleared first, so a refused save does not leave the number or row of an earlier attempt.
    saved_.clear();
    printRow_ = 0;
    return commit([&] {
        if (rowId_ != 0) {
            QString refusal = modifyExpense(dm_, rowId_, in);
            if (refusal.isEmpty()) {
                // modifyExpense answers a refusal and no number, so the number is read back from
                // the row.
                saved_ = dm_.getSqlValue(QStringLiteral("select gl_djh from jxc_yyfy where id=?"),
                                         {static_cast<long long>(rowId_)});
                if (print)
                    printRow_ = rowId_;
            }
            return refusal;
        }
        // With approveOnSave on, the row is approved in the same transaction.
        const ExpenseOutcome out = addExpense(dm_, state_, kind_, in);
        if (out.refusal.isEmpty()) {
            saved_ = out.number;
            if (print)
                printRow_ = out.id;
        }
        return out.refusal;
    });
}

bool ExpenseDialog::btnOKClick()
{
    return store(false);
}

bool ExpenseDialog::btnPrintClick()
{
    // F4 arrives here even when FormActivate has hidden the button, so this keeps
    // noPrintBeforeSave in force for the key. isHidden tests the button's own flag and does not
    // depend on the dialog being on screen.
    if (btnPrint->isHidden())
        return false;
    return store(true);
}

void ExpenseDialog::keyPressEvent(QKeyEvent* event)
{
    // F4 is taken here and goes no further; F5, Esc and Enter are left to EntryDialog.
    if (event->key() == Qt::Key_F4) {
        btnPrintClick();
        return;
    }
    EntryDialog::keyPressEvent(event);
}

}  // namespace finance
