/*
 * Adds and deletes rows in two small name tables and rewrites the g_jm of one product. Both adds
 * share one helper that draws the next code, stores the trimmed and sanitised name under it and
 * hands the code back, and the deletes then go by that code. The default shelf is the exception,
 * since its delete first asks the refusal check.
 */
#include "masterdata/goods_names.h"

#include "common/codes.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "masterdata/texts.h"

namespace masterdata {

namespace {

// The code is the largest plus one, so reading it and writing the row go together.
QString addNamed(db::TF_DataModule& dm, const QString& table, const QString& codeColumn, const QString& nameColumn,
                 const QString& name)
{
    db::Transaction tx(dm.ADOConn);
    const QString code = common::getNextCode(dm, table, codeColumn);
    // Table and column names are spliced into the statement and cannot be bound, so callers must
    // pass fixed literals; the code and the name are bound.
    dm.execSql(QStringLiteral("insert into %1 (%2,%3) values (?,?)").arg(table, codeColumn, nameColumn),
               {code, common::safeText(name.trimmed())});
    tx.commit();
    return code;
}

}  // namespace

QString addUnitName(db::TF_DataModule& dm, const QString& name)
{
    return addNamed(dm, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"), name);
}

void deleteUnitName(db::TF_DataModule& dm, const QString& code)
{
    dm.execSql(QStringLiteral("delete from jxc_dw where dw_sn=?"), {code});
}

QString addShelf(db::TF_DataModule& dm, const QString& name)
{
    return addNamed(dm, QStringLiteral("jxc_hjxx"), QStringLiteral("hj_sn"), QStringLiteral("hj_name"), name);
}

QString shelfDeleteRefusal(const QString& code)
{
    return code == QString::fromUtf16(kDefaultShelfCode) ? QString::fromUtf16(kDefaultShelfStays) : QString();
}

void deleteShelf(db::TF_DataModule& dm, const QString& code)
{
    // Asks again here, so a caller that skipped the refusal check still cannot remove the default
    // shelf.
    if (shelfDeleteRefusal(code).isEmpty())
        dm.execSql(QStringLiteral("delete from jxc_hjxx where hj_sn=?"), {code});
}

QString storedShortCode(const QString& typed)
{
    return common::safeTextKeepSigns(typed.trimmed().toUpper());
}

void saveShortCode(db::TF_DataModule& dm, qint64 goodsId, const QString& typed)
{
    dm.execSql(QStringLiteral("update jxc_goods set g_jm=? where id=?"), {storedShortCode(typed), static_cast<long long>(goodsId)});
}

}  // namespace masterdata
