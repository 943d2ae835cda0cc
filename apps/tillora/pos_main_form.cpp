/*
 * Drives the till's sale screen from login through scanning, price changes, holding and payment to
 * closing. Keys reach FormKeyDown, which looks them up in the session's key table and passes the
 * matching functions to runFunction; a scanned code goes through setFilterGoods to selectGoods.
 * The pos functions change the stored sale, after which openGridViewData reloads its lines and
 * updateBottomHjje its total. session_ carries the sale number, the member and the balance between
 * these steps. dm_ and state_ come from the second constructor or, when the window logs in itself,
 * from FormShow, and the sale methods need both.
 */
#include "apps/tillora/pos_main_form.h"

#include "common/doc_numbers.h"
#include "common/number_format.h"
#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "members/texts.h"
#include "members/windows/card_dialogs.h"
#include "members/windows/gift_exchange_window.h"
#include "members/windows/top_up_windows.h"
#include "members/sms.h"
#include "pos/open_sale.h"
#include "pos/texts.h"
#include "pos/till_start.h"
#include "pos/sale_payment.h"
#include "pos/members_at_till.h"
#include "pos/windows/held_sales_window.h"
#include "pos/windows/cash_dialogs.h"
#include "pos/windows/handover_window.h"
#include "pos/windows/key_dialog.h"
#include "pos/windows/member_dialog.h"
#include "pos/windows/payment_dialog.h"
#include "pos/windows/print_settings_dialog.h"
#include "pos/windows/return_windows.h"
#include "pos/windows/serial_line.h"
#include "pos/windows/till_lists.h"
#include "pos/windows/supervisor_dialog.h"
#include "posting/gift_instalments.h"
#include "posting/uncheck.h"
#include "report/windows/printer_output.h"
#include "shell/skins.h"
#include "shell/windows/error_rule.h"
#include "shell/windows/lock_window.h"
#include "shell/windows/login_window.h"
#include "shell/windows/password_window.h"
#include "shell/windows/skin_window.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/operator_prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using pos::TillFunction;

// Questions of the sales logic answered with the till's message boxes.
// The barcode field drops the characters that would disturb a search and types letters in
// upper case, as the scanner sends them.
class BarcodeEdit : public ui::SearchEdit {
public:
    using ui::SearchEdit::SearchEdit;

protected:
    // Hands the base class a rebuilt key event instead of editing the text afterwards, so a typed
    // "a" arrives there as an ordinary press of "A" with the same key code and modifiers.
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text();
        // One character from a to z is converted; digits, other scripts and events carrying
        // several characters pass on unchanged.
        if (typed.size() == 1 && typed[0] >= u'a' && typed[0] <= u'z') {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper());
            ui::SearchEdit::keyPressEvent(&upper);
            return;
        }
        ui::SearchEdit::keyPressEvent(event);
    }
};

// The field name is read as Latin-1 and has to stay plain ASCII; the caption is read as UTF-8 and
// may be Chinese.
ui::GridColumn textColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

// Without a format the column has just its two decimals, as ls_dzl and t_sl do.
ui::GridColumn numberColumn(const char* field, const char* caption, const QString& format = {})
{
    ui::GridColumn c = textColumn(field, caption);
    c.decimals = 2;
    c.format = format;
    return c;
}

// Prices and amounts in the amount format of the settings, quantities in theirs.
QString amountFormat(const common::RunState& state)
{
    return common::amountEditFormat(state.amountDecimals, state.currencySymbol);
}

// openGridViewData and startUp hide ls_dzl and ls_dhdj by field name, so renaming either here
// means changing it there too.
QList<ui::GridColumn> lineColumns(const common::RunState& state)
{
    const QString amount = amountFormat(state);
    const QString qty = common::qtyColumnFormat(state.quantityDecimals);
    return {textColumn("g_sn", "商品编号"),
            textColumn("g_name", "商品名称"),
            textColumn("dw_name", "单位"),
            textColumn("gg_name", "规格型号"),
            textColumn("g_sccs", "生产厂商"),
            numberColumn("ls_dj", "单价", amount),
            numberColumn("ls_dzl", "折扣"),
            numberColumn("ls_dhdj", "折后价", amount),
            numberColumn("ls_sl", "数量", qty),
            numberColumn("ls_zje", "金额", amount),
            textColumn("color_name", "注册证号"),
            textColumn("t_ph", "生产批号"),
            textColumn("t_scrq", "生产日期"),
            textColumn("t_yxq", "有效期至"),
            textColumn("t_mjph", "灭菌批号")};
}

// g_tjsp is a flag drawn as a check mark, so it is built apart from the text columns.
QList<ui::GridColumn> pickerColumns(const common::RunState& state)
{
    ui::GridColumn special = textColumn("g_tjsp", "特价商品");
    special.check = true;
    return {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),     textColumn("dwname", "单位"),
            textColumn("gg_name", "商品规格"), textColumn("color_name", "注册证号"), textColumn("g_sccs", "生产厂商"),
            numberColumn("g_sj", "售价", amountFormat(state)), special,              numberColumn("t_sl", "当前库存"),
            textColumn("t_ph", "生产批号"),    textColumn("t_scrq", "生产日期"),     textColumn("t_yxq", "有效期至"),
            textColumn("t_mjph", "灭菌批号")};
}

// A footer's sum in its format; the plain number when the settings give none.
QString footerText(double sum, const QString& format)
{
    return format.isEmpty() ? db::realText(sum) : common::formatNumber(sum, format);
}

double editNumber(const QLineEdit* edit)
{
    return db::Value(edit->text().trimmed()).toDouble();
}

}  // namespace

// Leaves dm_ and state_ for FormShow to fill. That works because build() and the menu use them
// just inside lambdas, which run after the login.
TF_PosMainForm::TF_PosMainForm() : QMainWindow(nullptr), logsIn_(true)
{
    build();
    loginSteps_.hasRight = [](db::TF_DataModule& dm, const common::RunState& state, const QString& group, int position) {
        return common::hasRight(dm, state, group, position);
    };
    loginSteps_.creditGiftInstalments = [](db::TF_DataModule& dm, const common::RunState& state) {
        posting::creditGiftInstalments(dm, state);
    };
}

