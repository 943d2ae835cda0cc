/*
 * Puts two dialogs over the mobile payment logic: one collects an amount through a
 * MobileCollection, the other searches, deletes, exports and prints recorded payments. In the
 * collecting dialog the buttons and function keys run the same handlers, which gather the fields
 * into a request, pass it to the collection and show what comes back. The amount enters and leaves
 * that dialog as text, so the calling functions convert it at both ends. The record dialog works
 * on one dataset; its search fills it, and the other commands act on the rows the last search left
 * there.
 */
#include "members/windows/mobile_pay_windows.h"

#include "members/mobile_collect.h"
#include "members/texts.h"

#include "common/payment_request.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/clock.h"
#include "db/data_module.h"
#include "report/engine/list_layout.h"
#include "report/windows/printer_output.h"
#include "ui/data_grid.h"
#include "ui/documents/inputs.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace members {

namespace {

QString msg(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace

// The collection holds on to the aggregator passed to it here, so the header declares aggregator_
// before collection_: members are built in declaration order and destroyed in reverse. handedBack_
// starts as the amount handed in, which is the answer if the dialog closes without btnCancelClick.
TF_Wxfk::TF_Wxfk(db::TF_DataModule& dm, common::RunState& state, const QString& docNo, const QString& handedIn,
                 const QString& documentKind, QWidget* parent)
    : QDialog(parent),
      tsqm(new QLineEdit(this)),
      tddh(new QLineEdit(this)),
      tzje(new ui::NumberEdit(this)),
      rfk(new QPlainTextEdit(this)),
      btnFk(new QPushButton(QStringLiteral("付款(F5)"), this)),
      btnFkcx(new QPushButton(QStringLiteral("付款查询(F6)"), this)),
      handedIn_(handedIn),
      handedBack_(handedIn),
      documentKind_(documentKind),
      aggregator_(std::make_unique<CurlPaymentAggregator>(AggregatorSettings::load(dm.programFolder()))),
      collection_(std::make_unique<MobileCollection>(dm, state, *aggregator_, common::makeNonceStr))
{
    setWindowTitle(QStringLiteral("微信支付宝付款"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Scanners send digits only.
    tsqm->setMaxLength(64);
    // The star lets the pattern match an empty field too, so a payment can be started without a
    // code and the refusal is left to the collection.
    tsqm->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), tsqm));
    form->addRow(QStringLiteral("授权码："), tsqm);
    tddh->setMaxLength(32);
    form->addRow(QStringLiteral("销售单号："), tddh);
    auto* amount = new QHBoxLayout;
    tzje->setDisplayFormat(QStringLiteral("0.00"));
    amount->addWidget(tzje);
    amount->addWidget(new QLabel(QStringLiteral("元"), this));
    form->addRow(QStringLiteral("付款金额："), amount);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("手机微信钱包或支付宝付款的二维码"), this));
    layout->addWidget(new QLabel(QStringLiteral("返回信息："), this));
    rfk->setReadOnly(true);
    layout->addWidget(rfk, 1);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    for (QPushButton* b : {btnFk, btnFkcx, cancel}) {
        // Push buttons in a QDialog are auto-default, and Enter would press one of them. The Enter
        // that ends a scan must not start a payment.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnFk, &QPushButton::clicked, this, &TF_Wxfk::btnFkClick);
    connect(btnFkcx, &QPushButton::clicked, this, &TF_Wxfk::btnFkcxClick);
    connect(cancel, &QPushButton::clicked, this, &TF_Wxfk::btnCancelClick);
    new ui::KeyPreview(this, [this](QKeyEvent& key) { return FormKeyDown(key); });
    resize(520, 420);

    rfk->clear();
    // Hidden until a result asks for the query. btnFkcxClick tests this same state, so hiding the
    // button also switches F6 off.
    btnFkcx->hide();
    tddh->setText(docNo);
    tzje->setValue(ui::NumberEdit::parse(handedIn));
    tsqm->setFocus();
}

// Defined here, where the full types are included: the header only forward-declares the classes
// behind the two unique_ptr members, and deleting them needs the definitions.
TF_Wxfk::~TF_Wxfk() = default;

void TF_Wxfk::showResult(const CollectResult& r)
{
    // An empty reply after a working connection clears the box, while a transport error without a
    // reply leaves the earlier text standing.
    if (!r.reply.isEmpty() || !r.transportError)
        rfk->setPlainText(QString::fromUtf8(r.reply));
    // The button is shown but not hidden again here, so once offered the query stays available for
    // later attempts.
    if (r.showQuery)
        btnFkcx->show();
    if (!r.message.isEmpty())
        ui::notice(r.message, this);
}

