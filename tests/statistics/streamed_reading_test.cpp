// The goods detail over more rows than a first screen: the window shows the first rows while
// the rest is still being read, a writer on another connection goes on meanwhile, and closing
// the window stops the reading and leaves nothing open; and what the window gives (footers,
// count, a filter, locate, export, print) is the same whether it read its rows at once or in
// the background.

#include "db/errors.h"
#include "report/engine/output.h"
#include "statistics/windows/goods_sales_window.h"
#include "tests/report/pdf_text.h"
#include "tests/statistics/fixture.h"
#include "tests/support/xlsx_check.h"
#include "ui/data_grid.h"
#include "ui/messages.h"
#include "ui/save_type.h"

#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

using namespace statistics;
using statistics_tests::Db;

namespace {

// Rows in several blocks, and more than twice what a first screen takes.
constexpr int kRows = 2 * db::Dataset::kFirstRows + 137;

void manySales(Db& d)
{
    d.dm().execSql(QStringLiteral(R"(
        insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, gl_dj, gl_sl, gl_je,
                                   gl_taxje, gl_zje, gl_cbj, gl_zcb, gl_lr, ghs_sn, ghs_name, ck_sn, ck_name, u_name)
        with recursive n(i) as (select 1 union all select i+1 from n where i<?)
        select 'xs', 'XS'||i, '2024-03-0'||(1+i%9), 'G1', '医用纱布', 'YYSB', '包', '5ml/支', 10, 1+i%3, 10*(1+i%3),
               0, 10*(1+i%3), 6, 6*(1+i%3), 4*(1+i%3), 'K1', '仁和诊所', 'C1', '一号库', '张三' from n)"),
                   {kRows});
}

db::Dataset& detailRows(Db& d)
{
    return d.dm().query(goodsStatistic(GoodsPage::Detail).dataset);
}

ui::DataGrid* detailGrid(TF_Spxstj& w)
{
    return w.goodsTab->gridOf(goodsStatistic(GoodsPage::Detail));
}

void untilRead(db::Dataset& rows)
{
    QEventLoop loop;
    QObject::connect(&rows, &db::Dataset::readingEnded, &loop, &QEventLoop::quit);
    if (rows.reading())
        loop.exec();
}

// Whether another connection finds the ledger held by someone: on the file a reader's snapshot
// keeps a checkpoint from emptying the log; on the server a session's lock on the table keeps
// another from taking it whole.
bool ledgerHeld(db::TF_DataModule& other)
{
    if (other.ADOConn.engine() == db::Engine::SQLite) {
        db::Statement checkpoint(other.ADOConn, QStringLiteral("pragma wal_checkpoint(TRUNCATE)"));
        return checkpoint.step() && checkpoint.value(0).toInteger() != 0;
    }
    db::Transaction tx(other.ADOConn);
    try {
        other.execSql(QStringLiteral("lock table jxc_goodslist in access exclusive mode nowait"));
    } catch (const db::BusyError&) {
        return true;
    }
    return false;
}

}  // namespace

TEST(StreamedReading, TheGoodsDetailShowsItsFirstRowsWhileReadingAndClosingStopsIt)
{
    Db d;
    manySales(d);
    ui::ScriptedMessages messages;
    const auto other = d.t.secondUser();
    TF_Spxstj w(d.dm(), d.state);
    w.show();

    db::Dataset& rows = detailRows(d);
    ui::DataGrid* grid = detailGrid(w);
    ASSERT_TRUE(rows.reading());
    EXPECT_EQ(grid->model()->rowCount(), db::Dataset::kFirstRows);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), rows.text(0, rows.fieldIndex(u"gl_djh")));
    EXPECT_EQ(grid->progressText(), QStringLiteral("已读取 %1 行…").arg(db::Dataset::kFirstRows));
    EXPECT_TRUE(grid->footerText(u"gl_djh").isEmpty());

    // The operator's own connection and another program's both write meanwhile.
    d.dm().execSql(QStringLiteral("update jxc_goods set g_name='医用纱布' where g_sn='G1'"));
    {
        db::Transaction tx(other->ADOConn);
        other->execSql(QStringLiteral("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn) "
                                      "values ('cj', 'CJ9', '2024-03-01', 'G2')"));
        tx.commit();
    }

    w.findChild<QPushButton*>(QStringLiteral("btn_Exit"))->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(rows.reading());
    EXPECT_FALSE(rows.active());
    EXPECT_TRUE(grid->progressText().isEmpty());
    EXPECT_FALSE(ledgerHeld(*other));
    EXPECT_TRUE(messages.shown.empty());
}

