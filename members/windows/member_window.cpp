/*
 * Builds the member management window: four tabs for member cards, purchases, top-ups and upcoming
 * birthdays, with the commands that act on them. A tab takes its criteria from its search row,
 * turns them into an SQL statement, opens that on its own dataset and fills the grid footer. Most
 * card commands take the current record of the member dataset, run a dialog or a database routine,
 * then read the list again. Two replaceable functions, one for running dialogs and one for print
 * output, stand between the handlers and the screen. Page numbers 0 to 3 follow the tab order and
 * index the grids and print lists, while kept layouts cover just 0 to 2.
 */
#include "members/windows/member_window.h"

#include "members/card_tools.h"
#include "members/member_print.h"
#include "members/windows/card_dialogs.h"
#include "members/windows/card_tool_dialogs.h"
#include "members/windows/gift_exchange_window.h"
#include "members/windows/member_import_dialog.h"
#include "members/windows/member_query_dialogs.h"
#include "members/windows/sms_windows.h"
#include "members/windows/top_up_windows.h"
#include "members/members.h"
#include "members/texts.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/grid_layout.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "report/windows/printer_output.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace members {

namespace {

// Two decimals, with a second section for negative values: 12.5 shows as 12.50 and -3 as -3.00.
// Columns and footer sums share it, so a total reads like the figures above it.
const QString kAmount = QStringLiteral("0.00;-0.00");
// The kept layouts of the member grid and of pages 2 and 3.
constexpr const char16_t* kLayoutNames[] = {u"hygl", u"hyglxs", u"hyglxf"};
// Pairs of label and pattern separated by bars, with xlsx as the first choice. The export buttons
// of all four pages use it.
const QString kExportFilter = QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls");

// Field names are plain Latin-1 literals, while captions hold Chinese and so are written as
// UTF-16.
ui::GridColumn text(const char* field, const char16_t* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf16(caption)};
}
// Like text(), but with the kAmount format, for the columns that hold money or points.
ui::GridColumn amount(const char* field, const char16_t* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf16(caption), false, kAmount, 2};
}

// Sends the values as parameters beside the SQL rather than inside it. The dataset object stays
// the same from query to query, so the grid bound to it needs no new setDataset.
void openStatement(db::TF_DataModule& dm, db::Dataset& ds, const Statement& st) { dm.openQuery(ds, st.sql, st.params); }

}  // namespace

// The tab widget is the parent of the pages, and the pages are parents of the combo boxes and the
// spin box. C++ initializes members in the order the class declares them, so a parent must stay
// declared ahead of its children. The body then goes in a fixed order: layout bindings, pages,
// signals, first query.
TF_Hygl::TF_Hygl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      cxPage(new QTabWidget(this)),
      members(new ui::ListPage(cxPage)),
      purchases(new ui::ListPage(cxPage)),
      movements(new ui::ListPage(cxPage)),
      birthdays(new ui::ListPage(cxPage)),
      comHyfl(new QComboBox(members)),
      comStatus(new QComboBox(members)),
      tts(new QSpinBox(birthdays)),
      popup(new QMenu(this)),
      statusItem(nullptr),
      layoutItem(nullptr),
      dm_(dm),
      state_(state),
      hyxx_(dm.query(u"Q_Hyxx")),
      hyxs_(dm.query(u"Q_Hyxs")),
      hyxf_(dm.query(u"Q_Hyxf")),
      hysr_(dm.query(u"Q_Hysr"))
{
    // Every dialog opened by this window's handlers goes through this function, so replacing it
    // changes how all of them run. The top-up and SMS dialogs are handed a copy for the dialogs
    // they open themselves.
    runDialog = [](QDialog& d) { return d.exec(); };
    setWindowTitle(QStringLiteral("会员管理"));
    // Makes a fresh output for each print. The caller owns it and keeps it alive until printing
    // returns; by default it is a preview.
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };
    // Must come before the build methods, which add the layout commands of these bindings to their
    // menus. The birthday page has no kept layout, hence three rounds and not four.
    for (int page = 0; page < 3; ++page)
        layouts_[page] = new ui::GridLayoutBinding(dm_, state_, QString::fromUtf16(kLayoutNames[page]), *pageGrid(page),
                                                   showLayoutHint, this);
    buildMembers();
    buildPurchases();
    buildMovements();
    buildBirthdays();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);
    resize(1240, 680);
    // Connected once the tabs exist, because adding the first tab to an empty QTabWidget already
    // emits currentChanged.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int) { pageChange(); });
    // FormKeyDown returns true for a key it has dealt with and false for one that should go its
    // normal way.
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    // Comes last because it restores grid layouts, fills the level box and runs the first query,
    // all of which need the pages to be complete.
    FormActivate();
}

