/*
 * Answers lookups on goods, prices, customers, suppliers, staff and members with short SQL reads,
 * and keeps two pieces of master data in step. An empty answer from a read is taken as nothing
 * found and leads to the next source or to a default. Sale prices pass through such a cascade,
 * steered by the settings in RunState, and are rounded at its end. Values are bound as parameters,
 * while table names, column names and conditions are put into the SQL text, so those have to come
 * from the program itself.
 */
#include "common/lookups.h"

#include "common/codes.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"

#include <stdexcept>

namespace common {

namespace {

// A price as the callers show it. A text that is no number is an error, as a conversion of
// it always was.
QString roundedPrice(const QString& price, int decimals)
{
    // A price that was not found counts as 0. A text of blanks only is not empty here, so it fails
    // the conversion below and throws.
    const QString p = price.isEmpty() ? QStringLiteral("0") : price;
    bool ok = false;
    const double v = p.trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("'" + p.toStdString() + "' is not a valid floating point value");
    return db::realText(db::roundTo(v, decimals));
}

// The customer's level for the price cascade: "1000" unless level prices are on.
QString customerLevel(db::TF_DataModule& dm, const RunState& s, const QString& customer)
{
    // With level prices on, a customer that is not found gives an empty level, which
    // priceLevelColumn turns into g_sj.
    if (!s.gradeWholesalePrices)
        return QStringLiteral("1000");
    return dm.getSqlValue(QStringLiteral("select kt_sn from jxc_khxx where kh_sn=?"), {customer});
}

}  // namespace

// The fourth character decides: "1003" gives g_sj3, while "1000", "1007" and "12" give g_sj.
// Callers put the result straight into their SQL, so it must stay one of these six fixed names.
QString priceLevelColumn(const QString& priceType)
{
    // Only the five levels name a column; anything else (the retail type "1000", no type, a
    // stray code) takes the preset sale price rather than a column that does not exist.
    if (priceType.size() >= 4 && priceType.at(3) >= u'1' && priceType.at(3) <= u'5')
        return QStringLiteral("g_sj") + priceType.at(3);
    return QStringLiteral("g_sj");
}

// The customer's own row in jxc_khbj wins, the newest by id. After it, salePriceDefault 1 tries
// the last approved sale and then the level price, 0 tries the level price alone, and another
// value goes straight to g_sj. A stored "0" is not empty, so it ends the search as a price.
QString getCustomerPrice(db::TF_DataModule& dm, const RunState& s, const QString& customer, const QString& goods)
{
    QString p = dm.getSqlValue(
        QStringLiteral("select kb_bj from jxc_khbj where g_sn=? and kh_sn=? order by id desc limit 1"),
        {goods, customer});
    if (p.isEmpty() && s.salePriceDefault == 1) {
        // The last approved sale to the customer, in the goods item's base unit only.
        p = dm.getSqlValue(QStringLiteral(
            "select a.ls_dj from jxc_lsxssp a,jxc_lsxsd b,jxc_goods c where a.gl_djh=b.gl_djh and "
            "a.g_sn=c.g_sn and a.dw_name=c.dw_name and b.ls_status=1 and b.kh_sn=? and a.g_sn=? "
            "order by a.id desc limit 1"),
            {customer, goods});
        if (p.isEmpty()) {
            const QString column = priceLevelColumn(customerLevel(dm, s, customer));
            p = dm.getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goods});
        }
    }
    if (p.isEmpty() && s.salePriceDefault == 0) {
        const QString level = customerLevel(dm, s, customer);
        // Level "1000" has no column of its own; the last step reads g_sj for it anyway.
        if (level != u"1000") {
            const QString column = priceLevelColumn(level);
            p = dm.getSqlValue(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {goods});
        }
    }
    if (p.isEmpty())
        p = dm.getSqlValue(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {goods});
    return roundedPrice(p, s.amountDecimals);
}

