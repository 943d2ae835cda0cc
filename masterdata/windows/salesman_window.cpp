/*
 * Builds the salesman window and the small dialog that edits one entry of a salesman's work log.
 * Showing the window opens the staff dataset and picks its first row. chooseSalesman() stores a
 * code in salesman_, fills the labels and, through searchYwy(), loads the documents, the two
 * totals and the lines of the current document. The note and log page is read when its tab is
 * entered, for the code then in salesman_. The picker panel and the window work on the same Q_User
 * dataset, so staff_ must be open before a code can be located in it. Other windows and document
 * previews are reached through the callbacks openWindow and viewDocument, and nothing is opened
 * while they are unset.
 */
#include "masterdata/windows/salesman_window.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/party_texts.h"
#include "masterdata/salesmen.h"
#include "masterdata/windows/named_list_dialog.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/party_panel.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Matches the open function that PartyPanelShape expects, and FormActivate() calls it too, so the
// panel and the window fill Q_User with the same statement. Flag "1" passes true to the statement
// builder, and other text, such as the "0" from FormActivate(), passes false.
void openStaff(db::TF_DataModule& dm, const common::RunState& state, const QString& orderFlag)
{
    const SalesmanStatement s = salesmanStaffStatement(state, orderFlag == u"1");
    dm.openQuery(dm.query(u"Q_User"), s.sql, s.params);
}

ui::PartyPanelShape staffPickerShape()
{
    // datasetName has to name the dataset that openStaff() fills. codeField has to stay u_sn,
    // because chooseSalesman() looks the taken code up in that field.
    ui::PartyPanelShape shape;
    shape.searchLabel = QStringLiteral("输入业务员姓名：");
    shape.datasetName = QStringLiteral("Q_User");
    shape.columns = {{QStringLiteral("u_sn"), QStringLiteral("编号")},
                    {QStringLiteral("u_name"), QStringLiteral("员工姓名")},
                    {QStringLiteral("u_jm"), QStringLiteral("简码")},
                    {QStringLiteral("u_duty"), QStringLiteral("员工职务")}};
    shape.filterFields = {QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_sn")};
    shape.codeField = QStringLiteral("u_sn");
    shape.nameField = QStringLiteral("u_name");
    shape.open = &openStaff;
    return shape;
}

// The print kind of a document number, "" for a kind the window does not show.
QString printKindOf(const QString& number)
{
    // The first two letters decide: a number starting with "XS" gives "spxs", one starting with
    // "XT" gives "xsth". btnChaKanClick() takes the empty result as nothing to preview.
    const QString prefix = number.left(2);
    if (prefix == u"CJ")
        return QStringLiteral("cgjh");
    if (prefix == u"CT")
        return QStringLiteral("cgth");
    if (prefix == u"XS")
        return QStringLiteral("spxs");
    if (prefix == u"XT")
        return QStringLiteral("xsth");
    return {};
}

}  // namespace

// ---- the log dialogs --------------------------------------------------------------------------

SalesmanLogDialog::SalesmanLogDialog(db::TF_DataModule& dm, const QString& salesman, std::optional<qint64> id,
                                     QWidget* parent)
    : QDialog(parent), dm_(dm), salesman_(salesman), id_(id)
{
    setWindowTitle(QStringLiteral("业务员日志"));
    tdate = dateEdit(QStringLiteral("tdate"), this);
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    btnOk = dialogButton(QStringLiteral("btnOk"), QStringLiteral("确定(F5)"), this);
    btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("日志日期："), tdate);
    form->addRow(QStringLiteral("日志内容"), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtonRow({btnOk, btnExit}));
    resize(420, 300);
    connect(btnOk, &QPushButton::clicked, this, &SalesmanLogDialog::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    mainKeys(this, btnOk);

    // Today is the default for a new entry. With an id the stored date replaces it below.
    tdate->setDate(dm.clock().today());
    if (id) {
        db::Dataset& r = dm.openSelectQuery(QStringLiteral("select rz_rq,rz_note from jxc_ywyrz where id=?"),
                                            {db::Value(static_cast<long long>(*id))});
        // Keeps the first ten characters, so a stored "2024-03-05 00:00:00" is parsed as
        // "2024-03-05" and a time part does not spoil the parse.
        tdate->setDate(QDate::fromString(r.field(0).asString().left(10), u"yyyy-MM-dd"));
        tnote->setPlainText(r.field(1).asString());
        r.close();
    }
}

