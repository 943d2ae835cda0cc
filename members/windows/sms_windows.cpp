/*
 * Two dialogs for text messages: one edits the gateway account and the message templates, the
 * other writes a batch, sends it, and searches, deletes or resends what has gone out. A batch is
 * known by the number in jsn: adding or removing members works on the stored rows under that
 * number, and openBatch then reads them back into the grid. The handlers pass field values to
 * functions that do the storing and sending, and show the refusals these return. The datasets are
 * borrowed from the data module, so leaving goes through reject, which settles an unsent batch
 * before it closes them.
 */
#include "members/windows/sms_windows.h"

#include "members/sms_batch.h"
#include "members/texts.h"
#include "members/windows/top_up_windows.h"

#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }

void openStatement(db::TF_DataModule& dm, db::Dataset& ds, const Statement& st) { dm.openQuery(ds, st.sql, st.params); }

// An editor that holds at most 200 characters. QPlainTextEdit has no maximum length of its own, so
// the limit is applied after the change, to typed, pasted and loaded text alike.
QPlainTextEdit* templateEdit(QWidget* parent)
{
    auto* e = new QPlainTextEdit(parent);
    e->setMaximumHeight(70);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] {
        if (e->toPlainText().size() > 200) {
            // Setting the text fires textChanged again from inside this handler. The second pass
            // sees exactly 200 characters and stops, so the test must stay "greater than". A paste
            // that makes 230 characters loses the last 30, and the cursor, which setPlainText puts
            // at the start, is moved back to the end.
            e->setPlainText(e->toPlainText().left(200));
            e->moveCursor(QTextCursor::End);
        }
    });
    return e;
}

}  // namespace

// ---- TF_Sms_Cs ----------------------------------------------------------------------------

TF_Sms_Cs::TF_Sms_Cs(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      tsign(new QLineEdit(this)),
      tuser(new QLineEdit(this)),
      tpwd(new QLineEdit(this)),
      tcznote(templateEdit(this)),
      txfnote(templateEdit(this)),
      dm_(dm),
      state_(state)
{
    setWindowTitle(QStringLiteral("短信参数定义"));
    tsign->setMaxLength(16);
    tuser->setMaxLength(32);
    tpwd->setMaxLength(32);
    ui::makePasswordField(tpwd);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("短信签名："), tsign);
    form->addRow(QStringLiteral("用户名："), tuser);
    form->addRow(QStringLiteral("密码："), tpwd);
    form->addRow(QStringLiteral("充值短信："), tcznote);
    form->addRow(QStringLiteral("消费短信："), txfnote);
    layout->addLayout(form);
    auto* help = new QLabel(msg(texts::kSmsTemplateHelp), this);
    help->setWordWrap(true);
    layout->addWidget(help);
    layout->addLayout(ui::saveExitRow(this, [this] { btnOkClick(); }, QStringLiteral("确定(F5)"), true));
    // The stored row is read afresh whenever the dialog is built, so cancelling needs no undo: the
    // edits live in the fields until btnOkClick writes them.
    const SmsSettingsRow row = loadSmsSettingsRow(dm, state);
    tsign->setText(row.signature.left(16));
    tuser->setText(row.user);
    tpwd->setText(row.password);
    tcznote->setPlainText(row.topUpTemplate);
    txfnote->setPlainText(row.saleTemplate);
}

