#include "sales/windows/lending_window.h"

#include "common/number_format.h"
#include "common/printing/document_print.h"
#include "common/printing/print_variables.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/windows/printer_output.h"
#include "sales/texts.h"
#include "sales/windows/lending_pages.h"
#include "sales/windows/sales_family.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/documents/pending_page.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/messages.h"
#include "ui/printing/document_print_window.h"
#include "ui/printing/list_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::LineGridColumn;
using ui::moneyColumn;
using ui::qtyColumn;
using ui::textColumn;

namespace {

QList<LineGridColumn> entryColumns()
{
    return {textColumn("g_sn", "商品编号"),       textColumn("g_name", "商品名称"),    textColumn("dw_name", "单位"),
            textColumn("gg_name", "规格型号"),    textColumn("color_name", "注册证号"), qtyColumn("jh_sl", "数量"),
            moneyColumn("jh_zj", "租金"),         moneyColumn("jh_yj", "押金", true),  textColumn("jh_kmmc", "收款账户"),
            textColumn("g_sccs", "生产厂商"),     textColumn("t_ph", "批号"),          textColumn("t_yxq", "有效期"),
            textColumn("t_scrq", "生产日期"),     textColumn("t_mjph", "灭菌批号")};
}

ui::PendingLayout lendingPendingLayout()
{
    ui::PendingLayout l;
    setCustomerPending(l);
    l.objectName = QStringLiteral("cxTab2");
    l.explanation = {QStringLiteral("说明："), QStringLiteral("“待审核”的借货单只有变成“已审核”状态后，"),
                     QStringLiteral("库存才会发生变化。“已审核”状态的单据不允许再修改，"),
                     QStringLiteral("“待审核”的单据允许修改。")};
    l.listColumns = {textColumn("gl_djh", "单据号"),  textColumn("jh_rq", "借货日期"), textColumn("kh_name", "客户名称"),
                     textColumn("ck_name", "仓库"),    textColumn("u_name", "经办人"),  textColumn("a_name", "操作员"),
                     textColumn("jh_note", "备注")};
    l.lineColumns = {textColumn("gl_djh", "单据号"),   textColumn("g_sn", "商品编号"),   textColumn("g_name", "商品名称"),
                     textColumn("dw_name", "单位"),     textColumn("gg_name", "规格型号"), qtyColumn("jh_sl", "数量"),
                     moneyColumn("jh_zj", "租金"),      moneyColumn("jh_yj", "押金", true), textColumn("jh_kmmc", "收款账户"),
                     textColumn("a_name", "操作员"),    textColumn("g_sccs", "生产厂商"), textColumn("t_ph", "批号"),
                     textColumn("t_yxq", "有效期"),     textColumn("t_scrq", "生产日期"), textColumn("t_mjph", "灭菌批号")};
    l.keyLabel = QStringLiteral("请输入客户/单据号/备注/仓库信息进行查询：");
    l.approveOneQuestion = QString::fromUtf16(kLendingApproveOneQuestion);
    l.approveRight = {QStringLiteral("rcgl"), 4};
    l.addLinesRight = {QStringLiteral("rcgl"), 4};
    l.deleteRight = l.addLinesRight;
    l.changesDate = true;
    return l;
}

ui::PickerLayout lendingPickerLayout()
{
    const QList<LineGridColumn> goods = {textColumn("g_sn", "商品编号"), textColumn("g_name", "商品名称"),
                                         textColumn("dw_name", "单位"),  textColumn("gg_name", "规格"),
                                         textColumn("color_name", "注册证号"),
                                         {QStringLiteral("kc_sl"), QStringLiteral("库存"), ColumnFormat::Qty}};
    ui::PickerLayout l;
    l.caption = QStringLiteral("增加借货商品");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.allColumns = goods;
    l.classColumns = goods;
    l.allFooter = QStringLiteral("商品数：");
    l.classFooter = QStringLiteral("商品数：");
    l.scratchColumns = {textColumn("g_name", "商品名称"), textColumn("dw_name", "单位"),     textColumn("gg_name", "规格型号"),
                        textColumn("color_name", "注册证号"), qtyColumn("ts_sl", "数量"),    moneyColumn("ts_tax", "租金"),
                        moneyColumn("ts_taxdj", "押金"),    textColumn("t_zp", "账户"),       textColumn("t_ph", "批号"),
                        textColumn("t_yxq", "有效期"),      textColumn("t_scrq", "生产日期"), textColumn("t_mjph", "灭菌批号")};
    l.classDataset = QStringLiteral("Q_GClass9");
    l.closedDatasets = {QStringLiteral("Q_GList8"), QStringLiteral("Q_GList9")};
    l.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    l.scratchWidth = [](int width) { return width <= 1300 ? 488 : width / 2 - 100; };
    return l;
}

ui::LineDialogLayout lendingLineLayout()
{
    ui::LineDialogLayout l;
    l.caption = QStringLiteral("商品信息(商品借货)");
    l.inputsTitle = QStringLiteral("借货信息");
    l.priceLabel = QStringLiteral("单价");
    return l;
}

}  // namespace

