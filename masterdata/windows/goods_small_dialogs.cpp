/*
 * Shows dialogs around products: editable name lists, the choice of a class and the edit of a
 * short code. A name list takes its texts, query, fields and database calls from a NameListKind,
 * so one pair of classes serves several lists; TF_NameList opens TF_NameAdd to add or rename and
 * then rereads its rows. In the dialogs showEvent() calls FormActivate(), which fills the fields
 * at show rather than at construction. Rows come from named datasets of the shared data module.
 * The name list and the class pick close theirs on leaving, so results are copied into members
 * first; the short-code edit leaves the product dataset open.
 */
#include "masterdata/windows/goods_small_dialogs.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/goods_names.h"
#include "masterdata/texts.h"
#include "masterdata/windows/class_tree.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

// The add part sets neither refusal nor rename, so an empty name is the one thing refused and the
// list hides its 修改 button. Because addChooses is set, adding a unit and then leaving with 退出
// still hands that unit back. The descending order puts the highest id on top.
const NameListKind kUnitList{
    .objectName = u"F_Dwgl",
    .caption = u"单位管理",
    .dataset = u"Q_Dw",
    .sql = u"select * from jxc_dw order by id desc",
    .codeField = u"dw_sn",
    .nameField = u"dw_name",
    .codeCaption = u"编号",
    .nameCaption = u"单位名称",
    .deleteQuestion = kDeleteUnitNameQuestion,
    .deleteRefusal = nullptr,
    .remove = deleteUnitName,
    .addChooses = true,
    .add = {.objectName = u"F_Dwgl_Add", .caption = u"增加单位", .label = u"单位名称：", .maxLength = 32,
            .required = kUnitNameRequired, .add = addUnitName},
};

// The lambda captures nothing, so it converts to the plain function pointer the description holds;
// it drops the data module, which shelfDeleteRefusal() does not take. With addChooses false, a
// shelf just added becomes the current row, but the add itself hands nothing back.
const NameListKind kShelfList{
    .objectName = u"F_HJxx",
    .caption = u"库位信息",
    .dataset = u"Q_Hjxx",
    .sql = u"select * from jxc_hjxx order by id ",
    .codeField = u"hj_sn",
    .nameField = u"hj_name",
    .codeCaption = u"库位编号",
    .nameCaption = u"库位名称",
    .deleteQuestion = kDeleteShelfQuestion,
    .deleteRefusal = [](db::TF_DataModule&, const QString& code) { return shelfDeleteRefusal(code); },
    .remove = deleteShelf,
    .addChooses = false,
    .add = {.objectName = u"F_Hjxx_Add", .caption = u"增加货架信息", .label = u"货架名称：", .maxLength = 16,
            .required = kShelfNameRequired, .add = addShelf},
};

using ui::namedButton;

// ---- adding a name ---------------------------------------------------------------------

TF_NameAdd::TF_NameAdd(db::TF_DataModule& dm, common::RunState& state, const NameAddKind& kind, QWidget* parent,
                       std::optional<qint64> id, const QString& name)
    : QDialog(parent), dm_(dm), state_(state), kind_(kind), tname_(new QLineEdit(this)), id_(id), name_(name)
{
    // kind_ is a reference, so the description must outlive the dialog. Constants at namespace
    // scope such as kUnitList do.
    setObjectName(QString::fromUtf16(kind_.objectName));
    setWindowTitle(QString::fromUtf16(kind_.caption));
    tname_->setObjectName(QStringLiteral("tname"));
    tname_->setMaxLength(kind_.maxLength);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf16(kind_.label), this));
    row->addWidget(tname_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }));
}

void TF_NameAdd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_NameAdd::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // Set at each show, so earlier typing is dropped: a rename starts from the old name, an add
    // from an empty field.
    tname_->setText(id_ ? name_ : QString());
    tname_->setFocus();
}

void TF_NameAdd::btnSaveClick()
{
    // Trimming comes first, so a name of blanks counts as empty, and the kind's own refusal judges
    // the same text that is later written.
    const QString name = tname_->text().trimmed();
    const QString refusal = name.isEmpty()  ? QString::fromUtf16(kind_.required)
                            : kind_.refusal ? kind_.refusal(dm_, name, id_)
                                            : QString();
    // A refusal leaves the dialog open with the text as typed; nothing has been written at this
    // point.
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    // A rename needs both an id and a rename function. It leaves added_ empty, which is why the
    // list asks saved() after a rename but addedCode() after an add.
    if (id_ && kind_.rename)
        kind_.rename(dm_, *id_, name);
    else
        added_ = kind_.add(dm_, name);
    saved_ = true;
    accept();
}

// ---- the list --------------------------------------------------------------------------

