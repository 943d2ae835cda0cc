/*
 * Covers the staff and the remark phrases from the stored rows up to the windows that use them.
 * The first tests call the functions of the shell directly, which return an empty string on
 * success or the text of the refusal, and check the tables by SQL. The later ones drive whole
 * windows, with modal dialogs handled either by a queued step or through a replaced runDialog. The
 * staff list is one dataset shared by several windows, so its filter and its current row carry
 * over between steps, and a window has to clear its filter when it is done.
 */
#include "apps/corvane/module_windows.h"
#include "common/settings.h"
#include "masterdata/windows/salesman_window.h"
#include "purchasing/windows/receipt_window.h"
#include "report/engine/output.h"
#include "shell/texts.h"
#include "shell/windows/module_windows.h"
#include "shell/remarks.h"
#include "shell/staff.h"
#include "shell/windows/remark_windows.h"
#include "shell/windows/staff_windows.h"
#include "tests/report/pdf_text.h"
#include "tests/shell/shell_fixture.h"
#include "ui/data_grid.h"
#include "ui/documents/inputs.h"
#include "ui/list_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Helpers that write through the shell's own functions but read back with plain SQL, so that a
// mistake in the functions cannot hide itself.
class StaffTest : public shell_tests::ShellTest {
protected:
    // The smallest form that is accepted: a name and the code -1, which stands for all warehouses.
    // Everything else keeps the defaults of StaffForm.
    shell::StaffForm form(const QString& name)
    {
        shell::StaffForm f;
        f.name = name;
        f.warehouseCode = QStringLiteral("-1");
        f.warehouseName = QStringLiteral("所有仓库");
        return f;
    }
    // Gives 0 when nobody has the name, because an empty text converts to 0.
    std::int64_t idOf(const QString& name)
    {
        return sql(QStringLiteral("select id from jxc_user where u_name=?"), {name}).toLongLong();
    }
    // The column name is put into the statement as text, since SQL parameters can stand for values
    // but not for names.
    QString column(const QString& name, const char* col)
    {
        return sql(QStringLiteral("select %1 from jxc_user where u_name=?").arg(QLatin1String(col)), {name});
    }
    // A failing ASSERT leaves this helper alone; the test that called it goes on.
    void add(const QString& name) { ASSERT_EQ(shell::addStaff(dm(), form(name)), QString()) << name.toStdString(); }
    // The code serves as the name too. The salesmen are one text in which every name is followed
    // by a comma.
    void customer(const char* code, const QString& salesmen)
    {
        dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_uname) values (?, ?, ?)"),
                     {QString::fromUtf8(code), QString::fromUtf8(code), salesmen});
    }
    QString salesmenOf(const char* code)
    {
        return sql(QStringLiteral("select kh_uname from jxc_khxx where kh_sn=?"), {QString::fromUtf8(code)});
    }
};

TEST_F(StaffTest, AddingAndModifyingRefuseMissingAndTakenNames)
{
    add(QStringLiteral("王'五"));   // stored with the full-width quote
    add(QStringLiteral("赵六"));
    struct Case {
        QString name;
        const char16_t* refusal;
    };
    // Names are trimmed and their quotes converted before they are compared, so both spellings of
    // 王五 with a quote clash with the one stored row. The blank name is empty after trimming and is
    // refused as missing, not as taken.
    const Case cases[] = {
        {QStringLiteral("   "), shell::kStaffNameRequired},
        {QStringLiteral(" 王\u2018五 "), shell::kStaffNameTaken},
        {QStringLiteral("王'五"), shell::kStaffNameTaken},
        {QStringLiteral("默认员工"), shell::kStaffNameTaken},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::addStaff(dm(), form(c.name)), QString::fromUtf16(c.refusal)) << c.name.toStdString();
        // The same refusals must come when 赵六 is renamed, where the person's own row is the one
        // left out of the comparison.
        EXPECT_EQ(shell::modifyStaff(dm(), idOf(QStringLiteral("赵六")), form(c.name)), QString::fromUtf16(c.refusal))
            << c.name.toStdString();
    }
    // The built-in person and the two added above: no refused call has left a row.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_user")), QStringLiteral("3"));
    // Keeping one's own name is no clash.
    EXPECT_EQ(shell::modifyStaff(dm(), idOf(QStringLiteral("赵六")), form(QStringLiteral("赵六"))), QString());
}

