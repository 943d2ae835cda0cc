/*
 * Exercises password storage from a single hash up to the upgrade at login. The first three tests
 * need no database: they pin the stored form, the comparison rules and which texts count as a hash
 * at all. The last two work on a test database, one calling the hashing step directly and one
 * going through upgradeAtLogin, and both repeat the step to show that a stored hash survives a
 * second run. Because of the random salt, two hashes of one password differ, so a test compares
 * hash texts only to show that a row was left alone and otherwise lets verifyPassword or
 * checkLogin decide.
 */
#include "db/upgrade.h"
#include "shell/login.h"
#include "shell/passwords.h"
#include "tests/support/test_db.h"

#include <gtest/gtest.h>

TEST(Passwords, StoredFormIsASaltedHashThatDescribesItself)
{
    const QString a = shell::hashPassword(QStringLiteral("secret"));
    const QString b = shell::hashPassword(QStringLiteral("secret"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // The form is four parts joined by $, with the scheme name first and the round count second.
    // MalformedHashesAreNotOurs takes a hash apart at the same places, so a change of layout has
    // to be made there too.
    EXPECT_EQ(a.split(u'$').size(), 4);
    EXPECT_NE(a, b) << "every password gets its own salt";
    EXPECT_FALSE(a.contains(QStringLiteral("secret")));
    EXPECT_LE(a.size(), 128) << "a_pwd is varchar(128)";
    EXPECT_TRUE(shell::isHashedPassword(a));
    EXPECT_EQ(shell::hashPassword(QString()), QString()) << "no password is stored as the empty text";
}

TEST(Passwords, VerifyTrimsOnlyBlanks)
{
    const QString stored = shell::hashPassword(QStringLiteral("ab 12"));
    // U+3000 is the ideographic space. QString::trimmed() would drop it, so at least one of the
    // two rows using this hash fails if the trimming ever goes beyond ordinary blanks.
    const QString ideographic = shell::hashPassword(QStringLiteral("\u3000pw"));
    struct Case {
        const char* what;
        QString typed;
        QString stored;
        bool ok;
    };
    // The stored side is a hash, nothing or plain text. Blanks around the entry are dropped first,
    // so "  ab 12\t " matches "ab 12", while the inner blank stays and "ab12" fails. With nothing
    // stored, three blanks shrink to nothing and pass, but "x" does not.
    const Case cases[] = {
        {"exact", QStringLiteral("ab 12"), stored, true},
        {"blanks around", QStringLiteral("  ab 12\t "), stored, true},
        {"inner blank matters", QStringLiteral("ab12"), stored, false},
        {"letter case matters", QStringLiteral("AB 12"), stored, false},
        {"empty entry against a password", QString(), stored, false},
        {"no password, empty entry", QString(), QString(), true},
        {"no password, blanks typed", QStringLiteral("   "), QString(), true},
        {"no password, text typed", QStringLiteral("x"), QString(), false},
        {"ideographic space kept", QStringLiteral("\u3000pw"), ideographic, true},
        {"ideographic space not dropped", QStringLiteral("pw"), ideographic, false},
        // An older file keeps passwords as plain text until its upgrade hashes them.
        {"plain text of an older file", QStringLiteral(" old1 "), QStringLiteral("old1"), true},
        {"plain text, wrong entry", QStringLiteral("old2"), QStringLiteral("old1"), false},
        {"our prefix but no hash is plain text", QStringLiteral("pbkdf2-sha256$x"), QStringLiteral("pbkdf2-sha256$x"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::verifyPassword(c.typed, c.stored), c.ok) << c.what;
}

TEST(Passwords, MalformedHashesAreNotOurs)
{
    const QString good = shell::hashPassword(QStringLiteral("pw"));
    // The parts of a genuine hash are reused so that each text after the first is wrong in one
    // place only: the round count, the third part, the fourth part or the scheme name. A failure
    // then points at the check that let it through.
    QStringList parts = good.split(u'$');
    for (const QString& bad : {QStringLiteral("pbkdf2-sha256$10$c2FsdA==$aGFzaA=="),           // too few rounds
                               QStringLiteral("pbkdf2-sha256$999999999$") + parts[2] + u'$' + parts[3],
                               parts[0] + u'$' + parts[1] + QStringLiteral("$!!$") + parts[3],
                               parts[0] + u'$' + parts[1] + u'$' + parts[2] + QStringLiteral("$c2hvcnQ="),
                               QStringLiteral("md5$") + parts[1] + u'$' + parts[2] + u'$' + parts[3]})
        EXPECT_FALSE(shell::isHashedPassword(bad)) << bad.toStdString();
}

TEST(Passwords, PlainPasswordsOfAnOlderFileAreHashedOnce)
{
    testing_support::TestDatabase t(testing_support::TestDatabase::Tables::All);
    db::TF_DataModule& dm = t.dm();
    const QString hashed = shell::hashPassword(QStringLiteral("kept"));
    // Only '1234' and ' pad ' are plain text here; li already holds a hash and the existing admin
    // has no password. That makes the 2 conversions expected below.
    dm.execSql(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jyt) values "
                              "('100002', 'zhang', '100001', '1234', 0), ('100003', 'li', '100001', ?, 0), "
                              "('100004', 'wang', '100001', ' pad ', 0)"),
               {hashed});
    EXPECT_EQ(shell::hashPlainPasswords(dm), 2);

    const auto stored = [&](const char* name) {
        return dm.getSqlValue(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {name});
    };
    EXPECT_EQ(stored("admin"), QString()) << "no password stays no password";
    EXPECT_EQ(stored("li"), hashed) << "a hash is left alone";
    EXPECT_TRUE(shell::isHashedPassword(stored("zhang")));
    EXPECT_TRUE(shell::verifyPassword(QStringLiteral("1234"), stored("zhang")));
    // The stored text had blanks around it. An entry is trimmed before it is compared, so a hash
    // made with those blanks could never be matched again.
    EXPECT_TRUE(shell::verifyPassword(QStringLiteral("pad"), stored("wang")));

    // A fresh hash of the same password would carry a new salt, and a hash of the hash would no
    // longer accept 1234. The unchanged text rules out both.
    const QString before = stored("zhang");
    EXPECT_EQ(shell::hashPlainPasswords(dm), 0) << "a second run finds nothing to do";
    EXPECT_EQ(stored("zhang"), before);
}

TEST(Passwords, TheBackOfficeUpgradeHashesThemAfterTheLayoutSteps)
{
    testing_support::TestDatabase t(testing_support::TestDatabase::Tables::All);
    db::TF_DataModule& dm = t.dm();
    dm.execSql(QStringLiteral("update jxc_admin set a_pwd='1234'"));
    // An operator of an older file logs in with his plain password, which the upgrade then hashes.
    ASSERT_TRUE(shell::checkLogin(dm, QStringLiteral("admin"), QStringLiteral("1234")));
    shell::upgradeAtLogin(dm);
    // The stamp shows that the layout steps reached the latest one in the same call that hashed
    // the password.
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select cs_employdate from jxc_xtcs")), db::latestUpgradeStamp());
    const QString stored = dm.getSqlValue(QStringLiteral("select a_pwd from jxc_admin"));
    EXPECT_TRUE(shell::isHashedPassword(stored));
    EXPECT_TRUE(shell::checkLogin(dm, QStringLiteral("admin"), QStringLiteral("1234")));
    // The stamp is already the latest now, so this run stands for any later login and has to leave
    // the hash as it is.
    shell::upgradeAtLogin(dm);
    EXPECT_EQ(dm.getSqlValue(QStringLiteral("select a_pwd from jxc_admin")), stored);
}
