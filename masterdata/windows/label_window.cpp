/*
 * Keeps a queue of products with a number of label copies and prints labels from it. A product
 * code is typed or taken from a picker that floats over the dialog; btnAddClick() checks it with
 * labelGoods() and stores it with queueLabels(). Changes go through the data module first, and
 * reopenQueue() then reads the rows back into the grid. The queue and the product rows are
 * datasets of that shared module, held open until the window is destroyed. Printing and the layout
 * designer share one output factory, so a caller can redirect both.
 */
#include "masterdata/windows/label_window.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/shared_datasets.h"
#include "masterdata/barcode_labels.h"
#include "masterdata/texts.h"
#include "report/windows/designer_window.h"
#include "report/windows/printer_output.h"
#include "report/windows/texts.h"
#include "common/printing/document_print.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/party_picker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QString t(const char16_t* s) { return QString::fromUtf16(s); }

// Upper limit of both number fields, so a number entered when adding also fits when it is
// modified.
constexpr int kMostCopies = 999999;

QString countText(const QString& caption, const db::Dataset& rows)
{
    // A dataset that is not open counts as 0 rows, so recordCount() is asked only of an active
    // one.
    return caption + QString::number(rows.active() ? rows.recordCount() : 0);
}

}  // namespace

// ---- 条码数量 ----------------------------------------------------------------------------------

TF_Tmdy_Modi::TF_Tmdy_Modi(const QString& code, int copies, QWidget* parent)
    : QDialog(parent), tsl(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("条码数量"));
    // Below 0 may be typed so that it is refused in words rather than taken as 0.
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setRange(-kMostCopies, kMostCopies);
    // Must follow setRange(): a spin box clamps to its current range, and the default ends at 99,
    // so 150 copies set earlier would become 99.
    tsl->setValue(copies);
    auto* gsn = ui::namedEdit(this, "tgsn", 32);
    gsn->setText(code);
    gsn->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入所选商品要打印条码的数量"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("商品编号："), this));
    row->addWidget(gsn);
    row->addWidget(new QLabel(QStringLiteral("数量："), this));
    row->addWidget(tsl);
    layout->addLayout(row);
    layout->addLayout(ui::saveExitRow(this, [this] { save(); }));
    tsl->setFocus();
    tsl->selectAll();
}

int TF_Tmdy_Modi::copies() const
{
    return tsl->value();
}

void TF_Tmdy_Modi::save()
{
    // Takes over text still being edited, so that value() below judges what the field shows. A
    // typed -3 is refused and the dialog stays open; 0 passes.
    tsl->interpretText();
    if (tsl->value() < 0) {
        ui::notice(t(kLabelCopiesNegative), this);
        return;
    }
    accept();
}

// ---- 条码打印 ----------------------------------------------------------------------------------

