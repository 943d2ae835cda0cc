/*
 * Four modal dialogs that gather a few inputs and hand them to the master-data functions that
 * change products or classes. Three take their own copy of a GoodsSelection, and the fourth takes
 * the key of the class to move. Each constructor builds its widgets by hand and applies the form
 * font; each handler then reads the widgets, calls one function inside a try block, and on an
 * exception shows the error and leaves the dialog open. After a success the delete dialog stays
 * open to show its refusals, while the other three accept. The class mover also opens a shared
 * dataset, which it closes in done().
 */
#include "masterdata/windows/goods_batch_dialogs.h"

#include "common/run_state.h"
#include "db/data_module.h"
#include "masterdata/goods_classes.h"
#include "masterdata/texts.h"
#include "masterdata/windows/class_tree.h"
#include "ui/dataset_tree.h"
#include "ui/dialog_parts.h"
#include "ui/documents/inputs.h"
#include "ui/form_font.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Reads up to the terminating zero and copies, so the constants passed in must be zero-terminated.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// "选中商品数量：" and the number of products the tool works on.
QLabel* countRow(QWidget* dialog, QVBoxLayout* layout, int count)
{
    // The dialog owns the label; the returned pointer is what lets the delete dialog rewrite the
    // number after a run.
    auto* number = new QLabel(QString::number(count), dialog);
    number->setObjectName(QStringLiteral("lNum"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选中商品数量："), dialog));
    row->addWidget(number, 1);
    layout->addLayout(row);
    return number;
}

// Items keep the order of the span, so a combo index is also the position in that span: the third
// entry has index 2. The save handler of the wholesale dialog relies on this and passes bare
// indexes on.
QComboBox* captionCombo(QWidget* parent, const char* objectName, std::span<const PriceColumn> columns)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    for (const PriceColumn& c : columns)
        combo->addItem(text(c.caption));
    return combo;
}

}  // namespace

// ---- the batch delete ------------------------------------------------------------------

TF_Spxxgl_Dele::TF_Spxxgl_Dele(db::TF_DataModule& dm, common::RunState& state, GoodsSelection selection, QWidget* parent)
    : QDialog(parent), dm_(dm), selection_(std::move(selection))
{
    setObjectName(QStringLiteral("F_Spxxgl_Dele"));
    setWindowTitle(QStringLiteral("批量删除商品"));
    resize(560, 380);
    auto* layout = new QVBoxLayout(this);
    lNum = countRow(this, layout, int(selection_.goods.size()));
    tnote = new QTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setReadOnly(true);
    layout->addWidget(tnote, 1);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 1);
    progress->setValue(0);
    // Stays hidden until the first confirmed delete; the real range is set at that point, once the
    // number of products to go through is known.
    progress->hide();
    layout->addWidget(progress);
    btnDele = ui::namedButton(this, "btnDele", QStringLiteral("确认删除(F5)"));
    layout->addLayout(
        ui::mainExitRow(this, btnDele, ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)")), [this] { btnDeleClick(); }));
    ui::applyFormFont(this, state.formFontSize);
}

void TF_Spxxgl_Dele::btnDeleClick()
{
    // The empty test comes first, so no question is asked when there is nothing left. It also
    // keeps the bar's range from becoming 0 to 0, which Qt draws as a busy indicator.
    if (selection_.goods.empty() || !ui::confirm(text(kBatchDeleteQuestion), this))
        return;
    tnote->clear();
    // Off for the length of the run. Both the catch block and the normal end switch it back on, so
    // a new way out of this method has to do the same.
    btnDele->setEnabled(false);
    progress->show();
    BatchDeleteOutcome outcome;
    try {
        // The deletes hold the thread until they are done: the bar paints itself at once
        // whenever what it shows changes (its percentage), not at every product.
        progress->setRange(0, int(selection_.goods.size()));
        progress->setValue(0);
        // The callback's second argument is ignored because the range already holds the total;
        // with 40 products, a call with done = 10 puts the bar at a quarter.
        outcome = deleteGoodsBatch(dm_, selection_.goods, [this](int done, int) { progress->setValue(done); });
    } catch (const std::exception& e) {
        // selection_ and the number shown are still those from before the press, since they change
        // only after the try block.
        btnDele->setEnabled(true);
        ui::showError(e, this);
        return;
    }
    // One line per refusal, set as plain text so that a product name containing markup characters
    // is shown literally. Without refusals the box is left blank.
    tnote->setPlainText(outcome.refusals.join(u'\n'));
    // What was deleted is gone: a second press lists the refused ones again and deletes nothing.
    selection_.goods = outcome.kept;
    // The label follows the shortened list: if 5 products went in and 2 were kept, it now reads 2,
    // and the next press works on those 2.
    lNum->setText(QString::number(selection_.goods.size()));
    btnDele->setEnabled(true);
    ui::notice(text(kBatchDeleted) + QString::number(outcome.deleted) + text(kBatchDeletedEnd), this);
}