TEST_F(StaffTest, StoredFormsOfTheRateTheBasisAndTheTexts)
{
    shell::StaffForm f = form(QStringLiteral(" 李四 "));
    f.rate = QStringLiteral("5");
    f.basis = 0;
    f.threshold = 30;   // typed before switching to the sales amount
    f.duty = QStringLiteral("经理");
    f.stock = false;
    ASSERT_EQ(shell::addStaff(dm(), f), QString());
    const QString name = QStringLiteral("李四");
    // Codes count upwards: the built-in person has 100001, so the first one added gets 100002.
    EXPECT_EQ(column(name, "u_sn"), QStringLiteral("100002"));
    EXPECT_EQ(column(name, "u_jm"), QStringLiteral("LS"));
    EXPECT_EQ(column(name, "u_tc"), QStringLiteral("5"));
    EXPECT_EQ(shell::rateText(column(name, "u_tc").toDouble()), QStringLiteral("5.00%"));
    // With basis 0 the commission goes by sales amount and the threshold has no meaning, so the 30
    // in the form is stored as 0.
    EXPECT_EQ(column(name, "u_zdlr"), QStringLiteral("0"));
    EXPECT_EQ(column(name, "u_tctxt"), QStringLiteral("按销售额提成"));
    // Purchasing is on by default, stock was switched off in the form, and the person is not
    // disabled.
    EXPECT_EQ(column(name, "u_cg") + column(name, "u_kc") + column(name, "u_jy"), QStringLiteral("TrueFalseFalse"));
    EXPECT_EQ(column(name, "u_cgpl") + column(name, "u_xspl"), QStringLiteral("00"));

    f.name = name;
    // The rate may be typed as a percentage: 7.50% is stored as 7.5. With basis 1 the threshold of
    // 30, still in the form, is now kept.
    f.rate = QStringLiteral("7.50%");
    f.basis = 1;
    ASSERT_EQ(shell::modifyStaff(dm(), idOf(name), f), QString());
    EXPECT_EQ(column(name, "u_tc") + u'|' + column(name, "u_zdlr") + u'|' + column(name, "u_tctxt"),
              QStringLiteral("7.5|30|按毛利提成"));
}

TEST_F(StaffTest, ARenameReachesTheLedgersAndExactlyTheOldEntryOfEachCustomersSalesmen)
{
    add(QStringLiteral("张三"));
    add(QStringLiteral("张三丰"));
    // Rows of both people go into each ledger, as one name is the beginning of the other.
    for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_zcmx"})
        dm().execSql(QStringLiteral("insert into %1 (u_name) values ('张三'), ('张三丰')").arg(QLatin1String(table)));
    struct Case {
        const char* customer;
        QString before;
        QString after;
    };
    // An entry counts when it matches whole, up to its comma, wherever it stands: first, last or
    // in the middle. K3 would become 张三三丰 if the text were simply replaced, and K5 shows that an
    // empty list stays empty.
    const Case cases[] = {
        {"K1", QStringLiteral("张三,"), QStringLiteral("张三三,")},
        {"K2", QStringLiteral("张三丰,张三,"), QStringLiteral("张三丰,张三三,")},
        {"K3", QStringLiteral("张三丰,"), QStringLiteral("张三丰,")},
        {"K4", QStringLiteral("默认员工,张三,李四,"), QStringLiteral("默认员工,张三三,李四,")},
        {"K5", QString(), QString()},
    };
    for (const Case& c : cases)
        customer(c.customer, c.before);

    ASSERT_EQ(shell::modifyStaff(dm(), idOf(QStringLiteral("张三")), form(QStringLiteral("张三三"))), QString());
    for (const Case& c : cases)
        EXPECT_EQ(salesmenOf(c.customer), c.after) << c.customer;
    // The inner select fixes the order before the names are joined and leaves out rows without a
    // name. 张三丰 must come out unchanged.
    for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_zcmx"})
        EXPECT_EQ(sql(QStringLiteral("select group_concat(u_name, '|') from (select u_name from %1 where u_name<>'' order by id) s")
                          .arg(QLatin1String(table))),
                  QStringLiteral("张三三|张三丰"))
            << table;
}

