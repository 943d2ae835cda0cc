#pragma once
// "医疗器械养护记录查询": the maintenance records of a period per record or summed per product,
// warehouse and maintainer, with "修改养护记录" correcting a record. The rules are in
// stock/maintenance.h.

#include "ui/documents/record_correction.h"
#include "ui/printing/record_query.h"

#include "ui/qt_widgets_fwd.h"

namespace stock {

// "修改养护记录": record `id`; product, batch, warehouse and operator stay as saved.
class TF_Yhjl_Modi : public ui::RecordCorrectionDialog {
    Q_OBJECT
public:
    TF_Yhjl_Modi(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, QWidget* parent = nullptr);

    ui::NumberEdit* tsl;
    QComboBox* comCk;
    QDateEdit* tdate;
    QComboBox* comAzg;
    QLineEdit* twd;
    QLineEdit* tsd;
    QLineEdit* twgzl;
    QTextEdit* tcsjg;

private:
    void load() override;
    QString save() override;
};

class TF_Yhcx : public ui::RecordQueryWindow {
    Q_OBJECT
public:
    TF_Yhcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comCk;

protected:
    void reset() override;
    common::documents::Query query(bool summary) const override;
    bool modifyRecord(std::int64_t id) override;
};

}  // namespace stock
