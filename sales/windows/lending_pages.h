#pragma once
// The lending window's query page "借货查询"/"还货查询" (approved lendings or give-backs, as
// documents with the lines of the selected one or as lines), and the dialogs it opens: the
// give-back "新增还货" (TF_Khjhgl_Hh) with its line dialog (TF_Khjhgl_Hh_Sele), and the
// conversion into a sale "新增借货转销售" (TF_Khjhgl_Xs). The logic lies in sales/lending.h.

#include "sales/lending.h"
#include "ui/list_page.h"

#include <QDialog>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace sales {

class LendingQueryPage : public ui::ListPage {
    Q_OBJECT
public:
    LendingQueryPage(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QComboBox* comDjlx;      // "借货查询", "还货查询"
    QLineEdit* tKhName1;     // "客户名称：", the filter customer's name or "全部客户"
    QCheckBox* chkKhAll;     // "查询全部客户"
    ui::PartyPanel* customers;   // RzPanel_Kh over Q_Khxx
    QRadioButton* rDjb;      // "单据表"
    QRadioButton* rMxb;      // "明细表"
    QPushButton* btn_Khhh;   // "整单还货" / "客户还货"
    QPushButton* btnUnChk;   // "取消审核"
    QPushButton* btnJzxs;    // "借转销售"
    ui::LineGrid* lendingDocuments;   // Q_Khjh5
    ui::LineGrid* lendingLines;       // Q_Khjh6, the lines of the selected lending
    ui::LineGrid* lendingDetails;     // Q_Khjh3
    ui::LineGrid* giveBackDocuments;  // Q_Thxs
    ui::LineGrid* giveBackLines;      // Q_Dhxsd
    ui::LineGrid* giveBackDetails;    // Q_Dhxssp

    // Entering the page: this month, the lending documents, every customer.
    void enter();
    void search();
    void giveBackClick();
    void conversionClick();
    void cancelApproval();
    void viewDocument();
    void printView();
    void exportView();
    db::Dataset& rows() const;   // the rows of the view shown

Q_SIGNALS:
    void captionChanged(const QString& caption);

private:
    LendingSearch currentSearch() const;
    ui::LineGrid& shownGrid() const;
    void showLower();
    void viewChanged();
    void showCustomers(const QString& key);

    db::TF_DataModule& dm_;
    common::RunState& state_;
    QStackedWidget* views_;
    QString customer_;   // the code of the customer last taken from the panel
    bool entering_ = false;
};

class TF_Khjhgl_Hh : public QDialog {
    Q_OBJECT
public:
    // The give-back of the lending `lendingNo`: of its line `lineId`, or of all its open lines (0).
    TF_Khjhgl_Hh(db::TF_DataModule& dm, common::RunState& state, QString lendingNo, std::int64_t lineId,
                 QWidget* parent = nullptr);

    QLabel* gldjh;
    QLabel* lKh;
    QLabel* lCk;
    QDateEdit* tdate;
    QComboBox* comUser;
    QLineEdit* tnote;
    ui::LineGrid* grid;

    void FormActivate();
    void btnModiClick();
    void btnDelClick();
    // "打印": the give-back as it stands, before it is saved.
    void btnPrintClick();
    void tdateChange();
    // "确定(F5)": true when the give-back was saved.
    bool btnOKClick();
    QString savedNumber() const { return saved_; }

private:
    void reload();
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString lendingNo_;
    std::int64_t lineId_;
    LendingParty party_;
    db::Dataset& rows_;
    QString saved_;
};

class TF_Khjhgl_Hh_Sele : public QDialog {
    Q_OBJECT
public:
    TF_Khjhgl_Hh_Sele(db::TF_DataModule& dm, common::RunState& state, std::int64_t scratchId, QWidget* parent = nullptr);

    ui::NumberEdit* tsl;
    ui::NumberEdit* tzj;
    ui::NumberEdit* tyj;
    QComboBox* comYhzh;
    ui::NumberEdit* tts;
    ui::NumberEdit* tzzj;
    ui::NumberEdit* tthyj;
    QLabel* tqcyj;
    QLabel* tyyyj;

    void btnOKClick();

private:
    GiveBackRow typed() const;
    db::TF_DataModule& dm_;
    std::int64_t id_;
    GiveBackLimits limits_;
};

class TF_Khjhgl_Xs : public QDialog {
    Q_OBJECT
public:
    TF_Khjhgl_Xs(db::TF_DataModule& dm, common::RunState& state, std::int64_t lineId, QWidget* parent = nullptr);

    QLabel* gldjh;
    QDateEdit* tdate;
    QComboBox* comUser;
    QLineEdit* tnote;
    ui::NumberEdit* tdj;
    ui::NumberEdit* tyfje;
    ui::NumberEdit* tsfje;
    QComboBox* comJsfs;
    ui::NumberEdit* tlsj;
    QComboBox* comYhzh;
    QCheckBox* chkZj;
    ui::NumberEdit* tyj;
    ui::NumberEdit* tzj;
    ui::NumberEdit* tyj2;

    bool btnOKClick();
    ConversionOutcome outcome() const { return outcome_; }

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    ConversionSource source_;
    int days_ = 1;
    ConversionOutcome outcome_;
};

}  // namespace sales
