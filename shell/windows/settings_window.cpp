/*
 * Builds the settings dialog from constant tables, moves stored settings into its controls and
 * gathers them back for saving. Each table row names a control and its column; the make functions
 * create the control, note it with its column in `Controls` and register it by object name.
 * FormActivate fills the controls from readSettings, and form() walks the same lists the other way
 * to give a SettingsForm. saveValue and the test mail both start from form(), so they work on what
 * is on screen. A few text edits, the company fields and the mail fields are not in the tables and
 * are copied by hand in both directions.
 */
#include "shell/windows/settings_window.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "shell/texts.h"
#include "shell/windows/help_window.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/error_rule.h"
#include "ui/form_font.h"
#include "ui/key_preview.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

namespace {

// Selects which of the form's two column maps holds a column: Xtcs is SettingsForm::xtcs, Pos is
// SettingsForm::pos. It does not follow the tab, since several boxes on the POS tab belong to
// Xtcs.
enum class Row { Xtcs, Pos };

// A check box and its flag column. `exactlyOne`: ticked only when the column reads "1".
struct CheckShape {
    const char* name;
    const char16_t* caption;
    const char* column;
    Row row = Row::Xtcs;
    // Matters on loading alone: a column reading "2" leaves such a box unticked. form() writes the
    // plain tick state for these boxes as for the others.
    bool exactlyOne = false;
};

// A combo box whose item index is its integer column.
struct ComboShape {
    const char* name;
    const char16_t* label;
    const char* column;
    // Item order is part of the stored data, because the index is what gets saved. Append new
    // items at the end; inserting one in the middle changes the meaning of values already stored.
    // A copy of this struct still points at the original's item array.
    std::initializer_list<const char16_t*> items;
    Row row = Row::Xtcs;
    const char16_t* after = nullptr;   // a text after the box
};

// A number edit; `decimals` 0 shows whole numbers.
struct NumberShape {
    const char* name;
    const char16_t* label;
    const char* column;
    // Affects the display format and nothing else. A column that must be stored as a whole number
    // also has to be in the list at the end of form().
    int decimals = 0;
    Row row = Row::Xtcs;
    const char16_t* after = nullptr;
};

// The boxes of the system parameters tab, in the order they are laid out.
const CheckShape kParameterChecks[] = {
    {"chkXjyh", u"启用现金银行功能", "cs_xjyh"},
    {"chkXgdj", u"销售时允许修改销售单价", "cs_xgdj"},
    {"chkKc", u"库存为零时允许采购退货、销售", "cs_kc"},
    {"chkCt", u"采购退货时只能退该供货商供应的商品", "cs_ct"},
    {"chkXt", u"销售退货时只能退向该客户销售过的商品", "cs_xt"},
    {"chkYsdh", u"采购进货或销售时有原始单号", "cs_ysdh"},
    {"chkSpbh", u"增加商品基本信息时商品自动编号", "cs_spbh"},
    {"chkCgyh", u"操作员与仓库绑定", "cs_cgyh", Row::Xtcs, true},
    {"chkShtc", u"操作员、供货商、客户、经办人与仓库绑定", "cs_shtc"},
    {"chkXsyh", u"商品销售时业务员与客户绑定", "cs_xsyh", Row::Xtcs, true},
    {"chkActivate", u"销售时显示当前客户历史信息", "cs_activate"},
    {"chkEmploy", u"采购时显示当前供货商历史信息", "cs_employ"},
    {"chkShdj", u"单据保存后直接审核(选中后审核权限将被忽略)", "cs_shdj"},
    {"chkKp", u"启用开票记录功能", "cs_kp"},
    {"chkLsj", u"启用商品销售零售价", "cs_lsj"},
    {"chkEmployts", u"打印销售单商品不同批次商品合并打印", "cs_employts", Row::Xtcs, true},
    {"chkJhzk", u"启用商品折扣功能", "cs_jhzk"},
    {"chkFzdw", u"启用商品辅助单位、一品多码功能", "cs_fzdw"},
    {"chkFzdwsl", u"商品库存中显示第一个辅助单位的数量", "cs_cs003"},
    {"chkTmzdsc", u"选择商品时，双击商品可以自动选择", "cs_tmzdsc"},
    {"chkBarunique", u"启用单据付款功能", "cs_barunique"},
    {"chkZerocost", u"启用单据收款功能", "cs_zerocost"},
    {"chkHt", u"启用采购销售合同功能", "cs_ht"},
    {"chkSms", u"会员充值、消费时自动发短信", "cs_sms"},
    {"chkDjzddy", u"销售单据保存时自动打印", "cs_djzddy"},
    {"chkDjzddycg", u"采购单保存时自动打印", "cs_cs016"},
    {"chkHcj", u"选择商品时，按回车键开始查询", "cs_hcj"},
    {"chkHs", u"启用商品含税功能(采购、销售类单据)", "cs_hs"},
    {"chkKddy", u"启用快递单打印功能(只打印销售单)", "cs_kddy"},
    {"chkSprk", u"启用商品入库功能", "cs_sprk"},
    {"chkSpck", u"启用商品出库功能", "cs_spck"},
    {"chkPosrq", u"有效日期到日", "cs_posrq"},
    {"chkBcqdy", u"单据保存之前不能打印", "cs_bcqdy"},
    {"chkKhyfk", u"客户预付款不足时给出提醒", "cs_cs001"},
    {"chkXscbj", u"销售时允许修改销售成本价", "cs_cs002"},
    {"chkCgdd", u"启用采购订单功能", "cs_cs007"},
    {"chkXsdd", u"启用销售订单功能", "cs_cs008"},
    {"chkGdcbj", u"使用固定成本价--成本均价", "cs_cs009"},
    {"chkXsdgs", u"打印销售单时选择打印格式", "cs_cs010"},
    {"chkCgdgs", u"打印采购单时选择打印格式", "cs_cs011"},
    {"chkHuojia", u"在商品信息中加入库位信息", "cs_cs012"},
    {"chkDjpfj", u"启用商品等级批发价(1--5级)", "cs_cs013"},
    {"chkXstime", u"销售单日期记录到分秒", "cs_cs014"},
    {"chkGqspxs", u"过期商品不能销售", "cs_cs017"},
    {"chkPz", u"启用采购单拍照功能", "cs_cs020"},
    {"chkJxchzje", u"进销存汇总表显示差额", "cs_cs023"},
};

// With cs_cgdj holding 1, the first box shows its second item, 最近进价. A null or empty column shows
// no item at all.
const ComboShape kParameterCombos[] = {
    {"comCgdj", u"采购进货、采购退货的单价显示为：", "cs_cgdj", {u"平均进价", u"最近进价", u"预设进价"}},
    {"comXsdj", u"销售时默认销售价格显示为：", "cs_xsdj", {u"预设售价", u"该客户上次售价"}},
    {"comXsjgts", u"应收应付与实收实付之间的差额用", "cs_xsjgts", {u"平摊法", u"优惠商品"}, Row::Xtcs, u"平衡"},
    {"comActivatets", u"支付方式默认为", "cs_activatets", {u"实付结算", u"余额记帐"}},
    {"comCgje", u"采购进货实付金额默认为", "cs_cgje", {u"应付金额", u"零"}},
    {"comXsje", u"商品销售实收金额默认为", "cs_xsje", {u"应收金额", u"零"}},
    {"comDjsh", u"运费、包装费默认由", "cs_djsh", {u"收货方支付", u"发货方支付"}},
    {"comDbdj", u"库存调拨单价使用", "cs_dbdj", {u"成本均价", u"预设售价", u"预设进价"}},
    {"comDjrq", u"采购、销售单据日期默认为", "cs_djrq", {u"系统日期", u"上单日期"}},
    {"comDysx", u"采购单、销售单商品打印顺序", "cs_dysx", {u"默认顺序", u"商品编号顺序", u"商品名称顺序"}},
    {"comFontSize", u"界面字体大小：", "cs_cs031", {u"8号(最佳)", u"9号", u"10号", u"11号(不推荐)", u"12号(不推荐)"}},
};

// The first two show four decimals, so 0.8 appears as 0.8000. The last two are digit counts and
// are cut to integers in form().
const NumberShape kParameterNumbers[] = {
    {"tzdzk", u"最低销售折扣：", "cs_zdzk", 4, Row::Xtcs, u"1为不打折,0.8为打8折"},
    {"tTax", u"默认税率：", "cs_tax", 4, Row::Xtcs, u"%"},
    {"tCbjs", u"系统数量小数位数：", "cs_cbjs"},
    {"tXsws", u"系统金额小数位数：", "cs_xsws"},
};

// A box and the number it switches: "合计金额保留" N "位小数，单价位数不变".
struct SwitchedNumberShape {
    // Both halves are stored in columns of their own, and the number is written whatever the state
    // of the tick.
    CheckShape check;
    // Its label is placed to the right of the edit, where it finishes the sentence begun by the
    // check box caption; `after` is not used for these rows.
    NumberShape number;
};
const SwitchedNumberShape kSwitchedNumbers[] = {
    {{"chkZjews", u"合计金额保留", "cs_zjews"}, {"tzjews", u"位小数，单价位数不变", "cs_jews"}},
    {{"chkXsdhs", u"销售单使用固定", "cs_cs015"}, {"txsdhs", u"行打印", "cs_cs005"}},
    {{"chkCgdhs", u"采购单使用固定", "cs_cs019"}, {"tcgdhs", u"行打印", "cs_cs006"}},
};

// These sit on the POS tab but keep the default row, so their values are read from and written to
// the xtcs map.
const CheckShape kPosChecks[] = {
    {"chkPoshooktoday", u"POS前端仅保存当天挂单信息", "cs_poshooktoday"},
    {"chkPosdj", u"POS前端允许修改单价和折扣", "cs_posdj"},
    {"chkTjcyjf", u"特价商品参与积分", "cs_tjcyjf"},
    {"chkPossk", u"POS前端同一条码的商品合并打印", "cs_possk"},
};
const NumberShape kPosPayDecimals{"tPosfkws", u"POS端结账小数位数：", "cs_posfkws"};

// The column keeps the position in this list, not the text: 数量+金额(18位) is stored as 3.
const ComboShape kScaleType{"comTmlx", u"条码类型：", "pos_tmlx",
                           {u"无", u"数量(13位)", u"金额(13位)", u"数量+金额(18位)", u"数量+单价(18位)",
                            u"金额+数量(18位)", u"单价+数量(18位)"},
                           Row::Pos};
const NumberShape kScaleNumbers[] = {
    {"tjews", u"金额小数位数：", "pos_jews", 0, Row::Pos},
    {"tdjws", u"单价小数位数：", "pos_djws", 0, Row::Pos},
    {"tzlws", u"重量小数位数：", "pos_zlws", 0, Row::Pos},
};
// The captions that look like command codes are display text too; choosing "2,77" stores 1. The
// last entry differs from its neighbours in belonging to the Xtcs row.
const ComboShape kDrawerCombos[] = {
    {"comQxjk", u"钱箱接口：", "pos_qxjk", {u"无", u"接小票机USB", u"接小票机LPT "}, Row::Pos},
    {"comQxzl", u"钱箱指令：", "pos_jkzl", {u"无", u"2,77", u"27,112,0,128,128", u"7,28"}, Row::Pos},
    {"comKxjk", u"客显接口：", "pos_kxjk",
     {u"无", u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6", u"COM7", u"COM8"}, Row::Pos},
    {"comKxsl", u"客显速率：", "cs_cs004", {u"2400", u"9600"}, Row::Xtcs, u"双行数字选择：9600"},
};
const CheckShape kDrawerOpens{"chkDkqx", u"结帐时自动打开钱箱", "pos_dkqx", Row::Pos};

// Reads up to the terminating zero, which the u"" literals of the tables have.
QString str(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QString col(const char* c)
{
    return QString::fromLatin1(c);
}

// The length caps what the user can type or paste. The object name is also the key under which
// some of these edits are put in texts_.
QLineEdit* lineEdit(const char* name, int length, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(length);
    return e;
}

// Gives a null value for a column the map lacks, so a missing column loads like an unset one. The
// result is a reference into `f` or to the static `none`; it must not be kept longer than the
// form.
const db::Value& valueOf(const SettingsForm& f, Row row, const char* column)
{
    static const db::Value none;
    const ColumnMap& m = row == Row::Pos ? f.pos : f.xtcs;
    const auto it = m.find(col(column));
    return it == m.end() ? none : it->second;
}

// The writing counterpart of valueOf: form() indexes the returned map with [], which adds the
// column when it is not there yet.
ColumnMap& mapOf(SettingsForm& f, Row row)
{
    return row == Row::Pos ? f.pos : f.xtcs;
}

// A control of the tables and the column it stands for.
template <class Control>
struct Bound {
    // Not owned. The widget belongs to its Qt parent and lives as long as the dialog's widget
    // tree.
    Control* control;
    const char* column;
    Row row;
    bool exactlyOne = false;
};

// The container type is a template parameter because TF_Xtcs::Controls is a private struct,
// defined further down, that these free functions cannot name. The box is recorded twice: in `c`
// for loading and saving, and in `byName` for lookup by object name.
template <class C>
QCheckBox* makeCheck(const CheckShape& s, QWidget* parent, C& c, QHash<QString, QCheckBox*>& byName)
{
    auto* box = new QCheckBox(str(s.caption), parent);
    box->setObjectName(QLatin1String(s.name));
    c.checks.push_back({box, s.column, s.row, s.exactlyOne});
    byName.insert(box->objectName(), box);
    return box;
}

template <class C>
QComboBox* makeCombo(const ComboShape& s, QWidget* parent, C& c, QHash<QString, QComboBox*>& byName)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(s.name));
    // Filling keeps the table order, so item index and stored integer agree.
    for (const char16_t* item : s.items)
        box->addItem(str(item));
    c.combos.push_back({box, s.column, s.row});
    byName.insert(box->objectName(), box);
    return box;
}

template <class C>
ui::NumberEdit* makeNumber(const NumberShape& s, QWidget* parent, C& c,
                           QHash<QString, ui::NumberEdit*>& byName)
{
    auto* e = new ui::NumberEdit(parent);
    e->setObjectName(QLatin1String(s.name));
    // Four decimals give the format "0.0000"; zero decimals give "0", without a point.
    e->setDisplayFormat(s.decimals > 0 ? QStringLiteral("0.") + QString(s.decimals, u'0') : QStringLiteral("0"));
    e->setMaximumWidth(110);
    c.numbers.push_back({e, s.column, s.row});
    byName.insert(e->objectName(), e);
    return e;
}

// A label, the control and the text after it, as one row.
QWidget* labelled(const char16_t* label, QWidget* control, const char16_t* after, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    if (label)
        row->addWidget(new QLabel(str(label), w));
    // The control moves from the parent it was created with to this row widget. comLxChanged
    // relies on that: it hides a control's parentWidget(), which takes the label and any trailing
    // text along.
    control->setParent(w);
    row->addWidget(control);
    if (after)
        row->addWidget(new QLabel(str(after), w));
    // Takes up the spare width, so the control stays next to its label instead of being spread
    // across the tab.
    row->addStretch();
    return w;
}

}  // namespace

// One entry per table-made control. FormActivate and form() both loop over these lists, so a new
// table row is loaded and saved without further code, unless it needs whole numbers.
struct TF_Xtcs::Controls {
    std::vector<Bound<QCheckBox>> checks;
    std::vector<Bound<QComboBox>> combos;
    std::vector<Bound<ui::NumberEdit>> numbers;
};

// Defaulted here and not in the header because the unique_ptr needs the complete Controls type to
// delete it.
TF_Xtcs::~TF_Xtcs() = default;

// c_ is created in the initializer list because the build functions fill it. All tabs must be
// built before check() is called below, since a name that is not registered yet yields a null
// pointer.
TF_Xtcs::TF_Xtcs(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : QDialog(parent), pages(new QTabWidget(this)), dm_(dm), state_(state), c_(std::make_unique<Controls>())
{
    setWindowTitle(QStringLiteral("系统设置"));

    pages->addTab(buildCompanyTab(), QStringLiteral("公司信息"));
    pages->addTab(buildParametersTab(), QStringLiteral("系统参数"));
    pages->addTab(buildPosTab(), QStringLiteral("POS参数"));

    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    btnDefault = new QPushButton(QStringLiteral("恢复默认系统设置"), this);
    // Push buttons in a QDialog are auto-default, so Enter could press this one while it has the
    // focus. That is switched off because it resets the settings.
    btnDefault->setAutoDefault(false);
    auto* buttons = ui::dialogButtonRow({btnOK, btnCancel});
    buttons->insertWidget(0, btnDefault);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    resize(1000, 680);

    connect(btnOK, &QPushButton::clicked, this, &TF_Xtcs::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDefault, &QPushButton::clicked, this, &TF_Xtcs::btnDefaultClick);
    QCheckBox* operatorBound = check(QStringLiteral("chkCgyh"));
    QCheckBox* partiesBound = check(QStringLiteral("chkShtc"));
    // The parties can only be bound to warehouses where the operators are.
    connect(operatorBound, &QCheckBox::clicked, this, [this, operatorBound, partiesBound] {
        // Unticking the operator box clears the parties box, and ticking the parties box sets the
        // operator box. The two cannot loop, because setChecked() does not emit clicked(); the
        // signal comes from a user's click.
        if (!loading_ && !operatorBound->isChecked())
            partiesBound->setChecked(false);
    });
    connect(partiesBound, &QCheckBox::clicked, this, [this, operatorBound, partiesBound] {
        if (!loading_ && partiesBound->isChecked())
            operatorBound->setChecked(true);
    });
    // Handles F5 and Esc for the whole dialog, whichever control has the focus, and returns false
    // for other keys so that they go on to it.
    new ui::KeyPreview(this, [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_F5) {
            saveValue();
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

// The tab widget takes ownership of the page when the constructor adds it, so it is created
// without a parent.
QWidget* TF_Xtcs::buildCompanyTab()
{
    auto* tab = new QWidget;
    tname = lineEdit("tname", 64, tab);
    tjc = lineEdit("tjc", 32, tab);
    ttele = lineEdit("ttele", 32, tab);
    tlxr = lineEdit("tlxr", 32, tab);
    taddress = lineEdit("taddress", 100, tab);
    btnDbSize = new QPushButton(QStringLiteral("数据库已用空间检测(单机版无效)"), tab);
    btnDbSize->setAutoDefault(false);
    lDbSize = new QLabel(tab);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("公司全名："), tname);
    fields->addRow(QStringLiteral("公司简名："), tjc);
    fields->addRow(QStringLiteral("联系电话："), ttele);
    fields->addRow(QStringLiteral("联系人："), tlxr);
    fields->addRow(QStringLiteral("联系地址："), taddress);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(fields);
    auto* size = new QHBoxLayout;
    size->addWidget(btnDbSize);
    size->addWidget(lDbSize, 1);
    layout->addLayout(size);
    layout->addStretch();
    // The file database has no stored procedure to ask, so the check answers nothing.
    connect(btnDbSize, &QPushButton::clicked, lDbSize, &QLabel::clear);
    return tab;
}

QWidget* TF_Xtcs::buildParametersTab()
{
    Controls& c = *c_;
    // Parent of the table controls until labelled() moves them into rows. The scroll area owns it
    // after setWidget().
    auto* inner = new QWidget;
    auto* left = new QVBoxLayout;
    for (const ComboShape& s : kParameterCombos)
        left->addWidget(labelled(s.label, makeCombo(s, inner, c, combos_), s.after, inner));
    for (const NumberShape& s : kParameterNumbers)
        left->addWidget(labelled(s.label, makeNumber(s, inner, c, numbers_), s.after, inner));
    for (const SwitchedNumberShape& s : kSwitchedNumbers) {
        auto* row = new QHBoxLayout;
        row->addWidget(makeCheck(s.check, inner, c, checks_));
        row->addWidget(makeNumber(s.number, inner, c, numbers_));
        // Placed after the number, so the row reads as one sentence: 销售单使用固定, the number, 行打印.
        row->addWidget(new QLabel(str(s.number.label), inner));
        row->addStretch();
        left->addLayout(row);
    }
    auto* symbol = lineEdit("tXshbfh", 3, inner);
    symbol->setMaximumWidth(60);
    // Text edits have no entry in Controls. Registering one here only makes textEdit() find it;
    // its column must be named in both FormActivate and form().
    texts_.insert(symbol->objectName(), symbol);
    left->addWidget(labelled(u"金额前面货币符号：", symbol, nullptr, inner));
    left->addStretch();

    auto* grid = new QGridLayout;
    int i = 0;
    constexpr int kColumns = 2;
    for (const CheckShape& s : kParameterChecks) {
        // Fills row by row in table order: entry 5 goes to row 2, column 1. Adding or removing a
        // table entry therefore shifts the ones after it.
        grid->addWidget(makeCheck(s, inner, c, checks_), i / kColumns, i % kColumns);
        ++i;
    }
    auto* layout = new QHBoxLayout(inner);
    layout->addLayout(left);
    layout->addLayout(grid, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}

QWidget* TF_Xtcs::buildPosTab()
{
    Controls& c = *c_;
    auto* inner = new QWidget;
    auto* loose = new QVBoxLayout;
    for (const CheckShape& s : kPosChecks)
        loose->addWidget(makeCheck(s, inner, c, checks_));
    loose->addWidget(labelled(kPosPayDecimals.label, makeNumber(kPosPayDecimals, inner, c, numbers_), nullptr, inner));

    auto* scale = new QGroupBox(QStringLiteral("条码秤参数"), inner);
    auto* scaleRows = new QVBoxLayout(scale);
    scaleRows->addWidget(labelled(kScaleType.label, makeCombo(kScaleType, scale, c, combos_), nullptr, scale));
    for (const auto& [name, label] : {std::pair{"tjzqz", u"计重商品前缀："}, std::pair{"tjsqz", u"计数商品前缀："}}) {
        QLineEdit* prefix = lineEdit(name, 4, scale);
        // Limits typing to digits from 0 to 9999. The prefix is still loaded and stored as text,
        // so leading zeros such as in "0021" are kept.
        prefix->setValidator(new QIntValidator(0, 9999, prefix));
        prefix->setMaximumWidth(80);
        texts_.insert(prefix->objectName(), prefix);
        scaleRows->addWidget(labelled(label, prefix, nullptr, scale));
    }
    for (const NumberShape& s : kScaleNumbers)
        scaleRows->addWidget(labelled(s.label, makeNumber(s, scale, c, numbers_), nullptr, scale));

    auto* drawer = new QGroupBox(QStringLiteral("钱箱参数"), inner);
    auto* drawerRows = new QVBoxLayout(drawer);
    for (const ComboShape& s : kDrawerCombos)
        drawerRows->addWidget(labelled(s.label, makeCombo(s, drawer, c, combos_), s.after, drawer));
    drawerRows->addWidget(makeCheck(kDrawerOpens, drawer, c, checks_));

    // The group's title is its box.
    mobilePayGroup = new QGroupBox(inner);
    auto* payRows = new QVBoxLayout(mobilePayGroup);
    // The shape is written in place, but the box is registered like the table ones, so loading,
    // saving and check() cover it.
    payRows->addWidget(makeCheck({"chkWxzf", u"微信支付宝参数", "cs_wxzf"}, mobilePayGroup, c, checks_));
    QLineEdit* merchant = lineEdit("tmchid", 50, mobilePayGroup);
    QLineEdit* key = lineEdit("tkey", 50, mobilePayGroup);
    // These two edits are loaded and saved for every operator; FormActivate merely hides the group
    // from those who are not administrators.
    ui::makePasswordField(key);
    texts_.insert(merchant->objectName(), merchant);
    texts_.insert(key->objectName(), key);
    payRows->addWidget(labelled(u"商户ID：", merchant, u"申请微信支付时由微信服务商分配的商户号", mobilePayGroup));
    payRows->addWidget(labelled(u"商户KEY：", key, u"申请微信支付时由微信服务商分配的商户密钥", mobilePayGroup));
    payRows->addWidget(new QLabel(QStringLiteral("微信支付宝参数只有系统管理员可以使用"), mobilePayGroup));
    auto* lSqb = new QLabel(QStringLiteral("<a href=\"#\">“微信支付商户资料表”</a>"), mobilePayGroup);
    lSqb->setObjectName(QStringLiteral("lSqb"));
    connect(lSqb, &QLabel::linkActivated, this, &TF_Xtcs::lSqbClick);
    payRows->addWidget(lSqb);

    mailGroup = new QGroupBox(QStringLiteral("邮件自动发送    只有系统管理员可以使用"), inner);
    auto* mailRows = new QVBoxLayout(mailGroup);
    comLx = new QComboBox(mailGroup);
    comLx->setObjectName(QStringLiteral("comLx"));
    // The index is the stored mail type: 0, 1 or 2 in this order. comLxChanged compares it with
    // kMailShared, so the order must not change. The items are added before the signal is
    // connected, and filling the box calls nothing.
    comLx->addItems({QStringLiteral("无"), QStringLiteral("我有邮箱授权密码"), QStringLiteral("使用公共邮箱发送")});
    mailRows->addWidget(labelled(u"邮箱类型：", comLx, nullptr, mailGroup));
    tsmtp = lineEdit("tsmtp", 64, mailGroup);
    btnMenu = new QToolButton(mailGroup);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setText(QStringLiteral("▼"));
    presetMenu = new QMenu(btnMenu);
    const db::Installation& inst = dm_.installation();
    // The hosts are taken from the installation data while the tab is built. Each action captures
    // its own copy of the host, as the loop's pairs are gone when a menu entry is chosen; choosing
    // one overwrites the server edit.
    for (const auto& [caption, host] : {std::pair{u"163邮箱SMTP(&X)", inst.smtpPreset163},
                                        std::pair{u"QQ邮箱SMTP(&Y)", inst.smtpPresetQq},
                                        std::pair{u"新浪邮箱SMTP(&Z)", inst.smtpPresetSina}})
        presetMenu->addAction(str(caption), this, [this, host = host] { tsmtp->setText(host); });
    btnMenu->setMenu(presetMenu);
    btnMenu->setPopupMode(QToolButton::InstantPopup);
    auto* server = labelled(u"SMTP邮件服务器：", tsmtp, nullptr, mailGroup);
    // The menu button joins the server row itself, so it is hidden and shown together with the
    // edit.
    server->layout()->addWidget(btnMenu);
    mailRows->addWidget(server);
    tsqpwd = lineEdit("tsqpwd", 32, mailGroup);
    ui::makePasswordField(tsqpwd);
    mailRows->addWidget(labelled(u"邮箱授权密码：", tsqpwd, nullptr, mailGroup));
    temail = lineEdit("temail", 64, mailGroup);
    mailRows->addWidget(labelled(u"邮箱完整地址：", temail, nullptr, mailGroup));
    auto* attachments = new QHBoxLayout;
    attachments->addWidget(new QLabel(QStringLiteral("自动发送数据方式："), mailGroup));
    const char16_t* captions[] = {u"商品销售汇总表", u"商品销售分类统计表", u"业务员业绩统计", u"入库日报"};
    // Position i matches f.mail.attach[i], while the object names count from 1: chkFj1 is
    // attach[0].
    for (int i = 0; i < 4; ++i) {
        chkFj[i] = new QCheckBox(str(captions[i]), mailGroup);
        chkFj[i]->setObjectName(QStringLiteral("chkFj") + QString::number(i + 1));
        attachments->addWidget(chkFj[i]);
    }
    attachments->addStretch();
    mailRows->addWidget(new QLabel(QStringLiteral("每天第一次登录系统后发送前一天的数据到指定的邮箱。"), mailGroup));
    mailRows->addLayout(attachments);
    auto* lyxsqmm = new QLabel(QStringLiteral("<a href=\"#\">如何申请邮箱授权密码</a>"), mailGroup);
    lyxsqmm->setObjectName(QStringLiteral("lyxsqmm"));
    connect(lyxsqmm, &QLabel::linkActivated, this, &TF_Xtcs::lyxsqmmClick);
    btnEmail = new QPushButton(QStringLiteral("发送测试邮件(仅测试,不含附件)"), mailGroup);
    btnEmail->setAutoDefault(false);
    auto* mailButtons = new QHBoxLayout;
    mailButtons->addWidget(lyxsqmm);
    mailButtons->addStretch();
    mailButtons->addWidget(btnEmail);
    mailRows->addLayout(mailButtons);
    connect(comLx, &QComboBox::currentIndexChanged, this, &TF_Xtcs::comLxChanged);
    connect(btnEmail, &QPushButton::clicked, this, &TF_Xtcs::btnEmailClick);

    auto* grid = new QGridLayout(inner);
    grid->addLayout(loose, 0, 0);
    grid->addWidget(scale, 1, 0);
    grid->addWidget(drawer, 2, 0);
    // The payment group spans rows 0 and 1 of the right column and the mail group rows 2 and 3.
    // Row 3 has nothing on the left and takes the spare height, so the left boxes are not
    // stretched.
    grid->addWidget(mobilePayGroup, 0, 1, 2, 1);
    grid->addWidget(mailGroup, 2, 1, 2, 1);
    grid->setRowStretch(3, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}

// The values are read on each show, so a dialog shown again starts from the database and not from
// edits left in the controls.
void TF_Xtcs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::applyFormFont(this, state_.formFontSize);
    FormActivate();
}

// Loads the controls from the database and returns to the first tab. Also used by btnDefaultClick
// to show the restored values.
void TF_Xtcs::FormActivate()
{
    // Holds back the two box-binding handlers while values are being set, so a stored pair of
    // ticks is shown as it was read.
    loading_ = true;
    // The mail and the mobile payment are the administrator's.
    const bool admin = state_.curRoleCode == QStringView(common::kAdminRole);
    mailGroup->setVisible(admin);
    mobilePayGroup->setVisible(admin);
    pages->setCurrentIndex(0);
    combo(QStringLiteral("comXsjgts"))->setEnabled(true);
    ui::catchErrors([this] {
        const SettingsForm f = readSettings(dm_);
        tname->setText(f.company.name);
        tjc->setText(f.company.shortName);
        ttele->setText(f.company.tele);
        tlxr->setText(f.company.contact);
        taddress->setText(f.company.address);
        for (const auto& b : c_->checks) {
            const db::Value& v = valueOf(f, b.row, b.column);
            // For an exactlyOne box the text is compared, so nothing but "1" ticks it; the others
            // follow the value's own conversion to bool.
            b.control->setChecked(b.exactlyOne ? v.toText() == u"1" : v.toBool());
        }
        for (const auto& b : c_->combos) {
            const db::Value& v = valueOf(f, b.row, b.column);
            // Unset columns give index -1, no selection. form() turns -1 back into a null value,
            // so saving leaves an unset choice unset instead of making it the first item.
            b.control->setCurrentIndex(v.isNull() || v.toText().isEmpty() ? -1 : int(v.toInteger()));
        }
        for (const auto& b : c_->numbers)
            b.control->setValue(valueOf(f, b.row, b.column).toDouble());
        // The text edits outside the tables. Each line has its opposite in form(); a column
        // changed in one place must be changed in the other.
        textEdit(QStringLiteral("tXshbfh"))->setText(valueOf(f, Row::Xtcs, "cs_hbfh").toText());
        textEdit(QStringLiteral("tmchid"))->setText(valueOf(f, Row::Xtcs, "cs_mchid").toText());
        textEdit(QStringLiteral("tkey"))->setText(valueOf(f, Row::Xtcs, "cs_key").toText());
        textEdit(QStringLiteral("tjzqz"))->setText(valueOf(f, Row::Pos, "pos_jzqz").toText());
        textEdit(QStringLiteral("tjsqz"))->setText(valueOf(f, Row::Pos, "pos_jsqz").toText());
        // Remember the two flags as read. form() hands them back unchanged, which lets
        // saveSettings tell the state at opening from the present ticks.
        receiptAtOpening_ = f.receiptAtOpening;
        issueAtOpening_ = f.issueAtOpening;
        common::loadSmsSettings(dm_, state_);
        // A type outside the list falls back to the first item: with three items, 5 or -1 becomes
        // 0.
        comLx->setCurrentIndex(f.mail.type >= 0 && f.mail.type < comLx->count() ? f.mail.type : 0);
        tsmtp->setText(f.mail.server);
        tsqpwd->setText(f.mail.authCode);
        temail->setText(f.mail.address);
        for (int i = 0; i < 4; ++i)
            chkFj[i]->setChecked(f.mail.attach[size_t(i)]);
    });
    // Called directly because currentIndexChanged is not emitted when the index stays the same. On
    // the first opening with type 0 the box is already at 0, and the rows would not be updated by
    // the signal.
    comLxChanged();
    loading_ = false;
}

// Reads the controls and changes nothing, so it can be called at any time after construction. The
// hidden administrator groups are included with the values they were loaded with.
SettingsForm TF_Xtcs::form() const
{
    SettingsForm f;
    f.company = {tname->text(), tjc->text(), ttele->text(), tlxr->text(), taddress->text()};
    for (const auto& b : c_->checks)
        mapOf(f, b.row)[col(b.column)] = b.control->isChecked();
    // No selection is written as null, the counterpart of the -1 set on loading.
    for (const auto& b : c_->combos)
        mapOf(f, b.row)[col(b.column)] = b.control->currentIndex() < 0 ? db::Value() : db::Value(b.control->currentIndex());
    for (const auto& b : c_->numbers)
        mapOf(f, b.row)[col(b.column)] = b.control->value();
    f.xtcs[QStringLiteral("cs_hbfh")] = textEdit(QStringLiteral("tXshbfh"))->text();
    f.xtcs[QStringLiteral("cs_mchid")] = textEdit(QStringLiteral("tmchid"))->text();
    f.xtcs[QStringLiteral("cs_key")] = textEdit(QStringLiteral("tkey"))->text();
    // Spaces around the two prefixes are removed here; the other text edits are taken as typed.
    f.pos[QStringLiteral("pos_jzqz")] = textEdit(QStringLiteral("tjzqz"))->text().trimmed();
    f.pos[QStringLiteral("pos_jsqz")] = textEdit(QStringLiteral("tjsqz"))->text().trimmed();
    // Number edits deliver doubles, but these columns are counts. The loop must run after the one
    // that stores the numbers, since it rewrites their entries: 2.7 becomes 2, with the fraction
    // cut off and not rounded.
    for (const char* whole : {"pos_jews", "pos_djws", "pos_zlws", "cs_posfkws", "cs_cbjs", "cs_xsws", "cs_jews",
                              "cs_cs005", "cs_cs006"}) {
        // The column prefix picks the map here instead of a Row. A column whose name and Row
        // disagreed would get a second entry in the wrong map.
        ColumnMap& m = QByteArrayView(whole).startsWith("pos_") ? f.pos : f.xtcs;
        m[col(whole)] = int(m[col(whole)].toDouble());
    }
    // Keeps the -1 of an empty selection out of the mail type.
    f.mail.type = std::max(0, comLx->currentIndex());
    f.mail.server = tsmtp->text();
    f.mail.authCode = tsqpwd->text();
    f.mail.address = temail->text();
    for (int i = 0; i < 4; ++i)
        f.mail.attach[size_t(i)] = chkFj[i]->isChecked();
    f.receiptAtOpening = receiptAtOpening_;
    f.issueAtOpening = issueAtOpening_;
    return f;
}

// The server and the authorization code are hidden for the shared mailbox. Whole rows are hidden
// through the parent widget made by labelled(); the hidden edits keep their text, and form() still
// reads them.
void TF_Xtcs::comLxChanged()
{
    const bool ownServer = comLx->currentIndex() != kMailShared;
    tsmtp->parentWidget()->setVisible(ownServer);
    tsqpwd->parentWidget()->setVisible(ownServer);
}

bool TF_Xtcs::saveValue()
{
    // Lets saveSettings ask the user without knowing this window: its questions appear as message
    // boxes over the dialog. The ui:: prefix is needed, as a bare confirm would call this member
    // again.
    class Questions : public SettingsQuestions {
    public:
        explicit Questions(QWidget* parent) : parent_(parent) {}
        bool confirm(const QString& text) override { return ui::confirm(text, parent_); }

    private:
        QWidget* parent_;
    } ask(this);
    SaveOutcome outcome;
    try {
        outcome = saveSettings(dm_, form(), ask);
    } catch (const std::exception& e) {
        // The error is reported and the dialog stays open with the edits in place, so the user can
        // correct them and try again.
        ui::ApplicationEvents1Exception(e);
        return false;
    }
    // The unticking is applied before the refusal is shown, so the boxes already have their new
    // state when the user reads the message. It does not depend on whether the save went through.
    if (outcome.untickReceipt)
        check(QStringLiteral("chkSprk"))->setChecked(false);
    if (outcome.untickIssue)
        check(QStringLiteral("chkSpck"))->setChecked(false);
    if (!outcome.refusal.isEmpty())
        ui::notice(outcome.refusal, this);
    // Closes the dialog after a save alone; a refusal leaves it open.
    if (outcome.saved)
        accept();
    return outcome.saved;
}

void TF_Xtcs::btnOKClick()
{
    saveValue();
    // Brings the running program's state in line with the database. It runs whatever saveValue
    // returned, and after a refusal it rereads the stored settings, not the edits on screen.
    ui::catchErrors([this] { common::loadSystemSettings(dm_, state_); });
}

void TF_Xtcs::btnDefaultClick()
{
    ui::catchErrors([this] {
        // The refusal is checked before the question, so nobody is asked to confirm something that
        // cannot be done. The returns leave the lambda.
        if (const QString refusal = restoreDefaultsRefusal(dm_); !refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
        if (!ui::confirm(QString::fromUtf16(kRestoreDefaultsQuestion), this))
            return;
        restoreDefaults(dm_);
        FormActivate();
        // Must follow FormActivate, which goes back to the first tab; index 1 is the system
        // parameters tab.
        pages->setCurrentIndex(1);
        common::loadSystemSettings(dm_, state_);
        ui::notice(QString::fromUtf16(kDefaultsRestored), this);
    });
}

void TF_Xtcs::btnEmailClick()
{
    ui::catchErrors([this] {
        // Takes the mail data from the controls, so settings can be tried out before they are
        // saved. An empty text means there is nothing to tell the user.
        const SettingsForm f = form();
        if (const TestMailNotice n = testMail(f.mail, testmail); !n.text.isEmpty())
            ui::notice(n.text, this, n.detail);
    });
}

void TF_Xtcs::openProgramFile(const QString& relative)
{
    // The two parts are joined without a separator, so the program folder has to end with one.
    const QString path = dm_.programFolder() + relative;
    // Checked first so that the user is told the full path of the file that is absent, instead of
    // the system being asked to open it.
    if (!QFile::exists(path)) {
        ui::notice(QString::fromUtf16(kFileNotFound) + path, this);
        return;
    }
    openWithSystem(QUrl::fromLocalFile(path), this);
}

void TF_Xtcs::lyxsqmmClick()
{
    openProgramFile(QStringLiteral("readme3.htm"));
}

void TF_Xtcs::lSqbClick()
{
    openProgramFile(QStringLiteral("模板文件/微信支付商户资料表.xls"));
}

}  // namespace shell
