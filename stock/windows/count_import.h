#pragma once
// "盘点数据导入" (TF_Kcpd_Import): counted quantities per product read from a workbook, in two
// steps: read and check the rows, then look at them, each with its status and note, and import
// those that passed as lines of the count being entered.

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}

namespace stock {

class TF_Kcpd_Import : public QDialog {
    Q_OBJECT
public:
    // The count being entered: its number and date, and the counted warehouse.
    TF_Kcpd_Import(db::TF_DataModule& dm, common::RunState& state, QString number, QString date, QString warehouse,
                   const QString& warehouseName, QWidget* parent = nullptr);
    ~TF_Kcpd_Import() override;

    QLabel* urlExcel;        // "软件提供的Excel模板"
    QLabel* LabelCK;         // the counted warehouse
    QPushButton* btnOpen;    // "打开文件(F2)"
    QPushButton* btnNext3;   // "下一步(&N)"
    QPushButton* btnPrev4;   // "上一步(&P)"
    QPushButton* btnImport;  // "导入(F5)"
    QStackedWidget* steps;

    void btnOpenClick();
    void btnNext3Click();
    void btnPrev4Click();
    void btnImportClick();
    // The number the lines went under; "" while nothing was imported.
    const QString& importedNumber() const { return imported_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildFirstStep();
    QWidget* buildSecondStep();
    void openTemplate();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString number_;
    QString date_;
    QString warehouse_;
    int total_ = 0;
    int failed_ = 0;
    QString imported_;
};

}  // namespace stock
