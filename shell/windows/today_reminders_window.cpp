/*
 * Builds a dialog of five tabs, each a searchable list over a dataset of the data module, and
 * keeps the lists, counters and footers in step with the search fields. buildTabs describes each
 * tab as a TabShape, buildTab makes the common parts, and the tab's own build method adds its
 * fields. Showing the window runs FormActivate, which sets the fields, runs the first three
 * searches and chooses the opening tab; later tab changes go through pageChange. The searches
 * build a statement and pass it to openList. done stores the start switch and closes the datasets.
 */
#include "shell/windows/today_reminders_window.h"

#include "common/combo_sql.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "shell/reminder_print.h"
#include "shell/texts.h"
#include "shell/windows/pictures.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

constexpr int kLicenceDays = 30;

const QString kNumber = QStringLiteral("0.00;-0.00");

QString typedKey(const ui::ListPage* page)
{
    return common::safeText(common::trimBlanks(page->searchEdit()->text()));
}

QSpinBox* daysBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, 9999);
    return box;
}

ui::PartyPanelShape customerPickerShape()
{
    ui::PartyPanelShape shape;
    // done() closes this dataset by the same name, so the two places must change together.
    shape.searchLabel = QStringLiteral("查找客户：");
    shape.datasetName = QStringLiteral("Q_Khxx");
    shape.columns = {
        {QStringLiteral("kh_sn"), QStringLiteral("编号")},
        {QStringLiteral("kh_name"), QStringLiteral("客户名称")},
        {QStringLiteral("kh_jm"), QStringLiteral("简码")},
        {QStringLiteral("kh_tele"), QStringLiteral("联系电话")},
        {QStringLiteral("kh_address"), QStringLiteral("联系地址")},
    };
    shape.filterFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn")};
    shape.codeField = QStringLiteral("kh_sn");
    shape.nameField = QStringLiteral("kh_name");
    shape.open = common::openCustomerList;
    return shape;
}

}  // namespace

