/*
 * Prints a stored sale and loads and saves the settings its receipt follows. printPosReceipt reads
 * the settings first, since they supply the titles, the template and the preview choice, then
 * collects the header and member variables, opens the sale's lines and hands everything to the
 * template. Settings travel as texts between the struct and one row of jxc_posprint, paired with
 * the columns by position.
 */
#include "pos/receipt.h"

#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "report/engine/output.h"

namespace pos {

namespace {

// The columns of jxc_posprint in the order of ReceiptSettings.
constexpr const char* kColumns[] = {"pp_zjdy", "pp_dkqx", "pp_zdqz", "pp_dyfs", "pp_dyj", "pp_kd",  "pp_bt1", "pp_bt2",
                                    "pp_jz1",  "pp_jz2",  "pp_khs",  "pp_fs",   "pp_xfjf", "pp_fkfs", "pp_jedx", "pp_bzxx"};

// Entry i must belong to entry i of kColumns, so a new setting goes into both at the same place,
// or values land in the wrong column. The pointers lead into s and are good only while it lives.
std::array<QString*, 16> fieldsOf(ReceiptSettings& s)
{
    return {&s.printAfterSale, &s.openDrawer, &s.cutPaper, &s.printMode, &s.printer, &s.paperWidth,
            &s.title1,         &s.title2,     &s.footer1,  &s.footer2,   &s.blankLines, &s.copies,
            &s.memberInfo,     &s.tenderInfo, &s.capitals, &s.preview};
}

QString columnList()
{
    QStringList names;
    for (const char* c : kColumns)
        names << QString::fromLatin1(c);
    return names.join(u',');
}

double number(const QString& text)
{
    return db::Value(text).toDouble();
}

// The payment method: one tender's own text, "联合结账" for more than one.
QString tenderText(const std::array<double, 6>& tenders)
{
    // The order must match the array built in receiptVariables. The first tender above 0 gives its
    // name and a second one replaces it with the combined text; with none above 0 the text stays
    // empty.
    static const char16_t* names[] = {u"现金结账", u"储值卡结账", u"银行卡结账", u"医保卡结账", u"微信结账", u"支付宝结账"};
    QString text;
    for (size_t i = 0; i < tenders.size(); ++i) {
        if (tenders[i] <= 0)
            continue;
        text = text.isEmpty() ? QString::fromUtf16(names[i]) : QStringLiteral("联合结账");
    }
    return text;
}

}  // namespace

ReceiptSettings receiptSettings(db::TF_DataModule& dm)
{
    ReceiptSettings s;
    db::Dataset& row = dm.openSelectQuery(QStringLiteral("select %1 from jxc_posprint order by id limit 1").arg(columnList()));
    // Without a stored row the struct keeps its own defaults.
    if (!row.isEmpty()) {
        row.first();
        const auto fields = fieldsOf(s);
        for (size_t i = 0; i < fields.size(); ++i)
            *fields[i] = row.text(0, int(i));
    }
    row.close();
    return s;
}

void saveReceiptSettings(db::TF_DataModule& dm, const ReceiptSettings& settings)
{
    ReceiptSettings s = settings;
    s.blankLines = s.blankLines.trimmed().isEmpty() ? QStringLiteral("5") : s.blankLines.trimmed();
    db::Params values;
    QStringList marks;
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        const QString text = fieldsOf(s)[i]->trimmed();
        const QString column = QString::fromLatin1(kColumns[i]);
        // The column decides how a text is stored: flags go through isOn, index columns become
        // whole numbers and the rest stay trimmed text. An empty index is stored as an empty value
        // and not as 0, because receiptTemplate takes a paper width of "0" as the choice of
        // posxp58.fr3.
        const bool flag = column == u"pp_zjdy" || column == u"pp_dkqx" || column == u"pp_zdqz" || column == u"pp_xfjf"
                          || column == u"pp_fkfs" || column == u"pp_jedx" || column == u"pp_bzxx";
        const bool index = column == u"pp_dyfs" || column == u"pp_dyj" || column == u"pp_kd";
        if (flag)
            values.emplace_back(common::isOn(text));
        else if (index)
            values.emplace_back(text.isEmpty() ? db::Value() : db::Value(int(db::Value(text).toInteger())));
        else
            values.emplace_back(text);
        marks << QStringLiteral("?");
    }
    // The old row is deleted and the new one inserted under one commit, so the table ends with a
    // single row and the old settings are not given up before the new ones are in.
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_posprint"));
    dm.execSql(QStringLiteral("insert into jxc_posprint (%1) values (%2)").arg(columnList(), marks.join(u',')), values);
    tx.commit();
}

QString receiptTemplate(const ReceiptSettings& settings)
{
    return settings.paperWidth == u"0" ? QStringLiteral("posxp58.fr3") : QStringLiteral("posxp.fr3");
}