// Works on one unit of the goods and, unlike getCustomerPrice, does not look at jxc_khbj. The last
// approved sale in that very unit is taken by sale date, then by id. Failing that, the level price
// of the unit's row in jxc_goodsdw applies; without such a row the result is 0, not the base
// unit's price.
QString getCustomerUnitPrice(db::TF_DataModule& dm, const RunState& s, const QString& customer,
                             const QString& goods, const QString& unit)
{
    QString p;
    if (s.salePriceDefault == 1)
        p = dm.getSqlValue(QStringLiteral(
            "select a.ls_dj from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and a.dw_name=? and "
            "b.ls_status=1 and b.kh_sn=? and a.g_sn=? order by b.ls_xsrq desc,a.id desc limit 1"),
            {unit, customer, goods});
    if (p.isEmpty()) {
        const QString column = priceLevelColumn(customerLevel(dm, s, customer));
        p = dm.getSqlValue(QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and dw_name=?").arg(column),
                           {goods, unit});
    }
    return roundedPrice(p, s.amountDecimals);
}

QString getCustomerPriceType(db::TF_DataModule& dm, const RunState& s, const QString& customer)
{
    if (!s.gradeWholesalePrices)
        return QStringLiteral("1000");
    const QString t = dm.getSqlValue(QStringLiteral("select kt_sn from jxc_khxx where kh_sn=? limit 1"), {customer});
    // Unlike customerLevel, this never hands out an empty level: an unknown customer is given the
    // retail type.
    return t.isEmpty() ? QStringLiteral("1000") : t;
}

QString getStockQty(db::TF_DataModule& dm, const QString& warehouse, const QString& goods)
{
    const QString q = dm.getSqlValue(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn=? and g_sn=?"),
                                     {warehouse, goods});
    return q.isEmpty() ? QStringLiteral("0") : q;
}

// A unit without a row in jxc_goodsdw, as the base unit may be, counts as factor 1, so quantities
// stay unchanged when multiplied by it.
double getUnitFactor(db::TF_DataModule& dm, const QString& goods, const QString& unit)
{
    const QString f = dm.getSqlValue(QStringLiteral("select g_zhxs from jxc_goodsdw where g_sn=? and dw_name=?"),
                                     {goods, unit});
    return f.isEmpty() ? 1.0 : f.toDouble();
}

// Looks for the unit's own barcode, then the goods' main one, then the additional ones in
// jxc_goodstm. With multiple units off only the main barcode is read, and the result stays empty
// if there is none.
QString getUnitBarcode(db::TF_DataModule& dm, const RunState& s, const QString& goods, const QString& unit)
{
    const QString main = QStringLiteral("select g_sptm from jxc_goods where g_sn=?");
    if (!s.multiUnitEnabled)
        return dm.getSqlValue(main, {goods});
    QString code = dm.getSqlValue(QStringLiteral("select g_sptm from jxc_goodsdw where g_sn=? and dw_name=?"),
                                  {goods, unit});
    if (code.isEmpty())
        code = dm.getSqlValue(main, {goods});
    if (code.isEmpty())
        code = dm.getSqlValue(QStringLiteral("select g_sptm from jxc_goodstm where g_sn=? order by id"), {goods});
    return code;
}

// Copies the first unit with a positive factor, by id, into the goods row: a unit of factor 12
// sets g_zhxs to 12 and dw_name2 to its name. Call it after the goods' units change, or the copy
// goes stale. Only the read is guarded; a failing update reaches the caller.
void updateGoodsSecondUnit(db::TF_DataModule& dm, const QString& goods)
{
    QString factor;
    QString unit;
    bool found = false;
    try {
        db::Dataset ds(QStringLiteral("goodsdw"), dm.ADOConn);
        ds.setSql(QStringLiteral("select g_zhxs,dw_name from jxc_goodsdw where g_zhxs>0 and g_sn=? order by id limit 1"),
                  {goods});
        ds.open();
        if (!ds.isEmpty()) {
            factor = ds.fieldByName(u"g_zhxs").asString();
            unit = ds.fieldByName(u"dw_name").asString();
            found = true;
        }
    } catch (const std::exception&) {
        // A failed read falls back to the base unit.
        found = false;
    }
    if (found)
        dm.execSql(QStringLiteral("update jxc_goods set g_zhxs=?,dw_name2=? where g_sn=?"),
                   {factor.isEmpty() ? db::Value(1) : db::Value(factor.toDouble()), unit, goods});
    else
        dm.execSql(QStringLiteral("update jxc_goods set dw_name2=dw_name,g_zhxs=1 where g_sn=?"), {goods});
}

