/*
 * Counts what a cashier took between two times, stores the count as a handover record and prints
 * it. countTakings gathers the figures from till headers, cash entries and member top-ups;
 * saveHandover writes them to jxc_poshb and answers the id from which printHandover reads them
 * back. One column table drives both the writing and the printing. Cash put in or taken out is
 * recorded here too, under the flags that the count looks for. The remaining functions open the
 * data module's named queries for the handover, cashier and reprint lists.
 */
#include "pos/shift.h"

#include "common/doc_numbers.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/connection.h"
#include "db/data_module.h"

namespace pos {

namespace {

// The columns of a handover record in the order of the Takings figures, with the receipt's
// variable of each.
struct HandoverColumn {
    const char* column;
    const char* variable;
    // A pointer to member, so that one loop can read any figure of a Takings object.
    double Takings::*figure;
};
// saveHandover writes these columns and handoverVariables prints them under the names beside them.
// A new figure therefore needs a row here, a column in jxc_poshb and a value set in countTakings.
// Note the uneven pair: jb_xsje prints as xsje, but jb_xfje prints as xsje2.
constexpr HandoverColumn kColumns[] = {
    {"jb_xjje", "xj", &Takings::cash},          {"jb_czkje", "czk", &Takings::storedValue},
    {"jb_yhkje", "yhk", &Takings::bankCard},    {"jb_djqje", "djq", &Takings::insuranceCard},
    {"jb_wxje", "wx", &Takings::weChat},        {"jb_zfbje", "zfb", &Takings::alipay},
    {"jb_zlje", "zlje", &Takings::change},      {"jb_mlje", "mlje", &Takings::roundedOff},
    {"jb_thje", "thje", &Takings::refunds},     {"jb_rkje", "rkje", &Takings::cashIn},
    {"jb_ckje", "ckje", &Takings::cashOut},     {"jb_xsje", "xsje", &Takings::sales},
    {"jb_xjje2", "xj2", &Takings::topUpCash},   {"jb_yhkje2", "yhk2", &Takings::topUpCard},
    {"jb_wxje2", "wx2", &Takings::topUpWeChat}, {"jb_zfbje2", "zfb2", &Takings::topUpAlipay},
    {"jb_zlje2", "zlje2", &Takings::topUpChange}, {"jb_xfje", "xsje2", &Takings::topUps},
};

// Reads the first `count` columns of the first row, so `count` must not exceed the columns
// selected. Without a row the result is still `count` zeros, which lets callers index it
// unchecked.
std::vector<double> sums(db::TF_DataModule& dm, const QString& sql, const db::Params& params, int count)
{
    db::Statement row(dm.ADOConn, sql);
    row.bind(params);
    std::vector<double> out(size_t(count), 0);
    if (row.step())
        for (int i = 0; i < count; ++i)
            out[size_t(i)] = row.value(i).toDouble();
    return out;
}

}  // namespace

// Refunds are held as a negative sum and are therefore added: sales 1000, refunds -50, cash out
// 200, cash in 100 and top-ups 300 give 1150. Sales and top-ups count in full whatever the tender,
// so this is not the cash in the drawer alone. The rounded-off amount is not subtracted, as
// paySale stores sales net of it.
double Takings::due() const
{
    return db::roundTo(sales + refunds - cashOut + cashIn + topUps, 8);
}

// Both ends of the window are inclusive, and the bounds are compared with the stored times as
// given, so they should have the same form as those. The same window applies to the three tables
// read.
Takings countTakings(db::TF_DataModule& dm, const QString& cashier, const QString& start, const QString& end)
{
    Takings t;
    const db::Params window{cashier, start, end};
    // Shared by the sales and the refund query, so both leave out rows whose note is exactly 'gd'.
    // The coalesce keeps rows with a null note, which a bare comparison would drop.
    const QString tillRows = QStringLiteral("from jxc_posxsd where a_name=? and pos_xsrq>=? and pos_xsrq<=? "
                                            "and coalesce(pos_note,'')<>'gd'");
    // The sign of pos_yfje separates sales from refunds. The tender, rounding and change sums
    // cover the positive rows only, so a refund lowers none of them and shows up just in the
    // refunds figure.
    const auto s = sums(dm,
                        QStringLiteral("select sum(pos_yfje), sum(pos_xj), sum(pos_czk), sum(pos_yhk), sum(pos_djq), "
                                       "sum(pos_mlje), sum(pos_zlje), sum(pos_wxje), sum(pos_zfbje) %1 and pos_yfje>0")
                            .arg(tillRows),
                        window, 9);
    // The indexes follow the select list, where WeChat and Alipay come last, after the rounding
    // and the change.
    t.sales = s[0], t.cash = s[1], t.storedValue = s[2], t.bankCard = s[3], t.insuranceCard = s[4];
    t.roundedOff = s[5], t.change = s[6], t.weChat = s[7], t.alipay = s[8];
    t.refunds = sums(dm, QStringLiteral("select sum(pos_yfje) %1 and pos_yfje<0").arg(tillRows), window, 1)[0];
    const QString cash = QStringLiteral("select sum(crk_je) from jxc_crk where a_name=? and crk_rq>=? and crk_rq<=? "
                                        "and crk_flag=?");
    // The flags are those writeCashEntry stores: "c" for cash out, "r" for cash in.
    t.cashOut = sums(dm, cash, {cashier, start, end, QStringLiteral("c")}, 1)[0];
    t.cashIn = sums(dm, cash, {cashier, start, end, QStringLiteral("r")}, 1)[0];
    // Only member records of the one kind named in the last parameter count as top-ups. The order
    // here is total, cash, WeChat, card, Alipay, change, which differs from that of the till sums
    // above.
    const auto u = sums(dm,
                        QStringLiteral("select sum(xf_je), sum(xf_xj), sum(xf_wxje), sum(xf_xyk), sum(xf_zfbje), sum(xf_zlje) "
                                       "from jxc_hyxf where a_name=? and xf_rq>=? and xf_rq<=? and xf_zt=?"),
                        {cashier, start, end, QStringLiteral("储值卡续费")}, 6);
    t.topUps = u[0], t.topUpCash = u[1], t.topUpWeChat = u[2], t.topUpCard = u[3], t.topUpAlipay = u[4];
    t.topUpChange = u[5];
    return t;
}

// Column names and values are appended in step, and the placeholders are counted from the columns,
// so adding to one list means adding to the other at the same place. The amount due is computed
// here from the figures and stored beside what was really handed over.
std::int64_t saveHandover(db::TF_DataModule& dm, const QString& cashier, const QString& start, const QString& end,
                          const Takings& t, double handedOver, const QString& note)
{
    QStringList columns{QStringLiteral("jb_begintime"), QStringLiteral("jb_endtime"), QStringLiteral("a_name")};
    db::Params values{start, end, cashier};
    for (const HandoverColumn& c : kColumns) {
        columns << QString::fromLatin1(c.column);
        values.emplace_back(t.*c.figure);
    }
    columns << QStringLiteral("jb_yjje") << QStringLiteral("jb_sjje") << QStringLiteral("jb_note");
    values.emplace_back(t.due());
    values.emplace_back(handedOver);
    // Blanks are trimmed before the cut, so that they do not use up the 64 characters.
    values.emplace_back(common::leftChars(common::trimBlanks(note), 64));
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("insert into jxc_poshb (%1) values (%2)").arg(columns.join(u','), marks.join(u',')), values);
    // Must be read right after the insert, before another insert on this connection replaces it.
    const std::int64_t id = dm.ADOConn.lastInsertId();
    tx.commit();
    return id;
}

