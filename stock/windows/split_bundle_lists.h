#pragma once
// The list tabs of the split and bundle window: the pending documents of a kind with their
// lines, corrected, redated, deleted and approved one by one or all; the approved ones of a
// date range, narrowed by warehouse and handler, previewed, printed, exported and cancelled.

#include "stock/split_bundle.h"

#include <QWidget>
#include <memory>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace stock {

class ConversionWizard;

// The advanced query's choice, shared by both query tabs until it is made again.
struct AdvancedFilter {
    QString warehouse;   // "" every warehouse
    QString handler;     // "" every handler
};

class ConversionPendingTab : public QWidget, public common::documents::DocumentHost {
    Q_OBJECT
public:
    ConversionPendingTab(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind, ConversionWizard& wizard,
                         QWidget* parent = nullptr);

    ui::ListPage* page;
    ui::LineGrid* headers;
    ui::LineGrid* lines;
    QLabel* lNumber;             // "单据编号："
    QPushButton* btnView;        // "查看单据"
    QPushButton* btnDelDoc;      // "删除单据"
    QPushButton* btnCheckAll;    // "审核全部"
    QPushButton* btnDate;        // "更改日期"
    QPushButton* btnAddGoods;    // "新增商品"
    QPushButton* btnModiGoods;   // "修改商品"
    QPushButton* btnDelGoods;    // "删除商品"
    QPushButton* btnPrint;       // "打印"
    QPushButton* btnExport;      // "导出"
    QMenu* menu;
    QAction* actCheck;           // "审核单据(&Y)"
    QAction* actDelDoc;          // "删除单据(&Z)"

    void enter();
    void search();
    void showLines();
    void addGoodsClick();
    void modiGoodsClick();
    void delGoodsClick();
    void delDocClick();
    void checkOneClick();
    void checkAllClick();
    void dateClick();
    void viewClick();
    void printClick();
    void exportClick();

    QString currentNumber() const;
    common::documents::DocContext context(common::documents::DocTarget target) const override;

Q_SIGNALS:
    void closeRequested();

private:
    void reloadAt(const QString& number);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const DocKind& kind_;
    ConversionWizard& wizard_;
    db::Dataset& list_;
    db::Dataset& lines_;
    bool mayDelete_ = false;
};

class ConversionQueryTab : public QWidget {
    Q_OBJECT
public:
    ConversionQueryTab(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                       std::shared_ptr<AdvancedFilter> filter, QWidget* parent = nullptr);

    ui::ListPage* page;
    ui::LineGrid* headers;
    ui::LineGrid* lines;
    QPushButton* btnView;        // "查看单据"
    QPushButton* btnAdvanced;    // "高级查询"
    QPushButton* btnUnCheck;     // "取消审核"
    QPushButton* btnPrint;       // "打印"
    QPushButton* btnExport;      // "导出"

    void enter();
    void search();
    void showLines();
    void advancedClick();
    void unCheckClick();
    void viewClick();
    void printClick();
    void exportClick();

    QString currentNumber() const;

Q_SIGNALS:
    void closeRequested();

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    const DocKind& kind_;
    std::shared_ptr<AdvancedFilter> filter_;
    db::Dataset& list_;
    db::Dataset& lines_;
};

}  // namespace stock