TF_Sjtx::TF_Sjtx(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      chkDisp(new QCheckBox(QStringLiteral("程序启动时不再弹出本窗口"), this)),
      comCk(new QComboBox(this)),
      comCk2(new QComboBox(this)),
      tDays(daysBox(this)),
      tDays2(daysBox(this)),
      tKhName(new QLineEdit(this)),
      chkAllKh(new QCheckBox(QStringLiteral("查询全部客户"), this)),
      btnKh(new QPushButton(QStringLiteral("..."), this)),
      customerPicker(nullptr),
      btnAuto(nullptr),
      dm_(dm),
      state_(state)
{
    setWindowTitle(QStringLiteral("今日事件提醒"));
    // Both functions are public members with defaults, so the owner can replace how dialogs are
    // run and where prints go.
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    buildTabs();

    auto* banner = new QLabel(this);
    banner->setPixmap(brandPicture(QSize(1060, 56), QStringLiteral("今日事件提醒")));
    banner->setScaledContents(true);
    banner->setFixedHeight(56);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(pages, 1);
    layout->addWidget(chkDisp);
    resize(1100, 640);

    // Connected only after buildTabs: adding the first tab already emits currentChanged, and
    // pageChange would then use customerPicker while it is still null.
    connect(pages, &QTabWidget::currentChanged, this, [this](int) { pageChange(); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

ReminderTab TF_Sjtx::currentTab() const
{
    // Right only while the pages are added in the order of the enum's values, which the end of
    // buildTabs sees to.
    return ReminderTab(pages->currentIndex());
}

// ---- building --------------------------------------------------------------------------

// What a tab is made of besides the controls of its own.
struct TF_Sjtx::TabShape {
    // One button of a tab, one menu item, or both; the same handler serves either way.
    struct Action {
        const char* name;        // the button's object name; "" for a menu item only
        const char16_t* caption;
        void (TF_Sjtx::*handler)();
        const char16_t* menuCaption = nullptr;   // also offered on the list's right click
    };
    ReminderTab tab;
    const char16_t* caption;
    const char16_t* dataset;
    const char16_t* counter;   // nullptr: no counter
    QList<ui::GridColumn> columns;
    const char16_t* footerField;
    const char16_t* footer;    // the label before the row count; nullptr when the search sets it
    std::vector<Action> actions;
    const char* exitButton;
    void (TF_Sjtx::*search)();
};

// Makes the parts that the tabs share and fills the tab's entry in tabs_, so it has to run before
// page() or counter() is used for that tab. The widget it returns becomes the parent of the tab's
// extra fields.
QWidget* TF_Sjtx::buildTab(const TabShape& shape)
{
    auto* widget = new QWidget(pages);
    Tab& entry = tab(shape.tab);
    entry.page = new ui::ListPage(widget);
    // Borrowed from the data module by name; the window opens and closes this dataset but does not
    // own it.
    entry.rows = &dm_.query(shape.dataset);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(entry.page, 1);
    if (shape.counter) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromUtf16(shape.counter), widget));
        entry.counter = new QLabel(widget);
        row->addWidget(entry.counter);
        row->addStretch();
        layout->addLayout(row);
    }
    ui::ListPage* p = entry.page;
    p->searchButton()->setText(QStringLiteral("查询(F2)"));
    // Push buttons in a dialog are auto-default, so Enter in a field could press this one; this
    // rules that out.
    p->searchButton()->setAutoDefault(false);
    p->searchLabel()->setText(QStringLiteral("查询内容："));
    connect(p->searchButton(), &QPushButton::clicked, this, shape.search);

    QMenu* popup = nullptr;
    for (const TabShape::Action& a : shape.actions) {
        if (*a.name)
            connect(p->addButton(QLatin1String(a.name), QString::fromUtf16(a.caption)), &QPushButton::clicked, this,
                    a.handler);
        // The menu is made at the first action that has a menu caption, so a tab without such
        // captions keeps a null popup and gets no right-click connection.
        if (a.menuCaption) {
            if (!popup)
                popup = new QMenu(widget);
            popup->addAction(QString::fromUtf16(a.menuCaption), this, a.handler);
        }
    }
    if (popup) {
        entry.popup = popup;
        connect(p->grid(), &ui::DataGrid::contextMenuRequested, popup, [popup](const QPoint& at) { popup->popup(at); });
    }
    // reject() ends in done(), so leaving by this button also stores the start switch.
    connect(p->addButton(QLatin1String(shape.exitButton), QStringLiteral("退出")), &QPushButton::clicked, this,
            &QDialog::reject);

    p->grid()->setDataset(*entry.rows, shape.columns);
    // Without a label entry.footerField stays null, and showCount then leaves the footer to the
    // tab's own search.
    if (shape.footer) {
        entry.footerField = shape.footerField;
        entry.footer = QString::fromUtf16(shape.footer);
        p->grid()->setFooterText(shape.footerField, entry.footer + u'0');
    }
    pages->addTab(widget, QString::fromUtf16(shape.caption));
    return widget;
}

void TF_Sjtx::buildEvents()
{
    ui::ListPage* p = page(ReminderTab::Events);
    p->dateRange()->show();
    // The quick ranges act while the reminders' tab is the one shown.
    connect(p->dateRange(), &ui::DateRangeBar::rangeChosen, this, [this] {
        if (currentTab() == ReminderTab::Events)
            searchEvents();
    });
}

void TF_Sjtx::buildStockAlarm(QWidget* w)
{
    ui::ListPage* p = page(ReminderTab::StockAlarm);
    comCk->setParent(w);
    p->searchRow()->insertWidget(0, new QLabel(QStringLiteral("仓库："), w));
    p->searchRow()->insertWidget(1, comCk);
    // An index change during a refill is ignored; FormActivate and pageChange search once
    // themselves when the box and the search text are ready.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!reminderListLoading_)
            searchStockAlarm();
    });
}

void TF_Sjtx::buildExpiry(QWidget* w)
{
    ui::ListPage* p = page(ReminderTab::Expiry);
    // buildTab made this button from the expiry tab's actions, so the name here must match the one
    // given there.
    btnAuto = w->findChild<QPushButton*>(QStringLiteral("btnAuto"));
    comCk2->setParent(w);
    tDays->setParent(w);
    p->searchRow()->insertWidget(0, new QLabel(QStringLiteral("仓库："), w));
    // Unlike comCk, this box starts no search when its index changes; the new choice counts from
    // the next press of the search button or F2.
    p->searchRow()->insertWidget(1, comCk2);
    p->searchRow()->insertWidget(2, new QLabel(QStringLiteral("查询还有"), w));
    p->searchRow()->insertWidget(3, tDays);
    p->searchRow()->insertWidget(4, new QLabel(QStringLiteral("天过期的商品"), w));
}

