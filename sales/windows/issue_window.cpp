#include "sales/windows/issue_window.h"

#include "common/documents/line_repository.h"
#include "common/documents/storage.h"
#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "sales/windows/issue_pages.h"
#include "sales/windows/sales_family.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/documents/open_sources_page.h"
#include "ui/documents/pending_page.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::LineGridColumn;
using ui::qtyColumn;
using ui::textColumn;

namespace {

ui::PendingLayout issuePendingLayout()
{
    ui::PendingLayout l;
    setCustomerPending(l);
    l.explanation = {QStringLiteral("说明："), QStringLiteral("“待审核”的复核出库单只有变成“已审核”状态后，商品"),
                     QStringLiteral("库才会发生变化。“已审核”状态的单据不允许再修改，“待审核”"),
                     QStringLiteral("的单据允许修改。")};
    l.listColumns = {textColumn("gl_djh", "单据号"),  textColumn("rq", "开单日期"),   textColumn("ck_name", "仓库"),
                     qtyColumn("ck_zsl", "出库数量"), textColumn("kh_name", "客户名称"), textColumn("u_name", "经办人"),
                     textColumn("a_name", "操作员"),  textColumn("ck_note", "备注")};
    l.lineColumns = issueLineColumns();
    l.partyLabel.clear();
    l.approveOneQuestion = QString::fromUtf16(kIssueApproveOneQuestion);
    l.approveRight = {QStringLiteral("xsgl"), 9};
    l.addLinesRight = {QStringLiteral("xsgl"), 6};
    l.deleteRight = l.addLinesRight;
    return l;
}

}  // namespace

QList<LineGridColumn> issueLineColumns()
{
    return {textColumn("g_sn", "商品编号"),   textColumn("g_name", "商品名称"),    textColumn("dw_name", "单位"),
            textColumn("gg_name", "规格型号"), textColumn("g_yjlx", "器械类型"),   textColumn("color_name", "注册证号"),
            qtyColumn("ck_sl", "出库数量"),    textColumn("gl_djh2", "销售单号"),  textColumn("t_scrq", "生产日期"),
            textColumn("t_ph", "生产批号"),    textColumn("t_yxq", "有效期至"),    textColumn("t_mjph", "灭菌批号"),
            textColumn("t_jhrq", "交货日期"),  textColumn("t_zlzk", "外观质量"),   textColumn("t_ysjl", "验收结论"),
            textColumn("t_ysr", "复核员"),     textColumn("t_ysrq", "验收日期"),   textColumn("t_ccbg", "出厂检验报告"),
            textColumn("t_bz", "备注")};
}

ui::EntryLayout issueLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Spck");
    setCustomerEntry(l);
    l.texts.warehouseLabel = QStringLiteral("出货仓库：");
    l.texts.dateLabel = QStringLiteral("收货日期：");
    l.texts.addButton = QStringLiteral("商品添加(F2)");
    l.columns = issueLineColumns();
    l.handlerLabel = QStringLiteral("经办人：");
    l.barcodeBox = true;
    l.linesDataset = QStringLiteral("Q_Cksp");
    l.pending = issuePendingLayout();
    l.dialogs.lineDialog = [](db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const DocumentHost& host,
                              LineTarget target, const QString&, std::int64_t lineId) {
        TF_Spck_Sele dialog(dm, state, host, target, lineId, parent);
        dialog.exec();
        return dialog.written();
    };
    l.dialogs.picker = [](db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const DocumentHost& host,
                          DocTarget target, const ui::DocumentDialogs&) -> std::optional<TransferOutcome> {
        TF_Spck_Add picker(dm, state, host, target, parent);
        picker.exec();
        if (auto* window = dynamic_cast<TF_Spck*>(parent); window && !picker.wholeSale().isEmpty()) {
            window->issueWholeSale(picker.wholeSale());
            return std::nullopt;
        }
        return picker.outcome();
    };
    return l;
}

// ---- the window --------------------------------------------------------------------------------

