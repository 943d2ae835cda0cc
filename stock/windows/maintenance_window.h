#pragma once
// "医疗器械养护记录": the goods picker on its own over the batch rows of one warehouse, the
// operator's selection on its right and the records panel "养护记录" under it; "保存(F5)" writes
// one maintenance record per selected batch and the window stays for more. The rules are in
// stock/maintenance.h.

#include "stock/maintenance.h"
#include "ui/documents/batch_record_window.h"

#include "ui/qt_widgets_fwd.h"

namespace stock {

class TF_Yhjl : public ui::BatchRecordWindow {
    Q_OBJECT
public:
    TF_Yhjl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QDateEdit* tdate;
    QComboBox* comCk;     // "养护仓库：", locked while the selection has rows
    QComboBox* comAzg;
    QLineEdit* twd;
    QLineEdit* tsd;
    QLineEdit* twgzl;
    QTextEdit* tcsjg;

    // The warehouse list open only while the selection is empty.
    void setCkActive();

protected:
    void prepareLists(common::documents::DocContext& lists) override;
    void scratchChanged() override;
    double shownFigure(const common::documents::SelectedBatch& row) override;
    QString saveRefusal() override;
    QString saveQuestion() const override;
    void saveRecords() override;

private:
    QString warehouseCode() const;
    MaintenanceEntry entry() const;
};

}  // namespace stock
