/*
 * Covers operators from the rules down to their windows: adding, changing, renaming, deleting,
 * copying and listing them, and changing one's own password. Most functions under test return an
 * empty string when they have done their work and the refusal text otherwise, so a test compares
 * the text first and then reads the row back. Passwords are checked through a real login, never by
 * comparing hashes with typed text. The last two tests drive the windows themselves by keys, with
 * modal dialogs served by queued timers.
 */
#include "shell/login.h"
#include "shell/operators.h"
#include "shell/passwords.h"
#include "shell/windows/operator_windows.h"
#include "shell/windows/password_window.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

class OperatorsTest : public shell_tests::ShellTest {
protected:
    OperatorsTest()
    {
        // A second role beside the administrator's. form() gives it to new operators by default.
        dm().execSql(QStringLiteral("insert into jxc_role (r_sn, r_name) values ('100002', '收银员')"));
    }

    // Fields not named here, such as the disabled flag and the round-off limit, keep the defaults
    // of the form. Saving a plain form() therefore also sets them back.
    shell::OperatorForm form(const char* name, const char* pwd = "", const char* pwd2 = "", const char* role = "100002")
    {
        shell::OperatorForm f;
        f.name = QString::fromUtf8(name);
        f.password = QString::fromUtf8(pwd);
        f.password2 = QString::fromUtf8(pwd2);
        f.roleCode = QString::fromUtf8(role);
        return f;
    }
    // Gives 0 when there is no such operator, since an empty text converts to 0.
    std::int64_t idOf(const QString& name)
    {
        return sql(QStringLiteral("select id from jxc_admin where a_name=?"), {name}).toLongLong();
    }
    // The column name is put into the text because it cannot be bound, while the operator's name
    // is bound. A missing row reads as an empty string, which the delete test relies on.
    QString column(const QString& name, const char* col)
    {
        return sql(QStringLiteral("select %1 from jxc_admin where a_name=?").arg(QLatin1String(col)), {name});
    }
    // Asks the login check itself, so it works for hashed passwords and applies the same trimming
    // as a real login.
    bool passwordIs(const QString& name, const QString& typed) { return shell::checkLogin(dm(), name, typed).has_value(); }
};

