#pragma once
// "维护员信息", the list of maintainers, and "维护员设置", which adds or changes one. The rules
// are in stock/maintainers.h.

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/list_window.h"
#include "ui/qt_widgets_fwd.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace report {
class ReportOutput;
}

namespace stock {

// Adds a maintainer (`id` 0) or changes maintainer `id`.
class TF_Azg_Sele : public QDialog {
    Q_OBJECT
public:
    TF_Azg_Sele(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, QWidget* parent = nullptr);

    QLineEdit* tname;
    QLineEdit* tduty;
    QLineEdit* ttele;
    QLineEdit* taddress;

    void saveValue();

private:
    db::TF_DataModule& dm_;
    std::int64_t id_;
};

class TF_Azg : public ui::ListWindow {
    Q_OBJECT
public:
    TF_Azg(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)> printOutput;

    QMenu* PopupMenu1;
    db::Dataset& list() const { return rows_; }

    void FormActivate() override;
    void btnSearch2Click();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_PrinClick();
};

}  // namespace stock
