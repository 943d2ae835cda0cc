/*
 * Lets the user set up reminders and manage their list. The add and modify dialogs share one base:
 * a starting ReminderForm is put on the controls when the dialog is shown, and form() reads the
 * controls back for saving on OK. The management window fills a dataset from its search text and
 * date range, and modifying and deleting work on the current row of that dataset. Dialogs and
 * print output go through replaceable functions, and ending the window closes the dataset.
 */
#include "shell/windows/reminder_windows.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "shell/reminder_print.h"
#include "shell/texts.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

const char16_t* const kWeekdayCaptions[7] = {u"周一", u"周二", u"周三", u"周四", u"周五", u"周六", u"周日"};

// Relies on the Schedule values counting from 1 in the order of kSchedules. Value 3 gives index 2,
// used both for the entry in comFs and for the page in panels.
int schedulePage(Schedule s)
{
    return int(s) - 1;
}

// The layout moves the field under the new widget, so a field created on the dialog is shown and
// hidden together with its panel.
QWidget* labelled(const QString& caption, QWidget* field, QWidget* parent, const QString& after = {})
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(caption, w));
    row->addWidget(field);
    if (!after.isEmpty())
        row->addWidget(new QLabel(after, w));
    row->addStretch();
    return w;
}

}  // namespace

// ---- the add and modify dialogs -------------------------------------------------------

ReminderDialog::ReminderDialog(db::TF_DataModule& dm, const common::RunState& state, const QString& caption,
                               ReminderForm initial, std::optional<qint64> id, QWidget* parent)
    : QDialog(parent),
      rbStock(new QRadioButton(QString::fromUtf16(kStockAlarmNote), this)),
      rbExpiry(new QRadioButton(QString::fromUtf16(kExpiryNote), this)),
      tts(new QSpinBox(this)),
      comFs(new QComboBox(this)),
      comDx(new QComboBox(this)),
      panels(new QStackedWidget(this)),
      dtpDate(new QDateEdit(this)),
      comDay(new QComboBox(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnExit(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state),
      initial_(std::move(initial)),
      id_(id)
{
    setWindowTitle(caption);
    tts->setRange(0, 9999);   // tx_ts holds four digits
    // The entry index is the position in kSchedules, and form() turns it back that way, so the
    // entries must stay unsorted and complete.
    for (Schedule s : kSchedules)
        comFs->addItem(scheduleText(s));
    dtpDate->setDisplayFormat(QString::fromUtf16(db::kDateFormat));
    dtpDate->setCalendarPopup(true);
    for (int day = 1; day <= 31; ++day)
        comDay->addItem(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));

    auto* content = new QButtonGroup(this);
    content->addButton(rbStock);
    content->addButton(rbExpiry);

    // One panel per schedule, in the order of the schedule list.
    auto* once = labelled(QStringLiteral("提醒时间："), dtpDate, panels);
    // A daily reminder has nothing more to set, but its empty page keeps the later pages at the
    // index of their schedule.
    auto* daily = new QWidget(panels);
    auto* weekly = new QWidget(panels);
    auto* days = new QHBoxLayout(weekly);
    days->setContentsMargins(0, 0, 0, 0);
    for (int d = 0; d < 7; ++d) {
        chkDay[d] = new QCheckBox(QString::fromUtf16(kWeekdayCaptions[d]), weekly);
        days->addWidget(chkDay[d]);
    }
    days->addStretch();
    auto* monthly = labelled(QStringLiteral("提醒时间："), comDay, panels, QStringLiteral("日"));
    for (QWidget* p : {once, daily, weekly, monthly})
        panels->addWidget(p);

    auto* box = new QGroupBox(QStringLiteral("提醒设置"), this);
    auto* grid = new QGridLayout(box);
    auto* contentRow = new QHBoxLayout;
    contentRow->addWidget(rbStock);
    contentRow->addWidget(rbExpiry);
    contentRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("提醒内容："), box), 0, 0);
    grid->addLayout(contentRow, 0, 1);
    grid->addWidget(labelled(QStringLiteral("提醒还有"), tts, box, QStringLiteral("天到期的商品")), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("提醒方式："), box), 2, 0);
    grid->addWidget(comFs, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("提醒对象："), box), 3, 0);
    grid->addWidget(comDx, 3, 1);
    grid->addWidget(panels, 4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(ui::dialogButtonRow({btnOK, btnExit}));
    resize(460, 280);

    // Connected after the entries are added, so filling the list does not call comFsChange().
    connect(comFs, &QComboBox::currentIndexChanged, this, [this](int) { comFsChange(); });
    // clicked does not come from setChecked(), so showForm() can set the buttons without
    // contentClick() altering the days it is about to show.
    connect(rbStock, &QRadioButton::clicked, this, [this] { contentClick(ReminderContent::StockAlarm); });
    connect(rbExpiry, &QRadioButton::clicked, this, [this] { contentClick(ReminderContent::Expiry); });
    connect(btnOK, &QPushButton::clicked, this, &ReminderDialog::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return ui::mainKeyOrEscape(*this, key, [this] { btnOKClick(); }); });
}

void ReminderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// The combo box has to be filled before showForm() looks for the target in it. As this runs on
// each show, the controls start from initial_ again.
void ReminderDialog::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    ui::fillCodeCombo(comDx, dm_, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                      QStringLiteral("id"), QString::fromUtf16(kEverybody));
    showForm(initial_);
}

void ReminderDialog::showForm(const ReminderForm& f)
{
    // Qt ignores unchecking the checked button of an exclusive group, but the button that is set
    // to true releases the other, so exactly one ends up checked.
    rbStock->setChecked(f.content == ReminderContent::StockAlarm);
    rbExpiry->setChecked(f.content == ReminderContent::Expiry);
    tts->setValue(f.days);
    tts->setEnabled(f.daysEditable);
    comFs->setCurrentIndex(schedulePage(f.schedule));
    // currentIndexChanged is not emitted when the index stays the same, so the panel is set here
    // in either case.
    comFsChange();
    dtpDate->setDate(f.date);
    for (int d = 0; d < 7; ++d)
        chkDay[d]->setChecked(f.weekdays[size_t(d)]);
    // The entries run from 01 to 31, so day 15 stands at index 14; form() adds the 1 back.
    comDay->setCurrentIndex(f.monthDay - 1);
    int target = comDx->findText(f.target);
    if (target < 0) {
        // An operator since renamed or removed: his reminder keeps its target until changed.
        comDx->addItem(f.target);
        target = comDx->count() - 1;
    }
    comDx->setCurrentIndex(target);
}

void ReminderDialog::comFsChange()
{
    panels->setCurrentIndex(std::max(comFs->currentIndex(), 0));
}

// chooseContent() works on a copy of the current form, and only the days and whether they can be
// edited go back to the controls. The other entries stay as the user left them.
void ReminderDialog::contentClick(ReminderContent content)
{
    ReminderForm f = form();
    f.chooseContent(content);
    tts->setValue(f.days);
    tts->setEnabled(f.daysEditable);
}

// Starts from initial_ so that whatever has no control here reaches saving unchanged; the rest is
// overwritten from the controls.
ReminderForm ReminderDialog::form() const
{
    ReminderForm f = initial_;
    f.content = rbStock->isChecked() ? ReminderContent::StockAlarm : ReminderContent::Expiry;
    f.days = tts->value();
    f.daysEditable = tts->isEnabled();
    // Reverses schedulePage(): index 2 gives the third schedule. An index of -1, when nothing is
    // selected, is raised to 0 to stay inside the array.
    f.schedule = kSchedules[std::clamp(comFs->currentIndex(), 0, 3)];
    f.target = comDx->currentText();
    f.date = dtpDate->date();
    for (int d = 0; d < 7; ++d)
        f.weekdays[size_t(d)] = chkDay[d]->isChecked();
    f.monthDay = comDay->currentIndex() + 1;
    return f;
}

// Saves what the controls show under id_, which is empty for a new reminder, and keeps the id that
// saveReminder() answers. Callers take Accepted to mean saved, so accept() has to stay behind the
// save.
void ReminderDialog::btnOKClick()
{
    savedId_ = saveReminder(dm_, state_, form(), id_);
    accept();
}

TF_Sjtxgl_Add::TF_Sjtxgl_Add(db::TF_DataModule& dm, const common::RunState& state, const QString& goodsCode,
                             QWidget* parent)
    : ReminderDialog(dm, state, QStringLiteral("添加商品提醒"), ReminderForm::forNew(dm.clock().today(), goodsCode),
                     std::nullopt, parent)
{
}

TF_Sjtxgl_Modi::TF_Sjtxgl_Modi(db::TF_DataModule& dm, const common::RunState& state, qint64 id,
                               const ReminderForm& reminder, QWidget* parent)
    : ReminderDialog(dm, state, QStringLiteral("修改商品提醒"), reminder, id, parent)
{
}

bool addReminder(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent, const DialogRunner& run)
{
    TF_Sjtxgl_Add dialog(dm, state, {}, parent);
    return run(dialog) == QDialog::Accepted;
}

bool modifyReminder(db::TF_DataModule& dm, const common::RunState& state, qint64 id, QWidget* parent,
                    const DialogRunner& run)
{
    // Read by id at this moment instead of taken from the list, which is not renewed after a
    // change and may still show old values.
    const std::optional<ReminderForm> reminder = loadReminder(dm, id, dm.clock().today());
    if (!reminder)
        return false;
    TF_Sjtxgl_Modi dialog(dm, state, id, *reminder, parent);
    return run(dialog) == QDialog::Accepted;
}

// ---- the management window --------------------------------------------------------------

