/*
 * Imports products and product details from Excel workbooks through two kinds of wizard. The first
 * maps workbook columns onto a GoodsImport target and adds a class tree as its first step, whose
 * choice is passed to that target. The other three read templates with a fixed column order:
 * readWorkbook checks the rows and returns counts, previewQuery supplies the list shown, and
 * importRows writes the data and words the summary. Those three steps all receive the current
 * operator's name, which ties them to the same operator's rows.
 */
#include "masterdata/windows/goods_import_dialogs.h"

#include "common/mapping_import.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/goods_template_imports.h"
#include "masterdata/texts.h"
#include "masterdata/windows/class_tree.h"
#include "ui/dataset_tree.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

ui::MappingWizardShape goodsWizardShape()
{
    ui::MappingWizardShape s;
    s.objectName = QStringLiteral("TF_Spxxgl_Import");
    s.caption = QStringLiteral("导入商品信息");
    s.templateFile = text(kGoodsTemplate);
    s.instructions = {
        QStringLiteral("本向导把Excel表格中的商品信息导入到系统中，导入的每一行成为一个新商品。"),
        QStringLiteral("1、请使用“软件提供的Excel模板”准备数据，Excel表格的第一行为标题信息,即导入数据的项目名称；"),
        QStringLiteral("2、选择商品导入的类别，选择“所有类别”时按每一行的“商品类别”导入；"),
        QStringLiteral("3、核对Excel表格的字段与系统字段的对应关系，“商品名称”和“单位”必须导入；"),
        QStringLiteral("4、选择要导入的商品资料，点击“导入”，每一行的导入状态显示在列表中。"),
    };
    s.hint = QStringLiteral("预设进价 是该商品的成本价");
    s.columnsTitle = QStringLiteral("第二步：请选择要导入的字段");
    s.stagingColumn = QStringLiteral("商品编号及名称");
    return s;
}

// The fixed-template imports share a first step: the template, what may be imported, the
// workbook's columns in order.
ui::ImportWizardShape templateShape(const char* objectName, const QString& caption, const char16_t* templateFile,
                                    const char16_t* existingOnly, const QString& columns)
{
    ui::ImportWizardShape s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.templateFile = text(templateFile);
    s.templateHint = QStringLiteral("准备数据。");
    // The numbers are part of the text, so a note inserted here means renumbering those behind it.
    s.notes = {QStringLiteral("2、") + text(existingOnly), QStringLiteral("3、Excel表格的列依次为：") + columns};
    // The three template imports share this dataset name; what it shows depends on the
    // previewQuery of the wizard in use.
    s.previewDataset = QStringLiteral("Q_JhImport");
    return s;
}

ui::GridColumn column(const char* field, const char* caption)
{
    // Field names are plain ASCII, but the captions are Chinese and need UTF-8 decoding; read as
    // Latin-1, each byte would turn into a character of its own.
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

}  // namespace

// ---- TF_Spxxgl_Import --------------------------------------------------------------------------

TF_Spxxgl_Import::TF_Spxxgl_Import(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::MappingImportWizard(dm, state, std::make_unique<GoodsImport>(dm), goodsWizardShape(), parent)
{
    // The base class has already been given a GoodsImport, which is what makes the static_cast in
    // goods() valid; another target type there would break it. The tree is only created here and
    // gets its data in firstStepShown().
    auto* content = new QWidget(this);
    DBTreeView = new GoodsClassTree(dm_, dm_.query(u"Q_GoodsClass"), GoodsClassTree::Variant::Pick, content);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    labelClass = new QLabel(content);
    labelClass->setObjectName(QStringLiteral("labelClass"));
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("导入的类别："), content));
    chosen->addWidget(labelClass);
    chosen->addStretch(1);
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(DBTreeView, 1);
    v->addLayout(chosen);
    connect(DBTreeView, &GoodsClassTree::classClicked, this, &TF_Spxxgl_Import::DBTreeViewClick);
    addFirstStep(QStringLiteral("第一步：选择导入类别"), content);
}

void TF_Spxxgl_Import::firstStepShown()
{
    // The tree must be open before it is walked. The iterator visits a parent before its children,
    // so with classes A (holding A1 and A2) and B it passes A and stops at A1.
    DBTreeView->open();
    ui::DatasetTree* tree = DBTreeView->tree();
    tree->expandAll();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->childCount() == 0) {
            tree->selectKey(tree->keyOf(*it));
            // Without the break the selection would move on to the last class that has no
            // children.
            break;
        }
    }
    // Called directly so that the import target, the label and the step's state match the
    // selection just made. If the walk selected nothing, the current key decides whether the step
    // counts as complete.
    selectNode();
}

