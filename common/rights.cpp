/*
 * Decides whether an operator holds a right by reading one character of his role's stored text,
 * and builds the SQL conditions that tie rows to his warehouses. A column name is looked up in the
 * tree before it enters a rights query, while codes and login names are bound as values. The
 * condition builders leave a ? open, so parameters must be added in the order of the placeholders.
 */
#include "common/rights.h"

#include "common/run_state.h"
#include "db/data_module.h"

#include <stdexcept>

namespace common {

const RightGroup* rightGroup(QStringView column)
{
    for (const RightGroup& g : kRightGroups)
        if (column.compare(QStringView(g.column.data(), qsizetype(g.column.size())), Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

bool rightGranted(const QString& groupText, int position)
{
    return position >= 1 && position <= groupText.size() && groupText.at(position - 1) == u'1';
}

namespace {

// The column goes into the statement's text, so it must be one of the tree's.
QString groupColumn(QStringView column)
{
    // The lookup ignores case but the tree's own spelling is returned, so "QTCZ" gives "qtcz".
    const RightGroup* g = rightGroup(column);
    if (!g)
        throw std::invalid_argument("unknown right group: " + column.toString().toStdString());
    return QString::fromUtf16(g->column.data(), qsizetype(g->column.size()));
}

}  // namespace

QString warehouseHasOperatorSql(QStringView prefix)
{
    // Each entry of the list is followed by a comma ("100001,100002,"); a list written without
    // the last comma matches too.
    return QStringLiteral("instr(',' || rtrim(ifnull(%1ck_asn,''),',') || ',', ',' || ? || ',')>0")
        .arg(prefix);
}

QString boundToOperatorWarehousesSql(QStringView prefix)
{
    const QString p = prefix.toString();
    // The inner condition takes no prefix because its ck_asn belongs to the subselect's own
    // jxc_ckxx row.
    return QStringLiteral("(%1ck_sn='-1' or %1ck_sn in (select ck_sn from jxc_ckxx where %2))")
        .arg(p, warehouseHasOperatorSql());
}

QString operatorWarehouseFilter(const RunState& state, const QString& column, db::Params& params)
{
    // Leaving here adds neither text nor parameter, so placeholders and values still match in
    // number.
    if (!state.operatorWarehouseBinding || state.curRoleCode == QStringView(kAdminRole))
        return {};
    params.emplace_back(state.curOperatorCode);
    return QStringLiteral(" and %1 in (select ck_sn from jxc_ckxx where ").arg(column) + warehouseHasOperatorSql() + u')';
}

bool hasRight(db::TF_DataModule& dm, const RunState& state, QStringView column, int position)
{
    const QString col = groupColumn(column);
    if (state.operatorWarehouseBinding && state.curRoleCode != QStringView(kAdminRole)) {
        const QString anyWarehouse = dm.getSqlValue(
            QStringLiteral("select ck_sn from jxc_ckxx where ") + warehouseHasOperatorSql(),
            {state.curOperatorCode});
        // One bound warehouse is enough to go on to the role's text; which one it is does not
        // matter.
        if (anyWarehouse.isEmpty())
            return false;
    }
    const QString text = dm.getSqlValue(
        QStringLiteral("select %1 from jxc_role where r_sn=?").arg(col), {state.curRoleCode});
    return rightGranted(text, position);
}

bool operatorHasRight(db::TF_DataModule& dm, QStringView column, int position, const QString& operatorName)
{
    const QString col = groupColumn(column);
    const QString text = dm.getSqlValue(
        QStringLiteral("select a.%1 from jxc_role a,jxc_admin b where a.r_sn=b.r_sn and b.a_name=?").arg(col),
        {operatorName});
    return rightGranted(text, position);
}

}  // namespace common
