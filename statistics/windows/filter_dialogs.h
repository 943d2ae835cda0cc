#pragma once
// The filter dialogs of the statistics windows. The document filter (warehouse, document
// kind, staff and party) is one dialog over a variant: "过滤" of the sales statistics, "查找"
// of the purchase statistics and of the purchases by salesman. The advanced party filter
// (region and party type) is one dialog for suppliers and customers.

#include <QDialog>
#include <QStringList>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace statistics {

class PartyPicker;

struct DocFilterVariant {
    QString objectName;      // "TF_Spxstj_Cx"
    QString caption;         // "过滤"
    QString staffLabel;      // "经 办 人："
    QString staffFlag;       // the staff flag column: "u_xs" salesmen, "u_cg" purchasers
    QString staffFirst;      // "所有员工"
    QStringList kinds;       // "所有单据" and the two kinds
    bool supplier = false;   // the party is a supplier (else a customer)
    QString partyLabel;      // "客户名称："
    bool clearSupplierFilter = false;   // the supplier list's own filter goes off on opening
    QString warehouseLabel = QStringLiteral("仓        库：");
    QString kindLabel = QStringLiteral("单      据：");
};
const DocFilterVariant& salesDocFilter();            // TF_Spxstj_Cx
const DocFilterVariant& purchaseDocFilter();         // TF_Spcgtj_Cx
const DocFilterVariant& salesmanPurchaseDocFilter(); // TF_Ywycgtj_Cx
const DocFilterVariant& salesmanSalesDocFilter();    // TF_Ywyxstj_Cx: no staff

class TF_DocFilter : public QDialog {
    Q_OBJECT
public:
    TF_DocFilter(db::TF_DataModule& dm, common::RunState& state, const DocFilterVariant& variant,
                 QWidget* parent = nullptr);
    ~TF_DocFilter() override;

    QComboBox* comCk;
    QComboBox* comDj;
    QComboBox* comUser;
    QLineEdit* tParty;       // tKh or tGhs
    QPushButton* btnParty;
    QPushButton* btnOK;
    QPushButton* btnExit;
    PartyPicker* picker;

    // The code of the selected warehouse, "" for "所有仓库".
    QString warehouseCode() const;
    // The party picked in this showing, "" when none was (whichever button closed the dialog).
    const QString& partyCode() const { return partyCode_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormActivate();
    void pick();

    db::TF_DataModule& dm_;
    common::RunState& state_;
    const DocFilterVariant& variant_;
    QString partyCode_;
};

struct PartyFilterVariant {
    QString objectName;   // "TF_Spxstj_Ghs"
    QString typeLabel;    // "供货商类型："
    QString typeTable, typeName, typeCode;
    bool typeByCode = false;   // the caller takes the type's code (customers), else its name
};
const PartyFilterVariant& supplierPartyFilter();
const PartyFilterVariant& customerPartyFilter();

class TF_PartyFilter : public QDialog {
    Q_OBJECT
public:
    TF_PartyFilter(db::TF_DataModule& dm, common::RunState& state, const PartyFilterVariant& variant,
                   QWidget* parent = nullptr);

    QComboBox* comDq;
    QComboBox* comLx;
    QPushButton* btnOK;
    QPushButton* btnExit;

    // What the calling tab takes, whichever button closed the dialog ("" for the all items).
    QString zoneName() const;
    QString partyType() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    db::TF_DataModule& dm_;
    common::RunState& state_;
    const PartyFilterVariant& variant_;
};

}  // namespace statistics
