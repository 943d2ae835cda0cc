#pragma once
// The floating barcode box of a document window's entry page: the operator scans or types a
// barcode and Enter adds the goods. It can be dragged by its two pictures, hidden by its close
// button, and its menu holds the two options of the box, kept while the window lives.

#include <QFrame>

#include "ui/qt_widgets_fwd.h"

namespace ui {

class BarcodePanel : public QFrame {
    Q_OBJECT
public:
    explicit BarcodePanel(QWidget* parent = nullptr);

    QLineEdit* tSptm;
    QToolButton* btnMenu;
    QToolButton* btnClose;
    QMenu* menu;
    QAction* actHide;
    QAction* actNoRepeat;       // "同一条码不能重复添加商品(&Y)"
    QAction* actOpenModify;     // "添加完商品后打开修改窗口(&Z)"

    bool noRepeat() const;
    bool openModifyAfterAdd() const;

Q_SIGNALS:
    void barcodeEntered(const QString& barcode);
    void visibilityChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* grip1_;
    QLabel* grip2_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

}  // namespace ui
