#pragma once
// "售后服务记录查询": the service records of a period per record or summed per goods, customer
// and maintainer, with "修改售后服务记录" correcting a record. The rules are in
// sales/service_records.h.

#include "ui/documents/record_correction.h"
#include "ui/printing/record_query.h"

#include "ui/qt_widgets_fwd.h"

namespace sales {

class PartyBox;

// "修改售后服务记录": record `id`; goods, batch, customer and operator stay as saved.
class TF_Fwcx_Modi : public ui::RecordCorrectionDialog {
    Q_OBJECT
public:
    TF_Fwcx_Modi(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, QWidget* parent = nullptr);

    QLabel* lKhName;
    QComboBox* comAzg;
    ui::NumberEdit* tsl;
    QDateEdit* tdate;
    QTextEdit* tnr;
    QTextEdit* tcljg;

private:
    void load() override;
    QString save() override;
};

class TF_Fwcx : public ui::RecordQueryWindow {
    Q_OBJECT
public:
    TF_Fwcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    PartyBox* customer;

    void done(int result) override;

protected:
    void reset() override;
    common::documents::Query query(bool summary) const override;
    bool modifyRecord(std::int64_t id) override;
};

}  // namespace sales
