/*
 * Sets up a database with goods, an administrator and fixed settings, then lets a test insert
 * pending receipts and read them back. The writers take the receipt number and the operator's
 * name, so one database can hold lines of several operators. The readers fold a result into one
 * string that a test compares in a single expectation; they default to kNumber.
 */
#pragma once
// Purchase receipts as the window saves them, written straight into the tables, for tests of
// what is done with saved receipts (approval, the pending page, printing).

#include "tests/purchasing/fixture.h"

namespace purchasing_tests {

inline const QString kNumber = QStringLiteral("CJ22082810001");
inline const QString kToday = QStringLiteral("2022-08-28");

// Receipts as the window saves them: 100 syringes at 0.6 and 50 masks at 0.8, worth 100.
struct Books {
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    // Refers to the data module inside t, so t has to be declared, and thereby constructed, before
    // it.
    db::TF_DataModule& dm = t.dm();
    common::RunState state;

    Books()
    {
        addGoods(dm);
        state = adminState(dm);
        // These values are set after adminState has loaded the stored settings, so they win over
        // whatever the database holds.
        state.amountDecimals = 2;
        state.totalDecimals = 2;
        state.roundTotals = false;
        state.goodsReceiptEnabled = false;
        state.allowNegativeStock = true;
    }
    void lines(const QString& number, const QString& who = QStringLiteral("admin"))
    {
        // The tax is 0, so the price with tax repeats the price and both amounts agree: 100 × 0.6
        // = 60 and 50 × 0.8 = 40. The last bound value fills jh_rksl with the whole quantity of
        // the line.
        const char* sql = "insert into jxc_jhsp (j_sn,g_sn,a_name,dw_name,jh_dj,jh_sl,jh_zsl,jh_dzl,jh_tax,jh_taxdj,jh_je,"
                          "jh_taxje,jh_zje,jh_rksl,jh_qxsl,t_ph,t_yxq) values (?,?,?,'支',?,?,?,1,0,?,?,0,?,?,0,'P1','2024-08')";
        dm.execSql(QString::fromUtf8(sql), {number, kSyringe, who, 0.6, 100, 100, 0.6, 60.0, 60.0, 100});
        dm.execSql(QString::fromUtf8(sql), {number, kMask, who, 0.8, 50, 50, 0.8, 40.0, 40.0, 50});
    }
    // A saved, pending receipt.
    void pending(const QString& number, double due, double paid, int mode, const QString& who = QStringLiteral("admin"),
                 const QString& date = kToday)
    {
        // The amounts due and paid are stored as passed and are not compared with the lines, which
        // come to 100 whatever the caller gives.
        dm.execSql(QStringLiteral("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_yhje,"
                                  "j_jsfs,j_kmmc,j_note) values (?,'100001','100001',?,?,?,'100001',?,0,0,?,'现金','')"),
                   {number, date, due, paid, who, mode});
        lines(number, who);
    }
    QString value(const char* sql, const QString& number = kNumber)
    {
        return dm.getSqlValue(QString::fromUtf8(sql), {number});
    }
    // due|paid|discount|settlement|status|checker|check date
    QString header(const QString& number = kNumber)
    {
        // Joining a NULL with || makes the whole result NULL in SQL, so the checker and check date
        // fall back to empty text.
        return value("select j_yfje||'|'||j_sfje||'|'||j_yhje||'|'||j_jsfs||'|'||j_status||'|'||ifnull(j_checker,'')||'|'||"
                     "ifnull(j_chkrq,'') from jxc_jhd where j_sn=?",
                     number);
    }
    QString pseudoLine(const QString& number = kNumber)
    {
        // Two such lines would show as a comma-separated list instead of one hiding the other.
        return value("select group_concat(jh_zje) from jxc_jhsp where j_sn=? and g_sn='00000000'", number);
    }
    QString postedRows(const QString& number = kNumber)
    {
        return value("select count(*) from jxc_goodslist where gl_djh=?", number);
    }
};


}  // namespace purchasing_tests