TF_Spck::TF_Spck(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, goodsIssueKind(), goodsIssueRules(), issueLayout(), parent)
{
    setWindowTitle(QStringLiteral("复核出库"));
    // The entry page prints the issue as it stands on screen, before it is saved.
    setEntryPrint(*this, dm, state, QStringLiteral("spck"), [this] {
        const DocHeader h = header();
        const QString customer = partyCode();
        const auto field = [this, &customer](const char* column) {
            return dm_.getSqlValue(QStringLiteral("select %1 from jxc_khxx where kh_sn=? order by id limit 1")
                                       .arg(QLatin1String(column)),
                                   {customer});
        };
        auto* handler = findChild<QComboBox*>(QStringLiteral("comUser"));
        return common::PrintVariables{
            {QStringLiteral("khName"), partyName().trimmed()},
            {QStringLiteral("khLxr"), field("kh_lxr")},
            {QStringLiteral("khTele"), field("kh_tele")},
            {QStringLiteral("khAddress"), field("kh_address")},
            {QStringLiteral("xkzh"), field("kh_xkzh")},
            {QStringLiteral("zczh"), field("kh_zczh")},
            {QStringLiteral("ckName"), warehouseName()},
            {QStringLiteral("jhDate"), h.date},
            {QStringLiteral("Note"), h.note},
            {QStringLiteral("uName"), handler ? handler->currentText() : QString()},
            {QStringLiteral("chkName"), QString()},
        };
    });
    dialogs.view = [this](const QString& number) {
        report::PreviewOutput preview(this);
        printing::printStoredDocument(dm_, state_, number, QStringLiteral("spck"), preview, this);
    };
    dialogs.printList = [this](const db::Dataset& rows) {
        printing::previewLineList(dm_, state_, QStringLiteral("待审核出库单"), pendingPage()->gridList->shownColumns(), rows,
                                  this);
    };
    query = new IssueQueryPage(dm, state, pages());
    pages()->addTab(query, QStringLiteral("出库查询"));
    openSales = new OpenSalesPage(dm, state, pages());
    pages()->addTab(openSales, QStringLiteral("待出库单据查询"));
    openSales->wholeIssue = [this](const QString& saleNo) { return issueWholeSale(saleNo); };
    connect(pages(), &QTabWidget::currentChanged, this, [this](int) {
        if (pages()->currentWidget() == query)
            query->enter();
        else if (pages()->currentWidget() == openSales)
            openSales->enter();
    });
}

bool TF_Spck::issueWholeSale(const QString& saleNo)
{
    try {
        const QString warehouse = dm_.getSqlValue(
            QStringLiteral("select ck_sn from jxc_lsxsd where gl_djh=? and ls_status=1 order by id limit 1"), {saleNo});
        const QString shortText = wholeIssueShortText(dm_, state_, saleNo, warehouse);
        if (!shortText.isEmpty()) {
            if (!state_.allowNegativeStock) {
                ui::notice(shortText, this);
                return false;
            }
            if (!ui::confirm(shortText, this))
                return false;
        }
        auto* handler = findChild<QComboBox*>(QStringLiteral("comUser"));
        const QString number = sales::issueWholeSale(dm_, this->number(), documentDate(), state_.curOperatorName, saleNo,
                                                     handler ? handler->currentText() : QString(), true);
        db::Statement st(dm_.ADOConn, QStringLiteral(R"(
            select h.kh_sn, k.kh_name, c.ck_name, u.u_name, h.ls_note from jxc_lsxsd h
            left join jxc_khxx k on k.id=(select min(id) from jxc_khxx where kh_sn=h.kh_sn)
            left join jxc_ckxx c on c.id=(select min(id) from jxc_ckxx where ck_sn=h.ck_sn)
            left join jxc_user u on u.id=(select min(id) from jxc_user where u_sn=h.u_sn)
            where h.gl_djh=? and h.ls_status=1 order by h.id limit 1)"));
        st.bind({saleNo});
        TakenOver doc;
        QString staff;
        if (st.step()) {
            doc.partyCode = st.value(0).toText();
            doc.partyName = st.value(1).toText();
            doc.warehouseName = st.value(2).toText();
            staff = st.value(3).toText();
            doc.note = st.value(4).toText();
        }
        st.reset();
        setNumber(number);
        takeOver(doc);
        if (handler && handler->findText(staff) >= 0)
            handler->setCurrentIndex(handler->findText(staff));
        pages()->setCurrentIndex(0);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
}

// ---- the picker --------------------------------------------------------------------------------

namespace {

ui::PickerLayout issuePickerLayout()
{
    const QList<LineGridColumn> lines = {
        textColumn("gl_djh", "销售单号"),  textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),
        textColumn("dw_name", "单位"),     textColumn("gg_name", "规格型号"), qtyColumn("ls_sl", "销售数量"),
        qtyColumn("ls_cksl", "出库数量"),  qtyColumn("dsl", "待出库数量"),  {QStringLiteral("kc_sl"), QStringLiteral("库存"), ColumnFormat::Qty},
        textColumn("t_ph", "生产批号"),    textColumn("t_yxq", "有效期至"),  textColumn("ls_xsrq", "销售日期")};
    ui::PickerLayout l;
    l.caption = QStringLiteral("商品添加(复核出库)");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.allColumns = lines;
    l.classColumns = lines;
    l.allFooter = QStringLiteral("记录数：");
    l.classFooter = QStringLiteral("记录数：");
    l.scratchColumns = {textColumn("gl_djh2", "销售单号"), textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),
                        qtyColumn("ts_sl", "出库数量"),   textColumn("t_ph", "生产批号"), textColumn("t_yxq", "有效期至"),
                        textColumn("t_jhrq", "交货日期"), textColumn("t_zlzk", "外观质量"), textColumn("t_ysjl", "验收结论"),
                        textColumn("t_ysr", "复核员")};
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_Thsp2"), QStringLiteral("Q_GoodsListTh")};
    l.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    l.scratchWidth = [](int width) { return width <= 1300 ? 520 : width / 2 - 100; };
    return l;
}

}  // namespace

