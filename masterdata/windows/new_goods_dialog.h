#pragma once
// "增加商品": creates products, from the product list (it stays open for the next product of
// the same class) or from a purchase window (it closes after one save and answers the new code).

#include "masterdata/windows/goods_dialogs.h"

#include <QDialog>
#include <optional>

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace masterdata {

class GoodsClassTree;
struct NewGoods;

// What a save does next: stay for the next product (the product list: the form is cleared for it,
// and a product copied in the list may be pasted), or close with the new code so that the caller
// opens its line dialog for it (the document windows).
enum class AfterSave { NextProduct, OpenLine };

// What the product form does differently when it adds a product and when it modifies one.
struct GoodsFormKind {
    const char16_t* objectName;
    const char16_t* caption;
    const char16_t* unitAddMode;   // openMode of the unit and barcode dialogs
    const char16_t* unitModifyMode;
    bool scannerField;             // "商品二维码"
    bool sameCommissionBox;        // "当前类别采用相同提成"
    bool codeFromClass;            // taking a class proposes a code
    bool photoWaits;               // "拍照(&X)" keeps the photo as "jxc.jpg" until the save
};
extern const GoodsFormKind kNewGoodsForm;
extern const GoodsFormKind kModifyGoodsForm;

class TF_Spxxgl_Add : public QDialog {
    Q_OBJECT
public:
    // `pasteId`: the id of a copied product whose values the new product starts from ("粘贴"
    // of the goods list).
    TF_Spxxgl_Add(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs = {}, QWidget* parent = nullptr,
                  AfterSave afterSave = AfterSave::NextProduct, std::optional<qint64> pasteId = std::nullopt);

    // Handlers, named as the dialog binds them.
    virtual void FormActivate();
    void setValue();
    void setGoodsSN();
    void setTm();
    virtual void btnSaveClick();
    void gc_nameClick();
    void btnOKClick();
    void btnQuitClick();
    void btnOperateClick();
    void ComDwChange(int index);
    void comTcblChange(int index);
    void chkClClick();
    void tewmKeyDown();
    void btnUploadClick();
    void btnRPzClick();
    void btnRLlClick();
    void btnRQcClick();
    void btnHjxxClick();
    void btn_AdddwClick();
    void btn_ModidwClick();
    virtual void btn_DeledwClick();
    void btn_AddtmClick();
    void btn_ModitmClick();
    void btn_DeletmClick();

    GoodsClassTree* classTree() const { return classTree_; }
    QFrame* classPanel() const { return classPanel_; }
    // The code of the last product saved in this showing, "" when none.
    const QString& savedCode() const { return savedCode_; }

protected:
    TF_Spxxgl_Add(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs, QWidget* parent,
                  AfterSave afterSave, const GoodsFormKind& kind);
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The unit and barcode grids: the operator's scratch rows here, the product's own rows
    // when modifying.
    virtual void reopenUnitGrids();
    virtual UnitContext unitContext() const;
    // The stem of the picture of the typed code; nullopt when the code cannot name a file.
    std::optional<QString> picturePath() const;

    void buildBasicPage(QWidget* page);
    void buildUnitsPage(QWidget* page);
    void buildClassPanel();
    void applyRules();
    void fillCombos();
    void showUnitCounts();
    void takePaste(qint64 id);
    NewGoods typedGoods() const;
    void storePictures(const QString& code);
    void showPreview(const QString& path);
    void runUnitDialog(const GoodsDialogs::UnitDialog& dialog, bool modify, const char16_t* rows);
    void pickInto(QComboBox* combo, const GoodsDialogs::Pick& list, bool units);

    const GoodsFormKind& kind_;
    db::TF_DataModule& dm_;
    common::RunState& state_;
    GoodsDialogs dialogs_;

    QTabWidget* pages_;
    QLineEdit* gc_name_;
    QLineEdit* g_sn_;
    QLineEdit* g_name_;
    QLineEdit* g_sptm_;
    QComboBox* ComDw_;
    QLineEdit* gg_name_;
    QComboBox* comYjlx_;
    QLineEdit* color_name_;
    QDateEdit* g_zczhyxq_;
    QLineEdit* gg_jm_;
    QLineEdit* color_jm_;
    QLineEdit* g_tym_;
    QLineEdit* g_bzq_;
    QLineEdit* g_zdkc_;
    QLineEdit* g_jj_;
    QLineEdit* g_sj_;
    QLineEdit* g_sjn_[5];
    QLineEdit* g_lsj_;
    QComboBox* comTcbl_;
    QLineEdit* tTcbl_;
    QLabel* lTctxt_;
    QLabel* lTcbl_;
    QCheckBox* chkCl_;
    QLineEdit* g_clxs_;
    QCheckBox* chkZp_;
    QCheckBox* chkGdcbj_;
    QComboBox* comHjxx_;
    QPushButton* btnHjxx_;
    QLineEdit* g_sccs_;
    QLineEdit* g_bz_;
    QLineEdit* g_zczh_[4];
    QCheckBox* chkAlert_;
    QLineEdit* tewm_;
    QCheckBox* chkTclb_ = nullptr;
    QLineEdit* tpic_;
    QLabel* imagePic_;
    QToolButton* btnUpload_;
    QList<QWidget*> levelWidgets_, retailWidgets_, shelfWidgets_;
    ui::DataGrid* unitGrid_ = nullptr;
    ui::DataGrid* barcodeGrid_ = nullptr;
    QFrame* classPanel_ = nullptr;
    GoodsClassTree* classTree_ = nullptr;

    std::optional<qint64> pasteId_;
    QString classCode_;
    QString classId_;
    QString clickedClassId_;   // the class id of the node last clicked, for barcodes made from codes
    QString cameraPhoto_;      // "jxc.jpg" while a camera photo waits for the save
    QString savedCode_;
    AfterSave afterSave_ = AfterSave::NextProduct;
    bool hasClasses_ = false;
};

// F9 and "添加新商品" of the document windows. Shows the dialog for one new product and answers its
// code, "" when none was saved.
QString addGoodsForPurchase(db::TF_DataModule& dm, common::RunState& state, const GoodsDialogs& dialogs,
                            QWidget* parent);
// The same, then, when a product was saved, opens the caller's line dialog for it in `lineMode`
// ("cgjh_new" from the window, "cgjh_add" from the picker).
void addGoodsThenLine(db::TF_DataModule& dm, common::RunState& state, const GoodsDialogs& dialogs, QWidget* parent,
                      const QString& lineMode,
                      const std::function<void(const QString& code, const QString& mode)>& openLineDialog);

}  // namespace masterdata
