#pragma once
// What the batch record windows (maintenance and after-sales service records,
// ui::BatchRecordWindow) build alike: their picker, and the date, staff and text boxes of the
// record panel with its form.

#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/documents/document_layout.h"
#include "ui/documents/goods_picker.h"
#include "ui/documents/line_grid.h"
#include "ui/texts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace ui {

// The picker of a record window: both goods lists with `listed`, counted; the picked batches
// with their quantity under `qtyCaption` (and the sterilisation batch where `sterileNo`) on the
// right, half of a wide screen; saved with F5, left with Esc, and `closeQuestion` asked while
// picked rows wait.
inline PickerLayout recordPickerLayout(const QString& caption, const QList<LineGridColumn>& listed, const char* qtyCaption,
                                       bool sterileNo, const QString& closeQuestion)
{
    PickerLayout l;
    l.caption = caption;
    l.searchLabel = QStringLiteral("输入商品编号或名称查询：");
    l.searchHint = QString::fromUtf16(kGoodsSearchHint);
    l.allColumns = listed;
    l.classColumns = listed;
    l.allFooter = QStringLiteral("记录数：");
    l.classFooter = QStringLiteral("记录数：");
    l.scratchColumns = {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                        qtyColumn("ts_sl", qtyCaption),  textColumn("t_ph", "生产批号"),  textColumn("t_scrq", "生产日期"),
                        textColumn("t_yxq", "有效期至")};
    if (sterileNo)
        l.scratchColumns.push_back(textColumn("t_mjph", "灭菌批号"));
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_GoodsJh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = closeQuestion;
    l.okCaption = QStringLiteral("保存(F5)");
    l.cancelCaption = QStringLiteral("退出(Esc)");
    l.scratchWidth = [](int width) { return width <= 1300 ? 470 : width / 2 - 100; };
    return l;
}

// The record's date ("tdate"), with its calendar.
inline QDateEdit* recordDateEdit(QWidget* parent)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QStringLiteral("tdate"));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

// A combo of the panel, as wide as its longest entry.
inline QComboBox* recordCombo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// The staff who do services and maintenance (jxc_azg), the first chosen.
inline void fillRecordStaff(QComboBox* combo, db::TF_DataModule& dm)
{
    fillComboFromTable(combo, dm, QStringLiteral("jxc_azg"), QStringLiteral("az_name"), QStringLiteral("id"), {}, {});
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// A box of plain text that Tab leaves.
inline QTextEdit* recordTextBox(const char* name, int height, QWidget* parent)
{
    auto* e = new QTextEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAcceptRichText(false);
    e->setTabChangesFocus(true);
    e->setFixedHeight(height);
    return e;
}

// The panel's form: captions in columns 0 and 2, the fields beside them taking the width.
inline QGridLayout* recordForm(QWidget* panel)
{
    auto* form = new QGridLayout(panel);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    return form;
}

// A caption of the form in `column` of `row`, its field beside it over `span` columns.
inline void addRecordRow(QGridLayout* form, int row, const QString& caption, QWidget* field, int column = 0,
                         int span = 1)
{
    form->addWidget(new QLabel(caption, form->parentWidget()), row, column);
    form->addWidget(field, row, column + 1, 1, span);
}

// A line of at most `length` characters, named `name` where one is given.
inline QLineEdit* recordLineEdit(const char* name, int length, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    if (name)
        e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    return e;
}

}  // namespace ui
