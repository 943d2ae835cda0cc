#pragma once
// "商品拆分捆绑" (TF_Cfkb): a wizard per kind on its own tab — the header with the product to
// split or bundle, its lines from the picker and line dialog, "下一步(&N)" to the preview of
// stock now and after, "确定(F5)" to save — then the pending documents of each kind with their
// correction and approval, and the approved ones with their cancellation.

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/split_bundle.h"
#include "ui/form_dialog.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

#include <functional>

namespace stock {

class ConversionPendingTab;
class ConversionQueryTab;

// The entry tab of one kind: choosing (header and lines) and reviewing (the preview).
class ConversionWizard : public QWidget, public common::documents::DocumentHost {
    Q_OBJECT
public:
    ConversionWizard(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind, QWidget* parent = nullptr);

    const DocKind& kind() const { return kind_; }
    bool isBundleWizard() const;

    QLabel* gldjh;              // the number
    QDateEdit* dateCf;          // "拆分日期：" / "捆绑日期："
    QComboBox* comCk;           // "出库仓库：" / "入库仓库："
    QPushButton* btnGoods;      // "被拆商品编号" / "捆绑成的商品"
    QLineEdit* tGoods;          // the product's code
    QLabel* lGname;
    QLabel* lGgxh;
    QLabel* lDw;
    QLabel* lSccs;
    QLabel* lKc;                // "当前库存"
    QLabel* lCbj;               // "成本价"
    QLabel* lZje;               // "拆分总额" / "捆绑总额"
    ui::NumberEdit* tsl;        // "拆分数量" / "捆绑数量"
    QLineEdit* tPh;             // batch: read-only for a split source
    QLineEdit* tMjph;
    QLineEdit* tScrq;
    QLineEdit* tYxqText;        // a split source's expiry as stored
    QDateEdit* dateYxq;         // a bundle's expiry
    QCheckBox* chkYxq;          // "空"
    ui::LineGrid* lines;
    QPushButton* btnAdd;        // "新增商品(F2)"
    QPushButton* btnModi;       // "修改"
    QPushButton* btnDel;        // "删除"
    QPushButton* btnPrint;      // "打印": "预览单据(&Z)"
    QComboBox* comUser;         // "经办人："
    QLineEdit* tnote;
    QPushButton* btnNext;       // "下一步(&N)"
    ui::LineGrid* preview;      // "拆分结果" / "捆绑结果"
    QPushButton* btnBack;       // "上一步(&P)"
    QPushButton* btnOk;         // "确定(F5)"
    ui::PartyPanel* goodsPanel; // the floating list of products, one row per batch
    QStackedWidget* steps;

    // The tab shown afresh: a new number, today, the lists, no product.
    void init();
    void btnGoodsClick();
    // A column header of the goods panel clicked: the list read again in that order.
    void goodsOrderChanged(const QString& field, bool descending);
    void goodsTaken();
    void quantityChanged();
    void warehouseChanged();
    void dateChanged();
    void dateExit();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnPrintClick();
    void btnNextClick();
    void btnBackClick();
    // "确定(F5)": true when the document was saved.
    bool btnOkClick();
    void tScrqExit();
    // Keys of the tab; true when one was handled.
    bool keyPressed(int key);
    // A pending document of the kind took another number: without lines of its own the wizard
    // proposes its number afresh, since the document may have just taken the one it showed.
    void pendingRenumbered();

    QString number() const;
    QString chosenGoodsCode() const { return chosenGoodsCode_; }
    double coefficient() const { return clxs_; }
    bool reviewing() const;
    common::documents::DocContext context(common::documents::DocTarget target) const override;
    db::Dataset& lineRows() const { return lines_; }

private:
    void build();
    void openGoodsRows(const PanelOrder& order);
    QString warehouseCode() const;
    void reopenLines(std::int64_t keepId = 0);
    // A change of the entry's lines, then the lines again (on `keepId` where given) and the
    // bundle's cost; a failure shown.
    void changeLines(const std::function<void()>& change, std::int64_t keepId = 0);
    void setButtons();
    void setBundleCost();
    void setChoosing(bool on);
    void clearProduct();
    void showStockRow();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const DocKind& kind_;
    db::Dataset& lines_;
    db::Dataset& previewRows_;
    db::Dataset& goodsRows_;
    QString chosenGoodsCode_;
    double clxs_ = 0;
    double sourceBatchStock_ = 0;
    int shelfLife_ = 0;
    bool initialising_ = false;
    enum class DateAnswer { Neutral, Declined, Accepted } dateAnswer_ = DateAnswer::Neutral;
};

class TF_Cfkb : public ui::FormDialog {
    Q_OBJECT
public:
    TF_Cfkb(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    ~TF_Cfkb() override;

    QTabWidget* cxPage;
    ConversionWizard* splitWizard;    // cxTab1 "商品拆分"
    ConversionWizard* bundleWizard;   // cxTab2 "商品捆绑"
    ConversionPendingTab* splitPending;   // cxTab3 "待审核拆分单"
    ConversionPendingTab* bundlePending;  // cxTab4 "待审核捆绑单"
    ConversionQueryTab* splitQuery;       // cxTab5 "拆分查询"
    ConversionQueryTab* bundleQuery;      // cxTab6 "捆绑查询"

    void FormActivate() override;
    void cxPageChange();
    void done(int result) override;

private:
    bool previewKey(QKeyEvent& key);
    void closeDatasets();
    db::TF_DataModule& dm_;
    common::RunState& state_;
};

}  // namespace stock
