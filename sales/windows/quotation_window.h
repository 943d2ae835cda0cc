#pragma once
// "报价管理": our quotations to customers and, for operators who see cost prices, suppliers'
// quotations, each a list page searched by date, party and goods; "增加报价" adds quotations
// to one party in the adding dialog, "修改" re-prices one in "报价商品信息", the customer page's
// "高级查询" narrows the next search by staff member and goods. The rules are in
// sales/quotations.h.

#include "common/fwd.h"
#include "db/fwd.h"
#include "sales/quotations.h"
#include "ui/fwd.h"
#include "ui/list_page.h"
#include "ui/qt_widgets_fwd.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace report {
class ReportOutput;
}

namespace sales {

class PartyBox;

// The staff who quote: active, with a name, by id, after `extra` ("所有报价人") when given; the
// first item chosen.
void fillQuoters(QComboBox* combo, db::TF_DataModule& dm, const QString& extra = {});

// "报价商品信息": the goods with its preset prices and the price box, starting at `price`, or
// at the goods' preset sale price when none is given (a new pick). OK answers the price.
class TF_Bjgl_Modi : public QDialog {
    Q_OBJECT
public:
    TF_Bjgl_Modi(db::TF_DataModule& dm, const common::RunState& state, const QString& goods,
                 std::optional<double> price, const QString& priceLabel, QWidget* parent = nullptr);

    QLabel* lSn;
    QLabel* lName;
    QLabel* lJj;
    QLabel* lSj;
    QLabel* lPrice;
    ui::NumberEdit* tdj;

    void btnOKClick();
    // The price confirmed; none after Esc.
    const std::optional<double>& price() const { return price_; }

private:
    std::optional<double> price_;
};

// What "我方报价高级查询" hands back.
struct AdvancedQuoteSearch {
    QString customerText;
    QString staffCode;   // "" for "所有报价人"
    QString goods;
};

class TF_Bjgl_Cx : public QDialog {
    Q_OBJECT
public:
    TF_Bjgl_Cx(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    PartyBox* customer;
    QComboBox* comUser;
    ui::SearchEdit* tgoods;

    void btnOKClick();
    const std::optional<AdvancedQuoteSearch>& result() const { return result_; }

private:
    std::optional<AdvancedQuoteSearch> result_;
};

// One page of the window: the quotations of one side.
class QuotationPage : public ui::ListPage {
    Q_OBJECT
public:
    QuotationPage(db::TF_DataModule& dm, common::RunState& state, QuoteSide side, QWidget* parent);

    PartyBox* party;
    ui::SearchEdit* tgoods;
    QMenu* menu;

    QuoteSide side() const { return side_; }
    db::Dataset& rows() const { return rows_; }

    // As the page comes up: this month, empty boxes, the party list read afresh, a search.
    void enter();
    void search();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnAdvancedClick();
    void btnExportClick();
    void btnPrintClick();
    // The panel's keys while it shows, then F2; true when used.
    bool pageKey(const QKeyEvent& key);

    std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)> printOutput;

private:
    bool hasRow() const;
    void updateFooter();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    QuoteSide side_;
    db::Dataset& rows_;
    // Left by the advanced search for the next search only.
    QString pendingStaff_;
    QString pendingGoods_;
};

class TF_Bjgl : public QDialog {
    Q_OBJECT
public:
    TF_Bjgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    QTabWidget* pages;
    QuotationPage* customers;
    QuotationPage* suppliers;

    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    common::RunState& state_;
    db::TF_DataModule& dm_;
};

}  // namespace sales