// Sets up the search row, buttons, grid, footer and context menu of page 0. Many commands are
// offered both as a button and in the menu, and both lead to the same handler, so its checks hold
// for either way in.
void TF_Hygl::buildMembers()
{
    ui::ListPage* p = members;
    p->searchLabel()->setText(QStringLiteral("会员卡号或姓名或电话："));
    p->searchEdit()->setObjectName(QStringLiteral("tKey"));
    p->searchButton()->setText(QStringLiteral("查询(F2)"));
    comHyfl->setObjectName(QStringLiteral("comHyfl"));
    comStatus->setObjectName(QStringLiteral("comStatus"));
    // The order matters: runMemberQuery casts the index straight to StatusFilter, so the third
    // entry, index 2, becomes StatusFilter(2). Insert or reorder entries only together with that
    // enum.
    comStatus->addItems({QStringLiteral("所有状态"), QStringLiteral("可用状态"), QStringLiteral("不可用状态")});
    p->searchRow()->addWidget(new QLabel(QStringLiteral("会员等级："), p));
    p->searchRow()->addWidget(comHyfl);
    p->searchRow()->addWidget(new QLabel(QStringLiteral("会员状态："), p));
    p->searchRow()->addWidget(comStatus);
    connect(p->searchButton(), &QPushButton::clicked, this, &TF_Hygl::btnSearch2Click);

    connect(p->addButton(QStringLiteral("btnPrint"), QStringLiteral("打印")), &QPushButton::clicked, this,
            [this] { printPage(0); });
    connect(p->addButton(QStringLiteral("btn_Dele"), QStringLiteral("删除会员")), &QPushButton::clicked, this,
            &TF_Hygl::btn_DeleClick);
    connect(p->addButton(QStringLiteral("btnExit"), QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    connect(p->addButton(QStringLiteral("btnImport"), QStringLiteral("导入会员")), &QPushButton::clicked, this,
            &TF_Hygl::btnImportClick);
    connect(p->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加会员")), &QPushButton::clicked, this,
            &TF_Hygl::btnAddClick);
    connect(p->addButton(QStringLiteral("btnModi"), QStringLiteral("修改会员")), &QPushButton::clicked, this,
            &TF_Hygl::btnModiClick);
    connect(p->addButton(QStringLiteral("btnSettings"), QStringLiteral("会员设置")), &QPushButton::clicked, this, [this] {
        // The settings window is supplied from outside as a function; while none is set, the
        // button does nothing.
        if (openCardSettings)
            openCardSettings(this);
    });
    connect(p->addButton(QStringLiteral("btnTopUp"), QStringLiteral("储值续费")), &QPushButton::clicked, this,
            &TF_Hygl::btnTopUpClick);
    connect(p->addButton(QStringLiteral("btnQuery"), QStringLiteral("高级查询")), &QPushButton::clicked, this,
            &TF_Hygl::btnQueryClick);
    connect(p->addButton(QStringLiteral("btnExport"), QStringLiteral("导出会员")), &QPushButton::clicked, this,
            [this] { members->exportToExcel(kExportFilter); });
    connect(p->addButton(QStringLiteral("btnGift"), QStringLiteral("兑换赠品")), &QPushButton::clicked, this,
            &TF_Hygl::btnGiftClick);
    // Kept in a member because FormActivate enables or disables it according to the run state.
    smsButton = p->addButton(QStringLiteral("btnSms"), QStringLiteral("发送短信"));
    connect(smsButton, &QPushButton::clicked, this, &TF_Hygl::btnSmsClick);

    // The handlers also read hy_sn, id and hy_status from this dataset, although no column shows
    // them. The member list statement has to go on selecting them.
    p->grid()->setDataset(hyxx_, {
        text("hy_bh", u"会员编号"), text("hy_name", u"会员姓名"), text("status", u"会员状态"), text("hy_sex", u"性别"),
        text("hy_jrrq", u"加入日期"), text("hh_name", u"优惠方式"), text("hl_name", u"会员级别"),
        amount("hy_jf", u"会员积分"), amount("hy_zje", u"累计消费"), amount("hy_zhje", u"卡内金额"),
        text("jfsj", u"按积分升级"), amount("hy_zjf", u"累计积分"), text("qx", u"使用期限"), text("hy_dqrq", u"失效日期"),
        text("hy_sr", u"会员生日"), text("hy_tele", u"固定电话"), text("hy_mobile", u"移动电话"),
        text("hy_email", u"电子邮件"), text("hy_zjlx", u"证件类型"), text("hy_zjhm", u"证件号码"),
        text("hy_dwzy", u"单位职务"), text("hy_address", u"联系地址"), text("hy_qtxx", u"其他信息"),
        text("hy_note", u"备注"),
    });
    // Several rows can be marked, but the commands for one member still work on the dataset's
    // current record, not on the marked rows.
    p->grid()->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The footer counts the members listed and sums their spend and stored value, after every
    // query and every change read again.
    connect(&hyxx_, &db::Dataset::reset, this, [this] {
        showCount(members, QStringLiteral("hy_bh"));
        showSums(members, {QStringLiteral("hy_zje"), QStringLiteral("hy_zhje")});
    });
    // The row number is dropped, as btnModiClick finds the member through the dataset's current
    // record.
    connect(p->grid(), &ui::DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });

    popup->addAction(QStringLiteral("会员换卡(&S)"), this, &TF_Hygl::changeCardClick);
    popup->addAction(QStringLiteral("会员转账(&T)"), this, &TF_Hygl::transferClick);
    // Created without a text; updateStatusItem supplies it just before the menu opens, since it
    // depends on the current member.
    statusItem = popup->addAction(QString(), this, &TF_Hygl::flipStatus);
    popup->addAction(QStringLiteral("修改会员密码(&V)"), this, &TF_Hygl::passwordClick);
    QMenu* topUps = popup->addMenu(QStringLiteral("会员续费(&W)"));
    topUps->addAction(QStringLiteral("储值续费(&Y)"), this, &TF_Hygl::btnTopUpClick);
    topUps->addAction(QStringLiteral("批量续费(&Z)"), this, &TF_Hygl::batchTopUp);
    QMenu* points = popup->addMenu(QStringLiteral("调整会员积分(&X)"));
    points->addAction(QStringLiteral("调整当前会员积分(&Y)"), this, [this] { adjustClick(Adjustment::Points); });
    points->addAction(QStringLiteral("清除所有会员积分(&Z)"), this, [this] { clearClick(Adjustment::Points); });
    QMenu* spend = popup->addMenu(QStringLiteral("调整累计消费(&R)"));
    spend->addAction(QStringLiteral("调整当前会员消费金额(&Y)"), this, [this] { adjustClick(Adjustment::Spend); });
    spend->addAction(QStringLiteral("清除所有会员消费金额(&Z)"), this, [this] { clearClick(Adjustment::Spend); });
    popup->addSeparator();
    popup->addAction(QStringLiteral("修改会员信息(&Y)"), this, &TF_Hygl::btnModiClick);
    popup->addAction(QStringLiteral("删除会员信息(&Z)"), this, &TF_Hygl::btn_DeleClick);
    popup->addAction(QStringLiteral("导出会员手机号(&E)"), this, &TF_Hygl::exportMobilesClick);
    // Shown but permanently disabled, with no handler attached.
    popup->addAction(QStringLiteral("查看照片(&D)"))->setEnabled(false);
    layoutItem = layouts_[0]->addTo(popup);
    connect(p->grid(), &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& at) {
        // With no rows there is no member to act on, so the menu stays closed. This also puts the
        // menu's layout commands out of reach while the list is empty.
        if (hyxx_.isEmpty())
            return;
        updateStatusItem();
        popup->popup(at);
    });
    cxPage->addTab(p, QStringLiteral("会员基本信息"));
}