// Hands the tree's current class to the import, shows its name and marks the step complete when
// there is a current key, that is, one not below 0. It does not check for subclasses; that is left
// to DBTreeViewClick.
void TF_Spxxgl_Import::selectNode()
{
    goods().setClass(DBTreeView->currentCode(), DBTreeView->currentClassId());
    labelClass->setText(DBTreeView->currentName());
    setFirstStepComplete(DBTreeView->currentKey() >= 0);
}

void TF_Spxxgl_Import::DBTreeViewClick()
{
    // The child count is kept by the tree item and not by the class tree's current values, so the
    // item is looked up by key. If none is found, the test below is skipped and selectNode()
    // judges by the key alone.
    ui::DatasetTree* tree = DBTreeView->tree();
    const QTreeWidgetItem* item = tree->itemForKey(DBTreeView->currentKey());
    // Only a class without classes below it, or the root for each row's own class.
    if (!DBTreeView->currentCode().isEmpty() && item && item->childCount() > 0) {
        // Only the step's completion is withdrawn. The label and the import keep the class taken
        // before, until a click on an acceptable class replaces both.
        setFirstStepComplete(false);
        return;
    }
    selectNode();
}

// ---- TF_Spxxgl_ImportFzdw ----------------------------------------------------------------------

namespace {

ui::ImportWizardShape unitsShape()
{
    ui::ImportWizardShape s =
        templateShape("TF_Spxxgl_ImportFzdw", QStringLiteral("商品辅助单位数据导入"), kUnitsTemplate, kUnitsExistingOnly,
                      QStringLiteral("商品编号、商品名称、单位名称、转换系数（一个辅助单位合多少基本单位）、商品条码"));
    s.secondTitle = QStringLiteral("选择要导入的 辅助单位");
    // The captions, not the field names, tell what a column shows: ghs_sn appears as the status.
    // The names must match the columns returned by unitsPreviewSql().
    s.previewColumns = {column("ghs_sn", "状态"),       column("g_sn", "商品编号"),   column("g_name", "商品名称"),
                        column("gg_name", "规格型号"),  column("dw_name", "辅助单位"), column("ts_sl", "转换系数"),
                        column("g_sptm", "商品条码"),   column("ts_note", "提示信息")};
    return s;
}

}  // namespace

