#pragma once
// "条码打印": the queue of products whose barcode labels are to be printed, each with its
// number of copies, and the print of one label per copy.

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
namespace ui {
class PartyPicker;
}

namespace masterdata {

// "条码数量": the copies of one queued product; answers the quantity typed when accepted.
class TF_Tmdy_Modi : public QDialog {
    Q_OBJECT
public:
    TF_Tmdy_Modi(const QString& code, int copies, QWidget* parent);
    int copies() const;

    QSpinBox* tsl;

private:
    void save();
};

class TF_Tmdy : public QDialog {
    Q_OBJECT
public:
    // Where "打印" goes; a modal preview unless a test says otherwise.
    using PrintOutputFactory = std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)>;

    TF_Tmdy(db::TF_DataModule& dm, common::RunState& state, QWidget* parent, PrintOutputFactory printOutput = {});
    ~TF_Tmdy() override;

    QLineEdit* tgsn;   // 商品编号
    QPushButton* btnPick;
    QSpinBox* tsl;     // 数量
    ui::DataGrid* grid;
    ui::PartyPicker* picker;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnPrint;
    QPushButton* btnSet;   // "条码设置": txm.fr3 in the designer, previewed with the queue's labels
    QPushButton* btnExit;

    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnPrintClick();
    void btnSetClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reopenQueue(const QString& current = {});
    QString currentCode() const;
    void showPicker(const QString& text);
    void resetCode();
    void focusCopies();

    db::TF_DataModule& dm_;
    db::Dataset& queue_;
    db::Dataset& goods_;
    PrintOutputFactory printOutput_;
};

}  // namespace masterdata
