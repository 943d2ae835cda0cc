/*
 * Keeps the maintainers in jxc_azg: searching, adding, changing, deleting and printing them. The
 * three writing functions take the same path: open a transaction, ask a refusal helper, return its
 * text without committing if there is one, otherwise write and commit. Typed text goes through
 * stored() both when it is saved and when it is compared, so a name or search key is matched in
 * the form the table holds. The print works on rows its caller has already loaded.
 */
#include "stock/maintainers.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "report/engine/list_layout.h"
#include "stock/texts.h"

namespace stock {

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QString stored(const QString& typed)
{
    return common::safeTextKeepSigns(common::trimBlanks(typed));
}

// The refusal of a name, compared as it would be stored; `exceptId` is the row being changed.
QString nameRefusal(db::TF_DataModule& dm, const QString& name, std::int64_t exceptId)
{
    if (common::trimBlanks(name).isEmpty())
        return text(texts::kMaintainerNameRequired);
    // addMaintainer passes 0 here to leave out no row, while modifyMaintainer passes the row's own
    // id, so saving a maintainer under his unchanged name is not refused.
    if (!dm.getSqlValue(QStringLiteral("select 1 from jxc_azg where az_name=? and id<>? limit 1"),
                        {stored(name), qint64(exceptId)})
             .isEmpty())
        return text(texts::kMaintainerNameTaken);
    return {};
}

db::Params formValues(const MaintainerForm& f)
{
    const QString name = stored(f.name);
    // The order is fixed by both statements: short code, name, duty, telephone, address. The
    // insert puts the new code in front of these five values and the update puts the id behind
    // them, so a new field has to go into both statements at the same place.
    return {common::safeTextKeepSigns(common::getPinyinInitials(name)), name, stored(f.duty), stored(f.tele),
            stored(f.address)};
}

}  // namespace

common::documents::Query maintainerListQuery(const QString& key)
{
    QString sql = QStringLiteral("select * from jxc_azg");
    db::Params params;
    const QString k = stored(key);
    if (!k.isEmpty()) {
        QStringList any;
        for (const char* field : {"az_sn", "az_name", "az_jm", "az_tele", "az_address"})
            any << db::fieldStartsWith(QString::fromLatin1(field), k, params);
        sql += QStringLiteral(" where ") + any.join(QStringLiteral(" or "));
    }
    return {sql + QStringLiteral(" order by id"), params};
}

QString addMaintainer(db::TF_DataModule& dm, const MaintainerForm& form)
{
    db::Transaction tx(dm.ADOConn);
    if (QString refusal = nameRefusal(dm, form.name, 0); !refusal.isEmpty())
        return refusal;
    db::Params values{common::getNextCode(dm, QStringLiteral("jxc_azg"), QStringLiteral("az_sn"))};
    for (db::Value& v : formValues(form))
        values.push_back(std::move(v));
    dm.execSql(QStringLiteral("insert into jxc_azg (az_sn, az_jm, az_name, az_duty, az_tele, az_address) "
                              "values (?, ?, ?, ?, ?, ?)"),
               values);
    tx.commit();
    return {};
}

QString modifyMaintainer(db::TF_DataModule& dm, std::int64_t id, const MaintainerForm& form)
{
    db::Transaction tx(dm.ADOConn);
    if (QString refusal = nameRefusal(dm, form.name, id); !refusal.isEmpty())
        return refusal;
    // Must be read before the update, which overwrites the name by which the records below are
    // found.
    const QString oldName = dm.getSqlValue(QStringLiteral("select az_name from jxc_azg where id=?"), {qint64(id)});
    db::Params values = formValues(form);
    values.emplace_back(qint64(id));
    dm.execSql(QStringLiteral("update jxc_azg set az_jm=?, az_name=?, az_duty=?, az_tele=?, az_address=? where id=?"),
               values);
    const QString newName = stored(form.name);
    if (newName != oldName) {
        for (const char* table : {"jxc_fwjl", "jxc_yhjl"})
            dm.execSql(QStringLiteral("update %1 set az_name=? where az_name=?").arg(QLatin1String(table)),
                       {newName, oldName});
    }
    tx.commit();
    return {};
}

QString maintainerDeleteRefusal(db::TF_DataModule& dm, std::int64_t id)
{
    QString code, name;
    {
        db::Statement row(dm.ADOConn, QStringLiteral("select az_sn, az_name from jxc_azg where id=?"));
        row.bind({qint64(id)});
        // An id without a row gives no refusal; the delete in deleteMaintainer then matches
        // nothing and still reports success.
        if (!row.step())
            return {};
        code = row.value(0).toText();
        name = row.value(1).toText();
    }
    if (code == QStringView(kBuiltinMaintainerCode))
        return text(texts::kMaintainerBuiltin);
    // The outer select has no table of its own, so it yields one row when either record table
    // names him and no row otherwise, which shows here as an empty text.
    if (!dm.getSqlValue(QStringLiteral("select 1 where exists (select 1 from jxc_yhjl where az_name=?)"
                                       " or exists (select 1 from jxc_fwjl where az_name=?)"),
                        {name, name})
             .isEmpty())
        return text(texts::kMaintainerInUse);
    return {};
}

QString deleteMaintainer(db::TF_DataModule& dm, std::int64_t id)
{
    db::Transaction tx(dm.ADOConn);
    if (QString refusal = maintainerDeleteRefusal(dm, id); !refusal.isEmpty())
        return refusal;
    dm.execSql(QStringLiteral("delete from jxc_azg where id=?"), {qint64(id)});
    tx.commit();
    return {};
}

common::PrintResult printMaintainers(db::TF_DataModule& dm, const db::Dataset& rows, report::ReportOutput& output)
{
    // The layout and the rows given to printList have to carry the same dataset name, so it is
    // taken once and used for both.
    const QString ds = text(common::kLineDataset);
    report::ListLayout list;
    list.name = text(texts::kMaintainerPrintTitle);
    list.title = list.name;
    list.header = {{{}, QStringLiteral("打印日期：[DATE]")}};
    list.dataset = ds;
    list.columns = {
        {QStringLiteral("安装工姓名"), QStringLiteral("az_name"), 36},
        {QStringLiteral("职务"), QStringLiteral("az_duty"), 30},
        {QStringLiteral("联系电话"), QStringLiteral("az_tele"), 40},
        {QStringLiteral("联系地址"), QStringLiteral("az_address"), 84},
    };
    return common::printList(dm, report::listTemplate(list), ds, rows, {}, output);
}

}  // namespace stock