TF_NameList::TF_NameList(db::TF_DataModule& dm, common::RunState& state, const NameListKind& kind, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), kind_(kind), grid_(new ui::DataGrid(this)), commandButton_(nullptr)
{
    setObjectName(QString::fromUtf16(kind_.objectName));
    setWindowTitle(QString::fromUtf16(kind_.caption));
    resize(360, 420);
    auto* add = namedButton(this, "btnAdd", QStringLiteral("增加"));
    auto* modi = namedButton(this, "btnModi", QStringLiteral("修改"));
    auto* dele = namedButton(this, "btnDele", QStringLiteral("删除"));
    auto* ok = namedButton(this, "btnOK", QStringLiteral("确定"));
    // Made even for a kind without a command, so the pointer is valid when FormActivate() decides
    // whether the button shows.
    commandButton_ = namedButton(this, "btnCommand", kind_.commandCaption ? QString::fromUtf16(kind_.commandCaption) : QString());
    auto* exit = namedButton(this, "btnExit", QStringLiteral("退出"));
    modi->setVisible(kind_.add.rename != nullptr);
    connect(add, &QPushButton::clicked, this, &TF_NameList::btnAddClick);
    connect(modi, &QPushButton::clicked, this, &TF_NameList::btnModiClick);
    connect(dele, &QPushButton::clicked, this, &TF_NameList::btnDeleClick);
    connect(ok, &QPushButton::clicked, this, &TF_NameList::btnOKClick);
    connect(commandButton_, &QPushButton::clicked, this, [this] {
        // Without a current row the code is empty and the command is not run.
        const QString code = current(kind_.codeField);
        if (kind_.command && !code.isEmpty())
            kind_.command(this, dm_, code);
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &ui::DataGrid::rowDoubleClicked, this, &TF_NameList::btnOKClick);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, modi, dele, ok, commandButton_, exit})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid_, 1);
}

void TF_NameList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_NameList::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // Forgets the result of an earlier show, so that leaving at once answers nullopt.
    chosen_.reset();
    commandButton_->setVisible(kind_.command != nullptr);
    db::Dataset& rows = dm_.query(kind_.dataset);
    dm_.openQuery(rows, QString::fromUtf16(kind_.sql));
    grid_->setDataset(rows, {ui::GridColumn{QString::fromUtf16(kind_.codeField), QString::fromUtf16(kind_.codeCaption)},
                             ui::GridColumn{QString::fromUtf16(kind_.nameField), QString::fromUtf16(kind_.nameCaption)}});
}

void TF_NameList::done(int r)
{
    // accept() and reject() both end in done(), so the dataset is closed whichever way the dialog
    // is left. A handler must therefore read the current row before it calls either.
    dm_.query(kind_.dataset).close();
    QDialog::done(r);
}

QString TF_NameList::current(const char16_t* field) const
{
    db::Dataset& rows = dm_.query(kind_.dataset);
    // A closed or empty dataset gives an empty string, so no field is read without a row behind
    // it.
    return rows.active() && !rows.isEmpty() ? rows.fieldByName(field).asString() : QString();
}

void TF_NameList::btnAddClick()
{
    QString code;
    {
        TF_NameAdd add(dm_, state_, kind_.add, this);
        add.exec();
        // Copied out because addedCode() refers to a member of the add dialog, which is destroyed
        // at the end of this block.
        code = add.addedCode();
    }
    // An empty code, as after a cancel, leaves the rows and chosen_ as they were.
    if (code.isEmpty())
        return;
    db::Dataset& rows = dm_.query(kind_.dataset);
    // The rows read earlier lack the new name. The requery fetches it and locate() makes it
    // current, which the current() call below relies on.
    rows.requery();
    rows.locate(kind_.codeField, code);
    if (kind_.addChooses)
        chosen_ = current(kind_.nameField);
}

void TF_NameList::btnModiClick()
{
    db::Dataset& rows = dm_.query(kind_.dataset);
    if (!kind_.add.rename || !rows.active() || rows.isEmpty())
        return;
    // Taken before the dialog opens: the rename goes by id, but the code is what finds the row
    // again after the requery. chosen_ is not touched, so a rename alone hands nothing back.
    const QString code = current(kind_.codeField);
    bool saved = false;
    {
        TF_NameAdd modi(dm_, state_, kind_.add, this, rows.fieldByName(u"id").asInteger(), current(kind_.nameField));
        modi.exec();
        saved = modi.saved();
    }
    if (!saved)
        return;
    rows.requery();
    rows.locate(kind_.codeField, code);
}