void TF_Sjtx::buildReceivables(QWidget* w)
{
    ui::ListPage* p = page(ReminderTab::Receivables);
    // The customer box takes the place of the search text.
    p->searchLabel()->setText(QStringLiteral("客户名称："));
    p->searchEdit()->hide();
    for (QWidget* c : std::initializer_list<QWidget*>{tKhName, btnKh, chkAllKh})
        c->setParent(w);
    tKhName->setObjectName(QStringLiteral("tKhName"));
    btnKh->setAutoDefault(false);
    btnKh->setFixedWidth(28);
    p->searchRow()->insertWidget(1, tKhName, 1);
    p->searchRow()->insertWidget(2, btnKh);
    p->searchRow()->insertWidget(3, chkAllKh);

    customerPicker = new ui::PartyPanel(dm_, state_, customerPickerShape(), w);
    customerPicker->btnAdd->hide();
    customerPicker->btnModi->hide();
    customerPicker->comSx->hide();
    // Placed by hand and not in a layout, so it lies over the list; FormActivate and pageChange
    // therefore have to hide it.
    customerPicker->setGeometry(10, 70, 640, 300);

    // textEdited fires only for typing, not for setText or clear, so filling in a chosen name does
    // not bring the picker up again.
    connect(tKhName, &QLineEdit::textEdited, this, &TF_Sjtx::customerTyped);
    connect(btnKh, &QPushButton::clicked, this, [this] { customerPicker->showFiltered(tKhName->text()); });
    connect(customerPicker, &ui::PartyPanel::taken, this, &TF_Sjtx::customerTaken);
    connect(chkAllKh, &QCheckBox::clicked, this, [this](bool on) {
        // Unticking searches nothing. Ticking drops the chosen customer, and the empty name makes
        // searchReceivables list everyone.
        if (!on)
            return;
        tKhName->clear();
        curCustomerNo_.clear();
        customerPicker->hide();
        searchReceivables();
    });
}

void TF_Sjtx::buildLicences(QWidget* w)
{
    ui::ListPage* p = page(ReminderTab::Licences);
    tDays2->setParent(w);
    p->searchRow()->insertWidget(0, new QLabel(QStringLiteral("查询还有"), w));
    p->searchRow()->insertWidget(1, tDays2);
    p->searchRow()->insertWidget(2, new QLabel(QStringLiteral("天过期的证件"), w));
}

