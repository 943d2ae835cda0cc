/*
 * Adds a header row with party, quoter and note to the goods picker and fills in the steps the
 * picker leaves open. prepareLists empties that row, openLineDialog asks for a price and writes it
 * to a staged line, and handOver gathers the header and passes it to addQuotations. The side fixed
 * at construction selects the party list, the labels and whether a quoter is asked for.
 */
#include "sales/windows/quotation_adding.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "sales/texts.h"
#include "sales/windows/party_box.h"
#include "sales/windows/quotation_window.h"
#include "ui/combo_fill.h"
#include "ui/documents/inputs.h"
#include "ui/key_preview.h"
#include "ui/list_page.h"
#include "ui/messages.h"
#include "ui/texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace sales {

using namespace common::documents;
using ui::ColumnFormat;
using ui::ColumnShow;
using ui::textColumn;

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QList<ui::LineGridColumn> goodsColumns()
{
    return {textColumn("g_sn", "商品编号"),
            textColumn("g_name", "商品名称"),
            ui::costColumn("g_jj", "预设进价"),
            {QStringLiteral("g_sj"), QStringLiteral("预设售价"), ColumnFormat::Amount, ColumnShow::SalePrice},
            textColumn("dw_name", "单位"),
            textColumn("gg_name", "规格"),
            textColumn("color_name", "注册证号")};
}

ui::PickerLayout addingLayout()
{
    ui::PickerLayout l;
    l.caption = QStringLiteral("添加报价商品");
    l.searchLabel = QStringLiteral("请输入商品编号或名称查询商品：");
    l.searchHint = QString::fromUtf16(ui::kGoodsSearchHint);
    l.allColumns = goodsColumns();
    l.classColumns = goodsColumns();
    l.allFooter = QStringLiteral("品种合计：");
    l.classFooter = QStringLiteral("品种合计：");
    // ts_dj is the staged price, the same field openLineDialog reads back from jxc_tempspxf.
    l.scratchColumns = {textColumn("g_sn", "商品编号"),   textColumn("g_name", "商品名称"),
                        textColumn("dw_name", "单位"),    textColumn("gg_name", "规格型号"),
                        textColumn("color_name", "注册证号"), ui::moneyColumn("ts_dj", "报价")};
    l.classDataset = QStringLiteral("Q_GClass9");
    l.closedDatasets = {QStringLiteral("Q_GListA"), QStringLiteral("Q_GListB")};
    l.closeQuestion = text(kStagedNotSaved);
    return l;
}

}  // namespace

QuotationAdding::QuotationAdding(db::TF_DataModule& dm, common::RunState& state, QuoteSide side, QWidget* parent)
    : ui::GoodsPicker(dm, state, quotationPickerVariant(), addingLayout(), parent), tnote(new QLineEdit(this)), side_(side)
{
    const bool customer = side == QuoteSide::Customer;
    setObjectName(customer ? QStringLiteral("TF_Bjgl_Add") : QStringLiteral("TF_Bjgl_Add2"));
    auto* head = new QWidget(this);
    // The dialog itself is the overlay, not the header widget, so the panel can drop down over the
    // lists; inside the header it would be clipped to that row.
    party = new PartyBox(dm, state,
                         customer ? customerBoxShape({QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
                                                      QStringLiteral("kh_sn")})
                                  : ui::supplierPanelShape(),
                         this, {}, head);
    party->edit->setObjectName(customer ? QStringLiteral("tkhname") : QStringLiteral("tghsname"));
    party->setMinimumWidth(240);
    ui::refuseSpecialCharacters(party->edit);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(64);
    ui::refuseSpecialCharacters(tnote);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), head));
    row->addWidget(party);
    // comUser stays null for suppliers, so prepareLists and handOver test it before use.
    if (customer) {
        comUser = new QComboBox(head);
        comUser->setObjectName(QStringLiteral("comUser"));
        comUser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        row->addWidget(new QLabel(QStringLiteral("报  价  人："), head));
        row->addWidget(comUser);
    }
    row->addWidget(new QLabel(QStringLiteral("备注："), head));
    row->addWidget(tnote, 1);
    addPanel(head, PanelPlace::AboveLists);
    // F3 re-prices a staged line as F9 does; F5 and Esc stay the dialog's while the panel shows.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_F3 || key.modifiers() != Qt::NoModifier)
            return false;
        btnModiClick();
        return true;
    });
}

QString QuotationAdding::priceLabel() const
{
    return text(side_ == QuoteSide::Customer ? kOurPriceLabel : kSupplierPriceLabel);
}

// The party list is read afresh after the box is emptied. The quoters are refilled as well, which
// puts the first one back as the choice.
void QuotationAdding::prepareLists(DocContext&)
{
    party->clear();
    party->reload();
    tnote->clear();
    if (comUser)
        fillQuoters(comUser, dm_);
}

// Only a ScratchRow uses scratchId and changes an existing line; any other target stages a new
// one. A dialog left without OK has no price, and then nothing is written.
void QuotationAdding::openLineDialog(LineTarget target, const PickedGoods& goods, std::int64_t scratchId)
{
    if (target == LineTarget::ScratchRow) {
        // The start value is the price staged before, not the preset one: goods preset at 12.5 and
        // staged at 11 open with 11.
        const double staged =
            dm_.getSqlValue(QStringLiteral("select ts_dj from jxc_tempspxf where id=?"), {qint64(scratchId)}).toDouble();
        TF_Bjgl_Modi dialog(dm_, state_, goods.code, staged, priceLabel(), this);
        dialog.exec();
        if (dialog.price())
            setStagedPrice(dm_, scratchId, *dialog.price());
        return;
    }
    TF_Bjgl_Modi dialog(dm_, state_, goods.code, std::nullopt, priceLabel(), this);
    dialog.exec();
    if (dialog.price())
        stageQuotation(dm_, state_.curOperatorName, goods.code, *dialog.price());
}

// Turns the header into a QuotationHeader and lets addQuotations decide. An empty answer means
// success and gives Closes; any other text is shown to the operator and gives Stopped.
ui::GoodsPicker::HandOver QuotationAdding::handOver()
{
    QuotationHeader h;
    h.partyText = party->text();
    // The code is empty when the name was only typed, so text and code together tell a typed party
    // from a chosen one.
    h.partyCode = party->chosenCode();
    // With no staff to choose from the index is -1 and staffCode keeps its default.
    if (comUser && comUser->currentIndex() >= 0)
        h.staffCode = ui::getComboCode(comUser, comUser->currentIndex());
    h.note = tnote->text();
    const QString refusal = addQuotations(dm_, state_, side_, h);
    if (!refusal.isEmpty()) {
        ui::notice(refusal, this);
        return HandOver::Stopped;
    }
    return HandOver::Closes;
}

// Returns only after the dialog has ended and does not say whether anything was added, so the
// caller has to requery in either case.
void runQuotationAdding(db::TF_DataModule& dm, common::RunState& state, QuoteSide side, QWidget* parent)
{
    QuotationAdding dialog(dm, state, side, parent);
    dialog.exec();
}

}  // namespace sales
