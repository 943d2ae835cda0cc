#include "stock/windows/loss_window.h"

#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "stock/opening_stock.h"
#include "stock/texts.h"
#include "stock/windows/grid_columns.h"
#include "stock/windows/window_parts.h"
#include "stock/windows/loss_query_page.h"
#include "ui/data_grid.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/form_font.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace stock {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::LineGridColumn;

namespace {

QString wordingOf(const QString& number)
{
    return lossOrOverflowKind(number).caption;
}

ui::PendingLayout lossPendingLayout()
{
    ui::PendingLayout l;
    l.objectName = QStringLiteral("cxTab2");
    l.explanation = ui::pendingExplanation(QStringLiteral("报损报溢单"));
    l.listColumns = {textColumn("gl_djh", "单据号"),   textColumn("rq", "日期"),     textColumn("ck_name", "仓库名称"),
                     textColumn("u_name", "经办人"),   textColumn("a_name", "操作员"), textColumn("dnote", "备注"),
                     textColumn("djlx", "单据类型")};
    l.lineColumns = {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"), textColumn("gc_name", "商品类别"),
                     costColumn("dj", "单价"),             qtyColumn("sl", "数量"),              costColumn("zje", "总金额", true),
                     textColumn("dw_name", "单位"),  textColumn("gg_name", "规格型号"), textColumn("dnote", "备注"),
                     textColumn("t_ph", "生产批号"), textColumn("t_scrq", "生产日期"), textColumn("t_yxq", "有效期至"),
                     textColumn("t_mjph", "灭菌批号")};
    l.approveAllQuestion =
        QString::fromUtf16(posting::kApproveAllListQuestion);
    l.approveOneQuestion = QString::fromUtf16(texts::kApproveOneQuestion);
    l.approveRight = {QStringLiteral("kcgl"), 10};
    l.addLinesRight = {QStringLiteral("kcgl"), 3};
    l.deleteRight = l.addLinesRight;
    l.changesDate = true;
    return l;
}

}  // namespace

ui::EntryLayout lossLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Bsby");
    l.texts.warehouseLabel = QStringLiteral("仓库：");
    l.texts.numberLabel = QStringLiteral("单号：");
    l.texts.dateLabel = QStringLiteral("报损日期：");
    l.texts.addButton = QStringLiteral("添加商品(F2)");
    l.texts.addLineItem = QStringLiteral("增加商品(&W)");
    l.texts.noWarehouseText = QString::fromUtf16(texts::kNoWarehouseToAdd);
    l.columns = {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),   textColumn("dw_name", "单位"),
                 textColumn("gg_name", "规格型号"), costColumn("dj", "单价"),              qtyColumn("sl", "数量"),
                 costColumn("zje", "总金额", true),      textColumn("t_ph", "生产批号"),   textColumn("t_scrq", "生产日期"),
                 textColumn("t_yxq", "有效期至"),  textColumn("t_mjph", "灭菌批号"), textColumn("g_sccs", "生产厂商"),
                 textColumn("dnote", "备注")};
    l.handlerLabel = QStringLiteral("经办人：");
    l.barcodeBox = false;
    l.linesDataset = QStringLiteral("Q_Bsby");
    l.closedDatasets = {QStringLiteral("Q_GoodsPrin"), QStringLiteral("Q_Bsbysh"), QStringLiteral("Q_Bsbysh2")};
    l.pending = lossPendingLayout();
    l.kindChoices = {{QString::fromUtf16(texts::kLossCaption), &lossKind(), QStringLiteral("报损日期：")},
                     {QString::fromUtf16(texts::kOverflowCaption), &overflowKind(), QStringLiteral("报溢日期：")}};
    l.dialogs.lineDialog = [](db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const DocumentHost& host,
                              LineTarget target, const QString& goods, std::int64_t lineId) {
        TF_Bsby_Sele dialog(dm, state, host, target, goods, lineId, parent);
        dialog.exec();
        return dialog.written();
    };
    l.dialogs.picker = [](db::TF_DataModule& dm, common::RunState& state, QWidget* parent, const DocumentHost& host,
                          DocTarget target, const ui::DocumentDialogs&) {
        TF_Bsby_Add picker(dm, state, host, target, parent);
        picker.exec();
        return picker.outcome();
    };
    return l;
}