ui::EntryLayout lendingLayout()
{
    ui::EntryLayout l;
    l.objectName = QStringLiteral("TF_Khjhgl");
    setCustomerEntry(l);
    l.texts.partyLabel = QStringLiteral("客户名称：");
    l.texts.warehouseLabel = QStringLiteral("出货仓库：");
    l.texts.numberLabel = QStringLiteral("单号");
    l.texts.dateLabel = QStringLiteral("借货日期：");
    l.texts.addButton = QStringLiteral("添加商品(F2)");
    l.texts.noWarehouseText = QStringLiteral("请添加仓库信息！");
    l.columns = entryColumns();
    l.handlerLabel = QStringLiteral("经办人：");
    l.barcodeBox = false;
    l.linesDataset = QStringLiteral("Q_Jhadd");
    l.closedDatasets << QStringLiteral("Q_GoodsPrin") << QStringLiteral("Q_Khjh3") << QStringLiteral("Q_Khjh5")
                     << QStringLiteral("Q_Khjh6") << QStringLiteral("Q_Thxs") << QStringLiteral("Q_Dhxsd")
                     << QStringLiteral("Q_Dhxssp");
    l.pending = lendingPendingLayout();
    setOwnDialogs<TF_Khjhgl_Sele, TF_Khjhgl_Add>(l.dialogs);
    return l;
}

TF_Khjhgl::TF_Khjhgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::DocumentWindow(dm, state, lendingKind(), lendingRules(), lendingLayout(), parent)
{
    setWindowTitle(QStringLiteral("客户借货管理"));
    // The entry page prints the lending as it stands on screen.
    setEntryPrint(*this, dm, state, QStringLiteral("khjh"), [this] {
        const DocHeader h = header();
        auto* handler = findChild<QComboBox*>(QStringLiteral("comUser"));
        common::PrintVariables v = {
            {QStringLiteral("djName"), QStringLiteral("借货")},
            {QStringLiteral("ckName"), warehouseName()},
            {QStringLiteral("jhDate"), h.date.left(10)},
            {QStringLiteral("Note"), h.note.trimmed()},
            {QStringLiteral("uName"), handler ? handler->currentText() : QString()},
            {QStringLiteral("khName"), partyName().trimmed()},
        };
        const common::PrintVariables contact = common::customerContactVariables(dm_, partyCode());
        v.insert(v.end(), contact.begin(), contact.end());
        return v;
    });
    dialogs.view = [this](const QString& number) {
        report::PreviewOutput preview(this);
        printing::printStoredDocument(dm_, state_, number, QStringLiteral("khjh"), preview, this);
    };
    dialogs.printList = [this](const db::Dataset& rows) {
        printing::previewLineList(dm_, state_, QStringLiteral("待审核借货单"), pendingPage()->gridList->shownColumns(), rows,
                                  this);
    };
    query = new LendingQueryPage(dm, state, pages());
    addPage(query, QStringLiteral("借货查询"), [this] { query->enter(); });
    connect(query, &LendingQueryPage::captionChanged, this, [this](const QString& caption) {
        pages()->setTabText(pages()->indexOf(query), caption);
    });
}

