#pragma once
// "添加报价商品": quotations of many goods to one party at once, the goods picker on its own. The
// operator picks goods from the goods lists, prices each in "报价商品信息" and confirms the staged
// lines for the party of the header row, with the quoting staff member (customers) and a note;
// the dialog then closes. The rules are in sales/quotations.h.

#include "sales/quotations.h"
#include "ui/documents/goods_picker.h"

#include "ui/qt_widgets_fwd.h"

namespace sales {

class PartyBox;

// TF_Bjgl_Add (customers) and TF_Bjgl_Add2 (suppliers).
class QuotationAdding : public ui::GoodsPicker {
    Q_OBJECT
public:
    QuotationAdding(db::TF_DataModule& dm, common::RunState& state, QuoteSide side, QWidget* parent = nullptr);

    PartyBox* party;
    QComboBox* comUser = nullptr;   // "报  价  人：", customers only
    QLineEdit* tnote;

protected:
    void openLineDialog(common::documents::LineTarget target, const common::documents::PickedGoods& goods,
                        std::int64_t scratchId) override;
    void prepareLists(common::documents::DocContext& lists) override;
    HandOver handOver() override;

private:
    QString priceLabel() const;

    QuoteSide side_;
};

// Shows the adding dialog of the side modally over `parent`.
void runQuotationAdding(db::TF_DataModule& dm, common::RunState& state, QuoteSide side, QWidget* parent);

}  // namespace sales
