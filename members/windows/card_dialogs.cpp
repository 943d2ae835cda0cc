/*
 * Shows one member card for entry or change and saves it. The constructor builds the fields, fills
 * the class and method lists and connects the signals, then loadCard puts in defaults or the
 * stored card; an empty member code tells a new card from an existing one throughout. Saving
 * gathers the fields into one MemberCard. A change is stored directly, while a new card is first
 * checked, then paid for if it has an opening value, then stored and its receipt printed.
 */
#include "members/windows/card_dialogs.h"

#include "members/cards.h"
#include "members/member_print.h"
#include "members/members.h"
#include "members/sms.h"
#include "members/texts.h"

#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "ui/combo_fill.h"
#include "ui/dialog_parts.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QMenu>
#include <QVBoxLayout>

namespace members {

namespace {

QLineEdit* textEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

QDateEdit* dateEdit(QWidget* parent)
{
    auto* e = new QDateEdit(parent);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

// The pattern accepts the empty text, so the field can be cleared again. The validator governs
// typing, not setText, so a stored number with other characters still loads as it is. The line
// edit owns the validator.
void digitsOnly(QLineEdit* e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
}

// Needs a filled list. When no item carries the code, the selection stays as it was.
void selectCode(QComboBox* combo, const QString& code)
{
    for (int i = 0; i < combo->count(); ++i)
        if (ui::getComboCode(combo, i) == code) {
            combo->setCurrentIndex(i);
            return;
        }
}

// An index of −1 means nothing is selected, as in an empty list, and answers an empty code.
QString currentCode(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : ui::getComboCode(combo, combo->currentIndex());
}

// The starting value of the public runDialog member. The payment window is run through that
// member, so a caller can put in a function that answers without showing a window.
int defaultRun(QDialog& d) { return d.exec(); }

}  // namespace

TF_Hygl_Add::TF_Hygl_Add(db::TF_DataModule& dm, const common::RunState& state, const QString& memberCode, QWidget* parent)
    : QDialog(parent),
      hy_bh(textEdit(this, "hy_bh", 32)),
      hy_name(textEdit(this, "hy_name", 32)),
      hy_jf(new QSpinBox(this)),
      hy_zhje(new QDoubleSpinBox(this)),
      hy_mm(textEdit(this, "hy_mm", 16)),
      hy_mm1(textEdit(this, "hy_mm1", 16)),
      comHyfl(new QComboBox(this)),
      comHyyh(new QComboBox(this)),
      chkStatus(new QCheckBox(QStringLiteral("启用该会员卡"), this)),
      chkSj(new QCheckBox(QStringLiteral("该会员卡按积分自动升级"), this)),
      chkQx(new QCheckBox(QStringLiteral("该会员有失效日期"), this)),
      hy_dqrq(dateEdit(this)),
      comSex(new QComboBox(this)),
      hy_sr(dateEdit(this)),
      hy_mobile(textEdit(this, "hy_mobile", 16)),
      hy_tele(textEdit(this, "hy_tele", 32)),
      hy_zjlx(textEdit(this, "hy_zjlx", 64)),
      hy_zjhm(textEdit(this, "hy_zjhm", 64)),
      hy_email(textEdit(this, "hy_email", 64)),
      hy_address(textEdit(this, "hy_address", 64)),
      hy_dwzy(textEdit(this, "hy_dwzy", 64)),
      hy_qtxx(textEdit(this, "hy_qtxx", 64)),
      hy_note(textEdit(this, "hy_note", 64)),
      hy_jrrq(dateEdit(this)),
      tpic(textEdit(this, "tpic", 100)),
      picture(new QLabel(this)),
      runDialog(defaultRun),
      receiptOutput(receiptPrinter),
      gateway(installationGateway(dm)),
      dm_(dm),
      state_(state),
      memberCode_(memberCode)
{
    // The data module and the run state are held by reference and must outlive the dialog.
    setWindowTitle(memberCode.isEmpty() ? QStringLiteral("增加会员信息") : QStringLiteral("修改会员信息"));
    hy_jf->setRange(0, 99999999);
    hy_zhje->setDecimals(2);
    hy_zhje->setRange(-999999999, 999999999);
    hy_zhje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ui::makePasswordField(hy_mm);
    ui::makePasswordField(hy_mm1);
    digitsOnly(hy_mobile);
    digitsOnly(hy_tele);
    comSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    tpic->setReadOnly(true);
    picture->setFixedSize(120, 150);
    picture->setScaledContents(false);
    // Both lists must be filled before loadCard, which selects the card's codes in them.
    ui::fillCodeCombo(comHyfl, dm, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"),
                      QStringLiteral("id"), QString());
    ui::fillCodeCombo(comHyyh, dm, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"),
                      QStringLiteral("id"), QString());

    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* g = new QGridLayout(info);
    // Each logical column takes two grid columns, the caption and its field: column 1 lands in
    // grid columns 2 and 3. The picture therefore goes to grid column 4, beside both pairs.
    auto add = [](QGridLayout* grid, int row, int column, const char16_t* caption, QWidget* w) {
        grid->addWidget(new QLabel(QString::fromUtf16(caption)), row, column * 2);
        grid->addWidget(w, row, column * 2 + 1);
    };
    add(g, 0, 0, u"会员卡号：", hy_bh);
    add(g, 0, 1, u"会员姓名：", hy_name);
    add(g, 1, 0, u"会员积分：", hy_jf);
    add(g, 1, 1, u"储值金额：", hy_zhje);
    add(g, 2, 0, u"会员密码：", hy_mm);
    add(g, 2, 1, u"确认密码：", hy_mm1);
    add(g, 3, 0, u"会员等级：", comHyfl);
    add(g, 3, 1, u"优惠方式：", comHyyh);
    g->addWidget(new QLabel(QStringLiteral("会员状态：")), 4, 0);
    g->addWidget(chkStatus, 4, 1);
    g->addWidget(chkSj, 4, 2, 1, 2);
    g->addWidget(chkQx, 5, 0, 1, 2);
    add(g, 5, 1, u"失效日期：", hy_dqrq);
    layout->addWidget(info);

    auto* extra = new QGroupBox(QStringLiteral("会员附加信息(可选)"), this);
    auto* e = new QGridLayout(extra);
    add(e, 0, 0, u"会员性别：", comSex);
    add(e, 0, 1, u"会员生日：", hy_sr);
    add(e, 1, 0, u"移动电话：", hy_mobile);
    add(e, 1, 1, u"固定电话：", hy_tele);
    add(e, 2, 0, u"证件类型：", hy_zjlx);
    add(e, 2, 1, u"证件号码：", hy_zjhm);
    add(e, 3, 0, u"电子邮件：", hy_email);
    add(e, 3, 1, u"联系地址：", hy_address);
    add(e, 4, 0, u"单位职业：", hy_dwzy);
    add(e, 4, 1, u"其他信息：", hy_qtxx);
    add(e, 5, 0, u"备注信息：", hy_note);
    add(e, 5, 1, u"加入日期：", hy_jrrq);
    auto* photoRow = new QHBoxLayout;
    photoRow->addWidget(tpic);
    auto* operate = new QToolButton(extra);
    operate->setText(QStringLiteral("操作"));
    operate->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(operate);
    // The camera dialog is not there yet: its item stays hidden.
    menu->addAction(QStringLiteral("拍照(&X)"))->setVisible(false);
    menu->addAction(QStringLiteral("浏览(&Y)"), this, &TF_Hygl_Add::browsePhoto);
    menu->addAction(QStringLiteral("清除(&Z)"), this, &TF_Hygl_Add::clearPhoto);
    operate->setMenu(menu);
    photoRow->addWidget(operate);
    e->addWidget(new QLabel(QStringLiteral("会员照片：")), 6, 0);
    e->addLayout(photoRow, 6, 1, 1, 3);
    e->addWidget(picture, 0, 4, 7, 1);
    layout->addWidget(extra);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }, {}, true));

    connect(chkQx, &QCheckBox::toggled, hy_dqrq, &QWidget::setEnabled);
    // This fires for setValue in code as well as for typing, which is why loadCard raises
    // filling_.
    connect(hy_jf, &QSpinBox::valueChanged, this, &TF_Hygl_Add::pointsChanged);
    // Switching the upgrade on picks the class at once; switching it off leaves the class as it
    // stands.
    connect(chkSj, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            pointsChanged();
    });
    loadCard();
}

