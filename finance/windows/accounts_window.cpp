/*
 * Shows the money accounts of jxc_yhzh in one grid and edits them through a single dialog class
 * that lays itself out by mode. A handler that works on a row first takes its id and name from
 * currentId(), then binds the id into the function that will do the write. The dialog just gathers
 * an AccountInput and passes it to that function; an empty string coming back means no refusal.
 * Once a dialog has run or a delete was tried, refresh() reads the table again whatever the
 * outcome. The account named by kCashAccount can be neither modified nor deleted here, though its
 * opening amount can be set.
 */
#include "finance/windows/accounts_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "finance/texts.h"
#include "finance/windows/entry_dialog.h"
#include "finance/windows/voucher_dialog.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

namespace {

// "增加银行账户", "修改银行账户" and "期初金额": the fields the mode needs, saved through `commit`.
class AccountDialog : public EntryDialog {
public:
    // Add alone asks for the opening date; Opening asks for nothing but the amount and shows the
    // account's name as a label.
    enum class Mode { Add, Modify, Opening };
    // The input widgets are member initialisers, so they exist before this body runs and in each
    // mode. That lets save() read them all without knowing the mode.
    AccountDialog(Mode mode, const QString& caption, QWidget* parent, std::function<QString(const AccountInput&)> commit)
        : EntryDialog(parent), commit_(std::move(commit))
    {
        setWindowTitle(caption);
        auto* form = new QFormLayout;
        ttype->setMaxLength(32);
        tname->setMaxLength(16);
        tnote->setMaxLength(64);
        dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        if (mode == Mode::Opening) {
            form->addRow(QStringLiteral("银行账户："), lName);
            lName->setStyleSheet(QStringLiteral("color: red"));
            form->addRow(QStringLiteral("期初金额："), tzje);
        } else {
            form->addRow(QStringLiteral("账户类型："), ttype);
            form->addRow(QStringLiteral("账户名称："), tname);
            form->addRow(QStringLiteral("期初余额："), tzje);
            if (mode == Mode::Add)
                form->addRow(QStringLiteral("期初日期："), dateCg);
            form->addRow(QStringLiteral("备        注："), tnote);
        }
        auto* ok = new QPushButton(mode == Mode::Opening ? QStringLiteral("确定(F5)") : QStringLiteral("保存(F5)"), this);
        auto* exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addLayout(ui::dialogButtonRow({ok, exit}));
        connect(ok, &QPushButton::clicked, this, [this] { save(); });
        connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    }

    QLineEdit* ttype = new QLineEdit(this);
    QLineEdit* tname = new QLineEdit(this);
    QLineEdit* tzje = new QLineEdit(QStringLiteral("0"), this);
    QLineEdit* tnote = new QLineEdit(this);
    QDateEdit* dateCg = new QDateEdit(this);
    QLabel* lName = new QLabel(this);

    // Reads the same fields in each mode. Just btnAddClick() sets dateCg, so in the other modes
    // the date passed along is the widget's own default and not one the user chose.
    bool save() override
    {
        AccountInput in{ttype->text(), tname->text(), tnote->text(), 0, db::dateText(dateCg->date())};
        // Text that parseAmount refuses counts as an amount of 0; the save goes on instead of
        // stopping with a message.
        if (!parseAmount(tzje->text(), in.openingAmount))
            in.openingAmount = 0;
        return commit([&] { return commit_(in); });
    }

private:
    // The functions stored here capture the window that opened the dialog. That holds because the
    // dialog is a local of the window's handler and ends before it.
    std::function<QString(const AccountInput&)> commit_;
};

}  // namespace

// rows_ is a reference to a dataset obtained from the data module, so the module has to outlive
// the window. refresh() comes last because it sets footers on columns that setDataset() defines.
TF_Yhzh::TF_Yhzh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), page(new ui::ListPage(this)), dm_(dm), state_(state), rows_(dm.query(u"Q_Yhzh"))
{
    setObjectName(QStringLiteral("TF_Yhzh"));
    setWindowTitle(QStringLiteral("现金银行期初建账"));
    // Dialogs are run through this function so that an owner can replace it; the cash journal
    // window hands its own one on.
    runDialog = [](QDialog& d) { return d.exec(); };
    const auto add = [this](const char* name, const char* caption, void (TF_Yhzh::*slot)()) {
        QPushButton* b = page->addButton(QLatin1String(name), QString::fromUtf8(caption));
        // Push buttons inside a QDialog are auto-default, so without this the Enter key could
        // press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
    };
    add("btnAdd", "增加", &TF_Yhzh::btnAddClick);
    add("btnModi", "修改", &TF_Yhzh::btnModiClick);
    add("btnDel", "删除", &TF_Yhzh::btnDelClick);
    add("btnQcjz", "期初金额", &TF_Yhzh::btnQcjzClick);
    add("btnExit", "退出", &TF_Yhzh::reject);
    page->searchLabel()->hide();
    page->searchEdit()->hide();
    page->searchButton()->hide();
    ui::GridColumn amount{QStringLiteral("yh_zje"), QStringLiteral("期初金额")};
    amount.format = QStringLiteral("0.00;-0.00");
    amount.decimals = 2;
    page->grid()->setDataset(rows_, {{QStringLiteral("yh_sn"), QStringLiteral("编号")},
                                     {QStringLiteral("yh_type"), QStringLiteral("账户类型")},
                                     {QStringLiteral("yh_name"), QStringLiteral("账户名称")},
                                     amount,
                                     {QStringLiteral("yh_note"), QStringLiteral("备注")}});
    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    resize(800, 480);
    ui::applyFormFont(this, state.formFontSize);
    refresh();
}

