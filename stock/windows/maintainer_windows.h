#pragma once
// "维护员信息", the list of maintainers, and "维护员设置", which adds or changes one. The rules
// are in stock/maintainers.h.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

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

class TF_Azg : public QDialog {
    Q_OBJECT
public:
    TF_Azg(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);

    std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)> printOutput;

    ui::ListPage* page;
    QMenu* PopupMenu1;
    db::Dataset& list() const { return list_; }

    void FormActivate();
    void btnSearch2Click();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_PrinClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool hasRows() const;
    void updateFooter();

    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& list_;
};

}  // namespace stock
