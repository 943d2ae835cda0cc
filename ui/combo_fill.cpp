/*
 * Fills combo boxes with texts and, for coded lists, the record code behind each text. The code
 * travels as a TMyObject in the item's user data, put there by addCoded() and taken out by
 * getComboCode(). The fillers differ mainly in where the extra item goes and when it is allowed.
 * None of them blocks signals, so clearing and refilling can raise the combo's index signals while
 * the list is incomplete.
 */
#include "ui/combo_fill.h"

#include "common/combo_sql.h"
#include "common/rights.h"
#include "common/run_state.h"

#include <QComboBox>
#include <QVariant>
#include <stdexcept>

namespace ui {

namespace {

void addCoded(QComboBox* combo, const QString& text, const QString& code)
{
    // addItem() stores this under Qt::UserRole, the role itemData() reads by default in
    // getComboCode().
    combo->addItem(text, QVariant::fromValue(TMyObject{code}));
}

void addItems(QComboBox* combo, const common::ComboItems& items)
{
    for (const common::ComboItem& item : items)
        addCoded(combo, item.text, item.code);
}

// Used for the extra item of coded lists; the extra of a plain column list has no code.
const QString kAllCode = QString::fromUtf16(common::kAllItemCode);

}  // namespace

void fillOperatorCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, const QString& extra)
{
    // The rows are read before clear(), here and in the other fillers that query, so an exception
    // from the query leaves the old list in place.
    const common::ComboItems items = common::operatorItems(dm, state);
    combo->clear();
    if (common::operatorExtraAllowed(state, extra))
        addCoded(combo, extra, kAllCode);
    addItems(combo, items);
}

void fillStaffCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state,
                    const QString& flagColumn, const QString& extra)
{
    const common::ComboItems items = common::staffItems(dm, state, flagColumn);
    combo->clear();
    if (common::staffExtraAllowed(state, extra))
        addCoded(combo, extra, kAllCode);
    addItems(combo, items);
}

void fillComboFromTable(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& column,
                        const QString& order, const QString& blank, const QString& extra)
{
    const QStringList texts = common::columnTexts(dm, table, column, order);
    combo->clear();
    // Only the exact text "1" asks for the empty item. With blank "1", extra X and rows A, B the
    // list reads: empty, X, A, B.
    if (blank == u"1")
        combo->addItem(QString());
    if (!extra.isEmpty())
        combo->addItem(extra);
    combo->addItems(texts);
}

void fillCxComboFromTable(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& column,
                          const QString& order, const QString& blank, const QString& extra)
{
    const QStringList texts = common::columnTexts(dm, table, column, order);
    combo->clear();
    // The same arguments as above give X, empty, A, B here, so index 0 is the extra item.
    if (!extra.isEmpty())
        combo->addItem(extra);
    if (blank == u"1")
        combo->addItem(QString());
    combo->addItems(texts);
}

void fillCodeCombo(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& nameColumn,
                   const QString& codeColumn, const QString& order, const QString& extra)
{
    const common::ComboItems items = common::codeItems(dm, table, nameColumn, codeColumn, order);
    combo->clear();
    if (!extra.isEmpty())
        addCoded(combo, extra, kAllCode);
    addItems(combo, items);
}

void fillCodeComboWhere(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& nameColumn,
                        const QString& codeColumn, const QString& order, const QString& condition,
                        const QString& extra, const db::Params& params)
{
    const common::ComboItems items = common::codeItems(dm, table, nameColumn, codeColumn, order, condition, params);
    combo->clear();
    addItems(combo, items);
    // The extra comes after the rows, so with rows A and B index 0 is A. An empty condition
    // suppresses the extra even when its text is given.
    if (!condition.isEmpty() && !extra.isEmpty())
        addCoded(combo, extra, kAllCode);
}

void fillCodeComboWhereFirst(QComboBox* combo, db::TF_DataModule& dm, const QString& table,
                             const QString& nameColumn, const QString& codeColumn, const QString& order,
                             const QString& condition, const QString& extra, const db::Params& params)
{
    const common::ComboItems items = common::codeItems(dm, table, nameColumn, codeColumn, order, condition, params);
    combo->clear();
    if (!extra.isEmpty())
        addCoded(combo, extra, kAllCode);
    addItems(combo, items);
}

void fillWarehouseCombo(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& nameColumn,
                        const QString& codeColumn, const QString& order, const QString& condition,
                        const QString& extra, const db::Params& params)
{
    const common::ComboItems items = common::codeItems(dm, table, nameColumn, codeColumn, order, condition, params);
    combo->clear();
    if (extra == u"所有仓库")
        addCoded(combo, extra, kAllCode);
    addItems(combo, items);
}

void fillSalesmanCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, const QString& customer,
                       const QString& nameColumn, const QString& codeColumn, const QString& extra)
{
    const common::ComboItems items = common::salesmanItems(dm, state, customer, nameColumn, codeColumn);
    combo->clear();
    addItems(combo, items);
    if (!extra.isEmpty())
        addCoded(combo, extra, kAllCode);
    // Without any salesmen the extra item, if there is one, is at index 0 and becomes the choice.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

void fillSettleModeCombo(QComboBox* combo, const QString& side)
{
    combo->clear();
    addItems(combo, common::settleModeItems(side));
}

void fillUnitCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, const QString& goods)
{
    const QStringList units = common::unitTexts(dm, state, goods);
    combo->clear();
    combo->addItems(units);
}

void fillStockWarehouses(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, bool allWhenFree,
                         bool allWhenBound)
{
    const QString table = QStringLiteral("jxc_ckxx");
    const QString all = QStringLiteral("所有仓库");
    // The full table is listed when the binding is switched off or the role is the built-in one;
    // otherwise the condition below limits the rows, with the operator's code passed as its
    // parameter.
    if (!state.operatorWarehouseBinding || state.curRoleCode == QStringView(common::kAdminRole)) {
        fillCodeCombo(combo, dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                          allWhenFree ? all : QString());
    } else {
        const QString where = QStringLiteral("where ") + common::warehouseHasOperatorSql();
        // fillWarehouseCombo() puts the "所有仓库" item first, while fillCodeComboWhere() with an
        // empty extra adds none. Its own extra would come last, which is why the two cases use
        // different fillers.
        if (allWhenBound)
            fillWarehouseCombo(combo, dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                   QStringLiteral("id"), where, all, {state.curOperatorCode});
        else
            fillCodeComboWhere(combo, dm, table, QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                   QStringLiteral("id"), where, {}, {state.curOperatorCode});
    }
    // An empty list ends with no choice (-1), which getComboCode() rejects.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void fillDepartmentCombo(QComboBox* combo, db::TF_DataModule& dm, const QString& select, const QString& addItem)
{
    // The condition matches every row. It is needed because fillCodeComboWhere() drops the extra
    // item when the condition is empty.
    fillCodeComboWhere(combo, dm, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                       QStringLiteral("id"), QStringLiteral("where 1=1"), addItem);
    // findText() gives -1 for a name that is not listed, which clears the choice just as an empty
    // `select` does.
    combo->setCurrentIndex(select.isEmpty() ? -1 : combo->findText(select));
}

QString getComboCode(const QComboBox* combo, int index)
{
    // currentIndex() is -1 when nothing is chosen, so passing it on unchecked ends here.
    if (index < 0 || index >= combo->count())
        throw std::out_of_range("列表索引越界 (" + std::to_string(index) + ")");
    // An item without a TMyObject, as in the plain column lists, yields an empty code.
    return combo->itemData(index).value<TMyObject>().comboS;
}

}  // namespace ui
