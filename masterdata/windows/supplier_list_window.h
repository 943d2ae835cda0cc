#pragma once
// The supplier list "供货商信息" with its search dialog "供货商查找", the short-code dialog
// "修改简码" (shared with the customer list) and the copy of a customer "复制客户资料到供货商信息".

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace common {
struct RunState;
}
namespace db {
class Dataset;
class TF_DataModule;
}
namespace report {
class ReportOutput;
}
namespace ui {
class DataGrid;
class ListPage;
}

namespace masterdata {

// Shows a dialog modally and answers its result; tests answer without a real event loop.
using ModalRunner = std::function<int(QDialog&)>;
using ListPrintOutput = std::function<std::unique_ptr<report::ReportOutput>(QWidget* parent)>;

class TF_Ghsgl_Jm : public QDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Jm(const QString& name, const QString& shortCode, QWidget* parent = nullptr);
    QLabel* lName;
    QLineEdit* tjm;
    QPushButton* btnSave;
    QPushButton* btnExit;
};

class TF_Ghsgl_Search : public QDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Search(db::TF_DataModule& dm, QWidget* parent = nullptr);
    QLineEdit* tname;
    QLineEdit* tlxr;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QComboBox* comType;
    QComboBox* comZone;
    QPushButton* btnOK;
    QPushButton* btnExit;
    // The field and value of each search box, in the list's order.
    std::vector<std::pair<QString, QString>> values() const;
};

class TF_Ghsgl_Copy : public QDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Copy(db::TF_DataModule& dm, const common::RunState& state, QWidget* parent = nullptr);
    ~TF_Ghsgl_Copy() override;
    QLineEdit* tkey;
    ui::DataGrid* grid;
    QPushButton* btnOK;
    QPushButton* btnExit;
    void saveValue();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::TF_DataModule& dm_;
    const common::RunState& state_;
    db::Dataset& customers_;
};

class TF_Ghsgl : public QDialog {
    Q_OBJECT
public:
    TF_Ghsgl(db::TF_DataModule& dm, common::RunState& state, QWidget* parent = nullptr);

    ModalRunner runDialog;
    ListPrintOutput printOutput;
    // The Excel import of suppliers; the button stays hidden while it is not set.
    std::function<void(QWidget*)> importSuppliers;

    ui::ListPage* page() const { return page_; }
    QMenu* popup() const { return popup_; }
    QAction* action(const QString& objectName) const;

    void FormActivate();
    void searchKeys();
    void btnRAllClick();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnRForbidClick();
    void btnRJmClick();
    void btn_SearchClick();
    void btnPrinClick();
    void btnExportClick();
    void btnCopyClick();
    // Before the popup shows: the tick of "禁用(&V)" from the current row.
    void preparePopup();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    bool hasRows() const;
    void reopen();
    void updateFooter();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    db::Dataset& list_;
    ui::ListPage* page_;
    QMenu* popup_;
    QPushButton* btnImport_;
};

}  // namespace masterdata
