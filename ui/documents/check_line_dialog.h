#pragma once
// The line dialog of the documents that check goods as they move, the acceptance of received
// goods and the goods issue: on the left what the source line says (read-only), on the right
// the quantity and the check record (delivery date, quality, factory test report, conclusion,
// check date, checker, note), then the main button (F5) and the exit (Esc).
//
// A kind gives its texts and the order of its inputs in a CheckLineSpec, reads the source line
// into the fields in load() and writes what was typed in btnOKClick.

#include "common/documents/document_host.h"
#include "common/documents/line_writer.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}

namespace ui {

class NumberEdit;

enum class CheckInput { Quantity, DeliveryDate, Quality, Report, Conclusion, CheckDate, Checker, Note };

struct CheckLineSpec {
    QString objectName;
    QString title;
    QStringList infoCaptions;                       // the rows on the left, in order
    QList<std::pair<CheckInput, QString>> inputs;   // the rows on the right, in order, with captions
    int quantityMaxLength = 0;                      // 0: as long as typed
    int recordMaxLength = 0;                        // quality, report and conclusion; 0: as long as typed
    const char* okName;                             // "确定(F5)"
    const char* exitName;
    QString exitCaption;
    bool enterMovesOn = false;
    QSize size = {};                                // empty: as the layout wants
};

class CheckLineDialog : public QDialog {
    Q_OBJECT
public:
    // `target` the line or picked row of `host`'s document; `id` the one changed, or what a new
    // one is made from.
    CheckLineDialog(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& host,
                    common::documents::LineTarget target, std::int64_t id, const CheckLineSpec& spec,
                    QWidget* parent = nullptr);

    NumberEdit* tsl;
    QDateEdit* tjhrq;    // delivery date
    QLineEdit* tzlzk;    // quality
    QLineEdit* tccbg;    // factory test report
    QLineEdit* tysjl;    // conclusion
    QDateEdit* tysrq;    // check date
    QComboBox* comYsr;   // checker
    QLineEdit* tbz;      // note
    QPushButton* btnOK;

    // "确定(F5)": true when the line or row was written.
    virtual bool btnOKClick() = 0;
    std::optional<common::documents::LineWritten> written() const { return written_; }

protected:
    // The source line into the fields.
    virtual void load() = 0;
    // The end of the kind's constructor: the line read (an error is shown), the form's font,
    // and the quantity ready for typing.
    void showLine();
    // The value label of the left-hand row `row`.
    QLabel* info(int row) const { return info_.at(std::size_t(row)); }

    db::TF_DataModule& dm_;
    common::RunState& state_;
    common::documents::DocContext doc_;
    common::documents::LineTarget target_;
    std::int64_t id_;
    std::optional<common::documents::LineWritten> written_;

private:
    std::vector<QLabel*> info_;
};

}  // namespace ui