void TF_Wxfk::btnFkClick()
{
    const CollectResult r = collection_->pay({tsqm->text(), tddh->text().trimmed(), tzje->value(), documentKind_});
    // No reply, no transport error and yet a message: that combination marks a refusal before
    // sending. It returns before showResult, which would otherwise blank the reply of an earlier
    // attempt.
    if (r.reply.isEmpty() && !r.transportError && !r.message.isEmpty()) {
        // Refused before sending: the input stays for correcting.
        ui::notice(r.message, this);
        tsqm->setFocus();
        return;
    }
    showResult(r);
}

void TF_Wxfk::btnFkcxClick()
{
    // F6 arrives here without going through the button, so the handler itself has to check that
    // the query has been offered.
    if (btnFkcx->isHidden())
        return;
    showResult(collection_->query({tsqm->text(), tddh->text().trimmed(), tzje->value(), documentKind_}));
}

// The one place that changes handedBack_: the collection decides between the amount in the field
// and the text first handed in. It must run before accept(), as the caller reads the answer once
// exec() returns.
void TF_Wxfk::btnCancelClick()
{
    handedBack_ = collection_->handBack(tzje->value(), handedIn_);
    accept();
}

// Returns true for a key it has dealt with and false to let the key go on to the focused widget.
bool TF_Wxfk::FormKeyDown(QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_F5: btnFkClick(); return true;
    case Qt::Key_F6: btnFkcxClick(); return true;
    // Taken here because QDialog's own Escape handling rejects the dialog, which would skip
    // handBack.
    case Qt::Key_Escape: btnCancelClick(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A scanner ends the code with Enter: on to the next field.
        focusNextChild();
        return true;
    default: return false;
    }
}

// Blocks until the dialog closes. The result of exec() is ignored, since the text handed back
// carries the outcome.
QString collectMobilePayment(db::TF_DataModule& dm, common::RunState& state, const QString& docNo, const QString& amount,
                             const QString& flag, QWidget* parent)
{
    TF_Wxfk d(dm, state, docNo, amount, flag, parent);
    d.exec();
    return d.handedBack();
}

// nullopt means the dialog was not opened, so the caller has no new amount to take over. Once it
// has run, a value comes back even when nothing was collected. The amount goes in as text and is
// parsed back, so 12.5 left untouched returns as 12.5.
std::optional<double> collectForDocument(db::TF_DataModule& dm, common::RunState& state, const QString& docNo, int lineCount,
                                         double paid, const QString& flag, QWidget* parent)
{
    if (lineCount == 0) {
        ui::notice(msg(texts::kEmptyDocumentPay), parent);
        return std::nullopt;
    }
    return ui::NumberEdit::parse(collectMobilePayment(dm, state, docNo, db::Value(paid).toText(), flag, parent));
}

