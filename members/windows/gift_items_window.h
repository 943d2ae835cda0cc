#pragma once
// TF_Zpgl2 ("赠品管理" of the maintenance hub): gift items with their own stock, their
// receipts and their movements; TF_Zpgl2_Add (add or change an item) and TF_Zpgl2_Jh (a receipt).

#include <QDialog>
#include <functional>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace members {

class TF_Zpgl2_Add : public QDialog {
    Q_OBJECT
public:
    // No id: "增加赠品信息"; else "修改赠品信息" of that item.
    TF_Zpgl2_Add(db::TF_DataModule& dm, std::optional<qint64> id, QWidget* parent = nullptr);
    QLineEdit* tsn;
    QLineEdit* tname;
    QDoubleSpinBox* tsl;
    QSpinBox* tjf;
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    std::optional<qint64> id_;
};

class TF_Zpgl2_Jh : public QDialog {
    Q_OBJECT
public:
    TF_Zpgl2_Jh(db::TF_DataModule& dm, const common::RunState& state, const QString& code, QWidget* parent = nullptr);
    QSpinBox* tjhsl;
    void btnOKClick();

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    QString code_;
};

class TF_Zpgl2 : public QDialog {
    Q_OBJECT
public:
    TF_Zpgl2(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ui::ListPage* items;
    ui::ListPage* movements;
    QLabel* itemName;
    std::function<int(QDialog&)> runDialog;

    void searchItems();       // F2
    void searchMovements();   // F3
    void addItem();
    void modifyItem();
    void deleteItem();
    void receive();

private:
    QString currentCode() const;
    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& items_;
    db::Dataset& movements_;
};

}  // namespace members
