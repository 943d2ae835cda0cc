/*
 * Builds the product form, collects what is typed into a NewGoods and inserts it as a new product.
 * The modify form reuses the class by passing another GoodsFormKind and overriding the virtual
 * steps. Each showing runs FormActivate, which opens the class tree, fills the combos, resets the
 * fields through setValue and lets applyRules hide or lock fields by the run state. Until a new
 * product is saved, its auxiliary units and extra barcodes are scratch rows under the operator's
 * name, read through Q_GoodsDw and Q_GoodsTmp. Choosing a class can set the code, and the code in
 * turn the barcode.
 */
#include "masterdata/windows/new_goods_dialog.h"

#include "common/codes.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/new_goods.h"
#include "masterdata/pictures.h"
#include "masterdata/texts.h"
#include "masterdata/windows/class_tree.h"
#include "ui/combo_fill.h"
#include "ui/data_grid.h"
#include "ui/dataset_tree.h"
#include "ui/form_font.h"
#include "ui/grid_export.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// The camera dialog gets this stem for a product not yet saved, and the photo is then looked for
// under kCameraFile. The two have to change together.
const char16_t kCameraStem[] = u"jxc";
// What a 1366x768 screen leaves for a dialog under the title bar and above the task bar.
constexpr int kMaxDialogHeight = 660;
const char16_t kCameraFile[] = u"jxc.jpg";

// A maxLength of 0 keeps QLineEdit's own limit; the price fields use it because their validator
// bounds the input.
QLineEdit* edit(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// With digits 4 the pattern is \d{0,4}: no sign, at most 9999. An empty field is allowed and
// typedGoods reads it as 0.
void wholeNumber(QLineEdit* e, int digits)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
    e->setMaxLength(digits);
}

// Allows an optional minus, up to 15 digits and up to 8 decimals, so "-12.5" and ".5" can be typed
// but "1,5" can't. Half-typed input such as "-" is possible too, and number() turns it into 0.
void amount(QLineEdit* e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,15}(\\.\\d{0,8})?")), e));
}

double number(const QLineEdit* e)
{
    return e->text().trimmed().toDouble();
}

QString trimmed(const QLineEdit* e)
{
    return e->text().trimmed();
}

}  // namespace

// Settings for a new product: choosing a class may generate the code, and a photo waits under a
// common name until the product is saved. The unit modes must be words unitModeOf knows, because
// runUnitDialog dereferences its answer.
const GoodsFormKind kNewGoodsForm{
    .objectName = u"F_Spxxgl_Add",
    .caption = u"增加商品",
    .unitAddMode = u"spxxgl_add",
    .unitModifyMode = u"spxxgl_modi",
    .scannerField = true,
    .sameCommissionBox = false,
    .codeFromClass = true,
    .photoWaits = true,
};

// Settings for an existing product: its code stays when the class changes, and a photo goes
// straight to the file named after the code. sameCommissionBox makes buildBasicPage create
// chkTclb_, which the modify dialog uses without a null test.
const GoodsFormKind kModifyGoodsForm{
    .objectName = u"F_Spxxgl_Modi",
    .caption = u"修改商品",
    .unitAddMode = u"spxxgl_add2",
    .unitModifyMode = u"spxxgl_modi2",
    .scannerField = false,
    .sameCommissionBox = true,
    .codeFromClass = false,
    .photoWaits = false,
};

TF_Spxxgl_Add::TF_Spxxgl_Add(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs, QWidget* parent,
                             AfterSave afterSave, std::optional<qint64> pasteId)
    : TF_Spxxgl_Add(dm, state, std::move(dialogs), parent, afterSave, kNewGoodsForm)
{
    // Only remembered here; FormActivate uses it once the fields are reset, and done() drops it.
    pasteId_ = pasteId;
}

