#include "common/settings.h"
#include "shell/windows/module_windows.h"
#include "shell/system_settings.h"
#include "shell/windows/settings_window.h"
#include "tests/shell/shell_fixture.h"
#include "ui/documents/inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using shell::ColumnMap;
using shell::SettingsForm;

// Answers the questions of a save from a prepared list and keeps their texts in order, so a test
// can check both the wording and that nothing was asked.
struct ScriptedQuestions : shell::SettingsQuestions {
    std::deque<bool> answers;
    QStringList asked;
    bool confirm(const QString& text) override
    {
        asked << text;
        // With no answer left the reply is yes, so tests that are not about questions need no
        // script.
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A mail sender that records what it was asked to send.
struct FakeSender : shell::DailyMailSender {
    bool answer = true;
    // Filled before the answer is given, so refused mails count as well; its size tells how often
    // the sender was really reached.
    std::vector<shell::TestMailSettings> sent;
    void sendmail() override {}
    shell::TestMailResult testmail(const shell::TestMailSettings& s) override
    {
        sent.push_back(s);
        return {answer, answer ? QString() : QStringLiteral("refused")};
    }
};

class SettingsTest : public shell_tests::ShellTest {
protected:
    SettingsForm stored() { return shell::readSettings(dm()); }
    shell::SaveOutcome save(const SettingsForm& f) { return shell::saveSettings(dm(), f, questions); }
    // Both lines are still open: CJ1 has 2 of 5 received; CJ2 has 1 of 4, with another 1 in
    // jh_qxsl.
    void openReceiptLine() { dm().execSql(QStringLiteral("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_rksl, jh_qxsl) values ('CJ1', 'G1', 5, 2, 0), ('CJ2', 'G2', 4, 1, 1)")); }
    void openSaleLine() { dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_cksl, ls_qxsl) values ('XS1', 'G3', 3, 0, 0)")); }
    // The column name is pasted into the statement, so pass literals only. Yes/no columns come
    // back as True or False and numbers as digits, which is why joined results look like
    // 13TrueFalse.
    QString xtcs(const char* column) { return sql(QStringLiteral("select %1 from jxc_xtcs").arg(QLatin1String(column))); }
    QString mail(const char* column) { return sql(QStringLiteral("select %1 from jxc_email").arg(QLatin1String(column))); }
    // Handed to every save(); its answers and texts carry over from one save to the next within a
    // test, so clear asked before counting again.
    ScriptedQuestions questions;
};

// Every case also renames the company, and that name is the witness: it may reach the table only
// when the save succeeds. A check that ran after the first write would show up here as a changed
// name beside a refusal.
TEST_F(SettingsTest, TheChecksOfASaveComeInTheirOrderAndAFailedOneWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(SettingsForm&)> change;
        const char16_t* refusal;   // nullptr: saved
    };
    // The inner lambda copies the pointers, not the texts. That holds because the callers pass
    // string literals, which outlive the table of cases.
    const auto mailOf = [](int type, const char* address, const char* server = "", const char* code = "") {
        return [=](SettingsForm& f) {
            f.mail.type = type;
            f.mail.address = QString::fromUtf8(address);
            f.mail.server = QString::fromUtf8(server);
            f.mail.authCode = QString::fromUtf8(code);
        };
    };
    // Two cases carry two faults at once to pin the order of the checks: a missing short name is
    // reported before bad till decimals, and equal prefixes before a missing mail address.
    // Reordering the checks changes which text comes back, even though the save is refused either
    // way.
    const Case cases[] = {
        {"no full name", [](SettingsForm& f) { f.company.name = QStringLiteral("  "); }, shell::kCompanyRequired},
        {"no short name, and bad till decimals",
         [](SettingsForm& f) {
             f.company.shortName.clear();
             f.pos[QStringLiteral("pos_djws")] = 4;
         },
         shell::kCompanyRequired},
        {"till decimals", [](SettingsForm& f) { f.pos[QStringLiteral("pos_zlws")] = 4; }, shell::kPosDecimalsTooMany},
        {"prefixes, and a bad mail",
         [&](SettingsForm& f) {
             // 24 is what the other prefix, pos_jzqz, holds by default, so this makes the two
             // equal.
             f.pos[QStringLiteral("pos_jsqz")] = QStringLiteral("24");
             mailOf(1, "")(f);
         },
         shell::kSamePrefixes},
        {"no address", mailOf(1, " "), shell::kMailAddressRequired},
        {"no at sign", mailOf(2, "boss.example.cn"), shell::kMailAddressWrong},
        {"no dot", mailOf(2, "boss@example"), shell::kMailAddressWrong},
        {"no code", mailOf(1, "boss@example.cn", "smtp.example.cn"), shell::kMailServerRequired},
        {"no server", mailOf(1, "boss@example.cn", "", "abc"), shell::kMailServerRequired},
        {"a server without a dot", mailOf(1, "boss@example.cn", "localhost", "abc"), shell::kMailServerWrong},
        {"the shared mailbox needs no server", mailOf(2, "boss@example.cn"), nullptr},
        {"own code", mailOf(1, "boss@example.cn", "smtp.example.cn", "abc"), nullptr},
    };
    for (const Case& c : cases) {
        // A fresh form for each case keeps one case's fault out of the next.
        SettingsForm f = stored();
        f.company.name = QStringLiteral("新公司");
        c.change(f);
        const shell::SaveOutcome o = save(f);
        EXPECT_EQ(o.refusal, c.refusal ? QString::fromUtf16(c.refusal) : QString()) << c.what;
        EXPECT_EQ(o.saved, c.refusal == nullptr) << c.what;
        EXPECT_EQ(sql(QStringLiteral("select c_name from jxc_company")) == QStringLiteral("新公司"), o.saved) << c.what;
        // The name goes back to another value so that the next case cannot pass on a name left by
        // this one. Mail settings of a successful case do stay stored; the last case sets all four
        // mail fields itself.
        dm().execSql(QStringLiteral("update jxc_company set c_name='旧公司'"));
    }
}

// The question belongs to the change from off to on, not to the box being on. The first save is
// answered no, the second turns on both boxes with two yeses, and the third finds them stored as
// on and must stay silent.
TEST_F(SettingsTest, ANewlyTickedGoodsReceiptAsksAndNoUnticksItAndSavesNothing)
{
    SettingsForm f = stored();
    f.company.name = QStringLiteral("新公司");
    f.xtcs[QStringLiteral("cs_sprk")] = true;
    questions.answers = {false};
    shell::SaveOutcome o = save(f);
    // untickReceipt tells the caller to take the tick back; it is separate from saved, and nothing
    // of the form is written, the new company name included.
    EXPECT_TRUE(o.untickReceipt);
    EXPECT_FALSE(o.saved);
    EXPECT_EQ(questions.asked, QStringList{QString::fromUtf16(shell::kEnableReceiptQuestion)});
    EXPECT_EQ(xtcs("cs_sprk"), QStringLiteral("False"));
    EXPECT_NE(sql(QStringLiteral("select c_name from jxc_company")), QStringLiteral("新公司"));

    f.xtcs[QStringLiteral("cs_spck")] = true;
    // Two boxes are newly on in this form, since the refused save left cs_sprk off in the table;
    // each has its own question.
    questions.answers = {true, true};
    o = save(f);
    ASSERT_TRUE(o.saved);
    EXPECT_EQ(xtcs("cs_sprk") + xtcs("cs_spck"), QStringLiteral("TrueTrue"));
    // Ticked at opening now: no question again.
    questions.asked.clear();
    EXPECT_TRUE(save(stored()).saved);
    EXPECT_TRUE(questions.asked.isEmpty());
}

// The same open lines are treated in two ways, depending on the stored box. Going from on to off
// is refused while a line is open; off in both the table and the form means the step is not in
// use, so the save completes the lines itself.
TEST_F(SettingsTest, UntickingWithAnOpenLineIsRefusedWhileABoxAlreadyOffMarksTheLinesDone)
{
    openReceiptLine();
    openSaleLine();
    // Both boxes must be stored as on first, or the saves below would not count as unticking.
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_sprk=1, cs_spck=1"));
    SettingsForm f = stored();
    f.xtcs[QStringLiteral("cs_sprk")] = false;
    EXPECT_EQ(save(f).refusal, QStringLiteral("至少有一种商品没有完成入库，\r\n\r\n单据号：CJ2，商品编号：G2\r\n\r\n不能取消商品入库功能！"));
    // Read again so that only the second box is unticked; the old form would still be refused for
    // the first.
    f = stored();
    f.xtcs[QStringLiteral("cs_spck")] = false;
    EXPECT_EQ(save(f).refusal, QStringLiteral("至少有一种商品没有完成出库，\r\n\r\n单据号：XS1，商品编号：G3\r\n\r\n不能取消商品出库功能！"));
    EXPECT_EQ(xtcs("cs_sprk") + xtcs("cs_spck"), QStringLiteral("TrueTrue"));

    // Both boxes off when the window opened: the waiting lines are done.
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_sprk=0, cs_spck=0"));
    ASSERT_TRUE(save(stored()).saved);
    // Completing fills jh_rksl up to jh_sl and clears jh_qxsl: CJ1 goes from 5, 2, 0 to 5, 5, 0
    // and CJ2 from 4, 1, 1 to 4, 4, 0.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_jhsp where jh_rksl=jh_sl and jh_qxsl=0")), QStringLiteral("2"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_lsxssp where ls_cksl=ls_sl and ls_qxsl=0")), QStringLiteral("1"));
}

// Checks the normalising functions alone, without a save. Out-of-range or dependent values are
// corrected silently here and not refused, so the result can differ from what was typed.
TEST_F(SettingsTest, StoredFormsOfTheCompanyAndTheParameters)
{
    const shell::CompanyForm company = shell::storedCompany(
        {QStringLiteral(" 华康'医疗 "), QStringLiteral("一二三四五六七八九十一二三四五六七八九十"), QStringLiteral("0571"),
         QStringLiteral("王"), QString(130, u'路')});
    // Outer spaces go, and the straight apostrophe becomes the typographic one, U+2018.
    EXPECT_EQ(company.name, QStringLiteral("华康\u2018医疗"));
    // The 20 typed characters are cut to 16, and below the 130 of the address to 128; the limits
    // count characters, not bytes.
    EXPECT_EQ(company.shortName, QStringLiteral("一二三四五六七八九十一二三四五六"));
    EXPECT_EQ(company.address.size(), 128);

    struct Case {
        const char* what;
        ColumnMap typed;
        ColumnMap expected;
    };
    const auto v = [](const char* name) { return QString::fromLatin1(name); };
    // Decimals are held within 0 to 8, so 12 becomes 8 and -1 becomes 0. A value that depends on a
    // switch drops to zero or false when the switch is off: 5 decimals with cs_zjews off are
    // stored as 0, and a tax of 13 with cs_hs off as 0. In the case named exactly one, cs_barcode
    // is not typed at all and still has to come out as 0.
    const Case cases[] = {
        {"totals decimals above 8", {{v("cs_zjews"), true}, {v("cs_jews"), 12}}, {{v("cs_jews"), 8}}},
        {"totals decimals below 0", {{v("cs_zjews"), true}, {v("cs_jews"), -1}}, {{v("cs_jews"), 0}}},
        {"totals unrounded", {{v("cs_zjews"), false}, {v("cs_jews"), 5}}, {{v("cs_jews"), 0}}},
        {"amount and quantity decimals", {{v("cs_xsws"), 9}, {v("cs_cbjs"), -2}}, {{v("cs_xsws"), 8}, {v("cs_cbjs"), 0}}},
        {"discounts off", {{v("cs_jhzk"), false}, {v("cs_zdzk"), 0.8}}, {{v("cs_zdzk"), 0.0}}},
        {"discounts on", {{v("cs_jhzk"), true}, {v("cs_zdzk"), 0.8}}, {{v("cs_zdzk"), 0.8}}},
        {"a negative discount", {{v("cs_jhzk"), true}, {v("cs_zdzk"), -0.5}}, {{v("cs_zdzk"), 0.0}}},
        {"tax off", {{v("cs_hs"), false}, {v("cs_tax"), 13.0}}, {{v("cs_tax"), 0.0}}},
        {"tax on", {{v("cs_hs"), true}, {v("cs_tax"), 13.0}}, {{v("cs_tax"), 13.0}}},
        {"first unit without units", {{v("cs_fzdw"), false}, {v("cs_cs003"), true}}, {{v("cs_cs003"), false}}},
        {"fixed rows", {{v("cs_cs015"), false}, {v("cs_cs005"), 12}, {v("cs_cs019"), true}, {v("cs_cs006"), 10}},
         {{v("cs_cs005"), 0}, {v("cs_cs006"), 10}}},
        {"exactly one", {{v("cs_cgyh"), true}, {v("cs_xsyh"), false}}, {{v("cs_cgyh"), 1}, {v("cs_xsyh"), 0}, {v("cs_barcode"), 0}}},
        {"trimmed texts", {{v("cs_hbfh"), " $ "}, {v("cs_key"), " k1 "}}, {{v("cs_hbfh"), "$"}, {v("cs_key"), "k1"}}},
    };
    for (const Case& c : cases) {
        const ColumnMap out = shell::storedParameters(c.typed);
        // Only the columns named in the case are compared; the function may return more.
        for (const auto& [column, value] : c.expected) {
            ASSERT_TRUE(out.count(column)) << c.what << " " << column.toStdString();
            // Compared as text, so a whole number matches whether the variant holds an integer or
            // a double.
            EXPECT_EQ(out.at(column).toText(), value.toText()) << c.what << " " << column.toStdString();
        }
    }
}

// The row's e_send is derived, not typed: it becomes 1 only if the chosen kind of mail has what it
// needs and at least one attachment is ticked. The second half follows a stored row through a save
// and a reload, to show that clearing e_date is what makes the mail due.
TEST_F(SettingsTest, TheMailRowIsDueAgainAndSendsOnlyWhenComplete)
{
    struct Case {
        const char* what;
        shell::MailForm mail;
        const char* send;
        const char* attachments;
    };
    // Position i of the array becomes column e_fj(i+1), so the second box alone reads 0100.
    const std::array<bool, 4> none{}, second{false, true, false, false};
    // Type 0 also clears the attachments, while type 1 without its code keeps them as 0100 and
    // merely does not send. So the ticks survive an incomplete form.
    const Case cases[] = {
        {"no mail", {0, "smtp.a.cn", "c", "a@b.cn", second}, "0", "0000"},
        {"shared, no attachment", {2, "", "", "a@b.cn", none}, "0", "0000"},
        {"shared", {2, "", "", "a@b.cn", second}, "1", "0100"},
        {"own code without code", {1, "smtp.a.cn", "", "a@b.cn", second}, "0", "0100"},
        {"own code", {1, " smtp.a.cn ", " c ", "a@b.cn", second}, "1", "0100"},
    };
    for (const Case& c : cases) {
        const ColumnMap row = shell::storedMail(c.mail);
        EXPECT_EQ(row.at(QStringLiteral("e_send")).toText(), QLatin1String(c.send)) << c.what;
        QString attachments;
        for (int i = 1; i <= 4; ++i)
            attachments += row.at(QStringLiteral("e_fj") + QString::number(i)).toText();
        EXPECT_EQ(attachments, QLatin1String(c.attachments)) << c.what;
        // The empty date removes the record of the last sending.
        EXPECT_EQ(row.at(QStringLiteral("e_date")).toText(), QString()) << c.what;
    }
    EXPECT_EQ(shell::storedMail(cases[4].mail).at(QStringLiteral("e_smtp")).toText(), QStringLiteral("smtp.a.cn"));

    // Sent already today; saving makes it due again at the next load.
    dm().execSql(QStringLiteral("update jxc_email set e_date=?"), {dm().clock().todayText()});
    SettingsForm f = stored();
    // The shared kind with an address and one attachment is complete, so the date alone decides
    // whether the mail is due.
    f.mail = cases[2].mail;
    ASSERT_TRUE(save(f).saved);
    common::loadSystemSettings(dm(), state);
    EXPECT_TRUE(state.mailDueToday);
}

// A save must update only the columns the form brings and leave the rest of each row alone. The
// form is therefore built nearly empty, and the columns it lacks are given recognisable values
// beforehand.
TEST_F(SettingsTest, ColumnsWithoutAControlSurviveASave)
{
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_tmscff=1, cs_djzddysl=3, cs_spcz=1, cs_posblur=0, cs_employdate='2022-01-01'"));
    dm().execSql(QStringLiteral("update jxc_email set e_fj5=1"));
    SettingsForm f;
    // The company has to be filled in, because a save without its names is refused.
    f.company = stored().company;
    f.xtcs = {{QStringLiteral("cs_xsws"), 3}, {QStringLiteral("cs_kddy"), true}};
    // Two different prefixes, as equal ones would be refused. pos_jews is left out on purpose: the
    // final 2 in 21222 is its untouched value.
    f.pos = {{QStringLiteral("pos_jzqz"), QStringLiteral("21")}, {QStringLiteral("pos_jsqz"), QStringLiteral("22")}};
    ASSERT_TRUE(save(f).saved);
    EXPECT_EQ(xtcs("cs_tmscff") + xtcs("cs_djzddysl") + xtcs("cs_spcz") + xtcs("cs_posblur"), QStringLiteral("13TrueFalse"));
    EXPECT_EQ(xtcs("cs_employdate"), QStringLiteral("2022-01-01"));
    EXPECT_EQ(xtcs("cs_xsws") + xtcs("cs_kddy"), QStringLiteral("3True"));
    // The form has four attachment boxes, so this fifth column can only survive by being left
    // alone.
    EXPECT_EQ(mail("e_fj5"), QStringLiteral("True"));
    EXPECT_EQ(sql(QStringLiteral("select pos_jzqz || pos_jsqz || pos_jews from jxc_poscs")), QStringLiteral("21222"));
}

// The refusal is asked for separately from the restore. An open receipt line and an open sale line
// each block it, so each is tried with the other table empty; then all four settings tables get
// foreign values to show which are reset and which are kept.
TEST_F(SettingsTest, RestoringTheDefaultsKeepsTheCompanyAndStampsAWholeUpgrade)
{
    openReceiptLine();
    // The last 11 characters are the closing sentence, which names the function that cannot be
    // turned off; the part before it names the open line.
    EXPECT_EQ(shell::restoreDefaultsRefusal(dm()).right(11), QStringLiteral("不能取消商品入库功能！"));
    dm().execSql(QStringLiteral("delete from jxc_jhsp"));
    openSaleLine();
    EXPECT_EQ(shell::restoreDefaultsRefusal(dm()).right(11), QStringLiteral("不能取消商品出库功能！"));
    dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
    EXPECT_EQ(shell::restoreDefaultsRefusal(dm()), QString());

    dm().execSql(QStringLiteral("update jxc_company set c_name='华康'"));
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_xsws=5, cs_employdate='2024-01-01'"));
    dm().execSql(QStringLiteral("update jxc_email set e_lx=1, e_email='a@b.cn'"));
    dm().execSql(QStringLiteral("update jxc_poscs set pos_jzqz='21'"));
    shell::restoreDefaults(dm());
    EXPECT_EQ(sql(QStringLiteral("select c_name from jxc_company")), QStringLiteral("华康"));
    EXPECT_EQ(xtcs("cs_xsws") + u'|' + xtcs("cs_employdate"), QStringLiteral("2|1900-01-01"));
    // The type is back to 0 and the address is empty, so the joined text is just 0.
    EXPECT_EQ(mail("e_lx") + mail("e_email"), QStringLiteral("0"));
    EXPECT_EQ(sql(QStringLiteral("select pos_jzqz from jxc_poscs")), QStringLiteral("24"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from jxc_admin")), QStringLiteral("1"));
}

// The form is checked and trimmed before the sender is called, and a form that fails the check
// never reaches it. The sender's own reason is passed on as the detail of the notice.
TEST_F(SettingsTest, TheTestMailGoesThroughTheSenderWithTheTypedSettings)
{
    FakeSender sender;
    // Holds the sender by reference, so changing its answer below affects later calls.
    const auto send = [&sender](const shell::TestMailSettings& s) { return sender.testmail(s); };
    shell::MailForm m{1, " smtp.a.cn ", " code ", " boss@a.cn ", {}};
    EXPECT_EQ(shell::testMail(m, send).text, QString::fromUtf16(shell::kMailSent));
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].server + u'|' + sender.sent[0].authCode + u'|' + sender.sent[0].address,
              QStringLiteral("smtp.a.cn|code|boss@a.cn"));
    sender.answer = false;
    const shell::TestMailNotice failed = shell::testMail(m, send);
    EXPECT_EQ(failed.text + u'|' + failed.detail, QString::fromUtf16(shell::kMailFailed) + QStringLiteral("|refused"));
    // An empty function stands for having no sender, and is reported as a failed mail instead of
    // being called.
    EXPECT_EQ(shell::testMail(m, {}).text, QString::fromUtf16(shell::kMailFailed)) << "no sender";
    m.server = QStringLiteral("localhost");
    EXPECT_EQ(shell::testMail(m, send).text, QString::fromUtf16(shell::kMailServerWrong));
    m.type = shell::kMailNone;
    // With no mail chosen there is nothing to test and no message, although the server text is
    // still the bad one from above.
    EXPECT_EQ(shell::testMail(m, send).text, QString());
    // Only the accepted and the refused mail got through; the missing sender, the bad server and
    // the type without mail add nothing.
    EXPECT_EQ(sender.sent.size(), 2u);
}

TEST_F(SettingsTest, TheWindowShowsTheStoredSettingsAndF5SavesWithoutReloading)
{
    // Stored before the window is created, so that the checks below see loaded values and not the
    // window's initial state.
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_kddy=1, cs_cgyh=1, cs_shtc=1"));
    // This role sees the mail group; the next test uses 100002, for which it is hidden.
    state.curRoleCode = QStringLiteral("100001");
    state.companyName = QStringLiteral("原来的");
    shell::TF_Xtcs w(dm(), state);
    FakeSender sender;
    w.testmail = [&sender](const shell::TestMailSettings& s) { return sender.testmail(s); };
    w.show();
    EXPECT_TRUE(w.check(QStringLiteral("chkKddy"))->isChecked()) << "courier printing shows what is stored";
    EXPECT_EQ(w.tjc->text(), QStringLiteral("tessaro软件"));
    EXPECT_EQ(w.textEdit(QStringLiteral("tjzqz"))->text(), QStringLiteral("24"));
    EXPECT_FALSE(w.mailGroup->isHidden());
    EXPECT_EQ(w.tsqpwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.textEdit(QStringLiteral("tkey"))->echoMode(), QLineEdit::Password);

    // Unbinding the operators unbinds the parties.
    w.check(QStringLiteral("chkCgyh"))->click();
    EXPECT_FALSE(w.check(QStringLiteral("chkShtc"))->isChecked());

    // The list position is the mail type: index 2 arrives at the sender as type 2, and the server
    // field goes because that type needs none.
    w.comLx->setCurrentIndex(2);
    EXPECT_TRUE(w.tsmtp->parentWidget()->isHidden());
    w.temail->setText(QStringLiteral("boss@a.cn"));
    // The test mail uses the address just typed, before anything is saved.
    w.btnEmail->click();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kMailSent));
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].type, 2);

    w.tname->setText(QStringLiteral("华康医疗"));
    w.numberEdit(QStringLiteral("tXsws"))->setValue(3);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(sql(QStringLiteral("select c_name from jxc_company")), QStringLiteral("华康医疗"));
    // Read as 3, True, False and 0: cs_cgyh is stored as a number, the two before it as yes/no
    // values.
    EXPECT_EQ(xtcs("cs_xsws") + xtcs("cs_kddy") + xtcs("cs_shtc") + xtcs("cs_cgyh"), QStringLiteral("3TrueFalse0"));
    EXPECT_EQ(mail("e_lx") + mail("e_email"), QStringLiteral("2boss@a.cn"));
    EXPECT_EQ(state.companyName, QStringLiteral("原来的")) << "F5 does not reload the settings";
    EXPECT_FALSE(w.isVisible());
}

