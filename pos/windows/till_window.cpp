// The till's screen and its life: the controls, the login when the program's window is first
// shown, the start-up, a new sale on the screen, the bottom panel, and leaving the till.

#include "pos/windows/till_window.h"

#include "common/operator_log.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/installation.h"
#include "members/sms.h"
#include "pos/open_sale.h"
#include "pos/texts.h"
#include "pos/till_start.h"
#include "pos/windows/serial_line.h"
#include "pos/windows/supervisor_dialog.h"
#include "pos/windows/till_member_panel.h"
#include "pos/windows/till_price_panel.h"
#include "posting/gift_instalments.h"
#include "report/windows/printer_output.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/error_rule.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace pos {

namespace {

// The barcode field drops the characters that would disturb a search and types letters in
// upper case, as the scanner sends them.
class BarcodeEdit : public ui::SearchEdit {
public:
    using ui::SearchEdit::SearchEdit;

protected:
    // Only a single letter from a to z is replaced, so "a" arrives as "A". Digits, and keys
    // without text such as the arrows, go on unchanged. The replacement keeps the key code and the
    // modifiers, so shortcuts still match.
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text();
        if (typed.size() == 1 && typed[0] >= u'a' && typed[0] <= u'z') {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper());
            ui::SearchEdit::keyPressEvent(&upper);
            return;
        }
        ui::SearchEdit::keyPressEvent(event);
    }
};

QString softwareName()
{
    return QString::fromUtf16(db::vendorShortBrand) + QString::fromUtf16(kSoftwareSuffix);
}

}  // namespace

// For the window that logs in by itself: dm_ and state_ are not set here but in FormShow, so code
// that runs before the login must not use them.
TF_PosMainForm::TF_PosMainForm(TillWindows windows)
    : QMainWindow(nullptr), windows_(std::move(windows)), logsIn_(true)
{
    build();
    // The login gets these two steps as functions through loginSteps_, which FormShow hands to
    // windows_.login.
    loginSteps_.hasRight = [](db::TF_DataModule& dm, const common::RunState& state, const QString& group, int position) {
        return common::hasRight(dm, state, group, position);
    };
    loginSteps_.creditGiftInstalments = [](db::TF_DataModule& dm, const common::RunState& state) {
        posting::creditGiftInstalments(dm, state);
    };
}

// For a caller that already has its data module and run state. Only their addresses are kept, so
// both must outlive the window.
TF_PosMainForm::TF_PosMainForm(db::TF_DataModule& dm, common::RunState& state, TillWindows windows,
                               QWidget* parent)
    : QMainWindow(parent), dm_(&dm), state_(&state), windows_(std::move(windows))
{
    build();
}

TF_PosMainForm::~TF_PosMainForm() = default;

// Creates the controls and the default actions. connectControls comes last because it uses the
// grids, panels and buttons made before it.
void TF_PosMainForm::build()
{
    setWindowTitle(QString::fromUtf16(kMainCaption));
    resize(1024, 740);
    // These members hold the default actions and are called through the member each time, so one
    // set after construction takes the place of the default.
    runModal = [](QDialog& d) { return d.exec(); };
    endProgram = [] { QCoreApplication::exit(0); };
    posFk = [this] { payOpenSale(); };
    serialLine = [] { return std::make_unique<QtSerialLine>(); };
    // Each call makes a new output that the caller owns. The number of copies counts only for the
    // printer, not for the preview.
    receiptOutput = [this](bool preview, int copies) -> std::unique_ptr<report::ReportOutput> {
        if (preview)
            return std::make_unique<report::PreviewOutput>(this);
        return std::make_unique<report::PrinterOutput>(QString(), copies);
    };

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);

    layout->addLayout(buildTopBar(central));
    layout->addLayout(buildEntryLine(central));

    cxGrid1 = new ui::DataGrid(central);
    cxGrid1->setVisible(false);
    cxGrid = new ui::DataGrid(central);
    // The stretch factors share the spare height one to two while the picker is shown. When it is
    // hidden the line grid has all of it.
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxGrid, 2);

    // The quantity and price panel floats over the grid.
    RzPanel_Spsl = new TillPricePanel(central);

    // Like the price panel, the picture is in no layout, so it keeps the size given here and
    // startUp has to move it into place.
    Image_Pic = new QLabel(central);
    Image_Pic->setFrameShape(QFrame::Box);
    Image_Pic->setScaledContents(true);
    Image_Pic->resize(230, 230);
    Image_Pic->setVisible(false);

    RzPanel_Bottom = new TillMemberPanel(central);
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
    connectControls();
}

