#pragma once
// Which template file prints which document, and the style choice of sales and purchase
// receipts.

#include <QString>
#include <vector>

namespace common {

struct RunState;

// The template file (a bare name under report/) of a document kind ("spxs", "cgjh", ...), by
// the settings and the operator's rights; "" for a kind that prints none.
QString documentTemplate(const RunState& state, const QString& kind);

// The document prefix of the print lines of a kind ("spxs" gives "XS"; "khjh" stays "khjh").
QString documentPrefix(const QString& kind);

// The styles offered for a sale ("spxs") or a purchase receipt ("cgjh"), in the dialog's order.
struct PrintStyle {
    QString caption;
    QString templateName;
};
std::vector<PrintStyle> printStyles(const QString& styleKind);

// The template the style kind currently prints with (its setting, the plain style when empty),
// and choosing another.
QString currentStyleTemplate(RunState& state, const QString& styleKind);
void chooseStyleTemplate(RunState& state, const QString& styleKind, const QString& templateName);

}  // namespace common
