/*
 * Supplies the batch picker of the stock count and the dialog that takes the counted quantity of
 * one batch. The picker opens the dialog modally with itself as the document host; the dialog
 * loads the batch into input_ once, in its constructor. Confirming lays the typed values over a
 * copy of input_ and passes it to writeCountLine, and only a successful write fills written_ and
 * closes the dialog.
 */
#include "stock/windows/count_dialogs.h"

#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "stock/texts.h"
#include "ui/documents/inputs.h"
#include "ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

using namespace common::documents;
using ui::ColumnFormat;
using ui::LineGridColumn;

namespace {

// Used for both the full list and the list by class, so a column added here appears in both and
// has to come with the rows of both.
QList<LineGridColumn> batchColumns()
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},     {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},      {QStringLiteral("gg_name"), QStringLiteral("商品规格")},
            {QStringLiteral("kc_sl"), QStringLiteral("库存数量"), ColumnFormat::Qty},
            {QStringLiteral("t_ph"), QStringLiteral("生产批号")},     {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
            {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},    {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")},
            {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")}};
}

// Translates the general line target into the count's own. Whatever is not one of the three named
// cases is treated as a line of the count being entered, so a new LineTarget value would land
// there without notice.
CountLineTarget countTarget(LineTarget t)
{
    switch (t) {
    case LineTarget::ScratchNew: return CountLineTarget::ScratchNew;
    case LineTarget::ScratchRow: return CountLineTarget::ScratchRow;
    case LineTarget::PendingLine: return CountLineTarget::PendingLine;
    default: return CountLineTarget::EntryLine;
    }
}

}  // namespace

ui::PickerLayout countPickerLayout()
{
    ui::PickerLayout l;
    l.caption = QStringLiteral("盘点商品添加");
    l.searchLabel = QStringLiteral("输入商品编号或名称查询商品：");
    l.searchLabelOnEnter = QStringLiteral("输入商品编号或名称,回车查询：");
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.allColumns = batchColumns();
    l.classColumns = batchColumns();
    l.allFooter = QStringLiteral("记录数：");
    l.classFooter = QStringLiteral("记录数：");
    // In the scratch rows ts_dj carries the stock quantity and ts_sl the counted one; both use the
    // quantity format.
    l.scratchColumns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("ts_dj"), QStringLiteral("库存数量"), ColumnFormat::Qty},
                        {QStringLiteral("ts_sl"), QStringLiteral("盘点数量"), ColumnFormat::Qty, ui::ColumnShow::Always,
                         std::nullopt, true},
                        {QStringLiteral("t_ph"), QStringLiteral("生产批号")},
                        {QStringLiteral("t_scrq"), QStringLiteral("生产日期")},
                        {QStringLiteral("t_yxq"), QStringLiteral("有效期至")},
                        {QStringLiteral("t_mjph"), QStringLiteral("灭菌批号")}};
    l.classDataset = QStringLiteral("ADOQueryGoodsClass2");
    l.closedDatasets = {QStringLiteral("Q_GoodsJh"), QStringLiteral("Q_Goods2")};
    l.closeQuestion = QString::fromUtf16(ui::kSaveQuestion);
    // Up to a width of 1300 the scratch list gets a fixed 457; above that it gets half the width
    // less 100, so 1600 gives 700. The value jumps at the border: 1301 already gives 550.
    l.scratchWidth = [](int width) { return width <= 1300 ? 457 : width / 2 - 100; };
    return l;
}

TF_Kcpd_Add::TF_Kcpd_Add(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& window,
                         DocTarget target, QWidget* parent)
    : ui::GoodsPicker(dm, state, window, target, countPickerVariant(), countPickerLayout(), parent)
{
    setObjectName(QStringLiteral("TF_Kcpd_Add"));
}

// The dialog writes the row itself, so the result of exec is not needed here. goods.rowId matters
// for a new scratch row, where it names the batch; for the other targets the dialog reads the row
// given by scratchId.
void TF_Kcpd_Add::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    TF_Kcpd_Sele dialog(dm_, state_, *this, target, scratchId, goods.rowId, this);
    dialog.exec();
}

// ---- the line dialog -------------------------------------------------------------------------

