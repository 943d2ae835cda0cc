#pragma once
// The goods picker dialog of the document windows: goods lists on the left (all goods, and
// the goods of a class chosen in a tree) with a search box, the operator's scratch list
// "所选商品" on the right, and "确定(F5)" that puts the whole scratch list onto the document.
//
// A kind's picker derives from this class with a variant (common::documents::PickerVariant:
// lists, duplicate rule, quick add, cell edits, transfer), a layout (PickerLayout: captions and
// columns) and its line dialog. The picker stands in for the document window towards that
// dialog (it is a DocumentHost), so the line dialog finds the document the picker works on,
// entry or pending, and writes to the scratch list. The picker writes the lines and returns
// what it did (outcome()); the window brings itself up to date.
//
// A picker may also stand on its own, without a document window: a window whose staged rows
// become records of its own (maintenance or service records, quotations) gives panels of its
// own beside the lists and what "确定(F5)" does with the rows (handOver).

#include "common/documents/goods_picker.h"
#include "ui/documents/document_layout.h"
#include "ui/documents/line_grid.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

// The rows of a goods list as a grid shows them, handed to the view a buffer at a time.
class GoodsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GoodsListModel(const common::documents::GoodsList& list, QList<LineGridColumn> columns, int bufferRows,
                   QObject* parent = nullptr);

    // The list changed (loaded, searched): the view starts again with the first buffer.
    void listChanged();
    void setFormats(QString amountFormat, QString qtyFormat);
    const LineGridColumn& column(int index) const { return columns_[index]; }
    int columnOf(const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    const common::documents::GoodsList& list_;
    QList<LineGridColumn> columns_;
    std::vector<int> fields_;
    int buffer_;
    int fetched_ = 0;
    QString amountFormat_;
    QString qtyFormat_;
};

struct PickerLayout {
    QString objectName;               // "TF_Cgjh_Add"
    QString caption;                  // "增加商品(采购进货)"; a "%1" stands for the document kind's caption
    QString searchLabel;              // "输入商品编号或名称查询商品："
    QString searchLabelOnEnter;       // "输入商品编号或名称,回车查询："
    QString searchHint;               // kGoodsSearchHint
    QList<LineGridColumn> allColumns;     // "商品清单"
    QList<LineGridColumn> classColumns;   // "商品列表"
    QString allFooter;                // "合计："
    QString classFooter;              // "合计数量"
    int bufferRows = 400;
    QList<LineGridColumn> scratchColumns; // "所选商品"; the editable ones as the variant allows
    QString classDataset;             // "ADOQueryGoodsClass2"
    QStringList closedDatasets;       // closed with the picker besides the scratch list and tree
    // Asked when the picker closes with rows on the scratch list.
    QString closeQuestion = QString::fromUtf16(kPickerCloseQuestion);
    QString listHint;                 // a line above the search box, where the window has one
    QString okCaption = QStringLiteral("确定(F5)");
    QString cancelCaption = QStringLiteral("取消(Esc)");
    // The width of "所选商品" for a width of the picker.
    std::function<int(int formWidth)> scratchWidth;
    // The button beside "加入所选商品" that takes the highlighted row's whole source document
    // instead (addWholeSourceButton), "整单入库"; "" for none. The row's `wholeField` names it.
    QString wholeCaption = {};
    QString wholeField = {};
};

// What the goods picker of most kinds has in common: the goods searched by number or name (the
// label says "回车" where the operator searches on Enter), one goods list for both pages with
// one footer, and a scratch list `narrowScratchWidth` wide up to a picker of 1300, half the
// picker less 100 beyond. A kind sets the rest of the layout (its scratch columns, the hint,
// what closes with the picker) on what goodsPickerLayout gives.
struct GoodsPickerBasics {
    QString objectName;
    QString caption;
    QList<LineGridColumn> goods;
    QString footer = QStringLiteral("商品数：");
    int narrowScratchWidth = 521;
    QString classDataset = QStringLiteral("ADOQueryGoodsClass2");
};
PickerLayout goodsPickerLayout(GoodsPickerBasics basics);