void TF_Sms_Cs::btnOkClick()
{
    // The row is filled by position. Two fields swapped here would still compile, since all five
    // are strings, and would store for example the password as the user name.
    const SmsSettingsRow row{tsign->text(), tuser->text(), tpwd->text(), tcznote->toPlainText(), txfnote->toPlainText()};
    // An empty string means the row was saved. A refusal keeps the dialog open with what was
    // typed, so the operator can correct it.
    if (const QString refusal = saveSmsSettingsRow(dm_, state_, row); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    accept();
}

// ---- TF_Sms -------------------------------------------------------------------------------

TF_Sms::TF_Sms(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent),
      pages(new QTabWidget(this)),
      tnote(templateEdit(this)),
      dateCg(new QDateEdit(this)),
      jsn(new QLineEdit(this)),
      batch(new ui::DataGrid(this)),
      picker(new QFrame(this)),
      pickerKey(new QLineEdit(this)),
      pickerGrid(new ui::DataGrid(this)),
      sent(new ui::ListPage(this)),
      runDialog([](QDialog& d) { return d.exec(); }),
      gateway(installationGateway(dm)),
      dm_(dm),
      state_(state),
      members_(dm.query(u"Q_GoodsThxs")),
      batchRows_(dm.query(u"Q_Sms")),
      sentRows_(dm.query(u"Q_SmsList"))
{
    setWindowTitle(QStringLiteral("发送短信"));
    tnote->setMaximumHeight(90);
    jsn->setReadOnly(true);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);

    // Page 1: the batch being written.
    auto* compose = new QWidget(pages);
    auto* c = new QVBoxLayout(compose);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("单据号："), compose));
    head->addWidget(jsn);
    head->addWidget(new QLabel(QStringLiteral("发送日期："), compose));
    head->addWidget(dateCg);
    head->addStretch();
    // Caption and handler pairs, so a new button needs one more entry here and a method without
    // parameters.
    const std::pair<const char16_t*, void (TF_Sms::*)()> actions[] = {
        {u"添加会员(F2)", &TF_Sms::showPicker}, {u"删除", &TF_Sms::removeRow}, {u"发送(F5)", &TF_Sms::btnOKClick},
        {u"短信参数", &TF_Sms::openSettings}};
    for (const auto& [caption, handler] : actions) {
        auto* b = new QPushButton(QString::fromUtf16(caption), compose);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line
        // edit could then press one of these, adding or sending by accident.
        b->setAutoDefault(false);
        head->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
    }
    auto* quit = new QPushButton(QStringLiteral("退出"), compose);
    quit->setAutoDefault(false);
    head->addWidget(quit);
    connect(quit, &QPushButton::clicked, this, &TF_Sms::reject);
    c->addLayout(head);
    c->addWidget(new QLabel(QStringLiteral("短信内容："), compose));
    c->addWidget(tnote);
    auto* help = new QLabel(msg(texts::kSmsTemplateHelp), compose);
    help->setWordWrap(true);
    c->addWidget(help);
    batch->setDataset(batchRows_, {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                                   {QStringLiteral("hy_bh"), QStringLiteral("会员编号")},
                                   {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                                   {QStringLiteral("hy_mobile"), QStringLiteral("会员手机")},
                                   {QStringLiteral("hy_sr"), QStringLiteral("会员生日")},
                                   {QStringLiteral("hy_address"), QStringLiteral("地址")}});
    c->addWidget(batch, 1);

    // The member picker, shown over the batch while members are added.
    auto* p = new QVBoxLayout(picker);
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("查找会员(F2)："), picker));
    find->addWidget(pickerKey);
    find->addWidget(new QLabel(QStringLiteral("按住[Shift]键可以多选"), picker));
    p->addLayout(find);
    pickerGrid->setDataset(members_, {{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                                      {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                                      {QStringLiteral("hy_mobile"), QStringLiteral("手机")},
                                      {QStringLiteral("hy_sr"), QStringLiteral("会员生日")},
                                      {QStringLiteral("hy_address"), QStringLiteral("地址")}});
    pickerGrid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    p->addWidget(pickerGrid, 1);
    auto* ok = new QPushButton(QStringLiteral("确定(F5)"), picker);
    auto* hide = new QPushButton(QStringLiteral("退出(Esc)"), picker);
    p->addLayout(ui::dialogButtonRow({ok, hide}));
    connect(ok, &QPushButton::clicked, this, &TF_Sms::pickerOkClick);
    connect(hide, &QPushButton::clicked, picker, &QWidget::hide);
    picker->setFrameShape(QFrame::StyledPanel);
    c->addWidget(picker, 1);
    // Narrows the picker while the operator types. The text is trimmed first, so a box with
    // nothing but spaces shows the full list again.
    connect(pickerKey, &QLineEdit::textChanged, this, [this](const QString& typed) {
        const QString key = typed.trimmed();
        if (key.isEmpty()) {
            members_.setFilter({});
            return;
        }
        // The key is captured by value because the dataset keeps using the filter after this
        // handler has returned. A row stays when one of the five fields contains the key, ignoring
        // case; hy_jm and hy_sn are searched though the grid has no column for them, so a match
        // may have no visible cause.
        members_.setFilter([key](const db::RowRef& row) {
            for (const char16_t* f : {u"hy_name", u"hy_jm", u"hy_sn", u"hy_mobile", u"hy_address"})
                if (row.text(QStringView(f)).contains(key, Qt::CaseInsensitive))
                    return true;
            return false;
        });
    });
    pages->addTab(compose, QStringLiteral("发送短信"));

    // Page 2: the messages sent.
    sent->dateRange()->show();
    sent->searchButton()->setText(QStringLiteral("查询(F2)"));
    connect(sent->searchButton(), &QPushButton::clicked, this, &TF_Sms::searchSent);
    connect(sent->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Sms::searchSent);
    const std::pair<const char16_t*, void (TF_Sms::*)()> sentActions[] = {
        {u"删除", &TF_Sms::deleteSent}, {u"删除全部", &TF_Sms::deleteAll}, {u"重发短信", &TF_Sms::resend},
        {u"短信参数", &TF_Sms::openSettings}};
    for (const auto& [caption, handler] : sentActions)
        connect(sent->addButton(QString(), QString::fromUtf16(caption)), &QPushButton::clicked, this, handler);
    connect(sent->addButton(QStringLiteral("btnExport"), QStringLiteral("导出")), &QPushButton::clicked, this,
            [this] { sent->exportToExcel(QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls")); });
    sent->grid()->setDataset(sentRows_, {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                                         {QStringLiteral("sms_rq"), QStringLiteral("发信日期")},
                                         {QStringLiteral("hy_bh"), QStringLiteral("会员编号")},
                                         {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                                         {QStringLiteral("hy_mobile"), QStringLiteral("手机")},
                                         {QStringLiteral("hy_sr"), QStringLiteral("会员生日")},
                                         {QStringLiteral("hy_address"), QStringLiteral("联系地址")},
                                         {QStringLiteral("sms_note"), QStringLiteral("短信内容")},
                                         {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    pages->addTab(sent, QStringLiteral("已发短信"));
    // The sent list is loaded when its page comes up, not when the window opens. Coming back to
    // the page searches again, so a batch sent in between is picked up.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            searchSent();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(1000, 680);
    // Another date may mean another number for the batch. The number has to be in jsn before
    // openBatch runs, because openBatch selects the rows by what jsn shows.
    connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        jsn->setText(renumberBatch(dm_, state_, jsn->text(), d));
        openBatch();
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    // Runs last, since it needs the widgets, datasets and connections made above. It can open the
    // settings dialog while the constructor is still running, so that first call uses the
    // runDialog set in the initializer list, not one assigned by the caller later.
    FormActivate();
}

// Puts the window in its starting state with a new batch number. The constructor calls it, and
// btnOKClick calls it again after a batch has been sent.
void TF_Sms::FormActivate()
{
    pages->setCurrentIndex(0);
    picker->hide();
    tnote->setPlainText(QString::fromUtf16(kBatchStartText));
    const QDate today = dm_.clock().today();
    {
        // Without the blocker, setDate would fire dateChanged and renumber the batch still named
        // in jsn, which after a send is the one just finished. The fresh number is fetched a few
        // steps below.
        const QSignalBlocker quiet(dateCg);
        dateCg->setDate(today);
    }
    sent->dateRange()->openOn(today);
    // The new number must be in place before openBatch, or the grid would show the previous batch.
    jsn->setText(newSmsNumber(dm_));
    openStatement(dm_, members_, smsPickerStatement());
    openBatch();
    // A missing account does not close the window: the operator is told, gets the settings dialog,
    // and can go on whether or not it was filled in.
    if (!smsAccountDefined(dm_)) {
        ui::notice(msg(texts::kSmsNotDefinedOnOpen), this);
        openSettings();
    }
}

// Reloads the batch by its number and the current operator's name and refreshes the record count.
// Handlers that change the stored rows call it afterwards, since the grid shows what was last
// read.
void TF_Sms::openBatch()
{
    openStatement(dm_, batchRows_, smsBatchStatement(jsn->text(), state_.curOperatorName));
    batch->setFooterText(u"gl_djh", QStringLiteral("记录数：") + QString::number(batchRows_.recordCount()));
}

void TF_Sms::showPicker()
{
    picker->show();
    pickerKey->setFocus();
}

void TF_Sms::pickerOkClick()
{
    // Collects hy_sn, which the grid does not show, instead of the card number it does. The grid's
    // row numbers are used directly as dataset rows. With nothing selected the loop gets an empty
    // list and the notice below follows, with the picker left open.
    QStringList codes;
    for (int row : pickerGrid->view()->selectionModel()->hasSelection() ? pickerGrid->selectedRows() : QList<int>{})
        codes << members_.text(row, members_.fieldIndex(u"hy_sn"));
    if (codes.isEmpty()) {
        ui::notice(msg(texts::kPickMembers), this);
        return;
    }
    addBatchMembers(dm_, state_, jsn->text(), codes);
    openBatch();
    picker->hide();
}

void TF_Sms::removeRow()
{
    // The emptiness test comes first, so an empty batch raises no question and the id below is
    // read from an existing record.
    if (batchRows_.isEmpty() || !ui::confirm(msg(texts::kConfirmRemoveBatchRow), this))
        return;
    removeBatchRow(dm_, batchRows_.fieldByName(u"id").asInteger());
    openBatch();
}

// Sends the batch under the number shown. A refusal leaves number, text and rows as they are for
// another try. Otherwise the counts are reported: with 10 messages of which 7 were accepted, the
// text names 7 and a second part names the 3 left.
void TF_Sms::btnOKClick()
{
    const SmsBatchResult r = sendSmsBatch(dm_, state_, *gateway, jsn->text(), dateCg->date(), tnote->toPlainText());
    if (!r.refusal.isEmpty()) {
        ui::notice(r.refusal, this);
        return;
    }
    // Says how many the gateway took, never success when none left.
    ui::notice(msg(texts::kSmsSentCount).arg(r.accepted) +
                   (r.accepted < r.count ? msg(texts::kSmsLeftCount).arg(r.count - r.accepted) : QString()),
               this);
    FormActivate();
}

// Reads the sent messages for the chosen dates and search text. The handlers that delete or resend
// call it too, so the list and its count follow their changes.
void TF_Sms::searchSent()
{
    openStatement(dm_, sentRows_, sentSmsStatement(sent->dateRange()->from(), sent->dateRange()->to(), sent->searchEdit()->text()));
    sent->grid()->setFooterText(u"gl_djh", QStringLiteral("记录数：") + QString::number(sentRows_.recordCount()));
}

void TF_Sms::deleteSent()
{
    if (sentRows_.isEmpty() || !ui::confirm(msg(texts::kConfirmDeleteSent), this))
        return;
    deleteSentSms(dm_, sentRows_.fieldByName(u"id").asInteger());
    searchSent();
}

void TF_Sms::deleteAll()
{
    if (!ui::confirm(msg(texts::kConfirmDeleteAllSms), this))
        return;
    // No dates or search text are passed on, so the deletion is not narrowed to the rows the list
    // happens to show.
    deleteAllSms(dm_);
    searchSent();
}

void TF_Sms::resend()
{
    if (sentRows_.isEmpty())
        return;
    if (!ui::confirm(msg(texts::kConfirmResendSms).arg(sentRows_.fieldByName(u"hy_name").asString()), this))
        return;
    // The id is taken from the current record before searchSent reloads the list, which may leave
    // another record current. The reload also comes before the notice, so the list behind the
    // message is already up to date.
    const bool accepted = resendSms(dm_, state_, *gateway, sentRows_.fieldByName(u"id").asInteger());
    searchSent();
    ui::notice(accepted ? msg(texts::kSmsResent) : msg(texts::kSmsNotSent), this);
}

void TF_Sms::openSettings()
{
    // The result of the dialog is not needed: it saves its own row on OK, and the sending
    // functions take no settings from this window.
    TF_Sms_Cs d(dm_, state_, this);
    runDialog(d);
}

bool TF_Sms::FormKeyDown(QKeyEvent& key)
{
    // The picker counts as active when it is visible and holds the focus. With the focus back in
    // the batch, the keys act on the window even if the picker is still showing.
    const bool inPicker = picker->isVisible() && picker->isAncestorOf(focusWidget());
    switch (key.key()) {
    case Qt::Key_F2:
        if (inPicker)
            pickerKey->setFocus();
        else if (pages->currentIndex() == 0)
            showPicker();
        else
            searchSent();
        return true;
    case Qt::Key_F5:
        if (inPicker)
            pickerOkClick();
        else
            btnOKClick();
        return true;
    // Handled here because QDialog would answer Escape by rejecting the whole window, while in the
    // picker it should go no further than hiding the picker.
    case Qt::Key_Escape:
        if (inPicker)
            picker->hide();
        else
            reject();
        return true;
    default: return false;
    }
}

// An unsent batch asks before the window goes: send it, drop it, or stay.
bool TF_Sms::closing()
{
    // The return value tells reject whether it may go on. An empty batch has nothing to lose and
    // raises no question.
    if (batchRows_.isEmpty())
        return true;
    switch (ui::askSaveDocument(this)) {
    case ui::Button::Yes: {
        const SmsBatchResult r = sendSmsBatch(dm_, state_, *gateway, jsn->text(), dateCg->date(), tnote->toPlainText());
        // A refused send cancels the closing, so the batch stays on screen with the reason.
        if (!r.refusal.isEmpty()) {
            ui::notice(r.refusal, this);
            return false;
        }
        return true;
    }
    case ui::Button::No: discardBatch(dm_, state_, jsn->text()); return true;
    default: return false;
    }
}

// The exit button, Escape and the title bar's close all end up here, so the question about the
// unsent batch is asked in one place. It must come before the datasets are closed, because
// closing() looks at the batch rows.
void TF_Sms::reject()
{
    if (!closing())
        return;
    // The picker's list is shared: the next window opens it unfiltered, its search box empty.
    members_.setFilter({});
    for (db::Dataset* ds : {&batchRows_, &members_, &sentRows_})
        ds->close();
    QDialog::reject();
}

void TF_Sms::closeEvent(QCloseEvent* event)
{
    // The event is ignored so that reject alone decides: it hides the dialog through
    // QDialog::reject, or leaves it open when the operator chooses to stay.
    event->ignore();
    reject();
}

}  // namespace members