QString handoverTemplate(const ReceiptSettings& settings)
{
    // Settings without a row have an empty width and so get the 80 mm template.
    return settings.paperWidth == u"0" ? QStringLiteral("jbxp58.fr3") : QStringLiteral("jbxp.fr3");
}

// Works from the stored record and not from a fresh count, so a later print shows the figures as
// they were handed over. An unknown id gives an empty list.
common::PrintVariables handoverVariables(db::TF_DataModule& dm, std::int64_t id)
{
    common::PrintVariables v;
    db::Dataset& row = dm.openSelectQuery(QStringLiteral("select * from jxc_poshb where id=?"), {db::Value(qint64(id))});
    if (!row.isEmpty()) {
        row.first();
        const auto f = [&](const char* name) { return row.fieldByName(QString::fromLatin1(name)).asString(); };
        v.emplace_back(QStringLiteral("aname"), f("a_name"));
        for (const HandoverColumn& c : kColumns)
            v.emplace_back(QString::fromLatin1(c.variable), f(c.column));
        v.emplace_back(QStringLiteral("yjje"), f("jb_yjje"));
        v.emplace_back(QStringLiteral("sjje"), f("jb_sjje"));
        v.emplace_back(QStringLiteral("stime"), f("jb_begintime"));
        v.emplace_back(QStringLiteral("etime"), f("jb_endtime"));
        v.emplace_back(QStringLiteral("note"), f("jb_note"));
    }
    row.close();
    return v;
}

common::PrintResult printHandover(db::TF_DataModule& dm, std::int64_t id, const ReceiptOutput& output)
{
    const ReceiptSettings settings = receiptSettings(dm);
    const common::PrintVariables variables = handoverVariables(dm, id);
    // This query is passed on as it stands and is not opened here; openHandovers is what fills it.
    // The variables come from the record with the given id instead.
    db::Dataset& rows = dm.query(u"Q_Jbgl");
    const bool preview = common::isOn(settings.preview);
    auto out = output(preview, 1);
    return common::printTemplateFile(dm, handoverTemplate(settings), QString::fromUtf16(common::kLineDataset), rows,
                                     variables, *out);
}

