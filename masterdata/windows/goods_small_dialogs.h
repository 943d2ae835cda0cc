#pragma once
// The small dialogs of the product windows: the unit-name and shelf lists with their add
// dialogs (one list pattern, several descriptions; the courier companies are one too), the
// class pick and the short-code edit.

#include <QDialog>
#include <functional>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class GoodsClassTree;

// A dialog that adds one name to a list, or renames one where the kind can.
struct NameAddKind {
    const char16_t* objectName;
    const char16_t* caption;
    const char16_t* label;
    int maxLength;
    const char16_t* required;   // the refusal of an empty name
    QString (*add)(db::TF_DataModule& dm, const QString& name);   // answers the new code
    // The refusal of a name (a renamed row's id), "" when it may be saved; nullptr: only an
    // empty name is refused.
    QString (*refusal)(db::TF_DataModule& dm, const QString& name, std::optional<qint64> id) = nullptr;
    // Renames the row of that id; nullptr: the list has no "修改".
    void (*rename)(db::TF_DataModule& dm, qint64 id, const QString& name) = nullptr;
};

// A list of names with add, delete and pick.
struct NameListKind {
    const char16_t* objectName;
    const char16_t* caption;
    const char16_t* dataset;
    const char16_t* sql;
    const char16_t* codeField;
    const char16_t* nameField;
    const char16_t* codeCaption;
    const char16_t* nameCaption;
    const char16_t* deleteQuestion;
    QString (*deleteRefusal)(db::TF_DataModule& dm, const QString& code);   // nullptr: every row may go
    void (*remove)(db::TF_DataModule& dm, const QString& code);
    bool addChooses;   // a name added is handed back at once
    NameAddKind add;
    // A command of the kind's own on the current row's code ("表单设计"); nullptr: none.
    const char16_t* commandCaption = nullptr;
    void (*command)(QWidget* parent, db::TF_DataModule& dm, const QString& code) = nullptr;
};
extern const NameListKind kUnitList;    // TF_Dwgl "单位管理"
extern const NameListKind kShelfList;   // TF_HJxx "库位信息"

class TF_NameAdd : public QDialog {
    Q_OBJECT
public:
    // A new name, or with `id` the rename of that row, which now holds `name`.
    TF_NameAdd(db::TF_DataModule& dm, common::RunState& state, const NameAddKind& kind, QWidget* parent = nullptr,
               std::optional<qint64> id = std::nullopt, const QString& name = {});
    void FormActivate();
    void btnSaveClick();
    // The code of the name added, "" until a save (a rename answers "" too).
    const QString& addedCode() const { return added_; }
    bool saved() const { return saved_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    const NameAddKind& kind_;
    QLineEdit* tname_;
    std::optional<qint64> id_;
    QString name_;
    QString added_;
    bool saved_ = false;
};

class TF_NameList : public QDialog {
    Q_OBJECT
public:
    TF_NameList(db::TF_DataModule& dm, common::RunState& state, const NameListKind& kind, QWidget* parent = nullptr);

    void FormActivate();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    // The name handed back to the dialog that opened the list: the one picked, added or left
    // current by a delete; nullopt when nothing happened.
    const std::optional<QString>& chosen() const { return chosen_; }
    ui::DataGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    QString current(const char16_t* field) const;

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const NameListKind& kind_;
    ui::DataGrid* grid_;
    QPushButton* commandButton_;
    std::optional<QString> chosen_;
};

// Shows the list and answers what it handed back.
std::optional<QString> pickFromNameList(db::TF_DataModule& dm, common::RunState& state, const NameListKind& kind,
                                        QWidget* parent);

// "修改商品类别": shows how many products move; accepted once "确定(F5)" took a class, which
// chosenCode() answers.
class TF_Spxxgl_Class : public QDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Class(db::TF_DataModule& dm, common::RunState& state, int count, QWidget* parent = nullptr);
    const QString& chosenCode() const { return code_; }
    void FormActivate();
    void DBTreeViewClick();
    void btnSaveClick();
    void btnExitClick();
    void reject() override;   // nothing chosen
    GoodsClassTree* classTree() const { return tree_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QString countText_;   // the number of products that move
    GoodsClassTree* tree_;
    QLabel* count_;
    QLabel* className_;
    QString code_;
};

// "简码修改": the short code of the product current in the product list.
class TF_Spxxgl_JmModi : public QDialog {
    Q_OBJECT
public:
    TF_Spxxgl_JmModi(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
    void FormActivate();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    QLabel* name_;
    QLineEdit* tjm_;
    qint64 id_ = -1;
    QString code_;
};

}  // namespace masterdata