void TF_Sjtx::buildTabs()
{
    const auto text = [](const char* field, const char16_t* caption) {
        return ui::GridColumn{QLatin1String(field), QString::fromUtf16(caption)};
    };
    const auto number = [&](const char* field, const char16_t* caption) {
        ui::GridColumn c = text(field, caption);
        c.format = kNumber;
        c.decimals = 2;
        return c;
    };
    // In this shape and the next, the fourth value of an action puts its handler on the
    // right-click menu as well.
    const TabShape events{
        ReminderTab::Events, u"商品事件提醒", u"Q_Sjtx3", u"商品提醒：",
        {text("tx_sj", u"提醒时间"), text("tx_note", u"提醒内容"), text("txdx", u"提醒对象"), text("g_sn", u"商品编号"),
         text("g_name", u"商品名称"), text("dw_name", u"单位"), text("gg_name", u"规格型号"),
         text("color_name", u"注册证号")},
        u"tx_sj", u"记录数：",
        {{"btnAdd", u"增加", &TF_Sjtx::btnAddClick, u"增加(&W)"},
         {"btnModi", u"修改", &TF_Sjtx::btnModiClick, u"修改(&X)"},
         {"btnDele", u"删除", &TF_Sjtx::btnDeleClick, u"删除(&Y)"},
         {"btnExport", u"导出", &TF_Sjtx::btnExportClick, u"导出到Excel(&E)"},
         {"btnPrin", u"打印", &TF_Sjtx::printEvents, u"打印(&Z)"}},
        "btnExit", &TF_Sjtx::searchEvents};
    const TabShape stock{
        ReminderTab::StockAlarm, u"商品库存量报警", u"Q_Sjtx2", u"库存提醒：",
        {text("g_sn", u"商品编号"), text("g_name", u"商品名称"), text("dw_name", u"单位"), text("gg_name", u"规格型号"),
         text("color_name", u"注册证号"), number("kc", u"当前库存"), number("g_zdkc", u"最低库存")},
        u"g_sn", u"商品合计：",
        {{"btnExport2", u"导出", &TF_Sjtx::btnExportClick, u"导出到Excel(&E)"},
         {"btnPrin2", u"打印", &TF_Sjtx::printStockAlarm, u"打印(&Z)"}},
        "btnExit2", &TF_Sjtx::searchStockAlarm};
    // No action here has a menu caption, so this tab gets buttons but no right-click menu.
    const TabShape expiry{
        ReminderTab::Expiry, u"商品过期提醒", u"Q_Spbzq", u"过期提醒：",
        {text("g_sn", u"商品编号"), text("g_name", u"商品名称"), text("dw_name", u"单位"), text("gg_name", u"商品规格"),
         text("g_sccs", u"生产厂商"), text("ck_name", u"所在仓库"), number("t_sl", u"库存量"),
         text("t_jhrq", u"进货日期"), text("t_yxq", u"有效期至"), text("t_ph", u"生产批号")},
        u"g_sn", u"记录数：",
        {{"btnPrin3", u"打印", &TF_Sjtx::printExpiry},
         {"btnExport3", u"导出", &TF_Sjtx::btnExportClick},
         {"btnAuto", u"自动提醒", &TF_Sjtx::btnAutoClick}},
        "btnExit3", &TF_Sjtx::searchExpiry};
    // The null footer label leaves the footers to searchReceivables, which shows a sum of the
    // debts beside the row count.
    const TabShape receivables{
        ReminderTab::Receivables, u"我方收款提醒", u"Q_Sjtx1", u"欠款提醒：",
        {text("kh_name", u"客户名称"), text("gl_djh", u"单据号"), text("k_rq", u"开单日期"), number("k_ljje", u"欠款金额"),
         number("k_yhje", u"优惠金额"), number("k_yfje", u"应收金额"), text("k_fkfs", u"收款方式"),
         text("u_name", u"经办人"), text("k_djtxt", u"单据类型"), text("k_note", u"备注")},
        u"kh_name", nullptr,
        {{"btnExport4", u"导出", &TF_Sjtx::btnExportClick}},
        "btnExit4", &TF_Sjtx::searchReceivables};
    // The null after the dataset name leaves out the counter row, so counter() returns null for
    // this tab; showCount checks for that.
    const TabShape licences{
        ReminderTab::Licences, u"供货商证件过期提醒", u"Q_Zmhz", nullptr,
        {text("ghs_sn", u"供货商编号"), text("ghs_name", u"供货商名称"), text("ghs_lxr", u"联系人"),
         text("ghs_tele", u"联系电话"), text("ghs_address", u"联系地址"), text("ghs_yyzzh", u"营业执照"),
         text("ghs_yyrq", u"营业执照有效期"), text("ghs_xkzh", u"许可证号"), text("ghs_xkrq", u"许可证有效期"),
         text("ghs_gsp", u"GSP证号"), text("ghs_gsprq", u"GSP证书有效期"), text("ghs_gmp", u"GMP证号"),
         text("ghs_gmprq", u"GMP证书有效期"), text("ghs_wtsh", u"委托书号"), text("ghs_wtrq", u"委托书有效期"),
         text("ghs_zlbzxy", u"质量保证协议号"), text("ghs_zlrq", u"质量保证协议有效期"),
         text("ghs_zlrzqk", u"质量认证情况"), text("ghs_zlrzrq", u"质量认证有效期")},
        u"ghs_sn", nullptr,
        {{"btnExport5", u"导出", &TF_Sjtx::btnExportClick}},
        "btnExit5", &TF_Sjtx::searchLicences};

    // The order of these calls gives the tabs their indexes, which currentTab casts to
    // ReminderTab. For each tab buildTab comes first, because the tab's own method needs the page
    // to exist.
    buildTab(events);
    buildEvents();
    buildStockAlarm(buildTab(stock));
    buildExpiry(buildTab(expiry));
    buildReceivables(buildTab(receivables));
    buildLicences(buildTab(licences));
}

// ---- opening and closing ---------------------------------------------------------------

