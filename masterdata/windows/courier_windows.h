#pragma once
// Couriers and waybills: the courier list "快递公司管理" with its dialog "快递公司设置" (a name
// list of the small dialogs' pattern), the waybill list "快递单打印" (TF_Kdddy) and one waybill
// "快递单信息设置" (TF_Kdddy_Sele), entered for a sale or from the list, saved and printed with
// its company's template.

#include "masterdata/couriers.h"
#include "masterdata/windows/goods_small_dialogs.h"
#include "masterdata/windows/party_list_window.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace masterdata {

extern const NameListKind kCourierList;   // TF_Kdgs "快递公司管理" with TF_Kdgs_Add "快递公司设置"

class TF_Kdddy_Sele : public QDialog {
    Q_OBJECT
public:
    // For the sale `sale` (its waybill when it has one), the stored waybill `waybill`, or with
    // neither a new waybill of the list.
    TF_Kdddy_Sele(db::TF_DataModule& dm, common::RunState& state, const QString& sale,
                  std::optional<qint64> waybill, QWidget* parent = nullptr);

    // "增加新公司.....": the courier list; answers the company chosen there.
    std::function<std::optional<QString>(QWidget* parent)> pickCourier;
    // Where "打印" prints: at once, or after the printer dialog with "显示打印设置".
    std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent, bool printerDialog)> printOutput;

    QComboBox* comKdgs;
    QDateEdit* tdate;
    QDoubleSpinBox* tweight;
    QDoubleSpinBox* tcharge;
    QCheckBox* chkPrinterDialog;   // "显示打印设置"
    QFrame* recipientPanel;        // past recipients
    ui::DataGrid* recipientGrid;
    QFrame* customerPanel;         // "选择客户作为收件人"
    QLineEdit* tCustomerKey;
    ui::DataGrid* customerGrid;

    // The text editor of a waybill column ("kd_sjr" ...).
    QLineEdit* editor(const char* column) const;
    Waybill waybill() const;
    // The id the last save wrote; none before.
    std::optional<qint64> savedId() const { return id_; }

    // Saves and closes; false (after saying why) when nothing was saved.
    bool btnSaveClick();
    // Saves, then prints the waybill this save wrote, then closes.
    void btnPrintClick();
    void showRecipients();
    void takeRecipient();
    void showCustomers();
    void takeCustomer();

protected:
    void done(int result) override;

private:
    bool save();
    void showWaybill(const Waybill& w);
    void fillCouriers(const QString& chooseName);
    void courierChosen(int index);
    bool FormKeyDown(QKeyEvent& key);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& recipients_;
    db::Dataset& customers_;
    std::map<QString, QLineEdit*> editors_;
    QString sale_;
    std::optional<qint64> id_;
    bool filling_ = false;
};

class TF_Kdddy : public QDialog {
    Q_OBJECT
public:
    TF_Kdddy(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    // Dialogs opened by the list (tests answer them); shown modally by default.
    ModalRunner runDialog;
    // "查看单据": the preview unless a test says otherwise.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    ui::ListPage* page;
    QComboBox* comKdgs;
    QRadioButton* rDetail;    // "单据表"
    QRadioButton* rSummary;   // "汇总表"

    bool summaryShown() const;
    db::Dataset& waybills() const { return waybills_; }
    db::Dataset& summary() const { return summary_; }

    void FormActivate();
    void btnSearchClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnExportClick();
    void btnViewClick();
    void btnDesignClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    WaybillSearch search() const;
    bool hasWaybill() const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& waybills_;
    db::Dataset& summary_;
};

}  // namespace masterdata
