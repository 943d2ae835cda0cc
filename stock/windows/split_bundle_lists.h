#pragma once
// The list tabs of the split and bundle window: the pending documents of a kind with their
// lines, corrected, redated, deleted and approved one by one or all; the approved ones of a
// date range, narrowed by warehouse and handler, previewed, printed, exported and cancelled.

#include "common/fwd.h"
#include "db/fwd.h"
#include "stock/split_bundle.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

#include <QWidget>
#include <memory>

namespace printing {
struct ListHeading;
}

namespace stock {

class ConversionWizard;

// The advanced query's choice, shared by both query tabs until it is made again.
struct AdvancedFilter {
    QString warehouse;   // "" every warehouse
    QString handler;     // "" every handler
};

// What the pending and the approved tab of a kind share: the list page of documents over the
// selected document's lines, "查看单据", "打印", "导出" and "退出". A tab adds its buttons between
// "查看单据" and "打印", then its body around the two grids.
class ConversionListTab : public QWidget {
    Q_OBJECT
public:
    ui::ListPage* page;
    ui::LineGrid* headers;
    ui::LineGrid* lines;
    QPushButton* btnView;        // "查看单据"
    QPushButton* btnPrint;       // "打印"
    QPushButton* btnExport;      // "导出"

    virtual void enter() = 0;
    virtual void search() = 0;
    virtual void showLines() = 0;
    void viewClick();
    void exportClick();

    QString currentNumber() const;

Q_SIGNALS:
    void closeRequested();

protected:
    // `pending` for the pending documents; `listName` and `linesName` the datasets of each.
    ConversionListTab(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind, bool pending,
                      QStringView listName, QStringView linesName, QWidget* parent);
    // "打印", "导出" and "退出" after the tab's own buttons, then the two grids.
    void addGrids();
    // The tab's body on the page; the searches and the buttons every tab has take effect.
    void setBody(QWidget* body);
    // The list as its grid shows it, to the preview under `title`, when the operator sees costs.
    void printList(const QString& title, const printing::ListHeading& heading);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const DocKind& kind_;
    db::Dataset& list_;
    db::Dataset& lines_;

private:
    bool pending_;
    QPushButton* exit_ = nullptr;
};

class ConversionPendingTab : public ConversionListTab, public common::documents::DocumentHost {
    Q_OBJECT
public:
    ConversionPendingTab(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind, ConversionWizard& wizard,
                         QWidget* parent = nullptr);

    QLabel* lNumber;             // "单据编号："
    QPushButton* btnDelDoc;      // "删除单据"
    QPushButton* btnCheckAll;    // "审核全部"
    QPushButton* btnDate;        // "更改日期"
    QPushButton* btnAddGoods;    // "新增商品"
    QPushButton* btnModiGoods;   // "修改商品"
    QPushButton* btnDelGoods;    // "删除商品"
    QMenu* menu;
    QAction* actCheck;           // "审核单据(&Y)"
    QAction* actDelDoc;          // "删除单据(&Z)"

    void enter() override;
    void search() override;
    void showLines() override;
    void addGoodsClick();
    void modiGoodsClick();
    void delGoodsClick();
    void delDocClick();
    void checkOneClick();
    void checkAllClick();
    void dateClick();
    void printClick();

    common::documents::DocContext context(common::documents::DocTarget target) const override;

private:
    void reloadAt(const QString& number);
    // Approves each in turn, a refusal shown, and lists the pending documents again.
    void approve(const QStringList& numbers);

    ConversionWizard& wizard_;
    bool mayDelete_ = false;
};

class ConversionQueryTab : public ConversionListTab {
    Q_OBJECT
public:
    ConversionQueryTab(db::TF_DataModule& dm, common::RunState& state, const DocKind& kind,
                       std::shared_ptr<AdvancedFilter> filter, QWidget* parent = nullptr);

    QPushButton* btnAdvanced;    // "高级查询"
    QPushButton* btnUnCheck;     // "取消审核"

    void enter() override;
    void search() override;
    void showLines() override;
    void advancedClick();
    void unCheckClick();
    void printClick();

private:
    std::shared_ptr<AdvancedFilter> filter_;
};

}  // namespace stock