void TF_Sjtx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs at each show event. The fields are set before the searches, which read warehouse, days,
// date range and text from the controls. Receivables and licences are not searched here;
// pageChange does that when their tab is chosen.
void TF_Sjtx::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    // The value 1 in t_sjtx stands for a ticked box; done() writes the same field back as 1 or 0.
    chkDisp->setChecked(dm_.getSqlValue(QStringLiteral("select t_sjtx from jxc_txdisp")) == u"1");
    common::openCustomerList(dm_, state_, QStringLiteral("0"));
    customerPicker->hide();

    reminderListLoading_ = true;
    fillWarehouses(comCk);
    fillWarehouses(comCk2);
    page(ReminderTab::StockAlarm)->searchEdit()->clear();
    reminderListLoading_ = false;
    page(ReminderTab::Expiry)->searchEdit()->clear();

    tDays->setValue(defaultExpiryDays(dm_));
    tDays2->setValue(kLicenceDays);
    page(ReminderTab::Licences)->searchEdit()->clear();
    const QDate today = dm_.clock().today();
    page(ReminderTab::Events)->dateRange()->setToday(today);
    page(ReminderTab::Events)->dateRange()->setRange(today, today);

    searchEvents();
    searchStockAlarm();
    searchExpiry();
    // This list is not searched here, so a count left from an earlier opening must not remain.
    counter(ReminderTab::Receivables)->clear();

    // The tab is hidden and not removed, so the index of the tab behind it still matches
    // ReminderTab.
    pages->setTabVisible(int(ReminderTab::Receivables), common::hasRight(dm_, state_, u"wlzk", 3));
    // A search that finds no warehouse selected returns early and may leave its dataset closed;
    // such a list counts as 0 when the opening tab is chosen.
    const auto rows = [this](ReminderTab t) { return hasRows(t) ? tab(t).rows->recordCount() : 0; };
    const ReminderTab opening =
        openingTab(rows(ReminderTab::Events), rows(ReminderTab::StockAlarm), rows(ReminderTab::Expiry));
    // The tab is chosen, not changed to: its lists stay as they were just searched.
    const QSignalBlocker block(pages);
    pages->setCurrentIndex(int(opening));
}

// With warehouse binding on, an operator without the admin role gets only the warehouses tied to
// the operator's code; otherwise the box holds the full list with an entry for all warehouses.
// Signals are blocked so that the refill itself starts no search.
void TF_Sjtx::fillWarehouses(QComboBox* combo)
{
    const QSignalBlocker block(combo);
    if (!state_.operatorWarehouseBinding || state_.curRoleCode == QStringView(common::kAdminRole))
        ui::fillCodeCombo(combo, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                          QStringLiteral("id"), QString::fromUtf16(kAllWarehouses));
    else
        ui::fillCodeComboWhere(combo, dm_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), QStringLiteral("where ") + common::warehouseHasOperatorSql(), {},
                               {state_.curOperatorCode});
    // If the query gave no warehouse the index stays at -1, and the searches that read the box
    // return without opening a list.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

