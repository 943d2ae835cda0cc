#pragma once
// Two lists over the shared dataset Q_Spbzq: "药品过期查询" (TF_Bzqcx), the batches in stock
// that expire within a number of days or already did, and "商品批号查询" (TF_Spcx), the trace
// of a batch or document through every ledger row.

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/stock_watch.h"
#include "ui/list_window.h"
#include "ui/qt_widgets_fwd.h"

#include <functional>
#include <memory>

namespace report {
class ReportOutput;
}

namespace stock {

class TF_Bzqcx : public ui::ListWindow {
    Q_OBJECT
public:
    TF_Bzqcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comCk;
    QLineEdit* tts;   // the days

    // "自动提醒": the reminder management over `parent`; set by the program.
    std::function<void(QWidget* parent)> openReminders;
    // Where prints go; the preview unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    void FormActivate() override;
    void btnSearch1Click();
    void btn_PrinClick();
    void btn_ExportClick();
    void btn_ZdbjClick();
    db::Dataset& batches() const { return rows_; }
};

class TF_Spcx : public ui::ListWindow {
    Q_OBJECT
public:
    TF_Spcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    void FormActivate() override;
    void btnSearch2Click();
    void btn_ExportClick();
    db::Dataset& rows() const { return rows_; }
};

}  // namespace stock
