/*
 * Maintains departments and the contact records of customers and suppliers, leaving the rules to
 * functions such as saveDepartment and saveContact, whose non-empty answer is a refusal to show.
 * The department list works on the data module's Q_Dept, requeries it after a change and can also
 * answer the name of the chosen row. ContactDialog is one form for both parties: a ContactTable
 * names the table and party column, and the presence of an id decides between a new and an
 * existing record. The four small classes at the end only choose these arguments.
 */
#include "masterdata/windows/department_windows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/party_texts.h"
#include "masterdata/windows/named_list_dialog.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

// ---- departments ------------------------------------------------------------------------------

TF_Dept_Sele::TF_Dept_Sele(db::TF_DataModule& dm, std::optional<qint64> id, const QString& name, QWidget* parent)
    : QDialog(parent), dm_(dm), id_(id)
{
    setWindowTitle(QStringLiteral("部门信息"));
    tname = namedEdit(QStringLiteral("tname"), this, 32);
    tname->setText(name);
    btnSave = dialogButton(QStringLiteral("btnSave"), QStringLiteral("保存(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("部门名称："), tname);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnSave, btnExit}));
    connect(btnSave, &QPushButton::clicked, this, &TF_Dept_Sele::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    mainKeys(this, btnSave);
}

// Adding and renaming share this path; id_ without a value makes it a new department. A refusal
// leaves the dialog open with the typed name, and accept() tells TF_Dept to reload.
void TF_Dept_Sele::btnSaveClick()
{
    guarded(this, [this] {
        const QString refusal = saveDepartment(dm_, id_, tname->text());
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        accept();
    });
}

TF_Dept::TF_Dept(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), departments_(dm.query(u"Q_Dept"))
{
    setObjectName(QStringLiteral("F_Dept"));
    setWindowTitle(QStringLiteral("部门管理"));
    // Both the add and the modify dialog run through this member, so replacing it changes how they
    // are answered.
    runDialog = [](QDialog& d) { return d.exec(); };
    grid = new ui::DataGrid(this);
    grid->setDataset(departments_, {{QStringLiteral("de_sn"), QStringLiteral("部门编号")},
                                    {QStringLiteral("de_name"), QStringLiteral("部门名称")}});
    btnAdd = dialogButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), this);
    btn_Modi = dialogButton(QStringLiteral("btn_Modi"), QStringLiteral("修改"), this);
    btnDele = dialogButton(QStringLiteral("btnDele"), QStringLiteral("删除"), this);
    btnOK = dialogButton(QStringLiteral("btnOK"), QStringLiteral("确定"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ui::dialogButtonRow({btnAdd, btn_Modi, btnDele, btnOK, btnExit}));
    layout->addWidget(grid, 1);
    resize(420, 360);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Dept::btnAddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Dept::btn_ModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Dept::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Dept::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click opens the row for modifying. It does not pick the department; that takes
    // "确定".
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, &TF_Dept::btn_ModiClick);
}

// The dataset belongs to the data module and outlives this dialog, so it is closed but not
// deleted.
TF_Dept::~TF_Dept()
{
    departments_.close();
}

void TF_Dept::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFont(this, state_.formFontSize);
    guarded(this, [this] { dm_.openQuery(departments_, QStringLiteral("select * from jxc_dept order by id")); });
}

// The active() test comes first because isEmpty() and the field reads make sense only on an open
// dataset, and opening it in showEvent can fail.
bool TF_Dept::hasRows() const
{
    return departments_.active() && !departments_.isEmpty();
}

void TF_Dept::btnAddClick()
{
    TF_Dept_Sele dialog(dm_, std::nullopt, QString(), this);
    if (runDialog(dialog) == QDialog::Accepted)
        guarded(this, [this] {
            // The rows are ordered by id, so a department with the highest id comes last; last()
            // puts the cursor on it after the requery.
            departments_.requery();
            departments_.last();
        });
}

void TF_Dept::btn_ModiClick()
{
    if (!hasRows())
        return;
    // The id picks the row to update, while the name only prefills the edit.
    TF_Dept_Sele dialog(dm_, departments_.fieldByName(u"id").asInteger(), departments_.fieldByName(u"de_name").asString(),
                        this);
    if (runDialog(dialog) == QDialog::Accepted)
        guarded(this, [this] { departments_.requery(); });
}

// Checks first and asks second, so the user is not asked to confirm a deletion that would be
// refused anyway. The check goes by the code de_sn, the deletion by id, both from the same current
// row.
void TF_Dept::btnDeleClick()
{
    if (!hasRows())
        return;
    guarded(this, [this] {
        const QString refusal = departmentDeleteRefusal(dm_, departments_.fieldByName(u"de_sn").asString());
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(texts::kDepartmentDeleteQuestion), this))
            return;
        deleteDepartment(dm_, departments_.fieldByName(u"id").asInteger());
        // Still inside guarded, so it is skipped when the deletion throws.
        departments_.requery();
    });
}

// Answers the department's name, not its code. An empty list also accepts, with chosen_ left
// empty, so callers have to test chosen().
void TF_Dept::btnOKClick()
{
    if (hasRows())
        chosen_ = departments_.fieldByName(u"de_name").asString();
    accept();
}