TEST_F(StaffTest, DeletingRefusesTheBuiltInPersonAndAnyoneNamedByBusinessRows)
{
    EXPECT_EQ(shell::staffDeleteRefusal(dm(), QStringLiteral("100001"), QStringLiteral("默认员工")),
              QString::fromUtf16(shell::kStaffBuiltin));
    struct Case {
        const char* insert;
    };
    // Some tables name a person by u_name, others by the code in u_sn; %1 is replaced by the name
    // and %2 by the code. A check that looked at one of the two would miss the other rows.
    const Case cases[] = {
        {"insert into jxc_goodslist (u_name) values ('%1')"},
        {"insert into jxc_ysyfk (u_sn) values ('%2')"},
        {"insert into jxc_zcmx (u_name) values ('%1')"},
        {"insert into jxc_yyfy (u_sn) values ('%2')"},
        {"insert into jxc_xjyh (u_name) values ('%1')"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new person for every table, so that a refusal can come from no row but the one just
        // inserted.
        const QString name = QStringLiteral("员工") + QString::number(++n);
        add(name);
        const QString code = column(name, "u_sn");
        // Asked before the insert as well, to prove that the business row is what turns permission
        // into refusal.
        EXPECT_EQ(shell::staffDeleteRefusal(dm(), code, name), QString()) << c.insert;
        dm().execSql(QString::fromUtf8(c.insert).replace(QStringLiteral("%1"), name).replace(QStringLiteral("%2"), code));
        EXPECT_EQ(shell::staffDeleteRefusal(dm(), code, name), QString::fromUtf16(shell::kStaffInUse)) << c.insert;
    }
    add(QStringLiteral("闲人"));
    // staffDeleteRefusal is not asked here. One of the two rows must remain, so deleteStaff itself
    // has to hold one deletion back.
    shell::deleteStaff(dm(), idOf(QStringLiteral("闲人")));
    shell::deleteStaff(dm(), idOf(QStringLiteral("默认员工")));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_user where u_name in ('闲人', '默认员工')")),
              QStringLiteral("1"));
}

TEST_F(StaffTest, TheBuiltInPersonKeepsHisWarehouse)
{
    dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values ('1001', '二号仓库')"));
    shell::StaffForm f = form(QStringLiteral("默认员工"));
    f.warehouseCode = QStringLiteral("1001");
    f.warehouseName = QStringLiteral("二号仓库");
    // The change is accepted without a refusal, yet the warehouse in the form is ignored and -1
    // stays stored.
    ASSERT_EQ(shell::modifyStaff(dm(), idOf(QStringLiteral("默认员工")), f), QString());
    EXPECT_EQ(column(QStringLiteral("默认员工"), "ck_sn"), QStringLiteral("-1"));
}

TEST_F(StaffTest, TheListsShowTheBoundStaffAndThePickerOnlyTheActiveOnes)
{
    // Operator 100002 is bound to the first warehouse. 1000021 begins with the same digits, so a
    // search for the bare code would wrongly bind the second one too.
    dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) values ('1001', '一号', '100002,'), "
                                "('1002', '二号', '1000021,')"));
    shell::StaffForm f = form(QStringLiteral("一号员工"));
    f.warehouseCode = QStringLiteral("1001");
    ASSERT_EQ(shell::addStaff(dm(), f), QString());
    f = form(QStringLiteral("二号员工"));
    f.warehouseCode = QStringLiteral("1002");
    ASSERT_EQ(shell::addStaff(dm(), f), QString());
    // A fresh form puts the disabled person back to all warehouses, so the binding cannot be what
    // hides this row later.
    f = form(QStringLiteral("停用员工"));
    f.disabled = true;
    ASSERT_EQ(shell::addStaff(dm(), f), QString());

    // Walks the dataset from its first row and leaves it at the end; the joined names check the
    // order as well as the content.
    const auto names = [](db::Dataset& list) {
        QStringList out;
        for (list.first(); !list.eof(); list.next())
            out << list.fieldByName(u"u_name").asString();
        return out.join(u',');
    };
    state.curOperatorCode = QStringLiteral("100002");
    state.curRoleCode = QStringLiteral("100002");
    EXPECT_EQ(names(shell::openStaffList(dm(), state)), QStringLiteral("默认员工,一号员工,二号员工,停用员工"));
    // openActiveStaffList fills a dataset of the caller, so it leaves the shared list alone, while
    // openStaffList hands out the shared one.
    db::Dataset active(QStringLiteral("active"), dm().ADOConn);
    shell::openActiveStaffList(dm(), state, active);
    EXPECT_EQ(names(active), QStringLiteral("默认员工,一号员工,二号员工"));
    // With the binding on, 二号员工 drops out because warehouse 1002 is not the operator's. People
    // with -1 stay, as they belong to all warehouses.
    state.partyWarehouseBinding = true;
    EXPECT_EQ(names(shell::openStaffList(dm(), state)), QStringLiteral("默认员工,一号员工,停用员工"))
        << "warehouse entries match whole";
    shell::openActiveStaffList(dm(), state, active);
    EXPECT_EQ(names(active), QStringLiteral("默认员工,一号员工"));
}