TF_Spck_Add::TF_Spck_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, issuePickerVariant(), issuePickerLayout(), parent),
      btnWhole(ui::addWholeSourceButton(*this, dm, state, kCK, target, "btnZdrk", QStringLiteral("整单出库"),
                                        QStringLiteral("gl_djh"), [this](const QString& sale) { wholeSale_ = sale; }))
{
    setObjectName(QStringLiteral("TF_Spck_Add"));
}

void TF_Spck_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    TF_Spck_Sele dialog(dm_, state_, *this, target, target == LineTarget::ScratchNew ? goods.rowId : scratchId, this);
    dialog.exec();
}

// ---- the line dialog ---------------------------------------------------------------------------

namespace {

ui::CheckLineSpec issueLineSpec()
{
    return {
        .objectName = QStringLiteral("TF_Spck_Sele"),
        .title = QStringLiteral("商品信息(复核出库)"),
        .infoCaptions = {QStringLiteral("商品编号："), QStringLiteral("商品名称："), QStringLiteral("销售单号："),
                         QStringLiteral("销售数量："), QStringLiteral("已出库数量："), QStringLiteral("当前库存：")},
        .inputs = {{ui::CheckInput::Quantity, QStringLiteral("出库数量：")},
                   {ui::CheckInput::DeliveryDate, QStringLiteral("交货日期：")},
                   {ui::CheckInput::Quality, QStringLiteral("外观质量：")},
                   {ui::CheckInput::Report, QStringLiteral("出厂检验报告：")},
                   {ui::CheckInput::Conclusion, QStringLiteral("验收结论：")},
                   {ui::CheckInput::Checker, QStringLiteral("复核员：")},
                   {ui::CheckInput::CheckDate, QStringLiteral("验收日期：")},
                   {ui::CheckInput::Note, QStringLiteral("备注：")}},
        .okName = "btnOK",
        .exitName = "btnCancel",
        .exitCaption = QStringLiteral("取消(Esc)"),
    };
}

}  // namespace

TF_Spck_Sele::TF_Spck_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host, LineTarget target,
                           std::int64_t id, QWidget* parent)
    : ui::CheckLineDialog(dm, state, host, target, id, issueLineSpec(), parent),
      gsn(info(0)),
      gname(info(1)),
      tgldjh(info(2)),
      tjhsl(info(3)),
      trksl(info(4)),
      gkc(info(5))
{
    showLine();
}

