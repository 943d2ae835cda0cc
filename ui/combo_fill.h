#pragma once
// Filling drop-down lists of master records. Each item of a coded list carries a TMyObject
// with the code of the record it shows; the list owns these objects, so clearing or refilling
// it releases them. The extra item that stands for all records carries the code "-1".

#include <QMetaType>
#include <QString>

#include "db/value.h"

#include "common/fwd.h"
#include "db/fwd.h"
#include "ui/qt_widgets_fwd.h"

namespace ui {

// The code behind a list item.
struct TMyObject {
    QString comboS;
};

// Operators not disabled; the extra item (first) only for the built-in role.
void fillOperatorCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, const QString& extra);
// Staff not disabled, optionally with a flag column on (u_xs, u_cg, u_kc); the extra item
// first when the restriction to the operator's warehouses does not apply to him.
void fillStaffCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state,
                    const QString& flagColumn, const QString& extra);
// One column of every row, no codes: an empty item first when `blank` is "1", then the extra.
void fillComboFromTable(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& column,
                        const QString& order, const QString& blank, const QString& extra);
// The same with the extra item first and then the empty item.
void fillCxComboFromTable(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& column,
                          const QString& order, const QString& blank, const QString& extra);
// Every row with its code; the extra item first when not empty.
void fillCodeCombo(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& nameColumn,
                   const QString& codeColumn, const QString& order, const QString& extra);
// The rows of a condition ("where ..."); the extra item last, only when both the condition
// and its text are not empty.
void fillCodeComboWhere(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& nameColumn,
                        const QString& codeColumn, const QString& order, const QString& condition,
                        const QString& extra, const db::Params& params = {});
// The same with the extra item first, when its text is not empty.
void fillCodeComboWhereFirst(QComboBox* combo, db::TF_DataModule& dm, const QString& table,
                             const QString& nameColumn, const QString& codeColumn, const QString& order,
                             const QString& condition, const QString& extra, const db::Params& params = {});
// The same with the extra item first, only when its text is exactly "所有仓库".
void fillWarehouseCombo(QComboBox* combo, db::TF_DataModule& dm, const QString& table, const QString& nameColumn,
                        const QString& codeColumn, const QString& order, const QString& condition,
                        const QString& extra, const db::Params& params = {});
// The warehouses of jxc_ckxx by id with "所有仓库" (code "-1") first where asked; an operator
// bound to warehouses sees only his. The first item is selected.
void fillStockWarehouses(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, bool allWhenFree,
                         bool allWhenBound);
// The departments of jxc_dept by id and the item `addItem` (code "-1") last; the department
// named `select` chosen, none when it is not there.
void fillDepartmentCombo(QComboBox* combo, db::TF_DataModule& dm, const QString& select, const QString& addItem);
// Salesmen of the customer first; the extra item last; the first item is selected.
void fillSalesmanCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, const QString& customer,
                       const QString& nameColumn, const QString& codeColumn, const QString& extra);
// The two settlement modes of a purchase ("cg") or sale ("xs").
void fillSettleModeCombo(QComboBox* combo, const QString& side);
// The goods item's base unit, then its auxiliary units when they are switched on.
void fillUnitCombo(QComboBox* combo, db::TF_DataModule& dm, const common::RunState& state, const QString& goods);

// The code behind an item. An index outside the list (nothing chosen) is an error
// (std::out_of_range), as it always was: callers check the choice first.
QString getComboCode(const QComboBox* combo, int index);

}  // namespace ui

Q_DECLARE_METATYPE(ui::TMyObject)