TF_Wxcx::TF_Wxcx(db::TF_DataModule& dm, common::RunState&, QWidget* parent)
    : QDialog(parent),
      list(new ui::ListPage(this)),
      comZffs(new QComboBox(list)),
      printOutput([](QWidget* p) { return std::make_unique<report::PreviewOutput>(p); }),
      dm_(dm),
      rows_(dm.query(u"Q_Xjyh2"))
{
    setWindowTitle(QStringLiteral("微信支付宝业务查询"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    list->dateRange()->show();
    list->searchLabel()->setText(QStringLiteral("单据号或操作员："));
    // The order is significant: btnSearch1Click casts the index of the chosen entry straight to
    // PaymentKind.
    comZffs->addItems({QStringLiteral("全部"), QStringLiteral("微信支付"), QStringLiteral("支付宝支付")});
    list->searchRow()->insertWidget(0, comZffs);
    list->searchButton()->setText(QStringLiteral("查询(F2)"));
    connect(list->searchButton(), &QPushButton::clicked, this, &TF_Wxcx::btnSearch1Click);
    connect(list->dateRange(), &ui::DateRangeBar::rangeChosen, this, &TF_Wxcx::btnSearch1Click);
    connect(list->addButton(QStringLiteral("btn_Dele"), QStringLiteral("删除")), &QPushButton::clicked, this, &TF_Wxcx::btnDeleClick);
    connect(list->addButton(QStringLiteral("btn_Export0"), QStringLiteral("导出")), &QPushButton::clicked, this, [this] {
        if (!rows_.isEmpty())
            list->exportToExcel(QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls"));
    });
    connect(list->addButton(QStringLiteral("btn_Prin"), QStringLiteral("打印")), &QPushButton::clicked, this, &TF_Wxcx::btnPrinClick);
    connect(list->addButton(QStringLiteral("btnExit"), QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::reject);
    const auto text = [](const char* field, const char16_t* caption) {
        return ui::GridColumn{QString::fromLatin1(field), QString::fromUtf16(caption)};
    };
    list->grid()->setDataset(rows_, {
        text("gl_djh", u"单据号"), text("auth_code", u"授权码"), text("out_trade_no", u"out_trade_no"),
        {QStringLiteral("xsje"), QStringLiteral("交易额"), false, QStringLiteral("0.00"), 2},
        text("refund_fee", u"refund_fee"), text("service", u"service"), text("out_refund_no", u"out_refund_no"),
        text("err_code", u"错误代码"), text("refund_id", u"refund_id"), text("trade_type", u"交易类型"),
        text("wx_flag", u"业务类型"), text("mch_create_ip", u"操作员IP"), text("wx_time", u"时间"), text("a_name", u"操作员"),
        text("err_msg", u"提示信息"), text("transaction_id", u"机器订单号"), text("out_transaction_id", u"第三方订单号"),
        text("mch_id", u"mch_id"), text("time_end", u"time_end"),
    });
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2)
            return false;
        btnSearch1Click();
        return true;
    });
    resize(1200, 640);
    // The range has to be set before the first search, which reads its two dates.
    list->dateRange()->openOn(dm.clock().today());
    btnSearch1Click();
}

void TF_Wxcx::btnSearch1Click()
{
    // A combo box without a selection reports index -1; max turns that into 0, the entry for all
    // payments.
    const Statement st = paymentRecordStatement(list->dateRange()->from(), list->dateRange()->to(), list->searchEdit()->text(),
                                                PaymentKind(std::max(0, comZffs->currentIndex())));
    dm_.openQuery(rows_, st.sql, st.params);
    list->grid()->setFooterText(u"gl_djh", QStringLiteral("记录数：") + QString::number(rows_.recordCount()));
}

void TF_Wxcx::btnDeleClick()
{
    // The empty test comes first, so no question is asked when there is no row to delete.
    if (rows_.isEmpty() || !ui::confirm(msg(texts::kConfirmDeletePayment), this))
        return;
    deletePaymentRecord(dm_, rows_.fieldByName(u"id").asInteger());
    // Reading the list again drops the deleted row and renews the record count in the footer.
    btnSearch1Click();
}

void TF_Wxcx::btnPrinClick()
{
    if (rows_.isEmpty())
        return;
    report::ListLayout layout;
    layout.name = QStringLiteral("微信支付宝业务");
    layout.title = QStringLiteral("微信支付宝业务查询");
    layout.dataset = QStringLiteral("frxDBDataset1");
    // The names date1 and date2 in brackets are filled from the parameters passed to printList
    // below, so both places must use the same names.
    layout.header = {{QStringLiteral("统计日期：[date1]至[date2]"), QStringLiteral("打印日期：[DATE] [TIME]")}};
    layout.columns = {{QStringLiteral("单据号"), QStringLiteral("gl_djh"), 30},
                      {QStringLiteral("交易额"), QStringLiteral("xsje"), 20, QStringLiteral("number:0.00")},
                      {QStringLiteral("交易类型"), QStringLiteral("trade_type"), 30},
                      {QStringLiteral("提示信息"), QStringLiteral("err_msg"), 26},
                      {QStringLiteral("机器订单号"), QStringLiteral("transaction_id"), 34},
                      {QStringLiteral("时间"), QStringLiteral("wx_time"), 34},
                      {QStringLiteral("操作员"), QStringLiteral("a_name"), 18}};
    // The count is fixed as text now, whereas the total is an expression that the report works out
    // over the dataset named in the layout.
    layout.closing = {{0, 1, QStringLiteral("记录数：") + QString::number(rows_.recordCount())},
                      {1, 1, report::sumExpression(layout.dataset, QStringLiteral("xsje")), QStringLiteral("number:0.00")}};
    // Held in a local because printList receives a plain reference and the output has to outlive
    // that call.
    const auto output = printOutput(this);
    const common::PrintResult result =
        common::printList(dm_, report::listTemplate(layout), layout.dataset, rows_,
                          {{QStringLiteral("date1"), db::dateText(list->dateRange()->from())},
                           {QStringLiteral("date2"), db::dateText(list->dateRange()->to())}},
                          *output);
    if (!result.ok())
        ui::notice(result.message, this);
}

// accept() and reject() both end in done(), so the dataset is closed whichever way the dialog is
// left. It is a reference obtained from the data module and would not be closed by destroying the
// dialog.
void TF_Wxcx::done(int result)
{
    rows_.close();
    QDialog::done(result);
}

}  // namespace members