// ---- the picker ----------------------------------------------------------------------------------

TF_Khjhgl_Add::TF_Khjhgl_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window,
                             DocTarget target, QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, lendingPickerVariant(), lendingPickerLayout(), parent)
{
    setObjectName(QStringLiteral("TF_Khjhgl_Add"));
}

void TF_Khjhgl_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    TF_Khjhgl_Sele dialog(dm_, state_, *this, target, goods.code, scratchId, this);
    dialog.exec();
}

// ---- the line dialog -----------------------------------------------------------------------------

TF_Khjhgl_Sele::TF_Khjhgl_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                               LineTarget target, QString goods, std::int64_t id, QWidget* parent)
    : ui::LineDialog(dm, state, lendingLineLayout(), PriceScope::Cost, parent),
      tzj(new ui::NumberEdit(this)),
      tyj(new ui::NumberEdit(this)),
      comYhzh(new QComboBox(this)),
      host_(host),
      target_(target),
      goods_(std::move(goods)),
      id_(id),
      batches_(dm.query(u"Q_Tkcpc"))
{
    setObjectName(QStringLiteral("TF_Khjhgl_Sele"));
    tzj->setObjectName(QStringLiteral("tzj"));
    tyj->setObjectName(QStringLiteral("tyj"));
    comYhzh->setObjectName(QStringLiteral("comYhzh"));
    tzj->setToolTip(QStringLiteral("单位数量的租金"));
    tph->setReadOnly(true);
    tmjph->setReadOnly(true);
    tdate1->setReadOnly(true);
    dateYxq->setEnabled(false);
    tph->setMaxLength(32);
    tmjph->setMaxLength(32);
    addInput(QStringLiteral("每天租金："), tzj);
    addInput(QStringLiteral("借货押金："), tyj);
    addInput(QStringLiteral("收款账户："), comYhzh);
    gridBatches = ui::addBatchTab(*tabs, batches_, true);
    tabs->setTabText(tabs->indexOf(gridBatches->parentWidget()), QStringLiteral("该商品批次记录"));
    connect(gridBatches, &QTableView::clicked, this, [this](const QModelIndex& i) { takeBatch(i.row()); });
}

