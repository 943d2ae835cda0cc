#pragma once
// "售后服务管理": the goods picker on its own over the batches the chosen customer bought on
// approved sales; the staged batches, each with its quantity in "售后服务记录设置", become one
// service record each with the date, maintainer, content and result of the panel. The customer
// is locked while batches are staged; the window stays open for the next record. The rules are
// in sales/service_records.h.

#include "sales/service_records.h"
#include "ui/documents/batch_record_window.h"

#include "ui/qt_widgets_fwd.h"

namespace sales {

class PartyBox;

class TF_Fwjl : public ui::BatchRecordWindow {
    Q_OBJECT
public:
    TF_Fwjl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    PartyBox* customer;
    QDateEdit* tdate;
    QComboBox* comAzg;
    QTextEdit* tfwnr;
    QTextEdit* tcljg;

    void done(int result) override;

protected:
    void prepareLists(common::documents::DocContext& lists) override;
    void scratchChanged() override;
    double shownFigure(const common::documents::SelectedBatch& row) override;
    QString saveRefusal() override;
    QString saveQuestion() const override;
    void saveRecords() override;

private:
    ServiceEntry entry() const;
};

}  // namespace sales