// The company, number, cashier, staff and store along the top, and the settings button.
QHBoxLayout* TF_PosMainForm::buildTopBar(QWidget* central)
{
    // The controls belong to central. The layout itself gets its owner only when build adds it to
    // the main layout.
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
    return top;
}

// The barcode field and the total.
QHBoxLayout* TF_PosMainForm::buildEntryLine(QWidget* central)
{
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
    return entry;
}

void TF_PosMainForm::connectControls()
{
    connect(tbh, &QLineEdit::returnPressed, this, [this] {
        QString key = tbh->text().trimmed();
        // Only the text before the first full-width comma is searched: "AB12，3" looks for "AB12".
        // A text that begins with the comma leaves an empty key and starts no search.
        const qsizetype comma = key.indexOf(u'，');
        if (comma >= 0)
            key = key.left(comma);
        if (!key.isEmpty())
            setFilterGoods(key);
    });
    // Enter and a double click on a row of the picker; its own Enter then goes on to the
    // window, which has nothing more to do with it.
    connect(cxGrid1->view(), &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // The activated row of the view is made the current row of the dataset, because
        // selectGoods reads the dataset and not the view's selection.
        dm_->query(u"Q_PosGoods").moveTo(index.row());
        selectGoods();
    });
    connect(cxGrid, &ui::DataGrid::rowClicked, this, [this](int) { closePanel(); });
    connect(RzPanel_Spsl, &TillPricePanel::saveRequested, this, &TF_PosMainForm::btnPanelSaveClick);
    connect(RzPanel_Spsl, &TillPricePanel::closeRequested, this, &TF_PosMainForm::closePanel);
    connect(RzPanel_Bottom, &TillMemberPanel::closeClicked, this, &TF_PosMainForm::btnCloseClick);
    connect(btnHelp1, &QPushButton::clicked, this, &TF_PosMainForm::btnHelp1Click);
    connect(btnHelp2, &QPushButton::clicked, this, &TF_PosMainForm::btnHelp2Click);
    connect(btnSet, &QPushButton::clicked, this, [this] { PopupMenu_Set->popup(btnSet->mapToGlobal(QPoint(0, 25))); });
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
}

// Dialogs opened through here all go through runModal, so replacing that one function changes how
// they are run.
int TF_PosMainForm::modal(QDialog& dialog)
{
    return runModal(dialog);
}

void TF_PosMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window can be shown many times in a run, but the login belongs to the first time only.
    // The flag is set before the timer, so a second show event cannot queue another login.
    if (shown_ || !logsIn_)
        return;
    shown_ = true;
    // After the message loop has started, so that ending the program from the login ends it.
    QTimer::singleShot(0, this, &TF_PosMainForm::FormShow);
}

// Takes the program's data module and run state, logs in and starts the till. Both pointers are
// set first because each later step works through them.
void TF_PosMainForm::FormShow()
{
    dm_ = db::F_DataModule;
    state_ = &common::runState();
    db::TF_DataModule& dm = *dm_;
    common::RunState& state = *state_;
    RzStatusPane_Soft->setText(softwareName());
    // The skin is optional, and an error in it is reported without stopping the login.
    if (windows_.applySkin)
        ui::catchErrors([&] { windows_.applySkin(dm); });
    bool goOn = false;
    try {
        // A missing login function counts as a refused login: goOn stays false and the program
        // ends.
        goOn = windows_.login && windows_.login(this, dm, state, loginSteps_);
    } catch (const std::exception& e) {
        // A login that could not finish has not checked the till's right: the till ends.
        ui::ApplicationEvents1Exception(e);
    }
    if (!goOn) {
        // The default endProgram only asks the event loop to stop and then comes back, so the
        // return is needed to keep startUp from running.
        endProgram();
        return;
    }
    // The log entry has its own error handling, so the till starts even when it cannot be written.
    ui::catchErrors([&] { common::writeLog(dm, state, QString::fromUtf16(kLogLogin)); });
    // The start-up runs here, once after the login: returning from a dialog activates the
    // window again and must find the same sale.
    startUp();
}

