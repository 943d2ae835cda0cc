/*
 * Builds the SELECT statements behind the drop-down lists and runs them. Most lists pass through
 * readItems, which turns rows into name and code pairs; columnTexts and unitTexts collect a single
 * column, and the functions at the end open the shared Q_Ghsxx and Q_Khxx queries instead of
 * returning rows. partyRestricted decides whether a list is narrowed to the operator. Values are
 * bound to "?" by position, so whenever a condition is appended its value must be pushed at the
 * same point.
 */
#include "common/combo_sql.h"

#include "common/rights.h"
#include "common/run_state.h"
#include "db/data_module.h"

namespace common {

namespace {

using db::identifier;

// Items keep the row order of the statement, so sorting belongs in the SQL. Both columns must be
// in its result, under the names given here.
ComboItems readItems(db::TF_DataModule& dm, const QString& sql, const db::Params& params,
                     const QString& nameColumn, const QString& codeColumn)
{
    db::Dataset ds(QStringLiteral("combo"), dm.ADOConn);
    ds.setSql(sql, params);
    ds.open();
    ComboItems items;
    items.reserve(size_t(ds.recordCount()));
    for (ds.first(); !ds.eof(); ds.next())
        items.push_back({ds.fieldByName(nameColumn).asString(), ds.fieldByName(codeColumn).asString()});
    return items;
}

}  // namespace

bool partyRestricted(const RunState& s)
{
    return s.partyWarehouseBinding && s.curRoleCode != QStringView(kAdminRole);
}

ComboItems operatorItems(db::TF_DataModule& dm, const RunState& s)
{
    // The a_jyt condition stays in the restricted statement as well, so an operator who is
    // disabled gets an empty list rather than himself.
    if (partyRestricted(s))
        return readItems(dm, QStringLiteral("select * from jxc_admin where a_jyt=0 and a_sn=? order by id"),
                         {s.curOperatorCode}, QStringLiteral("a_name"), QStringLiteral("a_sn"));
    return readItems(dm, QStringLiteral("select * from jxc_admin where a_jyt=0 order by id"), {},
                     QStringLiteral("a_name"), QStringLiteral("a_sn"));
}

bool operatorExtraAllowed(const RunState& s, const QString& extra)
{
    // Depends on the role alone: switching partyWarehouseBinding off does not admit other roles
    // here, unlike in staffExtraAllowed.
    return !extra.isEmpty() && s.curRoleCode == QStringView(kAdminRole);
}

ComboItems staffItems(db::TF_DataModule& dm, const RunState& s, const QString& flagColumn)
{
    QString sql = QStringLiteral("select * from jxc_user where u_jy=0");
    db::Params params;
    // The warehouse condition takes one bound value, the operator's code. The flag condition below
    // adds none, since a column name cannot be bound and is placed in the text through identifier.
    if (partyRestricted(s)) {
        sql += QStringLiteral(" and ") + boundToOperatorWarehousesSql();
        params.push_back(s.curOperatorCode);
    }
    if (!flagColumn.isEmpty())
        sql += QStringLiteral(" and ") + identifier(flagColumn) + QStringLiteral("<>0");
    sql += QStringLiteral(" order by id");
    return readItems(dm, sql, params, QStringLiteral("u_name"), QStringLiteral("u_sn"));
}

bool staffExtraAllowed(const RunState& s, const QString& extra)
{
    return !extra.isEmpty() && (s.curRoleCode == QStringView(kAdminRole) || !s.partyWarehouseBinding);
}

QStringList columnTexts(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& order)
{
    db::Dataset ds(QStringLiteral("combo"), dm.ADOConn);
    // Rows are not made distinct, so a text stored twice is listed twice.
    ds.setSql(QStringLiteral("select * from %1 order by %2").arg(identifier(table), order));
    ds.open();
    QStringList texts;
    for (ds.first(); !ds.eof(); ds.next())
        texts << ds.fieldByName(column).asString();
    return texts;
}

ComboItems codeItems(db::TF_DataModule& dm, const QString& table, const QString& nameColumn,
                     const QString& codeColumn, const QString& order, const QString& condition,
                     const db::Params& params)
{
    // The three texts are filled in by one arg call, so a "%1" inside the condition would not be
    // replaced again. An empty condition just leaves two spaces.
    return readItems(dm, QStringLiteral("select * from %1 %2 order by %3").arg(identifier(table), condition, order),
                     params, nameColumn, codeColumn);
}

ComboItems salesmanItems(db::TF_DataModule& dm, const RunState& s, const QString& customer,
                         const QString& nameColumn, const QString& codeColumn)
{
    const QString salesmen = dm.getSqlValue(QStringLiteral("select kh_usn from jxc_khxx where kh_sn=?"), {customer});
    // The customer's list holds whole codes, each followed by a comma.
    const QString named = QStringLiteral("instr(',' || rtrim(?,',') || ',', ',' || u_sn || ',')");
    QString restriction;
    db::Params params;
    // The order follows the text of the union: list, operator, list, operator when restricted, and
    // list, list otherwise. A placeholder added to one half needs its value at the matching place
    // here.
    params.push_back(salesmen);
    if (partyRestricted(s)) {
        restriction = QStringLiteral(" and ") + boundToOperatorWarehousesSql();
        params.push_back(s.curOperatorCode);
    }
    params.push_back(salesmen);
    if (!restriction.isEmpty())
        params.push_back(s.curOperatorCode);
    // The two halves test >0 and =0 on the same expression, so a salesman lands in one of them and
    // is not listed twice. dsort carries the group into the final sort, which works on the union
    // as a whole.
    const QString sql =
        QStringLiteral("select u_sn,u_name,1 as dsort from jxc_user where u_jy=0 and u_xs<>0 and %1>0%2"
                       " union select u_sn,u_name,2 as dsort from jxc_user where u_jy=0 and u_xs<>0 and %1=0%2"
                       " order by dsort,u_sn")
            .arg(named, restriction);
    return readItems(dm, sql, params, nameColumn, codeColumn);
}

ComboItems settleModeItems(const QString& side)
{
    // A side other than "cg" or "xs" gets this first item alone.
    ComboItems items{{QStringLiteral("按实付款结算"), QStringLiteral("1")}};
    if (side == u"cg")
        items.push_back({QStringLiteral("余款记入应付帐"), QStringLiteral("2")});
    else if (side == u"xs")
        items.push_back({QStringLiteral("余款记入应收帐"), QStringLiteral("2")});
    return items;
}

QStringList unitTexts(db::TF_DataModule& dm, const RunState& s, const QString& goods)
{
    // dsort puts the base unit ahead of the auxiliary ones. The union also merges auxiliary units
    // of the same name, as their dsort is equal.
    QString sql = QStringLiteral("select * from (select dw_name,1 as dsort from jxc_goods where g_sn=?");
    db::Params params{goods};
    if (s.multiUnitEnabled) {
        sql += QStringLiteral(" union select dw_name,2 as dsort from jxc_goodsdw where g_sn=?");
        params.push_back(goods);
    }
    sql += QStringLiteral(") DERIVEDTBL order by dsort");
    db::Dataset ds(QStringLiteral("units"), dm.ADOConn);
    ds.setSql(sql, params);
    ds.open();
    QStringList texts;
    for (ds.first(); !ds.eof(); ds.next())
        texts << ds.fieldByName(u"dw_name").asString();
    return texts;
}

void openSupplierQuery(db::TF_DataModule& dm)
{
    dm.query(u"Q_Ghsxx").open();
}

void openCustomerQuery(db::TF_DataModule& dm)
{
    dm.query(u"Q_Khxx").open();
}

void openSupplierList(db::TF_DataModule& dm, const RunState& s, const QString& orderFlag)
{
    // Reduced to one of two fixed words before it joins the statement; a flag other than "1" means
    // ascending.
    const QString direction = orderFlag == u"1" ? QStringLiteral("desc") : QStringLiteral("asc");
    QString sql = QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0");
    db::Params params;
    if (partyRestricted(s)) {
        sql += QStringLiteral(" and ") + boundToOperatorWarehousesSql();
        params.push_back(s.curOperatorCode);
    }
    sql += QStringLiteral(" order by id ") + direction;
    dm.openQuery(dm.query(u"Q_Ghsxx"), sql, params);
}

void openCustomerList(db::TF_DataModule& dm, const RunState& s, const QString& orderFlag)
{
    const QString direction = orderFlag == u"1" ? QStringLiteral("desc") : QStringLiteral("asc");
    // The inner join supplies the type name and leaves out a customer whose kt_sn has no row in
    // jxc_khtype. With two tables joined, the warehouse condition gets the prefix "a." to refer to
    // the customer.
    QString sql = QStringLiteral(
        "select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b where a.kt_sn=b.kt_sn and a.kh_forbid=0");
    db::Params params;
    if (partyRestricted(s)) {
        sql += QStringLiteral(" and ") + boundToOperatorWarehousesSql(u"a.");
        params.push_back(s.curOperatorCode);
    }
    sql += QStringLiteral(" order by a.id ") + direction;
    dm.openQuery(dm.query(u"Q_Khxx"), sql, params);
}

}  // namespace common