// The footer under the type column is a count of accounts, not a sum: with three rows it reads 3.
void TF_Yhzh::refresh()
{
    dm_.openQuery(rows_, QStringLiteral("select * from jxc_yhzh order by id"));
    page->grid()->setFooterText(u"yh_sn", QStringLiteral("合计："));
    page->grid()->setFooterText(u"yh_type", QString::number(rows_.recordCount()));
}

// Returns false, with both outputs untouched, when the list is empty or no row is current. Callers
// need both values: writes go by id, while the check for movements goes by name.
bool TF_Yhzh::currentId(std::int64_t& id, QString& name) const
{
    if (rows_.isEmpty() || rows_.recNo() < 0)
        return false;
    id = rows_.value(rows_.recNo(), rows_.fieldIndex(u"id")).toInteger();
    name = rows_.text(rows_.recNo(), rows_.fieldIndex(u"yh_name"));
    return true;
}

void TF_Yhzh::btnAddClick()
{
    AccountDialog d(AccountDialog::Mode::Add, QStringLiteral("增加银行账户"), this,
                    [this](const AccountInput& in) { return addAccount(dm_, state_, in); });
    // The day comes from the data module's clock, as elsewhere in these windows, and not straight
    // from the system.
    d.dateCg->setDate(dm_.clock().today());
    runDialog(d);
    refresh();
}

void TF_Yhzh::btnModiClick()
{
    std::int64_t id = 0;
    QString name;
    if (!currentId(id, name))
        return;
    if (name == QString::fromUtf16(texts::kCashAccount)) {
        ui::notice(QString::fromUtf16(texts::kCashNoModify), this);
        return;
    }
    AccountDialog d(AccountDialog::Mode::Modify, QStringLiteral("修改银行账户"), this,
                    [this, id](const AccountInput& in) { return modifyAccount(dm_, state_, id, in); });
    // The row's texts are copied into the dialog before it runs, so the dialog does not depend on
    // the dataset's position afterwards.
    const int r = rows_.recNo();
    d.ttype->setText(rows_.text(r, rows_.fieldIndex(u"yh_type")));
    d.tname->setText(name);
    d.tnote->setText(rows_.text(r, rows_.fieldIndex(u"yh_note")));
    d.tzje->setText(rows_.text(r, rows_.fieldIndex(u"yh_zje")));
    // An account with movements does not offer its opening amount for change here. The hidden
    // field keeps the text set above, and save() still parses it, so the listed amount is passed
    // on and not 0.
    d.tzje->setVisible(!accountHasMovements(dm_, name));
    runDialog(d);
    refresh();
}

void TF_Yhzh::btnDelClick()
{
    std::int64_t id = 0;
    QString name;
    if (!currentId(id, name))
        return;
    // The refusals come before the question.
    if (name == QString::fromUtf16(texts::kCashAccount)) {
        ui::notice(QString::fromUtf16(texts::kCashNoDelete), this);
        return;
    }
    if (accountHasMovements(dm_, name)) {
        ui::notice(QString::fromUtf16(texts::kAccountInUse), this);
        return;
    }
    if (!ui::confirm(QString::fromUtf16(texts::kDeleteAccountQuestion), this))
        return;
    try {
        // A delete can fail in two ways: a refusal comes back as text, any other failure as an
        // exception. Both are shown, and the list is read again after either.
        if (const QString refusal = deleteAccount(dm_, id); !refusal.isEmpty())
            ui::notice(refusal, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    refresh();
}

// Unlike modifying, this is open to the cash account, and existing movements lead to a question
// instead of a refusal. btnModiClick() hides the amount of such an account, so this is the way to
// change it.
void TF_Yhzh::btnQcjzClick()
{
    std::int64_t id = 0;
    QString name;
    if (!currentId(id, name))
        return;
    if (accountHasMovements(dm_, name)
        && !ui::confirm(QString::fromUtf16(texts::kOpeningOverBusinessQuestion), this))
        return;
    AccountDialog d(AccountDialog::Mode::Opening, QStringLiteral("期初金额"), this, [this, id](const AccountInput& in) {
        setOpeningAmount(dm_, id, in.openingAmount);
        // setOpeningAmount() gives no refusal text to pass on, so the empty string reports success
        // to the dialog.
        return QString();
    });
    d.lName->setText(name);
    d.tzje->setText(rows_.text(rows_.recNo(), rows_.fieldIndex(u"yh_zje")));
    runDialog(d);
    refresh();
}

}  // namespace finance
