/*
 * Leads through five panels, where the panel index also picks the highlighted step and the button
 * texts. btnNextClick does the work of the current panel and moves on only when that work
 * succeeded; btnBackClick only turns the page and undoes nothing. Company data is saved on leaving
 * the second step, and data is cleared on leaving the third, after a question and a backup. The
 * last step opens a stock window and closes the wizard.
 */
#include "shell/windows/guide_window.h"

#include "db/installation.h"
#include "shell/guide.h"
#include "shell/texts.h"
#include "ui/dialog_parts.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

// The values are indexes into both kSteps and the stacked panels, so the three orders must stay
// the same.
enum Panel { kUsePanel, kCompanyPanel, kClearPanel, kSetupPanel, kStockPanel };

const char16_t* const kSteps[] = {u"第一步：使用方式", u"第二步：单位信息", u"第三步：清理数据", u"第四步：基本信息",
                                  u"第五步：建立库存"};

struct SetupWindow {
    const char16_t* text;
    const char16_t* windowClass;
};
// One button in step 4 is made for each entry, in this order; the second value is the class name
// given to the window opener.
const SetupWindow kSetupWindows[] = {
    {u"（1）设置操作员", u"TF_Admin"},  {u"（2）设置供货商信息", u"TF_Ghsgl"}, {u"（3）设置客户信息", u"TF_Khgl"},
    {u"（4）设置仓库信息", u"TF_Ckgl"}, {u"（5）设置员工信息", u"TF_User"},    {u"（6）设置商品信息", u"TF_Spxxgl"},
    {u"（7）系统参数设置", u"TF_Xtcs"},
};

QRadioButton* option(QWidget* parent, QLayout* layout, const QString& text)
{
    auto* b = new QRadioButton(text, parent);
    layout->addWidget(b);
    return b;
}

QLabel* note(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #c00000"));
    return l;
}

}  // namespace

