/*
 * Lists, edits and prints courier waybills, and describes the courier name list as a table of
 * texts and callbacks. TF_Kdddy puts a detail or a summary query into one grid and opens
 * TF_Kdddy_Sele for a new waybill or the current row, then searches again. TF_Kdddy_Sele loads a
 * Waybill into its editors with showWaybill() and collects it with waybill(); save() checks and
 * stores it, and printing needs the id that save() leaves in id_. Both windows borrow named
 * datasets from the data module and close them in done().
 */
#include "masterdata/windows/courier_windows.h"

#include "common/combo_sql.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/party_texts.h"
#include "report/windows/designer_window.h"
#include "report/windows/printer_output.h"
#include "report/windows/texts.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/grid_footer.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace masterdata {

namespace {

// "表单设计": the company's waybill template in the designer; a missing one opens empty.
void designWaybillTemplate(QWidget* parent, db::TF_DataModule& dm, const QString& code)
{
    // A code without a template name ends here without a message, so the designer does not open.
    const QString name = waybillTemplate(code);
    if (name.isEmpty())
        return;
    const QString file = common::templatePath(dm, name);
    report::DesignerWindow designer(parent);
    QString error;
    // A file the designer cannot open is reported with its path and the designer's own error text,
    // and the designer window is not shown.
    if (!designer.openFile(file, &error)) {
        ui::notice(QString::fromUtf16(report::kDesignerNotTemplate) + file, parent, error);
        return;
    }
    designer.exec();
}

}  // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// table would be local to this source. The designated initializers must stay in the order in which
// NameListKind declares its members.
const NameListKind kCourierList{
    .objectName = u"F_Kdgs",
    .caption = u"快递公司管理",
    .dataset = u"Q_Khhk",
    .sql = u"select * from jxc_kdgs order by id",
    .codeField = u"kg_sn",
    .nameField = u"kg_name",
    .codeCaption = u"编号",
    .nameCaption = u"快递公司名称",
    .deleteQuestion = texts::kCourierDeleteQuestion,
    .deleteRefusal = courierDeleteRefusal,
    .remove = deleteCourier,
    .addChooses = false,
    .add = {.objectName = u"F_Kdgs_Add", .caption = u"快递公司设置", .label = u"公司名称：", .maxLength = 32,
            .required = texts::kCourierNameRequired, .add = addCourier, .refusal = courierNameRefusal,
            .rename = renameCourier},
    .commandCaption = u"表单设计",
    .command = designWaybillTemplate,
};

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The default of -1 leaves the column's format and decimals as GridColumn sets them; a value from
// 0 up sets both. So "djsl" with 0 gets a number format and 0 decimals, while "kd_dh" stays plain
// text.
ui::GridColumn column(const char* field, const char16_t* caption, int decimals = -1)
{
    ui::GridColumn c{QLatin1String(field), t(caption)};
    if (decimals >= 0) {
        c.format = QStringLiteral("0.00");
        c.decimals = decimals;
    }
    return c;
}

// The code of a coded combo's choice; "" for none and for the "all" or "new" item.
QString chosenCode(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return {};
    // Reached only with an item selected, since an index of -1 has no code to look up. The code of
    // the "all" item is a marker and no courier's code, so it becomes an empty string before it
    // gets into a search or a waybill.
    const QString code = ui::getComboCode(combo, combo->currentIndex());
    return code == QStringView(common::kAllItemCode) ? QString() : code;
}

// The captions of the waybill's texts, by column, in the dialog's order per block.
struct Caption {
    // Names an editor as well as a label: the constructor passes it to editor(), so each column in
    // these tables must also be in waybillFields(), or the lookup throws while the dialog is being
    // built.
    const char* column;
    const char16_t* caption;
};
const Caption kTop[] = {{"kd_dh", u"快递单号"}};
const Caption kSender[] = {{"kd_jjr", u"寄件人*"},     {"kd_src", u"始发地"},     {"kd_dwmc", u"单位名称"},
                           {"kd_address", u"寄件地址*"}, {"kd_tele", u"联系电话*"}, {"kd_mobile", u"手机号码"},
                           {"kd_zip", u"寄件邮编"}};
