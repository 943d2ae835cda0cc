/*
 * Edits one contract, saves it and sends its attachment to the FTP server when one is in use. The
 * constructor builds the form and the party panel, then load() fills them according to the mode:
 * an existing contract, one for a given document, or blank. The party is held as a code in party_,
 * with only its name on screen. btnOKClick() gathers the fields, has them checked, saves and then
 * transfers. offerContract() makes the dialog available to a document window and returns the
 * contract code to it.
 */
#include "ui/documents/contract_dialog.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "ui/busy_note.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/documents/document_window.h"
#include "ui/documents/party_panel.h"
#include "ui/documents/trade_panel.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

using common::ContractSide;
using Mode = ContractDialogArgs::Mode;

namespace {

// The name of a query held by the data module. openParties() fills it, the party panel shows it
// and the destructor closes it, so all three must use the same name.
constexpr char16_t kParties[] = u"Q_ThxsAdd";

// Customers are listed under the suppliers' column names, so that one panel shows either.
void openParties(db::TF_DataModule& dm, bool customers)
{
    // Both statements must return the same six column names, because the panel's columns and
    // filters are set up once for either side. Rows with a forbid flag other than 0 are left out.
    dm.openQuery(dm.query(kParties),
                 customers ? QStringLiteral("select kh_sn as ghs_sn,kh_name as ghs_name,kh_jm as ghs_jm,kh_lxr as ghs_lxr,"
                                            "kh_tele as ghs_tele,kh_address as ghs_address from jxc_khxx "
                                            "where kh_forbid=0 order by id")
                           : QStringLiteral("select ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address from jxc_ghsxx "
                                            "where ghs_forbid=0 order by id"));
}

PartyPanelShape partyShape(ContractSide side)
{
    PartyPanelShape s;
    s.searchLabel = QStringLiteral("查找(F2)：");
    s.datasetName = QString::fromUtf16(kParties);
    s.columns = {{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                 {QStringLiteral("ghs_name"), QStringLiteral("单位名称")},
                 {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                 {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                 {QStringLiteral("ghs_address"), QStringLiteral("联系地址")}};
    // ghs_jm can be searched although it has no column, so a row may match on a text the operator
    // does not see.
    s.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                      QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    s.codeField = QStringLiteral("ghs_sn");
    s.nameField = QStringLiteral("ghs_name");
    // The side is settled here, once: each lambda has its choice built in and ignores the search
    // text it is given.
    if (side == ContractSide::Customer)
        s.open = [](db::TF_DataModule& dm, const common::RunState&, const QString&) { openParties(dm, true); };
    else
        s.open = [](db::TF_DataModule& dm, const common::RunState&, const QString&) { openParties(dm, false); };
    return s;
}

// Puts a field and its button side by side so that they fill one form row. The layout moves both
// into the returned box, and the field takes the spare width. The button is skipped by Tab.
QWidget* withButton(QWidget* field, QToolButton* button, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(field, 1);
    row->addWidget(button);
    button->setText(QStringLiteral("…"));
    button->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

// ftp points at the dialog's own curl_, whose time limits are loaded from the program folder.
TF_Htgl_Sele::TF_Htgl_Sele(db::TF_DataModule& dm, const common::RunState& state, ContractDialogArgs args, QWidget* parent)
    : QDialog(parent),
      tdw(new QLineEdit(this)),
      btnDw(new QToolButton(this)),
      tname(namedEdit(this, "tname", 50)),
      comUser(new QComboBox(this)),
      dateRq(new QDateEdit(this)),
      tfile(new QLineEdit(this)),
      btnFile(new QToolButton(this)),
      lFj(new QLabel(this)),
      mnote(new QPlainTextEdit(this)),
      btnOK(namedButton(this, "btnOK", QStringLiteral("确定(F5)"))),
      btnExit(namedButton(this, "btnExit", QStringLiteral("退出(Esc)"))),
      partyPanel(nullptr),
      ftp(&curl_),
      dm_(dm),
      state_(state),
      args_(std::move(args)),
      curl_(common::FtpTimeouts::load(dm.programFolder()))
{
    setObjectName(QStringLiteral("TF_Htgl_Sele"));
    setWindowTitle(QStringLiteral("合同设置"));
    tdw->setObjectName(QStringLiteral("tdw"));
    tdw->setReadOnly(true);
    btnDw->setObjectName(QStringLiteral("btnDw"));
    comUser->setObjectName(QStringLiteral("comUser"));
    dateRq->setObjectName(QStringLiteral("dateRq"));
    dateRq->setCalendarPopup(true);
    dateRq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tfile->setObjectName(QStringLiteral("tfile"));
    tfile->setReadOnly(true);
    btnFile->setObjectName(QStringLiteral("btnFile"));
    lFj->setObjectName(QStringLiteral("lFj"));
    lFj->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mnote->setObjectName(QStringLiteral("mnote"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("合同单位："), withButton(tdw, btnDw, this));
    form->addRow(QStringLiteral("合同名称："), tname);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("签订日期："), dateRq);
    form->addRow(QStringLiteral("合同附件："), withButton(tfile, btnFile, this));
    form->addRow(QString(), lFj);
    form->addRow(QStringLiteral("合同内容："), mnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(dialogButtonRow({btnOK, btnExit}));

    partyPanel = new PartyPanel(dm_, state_, partyShape(args_.side), this);
    // The panel serves only to choose a party here, so its controls for adding and modifying are
    // hidden.
    partyPanel->btnAdd->hide();
    partyPanel->btnModi->hide();
    partyPanel->comSx->hide();
    // Code and name must change together: party_ is what gets saved, tdw only what is shown.
    connect(partyPanel, &PartyPanel::taken, this, [this](const QString& code, const QString& name) {
        party_ = code;
        tdw->setText(name);
    });
    connect(btnDw, &QToolButton::clicked, this, &TF_Htgl_Sele::showPartyPanel);
    connect(btnFile, &QToolButton::clicked, this, &TF_Htgl_Sele::btnFileClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Htgl_Sele::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    new KeyPreview(this, [this](QKeyEvent& key) { return keyPressed(key); });

    applyFormFont(this, state_.formFontSize);
    resize(560, 460);
    // Comes last because load() uses the party panel and the combo box, which must exist by then.
    load();
}

// The query belongs to the data module and would stay open after the dialog. The child widgets
// still exist at this point, as QObject deletes them after this body has run.
TF_Htgl_Sele::~TF_Htgl_Sele()
{
    dm_.query(kParties).close();
}

// Sets the common starting state first, then lets the mode override it. The staff list must be
// filled before either mode looks up its entry in it.
void TF_Htgl_Sele::load()
{
    party_.clear();
    partyPanel->hide();
    tdw->setEnabled(true);
    btnDw->setEnabled(true);
    btnOK->setEnabled(true);
    fillCodeComboWhere(comUser, dm_, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                       QStringLiteral("id"), QStringLiteral("where u_jy=0"), {});
    partyPanel->reload();
    // The first staff member is preselected; with an empty list the index is -1, and btnOKClick()
    // then passes an empty staff code.
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    dateRq->setDate(dm_.clock().today());
    if (args_.mode == Mode::Modify) {
        db::Dataset ds(QStringLiteral("htgl"), dm_.ADOConn);
        const bool customer = args_.side == ContractSide::Customer;
        // The prefix replaces every %1: for a customer the join reads jxc_khxx by kh_sn, for a
        // supplier jxc_ghsxx by ghs_sn. The contract keeps the party code in ghs_sn for both. The
        // left joins let a contract load even when its staff member or party no longer has a row.
        ds.setSql(QStringLiteral("select h.ht_name,h.ht_rq,h.ht_note,h.ht_path,h.ht_fjname,h.ghs_sn,u.u_name,p.%1_name as p_name "
                                 "from jxc_htgl h left join jxc_user u on h.u_sn=u.u_sn "
                                 "left join jxc_%1xx p on h.ghs_sn=p.%1_sn where h.ht_sn=?")
                      .arg(customer ? QStringLiteral("kh") : QStringLiteral("ghs")),
                  {args_.code});
        ds.open();
        if (!ds.isEmpty()) {
            party_ = ds.fieldByName(u"ghs_sn").asString();
            tdw->setText(ds.fieldByName(u"p_name").asString());
            // A staff member who is no longer active is not in the list: none is chosen.
            comUser->setCurrentIndex(comUser->findText(ds.fieldByName(u"u_name").asString()));
            // Only the first ten characters are parsed, so a time after the day does not make the
            // date invalid.
            dateRq->setDate(QDate::fromString(ds.fieldByName(u"ht_rq").asString().left(10), QStringLiteral("yyyy-MM-dd")));
            tname->setText(ds.fieldByName(u"ht_name").asString());
            mnote->setPlainText(ds.fieldByName(u"ht_note").asString());
            // The stored attachment appears in this label and not in tfile, which stays empty
            // until a new file is chosen.
            lFj->setText(ds.fieldByName(u"ht_path").asString() + ds.fieldByName(u"ht_fjname").asString());
        }
        return;
    }
    if (args_.mode == Mode::ForDocument) {
        party_ = args_.party;
        tdw->setText(args_.partyName);
        // The document already fixes the party, so it can be neither edited nor picked again.
        tdw->setEnabled(false);
        btnDw->setEnabled(false);
        // Selects by code, not by name. If the handler is not in the list, the first entry chosen
        // above stays selected.
        for (int i = 0; i < comUser->count(); ++i)
            if (getComboCode(comUser, i) == args_.handler)
                comUser->setCurrentIndex(i);
    }
}

void TF_Htgl_Sele::showPartyPanel()
{
    const QPoint at = tdw->mapTo(this, QPoint(0, tdw->height() + 2));
    // The panel starts under the party field and leaves 12 pixels at the right, but is never
    // narrower than 420. In a dialog 560 wide, x = 80 gives 468, while x = 150 would give 398 and
    // so becomes 420.
    partyPanel->setGeometry(at.x(), at.y(), std::max(420, width() - at.x() - 12), 260);
    partyPanel->showFiltered(QString());
    partyPanel->tkey->setFocus();
}

// While the party panel is open, F5 takes the party instead of saving the contract, and Esc closes
// the panel instead of the dialog. Other keys return false. With the panel hidden, the dialog's
// own main and exit keys apply.
bool TF_Htgl_Sele::keyPressed(QKeyEvent& key)
{
    if (partyPanel->isVisible()) {
        switch (key.key()) {
        case Qt::Key_F5:
            partyPanel->take();
            return true;
        case Qt::Key_Escape:
            partyPanel->hide();
            return true;
        case Qt::Key_F2:
            partyPanel->tkey->setFocus();
            return true;
        default:
            return false;
        }
    }
    return mainKeyOrEscape(*this, key, [this] { btnOKClick(); });
}

void TF_Htgl_Sele::btnFileClick()
{
    const QString file = openFileName(QStringLiteral("选择合同附件"), QStringLiteral("所有文件 (*)"), {}, this);
    // An empty answer keeps the file chosen earlier.
    if (!file.isEmpty())
        tfile->setText(file);
}

// Returns true once the contract is saved, even if copying or sending the attachment failed; those
// two are reported as notices. A refusal or an exception keeps the dialog open with its input.
bool TF_Htgl_Sele::btnOKClick()
{
    common::ContractForm form;
    form.side = args_.side;
    // Only Modify passes an existing code; the other modes leave it empty and take the code from
    // the saved result.
    form.code = args_.mode == Mode::Modify ? args_.code : QString();
    form.party = party_;
    form.name = tname->text();
    form.date = db::dateText(dateRq->date());
    form.staff = comUser->currentIndex() >= 0 ? getComboCode(comUser, comUser->currentIndex()) : QString();
    form.note = mnote->toPlainText();
    form.chosenFile = tfile->text();
    if (const QString refusal = common::contractRefusal(form); !refusal.isEmpty()) {
        notice(refusal, this);
        return false;
    }
    // The button stays disabled during the save and the transfer, so every way out below has to
    // enable it again.
    btnOK->setEnabled(false);
    try {
        const common::FtpServer server = common::readFtpServer(dm_);
        const common::SavedContract saved = common::saveContract(dm_, state_, form, server);
        // Set before the transfer starts, so number() gives the saved code even when sending
        // fails.
        number_ = saved.code;
        if (saved.copyFailed)
            notice(QString::fromUtf16(common::kAttachmentCopyFailed) + form.chosenFile, this);
        // Nothing is sent without a local copy, which is the case to expect when no new file was
        // chosen, or when no server is in use.
        if (!saved.localCopy.isEmpty() && server.inUse()) {
            bool sent = false;
            {
                // The inner block ends the note before the failure notice below can appear.
                ScopedNote note(QString::fromUtf16(common::kFtpTransferring));
                sent = common::sendContractAttachment(dm_, *ftp, server, saved);
            }
            if (!sent)
                notice(QString::fromUtf16(common::kFtpFailed), this);
        }
    } catch (const std::exception& e) {
        showError(e, this);
        btnOK->setEnabled(true);
        return false;
    }
    btnOK->setEnabled(true);
    accept();
    return true;
}

// The stored callback keeps references to the window, the data module and the run state, so the
// last two must live as long as the window can call it.
void offerContract(DocumentWindow& w, db::TF_DataModule& dm, const common::RunState& state)
{
    w.dialogs.contract = [&w, &dm, &state](const QString& current) {
        ContractDialogArgs args;
        args.side = w.kind().stored().partyKind == common::documents::PartyKind::Customer ? ContractSide::Customer
                                                                                           : ContractSide::Supplier;
        // An empty code means the document has no contract yet: the form starts with the
        // document's party and handler. A window without a trade panel gives an empty handler.
        if (current.isEmpty()) {
            args.mode = Mode::ForDocument;
            args.party = w.partyCode();
            args.partyName = w.partyName();
            args.handler = w.tradePanel() ? w.tradePanel()->value().handler : QString();
        } else {
            args.mode = Mode::Modify;
            args.code = current;
        }
        TF_Htgl_Sele dialog(dm, state, args, &w);
        dialog.exec();
        // An existing contract keeps its code whether or not the changes were saved; for a new one
        // the code comes from the dialog.
        return current.isEmpty() ? dialog.number() : current;
    };
}

}  // namespace ui
