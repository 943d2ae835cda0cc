#pragma once
// The supplier dialogs: "供货商设置" (TF_Ghsgl_Add) with every field of the record, which adds
// a supplier or changes one, and the short "修改供货商" (TF_Ghsgl_Modi) with the fields a
// purchaser needs. One dialog built from a table of fields; the two differ in that table.

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class RegionField;

// The photo dialogs of a supplier (purchasing's), given the supplier's code; unset ones keep
// their buttons hidden.
using SupplierPhotoDialog = std::function<void(QWidget* parent, const QString& supplierCode)>;
struct SupplierPhotos {
    SupplierPhotoDialog take;   // "采集照片"
    SupplierPhotoDialog view;   // "图片查看"
};

enum class SupplierFieldKind { Text, Date };
struct SupplierField {
    const char* column;
    const char16_t* caption;
    int limit;
    SupplierFieldKind kind = SupplierFieldKind::Text;
};

class SupplierDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* ghs_name;
    QComboBox* comType;
    QPushButton* btnType;
    RegionField* zone;
    QCheckBox* chkDefault;
    QCheckBox* chkForbid;
    QDoubleSpinBox* ghs_lwje;
    QComboBox* comCk;
    QCheckBox* chkCq = nullptr;     // "长期", the full dialog only
    QCheckBox* chkJy;               // stored, never shown
    QCheckBox* chkPic;              // "保存后设置图片", adding only
    QPushButton* btnPic;            // "设置图片", modifying only
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The edit or date picker of a column of the field table.
    QLineEdit* edit(const QString& column) const { return edits_.value(column); }
    QDateEdit* date(const QString& column) const { return dates_.value(column); }

    void FormActivate();
    void btnOKClick();
    void btnTypeClick();
    void btnPicClick();
    // The photo dialog of "设置图片", and of the list after a save with "保存后设置图片".
    SupplierPhotoDialog takePhotos;
    // The code of the supplier saved; "" until a save.
    const QString& savedCode() const { return savedCode_; }
    bool adding() const { return !id_; }

protected:
    struct Setup {
        QString objectName;
        QString caption;
        std::vector<SupplierField> fields;
        bool longTerm = false;         // the business licence has "长期"
        const char16_t* duplicateAddQuestion;
        const char16_t* duplicateModifyQuestion;
        int shortCodeLimit = 32;
        int columns = 3;               // field pairs per row
    };
    SupplierDialog(db::TF_DataModule& dm, common::RunState& state, std::optional<qint64> id, Setup setup,
                   QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent& key);
    void fillTypes(const QString& select);
    void load();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    std::optional<qint64> id_;
    Setup setup_;
    QString code_;
    QString savedCode_;
    bool openingEditable_ = false;
    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QDateEdit*> dates_;
    QWidget* ckLabel_ = nullptr;
};

class TF_Ghsgl_Add : public SupplierDialog {
    Q_OBJECT
public:
    // A new supplier, or the one with that row id.
    TF_Ghsgl_Add(db::TF_DataModule& dm, common::RunState& state, std::optional<qint64> id = {},
                 QWidget* parent = nullptr);
};

class TF_Ghsgl_Modi : public SupplierDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Modi(db::TF_DataModule& dm, common::RunState& state, qint64 id, QWidget* parent = nullptr);
};

// The warehouse binding list of the party dialogs: the operator's warehouses then "所有仓库"
// where operators are bound to warehouses, else "所有仓库" then every warehouse; the first
// item chosen. The list and its label show only where parties are bound to warehouses.
void fillBindingWarehouses(QComboBox* combo, QWidget* label, db::TF_DataModule& dm, const common::RunState& state);

// The supplier dialogs as the document windows' party panel opens them: a new supplier (true
// when one was saved), and the supplier on the current row of Q_Ghsxx.
bool addSupplierFromPanel(db::TF_DataModule& dm, common::RunState& state, QWidget* parent);
void modifySupplierFromPanel(db::TF_DataModule& dm, common::RunState& state, QWidget* parent);

}  // namespace masterdata