// Keeps pointers to the caller's data module and run state, so both have to outlive the window.
TF_PosMainForm::TF_PosMainForm(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QMainWindow(parent), dm_(&dm), state_(&state)
{
    build();
}

TF_PosMainForm::~TF_PosMainForm() = default;

void TF_PosMainForm::build()
{
    setWindowTitle(QString::fromUtf16(pos::kMainCaption));
    resize(1024, 740);
    // The five callables set here are hooks that can be replaced from outside. startUp calls
    // serialLine, so a replacement for that one has to be in place before the start-up runs.
    runModal = [](QDialog& d) { return d.exec(); };
    endProgram = [] { QCoreApplication::exit(0); };
    posFk = [this] { payOpenSale(); };
    serialLine = [] { return std::make_unique<pos::QtSerialLine>(); };
    // The number of copies reaches the printer output; a preview ignores it.
    receiptOutput = [this](bool preview, int copies) -> std::unique_ptr<report::ReportOutput> {
        if (preview)
            return std::make_unique<report::PreviewOutput>(this);
        return std::make_unique<report::PrinterOutput>(QString(), copies);
    };

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);

    compName = new QLabel(central);
    gldjh = new QLabel(central);
    pos_Name = new QLabel(central);
    comUser = new QComboBox(central);
    comCk = new QComboBox(central);
    btnSet = new QPushButton(QStringLiteral("系统功能"), central);
    auto* top = new QHBoxLayout;
    top->addWidget(compName);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("单号："), central));
    top->addWidget(gldjh);
    top->addWidget(new QLabel(QStringLiteral("收银员："), central));
    top->addWidget(pos_Name);
    top->addWidget(new QLabel(QStringLiteral("导购："), central));
    top->addWidget(comUser);
    top->addWidget(new QLabel(QStringLiteral("仓    库："), central));
    top->addWidget(comCk);
    top->addWidget(btnSet);
    layout->addLayout(top);

    tbh = new BarcodeEdit(central);
    QFont big = tbh->font();
    big.setPointSize(16);
    tbh->setFont(big);
    hjje = new QLabel(central);
    QFont total = hjje->font();
    total.setPointSize(22);
    total.setBold(true);
    hjje->setFont(total);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("商品条码："), central));
    entry->addWidget(tbh, 1);
    entry->addWidget(new QLabel(QStringLiteral("合计金额："), central));
    entry->addWidget(hjje);
    layout->addLayout(entry);

    // While the picker is visible it shares the height with the sale's lines at about one to two;
    // hidden, it leaves all of it to them.
    cxGrid1 = new ui::DataGrid(central);
    cxGrid1->setVisible(false);
    cxGrid = new ui::DataGrid(central);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxGrid, 2);

    // The quantity and price panel floats over the grid.
    RzPanel_Spsl = new QFrame(central);
    RzPanel_Spsl->setFrameShape(QFrame::Box);
    // A child widget has no background of its own by default, and the grid beneath would show
    // between the fields.
    RzPanel_Spsl->setAutoFillBackground(true);
    lSpmc = new QLabel(RzPanel_Spsl);
    lYsl = new QLabel(RzPanel_Spsl);
    xsl = new QLineEdit(RzPanel_Spsl);
    spyj = new QLineEdit(RzPanel_Spsl);
    spdj = new QLineEdit(RzPanel_Spsl);
    dzl = new QLineEdit(RzPanel_Spsl);
    chkDj = new QCheckBox(QStringLiteral("永久改变该商品的价格(F7)"), RzPanel_Spsl);
    chkZdzk = new QCheckBox(QStringLiteral("整单折扣(F8)"), RzPanel_Spsl);
    btnPanelSave = new QPushButton(QStringLiteral("确定(F5)"), RzPanel_Spsl);
    btnPanelExit = new QPushButton(QStringLiteral("退出(Esc)"), RzPanel_Spsl);
    auto* panel = new QGridLayout(RzPanel_Spsl);
    panel->addWidget(new QLabel(QStringLiteral("商品名称："), RzPanel_Spsl), 0, 0);
    panel->addWidget(lSpmc, 0, 1, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("原  数  量："), RzPanel_Spsl), 1, 0);
    panel->addWidget(lYsl, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("新  数  量："), RzPanel_Spsl), 1, 2);
    panel->addWidget(xsl, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("商品原价："), RzPanel_Spsl), 2, 0);
    panel->addWidget(spyj, 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("商品单价："), RzPanel_Spsl), 2, 2);
    panel->addWidget(spdj, 2, 3);
    panel->addWidget(new QLabel(QStringLiteral("折  扣  率："), RzPanel_Spsl), 3, 0);
    panel->addWidget(dzl, 3, 1);
    panel->addWidget(chkDj, 4, 0, 1, 2);
    panel->addWidget(chkZdzk, 4, 2, 1, 2);
    panel->addWidget(btnPanelSave, 5, 2);
    panel->addWidget(btnPanelExit, 5, 3);
    // The panel itself is in no layout, so its size is fixed here by hand and posYxsp sets its
    // place.
    RzPanel_Spsl->resize(520, 200);
    RzPanel_Spsl->setVisible(false);

    Image_Pic = new QLabel(central);
    Image_Pic->setFrameShape(QFrame::Box);
    // The picture is stretched to the label whatever its proportions: one of 460x230 is squeezed
    // to half its width.
    Image_Pic->setScaledContents(true);
    Image_Pic->resize(230, 230);
    Image_Pic->setVisible(false);

    // The bottom: the key legend, or the member on the sale.
    RzPanel_Bottom = new QWidget(central);
    auto* bottom = new QHBoxLayout(RzPanel_Bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    RzPanel_Bottom2 = new QWidget(RzPanel_Bottom);
    auto* keys = new QGridLayout(RzPanel_Bottom2);
    // The enum value sets the place: even values go in the upper row, odd ones in the lower, each
    // taking a caption column and a key column. Value 5 lands in row 1 with its caption in column
    // 4 and its key in column 5.
    for (const pos::FunctionInfo& f : pos::kFunctions) {
        const int i = int(f.function);
        auto* label = new QLabel(RzPanel_Bottom2);
        // fillLegend finds the label by the same enum value, so the array has to cover the highest
        // value in kFunctions.
        legend[size_t(i)] = label;
        auto* caption = new QLabel(QString::fromUtf16(f.caption), RzPanel_Bottom2);
        keys->addWidget(caption, i % 2, (i / 2) * 2);
        // Pay shows a fixed F5 in front of the key that fillLegend writes into its label.
        if (f.function == TillFunction::Pay) {
            auto* both = new QHBoxLayout;
            both->addWidget(new QLabel(QStringLiteral("F5"), RzPanel_Bottom2));
            both->addWidget(label);
            keys->addLayout(both, i % 2, (i / 2) * 2 + 1);
        } else {
            keys->addWidget(label, i % 2, (i / 2) * 2 + 1);
        }
    }
    RzPanel_Member = new QWidget(RzPanel_Bottom);
    auto* member = new QGridLayout(RzPanel_Member);
    hy_bh = new QLabel(RzPanel_Member);
    hy_name = new QLabel(RzPanel_Member);
    hl_name = new QLabel(RzPanel_Member);
    hl_zk = new QLabel(RzPanel_Member);
    hy_jf = new QLabel(RzPanel_Member);
    hy_zhje = new QLabel(RzPanel_Member);
    const std::pair<const char*, QLabel*> memberLabels[] = {{"会员编号：", hy_bh}, {"会员名称：", hy_name},
                                                            {"会员级别：", hl_name}, {"会员折扣：", hl_zk},
                                                            {"会员积分：", hy_jf}, {"账户余额：", hy_zhje}};
    int cell = 0;
    // Three caption and value pairs fill a row: the fourth label, cell 3, starts row 1 at columns
    // 0 and 1. That uses columns 0 to 5, which is why the close button below sits in column 6.
    for (const auto& [caption, label] : memberLabels) {
        member->addWidget(new QLabel(QString::fromUtf8(caption), RzPanel_Member), cell / 3, (cell % 3) * 2);
        member->addWidget(label, cell / 3, (cell % 3) * 2 + 1);
        ++cell;
    }
    btnClose = new QPushButton(QStringLiteral("×"), RzPanel_Member);
    btnClose->setToolTip(QStringLiteral("隐藏会员面板,并清空会员信息"));
    member->addWidget(btnClose, 0, 6);
    RzPanel_Member->setVisible(false);
    bottom->addWidget(RzPanel_Bottom2);
    bottom->addWidget(RzPanel_Member);
    btnHelp1 = new QPushButton(QStringLiteral("隐藏帮助"), central);
    btnHelp2 = new QPushButton(QStringLiteral("显示帮助"), central);
    btnHelp2->setVisible(false);
    auto* help = new QHBoxLayout;
    help->addStretch();
    help->addWidget(btnHelp1);
    help->addWidget(btnHelp2);
    layout->addWidget(RzPanel_Bottom);
    layout->addLayout(help);

    RzStatusPane_Soft = new QLabel(this);
    pos_Status = new QLabel(this);
    statusBar()->addWidget(RzStatusPane_Soft);
    statusBar()->addWidget(pos_Status);

    buildMenu();

    connect(tbh, &QLineEdit::returnPressed, this, [this] {
        QString key = tbh->text().trimmed();
        // What follows the first full-width comma is cut off: "6901，2" searches for "6901". A text
        // that begins with the comma leaves an empty key and starts no search.
        const qsizetype comma = key.indexOf(u'，');
        if (comma >= 0)
            key = key.left(comma);
        if (!key.isEmpty())
            setFilterGoods(key);
    });
    // Enter and a double click on a row of the picker; its own Enter then goes on to the
    // window, which has nothing more to do with it.
    connect(cxGrid1->view(), &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // selectGoods reads the dataset's current row, not the grid's selection, so the row is
        // carried over first. This needs the view to show its rows in dataset order.
        dm_->query(u"Q_PosGoods").moveTo(index.row());
        selectGoods();
    });
    // Saving the panel writes to the line that is current at that moment, while its fields were
    // filled from the line it was opened on. A click on a row therefore closes it.
    connect(cxGrid, &ui::DataGrid::rowClicked, this, [this](int) { closePanel(); });
    connect(btnPanelSave, &QPushButton::clicked, this, &TF_PosMainForm::btnPanelSaveClick);
    connect(btnPanelExit, &QPushButton::clicked, this, &TF_PosMainForm::closePanel);
    // textEdited fires for typing but not for setText(), so rate and price can rewrite each other
    // without an endless exchange.
    connect(dzl, &QLineEdit::textEdited, this, [this] { dzlKeyUp(); });
    connect(spdj, &QLineEdit::textEdited, this, [this] { spdjKeyUp(); });
    // textChanged fires for setText() too, so a negative value is caught whether typed or filled
    // in. Replacing -2 by 1 calls this again once, and 1 passes the test.
    connect(xsl, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (db::Value(t.trimmed()).toDouble() < 0)
            xsl->setText(QStringLiteral("1"));
    });
    connect(btnClose, &QPushButton::clicked, this, &TF_PosMainForm::btnCloseClick);
    connect(btnHelp1, &QPushButton::clicked, this, &TF_PosMainForm::btnHelp1Click);
    connect(btnHelp2, &QPushButton::clicked, this, &TF_PosMainForm::btnHelp2Click);
    // The menu opens 25 pixels below the button's upper left corner, in screen coordinates as
    // popup() expects.
    connect(btnSet, &QPushButton::clicked, this, [this] { PopupMenu_Set->popup(btnSet->mapToGlobal(QPoint(0, 25))); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

void TF_PosMainForm::buildMenu()
{
    PopupMenu_Set = new QMenu(this);
    // The windows of the items without a handler come with later work; they stay disabled.
    const std::pair<const char*, std::function<void()>> items[] = {
        {"商品列表字体设置(&L)", [this] { fontSettingsClick(); }},
        {"打印当前收银员明细(&M)", [this] {
             // *dm_ is read on the click and not while the menu is built, when the login may still
             // be to come.
             pos::TF_Posxs_Syymx detail(*dm_, *state_, this);
             modal(detail);
         }},
        {"快捷键设置(&N)", [this] { keySettingsClick(); }},
        {"打印设置(&O)", [this] { printSettingsClick(); }},
        {"修改密码(&P)", [this] { passwordClick(); }},
        {"补打小票(&Q)", [this] {
             pos::TF_Posxs_Dyxp reprint(*dm_, *state_, this);
             // The reprint dialog gets the window's own output factory, so a replaced hook covers
             // reprinted receipts as well.
             reprint.receiptOutput = receiptOutput;
             modal(reprint);
         }},
        {"挂账查询(&R)", [this] { posJG(); }},
        {"兑换赠品(&S)", [this] { giftExchangeClick(); }},
        {"增加会员(&T)", [this] { newMemberClick(); }},
        {"会员充值(&U)", [this] { topUpClick(); }},
        {"入款(&V)", [this] { cashEntryClick(true); }},
        {"出款(&W)", [this] { cashEntryClick(false); }},
        {"顾客退货(&X)", [this] { returnClick(); }},
        {"换班(&Y)", [this] { btnHuanbanClick(); }},
        {"退出(&Z)", [this] { close(); }},
    };
    for (const auto& [text, handler] : items) {
        // The letter after "&" is the item's access key. The list uses L to Z once each, so a new
        // item needs another letter.
        QAction* action = PopupMenu_Set->addAction(QString::fromUtf8(text));
        action->setEnabled(bool(handler));
        if (handler)
            connect(action, &QAction::triggered, this, handler);
    }
}

void TF_PosMainForm::giftExchangeClick()
{
    members::TF_Dhzp d(*dm_, *state_, QString(), this);
    modal(d);
}

// The notice depends on saved(), not on the dialog's result code.
void TF_PosMainForm::newMemberClick()
{
    members::TF_Hygl_Add d(*dm_, *state_, QString(), this);
    modal(d);
    if (d.saved())
        ui::notice(QString::fromUtf16(members::texts::kMemberAdded), this);
}

// Works on the member of the open sale and refuses without one. saved() decides whether anything
// has to be refreshed.
void TF_PosMainForm::topUpClick()
{
    if (!session_.member.present()) {
        ui::notice(QString::fromUtf16(pos::kTopUpWithoutMember), this);
        return;
    }
    members::TF_Hyxf d(*dm_, *state_, session_.member.code, this);
    // Dialogs that the top-up window opens itself go through the same hook as those opened from
    // here.
    d.runDialog = runModal;
    modal(d);
    if (!d.saved())
        return;
    shell::catchErrors([this] {
        // The new balance is read back from the database rather than added up. It goes into
        // entryFormKey, which showMember prints and tests, and into member.balance. If the query
        // throws, both keep their old value.
        session_.entryFormKey = dm_->getSqlValue(
            QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn=? order by id limit 1"), {session_.member.code});
        session_.member.balance = session_.entryFormKey;
    });
    showMember();
    ui::notice(QString::fromUtf16(pos::kTopUpDone), this);
}

// Opening dialogs through this keeps them on the runModal hook, so replacing the hook reaches them
// as well.
int TF_PosMainForm::modal(QDialog& dialog)
{
    return runModal(dialog);
}

// Qt sends a show event again when a minimised window is restored; shown_ keeps that from starting
// a second login.
void TF_PosMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_ || !logsIn_)
        return;
    shown_ = true;
    // After the message loop has started, so that ending the program from the login ends it.
    QTimer::singleShot(0, this, &TF_PosMainForm::FormShow);
}

void TF_PosMainForm::FormShow()
{
    // From here on the program-wide data module and run state are in use. Until dm_ is set,
    // FormKeyDown leaves keys alone and closeEvent accepts without a question.
    dm_ = db::F_DataModule;
    state_ = &common::runState();
    db::TF_DataModule& dm = *dm_;
    common::RunState& state = *state_;
    RzStatusPane_Soft->setText(QString::fromUtf16(db::vendorShortBrand) + QString::fromUtf16(pos::kSoftwareSuffix));
    // A skin that cannot be applied is reported and does not hold up the login.
    shell::catchErrors([&] { shell::ChangeSkin(dm, shell::firstSkinName(dm)); });
    bool goOn = false;
    try {
        // args belongs to the shared run state, so the flag is taken back as soon as the login
        // returns.
        state.args.searchFlag = QStringLiteral("PosLogin");
        goOn = shell::runLogin(this, dm, state, shell::LoginMode::Till, loginSteps_);
        state.args.searchFlag.clear();
    } catch (const std::exception& e) {
        // A login that could not finish has not checked the till's right: the till ends.
        shell::ApplicationEvents1Exception(e);
    }
    if (!goOn) {
        endProgram();
        return;
    }
    // The login counts even when its log entry cannot be written.
    shell::catchErrors([&] { common::writeLog(dm, state, QString::fromUtf16(pos::kLogLogin)); });
    // The start-up runs here, once after the login: returning from a dialog activates the
    // window again and must find the same sale.
    startUp();
}

// Prepares the till after a successful login. Reading the session and setting up the devices are
// caught separately, so a failing device does not keep the sale screen from opening.
void TF_PosMainForm::startUp()
{
    db::TF_DataModule& dm = *dm_;
    common::RunState& state = *state_;
    shell::catchErrors([&] { pos::startTill(dm, state, session_); });
    // A gateway set beforehand is kept. payOpenSale dereferences it without a test, so it has to
    // exist after this step.
    if (!gateway)
        gateway = members::installationGateway(dm);
    shell::catchErrors([&] {
        // If the construction throws, devices_ stays empty and the till runs without display and
        // drawer; the code that uses devices_ tests it first for this reason.
        devices_ = std::make_unique<pos::TillDevices>(pos::setPoscs(dm, state),
                                                      pos::DevicePaths::load(dm.programFolder()), serialLine());
        // The returned text is a message for the cashier, and empty means there is nothing to
        // tell.
        const QString display = devices_->ComKxInit();
        if (!display.isEmpty())
            ui::notice(display, this);
    });
    xsl->clear();
    fillLegend();
    RzStatusPane_Soft->setText(QString::fromUtf16(db::vendorShortBrand) + QString::fromUtf16(pos::kSoftwareSuffix));
    compName->setText(state.companyShortName);
    setWindowTitle(QString::fromUtf16(db::vendorShortBrand) + QString::fromUtf16(pos::kTillTitle)
                   + QString::fromUtf16(db::productVersion));
    setInitValue({});
    // The till has the screen to itself: its frame too stays on a 1024x768 screen.
    showMaximized();
    Image_Pic->setVisible(false);
    // The place is worked out after showMaximized(), when the final size is known. With a window
    // of 1024x768 the picture goes to 784, 418, and its 230 pixels of width end 10 short of the
    // right edge.
    Image_Pic->move(width() - 240, height() - 350);
    cxGrid->setColumnVisible(u"ls_dzl", state.posAllowPriceEdit);
    cxGrid->setColumnVisible(u"ls_dhdj", state.posAllowPriceEdit);
}

// Runs at the start and again after accepted key settings. The labels come from the database one
// by one, so a read that throws leaves the remaining ones as they were.
void TF_PosMainForm::fillLegend()
{
    shell::catchErrors([this] {
        for (const pos::FunctionInfo& f : pos::kFunctions)
            legend[size_t(f.function)]->setText(pos::getFunctionKeyLabel(*dm_, QString::fromUtf16(f.name)));
    });
}

// Resets the session's member together with its labels but not entryFormKey, which also decides
// what showMember displays. Both callers clear that themselves.
void TF_PosMainForm::clearMemberLabels()
{
    session_.member = {};
    for (QLabel* l : {hy_bh, hy_name, hl_name, hl_zk, hy_jf, hy_zhje})
        l->clear();
}

// The member panel goes before the legend comes, for the reason of width told in showMember. The
// two help buttons share one place, so one is shown as the other is hidden.
void TF_PosMainForm::showBottomLegend()
{
    RzPanel_Bottom->setVisible(true);
    RzPanel_Member->setVisible(false);
    RzPanel_Bottom2->setVisible(true);
    btnHelp1->setVisible(true);
    btnHelp2->setVisible(false);
}

// Sets the screen up for one sale. An empty number starts a new sale, with the next XS number and
// no member; a given number, as posJG passes it, keeps the member. entryFormKey is emptied in both
// cases, so a caller that still needs the balance has to copy it first.
void TF_PosMainForm::setInitValue(const QString& number)
{
    db::TF_DataModule& dm = *dm_;
    common::RunState& state = *state_;
    if (devices_)
        devices_->setMoneyValue(QStringLiteral("0.00"));
    shell::catchErrors([&] {
        session_.entryFormKey.clear();
        QString no = number;
        if (no.isEmpty()) {
            no = common::getNextDocNo(dm, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
            clearMemberLabels();
        }
        session_.saleNo = no;
        gldjh->setText(no);
        hjje->setText(QStringLiteral("0"));
        showBottomLegend();
        QFont f = cxGrid->view()->font();
        f.setPointSize(pos::gridFontSize(dm));
        cxGrid->view()->setFont(f);
        pos_Status->setText(QString::fromUtf16(pos::kStatusIdle));
        pos_Name->setText(state.curOperatorName);
        tbh->setFocus();
        cxGrid1->setVisible(false);

        // Refilling the list loses the selection, so the name is remembered and looked up again.
        // The chosen staff member stays for the next sale, or the first entry is taken when the
        // name is gone.
        const QString staff = comUser->currentText();
        ui::fillStaffCombo(comUser, dm, state, QStringLiteral("u_xs"), {});
        if (comUser->count() == 0) {
            ui::notice(QString::fromUtf16(pos::kNoStaff), this);
            // This leaves the lambda, so the warehouses, the key table and the sale's lines are
            // not loaded.
            return;
        }
        const int again = comUser->findText(staff);
        comUser->setCurrentIndex(again >= 0 ? again : 0);

        db::Params params;
        // storeCondition builds the condition and fills params with its values, so both have to go
        // into the same query.
        const QString condition = pos::storeCondition(state, params);
        ui::fillCodeComboWhere(comCk, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), condition, {}, params);
        if (comCk->count() == 0) {
            ui::notice(QString::fromUtf16(pos::kNoWarehouse), this);
            return;
        }
        // The till's own warehouse is preferred; when it is not among those listed, the first one
        // is taken.
        const int store = comCk->findText(pos::tillStoreName(dm));
        comCk->setCurrentIndex(store >= 0 ? store : 0);
        // The previous sale locked the choice of warehouse with its first line; a new one may
        // choose again.
        comCk->setEnabled(true);
        session_.keys = pos::loadKey(dm);
        openGridViewData(no);
    });
}

// Loads the lines of that number for the current operator and recalculates the footers, which do
// not follow the data by themselves. Call it after each change to the stored lines, before
// anything that asks hasLines() or moves the row.
void TF_PosMainForm::openGridViewData(const QString& number)
{
    db::Dataset& lines = pos::openGridViewData(*dm_, number, state_->curOperatorName);
    // Columns and their visibility are set up when the grid gets a new dataset object; later loads
    // into the same object skip this.
    if (cxGrid->dataset() != &lines) {
        cxGrid->setDataset(lines, lineColumns(*state_));
        cxGrid->setColumnVisible(u"ls_dzl", state_->posAllowPriceEdit);
        cxGrid->setColumnVisible(u"ls_dhdj", state_->posAllowPriceEdit);
    }
    cxGrid->setFooterText(u"ls_sl", footerText(lines.sum(u"ls_sl"), common::qtySummaryFormat(state_->quantityDecimals)));
    cxGrid->setFooterText(u"ls_zje", footerText(lines.sum(u"ls_zje"), common::amountSummaryFormat(state_->totalDecimals)));
}

// The total is worked out from the sale number and the operator, while status and warehouse lock
// follow the lines loaded in the grid. After adding or deleting lines the grid therefore has to be
// reloaded first.
void TF_PosMainForm::updateBottomHjje()
{
    shell::catchErrors([this] {
        hjje->setText(pos::updateBottomHjje(*dm_, *state_, session_.saleNo, state_->curOperatorName));
        const bool selling = hasLines();
        pos_Status->setText(QString::fromUtf16(selling ? pos::kStatusSelling : pos::kStatusIdle));
        // Holding and paying pass one warehouse for the whole sale, so it cannot be changed while
        // there are lines.
        comCk->setEnabled(!selling);
    });
    if (devices_)
        devices_->setMoneyValue(hjje->text());
}

// Also answers false before the grid has a dataset, so it can be asked before the first sale is
// loaded.
bool TF_PosMainForm::hasLines() const
{
    const db::Dataset* lines = cxGrid->dataset();
    return lines && lines->active() && !lines->isEmpty();
}

// Gives 0 when there is no dataset or no current row.
std::int64_t TF_PosMainForm::currentLineId() const
{
    db::Dataset* lines = cxGrid->dataset();
    if (!lines || lines->recNo() < 0)
        return 0;
    return lines->fieldByName(u"id").asInteger();
}

// Gives an empty code when no warehouse is selected.
QString TF_PosMainForm::currentStore() const
{
    return comCk->currentIndex() < 0 ? QString() : ui::getComboCode(comCk, comCk->currentIndex());
}

void TF_PosMainForm::setFilterGoods(const QString& key)
{
    tbh->clear();
    // Lets the emptied field be painted before the search blocks the window. Waiting input is
    // handled here as well, so nothing about the sale is read ahead of this line.
    QCoreApplication::processEvents();
    if (comCk->count() == 0) {
        ui::notice(QString::fromUtf16(pos::kNoWarehouse), this);
        return;
    }
    shell::catchErrors([&] {
        const pos::SearchOutcome found = pos::setFilterGoods(*dm_, *state_, key, currentStore());
        db::Dataset& goods = dm_->query(u"Q_PosGoods");
        if (found.rows == 0) {
            ui::notice(QString::fromUtf16(pos::kNothingFound), this);
            return;
        }
        if (cxGrid1->dataset() != &goods)
            cxGrid1->setDataset(goods, pickerColumns(*state_));
        cxGrid1->setVisible(true);
        // selectGoods takes the current row, so the first hit has to be made current before it is
        // called.
        goods.first();
        // The search itself decides whether a hit is sold without asking. Otherwise the focus
        // moves to the picker, where Enter chooses a row.
        if (found.addAtOnce) {
            selectGoods();
        } else {
            cxGrid1->view()->setFocus();
            cxGrid1->view()->selectRow(0);
        }
    });
}

// Adds the picker's current row to the sale. An outcome other than Added leaves the picker open,
// so the cashier can choose another row.
void TF_PosMainForm::selectGoods()
{
    db::Dataset& goods = dm_->query(u"Q_PosGoods");
    if (!goods.active() || goods.recNo() < 0)
        return;
    shell::catchErrors([&] {
        ui::MessagePrompts prompts(this);
        const pos::GoodsRow row = pos::goodsRowAt(goods);
        if (pos::selectGoods(*dm_, *state_, session_, currentStore(), row, prompts) != pos::AddOutcome::Added)
            return;
        gldjh->setText(session_.saleNo);
        // The reload comes before the total because updateBottomHjje looks at the loaded lines.
        // last() then makes the bottom line current, and the keys for quantity, discount or
        // deletion act on that one.
        openGridViewData(session_.saleNo);
        cxGrid1->setVisible(false);
        comCk->setEnabled(false);
        updateBottomHjje();
        cxGrid->dataset()->last();
        tbh->setFocus();
    });
}

// Leaves the total alone; runFunction updates it afterwards. The bottom line becomes current, so
// pressing the key again deletes upwards from there.
void TF_PosMainForm::delCurrRec()
{
    if (!hasLines())
        return;
    shell::catchErrors([this] {
        pos::deleteLine(*dm_, currentLineId());
        openGridViewData(session_.saleNo);
        cxGrid->dataset()->last();
    });
    tbh->setFocus();
}

void TF_PosMainForm::delAllRec()
{
    if (!hasLines())
        return;
    if (ui::confirm(QString::fromUtf16(pos::kDeleteAllQuestion), this)) {
        shell::catchErrors([this] {
            // The deletion is limited to this sale number and this operator.
            pos::deleteAllLines(*dm_, session_.saleNo, state_->curOperatorName);
            openGridViewData(session_.saleNo);
        });
    }
    tbh->setFocus();
}

// Opens the floating panel on the current line. Mode "2" allows price, rate and both check boxes
// to be changed; with "1" the quantity is the one field left open.
void TF_PosMainForm::posYxsp(const QString& mode)
{
    db::Dataset* lines = cxGrid->dataset();
    if (!hasLines() || lines->recNo() < 0)
        return;
    panelMode_ = mode;
    const int rowHeight = cxGrid->view()->verticalHeader()->defaultSectionSize();
    const QPoint below = comCk->mapTo(centralWidget(), QPoint(0, comCk->height()));
    // Keeps the panel inside the window. With a central widget 1024 wide and the warehouse list at
    // 700, the 520 wide panel moves left to 504; its top goes no lower than 600.
    RzPanel_Spsl->move(std::max(0, std::min(below.x(), centralWidget()->width() - RzPanel_Spsl->width())),
                       std::min(below.y() + rowHeight + 60, 600));
    lSpmc->setText(lines->fieldByName(u"g_name").asString());
    lYsl->setText(lines->fieldByName(u"ls_sl").asString());
    dzl->setText(lines->fieldByName(u"ls_dzl").asString());
    spyj->setText(lines->fieldByName(u"ls_dj").asString());
    spdj->setText(lines->fieldByName(u"ls_dhdj").asString());
    xsl->setText(lines->fieldByName(u"ls_sl").asString());
    // Both boxes start empty, so a permanent price or a whole-sale discount chosen for one line
    // does not carry over to the next.
    chkDj->setChecked(false);
    chkZdzk->setChecked(false);
    const bool price = mode == u"2";
    for (QWidget* w : std::initializer_list<QWidget*>{spyj, spdj, dzl, chkDj, chkZdzk})
        w->setEnabled(price);
    xsl->setEnabled(true);
    RzPanel_Spsl->setVisible(true);
    RzPanel_Spsl->raise();
    // The focus starts on the field the key was meant for, with its text selected so that typing
    // replaces it.
    QLineEdit* focus = price ? dzl : xsl;
    focus->setFocus();
    focus->selectAll();
}

// A typed rate gives the price, worked out from the original price in spyj; spdjKeyUp does the
// reverse.
void TF_PosMainForm::dzlKeyUp()
{
    spdj->setText(db::realText(pos::panelPrice(editNumber(dzl), editNumber(spyj))));
}

void TF_PosMainForm::spdjKeyUp()
{
    dzl->setText(db::realText(pos::panelRate(editNumber(spdj), editNumber(spyj))));
}

void TF_PosMainForm::btnPanelSaveClick()
{
    pos::PanelSave save;
    save.values = {editNumber(xsl), editNumber(spyj), editNumber(spdj), editNumber(dzl)};
    // A refused value leaves the panel open with what was typed, so that it can be corrected.
    const QString refusal = pos::panelRefusal(save.values, state_->minDiscount);
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    // A disabled box counts as not ticked, so quantity mode cannot change a stored price or
    // discount the whole sale.
    save.permanentPrice = chkDj->isEnabled() && chkDj->isChecked();
    save.wholeSale = chkZdzk->isEnabled() && chkZdzk->isChecked();
    shell::catchErrors([&] {
        const int row = cxGrid->dataset()->recNo();
        pos::savePanel(*dm_, currentLineId(), session_.saleNo, state_->curOperatorName, save);
        openGridViewData(session_.saleNo);
        // Goes back to the edited row, or to the last one if there are fewer now. Rows count from
        // 0: row 4 of five lines becomes row 3 when four are left.
        cxGrid->dataset()->moveTo(std::min(row, cxGrid->dataset()->recordCount() - 1));
        updateBottomHjje();
    });
    closePanel();
}

void TF_PosMainForm::closePanel()
{
    RzPanel_Spsl->setVisible(false);
    panelMode_.clear();
    tbh->setFocus();
}

void TF_PosMainForm::setZp()
{
    if (!hasLines())
        return;
    shell::catchErrors([this] {
        // The row number is kept across the reload, so that the next key acts on the same line.
        const int row = cxGrid->dataset()->recNo();
        pos::setZp(*dm_, currentLineId());
        updateBottomHjje();
        openGridViewData(session_.saleNo);
        cxGrid->dataset()->moveTo(row);
    });
    tbh->setFocus();
}

// Works as a switch: the same key shows the picture of the current line's goods and hides it
// again.
void TF_PosMainForm::dispPic()
{
    if (Image_Pic->isVisible()) {
        Image_Pic->setVisible(false);
        return;
    }
    const QString goods = cxGrid->dataset() && cxGrid->dataset()->recNo() >= 0
                              ? cxGrid->dataset()->fieldByName(u"g_sn").asString()
                              : QString();
    // The path is put together without a separator, so programFolder() has to end in one. Goods
    // number 1001 is looked up as picture/1001.jpg.
    const QString file = dm_->programFolder() + QStringLiteral("picture/") + goods + QStringLiteral(".jpg");
    if (!goods.isEmpty() && QFile::exists(file))
        Image_Pic->setPixmap(QPixmap(file));
    else
        Image_Pic->clear();
    Image_Pic->setVisible(true);
    Image_Pic->raise();
}

// The lock is a modal dialog, so the till takes no input until it has been closed.
void TF_PosMainForm::suoJi()
{
    shell::TF_Xtsd lock(*dm_, *state_, this);
    modal(lock);
}

// Takes the member off a sale that has no lines yet, and hides the whole bottom.
void TF_PosMainForm::btnCloseClick()
{
    if (hasLines()) {
        ui::notice(QString::fromUtf16(pos::kMemberBusy), this);
        return;
    }
    RzPanel_Bottom->setVisible(false);
    RzPanel_Member->setVisible(false);
    // The legend is marked visible inside the hidden bottom, so F1 or the help button brings it
    // back rather than the member panel.
    RzPanel_Bottom2->setVisible(true);
    session_.entryFormKey.clear();
    clearMemberLabels();
    btnHelp1->setVisible(false);
    btnHelp2->setVisible(true);
}

void TF_PosMainForm::btnHelp1Click()
{
    RzPanel_Bottom->setVisible(false);
    btnHelp1->setVisible(false);
    btnHelp2->setVisible(true);
}

void TF_PosMainForm::btnHelp2Click()
{
    RzPanel_Bottom->setVisible(true);
    btnHelp2->setVisible(false);
    btnHelp1->setVisible(true);
}

void TF_PosMainForm::keySettingsClick()
{
    pos::TF_PosKey keys(*dm_, *state_, this);
    // The legend is rewritten after an accepted dialog, but the key table is read again whatever
    // the answer was.
    if (modal(keys) == QDialog::Accepted)
        fillLegend();
    shell::catchErrors([this] { session_.keys = pos::loadKey(*dm_); });
}

void TF_PosMainForm::fontSettingsClick()
{
    QFontDialog dialog(cxGrid->view()->font(), this);
    if (modal(dialog) != QDialog::Accepted)
        return;
    // Of the chosen font just the size is used; family and style stay as they are. The grid
    // changes after the size was stored, so a failed save leaves it alone.
    const QFont chosen = dialog.selectedFont();
    shell::catchErrors([&] {
        pos::saveGridFontSize(*dm_, chosen.pointSize());
        QFont f = cxGrid->view()->font();
        f.setPointSize(chosen.pointSize());
        cxGrid->view()->setFont(f);
    });
}

void TF_PosMainForm::passwordClick()
{
    shell::TF_PwdModi change(*dm_, *state_, this);
    modal(change);
}

// Draws the bottom from the session. A non-empty entryFormKey, which holds the balance as text,
// selects the member panel, and an empty one the key legend.
void TF_PosMainForm::showMember()
{
    const pos::TillMember& m = session_.member;
    hy_bh->setText(m.cardNo);
    hy_name->setText(m.name);
    hl_name->setText(m.className);
    // Without a member the field stays blank instead of showing the number of a default discount.
    hl_zk->setText(m.present() ? db::realText(m.discount) : QString());
    hy_jf->setText(m.points);
    hy_zhje->setText(session_.entryFormKey);
    const bool member = !session_.entryFormKey.isEmpty();
    RzPanel_Bottom->setVisible(true);
    // The part that goes is hidden before the other is shown: both at once would widen the
    // window past the screen, and a window never narrows again by itself.
    (member ? RzPanel_Bottom2 : RzPanel_Member)->setVisible(false);
    (member ? RzPanel_Member : RzPanel_Bottom2)->setVisible(true);
    btnHelp1->setVisible(!member);
    btnHelp2->setVisible(false);
}

// The dialog works on session_ itself, so member, lines and total are drawn again whatever it
// returned.
void TF_PosMainForm::posHy()
{
    pos::TF_Posxs_SeleHy select(*dm_, *state_, session_, this);
    modal(select);
    showMember();
    shell::catchErrors([this] { openGridViewData(session_.saleNo); });
    updateBottomHjje();
}

void TF_PosMainForm::posGD()
{
    bool held = false;
    shell::catchErrors([this, &held] {
        const QString staff = comUser->currentIndex() < 0 ? QString() : ui::getComboCode(comUser, comUser->currentIndex());
        pos::holdSale(*dm_, *state_, session_, currentStore(), staff, hjje->text());
        openGridViewData(session_.saleNo);
        // This is the last step, so held stays false when holding or reloading throws. The sale
        // then remains on the screen and no new number is taken.
        held = true;
    });
    if (!held)
        return;
    ui::notice(QString::fromUtf16(pos::kHeld), this);
    setInitValue({});
}

void TF_PosMainForm::posJG()
{
    if (hasLines()) {
        ui::notice(QString::fromUtf16(pos::kResumeWhileSelling), this);
        return;
    }
    // Removes the balance of the previous member, so that what stands here after the dialog
    // belongs to the resumed sale.
    session_.entryFormKey.clear();
    pos::TF_Posxs_Jg resume(*dm_, *state_, session_, this);
    if (modal(resume) == QDialog::Accepted) {
        // The new screen of the resumed number keeps the member the held sale brought back.
        const QString balance = session_.entryFormKey;
        setInitValue(session_.saleNo);
        session_.entryFormKey = balance;
    }
    showMember();
    shell::catchErrors([this] { openGridViewData(session_.saleNo); });
    updateBottomHjje();
}

// Creates the supervisor dialog on first use and keeps it for later requests. It is a child of the
// window and also owned by supervisor_: the member is destroyed before Qt deletes the children,
// and that takes the dialog off their list, so it is freed once.
bool TF_PosMainForm::authorise(const QString& caption)
{
    if (!supervisor_)
        supervisor_ = std::make_unique<pos::TF_Posxs_Login>(*dm_, *state_, session_, this);
    return pos::authoriseBySupervisor(*supervisor_, session_, caption, runModal);
}

// Nothing of the return window is created before a supervisor has agreed.
void TF_PosMainForm::returnClick()
{
    if (!authorise(QString::fromUtf16(pos::kReturnAuthorisation)))
        return;
    pos::TF_Posxs_Th ret(*dm_, *state_, this);
    ret.runModal = runModal;
    // The return window calls this with the number of the return to be printed. One copy is made,
    // and a failure is shown here instead of reaching the dialog.
    ret.printReceipt = [this](const QString& number) {
        shell::catchErrors([&] {
            const common::PrintResult printed = pos::printPosReceipt(*dm_, number, 1, receiptOutput);
            if (!printed.ok())
                ui::notice(printed.message, this);
        });
    };
    // The return keeps its refund to itself: the open sale, its member and balance stay.
    modal(ret);
}

// Cash in and cash out differ in the text shown to the supervisor and in the window that follows.
void TF_PosMainForm::cashEntryClick(bool in)
{
    if (!authorise(QString::fromUtf16(in ? pos::kCashInAuthorisation : pos::kCashOutAuthorisation)))
        return;
    if (in) {
        pos::TF_Posxs_Rk entry(*dm_, *state_, this);
        modal(entry);
    } else {
        pos::TF_Posxs_Ck entry(*dm_, *state_, this);
        modal(entry);
    }
}

void TF_PosMainForm::btnHuanbanClick()
{
    // Open lines belong to the current cashier and have to be paid, held or deleted before the
    // shift changes.
    if (hasLines()) {
        ui::notice(QString::fromUtf16(pos::kHandoverWhileSelling), this);
        return;
    }
    pos::TF_Posxs_Hb handover(*dm_, *state_, session_.shiftStartTime, this);
    handover.receiptOutput = receiptOutput;
    modal(handover);
    if (!handover.handedOver())
        return;
    // The new shift begins before close(), because close() still asks for confirmation. If the
    // cashier stays, the till goes on with the new start time.
    session_.shiftStartTime = dm_->clock().nowText();
    close();
}

void TF_PosMainForm::printSettingsClick()
{
    state_->args.callerKey = QStringLiteral("posxs");
    pos::TF_PosPrinSet settings(*dm_, *state_, state_->args.callerKey, this);
    modal(settings);
    // args is shared run state, so the key is removed once the dialog is done with it.
    state_->args.callerKey.clear();
}

void TF_PosMainForm::openDrawer()
{
    if (!devices_)
        return;
    // openQx gives back a message when the drawer did not open, and an empty text otherwise.
    const QString failed = devices_->openQx();
    // A drawer that does not open is told once a run: the sales go on without it.
    if (!failed.isEmpty() && !drawerTold_) {
        drawerTold_ = true;
        ui::notice(failed, this);
    }
}

// Takes the open sale through stock and cost checks, the drawer, the payment window, the member
// message and the receipt, and then starts the next sale. A return before the payment window or a
// payment without a number leaves the sale as it is.
void TF_PosMainForm::payOpenSale()
{
    db::TF_DataModule& dm = *dm_;
    common::RunState& state = *state_;
    pos::PayChecks checks;
    // Texts left empty in checks mean no objection, so a check that threw would look like one that
    // passed. The flag tells the two apart.
    bool checked = false;
    shell::catchErrors([&] {
        checks = pos::payChecks(dm, state, session_.saleNo, currentStore());
        checked = true;
    });
    if (!checked)
        return;
    if (!checks.batchShortage.isEmpty()) {
        // A batch shortage stops the sale where negative stock is not allowed; where it is, the
        // cashier may accept it.
        if (!state.allowNegativeStock) {
            ui::notice(checks.batchShortage, this);
            return;
        }
        if (!ui::confirm(checks.batchShortage, this))
            return;
    }
    if (!checks.belowCost.isEmpty() && !ui::confirm(checks.belowCost, this))
        return;
    if (devices_ && devices_->settings().openDrawerAtCheckout)
        openDrawer();
    const QString staff = comUser->currentIndex() < 0 ? QString() : ui::getComboCode(comUser, comUser->currentIndex());
    // The payment window receives the total as the text shown in hjje, so that label has to be up
    // to date by now.
    pos::TF_Posxs_Fk payment(dm, state, session_, hjje->text(), currentStore(), staff, this);
    payment.handoffValue = true;
    modal(payment);
    const QString number = payment.paidNumber();
    // No number means that no payment was completed, and the sale stays open with its lines.
    if (number.isEmpty())
        return;
    // The sale is written: what follows can fail without undoing it.
    shell::catchErrors([&] {
        // Takes the rounding off the amount due: 100.30 due with a rounding of 0.30 gives 100.00
        // for the message.
        const double paid = payment.payment().due() - payment.payment().rounding();
        pos::sendConsumptionMessage(dm, state, *gateway, pos::consumptionMessage(dm, state, number, paid));
    });
    if (payment.printReceipt()) {
        // Caught separately from the message, so a gateway that fails does not cost the customer
        // the receipt.
        shell::catchErrors([&] {
            const common::PrintResult printed = pos::printPosReceipt(dm, number, payment.copies(), receiptOutput);
            if (!printed.ok())
                ui::notice(printed.message, this);
        });
    }
    setInitValue({});
}

// Sees the keys ahead of the focused widget and returns true for those it has dealt with. An open
// quantity and price panel comes first, then F1 and Escape, then the keys from the settings.
bool TF_PosMainForm::FormKeyDown(QKeyEvent& key)
{
    if (!dm_)
        return false;
    if (RzPanel_Spsl->isVisible()) {
        // Enter moves from field to field and saves once it is pressed in the quantity.
        if (ui::isEnterKey(key)) {
            if (xsl->hasFocus())
                btnPanelSaveClick();
            else
                focusNextChild();
            return true;
        }
        switch (key.key()) {
        case Qt::Key_Escape: closePanel(); return true;
        case Qt::Key_F7:
            if (chkDj->isEnabled())
                chkDj->toggle();
            return true;
        case Qt::Key_F8:
            if (chkZdzk->isEnabled())
                chkZdzk->toggle();
            return true;
        case Qt::Key_F5: btnPanelSaveClick(); return true;
        // Other keys go to the panel's fields. Returning here also keeps the till's own functions,
        // such as paying or deleting, from running while the panel is open.
        default: return false;
        }
    }
    // isHidden() tells a widget's own state, whereas isVisible() is false for anything inside a
    // hidden parent. With the member panel in the legend's place F1 is used up without effect.
    if (key.key() == Qt::Key_F1) {
        // The legend counts as the bottom's part while the bottom is hidden too.
        if (RzPanel_Bottom2->isHidden())
            return true;
        if (RzPanel_Bottom->isHidden())
            btnHelp2Click();
        else
            btnHelp1Click();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        // Leads to closeEvent, which asks before the till ends.
        close();
        return true;
    }
    // One key can be bound to several functions, which run in the order found. They are collected
    // first because a function may start a new sale, and that reloads session_.keys.
    const std::vector<TillFunction> called =
        pos::functionsForKey(session_.keys, pos::virtualKeyCode(key.key(), key.modifiers()));
    for (TillFunction f : called)
        runFunction(f);
    return !called.empty();
}

// Whether there are lines is determined once, before the function runs. Functions that need a sale
// do nothing without one, though some still empty the barcode field.
void TF_PosMainForm::runFunction(TillFunction f)
{
    const bool lines = hasLines();
    switch (f) {
    case TillFunction::DeleteCurrent:
        if (lines) {
            tbh->clear();
            delCurrRec();
            // Needed here because delCurrRec and delAllRec reload the lines without touching the
            // total.
            updateBottomHjje();
        }
        break;
    case TillFunction::DeleteAll:
        if (lines) {
            tbh->clear();
            delAllRec();
            updateBottomHjje();
        }
        break;
    case TillFunction::Hold:
        tbh->clear();
        if (lines)
            posGD();
        break;
    case TillFunction::Resume:
        tbh->clear();
        posJG();
        break;
    case TillFunction::SelectMember:
        posHy();
        tbh->clear();
        break;
    case TillFunction::OpenDrawer:
        tbh->clear();
        openDrawer();
        break;
    case TillFunction::ChangeQuantity:
        if (lines) {
            tbh->clear();
            posYxsp(QStringLiteral("1"));
            // While the panel is open the label shows the total from totalWithoutPseudo; saving
            // the panel replaces it through updateBottomHjje.
            shell::catchErrors([this] { hjje->setText(pos::totalWithoutPseudo(*dm_, session_.saleNo)); });
        }
        break;
    case TillFunction::ChangeDiscount:
        if (lines) {
            // Where cashiers may not edit prices a supervisor has to agree each time. A refusal
            // leaves the sale and the barcode field untouched.
            if (!state_->posAllowPriceEdit) {
                if (!authorise(QString::fromUtf16(pos::kPriceChangeAuthorisation)))
                    break;
            }
            tbh->clear();
            posYxsp(QStringLiteral("2"));
            shell::catchErrors([this] { hjje->setText(pos::totalWithoutPseudo(*dm_, session_.saleNo)); });
        }
        break;
    case TillFunction::Pay:
        // The modal payment window runs an event loop of its own, so the key can arrive again
        // before the first call has returned. paying_ keeps that from opening a second payment.
        if (lines && !paying_) {
            paying_ = true;
            if (posFk)
                posFk();
            paying_ = false;
        }
        tbh->clear();
        break;
    case TillFunction::LockScreen:
        tbh->clear();
        suoJi();
        break;
    case TillFunction::ShowPicture:
        tbh->clear();
        if (lines)
            dispPic();
        break;
    case TillFunction::MarkGift:
        tbh->clear();
        if (lines)
            setZp();
        break;
    }
}

void TF_PosMainForm::closeEvent(QCloseEvent* event)
{
    // Before the login has set dm_ there is no sale to ask about, and after a confirmed close the
    // question is not put again.
    if (closing_ || !dm_) {
        event->accept();
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    // Set before endProgram, so that a close event arriving while the program ends is accepted at
    // once.
    closing_ = true;
    event->accept();
    endProgram();
}

// Returns false to keep the till open, after Cancel or a refused exit question. For open lines Yes
// starts the payment and No deletes them; both go on to the exit question.
bool TF_PosMainForm::FormClose()
{
    // Taken once, so that both deletions below name the same cashier.
    const QString cashier = state_->curOperatorName;
    if (hasLines()) {
        const ui::Button answer = ui::askSaveQuestion(QString::fromUtf16(pos::kSaveQuestion), this);
        if (answer == ui::Button::Cancel)
            return false;
        if (answer == ui::Button::Yes) {
            try {
                if (posFk)
                    posFk();
            } catch (const std::exception&) {
                // The payment's own error does not keep the till from closing.
            }
        } else {
            shell::catchErrors([&] {
                pos::deleteAllLines(*dm_, session_.saleNo, cashier);
                openGridViewData(session_.saleNo);
            });
            updateBottomHjje();
        }
    }
    if (!ui::confirm(QString::fromUtf16(pos::kExitQuestion), this))
        return false;
    try {
        // Clears what is still stored under the current number. A sale paid just above is not
        // affected, since payOpenSale has moved on to a new number by then.
        pos::deleteAllLines(*dm_, session_.saleNo, cashier);
        session_.entryFormKey.clear();
        dm_->query(u"Q_Posxs").close();
        dm_->query(u"Q_PosGoods").close();
        // The steps share one try block: a failure in an earlier one skips the rest, this log
        // entry included, and the till closes all the same.
        common::writeLog(*dm_, *state_, QString::fromUtf16(pos::kLogExit));
    } catch (const std::exception&) {
        // Leaving the till is not held up by what it could not tidy away.
    }
    return true;
}