// A refusal text keeps the dialog open with the input as typed. accept() comes last inside the
// guarded call, so an exception from saving skips it and the dialog does not report Accepted, the
// result on which the window reloads its log.
void SalesmanLogDialog::btnOkClick()
{
    guarded(this, [this] {
        const QString refusal =
            saveSalesmanLog(dm_, id_, salesman_, tdate->date().toString(u"yyyy-MM-dd"), tnote->toPlainText());
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        accept();
    });
}

// Passes no id, so the dialog starts with today's date and an empty text, and the save call
// receives no id either.
TF_Ywyrz_Add::TF_Ywyrz_Add(db::TF_DataModule& dm, const QString& salesman, QWidget* parent)
    : SalesmanLogDialog(dm, salesman, std::nullopt, parent)
{
}

// The id makes the base constructor load the stored entry, and the same id is handed to the save
// call.
TF_Ywyrz_Modi::TF_Ywyrz_Modi(db::TF_DataModule& dm, const QString& salesman, qint64 id, QWidget* parent)
    : SalesmanLogDialog(dm, salesman, id, parent)
{
}

// ---- the window -------------------------------------------------------------------------------

TF_Ywygl::TF_Ywygl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      state_(state),
      staff_(dm.query(u"Q_User")),
      documents_(dm.query(u"Q_Ywygl1")),
      lines_(dm.query(u"Q_Ywygl2")),
      log_(dm.query(u"Q_Ywyrz"))
{
    setObjectName(QStringLiteral("F_Ywygl"));
    setWindowTitle(QStringLiteral("业务员管理"));
    // Log dialogs are run through this callback instead of a direct exec(), so a caller can put
    // another runner in its place after construction.
    runDialog = [](QDialog& d) { return d.exec(); };

    tkey = namedEdit(QStringLiteral("tkey"), this);
    auto* btnSearch = dialogButton(QStringLiteral("btnSearch"), QStringLiteral("查询"), this);
    auto* btnYwygl = dialogButton(QStringLiteral("btnYwygl"), QStringLiteral("业务员管理"), this);
    auto* btnYwyyj = dialogButton(QStringLiteral("btnYwyyj"), QStringLiteral("业务员业绩"), this);
    auto* btnExit = dialogButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    auto* results = new QMenu(btnYwyyj);
    // Both entries go through openStatistics(), which adds the name of the staff member shown.
    // They differ only in the window class asked for.
    results->addAction(QStringLiteral("采购业绩 (&Y)"), this, [this] { openStatistics(QStringLiteral("TF_Ywycgtj")); });
    results->addAction(QStringLiteral("销售业绩(&Z)"), this, [this] { openStatistics(QStringLiteral("TF_Ywyxstj")); });
    btnYwyyj->setMenu(results);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入业务员姓名："), this));
    top->addWidget(tkey);
    for (QPushButton* b : {btnSearch, btnYwygl, btnYwyyj, btnExit})
        top->addWidget(b);
    top->addStretch();

    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lName = label("lName");
    lDuty = label("lDuty");
    lTele = label("lTele");
    lAddress = label("lAddress");
    lCgje = label("lCgje");
    lXsje = label("lXsje");
    auto* info = new QHBoxLayout;
    for (QLabel* l : {lName, lDuty, lTele, lAddress, lCgje, lXsje})
        info->addWidget(l);
    info->addStretch();

    // The panel is used here only to pick someone. Its add and modify buttons are hidden, since
    // staffPickerShape() sets nothing for them and staff are maintained through btnYwygl.
    picker = new ui::PartyPanel(dm, state, staffPickerShape(), this);
    picker->btnAdd->hide();
    picker->btnModi->hide();
    picker->setMinimumHeight(220);

    cxPage = new QTabWidget(this);
    auto* docsPage = new QWidget;
    documents = new ui::DataGrid(docsPage);
    documents->setDataset(documents_, {{QStringLiteral("djh"), QStringLiteral("单据号")},
                                       {QStringLiteral("zflx"), QStringLiteral("单据类型")},
                                       {QStringLiteral("yfje"), QStringLiteral("应付金额"), false, QStringLiteral("0.00"), 2},
                                       {QStringLiteral("sfje"), QStringLiteral("实付金额"), false, QStringLiteral("0.00"), 2},
                                       {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                                       {QStringLiteral("u_name"), QStringLiteral("经手人")}});
    lines = new ui::DataGrid(docsPage);
    lines->setDataset(lines_, {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                               {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                               {QStringLiteral("dw_name"), QStringLiteral("单位")},
                               {QStringLiteral("sl"), QStringLiteral("数量"), false, QStringLiteral("0.00"), 2},
                               {QStringLiteral("dj"), QStringLiteral("单价"), false, QStringLiteral("0.00"), 2},
                               {QStringLiteral("zje"), QStringLiteral("金额"), false, QStringLiteral("0.00"), 2},
                               {QStringLiteral("tax"), QStringLiteral("税率"), false, QStringLiteral("0.00"), 2},
                               {QStringLiteral("taxje"), QStringLiteral("税额"), false, QStringLiteral("0.00"), 2}});
    auto* split = new QSplitter(Qt::Vertical, docsPage);
    split->addWidget(documents);
    split->addWidget(lines);
    auto* docsLayout = new QVBoxLayout(docsPage);
    docsLayout->addWidget(split);
    cxPage->addTab(docsPage, QStringLiteral("单据记录"));

    auto* notePage = new QWidget;
    tNote = new QPlainTextEdit(notePage);
    tNote->setObjectName(QStringLiteral("tNote"));
    auto* btnSave = dialogButton(QStringLiteral("btnSave"), QStringLiteral("保存"), notePage);
    auto* btnAdd = dialogButton(QStringLiteral("btnAdd"), QStringLiteral("增加"), notePage);
    auto* btnModi = dialogButton(QStringLiteral("btnModi"), QStringLiteral("修改"), notePage);
    auto* btnDele = dialogButton(QStringLiteral("btnDele"), QStringLiteral("删除"), notePage);
    log = new ui::DataGrid(notePage);
    log->setDataset(log_, {{QStringLiteral("rz_rq"), QStringLiteral("日期")}, {QStringLiteral("rz_note"), QStringLiteral("内容")}});
    auto* noteLayout = new QGridLayout(notePage);
    noteLayout->addWidget(tNote, 0, 0);
    noteLayout->addLayout(ui::dialogButtonRow({btnSave}), 1, 0);
    noteLayout->addWidget(log, 0, 1);
    noteLayout->addLayout(ui::dialogButtonRow({btnAdd, btnModi, btnDele}), 1, 1);
    cxPage->addTab(notePage, QStringLiteral("备注/日志"));

    documentMenu = new QMenu(this);
    documentMenu->addAction(QStringLiteral("查看单据(&Z)"), this, &TF_Ywygl::btnChaKanClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(info);
    layout->addWidget(picker);
    layout->addWidget(cxPage, 1);
    resize(1100, 640);

    connect(btnSearch, &QPushButton::clicked, this, [this] { picker->showFiltered(tkey->text()); });
    // textEdited fires on typing but not on changes made by code, so the tkey->clear() in
    // FormActivate() does not bring the picker up.
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString& key) { picker->showFiltered(key); });
    connect(picker, &ui::PartyPanel::taken, this, [this](const QString& code, const QString&) { chooseSalesman(code); });
    // The picker is reloaded after the staff window returns, so that changes made there show up in
    // the list. This happens even when openWindow is unset.
    connect(btnYwygl, &QPushButton::clicked, this, [this] {
        if (openWindow)
            openWindow(QStringLiteral("TF_User"), {});
        picker->reload();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(documents, &ui::DataGrid::rowClicked, this, [this] { setYwyDetail(); });
    // Follows a change of the current row that did not come from a click, such as one made with
    // the keyboard. Both connections end in setYwyDetail(), which just runs the lines query again
    // for the current number.
    connect(&documents_, &db::Dataset::currentChanged, this, [this] { setYwyDetail(); });
    connect(documents, &ui::DataGrid::rowDoubleClicked, this, &TF_Ywygl::btnChaKanClick);
    connect(documents, &ui::DataGrid::contextMenuRequested, this, [this](const QPoint& pos) { documentMenu->popup(pos); });
    // Page 1 is loaded on entry and not when a salesman is chosen. This relies on chooseSalesman()
    // going back to page 0: without that step the signal would not fire, and the note of the
    // previous person would stay in the editor.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            loadNoteAndLog();
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Ywygl::btnSaveClick);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Ywygl::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Ywygl::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Ywygl::btnDeleClick);
    // The count is refreshed whenever the dataset is reset. A closed dataset is shown as 0 without
    // asking it for a record count.
    connect(&documents_, &db::Dataset::reset, this, [this] {
        documents->setFooterText(u"djh", QStringLiteral("记录数：") + QString::number(documents_.active() ? documents_.recordCount() : 0));
    });
    connect(&log_, &db::Dataset::reset, this, [this] {
        log->setFooterText(u"rz_rq", QStringLiteral("记录数：") + QString::number(log_.active() ? log_.recordCount() : 0));
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        // Escape works in two stages: the first press hides an open picker, and only with the
        // picker hidden does it close the window.
        if (key.key() == Qt::Key_Escape) {
            if (picker->isVisible())
                picker->hide();
            else
                reject();
            return true;
        }
        // F5 takes the picker's row only while the picker is visible. Otherwise the key is not
        // consumed here and is left to normal handling.
        if (key.key() == Qt::Key_F5 && picker->isVisible()) {
            picker->take();
            return true;
        }
        return false;
    });
}

// Every show runs the full activation, so a window object that is shown again starts from fresh
// data. The datasets it closed in done() are reopened this way.
void TF_Ywygl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// accept(), reject() and closing the window all pass through here. The datasets are fetched by
// name from the data module and are not owned by the window, so the filter on the staff list is
// removed and all four are closed before the dialog ends.
void TF_Ywygl::done(int r)
{
    staff_.setFilter({});
    for (db::Dataset* ds : {&staff_, &documents_, &lines_, &log_})
        ds->close();
    QDialog::done(r);
}

void TF_Ywygl::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    cxPage->setCurrentIndex(0);
    tkey->clear();
    tNote->clear();
    picker->hide();
    // The same lines grid serves purchase and sale documents, so the price and amount columns need
    // both price rights: with only one of them they stay hidden. The two tax columns also need
    // taxEnabled.
    const bool prices = state_.canSeeCostPrice && state_.canSeeSalePrice;
    lines->setColumnVisible(u"dj", prices);
    lines->setColumnVisible(u"zje", prices);
    lines->setColumnVisible(u"tax", prices && state_.taxEnabled);
    lines->setColumnVisible(u"taxje", prices && state_.taxEnabled);
    guarded(this, [this] {
        // The staff dataset has to be open before chooseSalesman(), which locates the code in it.
        // With no staff at all the code is empty, and the labels then show their captions alone.
        openStaff(dm_, state_, QStringLiteral("0"));
        staff_.first();
        chooseSalesman(staff_.isEmpty() ? QString() : staff_.fieldByName(u"u_sn").asString());
    });
}

