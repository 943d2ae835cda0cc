#pragma once
// The print sequence as a window runs it: the style choice where the settings ask for it, the
// print, and a notice when it could not print.

#include <QString>
#include <utility>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace printing {

// Prints a stored document of a kind ("spxs", "cgjh", ...) to the output (the preview, a
// printer or a file). A sale or a purchase receipt first opens TF_PrinSele when its setting
// asks for it. False, after a notice, when nothing was printed. `overrides` replace header
// variables: a document printed from its entry page takes them from the window.
bool printStoredDocument(db::TF_DataModule& dm, common::RunState& state, const QString& docNo, const QString& kind,
                         report::ReportOutput& output, QWidget* parent = nullptr,
                         const std::vector<std::pair<QString, QString>>& overrides = {});

// The prints of a document window's saved documents, alike for every kind: straight to the
// default printer after a save, the preview of "查看单据", and the pending page's "连续打印"
// (every listed document straight to the printer, no style asked) and "打印" (the pending list
// in the layout of `pendingList`; no title: the page has no list print).
void setSavedDocumentPrints(ui::DocumentWindow& window, db::TF_DataModule& dm, common::RunState& state,
                            const common::DocumentList& pendingList);

// A till sale or return as a full page, in the preview unless another output is given.
bool showPosDocReport(db::TF_DataModule& dm, const QString& docNo, QWidget* parent = nullptr,
                      report::ReportOutput* output = nullptr);

}  // namespace printing
