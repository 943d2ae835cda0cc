// Figures of the member window on 100,000 members: the member query as the window opens it
// (statement, rows read), the query with a key, and opening the window with its grid painted.

#include "common/run_state.h"
#include "common/settings.h"
#include "db/data_module.h"
#include "db/schema/all_tables.h"
#include "members/members.h"
#include "members/windows/member_window.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMembers = 100000;

struct Fixture {
    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        dm = std::make_unique<db::TF_DataModule>(dir.path() + u'/');
        dm->ADOConn.open(dm->dataFolder() + QStringLiteral("jxc.mdb"), db::OpenMode::ReadWriteCreate);
        db::schema::createAllTables(*dm);
        state.curOperatorName = QStringLiteral("admin");
        state.curOperatorCode = QStringLiteral("100001");
        state.curRoleCode = QStringLiteral("100001");
        common::loadSystemSettings(*dm, state);

        // Cards with the fields a shop fills in: names, phones, birthdays, balances and points.
        db::Transaction tx(dm->ADOConn);
        const char16_t* names[] = {u"张伟", u"王芳", u"李娜", u"刘洋", u"陈静", u"杨磊"};
        db::Statement st(dm->ADOConn, QStringLiteral(
            "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_status,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_ye,hy_zje,"
            "hy_jrrq,hy_sj,hy_qx,hy_cs,hy_sex,hy_sr,hy_tele,hy_mobile,hy_email,hy_address,hy_note) values "
            "(?,?,?,?,?,'100001','100001',?,?,?,0,?,'2020-01-01',1,0,0,?,?,?,?,?,?,'')"));
        for (int i = 0; i < kMembers; ++i) {
            st.bind({QString::number(100002 + i), QStringLiteral("8%1").arg(i, 9, 10, QChar(u'0')),
                     QString::fromUtf16(names[i % 6]) + QString::number(i), QStringLiteral("ZW%1").arg(i), i % 20 != 0 ? 1 : 0,
                     double(i % 900), double(i % 1500), (i % 300) * 10.5, (i % 700) * 3.25, QString::fromUtf16(i % 2 ? u"男" : u"女"),
                     QStringLiteral("19%1-%2-%3").arg(60 + i % 40).arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
                     QStringLiteral("0512%1").arg(i, 7, 10, QChar(u'0')), QStringLiteral("139%1").arg(i, 8, 10, QChar(u'0')),
                     QStringLiteral("m%1@example.com").arg(i), QStringLiteral("苏州市工业园区星湖街%1号").arg(i % 999)});
            st.step();
            st.reset();
        }
        tx.commit();
    }
    QTemporaryDir dir;
    std::unique_ptr<db::TF_DataModule> dm;
    common::RunState state;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void runQuery(Fixture& f, const members::Statement& s)
{
    db::Dataset& q = f.dm->query(u"Q_Hyxx");
    f.dm->openQuery(q, s.sql, s.params);
    benchmark::DoNotOptimize(q.recordCount());
}

// The whole list, as F2 with nothing typed lists it.
void BM_MemberQueryAll(benchmark::State& state)
{
    auto& f = fixture();
    const members::Statement s = members::memberListStatement({}, {}, members::StatusFilter::All);
    for (auto _ : state)
        runQuery(f, s);
}
BENCHMARK(BM_MemberQueryAll)->Unit(benchmark::kMillisecond);

// A part of a mobile number, looked for in five fields of every card.
void BM_MemberQueryByKey(benchmark::State& state)
{
    auto& f = fixture();
    const members::Statement s = members::memberListStatement(QStringLiteral("1390001"), {}, members::StatusFilter::Usable);
    for (auto _ : state)
        runQuery(f, s);
}
BENCHMARK(BM_MemberQueryByKey)->Unit(benchmark::kMillisecond);

// The window as the main window opens it: its four pages, the class list, the member query
// and the grid painted.
void BM_OpenMemberWindow(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        members::TF_Hygl w(*f.dm, f.state);
        w.show();
        w.repaint();
        benchmark::DoNotOptimize(f.dm->query(u"Q_Hyxx").recordCount());
        state.PauseTiming();
        w.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMemberWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