TF_Tmdy::TF_Tmdy(db::TF_DataModule& dm, common::RunState& state, QWidget* parent, PrintOutputFactory printOutput)
    : QDialog(parent),
      tgsn(new ui::SearchEdit(this)),
      btnPick(ui::namedButton(this, "btnPick", QStringLiteral("..."))),
      tsl(new QSpinBox(this)),
      grid(new ui::DataGrid(this)),
      btnAdd(ui::namedButton(this, "btnAdd", QStringLiteral("增加(F4)"))),
      btnModi(ui::namedButton(this, "btnModi", QStringLiteral("修改"))),
      btnDel(ui::namedButton(this, "btnDel", QStringLiteral("删除"))),
      btnPrint(ui::namedButton(this, "btnPrint", QStringLiteral("打印"))),
      btnSet(ui::namedButton(this, "btnSet", QStringLiteral("条码设置"))),
      btnExit(ui::namedButton(this, "btnExit", QStringLiteral("退出"))),
      dm_(dm),
      queue_(dm.query(u"Q_Tm")),
      goods_(dm.query(u"Q_Goods8")),
      printOutput_(std::move(printOutput))
{
    // An empty factory is replaced here, so btnPrintClick() and the designer can call printOutput_
    // without testing it.
    if (!printOutput_)
        printOutput_ = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    setWindowTitle(QStringLiteral("条码打印"));
    tgsn->setObjectName(QStringLiteral("tgsn"));
    tgsn->setMaxLength(32);
    tgsn->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tsl->setObjectName(QStringLiteral("tsl"));
    // Unlike the field in TF_Tmdy_Modi, this one starts at 0, so a negative number cannot be
    // entered and btnAddClick() needs no check for it.
    tsl->setRange(0, kMostCopies);
    btnPick->setFixedWidth(28);

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("商品编号："), this));
    entry->addWidget(tgsn, 1);
    entry->addWidget(btnPick);
    entry->addWidget(new QLabel(QStringLiteral("数量："), this));
    entry->addWidget(tsl);
    entry->addWidget(btnAdd);
    entry->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(grid, 1);
    layout->addLayout(ui::dialogButtonRow({btnModi, btnDel, btnPrint, btnSet, btnExit}));

    const QString money = QStringLiteral("￥,0.00;-￥,0.00");
    // The columns are bound while the constructor has not yet opened the queue; reopenQueue()
    // below supplies the rows.
    grid->setDataset(queue_, {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                              {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                              {QStringLiteral("g_sptm"), QStringLiteral("商品条码")},
                              {QStringLiteral("g_sj"), QStringLiteral("零售价"), false, money, 2},
                              {QStringLiteral("tm_sl"), QStringLiteral("数量"), false, QStringLiteral("0"), 0}});
    // The picker is a child of the dialog but is in no layout, so it can lie over the grid;
    // showPicker() gives it its place and size.
    picker = new ui::PartyPicker(goods_,
                                 {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                  {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                  {QStringLiteral("g_jm"), QStringLiteral("简码")},
                                  {QStringLiteral("g_sptm"), QStringLiteral("商品条码")},
                                  {QStringLiteral("g_sj"), QStringLiteral("零售价"), false, money, 2}},
                                 {}, QStringLiteral("g_sn"), QStringLiteral("g_name"),
                                 {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                  QStringLiteral("g_sptm")},
                                 this);
    picker->setObjectName(QStringLiteral("picker"));

    connect(btnAdd, &QPushButton::clicked, this, &TF_Tmdy::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Tmdy::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Tmdy::btnDelClick);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Tmdy::btnPrintClick);
    connect(btnSet, &QPushButton::clicked, this, &TF_Tmdy::btnSetClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The button opens the unfiltered list and acts only on a blank code field. Once there is
    // text, typing drives the picker instead.
    connect(btnPick, &QPushButton::clicked, this, [this] {
        if (tgsn->text().trimmed().isEmpty())
            showPicker({});
    });
    // textEdited reports typing by the user but not setText() or clear(). Filling in a picked code
    // or resetting the field therefore does not open the picker again.
    connect(tgsn, &QLineEdit::textEdited, this, [this](const QString& text) { showPicker(text.trimmed()); });
    connect(tgsn, &QLineEdit::returnPressed, this, [this] { focusCopies(); });
    // With no product rows there is no code to take, so the field keeps what was typed.
    connect(picker, &ui::PartyPicker::picked, this, [this] {
        if (goods_.isEmpty())
            return;
        tgsn->setText(picker->currentCode());
        picker->hide();
        focusCopies();
    });
    // Installed after the picker exists, because eventFilter() uses it without a null test.
    tsl->installEventFilter(this);
    grid->view()->installEventFilter(this);

    ui::applyFormFont(this, state.formFontSize);
    resize(820, 560);
    // Set after the range and before the first show, so one copy is the starting number.
    tsl->setValue(1);
    reopenQueue();
    dm_.openQuery(goods_, db::designedStatement(u"Q_Goods8"));
    resetCode();
}

TF_Tmdy::~TF_Tmdy()
{
    // queue_ and goods_ are references to datasets owned elsewhere, so destroying the dialog would
    // not close them by itself.
    queue_.close();
    goods_.close();
}

void TF_Tmdy::keyPressEvent(QKeyEvent* event)
{
    // The handled keys return without reaching QDialog; other keys go on to it, which keeps Escape
    // closing the window. F2 starts a new code, F3 returns to one copy and F4 adds.
    switch (event->key()) {
    case Qt::Key_F2: resetCode(); return;
    case Qt::Key_F3:
        tsl->setValue(1);
        focusCopies();
        return;
    case Qt::Key_F4: btnAddClick(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TF_Tmdy::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the number field or the queue ends the search, so the picker is hidden. The event
    // itself still goes on to its widget. Focus moving into the picker is not watched, so a row
    // can be clicked there.
    if (event->type() == QEvent::FocusIn && (watched == tsl || watched == grid->view()))
        picker->hide();
    return QDialog::eventFilter(watched, event);
}

void TF_Tmdy::showPicker(const QString& text)
{
    picker->filterBy(text);
    picker->grid()->setFooterText(u"g_sn", countText(QStringLiteral("商品合计:"), goods_));
    // The picker is a child of this dialog, so its position is in dialog coordinates: the lower
    // left corner of the code field.
    const QPoint below = tgsn->mapTo(this, QPoint(0, tgsn->height()));
    picker->move(below);
    // The size is capped so that the picker stays inside the dialog. With the field's lower corner
    // at (80, 40), an 820 by 560 window gives 640 by 320; narrowed to 500, the width becomes 420.
    picker->resize(qMin(width() - below.x(), 640), qMin(height() - below.y(), 320));
    picker->show();
    picker->raise();
}

// The number is chosen, so that what is typed replaces it.
void TF_Tmdy::focusCopies()
{
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Tmdy::resetCode()
{
    // The number of copies is left alone, so several products can be added in a row with the same
    // number.
    tgsn->clear();
    tgsn->setFocus();
}

void TF_Tmdy::reopenQueue(const QString& current)
{
    // Reopening leaves the position to the dataset, so a caller that wants a product to stay
    // current passes its code. The footer is rewritten here because the row count may have
    // changed.
    dm_.openQuery(queue_, db::designedStatement(u"Q_Tm"));
    if (!current.isEmpty())
        queue_.locate(u"g_sn", current);
    grid->setFooterText(u"g_sn", countText(QStringLiteral("商品合计："), queue_));
}

QString TF_Tmdy::currentCode() const
{
    // An empty queue has no current row to read, so it answers an empty string.
    return queue_.isEmpty() ? QString() : queue_.current(queue_.fieldIndex(QStringLiteral("g_sn"))).toText();
}

void TF_Tmdy::btnAddClick()
{
    picker->hide();
    const QString code = common::safeText(tgsn->text().trimmed());
    // Tested after safeText(), so input that it reduces to nothing is refused as well.
    if (code.isEmpty()) {
        ui::notice(t(kLabelCodeRequired), this);
        return;
    }
    // F4 can arrive while the number is still being edited; this makes tsl->value() match the
    // field before it is queued.
    tsl->interpretText();
    // A missing product or one without a barcode ends the add, and the typed code stays for
    // correction. A product already queued needs a confirmation, while a new one goes straight on.
    switch (labelGoods(dm_, code)) {
    case LabelGoods::Missing: ui::notice(t(kLabelGoodsMissing), this); return;
    case LabelGoods::NoBarcode: ui::notice(t(kLabelNoBarcode), this); return;
    case LabelGoods::Queued:
        if (!ui::confirm(t(kLabelAddCopiesQuestion), this))
            return;
        break;
    case LabelGoods::New: break;
    }
    queueLabels(dm_, code, tsl->value());
    reopenQueue(code);
    resetCode();
}

void TF_Tmdy::btnModiClick()
{
    if (queue_.isEmpty())
        return;
    // The code is held across the dialog, so the change and the repositioning afterwards concern
    // the same product.
    const QString code = currentCode();
    const int copies = int(queue_.current(queue_.fieldIndex(QStringLiteral("tm_sl"))).toInteger());
    TF_Tmdy_Modi d(code, copies, this);
    if (d.exec() != QDialog::Accepted)
        return;
    setLabelCopies(dm_, code, d.copies());
    reopenQueue(code);
}

void TF_Tmdy::btnDelClick()
{
    // The empty queue is tested first, so no question appears when there is nothing to delete.
    if (queue_.isEmpty() || !ui::confirm(t(kLabelDeleteQuestion), this))
        return;
    removeLabels(dm_, currentCode());
    // No code is passed, since the row that was current has just been removed.
    reopenQueue();
    resetCode();
}

void TF_Tmdy::btnPrintClick()
{
    if (queue_.isEmpty())
        return;
    // A new output is made for each print and is owned here, so it lives until the function has
    // dealt with the result.
    const auto output = printOutput_(this);
    if (const common::PrintResult r = printBarcodeLabels(dm_, *output); !r.ok())
        ui::notice(r.message, this);
}

void TF_Tmdy::btnSetClick()
{
    // The preview shows the labels the queue would print now, with the layout being designed;
    // an empty queue shows the sample row.
    report::DesignerWindow designer(this, printOutput_,
                                    [this](const report::Template& layout, report::ReportOutput& out, QString* error) {
                                        if (queue_.isEmpty())
                                            return report::previewSample(layout, out, error);
                                        // The layout in the designer is passed along, so the
                                        // preview follows edits that are not saved yet.
                                        // btnPrintClick() passes none.
                                        const common::PrintResult r = printBarcodeLabels(dm_, out, &layout);
                                        // The caller may pass no error string, so it is tested
                                        // before the message is written; the return value reports
                                        // failure in either case.
                                        if (!r.ok() && error)
                                            *error = r.message;
                                        return r.ok();
                                    });
    const QString file = common::templatePath(dm_, QString::fromUtf16(kLabelTemplate));
    QString error;
    // If the template cannot be opened, the notice names the file and carries the error, and the
    // designer is not shown.
    if (!designer.openFile(file, &error)) {
        ui::notice(QString::fromUtf16(report::kDesignerNotTemplate) + file, this, error);
        return;
    }
    designer.exec();
}

}  // namespace masterdata
