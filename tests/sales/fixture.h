#pragma once
// The sales tests' database: the built-in rows (customer and warehouse "100001"), a product
// with a box of 12, an extra barcode and two batches in stock, a product without stock, and
// the administrator logged in with the settings a new database has.

#include "common/documents/document_rules.h"
#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace sales_tests {

inline const QString kWarehouse = QStringLiteral("100001");
inline const QString kCustomer = QStringLiteral("100001");
inline const QString kSyringe = QStringLiteral("10000001");
inline const QString kSyringeBarcode = QStringLiteral("6901234567890");
inline const QString kBoxBarcode = QStringLiteral("6901234567906");     // a box of 12
inline const QString kGiftBarcode = QStringLiteral("6901234567913");    // an extra barcode with a label
inline const QString kMask = QStringLiteral("10000002");
inline const QString kMaskBarcode = QStringLiteral("6909876543210");   // no stock row
inline const QString kToday = QStringLiteral("2022-08-28");
inline const QString kFirst = QStringLiteral("XS22082810001");

inline void addGoods(db::TF_DataModule& dm)
{
    const char* sql = "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_sccs,g_sptm,g_pjjj,g_jj,"
                      "g_sj,g_lsj,g_bzq,gc_sn,g_jy,g_kc) values (?,?,?,?,'5ml','国械注准1','康华',?,?,?,?,?,24,'1000',0,0)";
    dm.execSql(QString::fromUtf8(sql), {kSyringe, QStringLiteral("注射器"), QStringLiteral("ZSQ"), QStringLiteral("支"),
                                        kSyringeBarcode, 6.0, 9.5, 10.0, 12.0});
    dm.execSql(QString::fromUtf8(sql), {kMask, QStringLiteral("口罩"), QStringLiteral("KZ"), QStringLiteral("只"),
                                        kMaskBarcode, 0.5, 0.6, 1.0, 1.2});
    dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values (?,'盒',?,12,110,130)"),
               {kSyringe, kBoxBarcode});
    dm.execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,'(促销装)')"),
               {kSyringe, kGiftBarcode});
}

// Stock of the product in the warehouse, with a batch row of that quantity.
inline void addStock(db::TF_DataModule& dm, const QString& goods, double qty, const QString& batch = QStringLiteral("B1"),
                     const QString& expiry = QStringLiteral("2024-05"))
{
    if (dm.getSqlValue(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=?"), {goods, kWarehouse}).isEmpty())
        dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values (?,?,?,?,6)"),
                   {goods, kWarehouse, qty, qty});
    else
        dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+? where g_sn=? and ck_sn=?"),
                   {qty, qty, goods, kWarehouse});
    dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,?,?,'2022-01-01','M1',?)"),
               {goods, kWarehouse, batch, expiry, qty});
}

inline common::RunState adminState(db::TF_DataModule& dm)
{
    common::RunState s;
    s.curOperatorCode = QStringLiteral("100001");
    s.curOperatorName = QStringLiteral("admin");
    s.curRoleCode = QStringLiteral("100001");
    common::loadSystemSettings(dm, s);
    s.approveOnSave = false;
    s.mergeSameBarcode = false;
    s.multiUnitEnabled = true;
    s.allowNegativeStock = false;
    s.forbidExpiredSale = false;
    s.goodsIssueEnabled = false;
    s.roundTotals = false;
    s.amountDecimals = 2;
    s.defaultTaxRate = 0;
    s.minDiscount = 0;
    s.salePaidDefault = 0;
    s.saleTimeToSecond = false;
    return s;
}

// Answers questions from a script (true = Yes) and keeps what was shown; an unscripted
// question is answered Yes.
struct ScriptedQuestions : common::documents::Questions {
    QList<bool> answers;
    QStringList shown;
    bool confirm(const QString& text) override
    {
        shown << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    void notice(const QString& text) override { shown << text; }
};

// Runs `drive` once a modal dialog of that class has opened under `owner`; a dialog the steps
// left open is closed, so that a failing test cannot hang.
template <class Dialog>
void whenOpen(QWidget* owner, std::function<void(Dialog&)> drive, bool* ran)
{
    QTimer::singleShot(0, owner, [owner, drive = std::move(drive), ran] {
        auto* d = owner->findChild<Dialog*>();
        ASSERT_NE(d, nullptr);
        *ran = true;
        drive(*d);
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
}

// Columns of a sale line joined by "|".
inline QString saleLine(db::TF_DataModule& dm, const char* columns, std::int64_t id)
{
    QStringList values;
    for (const QString& c : QString::fromLatin1(columns).split(u','))
        values << dm.getSqlValue(QStringLiteral("select %1 from jxc_lsxssp where id=?").arg(c), {db::Value(qint64(id))});
    return values.join(u'|');
}

}  // namespace sales_tests
