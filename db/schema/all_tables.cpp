#include "db/schema/all_tables.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "db/schema/schema.h"

#include <QStringList>
#include <span>
#include <vector>

namespace db::schema {

namespace {

// Every table, in the order a new database is built.
constexpr const char* kAllTables[] = {
    "jxc_skin", "jxc_goodsclass", "jxc_goods", "jxc_color", "jxc_dw", "jxc_ggxh", "jxc_ckxx", "jxc_kcsp",
    "jxc_goodstmp", "jxc_ghsxx", "jxc_goodsprice", "jxc_import", "jxc_importchk", "jxc_importdata",
    "jxc_goodsremind", "jxc_ghstype", "jxc_zone", "jxc_ghsfk", "jxc_khxx", "jxc_khtype", "jxc_khfk", "jxc_user",
    "jxc_admin", "jxc_company", "jxc_goodslist", "jxc_djbz", "jxc_jhsp", "jxc_jhd", "jxc_tempspbd",
    "jxc_tempspxf", "jxc_wxfk", "jxc_tempyyfx", "jxc_xjyh", "jxc_shdj", "jxc_shsp", "jxc_ghsbj", "jxc_thd",
    "jxc_thsp", "jxc_log", "jxc_fkfs", "jxc_fkmx", "jxc_bbgl", "jxc_lsxssp", "jxc_lsxsd", "jxc_xsthsp",
    "jxc_xsthd", "jxc_khbj", "jxc_lsxssptemp", "jxc_hyfl", "jxc_hyxx", "jxc_hyjbxx", "jxc_posxsd",
    "jxc_posxssp", "jxc_jfsz", "jxc_jfdh", "jxc_posprint", "jxc_gnb", "jxc_posfont", "jxc_yhzh", "jxc_kcdbd",
    "jxc_dbsp", "jxc_cfd", "jxc_cfsp", "jxc_kbd", "jxc_kbsp", "jxc_yyfy", "jxc_cfsptmp", "jxc_bsd", "jxc_bssp",
    "jxc_byd", "jxc_bysp", "jxc_kcpd", "jxc_kcpdtemp", "jxc_ckjth", "jxc_kcjs", "jxc_htgl", "jxc_ftpcs",
    "jxc_khhtgl", "jxc_ghslx", "jxc_khlx", "jxc_ywyrz", "jxc_jhgl", "jxc_tx", "jxc_fylx", "jxc_zcmx",
    "jxc_gdzc", "jxc_backup", "jxc_fd", "jxc_lsfdxx", "jxc_nj", "jxc_tm", "jxc_txm", "jxc_tmdy", "jxc_email",
    "jxc_numeric", "jxc_role", "jxc_mryt", "jxc_jbgl", "jxc_poshb", "jxc_xtcs", "jxc_txdisp", "jxc_dxdz",
    "jxc_czxf", "jxc_postable", "jxc_posthsp", "jxc_posthd", "jxc_hyxssp", "jxc_hyxsd", "jxc_poskx", "jxc_dhd",
    "jxc_dhzp", "jxc_crk", "jxc_rjd", "jxc_rjsp", "jxc_sptjtmp", "jxc_sptjb", "jxc_tkc", "jxc_zpxx", "jxc_zpjh",
    "jxc_zsd", "jxc_zszp", "jxc_yjlx", "jxc_tym", "jxc_ysyfk", "jxc_jxchz", "jxc_kcpdsp", "jxc_bqjl",
    "jxc_rksp", "jxc_rkd", "jxc_cksp", "jxc_ckd", "jxc_ysyfk_dj", "jxc_fpdjb", "jxc_kdd", "jxc_kdgs",
    "jxc_goodstm", "jxc_goodsdw", "jxc_goodsdwtmp", "jxc_tempspxf2", "jxc_azg", "jxc_yhjl", "jxc_fwjl",
    "jxc_poscs", "jxc_hyyh", "jxc_hyczzs", "jxc_hyxf", "jxc_dept", "jxc_sms", "jxc_smshy", "jxc_smscs",
    "jxc_khjh", "jxc_khjhsp", "jxc_khjhsptmp", "jxc_cgsp", "jxc_cgd", "jxc_xssp", "jxc_xsd", "jxc_hjxx"
};

// The tables of business data, re-created by a clear. The others are master and
// configuration data and stay: skins, goods classes, goods, colours, units, models,
// warehouses, per-warehouse stock, suppliers, the import catalogue, supplier types, regions,
// customers, customer types, staff, operators, the company, member classes, members, member
// levels, receipt printing, function keys, the till font, backup settings, roles, tips and
// the system settings.
constexpr const char* kBusinessTables[] = {
    "jxc_goodstmp", "jxc_goodsprice", "jxc_importchk", "jxc_importdata", "jxc_goodsremind", "jxc_ghsfk",
    "jxc_khfk", "jxc_goodslist", "jxc_djbz", "jxc_jhsp", "jxc_jhd", "jxc_tempspbd", "jxc_tempspxf", "jxc_wxfk",
    "jxc_tempyyfx", "jxc_xjyh", "jxc_shdj", "jxc_shsp", "jxc_ghsbj", "jxc_thd", "jxc_thsp", "jxc_log",
    "jxc_fkfs", "jxc_fkmx", "jxc_bbgl", "jxc_lsxssp", "jxc_lsxsd", "jxc_xsthsp", "jxc_xsthd", "jxc_khbj",
    "jxc_lsxssptemp", "jxc_posxsd", "jxc_posxssp", "jxc_jfsz", "jxc_jfdh", "jxc_yhzh", "jxc_kcdbd", "jxc_dbsp",
    "jxc_cfd", "jxc_cfsp", "jxc_kbd", "jxc_kbsp", "jxc_yyfy", "jxc_cfsptmp", "jxc_bsd", "jxc_bssp", "jxc_byd",
    "jxc_bysp", "jxc_kcpd", "jxc_kcpdtemp", "jxc_ckjth", "jxc_kcjs", "jxc_htgl", "jxc_ftpcs", "jxc_khhtgl",
    "jxc_ghslx", "jxc_khlx", "jxc_ywyrz", "jxc_jhgl", "jxc_tx", "jxc_fylx", "jxc_zcmx", "jxc_gdzc", "jxc_fd",
    "jxc_lsfdxx", "jxc_nj", "jxc_tm", "jxc_txm", "jxc_tmdy", "jxc_email", "jxc_numeric", "jxc_jbgl",
    "jxc_poshb", "jxc_txdisp", "jxc_dxdz", "jxc_czxf", "jxc_postable", "jxc_posthsp", "jxc_posthd",
    "jxc_hyxssp", "jxc_hyxsd", "jxc_poskx", "jxc_dhd", "jxc_dhzp", "jxc_crk", "jxc_rjd", "jxc_rjsp",
    "jxc_sptjtmp", "jxc_sptjb", "jxc_tkc", "jxc_zpxx", "jxc_zpjh", "jxc_zsd", "jxc_zszp", "jxc_yjlx", "jxc_tym",
    "jxc_ysyfk", "jxc_jxchz", "jxc_kcpdsp", "jxc_bqjl", "jxc_rksp", "jxc_rkd", "jxc_cksp", "jxc_ckd",
    "jxc_ysyfk_dj", "jxc_fpdjb", "jxc_kdd", "jxc_kdgs", "jxc_goodstm", "jxc_goodsdw", "jxc_goodsdwtmp",
    "jxc_tempspxf2", "jxc_azg", "jxc_yhjl", "jxc_fwjl", "jxc_poscs", "jxc_hyyh", "jxc_hyczzs", "jxc_hyxf",
    "jxc_dept", "jxc_sms", "jxc_smshy", "jxc_smscs", "jxc_khjh", "jxc_khjhsp", "jxc_khjhsptmp", "jxc_cgsp",
    "jxc_cgd", "jxc_xssp", "jxc_xsd", "jxc_hjxx"
};

// Emptied as well when the stock goes with the business data.
constexpr const char* kStockTables[] = {"jxc_kcsp"};

// The definitions of the named tables, looked up before anything changes, so that a missing
// one stops the work at once and every missing name is reported together.
std::vector<const TableDef*> definitionsOf(std::span<const char* const> names)
{
    std::vector<const TableDef*> defs;
    QStringList missing;
    for (const char* name : names) {
        const TableDef* def = findTable(QString::fromUtf8(name));
        if (def)
            defs.push_back(def);
        else
            missing << QString::fromUtf8(name);
    }
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("缺少数据表定义：") + missing.join(QStringLiteral("、")));
    return defs;
}

// Called inside a catch of DbError: the same error, of the same kind, with `prefix` before
// its message. A caller that tells a busy database from other failures still can.
[[noreturn]] void rethrowWithPrefix(const QString& prefix)
{
    try {
        throw;
    } catch (const BusyError& e) {
        throw BusyError(prefix + e.message(), e.code(), e.sql());
    } catch (const OpenError& e) {
        throw OpenError(prefix + e.message(), e.code(), e.sql());
    } catch (const DbError& e) {
        throw DbError(prefix + e.message(), e.code(), e.sql());
    }
}

void recreate(TF_DataModule& dm, const std::vector<const TableDef*>& defs)
{
    for (const TableDef* def : defs) {
        try {
            createTable(dm, *def);
        } catch (const DbError&) {
            rethrowWithPrefix(QStringLiteral("数据表 %1：").arg(QString::fromUtf8(def->name)));
        }
    }
}

void clearBusiness(TF_DataModule& dm)
{
    const std::vector<const TableDef*> defs = definitionsOf(kBusinessTables);
    dm.execSql(QStringLiteral("update jxc_goods set g_kc=0,ghs_sn='100001'"));
    recreate(dm, defs);
}

// Runs `work` in one transaction of the working connection (a savepoint when the caller has
// one open); on failure nothing of it stays and the error names what failed.
template <class Work>
void allOrNothing(TF_DataModule& dm, const QString& failure, Work&& work)
{
    try {
        Transaction tx(dm.ADOConn);
        work();
        tx.commit();
    } catch (const DbError&) {
        rethrowWithPrefix(failure);
    }
}

}  // namespace

void createAllTables(TF_DataModule& dm)
{
    allOrNothing(dm, QStringLiteral("创建数据表失败："), [&] {
        createServerFunctions(dm.ADOConn);
        recreate(dm, definitionsOf(kAllTables));
    });
}

void clearBusinessData(TF_DataModule& dm)
{
    allOrNothing(dm, QStringLiteral("清除业务数据失败："), [&] { clearBusiness(dm); });
}

void clearBusinessDataAndStock(TF_DataModule& dm)
{
    allOrNothing(dm, QStringLiteral("清除业务数据和库存失败："), [&] {
        clearBusiness(dm);
        recreate(dm, definitionsOf(kStockTables));
    });
}

void clearOperatorTempRows(TF_DataModule& dm, const QString& operatorName)
{
    allOrNothing(dm, QStringLiteral("清除临时数据失败："), [&] {
        dm.execSql(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {operatorName});
        dm.execSql(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {operatorName});
    });
}

}  // namespace db::schema
