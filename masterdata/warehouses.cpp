/*
 * Builds the queries of the warehouse list and writes warehouse records. The two statement
 * functions only return SQL with its bound values and leave running it to the caller, while the
 * other database functions work on the data module directly. saveWarehouse checks the form first,
 * turns the ticked names into stored lists with warehouseOperators, then does its writes in one
 * transaction; boundOperatorNames reads such a list back. deleteWarehouse makes no check of its
 * own, so warehouseDeleteRefusal has to be asked before it.
 */
#include "masterdata/warehouses.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/search.h"
#include "masterdata/parties.h"
#include "masterdata/party_texts.h"

namespace masterdata {

namespace {

// Both searches test this cleaned key for emptiness, not the typed text, so a field that cleans to
// nothing sets no condition.
QString searchText(const QString& typed)
{
    return db::searchKey(common::safeText(common::trimBlanks(typed)));
}

}  // namespace

WarehouseStatement warehouseListStatement(const QString& typedKey)
{
    const QString key = searchText(typedKey);
    if (key.isEmpty())
        return {QStringLiteral("select * from jxc_ckxx order by id"), {}};
    WarehouseStatement s;
    // anyFieldContains gets s.params along with the key, so the condition and its bound values are
    // made together.
    s.sql = QStringLiteral("select * from jxc_ckxx where ")
            + db::anyFieldContains({QStringLiteral("ck_name"), QStringLiteral("ck_jm"), QStringLiteral("ck_fzr"),
                                    QStringLiteral("ck_tele"), QStringLiteral("ck_address")},
                                   key, s.params)
            + QStringLiteral(" order by id");
    return s;
}

WarehouseStatement warehouseSearchStatement(const QString& name, const QString& manager, const QString& phone,
                                            const QString& address)
{
    WarehouseStatement s;
    QStringList conditions;
    const std::pair<QStringList, QString> fields[] = {
        {{QStringLiteral("ck_name"), QStringLiteral("ck_jm")}, name},
        {{QStringLiteral("ck_fzr")}, manager},
        {{QStringLiteral("ck_tele")}, phone},
        {{QStringLiteral("ck_address")}, address},
    };
    // Conditions and parameters grow in the same pass, which keeps the values in the order of
    // their placeholders. With only the manager and phone filled, two conditions are joined by
    // "and".
    for (const auto& [columns, typed] : fields)
        if (const QString key = searchText(typed); !key.isEmpty())
            conditions << db::anyFieldContains(columns, key, s.params);
    // With no field filled the where clause is left out and the whole table is listed.
    s.sql = QStringLiteral("select * from jxc_ckxx")
            + (conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")))
            + QStringLiteral(" order by id desc");
    return s;
}

std::vector<OperatorEntry> warehouseOperators(db::TF_DataModule& dm)
{
    std::vector<OperatorEntry> list;
    db::Dataset& q = dm.openSelectQuery(QStringLiteral("select a_name,a_sn from jxc_admin order by r_sn,id"));
    for (q.first(); !q.eof(); q.next())
        list.push_back({q.fieldByName(u"a_name").asString(), q.fieldByName(u"a_sn").asString()});
    q.close();
    return list;
}

QStringList boundOperatorNames(const QString& storedNames)
{
    // The stored list ends in a comma, so a plain split of "admin,zhang," would give a third,
    // empty name.
    return storedNames.split(u',', Qt::SkipEmptyParts);
}

QString saveWarehouse(db::TF_DataModule& dm, const std::optional<QString>& code, const WarehouseForm& form)
{
    const QString name = common::trimBlanks(form.name);
    if (name.isEmpty())
        return QString::fromUtf16(texts::kWarehouseNameRequired);
    if (form.operators.isEmpty())
        return QString::fromUtf16(texts::kWarehouseOperatorRequired);

    // Both lists are filled in one loop, so the nth name and the nth code belong to the same
    // operator. Their order is that of warehouseOperators, not of the form, and a ticked name
    // without a row in jxc_admin is left out.
    QString names;
    QString codes;
    for (const OperatorEntry& op : warehouseOperators(dm)) {
        if (!form.operators.contains(op.name))
            continue;
        names += op.name + u',';
        codes += op.code + u',';
    }

    db::Transaction tx(dm.ADOConn);
    // The flag is cleared in every row before this warehouse is written; done afterwards, it would
    // wipe the flag just set. A form without the flag leaves the other rows alone.
    if (form.isDefault)
        dm.execSql(QStringLiteral("update jxc_ckxx set ck_default=0"));
    if (form.pos)
        dm.execSql(QStringLiteral("update jxc_ckxx set ck_pos=0"));
    // The order serves both statements below: the insert puts the code in front of these ten
    // values, the update appends it for its where clause.
    const db::Params fields{name, common::trimBlanks(form.manager), names, codes, common::trimBlanks(form.phone),
                            common::trimBlanks(form.address), common::trimBlanks(form.note),
                            common::getPinyinInitials(name), form.isDefault, form.pos};
    if (!code) {
        const QString newCode = common::getNextCode(dm, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"));
        db::Params values = fields;
        values.insert(values.begin(), newCode);
        dm.execSql(QStringLiteral(R"(
            insert into jxc_ckxx (ck_sn,ck_name,ck_fzr,ck_aname,ck_asn,ck_tele,ck_address,ck_note,ck_jm,ck_default,ck_pos)
            values (?,?,?,?,?,?,?,?,?,?,?))"),
                   values);
        // The new warehouse starts with a row of zero totals for the current month, keyed like
        // "2024-05".
        dm.execSql(QStringLiteral(R"(
            insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb)
            values (?,?,0,0,0,0,0,0,0,0))"),
                   {dm.clock().today().toString(u"yyyy-MM"), newCode});
    } else {
        // Read before the update, since afterwards the row holds only the new name.
        const QString oldName = dm.getSqlValue(QStringLiteral("select ck_name from jxc_ckxx where ck_sn=?"), {*code});
        db::Params values = fields;
        values.push_back(*code);
        dm.execSql(QStringLiteral(R"(
            update jxc_ckxx set ck_name=?,ck_fzr=?,ck_aname=?,ck_asn=?,ck_tele=?,ck_address=?,ck_note=?,ck_jm=?,
                ck_default=?,ck_pos=? where ck_sn=?)"),
                   values);
        // These rows are found by the old name, not by the code. The table name cannot be a bound
        // value, so it comes from this fixed list.
        if (oldName != name)
            for (const char* table : {"jxc_goodslist", "jxc_xjyh"})
                dm.execSql(QStringLiteral("update %1 set ck_name=? where ck_name=?").arg(QString::fromLatin1(table)),
                           {name, oldName});
    }
    tx.commit();
    return {};
}

QString warehouseDeleteRefusal(db::TF_DataModule& dm, const QString& code)
{
    // Use is checked first, so a built-in warehouse that has ledger rows is refused as in use.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_goodslist where ck_sn=? limit 1"), {code}).isEmpty())
        return QString::fromUtf16(texts::kWarehouseInUse);
    if (code == QStringView(kBuiltInParty))
        return QString::fromUtf16(texts::kWarehouseBuiltIn);
    return {};
}

void deleteWarehouse(db::TF_DataModule& dm, const QString& code)
{
    dm.execSql(QStringLiteral("delete from jxc_ckxx where ck_sn=?"), {code});
}

}  // namespace masterdata