TEST_F(OperatorsTest, AddingRefusesWhatTheRulesRefuse)
{
    struct Case {
        const char* name;
        const char* pwd;
        const char* pwd2;
        const char* refusal;
    };
    // Names are compared without outer blanks and regardless of case, so " ADMIN " is a duplicate
    // of "admin". A password typed only once counts as a mismatch.
    const Case cases[] = {
        {"   ", "", "", "用户名称必须填写！"},
        {"zhang", "a", "b", "两次密码输入不一致！"},
        {"zhang", "a", "", "两次密码输入不一致！"},
        {"admin", "", "", "用户名称不能重复！"},
        {" ADMIN ", "", "", "用户名称不能重复！"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::addOperator(dm(), form(c.name, c.pwd, c.pwd2)), QString::fromUtf8(c.refusal)) << c.name;
    // Only the built-in administrator is there: no refused form left a row.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_admin")), QStringLiteral("1"));
}

TEST_F(OperatorsTest, AnAddedOperatorIsStoredWithAHashedTrimmedPassword)
{
    // The two passwords differ only in outer blanks and count as equal, because they are trimmed
    // before they are compared.
    shell::OperatorForm f = form(" li'si ", " s3cret ", "s3cret");
    f.maxRoundOff = 0.5;
    f.posSupervisor = true;
    ASSERT_EQ(shell::addOperator(dm(), f), QString());
    const QString name = QStringLiteral("li\u2018si");   // stored after the name sanitiser
    // The code follows the administrator's 100001.
    EXPECT_EQ(column(name, "a_sn"), QStringLiteral("100002"));
    EXPECT_EQ(column(name, "r_sn"), QStringLiteral("100002"));
    EXPECT_EQ(column(name, "a_zreoje"), QStringLiteral("0.5"));
    EXPECT_EQ(column(name, "a_pos"), QStringLiteral("True"));
    // Both forms of the disabled flag are read in one go: "False" from a_jy and "0" from a_jyt.
    EXPECT_EQ(column(name, "a_jy") + column(name, "a_jyt"), QStringLiteral("False0"));
    EXPECT_TRUE(shell::isHashedPassword(column(name, "a_pwd")));
    EXPECT_TRUE(passwordIs(name, QStringLiteral("s3cret")));
    EXPECT_TRUE(passwordIs(name, QStringLiteral("  s3cret")));
    EXPECT_FALSE(passwordIs(name, QStringLiteral("s3cre")));
}

TEST_F(OperatorsTest, ModifyingKeepsThePasswordUnlessOneIsTyped)
{
    ASSERT_EQ(shell::addOperator(dm(), form("zhang", "old", "old")), QString());
    const std::int64_t id = idOf(QStringLiteral("zhang"));
    // Kept to show later that neither the refused changes nor the blank password fields touched
    // the stored hash.
    const QString stored = column(QStringLiteral("zhang"), "a_pwd");

    EXPECT_EQ(shell::modifyOperator(dm(), id, form("zhang", "new", "")), QStringLiteral("两次密码输入不一致！"));
    EXPECT_EQ(shell::modifyOperator(dm(), id, form("admin")), QStringLiteral("用户名称不能重复！"));
    EXPECT_EQ(shell::modifyOperator(dm(), id, form("")), QStringLiteral("用户名称必须填写！"));

    // Two blanks trim to nothing, so they count as no password typed and agree with the empty
    // repeat.
    ASSERT_EQ(shell::modifyOperator(dm(), id, form("zhang", "  ", "")), QString()) << "its own name is no duplicate";
    EXPECT_EQ(column(QStringLiteral("zhang"), "a_pwd"), stored) << "blank password fields keep the password";

    ASSERT_EQ(shell::modifyOperator(dm(), id, form("zhang", "new", " new")), QString());
    EXPECT_TRUE(passwordIs(QStringLiteral("zhang"), QStringLiteral("new")));
    EXPECT_FALSE(passwordIs(QStringLiteral("zhang"), QStringLiteral("old")));

    shell::OperatorForm off = form("zhang");
    off.disabled = true;
    ASSERT_EQ(shell::modifyOperator(dm(), id, off), QString());
    EXPECT_EQ(column(QStringLiteral("zhang"), "a_jy") + column(QStringLiteral("zhang"), "a_jyt"), QStringLiteral("True1"));
    EXPECT_EQ(shell::loginOperators(dm()).size(), 1u) << "a disabled operator leaves the login list";
    // A plain form has the flag off, so saving it enables the operator again.
    ASSERT_EQ(shell::modifyOperator(dm(), id, form("zhang")), QString());
    EXPECT_EQ(column(QStringLiteral("zhang"), "a_jy") + column(QStringLiteral("zhang"), "a_jyt"), QStringLiteral("False0"));
}

TEST_F(OperatorsTest, TheBuiltInAdministratorKeepsHisRoleAndStaysEnabled)
{
    // Asks for two changes that the administrator's row must not take. There is no refusal: the
    // save succeeds and leaves both out.
    shell::OperatorForm f = form("admin", "", "", "100002");
    f.disabled = true;
    ASSERT_EQ(shell::modifyOperator(dm(), idOf(QStringLiteral("admin")), f), QString());
    EXPECT_EQ(column(QStringLiteral("admin"), "r_sn"), QStringLiteral("100001"));
    EXPECT_EQ(column(QStringLiteral("admin"), "a_jyt"), QStringLiteral("0"));
}

TEST_F(OperatorsTest, ARenameReplacesExactlyHisEntryInTheWarehouseLists)
{
    ASSERT_EQ(shell::addOperator(dm(), form("A")), QString());
    // The neighbours AB and BA contain the name A. A plain text replacement would spoil them, so a
    // name may only match between commas.
    dm().execSql(QStringLiteral("update jxc_ckxx set ck_aname='admin,AB,A,BA,'"));
    dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_aname) values ('100002', '二库', 'AB,')"));
    ASSERT_EQ(shell::modifyOperator(dm(), idOf(QStringLiteral("A")), form("C")), QString());
    EXPECT_EQ(sql(QStringLiteral("select ck_aname from jxc_ckxx where ck_sn='100001'")), QStringLiteral("admin,AB,C,BA,"));
    EXPECT_EQ(sql(QStringLiteral("select ck_aname from jxc_ckxx where ck_sn='100002'")), QStringLiteral("AB,"));

    // Each matching entry is replaced, not just the first, and an empty list stays empty.
    EXPECT_EQ(shell::replaceNameEntry(QStringLiteral("A,A,"), QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("B,B,"));
    EXPECT_EQ(shell::replaceNameEntry(QString(), QStringLiteral("A"), QStringLiteral("B")), QString());
}

TEST_F(OperatorsTest, DeletingRefusesBusinessAndTheBuiltInAdministrator)
{
    // buyer gets a row in jxc_jhd and seller one in jxc_lsxsd, so both tables must be searched.
    // idle appears in neither.
    for (const char* name : {"buyer", "seller", "idle"})
        ASSERT_EQ(shell::addOperator(dm(), form(name)), QString());
    dm().execSql(QStringLiteral("insert into jxc_jhd (j_sn, a_name) values ('CJ22082810001', 'buyer')"));
    dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, a_name) values ('XS22082810001', 'seller')"));
    dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh, a_name) values ('XS22082810002', 'admin')"));
    const auto code = [&](const char* name) { return column(QString::fromUtf8(name), "a_sn"); };
    EXPECT_EQ(shell::deleteRefusal(dm(), code("buyer"), QStringLiteral("buyer")), QStringLiteral("该操作员已发生过业务，不能删除！"));
    EXPECT_EQ(shell::deleteRefusal(dm(), code("seller"), QStringLiteral("seller")), QStringLiteral("该操作员已发生过业务，不能删除！"));
    EXPECT_EQ(shell::deleteRefusal(dm(), QStringLiteral("100001"), QStringLiteral("admin")),
              QStringLiteral("该操作员已发生过业务，不能删除！")) << "business is looked at first";
    // With his only business row gone, the second rule for the administrator comes to light.
    dm().execSql(QStringLiteral("delete from jxc_lsxsd where a_name='admin'"));
    EXPECT_EQ(shell::deleteRefusal(dm(), QStringLiteral("100001"), QStringLiteral("admin")), QStringLiteral("内置系统管理员不能删除！"));
    EXPECT_EQ(shell::deleteRefusal(dm(), code("idle"), QStringLiteral("idle")), QString());
    shell::deleteOperator(dm(), code("idle"));
    // An empty id means that the row no longer exists.
    EXPECT_EQ(column(QStringLiteral("idle"), "id"), QString());
}

