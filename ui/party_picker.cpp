/*
 * Shows a grid over a dataset the caller passes in and narrows that dataset in place as search
 * text arrives. Choosing something only emits picked or allChosen and leaves the panel open; the
 * receiver then reads currentCode and currentName, which look at the dataset's current record at
 * that moment.
 */
#include "ui/party_picker.h"

#include "db/dataset.h"
#include "db/search.h"
#include "ui/data_grid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

PartyPicker::PartyPicker(db::Dataset& list, const QList<GridColumn>& columns, const QString& allCaption, QString codeField,
                         QString nameField, QStringList searchFields, QWidget* parent)
    : QFrame(parent), list_(list), grid_(new DataGrid(this)), all_(new QCheckBox(allCaption, this)),
      code_(std::move(codeField)), name_(std::move(nameField)), search_(std::move(searchFields))
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const bool withAll = !allCaption.isEmpty();
    all_->setVisible(withAll);
    auto* ok = new QPushButton(withAll ? QStringLiteral("确定(F5)") : QStringLiteral("确定"), this);
    auto* quit = new QPushButton(withAll ? QStringLiteral("退出(Esc)") : QStringLiteral("退出"), this);
    ok->setObjectName(QStringLiteral("btnPickOk"));
    quit->setObjectName(QStringLiteral("btnPickExit"));
    row->addWidget(all_);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(quit);
    layout->addLayout(row);
    layout->addWidget(grid_);
    grid_->setDataset(list_, columns);
    resize(560, 300);
    hide();
    connect(ok, &QPushButton::clicked, this, &PartyPicker::picked);
    connect(quit, &QPushButton::clicked, this, &QWidget::hide);
    connect(grid_, &DataGrid::rowDoubleClicked, this, [this](int) { Q_EMIT picked(); });
    // Connected to clicked, so ticking the box from code emits nothing; a user's untick emits
    // nothing either.
    connect(all_, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            Q_EMIT allChosen();
    });
}

void PartyPicker::filterBy(const QString& text)
{
    // The text and the row values are compared through the search helpers of db. An empty key
    // removes the filter instead of testing rows.
    const QString key = db::searchKey(text);
    if (key.isEmpty()) {
        list_.setFilter({});
        return;
    }
    std::vector<int> fields;
    // Field names the list lacks are skipped; if none remain, any non-empty key hides every row.
    for (const QString& f : search_)
        if (list_.hasField(f))
            fields.push_back(list_.fieldIndex(f));
    // Key and field indexes are captured by value because the filter is used after this call has
    // returned.
    list_.setFilter([key, fields](const db::RowRef& row) {
        for (int f : fields)
            if (db::containsKey(row.value(f).toText(), key))
                return true;
        return false;
    });
}

QString PartyPicker::currentCode() const
{
    return list_.isEmpty() ? QString() : list_.current(list_.fieldIndex(code_)).toText();
}

QString PartyPicker::currentName() const
{
    return list_.isEmpty() ? QString() : list_.current(list_.fieldIndex(name_)).toText();
}

}  // namespace ui
