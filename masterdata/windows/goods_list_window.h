#pragma once
// The product list "商品信息管理": the class tree on the left, the products on the right,
// with search, class filter, the new-product dialog, delete, disable, copy and paste, class
// change, price labels, print and export.

#include "masterdata/goods.h"
#include "masterdata/windows/goods_dialogs.h"

#include <QDialog>
#include <memory>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace masterdata {

class GoodsClassTree;

class TF_Spxxgl : public QDialog {
    Q_OBJECT
public:
    TF_Spxxgl(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs = {}, QWidget* parent = nullptr);

    // The hint before the grid's layout is changed by hand.
    std::function<void(QWidget*)> showLayoutHint;

    // Handlers, named as the window binds them.
    void FormActivate();
    void FormClose();
    void selectGoods();
    void hcjSx();
    void filterGoods(const QString& classCode);
    void btnAdd2Click();
    void btnModi2Click();
    void btnDele2Click();
    void btnExport2Click();
    void btnPrinClick();
    void btnSearchClick();
    void copyClick();
    void pasteClick();
    void disableClick();
    void batchDisableClick();
    void changeClassClick();
    void presetCostClick(bool on);
    void showClassClick();
    void printLabelClick();
    void printLabelsClick();
    void showPictureClick();
    void cxGridViewCellClick(int row);
    void updateFooter();
    void fillFooter();

    ui::ListPage* page() const { return page_; }
    ui::DataGrid* grid() const;
    GoodsClassTree* classTree() const { return classTree_; }
    QMenu* gridPopup() const { return popup_; }
    // Enables the popup's items for the focused product (as the right button's release does).
    void preparePopup();
    QAction* action(const QString& objectName) const;
    const QString& storedSearch() const { return storedSearch_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    // The new-product dialog, starting from the copied product when one is pasted.
    void addGoods(std::optional<qint64> pasteId);
    void buildPopup();
    void applyColumnRules();
    void sortChanged(const QString& field, Qt::SortOrder order);
    void reopenGoods();
    void placePreview();
    void hidePreview();
    bool warehouseExists();
    QString focusedCode() const;
    qint64 focusedId() const;
    QList<qint64> selectedIds() const;
    GoodsSelection selection() const;
    void classClicked();
    void findClass(const QString& text, bool selectRootWhenNone);
    QAction* addItem(const QString& objectName, const QString& caption, void (TF_Spxxgl::*handler)());
    std::unique_ptr<report::ReportOutput> printOutput();
    void printLabels(const Statement& s);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    GoodsDialogs dialogs_;
    db::Dataset& goods_;
    db::Dataset& classes_;

    ui::ListPage* page_;
    GoodsClassTree* classTree_;
    QLineEdit* tname_;
    QCheckBox* chkDisp_;
    QCheckBox* chkPic_;
    QLabel* imagePic_;
    QMenu* popup_;
    QMenu* importMenu_;
    ui::GridLayoutBinding* layout_ = nullptr;

    qint64 copiedId_ = -1;
    bool copyWaiting_ = false;
    QString storedSearch_;
    GoodsSearchIndex searchIndex_;
    // Whether the rows read hold every product the footer counts while a search is typed
    // (listed without a search, no product outside the class tree), so that the footer can
    // count them in memory; found out at the first key after a listing.
    bool listedWithoutSearch_ = false;
    std::optional<bool> noProductOutsideTree_;
    bool footerInMemory();
};

}  // namespace masterdata
