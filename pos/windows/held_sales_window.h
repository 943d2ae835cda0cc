#pragma once
// "解挂": the held sales of every cashier by date and member, their lines, resuming one as the
// open sale, deleting one, and the summary and detail lists in preview.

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

namespace pos {

struct TillSession;

class TF_Posxs_Jg : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Jg(db::TF_DataModule& dm, const common::RunState& state, TillSession& session, QWidget* parent = nullptr);
    ~TF_Posxs_Jg() override;

    ui::DateRangeBar* dates;
    ui::SearchEdit* tkey;
    QPushButton* btnSearch2;
    ui::DataGrid* cxGrid;      // held sales
    QLabel* lDetail;
    ui::DataGrid* cxGrid2;     // lines of the current one
    QPushButton* btnSave;
    QPushButton* btnDel;
    QPushButton* btnPrin;
    QPushButton* btnExit;

    // Where the lists go; a preview unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>()> listOutput;

    void btnSearch2Click();
    // Accepted with the resumed number in the session (the member too, when it had one).
    void btnSaveClick();
    void btnDelClick();
    void printList(const QString& templateName);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setDjList();
    bool FormKeyDown(QKeyEvent& key);
    QString currentNumber() const;

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    TillSession& session_;
    bool activated_ = false;
};

}  // namespace pos
