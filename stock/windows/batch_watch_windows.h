#pragma once
// Two lists over the shared dataset Q_Spbzq: "药品过期查询" (TF_Bzqcx), the batches in stock
// that expire within a number of days or already did, and "商品批号查询" (TF_Spcx), the trace
// of a batch or document through every ledger row.

#include "stock/stock_watch.h"

#include <QDialog>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace stock {

class TF_Bzqcx : public QDialog {
    Q_OBJECT
public:
    TF_Bzqcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ui::ListPage* page;
    QComboBox* comCk;
    QLineEdit* tts;   // the days

    // "自动提醒": the reminder management over `parent`; set by the program.
    std::function<void(QWidget* parent)> openReminders;
    // Where prints go; the preview unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    void FormActivate();
    void btnSearch1Click();
    void btn_PrinClick();
    void btn_ExportClick();
    void btn_ZdbjClick();
    db::Dataset& batches() const { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& rows_;
};

class TF_Spcx : public QDialog {
    Q_OBJECT
public:
    TF_Spcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ui::ListPage* page;

    void FormActivate();
    void btnSearch2Click();
    void btn_ExportClick();
    db::Dataset& rows() const { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& rows_;
};

}  // namespace stock
