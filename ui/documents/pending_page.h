#pragma once
// The page of a document window that lists the saved documents still waiting for approval
// (status 0) with the lines of the selected one, and approves them: one through the approval
// dialog, or every listed one as it was saved. Lines added here go straight into the line
// table under the selected document's number, through the kind's goods picker. What it lists
// and how it approves come from the kind's descriptor and rules.

#include "common/documents/document_host.h"
#include "ui/documents/document_layout.h"

#include <QWidget>

#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

class PendingPage : public QWidget {
    Q_OBJECT
public:
    PendingPage(db::TF_DataModule& dm, common::RunState& state, DocumentWindow& window, PendingLayout layout,
                QWidget* parent = nullptr);
    ~PendingPage() override;

    // ---- controls -------------------------------------------------------------------------
    QLineEdit* tGhsName;
    QLineEdit* tchkKey;
    QComboBox* comSort;
    QPushButton* btnSearch2;      // "查询(F2)"
    LineGrid* gridList;           // the pending documents
    LineGrid* gridLines;          // the lines of the selected one
    QLabel* lParty;
    QPushButton* btnAddGoods;     // "新增商品"
    QPushButton* btnModiGoods;    // "修改商品"
    QPushButton* btnDelGoods;     // "删除商品"
    QPushButton* btnDelDoc;       // "删除单据"
    QPushButton* btnView;         // "查看单据"
    QPushButton* btnCheckAll;     // "审核全部"
    QPushButton* btnDate;         // "更改日期"
    QPushButton* btnGifts;        // "添加赠品"
    QPushButton* btnChangeHeader; // "修改"
    QPushButton* btnContract;     // "查看合同"
    QPushButton* btnExport;       // "导出"
    QPushButton* btnPrintList;    // "打印"
    QPushButton* btnPrintAll;     // "连续打印"
    QPushButton* btnExit;         // "退出"
    QPushButton* btnSearchGhs;    // the party filter panel, unfiltered
    PartyPanel* partyFilter;      // the parties, filtered by what is typed into tGhsName
    QCheckBox* chkAllParties;     // "查询全部客户"
    QMenu* listMenu;
    QAction* actCheck;            // "单据审核(&W)"
    QMenu* linesMenu;
    QAction* actAddGoods;         // "增加商品(&X)"
    QAction* actModiGoods;        // "修改商品(&Y)"
    QAction* actDelGoods;         // "删除商品(&Z)"
    QAction* actDelDoc;           // "删除单据(&Y)"
    QAction* actView;             // "查看单据(&X)"
    QAction* actChangeDate;       // "更改日期(&Z)"
    QAction* actPhoto;            // "单据拍照(&P)"
    QAction* actExport;           // "导出Excel表(&E)"

    // ---- operations -----------------------------------------------------------------------
    void btnSearch2Click();
    void setShspList();
    // "单据审核(&W)": the selected document through the approval dialog.
    void checkOneClick();
    // "审核全部": every listed document as it was saved.
    void checkAllClick();
    // "新增商品": lines for the selected document through the goods picker.
    void addGoodsClick();
    // "修改商品": the selected line through the kind's line dialog.
    void modiGoodsClick();
    // "删除商品": the selected line; the document goes with its last one.
    void delGoodsClick();
    // "删除单据": the selected document with its lines.
    void delDocClick();
    // "查看单据": the selected document's preview.
    void viewClick();
    // "更改日期": the selected document's date, number and remark through TF_ModiDate.
    void dateClick();
    // "添加赠品": gift lines for the selected document.
    void giftsClick();
    // "修改": the selected document's header.
    void changeHeaderClick();
    // "查看合同": the selected document's contract.
    void contractClick();
    // "单据拍照(&P)": the photos of the selected document.
    void photoClick();
    // "导出": the list as shown, to a spreadsheet file.
    void exportClick();
    // "打印": the list in the kind's list layout.
    void printListClick();
    // "连续打印": every listed document straight to the printer, after a question.
    void printAllClick();
    // The party filter panel over the list, filtered by the key; "" shows every party.
    void showPartyFilter(const QString& key);
    // The keys of the party filter panel while it is shown; true when the key was its.
    bool partyFilterKey(int key);
    // An edited cell of the selected document's lines.
    void setChange(const QString& value, common::documents::CellField field, std::int64_t lineId);
    // The selected document's lines changed: they and its due and paid amounts are read again.
    void linesChanged();

    db::Dataset& list() const { return list_; }
    db::Dataset& lines() const { return lines_; }
    QString currentNumber() const;
    // The kind of the selected document (a list may hold several).
    const common::documents::DocKind& documentKind() const;
    // The selected document, with the header the operator chose.
    common::documents::DocRef currentDocument() const;
    common::documents::DocContext pendingContext() const;

private:
    void build();
    void applyRights();
    void applyFormats();
    common::documents::PendingSearch search() const;
    // Reopens the list and goes back to the document with that header id where it still is.
    void reopenList(std::int64_t keepId);
    bool hasRight(const common::documents::RightRef& right) const;
    bool hasRows() const;
    // The listed documents' numbers in list order.
    QStringList listedNumbers() const;
    void partyTaken(const QString& name);
    void allPartiesToggled(bool on);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    DocumentWindow& window_;
    PendingLayout layout_;
    db::Dataset& list_;
    db::Dataset& lines_;
};

}  // namespace ui
