#pragma once
// The two price checks of "进销存统计": "出库成本价同步" re-prices every issue row from a
// date on, "进销存差额核对" only the goods whose summary by cost leaves a difference.

#include "statistics/cost_resync.h"

#include <QDialog>
#include <functional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace statistics {

// What both dialogs share: the start date, the warehouse, the notes, the option and the two
// buttons with F5 and Esc. Each dialog adds its fields and runs its check.
class CostCheckDialog : public QDialog {
    Q_OBJECT
public:
    QDateEdit* dateStart;
    QComboBox* comCk;
    QGroupBox* notes;
    QCheckBox* chkModify;   // "修改原始单据的价格（销售单修改成本价）"
    QPushButton* btnOK;
    QPushButton* btnExit;
    QProgressBar* progressBar;   // shown while a run goes through the ledger

    // Runs after a finished run, so the window that opened the dialog shows the new prices.
    std::function<void()> refresh;

protected:
    CostCheckDialog(db::TF_DataModule& dm, common::RunState& state, const QString& caption, const QString& dateCaption,
                    QWidget* parent);
    QVBoxLayout* fields() const { return fields_; }
    void addNotes(std::initializer_list<const char16_t*> lines);
    ResyncRequest request() const;
    // The backup a run takes first into the program folder.
    QString backup();
    // Asks `question`, runs `run` and shows its outcome; a finished run refreshes and closes.
    void confirmAndRun(const char16_t* question, const std::function<ResyncResult()>& run);
    // What a run tells the progress bar.
    ResyncProgress progress();
    virtual void btnOKClick() = 0;

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    QVBoxLayout* fields_;
};

class TF_Jxctj_Tb : public CostCheckDialog {
    Q_OBJECT
public:
    TF_Jxctj_Tb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

protected:
    void btnOKClick() override;
};

class TF_Jxctj_Cehd : public CostCheckDialog {
    Q_OBJECT
public:
    // `summary` is the summary by cost (Q_Jxchz) on its current row; `from` the window's start date.
    TF_Jxctj_Cehd(db::TF_DataModule& dm, common::RunState& state, const QDate& from, QWidget* parent = nullptr);

    QComboBox* comRange;   // "当前选中的商品" or "所有商品"
    QLineEdit* tCurrent;

protected:
    void btnOKClick() override;
};

}  // namespace statistics