TEST_F(OperatorsTest, APastedCopyCanLogInWithTheSamePassword)
{
    ASSERT_EQ(shell::addOperator(dm(), form("A", "pw", "pw")), QString());
    // The copy is a value of its own and stays usable for several pastes.
    const shell::CopiedOperator copy = shell::copyOperator(dm(), idOf(QStringLiteral("A")));
    ASSERT_TRUE(copy.copied);
    EXPECT_EQ(shell::pasteOperator(dm(), copy), QStringLiteral("100003"));
    EXPECT_EQ(shell::pasteOperator(dm(), copy), QStringLiteral("100004")) << "each paste makes another operator";
    // A pasted name is made of "复制 ", the old name and the new code, so two pastes of the same
    // copy do not collide.
    const QString pasted = QStringLiteral("复制 A100003");
    EXPECT_EQ(column(pasted, "r_sn"), QStringLiteral("100002"));
    // The paste has to carry the stored hash over as it is, since the plain password is not known.
    EXPECT_TRUE(passwordIs(pasted, QStringLiteral("pw")));
    const auto names = shell::loginOperators(dm());
    EXPECT_EQ(names.back().name, QStringLiteral("复制 A100004"));

    shell::CopiedOperator tooLong = copy;
    // 3 + 30 characters and the six of the code make 39, which is too long to store. The paste
    // must throw and leave no row: the 4 counted below are admin, A and the two earlier copies.
    tooLong.name = QStringLiteral("复制 ") + QString(30, u'x');
    EXPECT_THROW(shell::pasteOperator(dm(), tooLong), std::exception);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_admin")), QStringLiteral("4"));
}