// Sets up page 1, whose rows are limited by a date range as well as by the search text. Nothing is
// queried here; pageChange does that when the tab is opened.
void TF_Hygl::buildPurchases()
{
    ui::ListPage* p = purchases;
    p->dateRange()->show();
    p->searchLabel()->setText(QStringLiteral("会员卡号或姓名："));
    p->searchEdit()->setObjectName(QStringLiteral("tKey2"));
    p->searchButton()->setText(QStringLiteral("查询(F3)"));
    connect(p->searchButton(), &QPushButton::clicked, this, &TF_Hygl::btnSearch3Click);
    // Choosing a range runs the query at once, without a click on the search button.
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Hygl::btnSearch3Click);
    connect(p->addButton(QStringLiteral("btnPrint2"), QStringLiteral("打印")), &QPushButton::clicked, this,
            [this] { printPage(1); });
    connect(p->addButton(QStringLiteral("btnExit2"), QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    connect(p->addButton(QStringLiteral("btnExport2"), QStringLiteral("导出")), &QPushButton::clicked, this,
            [this] { purchases->exportToExcel(kExportFilter); });
    p->grid()->setDataset(hyxs_, {
        text("xsrq", u"消费日期"), text("hy_bh", u"会员卡号"), text("hy_name", u"会员姓名"), text("gl_djh", u"单据号"),
        amount("yfje", u"应付金额"), amount("sfje", u"实付金额"), amount("pos_xj", u"现金"), amount("pos_czk", u"储值卡"),
        amount("pos_yhk", u"信用卡"), amount("pos_djq", u"医保卡"), amount("pos_wxje", u"微信金额"),
        amount("pos_zfbje", u"支付宝"), amount("pos_zlje", u"找零金额"), amount("pos_mlje", u"抹零金额"),
    });
    // This grid has no member commands, so its context menu holds the layout commands alone. Page
    // 0 adds its own to the larger popup instead.
    addLayoutMenu(1);
    cxPage->addTab(p, QStringLiteral("会员消费情况"));
}

// Sets up page 2 on the pattern of the purchase page, with one more button that prints the receipt
// of the current row.
void TF_Hygl::buildMovements()
{
    ui::ListPage* p = movements;
    p->dateRange()->show();
    p->searchLabel()->setText(QStringLiteral("会员卡号或姓名："));
    p->searchEdit()->setObjectName(QStringLiteral("tKey3"));
    p->searchButton()->setText(QStringLiteral("查询(F3)"));
    connect(p->searchButton(), &QPushButton::clicked, this, &TF_Hygl::btnSearch4Click);
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Hygl::btnSearch4Click);
    connect(p->addButton(QStringLiteral("btnPrint3"), QStringLiteral("打印")), &QPushButton::clicked, this,
            [this] { printPage(2); });
    connect(p->addButton(QStringLiteral("btnExit3"), QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    connect(p->addButton(QStringLiteral("btnExport3"), QStringLiteral("导出")), &QPushButton::clicked, this,
            [this] { movements->exportToExcel(kExportFilter); });
    connect(p->addButton(QStringLiteral("btnView"), QStringLiteral("查看单据")), &QPushButton::clicked, this,
            &TF_Hygl::btnViewClick);
    p->grid()->setDataset(hyxf_, {
        text("xf_rq", u"交费日期"), text("hy_bh", u"会员卡号"), text("hy_name", u"会员姓名"), amount("xf_je", u"续费金额"),
        amount("sjje", u"实际存入"), amount("xf_xj", u"现金"), amount("xf_xyk", u"银行卡"), amount("xf_wxje", u"微信"),
        amount("xf_zfbje", u"支付宝"), amount("xf_zlje", u"找零金额"), text("xf_zt", u"续费类别"),
        text("gl_djh", u"续费单号"), text("xf_note", u"备注"),
    });
    addLayoutMenu(2);
    cxPage->addTab(p, QStringLiteral("会员续费情况"));
}

// Sets up page 3, where a number of days takes the place of the search text. It gets no layout
// menu, as layouts_ has no binding for it.
void TF_Hygl::buildBirthdays()
{
    ui::ListPage* p = birthdays;
    p->searchLabel()->setText(QStringLiteral("查询还有"));
    p->searchEdit()->hide();
    tts->setObjectName(QStringLiteral("tts"));
    // The box accepts negative numbers too; btnSearch5Click passes the entry through birthdayDays
    // before it is used.
    tts->setRange(-999, 366);
    // Positions 1 and 2 place the box and its label right behind the search label, so that the row
    // reads as one sentence with the number in the middle.
    p->searchRow()->insertWidget(1, tts);
    p->searchRow()->insertWidget(2, new QLabel(QStringLiteral("天过生日的会员"), p));
    p->searchButton()->setText(QStringLiteral("查询(F3)"));
    connect(p->searchButton(), &QPushButton::clicked, this, &TF_Hygl::btnSearch5Click);
    connect(p->addButton(QStringLiteral("btnPrint4"), QStringLiteral("打印")), &QPushButton::clicked, this,
            [this] { printPage(3); });
    connect(p->addButton(QStringLiteral("btnExit4"), QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    connect(p->addButton(QStringLiteral("btnExport4"), QStringLiteral("导出")), &QPushButton::clicked, this,
            [this] { birthdays->exportToExcel(kExportFilter); });
    p->grid()->setDataset(hysr_, {
        text("hy_bh", u"会员编号"), text("hy_name", u"会员姓名"), text("hy_sr", u"出生日期"), text("hy_sex", u"性别"),
        text("hy_tele", u"联系电话"), text("hy_mobile", u"手机"), text("hy_email", u"Email"),
        text("hy_address", u"联系地址"), text("hy_note", u"备注"),
    });
    cxPage->addTab(p, QStringLiteral("会员生日提醒"));
}

// Puts the window into its opening state and loads the member list. The other pages are only
// prepared here and run their queries when their tab is chosen.
void TF_Hygl::FormActivate()
{
    const QDate today = dm_.clock().today();
    cxPage->setCurrentIndex(0);
    purchases->dateRange()->setToday(today);
    // Purchases start with today alone, first and last day being the same. Today comes from the
    // data module's clock, as it does for the birthday query.
    purchases->dateRange()->setRange(today, today);
    movements->dateRange()->openOn(today);
    // The birthday page is left out because its search box is hidden and its query does not read
    // it.
    for (ui::ListPage* p : {members, purchases, movements})
        p->searchEdit()->clear();
    smsButton->setEnabled(state_.smsEnabled);
    for (ui::GridLayoutBinding* l : layouts_)
        l->restore();
    // The entry for all levels stands at index 0, which runMemberQuery takes as no restriction.
    // The box must be filled before the first query, which reads it.
    ui::fillCodeCombo(comHyfl, dm_, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"),
                      QStringLiteral("id"), QStringLiteral("所有等级"));
    comHyfl->setCurrentIndex(0);
    comStatus->setCurrentIndex(0);
    // Needs an explicit call, because pageChange runs no query for page 0.
    btnSearch2Click();
}

// Puts the number of records under the column of the given field. Callers choose a column that
// carries no sum, since a column has one footer text.
void TF_Hygl::showCount(ui::ListPage* page, const QString& field)
{
    page->grid()->setFooterText(field, QStringLiteral("记录数：") + QString::number(page->grid()->dataset()->recordCount()));
}

// Adds up each field over the rows of the page's dataset and writes the total under its column. A
// dataset that is not open gives an empty footer rather than a zero.
void TF_Hygl::showSums(ui::ListPage* page, const QStringList& fields)
{
    const db::Dataset& rows = *page->grid()->dataset();
    for (const QString& field : fields)
        page->grid()->setFooterText(field, rows.active() ? common::formatNumber(rows.sum(field), kAmount) : QString());
}

// Empty extra criteria make this the plain search, so conditions from an earlier advanced query no
// longer apply. Handlers that should keep the present conditions call hyxx_.requery() instead.
void TF_Hygl::btnSearch2Click() { runMemberQuery({}); }

// The one place where the member list statement is opened. The advanced criteria are passed along
// with the search text, level and status of the search row and do not replace them.
void TF_Hygl::runMemberQuery(const AdvancedCriteria& extra)
{
    // Index 0 means all levels and -1 means nothing chosen; both give an empty code.
    const QString classCode = comHyfl->currentIndex() > 0 ? ui::getComboCode(comHyfl, comHyfl->currentIndex()) : QString();
    // An unset box has index -1, which max() turns into 0, the entry for all states.
    const auto status = StatusFilter(std::max(0, comStatus->currentIndex()));
    openStatement(dm_, hyxx_, memberListStatement(members->searchEdit()->text(), classCode, status, extra));
    showCount(members, QStringLiteral("hy_bh"));
}

// Runs for the search button, a chosen date range, opening the tab and F3. The count goes under
// the date column and the sums under the amount columns, so a new amount column needs its field
// added to the list below.
void TF_Hygl::btnSearch3Click()
{
    openStatement(dm_, hyxs_,
                  purchaseStatement(purchases->dateRange()->from(), purchases->dateRange()->to(),
                                    purchases->searchEdit()->text()));
    showCount(purchases, QStringLiteral("xsrq"));
    showSums(purchases, {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("pos_xj"), QStringLiteral("pos_czk"),
                         QStringLiteral("pos_yhk"), QStringLiteral("pos_djq"), QStringLiteral("pos_wxje"),
                         QStringLiteral("pos_zfbje"), QStringLiteral("pos_zlje"), QStringLiteral("pos_mlje")});
}

// Same course as the purchase query, for page 2: open the statement, then write the count and
// sums. The fields summed are the amount columns set up in buildMovements.
void TF_Hygl::btnSearch4Click()
{
    openStatement(dm_, hyxf_,
                  movementStatement(movements->dateRange()->from(), movements->dateRange()->to(),
                                    movements->searchEdit()->text()));
    showCount(movements, QStringLiteral("xf_rq"));
    showSums(movements, {QStringLiteral("xf_je"), QStringLiteral("sjje"), QStringLiteral("xf_xj"), QStringLiteral("xf_xyk"),
                         QStringLiteral("xf_wxje"), QStringLiteral("xf_zfbje"), QStringLiteral("xf_zlje")});
}

void TF_Hygl::btnSearch5Click()
{
    // The adjusted number is written back first, so the box shows the value that the query, and
    // later the printout, uses. Setting it starts no second query, as only the button is
    // connected.
    tts->setValue(birthdayDays(tts->value()));
    openStatement(dm_, hysr_, birthdayStatement(dm_.clock().today(), tts->value()));
    showCount(birthdays, QStringLiteral("hy_bh"));
}

// Pages 1 to 3 are queried afresh each time they are opened. Page 0 is not, so coming back to it
// leaves the list and its current member as they were.
void TF_Hygl::pageChange()
{
    switch (cxPage->currentIndex()) {
    case 1: btnSearch3Click(); break;
    case 2: btnSearch4Click(); break;
    case 3:
        // Each visit starts again from ten days, whatever was entered before.
        tts->setValue(10);
        btnSearch5Click();
        break;
    default: break;
    }
}

// Returns hy_sn, not the card number hy_bh that the grid shows. An empty result means there is no
// current member, and callers stop on it.
QString TF_Hygl::currentMemberCode() const
{
    return hyxx_.isEmpty() ? QString() : hyxx_.text(hyxx_.recNo(), hyxx_.fieldIndex(u"hy_sn"));
}

// The id counterpart of currentMemberCode, for routines that go by id; 0 stands for no member.
qint64 TF_Hygl::currentMemberId() const
{
    return hyxx_.isEmpty() ? 0 : hyxx_.value(hyxx_.recNo(), hyxx_.fieldIndex(u"id")).toInteger();
}

void TF_Hygl::btn_DeleClick()
{
    const QString code = currentMemberCode();
    if (code.isEmpty())
        return;
    // The reason against deleting is looked up before the question is asked, so nobody confirms a
    // deletion that is then refused. An empty text means there is no objection.
    if (const QString refusal = memberDeleteRefusal(dm_, code); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (!ui::confirm(QString::fromUtf16(texts::kConfirmDeleteMember), this))
        return;
    deleteMember(dm_, code, state_.referralPoints);
    // Runs the search again from the search row, which also drops any advanced criteria.
    btnSearch2Click();
}

// Turns a page number into its grid. The array follows the tab order and is not range checked, so
// page must be 0 to 3.
ui::DataGrid* TF_Hygl::pageGrid(int page) const
{
    const ui::ListPage* pages[] = {members, purchases, movements, birthdays};
    return pages[page]->grid();
}

// For pages 1 and 2. The binding in layouts_[page] must exist already. The menu is the context of
// the connection, so the connection ends when the menu is destroyed.
void TF_Hygl::addLayoutMenu(int page)
{
    auto* menu = new QMenu(this);
    layouts_[page]->addTo(menu);
    connect(pageGrid(page), &ui::DataGrid::contextMenuRequested, menu, [menu](const QPoint& at) { menu->popup(at); });
}

void TF_Hygl::layoutItemClick(int page) { layouts_[page]->use(); }

// An empty code opens the member dialog for a new card; btnModiClick passes an existing one. What
// counts afterwards is saved(), not how the dialog was closed.
void TF_Hygl::btnAddClick()
{
    TF_Hygl_Add d(dm_, state_, QString(), this);
    runDialog(d);
    if (d.saved())
        btnSearch2Click();
}

void TF_Hygl::btnImportClick()
{
    TF_Hygl_Import d(dm_, state_, this);
    runDialog(d);
    if (d.imported())
        btnSearch2Click();
}

void TF_Hygl::btnModiClick()
{
    const QString code = currentMemberCode();
    if (code.isEmpty())
        return;
    // Built-in members can't be edited, and the user is told so before a dialog opens.
    // btnTopUpClick makes the same check with its own message.
    if (isBuiltInMember(code)) {
        ui::notice(QString::fromUtf16(texts::kBuiltInMemberNoChange), this);
        return;
    }
    TF_Hygl_Add d(dm_, state_, code, this);
    runDialog(d);
    // Reads the list again under its present conditions, advanced ones included, instead of
    // starting a new search.
    if (d.saved())
        hyxx_.requery();
}

void TF_Hygl::btnTopUpClick()
{
    const QString code = currentMemberCode();
    if (code.isEmpty())
        return;
    if (isBuiltInMember(code)) {
        ui::notice(QString::fromUtf16(texts::kBuiltInMemberNoTopUp), this);
        return;
    }
    TF_Hyxf d(dm_, state_, code, this);
    // The top-up dialog opens further dialogs, which should run in the same way as this one.
    d.runDialog = runDialog;
    runDialog(d);
    if (d.saved())
        hyxx_.requery();   // keeps the member's row current
}

void TF_Hygl::btnGiftClick()
{
    if (hyxx_.isEmpty())
        return;
    // This dialog is given the card number hy_bh, unlike the edit and top-up dialogs, which take
    // the hy_sn code.
    TF_Dhzp d(dm_, state_, hyxx_.fieldByName(u"hy_bh").asString(), this);
    runDialog(d);
    btnSearch2Click();
}

void TF_Hygl::btnSmsClick()
{
    // Repeats the check behind the button's enabled state, so a direct call with SMS switched off
    // does nothing either.
    if (hyxx_.isEmpty() || !state_.smsEnabled)
        return;
    TF_Sms d(dm_, state_, this);
    d.runDialog = runDialog;
    runDialog(d);
}

// Takes no particular member: the dialog gets no code or id, and the list only has to hold a row.
// The search runs again however the dialog ends.
void TF_Hygl::batchTopUp()
{
    if (hyxx_.isEmpty())
        return;
    TF_Hyxf_pl d(dm_, state_, this);
    runDialog(d);
    btnSearch2Click();
}

// The text names the state a click will set, not the present one: a usable member is offered the
// change to unusable. No current member counts as not usable.
void TF_Hygl::updateStatusItem()
{
    const bool usable = !hyxx_.isEmpty() && hyxx_.fieldByName(u"hy_status").asBoolean();
    statusItem->setText(usable ? QStringLiteral("设置会员状态为“不可用”(&U)") : QStringLiteral("设置会员状态为“可用”(&U)"));
}

void TF_Hygl::flipStatus()
{
    if (hyxx_.isEmpty())
        return;
    // Only the id is passed, since the routine reverses the state by itself; reading the list
    // again then shows the result.
    flipMemberStatus(dm_, hyxx_.fieldByName(u"id").asInteger());
    hyxx_.requery();
}

// Prints the list of one page from the rows already loaded, without a new query. The page number
// picks the list kind and the page from two arrays, which must both keep the tab order.
void TF_Hygl::printPage(int page)
{
    static constexpr MemberList kLists[] = {MemberList::Members, MemberList::Purchases, MemberList::Movements,
                                            MemberList::Birthdays};
    ui::ListPage* pages[] = {members, purchases, movements, birthdays};
    const db::Dataset& rows = *pages[page]->grid()->dataset();
    // The member list prints its rows only; the other lists print even when empty.
    if (page == 0 && rows.isEmpty())
        return;
    const ui::DateRangeBar* range = pages[page]->dateRange();
    const auto output = printOutput(this);
    // The date range and the number of days are passed for every list, whichever page is printed.
    const common::PrintResult r =
        printMemberList(dm_, kLists[page], rows, range->from(), range->to(), tts->value(), *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

void TF_Hygl::btnViewClick()
{
    if (hyxf_.isEmpty())
        return;
    const auto output = printOutput(this);
    // Finds the receipt by the document number of the current row. A failure comes back as a
    // message in the result and is shown to the user.
    const common::PrintResult r = printTopUpReceipt(dm_, hyxf_.fieldByName(u"gl_djh").asString(), *output);
    if (!r.ok())
        ui::notice(r.message, this);
}

void TF_Hygl::changeCardClick()
{
    if (const qint64 id = currentMemberId(); id != 0) {
        TF_Hygl_Hk d(dm_, id, this);
        // The list is read again only if the dialog was accepted; after a cancel it stays as it
        // is.
        if (runDialog(d) == QDialog::Accepted)
            hyxx_.requery();
    }
}

void TF_Hygl::passwordClick()
{
    if (const qint64 id = currentMemberId(); id != 0) {
        TF_Hygl_Pwd d(dm_, id, this);
        if (runDialog(d) == QDialog::Accepted)
            hyxx_.requery();
    }
}

// Moves the stored value in two dialogs, the first of which must report passed() before the second
// opens. The list is read again only when the transfer is done.
void TF_Hygl::transferClick()
{
    const qint64 id = currentMemberId();
    if (id == 0)
        return;
    // Rounding to eight decimals keeps floating-point residue from counting as money: 0.000000001
    // becomes 0 and ends here, while 0.01 goes on.
    if (db::roundTo(hyxx_.fieldByName(u"hy_zhje").asFloat(), 8) <= 0) {
        ui::notice(QString::fromUtf16(texts::kNothingToTransfer), this);
        return;
    }
    TF_Hygl_Zz password(dm_, id, this);
    runDialog(password);
    if (!password.passed())
        return;
    TF_Hygl_Zz2 transfer(dm_, state_, id, this);
    runDialog(transfer);
    if (transfer.done())
        hyxx_.requery();
}

void TF_Hygl::adjustClick(Adjustment kind)
{
    const qint64 id = currentMemberId();
    if (id == 0)
        return;
    // Both dialogs share a base class, so running them and asking changed() is written once for
    // points and spend.
    std::unique_ptr<AdjustmentDialog> d;
    if (kind == Adjustment::Points)
        d = std::make_unique<TF_Hygl_Jf>(dm_, state_, id, this);
    else
        d = std::make_unique<TF_Hygl_Je>(dm_, state_, id, this);
    runDialog(*d);
    if (d->changed())
        hyxx_.requery();
}

void TF_Hygl::clearClick(Adjustment kind)
{
    // Exactly the cards the list holds, whatever conditions brought them there.
    std::vector<qint64> ids;
    // Looked up once, as the column is the same for every row.
    const int idColumn = hyxx_.fieldIndex(u"id");
    for (int r = 0; r < hyxx_.recordCount(); ++r)
        ids.push_back(hyxx_.value(r, idColumn).toInteger());
    // The question states how many cards are concerned, and nothing is cleared without a yes. An
    // empty list ends before the question.
    if (ids.empty() || !ui::confirm(clearingQuestion(kind, int(ids.size())), this))
        return;
    // The search row's texts go along as they are displayed, while the cards are named by their
    // ids.
    clearMembers(dm_, state_, kind, ids, {comStatus->currentText(), comHyfl->currentText(), members->searchEdit()->text()});
    hyxx_.requery();
}

void TF_Hygl::btnQueryClick()
{
    TF_Hygl_Gjcx d(dm_, this);
    // Combined with whatever the search row holds. A cancelled dialog leaves the present list
    // alone.
    if (runDialog(d) == QDialog::Accepted)
        runMemberQuery(d.criteria());
}

// The dialog receives no rows or ids, so the export goes by the group chosen there and not by the
// list on screen. Nothing is read again afterwards.
void TF_Hygl::exportMobilesClick()
{
    TF_Hygl_Mobile d(dm_, this);
    runDialog(d);
}

// Handles the window's shortcut keys for the KeyPreview set up in the constructor. Escape closes
// the window just as the exit buttons do.
bool TF_Hygl::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_F2: btnSearch2Click(); return true;
    // F3 is the purchase query, whichever page is shown.
    case Qt::Key_F3: btnSearch3Click(); return true;
    default: return false;
    }
}

}  // namespace members
