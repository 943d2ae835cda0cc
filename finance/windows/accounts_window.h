#pragma once
// "现金银行期初建账": the money accounts with their opening amounts, added, changed, deleted
// and given a new opening amount through one small dialog.

#include "finance/accounts.h"

#include <QDialog>
#include <functional>

#include "db/fwd.h"
#include "ui/fwd.h"

namespace finance {

class TF_Yhzh : public QDialog {
    Q_OBJECT
public:
    TF_Yhzh(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    std::function<int(QDialog&)> runDialog;
    ui::ListPage* page;
    db::Dataset& rows() const { return rows_; }

    void refresh();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnQcjzClick();

private:
    bool currentId(std::int64_t& id, QString& name) const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& rows_;
};

}  // namespace finance