TEST_F(OperatorsTest, TheListShowsNoPasswordsAndNoOperatorWithoutRole)
{
    // No role has the code 100009, so this operator drops out of the list, although his row stays
    // in the table.
    ASSERT_EQ(shell::addOperator(dm(), form("orphan", "pw", "pw", "100009")), QString());
    ASSERT_EQ(shell::addOperator(dm(), form("zhang")), QString());
    db::Dataset& list = shell::openOperatorList(dm());
    EXPECT_FALSE(list.hasField(u"a_pwd"));
    QStringList names;
    for (list.first(); !list.eof(); list.next())
        names << list.fieldByName(u"a_name").asString() + u'/' + list.fieldByName(u"r_name").asString();
    EXPECT_EQ(names, QStringList({QStringLiteral("admin/系统管理员"), QStringLiteral("zhang/收银员")}));
    EXPECT_EQ(column(QStringLiteral("orphan"), "a_sn"), QStringLiteral("100002")) << "its row stays";

    // The key is trimmed and may match any part of the name, regardless of case, or any part of
    // the code. A blank key matches everybody.
    EXPECT_TRUE(shell::matchesOperatorSearch(QStringLiteral("zhang"), QStringLiteral("100003"), QStringLiteral(" HAN ")));
    EXPECT_TRUE(shell::matchesOperatorSearch(QStringLiteral("zhang"), QStringLiteral("100003"), QStringLiteral("0003")));
    EXPECT_FALSE(shell::matchesOperatorSearch(QStringLiteral("zhang"), QStringLiteral("100003"), QStringLiteral("li")));
    EXPECT_TRUE(shell::matchesOperatorSearch(QStringLiteral("zhang"), QStringLiteral("100003"), QStringLiteral("  ")));
}

TEST_F(OperatorsTest, AnOperatorChangesHisOwnPassword)
{
    ASSERT_EQ(shell::addOperator(dm(), form("zhang", "old", "old")), QString());
    struct Case {
        const char* current;
        const char* fresh;
        const char* fresh2;
        const char* message;
    };
    // The cases run in this order on the same operator, and each success sets the current password
    // for the next: "old" becomes "new", then empty, then "again". The first two are refused and
    // must leave "old" in force, or the third would fail.
    const Case cases[] = {
        {"old", "a", "b", "两次密码输入不一致，不能修改密码！"},
        {"OLD", "new", "new", "当前密码错误，不能修改密码！"},
        {" old ", " new", "new ", "密码修改成功！"},
        {"new", "", "", "密码修改成功！"},
        {"", "again", "again", "密码修改成功！"},
    };
    for (const Case& c : cases) {
        const shell::PasswordChange r = shell::changeOwnPassword(dm(), QStringLiteral("zhang"), QString::fromUtf8(c.current),
                                                                QString::fromUtf8(c.fresh), QString::fromUtf8(c.fresh2));
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.current;
    }
    EXPECT_TRUE(passwordIs(QStringLiteral("zhang"), QStringLiteral("again")));
    // An unknown operator gets no change, even though all three passwords are empty.
    EXPECT_FALSE(shell::changeOwnPassword(dm(), QStringLiteral("nobody"), {}, {}, {}).changed);
}

