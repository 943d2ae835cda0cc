/*
 * Shows a short list table in a grid, with a panel to add, change and delete entries, and provides
 * a text field that picks a region from such a list. NamedListDialog holds the common behaviour;
 * the region and supplier type dialogs supply the table, columns and captions and decide what
 * leaving by btnExit does. The rows live in datasets owned by the data module, so the region
 * dialog and the region field work on the same Q_Zone and share its filter, current row and open
 * state. Whoever closes that dataset obliges the other to open it again.
 */
#include "masterdata/windows/named_list_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/party_texts.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace masterdata {

// An exception ends work at the point where it was thrown, but the caller goes on after guarded.
// Steps that must not follow a failure therefore belong inside work. Exceptions not derived from
// std::exception pass through.
void guarded(QWidget* window, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        ui::showError(e, window);
    }
}

namespace {

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit field
// would then click one of them.
QPushButton* button(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// ---- the list dialog ----------------------------------------------------------------------

NamedListDialog::NamedListDialog(db::TF_DataModule& dm, const common::RunState& state, const NamedList& list,
                                 Texts texts, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), list_(list), entries_(dm.query(texts.datasetName)), sql_(texts.sql)
{
    // The constructor builds the widgets and binds the grid; the rows are queried in showEvent.
    setWindowTitle(QStringLiteral("基本资料设置"));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget;
    tabs->addTab(page, texts.tab);

    grid = new ui::DataGrid(page);
    QList<ui::GridColumn> columns;
    // The last member comes from the field name: z_default and gt_default give true, z_name gives
    // false. A new list gets its flag column by following that ending.
    for (const auto& [field, caption] : texts.columns)
        columns.append({field, caption, false, {}, -1, field.endsWith(QStringLiteral("_default"))});
    grid->setDataset(entries_, columns);

    btnAdd = button(QStringLiteral("btnAdd"), QStringLiteral("添加"), page);
    btnModi = button(QStringLiteral("btnModi"), QStringLiteral("修改"), page);
    btnDele = button(QStringLiteral("btnDele"), QStringLiteral("删除"), page);
    btnExit = button(QStringLiteral("btnExit"), QStringLiteral("退出"), page);

    RzPanel_Operate = new QFrame(page);
    RzPanel_Operate->setObjectName(QStringLiteral("RzPanel_Operate"));
    RzPanel_Operate->setFrameShape(QFrame::StyledPanel);
    tname = new ui::SearchEdit(RzPanel_Operate);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(32);
    chkDefault = new QCheckBox(QStringLiteral("默认选择"), RzPanel_Operate);
    btnOK = button(QStringLiteral("btnOK"), QStringLiteral("确定"), RzPanel_Operate);
    btnExit2 = button(QStringLiteral("btnExit2"), QStringLiteral("退出"), RzPanel_Operate);
    auto* panelRow = new QHBoxLayout(RzPanel_Operate);
    panelRow->addWidget(new QLabel(texts.nameLabel, RzPanel_Operate));
    panelRow->addWidget(tname, 1);
    panelRow->addWidget(chkDefault);
    panelRow->addWidget(btnOK);
    panelRow->addWidget(btnExit2);
    RzPanel_Operate->hide();

    auto* buttons = buttonRow_ = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnModi, btnDele, btnExit})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(buttons);
    pageLayout->addWidget(grid, 1);
    pageLayout->addWidget(RzPanel_Operate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(560, 420);

    // btnExit isn't connected here, because each derived dialog leaves in its own way. A new
    // derived dialog has to connect it itself.
    connect(btnAdd, &QPushButton::clicked, this, &NamedListDialog::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &NamedListDialog::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &NamedListDialog::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &NamedListDialog::btnOKClick);
    connect(btnExit2, &QPushButton::clicked, this, &NamedListDialog::btnExit2Click);
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    // Escape rejects the whole dialog even while the edit panel is open, whereas btnExit2 just
    // closes the panel.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
}

void NamedListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFont(this, state_.formFontSize);
    // done() closes the dataset, so each showing queries it afresh. If the query fails, the
    // buttons are still set below and hasRows() reports false.
    guarded(this, [this] { dm_.openQuery(entries_, sql_); });
    setBtnStatus(true);
}

void NamedListDialog::done(int r)
{
    // The dataset outlives the dialog. A filter left on it would hide rows from its next user,
    // such as RegionField on Q_Zone.
    entries_.setFilter({});
    entries_.close();
    QDialog::done(r);
}

