#pragma once
// "单据查询": the approved documents that move stock, with the lines of the current one and
// its preview.

#include "statistics/document_query.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

namespace statistics {

class TF_Djcx : public QDialog {
    Q_OBJECT
public:
    TF_Djcx(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    StatisticsContext ctx;
    StatisticsTab* tab;
    ui::SearchEdit* tkey;
    QLabel* linesLabel;

    void FormActivate();
    void btnSearch3Click();
    void setDjDetail();
    void viewDocument();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

}  // namespace statistics
