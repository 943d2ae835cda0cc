#pragma once
// "高级查询" of the document browsers: a period, a party text (typed, or taken from a small
// borderless picker over the party list), a warehouse, an operator and a goods class. The
// dialog runs no query: a confirmed search hands its conditions back as a value, and the
// browser keeps them as its own filters.

#include "ui/documents/party_panel.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

#include "ui/qt_widgets_fwd.h"

namespace ui {

class ClassEdit;
class ClassPanel;

struct AdvancedSearchShape {
    QString objectName;     // "TF_Cgth_Zdth_Search"
    QString partyLabel;     // "供  货  商："
    QString partyBoxName;   // "tghs"
    QString pickerName;     // "TF_Cgth_Zdth_Search_GhsSele"
    PartyPanelShape party;  // the picker's list, its columns and what a typed text is looked for in
};

struct AdvancedSearch {
    QDate from;
    QDate to;
    QString partyText;      // trimmed; only a search key, it need not name a party
    QString warehouse;      // "" for "所有仓库"
    QString operatorName;   // "" for "所有操作员"
    QString classCode;      // "" for no class; matched with its sub-classes
};

class TF_AdvancedSearch : public QDialog {
    Q_OBJECT
public:
    TF_AdvancedSearch(db::TF_DataModule& dm, common::RunState& state, AdvancedSearchShape shape,
                      QWidget* parent = nullptr);

    // "修改(F9)" of the picker on its current party; offered with right qtcz 2 while it is set.
    std::function<void()> modifyParty;

    // The conditions of a confirmed search ("查询(F5)"); none after "退出(Esc)".
    const std::optional<AdvancedSearch>& result() const { return result_; }

    void btnPartyClick();   // the picker, modal, under the dialog's fields
    void btnOKClick();      // "查询(F5)"

    QLineEdit* tParty;
    QPushButton* btnParty;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QComboBox* comCk;
    QComboBox* comAdmin;
    ClassEdit* tsplb;
    ClassPanel* classPanel;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QDialog* picker;
    PartyPanel* partyPanel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();
    void buildPicker();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    AdvancedSearchShape shape_;
    std::optional<AdvancedSearch> result_;
};

// Shows the dialog modally; the conditions when the search was confirmed.
std::optional<AdvancedSearch> runAdvancedSearch(db::TF_DataModule& dm, common::RunState& state,
                                                const AdvancedSearchShape& shape, std::function<void()> modifyParty,
                                                QWidget* parent);

}  // namespace ui
