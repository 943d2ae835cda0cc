// An operator bound to warehouses sees in the stock kinds' pending and approved lists only the
// documents of his warehouses: a transfer when either of its warehouses is his. The approved
// lists' boxes: the days, a warehouse and a handler.

#include "stock/losses.h"
#include "stock/stock_count.h"
#include "stock/transfer.h"
#include "tests/stock/fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stock;
using stock_tests::kBranch;
using stock_tests::kMain;

namespace {

// The code of the third warehouse, inserted by the fixture below. The operator in bindToMain()
// happens to have the same digits, but that is a code of another kind.
const QString kThird = QStringLiteral("100003");

// A search of the approved documents of March 2024.
template <class Search>
Search march()
{
    // Works for each search type with text fields from and to; the other boxes keep their
    // defaults, so a test narrows one box at a time.
    Search s;
    s.from = QStringLiteral("2024-03-01");
    s.to = QStringLiteral("2024-03-31");
    return s;
}

// Lays down the same three documents per kind, once pending and once approved. The number tells
// which is which: in DB12 the 1 is the status and the 2 the second pair of warehouses.
struct BindingFixture : stock_tests::Fixture {
    BindingFixture()
    {
        dm.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100003','三号库',0)"));
        // The documents below name 100001 as their handler, so the user is added when the base
        // fixture has not done it already.
        if (value("select 1 from jxc_user where u_sn='100001'").isEmpty())
            dm.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name) values ('100001','admin')"));
        // Status 0 pending, 1 approved; each in the main, the branch and the third warehouse.
        for (int status : {0, 1}) {
            // The pairs are main to branch, branch to main, and branch to third. Losses and counts
            // have one warehouse and take the first of the pair, so the main warehouse has two
            // transfers (1 and 2) but only one loss and one count (1).
            for (const auto& [number, out, in] :
                 {std::tuple{"1", kMain, kBranch}, std::tuple{"2", kBranch, kMain}, std::tuple{"3", kBranch, kThird}}) {
                const QString no = QString::number(status) + QString::fromLatin1(number);
                dm.execSql(QStringLiteral("insert into jxc_kcdbd (gl_djh,db_status,ck_out,ck_in,u_sn,db_dbrq,a_name) "
                                          "values (?,?,?,?,'100001','2024-03-15','admin')"),
                           {QStringLiteral("DB") + no, status, out, in});
                dm.execSql(QStringLiteral("insert into jxc_bsd (gl_djh,bs_status,ck_sn,u_sn,bs_bsrq,a_name) "
                                          "values (?,?,?,'100001','2024-03-15','admin')"),
                           {QStringLiteral("BS") + no, status, out});
                // A count is inserted without a u_sn, unlike the transfers and losses.
                dm.execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_status,ck_sn,pd_rq,pd_sl,kc_sl,a_name) "
                                          "values (?,?,?,'2024-03-15',0,0,'admin')"),
                           {QStringLiteral("PD") + no, status, out});
            }
        }
    }
    // Turns the binding on in the run state and enters the operator's code in the main warehouse's
    // ck_asn, with the comma that belongs to the stored text. Both sides have to name the same
    // operator, 100003. It changes the fixture for good, so the unbound lists must be read first.
    void bindToMain()
    {
        state.operatorWarehouseBinding = true;
        state.curRoleCode = QStringLiteral("100002");
        state.curOperatorCode = QStringLiteral("100003");
        dm.execSql(QStringLiteral("update jxc_ckxx set ck_asn='100003,' where ck_sn=?"), {kMain});
    }
    // The numbers the statement lists, sorted, joined by ' '.
    QString numbers(const common::documents::Query& q)
    {
        // Every statement goes through this one named dataset, so the texts are copied out before
        // the next call opens it again.
        db::Dataset& ds = dm.query(u"Q_Kccx1");
        dm.openQuery(ds, q.first, q.second);
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.text(r, ds.fieldIndex(u"gl_djh"));
        // Sorted so that the expectations do not depend on the order a statement gives its rows
        // in.
        out.sort();
        return out.join(u' ');
    }
};

}  // namespace