bool NamedListDialog::hasRows() const
{
    // The active test comes first, so a dataset that failed to open counts as empty instead of
    // being asked for its rows.
    return entries_.active() && !entries_.isEmpty();
}

QString NamedListDialog::currentName() const
{
    return hasRows() ? entries_.fieldByName(QString::fromLatin1(list_.nameColumn)).asString() : QString();
}

// Switches between browsing and editing. The panel is shown before the focus moves, since a hidden
// edit can't take it.
void NamedListDialog::setBtnStatus(bool browsing)
{
    btnAdd->setEnabled(browsing);
    btnModi->setEnabled(browsing);
    RzPanel_Operate->setVisible(!browsing);
    if (!browsing)
        tname->setFocus();
}

void NamedListDialog::btnAddClick()
{
    adding_ = true;
    editing_.reset();
    tname->clear();
    chkDefault->setChecked(false);
    setBtnStatus(false);
}

void NamedListDialog::btnModiClick()
{
    if (!hasRows())
        return;
    adding_ = false;
    // The id is kept from this moment, so btnOKClick saves to this entry even if the current row
    // of the grid changes meanwhile.
    editing_ = entries_.fieldByName(u"id").asInteger();
    tname->setText(currentName());
    chkDefault->setChecked(entries_.fieldByName(QString::fromLatin1(list_.defaultColumn)).asBoolean());
    setBtnStatus(false);
}

void NamedListDialog::btnOKClick()
{
    guarded(this, [this] {
        // An empty id asks saveNamedEntry for a new entry, a filled one for a change. After a
        // refusal or an exception the panel stays open with the typed text, because
        // setBtnStatus(true) is the last step inside guarded.
        const QString refusal = saveNamedEntry(dm_, list_, adding_ ? std::nullopt : editing_, tname->text(),
                                               chkDefault->isChecked());
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        entries_.requery();
        // Both lists are ordered by id, so a new entry with the highest id stands in the last row.
        if (adding_)
            entries_.last();
        setBtnStatus(true);
    });
}

void NamedListDialog::btnExit2Click()
{
    // Nothing is written; btnAddClick and btnModiClick set the panel's fields anew before it shows
    // again.
    setBtnStatus(true);
}

void NamedListDialog::btnDeleClick()
{
    if (!hasRows())
        return;
    guarded(this, [this] {
        // The check goes by the entry's name, the deletion below by its id. The question is asked
        // only if nothing refuses.
        const QString refusal = namedEntryDeleteRefusal(dm_, list_, currentName());
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        // Compares addresses, not contents, so zoneList() has to return the same object at each
        // call. A list other than the regions gets the type question.
        const char16_t* question = &list_ == &zoneList() ? texts::kZoneDeleteQuestion : texts::kTypeDeleteQuestion;
        if (!ui::confirm(QString::fromUtf16(question), this))
            return;
        deleteNamedEntry(dm_, list_, entries_.fieldByName(u"id").asInteger());
        entries_.requery();
    });
}

// ---- regions and supplier types -----------------------------------------------------------