// Puts in the defaults first and lets a stored card overwrite them, so fields the card has no
// usable value for keep a sensible one.
void TF_Hygl_Add::loadCard()
{
    // Without the flag, setting the points or the upgrade box would start pointsChanged halfway
    // through the load, with lifetimePoints_ not read yet. Both ways out of this method must lower
    // it again.
    filling_ = true;
    const QDate today = dm_.clock().today();
    hy_dqrq->setDate(today.addMonths(12));
    // Set by hand because the expiry box starts unticked and sends no toggled signal that would
    // disable the date.
    hy_dqrq->setEnabled(false);
    hy_jrrq->setDate(today);
    // 360 months put the suggested birthday 30 years before today.
    hy_sr->setDate(today.addMonths(-360));
    chkStatus->setChecked(true);
    chkSj->setChecked(true);
    if (memberCode_.isEmpty()) {
        comHyfl->setCurrentIndex(0);
        comHyyh->setCurrentIndex(0);
        // A new card starts at the lower points bound of the first class, so that points and class
        // agree from the start.
        hy_jf->setValue(int(dm_.getSqlValue(QStringLiteral("select hl_jfxx from jxc_hyfl where hl_sn=?"), {currentCode(comHyfl)})
                                .toDouble()));
        filling_ = false;
        return;
    }
    db::Dataset& q = dm_.openSelectQuery(
        QStringLiteral("select hy_bh,hy_name,hy_jf,hy_zjf,hy_zhje,hy_status,hy_sj,hy_qx,hy_dqrq,hy_jrrq,hy_sr,hl_sn,hh_sn,"
                       "hy_sex,hy_mobile,hy_tele,hy_zjlx,hy_zjhm,hy_email,hy_address,hy_dwzy,hy_qtxx,hy_note "
                       "from jxc_hyxx where hy_sn=?"),
        {memberCode_});
    // Reads from the open query by reference, so it may be used only before q.close().
    auto text = [&q](const char16_t* field) { return q.fieldByName(QStringView(field)).asString(); };
    hy_bh->setText(text(u"hy_bh"));
    hy_name->setText(text(u"hy_name"));
    hy_jf->setValue(int(q.fieldByName(u"hy_jf").asFloat()));
    // Two different totals: hy_jf is shown in the field, while hy_zjf is kept aside for
    // pointsChanged to find the class by.
    lifetimePoints_ = q.fieldByName(u"hy_zjf").asFloat();
    hy_zhje->setValue(q.fieldByName(u"hy_zhje").asFloat());
    chkStatus->setChecked(q.fieldByName(u"hy_status").asBoolean());
    chkSj->setChecked(q.fieldByName(u"hy_sj").asBoolean());
    // The stored expiry is read only when the card has one. Ticking the box also enables the date
    // through the connection made in the constructor; otherwise the date a year ahead stays,
    // disabled.
    if (q.fieldByName(u"hy_qx").asBoolean()) {
        chkQx->setChecked(true);
        hy_dqrq->setDate(QDate::fromString(text(u"hy_dqrq"), QStringLiteral("yyyy-MM-dd")));
    }
    // An empty or malformed date parses as invalid and leaves the default in place; the birthday
    // below is treated the same way.
    if (const QDate d = QDate::fromString(text(u"hy_jrrq"), QStringLiteral("yyyy-MM-dd")); d.isValid())
        hy_jrrq->setDate(d);
    if (const QDate d = QDate::fromString(text(u"hy_sr"), QStringLiteral("yyyy-MM-dd")); d.isValid())
        hy_sr->setDate(d);
    selectCode(comHyfl, text(u"hl_sn"));
    selectCode(comHyyh, text(u"hh_sn"));
    comSex->setCurrentText(text(u"hy_sex"));
    hy_mobile->setText(text(u"hy_mobile"));
    hy_tele->setText(text(u"hy_tele"));
    hy_zjlx->setText(text(u"hy_zjlx"));
    hy_zjhm->setText(text(u"hy_zjhm"));
    hy_email->setText(text(u"hy_email"));
    hy_address->setText(text(u"hy_address"));
    hy_dwzy->setText(text(u"hy_dwzy"));
    hy_qtxx->setText(text(u"hy_qtxx"));
    hy_note->setText(text(u"hy_note"));
    q.close();
    // This dialog changes none of these: the card change, top-ups and adjustments do.
    for (QWidget* w : {static_cast<QWidget*>(hy_bh), static_cast<QWidget*>(hy_jf), static_cast<QWidget*>(hy_zhje),
                       static_cast<QWidget*>(hy_jrrq)})
        w->setEnabled(false);
    // The stored photo is only displayed. The path field stays empty, so a save passes on a photo
    // file only when a new one was picked.
    showPhoto(memberPhotoPath(dm_.programFolder(), memberCode_));
    filling_ = false;
}

