#pragma once
// The page of a document window that lists the saved documents still waiting for approval
// (status 0) with the lines of the selected one, and approves them: one through the kind's
// approval dialog, or every listed one as it was saved. Lines added here go straight into the
// line table under the selected document's number, through the goods picker.
//
// A kind's page derives from this class with its layout and the statements of its tables.

#include "common/documents/doc_kind.h"
#include "ui/documents/document_window.h"
#include "ui/documents/line_grid.h"

#include <QWidget>
#include <utility>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ui {

struct PendingLayout {
    QStringList explanation;              // the lines of the "说明：" text
    QList<LineGridColumn> listColumns;    // the pending documents (Q_Shdj)
    QList<LineGridColumn> lineColumns;    // the lines of the selected one (Q_Shsp)
    QString numberField;                  // "j_sn"
    QString dateField;                    // "j_jhrq"
    QString partyField;                   // "ghs_sn"
    QString partyNameField;               // "ghs_name"
    QString partyLabel;                   // "供货商："
    QString allPartiesText;               // "全部供货商": the search's no-filter word
    QString currentPartyText;             // "当前供货商": the same
    QString approveAllQuestion;
    common::documents::RightRef approveRight;   // cggl 6
    common::documents::RightRef addLinesRight;  // cggl 16
};

// The search of the page as the operator set it.
struct PendingSearch {
    QString party;          // a part of the party's name, short code or code; "" for all
    QString key;            // a part of the number, warehouse or remark
    bool descending = false;
};

class PendingPage : public QWidget, public DocumentPage, public PendingDocuments {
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
    QPushButton* btnCheckAll;     // "审核全部"
    QMenu* listMenu;
    QAction* actCheck;            // "单据审核(&W)"
    QMenu* linesMenu;
    QAction* actAddGoods;         // "增加商品(&X)"

    // ---- operations -----------------------------------------------------------------------
    void btnSearch2Click();
    void setShspList();
    // "单据审核(&W)": the selected document through the approval dialog.
    void checkOneClick();
    // "审核全部": every listed document as it was saved.
    void checkAllClick();
    // "新增商品": lines for the selected document through the goods picker.
    void addGoodsClick();

    db::Dataset& list() const { return list_; }
    db::Dataset& lines() const { return lines_; }
    QString currentNumber() const;

    // DocumentPage
    void searchKey() override { btnSearch2Click(); }
    void pageShown() override { btnSearch2Click(); }
    // PendingDocuments
    common::documents::DocContext pendingContext() const override;
    void reloadPendingLines() override;
    void recomputePendingHeader() override;

protected:
    // The pending documents of the search, in its order.
    virtual std::pair<QString, db::Params> listQuery(const PendingSearch& search) const = 0;
    // The lines of one document; binds the number.
    virtual QString linesSql() const = 0;
    // Due and paid of the document after its lines changed.
    virtual void updateCheckShdjYfje(const QString& number) = 0;
    // The kind's approval dialog on the selected document; the page reloads afterwards.
    virtual void openApprovalDialog() = 0;
    // The kind's goods picker on the selected document.
    virtual void openGoodsPicker() = 0;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    DocumentWindow& window_;
    PendingLayout layout_;

private:
    void build();
    void applyRights();
    void applyFormats();
    PendingSearch search() const;
    // Reopens the list and goes back to the document with that number where it still is.
    void reopenList(const QString& keepNumber);
    bool hasRight(const common::documents::RightRef& right) const;
    void showError(const std::exception& e);

    db::Dataset& list_;
    db::Dataset& lines_;
};

}  // namespace ui