TF_Sjtxgl2::TF_Sjtxgl2(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent)
    : QDialog(parent), dm_(dm), state_(state), list_(dm.query(u"Q_Sjtx4")), page_(new ui::ListPage(this))
{
    setWindowTitle(QStringLiteral("事件提醒管理"));
    runDialog = [](QDialog& d) { return d.exec(); };
    printOutput = [](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); };

    connect(page_->addButton(QStringLiteral("btnAdd"), QStringLiteral("增加")), &QPushButton::clicked, this,
            &TF_Sjtxgl2::btnAddClick);
    connect(page_->addButton(QStringLiteral("btnModi"), QStringLiteral("修改")), &QPushButton::clicked, this,
            &TF_Sjtxgl2::btnModiClick);
    connect(page_->addButton(QStringLiteral("btnDele"), QStringLiteral("删除")), &QPushButton::clicked, this,
            &TF_Sjtxgl2::btnDeleClick);
    connect(page_->addButton(QStringLiteral("btnPrin"), QStringLiteral("打印")), &QPushButton::clicked, this,
            &TF_Sjtxgl2::btnPrinClick);
    connect(page_->addButton(QStringLiteral("btnExit"), QStringLiteral("退出")), &QPushButton::clicked, this,
            &QDialog::reject);
    page_->searchLabel()->setText(QStringLiteral("查询内容："));
    page_->searchButton()->setText(QStringLiteral("查询(F2)"));
    // Enter in the search field already searches through returnPressed; as an auto default button
    // this one could be pressed by the same Enter and run the query twice.
    page_->searchButton()->setAutoDefault(false);
    page_->dateRange()->show();

    page_->grid()->setDataset(list_, {
                                         {QStringLiteral("tx_sj"), QStringLiteral("提醒时间")},
                                         {QStringLiteral("tx_fstxt"), QStringLiteral("提醒方式")},
                                         {QStringLiteral("tx_dx"), QStringLiteral("提醒对象")},
                                         {QStringLiteral("tx_ts"), QStringLiteral("提前天数")},
                                         {QStringLiteral("tx_note"), QStringLiteral("提醒内容")},
                                         {QStringLiteral("zt"), QStringLiteral("状态")},
                                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                                     });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    resize(900, 560);

    connect(page_->searchButton(), &QPushButton::clicked, this, &TF_Sjtxgl2::btnSearchClick);
    connect(page_->searchEdit(), &QLineEdit::returnPressed, this, &TF_Sjtxgl2::btnSearchClick);
    connect(page_->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Sjtxgl2::btnSearchClick);
    connect(page_->grid(), &ui::DataGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connect(&list_, &db::Dataset::reset, this, &TF_Sjtxgl2::updateFooter);
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2)
            return false;
        btnSearchClick();
        return true;
    });
}

void TF_Sjtxgl2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs on each show: an earlier search text is dropped and the date range is opened on today
// before btnSearchClick(), which reads both controls.
void TF_Sjtxgl2::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    const QDate today = dm_.clock().today();
    page_->searchEdit()->clear();
    page_->dateRange()->openOn(today);
    btnSearchClick();
}

void TF_Sjtxgl2::btnSearchClick()
{
    const ListStatement s = reminderListStatement(common::safeText(common::trimBlanks(page_->searchEdit()->text())),
                                                  page_->dateRange()->from(), page_->dateRange()->to());
    dm_.openQuery(list_, s.sql, s.params);
}

// Guards the handlers that need a row. active() is asked first, so a closed dataset is not asked
// for its contents.
bool TF_Sjtxgl2::hasRows() const
{
    return list_.active() && !list_.isEmpty();
}

void TF_Sjtxgl2::updateFooter()
{
    page_->grid()->setFooterText(u"tx_sj", QStringLiteral("数量：") + QString::number(list_.active() ? list_.recordCount() : 0));
}

// The list stays as it is after adding or changing: the next search shows the change.
void TF_Sjtxgl2::btnAddClick()
{
    addReminder(dm_, state_, this, runDialog);
}

// Hands on only the id of the dataset's current row. A double click on the grid comes here too.
void TF_Sjtxgl2::btnModiClick()
{
    if (!hasRows())
        return;
    modifyReminder(dm_, state_, list_.fieldByName(u"id").asInteger(), this, runDialog);
}

void TF_Sjtxgl2::btnDeleClick()
{
    if (!hasRows() || !ui::confirm(QString::fromUtf16(kDeleteReminderQuestion), this))
        return;
    list_.remove();
}

// Prints from the list dataset and passes the dates of the range bar along. output has to outlive
// the call, which works on a reference to it. Only a failed result shows a message.
void TF_Sjtxgl2::btnPrinClick()
{
    if (!hasRows())
        return;
    const auto output = printOutput(this);
    if (const common::PrintResult r =
            printReminderList(dm_, list_, page_->dateRange()->from(), page_->dateRange()->to(), *output);
        !r.ok())
        ui::notice(r.message, this);
}

// Accepting, rejecting and closing the window all pass through here, so the dataset is closed
// whichever way the window is left; the next show opens it again through FormActivate().
void TF_Sjtxgl2::done(int result)
{
    list_.close();
    QDialog::done(result);
}

}  // namespace shell
