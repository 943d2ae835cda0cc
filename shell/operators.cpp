/*
 * Holds the rules for adding, changing, deleting and copying operators in jxc_admin and for
 * changing one's own password. Adding and modifying share formRefusal, which runs before their
 * transaction opens, so a refused form writes nothing. Deleting is split in two: deleteOperator
 * checks nothing, so deleteRefusal must be asked first. Copy and paste pass a CopiedOperator
 * through the caller, and nothing is written until the paste. Passwords go through the helpers of
 * shell/passwords.h, which trim, hash and verify them.
 */
#include "shell/operators.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "shell/passwords.h"
#include "shell/texts.h"

#include <stdexcept>
#include <utility>

namespace shell {

namespace {

// a_name is nvarchar(32); the engine would take a longer text, the column never held one.
constexpr int kNameWidth = 32;

// The one form in which a typed name is stored. The check for a taken name, the insert and the
// update all use it, so the check compares exactly the text that would be written.
QString storedName(const QString& typed)
{
    return common::safeTextKeepSigns(common::trimBlanks(typed));
}

// The refusal common to both dialogs, "" when the form may be saved. `exceptId` is the row
// being modified (0 when adding).
QString formRefusal(db::TF_DataModule& dm, const OperatorForm& form, std::int64_t exceptId)
{
    if (common::trimBlanks(form.name).isEmpty())
        return QString::fromUtf16(kOperatorNameRequired);
    // Both entries are compared after trimming, so "abc" and "abc " agree; the trimmed text is
    // also what gets hashed.
    if (typedPassword(form.password) != typedPassword(form.password2))
        return QString::fromUtf16(kPasswordsDiffer);
    // Leaving out `exceptId` lets an operator be saved under his present name, where his own row
    // would otherwise count as the duplicate.
    if (!dm.getSqlValue(QStringLiteral("select id from jxc_admin where a_name=? and id<>? limit 1"),
                        {storedName(form.name), exceptId})
             .isEmpty())
        return QString::fromUtf16(kOperatorNameTaken);
    return {};
}

}  // namespace

db::Dataset& openOperatorList(db::TF_DataModule& dm)
{
    // This is the data module's shared dataset and not a new one: opening the list again refills
    // the object that earlier callers still refer to.
    db::Dataset& list = dm.query(u"Q_Admin");
    dm.openQuery(list, QStringLiteral(R"(select a.id, a.a_sn, a.a_name, a.r_sn, a.a_zreoje, a.a_pos, a.a_jy, a.a_jyt, b.r_name
from jxc_admin a, jxc_role b where a.r_sn=b.r_sn order by a.a_jyt, a.id)"));
    return list;
}

bool matchesOperatorSearch(const QString& name, const QString& code, const QString& key)
{
    const QString k = db::searchKey(common::safeText(key));
    return db::containsKey(name, k) || db::containsKey(code, k);
}

QString addOperator(db::TF_DataModule& dm, const OperatorForm& form)
{
    if (QString refusal = formRefusal(dm, form, 0); !refusal.isEmpty())
        return refusal;
    // Fetching the next code and inserting the row that uses it happen in one transaction.
    db::Transaction tx(dm.ADOConn);
    // The two closing zeros are a_jy and a_jyt, so a new operator starts enabled whatever
    // form.disabled says.
    dm.execSql(QStringLiteral(R"(insert into jxc_admin (a_sn, a_name, r_sn, a_zreoje, a_pwd, a_pos, a_jy, a_jyt)
values (?, ?, ?, ?, ?, ?, 0, 0))"),
               {common::getNextCode(dm, QStringLiteral("jxc_admin"), QStringLiteral("a_sn")), storedName(form.name),
                form.roleCode, db::roundTo(form.maxRoundOff, 8), hashPassword(typedPassword(form.password)),
                form.posSupervisor});
    tx.commit();
    return {};
}

QString modifyOperator(db::TF_DataModule& dm, std::int64_t id, const OperatorForm& form)
{
    if (QString refusal = formRefusal(dm, form, id); !refusal.isEmpty())
        return refusal;
    db::Transaction tx(dm.ADOConn);
    QString code, oldName, oldRole;
    {
        // The inner block ends the select before the updates on the same table begin.
        db::Statement row(dm.ADOConn, QStringLiteral("select a_sn, a_name, r_sn from jxc_admin where id=?"));
        row.bind({id});
        if (!row.step())
            return {};   // deleted meanwhile by another operator: nothing left to change
        code = row.value(0).toText();
        oldName = row.value(1).toText();
        oldRole = row.value(2).toText();
    }
    // The built-in administrator keeps his role and stays enabled, whatever the dialog sends.
    const bool builtin = code == QString::fromUtf16(kBuiltinOperatorCode);
    const QString role = builtin ? oldRole : form.roleCode;
    const bool disabled = !builtin && form.disabled;

    const QString newName = storedName(form.name);
    // a_jy and a_jyt are written together from `disabled`. The login and the order of the list
    // read a_jyt, so the two must not drift apart.
    dm.execSql(QStringLiteral("update jxc_admin set a_name=?, r_sn=?, a_zreoje=?, a_pos=?, a_jy=?, a_jyt=? where id=?"),
               {newName, role, db::roundTo(form.maxRoundOff, 8), form.posSupervisor, disabled, disabled ? 1 : 0, id});
    // Kept apart from the update above so that an empty field leaves a_pwd untouched.
    if (const QString password = typedPassword(form.password); !password.isEmpty())
        dm.execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {hashPassword(password), id});

    if (newName != oldName) {
        // The changed lists are collected first and written after the select has ended, so
        // jxc_ckxx isn't updated while it is being read. Warehouses whose list doesn't name the
        // operator are left alone.
        std::vector<std::pair<std::int64_t, QString>> changed;
        {
            db::Statement lists(dm.ADOConn, QStringLiteral("select id, ck_aname from jxc_ckxx"));
            while (lists.step()) {
                const QString before = lists.value(1).toText();
                const QString after = replaceNameEntry(before, oldName, newName);
                if (after != before)
                    changed.emplace_back(lists.value(0).toInteger(), after);
            }
        }
        for (const auto& [warehouse, names] : changed)
            dm.execSql(QStringLiteral("update jxc_ckxx set ck_aname=? where id=?"), {names, warehouse});
    }
    tx.commit();
    return {};
}

QString deleteRefusal(db::TF_DataModule& dm, const QString& code, const QString& name)
{
    // Only purchase receipts and sales are looked at; other documents keep the name alone.
    if (!dm.getSqlValue(QStringLiteral("select 1 where exists (select 1 from jxc_jhd where a_name=?) "
                                       "or exists (select 1 from jxc_lsxsd where a_name=?)"),
                        {name, name})
             .isEmpty())
        return QString::fromUtf16(kOperatorInUse);
    if (code == QString::fromUtf16(kBuiltinOperatorCode))
        return QString::fromUtf16(kBuiltinOperatorUndeletable);
    return {};
}

void deleteOperator(db::TF_DataModule& dm, const QString& code)
{
    dm.execSql(QStringLiteral("delete from jxc_admin where a_sn=?"), {code});
}

QString replaceNameEntry(const QString& list, const QString& oldName, const QString& newName)
{
    // split keeps empty parts, so the closing comma survives: "Ann,Bob," becomes "Ann", "Bob" and
    // "", and with Bob renamed to Rob it joins to "Ann,Rob,". Whole entries are compared, so
    // renaming "Bo" doesn't touch "Bob".
    QStringList entries = list.split(u',');
    for (QString& e : entries)
        if (!e.isEmpty() && e == oldName)
            e = newName;
    return entries.join(u',');
}

CopiedOperator copyOperator(db::TF_DataModule& dm, std::int64_t id)
{
    db::Statement row(dm.ADOConn, QStringLiteral("select a_name, r_sn, a_pwd, a_zreoje from jxc_admin where id=?"));
    row.bind({id});
    // The default result has `copied` false, which tells the caller that the row is gone.
    if (!row.step())
        return {};
    return {true, QStringLiteral("复制 ") + row.value(0).toText(), row.value(1).toText(), row.value(2).toText(),
            row.value(3).toDouble()};
}

QString pasteOperator(db::TF_DataModule& dm, const CopiedOperator& copy)
{
    db::Transaction tx(dm.ADOConn);
    const QString code = common::getNextCode(dm, QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    // The new code makes the name distinct: a copy of "Ann" with code 100007 becomes "复制
    // Ann100007", 12 characters of the 32 allowed. The length is known only now, so a name that is
    // too long is thrown from here, before the insert.
    const QString name = copy.name + code;
    if (name.size() > kNameWidth)
        throw std::runtime_error(QString::fromUtf16(kOperatorNameTooLong).arg(name).toStdString());
    // The password goes in as it was stored. Hashing it again would give the hash of a hash, which
    // the original password no longer matches. The supervisor flag isn't copied and starts at 0.
    dm.execSql(QStringLiteral(R"(insert into jxc_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje, a_pos, a_jy, a_jyt)
values (?, ?, ?, ?, ?, 0, 0, 0))"),
               {code, name, copy.roleCode, copy.storedPassword, copy.maxRoundOff});
    tx.commit();
    return code;
}

PasswordChange changeOwnPassword(db::TF_DataModule& dm, const QString& operatorName, const QString& current,
                                 const QString& newPassword, const QString& newPassword2)
{
    // The two new entries are compared before the database is read, so a mismatch is reported even
    // when the current password is wrong too.
    const QString fresh = typedPassword(newPassword);
    if (fresh != typedPassword(newPassword2))
        return {false, QString::fromUtf16(kNewPasswordsDiffer)};
    std::int64_t id = 0;
    QString stored;
    {
        db::Statement row(dm.ADOConn, QStringLiteral("select id, a_pwd from jxc_admin where a_name=? order by id limit 1"));
        row.bind({operatorName});
        if (!row.step())
            return {false, QString::fromUtf16(kCurrentPasswordWrong)};
        id = row.value(0).toInteger();
        stored = row.value(1).toText();
    }
    if (!verifyPassword(current, stored))
        return {false, QString::fromUtf16(kCurrentPasswordWrong)};
    // Writes by the id read above, so the row changed is the row whose password was verified. An
    // empty `fresh` hashes to an empty text, which means no password.
    dm.execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {hashPassword(fresh), id});
    return {true, QString::fromUtf16(kPasswordChanged)};
}

}  // namespace shell
