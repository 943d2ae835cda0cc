#pragma once
// Printing from the product list: price labels through the template "report/goodsprice.fr3"
// and the list itself in the layout the window keeps.

#include "common/printing/document_print.h"
#include "report/engine/template.h"

namespace db {
class Dataset;
class TF_DataModule;
}

namespace masterdata {

inline constexpr char16_t kPriceLabelTemplate[] = u"goodsprice.fr3";

// The labels of the rows of `labels` (Q_GoodsPrin, known to the template as frxDBDataset1).
common::PrintResult printPriceLabels(db::TF_DataModule& dm, const db::Dataset& labels, report::ReportOutput& output);

// "商品基本信息": the class shown, the time of printing, one line per listed product with its
// number, and the count and stock total at the end.
report::Template goodsListLayout();
common::PrintResult printGoodsList(db::TF_DataModule& dm, const db::Dataset& goods, const QString& goodsClass,
                                   report::ReportOutput& output);

}  // namespace masterdata