// Both conditions are SQL text without the word "where", and an empty one drops the clause. The
// fallback is also tried when the preferred row exists but its column is empty.
QString firstPreferredValue(db::TF_DataModule& dm, const QString& table, const QString& column,
                            const QString& preferred, const QString& fallback)
{
    const auto first = [&](const QString& condition) {
        const QString where = condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
        return dm.getSqlValue(QStringLiteral("select %1 from %2%3 order by id limit 1")
                                  .arg(db::identifier(column), db::identifier(table), where));
    };
    QString v = first(preferred);
    if (v.isEmpty())
        v = first(fallback);
    return v;
}

QString getDefaultStaffCode(db::TF_DataModule& dm)
{
    return firstPreferredValue(dm, QStringLiteral("jxc_user"), QStringLiteral("u_sn"),
                               QStringLiteral("u_name is null or u_name=''"));
}

QString getDefaultStaffName(db::TF_DataModule& dm)
{
    return firstPreferredValue(dm, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                               QStringLiteral("u_name is null or u_name=''"));
}

// A supplier with ghs_forbid set is not chosen even if it is the default; the first one not
// forbidden takes its place. Keep the conditions equal to those of getDefaultSupplierName, or code
// and name may come from different suppliers.
QString getDefaultSupplierCode(db::TF_DataModule& dm)
{
    return firstPreferredValue(dm, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"),
                               QStringLiteral("ghs_default<>0 and ghs_forbid=0"), QStringLiteral("ghs_forbid=0"));
}

QString getDefaultSupplierName(db::TF_DataModule& dm)
{
    return firstPreferredValue(dm, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_name"),
                               QStringLiteral("ghs_default<>0 and ghs_forbid=0"), QStringLiteral("ghs_forbid=0"));
}

// The condition follows the table name directly, so it must bring its own "where"; its values
// belong in params. A matching row whose column is empty counts as missing, so name a column that
// is always filled, such as id.
bool recordExists(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& condition,
                  const db::Params& params)
{
    return !dm.getSqlValue(QStringLiteral("select %1 from %2 %3 limit 1").arg(db::identifier(column), db::identifier(table), condition), params)
                .isEmpty();
}

QString getFirstId(db::TF_DataModule& dm, const QString& table, const QString& column, const QString& value)
{
    return dm.getSqlValue(QStringLiteral("select id from %1 where %2=? order by id limit 1").arg(db::identifier(table), db::identifier(column)),
                          {value});
}

QString getImportFieldId(db::TF_DataModule& dm, const QString& caption, const QString& table)
{
    // The table is bound before the caption, the reverse of this function's own parameters.
    return dm.getSqlValue(
        QStringLiteral("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=? order by id"),
        {table, caption});
}

// Only the exact texts "0" and "False" are off. A value that is on still needs the price rights of
// its scope: both for "all", one for "cj" or "xs", none for another scope.
bool isOnWithPriceRight(const RunState& s, const QString& value, const QString& scope)
{
    if (value == u"0" || value == u"False")
        return false;
    if (scope == u"all")
        return s.canSeeCostPrice && s.canSeeSalePrice;
    if (scope == u"cj")
        return s.canSeeCostPrice;
    if (scope == u"xs")
        return s.canSeeSalePrice;
    return true;
}

