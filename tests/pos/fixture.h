/*
 * Sets up the database, run state and till session that the till tests start from, and reads
 * results back as short text. The constructor fills goods, barcodes, batches and settings through
 * one data module; tests then change rows or the state in place. Sale lines are read with lines(),
 * which looks at the first sale number unless told otherwise. ScriptedPrompts plays the operator,
 * so questions can be answered ahead of time and checked afterwards.
 */
#pragma once
// The till tests' database: the built-in customer, warehouse and staff member, a syringe sold
// by the piece and by the box of 12 with an extra barcode and two batches, a mask whose batch
// holds nothing, and the administrator at the till with the settings a new database has.

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "pos/session.h"
#include "posting/uncheck.h"
#include "tests/support/test_db.h"

#include <deque>
#include <vector>

namespace pos_tests {

inline const QString kStore = QStringLiteral("100001");
inline const QString kSyringe = QStringLiteral("10000001");
inline const QString kSyringeBarcode = QStringLiteral("6901234567890");
inline const QString kBoxBarcode = QStringLiteral("6901234567906");    // a box of 12
inline const QString kExtraBarcode = QStringLiteral("6901234567913");  // with the remark "(促销装)"
inline const QString kMask = QStringLiteral("10000002");
inline const QString kMaskBarcode = QStringLiteral("6909876543210");
inline const QString kFirstSale = QStringLiteral("XS22082810001");

// Notices and questions go into one list, shown, in the order they came up. Questions take their
// replies from the front of answers; once that is empty, or if it was not filled, the reply is
// yes.
struct ScriptedPrompts : posting::OperatorPrompts {
    void notice(const QString& text) override { shown.push_back(text); }
    bool confirm(const QString& text) override
    {
        shown.push_back(text);
        if (answers.empty())
            return true;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::deque<bool> answers;
    std::vector<QString> shown;
};

struct TillFixture {
    // t must stay declared ahead of dm: members are initialised in order of declaration, and dm is
    // a reference taken from t.
    testing_support::TestDatabase t{testing_support::TestDatabase::Tables::All};
    db::TF_DataModule& dm = t.dm();
    common::RunState state;
    pos::TillSession session;

    TillFixture()
    {
        const char* goods = "insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_sccs,g_sptm,g_pjjj,g_jj,"
                            "g_sj,g_lsj,g_dzll,gc_sn,g_jy,g_kc) values (?,?,?,?,?,'国械注准1','康华',?,6,6,?,?,1,'1000',0,0)";
        dm.execSql(QString::fromUtf8(goods), {kSyringe, QStringLiteral("注射器"), QStringLiteral("ZSQ"), QStringLiteral("支"),
                                              QStringLiteral("5ml/支"), kSyringeBarcode, 12.0, 13.0});
        dm.execSql(QString::fromUtf8(goods), {kMask, QStringLiteral("口罩"), QStringLiteral("KZ"), QStringLiteral("只"),
                                              QStringLiteral("平面"), kMaskBarcode, 1.0, 1.2});
        // The box costs 110 while twelve pieces at 12 would come to 144, so a box priced from the
        // base unit shows up in a test.
        dm.execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_sj,g_lsj) values (?,'盒',?,12,110,130)"),
                   {kSyringe, kBoxBarcode});
        dm.execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values (?,?,'(促销装)')"),
                   {kSyringe, kExtraBarcode});
        // B1 goes in before B0 though B0 expires earlier, so taking batches by entry would give a
        // different result from taking them by expiry.
        addBatch(kSyringe, QStringLiteral("B1"), QStringLiteral("2024-05"), 10);
        addBatch(kSyringe, QStringLiteral("B0"), QStringLiteral("2023-12"), 5);
        addBatch(kMask, QStringLiteral("K1"), QStringLiteral("2025-01"), 0);
        dm.execSql(QStringLiteral("update jxc_user set u_xs=1"));
        dm.execSql(QStringLiteral("update jxc_ckxx set ck_pos=1 where ck_sn=?"), {kStore});
        state.curOperatorCode = QStringLiteral("100001");
        state.curOperatorName = QStringLiteral("admin");
        state.curRoleCode = QStringLiteral("100001");
        // The stored settings are loaded first and the assignments below override single fields;
        // in the opposite order the loaded values could replace them.
        common::loadSystemSettings(dm, state);
        state.multiUnitEnabled = true;
        state.allowNegativeStock = false;
        state.forbidExpiredSale = false;
        state.roundTotals = false;
        state.salePriceDefault = 0;
        state.isMemberDay = false;
        state.minDiscount = 0;
        state.posAllowPriceEdit = false;
        session.saleNo = kFirstSale;
    }

    // Keeps the store's stock and its batches in step: the quantity is added to jxc_kcsp and also
    // stands in a new jxc_tkc row. The syringe batches of 10 and 5 leave 15 in kc_sl and kc_zsl.
    void addBatch(const QString& goods, const QString& batch, const QString& expiry, double qty)
    {
        // An empty value means the store has no row for these goods yet. One is created with zero
        // quantities, so that the update below has something to add to.
        if (dm.getSqlValue(QStringLiteral("select 1 from jxc_kcsp where g_sn=? and ck_sn=?"), {goods, kStore}).isEmpty())
            dm.execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values (?,?,0,0,6)"),
                       {goods, kStore});
        dm.execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl+?, kc_zsl=kc_zsl+? where g_sn=? and ck_sn=?"),
                   {qty, qty, goods, kStore});
        dm.execSql(QStringLiteral("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) "
                                  "values (?,?,?,?,'2022-01-01','M1',?)"),
                   {goods, kStore, batch, expiry, qty});
    }

    QString value(const QString& sql, const db::Params& params = {}) { return dm.getSqlValue(sql, params); }
    // The columns of the first row of a statement, "|" between them.
    QString row(const QString& sql, const db::Params& params = {})
    {
        db::Dataset& q = dm.openSelectQuery(sql, params);
        QStringList cells;
        for (int c = 0; !q.isEmpty() && c < q.fieldCount(); ++c)
            cells << q.text(0, c);
        q.close();
        return cells.join(u'|');
    }
    // Columns of the sale's lines in the order they were rung up, "|" between columns and ";"
    // between lines.
    QString lines(const char* columns, const QString& number = kFirstSale)
    {
        // The columns are pasted into the statement as text, while the number is bound. A sale
        // without lines gives an empty string, which tests use to show that nothing was added.
        db::Dataset& q = dm.openSelectQuery(
            QStringLiteral("select %1 from jxc_lsxssp where gl_djh=? order by id").arg(QString::fromLatin1(columns)), {number});
        QStringList rows;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c)
                cells << q.text(r, c);
            rows << cells.join(u'|');
        }
        q.close();
        return rows.join(u';');
    }
};

}  // namespace pos_tests