void TF_NameList::btnDeleClick()
{
    db::Dataset& rows = dm_.query(kind_.dataset);
    if (!rows.active() || rows.isEmpty())
        return;
    const QString code = current(kind_.codeField);
    // The refusal is asked for before the confirmation, so the user is not asked about a delete
    // that will be turned down.
    if (kind_.deleteRefusal) {
        if (const QString refusal = kind_.deleteRefusal(dm_, code); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
    }
    if (!ui::confirm(QString::fromUtf16(kind_.deleteQuestion), this))
        return;
    kind_.remove(dm_, code);
    rows.requery();
    // Takes the row that is current after the requery. When the last row was deleted this is an
    // empty string, not nullopt, so the opener receives an empty name rather than "nothing
    // happened".
    chosen_ = current(kind_.nameField);
}

void TF_NameList::btnOKClick()
{
    // Must come before accept(), which closes the dataset through done(). On an empty list the
    // choice is an empty string.
    chosen_ = current(kind_.nameField);
    accept();
}

std::optional<QString> pickFromNameList(db::TF_DataModule& dm, common::RunState& state, const NameListKind& kind,
                                        QWidget* parent)
{
    TF_NameList list(dm, state, kind, parent);
    // The result of exec() is not used, because chosen() may hold a name even after 退出: with
    // kUnitList, an add followed by 退出 still answers the added unit.
    list.exec();
    return list.chosen();
}

// ---- the class pick --------------------------------------------------------------------

TF_Spxxgl_Class::TF_Spxxgl_Class(db::TF_DataModule& dm, common::RunState& state, int count, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), countText_(QString::number(count)),
      tree_(new GoodsClassTree(dm, dm.query(u"Q_GClassA"), GoodsClassTree::Variant::Pick, this)), count_(new QLabel(this)),
      className_(new QLabel(this))
{
    setObjectName(QStringLiteral("F_Spxxgl_Class"));
    setWindowTitle(QStringLiteral("修改商品类别"));
    resize(380, 480);
    auto* classes = new QGroupBox(QStringLiteral("选择商品类别"), this);
    (new QVBoxLayout(classes))->addWidget(tree_);
    auto* confirm = new QGroupBox(QStringLiteral("确认信息"), this);
    auto* info = new QVBoxLayout(confirm);
    count_->setObjectName(QStringLiteral("lCount"));
    className_->setObjectName(QStringLiteral("lClass"));
    for (const auto& [caption, value] : {std::pair{QStringLiteral("选择商品个数："), count_},
                                         std::pair{QStringLiteral("选择商品类别："), className_}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, confirm));
        row->addWidget(value, 1);
        info->addLayout(row);
    }
    // DBTreeViewClick() is the one place that fills code_, so the save depends on this signal
    // having arrived.
    connect(tree_, &GoodsClassTree::classClicked, this, &TF_Spxxgl_Class::DBTreeViewClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(classes, 1);
    layout->addWidget(confirm);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }, QStringLiteral("确定(F5)")));
}

void TF_Spxxgl_Class::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Spxxgl_Class::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    count_->setText(countText_);
    className_->clear();
    // Drops the class of an earlier show, so that 确定 cannot accept it without a new click.
    code_.clear();
    tree_->open();
    tree_->selectRoot();
}

void TF_Spxxgl_Class::DBTreeViewClick()
{
    className_->setText(tree_->currentName());
    // Kept as a copy, so the code remains available to the caller after the class dataset is
    // closed.
    code_ = tree_->currentCode();
}

void TF_Spxxgl_Class::btnSaveClick()
{
    // Covers both no click so far and a clicked node whose code is empty. The dialog stays open,
    // and so does the dataset the tree needs.
    if (code_.isEmpty()) {
        ui::notice(QString::fromUtf16(kPickClassFirst), this);
        return;
    }
    // accept() does not pass through the reject() override, so this path has to close the dataset
    // itself.
    dm_.query(u"Q_GClassA").close();
    accept();
}

void TF_Spxxgl_Class::btnExitClick()
{
    reject();
}

void TF_Spxxgl_Class::reject()
{
    // Escape and the window's close button arrive here as well as 退出. code_ keeps a class clicked
    // earlier, so a caller must check the dialog's result before it uses chosenCode().
    dm_.query(u"Q_GClassA").close();
    QDialog::reject();
}

// ---- the short code --------------------------------------------------------------------

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), name_(new QLabel(this)), tjm_(new ui::SearchEdit(this))
{
    setObjectName(QStringLiteral("F_Spxxgl_JmModi"));
    setWindowTitle(QStringLiteral("简码修改"));
    name_->setObjectName(QStringLiteral("lName"));
    tjm_->setObjectName(QStringLiteral("tjm"));
    tjm_->setMaxLength(20);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("简        码："), this), 1, 0);
    fields->addWidget(tjm_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }));
}

void TF_Spxxgl_JmModi::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Spxxgl_JmModi::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    db::Dataset& goods = dm_.query(u"Q_Goods");
    // The product is the current row of Q_Goods, which must be open and positioned before the
    // dialog is shown. Without such a row id_ becomes -1 and the fields stay empty.
    const bool row = goods.active() && !goods.isEmpty();
    id_ = row ? goods.fieldByName(u"id").asInteger() : -1;
    code_ = row ? goods.fieldByName(u"g_sn").asString() : QString();
    name_->setText(row ? goods.fieldByName(u"g_name").asString() : QString());
    tjm_->setText(row ? goods.fieldByName(u"g_jm").asString() : QString());
    tjm_->setFocus();
}

void TF_Spxxgl_JmModi::btnSaveClick()
{
    // An id of -1 means there was no product at show; nothing is written and the dialog stays
    // open.
    if (id_ < 0)
        return;
    saveShortCode(dm_, id_, tjm_->text());
    db::Dataset& goods = dm_.query(u"Q_Goods");
    if (goods.active()) {
        // The reread brings the new short code into the product list, and locating by the code
        // remembered at show returns to the same product. A closed dataset is left closed.
        goods.requery();
        goods.locate(u"g_sn", code_);
    }
    accept();
}

}  // namespace masterdata
