/*
 * Gives each statistics test its own database with fixed master data, a fixed clock and an
 * administrator's run state. A test adds ledger rows through Db, runs a statistic or opens a
 * window on the same data module, and reads the datasets back as text. The free helpers find
 * widgets and supply print templates.
 */
#pragma once
// The statistics tests' database: a small class tree, goods of three classes, two suppliers,
// two customers, two warehouses, and ledger rows written as the posting engine writes them
// (returns negative), so every figure of a statistic can be worked out by hand.

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace statistics_tests {

// The price rights are set after the settings are loaded, so they hold whatever the loading
// writes. Tests withdraw them on Db::state before showing a window.
inline common::RunState adminState(db::TF_DataModule& dm)
{
    common::RunState s;
    s.curOperatorCode = QStringLiteral("100001");
    s.curOperatorName = QStringLiteral("admin");
    s.curRoleCode = QStringLiteral("100001");
    common::loadSystemSettings(dm, s);
    s.canSeeCostPrice = true;
    s.canSeeSalePrice = true;
    return s;
}

// One ledger row, filled by position in braces. Returns are given with negative quantity, amount
// and cost. The defaults describe a sale to K1 from C1; a receipt must name a supplier as its
// party.
struct Line {
    const char* flag;
    const char* number;
    const char* date;
    const char* goods;
    double qty;
    double amount;   // without tax
    double cost;     // total cost
    const char* party = "K1";
    const char* warehouse = "C1";
    const char* handler = "张三";
};

// Member order matters: `state` is read from the database of `t`, so `t` has to be declared, and
// thus built, first.
struct Db {
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    common::RunState state = adminState(t.dm());
    db::TF_DataModule& dm() { return t.dm(); }

    Db()
    {
        // Pins today to 10 March 2024, so windows that open on the current month show March
        // whenever the tests run.
        t.clock().set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        // gc_pid refers to the parent's gc_key, not to its gc_sn: 1001001 has the parent key 11,
        // which is 1001.
        exec("insert into jxc_goodsclass (gc_sn, gc_name, gc_key, gc_pid) values ('1001', '敷料', 11, 1), "
             "('1001001', '纱布', 12, 11), ('1002', '器械', 13, 1)");
        exec("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, z_name, gt_name) values "
             "('S1', '华康供应', 'HKGY', '华东', '生产企业'), ('S2', '众和医药', 'ZHYY', '华南', '经营企业')");
        exec("insert into jxc_khxx (kh_sn, kh_name, kh_jm, z_name, kt_sn) values "
             "('K1', '仁和诊所', 'RHZS', '华东', 'T1'), ('K2', '同济药房', 'TJYF', '华南', 'T2')");
        exec("insert into jxc_khtype (kt_sn, kt_name) values ('T1', '诊所'), ('T2', '药房')");
        // ck_asn lists operator codes, each closed by a comma. The administrator's 100001 is in
        // neither list, so tests of bound operators use 100002 or 100003.
        exec("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) values ('C1', '一号库', '100002,'), ('C2', '二号库', '100003,')");
        exec("insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, ghs_sn, dw_name, gg_name, g_sccs) values "
             "('G1', '医用纱布', 'YYSB', '1001', 'S1', '包', '5ml/支', '华康'), "
             "('G2', '无菌纱布', 'WJSB', '1001001', 'S2', '包', '10cm', '众和'), "
             "('G3', '血压计', 'XYJ', '1002', 'S2', '台', '臂式', '众和')");
    }

    void exec(const char* sql, const db::Params& params = {}) { dm().execSql(QString::fromUtf8(sql), params); }

    // Derives the unit price, unit cost and profit from the totals in the line. XS1 with 2 pieces,
    // 40 in amount and 24 in cost gets price 20, unit cost 12 and profit 16.
    void ledger(const Line& l)
    {
        const QString party = QString::fromUtf8(l.party);
        // Customers are searched before suppliers, so the two sets of codes must not overlap.
        // Either kind of party is stored in ghs_sn and ghs_name.
        const QString partyName = dm().getSqlValue(
            QStringLiteral("select coalesce((select kh_name from jxc_khxx where kh_sn=?), "
                           "(select ghs_name from jxc_ghsxx where ghs_sn=?))"),
            {party, party});
        const QString goods = QString::fromUtf8(l.goods);
        const QString warehouse = QString::fromUtf8(l.warehouse);
        // Wrapped in QByteArray to compare the text rather than the pointers. Only sales and their
        // returns carry a profit: XT1 gives -10 - (-6) = -4.
        const bool sale = QByteArray(l.flag) == "xs" || QByteArray(l.flag) == "xt";
        // The goods' texts are copied from jxc_goods by the select, so an unknown goods code
        // inserts no row at all. Parameters are bound by position: the warehouse appears twice,
        // for its code and for the name lookup, and the goods code comes last. Tax is 0, so gl_je
        // and gl_zje are equal.
        dm().execSql(QStringLiteral(R"(
            insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, gl_dj, gl_sl,
                gl_je, gl_taxje, gl_zje, gl_cbj, gl_zcb, gl_lr, ghs_sn, ghs_name, ck_sn, ck_name, u_name)
            select ?, ?, ?, g_sn, g_name, g_jm, dw_name, gg_name, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?,
                   (select ck_name from jxc_ckxx where ck_sn=?), ? from jxc_goods where g_sn=?)"),
                     {QString::fromUtf8(l.flag), QString::fromUtf8(l.number), QString::fromUtf8(l.date),
                      l.qty == 0 ? 0.0 : l.amount / l.qty, l.qty, l.amount, l.amount, l.qty == 0 ? 0.0 : l.cost / l.qty,
                      l.cost, sale ? l.amount - l.cost : 0.0, party, partyName, warehouse, warehouse,
                      QString::fromUtf8(l.handler), goods});
    }

    // One field's texts, a row each.
    QStringList column(const char* dataset, const char* field)
    {
        return rows(QLatin1String(dataset), {QLatin1String(field)});
    }

    // One text per row, the named columns joined by blanks.
    QStringList rows(const QString& dataset, const QStringList& fields)
    {
        QStringList out;
        // Reads what the last run left in the dataset; nothing is executed here.
        db::Dataset& ds = dm().query(dataset);
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cols;
            for (const QString& f : fields)
                cols << ds.text(r, ds.fieldIndex(f));
            // An empty field keeps its separator and shows as two blanks in a row.
            out << cols.join(u' ');
        }
        return out;
    }
};

// A widget of the window by its name; a missing one fails the test.
template <class T>
T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QLatin1String(name));
    // ASSERT_NE would not compile here, since it returns without a value and this function returns
    // a pointer.
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A shipped template copied into the test's program folder.
inline void shipTemplate(Db& d, const char* name)
{
    QDir().mkpath(d.t.folder() + QStringLiteral("report"));
    // QFile::copy does not overwrite, so a template can be shipped only once per test database.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEMPLATE_DIR "/") + QLatin1String(name),
                            d.t.folder() + QStringLiteral("report/") + QLatin1String(name)));
}

}  // namespace statistics_tests
