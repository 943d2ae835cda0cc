/*
 * Builds the search dialog, fills it when it is shown and turns a confirmed search into an
 * AdvancedSearch value. FormActivate resets the fields and result_; after that F5 or btnOK goes
 * through btnOKClick, which stores the conditions and accepts, while Escape or btnCancel rejects
 * and leaves result_ empty. The party picker is a popup dialog whose panel writes the taken name
 * into tParty. runAdvancedSearch wraps one whole round, from construction to the returned
 * conditions.
 */
#include "ui/advanced_search.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/class_panel.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ui {

namespace {

const QString kAllWarehouses = QStringLiteral("所有仓库");
// btnOKClick recognises this entry by its text, so filling the combo and reading it must share the
// constant.
const QString kAllOperators = QStringLiteral("所有操作员");

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

}  // namespace

// The widgets get this dialog as parent, so Qt deletes them with it. shape is moved into shape_,
// so the body and buildPicker must read shape_ and not the emptied parameter.
TF_AdvancedSearch::TF_AdvancedSearch(db::TF_DataModule& dm, common::RunState& state, AdvancedSearchShape shape,
                                     QWidget* parent)
    : QDialog(parent),
      tParty(new QLineEdit(this)),
      btnParty(new QPushButton(QStringLiteral("..."), this)),
      tdate1(dateEdit(this, "tdate1")),
      tdate2(dateEdit(this, "tdate2")),
      comCk(new QComboBox(this)),
      comAdmin(new QComboBox(this)),
      tsplb(new ClassEdit(this)),
      classPanel(new ClassPanel(dm, this)),
      btnOK(new QPushButton(QStringLiteral("查询(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      picker(nullptr),
      partyPanel(nullptr),
      dm_(dm),
      state_(state),
      shape_(std::move(shape))
{
    setObjectName(shape_.objectName);
    setWindowTitle(QStringLiteral("高级查询"));
    tParty->setObjectName(shape_.partyBoxName);
    btnParty->setObjectName(QStringLiteral("btnParty"));
    comCk->setObjectName(QStringLiteral("comCk"));
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    tsplb->setObjectName(QStringLiteral("tsplb"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    refuseSpecialCharacters(tParty);
    // With auto-default, which push buttons in a QDialog have from the start, Enter in a field
    // would press one of them.
    for (QPushButton* b : {btnParty, btnOK, btnCancel})
        b->setAutoDefault(false);

    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(tParty, 1);
    partyRow->addWidget(btnParty);
    auto* dates = new QHBoxLayout;
    dates->addWidget(tdate1, 1);
    dates->addWidget(new QLabel(QStringLiteral("至："), this));
    dates->addWidget(tdate2, 1);
    auto* form = new QFormLayout;
    form->addRow(shape_.partyLabel, partyRow);
    form->addRow(QStringLiteral("开单日期："), dates);
    form->addRow(QStringLiteral("仓库名称："), comCk);
    form->addRow(QStringLiteral("操  作  员："), comAdmin);
    form->addRow(QStringLiteral("商品类别："), tsplb);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    buildPicker();
    connect(btnParty, &QPushButton::clicked, this, &TF_AdvancedSearch::btnPartyClick);
    connect(tsplb, &ClassEdit::clicked, this, [this] { classPanel->showFor(tsplb); });
    connect(btnOK, &QPushButton::clicked, this, &TF_AdvancedSearch::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Creates the picker once, and btnPartyClick opens the same one again each time. Taking a party
// copies just its name to tParty; the signal's first argument goes unused, because the search
// works on text.
void TF_AdvancedSearch::buildPicker()
{
    picker = new QDialog(this, Qt::Popup | Qt::FramelessWindowHint);
    picker->setObjectName(shape_.pickerName);
    partyPanel = new PartyPanel(dm_, state_, shape_.party, picker);
    partyPanel->btnAdd->hide();
    auto* v = new QVBoxLayout(picker);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(partyPanel);
    picker->resize(640, 320);
    connect(partyPanel, &PartyPanel::taken, this, [this](const QString&, const QString& name) {
        tParty->setText(name);
        picker->accept();
    });
    connect(partyPanel->btnExit, &QPushButton::clicked, picker, &QDialog::reject);
    // modifyParty is looked up at the click and not here, since runAdvancedSearch sets it after
    // the constructor has made this connection. The reload then lets the list show what was
    // changed.
    connect(partyPanel, &PartyPanel::modifyRequested, this, [this] {
        if (modifyParty) {
            modifyParty();
            partyPanel->reload();
        }
    });
    // F9 goes through the button, so it works only while btnPartyClick has left btnModi visible;
    // with the button hidden the key does nothing but still counts as handled.
    new KeyPreview(picker, [this](QKeyEvent& key) {
        switch (key.key()) {
        case Qt::Key_F5: partyPanel->take(); return true;
        case Qt::Key_F9:
            if (partyPanel->btnModi->isVisible())
                partyPanel->btnModi->click();
            return true;
        case Qt::Key_Escape: picker->reject(); return true;
        default: return false;
        }
    });
}

void TF_AdvancedSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; a reset then would wipe out what the user has entered.
    if (!event->spontaneous())
        FormActivate();
}

void TF_AdvancedSearch::FormActivate()
{
    applyFormFont(this, state_.formFontSize);
    // Emptied before the fields are filled, so that leaving with Escape hands back nothing, not
    // even the conditions of an earlier showing.
    result_.reset();
    const QDate today = dm_.clock().today();
    // The period starts on the first day of last month: on 31 March, day 1 gives 1 March and one
    // month back gives 1 February.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    // With the binding on, an operator outside the admin role gets the warehouses that match
    // warehouseHasOperatorSql for their own code, and {} is passed where the other call passes
    // kAllWarehouses.
    if (state_.operatorWarehouseBinding && state_.curRoleCode != QStringView(common::kAdminRole))
        fillCodeComboWhere(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), {},
                           {state_.curOperatorCode});
    else
        fillCodeCombo(comCk, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                      QStringLiteral("id"), kAllWarehouses);
    fillCodeCombo(comAdmin, dm_, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                  QStringLiteral("id"), kAllOperators);
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
    comAdmin->setCurrentIndex(comAdmin->count() > 0 ? 0 : -1);
    classPanel->reopen();
    classPanel->hide();
    tsplb->reset();
    tsplb->clear();
    tParty->clear();
    tParty->setFocus();
}

void TF_AdvancedSearch::btnPartyClick()
{
    // Worked out again at each opening; without a handler the right is not even asked for, as &&
    // stops at the first false.
    partyPanel->btnModi->setVisible(bool(modifyParty) && common::hasRight(dm_, state_, u"qtcz", 2));
    partyPanel->reload();
    partyPanel->show();
    picker->move(mapToGlobal(QPoint(80, 45)));
    picker->exec();
    // exec returns after a pick and after a cancel alike, and both ways the filter comes off the
    // dataset, which is reached through the data module and not owned by the picker.
    dm_.query(shape_.party.datasetName).setFilter({});
}

void TF_AdvancedSearch::btnOKClick()
{
    AdvancedSearch s;
    s.from = tdate1->date();
    s.to = tdate2->date();
    s.partyText = tParty->text().trimmed();
    if (comCk->currentIndex() >= 0) {
        const QString code = getComboCode(comCk, comCk->currentIndex());
        // The code "-1" marks the entry for all warehouses and becomes an empty string, the value
        // for no restriction; other codes pass through unchanged.
        s.warehouse = code == u"-1" ? QString() : code;
    }
    if (comAdmin->currentText() != kAllOperators)
        s.operatorName = comAdmin->currentText();
    s.classCode = tsplb->classCode();
    // Stored before accept, so the conditions are in place when exec returns in runAdvancedSearch.
    result_ = s;
    accept();
}

// Receives the keys that the focused child left unhandled. F5 and Escape end here, the rest get
// QDialog's own treatment.
void TF_AdvancedSearch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// result() refers into the dialog, which is destroyed on return, so the conditions leave as a
// copy.
std::optional<AdvancedSearch> runAdvancedSearch(db::TF_DataModule& dm, common::RunState& state,
                                                const AdvancedSearchShape& shape, std::function<void()> modifyParty,
                                                QWidget* parent)
{
    TF_AdvancedSearch dialog(dm, state, shape, parent);
    dialog.modifyParty = std::move(modifyParty);
    dialog.exec();
    return dialog.result();
}

}  // namespace ui
