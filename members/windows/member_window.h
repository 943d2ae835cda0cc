#pragma once
// The member window: the member list, the members' purchases at the till, the stored-value
// movements and the birthdays ahead, each a list page.

#include <QDialog>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace report {
class ReportOutput;
}

namespace members {

enum class Adjustment;
struct AdvancedCriteria;

class TF_Hygl : public QDialog {
    Q_OBJECT
public:
    TF_Hygl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QTabWidget* cxPage;
    ui::ListPage* members;
    ui::ListPage* purchases;
    ui::ListPage* movements;
    ui::ListPage* birthdays;
    QComboBox* comHyfl;
    QComboBox* comStatus;
    QSpinBox* tts;
    QMenu* popup;
    QAction* statusItem;
    QAction* layoutItem;
    QPushButton* smsButton = nullptr;

    // Opens the card settings; the window that owns them sets it.
    std::function<void(QWidget*)> openCardSettings;
    // Shows the hint that puts the grids into layout mode.
    std::function<void(QWidget*)> showLayoutHint;
    // Shows a member dialog modally; tests drive the dialog instead.
    std::function<int(QDialog&)> runDialog;
    // Where prints go: the preview; tests write PDF files instead.
    std::function<std::unique_ptr<report::ReportOutput>(QWidget*)> printOutput;

    void FormActivate();
    void btnSearch2Click();   // the member list
    void btnSearch3Click();   // purchases
    void btnSearch4Click();   // movements
    void btnSearch5Click();   // birthdays
    void btn_DeleClick();
    void btnAddClick();
    // "导入会员": the member import; the list is read again after it.
    void btnImportClick();
    void btnModiClick();
    void btnTopUpClick();
    void batchTopUp();
    void btnSmsClick();
    void btnGiftClick();
    void flipStatus();
    void printPage(int page);
    void btnViewClick();   // the receipt of the current movement
    void layoutItemClick(int page);
    void updateStatusItem();   // the status item's caption, before the popup opens
    void changeCardClick();    // "会员换卡(&S)"
    void transferClick();      // "会员转账(&T)": the password, then the transfer
    void passwordClick();      // "修改会员密码(&V)"
    void adjustClick(Adjustment kind);   // the current member's points or spend
    void clearClick(Adjustment kind);    // the points or spend of every member listed
    void btnQueryClick();      // "高级查询": one run of the list with its criteria
    void exportMobilesClick(); // "导出会员手机号(&E)"

private:
    void buildMembers();
    void buildPurchases();
    void buildMovements();
    void buildBirthdays();
    void pageChange();
    ui::DataGrid* pageGrid(int page) const;
    void addLayoutMenu(int page);   // pages 2 and 3: the layout item alone
    bool FormKeyDown(QKeyEvent& key);
    QString currentMemberCode() const;
    qint64 currentMemberId() const;   // 0 when the list is empty
    void runMemberQuery(const AdvancedCriteria& extra);
    void showCount(ui::ListPage* page, const QString& field);
    // The sums of these amount columns of the page's list in its footer.
    void showSums(ui::ListPage* page, const QStringList& fields);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& hyxx_;
    db::Dataset& hyxs_;
    db::Dataset& hyxf_;
    db::Dataset& hysr_;
    ui::GridLayoutBinding* layouts_[3] = {};   // the member grid's and pages 2 and 3's
};

}  // namespace members
