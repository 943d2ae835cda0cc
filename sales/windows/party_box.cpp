/*
 * Ties a line edit and a small button to a party panel laid over another widget. Typing or
 * pressing the button leads to showPanel, which filters the list and places it under the edit; the
 * panel's taken signal brings code and name back into code_ and name_. Whether a party counts as
 * chosen is worked out on demand by comparing the shown text with name_.
 */
#include "sales/windows/party_box.h"

#include "common/text.h"
#include "db/dataset.h"
#include "sales/windows/sales_family.h"
#include "ui/list_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace sales {

PartyBox::PartyBox(db::TF_DataModule& dm, const common::RunState& state, ui::PartyPanelShape shape, QWidget* overlay,
                   const QString& allText, QWidget* parent)
    : QWidget(parent),
      edit(new ui::SearchEdit(this)),
      button(new QPushButton(QStringLiteral("..."), this)),
      panel(new ui::PartyPanel(dm, state, std::move(shape), overlay)),
      overlay_(overlay),
      allText_(allText)
{
    button->setFixedWidth(28);
    button->setAutoDefault(false);
    // Without a focus of its own the button leaves the cursor in the edit when clicked.
    button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    row->addWidget(button);
    panel->hideSearchRow();
    panel->btnAdd->hide();
    panel->btnModi->hide();
    if (!allText_.isEmpty()) {
        all = new QCheckBox(QStringLiteral("查询") + allText_, panel);
        all->setObjectName(QStringLiteral("chkAll"));
        panel->addControl(all);
        // clicked comes from the operator only, so the setChecked(false) in showPanel does not run
        // this.
        connect(all, &QCheckBox::clicked, this, [this](bool on) {
            if (!on)
                return;
            code_.clear();
            name_.clear();
            edit->setText(allText_);
            panel->hide();
            Q_EMIT allChosen();
        });
    }
    // textEdited ignores setText, so names written by code do not bring the panel up.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& typed) { showPanel(typed); });
    connect(button, &QPushButton::clicked, this, [this] { showPanel({}); });
    connect(panel, &ui::PartyPanel::taken, this, [this](const QString& code, const QString& name) {
        code_ = code;
        name_ = name;
        edit->setText(name);
        Q_EMIT taken(code, name);
    });
}

QString PartyBox::chosenCode() const
{
    const QString shown = common::trimBlanks(edit->text());
    // After taking K7 "North", the text "North" gives K7 and "Nort" gives "". Typing the missing
    // letter gives K7 again, because typing leaves code_ and name_ alone.
    return !shown.isEmpty() && shown == name_ ? code_ : QString();
}

QString PartyBox::text() const
{
    return edit->text();
}

void PartyBox::clear()
{
    code_.clear();
    name_.clear();
    edit->clear();
    panel->hide();
}

void PartyBox::choose(const QString& code, const QString& name)
{
    code_ = code;
    name_ = name;
    edit->setText(name);
    panel->hide();
}

void PartyBox::reload()
{
    panel->reload();
}

void PartyBox::showPanel(const QString& key)
{
    if (all)
        all->setChecked(false);
    if (!panel->dataset().active())
        panel->reload();
    panel->showFiltered(key.trimmed());
    // An overlay 1200 wide gives 640, one 500 wide gives 500.
    panel->resize(std::min(640, overlay_->width()), 300);
    // mapTo needs overlay_ to be an ancestor of the edit.
    panel->move(edit->mapTo(overlay_, QPoint(0, edit->height())));
    panel->raise();
}

bool PartyBox::panelKey(const QKeyEvent& key)
{
    if (!panel->isVisible())
        return false;
    if (key.key() == Qt::Key_Escape)
        panel->hide();
    else if (key.key() == Qt::Key_F5)
        panel->take();
    else
        return false;
    return true;
}

ui::PartyPanelShape customerBoxShape(const QStringList& filterFields)
{
    ui::PartyPanelShape shape = customerPanel();
    shape.columns.resize(5);
    shape.filterFields = filterFields;
    return shape;
}

}  // namespace sales