class GoodsPicker : public QDialog, public common::documents::DocumentHost {
    Q_OBJECT
public:
    // `window` is the document window; `target` the document of it the lines go to.
    // `lineDialog` is the kind's line dialog, which the picker opens for its scratch rows.
    GoodsPicker(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost& window,
                common::documents::DocTarget target, const common::documents::PickerVariant& variant,
                PickerLayout layout, QWidget* parent = nullptr, LineDialogOpener lineDialog = {});
    // A picker on its own: the context of its lists is the operator's, dated today, with the
    // warehouse and party the window sets (setListContext). It has no kind's line dialog: the
    // window's picker opens its own (openLineDialog).
    GoodsPicker(db::TF_DataModule& dm, common::RunState& state, const common::documents::PickerVariant& variant,
                PickerLayout layout, QWidget* parent = nullptr);
    ~GoodsPicker() override;

    // Creates a product and answers its code, "" when cancelled; the button stays hidden
    // while it is not set.
    std::function<QString()> newGoods;
    // Whether the operator may create products here.
    bool newGoodsAllowed = false;

    // ---- controls -------------------------------------------------------------------------
    QLabel* lSearch;
    QLineEdit* tkey;
    std::vector<QCheckBox*> boxes;     // the variant's filter boxes, in its order
    QComboBox* comCk = nullptr;        // "出库仓库：", where the variant chooses the warehouse
    QTabWidget* cxPage;
    QTableView* cxGrid1;               // "商品清单"
    DatasetTree* tvClass;               // over the class dataset; its current row is the class
    QTableView* cxGrid2;               // "商品列表"
    QLabel* lFooter1;
    QLabel* lFooter2;
    QPushButton* btnSele;              // "加入所选商品"
    QPushButton* btnAdd;               // "添加新商品"
    QGroupBox* groupSelected;          // "所选商品"
    LineGrid* cxGrid3;                 // the scratch list
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnWhole = nullptr;   // PickerLayout::wholeCaption
    QMenu* goodsMenu;
    QMenu* scratchMenu;
    QAction* actModi;
    QAction* actDel;
    QAction* actDelAll;

    // ---- operations -----------------------------------------------------------------------
    void FormActivate();
    // Re-reads the goods list of the active tab.
    void cxPageChange();
    // The search box's text applied to the active list.
    void hcjSx();
    void btnSeleClick();
    void AutoSelect();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void deleteAllClick();
    void setChange(const QString& value, common::documents::CellField field, std::int64_t scratchId);
    // "确定(F5)": the scratch list onto the document (handOver); the picker closes.
    void btnOKClick();

    const common::documents::GoodsList& allGoods() const { return all_; }
    const common::documents::GoodsList& classGoods() const { return class_; }
    const common::documents::GoodsList& activeList() const;
    QTableView* activeGrid() const;
    db::Dataset& scratch() const { return scratch_; }
    int scratchCount() const;
    // The class whose goods the second tab lists.
    QString currentClass() const;
    bool transferred() const { return outcome_.has_value(); }
    // What the scratch list put onto the document; nullopt while nothing went over.
    const std::optional<common::documents::TransferOutcome>& outcome() const { return outcome_; }
    // The source document the operator took whole (btnWhole), "" when none.
    const QString& wholeSource() const { return wholeSource_; }

    // ---- DocumentHost: the line dialogs work on the picker's document ---------------------
    common::documents::DocContext context(common::documents::DocTarget target) const override;