// Covers what F5 leaves out: the OK button saves and also brings the running state up to date. It
// also shows that restoring the defaults takes effect only after a yes.
TEST_F(SettingsTest, OkReloadsTheSettingsAndTheDefaultsAskFirst)
{
    state.curRoleCode = QStringLiteral("100002");
    shell::TF_Xtcs w(dm(), state);
    w.show();
    EXPECT_TRUE(w.mailGroup->isHidden());
    EXPECT_TRUE(w.mobilePayGroup->isHidden());

    dm().execSql(QStringLiteral("update jxc_xtcs set cs_xsws=5"));
    // One scripted no serves the first click; the second click finds none left and goes through to
    // the restore.
    messages.answers = {ui::Button::No};
    w.btnDefault->click();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kRestoreDefaultsQuestion));
    EXPECT_EQ(xtcs("cs_xsws"), QStringLiteral("5"));
    w.btnDefault->click();
    EXPECT_EQ(messages.lastText(), QString::fromUtf16(shell::kDefaultsRestored));
    EXPECT_EQ(xtcs("cs_xsws"), QStringLiteral("2"));
    // The open window must show the restored value as well, or the save below would write the old
    // one back.
    EXPECT_EQ(w.numberEdit(QStringLiteral("tXsws"))->value(), 2);

    w.tname->setText(QStringLiteral("华康医疗"));
    w.btnOK->click();
    EXPECT_EQ(state.companyName, QStringLiteral("华康医疗"));
}

}  // namespace