TF_Bsby::TF_Bsby(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, lossKind(), lossRules(), lossLayout(), parent)
{
    setWindowTitle(QStringLiteral("商品报损/报溢"));
    // The entry page prints the document as it stands on screen, before it is saved.
    dialogs.print = [this](const QString& number, ui::PrintMode) {
        const DocHeader h = header();
        const common::PrintVariables variables = {
            {QStringLiteral("title"), wordingOf(number) + QStringLiteral("单")},
            {QStringLiteral("jhDate"), h.date},
            {QStringLiteral("aName"), state_.curOperatorName},
            {QStringLiteral("ckName"), warehouseName()},
            {QStringLiteral("dNote"), h.note.trimmed()},
            {QStringLiteral("comName"), state_.companyName},
            {QStringLiteral("comTele"), state_.companyPhone},
            {QStringLiteral("comAddress"), state_.companyAddress},
        };
        report::PreviewOutput preview(this);
        const common::PrintResult result =
            common::printDocument(dm_, state_, number, name(kind().stored().printKey), preview, variables);
        if (!result.ok())
            ui::notice(result.message, this);
    };
    dialogs.printList = [this](const db::Dataset& rows) {
        printing::previewLineList(dm_, state_, QStringLiteral("待审核报损报溢单"), pendingPage()->gridList->shownColumns(),
                                  rows, this);
    };
    dialogs.view = [this](const QString& number) {
        report::PreviewOutput preview(this);
        printing::printStoredDocument(dm_, state_, number, name(lossOrOverflowKind(number).stored().printKey), preview,
                                      this);
    };
    query = new LossQueryPage(dm, state, pages());
    pages()->addTab(query, QStringLiteral("报损/报溢查询"));
    connect(pages(), &QTabWidget::currentChanged, this, [this](int) {
        if (pages()->currentWidget() == query)
            query->enter();
    });
}

// ---- the picker ------------------------------------------------------------------------------

namespace {

ui::PickerLayout lossPickerLayout(const QString& number)
{
    const QList<LineGridColumn> goods = {textColumn("g_sn", "商品编号"),  textColumn("g_name", "商品名称"),
                                         textColumn("dw_name", "单位"),   textColumn("gg_name", "商品规格"),
                                         {QStringLiteral("kc_sl"), QStringLiteral("库存"), ColumnFormat::Qty},
                                         textColumn("g_sccs", "生产厂商")};
    ui::PickerLayout l;
    l.caption = QStringLiteral("增加商品(") + wordingOf(number) + u')';
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.allColumns = goods;
    l.classColumns = goods;
    l.allFooter = QStringLiteral("商品数：");
    l.classFooter = QStringLiteral("商品数：");
    l.scratchColumns = {textColumn("g_name", "商品名称"),  textColumn("dw_name", "单位"),    qtyColumn("ts_sl", "数量"),
                        textColumn("t_ph", "生产批号"),    textColumn("t_scrq", "生产日期"), textColumn("t_yxq", "有效期至"),
                        textColumn("t_mjph", "灭菌批号"), textColumn("ts_note", "备注")};
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_GList8"), QStringLiteral("Q_GList9")};
    l.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    l.scratchWidth = [](int width) { return width <= 1300 ? 476 : width / 2 - 100; };
    return l;
}

}  // namespace

TF_Bsby_Add::TF_Bsby_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window, DocTarget target,
                         QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, lossPickerVariant(window.context(target).number),
                      lossPickerLayout(window.context(target).number), parent)
{
    setObjectName(QStringLiteral("TF_Bsby_Add"));
}

void TF_Bsby_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    TF_Bsby_Sele dialog(dm_, state_, *this, target, goods.code, scratchId, this);
    dialog.exec();
}

// ---- the line dialog -------------------------------------------------------------------------