TEST_F(OperatorsTest, TheListWindowAddsCopiesAndPastes)
{
    shell::TF_Admin window(dm());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("操作员设置"));
    EXPECT_EQ(window.lCount->text(), QStringLiteral("数量：1"));
    EXPECT_FALSE(window.actPaste->isEnabled());

    // The add dialog: Enter moves on, F5 saves, a refusal keeps it open.
    QTimer::singleShot(0, [this] {
        auto* add = qobject_cast<shell::TF_Admin_Add*>(QApplication::activeModalWidget());
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->windowTitle(), QStringLiteral("增加操作员"));
        EXPECT_EQ(add->tzreoje->text(), QStringLiteral("0"));
        EXPECT_EQ(add->comRole->currentText(), QStringLiteral("系统管理员"));
        QTest::keyClicks(add->tname, QStringLiteral("admin"));
        QTest::keyClick(add->tname, Qt::Key_F5);
        EXPECT_EQ(messages.lastText(), QStringLiteral("用户名称不能重复！"));
        add->tname->setText(QStringLiteral("li"));
        add->tname->setFocus();
        QTest::keyClick(add->tname, Qt::Key_Return);
        // Asks the dialog for its own focus child, which works even when the window is not the
        // active one.
        EXPECT_EQ(add->focusWidget(), add->tpwd) << "Enter moves on";
        // Entry 0 is the administrator's role, entry 1 the one added by the fixture.
        add->comRole->setCurrentIndex(1);
        QTest::keyClick(add->tname, Qt::Key_F5);
    });
    window.btnAddClick();
    EXPECT_EQ(window.lCount->text(), QStringLiteral("数量：2"));
    EXPECT_EQ(column(QStringLiteral("li"), "r_sn"), QStringLiteral("100002"));

    // The new operator is the last row, and copying takes the current row.
    window.list().last();
    window.actCopyClick();
    EXPECT_TRUE(window.actPaste->isEnabled());
    window.actPasteClick();
    EXPECT_EQ(window.lCount->text(), QStringLiteral("数量：3"));
    EXPECT_EQ(column(QStringLiteral("复制 li100003"), "r_sn"), QStringLiteral("100002"));

    window.tkey->setText(QStringLiteral("li"));
    QTest::keyClick(window.tkey, Qt::Key_F2);
    // Finds "li" and its copy "复制 li100003", but not "admin".
    EXPECT_EQ(window.lCount->text(), QStringLiteral("数量：2"));
    QTest::keyClicks(window.tkey, QStringLiteral("'%,"));
    EXPECT_EQ(window.tkey->text(), QStringLiteral("li")) << "the search field refuses those characters";

    // The modify dialog shows the row; the built-in administrator's role and flag are fixed.
    window.tkey->clear();
    window.btnSearchClick();
    window.list().first();
    QTimer::singleShot(0, [] {
        auto* modi = qobject_cast<shell::TF_Admin_Modi*>(QApplication::activeModalWidget());
        ASSERT_NE(modi, nullptr);
        EXPECT_EQ(modi->tname->text(), QStringLiteral("admin"));
        EXPECT_FALSE(modi->comRole->isEnabled());
        EXPECT_FALSE(modi->chkJy->isEnabled());
        EXPECT_TRUE(modi->tpwd->text().isEmpty());
        // Esc leaves the dialog without saving, so that btnModiClick can return.
        QTest::keyClick(modi->tname, Qt::Key_Escape);
    });
    window.btnModiClick();

    // Deleting asks first; No keeps the operator.
    window.list().last();
    messages.answers = {ui::Button::No};
    window.btnDelClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确定要删除当前操作员吗！"));
    EXPECT_EQ(window.lCount->text(), QStringLiteral("数量：3"));
    window.btnDelClick();
    EXPECT_EQ(window.lCount->text(), QStringLiteral("数量：2"));

    // The copy buffer is forgotten when the window opens again.
    window.hide();
    window.show();
    EXPECT_FALSE(window.actPaste->isEnabled());
}

TEST_F(OperatorsTest, ThePasswordWindowSaysWhatHappened)
{
    state.curOperatorName = QStringLiteral("admin");
    shell::TF_PwdModi window(dm(), state);
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() below gives a widget only while the window is active, so the
    // test waits for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.lAdmin->text(), QStringLiteral("admin"));
    // The field drops the apostrophe while typing, so the password becomes "nw". The repeat must
    // be typed in that form.
    QTest::keyClicks(window.tnewpwd, QStringLiteral("n'w"));
    EXPECT_EQ(window.tnewpwd->text(), QStringLiteral("nw"));
    window.tnewpwd->setFocus();
    QTest::keyClick(window.tnewpwd, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.tnewpwd2);
    QTest::keyClicks(window.tnewpwd2, QStringLiteral("nw"));
    // The current password is left empty, which is right for the administrator until he sets one.
    QTest::keyClick(window.tnewpwd2, Qt::Key_F5);
    EXPECT_EQ(messages.lastText(), QStringLiteral("密码修改成功！"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(passwordIs(QStringLiteral("admin"), QStringLiteral("nw")));
}

}  // namespace