TF_Spxxgl_ImportFzdw::TF_Spxxgl_ImportFzdw(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::ImportWizard(dm, state, unitsShape(), parent)
{
}

std::optional<ui::ImportRead> TF_Spxxgl_ImportFzdw::readWorkbook(const QString& path)
{
    // Five is the number of columns listed in unitsShape(); the two have to change together.
    const auto rows = common::readTemplateRows(path, 5);
    if (!rows)
        return std::nullopt;
    // total and failed travel in the ImportRead to importRows(), which builds its summary from
    // them.
    const TemplateCheck check = checkUnitRows(dm_, state_.curOperatorName, *rows);
    return ui::ImportRead{check.total, check.failed};
}

common::documents::Query TF_Spxxgl_ImportFzdw::previewQuery() const
{
    return {unitsPreviewSql(), {state_.curOperatorName}};
}

// The summary rests on the counts of the earlier check: 10 rows with 3 failed are reported as 7
// imported and 3 failed. The first text of the pair is left empty.
std::pair<QString, QString> TF_Spxxgl_ImportFzdw::importRows(const ui::ImportRead& read)
{
    importUnitRows(dm_, state_.curOperatorName);
    return {{}, common::importSummary(read.total, read.total - read.failed, read.failed)};
}

// ---- TF_Spxxgl_ImportDj and TF_Spxxgl_ImportKw -------------------------------------------------

namespace {

// Builds what the price and shelf imports have in common. Opening the file and importing it are
// one action here, so anything the import depends on must be chosen before the button is pressed.
// The preview differs in a single column, valueColumn.
ui::ImportWizardShape priceShelfShape(const char* objectName, const QString& caption, const char16_t* templateFile,
                                      const char16_t* existingOnly, const QString& columns,
                                      const ui::GridColumn& valueColumn)
{
    ui::ImportWizardShape s = templateShape(objectName, caption, templateFile, existingOnly, columns);
    s.secondTitle = QStringLiteral("导入结果");
    s.flow = ui::ImportWizardShape::Flow::ReadAndImport;
    s.importCaption = QStringLiteral("打开并导入(F5)");
    s.closeAfterImport = false;   // the shelf import sets it again
    s.previewColumns = {column("ghs_sn", "状态"),      column("g_sn", "商品编号"), column("g_name", "商品名称"),
                        column("gg_name", "规格型号"), valueColumn,                column("t_zp", "提示信息")};
    return s;
}

}  // namespace

TF_Spxxgl_ImportDj::TF_Spxxgl_ImportDj(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::ImportWizard(dm, state,
                       priceShelfShape("TF_Spxxgl_ImportDj", QStringLiteral("商品单价信息导入"), kPricesTemplate,
                                       kPricesExistingOnly, QStringLiteral("商品编号、商品名称、单价"),
                                       column("ts_dj", "单价")),
                       parent)
{
    comDj = new QComboBox(this);
    comDj->setObjectName(QStringLiteral("comDj"));
    // The caption is what the user sees, and the database column travels with it as item data.
    // importRows() reads both back, so the visible text never has to be translated into a column
    // name.
    for (const PriceColumn& c : priceColumns(state_))
        comDj->addItem(c.caption, c.column);
    comDj->setCurrentIndex(0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("导入的单价："), this));
    row->addWidget(comDj);
    row->addStretch(1);
    addFirstStepRow(row);
}

std::optional<ui::ImportRead> TF_Spxxgl_ImportDj::readWorkbook(const QString& path)
{
    // Three columns, as listed in the constructor: number, name and price.
    const auto rows = common::readTemplateRows(path, 3);
    if (!rows)
        return std::nullopt;
    const TemplateCheck check = checkPriceRows(dm_, state_.curOperatorName, *rows);
    return ui::ImportRead{check.total, check.failed};
}

common::documents::Query TF_Spxxgl_ImportDj::previewQuery() const
{
    return {pricesPreviewSql(), {state_.curOperatorName}};
}

std::pair<QString, QString> TF_Spxxgl_ImportDj::importRows(const ui::ImportRead& read)
{
    // The target column is read from the combo at this point and is not part of the check in
    // readWorkbook(). Unlike the unit import, the summary uses the number of rows really written:
    // 10 read and 8 done gives 2 failed, whatever the check had counted.
    const int done =
        importPriceRows(dm_, state_.curOperatorName, {comDj->currentText(), comDj->currentData().toString()});
    return {{}, common::importSummary(read.total, done, read.total - done)};
}

TF_Spxxgl_ImportKw::TF_Spxxgl_ImportKw(db::TF_DataModule& dm, common::RunState& state, QWidget* parent)
    : ui::ImportWizard(dm, state,
                       [] {
                           // The base class needs the finished shape in its constructor, so a
                           // lambda called on the spot builds the shared shape and changes the one
                           // setting that differs before handing it over.
                           ui::ImportWizardShape s = priceShelfShape(
                               "TF_Spxxgl_ImportKw", QStringLiteral("商品库位信息导入"), kShelvesTemplate,
                               kShelvesExistingOnly, QStringLiteral("商品编号、商品名称（不读）、库位名称"),
                               column("ts_note", "库位"));
                           s.closeAfterImport = true;
                           return s;
                       }(),
                       parent)
{
}

std::optional<ui::ImportRead> TF_Spxxgl_ImportKw::readWorkbook(const QString& path)
{
    // The product name is not used, but its column still counts, so that the shelf name is found
    // in the third.
    const auto rows = common::readTemplateRows(path, 3);
    if (!rows)
        return std::nullopt;
    const TemplateCheck check = checkShelfRows(dm_, state_.curOperatorName, *rows);
    return ui::ImportRead{check.total, check.failed};
}

common::documents::Query TF_Spxxgl_ImportKw::previewQuery() const
{
    // The same query as for the price import. Its result has to carry ts_dj for the price list and
    // ts_note for this one, so a change to it affects both previews.
    return {pricesPreviewSql(), {state_.curOperatorName}};
}

std::pair<QString, QString> TF_Spxxgl_ImportKw::importRows(const ui::ImportRead& read)
{
    // No column is passed as in the price import, since there is no choice of target; the failures
    // are again the rows read minus those done.
    const int done = importShelfRows(dm_, state_.curOperatorName);
    return {{}, common::importSummary(read.total, done, read.total - done)};
}

}  // namespace masterdata