void TF_Khjhgl_Sele::FormActivate()
{
    ui::applyFontSize(this, state_.formFontSize);
    const bool pending = target_ == LineTarget::PendingLine;
    doc_ = host_.context(pending ? DocTarget::Pending : DocTarget::Entry);
    ui::fillCodeCombo(comYhzh, dm_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                      QStringLiteral("id"), {});
    db::Statement g(dm_.ADOConn, QStringLiteral("select g_sn, g_name, gg_name, dw_name, color_name, g_sccs, g_bz "
                                                "from jxc_goods where g_sn=? order by id limit 1"));
    g.bind({goods_});
    if (g.step()) {
        for (const auto& [label, column] : {std::pair{lGsn, 0}, std::pair{lGname, 1}, std::pair{lGgxh, 2},
                                            std::pair{lDw, 3}, std::pair{lZczh, 4}, std::pair{lSccs, 5},
                                            std::pair{lGbz, 6}})
            label->setText(g.value(column).toText());
    }
    g.reset();
    const auto [sql, params] = lendingBatchesQuery(goods_, doc_.warehouseCode);
    dm_.openQuery(batches_, sql, params);
    tabs->setCurrentWidget(gridBatches->parentWidget());
    dateYxq->setDisplayFormat(state_.expiryToDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    tzj->setDisplayFormat(common::amountEditFormat(2, state_.currencySymbol));
    tyj->setDisplayFormat(common::amountEditFormat(state_.amountDecimals, state_.currencySymbol));
    form.qtyChanged(1);
    if (writesNewLine(target_)) {
        comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
        takeBatch(0);
    } else {
        fillFromLine();
    }
    showForm();
    applyFormats();
    for (QWidget* w : std::initializer_list<QWidget*>{comDw, tdj, ttax, ttaxdj, tdzl, tzje, tbz})
        setFieldShown(w, false);
    lScjj->hide();
    tabs->setVisible(true);
    tsl->setFocus();
}

void TF_Khjhgl_Sele::fillFromLine()
{
    const bool scratch = target_ == LineTarget::ScratchRow;
    db::Statement st(dm_.ADOConn,
                     scratch ? QStringLiteral("select ts_sl, ts_tax, ts_taxdj, t_zp, t_ph, t_mjph, t_scrq, t_yxq from "
                                              "jxc_tempspxf where id=?")
                             : QStringLiteral("select jh_sl, jh_zj, jh_yj, jh_kmmc, t_ph, t_mjph, t_scrq, t_yxq from "
                                              "jxc_khjhsp where id=?"));
    st.bind({qint64(id_)});
    if (!st.step())
        return;
    form.qtyChanged(st.value(0).toDouble());
    tzj->setValue(st.value(1).toDouble());
    tyj->setValue(st.value(2).toDouble());
    comYhzh->setCurrentIndex(comYhzh->findText(st.value(3).toText()));
    tph->setText(st.value(4).toText());
    tmjph->setText(st.value(5).toText());
    tdate1->setText(st.value(6).toText());
    const QString expiry = st.value(7).toText();
    setExpiry(expiry);
    st.reset();
    const QString stock =
        dm_.getSqlValue(QStringLiteral("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and t_ph=? and t_yxq=? "
                                       "order by id limit 1"),
                        {goods_, doc_.warehouseCode, tph->text(), expiry});
    lKc->setText(stock.isEmpty() ? QStringLiteral("0") : stock);
}

void TF_Khjhgl_Sele::takeBatch(int row)
{
    tph->clear();
    tmjph->clear();
    tdate1->clear();
    setExpiry({});
    form.qtyChanged(0);
    lKc->setText(QStringLiteral("0"));
    if (row >= 0 && row < batches_.recordCount()) {
        batches_.moveTo(row);
        tph->setText(batches_.fieldByName(u"t_ph").asString());
        tmjph->setText(batches_.fieldByName(u"t_mjph").asString());
        tdate1->setText(batches_.fieldByName(u"t_scrq").asString());
        setExpiry(batches_.fieldByName(u"t_yxq").asString());
        lKc->setText(batches_.fieldByName(u"t_sl").asString());
        form.qtyChanged(1);
    }
    showForm();
}

void TF_Khjhgl_Sele::btnOKClick()
{
    flushTypedFields();
    if (form.qty <= 0) {
        ui::notice(QString::fromUtf16(kQtyRefusal), this);
        return;
    }
    const LendingLine line{goods_, form.qty, tzj->value(), tyj->value(), comYhzh->currentText(),
                           {tph->text(), expiryForWriting(), tdate1->text().trimmed(), tmjph->text()}};
    try {
        switch (target_) {
        case LineTarget::ScratchNew:
        case LineTarget::EntryNew:
            id_ = writeLendingScratchRow(dm_, state_, 0, line, doc_.warehouseCode, doc_.date, state_.curOperatorName);
            break;
        case LineTarget::ScratchRow:
            writeLendingScratchRow(dm_, state_, id_, line, doc_.warehouseCode, doc_.date, state_.curOperatorName);
            break;
        case LineTarget::EntryLine: writeLendingLine(dm_, state_, id_, line, doc_.warehouseCode, doc_.date); break;
        case LineTarget::PendingLine:
            writeLendingLine(dm_, state_, id_, line, doc_.warehouseCode, doc_.date, state_.curOperatorName);
            break;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    written_ = LineWritten{doc_.number, id_};
    accept();
}

void TF_Khjhgl_Sele::done(int result)
{
    closeHistory();
    batches_.close();
    ui::LineDialog::done(result);
}

}  // namespace sales