// The exit buttons, Esc and the window frame all arrive here through reject(), so the switch is
// stored and the datasets are closed on each of these ways out.
void TF_Sjtx::done(int result)
{
    // The statement has no where clause, so the switch is common to all operators.
    dm_.execSql(QStringLiteral("update jxc_txdisp set t_sjtx=?"),
                {chkDisp->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    dm_.query(u"Q_Khxx").close();
    // Needs the rows pointer of each entry to be set, which holds because buildTabs builds all
    // five tabs in the constructor.
    for (const Tab& t : tabs_)
        t.rows->close();
    QDialog::done(result);
}

// Brings the newly chosen tab up to date. How much is reset differs by tab: some go back to their
// starting fields, others keep what was entered.
void TF_Sjtx::pageChange()
{
    customerPicker->hide();
    switch (currentTab()) {
    case ReminderTab::Receivables:
        // An empty name stands for all customers, so the tab opens with everyone's debts and not
        // with the last customer's.
        tKhName->clear();
        searchReceivables();
        break;
    case ReminderTab::Events: {
        const QDate today = dm_.clock().today();
        page(ReminderTab::Events)->dateRange()->setRange(today, today);
        page(ReminderTab::Events)->searchEdit()->clear();
        searchEvents();
        break;
    }
    case ReminderTab::StockAlarm:
        reminderListLoading_ = true;
        fillWarehouses(comCk);
        page(ReminderTab::StockAlarm)->searchEdit()->clear();
        reminderListLoading_ = false;
        searchStockAlarm();
        break;
    case ReminderTab::Licences:
        // Days and search text stay as last entered; only the list is read again.
        searchLicences();
        break;
    case ReminderTab::Expiry:
        // Nothing to do: the list stays as FormActivate or the last search left it.
        break;
    }
}

// ---- the lists ---------------------------------------------------------------------------

void TF_Sjtx::openList(ReminderTab t, const ListStatement& s)
{
    // Reopens the dataset that buildTab bound to the grid, so the grid needs no new binding; the
    // count has to follow, since it reads the opened rows.
    dm_.openQuery(*tab(t).rows, s.sql, s.params);
    showCount(t);
}

void TF_Sjtx::showCount(ReminderTab t)
{
    // A closed dataset counts as 0. With 3 rows the counter shows 3 and the suffix, and the footer
    // shows its label and 3, such as 记录数：3.
    const QString count = QString::number(tab(t).rows->active() ? tab(t).rows->recordCount() : 0);
    if (QLabel* c = counter(t))
        c->setText(count + QString::fromUtf16(kCountSuffix));
    if (tab(t).footerField)
        page(t)->grid()->setFooterText(tab(t).footerField, tab(t).footer + count);
}

bool TF_Sjtx::hasRows(ReminderTab t) const
{
    const db::Dataset* rows = tabs_[size_t(t)].rows;
    // Handlers that read the current row ask this first, because a dataset may be closed as well
    // as empty.
    return rows->active() && !rows->isEmpty();
}

void TF_Sjtx::searchEvents()
{
    const ui::ListPage* p = page(ReminderTab::Events);
    // Today is passed apart from the range, because the user can choose a range that does not
    // contain it.
    openList(ReminderTab::Events, eventListStatement(typedKey(p), p->dateRange()->from(), p->dateRange()->to(),
                                                     dm_.clock().today()));
}

void TF_Sjtx::searchStockAlarm()
{
    // Without a selected entry there is no warehouse code to search by, so the list is left as it
    // was.
    if (comCk->count() == 0 || comCk->currentIndex() < 0)
        return;
    openList(ReminderTab::StockAlarm,
             stockAlarmStatement(typedKey(page(ReminderTab::StockAlarm)), ui::getComboCode(comCk, comCk->currentIndex())));
}

void TF_Sjtx::searchExpiry()
{
    if (comCk2->count() == 0 || comCk2->currentIndex() < 0)
        return;
    // The cut-off is worked out from today's date at each search, so a changed number of days
    // counts from the next search on.
    openList(ReminderTab::Expiry, expiryStatement(typedKey(page(ReminderTab::Expiry)),
                                                  ui::getComboCode(comCk2, comCk2->currentIndex()),
                                                  expiryCutOff(dm_.clock().today(), tDays->value())));
}

void TF_Sjtx::searchReceivables()
{
    const QString customer = common::trimBlanks(tKhName->text());
    // The name only decides between everyone and one customer, and nullopt asks for everyone. For
    // one customer the filter is curCustomerNo_, the code stored by customerTaken, and not the
    // text in the box.
    const bool all = customer.isEmpty() || customer == QStringView(kAllCustomers);
    openList(ReminderTab::Receivables,
             receivablesStatement(state_, all ? std::nullopt : std::optional<QString>(curCustomerNo_)));
    ui::DataGrid* g = page(ReminderTab::Receivables)->grid();
    const db::Dataset& rows = *tab(ReminderTab::Receivables).rows;
    g->setFooterText(u"kh_name", QStringLiteral("记录数：") + QString::number(rows.recordCount()));
    // The sum of the debt column is rounded to two decimals and written with both, so 1250.5
    // appears as 1250.50.
    g->setFooterText(u"k_ljje", QStringLiteral("单据合计：") + QString::number(db::roundTo(rows.sum(u"k_ljje"), 2), 'f', 2));
}

void TF_Sjtx::searchLicences()
{
    openList(ReminderTab::Licences, licenceStatement(state_, typedKey(page(ReminderTab::Licences)),
                                                     licenceCutOff(dm_.clock().today(), tDays2->value())));
    // buildTab stored no footer label for this tab, so showCount has not written this count.
    page(ReminderTab::Licences)->grid()->setFooterText(
        u"ghs_sn", QStringLiteral("记录数：") + QString::number(tab(ReminderTab::Licences).rows->recordCount()));
}

// ---- the customer picker of the receivables ----------------------------------------------

void TF_Sjtx::customerTyped(const QString& text)
{
    // The box is connected through clicked, which setChecked does not emit, so this starts no
    // search.
    chkAllKh->setChecked(false);
    customerPicker->showFiltered(text);
}

void TF_Sjtx::customerTaken(const QString& code, const QString& name)
{
    tKhName->setText(name);
    // Must precede the search, which would otherwise filter by the customer taken before.
    curCustomerNo_ = code;
    searchReceivables();
}

// ---- the reminders' buttons --------------------------------------------------------------

void TF_Sjtx::btnAddClick()
{
    addReminder(dm_, state_, this, runDialog);
    // Searches again whatever the dialog's outcome, so the grid shows the stored reminders that
    // match the current range and text.
    searchEvents();
}

void TF_Sjtx::btnModiClick()
{
    if (!hasRows(ReminderTab::Events))
        return;
    // The id comes from the dataset's current row, which is why an empty list has to return before
    // this.
    modifyReminder(dm_, state_, tab(ReminderTab::Events).rows->fieldByName(u"id").asInteger(), this, runDialog);
    searchEvents();
}

void TF_Sjtx::btnDeleClick()
{
    // The row check stands first, so an empty list returns without asking the question.
    if (!hasRows(ReminderTab::Events) || !ui::confirm(QString::fromUtf16(kDeleteTodayReminderQuestion), this))
        return;
    deleteReminder(dm_, tab(ReminderTab::Events).rows->fieldByName(u"id").asInteger());
    searchEvents();
}

void TF_Sjtx::btnAutoClick()
{
    // The program supplies this function; while it is unset the button does nothing.
    if (openManagement)
        openManagement(this);
}

void TF_Sjtx::btnExportClick()
{
    // The export buttons and menu items of all tabs share this handler, so the current tab decides
    // which list is written.
    ui::ListPage* p = page(currentTab());
    // An empty but open list passes this check; only a grid with no dataset or a closed one stops
    // here.
    if (!p->grid()->dataset() || !p->grid()->dataset()->active())
        return;
    p->exportToExcel(QString::fromUtf16(ui::kXlsxOrXlsFilter));
}

void TF_Sjtx::printEvents()
{
    const ui::ListPage* p = page(ReminderTab::Events);
    // Held in a local variable so that the output outlives the print call that writes to it.
    const auto output = printOutput(this);
    if (const common::PrintResult r = printEventList(dm_, *tab(ReminderTab::Events).rows, p->dateRange()->from(),
                                                     p->dateRange()->to(), *output);
        !r.ok())
        ui::notice(r.message, this);
}

void TF_Sjtx::printStockAlarm()
{
    const auto output = printOutput(this);
    // The warehouse is passed as the text shown in the box, not as the code that the search uses.
    if (const common::PrintResult r = printStockAlarmList(dm_, *tab(ReminderTab::StockAlarm).rows, comCk->currentText(), *output);
        !r.ok())
        ui::notice(r.message, this);
}

void TF_Sjtx::printExpiry()
{
    if (!hasRows(ReminderTab::Expiry))
        return;
    // Created only after the row check, so an empty list opens no output.
    const auto output = printOutput(this);
    if (const common::PrintResult r = printExpiryList(dm_, *tab(ReminderTab::Expiry).rows, tDays->value(), *output);
        !r.ok())
        ui::notice(r.message, this);
}

// ---- keys --------------------------------------------------------------------------------

bool TF_Sjtx::FormKeyDown(QKeyEvent& key)
{
    // While the picker is up it gets Esc and F5 first: one Esc closes only the picker, the next
    // one the dialog. Other keys go on to the checks below, so F2 still searches with the picker
    // open.
    if (customerPicker->isVisible()) {
        if (key.key() == Qt::Key_Escape) {
            customerPicker->hide();
            return true;
        }
        if (key.key() == Qt::Key_F5) {
            customerPicker->take();
            return true;
        }
    }
    if (key.key() == Qt::Key_F2) {
        switch (currentTab()) {
        case ReminderTab::Receivables: searchReceivables(); return true;
        case ReminderTab::Events: searchEvents(); return true;
        case ReminderTab::StockAlarm: searchStockAlarm(); return true;
        case ReminderTab::Expiry: searchExpiry(); return true;
        case ReminderTab::Licences: return false;
        }
    }
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

}  // namespace shell