common::PrintVariables receiptVariables(db::TF_DataModule& dm, const QString& docNo, const ReceiptSettings& settings)
{
    common::PrintVariables v{{QStringLiteral("bt1"), settings.title1},
                             {QStringLiteral("bt2"), settings.title2},
                             {QStringLiteral("jz1"), settings.footer1},
                             {QStringLiteral("jz2"), settings.footer2}};
    // The left joins keep the sale's header even when its customer or user has no row; those names
    // then print empty.
    db::Dataset& h = dm.openSelectQuery(
        QStringLiteral("select d.pos_xsrq, k.kh_name, d.pos_yfje, d.pos_sfje, d.pos_zlje, d.pos_mlje, d.pos_xj, d.pos_czk, "
                       "d.pos_yhk, d.pos_djq, d.pos_wxje, d.pos_zfbje, u.u_name, d.pos_bcjf, d.pos_zjf, d.pos_note, d.hy_sn "
                       "from jxc_posxsd d left join jxc_khxx k on k.kh_sn=d.kh_sn left join jxc_user u on u.u_sn=d.u_sn "
                       "where d.gl_djh=? order by d.id limit 1"),
        {docNo});
    QString member;
    if (!h.isEmpty()) {
        h.first();
        const auto f = [&](const char16_t* name) { return h.fieldByName(QStringView(name)).asString(); };
        const std::array<double, 6> tenders{number(f(u"pos_xj")),  number(f(u"pos_czk")),  number(f(u"pos_yhk")),
                                            number(f(u"pos_djq")), number(f(u"pos_wxje")), number(f(u"pos_zfbje"))};
        double tendered = 0;
        for (double t : tenders)
            tendered += t;
        const double change = number(f(u"pos_zlje"));
        // For a sale the change is added back to the stored amount, so 95 stored with 5 change
        // prints sfje as 100; a number starting with "XT" prints the stored amount as it is.
        const bool isReturn = docNo.startsWith(u"XT");
        member = f(u"hy_sn");
        v.insert(v.end(), {{QStringLiteral("jhDate"), f(u"pos_xsrq")},
                           {QStringLiteral("khName"), f(u"kh_name")},
                           {QStringLiteral("yfje"), f(u"pos_yfje")},
                           {QStringLiteral("sfje"), isReturn ? f(u"pos_sfje")
                                                              : db::realText(number(f(u"pos_sfje")) + change)},
                           {QStringLiteral("mlje"), f(u"pos_mlje")},
                           {QStringLiteral("fkje"), db::realText(tendered)},
                           {QStringLiteral("zlje"), change > 0 ? db::realText(change) : QString()},
                           {QStringLiteral("zffs"), tenderText(tenders)},
                           {QStringLiteral("uName"), f(u"u_name")},
                           // The points after the sale are pos_zjf itself.
                           {QStringLiteral("bcjf"), member.isEmpty() ? QString() : f(u"pos_bcjf")},
                           {QStringLiteral("zjf"), member.isEmpty() ? QString() : f(u"pos_zjf")},
                           {QStringLiteral("Note"), f(u"pos_note")}});
    }
    h.close();
    // The names follow the column order of the query below. All six variables are added even
    // without a member, with empty values, so the template finds them on every receipt. Balance
    // and points come from the member's present row, so a reprint shows today's figures, while
    // bcjf and zjf are those kept with the sale.
    const char16_t* memberVariables[] = {u"hybh", u"hyname", u"hyye", u"hyjf", u"hytele", u"hymobile"};
    QStringList memberValues(6);
    if (!member.isEmpty()) {
        db::Statement m(dm.ADOConn, QStringLiteral("select hy_bh, hy_name, hy_zhje, hy_jf, hy_tele, hy_mobile "
                                                   "from jxc_hyxx where hy_sn=? order by id limit 1"));
        m.bind({member});
        if (m.step())
            for (int i = 0; i < 6; ++i)
                memberValues[i] = m.value(i).toText();
    }
    for (int i = 0; i < 6; ++i)
        v.emplace_back(QString::fromUtf16(memberVariables[i]), memberValues[i]);
    return v;
}

common::PrintResult printPosReceipt(db::TF_DataModule& dm, const QString& docNo, int copies, const ReceiptOutput& output)
{
    const ReceiptSettings settings = receiptSettings(dm);
    const common::PrintVariables variables = receiptVariables(dm, docNo, settings);
    db::Dataset& lines = dm.query(u"Q_GoodsPrin");
    // The left join keeps a line whose goods have no row any more, and the coalesce around g_name
    // lets its remark and gift mark still print, since joining a null to a text would give null.
    dm.openQuery(lines,
                 QStringLiteral("select p.*, coalesce(g.g_name,'') || coalesce(p.g_tmbz,'') || coalesce(p.t_zp,'') as g_name, "
                                "g.g_sccs, g.gg_name, g.color_name from jxc_posxssp p left join jxc_goods g on g.g_sn=p.g_sn "
                                "where p.gl_djh=? order by p.id"),
                 {docNo});
    const bool preview = common::isOn(settings.preview);
    // A preview is asked for as one copy, whatever number was passed in.
    std::unique_ptr<report::ReportOutput> out = output(preview, preview ? 1 : copies);
    const common::PrintResult result = common::printTemplateFile(dm, receiptTemplate(settings),
                                                                 QString::fromUtf16(common::kLineDataset), lines, variables, *out);
    // The template reads its lines from this dataset, so it is closed only after printing.
    lines.close();
    return result;
}

}  // namespace pos