// The columns ending in 2 hold the recipient's side of the sender's columns, such as "kd_tele2"
// beside "kd_tele". takeRecipient() and takeCustomer() fill these same seven, so a column added
// here needs a line in both.
const Caption kRecipient[] = {{"kd_sjr", u"收件人*"},       {"kd_dest", u"目的地"},      {"kd_dwmc2", u"单位名称"},
                              {"kd_address2", u"收件地址*"}, {"kd_tele2", u"联系电话*"}, {"kd_mobile2", u"手机号码"},
                              {"kd_zip2", u"收件邮编"}};
const Caption kNote[] = {{"kd_note", u"备注"}};

// A panel over the dialog: a grid with "确定(F5)" and "退出(Esc)" below.
QFrame* overlay(QWidget* parent, const char* name, ui::DataGrid* grid, QPushButton** ok, QPushButton** exit)
{
    // The panel is a child of the dialog but is put in no layout; showOver() gives it its place.
    // The two buttons go back through the out parameters so that the constructor can connect them.
    // Their names repeat in both panels, and "btnExit" in the dialog itself, so a lookup by name
    // has to start from the panel.
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(grid, 1);
    *ok = ui::namedButton(panel, "btnOK", QStringLiteral("确定(F5)"));
    *exit = ui::namedButton(panel, "btnExit", QStringLiteral("退出(Esc)"));
    v->addLayout(ui::dialogButtonRow({*ok, *exit}));
    panel->hide();
    return panel;
}

// The panel over the dialog below its first row, inside the dialog whatever its width, so that
// its buttons stay in sight.
void showOver(QDialog* dialog, QFrame* panel)
{
    constexpr int kMargin = 10;
    constexpr int kBelowFirstRow = 60;
    // A dialog 800 wide and 600 high gives a panel 780 wide and 300 high, as 600 - 60 - 10 = 530
    // is cut to 300; at a height of 300 the panel gets 230. The lower bounds of 0 keep a very
    // small dialog from producing a negative size. The place is worked out at each call, not when
    // the dialog is resized.
    panel->setGeometry(kMargin, kBelowFirstRow, std::max(0, dialog->width() - 2 * kMargin),
                       std::clamp(dialog->height() - kBelowFirstRow - kMargin, 0, 300));
    panel->show();
    // Puts the panel above its sibling widgets, which would otherwise be drawn over it where they
    // come later in the stacking order.
    panel->raise();
}

}  // namespace

// ---- one waybill -----------------------------------------------------------------------------