// Makes the given code the current one. It runs at activation and when the picker reports a taken
// row. A code that is not in staff_ still becomes current and is still searched, but the labels
// get no values.
void TF_Ywygl::chooseSalesman(const QString& code)
{
    cxPage->setCurrentIndex(0);
    // Must be set before searchYwy(), which reads the code back through salesman().
    salesman_ = code;
    const bool found = !code.isEmpty() && staff_.locate(u"u_sn", code);
    const auto text = [&](const char16_t* field) { return found ? staff_.fieldByName(field).asString() : QString(); };
    lName->setText(QStringLiteral("员工姓名：") + text(u"u_name"));
    lDuty->setText(QStringLiteral("员工职务：") + text(u"u_duty"));
    lTele->setText(QStringLiteral("联系电话：") + text(u"u_tele"));
    lAddress->setText(QStringLiteral("联系地址：") + text(u"u_address"));
    picker->hide();
    guarded(this, [this] { searchYwy(); });
}

// Loads documents first, then totals, then lines, because the lines depend on the current row of
// the new document list. A failure in the documents or totals query skips the steps after it.
void TF_Ywygl::searchYwy()
{
    const SalesmanStatement s = salesmanDocumentsStatement(state_, salesman());
    dm_.openQuery(documents_, s.sql, s.params);
    const SalesmanTotals totals = salesmanTotals(dm_, salesman());
    lCgje->setText(QStringLiteral("采购金额：") + salesmanAmountText(totals.purchases));
    lXsje->setText(QStringLiteral("销售金额：") + salesmanAmountText(totals.sales));
    // Called directly so that the lines follow the new list in every case, including an empty one,
    // without depending on a signal from the grid or the dataset.
    setYwyDetail();
}