namespace {

QStringList footers(ui::DataGrid& grid)
{
    QStringList out;
    for (const char* field : {"gl_djh", "gl_sl", "gl_zcb", "gl_je", "gl_zje", "gl_lr"})
        out << grid.footerText(QString::fromLatin1(field));
    return out;
}

QStringList viewRows(db::Dataset& rows)
{
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r)
        out << rows.text(r, rows.fieldIndex(u"gl_djh")) + u' ' + rows.text(r, rows.fieldIndex(u"gl_kdrq"));
    return out;
}

struct Case {
    const char* name;
    // What the window gives, the window having just shown its first rows.
    std::function<QStringList(Db&, TF_Spxstj&)> run;
};

const Case kCases[] = {
    {"footers and count once read",
     [](Db& d, TF_Spxstj& w) {
         untilRead(detailRows(d));
         return footers(*detailGrid(w));
     }},
    {"a filter set while reading",
     [](Db& d, TF_Spxstj&) {
         db::Dataset& rows = detailRows(d);
         const int number = rows.fieldIndex(u"gl_djh");
         rows.setFilter([number](const db::RowRef& row) { return row.value(number).toText().endsWith(u'7'); });
         QStringList out = viewRows(rows);
         out << QString::number(rows.sum(u"gl_zje"));
         return out;
     }},
    {"locate of a row not read yet",
     [](Db& d, TF_Spxstj& w) {
         db::Dataset& rows = detailRows(d);
         const bool found = rows.locate(u"gl_djh", QStringLiteral("XS9"));
         return QStringList{found ? QStringLiteral("found") : QStringLiteral("none"), QString::number(rows.recNo()),
                            QString::number(detailGrid(w)->view()->currentIndex().row())};
     }},
    {"export while reading",
     [](Db& d, TF_Spxstj& w) {
         ui::ScriptedFileTypes files;
         const QString xlsx = d.t.folder() + QStringLiteral("detail.xlsx");
         QFile::remove(xlsx);
         files.files = {xlsx};
         files.types = {QStringLiteral("(*.xlsx)")};
         w.findChild<QPushButton*>(QStringLiteral("btn_Export"))->click();
         const testing_support::XlsxContent content = testing_support::readXlsx(xlsx);
         QStringList out{content.ok ? QStringLiteral("ok") : content.error};
         for (const QStringList& row : content.rows)
             out << row.mid(0, 9).join(u'|');
         return out;
     }},
    {"print while reading",
     [](Db& d, TF_Spxstj& w) {
         const QString pdf = d.t.folder() + QStringLiteral("detail.pdf");
         QFile::remove(pdf);
         w.ctx.printOutput = [pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
         w.findChild<QPushButton*>(QStringLiteral("btn_Prin"))->click();
         const QStringList pages = testing_support::pdfPages(pdf);
         return QStringList{QString::number(pages.size()), pages.value(0), pages.value(int(pages.size()) - 1)};
     }},
};

}  // namespace

TEST(StreamedReading, AWindowReadInTheBackgroundGivesWhatOneReadAtOnceGives)
{
    Db d;
    manySales(d);
    shipTemplate(d, "spxstjmxb.fr3");
    for (const Case& c : kCases) {
        QStringList results[2];
        for (const bool streamed : {false, true}) {
            ui::ScriptedMessages messages;
            TF_Spxstj w(d.dm(), d.state);
            detailRows(d).setStreamed(streamed);
            w.show();
            EXPECT_EQ(detailRows(d).reading(), streamed) << c.name;
            results[streamed] = c.run(d, w);
            EXPECT_TRUE(messages.shown.empty()) << c.name;
            w.reject();
        }
        // Only where they part, not thousands of rows.
        EXPECT_EQ(results[1].size(), results[0].size()) << c.name;
        const auto diff = std::mismatch(results[0].begin(), results[0].end(), results[1].begin(), results[1].end());
        if (diff.first != results[0].end())
            ADD_FAILURE() << c.name << ": read at once " << diff.first->toStdString() << ", in the background "
                          << (diff.second != results[1].end() ? diff.second->toStdString() : std::string("nothing"));
        EXPECT_GT(results[0].size(), 1) << c.name;
    }
}