TEST(WarehouseBinding, PendingAndApprovedListsOfTheStockKinds)
{
    using Build = std::function<common::documents::Query(const common::RunState&)>;
    // Each case gives the list before and after the binding. Of the transfers, the third drops out
    // because it runs from branch to third; of the losses and counts, the second and third do,
    // since both lie in the branch.
    const struct {
        const char* list;
        Build query;
        const char* everyone;
        const char* bound;
    } cases[] = {
        {"pending transfers", [](const common::RunState& s) { return transferRules().pendingQuery(s, transferKind(), {}); },
         "DB01 DB02 DB03", "DB01 DB02"},
        {"approved transfers",
         [](const common::RunState& s) { return transferQuery(s, march<TransferSearch>()); },
         "DB11 DB12 DB13", "DB11 DB12"},
        {"pending losses", [](const common::RunState& s) { return lossRules().pendingQuery(s, lossKind(), {}); },
         "BS01 BS02 BS03", "BS01"},
        {"approved losses",
         [](const common::RunState& s) { return lossQuery(s, march<LossSearch>()); },
         "BS11 BS12 BS13", "BS11"},
        {"pending counts", [](const common::RunState& s) { return countRules().pendingQuery(s, countKind(), {}); },
         "PD01 PD02 PD03", "PD01"},
        {"approved counts",
         [](const common::RunState& s) { return countQuery(s, march<CountSearch>()); },
         "PD11 PD12 PD13", "PD11"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, because bindToMain() would otherwise still hold when the
        // next case reads its unbound list.
        BindingFixture f;
        EXPECT_EQ(f.numbers(c.query(f.state)), QString::fromLatin1(c.everyone)) << c.list;
        f.bindToMain();
        EXPECT_EQ(f.numbers(c.query(f.state)), QString::fromLatin1(c.bound)) << c.list << ", bound to the main warehouse";
    }
}

TEST(WarehouseBinding, TheApprovedListsBoxes)
{
    BindingFixture f;
    // Gives the third transfer and the third loss another handler, so that the staff box has
    // something to tell apart. This test adds no user 100009, yet DB13 has to stay in the lists.
    f.dm.execSql(QStringLiteral("update jxc_kcdbd set u_sn='100009' where gl_djh='DB13'"));
    f.dm.execSql(QStringLiteral("update jxc_bsd set u_sn='100009' where gl_djh='BS13'"));
    // Starts from the whole of March and lets the caller change the boxes under test, so a
    // difference from DB11 DB12 DB13 comes from that box.
    const auto transfers = [&f](auto choose) {
        TransferSearch s = march<TransferSearch>();
        choose(s);
        return f.numbers(transferQuery(f.state, s));
    };
    const auto losses = [&f](auto choose) {
        LossSearch s = march<LossSearch>();
        choose(s);
        return f.numbers(lossQuery(f.state, s));
    };
    // The branch sends the second and third transfer; the main warehouse receives only the second.
    EXPECT_EQ(transfers([](TransferSearch& s) { s.outWarehouse = kBranch; }), QStringLiteral("DB12 DB13"));
    EXPECT_EQ(transfers([](TransferSearch& s) { s.inWarehouse = kMain; }), QStringLiteral("DB12"));
    EXPECT_EQ(transfers([](TransferSearch& s) { s.staff = QStringLiteral("100009"); }), QStringLiteral("DB13"));
    EXPECT_EQ(transfers([](TransferSearch& s) { s.from = s.to = QStringLiteral("2024-03-15"); }),
              QStringLiteral("DB11 DB12 DB13"))
        << "the last day counts to its end";
    // All documents are dated 2024-03-15, so a search starting a day later finds none and the
    // joined text is empty.
    EXPECT_EQ(transfers([](TransferSearch& s) { s.from = QStringLiteral("2024-03-16"); }), QString());
    EXPECT_EQ(losses([](LossSearch& s) { s.warehouse = kBranch; }), QStringLiteral("BS12 BS13"));
    EXPECT_EQ(losses([](LossSearch& s) { s.staff = QStringLiteral("100001"); }), QStringLiteral("BS11 BS12"));
    // The other end of the range: a last day just before the documents leaves nothing.
    EXPECT_EQ(losses([](LossSearch& s) { s.to = QStringLiteral("2024-03-14"); }), QString());
}