TF_Spxxgl_Add::TF_Spxxgl_Add(db::TF_DataModule& dm, common::RunState& state, GoodsDialogs dialogs, QWidget* parent,
                             AfterSave afterSave, const GoodsFormKind& kind)
    : QDialog(parent), kind_(kind), dm_(dm), state_(state), dialogs_(std::move(dialogs)), pages_(new QTabWidget(this))
{
    // The members taken from kind_ are read while the pages are built, so the kind must be fixed
    // before this body runs and can't be switched later.
    afterSave_ = afterSave;
    setObjectName(QString::fromUtf16(kind_.objectName));
    setWindowTitle(QString::fromUtf16(kind_.caption));
    pages_->setObjectName(QStringLiteral("pages"));
    auto* basic = new QWidget;
    auto* units = new QWidget;
    buildBasicPage(basic);
    buildUnitsPage(units);
    // The fields scroll, so that the buttons below stay on a screen of 768 lines.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("basicScroll"));
    scroll->setWidget(basic);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Without a horizontal bar the page must fit in width, so the size below adds the vertical bar
    // and 40 pixels to the fields' hint. The height is the hint plus 120, capped: a page of 700
    // gives min(820, 660) = 660.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pages_->addTab(scroll, QStringLiteral("商品基本信息"));
    pages_->addTab(units, QStringLiteral("辅助单位/一品多码"));

    auto* save = new QPushButton(QStringLiteral("保存(F5)"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    // Enter is used to move between fields, so neither button may react to it as the dialog's
    // default.
    for (QPushButton* b : {save, exit})
        b->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    // As wide as the fields need, no taller than a 1366x768 screen leaves for a dialog.
    resize(basic->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() + 40,
           std::min(basic->sizeHint().height() + 120, kMaxDialogHeight));

    // Has to come before the filters are installed, because findChildren returns only widgets that
    // exist by then.
    buildClassPanel();

    // The dialog sees keys before its controls (F5, Esc, Enter), except in the scanner field.
    installEventFilter(this);
    // The search is recursive and happens once. A widget added to the dialog later needs its own
    // filter, or F5, Escape and Enter won't reach eventFilter from it.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TF_Spxxgl_Add::buildBasicPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Lays the page out in pairs of label and field: col 0 uses grid columns 0 and 1, col 1 uses 2
    // and 3. A span of 3 from col 0 stretches the field over columns 1 to 3. The label is returned
    // so that callers can hide or rename it along with its field.
    auto put = [&](const QString& caption, QWidget* field, int col, int span = 1) {
        auto* label = new QLabel(caption, page);
        grid->addWidget(label, row, col * 2);
        grid->addWidget(field, row, col * 2 + 1, 1, span);
        return label;
    };

    auto* classRow = new QWidget(page);
    auto* classLayout = new QHBoxLayout(classRow);
    classLayout->setContentsMargins(0, 0, 0, 0);
    gc_name_ = edit(classRow, QStringLiteral("gc_name"), 0);
    gc_name_->setReadOnly(true);
    gc_name_->setToolTip(QStringLiteral("请点击红色按钮,选择商品分类!"));
    auto* btnClass = new QPushButton(QStringLiteral("..."), classRow);
    btnClass->setObjectName(QStringLiteral("btnClass"));
    btnClass->setStyleSheet(QStringLiteral("color: red"));
    btnClass->setAutoDefault(false);
    classLayout->addWidget(gc_name_, 1);
    classLayout->addWidget(btnClass);
    connect(btnClass, &QPushButton::clicked, this, &TF_Spxxgl_Add::gc_nameClick);
    put(QStringLiteral("所属类别："), classRow, 0);
    g_sn_ = edit(page, QStringLiteral("g_sn"), 32);
    put(QStringLiteral("商品编号："), g_sn_, 1);
    // textEdited reports typing only, so code that fills g_sn_ has to call setTm itself, as
    // setGoodsSN does.
    connect(g_sn_, &QLineEdit::textEdited, this, &TF_Spxxgl_Add::setTm);
    ++row;
    g_name_ = edit(page, QStringLiteral("g_name"), 128);
    put(QStringLiteral("商品名称："), g_name_, 0);
    g_sptm_ = edit(page, QStringLiteral("g_sptm"), 64);
    put(QStringLiteral("商品条码："), g_sptm_, 1);
    ++row;
    ComDw_ = new QComboBox(page);
    ComDw_->setObjectName(QStringLiteral("ComDw"));
    // activated comes from the user's choice, not from setCurrentIndex. Code can therefore reset
    // the field without opening the unit list.
    connect(ComDw_, &QComboBox::activated, this, &TF_Spxxgl_Add::ComDwChange);
    put(QStringLiteral("单        位："), ComDw_, 0);
    gg_name_ = edit(page, QStringLiteral("gg_name"), 32);
    put(QStringLiteral("规格型号："), gg_name_, 1);
    ++row;
    comYjlx_ = new QComboBox(page);
    comYjlx_->setObjectName(QStringLiteral("comYjlx"));
    comYjlx_->addItems({QStringLiteral("一类"), QStringLiteral("二类"), QStringLiteral("三类"), QStringLiteral("无")});
    put(QStringLiteral("器械类型："), comYjlx_, 0);
    color_name_ = edit(page, QStringLiteral("color_name"), 64);
    put(QStringLiteral("注册证号："), color_name_, 1);
    ++row;
    g_zczhyxq_ = new QDateEdit(page);
    g_zczhyxq_->setObjectName(QStringLiteral("g_zczhyxq"));
    g_zczhyxq_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    g_zczhyxq_->setCalendarPopup(true);
    put(QStringLiteral("注册证号有效期："), g_zczhyxq_, 0);
    gg_jm_ = edit(page, QStringLiteral("gg_jm"), 32);
    put(QStringLiteral("生产许可证号："), gg_jm_, 1);
    ++row;
    color_jm_ = edit(page, QStringLiteral("color_jm"), 32);
    put(QStringLiteral("储藏条件："), color_jm_, 0);
    g_tym_ = edit(page, QStringLiteral("g_tym"), 32);
    put(QStringLiteral("通  用  名："), g_tym_, 1);
    ++row;
    auto* lifeRow = new QWidget(page);
    auto* lifeLayout = new QHBoxLayout(lifeRow);
    lifeLayout->setContentsMargins(0, 0, 0, 0);
    g_bzq_ = edit(lifeRow, QStringLiteral("g_bzq"), 4);
    wholeNumber(g_bzq_, 4);
    lifeLayout->addWidget(g_bzq_, 1);
    lifeLayout->addWidget(new QLabel(QStringLiteral("月"), lifeRow));
    put(QStringLiteral("有  效  期："), lifeRow, 0);
    g_zdkc_ = edit(page, QStringLiteral("g_zdkc"), 6);
    wholeNumber(g_zdkc_, 6);
    put(QStringLiteral("库存下限："), g_zdkc_, 1);
    ++row;
    g_jj_ = edit(page, QStringLiteral("g_jj"), 0);
    g_sj_ = edit(page, QStringLiteral("g_sj"), 0);
    amount(g_jj_);
    amount(g_sj_);
    put(QStringLiteral("预设进价："), g_jj_, 0);
    put(QStringLiteral("预设售价："), g_sj_, 1);
    ++row;
    const char16_t* levelCaptions[] = {u"一级批发价：", u"二级批发价：", u"三级批发价：", u"四级批发价：", u"五级批发价："};
    // Levels alternate between left and right, and the row advances after a right one. The fifth,
    // at i = 4, lands on the left without advancing, which leaves columns 2 and 3 of its row for
    // the note below.
    for (int i = 0; i < 5; ++i) {
        g_sjn_[i] = edit(page, QStringLiteral("g_sj%1").arg(i + 1), 0);
        amount(g_sjn_[i]);
        // Label and field are collected together, since applyRules shows or hides the whole group
        // by one setting.
        levelWidgets_ << put(QString::fromUtf16(levelCaptions[i]), g_sjn_[i], i % 2) << g_sjn_[i];
        if (i % 2 == 1)
            ++row;
    }
    auto* levelNote = new QLabel(QString::fromUtf16(kLevelPriceNote), page);
    grid->addWidget(levelNote, row, 2, 1, 2);
    levelWidgets_ << levelNote;
    ++row;
    g_lsj_ = edit(page, QStringLiteral("g_lsj"), 0);
    amount(g_lsj_);
    retailWidgets_ << put(QStringLiteral("零  售  价："), g_lsj_, 0) << g_lsj_;
    auto* retailNote = new QLabel(QStringLiteral("零售价不参与任何业务，可以打印。"), page);
    grid->addWidget(retailNote, row, 2, 1, 2);
    retailWidgets_ << retailNote;
    ++row;
    comTcbl_ = new QComboBox(page);
    comTcbl_->setObjectName(QStringLiteral("comTcbl"));
    comTcbl_->addItems({QStringLiteral("不提成"), QStringLiteral("按件数提成"), QStringLiteral("按比例提成"),
                        QStringLiteral("按毛利提成")});
    // Connected after addItems on purpose: the first item moves the index from -1 to 0, and
    // comTcblChange would then touch tTcbl_, lTcbl_ and lTctxt_ before they exist.
    connect(comTcbl_, &QComboBox::currentIndexChanged, this, &TF_Spxxgl_Add::comTcblChange);
    put(QStringLiteral("提成比例："), comTcbl_, 0);
    auto* tcRow = new QWidget(page);
    auto* tcLayout = new QHBoxLayout(tcRow);
    tcLayout->setContentsMargins(0, 0, 0, 0);
    tTcbl_ = edit(tcRow, QStringLiteral("tTcbl"), 0);
    amount(tTcbl_);
    lTcbl_ = new QLabel(tcRow);
    lTcbl_->setObjectName(QStringLiteral("lTcbl"));
    tcLayout->addWidget(tTcbl_, 1);
    tcLayout->addWidget(lTcbl_);
    lTctxt_ = put(QStringLiteral("提成金额："), tcRow, 1);
    lTctxt_->setObjectName(QStringLiteral("lTctxt"));
    ++row;
    chkCl_ = new QCheckBox(QStringLiteral("该商品可拆零"), page);
    chkCl_->setObjectName(QStringLiteral("chkCl"));
    // clicked isn't emitted by setChecked, so code that sets the box must also enable or disable
    // g_clxs_.
    connect(chkCl_, &QCheckBox::clicked, this, &TF_Spxxgl_Add::chkClClick);
    grid->addWidget(chkCl_, row, 1);
    g_clxs_ = edit(page, QStringLiteral("g_clxs"), 7);
    amount(g_clxs_);
    g_clxs_->setToolTip(QStringLiteral("拆零系数是该商品拆零后的个数"));
    put(QStringLiteral("拆零系数："), g_clxs_, 1);
    ++row;
    chkZp_ = new QCheckBox(QStringLiteral("该商品可作为赠品"), page);
    chkZp_->setObjectName(QStringLiteral("chkZp"));
    chkGdcbj_ = new QCheckBox(QStringLiteral("预设进价作为销售成本价"), page);
    chkGdcbj_->setObjectName(QStringLiteral("chkGdcbj"));
    grid->addWidget(chkZp_, row, 1);
    grid->addWidget(chkGdcbj_, row, 3);
    ++row;
    auto* shelfRow = new QWidget(page);
    auto* shelfLayout = new QHBoxLayout(shelfRow);
    shelfLayout->setContentsMargins(0, 0, 0, 0);
    comHjxx_ = new QComboBox(shelfRow);
    comHjxx_->setObjectName(QStringLiteral("comHjxx"));
    comHjxx_->setEditable(true);
    btnHjxx_ = new QPushButton(QStringLiteral("所在库位："), page);
    btnHjxx_->setObjectName(QStringLiteral("btnHjxx"));
    btnHjxx_->setAutoDefault(false);
    btnHjxx_->setFlat(true);
    connect(btnHjxx_, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnHjxxClick);
    shelfLayout->addWidget(comHjxx_, 1);
    grid->addWidget(btnHjxx_, row, 0);
    grid->addWidget(shelfRow, row, 1);
    shelfWidgets_ << btnHjxx_ << shelfRow;
    ++row;
    g_sccs_ = edit(page, QStringLiteral("g_sccs"), 60);
    put(QStringLiteral("生产厂商："), g_sccs_, 0, 3);
    ++row;
    g_bz_ = edit(page, QStringLiteral("g_bz"), 200);
    put(QStringLiteral("备        注："), g_bz_, 0, 3);
    ++row;
    // The hidden fields still carry data: in the modify form showGoods loads the stored values
    // into them and typedGoods hands them back.
    for (int i = 0; i < 4; ++i) {
        g_zczh_[i] = edit(page, QStringLiteral("g_zczh%1").arg(i + 1), 64);
        g_zczh_[i]->hide();   // further certificates are not asked for; written empty
    }
    chkAlert_ = new QCheckBox(QStringLiteral("重名提醒"), page);
    chkAlert_->setObjectName(QStringLiteral("chkAlert"));
    grid->addWidget(chkAlert_, row, 1);
    tewm_ = edit(page, QStringLiteral("tewm"), 200);
    tewm_->setToolTip(QStringLiteral("仅识别:商品名称，规格，生产厂商，电话"));
    QLabel* tewmLabel = put(QStringLiteral("商品二维码：\n(在此扫码)："), tewm_, 1);
    // Works because eventFilter leaves this field alone; otherwise Enter would move the focus and
    // returnPressed would never be emitted.
    connect(tewm_, &QLineEdit::returnPressed, this, &TF_Spxxgl_Add::tewmKeyDown);
    tewmLabel->setVisible(kind_.scannerField);
    tewm_->setVisible(kind_.scannerField);
    if (kind_.sameCommissionBox) {
        chkTclb_ = new QCheckBox(QStringLiteral("当前类别采用相同提成"), page);
        chkTclb_->setObjectName(QStringLiteral("chkTclb"));
        grid->addWidget(chkTclb_, row, 3);
    }
    ++row;
    auto* picRow = new QWidget(page);
    auto* picLayout = new QHBoxLayout(picRow);
    picLayout->setContentsMargins(0, 0, 0, 0);
    tpic_ = edit(picRow, QStringLiteral("tpic"), 0);
    tpic_->setReadOnly(true);
    btnUpload_ = new QToolButton(picRow);
    btnUpload_->setObjectName(QStringLiteral("btnUpload"));
    btnUpload_->setText(QStringLiteral("操作"));
    // In this mode a click on the button itself runs btnUploadClick, while the arrow beside it
    // opens the menu.
    btnUpload_->setPopupMode(QToolButton::MenuButtonPopup);
    auto* picMenu = new QMenu(btnUpload_);
    QAction* photo = picMenu->addAction(QStringLiteral("拍照(&X)"), this, &TF_Spxxgl_Add::btnRPzClick);
    photo->setObjectName(QStringLiteral("btnRPz"));
    // The camera dialog is optional; without one the menu entry is disabled.
    photo->setEnabled(bool(dialogs_.camera));
    picMenu->addAction(QStringLiteral("浏览(&Y)"), this, &TF_Spxxgl_Add::btnRLlClick)->setObjectName(QStringLiteral("btnRLl"));
    picMenu->addAction(QStringLiteral("清除(&Z)"), this, &TF_Spxxgl_Add::btnRQcClick)->setObjectName(QStringLiteral("btnRQc"));
    btnUpload_->setMenu(picMenu);
    connect(btnUpload_, &QToolButton::clicked, this, &TF_Spxxgl_Add::btnUploadClick);
    picLayout->addWidget(tpic_, 1);
    picLayout->addWidget(btnUpload_);
    put(QStringLiteral("商品图片："), picRow, 0, 3);
    ++row;
    imagePic_ = new QLabel(page);
    imagePic_->setObjectName(QStringLiteral("Image_Pic"));
    // The fixed size also sets the bounds to which showPreview scales a picture.
    imagePic_->setFixedSize(160, 120);
    imagePic_->setFrameShape(QFrame::Box);
    imagePic_->setAlignment(Qt::AlignCenter);
    grid->addWidget(imagePic_, row, 1);
}

void TF_Spxxgl_Add::buildUnitsPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    // Builds one block of title, note, three buttons and grid. The grid is a reference to the
    // member pointer, so the call sets unitGrid_ or barcodeGrid_ itself.
    auto section = [&](const QString& title, const QString& note, const QString& prefix, ui::DataGrid*& grid,
                       void (TF_Spxxgl_Add::*add)(), void (TF_Spxxgl_Add::*modify)(), void (TF_Spxxgl_Add::*remove)()) {
        auto* box = new QWidget(page);
        auto* v = new QVBoxLayout(box);
        auto* head = new QHBoxLayout;
        head->addWidget(new QLabel(title, box));
        head->addWidget(new QLabel(note, box), 1);
        const std::pair<const char16_t*, void (TF_Spxxgl_Add::*)()> buttons[] = {
            {u"Add", add}, {u"Modi", modify}, {u"Dele", remove}};
        const char16_t* captions[] = {u"增加", u"修改", u"删除"};
        for (int i = 0; i < 3; ++i) {
            auto* b = new QPushButton(QString::fromUtf16(captions[i]), box);
            // Names are joined from action and suffix: "Add" with "dw" gives btn_Adddw, "Dele"
            // with "tm" gives btn_Deletm.
            b->setObjectName(QStringLiteral("btn_") + QString::fromUtf16(buttons[i].first) + prefix);
            b->setAutoDefault(false);
            // A pointer to a virtual member calls the override, so btn_Deledw reaches the modify
            // dialog's own version without a second connection.
            connect(b, &QPushButton::clicked, this, buttons[i].second);
            head->addWidget(b);
        }
        v->addLayout(head);
        grid = new ui::DataGrid(box);
        v->addWidget(grid, 1);
        connect(grid, &ui::DataGrid::rowDoubleClicked, this, modify);
        layout->addWidget(box, 1);
    };
    section(QStringLiteral("辅助单位设置"), QStringLiteral("单位和条码不能重复，否则保存时将自动删除。"), QStringLiteral("dw"),
            unitGrid_, &TF_Spxxgl_Add::btn_AdddwClick, &TF_Spxxgl_Add::btn_ModidwClick, &TF_Spxxgl_Add::btn_DeledwClick);
    section(QStringLiteral("一品多码设置"), QStringLiteral("条码不能重复，否则保存时将自动删除。"), QStringLiteral("tm"),
            barcodeGrid_, &TF_Spxxgl_Add::btn_AddtmClick, &TF_Spxxgl_Add::btn_ModitmClick, &TF_Spxxgl_Add::btn_DeletmClick);
}

void TF_Spxxgl_Add::buildClassPanel()
{
    classPanel_ = new QFrame(this);
    classPanel_->setObjectName(QStringLiteral("RzPanel_Class"));
    classPanel_->setFrameShape(QFrame::Panel);
    classPanel_->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(classPanel_);
    classTree_ = new GoodsClassTree(dm_, dm_.query(u"Q_GoodsClass"), GoodsClassTree::Variant::Dialog, classPanel_);
    v->addWidget(classTree_, 1);
    auto* row = new QHBoxLayout;
    const std::pair<const char16_t*, const char16_t*> buttons[] = {
        {u"btnOperate", u"操作"}, {u"btnOK", u"确认"}, {u"btnQuit", u"退出"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromUtf16(caption), classPanel_);
        b->setObjectName(QString::fromUtf16(name));
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    v->addLayout(row);
    // The three buttons are found again by the object names from the table above, so a name
    // changed there must change here and in btnOperateClick too.
    connect(classPanel_->findChild<QPushButton*>(QStringLiteral("btnOperate")), &QPushButton::clicked, this,
            &TF_Spxxgl_Add::btnOperateClick);
    connect(classPanel_->findChild<QPushButton*>(QStringLiteral("btnOK")), &QPushButton::clicked, this,
            &TF_Spxxgl_Add::btnOKClick);
    connect(classPanel_->findChild<QPushButton*>(QStringLiteral("btnQuit")), &QPushButton::clicked, this,
            &TF_Spxxgl_Add::btnQuitClick);
    connect(classTree_, &GoodsClassTree::classActivated, this, &TF_Spxxgl_Add::setGoodsSN);
    // A single click just remembers the class id that setTm passes on for the barcode. The
    // product's class changes when setGoodsSN runs.
    connect(classTree_, &GoodsClassTree::classClicked, this, [this] { clickedClassId_ = classTree_->currentClassId(); });
    // The panel belongs to no layout; it floats over the pages at a fixed place.
    classPanel_->setGeometry(20, 60, 300, 360);
    classPanel_->hide();
}

// ---- opening, reset and closing --------------------------------------------------------

void TF_Spxxgl_Add::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A virtual call: the modify dialog loads its product here instead of resetting the fields.
    FormActivate();
}

// Prepares the form at each showing. The order matters: the combos before the reset, the reset
// before the rules, and a copied product last.
void TF_Spxxgl_Add::FormActivate()
{
    ui::applyFormFont(this, state_.formFontSize);
    savedCode_.clear();
    pages_->setCurrentIndex(0);
    pages_->setTabVisible(1, state_.multiUnitEnabled);
    classPanel_->hide();
    classTree_->open();

    hasClasses_ = !classTree_->tree()->dataset()->isEmpty();
    // Without classes the form stays open but the combos, defaults and rules are skipped.
    // gc_nameClick gives the same notice from then on.
    if (!hasClasses_) {
        ui::notice(QString::fromUtf16(kAddClassFirst), this);
        return;
    }
    fillCombos();
    db::Dataset& classes = *classTree_->tree()->dataset();
    const int keyField = classes.fieldIndex(u"gc_key");
    // Selects the second row when there are at least two, otherwise the first: one row gives index
    // 0, seven rows give index 1. The selection alone doesn't set the product's class; that takes
    // setGoodsSN.
    classTree_->tree()->selectKey(classes.value(classes.recordCount() >= 2 ? 1 : 0, keyField).toInteger());
    // Comes before applyRules, which reads the commission mode reset here. It also clears the
    // scratch rows before applyRules binds and opens the grids for the first time.
    setValue();
    applyRules();

    // setValue would wipe the copied values, so they are filled in after it.
    if (pasteId_ && afterSave_ == AfterSave::NextProduct)
        takePaste(*pasteId_);
}

void TF_Spxxgl_Add::fillCombos()
{
    // The added entry takes index 0, and ComDwChange reads a choice of index 0 as a request for
    // the unit list. Real units therefore start at 1.
    ui::fillComboFromTable(ComDw_, dm_, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id desc"),
                           QStringLiteral("0"), QString::fromUtf16(kAddUnitItem));
    // No unit is preselected, so the field is blank and typedGoods reports an empty unit until one
    // is chosen.
    ComDw_->setCurrentIndex(-1);
    ui::fillCxComboFromTable(comHjxx_, dm_, QStringLiteral("jxc_hjxx"), QStringLiteral("hj_name"), QStringLiteral("id"),
                             QStringLiteral("0"), QString());
}

// Applies the run state and the operator's rights to the form. Hidden fields keep their values and
// typedGoods still reads them.
void TF_Spxxgl_Add::applyRules()
{
    for (QWidget* w : levelWidgets_)
        w->setVisible(state_.gradeWholesalePrices);
    for (QWidget* w : retailWidgets_)
        w->setVisible(state_.retailPriceEnabled);
    for (QWidget* w : shelfWidgets_)
        w->setVisible(state_.shelfLocationEnabled);
    const bool commission = mayEditCommission(dm_, state_);
    comTcbl_->setEnabled(commission);
    // Follows the same rule as comTcblChange: the amount is open when commission may be edited and
    // a mode above 0 is chosen. It is repeated because the right may just have changed the combo's
    // enabled state.
    tTcbl_->setEnabled(commission && comTcbl_->currentIndex() > 0);

    auto columns = [this](bool units) {
        QList<ui::GridColumn> c;
        if (units) {
            c << ui::GridColumn{QStringLiteral("dw_name"), QStringLiteral("单位名称")}
              << ui::GridColumn{QStringLiteral("g_zhxs"), QStringLiteral("转换系数")}
              << ui::GridColumn{QStringLiteral("g_sptm"), QStringLiteral("商品条码")};
            const QString fmt = common::amountEditFormat(state_.amountDecimals, state_.currencySymbol);
            // Price columns that are switched off stay in the grid as hidden columns, so both
            // settings use one column list.
            auto price = [&](const QString& f, const QString& caption, bool shown) {
                ui::GridColumn col{f, caption};
                col.format = fmt;
                col.decimals = state_.amountDecimals;
                col.hidden = !shown;
                c << col;
            };
            price(QStringLiteral("g_jj"), QStringLiteral("预设进价"), true);
            price(QStringLiteral("g_sj"), QStringLiteral("预设售价"), true);
            price(QStringLiteral("g_lsj"), QStringLiteral("零售价"), state_.retailPriceEnabled);
            const char16_t* levels[] = {u"一级价格", u"二级价格", u"三级价格", u"四级价格", u"五级价格"};
            for (int i = 0; i < 5; ++i)
                price(QStringLiteral("g_sj%1").arg(i + 1), QString::fromUtf16(levels[i]), state_.gradeWholesalePrices);
        } else {
            c << ui::GridColumn{QStringLiteral("g_sptm"), QStringLiteral("商品条码")}
              << ui::GridColumn{QStringLiteral("g_tmbz"), QStringLiteral("条码备注")};
        }
        return c;
    };
    // Binding the datasets lifts the guard in reopenUnitGrids, so the call below can load the
    // rows.
    unitGrid_->setDataset(dm_.query(u"Q_GoodsDw"), columns(true));
    barcodeGrid_->setDataset(dm_.query(u"Q_GoodsTmp"), columns(false));
    reopenUnitGrids();
}

// Puts the fields back to a new product's defaults, also between two products. The class, the
// unit, the device class and chkAlert_ aren't touched, so they carry over to the next product.
void TF_Spxxgl_Add::setValue()
{
    for (QLineEdit* e : {g_sn_, tewm_, g_name_, g_sptm_, gg_name_, color_name_, g_sccs_, g_bz_, color_jm_, gg_jm_,
                         g_tym_, tpic_})
        e->clear();
    for (QLineEdit* e : g_zczh_)
        e->clear();
    imagePic_->clear();
    g_zdkc_->setText(QStringLiteral("0"));
    g_jj_->setText(QStringLiteral("0"));
    g_sj_->setText(QStringLiteral("0"));
    for (QLineEdit* e : g_sjn_)
        e->setText(QStringLiteral("0"));
    g_lsj_->setText(QStringLiteral("0"));
    g_bzq_->setText(QStringLiteral("24"));
    g_zczhyxq_->setDate(dm_.clock().today().addMonths(24));
    chkCl_->setChecked(false);
    g_clxs_->setText(QStringLiteral("0.00"));
    // setChecked above doesn't emit clicked, so chkClClick doesn't run and the factor has to be
    // disabled here.
    g_clxs_->setEnabled(false);
    chkZp_->setChecked(false);
    chkGdcbj_->setChecked(false);
    comTcbl_->setCurrentIndex(0);
    // If the mode was 0 already, setCurrentIndex emits nothing; the direct call makes sure that
    // amount and labels are reset.
    comTcblChange(0);
    if (comHjxx_->count() > 0)
        comHjxx_->setCurrentIndex(0);
    cameraPhoto_.clear();
    // The rows go first and the grids are read afterwards; the other way round they would still
    // show the previous product's units and barcodes.
    clearGoodsScratchRows(dm_, state_.curOperatorName);
    reopenUnitGrids();
}

void TF_Spxxgl_Add::reopenUnitGrids()
{
    // At the first showing setValue gets here before applyRules has bound the grids. There is
    // nothing to refresh then, and applyRules calls again.
    if (!unitGrid_->dataset())
        return;
    // Scratch rows are told apart by operator name alone, so a unit entered for the new product
    // appears here before the product exists.
    dm_.openQuery(dm_.query(u"Q_GoodsDw"), QStringLiteral("select * from jxc_goodsdwtmp where a_name=?"),
                  {state_.curOperatorName});
    dm_.openQuery(dm_.query(u"Q_GoodsTmp"), QStringLiteral("select * from jxc_goodstmp where a_name=?"),
                  {state_.curOperatorName});
    showUnitCounts();
}

void TF_Spxxgl_Add::showUnitCounts()
{
    // The counts come from the open datasets, so this has to follow the queries in
    // reopenUnitGrids.
    unitGrid_->setFooterText(u"dw_name", QStringLiteral("记录数:") + QString::number(dm_.query(u"Q_GoodsDw").recordCount()));
    barcodeGrid_->setFooterText(u"g_sptm",
                                QStringLiteral("记录数:") + QString::number(dm_.query(u"Q_GoodsTmp").recordCount()));
}

// Overlays a copied product on the freshly reset form. Fields not set here, such as the barcode,
// the level prices and the commission, keep the defaults from setValue.
void TF_Spxxgl_Add::takePaste(qint64 id)
{
    const std::optional<NewGoods> g = goodsForPaste(dm_, id);
    if (!g)
        return;
    classCode_ = g->classCode;
    classId_ = g->classId;
    gc_name_->setText(g->className);
    g_sn_->setText(g->code);
    g_name_->setText(g->name);
    gg_name_->setText(g->model);
    const int unit = ComDw_->findText(g->unit);
    // Index 0 is the entry that opens the unit list, so a match there or none at all leaves the
    // selection as it was.
    if (unit > 0)
        ComDw_->setCurrentIndex(unit);
    g_zdkc_->setText(QString::number(g->minStock));
    g_jj_->setText(db::realText(g->purchasePrice));
    g_sj_->setText(db::realText(g->salePrice));
    g_sccs_->setText(g->manufacturer);
    g_bz_->setText(g->remark);
    color_name_->setText(g->certificate);
    if (const int k = comYjlx_->findText(g->deviceClass); k >= 0)
        comYjlx_->setCurrentIndex(k);
    g_bzq_->setText(QString::number(g->shelfLifeMonths));
    // The tree has to follow, because after a save setGoodsSN takes the class of the next product
    // from the tree and not from classCode_.
    classTree_->selectClassCode(classCode_);
}

// accept() and reject() both end here, so this is the one place to give back the shared datasets.
// The next showing opens them again.
void TF_Spxxgl_Add::done(int r)
{
    classTree_->tree()->dataset()->close();
    // The copied product is taken at the first showing only.
    pasteId_.reset();
    // Classes can be edited in the panel, so the class dataset outside this form is read again,
    // provided it is open.
    db::Dataset& listClasses = dm_.query(u"ADOQueryGoodsClass");
    if (listClasses.active())
        listClasses.requery();
    dm_.query(u"Q_GoodsDw").close();
    dm_.query(u"Q_GoodsTmp").close();
    QDialog::done(r);
}

// ---- the class -------------------------------------------------------------------------

void TF_Spxxgl_Add::gc_nameClick()
{
    // Tests the state at opening and the present one, as the class dataset can become empty while
    // the form is open.
    if (!hasClasses_ || classTree_->tree()->dataset()->isEmpty()) {
        ui::notice(QString::fromUtf16(kAddClassFirst), this);
        return;
    }
    classPanel_->show();
    // Raising puts the panel above the tabs it overlaps.
    classPanel_->raise();
    classTree_->tree()->setFocus();
}

void TF_Spxxgl_Add::btnOKClick()
{
    setGoodsSN();
}

void TF_Spxxgl_Add::btnQuitClick()
{
    classPanel_->hide();
}

void TF_Spxxgl_Add::btnOperateClick()
{
    auto* b = classPanel_->findChild<QPushButton*>(QStringLiteral("btnOperate"));
    // Places the menu at the button's lower left corner in screen coordinates.
    classTree_->showPopup(b->mapToGlobal(QPoint(0, b->height())));
}

// Takes the tree's current class for the product, from the panel and again after a save. With no
// class or the root current nothing changes, and an open panel stays open.
void TF_Spxxgl_Add::setGoodsSN()
{
    if (classTree_->currentKey() < 0 || classTree_->rootIsCurrent())
        return;
    gc_name_->setText(classTree_->currentName());
    classCode_ = classTree_->currentCode();
    classId_ = classTree_->currentClassId();
    // classId_ must already hold the new class. A generated code replaces whatever stood in the
    // field; the modify form never does this, because its kind has codeFromClass off.
    if (kind_.codeFromClass && state_.autoGoodsCode)
        g_sn_->setText(common::getNewGoodsCode(dm_, classId_));
    classPanel_->hide();
    // Filling g_sn_ by code emits no textEdited, so the barcode has to be derived by hand.
    setTm();
}

void TF_Spxxgl_Add::setTm()
{
    // Without a proposal from barcodeFromCode the barcode field keeps what it holds.
    if (const auto barcode = barcodeFromCode(state_, g_sn_->text(), clickedClassId_))
        g_sptm_->setText(*barcode);
}

// ---- fields ----------------------------------------------------------------------------

void TF_Spxxgl_Add::ComDwChange(int index)
{
    if (index != 0)
        return;
    // Blanks the field first, so that leaving the list without a choice doesn't leave the text of
    // the added entry standing as a unit.
    ComDw_->setCurrentIndex(-1);
    pickInto(ComDw_, dialogs_.unitList, true);
}

// The list refills the field with what it holds now and chooses what it handed back.
void TF_Spxxgl_Add::pickInto(QComboBox* combo, const GoodsDialogs::Pick& list, bool units)
{
    if (!list)
        return;
    // No value means that nothing is to change, so the combo isn't refilled. An empty string still
    // refills it: the unit field is then blank, the shelf field gets no new text.
    const std::optional<QString> chosen = list(this);
    if (!chosen)
        return;
    if (units) {
        ui::fillComboFromTable(combo, dm_, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id desc"),
                               QStringLiteral("0"), QString::fromUtf16(kAddUnitItem));
        // The index may have moved with the refill, so the name is looked up again. An unknown
        // name gives -1, and a hit on index 0 is undone below because that entry isn't a unit.
        combo->setCurrentIndex(chosen->isEmpty() ? -1 : combo->findText(*chosen, Qt::MatchExactly));
        if (combo->currentIndex() == 0)
            combo->setCurrentIndex(-1);
    } else {
        ui::fillCxComboFromTable(combo, dm_, QStringLiteral("jxc_hjxx"), QStringLiteral("hj_name"), QStringLiteral("id"),
                                 QStringLiteral("0"), QString());
        // The shelf field is editable, so setCurrentText also shows a name that isn't among its
        // items.
        if (!chosen->isEmpty())
            combo->setCurrentText(*chosen);
    }
}

void TF_Spxxgl_Add::comTcblChange(int index)
{
    // The amount goes back to 0 at each change of mode, since the number changes its meaning: 5
    // yuan per piece would otherwise turn into 5 %. Callers with a stored amount set it after this
    // call.
    tTcbl_->setText(QStringLiteral("0"));
    tTcbl_->setEnabled(index > 0 && comTcbl_->isEnabled());
    lTcbl_->setVisible(index > 0);
    if (index <= 0) {
        lTctxt_->setText(QStringLiteral("提成金额："));
    } else if (index == 1) {
        lTcbl_->setText(QStringLiteral("元"));
        lTctxt_->setText(QStringLiteral("每件提成："));
    } else {
        // Modes 2 and 3 both take a percentage and share the labels.
        lTcbl_->setText(QStringLiteral("%"));
        lTctxt_->setText(QStringLiteral("提成比例："));
    }
}

void TF_Spxxgl_Add::chkClClick()
{
    // The factor's text stays when the box is cleared; typedGoods reports the tick and the number
    // separately.
    g_clxs_->setEnabled(chkCl_->isChecked());
}

void TF_Spxxgl_Add::tewmKeyDown()
{
    // Text that can't be read stays in the field and overwrites nothing. After a success the field
    // is emptied, ready for the next scan.
    if (const auto scanned = readGoodsQrText(tewm_->text())) {
        g_name_->setText(scanned->name);
        color_name_->setText(scanned->certificate);
        g_sccs_->setText(scanned->manufacturer);
        tewm_->clear();
    }
}

void TF_Spxxgl_Add::btnHjxxClick()
{
    pickInto(comHjxx_, dialogs_.shelfList, false);
}

// ---- the picture -----------------------------------------------------------------------

void TF_Spxxgl_Add::showPreview(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        imagePic_->clear();
        return;
    }
    // The longer side decides, so the picture isn't distorted: 800x400 in a box of 160x120 becomes
    // 160x80.
    imagePic_->setPixmap(QPixmap(path).scaled(imagePic_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TF_Spxxgl_Add::btnUploadClick()
{
    const QString code = trimmed(g_sn_);
    if (code.isEmpty()) {
        ui::notice(QString::fromUtf16(kPickClassFirst), this);
        return;
    }
    // The code is used as a file name here, so it has to be a plain stem. Unlike btnRPzClick for a
    // new product, the camera gets the typed code and not the waiting name.
    if (!dialogs_.camera || !isPlainFileStem(code))
        return;
    showPreview(dialogs_.camera(this, code));
}

void TF_Spxxgl_Add::btnRPzClick()
{
    if (!dialogs_.camera)
        return;
    // A new product waits for its code; a product being modified has one, and the photo is
    // stored under it at once.
    const QString code = trimmed(g_sn_);
    if (!kind_.photoWaits && !isPlainFileStem(code))
        return;
    const QString stored = dialogs_.camera(this, kind_.photoWaits ? QString::fromUtf16(kCameraStem) : code);
    if (!stored.isEmpty()) {
        showPreview(stored);
        // Records that a photo was taken. For a new product storePictures later moves it from the
        // waiting name to the code.
        cameraPhoto_ = kind_.photoWaits ? QString::fromUtf16(kCameraFile) : code + QStringLiteral(".jpg");
    } else {
        imagePic_->clear();
    }
}

void TF_Spxxgl_Add::btnRLlClick()
{
    const QString file = ui::openFileName(QStringLiteral("浏览"), ui::dialogFilter(QStringLiteral("(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png")), {}, this);
    if (file.isEmpty())
        return;
    // Just the path is kept; the chosen file is read again when the product is saved.
    tpic_->setText(file);
    showPreview(file);
    // The picked file replaces an earlier photo. With cameraPhoto_ still set, storePictures would
    // write the photo over it.
    cameraPhoto_.clear();
}

std::optional<QString> TF_Spxxgl_Add::picturePath() const
{
    return goodsPicturePath(dm_.programFolder(), trimmed(g_sn_));
}

void TF_Spxxgl_Add::btnRQcClick()
{
    if (!kind_.photoWaits) {
        // The product's stored picture goes, after a question.
        const auto stored = picturePath();
        // Does nothing when no picture is stored under the code in the field or when the question
        // is declined.
        if (!stored || !QFileInfo::exists(*stored) || !ui::confirm(QString::fromUtf16(kClearPictureQuestion), this))
            return;
        imagePic_->clear();
        tpic_->clear();
        QFile::remove(*stored);
        cameraPhoto_.clear();
        return;
    }
    // Folder and file name are joined without a separator, so pictureFolder's answer has to end
    // with one.
    const QString waiting = pictureFolder(dm_.programFolder()) + QString::fromUtf16(kCameraFile);
    if (!cameraPhoto_.isEmpty() && QFileInfo::exists(waiting)) {
        if (!ui::confirm(QString::fromUtf16(kClearPhotoQuestion), this))
            return;
        imagePic_->clear();
        tpic_->clear();
        QFile::remove(waiting);
        cameraPhoto_.clear();
        return;
    }
    // With no photo waiting, just the choice is forgotten. The user's own file isn't touched, so
    // no question is needed.
    imagePic_->clear();
    tpic_->clear();
}

void TF_Spxxgl_Add::storePictures(const QString& code)
{
    const QString folder = dm_.programFolder();
    if (!trimmed(tpic_).isEmpty())
        savePic(folder, trimmed(tpic_), code + QStringLiteral(".jpg"));
    // Comes second on purpose: if a file was picked first and a photo taken later, both go to the
    // same name and the photo wins. The waiting file and its mark are then removed, so the next
    // product doesn't inherit them.
    if (!cameraPhoto_.isEmpty()) {
        const QString waiting = pictureFolder(folder) + QString::fromUtf16(kCameraFile);
        savePic(folder, waiting, code + QStringLiteral(".jpg"));
        QFile::remove(waiting);
        cameraPhoto_.clear();
    }
}

// ---- save ------------------------------------------------------------------------------

NewGoods TF_Spxxgl_Add::typedGoods() const
{
    // Collects without judging; btnSaveClick passes the result to the refusal checks. The modify
    // dialog uses the same function, so a new field must be read here and also filled in
    // showGoods.
    NewGoods g;
    g.classCode = classCode_;
    g.classId = classId_;
    g.className = trimmed(gc_name_);
    g.code = trimmed(g_sn_);
    g.name = trimmed(g_name_);
    g.barcode = trimmed(g_sptm_);
    // A blank field has index -1 and gives an empty unit.
    g.unit = ComDw_->currentIndex() >= 0 ? ComDw_->currentText().trimmed() : QString();
    g.model = trimmed(gg_name_);
    g.deviceClass = comYjlx_->currentText();
    g.certificate = trimmed(color_name_);
    // The modify form parses this same yyyy-MM-dd text, so both places must keep one format.
    g.certificateExpiry = g_zczhyxq_->date().toString(QStringLiteral("yyyy-MM-dd"));
    g.licence = trimmed(gg_jm_);
    g.storage = trimmed(color_jm_);
    g.genericName = trimmed(g_tym_);
    g.shelfLifeMonths = trimmed(g_bzq_).toInt();
    g.minStock = trimmed(g_zdkc_).toInt();
    g.purchasePrice = number(g_jj_);
    g.salePrice = number(g_sj_);
    for (int i = 0; i < 5; ++i)
        g.levelPrices[size_t(i)] = number(g_sjn_[i]);
    g.retailPrice = number(g_lsj_);
    // A combo without a selection reports -1, which is stored as mode 0.
    g.commissionMode = std::max(0, comTcbl_->currentIndex());
    g.commission = number(tTcbl_);
    g.splittable = chkCl_->isChecked();
    g.splitFactor = number(g_clxs_);
    g.gift = chkZp_->isChecked();
    g.presetCostAsSaleCost = chkGdcbj_->isChecked();
    g.shelf = comHjxx_->currentText().trimmed();
    g.manufacturer = trimmed(g_sccs_);
    g.remark = trimmed(g_bz_);
    for (int i = 0; i < 4; ++i)
        g.moreCertificates[size_t(i)] = trimmed(g_zczh_[i]);
    return g;
}

// Refusals come first, then the questions, and files and database are written last. Each early
// return therefore leaves the form as typed with nothing stored.
void TF_Spxxgl_Add::btnSaveClick()
{
    const NewGoods g = typedGoods();
    if (const QString refusal = newGoodsRefusal(dm_, g); !refusal.isEmpty()) {
        ui::notice(refusal, this);
        return;
    }
    if (barcodeTaken(dm_, g.barcode) && !ui::confirm(QString::fromUtf16(kMainBarcodeTakenQuestion), this))
        return;
    if (chkAlert_->isChecked() && nameTaken(dm_, g.name)
        && !ui::confirm(QString::fromUtf16(kNameTakenQuestion), this))
        return;
    const bool picture = !trimmed(tpic_).isEmpty() || !cameraPhoto_.isEmpty();
    if (picture && !isPlainFileStem(g.code)) {
        // The picture file is named after the code, so such a code would name another file.
        ui::notice(QString::fromUtf16(kUnsafeCodeForPicture), this);
        return;
    }
    storePictures(g.code);
    insertNewGoods(dm_, state_, g);
    savedCode_ = g.code;

    // The purchase windows need the dialog closed to go on with savedCode_. Otherwise the form is
    // reset and then coded for the next product; setValue has to run first, since it clears the
    // code that setGoodsSN may fill in.
    if (afterSave_ == AfterSave::OpenLine) {
        accept();
    } else {
        setValue();
        setGoodsSN();
    }
}

// ---- auxiliary units and extra barcodes --------------------------------------------------

UnitContext TF_Spxxgl_Add::unitContext() const
{
    UnitContext c;
    c.operatorName = state_.curOperatorName;
    // An index of 0 is the entry that opens the unit list, so it counts as no main unit, just like
    // a blank field.
    c.mainUnit = ComDw_->currentIndex() > 0 ? ComDw_->currentText().trimmed() : QString();
    return c;
}

// Common path of adding and modifying units and barcodes: builds the input, runs the dialog passed
// in and reads the grids again. A missing dialog makes the button do nothing.
void TF_Spxxgl_Add::runUnitDialog(const GoodsDialogs::UnitDialog& dialog, bool modify, const char16_t* rows)
{
    if (!dialog)
        return;
    const QString mode = QString::fromUtf16(modify ? kind_.unitModifyMode : kind_.unitAddMode);
    UnitDialogInput input;
    input.mode = *unitModeOf(mode);
    input.context = unitContext();
    // Reads the current row, so callers must make sure that there is one before they ask for a
    // modification.
    if (modify)
        input.context.rowId = dm_.query(rows).fieldByName(u"id").asInteger();
    // These are the prices as typed, not as stored, so the dialog works with values that haven't
    // been saved yet.
    input.basePrices.purchase = number(g_jj_);
    input.basePrices.sale = number(g_sj_);
    for (int i = 0; i < 5; ++i)
        input.basePrices.levels[size_t(i)] = number(g_sjn_[i]);
    input.basePrices.retail = number(g_lsj_);
    dialog(this, input);
    // The dialog's outcome isn't looked at; the grids are read again in either case.
    reopenUnitGrids();
}

void TF_Spxxgl_Add::btn_AdddwClick() { runUnitDialog(dialogs_.auxUnit, false, u"Q_GoodsDw"); }
void TF_Spxxgl_Add::btn_AddtmClick() { runUnitDialog(dialogs_.extraBarcode, false, u"Q_GoodsTmp"); }

void TF_Spxxgl_Add::btn_ModidwClick()
{
    // Guards the row id that runUnitDialog reads when modifying.
    if (!dm_.query(u"Q_GoodsDw").isEmpty())
        runUnitDialog(dialogs_.auxUnit, true, u"Q_GoodsDw");
}

void TF_Spxxgl_Add::btn_ModitmClick()
{
    if (!dm_.query(u"Q_GoodsTmp").isEmpty())
        runUnitDialog(dialogs_.extraBarcode, true, u"Q_GoodsTmp");
}

void TF_Spxxgl_Add::btn_DeledwClick()
{
    db::Dataset& q = dm_.query(u"Q_GoodsDw");
    if (q.isEmpty() || !ui::confirm(QString::fromUtf16(kDeleteUnitQuestion), this))
        return;
    // Removes the current scratch row at once. The modify dialog overrides this method, because
    // its grid holds the product's own rows.
    q.remove();
    reopenUnitGrids();
}

void TF_Spxxgl_Add::btn_DeletmClick()
{
    db::Dataset& q = dm_.query(u"Q_GoodsTmp");
    if (q.isEmpty() || !ui::confirm(QString::fromUtf16(kDeleteBarcodeQuestion), this))
        return;
    // The modify dialog doesn't override this method, so there the row removed is one of the
    // product's own barcodes, as loaded by its reopenUnitGrids.
    q.remove();
    reopenUnitGrids();
}

// ---- keys ------------------------------------------------------------------------------

bool TF_Spxxgl_Add::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed in tewm_ go on untouched, so its Enter arrives as returnPressed and F5 or Escape
    // don't act from there.
    if (event->type() != QEvent::KeyPress || watched == tewm_)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_F5:
        // Virtual, so F5 saves in the way of the dialog that is open. Returning true keeps the
        // focused field from seeing the key.
        btnSaveClick();
        return true;
    case Qt::Key_Escape:
        if (classPanel_->isVisible() && classPanel_->isAncestorOf(qobject_cast<QWidget*>(watched)))
            return QDialog::eventFilter(watched, event);   // an edit of a class name ends first
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter works like Tab in the input fields. Buttons aren't in this list, so the key takes
        // its normal course there.
        if (qobject_cast<QLineEdit*>(watched) || qobject_cast<QComboBox*>(watched) || qobject_cast<QDateEdit*>(watched)
            || qobject_cast<QCheckBox*>(watched)) {
            // Editors inside the class panel need Enter themselves to finish an entry.
            if (classPanel_->isAncestorOf(qobject_cast<QWidget*>(watched)))
                return QDialog::eventFilter(watched, event);
            focusNextChild();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// ---- the purchase windows' entry ---------------------------------------------------------

QString addGoodsForPurchase(db::TF_DataModule& dm, common::RunState& state, const GoodsDialogs& dialogs, QWidget* parent)
{
    // OpenLine makes a successful save close the dialog, so one call adds at most one product.
    TF_Spxxgl_Add dialog(dm, state, dialogs, parent, AfterSave::OpenLine);
    return dialog.exec() == QDialog::Accepted ? dialog.savedCode() : QString();
}

void addGoodsThenLine(db::TF_DataModule& dm, common::RunState& state, const GoodsDialogs& dialogs, QWidget* parent,
                      const QString& lineMode,
                      const std::function<void(const QString& code, const QString& mode)>& openLineDialog)
{
    const QString code = addGoodsForPurchase(dm, state, dialogs, parent);
    // An empty code means that the dialog was left without saving. Without a line dialog the new
    // product is stored all the same, just not put on a line.
    if (code.isEmpty() || !openLineDialog)
        return;
    openLineDialog(code, lineMode);
}

}  // namespace masterdata
