#pragma once
// The dialogs of the split and bundle window: the split target picker TF_Cfkb_Add and the bundle
// component picker TF_Cfkb_Add2 (the goods picker over a variant each), the line dialog of both
// kinds (the line dialog over ConversionLineRules) and the advanced query TF_Cfkb_Cx
// "拆分/捆绑查询".

#include "stock/split_bundle.h"
#include "stock/windows/window_parts.h"
#include "ui/documents/document_layout.h"

#include <QDialog>
#include <optional>

#include "ui/qt_widgets_fwd.h"

namespace stock {

// The line dialog of a kind, "商品信息(商品拆分)" (TF_Cfkb_Sele) or "商品信息(商品捆绑)"
// (TF_Cfkb_Sele2): ConversionLineRules over its layout.
ui::LineDialogLayout conversionLineLayout(const DocKind& kind);
// The line of `host`'s document that `request` names, through the kind's line dialog; the line
// written, or nullopt when the dialog was left.
std::optional<common::documents::LineWritten> editConversionLine(db::TF_DataModule& dm, common::RunState& state,
                                                                 const common::documents::DocumentHost& host,
                                                                 const DocKind& kind,
                                                                 const common::documents::LineRequest& request,
                                                                 QWidget* parent);
// The picker of a kind: targets for a split (TF_Cfkb_Add), components for a bundle
// (TF_Cfkb_Add2, with its own warehouse box). `excluded` is the wizard's product, left out of
// the lists; `coefficient` the split source's, a quick add's quantity (0 for none);
// `lineCoefficient` a new line's quantity in the line dialog. What went onto the document.
std::optional<common::documents::TransferOutcome> pickConversionLines(
    db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
    common::documents::DocTarget target, const DocKind& kind, const QString& excluded, double coefficient,
    double lineCoefficient, QWidget* parent);

// "拆分/捆绑查询": the warehouse and handler the query tabs narrow to.
class TF_Cfkb_Cx : public QDialog {
    Q_OBJECT
public:
    TF_Cfkb_Cx(db::TF_DataModule& dm, common::RunState& state, bool bundle, QWidget* parent = nullptr);
    QComboBox* comCk;
    QComboBox* comUser;
    // The codes chosen, "" for all.
    QString warehouse() const { return codeOrAll(comCk); }
    QString handler() const { return codeOrAll(comUser); }
};

}  // namespace stock