// Prepares the session, the devices and the first sale. The steps catch their errors separately,
// so a failed device, for one, does not stop the till from opening.
void TF_PosMainForm::startUp()
{
    db::TF_DataModule& dm = *dm_;
    common::RunState& state = *state_;
    ui::catchErrors([&] { startTill(dm, state, session_); });
    // A gateway that was set beforehand is kept.
    if (!gateway)
        gateway = members::installationGateway(dm);
    ui::catchErrors([&] {
        // If the settings or the devices cannot be loaded here, devices_ is not assigned. That is
        // why its users test it before each call.
        devices_ = std::make_unique<TillDevices>(setPoscs(dm, state), DevicePaths::load(dm.programFolder()), serialLine());
        const QString display = devices_->ComKxInit();
        if (!display.isEmpty())
            ui::notice(display, this);
    });
    RzPanel_Spsl->xsl->clear();
    fillLegend();
    RzStatusPane_Soft->setText(softwareName());
    compName->setText(state.companyShortName);
    setWindowTitle(QString::fromUtf16(db::vendorShortBrand) + QString::fromUtf16(kTillTitle)
                   + QString::fromUtf16(db::productVersion));
    // Comes after the devices so that the customer display gets its 0.00 from the first sale too.
    setInitValue({});
    // The till has the screen to itself: its frame too stays on a 1024x768 screen.
    showMaximized();
    Image_Pic->setVisible(false);
    // The size is read after showMaximized, so the place follows the maximized window. With a
    // width of 1024 and a height of 740 the picture lands at 784, 390, and its 230 pixels leave 10
    // free at the right.
    Image_Pic->move(width() - 240, height() - 350);
    // openGridViewData sets these two columns only when the grid takes its dataset. Here they
    // follow the setting at each start-up.
    cxGrid->setColumnVisible(u"ls_dzl", state.posAllowPriceEdit);
    cxGrid->setColumnVisible(u"ls_dhdj", state.posAllowPriceEdit);
}

// Puts a sale on the screen. An empty number takes a new one and clears the member; a given number
// shows that sale and leaves the member as it is. The member's balance is cleared in both cases.
void TF_PosMainForm::setInitValue(const QString& number)
{
    db::TF_DataModule& dm = *dm_;
    common::RunState& state = *state_;
    if (devices_)
        devices_->setMoneyValue(QStringLiteral("0.00"));
    ui::catchErrors([&] {
        session_.memberBalance.clear();
        QString no = number;
        if (no.isEmpty()) {
            no = newSaleNo(dm);
            session_.member = {};
            RzPanel_Bottom->clearMember();
        }
        session_.saleNo = no;
        gldjh->setText(no);
        hjje->setText(QStringLiteral("0"));
        showBottomLegend();
        QFont f = cxGrid->view()->font();
        f.setPointSize(gridFontSize(dm));
        cxGrid->view()->setFont(f);
        pos_Status->setText(QString::fromUtf16(kStatusIdle));
        pos_Name->setText(state.curOperatorName);
        tbh->setFocus();
        cxGrid1->setVisible(false);

        // Filling the list again loses the choice, so the name is remembered and looked up
        // afterwards. A name that is gone gives -1, and the first entry is taken.
        const QString staff = comUser->currentText();
        ui::fillStaffCombo(comUser, dm, state, QStringLiteral("u_xs"), {});
        if (comUser->count() == 0) {
            ui::notice(QString::fromUtf16(kNoStaff), this);
            // This leaves only the lambda: the stores, the keys and the lines are then not loaded.
            // The return for a missing store below skips the keys and the lines in the same way.
            return;
        }
        const int again = comUser->findText(staff);
        comUser->setCurrentIndex(again >= 0 ? again : 0);

        db::Params params;
        // storeCondition returns the text of the condition and fills params with its values, so
        // the two must go to the fill call together.
        const QString condition = storeCondition(state, params);
        ui::fillCodeComboWhere(comCk, dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                               QStringLiteral("id"), condition, {}, params);
        if (comCk->count() == 0) {
            ui::notice(QString::fromUtf16(kNoWarehouse), this);
            return;
        }
        // The till's own store is looked up by name. If it is not in the list, the first store is
        // taken.
        const int store = comCk->findText(tillStoreName(dm));
        comCk->setCurrentIndex(store >= 0 ? store : 0);
        comCk->setEnabled(true);
        session_.keys = loadKey(dm);
        openGridViewData(no);
    });
}