TF_Zone::TF_Zone(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : NamedListDialog(dm, state, zoneList(),
                      {QStringLiteral("Q_Zone"), QStringLiteral("select * from jxc_zone order by id"), QStringLiteral("所属地区设置"), QStringLiteral("所属地区："),
                       {{QStringLiteral("z_sn"), QStringLiteral("编号")},
                        {QStringLiteral("z_name"), QStringLiteral("所属地区")},
                        {QStringLiteral("z_jm"), QStringLiteral("简码")},
                        {QStringLiteral("z_default"), QStringLiteral("默认选择")}}},
                      parent)
{
    setObjectName(QStringLiteral("F_Zone"));
    tKey = new ui::SearchEdit(this);
    tKey->setObjectName(QStringLiteral("tKey"));
    tKey->setPlaceholderText(QStringLiteral("查找"));
    // Position 4 is right after the four buttons and before the stretch that the base put at the
    // end of the row.
    buttonRow()->insertWidget(4, tKey);
    // textChanged also fires when code sets the text, so the filter follows each change of tKey.
    connect(tKey, &QLineEdit::textChanged, this, [this] { entries().setFilter(zoneFilter(entries(), tKey->text())); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
}

TF_Ghsgl_Type::TF_Ghsgl_Type(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : NamedListDialog(dm, state, supplierTypeList(),
                      {QStringLiteral("Q_GhsType"), QStringLiteral("select * from jxc_ghstype order by id"),
                       QStringLiteral("供货商类型设置"), QStringLiteral("供货商类型："),
                       {{QStringLiteral("gt_sn"), QStringLiteral("编号")},
                        {QStringLiteral("gt_name"), QStringLiteral("供货商类型")},
                        {QStringLiteral("gt_default"), QStringLiteral("默认选择")}}},
                      parent)
{
    setObjectName(QStringLiteral("F_Ghsgl_Type"));
    // The name must be taken before accept(), which runs done() and closes the dataset;
    // currentName() would then answer "". With an empty list chosen_ holds "", not nothing.
    connect(btnExit, &QPushButton::clicked, this, [this] {
        chosen_ = currentName();
        accept();
    });
}

// ---- the region field ---------------------------------------------------------------------

RegionField::RegionField(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QWidget(parent), dm_(dm), state_(state), zones_(dm.query(u"Q_Zone"))
{
    // The picker panel is part of the field's own layout and starts hidden, so the field grows
    // when btnZone shows it. The rows come with open(), which the owner has to call.
    tZone = new ui::SearchEdit(this);
    tZone->setObjectName(QStringLiteral("tZone"));
    tZone->setMaxLength(16);
    tZone->setPlaceholderText(QString::fromUtf16(texts::kZoneHint));
    btnZone = button(QStringLiteral("btnZone"), QStringLiteral("..."), this);
    btnZone->setFixedWidth(28);
    cxPanelZone = new QFrame(this);
    cxPanelZone->setObjectName(QStringLiteral("cxPanelZone"));
    cxPanelZone->setFrameShape(QFrame::StyledPanel);
    grid = new ui::DataGrid(cxPanelZone);
    grid->setDataset(zones_, {{QStringLiteral("z_sn"), QStringLiteral("编号")},
                              {QStringLiteral("z_name"), QStringLiteral("所属地区")},
                              {QStringLiteral("z_jm"), QStringLiteral("简码")}});
    grid->setMinimumHeight(140);
    btnZAdd = button(QStringLiteral("btnZAdd"), QStringLiteral("添加(F8)"), cxPanelZone);
    btnZOK = button(QStringLiteral("btnZOK"), QStringLiteral("确定(F5)"), cxPanelZone);
    btnZExit = button(QStringLiteral("btnZExit"), QStringLiteral("退出(Esc)"), cxPanelZone);
    auto* panelLayout = new QVBoxLayout(cxPanelZone);
    panelLayout->addWidget(grid);
    panelLayout->addLayout(ui::dialogButtonRow({btnZAdd, btnZOK, btnZExit}));
    cxPanelZone->hide();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(tZone, 1);
    row->addWidget(btnZone);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(cxPanelZone);

    connect(btnZone, &QPushButton::clicked, this, &RegionField::btnZoneClick);
    connect(btnZOK, &QPushButton::clicked, this, &RegionField::btnZOKClick);
    connect(btnZExit, &QPushButton::clicked, this, &RegionField::btnZExitClick);
    connect(btnZAdd, &QPushButton::clicked, this, &RegionField::btnZAddClick);
    connect(grid, &ui::DataGrid::rowDoubleClicked, this, [this] { btnZOKClick(); });
    // textEdited fires for typing but not for setText, so taking a name in btnZOKClick doesn't
    // filter the list again.
    connect(tZone, &QLineEdit::textEdited, this, &RegionField::tZonePropertiesChange);
}

RegionField::~RegionField()
{
    // Q_Zone belongs to the data module, so the field has to give it back unfiltered and closed.
    zones_.setFilter({});
    zones_.close();
}

void RegionField::open()
{
    guarded(this, [this] { dm_.openQuery(zones_, QStringLiteral("select * from jxc_zone order by id")); });
}

void RegionField::btnZoneClick()
{
    cxPanelZone->show();
}

void RegionField::btnZOKClick()
{
    // With no row to take, for instance when the filter matches nothing, the typed text stays and
    // the panel just closes.
    if (zones_.active() && !zones_.isEmpty())
        tZone->setText(zones_.fieldByName(u"z_name").asString());
    cxPanelZone->hide();
}

void RegionField::btnZExitClick()
{
    cxPanelZone->hide();
}

void RegionField::btnZAddClick()
{
    TF_Zone dialog(dm_, state_, window());
    dialog.exec();
    // The dialog works on this same dataset and leaves it closed and unfiltered. It has to be
    // opened again first, and then the filter for the typed text put back.
    open();
    tZonePropertiesChange();
}

void RegionField::tZonePropertiesChange()
{
    // After a failed open there is nothing to filter, but typing still works.
    if (zones_.active())
        zones_.setFilter(zoneFilter(zones_, tZone->text()));
}

}  // namespace masterdata
