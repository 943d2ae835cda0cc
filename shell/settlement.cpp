#include "shell/settlement.h"

#include "db/connection.h"
#include "db/data_module.h"
#include "db/errors.h"
#include "shell/backup.h"
#include "shell/texts.h"

#include <QDateTime>
#include <functional>
#include <iterator>
#include <vector>

namespace shell {

namespace {

// One history row: the documents of a kind approved up to the cut-off (`approved` names the
// header's condition, "" for every row), the quantity and the amount, each from the header
// (alias b) or from its lines (alias a, joined on `join`).
struct HistoryKind {
    const char16_t* item;
    const char* header;
    const char* approved;
    const char* date;
    const char* lines;        // "" when quantity and amount come from the header
    const char* join;
    const char* quantity;     // an expression over the lines, or over the header when no lines
    const char* amount;       // "0" for none
    bool amountFromLines;
};

const HistoryKind kHistory[] = {
    {u"采购进货单", "jxc_jhd", "b.j_status=1", "j_jhrq", "jxc_jhsp", "j_sn", "a.jh_sl", "b.j_yfje", false},
    {u"采购退货单", "jxc_thd", "b.th_status=1", "th_thrq", "jxc_thsp", "gl_djh", "a.th_sl", "-b.th_yfje", false},
    {u"商品销售单", "jxc_lsxsd", "b.ls_status=1", "ls_xsrq", "jxc_lsxssp", "gl_djh", "a.ls_sl", "b.ls_yfje", false},
    {u"顾客退货单", "jxc_xsthd", "b.th_status=1", "th_xsrq", "jxc_xsthsp", "gl_djh", "a.th_sl", "-b.th_yfje", false},
    {u"商品入库单", "jxc_rkd", "b.rk_status=1", "rk_rq", "jxc_rksp", "gl_djh", "a.rk_sl", "0", false},
    {u"商品出库单", "jxc_ckd", "b.ck_status=1", "ck_rq", "jxc_cksp", "gl_djh", "a.ck_sl", "0", false},
    {u"库存调拨单", "jxc_kcdbd", "b.db_status=1", "db_dbrq", "jxc_dbsp", "gl_djh", "a.db_sl", "0", false},
    {u"商品报损单", "jxc_bsd", "b.bs_status=1", "bs_bsrq", "jxc_bssp", "gl_djh", "a.bs_sl", "a.bs_zje", true},
    {u"商品报溢单", "jxc_byd", "b.by_status=1", "by_byrq", "jxc_bysp", "gl_djh", "a.by_sl", "a.by_zje", true},
    {u"被拆分商品", "jxc_cfd", "b.cf_status=1", "cf_cfrq", "", "", "b.cf_sl", "b.cf_sl*b.cf_cbj", false},
    {u"拆分成的商品", "jxc_cfd", "b.cf_status=1", "cf_cfrq", "jxc_cfsp", "gl_djh", "a.cf_sl", "a.cf_zje", true},
    {u"捆绑成的商品", "jxc_kbd", "b.kb_status=1", "kb_kbrq", "", "", "b.kb_sl", "b.kb_sl*b.kb_cbj", false},
    {u"被捆绑的商品", "jxc_kbd", "b.kb_status=1", "kb_kbrq", "jxc_kbsp", "gl_djh", "a.kb_sl", "a.kb_zje", true},
    {u"库存盘点单", "jxc_kcpd", "b.pd_status=1", "pd_rq", "", "", "b.pd_sl", "b.kc_sl", false},
    {u"客户借货单", "jxc_khjh", "", "jh_rq", "jxc_khjhsp", "gl_djh", "a.jh_sl", "a.jh_zje", true},
    {u"费用及收入--费用", "jxc_yyfy", "b.fy_flag='1'", "fy_rq", "", "", "0", "b.fy_je", false},
    {u"费用及收入--收入", "jxc_yyfy", "b.fy_flag='2'", "fy_rq", "", "", "0", "b.fy_je", false},
    {u"赠品兑换单", "jxc_dhd", "", "dh_dhrq", "", "", "b.dh_sl", "0", false},
    {u"采购订单", "jxc_cgd", "b.j_status=1", "j_jhrq", "jxc_cgsp", "gl_djh", "a.jh_sl", "b.j_yfje", false},
    {u"销售订单", "jxc_xsd", "b.ls_status=1", "ls_xsrq", "jxc_xssp", "gl_djh", "a.ls_sl", "b.ls_yfje", false},
};

// Documents deleted whatever their status: lines first (those of the headers that go), then
// headers; a table without lines has "" for them.
struct DeletedKind {
    const char* lines;
    const char* header;
    const char* date;
    const char* join;
};

const DeletedKind kDeleted[] = {
    {"jxc_jhsp", "jxc_jhd", "j_jhrq", "j_sn"},       {"jxc_thsp", "jxc_thd", "th_thrq", "gl_djh"},
    {"jxc_lsxssp", "jxc_lsxsd", "ls_xsrq", "gl_djh"}, {"jxc_xsthsp", "jxc_xsthd", "th_xsrq", "gl_djh"},
    {"jxc_rksp", "jxc_rkd", "rk_rq", "gl_djh"},       {"jxc_cksp", "jxc_ckd", "ck_rq", "gl_djh"},
    {"jxc_dbsp", "jxc_kcdbd", "db_dbrq", "gl_djh"},   {"jxc_bssp", "jxc_bsd", "bs_bsrq", "gl_djh"},
    {"jxc_bysp", "jxc_byd", "by_byrq", "gl_djh"},     {"jxc_cfsp", "jxc_cfd", "cf_cfrq", "gl_djh"},
    {"jxc_kbsp", "jxc_kbd", "kb_kbrq", "gl_djh"},     {"", "jxc_jhgl", "jh_rq", ""},
    {"jxc_kcpdsp", "jxc_kcpd", "pd_rq", "gl_djh"},    {"", "jxc_kcjs", "js_rq", ""},
    {"jxc_posxssp", "jxc_posxsd", "pos_xsrq", "gl_djh"}, {"jxc_cgsp", "jxc_cgd", "j_jhrq", "gl_djh"},
    {"jxc_xssp", "jxc_xsd", "ls_xsrq", "gl_djh"},     {"", "jxc_tempspbd", "t_rq", ""},
    {"jxc_dhzp", "jxc_dhd", "dh_dhrq", "gl_djh"},     {"jxc_khjhsp", "jxc_khjh", "jh_rq", "gl_djh"},
    {"", "jxc_crk", "crk_rq", ""},                    {"", "jxc_kdd", "kd_rq", ""},
};

// After the folds: vouchers, expenses and incomes, the operator log.
const DeletedKind kDeletedAfterFolds[] = {
    {"", "jxc_ysyfk_dj", "k_rq", ""},
    {"", "jxc_yyfy", "fy_rq", ""},
    {"", "jxc_log", "log_time", ""},
};

QString historyStatement(const HistoryKind& k)
{
    const QString header = QString::fromLatin1(k.header);
    const QString where = QStringLiteral("b.%1<=?").arg(QString::fromLatin1(k.date))
                          + (*k.approved ? QStringLiteral(" and ") + QString::fromLatin1(k.approved) : QString());
    const QString fromHeader = QStringLiteral(" from %1 b where %2").arg(header, where);
    const QString fromLines = *k.lines ? QStringLiteral(" from %1 a, %2 b where a.%3=b.%3 and %4")
                                             .arg(QString::fromLatin1(k.lines), header, QString::fromLatin1(k.join), where)
                                       : fromHeader;
    const QString quantity = QStringLiteral("coalesce((select sum(%1)%2), 0)").arg(QString::fromLatin1(k.quantity), fromLines);
    const QString amount = QStringLiteral("coalesce((select sum(%1)%2), 0)")
                               .arg(QString::fromLatin1(k.amount), k.amountFromLines ? fromLines : fromHeader);
    return QStringLiteral("insert into jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) "
                          "select ?, ?, ?, (select count(*)%1), %2, %3")
        .arg(fromHeader, quantity, amount);
}

void deleteDocuments(db::Connection& conn, const DeletedKind& k, const QString& bound)
{
    const QString header = QString::fromLatin1(k.header);
    const QString date = QString::fromLatin1(k.date);
    if (*k.lines) {
        const QString join = QString::fromLatin1(k.join);
        conn.exec(QStringLiteral("delete from %1 where %2 in (select %2 from %3 where %4<=?)")
                      .arg(QString::fromLatin1(k.lines), join, header, date),
                  {bound});
    }
    conn.exec(QStringLiteral("delete from %1 where %2<=?").arg(header, date), {bound});
}

// On the file, a delete of half a ledger row by row through its indexes costs many times the
// delete itself: the indexes are set aside and built again once the fold is done, inside the
// same transaction. The server keeps its indexes.
class IndexesSetAside {
public:
    IndexesSetAside(db::Connection& conn, const QString& table) : conn_(conn)
    {
        if (conn.engine() != db::Engine::SQLite)
            return;
        {
            db::Statement st(conn, QStringLiteral("select name, sql from sqlite_master where type='index' and "
                                                  "tbl_name=? collate nocase and sql is not null"));
            st.bind({table});
            while (st.step())
                indexes_.push_back({st.value(0).toText(), st.value(1).toText()});
        }
        for (const auto& [name, sql] : indexes_)
            conn.exec(QStringLiteral("drop index ") + db::identifier(name));
    }
    void restore()
    {
        for (const auto& [name, sql] : indexes_)
            conn_.exec(sql);
        indexes_.clear();
    }

private:
    db::Connection& conn_;
    std::vector<std::pair<QString, QString>> indexes_;
};

class CacheForLargeWork {
public:
    explicit CacheForLargeWork(db::Connection& conn) : conn_(conn)
    {
        if (conn.engine() != db::Engine::SQLite)
            return;
        before_ = db::sqlValueText(conn, QStringLiteral("pragma cache_size"), {});
        conn.exec(QStringLiteral("pragma cache_size=-262144"));   // 256 MB
    }
    ~CacheForLargeWork()
    {
        if (before_.isEmpty())
            return;
        try {
            conn_.exec(QStringLiteral("pragma cache_size=") + QString::number(before_.toLongLong()));
        } catch (const db::DbError&) {
            // The connection keeps the larger cache until it closes.
        }
    }

private:
    db::Connection& conn_;
    QString before_;
};

// Deletes every row of `table` dated up to the bound but the last one of each account: the
// highest id at the account's latest date among the rows `eligible` admits; then `fold` turns
// what is left up to the bound into the opening rows.
void keepLastRowPerAccount(db::Connection& conn, const QString& table, const QString& account, const QString& date,
                           const QString& eligible, const QString& bound, const std::function<void()>& fold)
{
    // The rows kept are found along the indexes before they are set aside: the last of each
    // account in date and id order, the one no row follows. The delete asks for each row
    // whether it is kept, which the server does as one join whatever it guesses of the kept
    // rows' number; asked "not in" their list, it goes through the list row by row once it
    // guesses the list too large for its memory.
    conn.exec(QStringLiteral("create temporary table settle_kept (id bigint primary key)"));
    conn.exec(QStringLiteral("insert into settle_kept "
                             "select id from (select id, lead(id) over (partition by %2 order by %3, id) as next_id "
                             "from %1 where %3<=?%4) k where next_id is null")
                  .arg(table, account, date, eligible.isEmpty() ? QString() : QStringLiteral(" and ") + eligible),
              {bound});
    IndexesSetAside indexes(conn, table);
    conn.exec(QStringLiteral("delete from %1 where %2<=? and not exists (select 1 from settle_kept k where k.id=%1.id)")
                  .arg(table, date),
              {bound});
    conn.exec(QStringLiteral("drop table settle_kept"));
    fold();
    indexes.restore();
}

}  // namespace

QString settlementBound(const QDate& cut)
{
    return db::dateText(cut) + QStringLiteral(" 23:59:59");
}

bool settledOnOrAfter(db::Connection& conn, const QDate& cut)
{
    return !db::sqlValueText(conn, QStringLiteral("select nj_year from jxc_nj where nj_year>=? limit 1"), {db::dateText(cut)})
                .isEmpty();
}

QString settlementBackupFile(const QString& folder, const QString& accountSetName, const QDateTime& now)
{
    return withTrailingSeparator(folder) + accountSetName + QString::fromUtf16(kSettleBackupMark) + backupStamp(now)
           + QStringLiteral(".DAT");
}

void settle(db::Connection& conn, const QDate& cut, const QDate& today, const SettlementProgress& progress)
{
    const QString bound = settlementBound(cut);
    const QString mark = QString::fromUtf16(kCarriedMark);
    const int steps = int(std::size(kHistory)) + int(std::size(kDeleted)) + 4 + int(std::size(kDeletedAfterFolds)) + 1;
    int done = 0;
    auto stepDone = [&] {
        if (progress)
            progress(++done, steps);
    };

    // The file's page cache is made room for the folds and the indexes built again.
    CacheForLargeWork cache(conn);
    db::Transaction tx(conn);
    for (const HistoryKind& k : kHistory) {
        conn.exec(historyStatement(k), {db::dateText(today), db::dateText(cut), QString::fromUtf16(k.item), bound, bound, bound});
        stepDone();
    }
    for (const DeletedKind& k : kDeleted) {
        deleteDocuments(conn, k, bound);
        stepDone();
    }

    // Stock ledger: the last row of each product and warehouse becomes its opening row.
    keepLastRowPerAccount(conn, QStringLiteral("jxc_goodslist"), QStringLiteral("g_sn, ck_sn"), QStringLiteral("gl_kdrq"), {},
                          bound, [&] {
        conn.exec(QStringLiteral("update jxc_goodslist set gl_sl=gl_kc, gl_dj=gl_pjjj, gl_zje=gl_kczje, gl_je=gl_kczje, "
                                 "gl_sqje=gl_kczje, gl_sqsl=gl_kc, gl_djh='', gl_flag='qc', ghs_name=?, gl_note=?, gl_kdrq=? "
                                 "where gl_kdrq<=?"),
                  {mark, mark, bound, bound});
    });
    stepDone();

    // Invoice register: the last approved row of each party carries its balance; a party
    // without an open balance keeps none.
    keepLastRowPerAccount(conn, QStringLiteral("jxc_fpdjb"), QStringLiteral("fp_type, fp_ghskh"), QStringLiteral("fp_rq"),
                          QStringLiteral("fp_check<>0"), bound, [&] {
        conn.exec(QStringLiteral("delete from jxc_fpdjb where fp_ljje=0 and fp_rq<=?"), {bound});
        conn.exec(QStringLiteral("update jxc_fpdjb set gl_djh='', fp_yfje=fp_ljje, fp_sfje=0, fp_kpje=0, fp_djtxt=?, "
                                 "fp_note=?, fp_rq=? where fp_rq<=?"),
                  {mark, mark, bound, bound});
    });
    stepDone();

    // Cash journal: the last approved row of each account; pending rows up to the cut-off go.
    keepLastRowPerAccount(conn, QStringLiteral("jxc_xjyh"), QStringLiteral("xj_kmmc"), QStringLiteral("xj_rq"),
                          QStringLiteral("xj_chk='1'"), bound, [&] {
        conn.exec(QStringLiteral("update jxc_xjyh set xj_je=xj_ljje, gl_djh='', xj_note=?, xj_rq=?, xj_dlx=?, ghs_name='' "
                                 "where xj_rq<=?"),
                  {mark, bound, mark, bound});
    });
    stepDone();

    // Party ledger: the last row of each supplier and customer, none for a zero balance.
    keepLastRowPerAccount(conn, QStringLiteral("jxc_ysyfk"), QStringLiteral("k_type, k_ghskh"), QStringLiteral("k_rq"), {},
                          bound, [&] {
        conn.exec(QStringLiteral("delete from jxc_ysyfk where k_ljje=0 and k_rq<=?"), {bound});
        conn.exec(QStringLiteral("update jxc_ysyfk set gl_djh='', k_yfje=k_ljje, k_sfje=0, k_yhje=0, k_qcje=0, k_djtxt=?, "
                                 "k_note=?, k_rq=? where k_rq<=?"),
                  {mark, mark, bound, bound});
    });
    stepDone();

    for (const DeletedKind& k : kDeletedAfterFolds) {
        deleteDocuments(conn, k, bound);
        stepDone();
    }
    conn.exec(QStringLiteral("delete from jxc_nj where nj_sl=0 and nj_ds=0"));
    stepDone();
    tx.commit();
}

}  // namespace shell