TF_Guide::TF_Guide(const WindowContext& context)
    : QDialog(context.parent),
      panels(new QStackedWidget(this)),
      tname(new QLineEdit(this)),
      tjc(new QLineEdit(this)),
      ttele(new QLineEdit(this)),
      taddress(new QLineEdit(this)),
      linkBackup(new QLabel(QStringLiteral("<a href=\"backup\">对数据库进行备份</a>"), this)),
      btnBack(ui::namedButton(this, "btnBack", QStringLiteral("上一步"))),
      btnNext(ui::namedButton(this, "btnNext", QStringLiteral("确定"))),
      btnCancel(ui::namedButton(this, "btnCancel", QStringLiteral("取消(Esc)"))),
      context_(context)
{
    setWindowTitle(QStringLiteral("使用向导"));
    const QString brand = QString::fromUtf16(db::vendorShortBrand);

    auto* stepList = new QVBoxLayout;
    for (const char16_t* s : kSteps) {
        steps_.push_back(new QLabel(QString::fromUtf16(s), this));
        stepList->addWidget(steps_.back());
    }
    stepList->addStretch();

    // Step 1: the way of use.
    auto* use = new QWidget(panels);
    auto* useLayout = new QVBoxLayout(use);
    rData = option(use, useLayout, QStringLiteral("我要使用软件自带的数据来熟悉它的功能"));
    rUse = option(use, useLayout, QStringLiteral("我要正式使用本系统，并进行系统初始化"));
    useLayout->addStretch();
    rData->setChecked(true);
    // The first choice ends the wizard at once and the second goes on, so the button text follows
    // the choice while this panel is shown.
    connect(rUse, &QRadioButton::toggled, this,
            [this](bool on) { btnNext->setText(on ? QStringLiteral("下一步") : QStringLiteral("确定")); });

    // Step 2: the company.
    auto* company = new QWidget(panels);
    auto* companyLayout = new QVBoxLayout(company);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("公司全名："), tname);
    form->addRow(QStringLiteral("公司简称："), tjc);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    companyLayout->addLayout(form);
    companyLayout->addWidget(note(company, QString::fromUtf16(kGuideCompanyNote)));
    companyLayout->addStretch();

    // Step 3: clearing the data.
    auto* clear = new QWidget(panels);
    auto* clearLayout = new QVBoxLayout(clear);
    rClear1 = option(clear, clearLayout, QStringLiteral("我要清除所有数据，然后重新录入。仅保留admin用户，且密码设置为空。"));
    rClear2 = option(clear, clearLayout,
                     QStringLiteral("我准备保留商品基本信息(不包括库存信息)和操作员信息，其它的都清除。"));
    rClear3 = option(clear, clearLayout,
                     QStringLiteral("我需要保留供货商、客户、操作员、员工、仓库信息和会员信息，其它的都清除。"));
    rClear4 = option(clear, clearLayout, QStringLiteral("跳出该步骤，不清除任何数据。"));
    rClear1->setChecked(true);
    clearLayout->addWidget(note(clear, QString::fromUtf16(kGuideClearWarning)));
    // The label was created on the dialog; it belongs to the third panel and must show and hide
    // with it.
    linkBackup->setParent(clear);
    clearLayout->addWidget(linkBackup);
    clearLayout->addStretch();
    // The link target is only a marker: the label reports the click and the backup window opens
    // from here.
    connect(linkBackup, &QLabel::linkActivated, this, [this] { context_.windows.open(u"TF_Backup2"); });

    // Step 4: the master data, each window made, shown and freed.
    auto* setup = new QWidget(panels);
    auto* setupLayout = new QVBoxLayout(setup);
    setupLayout->addWidget(note(setup, QString::fromUtf16(kGuideSetupNote)));
    for (const SetupWindow& w : kSetupWindows) {
        auto* b = new QPushButton(QString::fromUtf16(w.text), setup);
        // Otherwise a dialog's buttons are auto-default, and Enter could open one of these
        // windows.
        b->setAutoDefault(false);
        // Capturing w by reference holds because it refers to an element of the static table,
        // which outlives the loop and the dialog.
        connect(b, &QPushButton::clicked, this, [this, &w] { openWindow(w.windowClass); });
        setupButtons.push_back(b);
        setupLayout->addWidget(b);
    }
    setupLayout->addStretch();

    // Step 5: the first stock.
    auto* stock = new QWidget(panels);
    auto* stockLayout = new QVBoxLayout(stock);
    rSele51 = option(stock, stockLayout, QStringLiteral("我已经有商品存货，对这些商品建立期初库存。"));
    rSele52 = option(stock, stockLayout, QStringLiteral("我有新的采购业务，进行商品采购开单操作。"));
    rSele52->setChecked(true);
    stockLayout->addStretch();

    // The order of adding gives each panel its index and has to match the Panel values.
    for (QWidget* p : {use, company, clear, setup, stock})
        panels->addWidget(p);

    auto* header = new QLabel(QStringLiteral("欢迎使用") + brand + QStringLiteral("进销存管理系统"), this);
    header->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold"));
    auto* footnote = new QLabel(QStringLiteral("注：本向导适用于刚接触") + brand
                                    + QStringLiteral("软件的用户。目的在于为用户展现软件的设置及使用顺序。"),
                                this);
    footnote->setWordWrap(true);
    auto* body = new QHBoxLayout;
    body->addLayout(stepList);
    body->addWidget(panels, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(body, 1);
    layout->addWidget(footnote);
    layout->addLayout(ui::dialogButtonRow({btnBack, btnNext, btnCancel}));
    resize(640, 440);

    connect(btnNext, &QPushButton::clicked, this, &TF_Guide::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TF_Guide::btnBackClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only Escape is taken here; every other key is left to the focused control.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
    // Sets the highlight, the disabled back button and the button text for the start, so it comes
    // after the radio buttons and labels exist.
    showPanel(kUsePanel);
}

void TF_Guide::showPanel(int index)
{
    panels->setCurrentIndex(index);
    // An empty style sheet takes the highlight off the other steps. For index 2 the third label
    // turns bold and the first two and last two go plain.
    for (size_t i = 0; i < steps_.size(); ++i)
        steps_[i]->setStyleSheet(int(i) == index ? QStringLiteral("font-weight: bold; color: #0000c0") : QString());
    btnBack->setEnabled(index > kUsePanel);
    // The text is worked out again on return to the first panel, since the toggled signal fires
    // only when the choice changes. Later panels say "下一步", and the last one, index 4, says "完成".
    if (index == kUsePanel)
        btnNext->setText(rUse->isChecked() ? QStringLiteral("下一步") : QStringLiteral("确定"));
    else
        btnNext->setText(index == kStockPanel ? QStringLiteral("完成") : QStringLiteral("下一步"));
}

void TF_Guide::openWindow(const char16_t* windowClass)
{
    // Per use, whatever the main window's lifetime: its next opening makes the window anew.
    context_.windows.open(windowClass, {.caption = {}, .lifetime = Lifetime::PerUse});
}

void TF_Guide::btnNextClick()
{
    try {
        switch (panels->currentIndex()) {
        case kUsePanel:
            if (rData->isChecked())
                return accept();
            {
                // The fields are filled from the database each time the first step is left this
                // way, so entries not yet saved are replaced after going back and forward again.
                const CompanyForm c = guideCompany(context_.dm);
                tname->setText(c.name);
                tjc->setText(c.shortName);
                ttele->setText(c.tele);
                taddress->setText(c.address);
            }
            return showPanel(kCompanyPanel);
        case kCompanyPanel:
            // When the save returns false the wizard stays on the company panel with the entries
            // in place.
            if (saveGuideCompany(context_.dm, {tname->text(), tjc->text(), ttele->text(), {}, taddress->text()}))
                showPanel(kClearPanel);
            return;
        case kClearPanel: {
            // Skipping has its own question and goes on without a backup or a clearing. Either
            // question answered with no keeps this panel.
            if (rClear4->isChecked()) {
                if (!ui::confirm(QString::fromUtf16(kGuideSkipClearQuestion), this))
                    return;
            } else {
                if (!ui::confirm(QString::fromUtf16(kGuideClearQuestion), this))
                    return;
                // No clearing without the checked copy of what it removes.
                const ClearingBackup backup = backupBeforeClearing(context_.dm, context_.state);
                // A failed copy returns before runGuideClearing, so the data stays and the panel
                // can be tried again. The backup is not optional here, unlike in the cleanup
                // window.
                if (!backup.copy.ok)
                    return ui::notice(QString::fromUtf16(kBackupFailed) + backup.copy.error, this);
                ui::notice(QString::fromUtf16(kCleanupBackupDone) + QDir::toNativeSeparators(backup.file), this);
                // The fourth button was handled above, so when neither of the first two is checked
                // the third must be, which gives KeepParties.
                runGuideClearing(context_.dm, context_.state,
                                 rClear1->isChecked()   ? GuideClearing::Everything
                                 : rClear2->isChecked() ? GuideClearing::KeepGoods
                                                        : GuideClearing::KeepParties);
            }
            return showPanel(kSetupPanel);
        }
        // No check is made that the setup windows were opened; the step can be passed without
        // using them.
        case kSetupPanel: return showPanel(kStockPanel);
        case kStockPanel:
            // Opening stock leads to TF_Qcjz, a first purchase to TF_Cgjh.
            openWindow(rSele51->isChecked() ? u"TF_Qcjz" : u"TF_Cgjh");
            return accept();
        default: return;
        }
    } catch (const std::exception& e) {
        // An error leaves the current panel showing, because showPanel() and accept() come after
        // the work that can throw.
        ui::showError(e, this);
    }
}

void TF_Guide::btnBackClick()
{
    // The check guards against an index of -1. Data cleared in step 3 is not restored, and passing
    // that step again asks and clears again.
    if (panels->currentIndex() > kUsePanel)
        showPanel(panels->currentIndex() - 1);
}

}  // namespace shell