// A missing or unreadable file gives a null pixmap and empties the picture. Others are fitted into
// 120 × 150 with their proportions kept: 600 × 600 becomes 120 × 120.
void TF_Hygl_Add::showPhoto(const QString& file)
{
    const QPixmap p(file);
    if (p.isNull())
        picture->clear();
    else
        picture->setPixmap(p.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Only notes the path and shows the image; the file is handed on when the card is saved. A
// cancelled choice changes nothing.
void TF_Hygl_Add::browsePhoto()
{
    const QString file = ui::openFileName(QStringLiteral("会员照片"), QStringLiteral("(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png"),
                                          {}, this);
    if (file.isEmpty())
        return;
    tpic->setText(file);
    showPhoto(file);
}

// For an existing member the stored photo is deleted at once after the question, not at the save,
// so leaving the dialog does not bring it back. Answering no keeps everything, including a path
// just picked. For a new card only the form is emptied.
void TF_Hygl_Add::clearPhoto()
{
    const QString photo = memberCode_.isEmpty() ? QString() : memberPhotoPath(dm_.programFolder(), memberCode_);
    if (!photo.isEmpty() && QFile::exists(photo)) {
        if (!ui::confirm(QString::fromUtf16(texts::kConfirmDeletePhoto), this))
            return;
        QFile::remove(photo);
    }
    tpic->clear();
    picture->clear();
}

void TF_Hygl_Add::pointsChanged()
{
    if (filling_ || !chkSj->isChecked())
        return;
    // A new card is classed by the points typed. An existing one is classed by its lifetime
    // points, so spending points does not lower its class: 800 left of 5000 earned still counts as
    // 5000.
    const double points = memberCode_.isEmpty() ? hy_jf->value() : lifetimePoints_;
    const QString found = classForPoints(dm_, points);
    if (found.isEmpty()) {
        ui::notice(QString::fromUtf16(texts::kNoClassForPoints), this);
        hy_jf->setFocus();
        return;
    }
    if (found != currentCode(comHyfl))
        selectCode(comHyfl, found);
}

MemberCard TF_Hygl_Add::card() const
{
    MemberCard c;
    c.cardNo = hy_bh->text();
    c.name = hy_name->text();
    c.password = hy_mm->text();
    c.passwordAgain = hy_mm1->text();
    c.points = hy_jf->value();
    // The balance of an existing card is passed as 0, since its field is for display only.
    c.storedValue = memberCode_.isEmpty() ? hy_zhje->value() : 0;
    c.classCode = currentCode(comHyfl);
    c.methodCode = currentCode(comHyyh);
    c.usable = chkStatus->isChecked();
    c.autoUpgrade = chkSj->isChecked();
    c.hasExpiry = chkQx->isChecked();
    c.expiry = hy_dqrq->date();
    c.birthday = hy_sr->date();
    c.joined = hy_jrrq->date();
    c.sex = comSex->currentText();
    c.mobile = hy_mobile->text();
    c.tele = hy_tele->text();
    c.idType = hy_zjlx->text();
    c.idNo = hy_zjhm->text();
    c.email = hy_email->text();
    c.address = hy_address->text();
    c.employer = hy_dwzy->text();
    c.other = hy_qtxx->text();
    c.note = hy_note->text();
    c.photoFile = tpic->text();
    return c;
}

// A refusal or a cancelled payment leaves the dialog open with its entries, and the next click
// runs the whole sequence again, payment included. Only a completed save sets saved_ and closes.
void TF_Hygl_Add::btnSaveClick()
{
    const MemberCard c = card();
    if (!memberCode_.isEmpty()) {
        if (const QString refusal = saveCardChange(dm_, state_, memberCode_, c); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        saved_ = true;
        accept();
        return;
    }
    // Checked ahead of the payment, so that nobody is asked to pay for a card that cannot be
    // created.
    if (const QString refusal = newCardRefusal(dm_, c); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    // The opening stored value is paid first; a cancelled payment writes nothing at all.
    Tenders paid;
    // −1 means no receipt is wanted; 0 or more is the number of copies from the payment window.
    int copies = -1;
    if (db::roundTo(c.storedValue, 8) > 0) {
        TF_Hygl_Sf pay(c.storedValue, this);
        if (runDialog(pay) != QDialog::Accepted)
            return;
        paid = pay.tenders();
        if (pay.chkXp->isChecked())
            copies = pay.copies();
    }
    // Without an opening value the tenders are all 0 here.
    const NewCardResult r = saveNewCard(dm_, state_, *gateway, c, paid);
    if (!r.ok()) {
        ui::notice(r.refusal, this);
        return;
    }
    // Taken over so that memberCode() gives the caller the new member once the dialog has closed.
    memberCode_ = r.memberCode;
    saved_ = true;
    // Printing waits for the saved document number; without a number there is nothing to print.
    if (copies >= 0 && !r.docNo.isEmpty())
        printReceipt(dm_, receiptOutput, r.docNo, copies, this);
    accept();
}

}  // namespace members