// The panel reports whether it now shows a member. With one, both help buttons are hidden, because
// the member takes the place of the help.
void TF_PosMainForm::showMember()
{
    const bool member = RzPanel_Bottom->showMember(session_.member, session_.memberBalance);
    btnHelp1->setVisible(!member);
    btnHelp2->setVisible(false);
}

void TF_PosMainForm::showBottomLegend()
{
    RzPanel_Bottom->showLegend();
    btnHelp1->setVisible(true);
    btnHelp2->setVisible(false);
}

// The member cannot be taken off a sale that has lines. Without lines the panel is hidden and the
// session's member and balance are cleared together, so that the next payment does not find the
// old ones.
void TF_PosMainForm::btnCloseClick()
{
    if (hasLines()) {
        ui::notice(QString::fromUtf16(kMemberBusy), this);
        return;
    }
    RzPanel_Bottom->hideMember();
    session_.memberBalance.clear();
    session_.member = {};
    btnHelp1->setVisible(false);
    btnHelp2->setVisible(true);
}

// The two help buttons are a pair: hiding the panel leaves only the one that brings it back, and
// btnHelp2Click does the reverse.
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

// The grid has no dataset until the first openGridViewData, so a null one counts as no lines. The
// status, the store lock, the member's close button and the exit question for an open sale depend
// on this answer.
bool TF_PosMainForm::hasLines() const
{
    const db::Dataset* lines = cxGrid->dataset();
    return lines && lines->active() && !lines->isEmpty();
}

// Returns 0 when there is no current line, so callers must test for 0 before they use the id.
std::int64_t TF_PosMainForm::currentLineId() const
{
    db::Dataset* lines = cxGrid->dataset();
    if (!lines || lines->recNo() < 0)
        return 0;
    return lines->fieldByName(u"id").asInteger();
}

// Gives the code behind the chosen entry, not the name shown, and an empty string when nothing is
// chosen.
QString TF_PosMainForm::currentStore() const
{
    return comCk->currentIndex() < 0 ? QString() : ui::getComboCode(comCk, comCk->currentIndex());
}

QString TF_PosMainForm::currentStaff() const
{
    return comUser->currentIndex() < 0 ? QString() : ui::getComboCode(comUser, comUser->currentIndex());
}

void TF_PosMainForm::closeEvent(QCloseEvent* event)
{
    // A window closed before the login has no data module and nothing to tidy away. After an
    // accepted close, closing_ lets a further close event pass without asking the questions again.
    if (closing_ || !dm_) {
        event->accept();
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
    endProgram();
}

// Asks about the open lines first and about leaving second. False keeps the till open; leaveTill
// runs only after both answers allow it.
bool TF_PosMainForm::FormClose()
{
    const QString cashier = state_->curOperatorName;
    if (hasLines()) {
        const ui::Button answer = ui::askSaveQuestion(QString::fromUtf16(kSaveQuestion), this);
        if (answer == ui::Button::Cancel)
            return false;
        // Yes runs the payment, by default payOpenSale. Its outcome is not read here, so the exit
        // question follows also when the payment window was closed without paying.
        if (answer == ui::Button::Yes) {
            try {
                if (posFk)
                    posFk();
            } catch (const std::exception&) {
                // The payment's own error does not keep the till from closing.
            }
        } else {
            // Deletes the lines and opens the empty sale again before updateBottomHjje, so that
            // hasLines() is false there and the store is free again. If the cashier then declines
            // to leave, the till goes on with the same number and no lines.
            ui::catchErrors([&] {
                deleteAllLines(*dm_, session_.saleNo, cashier);
                openGridViewData(session_.saleNo);
            });
            updateBottomHjje();
        }
    }
    if (!ui::confirm(QString::fromUtf16(kExitQuestion), this))
        return false;
    try {
        leaveTill(*dm_, *state_, session_);
    } catch (const std::exception&) {
        // Leaving the till is not held up by what it could not tidy away.
    }
    return true;
}

}  // namespace pos