TF_Kcpd_Sele::TF_Kcpd_Sele(db::TF_DataModule& dm, common::RunState& state, const DocumentHost& host,
                           LineTarget target, std::int64_t id, std::int64_t batchRow, QWidget* parent)
    : QDialog(parent),
      gsn(new QLabel(this)),
      gname(new QLabel(this)),
      gkc(new QLabel(this)),
      tsl(new ui::NumberEdit(this)),
      tph(new QLineEdit(this)),
      tmjph(new QLineEdit(this)),
      tyxq(new QLabel(this)),
      tscrq(new QLabel(this)),
      btnOK(new QPushButton(QStringLiteral("确定(F5)"), this)),
      btnCancel(new QPushButton(QStringLiteral("退出(Esc)"), this)),
      dm_(dm),
      state_(state),
      doc_(host.context(target == LineTarget::PendingLine ? DocTarget::Pending : DocTarget::Entry)),
      target_(target),
      id_(id),
      batchRow_(batchRow)
{
    setObjectName(QStringLiteral("TF_Kcpd_Sele"));
    setWindowTitle(QStringLiteral("盘点商品设置"));
    tsl->setObjectName(QStringLiteral("tsl"));
    tph->setObjectName(QStringLiteral("tph"));
    tmjph->setObjectName(QStringLiteral("tmjph"));
    tph->setMaxLength(32);
    tmjph->setMaxLength(32);
    // A focused button with autoDefault takes Enter as a click before the dialog sees the key.
    // Switched off, Enter on a button moves the focus on, as it does in the fields.
    for (QPushButton* b : {btnOK, btnCancel})
        b->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品编号："), gsn);
    form->addRow(QStringLiteral("商品名称："), gname);
    form->addRow(QStringLiteral("当前库存："), gkc);
    form->addRow(QStringLiteral("盘点数量："), tsl);
    form->addRow(QStringLiteral("产品批号："), tph);
    form->addRow(QStringLiteral("灭菌批号："), tmjph);
    form->addRow(QStringLiteral("有效期至："), tyxq);
    form->addRow(QStringLiteral("生产日期："), tscrq);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    tsl->setDisplayFormat(common::qtyColumnFormat(state_.quantityDecimals));
    // openLineDialog has no handler of its own, so an error while loading is reported here and
    // does not leave the constructor.
    try {
        load();
    } catch (const std::exception& e) {
        ui::showError(e, this);
    }
    tsl->setFocus();
}

// Finds out which batch is meant, reads its current stock and fills the widgets. A new scratch row
// takes the batch from batchRow_; the other targets take it, with the quantity counted so far,
// from the row id_.
void TF_Kcpd_Sele::load()
{
    input_.target = countTarget(target_);
    input_.id = id_;
    // doc_ was chosen in the constructor: the pending document for a PendingLine, the document
    // being entered for the other targets. The stock below is read for that document's warehouse.
    input_.warehouse = doc_.warehouseCode;
    input_.operatorName = state_.curOperatorName;
    double counted = 0;
    // Kept apart from the quantity because zero is a valid count and cannot stand for "no row
    // found".
    bool countedKnown = false;
    if (target_ == LineTarget::ScratchNew) {
        input_.batch = batchOfRow(dm_, batchRow_);
    } else {
        // The row being edited names the batch and carries its counted quantity.
        const bool scratch = target_ == LineTarget::ScratchRow;
        // Scratch rows live in jxc_tempspxf, lines of entered and pending counts in jxc_kcpdsp.
        // Both statements select the batch fields in the same order with the counted quantity
        // last, so one block can read either result by index; keep the two lists in step.
        db::Statement st(dm_.ADOConn,
                         scratch ? QStringLiteral("select g_sn, t_ph, t_yxq, t_scrq, t_mjph, ts_sl from jxc_tempspxf where id=?")
                                 : QStringLiteral("select g_sn, t_ph, t_yxq, t_scrq, t_mjph, pd_sl from jxc_kcpdsp where id=?"));
        st.bind({qint64(id_)});
        if (st.step()) {
            input_.batch = {st.value(0).toText(), st.value(1).toText(), st.value(2).toText(), st.value(3).toText(),
                            st.value(4).toText()};
            counted = st.value(5).toDouble();
            countedKnown = true;
        }
    }
    input_.product = input_.batch.product;
    // The stock is read for edited rows too, so the label and input_.batchStock show what this
    // read finds, not a figure kept in the row.
    const CountBatch b = readCountBatch(dm_, input_.warehouse, input_.product, input_.batch.batch, input_.batch.expiry);
    input_.batchStock = b.stock;
    gsn->setText(input_.product);
    // Ordering by id makes the choice definite should several goods rows share the number.
    gname->setText(dm_.getSqlValue(QStringLiteral("select g_name from jxc_goods where g_sn=? order by id limit 1"),
                                   {input_.product}));
    gkc->setText(common::formatNumber(b.stock, common::qtyColumnFormat(state_.quantityDecimals)));
    // A new row is offered the stock as its count, an edited row its own figure. With 12 in stock,
    // a new row starts at 12, while a row already counted as 0 shows 0.
    tsl->setValue(countedKnown ? counted : b.stock);
    tph->setText(input_.batch.batch);
    tmjph->setText(input_.batch.sterile);
    tyxq->setText(input_.batch.expiry);
    tscrq->setText(input_.batch.production);
}

bool TF_Kcpd_Sele::btnOKClick()
{
    // Works on a copy, so after a refused or failed write input_ still holds what was loaded and
    // the next attempt starts from there. Product, expiry and production date go through
    // unchanged, as the dialog only shows them.
    CountLineInput in = input_;
    in.counted = tsl->value();
    in.batch.batch = tph->text();
    in.batch.sterile = tmjph->text();
    QString refusal;
    try {
        refusal = writeCountLine(dm_, state_, in);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return false;
    }
    // writeCountLine has two ways to fail: it throws, or it returns a text saying why the line is
    // refused. Either way the dialog stays open with the input kept.
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return false;
    }
    // Set after the write and before accept, so a caller finds it filled once exec returns, and
    // empty when the dialog was left with Esc.
    written_ = LineWritten{doc_.number, id_};
    accept();
    return true;
}

// Enter moves to the next field as Tab does, and F5 confirms. The handled keys return without
// reaching QDialog, whose own Enter handling would look for a default button.
void TF_Kcpd_Sele::keyPressEvent(QKeyEvent* event)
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