// A shift is placed by its beginning, so one that starts on the last evening and ends after
// midnight is still listed. The time added to the end date takes in that whole day. The cashier's
// placeholder comes last in the statement, matching the value appended last.
void openHandovers(db::TF_DataModule& dm, const QDate& from, const QDate& to, const QString& cashier)
{
    db::Params params{db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")};
    QString who;
    if (!cashier.isEmpty()) {
        who = QStringLiteral(" and a_name=?");
        params.emplace_back(cashier);
    }
    dm.openQuery(dm.query(u"Q_Jbgl"),
                 QStringLiteral("select * from jxc_poshb where jb_begintime>=? and jb_begintime<=?%1 order by id").arg(who),
                 params);
}

QString cashEntryPrefix(CashEntry kind)
{
    return kind == CashEntry::In ? QStringLiteral("RK") : QStringLiteral("CK");
}

namespace {

// The number is drawn and used in one transaction, so that both stand or fall together. The
// direction lies in the flag and the number's prefix, not in the sign: due() subtracts cash out,
// so a negative amount there would raise it.
QString writeCashEntry(db::TF_DataModule& dm, CashEntry kind, double amount, const QString& cashier, const QString& when)
{
    db::Transaction tx(dm.ADOConn);
    const QString number = common::getNextDocNo(dm, QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), cashEntryPrefix(kind));
    dm.execSql(QStringLiteral("insert into jxc_crk (gl_djh,crk_rq,crk_flag,crk_je,crk_note,a_name) values (?,?,?,?,'',?)"),
               {number, when, kind == CashEntry::In ? QStringLiteral("r") : QStringLiteral("c"), amount, cashier});
    tx.commit();
    return number;
}

}  // namespace

QString saveCashEntry(db::TF_DataModule& dm, const common::RunState& state, CashEntry kind, double amount)
{
    return writeCashEntry(dm, kind, amount, state.curOperatorName, dm.clock().nowText());
}

// Stores the bare date, where saveCashEntry stores the moment. Such an entry sorts before any
// later time of its day, so a count whose window starts at 08:00 does not include it.
QString saveOfficeCashEntry(db::TF_DataModule& dm, CashEntry kind, double amount, const QString& cashier)
{
    return writeCashEntry(dm, kind, amount, cashier, db::dateText(dm.clock().today()));
}

}  // namespace pos

namespace pos {

// Gives one row per goods over all the cashier's documents in the period: sales of 2 and 3 units
// show as 5. The cashier is matched on the line, while the date and the 'gd' note are checked on
// the header.
void openCashierDetail(db::TF_DataModule& dm, const QString& cashier, const QDate& from, const QDate& to)
{
    dm.openQuery(dm.query(u"Q_PosxsSyy"),
                 QStringLiteral("select p.g_sn, max(g.g_name) as gname, sum(p.pos_sl) as sl, sum(p.pos_zje) as zje "
                                "from jxc_posxssp p join jxc_posxsd d on d.gl_djh=p.gl_djh join jxc_goods g on g.g_sn=p.g_sn "
                                "where p.a_name=? and d.pos_xsrq>=? and d.pos_xsrq<=? and coalesce(d.pos_note,'')<>'gd' "
                                "group by p.g_sn order by p.g_sn desc"),
                 {cashier, db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")});
}

QString cashierDetailTemplate(const ReceiptSettings& settings)
{
    return settings.paperWidth == u"0" ? QStringLiteral("possyymx58.fr3") : QStringLiteral("possyymx.fr3");
}

// The left join keeps sales without a member in the list, with empty member fields. The highest id
// comes first.
void openReprintList(db::TF_DataModule& dm, const QDate& from, const QDate& to)
{
    dm.openQuery(dm.query(u"Q_PosDyxp"),
                 QStringLiteral("select d.id, d.gl_djh, d.pos_xsrq, h.hy_bh, h.hy_name, d.pos_yfje, d.a_name from jxc_posxsd d "
                                "left join jxc_hyxx h on h.hy_sn=d.hy_sn where d.pos_xsrq>=? and d.pos_xsrq<=? "
                                "and coalesce(d.pos_note,'')<>'gd' order by d.id desc"),
                 {db::dateText(from), db::dateText(to) + QStringLiteral(" 23:59:59")});
}

// In SQL, joining text with a null gives null, so each part of the name is coalesced; otherwise
// one missing mark would blank the whole name. dhdj is the price after discount: 10 at 0.8 shows
// 8.
void openReprintLines(db::TF_DataModule& dm, const QString& number)
{
    dm.openQuery(dm.query(u"Q_PosDyxp2"),
                 QStringLiteral("select p.id, p.g_sn, coalesce(g.g_name,'') || coalesce(p.g_tmbz,'') || coalesce(p.t_zp,'') "
                                "as g_name, p.pos_dj, p.pos_dzl, p.pos_dj*p.pos_dzl as dhdj, p.pos_sl, p.pos_zje "
                                "from jxc_posxssp p join jxc_goods g on g.g_sn=p.g_sn where p.gl_djh=? order by p.id"),
                 {number});
}

}  // namespace pos