TF_Kdddy_Sele::TF_Kdddy_Sele(db::TF_DataModule& dm, common::RunState& state, const QString& sale,
                             std::optional<qint64> waybill, QWidget* parent)
    : QDialog(parent),
      comKdgs(new QComboBox(this)),
      tdate(new QDateEdit(this)),
      tweight(new QDoubleSpinBox(this)),
      tcharge(new QDoubleSpinBox(this)),
      chkPrinterDialog(new QCheckBox(QStringLiteral("显示打印设置"), this)),
      recipientPanel(nullptr),
      recipientGrid(new ui::DataGrid(this)),
      customerPanel(nullptr),
      tCustomerKey(new QLineEdit(this)),
      customerGrid(new ui::DataGrid(this)),
      dm_(dm),
      state_(state),
      recipients_(dm.query(u"Q_Khsj")),
      customers_(dm.query(u"Q_Zmhz")),
      sale_(sale)
{
    setObjectName(QStringLiteral("TF_Kdddy_Sele"));
    setWindowTitle(QStringLiteral("快递单信息设置"));
    // Both functions are defaults that the owner of the dialog can replace after construction.
    pickCourier = [this](QWidget* p) { return pickFromNameList(dm_, state_, kCourierList, p); };
    // The return type is spelled out because the two branches return different unique_ptr types,
    // from which a lambda cannot deduce a single one.
    printOutput = [](QWidget* p, bool printerDialog) -> std::unique_ptr<report::ReportOutput> {
        if (printerDialog)
            return std::make_unique<report::PrintDialogOutput>(p);
        return std::make_unique<report::PrinterOutput>();
    };
    comKdgs->setObjectName(QStringLiteral("comKdgs"));
    tdate->setObjectName(QStringLiteral("tdate"));
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    for (QDoubleSpinBox* box : {tweight, tcharge}) {
        box->setDecimals(2);
        box->setRange(0, 99999999);
    }
    tweight->setObjectName(QStringLiteral("tweight"));
    tcharge->setObjectName(QStringLiteral("tcharge"));
    chkPrinterDialog->setObjectName(QStringLiteral("chkPrinterDialog"));
    // Makes one editor per waybill field and files it in editors_ under the column name. This has
    // to come before the layout code below, which fetches the editors by column. The maximum
    // length also cuts text put in by setText(), so a long customer address is shortened to fit
    // the field.
    for (const WaybillField& f : waybillFields()) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(f.column));
        e->setMaxLength(f.maxLength);
        editors_[QLatin1String(f.column)] = e;
    }

    // Lays out one caption and editor per row. The optional extra widget goes in the row after the
    // last caption, in the editor column: for the seven recipient captions, rows 0 to 6, that is
    // row 7.
    const auto block = [this](const QString& title, std::span<const Caption> captions, QWidget* extra) {
        auto* box = new QGroupBox(title, this);
        auto* g = new QGridLayout(box);
        int row = 0;
        for (const Caption& c : captions) {
            g->addWidget(new QLabel(t(c.caption), box), row, 0);
            g->addWidget(editor(c.column), row, 1);
            ++row;
        }
        if (extra)
            g->addWidget(extra, row, 1);
        return box;
    };
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("快递公司"), this), 0, 0);
    top->addWidget(comKdgs, 0, 1);
    top->addWidget(new QLabel(t(kTop[0].caption), this), 0, 2);
    top->addWidget(editor(kTop[0].column), 0, 3);
    top->addWidget(new QLabel(QStringLiteral("日期"), this), 1, 0);
    top->addWidget(tdate, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("重量"), this), 1, 2);
    top->addWidget(tweight, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("运费"), this), 1, 4);
    top->addWidget(tcharge, 1, 5);
    QPushButton* pastRecipients = ui::namedButton(this, "btnRecipients", QStringLiteral("..."));
    QPushButton* fromCustomer = ui::namedButton(this, "btnCustomer", QStringLiteral("选择客户作为收件人"));
    auto* recipientExtra = new QWidget(this);
    auto* rx = new QHBoxLayout(recipientExtra);
    rx->setContentsMargins(0, 0, 0, 0);
    rx->addWidget(pastRecipients);
    rx->addWidget(fromCustomer);
    rx->addStretch();
    auto* blocks = new QHBoxLayout;
    blocks->addWidget(block(QStringLiteral("寄件人信息"), kSender, nullptr));
    blocks->addWidget(block(QStringLiteral("收件人信息"), kRecipient, recipientExtra));
    auto* note = new QHBoxLayout;
    note->addWidget(new QLabel(t(kNote[0].caption), this));
    note->addWidget(editor(kNote[0].column), 1);
    QPushButton* save = ui::namedButton(this, "btnSave", QStringLiteral("保存(F5)"));
    QPushButton* print = ui::namedButton(this, "btnPrint", QStringLiteral("打印"));
    QPushButton* exit = ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* foot = ui::dialogButtonRow({save, print, exit});
    foot->insertWidget(0, chkPrinterDialog);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(blocks);
    layout->addLayout(note);
    layout->addLayout(foot);

    // The helpers over the dialog.
    QPushButton* recipientOk = nullptr;
    QPushButton* recipientExit = nullptr;
    // The panels are made after the main layout and stay outside it, so showing or hiding one does
    // not shift the editors.
    recipientPanel = overlay(this, "RecipientPanel", recipientGrid, &recipientOk, &recipientExit);
    recipientGrid->setDataset(recipients_, {column("kd_sjr", u"收件人"), column("kd_dest", u"目的地"),
                                            column("kd_dwmc2", u"单位名称"), column("kd_address2", u"收件地址"),
                                            column("kd_tele2", u"联系电话"), column("kd_mobile2", u"手机号码"),
                                            column("kd_zip2", u"收件邮编")});
    QPushButton* customerOk = nullptr;
    QPushButton* customerExit = nullptr;
    customerPanel = overlay(this, "CustomerPanel", customerGrid, &customerOk, &customerExit);
    // The key editor was created as a child of the dialog. Moving it into the panel makes it show
    // and hide together with the customer grid.
    tCustomerKey->setParent(customerPanel);
    tCustomerKey->setObjectName(QStringLiteral("tCustomerKey"));
    // QWidget::layout() returns the base class, which has no insertLayout(). overlay() builds a
    // QVBoxLayout, so the cast succeeds and the key row goes in at index 0, above the grid.
    if (auto* v = qobject_cast<QVBoxLayout*>(customerPanel->layout())) {
        auto* keyRow = new QHBoxLayout;
        keyRow->addWidget(new QLabel(QStringLiteral("查找客户(F2)："), customerPanel));
        keyRow->addWidget(tCustomerKey, 1);
        v->insertLayout(0, keyRow);
    }
    customerGrid->setDataset(customers_, {column("kh_sn", u"编号"), column("kh_name", u"客户名称"),
                                          column("kh_lxr", u"联系人"), column("kh_tele", u"联系电话"),
                                          column("kh_address", u"联系地址")});

    // This signal also fires when code changes the index, which is why fillCouriers() and
    // showWaybill() raise filling_ around their changes.
    connect(comKdgs, &QComboBox::currentIndexChanged, this, &TF_Kdddy_Sele::courierChosen);
    connect(save, &QPushButton::clicked, this, &TF_Kdddy_Sele::btnSaveClick);
    connect(print, &QPushButton::clicked, this, &TF_Kdddy_Sele::btnPrintClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(pastRecipients, &QPushButton::clicked, this, &TF_Kdddy_Sele::showRecipients);
    // textEdited reports typing but not setText(), so takeRecipient() can fill this editor without
    // starting another query. While the panel is hidden, typing a name runs no query.
    connect(editor("kd_sjr"), &QLineEdit::textEdited, this, [this] {
        if (recipientPanel->isVisible())
            showRecipients();
    });
    connect(recipientOk, &QPushButton::clicked, this, &TF_Kdddy_Sele::takeRecipient);
    connect(recipientGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { takeRecipient(); });
    connect(recipientExit, &QPushButton::clicked, recipientPanel, &QWidget::hide);
    connect(fromCustomer, &QPushButton::clicked, this, &TF_Kdddy_Sele::showCustomers);
    connect(tCustomerKey, &QLineEdit::textEdited, this, &TF_Kdddy_Sele::showCustomers);
    connect(customerOk, &QPushButton::clicked, this, &TF_Kdddy_Sele::takeCustomer);
    connect(customerGrid, &ui::DataGrid::rowDoubleClicked, this, [this](int) { takeCustomer(); });
    connect(customerExit, &QPushButton::clicked, customerPanel, &QWidget::hide);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });

    ui::applyFormFont(this, state_.formFontSize);
    try {
        // The couriers have to be in the combo before showWaybill() looks for the waybill's
        // courier there. If w holds no waybill, waybillForSale() supplies the starting values from
        // sale_, which is empty when the list adds a waybill. An exception is shown here rather
        // than leaving the constructor, so the dialog still exists afterwards.
        fillCouriers({});
        std::optional<Waybill> w;
        if (waybill)
            w = readWaybill(dm_, *waybill);
        showWaybill(w ? *w : waybillForSale(dm_, state_, sale_));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

QLineEdit* TF_Kdddy_Sele::editor(const char* column) const
{
    // Throws std::out_of_range for a column that has no editor; it does not return nullptr.
    return editors_.at(QLatin1String(column));
}

void TF_Kdddy_Sele::fillCouriers(const QString& chooseName)
{
    // Keeps courierChosen() quiet while the items change. QComboBox selects the first item added
    // to an empty combo, and index 0 of a count of 1 would look like the last item, the one that
    // opens the courier list.
    filling_ = true;
    ui::fillCodeComboWhere(comKdgs, dm_, QStringLiteral("jxc_kdgs"), QStringLiteral("kg_name"), QStringLiteral("kg_sn"),
                           QStringLiteral("id"), QStringLiteral("where 1=1"), t(texts::kNewCourierItem));
    // findText() gives -1 for a name that is not in the list, so an unknown name also leaves
    // nothing chosen.
    comKdgs->setCurrentIndex(chooseName.isEmpty() ? -1 : comKdgs->findText(chooseName));
    filling_ = false;
}

void TF_Kdddy_Sele::courierChosen(int index)
{
    // The item for a new company is the last one. With three couriers the count is 4, so index 3
    // goes on and indexes 0 to 2 are ordinary choices that need no work here.
    if (filling_ || index < 0 || index != comKdgs->count() - 1)
        return;
    // "增加新公司.....": nothing chosen until the courier list hands a company back.
    {
        const QSignalBlocker quiet(comKdgs);
        comKdgs->setCurrentIndex(-1);
    }
    // An empty pickCourier counts as a cancelled choice.
    const std::optional<QString> chosen = pickCourier ? pickCourier(this) : std::nullopt;
    try {
        // The combo is refilled even after a cancel, because the courier list can add, rename or
        // delete companies before it is closed. The courier chosen earlier is not restored:
        // without a returned name the combo ends with no choice.
        fillCouriers(chosen.value_or(QString()));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Kdddy_Sele::showWaybill(const Waybill& w)
{
    id_ = w.id;
    // A waybill without a sale keeps the sale given to the constructor, so that waybill() still
    // passes it on when saving.
    sale_ = w.sale.isEmpty() ? sale_ : w.sale;
    filling_ = true;
    int courier = -1;
    // Stops one short of the end to leave out the item for a new company. A courier code that
    // matches no item leaves the index at -1, so the combo shows no choice.
    for (int i = 0; i + 1 < comKdgs->count(); ++i)
        if (ui::getComboCode(comKdgs, i) == w.courier)
            courier = i;
    comKdgs->setCurrentIndex(courier);
    filling_ = false;
    // A waybill without a valid date starts with today's date from the data module's clock.
    tdate->setDate(w.date.isValid() ? w.date : dm_.clock().today());
    tweight->setValue(w.weight);
    tcharge->setValue(w.charge);
    // Goes through the editors rather than the waybill's texts, so an editor whose column is
    // missing from the waybill is emptied and keeps nothing from before.
    for (const auto& [column, e] : editors_) {
        const auto it = w.texts.find(column);
        e->setText(it == w.texts.end() ? QString() : it->second);
    }
}

Waybill TF_Kdddy_Sele::waybill() const
{
    Waybill w;
    w.id = id_;
    w.sale = sale_;
    // The last item is not a courier and counts as no choice. With three couriers and that item
    // the count is 4: indexes 0 to 2 give their code, 3 and -1 an empty string.
    w.courier = comKdgs->currentIndex() >= 0 && comKdgs->currentIndex() + 1 < comKdgs->count() ? chosenCode(comKdgs)
                                                                                                 : QString();
    w.date = tdate->date();
    w.weight = tweight->value();
    w.charge = tcharge->value();
    // Each editor adds its column, even when empty, so a text the user has cleared reaches
    // saveWaybill() as an empty string.
    for (const auto& [column, e] : editors_)
        w.texts[column] = e->text();
    return w;
}

bool TF_Kdddy_Sele::save()
{
    const Waybill w = waybill();
    // An empty refusal means the waybill may be stored. Otherwise its text is shown and nothing is
    // written, with the dialog still open for correction.
    if (const QString refusal = waybillRefusal(w); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return false;
    }
    try {
        // Saved once, the waybill is edited from then on: a second save changes it.
        id_ = saveWaybill(dm_, state_, w);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    return true;
}

bool TF_Kdddy_Sele::btnSaveClick()
{
    // A refused or failed save leaves the dialog open with what the user entered.
    if (!save())
        return false;
    accept();
    return true;
}

void TF_Kdddy_Sele::btnPrintClick()
{
    if (!save())
        return;
    const auto output = printOutput(this, chkPrinterDialog->isChecked());
    // save() has just assigned id_, so it holds a value here; printing goes by this id and not by
    // the editors.
    const common::PrintResult r = printWaybill(dm_, *id_, *output);
    // A failed print is reported, but the waybill is already stored, so the dialog closes as
    // accepted either way.
    if (!r.ok())
        ui::notice(r.message, this);
    accept();
}

void TF_Kdddy_Sele::showRecipients()
{
    try {
        // The text in the recipient's name editor goes into the query, so typing there while the
        // panel is open updates the rows. If the query fails, the panel is not brought up.
        const auto [sql, params] = pastRecipientQuery(editor("kd_sjr")->text());
        dm_.openQuery(recipients_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    showOver(this, recipientPanel);
}

void TF_Kdddy_Sele::takeRecipient()
{
    // Without an open dataset and a current row there is nothing to copy; the panel then stays
    // open and the editors keep their text.
    if (!recipients_.active() || recipients_.isEmpty() || recipients_.recNo() < 0)
        return;
    // The query's columns have the same names as the editors, so one name serves both sides. All
    // seven are overwritten, also by empty fields, so that no part of an earlier recipient
    // remains.
    for (const char* c : {"kd_sjr", "kd_dest", "kd_dwmc2", "kd_address2", "kd_tele2", "kd_mobile2", "kd_zip2"})
        editor(c)->setText(recipients_.fieldByName(QString::fromLatin1(c)).asString());
    recipientPanel->hide();
}

void TF_Kdddy_Sele::showCustomers()
{
    try {
        // Runs for the button and for each edit of the key, so the rows follow the typing. The
        // panel is placed and raised again each time.
        const auto [sql, params] = recipientCustomerQuery(tCustomerKey->text());
        dm_.openQuery(customers_, sql, params);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    showOver(this, customerPanel);
}

void TF_Kdddy_Sele::takeCustomer()
{
    if (!customers_.active() || customers_.isEmpty() || customers_.recNo() < 0)
        return;
    // Customer columns have other names than the waybill's, so each is assigned by hand: the
    // contact person becomes the recipient and the customer's name the company. "z_name" is read
    // from the query although the grid has no column for it.
    const auto field = [this](const char16_t* f) { return customers_.fieldByName(f).asString(); };
    editor("kd_sjr")->setText(field(u"kh_lxr"));
    editor("kd_dest")->setText(field(u"z_name"));
    editor("kd_dwmc2")->setText(field(u"kh_name"));
    editor("kd_address2")->setText(field(u"kh_address"));
    editor("kd_tele2")->setText(field(u"kh_tele"));
    // The customer's one telephone number fills both the telephone and the mobile editor.
    editor("kd_mobile2")->setText(field(u"kh_tele"));
    // No postcode is read from the customer, so the old one is cleared; otherwise it would stay
    // beside the new address.
    editor("kd_zip2")->clear();
    customerPanel->hide();
}

bool TF_Kdddy_Sele::FormKeyDown(QKeyEvent& key)
{
    // An open panel gets the keys before the dialog does. F5 then takes the row instead of saving
    // the waybill, and Escape closes the panel instead of the dialog. If both panels are visible,
    // the recipient panel comes first.
    for (QFrame* panel : {recipientPanel, customerPanel}) {
        if (!panel->isVisible())
            continue;
        if (key.key() == Qt::Key_Escape) {
            panel->hide();
            return true;
        }
        if (key.key() == Qt::Key_F5) {
            panel == recipientPanel ? takeRecipient() : takeCustomer();
            return true;
        }
        if (key.key() == Qt::Key_F2 && panel == customerPanel) {
            tCustomerKey->setFocus();
            return true;
        }
        // Ends the search at the first visible panel, so other keys do not fall through to the
        // dialog's shortcuts below: Enter does not move the focus while a panel is open.
        return false;
    }
    if (key.key() == Qt::Key_F5) {
        btnSaveClick();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Enter moves to the next field as Tab does. Reporting it as handled is meant to keep it from
    // the dialog's default button.
    if (ui::isEnterKey(key)) {
        focusNextChild();
        return true;
    }
    return false;
}

void TF_Kdddy_Sele::done(int result)
{
    // accept() and reject() both end in done(), so the borrowed datasets are closed whichever way
    // the dialog is left.
    recipients_.close();
    customers_.close();
    QDialog::done(result);
}

// ---- the waybill list ------------------------------------------------------------------------

TF_Kdddy::TF_Kdddy(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      page(new ui::ListPage(this)),
      comKdgs(new QComboBox(this)),
      rDetail(new QRadioButton(QStringLiteral("单据表"), this)),
      rSummary(new QRadioButton(QStringLiteral("汇总表"), this)),
      dm_(dm),
      state_(state),
      waybills_(dm.query(u"Q_Khzw")),
      summary_(dm.query(u"Q_GhsQk"))
{
    setObjectName(QStringLiteral("TF_Kdddy"));
    setWindowTitle(QStringLiteral("快递单打印"));
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    comKdgs->setObjectName(QStringLiteral("comKdgs"));
    rDetail->setObjectName(QStringLiteral("rDetail"));
    rSummary->setObjectName(QStringLiteral("rSummary"));
    page->dateRange()->show();
    page->searchButton()->setText(QStringLiteral("查询(F2)"));
    QHBoxLayout* row = page->searchRow();
    row->insertWidget(0, new QLabel(QStringLiteral("快递公司："), this));
    row->insertWidget(1, comKdgs);
    row->addWidget(rDetail);
    row->addWidget(rSummary);
    const auto button = [this](const char* name, const char16_t* caption, void (TF_Kdddy::*slot)()) {
        QPushButton* b = page->addButton(QLatin1String(name), t(caption));
        // A QPushButton in a QDialog is an auto-default button unless told otherwise, and Enter in
        // the search field could then click one of these instead of just searching.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button("btnAdd", u"增加", &TF_Kdddy::btnAddClick);
    button("btnModi", u"修改", &TF_Kdddy::btnModiClick);
    button("btnDele", u"删除", &TF_Kdddy::btnDeleClick);
    button("btnExport", u"导出", &TF_Kdddy::btnExportClick);
    button("btnView", u"查看单据", &TF_Kdddy::btnViewClick);
    button("btnDesign", u"表单设计", &TF_Kdddy::btnDesignClick);
    QPushButton* exit = page->addButton(QStringLiteral("btnExit"), QStringLiteral("退出"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    resize(1100, 640);

    connect(page->searchButton(), &QPushButton::clicked, this, &TF_Kdddy::btnSearchClick);
    connect(page->searchEdit(), &QLineEdit::returnPressed, this, &TF_Kdddy::btnSearchClick);
    connect(page->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Kdddy::btnSearchClick);
    // activated fires for a choice by the user but not for setCurrentIndex(), so FormActivate()
    // can reset the combo without starting a search. The radio buttons use clicked for the same
    // reason, as setChecked() does not emit it.
    connect(comKdgs, &QComboBox::activated, this, [this](int) { btnSearchClick(); });
    for (QRadioButton* r : {rDetail, rSummary})
        connect(r, &QRadioButton::clicked, this, &TF_Kdddy::btnSearchClick);
    connect(page->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    ui::searchAndCloseKeys(this, [this] { btnSearchClick(); });
}

void TF_Kdddy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Skipping it keeps the user's filters, which FormActivate() would reset.
    if (!event->spontaneous())
        FormActivate();
}

void TF_Kdddy::done(int result)
{
    waybills_.close();
    summary_.close();
    QDialog::done(result);
}

void TF_Kdddy::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    rDetail->setChecked(true);
    // A failure to load the couriers is shown, and the rest of the setup and the first search
    // still run.
    try {
        ui::fillCodeCombo(comKdgs, dm_, QStringLiteral("jxc_kdgs"), QStringLiteral("kg_name"), QStringLiteral("kg_sn"),
                          QStringLiteral("id"), t(texts::kAllCouriers));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    comKdgs->setCurrentIndex(0);
    const QDate today = dm_.clock().today();
    page->dateRange()->setToday(today);
    // The range runs from the first day of the previous month to today: on 15 March from 1
    // February, on 10 January from 1 December of the year before.
    page->dateRange()->setRange(QDate(today.year(), today.month(), 1).addMonths(-1), today);
    page->searchEdit()->clear();
    // Comes last, so that the first search uses the filters set above.
    btnSearchClick();
}

bool TF_Kdddy::summaryShown() const
{
    return rSummary->isChecked();
}

WaybillSearch TF_Kdddy::search() const
{
    // The values are matched to WaybillSearch by position, so their order has to follow its
    // members. Both the detail and the summary query are built from this one set of filters.
    return {page->dateRange()->from(), page->dateRange()->to(), chosenCode(comKdgs), page->searchEdit()->text()};
}

void TF_Kdddy::btnSearchClick()
{
    ui::DataGrid* grid = page->grid();
    try {
        // One grid serves both views. Each branch opens its own dataset, gives the grid that
        // dataset's columns and then sets a footer naming columns of the same dataset.
        if (summaryShown()) {
            const auto [sql, params] = waybillSummaryQuery(search());
            dm_.openQuery(summary_, sql, params);
            grid->setDataset(summary_, {column("kg_name", u"快递公司"), column("kd_dwmc2", u"收件单位"),
                                        column("djsl", u"快递数量", 0), column("yfje", u"运费金额", 2)});
            ui::setFooter(grid, summary_, u"kg_name", {QStringLiteral("djsl"), QStringLiteral("yfje")});
            return;
        }
        const auto [sql, params] = waybillListQuery(search());
        dm_.openQuery(waybills_, sql, params);
        grid->setDataset(waybills_,
                         {column("kg_name", u"快递公司"),   column("kd_dh", u"快递单号"),
                          column("kd_rq", u"寄件日期"),     column("kd_zl", u"重量", 2),
                          column("kd_je", u"金额", 2),      column("kd_sjr", u"收件人"),
                          column("kd_dest", u"目的地"),     column("kd_dwmc2", u"收件单位"),
                          column("kd_tele2", u"收件电话"),  column("kd_mobile2", u"收件人手机"),
                          column("kd_address2", u"收件人地址"), column("kd_jjr", u"寄件人"),
                          column("kd_src", u"始发地"),      column("kd_dwmc", u"单位名称"),
                          column("kd_tele", u"寄件电话"),   column("kd_mobile", u"寄件人手机"),
                          column("kd_address", u"寄件地址"), column("kd_zip", u"寄件邮编"),
                          column("kd_zip2", u"收件邮编"),   column("kd_note", u"备注"),
                          column("a_name", u"操作员")});
        ui::setFooter(grid, waybills_, u"kg_name", {QStringLiteral("kd_je")});
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

bool TF_Kdddy::hasWaybill() const
{
    // The summary check is needed because waybills_ can still be open, with a current row, from an
    // earlier detail search. Without it, edit or delete would act on a waybill the user no longer
    // sees.
    return !summaryShown() && waybills_.active() && !waybills_.isEmpty() && waybills_.recNo() >= 0;
}

void TF_Kdddy::btnAddClick()
{
    if (summaryShown())
        return;
    // With an empty sale and no id the dialog starts a new waybill.
    TF_Kdddy_Sele dialog(dm_, state_, QString(), std::nullopt, this);
    runDialog(dialog);
    // The search runs again whatever the dialog returned, so a waybill saved in it shows up if it
    // matches the filters.
    btnSearchClick();
}

void TF_Kdddy::btnModiClick()
{
    if (!hasWaybill())
        return;
    // The id is read from the current row and handed over by value, so the dialog does not depend
    // on the list's dataset staying on that row.
    TF_Kdddy_Sele dialog(dm_, state_, QString(), waybills_.fieldByName(u"id").asInteger(), this);
    runDialog(dialog);
    btnSearchClick();
}

void TF_Kdddy::btnDeleClick()
{
    // The row is checked first, so the question does not appear when there is nothing to delete.
    if (!hasWaybill() || !ui::confirm(t(texts::kWaybillDeleteQuestion), this))
        return;
    try {
        deleteWaybill(dm_, waybills_.fieldByName(u"id").asInteger());
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    // Also runs after a failed delete, so the grid shows what is stored now.
    btnSearchClick();
}

void TF_Kdddy::btnExportClick()
{
    // The check looks at the dataset of the view being shown, since the other one may be closed or
    // hold rows of an earlier search.
    const db::Dataset& rows = summaryShown() ? summary_ : waybills_;
    if (!rows.active() || rows.isEmpty())
        return;
    try {
        page->exportToExcel(QString::fromUtf16(ui::kXlsFilter));
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
}

void TF_Kdddy::btnViewClick()
{
    if (!hasWaybill())
        return;
    const auto output = printOutput(this);
    // Prints the stored waybill by its id, so the output does not depend on which columns the grid
    // shows. Nothing is changed, so the list is not searched again.
    const common::PrintResult r = printWaybill(dm_, waybills_.fieldByName(u"id").asInteger(), *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

void TF_Kdddy::btnDesignClick()
{
    TF_NameList couriers(dm_, state_, kCourierList, this);
    runDialog(couriers);
    // Courier names are a column of both views, and the courier list can rename them, so the rows
    // are read again.
    btnSearchClick();
}

}  // namespace masterdata
