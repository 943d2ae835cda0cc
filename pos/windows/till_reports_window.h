#pragma once
// The back office's windows over the tills, on the statistics pattern: "POS销售流水账" (the
// documents and their lines), "收银员收银统计" (every line, or the totals per cashier with that
// cashier's documents) and "POS 出入款管理" (the cash entries, with the office's own entry).

#include "pos/shift.h"
#include "pos/till_reports.h"
#include "ui/statistics/statistics_view.h"

#include <QDialog>

#include "ui/qt_widgets_fwd.h"

class QTimeEdit;

namespace pos {

class TF_Posxs_Lsz : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Lsz(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    statistics::StatisticsContext ctx;
    QTabWidget* cxPage;
    statistics::StatisticsTab* documentsTab;
    statistics::StatisticsTab* linesTab;
    QComboBox* comAdmin;
    QComboBox* comUser;
    ui::SearchEdit* tkey;
    QPushButton* btnPrin2;

    void FormActivate();
    TillReportFilter documentsFilter() const;
    TillReportFilter linesFilter() const;
    void viewDocument();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

class TF_Posxs_Tj : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Tj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    statistics::StatisticsContext ctx;
    statistics::StatisticsTab* tab;
    ui::SearchEdit* tkey;
    QPushButton* btnPrin;

    void FormActivate();
    TillReportFilter filter() const;
    void showDetail();   // "查看明细"

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

// "商品销售明细": every till line of one goods, made for each use.
class TF_Posxs_Tjmx : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Tjmx(db::TF_DataModule& dm, common::RunState& state, QString goodsNo, const QString& goodsName,
                  QWidget* parent = nullptr);

    statistics::StatisticsContext ctx;
    statistics::StatisticsTab* tab;
    QLabel* goodsName;
    QComboBox* comAdmin;

    void FormActivate();
    TillReportFilter filter() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString goodsNo_;
};

class TF_Posxs_Hy : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Hy(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    statistics::StatisticsContext ctx;
    statistics::StatisticsTab* tab;
    ui::SearchEdit* tchkKey;
    QComboBox* comLb;
    QLabel* documentLabel;
    QPushButton* btnChakan;
    QString kind;   // "数据过滤": "XS", "XT" or "" for both, kept for the run

    void FormActivate();
    MemberSalesFilter filter() const;
    void showDocumentLines();
    void viewDocument();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

class TF_Posxs_Sytj : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Sytj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    statistics::StatisticsContext ctx;
    statistics::StatisticsTab* tab;
    QTimeEdit* ttime1;
    QTimeEdit* ttime2;
    QComboBox* comAdmin;
    QRadioButton* rbDetail;    // "明细表"
    QRadioButton* rbSummary;   // "汇总表"
    QStackedWidget* panels;
    QLabel* cashierLabel;

    void FormActivate();
    TillReportFilter filter() const;
    void search();
    void showCashierDocuments();
    void viewDocument();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

// "入款" / "出款" of the office: the number shown as the dialog opens, an amount other than 0,
// the cashier it is booked to.
class TF_Posxs_Crk_Add : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Crk_Add(db::TF_DataModule& dm, common::RunState& state, CashEntry kind, QWidget* parent = nullptr);

    QLabel* number;
    QDoubleSpinBox* tje;
    QComboBox* comAdmin;
    QString saved;   // the number written, "" until then

    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    CashEntry kind_;
};

class TF_Posxs_Crk : public QDialog {
    Q_OBJECT
public:
    TF_Posxs_Crk(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    statistics::StatisticsContext ctx;
    statistics::StatisticsTab* tab;
    QComboBox* comAdmin;

    void FormActivate();
    TillReportFilter filter() const;
    void addEntry(CashEntry kind);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

}  // namespace pos