TEST_F(StaffTest, TheListSearchesByKeyAndBySearchDialog)
{
    shell::StaffForm f = form(QStringLiteral("李四"));
    f.tele = QStringLiteral("13900001111");
    f.duty = QStringLiteral("仓管");
    ASSERT_EQ(shell::addStaff(dm(), f), QString());
    db::Dataset& list = shell::openStaffList(dm(), state);
    // Sets the filter, collects the names and removes the filter again, so every check starts from
    // the whole list.
    const auto shownWith = [&list](const std::function<bool(const db::RowRef&)>& match) {
        QStringList out;
        list.setFilter(match);
        for (list.first(); !list.eof(); list.next())
            out << list.fieldByName(u"u_name").asString();
        list.setFilter({});
        return out.join(u',');
    };
    const auto key = [](const char* k) {
        // The key is copied into a QString inside the lambda, because the filter runs after this
        // function has returned.
        return [k = QString::fromUtf8(k)](const db::RowRef& r) { return shell::matchesStaffKey(r, k); };
    };
    EXPECT_EQ(shownWith(key("ls")), QStringLiteral("李四")) << "the short code, without case";
    // A piece from the middle of 13900001111: the key may match anywhere in the telephone number.
    EXPECT_EQ(shownWith(key("0000111")), QStringLiteral("李四"));
    EXPECT_EQ(shownWith(key("  ")), QStringLiteral("默认员工,李四"));
    const auto search = [](shell::StaffSearch s) {
        return [s](const db::RowRef& r) { return shell::matchesStaffSearch(r, s); };
    };
    EXPECT_EQ(shownWith(search({QStringLiteral("MR"), {}, {}, {}})), QStringLiteral("默认员工"));
    // Nobody has this name, but 仓 is part of the duty 仓管, so one matching field is enough. Fields
    // left empty do not count as a match, or the search for MR above would have found both people.
    EXPECT_EQ(shownWith(search({QStringLiteral("无此人"), QStringLiteral("仓"), {}, {}})), QStringLiteral("李四"));
    // A search with no field filled is a case of its own: it shows everybody rather than nobody.
    EXPECT_EQ(shownWith(search({})), QStringLiteral("默认员工,李四"));
}

TEST_F(StaffTest, RemarkPhrasesRefuseEmptyAndRepeatedTextsWhateverTheQuote)
{
    EXPECT_EQ(shell::addRemarkPhrase(dm(), QStringLiteral("  ")), QString::fromUtf16(shell::kRemarkRequired));
    // Stored trimmed and with the quote converted, so the next call, which differs only in blanks
    // and quote, is a repeat.
    EXPECT_EQ(shell::addRemarkPhrase(dm(), QStringLiteral(" 货到'付款 ")), QString());
    EXPECT_EQ(shell::addRemarkPhrase(dm(), QStringLiteral("货到\u2018付款")), QString::fromUtf16(shell::kRemarkTaken));
    EXPECT_EQ(shell::addRemarkPhrase(dm(), QStringLiteral("月结")), QString());
    EXPECT_EQ(sql(QStringLiteral("select group_concat(dj_sn || '=' || dj_name, '|') from jxc_djbz")),
              QStringLiteral("100001=货到\u2018付款|100002=月结"));
    // Modifying compares with the other phrases: 100002 may not take the text of 100001, while
    // 100001 may be given its own text again, even with the other quote.
    EXPECT_EQ(shell::modifyRemarkPhrase(dm(), QStringLiteral("100002"), QStringLiteral("货到'付款")),
              QString::fromUtf16(shell::kRemarkTaken));
    EXPECT_EQ(shell::modifyRemarkPhrase(dm(), QStringLiteral("100001"), QStringLiteral("货到'付款")), QString())
        << "its own text is no repeat";
    EXPECT_EQ(shell::modifyRemarkPhrase(dm(), QStringLiteral("100002"), QStringLiteral("月底结清")), QString());
    shell::deleteRemarkPhrase(dm(), QStringLiteral("100001"));
    EXPECT_EQ(sql(QStringLiteral("select group_concat(dj_name, '|') from jxc_djbz")), QStringLiteral("月底结清"));
}