void addZoneIfMissing(db::TF_DataModule& dm, const QString& name)
{
    if (name.isEmpty())
        return;
    // The name is compared as given, so a second call with the same name adds nothing.
    if (!dm.getSqlValue(QStringLiteral("select id from jxc_zone where z_name=?"), {name}).isEmpty())
        return;
    dm.execSql(QStringLiteral("insert into jxc_zone (z_sn,z_name,z_jm,z_default) values (?,?,?,0)"),
               {getNextCode(dm, QStringLiteral("jxc_zone"), QStringLiteral("z_sn")), name, getPinyinInitials(name)});
}

// Adds the new points to the stored hy_zjf and finds the class whose range holds the sum, both
// limits included: 950 stored and 100 new give 1050, which fits a class from 1000 to 1999. Without
// automatic upgrade the present class is kept. The result is empty when no range fits, so the
// caller must be ready for that.
QString getMemberClassForPoints(db::TF_DataModule& dm, const QString& member, int points)
{
    db::Dataset ds(QStringLiteral("hyxx"), dm.ADOConn);
    ds.setSql(QStringLiteral("select hl_sn,hy_sj,hy_zjf from jxc_hyxx where hy_sn=?"), {member});
    ds.open();
    const QString current = ds.fieldByName(u"hl_sn").asString();
    const bool autoUpgrade = isOn(ds.fieldByName(u"hy_sj").asString());
    const std::int64_t total = points + ds.fieldByName(u"hy_zjf").asInteger();
    ds.close();
    if (!autoUpgrade)
        return current;
    return dm.getSqlValue(QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id"),
                          {db::Value(static_cast<long long>(total)), db::Value(static_cast<long long>(total))});
}

// Builds a join condition that keeps only the lowest id among rows sharing a code, so a duplicate
// code does not multiply the joined rows: of ids 4 and 9 with one code, only 4 matches. The codeOf
// argument is an SQL expression such as a column of the other table, not a value.
QString firstOfCode(const char* table, const char* alias, const char* codeColumn, const QString& codeOf)
{
    return QStringLiteral("%2.%3=%4 and not exists (select 1 from %1 x_%2 where x_%2.%3=%2.%3 and x_%2.id<%2.id)")
        .arg(QLatin1String(table), QLatin1String(alias), QLatin1String(codeColumn), codeOf);
}

// The null test is needed because in SQL null=0 is not true, and rows with no mark would drop out.
QString productInUse(const char* alias)
{
    return QStringLiteral("(%1.g_jy is null or %1.g_jy=0)").arg(QLatin1String(alias));
}

// The unit's own prices are used only if it differs from the base unit and has a row in
// jxc_goodsdw. An empty or unknown unit gets the base unit's prices.
SalePrices salePricesOf(db::TF_DataModule& dm, const QString& code, const QString& unit)
{
    const QString columns = QStringLiteral("g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5");
    const QString base = dm.getSqlValue(QStringLiteral("select dw_name from jxc_goods where g_sn=? order by id limit 1"), {code});
    const bool auxiliary =
        !unit.isEmpty() && unit != base
        && !dm.getSqlValue(QStringLiteral("select id from jxc_goodsdw where g_sn=? and dw_name=? limit 1"), {code, unit}).isEmpty();
    db::Statement st(dm.ADOConn,
                     auxiliary ? QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and dw_name=? order by id limit 1").arg(columns)
                               : QStringLiteral("select %1 from jxc_goods where g_sn=? order by id limit 1").arg(columns));
    // The same flag chooses the SQL and the parameters, as the two statements take two values and
    // one.
    st.bind(auxiliary ? db::Params{code, unit} : db::Params{code});
    SalePrices prices{};
    // Filled by position: index 0 is g_sj and 1 to 5 are the levels, so the order of the columns
    // above must not change. Unknown goods leave every price at 0.
    if (st.step())
        for (int i = 0; i < int(prices.size()); ++i)
            prices[size_t(i)] = st.value(i).toDouble();
    return prices;
}

}  // namespace common
