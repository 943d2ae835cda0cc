#pragma once
// The batch tools of the product list: "批量删除商品" (TF_Spxxgl_Dele), "批量设置库存下限"
// (TF_Spxxgl_Zdkc) and "批量定义批发价" (TF_Spxxgl_Pfj) over the products selected in the list,
// and "商品类别移动" (TF_Spxxgl_Move) of the class current in the list's class tree.

#include "masterdata/windows/goods_dialogs.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class GoodsClassTree;

class TF_Spxxgl_Dele : public QDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Dele(db::TF_DataModule& dm, common::RunState& state, GoodsSelection selection, QWidget* parent = nullptr);
    QLabel* lNum;
    QTextEdit* tnote;   // the refusals
    QProgressBar* progress;
    QPushButton* btnDele;
    void btnDeleClick();

private:
    db::TF_DataModule& dm_;
    GoodsSelection selection_;
};

class TF_Spxxgl_Zdkc : public QDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Zdkc(db::TF_DataModule& dm, common::RunState& state, GoodsSelection selection, QWidget* parent = nullptr);
    QLabel* lNum;
    ui::NumberEdit* tsl;   // "库存下限"
    void btnDeleClick();

private:
    db::TF_DataModule& dm_;
    GoodsSelection selection_;
};

class TF_Spxxgl_Pfj : public QDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Pfj(db::TF_DataModule& dm, common::RunState& state, GoodsSelection selection, QWidget* parent = nullptr);
    QLabel* lbName;
    QComboBox* comJb;        // the price set
    QComboBox* comJs;        // the price it is derived from
    ui::NumberEdit* tjgbl;   // the factor
    QComboBox* comFw;        // "当前类别" or "全部商品"
    void btnSaveClick();

private:
    db::TF_DataModule& dm_;
    GoodsSelection selection_;
};

class TF_Spxxgl_Move : public QDialog {
    Q_OBJECT
public:
    // Moves the class with that key of the product list's tree.
    TF_Spxxgl_Move(db::TF_DataModule& dm, common::RunState& state, qint64 classKey, QWidget* parent = nullptr);
    QLabel* lgcname;   // the class moved
    QLabel* leibie;    // the target
    GoodsClassTree* tree;
    QComboBox* comLb;
    void DBTreeViewClick();
    void btnOKClick();

protected:
    void done(int r) override;

private:
    void selectNode();

    db::TF_DataModule& dm_;
    qint64 source_;
    qint64 target_ = -1;
};

}  // namespace masterdata
