/*
 * Gives the print tests a database with a small set of linked master rows, plus helpers that add
 * documents to it. PrintFixture fills the master tables and the run state when it is built; a test
 * then adds its sales, ledger rows or other documents and passes dm() and state to the code under
 * test. Rows go in directly through insertRow, so nothing is worked out or checked on the way, and
 * amounts and statuses are just what the caller gives.
 */
#pragma once
// Stored documents for the print tests: a warehouse, staff, a customer, a supplier, products
// and documents of every printed kind, written straight into their tables.

#include "common/run_state.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace testing_support {

using Columns = std::initializer_list<std::pair<const char*, db::Value>>;

// Builds one insert from the column list. Names, marks and values are collected in the same loop,
// so the n-th mark belongs to the n-th value. Values are bound, which lets a text with a quote
// mark such as O'Neil through; the table and column names are put into the SQL as they are.
inline void insertRow(db::TF_DataModule& dm, const char* table, Columns columns)
{
    QStringList names, marks;
    db::Params values;
    for (const auto& [name, value] : columns) {
        names << QString::fromLatin1(name);
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    dm.execSql(QStringLiteral("insert into %1 (%2) values (%3)").arg(QLatin1String(table), names.join(u','), marks.join(u',')),
               values);
}

// Owns the database and the run state, so both last as long as the fixture. Tests change state
// freely between calls to try other settings.
class PrintFixture {
public:
    // Warehouse, staff, customer and supplier share the code 200001. The products refer to
    // supplier 200001 and class 900001, so deleting those rows later leaves references without a
    // target.
    PrintFixture() : db_(TestDatabase::Tables::All)
    {
        auto& dm = db_.dm();
        insertRow(dm, "jxc_ckxx", {{"ck_sn", "200001"}, {"ck_name", "器械仓"}});
        insertRow(dm, "jxc_ckxx", {{"ck_sn", "200002"}, {"ck_name", "门店仓"}});
        insertRow(dm, "jxc_user", {{"u_sn", "200001"}, {"u_name", "王经手"}});
        insertRow(dm, "jxc_khxx", {{"kh_sn", "200001"}, {"kh_name", "O'Neil 康复诊所"}, {"kh_lxr", "李医生"},
                                   {"kh_tele", "0571-8888"}, {"kh_address", "杭州市"}, {"kh_xkzh", "XK-1"},
                                   {"kh_zczh", "ZC-1"}, {"kh_note", "月结"}});
        insertRow(dm, "jxc_ghsxx", {{"ghs_sn", "200001"}, {"ghs_name", "华东医疗器械公司"}, {"ghs_lxr", "赵经理"},
                                    {"ghs_xkzh", "GXK-9"}, {"ghs_zczh", "GZC-9"}});
        insertRow(dm, "jxc_goodsclass", {{"gc_sn", "900001"}, {"gc_name", "防护用品"}});
        product("P001", "医用口罩", 2.5);
        product("P002", "体温计", 30);
        product("P003", "创可贴", 1.2);

        state.curOperatorName = QStringLiteral("admin");
        state.companyName = QStringLiteral("康宁医疗器械有限公司");
        state.companyPhone = QStringLiteral("0571-1234567");
        state.companyContact = QStringLiteral("张三");
        state.companyAddress = QStringLiteral("杭州市西湖区");
        state.totalDecimals = 2;
        state.printLineOrder = 0;
        // Both price rights are on, so by default no price is held back for want of a right.
        state.canSeeCostPrice = state.canSeeSalePrice = true;
    }

    db::TF_DataModule& dm() { return db_.dm(); }
    TestDatabase& database() { return db_; }

    // Copies the shipped templates (the *.fr3 files of `from`) into the program folder's report/.
    void shipTemplates(const QString& from)
    {
        // The folder path is joined without a separator, so folder() has to end in one.
        // QFile::copy does not overwrite: a template already in report/ keeps its content.
        const QString to = db_.folder() + QStringLiteral("report/");
        QDir().mkpath(to);
        const QDir source(from);
        for (const QString& name : source.entryList({QStringLiteral("*.fr3")}))
            QFile::copy(source.filePath(name), to + name);
    }

    // The barcode is 690 followed by the code, for example 690P001. Unit, class, supplier and
    // maker are the same for each product.
    void product(const char* code, const char* name, double salePrice)
    {
        insertRow(dm(), "jxc_goods", {{"g_sn", code}, {"g_name", name}, {"gg_name", "标准"}, {"dw_name", "盒"},
                                      {"gc_sn", "900001"}, {"ghs_sn", "200001"}, {"g_sj", salePrice},
                                      {"g_sptm", QStringLiteral("690%1").arg(QLatin1String(code))}, {"g_sccs", "某厂"}});
    }

    // A sale with its lines: each line a product, quantity and price; amounts follow.
    void sale(const QString& no, std::initializer_list<std::tuple<const char*, double, double>> lines,
              const char* status = "1", const char* settlement = "0", double due = 0, double paid = 0)
    {
        // The amounts in the header are not summed from the lines. A sale with lines worth 35 can
        // carry 100 as due, which lets a test tell the two sources apart. By default it is
        // approved and settled in full.
        insertRow(dm(), "jxc_lsxsd", {{"gl_djh", no}, {"kh_sn", "200001"}, {"ck_sn", "200001"}, {"u_sn", "200001"},
                                      {"ls_xsrq", "2022-08-28"}, {"ls_yfje", due}, {"ls_sfje", paid}, {"ls_status", status},
                                      {"ls_jsfs", settlement}, {"a_name", "admin"}, {"ls_note", "加急"}});
        // Batches are numbered B1, B2 and so on within the sale, so two lines of the same product
        // differ in their batch.
        int batch = 0;
        for (const auto& [code, qty, price] : lines)
            saleLine(no, code, qty, price, QStringLiteral("B%1").arg(++batch));
    }

    // ls_je is the amount before the discount and ls_zje the one after it. The discount is a
    // factor: 1 leaves the amount as it is, and 0 brings ls_zje to 0.
    void saleLine(const QString& no, const char* code, double qty, double price, const QString& batch, double discount = 1)
    {
        insertRow(dm(), "jxc_lsxssp", {{"gl_djh", no}, {"g_sn", code}, {"ls_sl", qty}, {"ls_dj", price}, {"ls_taxdj", price},
                                       {"ls_dzl", discount}, {"ls_je", qty * price}, {"ls_zje", qty * price * discount},
                                       {"t_ph", batch}, {"dw_name", "盒"}, {"a_name", "admin"}});
    }

    // Many sale lines of one product, for the page tests.
    void saleWithLines(const QString& no, int count)
    {
        // One transaction spans the header and its lines, which spares a commit for each insert.
        db::Transaction tx(dm().ADOConn);
        sale(no, {});
        // Odd lines are P001 and even ones P002. The quantity equals the line number, so a printed
        // quantity shows which line it came from.
        for (int i = 1; i <= count; ++i)
            saleLine(no, i % 2 ? "P001" : "P002", i, 1, QStringLiteral("B%1").arg(i));
        tx.commit();
    }

    // The date is fixed, so a second call for the same customer gives a row of the same day. Which
    // one is the latest then depends on the order of the calls.
    void ledgerBalance(const char* customer, double balance)
    {
        insertRow(dm(), "jxc_ysyfk", {{"k_ghskh", customer}, {"k_type", "kh"}, {"k_rq", "2022-08-01"}, {"k_ljje", balance}});
    }

    // Returns the log texts in the order they were written. They are copied out before the query
    // is closed.
    QStringList logTexts()
    {
        QStringList out;
        db::Dataset& q = dm().openSelectQuery(QStringLiteral("select log_note from jxc_log order by id"));
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(u"log_note").asString();
        q.close();
        return out;
    }

    common::RunState state;

private:
    TestDatabase db_;
};

}  // namespace testing_support