    void reject() override;
    void done(int result) override;

protected:
    // The kind's line dialog: a new scratch row of the goods, or a change of a scratch row.
    virtual void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                                std::int64_t scratchId);

    // ---- a picker on its own ----------------------------------------------------------------
    enum class PanelPlace {
        AboveLists,       // a row across the picker above both sides
        UnderSelection,   // under the scratch list, above its buttons
    };
    void addPanel(QWidget* panel, PanelPlace place);
    // When the picker opens, before the lists are read: the window fills its panels and sets
    // the warehouse and party of the lists.
    virtual void prepareLists(common::documents::DocContext& /*lists*/) {}
    // The warehouse and party the lists and the rows picked take from now on; the list shown
    // is read again.
    void setListContext(const QString& warehouseCode, const QString& partyCode);
    // After the scratch list was read again (a row added, changed or deleted, the list emptied).
    virtual void scratchChanged() {}
    enum class HandOver {
        Stopped,   // a refusal or the operator stopped it: the rows stay
        Stays,     // the rows went; the picker stays open for more
        Closes,    // the rows went; the picker closes
    };
    // What "确定(F5)" does with the scratch list; the closing question's Yes closes the picker
    // only when the rows went. By default they go onto the document and the picker closes.
    virtual HandOver handOver();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    db::TF_DataModule& dm_;
    common::RunState& state_;

private:
    class Questions;
    GoodsPicker(db::TF_DataModule& dm, common::RunState& state, const common::documents::DocumentHost* window,
                common::documents::DocTarget target, const common::documents::PickerVariant& variant,
                PickerLayout layout, QWidget* parent, LineDialogOpener lineDialog);
    void build();
    void connectControls();
    QWidget* buildGoodsSide();
    QWidget* buildScratchSide();
    void openClassTree();
    void fillWarehouses();
    void openScratch(std::int64_t keepId = 0);
    void applyFormats();
    void applyVisibility();
    void updateFooters();
    void sortChanged(QTableView* grid, int section, Qt::SortOrder order);
    void queryList(common::documents::PickerTab tab, const QString& field = {}, bool descending = false);
    common::documents::PickerFilter filter(common::documents::PickerTab tab) const;
    common::documents::PickContext pickContext() const;
    std::optional<common::documents::PickedGoods> highlighted() const;
    bool mayAdd(const common::documents::PickedGoods& goods);
    // The highlighted goods, once the picker may add them, through `add`, and the scratch rows
    // read again unless `add` stopped; an error is shown. False when nothing was added or tried.
    bool addHighlighted(const std::function<bool(const common::documents::PickedGoods&)>& add);
    bool closeQuery();
    void FormClose();
    bool runHandOver(bool closing);
    common::documents::DocContext windowContext(common::documents::DocTarget target) const;
    bool previewKey(QKeyEvent& key);
    bool cellEditorOpen() const;
    bool searchesOnEnter() const;

    const common::documents::DocumentHost* window_;   // none for a picker on its own
    LineDialogOpener lineDialog_;
    common::documents::DocTarget target_;
    const common::documents::PickerVariant& variant_;
    PickerLayout layout_;
    common::documents::DocContext doc_;    // taken when the picker opens
    common::documents::GoodsList all_;
    common::documents::GoodsList class_;
    GoodsListModel* allModel_;
    GoodsListModel* classModel_;
    common::documents::GoodsQuery lastQuery_[2];
    db::Dataset& scratch_;
    db::Dataset& classes_;
    bool swallowEnterRelease_ = false;
    std::optional<common::documents::TransferOutcome> outcome_;
    QString wholeSource_;
    bool closing_ = false;
    QVBoxLayout* aboveLists_ = nullptr;
    QVBoxLayout* selectionLayout_ = nullptr;
};

// A kind's goods picker: its variant for the document it picks for (losses and overflows take
// theirs by the number), and its layout.
struct PickerSpec {
    std::function<const common::documents::PickerVariant&(const common::documents::DocContext& doc)> variant;
    std::function<PickerLayout(const common::RunState& state)> layout;
    // The window takes the source document the operator took whole in the picker; nothing
    // else goes onto the document then.
    std::function<void(QWidget* window, const QString& source)> takeWhole = {};
    // "添加新商品" opens the window's new-product dialog (DocumentDialogs::newGoods) for who has
    // this right; unset: the picker creates no goods.
    common::documents::RightRef newGoodsRight = {};
};

// A kind's own dialogs from its layouts: the line dialog of `line` over `rules`, and the goods
// picker of `picker`, which opens the same line dialog for its scratch rows. Each is shown
// modally over the window.
KindDialogs kindDialogs(const common::documents::DocumentRules& rules, LineDialogLayout line, PickerSpec picker);

}  // namespace ui
