#pragma once
// The small dialogs of the product windows: the unit-name and shelf lists with their add
// dialogs (one list pattern, two descriptions), the class pick and the short-code edit.

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace common {
struct RunState;
}
namespace db {
class TF_DataModule;
}
namespace ui {
class DataGrid;
}

namespace masterdata {

class GoodsClassTree;

// A dialog that adds one name to a list.
struct NameAddKind {
    const char16_t* objectName;
    const char16_t* caption;
    const char16_t* label;
    int maxLength;
    const char16_t* required;   // the refusal of an empty name
    QString (*add)(db::TF_DataModule& dm, const QString& name);   // answers the new code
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
    QString (*deleteRefusal)(const QString& code);   // nullptr: every row may go
    void (*remove)(db::TF_DataModule& dm, const QString& code);
    bool addChooses;   // a name added is handed back at once
    NameAddKind add;
};
extern const NameListKind kUnitList;    // TF_Dwgl "单位管理"
extern const NameListKind kShelfList;   // TF_HJxx "库位信息"

class TF_NameAdd : public QDialog {
    Q_OBJECT
public:
    TF_NameAdd(db::TF_DataModule& dm, common::RunState& state, const NameAddKind& kind, QWidget* parent = nullptr);
    void FormActivate();
    void btnSaveClick();
    // The code of the name added, "" until a save.
    const QString& addedCode() const { return added_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    const NameAddKind& kind_;
    QLineEdit* tname_;
    QString added_;
};

class TF_NameList : public QDialog {
    Q_OBJECT
public:
    TF_NameList(db::TF_DataModule& dm, common::RunState& state, const NameListKind& kind, QWidget* parent = nullptr);

    void FormActivate();
    void btnAddClick();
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
    std::optional<QString> chosen_;
};

// Shows the list and answers what it handed back.
std::optional<QString> pickFromNameList(db::TF_DataModule& dm, common::RunState& state, const NameListKind& kind,
                                        QWidget* parent);

// "修改商品类别": selectedNo holds the number of products on opening and the chosen class code
// once "确定(F5)" took one; "退出" leaves it empty.
class TF_Spxxgl_Class : public QDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Class(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);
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