TEST_F(StaffTest, TheRemarkHistoryHoldsTheTenOldestReceiptRemarks)
{
    // Receipt 2 has no remark and must not take up a place. The ten places go to 1 and 3 to 11, so
    // the last is 备注11 and receipt 12 falls out.
    for (int i = 1; i <= 12; ++i)
        dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn, j_note) values (?, ?)"),
                     {QString::number(i), i == 2 ? QString() : QStringLiteral("备注") + QString::number(i)});
    db::Dataset& history = shell::openRemarkHistory(dm());
    ASSERT_EQ(history.recordCount(), 10);
    history.first();
    EXPECT_EQ(history.fieldByName(u"j_note").asString(), QStringLiteral("备注1"));
    history.last();
    EXPECT_EQ(history.fieldByName(u"j_note").asString(), QStringLiteral("备注11"));
}

// Runs `drive` on the dialog of that type once `owner` has opened it; a dialog the steps left
// open is closed, so that a failing test cannot hang.
template <class Dialog>
void whenOpened(QWidget& owner, std::function<void(Dialog&)> drive, bool* ran)
{
    // Has to be called before the click that opens the dialog, since that click does not return
    // until the dialog closes; the timer then fires inside the dialog's event loop. With owner as
    // its context it is dropped if the window is gone first.
    QTimer::singleShot(0, &owner, [&owner, drive = std::move(drive), ran] {
        auto* d = owner.findChild<Dialog*>();
        ASSERT_NE(d, nullptr);
        *ran = true;
        drive(*d);
        // Read after the steps have run, so the steps may close the dialog but must not delete it.
        if (d->isVisible())
            d->reject();
    });
}

TEST_F(StaffTest, TheReceiptPicksAHandlerAndWritesAPhraseIntoItsRemark)
{
    // The four figures are the rights to purchasing, sales and stock and the disabled mark. One
    // person may purchase, one may sell, and the last has every right but is disabled.
    dm().execSql(QStringLiteral("insert into jxc_user (u_sn, u_name, u_jm, u_cg, u_xs, u_kc, u_jy, ck_sn) values "
                                "('100002', '采购甲', 'CGJ', 1, 0, 0, 0, '-1'), ('100003', '销售乙', 'XSY', 0, 1, 0, 0, '-1'), "
                                "('100004', '停用丁', 'TYD', 1, 1, 1, 1, '-1')"));
    ASSERT_EQ(shell::addRemarkPhrase(dm(), QStringLiteral("货到付款")), QString());
    dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn, j_note) values ('CJ0', '上次的备注')"));
    state.curOperatorCode = QStringLiteral("100001");
    state.curOperatorName = QStringLiteral("admin");
    state.curRoleCode = QStringLiteral("100001");
    common::loadSystemSettings(dm(), state);
    // The windows are made by class name from the application's table. The reference cast throws
    // std::bad_cast if TF_Cgjh turned out to be another class.
    shell::ModuleWindows windows(dm(), state, corvane::windowClasses());
    auto& w = dynamic_cast<purchasing::TF_Cgjh&>(windows.ensure(u"TF_Cgjh"));
    w.show();
    auto* handlers = w.findChild<QComboBox*>(QStringLiteral("comUser"));
    ASSERT_NE(handlers, nullptr);
    EXPECT_EQ(handlers->currentText(), QStringLiteral("默认员工"));

    bool ran = false;
    whenOpened<shell::TF_User2>(w, [](shell::TF_User2& picker) {
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("选择经办人"));
        EXPECT_EQ(picker.list().recordCount(), 3) << "the disabled person is not offered";
        EXPECT_TRUE(picker.btnAdd->isVisible());
        // The list narrows as soon as the key is set, without a search button; F5 then takes the
        // one row left.
        picker.tkey->setText(QStringLiteral("cgj"));
        EXPECT_EQ(picker.list().recordCount(), 1);
        QTest::keyClick(&picker, Qt::Key_F5);
    }, &ran);
    w.findChild<QToolButton*>(QStringLiteral("btnUser"))->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(handlers->currentText(), QStringLiteral("采购甲"));

    // A salesman is no purchase handler: the refilled list selects nobody.
    ran = false;
    whenOpened<shell::TF_User2>(w, [](shell::TF_User2& picker) {
        picker.tkey->setText(QStringLiteral("销售乙"));
        picker.btnOK->click();
    }, &ran);
    w.findChild<QToolButton*>(QStringLiteral("btnUser"))->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(handlers->currentIndex(), -1);

    auto* remark = w.findChild<QLineEdit*>(QStringLiteral("tnote"));
    ran = false;
    whenOpened<shell::TF_Djbz>(w, [](shell::TF_Djbz& d) { d.btnOK->click(); }, &ran);
    w.findChild<QToolButton*>(QStringLiteral("btnDjbz"))->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(remark->text(), QStringLiteral("货到付款"));

    ran = false;
    // The second tab holds the remarks of earlier receipts, here that of CJ0, and OK takes the row
    // of the tab that is open.
    whenOpened<shell::TF_Djbz>(w, [](shell::TF_Djbz& d) {
        d.cxTab->setCurrentIndex(1);
        d.btnOK->click();
    }, &ran);
    w.findChild<QToolButton*>(QStringLiteral("btnDjbz"))->click();
    EXPECT_EQ(remark->text(), QStringLiteral("上次的备注"));

    // Leaving the dialog keeps the remark; OK on an empty list writes an empty one.
    whenOpened<shell::TF_Djbz>(w, [](shell::TF_Djbz&) {}, &ran);
    w.findChild<QToolButton*>(QStringLiteral("btnDjbz"))->click();
    EXPECT_EQ(remark->text(), QStringLiteral("上次的备注"));
    shell::deleteRemarkPhrase(dm(), QStringLiteral("100001"));
    whenOpened<shell::TF_Djbz>(w, [](shell::TF_Djbz& d) { d.btnOK->click(); }, &ran);
    w.findChild<QToolButton*>(QStringLiteral("btnDjbz"))->click();
    EXPECT_EQ(remark->text(), QString());
    w.reject();
}

