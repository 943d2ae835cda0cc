#pragma once
// The stock repairs of the stock query: the reconciliation list "库存核对" (TF_kccx_Hd) with
// its recompute "重新计算结存数据" (TF_Kccx_Js) and synchronisation "库存同步" (TF_Kccx_Tb),
// and the hand corrections of one batch row (TF_Kccx_Dphd) and of an average cost (TF_Kccx_Jj,
// which the cost list "商品均价修改" opens as TF_Spjjxg_Modi).

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/stock_repair.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

#include <QDialog>

namespace stock {

class TF_kccx_Hd : public QDialog {
    Q_OBJECT
public:
    TF_kccx_Hd(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comCk;
    ui::ListPage* page;

    void btnSearch1Click();
    void btn_CxjsClick();    // "重新计算"
    void btnKchdClick();     // "库存同步"
    db::Dataset& list() const { return list_; }

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& list_;
};

// The two repairs of the reconciliation: an explanation in its box, the repair's choices, and
// "确定(F5)", which asks, runs the repair in one go and reports it done; a "no" closes the dialog.
class RepairDialog : public QDialog {
    Q_OBJECT
public:
    // True when the repair ran.
    bool btnSaveClick();

    struct Texts {
        const char* objectName;
        const char* caption;
        const char* aboutTitle;
        const char* about;
        const char16_t* question;
        const char16_t* done;
    };

protected:
    RepairDialog(db::TF_DataModule& dm, common::RunState& state, const Texts& texts, QWidget* parent);
    // The foot row, after the choices on `form`.
    void addButtons();
    // The repair itself; an exception leaves it undone.
    virtual void repair() = 0;

    QFormLayout* form;
    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    const Texts& texts_;
    QVBoxLayout* body_;
};

class TF_Kccx_Js : public RepairDialog {
    Q_OBJECT
public:
    TF_Kccx_Js(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    QDateEdit* dateStart;
    QComboBox* comCk;

protected:
    void repair() override;
};

class TF_Kccx_Tb : public RepairDialog {
    Q_OBJECT
public:
    // Synchronises the pairs of the reconciliation list as `filter` last listed them.
    TF_Kccx_Tb(db::TF_DataModule& dm, common::RunState& state, const ReconcileFilter& filter,
               QWidget* parent = nullptr);
    QComboBox* comMode;

protected:
    void repair() override;

private:
    ReconcileFilter filter_;
};

class TF_Kccx_Dphd : public QDialog {
    Q_OBJECT
public:
    // The current row of the batch list.
    TF_Kccx_Dphd(db::TF_DataModule& dm, common::RunState& state, db::Dataset& batch, QWidget* parent = nullptr);
    ui::NumberEdit* tsl;
    QLineEdit* tph;
    QDateEdit* tyxq;
    QCheckBox* chkYxq;   // "空"
    QLineEdit* tscrq;
    QLineEdit* tmjph;
    void tdate1Exit();
    bool btnOKClick();

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    std::int64_t rowId_;
    int shelfLife_;
};

// The hand correction of an average cost, as the stock query (TF_Kccx_Jj) and the cost list
// (TF_Spjjxg_Modi) each name it.
struct AverageCostNames {
    const char16_t* objectName;
    const char16_t* entry;    // the new cost
    const char16_t* ok;
    const char16_t* exit;
    bool warning;             // the note that the cost is better left to the program
    bool unitAfterEntry;      // "(元)" after the new cost too
};

class AverageCostDialog : public QDialog {
    Q_OBJECT
public:
    AverageCostDialog(db::TF_DataModule& dm, common::RunState& state, const AverageCostNames& names,
                      const QString& product, const QString& name, const QString& warehouse,
                      const QString& warehouseName, double average, QWidget* parent = nullptr);
    ui::NumberEdit* entry;   // "新均价："
    bool btnOKClick();

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString product_;
    QString warehouse_;
};

class TF_Kccx_Jj : public AverageCostDialog {
    Q_OBJECT
public:
    TF_Kccx_Jj(db::TF_DataModule& dm, common::RunState& state, const QString& product, const QString& name,
               const QString& warehouse, const QString& warehouseName, double average, QWidget* parent = nullptr);
};

class TF_Spjjxg_Modi : public AverageCostDialog {
    Q_OBJECT
public:
    TF_Spjjxg_Modi(db::TF_DataModule& dm, common::RunState& state, const QString& product, const QString& name,
                   const QString& warehouse, const QString& warehouseName, double average, QWidget* parent = nullptr);
};

}  // namespace stock
