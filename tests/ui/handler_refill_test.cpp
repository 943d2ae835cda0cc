// The handler list of a document's trade panel after the staff picker: refilled by the kind,
// with the picked person selected where the list holds him.

#include "common/documents/document_rules.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "tests/support/test_db.h"
#include "ui/documents/trade_panel.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace common::documents;

namespace {

struct NoRules : DocumentRules {
    ColumnValues headerValues(const common::RunState&, const DocHeader&) const override { return {}; }
};

// Keeps the combo's own order, so the joined text compared below checks the order of the handlers
// as well as who is listed.
QStringList items(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

TEST(HandlerRefill, ThePickerRefillsTheListByTheKindAndSelectsThePickedPerson)
{
    testing_support::TestDatabase t(testing_support::TestDatabase::Tables::All);
    db::TF_DataModule& dm = t.dm();
    ui::ScriptedMessages messages;
    // The first three people hold one right each, so a list shows which flag filtered it. The
    // fourth holds all three, but has u_jy set and must appear in no list.
    dm.execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_cg, u_xs, u_kc, u_jy, ck_sn) values "
                              "('100002', '采购甲', 1, 0, 0, 0, '-1'), ('100003', '销售乙', 0, 1, 0, 0, '-1'), "
                              "('100004', '库存丙', 0, 0, 1, 0, '-1'), ('100005', '停用丁', 1, 1, 1, 1, '-1')"));
    // Ties customer K1 to 销售乙 through his u_sn; the case with a sale and bound salesmen relies on
    // it.
    dm.execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_usn) values ('K1', '甲客户', '100003,')"));

    // An empty selected text means that no entry may be current after the refill, and what names
    // the case when a check fails.
    struct Case {
        const char* what;
        QString flag;
        bool salesKind;
        bool salesmanBinding;
        QString picked;
        QString list;
        QString selected;
    };
    // The two bound cases share the flag u_xs and differ in salesKind: only the sale puts the
    // customer's salesman first. There he is also selected although 默认员工 was picked, so the
    // customer's salesman wins over the picked person. In the goods issue the order stays as
    // without binding.
    const Case cases[] = {
        {"purchase", QStringLiteral("u_cg"), false, false, QStringLiteral("采购甲"), QStringLiteral("默认员工,采购甲"),
         QStringLiteral("采购甲")},
        {"purchase, a person without the right", QStringLiteral("u_cg"), false, false, QStringLiteral("销售乙"),
         QStringLiteral("默认员工,采购甲"), QString()},
        {"sale", QStringLiteral("u_xs"), true, false, QStringLiteral("销售乙"), QStringLiteral("默认员工,销售乙"),
         QStringLiteral("销售乙")},
        {"sale, salesmen bound to customers", QStringLiteral("u_xs"), true, true, QStringLiteral("默认员工"),
         QStringLiteral("销售乙,默认员工"), QStringLiteral("销售乙")},
        {"goods issue, salesmen bound to customers", QStringLiteral("u_xs"), false, true, QStringLiteral("销售乙"),
         QStringLiteral("默认员工,销售乙"), QStringLiteral("销售乙")},
        {"stock", QStringLiteral("u_kc"), false, false, QStringLiteral("库存丙"), QStringLiteral("默认员工,库存丙"),
         QStringLiteral("库存丙")},
    };
    for (const Case& c : cases) {
        common::RunState state;
        state.curRoleCode = QStringLiteral("100001");
        state.salesmanCustomerBinding = c.salesmanBinding;
        DocKind kind;
        kind.storage = &kCJ;
        kind.staffFlag = c.flag;
        kind.handlersAreCustomerSalesmen = c.salesKind;
        NoRules rules;
        ui::DocumentDialogs dialogs;
        // Stands in for the staff dialog and answers at once. It captures the case by reference,
        // which holds because the panel and the dialogs end with the loop pass.
        dialogs.pickStaff = [&c]() -> std::optional<QString> { return c.picked; };
        // Declared after state, kind, rules and dialogs, so the panel is destroyed before the
        // objects it was given.
        ui::TradePanel panel(dm, state, kind, rules, ui::TradeLayout{}, dialogs, nullptr);
        // The customer is set before fill() and the click, so the bound cases have a party whose
        // salesmen can be looked up.
        panel.partyChanged(QStringLiteral("K1"));
        panel.fill();
        auto* handlers = panel.findChild<QComboBox*>(QStringLiteral("comUser"));
        ASSERT_NE(handlers, nullptr);
        // click() runs the connected slots before it returns, so the refilled list can be checked
        // on the next line.
        panel.findChild<QToolButton*>(QStringLiteral("btnUser"))->click();
        EXPECT_EQ(items(*handlers).join(u','), c.list) << c.what;
        EXPECT_EQ(handlers->currentText(), c.selected) << c.what;
    }
    // A picker that was left changes nothing.
    common::RunState state;
    DocKind kind;
    kind.storage = &kCJ;
    kind.staffFlag = QStringLiteral("u_kc");
    NoRules rules;
    ui::DocumentDialogs dialogs;
    // No value means the picker was left. That differs from picking someone the list lacks, which
    // clears the selection as in the second case above.
    dialogs.pickStaff = []() -> std::optional<QString> { return std::nullopt; };
    ui::TradePanel panel(dm, state, kind, rules, ui::TradeLayout{}, dialogs, nullptr);
    panel.fill();
    auto* handlers = panel.findChild<QComboBox*>(QStringLiteral("comUser"));
    // Entry 1 is 库存丙, as in the stock case. Choosing an entry other than the first makes a refill
    // that falls back to the top of the list visible.
    handlers->setCurrentIndex(1);
    panel.findChild<QToolButton*>(QStringLiteral("btnUser"))->click();
    EXPECT_EQ(handlers->currentText(), QStringLiteral("库存丙"));
}

}  // namespace