// With no document the number is empty and the query is run all the same. That replaces the lines
// of the previously shown document instead of leaving them on screen.
void TF_Ywygl::setYwyDetail()
{
    guarded(this, [this] {
        const QString number =
            documents_.active() && !documents_.isEmpty() ? documents_.fieldByName(u"djh").asString() : QString();
        const SalesmanStatement s = salesmanLinesStatement(number);
        dm_.openQuery(lines_, s.sql, s.params);
    });
}

// Reached from the context menu and from a double click. It needs the documents page in front, a
// current document and a viewDocument callback, and a number whose prefix printKindOf() does not
// know is passed over silently.
void TF_Ywygl::btnChaKanClick()
{
    if (cxPage->currentIndex() != 0 || !documents_.active() || documents_.isEmpty() || !viewDocument)
        return;
    const QString number = documents_.fieldByName(u"djh").asString();
    if (const QString kind = printKindOf(number); !kind.isEmpty())
        viewDocument(number, kind);
}

// Overwrites the note editor with the stored text, so it belongs to entering the page. After a log
// change use loadLog(), which leaves unsaved typing in the note alone.
void TF_Ywygl::loadNoteAndLog()
{
    guarded(this, [this] {
        tNote->setPlainText(dm_.getSqlValue(QStringLiteral("select u_note from jxc_user where u_sn=?"), {salesman()}));
    });
    loadLog();
}