// ---- contact records --------------------------------------------------------------------------

ContactDialog::ContactDialog(db::TF_DataModule& dm, const common::RunState& state, const ContactTable& kind,
                             const QString& caption, const QString& party, std::optional<qint64> id, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), kind_(kind), party_(party), id_(id)
{
    setWindowTitle(caption);
    comUser = new QComboBox(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    tdate = dateEdit(QStringLiteral("tdate"), this);
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    btnOk = dialogButton(QStringLiteral("btnOk"), QStringLiteral("确定(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("联系人："), comUser);
    form->addRow(QStringLiteral("联系时间："), tdate);
    auto* group = new QGroupBox(QStringLiteral("联系内容"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group, 1);
    layout->addLayout(ui::dialogButtonRow({btnOk, btnExit}));
    resize(440, 340);
    connect(btnOk, &QPushButton::clicked, this, &ContactDialog::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    mainKeys(this, btnOk);
}

// The staff list is filled before the branch because both modes select an entry from it.
void ContactDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFont(this, state_.formFontSize);
    guarded(this, [this] {
        // Offers only users with u_jy=0 and a non-empty name; the condition also drops names that
        // are NULL, since comparing NULL is not true in SQL.
        ui::fillCodeComboWhere(comUser, dm_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                               QStringLiteral("u_sn"), QStringLiteral("id"),
                               QStringLiteral("where u_jy=0 and u_name<>''"), QString());
        // A new record starts with today's date from the data module's clock, the first staff
        // member and an empty note. party_ already holds the party given to the constructor.
        if (!id_) {
            tdate->setDate(dm_.clock().today());
            comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
            tnote->clear();
            return;
        }
        // A table name cannot be a bound parameter, so it is put into the text from kind_, while
        // the id is bound. The left join keeps the record even when no user has its u_sn any more;
        // an inner join would lose it.
        db::Dataset& r = dm_.openSelectQuery(
            QStringLiteral("select a.*,b.u_name from %1 a left join jxc_user b on a.u_sn=b.u_sn where a.id=?")
                .arg(QString::fromLatin1(kind_.table)),
            {db::Value(static_cast<long long>(*id_))});
        // Only the date part is used: "2024-03-05 14:20:00" is cut to "2024-03-05". Text that does
        // not parse gives an invalid date, which the date edit ignores, keeping the date it had.
        tdate->setDate(QDate::fromString(r.fieldByName(u"lx_rq").asString().left(10), u"yyyy-MM-dd"));
        tnote->setPlainText(r.fieldByName(u"lx_note").asString());
        // A record opened by id was constructed with an empty party, so the party is taken from
        // the row; btnOkClick passes it to saveContact.
        party_ = r.fieldByName(QString::fromLatin1(kind_.partyColumn)).asString();
        // A staff member disabled since is not listed: nothing is chosen until one is.
        comUser->setCurrentIndex(comUser->findText(r.fieldByName(u"u_name").asString()));
        r.close();
    });
}

void ContactDialog::btnOkClick()
{
    ContactForm form;
    // The same year-month-day form that showEvent parses.
    form.date = tdate->date().toString(u"yyyy-MM-dd");
    form.note = tnote->toPlainText();
    // Without a selection the staff code keeps its initial value, and it is left to saveContact to
    // judge that.
    if (comUser->currentIndex() >= 0)
        form.staffCode = ui::getComboCode(comUser, comUser->currentIndex());
    guarded(this, [&] {
        // id_ tells saveContact whether a record is new. Its refusal is shown and the dialog stays
        // open with the entries.
        const QString refusal = saveContact(dm_, kind_, id_, party_, form);
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        accept();
    });
}

// The base class keeps the ContactTable by reference, so the object behind customerContacts() must
// outlive the dialog.
TF_Khlx_Add::TF_Khlx_Add(db::TF_DataModule& dm, const common::RunState& state, const QString& customer, QWidget* parent)
    : ContactDialog(dm, state, customerContacts(), QStringLiteral("客户联系记录"), customer, std::nullopt, parent)
{
}

// Needs no party argument: the empty string stands in until showEvent reads the party from the
// record.
TF_Khlx_Modi::TF_Khlx_Modi(db::TF_DataModule& dm, const common::RunState& state, qint64 id, QWidget* parent)
    : ContactDialog(dm, state, customerContacts(), QStringLiteral("客户联系记录"), QString(), id, parent)
{
}

// Differs from the customer version only in the table description and caption, so a change to
// ContactDialog affects suppliers too.
TF_Ghslx_Add::TF_Ghslx_Add(db::TF_DataModule& dm, const common::RunState& state, const QString& supplier,
                           QWidget* parent)
    : ContactDialog(dm, state, supplierContacts(), QStringLiteral("供货商联系记录"), supplier, std::nullopt, parent)
{
}

TF_Ghslx_Modi::TF_Ghslx_Modi(db::TF_DataModule& dm, const common::RunState& state, qint64 id, QWidget* parent)
    : ContactDialog(dm, state, supplierContacts(), QStringLiteral("供货商联系记录"), QString(), id, parent)
{
}

}  // namespace masterdata