TEST_F(StaffTest, TheStaffListAddsModifiesDisablesAndDeletes)
{
    state.curRoleCode = QStringLiteral("100001");
    shell::TF_User w(dm(), state);
    // Takes the place of the modal call: the steps run at once within the button's handler, and
    // the dialog's result goes back as if a user had closed it. The type of the dialog tells
    // adding from modifying.
    w.runDialog = [this](QDialog& d) {
        if (auto* add = dynamic_cast<shell::TF_User_Add*>(&d)) {
            d.show();
            EXPECT_TRUE(add->chkCg->isChecked() && add->chkXs->isChecked() && add->chkKc->isChecked());
            EXPECT_FALSE(add->tzdlr->isEnabled());
            EXPECT_FALSE(add->comCk->isVisible()) << "warehouses only with the binding";
            add->tname->setText(QStringLiteral("李四"));
            add->ttc->setText(QStringLiteral("5"));
            add->btnOKClick();
        } else if (auto* modi = dynamic_cast<shell::TF_User_Modi*>(&d)) {
            d.show();
            EXPECT_EQ(modi->tname->text(), QStringLiteral("李四"));
            EXPECT_EQ(modi->ttc->text(), QStringLiteral("5.00"));
            // A refused name leaves the dialog open with its message, so the same dialog can be
            // corrected and confirmed a second time below.
            modi->tname->setText(QStringLiteral("默认员工"));
            modi->btnOKClick();
            EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kStaffNameTaken));
            // Choosing the second basis enables the threshold, which was disabled for the sales
            // amount when the dialog for adding opened.
            modi->comTcfs->setCurrentIndex(1);
            EXPECT_TRUE(modi->tzdlr->isEnabled());
            modi->tname->setText(QStringLiteral("李四四"));
            modi->btnOKClick();
        }
        return d.result();
    };
    w.show();
    EXPECT_EQ(w.page()->grid()->footerText(u"u_name"), QStringLiteral("合计人数：1"));
    w.btnAddClick();
    ASSERT_EQ(w.list().recordCount(), 2);
    w.list().last();
    // Row 1 is the new person and column 2 the rate; the grid shows the stored 5 in the form of
    // rateText.
    EXPECT_EQ(w.page()->grid()->model()->index(1, 2).data().toString(), QStringLiteral("5.00%"));
    w.btnModiClick();
    EXPECT_EQ(sql(QStringLiteral("select u_tcfs from jxc_user where u_name='李四四'")), QStringLiteral("1"));

    // The buttons act on the list's current row, so every step places it first; last() is 李四四.
    w.list().last();
    w.actJy->setChecked(true);
    w.actJyClick();
    EXPECT_EQ(sql(QStringLiteral("select u_jy from jxc_user where u_name='李四四'")), QStringLiteral("True"));

    w.list().first();
    w.btnDelClick();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kStaffBuiltin));
    w.list().last();
    // One answer is scripted. The first deletion uses it up and keeps the row; the second goes
    // through.
    messages.answers = {ui::Button::No};
    w.btnDelClick();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kDeleteStaffQuestion));
    EXPECT_EQ(w.list().recordCount(), 2);
    w.btnDelClick();
    EXPECT_EQ(w.list().recordCount(), 1);
    EXPECT_EQ(w.page()->grid()->footerText(u"u_name"), QStringLiteral("合计人数：1"));
}