TF_Bsby_Sele::TF_Bsby_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host, LineTarget target,
                           const QString& goods, std::int64_t id, QWidget* parent)
    : QDialog(parent),
      gsn(new QLabel(this)),
      gname(new QLabel(this)),
      gkc(new QLabel(this)),
      tsl(new ui::NumberEdit(this)),
      tph(new QLineEdit(this)),
      tmjph(new QLineEdit(this)),
      tscrq(new QLineEdit(this)),
      tyxq(new QDateEdit(this)),
      chkEmpty(new QCheckBox(QStringLiteral("空"), this)),
      tnote(new QLineEdit(this)),
      batches(new ui::DataGrid(this)),
      btnOK(ui::namedButton(this, "btnOK", QStringLiteral("确定(F5)"))),
      dm_(dm),
      state_(state),
      doc_(host.context(target == LineTarget::PendingLine ? DocTarget::Pending : DocTarget::Entry)),
      target_(target),
      goods_(goods),
      id_(id),
      batchList_(dm.query(u"Q_Sppc"))
{
    setObjectName(QStringLiteral("TF_Bsby_Sele"));
    setWindowTitle(QStringLiteral("商品信息(") + wordingOf(doc_.number) + u')');
    tph->setMaxLength(32);
    tmjph->setMaxLength(32);
    tscrq->setMaxLength(10);
    tnote->setMaxLength(64);
    tyxq->setCalendarPopup(true);
    tyxq->setDisplayFormat(state.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    tsl->setDisplayFormat(common::qtyColumnFormat(state.quantityDecimals));
    QPushButton* exit = ui::namedButton(this, "btnCancel", QStringLiteral("退出(Esc)"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), gsn);
    form->addRow(QStringLiteral("商品名称："), gname);
    form->addRow(QStringLiteral("当前库存："), gkc);
    form->addRow(QStringLiteral("数量："), tsl);
    form->addRow(QStringLiteral("产品批号："), tph);
    form->addRow(QStringLiteral("灭菌批号："), tmjph);
    form->addRow(QStringLiteral("生产日期："), tscrq);
    auto* expiry = new QHBoxLayout;
    expiry->addWidget(tyxq, 1);
    expiry->addWidget(chkEmpty);
    form->addRow(QStringLiteral("有效期至："), expiry);
    form->addRow(QStringLiteral("备注："), tnote);
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    body->addLayout(form);
    auto* batchSide = new QVBoxLayout;
    batchSide->addWidget(new QLabel(QStringLiteral("通过点击列表可以选择不同的批次"), this));
    batchSide->addWidget(batches, 1);
    body->addLayout(batchSide, 1);
    layout->addLayout(body, 1);
    layout->addLayout(ui::dialogButtonRow({btnOK, exit}));
    columns::showBatches(*batches, batchList_, state.quantityDecimals);
    resize(900, 380);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(batches, &ui::DataGrid::rowClicked, this, [this](int) { setYpph(); });
    connect(tscrq, &QLineEdit::editingFinished, this, &TF_Bsby_Sele::tdate1Exit);
    connect(chkEmpty, &QCheckBox::toggled, tyxq, &QWidget::setDisabled);
    ui::applyFormFont(this, state.formFontSize);
    try {
        load();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    tsl->setFocus();
}

TF_Bsby_Sele::~TF_Bsby_Sele()
{
    batchList_.close();
}

QString TF_Bsby_Sele::lineTable() const
{
    return QString::fromLatin1(lossOrOverflowKind(doc_.number).stored().lineTable);
}

void TF_Bsby_Sele::load()
{
    const QString p = QString::fromLatin1(lossOrOverflowKind(doc_.number).stored().columnPrefix);
    double quantity = 1;
    QString note, ph, mjph, scrq, yxq;
    const bool scratch = target_ == LineTarget::ScratchRow;
    const bool existing = target_ != LineTarget::ScratchNew && target_ != LineTarget::EntryNew;
    if (existing) {
        db::Statement st(dm_.ADOConn,
                         scratch ? QStringLiteral("select g_sn, ts_sl, ts_note, t_ph, t_mjph, t_scrq, t_yxq from jxc_tempspxf where id=?")
                                 : QStringLiteral("select g_sn, %1sl, %1note, t_ph, t_mjph, t_scrq, t_yxq from %2 where id=?")
                                       .arg(p, lineTable()));
        st.bind({qint64(id_)});
        if (st.step()) {
            goods_ = st.value(0).toText();
            quantity = st.value(1).toDouble();
            note = st.value(2).toText();
            ph = st.value(3).toText();
            mjph = st.value(4).toText();
            scrq = st.value(5).toText();
            yxq = st.value(6).toText();
        }
    }
    db::Statement g(dm_.ADOConn, QStringLiteral("select g_name, ifnull(g_bzq,0) from jxc_goods where g_sn=? order by id limit 1"));
    g.bind({goods_});
    if (g.step()) {
        gname->setText(g.value(0).toText());
        shelfLife_ = int(g.value(1).toDouble());
    }
    gsn->setText(goods_);
    const auto [sql, params] = lossBatchesQuery(goods_, doc_.warehouseCode);
    dm_.openQuery(batchList_, sql, params);
    if (!existing) {
        batchList_.first();
        setYpph();
        return;
    }
    tsl->setValue(quantity);
    tnote->setText(note);
    tph->setText(ph);
    tmjph->setText(mjph);
    tscrq->setText(scrq);
    setYxq(yxq);
    gkc->setText(common::formatNumber(
        dm_.getSqlValue(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=? "
                                       "and ifnull(t_yxq,'')=? order by id limit 1"),
                        {goods_, doc_.warehouseCode, ph, yxq})
            .toDouble(),
        common::qtyColumnFormat(state_.quantityDecimals)));
}

void TF_Bsby_Sele::setYpph()
{
    tph->clear();
    tmjph->clear();
    tyxq->setDate(dm_.clock().today());
    chkEmpty->setChecked(false);
    tscrq->setText(dm_.clock().todayText());
    tsl->setValue(0);
    gkc->setText(QStringLiteral("0"));
    if (!batchList_.active() || batchList_.isEmpty() || batchList_.recNo() < 0)
        return;
    tph->setText(batchList_.fieldByName(u"t_ph").asString());
    setYxq(batchList_.fieldByName(u"t_yxq").asString());
    tmjph->setText(batchList_.fieldByName(u"t_mjph").asString());
    tscrq->setText(batchList_.fieldByName(u"t_scrq").asString());
    gkc->setText(common::formatNumber(batchList_.fieldByName(u"t_sl").asFloat(),
                                      common::qtyColumnFormat(state_.quantityDecimals)));
    tsl->setValue(1);
}

void TF_Bsby_Sele::setYxq(const QString& text)
{
    tyxq->setDate(dm_.clock().today());
    chkEmpty->setChecked(false);
    if (text.isEmpty() || text == u"0000-00") {
        chkEmpty->setChecked(true);
        return;
    }
    const QDate d = QDate::fromString(text.size() < 10 ? text + QStringLiteral("-01") : text, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        tyxq->setDate(d);
}

void TF_Bsby_Sele::tdate1Exit()
{
    const std::optional<QDate> expiry =
        proposedExpiry(tscrq->text().trimmed(), shelfLife_, dm_.clock().today(), state_.expiryToDay);
    if (!expiry) {
        ui::notice(QString::fromUtf16(texts::kProductionDateMessage), this);
        return;
    }
    chkEmpty->setChecked(false);
    tyxq->setDate(*expiry);
}

bool TF_Bsby_Sele::btnOKClick()
{
    if (tsl->value() <= 0) {
        ui::notice(QString::fromUtf16(texts::kLossBadQuantity), this);
        return false;
    }
    LossLine line;
    line.product = goods_;
    line.quantity = tsl->value();
    line.note = tnote->text();
    line.batch = {tph->text(), chkEmpty->isChecked() ? QString() : expiryText(tyxq->date(), state_.expiryToDay),
                  tscrq->text().trimmed(), tmjph->text()};
    try {
        switch (target_) {
        case LineTarget::ScratchNew:
        case LineTarget::EntryNew:
            id_ = addLossScratchRow(dm_, state_, doc_.warehouseCode, state_.curOperatorName, line);
            break;
        case LineTarget::ScratchRow: changeLossScratchRow(dm_, state_, id_, line); break;
        case LineTarget::EntryLine:
        case LineTarget::PendingLine: {
            db::Transaction tx(dm_.ADOConn);
            changeLossLine(dm_, state_, lossOrOverflowKind(doc_.number).stored(), id_, line);
            // A line changed on the pending page passes to the operator who changed it.
            if (target_ == LineTarget::PendingLine)
                dm_.execSql(QStringLiteral("update %1 set a_name=? where id=?").arg(lineTable()),
                            {state_.curOperatorName, qint64(id_)});
            tx.commit();
            break;
        }
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    written_ = LineWritten{doc_.number, id_};
    accept();
    return true;
}

void TF_Bsby_Sele::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5: btnOKClick(); return;
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(event);
    }
}

}  // namespace stock