void TF_Ywygl::loadLog()
{
    guarded(this, [this] {
        // The order is by id, not by date: an entry with id 8 dated 1 May comes after one with id
        // 7 dated 2 May.
        dm_.openQuery(log_, QStringLiteral("select * from jxc_ywyrz where u_sn=? order by id"), {salesman()});
    });
}

// Stores the whole text of the editor as the note of the current salesman. The log entries are
// saved separately by their own dialog.
void TF_Ywygl::btnSaveClick()
{
    guarded(this, [this] { saveSalesmanNote(dm_, salesman(), tNote->toPlainText()); });
}

void TF_Ywygl::btnAddClick()
{
    TF_Ywyrz_Add dialog(dm_, salesman(), this);
    if (runDialog(dialog) == QDialog::Accepted)
        loadLog();
}

void TF_Ywygl::btnModiClick()
{
    if (!log_.active() || log_.isEmpty())
        return;
    // The id is read from the current log row before the dialog runs, so the edit stays tied to
    // that entry whatever happens to the grid meanwhile.
    TF_Ywyrz_Modi dialog(dm_, salesman(), log_.fieldByName(u"id").asInteger(), this);
    if (runDialog(dialog) == QDialog::Accepted)
        loadLog();
}

void TF_Ywygl::btnDeleClick()
{
    // The tests run from left to right, so the question is asked only when there is a row to
    // delete.
    if (!log_.active() || log_.isEmpty() || !ui::confirm(QString::fromUtf16(texts::kLogDeleteQuestion), this))
        return;
    guarded(this, [this] {
        // Delete and reload share one guarded call, so an exception from the delete leaves the
        // list as it was.
        deleteSalesmanLog(dm_, log_.fieldByName(u"id").asInteger());
        loadLog();
    });
}

void TF_Ywygl::openStatistics(const QString& windowClass)
{
    if (!openWindow)
        return;
    // The name is cut out of the label by dropping its caption, which is 5 characters long. This
    // text must stay identical to the caption set in chooseSalesman(), or the name passed on would
    // be cut in the wrong place.
    openWindow(windowClass, lName->text().mid(QStringLiteral("员工姓名：").size()));
    picker->reload();
}

}  // namespace masterdata
