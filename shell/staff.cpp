/*
 * Keeps the staff table jxc_user: it lists, searches, adds, changes, disables, deletes and prints
 * its rows. Both saving routes pass formRefusal first and then write the columns built by
 * formColumns, so adding and modifying clean the input in the same way. Other tables refer to a
 * person partly by code and partly by name, so modifyStaff carries a new name into them and
 * staffDeleteRefusal searches by both. A refusal is returned as text and an empty string means go
 * ahead.
 */
#include "shell/staff.h"

#include "common/codes.h"
#include "common/combo_sql.h"
#include "common/number_format.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "report/engine/list_layout.h"
#include "shell/operators.h"
#include "shell/texts.h"

#include <utility>
#include <vector>

namespace shell {

namespace {

QString stored(const QString& typed)
{
    // The duplicate check, the saved columns and the rename test all use this form of the name, so
    // they compare exactly what is written.
    return common::safeTextKeepSigns(common::trimBlanks(typed));
}

void openList(db::TF_DataModule& dm, const common::RunState& state, db::Dataset& list, const QString& where)
{
    // The condition passed in must bring its own leading " where ", since the warehouse
    // restriction below is joined with "and" whenever the condition is not empty.
    QString sql = QStringLiteral("select * from jxc_user") + where;
    db::Params params;
    if (common::partyRestricted(state)) {
        sql += (where.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) +
               common::boundToOperatorWarehousesSql();
        params.push_back(state.curOperatorCode);
    }
    dm.openQuery(list, sql + QStringLiteral(" order by id"), params);
}

// The refusal common to both dialogs, "" when the form may be saved. `exceptId` is the row
// being modified (0 when adding).
QString formRefusal(db::TF_DataModule& dm, const StaffForm& form, std::int64_t exceptId)
{
    // The name is tested after trimming, so one made of blanks counts as missing. The query that
    // follows does not look at u_jy, so a disabled person still holds his name.
    if (common::trimBlanks(form.name).isEmpty())
        return QString::fromUtf16(kStaffNameRequired);
    if (!dm.getSqlValue(QStringLiteral("select id from jxc_user where u_name=? and id<>? limit 1"),
                        {stored(form.name), exceptId})
             .isEmpty())
        return QString::fromUtf16(kStaffNameTaken);
    return {};
}

double typedRate(const QString& rate)
{
    QString digits = rate;
    digits.remove(u'%');
    return db::roundTo(digits.trimmed().toDouble(), 8);
}

// The columns both dialogs write, with their values, in the order of the statements.
std::vector<std::pair<QString, db::Value>> formColumns(const StaffForm& f)
{
    // Everything but 1 is taken as 0, so the stored number, its text and the threshold rule below
    // cannot disagree.
    const int basis = f.basis == 1 ? 1 : 0;
    const QString name = stored(f.name);
    return {
        {QStringLiteral("u_jm"), stored(common::getPinyinInitials(name))},
        {QStringLiteral("u_name"), name},
        {QStringLiteral("u_duty"), stored(f.duty)},
        {QStringLiteral("u_tcfs"), basis},
        {QStringLiteral("u_tctxt"), QString::fromUtf16(basis == 1 ? kBasisByProfit : kBasisBySales)},
        // By sales amount there is no threshold, whatever was typed before switching.
        {QStringLiteral("u_zdlr"), basis == 1 ? db::roundTo(f.threshold, 8) : 0.0},
        {QStringLiteral("u_tc"), typedRate(f.rate)},
        {QStringLiteral("u_tele"), stored(f.tele)},
        {QStringLiteral("u_address"), stored(f.address)},
        {QStringLiteral("u_note"), stored(f.note)},
        {QStringLiteral("u_cg"), f.purchase},
        {QStringLiteral("u_xs"), f.sales},
        {QStringLiteral("u_kc"), f.stock},
        {QStringLiteral("u_jy"), f.disabled},
        {QStringLiteral("ck_sn"), f.warehouseCode},
        {QStringLiteral("ck_name"), f.warehouseName},
    };
}

// Every customer whose salesmen list holds the old name as one whole entry.
void renameInCustomerLists(db::TF_DataModule& dm, const QString& oldName, const QString& newName)
{
    // Changes are collected first and written once the inner block has closed the reading
    // statement, so jxc_khxx is not updated while it is still being read.
    std::vector<std::pair<std::int64_t, QString>> changed;
    {
        db::Statement lists(dm.ADOConn, QStringLiteral("select id, kh_uname from jxc_khxx where kh_uname like ?"));
        lists.bind({QStringLiteral("%,%")});
        while (lists.step()) {
            const QString before = lists.value(1).toText();
            const QString after = replaceNameEntry(before, oldName, newName);
            if (after != before)
                changed.emplace_back(lists.value(0).toInteger(), after);
        }
    }
    for (const auto& [customer, names] : changed)
        dm.execSql(QStringLiteral("update jxc_khxx set kh_uname=? where id=?"), {names, customer});
}

}  // namespace

db::Dataset& openStaffList(db::TF_DataModule& dm, const common::RunState& state)
{
    // The list lives in the data module's own Q_User dataset, so each call refills that one, while
    // openActiveStaffList fills a dataset the caller supplies.
    db::Dataset& list = dm.query(u"Q_User");
    openList(dm, state, list, {});
    return list;
}

void openActiveStaffList(db::TF_DataModule& dm, const common::RunState& state, db::Dataset& list)
{
    openList(dm, state, list, QStringLiteral(" where u_jy=0"));
}

bool matchesStaffKey(const db::RowRef& row, const QString& key)
{
    // One key is tried against all five fields and a single hit is enough; an empty key admits
    // every row.
    const QString k = db::searchKey(key);
    if (k.isEmpty())
        return true;
    for (QStringView field : {u"u_name", u"u_jm", u"u_duty", u"u_tele", u"u_address"})
        if (db::containsKey(row.text(field), k))
            return true;
    return false;
}

bool StaffSearch::isEmpty() const
{
    return db::searchKey(name).isEmpty() && db::searchKey(duty).isEmpty() && db::searchKey(tele).isEmpty() &&
           db::searchKey(address).isEmpty();
}

bool matchesStaffSearch(const db::RowRef& row, const StaffSearch& s)
{
    if (s.isEmpty())
        return true;
    // An empty box counts as no match here. If it matched, a search by duty alone would admit
    // every row through the empty name box. Filled boxes are alternatives: a name and a duty
    // together find rows that hold either one. The name box also searches the initials in u_jm.
    const auto holds = [&row](QStringView field, const QString& typed) {
        const QString k = db::searchKey(typed);
        return !k.isEmpty() && db::containsKey(row.text(field), k);
    };
    return holds(u"u_name", s.name) || holds(u"u_jm", s.name) || holds(u"u_duty", s.duty) ||
           holds(u"u_tele", s.tele) || holds(u"u_address", s.address);
}

QString rateText(double rate)
{
    // The counterpart of typedRate: the stored 12.5 is shown as "12.50%", without multiplying by
    // 100.
    return common::formatNumber(rate, QStringLiteral("0.00")) + u'%';
}

QString addStaff(db::TF_DataModule& dm, const StaffForm& form)
{
    if (QString refusal = formRefusal(dm, form, 0); !refusal.isEmpty())
        return refusal;
    // The transaction is opened before the next code is fetched, so choosing the code and
    // inserting the row under it belong to one unit.
    db::Transaction tx(dm.ADOConn);
    const auto columns = formColumns(form);
    QString names = QStringLiteral("u_sn, u_cgpl, u_xspl");
    QString marks = QStringLiteral("?, 0, 0");
    // Names, marks and values must grow in step. The two literal zeros take no parameter, so the
    // code is the first value and the first form column the second. u_cgpl and u_xspl are not form
    // columns, so a later modification leaves them as they are.
    db::Params values{common::getNextCode(dm, QStringLiteral("jxc_user"), QStringLiteral("u_sn"))};
    for (const auto& [column, value] : columns) {
        names += QStringLiteral(", ") + column;
        marks += QStringLiteral(", ?");
        values.push_back(value);
    }
    dm.execSql(QStringLiteral("insert into jxc_user (%1) values (%2)").arg(names, marks), values);
    tx.commit();
    return {};
}

QString modifyStaff(db::TF_DataModule& dm, std::int64_t id, const StaffForm& form)
{
    // Passing the person's own id lets him be saved under an unchanged name.
    if (QString refusal = formRefusal(dm, form, id); !refusal.isEmpty())
        return refusal;
    db::Transaction tx(dm.ADOConn);
    // The old name has to be read before the update overwrites it, since the rename below finds
    // its rows by it.
    QString code, oldName, oldCk, oldCkName;
    {
        db::Statement row(dm.ADOConn, QStringLiteral("select u_sn, u_name, ck_sn, ck_name from jxc_user where id=?"));
        row.bind({id});
        if (!row.step())
            return {};   // deleted meanwhile by another operator: nothing left to change
        code = row.value(0).toText();
        oldName = row.value(1).toText();
        oldCk = row.value(2).toText();
        oldCkName = row.value(3).toText();
    }
    StaffForm f = form;
    if (code == QString::fromUtf16(kBuiltinStaffCode)) {
        // The built-in person keeps his warehouse, whatever the dialog sends.
        f.warehouseCode = oldCk;
        f.warehouseName = oldCkName;
    }
    QString assignments;
    db::Params values;
    for (const auto& [column, value] : formColumns(f)) {
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral("=?");
        values.push_back(value);
    }
    // The id goes in last because its placeholder stands in the where clause, after all the
    // assignments.
    values.push_back(id);
    dm.execSql(QStringLiteral("update jxc_user set %1 where id=?").arg(assignments), values);

    const QString newName = stored(form.name);
    // These tables hold the name itself, so it must change in the same transaction as the staff
    // row. Otherwise staffDeleteRefusal would look for the new name and miss the rows still under
    // the old one. Rows that refer to the person by u_sn need nothing, as the code does not
    // change.
    if (newName != oldName) {
        for (const char16_t* table : {u"jxc_goodslist", u"jxc_xjyh", u"jxc_zcmx"})
            dm.execSql(QStringLiteral("update %1 set u_name=? where u_name=?").arg(QString::fromUtf16(table)),
                       {newName, oldName});
        renameInCustomerLists(dm, oldName, newName);
    }
    tx.commit();
    return {};
}

QString staffDeleteRefusal(db::TF_DataModule& dm, const QString& code, const QString& name)
{
    if (code == QString::fromUtf16(kBuiltinStaffCode))
        return QString::fromUtf16(kStaffBuiltin);
    // One row in one of the five tables is enough to refuse. Three are searched by name and two by
    // code, so the parameters must keep the order of the placeholders: name, code, name, code,
    // name.
    if (!dm.getSqlValue(QStringLiteral("select 1 where exists (select 1 from jxc_goodslist where u_name=?)"
                                       " or exists (select 1 from jxc_ysyfk where u_sn=?)"
                                       " or exists (select 1 from jxc_zcmx where u_name=?)"
                                       " or exists (select 1 from jxc_yyfy where u_sn=?)"
                                       " or exists (select 1 from jxc_xjyh where u_name=?)"),
                        {name, code, name, code, name})
             .isEmpty())
        return QString::fromUtf16(kStaffInUse);
    return {};
}

// Only the built-in person is guarded here: his id deletes no row and raises no error. Whether the
// person is in use is not checked, so the caller must ask staffDeleteRefusal first.
void deleteStaff(db::TF_DataModule& dm, std::int64_t id)
{
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_user where id=? and u_sn<>?"), {id, QString::fromUtf16(kBuiltinStaffCode)});
    tx.commit();
}

void setStaffDisabled(db::TF_DataModule& dm, std::int64_t id, bool disabled)
{
    // The row stays, so documents can still refer to it; openActiveStaffList leaves it out while
    // the flag is set.
    dm.execSql(QStringLiteral("update jxc_user set u_jy=? where id=?"), {disabled, id});
}

common::PrintResult printStaffList(db::TF_DataModule& dm, const db::Dataset& rows, report::ReportOutput& output)
{
    // The layout and the print call must name the same dataset, or the columns would find no rows.
    // What is printed is the set of rows the caller hands over, not a fresh query.
    const QString ds = QStringLiteral("frxDBDataset1");
    report::ListLayout list;
    list.name = QStringLiteral("员工信息");
    list.title = QStringLiteral("员工信息");
    list.header = {{{}, QStringLiteral("打印日期：[DATE]")}};
    list.dataset = ds;
    list.columns = {
        {QStringLiteral("员工姓名"), QStringLiteral("u_name"), 28},
        {QStringLiteral("所任职务"), QStringLiteral("u_duty"), 24},
        {QStringLiteral("提成比例"), QStringLiteral("u_tc"), 20, QStringLiteral("number:0.00%")},
        {QStringLiteral("联系电话"), QStringLiteral("u_tele"), 28},
        {QStringLiteral("备注"), QStringLiteral("u_note"), 36},
        {QStringLiteral("联系地址"), QStringLiteral("u_address"), 44},
    };
    return common::printList(dm, report::listTemplate(list), ds, rows, {}, output);
}

}  // namespace shell
