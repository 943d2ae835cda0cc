/*
 * Loads the settings window's form from the database and writes it back once the checks of a save
 * have passed. readSettings fills a SettingsForm from the first rows of four tables; saveSettings
 * first only reads and asks, then writes in one transaction, passing typed values through the
 * stored... functions and updateInPlace. The receipt and issue boxes are judged against their
 * state at opening, which the form carries along. Restoring the defaults takes two calls,
 * restoreDefaultsRefusal and then restoreDefaults, because the second makes no check itself.
 */
#include "shell/system_settings.h"

#include "common/text.h"
#include "db/data_module.h"
#include "db/schema/pos_tables.h"
#include "db/schema/settings_tables.h"

#include <algorithm>

namespace shell {

namespace {

// An empty table gives an empty map, which the readers below turn into "", false and 0. The map
// holds id too, so it has to come out again before a row is written back.
ColumnMap firstRow(db::TF_DataModule& dm, const QString& table)
{
    ColumnMap row;
    db::Statement s(dm.ADOConn, QStringLiteral("select * from %1 order by id limit 1").arg(db::identifier(table)));
    if (s.step())
        for (int i = 0; i < s.columnCount(); ++i)
            row[s.columnName(i)] = s.value(i);
    return row;
}

// A column absent from the map reads as empty text, so a misspelt column name raises no error
// here.
QString text(const ColumnMap& row, const char* column)
{
    const auto it = row.find(QString::fromLatin1(column));
    return it == row.end() ? QString() : it->second.toText();
}

bool on(const ColumnMap& row, const char* column)
{
    const auto it = row.find(QString::fromLatin1(column));
    return it != row.end() && it->second.toBool();
}

double number(const ColumnMap& row, const char* column)
{
    const auto it = row.find(QString::fromLatin1(column));
    return it == row.end() ? 0 : it->second.toDouble();
}

// The fraction is dropped before the clamp: 2.9 gives 2, 12 gives 8 and -1 gives 0.
int decimals(const ColumnMap& row, const char* column)
{
    return std::clamp(int(number(row, column)), 0, 8);
}

// Changes the first row of a table, or every row when `everyRow`, in place: columns not in
// `values` keep what they hold.
void updateInPlace(db::TF_DataModule& dm, const QString& table, const ColumnMap& values, bool everyRow = false)
{
    // Without columns the statement would end after "set", which is not valid SQL.
    if (values.empty())
        return;
    QString assignments;
    db::Params params;
    for (const auto& [column, value] : values) {
        // Only column names enter the SQL text; values are bound. Placeholder and parameter are
        // added in the same pass, so the n-th "?" belongs to the n-th value.
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + db::identifier(column) +
                       QStringLiteral("=?");
        params.push_back(value);
    }
    const QString name = db::identifier(table);
    QString sql = QStringLiteral("update %1 set %2").arg(name, assignments);
    // The smallest id is the row firstRow reads, so a save changes what the window showed. On an
    // empty table nothing matches and no row is added.
    if (!everyRow)
        sql += QStringLiteral(" where id=(select min(id) from %1)").arg(name);
    dm.execSql(sql, params);
}

// The lines a receipt or issue box stands for: the table, what "not done" means and how a
// line is named in the refusal.
struct OpenLines {
    const char* table;
    const char* open;        // the condition of a line not fully moved
    const char* numberColumn;
    const char* markDone;    // the assignments that mark it done
    const char16_t* refusalHead;
    const char16_t* refusalTail;
};

// With jh_sl 10, jh_rksl 6 and jh_qxsl 1 a line is open, since 10 > 7. Marking it done makes that
// 10 > 10, so the condition no longer finds it. A line with a negative jh_sl and zeros in the
// other two is not open.
const OpenLines kReceiptLines{"jxc_jhsp", "jh_sl > jh_rksl + jh_qxsl", "j_sn", "jh_rksl=jh_sl, jh_qxsl=0", kReceiptOpen,
                              kReceiptKept};
const OpenLines kIssueLines{"jxc_lsxssp", "ls_sl > ls_cksl + ls_qxsl", "gl_djh", "ls_cksl=ls_sl, ls_qxsl=0", kIssueOpen,
                            kIssueKept};

// The refusal naming the last line not fully moved; "" when there is none.
QString openLineRefusal(db::TF_DataModule& dm, const OpenLines& lines)
{
    // The highest id comes first, and one row is enough: it both proves that an open line exists
    // and supplies the number and product code for the message.
    db::Statement s(dm.ADOConn, QStringLiteral("select %1, g_sn from %2 where %3 order by id desc limit 1")
                                    .arg(QLatin1String(lines.numberColumn), QLatin1String(lines.table),
                                         QLatin1String(lines.open)));
    if (!s.step())
        return {};
    return QString::fromUtf16(lines.refusalHead) + QStringLiteral("单据号：") + s.value(0).toText() +
           QStringLiteral("，商品编号：") + s.value(1).toText() + QStringLiteral("\r\n\r\n") +
           QString::fromUtf16(lines.refusalTail);
}

// Uses the same condition as openLineRefusal, so it changes just the lines that would have caused
// the refusal. It opens no transaction; the caller holds one.
void markLinesDone(db::TF_DataModule& dm, const OpenLines& lines)
{
    dm.execSql(QStringLiteral("update %1 set %2 where %3")
                   .arg(QLatin1String(lines.table), QLatin1String(lines.markDone), QLatin1String(lines.open)));
}

}  // namespace

SettingsForm readSettings(db::TF_DataModule& dm)
{
    SettingsForm f;
    const ColumnMap company = firstRow(dm, QStringLiteral("jxc_company"));
    f.company = {text(company, "c_name"), text(company, "c_jc"), text(company, "c_tele"), text(company, "c_lxr"),
                 text(company, "c_address")};
    f.xtcs = firstRow(dm, QStringLiteral("jxc_xtcs"));
    f.pos = firstRow(dm, QStringLiteral("jxc_poscs"));
    const ColumnMap mail = firstRow(dm, QStringLiteral("jxc_email"));
    f.mail.type = int(number(mail, "e_lx"));
    f.mail.server = text(mail, "e_smtp");
    f.mail.authCode = text(mail, "e_sqpwd");
    f.mail.address = text(mail, "e_email");
    f.mail.attach = {on(mail, "e_fj1"), on(mail, "e_fj2"), on(mail, "e_fj3"), on(mail, "e_fj4")};
    // Separate copies, because the box values in xtcs change with the operator's edits while
    // saveSettings still needs the state at opening.
    f.receiptAtOpening = on(f.xtcs, "cs_sprk");
    f.issueAtOpening = on(f.xtcs, "cs_spck");
    return f;
}

CompanyForm storedCompany(const CompanyForm& t)
{
    // A width of 0 means no cut, as for telephone and contact. Cutting comes last so that the
    // limit applies to the text as it stands after sanitising.
    const auto stored = [](const QString& typed, qsizetype width) {
        const QString s = common::safeTextKeepSigns(common::trimBlanks(typed));
        return width > 0 ? common::leftChars(s, width) : s;
    };
    return {stored(t.name, 64), stored(t.shortName, 16), stored(t.tele, 0), stored(t.contact, 0),
            stored(t.address, 128)};
}

// Conditions are read from `typed` and results go into the copy, so the order of the assignments
// does not matter. Every column set here is written even if `typed` lacks it, then as 0, false or
// "". For example, cs_jews 2 with cs_zjews off is stored as 0, and cs_zdzk -5 with cs_jhzk on as
// 0.
ColumnMap storedParameters(const ColumnMap& typed)
{
    ColumnMap p = typed;
    const auto set = [&p](const char* column, db::Value value) { p[QString::fromLatin1(column)] = std::move(value); };
    set("cs_xsws", decimals(typed, "cs_xsws"));
    set("cs_cbjs", decimals(typed, "cs_cbjs"));
    set("cs_jews", on(typed, "cs_zjews") ? decimals(typed, "cs_jews") : 0);
    set("cs_zdzk", on(typed, "cs_jhzk") ? db::roundTo(std::max(0.0, number(typed, "cs_zdzk")), 8) : 0.0);
    set("cs_tax", on(typed, "cs_hs") ? db::roundTo(number(typed, "cs_tax"), 8) : 0.0);
    set("cs_cs003", on(typed, "cs_fzdw") && on(typed, "cs_cs003"));
    set("cs_cs005", on(typed, "cs_cs015") ? int(number(typed, "cs_cs005")) : 0);
    set("cs_cs006", on(typed, "cs_cs019") ? int(number(typed, "cs_cs006")) : 0);
    for (const char* column : {"cs_cgyh", "cs_xsyh", "cs_employts"})
        set(column, on(typed, column) ? 1 : 0);
    set("cs_barcode", 0);
    for (const char* column : {"cs_hbfh", "cs_mchid", "cs_key"})
        set(column, common::trimBlanks(text(typed, column)));
    // The stamp of the database layout belongs to the upgrade, not to this window.
    p.erase(QStringLiteral("cs_employdate"));
    // The id came in with firstRow; writing it back would assign the row's key.
    p.erase(QStringLiteral("id"));
    return p;
}

ColumnMap storedMail(const MailForm& m)
{
    const QString server = common::trimBlanks(m.server);
    const QString code = common::trimBlanks(m.authCode);
    const QString address = common::trimBlanks(m.address);
    const bool sending = m.type != kMailNone;
    const bool anyAttachment = std::any_of(m.attach.begin(), m.attach.end(), [](bool b) { return b; });
    // e_send becomes 1 only with a mail type, an address and at least one attachment ticked;
    // kMailOwnCode needs server and code as well. Type kMailShared with an address but no tick
    // gives 0.
    const bool send = sending && !address.isEmpty() && !(m.type == kMailOwnCode && (server.isEmpty() || code.isEmpty())) &&
                      anyAttachment;
    // Each save empties e_date and zeroes e_fj9, whatever the row held before.
    ColumnMap row{
        {QStringLiteral("e_fj9"), 0},         {QStringLiteral("e_smtp"), server},
        {QStringLiteral("e_sqpwd"), code},    {QStringLiteral("e_email"), address},
        {QStringLiteral("e_lx"), m.type},     {QStringLiteral("e_date"), QString()},
        {QStringLiteral("e_send"), send ? 1 : 0},
    };
    // Index 0 to 3 becomes e_fj1 to e_fj4. With type kMailNone the ticks are stored as 0, while
    // server, code and address are kept.
    for (size_t i = 0; i < m.attach.size(); ++i)
        row[QStringLiteral("e_fj") + QString::number(i + 1)] = sending && m.attach[i] ? 1 : 0;
    return row;
}

QString mailRefusal(const MailForm& m)
{
    if (m.type == kMailNone)
        return {};
    const QString address = common::trimBlanks(m.address);
    if (address.isEmpty())
        return QString::fromUtf16(kMailAddressRequired);
    // Both characters must occur, at whatever position.
    if (!address.contains(u'@') || !address.contains(u'.'))
        return QString::fromUtf16(kMailAddressWrong);
    // Server and code matter for this type alone; kMailShared needs just the address. A server
    // without a dot, such as "localhost", is refused.
    if (m.type == kMailOwnCode) {
        const QString server = common::trimBlanks(m.server);
        if (server.isEmpty() || common::trimBlanks(m.authCode).isEmpty())
            return QString::fromUtf16(kMailServerRequired);
        if (!server.contains(u'.'))
            return QString::fromUtf16(kMailServerWrong);
    }
    return {};
}

// The first check that fails ends the save, so their order decides which message appears. An
// outcome carries exactly one result: saved, a refusal, or one box to untick. The questions come
// before the transaction opens, so none is held while the operator thinks.
SaveOutcome saveSettings(db::TF_DataModule& dm, const SettingsForm& f, SettingsQuestions& ask)
{
    const auto refused = [](const QString& text) {
        SaveOutcome o;
        o.refusal = text;
        return o;
    };
    if (common::trimBlanks(f.company.name).isEmpty() || common::trimBlanks(f.company.shortName).isEmpty())
        return refused(QString::fromUtf16(kCompanyRequired));
    // 3 passes and 4 is refused; a missing column counts as 0.
    if (number(f.pos, "pos_jews") > 3 || number(f.pos, "pos_djws") > 3 || number(f.pos, "pos_zlws") > 3)
        return refused(QString::fromUtf16(kPosDecimalsTooMany));
    // Blanks around a prefix do not make it different, and two empty prefixes count as the same.
    if (common::trimBlanks(text(f.pos, "pos_jzqz")) == common::trimBlanks(text(f.pos, "pos_jsqz")))
        return refused(QString::fromUtf16(kSamePrefixes));

    const bool receipt = on(f.xtcs, "cs_sprk");
    const bool issue = on(f.xtcs, "cs_spck");
    // Asked only when the box goes from off to on. A "no" ends the save with nothing written and
    // before the issue question is reached.
    if (receipt && !f.receiptAtOpening && !ask.confirm(QString::fromUtf16(kEnableReceiptQuestion))) {
        SaveOutcome o;
        o.untickReceipt = true;
        return o;
    }
    if (issue && !f.issueAtOpening && !ask.confirm(QString::fromUtf16(kEnableIssueQuestion))) {
        SaveOutcome o;
        o.untickIssue = true;
        return o;
    }
    // A box switched off with lines still waiting is refused; a box that was off already has
    // nothing waiting for it, so its lines are marked done.
    bool markReceipt = false;
    // Only noted for now: the issue check or the mail check may still refuse the save, and then no
    // line may have been changed.
    bool markIssue = false;
    if (!receipt) {
        if (const QString r = openLineRefusal(dm, kReceiptLines); !r.isEmpty()) {
            if (f.receiptAtOpening)
                return refused(r);
            markReceipt = true;
        }
    }
    if (!issue) {
        if (const QString r = openLineRefusal(dm, kIssueLines); !r.isEmpty()) {
            if (f.issueAtOpening)
                return refused(r);
            markIssue = true;
        }
    }
    if (const QString r = mailRefusal(f.mail); !r.isEmpty())
        return refused(r);

    // The marks and the new settings take effect together, so lines are not marked done by a save
    // whose settings were not stored.
    db::Transaction tx(dm.ADOConn);
    if (markReceipt)
        markLinesDone(dm, kReceiptLines);
    if (markIssue)
        markLinesDone(dm, kIssueLines);
    const CompanyForm c = storedCompany(f.company);
    // The final `true` gives every row of jxc_company the same texts; the other three tables
    // change in their first row only.
    updateInPlace(dm, QStringLiteral("jxc_company"),
                  {{QStringLiteral("c_name"), c.name},
                   {QStringLiteral("c_jc"), c.shortName},
                   {QStringLiteral("c_tele"), c.tele},
                   {QStringLiteral("c_lxr"), c.contact},
                   {QStringLiteral("c_address"), c.address}},
                  true);
    updateInPlace(dm, QStringLiteral("jxc_xtcs"), storedParameters(f.xtcs));
    // The till values go in as the form holds them; the copy is there to drop id, since `f` is
    // const.
    ColumnMap pos = f.pos;
    pos.erase(QStringLiteral("id"));
    updateInPlace(dm, QStringLiteral("jxc_poscs"), pos);
    updateInPlace(dm, QStringLiteral("jxc_email"), storedMail(f.mail));
    tx.commit();
    SaveOutcome o;
    o.saved = true;
    return o;
}

// Looks at the lines alone, not at whether the boxes are on, and names a receipt line before an
// issue line.
QString restoreDefaultsRefusal(db::TF_DataModule& dm)
{
    if (QString r = openLineRefusal(dm, kReceiptLines); !r.isEmpty())
        return r;
    return openLineRefusal(dm, kIssueLines);
}

void restoreDefaults(db::TF_DataModule& dm)
{
    db::Transaction tx(dm.ADOConn);
    db::schema::createXtcsTable(dm);
    db::schema::createPoscsTable(dm);
    db::schema::createEmailTable(dm);
    // Has to follow createXtcsTable, because the stamp belongs in the newly seeded row.
    dm.execSql(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {QString::fromUtf16(kUpgradeEverything)});
    tx.commit();
}

TestMailNotice testMail(const MailForm& m, const std::function<TestMailResult(const TestMailSettings&)>& send)
{
    if (m.type == kMailNone)
        return {};
    if (QString r = mailRefusal(m); !r.isEmpty())
        return {r, {}};
    // Filled by position, in an order other than MailForm's: address comes before server and code.
    // All three are QString, so a swap would still compile.
    const TestMailSettings s{m.type, common::trimBlanks(m.address), common::trimBlanks(m.server),
                             common::trimBlanks(m.authCode)};
    // Calling an empty std::function throws, so a missing sender is reported as a failed mail
    // without a reason.
    const TestMailResult result = send ? send(s) : TestMailResult{};
    if (result.sent)
        return {QString::fromUtf16(kMailSent), {}};
    return {QString::fromUtf16(kMailFailed), result.reason};
}

}  // namespace shell
