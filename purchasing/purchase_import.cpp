/*
 * Describes the line imports of receipts and orders as data: which workbook column holds which
 * value, which checks a row goes through and which captions the template shows. The template
 * writers hand the same shape to writeImportTemplate, so reading and template work from one
 * description. Each shape is built once, on first use, and shared by reference from then on.
 */
#include "purchasing/purchase_import.h"

#include "common/run_state.h"

namespace purchasing {

using common::documents::ImportedColumn;
using common::documents::LineImportShape;
using common::documents::RowCheck;
using common::documents::TemplateCaption;

namespace {

// Received at approval, or later by an acceptance document.
bool receivedLater(const common::RunState& s)
{
    return s.goodsReceiptEnabled;
}

constexpr RowCheck kOrderChecks[] = {RowCheck::NameDiffers,  RowCheck::NoGoods,        RowCheck::QtyEmpty,
                                     RowCheck::QtyNotNumber, RowCheck::QtyNotPositive, RowCheck::PriceNotNumber};
// The two date checks are here because the receipt shape reads a production date; the order shape
// has no such position.
constexpr RowCheck kReceiptChecks[] = {RowCheck::NameDiffers,    RowCheck::NoGoods,        RowCheck::QtyEmpty,
                                       RowCheck::QtyNotNumber,   RowCheck::QtyNotPositive, RowCheck::PriceNotNumber,
                                       RowCheck::DateEmpty,      RowCheck::DateInvalid};

constexpr ImportedColumn kReceiptColumns[] = {{"t_scrq", "t_scrq"}};

// The captions have to follow the positions of the receipt shape, counted from 1: the fifth is the
// production date, the sixth the price, the seventh the quantity. Moving a caption alone would put
// a value under the wrong heading.
constexpr TemplateCaption kReceiptCaptions[] = {{u"商品编号", true}, {u"商品名称", true}, {u"单位"},
                                                {u"产品规格"},       {u"生产日期", true}, {u"单价"},
                                                {u"数量", true}};
// The third, fourth and fifth captions pair with price = 3, qty = 4 and remark = 5 below.
constexpr TemplateCaption kOrderCaptions[] = {{u"商品编号", true}, {u"商品名称", true}, {u"单价"}, {u"数量", true},
                                              {u"备注"}};

}  // namespace

const LineImportShape& receiptLineImport()
{
    static const LineImportShape shape{.kind = &common::documents::kCJ,
                                       .positions = {.price = 6, .qty = 7, .productionDate = 5},
                                       .checks = kReceiptChecks,
                                       .movesLater = receivedLater,
                                       .ownColumns = kReceiptColumns,
                                       .templateCaptions = kReceiptCaptions};
    return shape;
}

const LineImportShape& orderLineImport()
{
    static const LineImportShape shape{.kind = &common::documents::kCD,
                                       .positions = {.price = 3, .qty = 4, .remark = 5},
                                       .checks = kOrderChecks,
                                       .movesLater = receivedLater,
                                       .templateCaptions = kOrderCaptions};
    return shape;
}

void writeReceiptImportTemplate(const QString& path)
{
    common::documents::writeImportTemplate(path, receiptLineImport());
}

void writeOrderImportTemplate(const QString& path)
{
    common::documents::writeImportTemplate(path, orderLineImport());
}

}  // namespace purchasing
