#pragma once
// "修改开单日期" of a pending trading document: the shared date dialog with the header's party,
// warehouse and handler, and the invoice and freight of the kinds that have them
// (common/documents/header_change.h). The stored party or warehouse shows even where its list
// no longer offers it and stays unless another is chosen; a handler no longer listed must be
// chosen again. Each kind's dialog is this one with its captions and the kind's rules.

#include "common/documents/header_change.h"
#include "ui/documents/date_dialog.h"

#include <functional>
#include <memory>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

struct HeaderDialogLayout {
    QString objectName;       // "TF_ModiDateJh"
    QString partyLabel;       // "供货商名称："
    QString partyObjectName;  // "comGhs"
    QString warehouseLabel;   // "进货仓库："
    // The party's row comes before the warehouse's (the sales kinds).
    bool partyFirst = false;
};

class HeaderChangeDialog : public TF_ModiDate {
    Q_OBJECT
public:
    // `row` is the pending list's current row, of a document of the kind.
    HeaderChangeDialog(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocKind& kind,
                       const common::documents::HeaderChangeKind& change, const HeaderDialogLayout& layout,
                       db::Dataset& row, QWidget* parent = nullptr);

    QComboBox* comCk2;
    QComboBox* comParty;
    NumberEdit* tyf;
    NumberEdit* tbzf;
    QCheckBox* chkYf;
    QLineEdit* tfpno;
    NumberEdit* tfpje;
    QComboBox* comUser;

    void btnSaveClick() override;
    // The number the document has after the save; "" while nothing was saved.
    const QString& savedNumber() const { return savedNumber_; }

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    const common::documents::HeaderChangeKind& change_;
    QString savedNumber_;
};

// The pending page's header change: the dialog `make` gives over the page's current document.
// True when the document changed; the entry page keeps its number unless the document just
// took it, and then moves on to the next free one.
using HeaderDialogFactory = std::function<std::unique_ptr<HeaderChangeDialog>(db::Dataset& row, QWidget* parent)>;
bool changePendingHeader(DocumentWindow& window, db::TF_DataModule& dm, const HeaderDialogFactory& make);

}  // namespace ui