// ---- the minimum stock -----------------------------------------------------------------

TF_Spxxgl_Zdkc::TF_Spxxgl_Zdkc(db::TF_DataModule& dm, common::RunState& state, GoodsSelection selection, QWidget* parent)
    : QDialog(parent), dm_(dm), selection_(std::move(selection))
{
    setObjectName(QStringLiteral("F_Spxxgl_Zdkc"));
    setWindowTitle(QStringLiteral("批量设置库存下限"));
    auto* layout = new QVBoxLayout(this);
    lNum = countRow(this, layout, int(selection_.goods.size()));
    tsl = new ui::NumberEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setDisplayFormat(QStringLiteral("0.00"));
    // The limit counts characters, the decimal point included: 999999.99 just fits.
    tsl->setMaxLength(9);
    tsl->setValue(0);
    // The entry is never empty: left empty, it reads 0 again.
    connect(tsl, &QLineEdit::editingFinished, this, [this] {
        if (tsl->isBlank())
            tsl->setValue(0);
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("库存下限"), tsl);
    layout->addLayout(form);
    layout->addLayout(ui::mainExitRow(this, ui::namedButton(this, "btnDele", QStringLiteral("确认(F5)")),
                                      ui::namedButton(this, "btnExit", QStringLiteral("退出(Esc)")),
                                      [this] { btnDeleClick(); }));
    ui::applyFormFont(this, state.formFontSize);
}

// Runs on the confirm button, whatever the name suggests: the one value entered goes to all the
// selected products in a single call. If that throws, the dialog stays open with the entry intact
// for another try; accept() is reached only on success.
void TF_Spxxgl_Zdkc::btnDeleClick()
{
    if (!ui::confirm(text(kMinStockQuestion), this))
        return;
    try {
        setMinimumStock(dm_, selection_.goods, tsl->value());
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    ui::notice(text(kMinStockChanged) + QString::number(selection_.goods.size()) + text(kBatchDeletedEnd), this);
    accept();
}

// ---- the wholesale prices --------------------------------------------------------------

TF_Spxxgl_Pfj::TF_Spxxgl_Pfj(db::TF_DataModule& dm, common::RunState& state, GoodsSelection selection, QWidget* parent)
    : QDialog(parent), dm_(dm), selection_(std::move(selection))
{
    setObjectName(QStringLiteral("F_Spxxgl_Pfj"));
    setWindowTitle(QStringLiteral("批量定义批发价"));
    // From the selection this dialog uses the class name for display and the class code as the
    // scope. The list of products is not passed on when saving.
    lbName = new QLabel(selection_.className, this);
    lbName->setObjectName(QStringLiteral("lbName"));
    comJb = captionCombo(this, "comJb", wholesaleTargets());
    comJs = captionCombo(this, "comJs", wholesaleSources());
    tjgbl = new ui::NumberEdit(this);
    tjgbl->setObjectName(QStringLiteral("tjgbl"));
    tjgbl->setDisplayFormat(QStringLiteral("0.0000"));
    // A factor of 1 takes the source price over unchanged. The row reads as a formula, target =
    // source × factor, so 0.8500 on a source price of 20 stands for 17.
    tjgbl->setValue(1);
    comFw = new QComboBox(this);
    comFw->setObjectName(QStringLiteral("comFw"));
    // The order matters: btnSaveClick takes index 0 as the current class and the other entry as
    // all products.
    comFw->addItems({text(kScopeCurrentClass), text(kScopeAllGoods)});
    auto* rule = new QHBoxLayout;
    rule->addWidget(comJb);
    rule->addWidget(new QLabel(QStringLiteral("="), this));
    rule->addWidget(comJs);
    rule->addWidget(new QLabel(QStringLiteral("×"), this));
    rule->addWidget(tjgbl);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前类别："), lbName);
    form->addRow(QStringLiteral("批发价级别"), rule);
    form->addRow(QStringLiteral("批发价定义范围"), comFw);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::saveExitRow(this, [this] { btnSaveClick(); }));
    ui::applyFormFont(this, state.formFontSize);
}

void TF_Spxxgl_Pfj::btnSaveClick()
{
    const bool currentClass = comFw->currentIndex() == 0;
    try {
        // The two indexes are positions in wholesaleTargets() and wholesaleSources(), the lists
        // that filled the combos, so neither combo may be sorted or given extra entries on its
        // own. An empty optional stands for all products; otherwise the scope is the class code
        // that came with the selection.
        defineWholesalePrices(dm_, comJb->currentIndex(), comJs->currentIndex(), tjgbl->value(),
                              currentClass ? std::optional<QString>(selection_.classCode) : std::nullopt);
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    accept();
}

// ---- moving a class --------------------------------------------------------------------

TF_Spxxgl_Move::TF_Spxxgl_Move(db::TF_DataModule& dm, common::RunState& state, qint64 classKey, QWidget* parent)
    : QDialog(parent), dm_(dm), source_(classKey)
{
    setObjectName(QStringLiteral("F_Spxxgl_Move"));
    setWindowTitle(QStringLiteral("商品类别移动"));
    resize(420, 560);
    // The name is looked up by key because the caller hands over only the key.
    lgcname = new QLabel(dm_.getSqlValue(QStringLiteral("select gc_name from jxc_goodsclass where gc_key=?"),
                                         {static_cast<long long>(classKey)}),
                         this);
    lgcname->setObjectName(QStringLiteral("lgcname"));
    leibie = new QLabel(this);
    leibie->setObjectName(QStringLiteral("leibie"));
    tree = new GoodsClassTree(dm_, dm_.query(u"Q_GoodsClass"), GoodsClassTree::Variant::Pick, this);
    comLb = new QComboBox(this);
    comLb->setObjectName(QStringLiteral("comLb"));
    // The entries must stay in the order of kModes in btnOKClick, which is indexed by the combo's
    // position.
    comLb->addItems({text(kMoveChild), text(kMoveAfter), text(kMoveBefore)});
    auto* classes = new QGroupBox(QStringLiteral("选择目标类别"), this);
    (new QVBoxLayout(classes))->addWidget(tree);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("移动的类别："), lgcname);
    form->addRow(QStringLiteral("目标类别："), leibie);
    form->addRow(QStringLiteral("移动到："), comLb);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(classes, 1);
    layout->addLayout(form);
    auto* ok = ui::namedButton(this, "btnOK", QStringLiteral("确定移动"));
    auto* exit = ui::namedButton(this, "btnExit", QStringLiteral("取消"));
    connect(ok, &QPushButton::clicked, this, &TF_Spxxgl_Move::btnOKClick);
    // Cancelling goes through reject() and from there to done(), so the dataset is closed on this
    // way out as well.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(ui::dialogButtonRow({ok, exit}));
    connect(tree, &GoodsClassTree::classClicked, this, &TF_Spxxgl_Move::DBTreeViewClick);
    ui::applyFormFont(this, state.formFontSize);

    // These calls come last because selectNode() writes to the leibie label and reads the tree's
    // current entry. Calling it here makes the root the target before any click, so the label and
    // target_ agree from the start.
    tree->open();
    tree->selectRoot();
    selectNode();
}

void TF_Spxxgl_Move::selectNode()
{
    // The key and the name are taken together, so the label names the class that btnOKClick will
    // use as the target.
    target_ = tree->currentKey();
    leibie->setText(tree->currentName());
}

void TF_Spxxgl_Move::DBTreeViewClick()
{
    selectNode();
}

void TF_Spxxgl_Move::btnOKClick()
{
    // target_ starts at -1, and a negative key means no class is chosen; there is nothing to move
    // to.
    if (target_ < 0)
        return;
    // Index 0 is Child, 1 is After and 2 is Before. A combo without a current entry reports -1,
    // which std::max turns into 0, so the lookup stays inside the array and falls back to Child.
    static constexpr ClassMove kModes[] = {ClassMove::Child, ClassMove::After, ClassMove::Before};
    try {
        const QString refusal = moveGoodsClass(dm_, source_, target_, kModes[std::max(0, comLb->currentIndex())]);
        // A refusal is an expected answer and not an exception: its text is shown and the dialog
        // stays open for another target. An empty text means the class was moved.
        if (!refusal.isEmpty()) {
            ui::notice(refusal, this);
            return;
        }
    } catch (const std::exception& e) {
        ui::showError(e, this);
        return;
    }
    ui::notice(text(kMoveDone), this);
    accept();
}

// QDialog sends accept() and reject() alike through done(), which makes this the one place to
// close the dataset the tree was opened on. The base call must stay, since it hides the dialog and
// ends exec().
void TF_Spxxgl_Move::done(int r)
{
    dm_.query(u"Q_GoodsClass").close();
    QDialog::done(r);
}

}  // namespace masterdata
