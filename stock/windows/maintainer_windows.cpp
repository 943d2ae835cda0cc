#include "stock/windows/maintainer_windows.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "stock/maintainers.h"
#include "stock/texts.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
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

namespace {

QLineEdit* limitedEdit(int length, const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    return e;
}

ui::GridColumn column(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

}  // namespace

// ---- the dialog --------------------------------------------------------------------------

TF_Azg_Sele::TF_Azg_Sele(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, QWidget* parent)
    : QDialog(parent),
      tname(limitedEdit(16, "tname", this)),
      tduty(limitedEdit(16, "tduty", this)),
      ttele(limitedEdit(32, "ttele", this)),
      taddress(limitedEdit(64, "taddress", this)),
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
    layout->addLayout(ui::mainExitRow(this, ok, cancel, [this] { saveValue(); }, true));
    ui::applyFormFont(this, state.formFontSize);
    if (id_ == 0)
        return;
    try {
        db::Statement row(dm_.ADOConn,
                          QStringLiteral("select az_name, az_duty, az_tele, az_address from jxc_azg where id=?"));
        row.bind({qint64(id_)});
        if (row.step()) {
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
    accept();
}

// ---- the list ----------------------------------------------------------------------------

TF_Azg::TF_Azg(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      page(new ui::ListPage(this)),
      PopupMenu1(new QMenu(this)),
      dm_(dm),
      state_(state),
      list_(dm.query(u"Q_Azg"))
{
    setObjectName(QStringLiteral("TF_Azg"));
    setWindowTitle(QStringLiteral("维护员信息"));
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    const std::pair<const char*, const char16_t*> buttons[] = {
        {"btn_Add", u"增加"}, {"btn_Modi", u"修改"}, {"btn_Dele", u"删除"}, {"btn_Prin", u"打印"}, {"btnExit", u"退出"}};
    const std::function<void()> actions[] = {[this] { btn_AddClick(); }, [this] { btn_ModiClick(); },
                                             [this] { btn_DeleClick(); }, [this] { btn_PrinClick(); },
                                             [this] { reject(); }};
    for (size_t i = 0; i < std::size(buttons); ++i)
        connect(page->addButton(QString::fromLatin1(buttons[i].first), QString::fromUtf16(buttons[i].second)),
                &QPushButton::clicked, this, actions[i]);
    page->searchLabel()->setText(QStringLiteral("请输入维护员的相关信息进行查询："));
    page->searchEdit()->setObjectName(QStringLiteral("tkey"));
    ui::refuseSpecialCharacters(page->searchEdit());
    page->searchButton()->setObjectName(QStringLiteral("btnSearch2"));
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    ui::GridColumn shortCode = column("az_jm", "简码");
    shortCode.hidden = true;
    page->grid()->setDataset(list_, {column("az_sn", "维护员编号"), column("az_name", "维护员姓名"),
                                     column("az_duty", "职务"), column("az_tele", "联系电话"),
                                     column("az_address", "联系地址"), shortCode});
    PopupMenu1->addAction(QStringLiteral("增加(&X)"), this, &TF_Azg::btn_AddClick);
    PopupMenu1->addAction(QStringLiteral("修改(&Y)"), this, &TF_Azg::btn_ModiClick);
    PopupMenu1->addAction(QStringLiteral("删除(&Z)"), this, &TF_Azg::btn_DeleClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    resize(820, 520);

    connect(page->searchButton(), &QPushButton::clicked, this, &TF_Azg::btnSearch2Click);
    connect(page->searchEdit(), &QLineEdit::returnPressed, this, &TF_Azg::btnSearch2Click);
    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
    connect(page->grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& at) { PopupMenu1->popup(at); });
    connect(&list_, &db::Dataset::reset, this, &TF_Azg::updateFooter);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        return ui::mainKeyOrEscape(*this, key, [this] { btnSearch2Click(); }, Qt::Key_F2);
    });
}

void TF_Azg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TF_Azg::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    btnSearch2Click();
}

void TF_Azg::btnSearch2Click()
{
    try {
        const auto [sql, params] = maintainerListQuery(page->searchEdit()->text());
        dm_.openQuery(list_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

bool TF_Azg::hasRows() const
{
    return list_.active() && !list_.isEmpty() && list_.recNo() >= 0;
}

void TF_Azg::updateFooter()
{
    page->grid()->setFooterText(u"az_sn",
                                QStringLiteral("记录数：") + QString::number(list_.active() ? list_.recordCount() : 0));
}

void TF_Azg::btn_AddClick()
{
    TF_Azg_Sele dialog(dm_, state_, 0, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    btnSearch2Click();
    // The new one stands where the list ends.
    list_.last();
}

void TF_Azg::btn_ModiClick()
{
    if (!hasRows())
        return;
    const std::int64_t id = list_.fieldByName(u"id").asInteger();
    TF_Azg_Sele dialog(dm_, state_, id, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    btnSearch2Click();
    list_.locate(u"id", db::Value(qint64(id)));
}

void TF_Azg::btn_DeleClick()
{
    if (!hasRows())
        return;
    const std::int64_t id = list_.fieldByName(u"id").asInteger();
    try {
        if (const QString refusal = maintainerDeleteRefusal(dm_, id); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(texts::kDeleteMaintainerQuestion), this))
            return;
        // Checked again with the delete: a record may have come to name him meanwhile.
        if (const QString refusal = deleteMaintainer(dm_, id); !refusal.isEmpty())
            ui::notice(refusal, this);
        btnSearch2Click();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Azg::btn_PrinClick()
{
    if (!hasRows())
        return;
    try {
        const std::unique_ptr<report::ReportOutput> out = printOutput(this);
        if (const common::PrintResult r = printMaintainers(dm_, list_, *out); !r.ok())
            ui::notice(r.message, this);
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Azg::done(int result)
{
    list_.close();
    QDialog::done(result);
}

}  // namespace stock