void TF_Spck_Sele::load()
{
    const QString today = dm_.clock().todayText();
    ui::fillCodeComboWhere(comYsr, dm_, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                           QStringLiteral("id"), QStringLiteral("where ifnull(u_xs,0)<>0"), {});
    // The row the dialog starts from: the line or scratch row changed, or the defaults.
    QString link = QString::number(id_);
    IssueCheck c = defaultIssueCheck(today, comYsr->count() > 0 ? comYsr->itemText(0) : QString());
    double quantity = 0;
    bool fromRow = target_ != LineTarget::ScratchNew;
    if (fromRow) {
        const bool scratch = target_ == LineTarget::ScratchRow;
        db::Statement st(dm_.ADOConn,
                         scratch ? QStringLiteral("select ghs_sn, ts_sl, t_jhrq, t_zlzk, t_ccbg, t_ysjl, t_ysrq, t_ysr, ts_note "
                                                  "from jxc_tempspxf2 where id=?")
                                 : QStringLiteral("select id2, ck_sl, t_jhrq, t_zlzk, t_ccbg, t_ysjl, t_ysrq, t_ysr, t_bz "
                                                  "from jxc_cksp where id=?"));
        st.bind({qint64(id_)});
        if (st.step()) {
            link = st.value(0).toText();
            quantity = st.value(1).toDouble();
            c = {st.value(2).toText(), st.value(3).toText(), st.value(4).toText(), st.value(5).toText(),
                 st.value(7).toText(), st.value(6).toText(), st.value(8).toText()};
        }
    }
    line_ = openSaleLine(dm_, doc_.warehouseCode, link.toLongLong());
    if (!line_) {
        btnOK->setEnabled(false);
        return;
    }
    gsn->setText(line_->product);
    gname->setText(dm_.getSqlValue(QStringLiteral("select g_name from jxc_goods where g_sn=? order by id limit 1"),
                                   {line_->product}));
    tgldjh->setText(line_->saleNo);
    tjhsl->setText(common::formatNumber(line_->sold, {}));
    trksl->setText(common::formatNumber(line_->issued, {}));
    gkc->setText(common::formatNumber(line_->stock, {}));
    tsl->setDisplayFormat(common::qtyColumnFormat(state_.quantityDecimals));
    tsl->setValue(fromRow ? quantity : line_->sold - line_->issued);
    tjhrq->setDate(QDate::fromString(c.deliveryDate.left(10), u"yyyy-MM-dd"));
    tzlzk->setText(c.appearance);
    tccbg->setText(c.testReport);
    tysjl->setText(c.conclusion);
    tysrq->setDate(QDate::fromString(c.checkDate.left(10), u"yyyy-MM-dd"));
    if (const int at = comYsr->findText(c.checker); at >= 0)
        comYsr->setCurrentIndex(at);
    tbz->setText(c.remark);
}

IssueCheck TF_Spck_Sele::check() const
{
    return {db::dateText(tjhrq->date()), tzlzk->text(), tccbg->text(), tysjl->text(), comYsr->currentText(),
            db::dateText(tysrq->date()),  tbz->text()};
}

bool TF_Spck_Sele::btnOKClick()
{
    if (!line_ || !btnOK->isEnabled())
        return false;
    const double quantity = tsl->value();
    const IssueQtyVerdict verdict = checkIssueQuantity(state_, *line_, quantity, line_->issued);
    if (verdict.kind == IssueQtyVerdict::Kind::Refused) {
        ui::notice(verdict.text, this);
        // A refusal for want of stock closes the dialog; a wrong quantity can be typed again.
        if (verdict.text == QStringView(kIssueAboveStock))
            reject();
        return false;
    }
    if (verdict.kind == IssueQtyVerdict::Kind::Ask && !ui::confirm(verdict.text, this)) {
        reject();
        return false;
    }
    try {
        switch (target_) {
        case LineTarget::ScratchNew:
            written_ = LineWritten{doc_.number, addIssueScratchRow(dm_, state_.curOperatorName, *line_, quantity, check())};
            break;
        case LineTarget::ScratchRow:
            changeIssueScratchRow(dm_, id_, quantity, line_->factor, check());
            written_ = LineWritten{doc_.number, id_};
            break;
        case LineTarget::PendingLine:
            changeIssueLine(dm_, id_, quantity, line_->factor, check(), state_.curOperatorName);
            written_ = LineWritten{doc_.number, id_};
            break;
        default:
            changeIssueLine(dm_, id_, quantity, line_->factor, check());
            written_ = LineWritten{doc_.number, id_};
            break;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    accept();
    return true;
}

}  // namespace sales