TEST_F(StaffTest, ThePrintShowsTheFilteredRowsAndTheListShowsAllAfterwards)
{
    shell::StaffForm f = form(QStringLiteral("李四"));
    f.rate = QStringLiteral("5");
    ASSERT_EQ(shell::addStaff(dm(), f), QString());
    add(QStringLiteral("王五"));
    shell::TF_User w(dm(), state);
    const QString pdf = t.folder() + QStringLiteral("staff.pdf");
    // Replaces the choice of a printer by a PDF file whose text can be read back.
    w.printOutput = [&pdf](QWidget*) { return std::make_unique<report::PdfOutput>(pdf); };
    w.show();
    w.page()->searchEdit()->setText(QStringLiteral("李"));
    w.btnSearchClick();
    ASSERT_EQ(w.list().recordCount(), 1);
    // Prints while the search still narrows the list to one row. Afterwards the list holds all
    // three people again, so printing ends the search.
    w.btnPrinClick();
    const QString text = testing_support::pdfPages(pdf).join(u'\f');
    EXPECT_TRUE(text.contains(QStringLiteral("员工信息"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("李四")));
    EXPECT_TRUE(text.contains(QStringLiteral("5.00%")));
    EXPECT_FALSE(text.contains(QStringLiteral("王五")));
    EXPECT_EQ(w.list().recordCount(), 3);
}

// The staff list is the data module's: what was searched in 员工信息 must not leave 业务员管理,
// which reads the same list afterwards, showing only the people who matched.
TEST_F(StaffTest, TheSearchEndsWithTheWindow)
{
    add(QStringLiteral("李四"));
    add(QStringLiteral("王五"));
    // Opens the other window on the same dataset, Q_User. Three rows and the first person's name
    // in the label show that no filter of the staff window is left.
    const auto salesmenShowEverybody = [this](const char* after) {
        masterdata::TF_Ywygl w(dm(), state);
        w.show();
        EXPECT_EQ(dm().query(u"Q_User").recordCount(), 3) << after;
        EXPECT_EQ(w.lName->text(), QStringLiteral("员工姓名：默认员工")) << after;
        w.close();
    };
    {
        shell::TF_User w(dm(), state);
        w.show();
        // The short code of 王五 in small letters; typing and Return take the path of a user, unlike
        // the direct calls above.
        QTest::keyClicks(w.page()->searchEdit(), "ww");
        QTest::keyClick(w.page()->searchEdit(), Qt::Key_Return);
        ASSERT_EQ(w.list().recordCount(), 1);
        // Leaves by the exit button; the second round leaves by Esc, so both ways out have to end
        // the search.
        w.page()->findChild<QPushButton*>(QStringLiteral("btnExit"))->click();
        EXPECT_FALSE(w.isVisible());
    }
    salesmenShowEverybody("after the search key");
    {
        shell::TF_User w(dm(), state);
        w.show();
        EXPECT_EQ(w.list().recordCount(), 3);
        w.runDialog = [](QDialog& d) {
            d.show();
            auto* search = dynamic_cast<shell::TF_User_Search*>(&d);
            // An ASSERT cannot be used in a lambda that returns a value, so the type is checked
            // with EXPECT and guarded by the if.
            EXPECT_NE(search, nullptr);
            if (search) {
                QTest::keyClicks(search->tname, "MR");
                search->btnOK->click();
            }
            return d.result();
        };
        w.btnFindClick();
        ASSERT_EQ(w.list().recordCount(), 1);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    salesmenShowEverybody("after 查找");
}

}  // namespace
