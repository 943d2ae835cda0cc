/*
 * Fills the header variables of a stored document's template, reading the document from the
 * database by its number. setPrintVariables chooses the path by kind: the six purchase and sales
 * kinds share setTradeKind, which is driven by column tables indexed by Trade, while the remaining
 * kinds go to setters with their own query and column list. Rows pass through Record, which turns
 * the first row into texts, and each setter then copies those texts to report variables. The
 * functions that return vectors hand back name and value pairs instead of touching a report;
 * tradeEntryPrintVariables builds its pairs from an entry page's header, without a query.
 */
#include "common/printing/print_variables.h"

#include "common/capital_amount.h"
#include "common/documents/document_rules.h"
#include "common/documents/storage.h"
#include "common/number_format.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "report/engine/report.h"

#include <QHash>

namespace common {
namespace {

// The first row of a statement by lower-case field name; empty when there is none.
class Record {
public:
    // Copies the row into texts and closes the dataset before returning, so a Record stays usable
    // while later statements run on the same data module.
    Record(db::TF_DataModule& dm, const QString& sql, const db::Params& params)
    {
        db::Dataset& q = dm.openSelectQuery(sql, params);
        // With no row the hash stays empty and every lookup gives an empty text. If two columns
        // come back under the same name, the later one wins, because QHash::insert replaces the
        // value of an existing key.
        if (!q.isEmpty()) {
            q.first();
            for (int c = 0; c < q.fieldCount(); ++c)
                values_.insert(q.fieldName(c).toLower(), q.field(c).asString());
        }
        q.close();
    }
    // A row that was read leaves at least one key, even when all its values are empty texts, so an
    // empty hash means that no row was there.
    bool found() const { return !values_.isEmpty(); }
    // The field must be given in lower case, as the keys are stored that way; a name the statement
    // did not return gives an empty text, not an error. value() lowers the name itself, for names
    // put together at run time.
    QString operator[](const char* field) const { return values_.value(QString::fromLatin1(field)); }
    QString value(const QString& field) const { return values_.value(field.toLower()); }

private:
    QHash<QString, QString> values_;
};

// Where a kind also clears the report's variables, the clearing has to come first, or the company
// texts set here would be lost.
void setCompany(report::Report& r, const RunState& s)
{
    for (const auto& [name, value] : companyPrintVariables(s))
        r.setVariable(name, value);
}

// ---- purchase and sales kinds ------------------------------------------------------------

enum Trade { Cgjh, Cgth, Cgd, Spxs, Xsth, Spdd, kTrades };

// The kinds in the order of the columns below.
const documents::DocStorage* const kTradeKinds[kTrades] = {
    &documents::kCJ, &documents::kCT, &documents::kCD, &documents::kXS, &documents::kXT, &documents::kXD,
};

// Header variables by kind: the column each reads, or nullptr where the kind sets none.
struct TradeVariable {
    const char16_t* name;
    // Indexed by Trade, so the cells must keep the order of that enum and of kTradeKinds. A new
    // kind needs a cell in every row, since a missing trailing one silently becomes nullptr.
    const char* columns[kTrades];   // cgjh, cgth, cgd, spxs, xsth, spdd
};
// The columns come from the header query of setTradeKind: the header table's own, plus ck_name and
// u_name from its joins. A misspelt column prints blank instead of failing.
const TradeVariable kHeaderVariables[] = {
    {u"ckName", {"ck_name", "ck_name", "ck_name", "ck_name", "ck_name", "ck_name"}},
    {u"jhDate", {"j_jhrq", "th_thrq", "j_jhrq", "ls_xsrq", "th_xsrq", "ls_xsrq"}},
    {u"uName", {"u_name", "u_name", "u_name", "u_name", "u_name", "u_name"}},
    {u"Kmmc", {"j_kmmc", "th_kmmc", "j_kmmc", "ls_kmmc", "th_kmmc", "ls_kmmc"}},
    {u"Note", {"j_note", "th_note", "j_note", "ls_note", "th_note", "ls_note"}},
    {u"gldjh2", {"j_sn2", nullptr, "gl_djh2", "gl_djh2", nullptr, "gl_djh2"}},
    {u"yunfei", {"j_yf", nullptr, nullptr, "ls_yf", nullptr, nullptr}},
    {u"baozfei", {"j_bzf", nullptr, nullptr, "ls_bzf", nullptr, nullptr}},
    {u"fpno", {"j_fpno", nullptr, nullptr, "ls_fpno", nullptr, nullptr}},
    {u"checker", {"j_checker", "th_checker", "j_checker", "ls_checker", "th_checker", "ls_checker"}},
    {u"chkrq", {"j_chkrq", "th_chkrq", "j_chkrq", "ls_chkrq", "th_chkrq", "ls_chkrq"}},
    {u"xxyh", {"j_yhje", nullptr, nullptr, "ls_yhje", nullptr, nullptr}},
    {u"xxyf", {"j_yfje", nullptr, "j_yfje", "ls_yfje", nullptr, "ls_yfje"}},
    {u"xxsf", {"j_sfje", nullptr, "j_sfje", "ls_sfje", nullptr, "ls_sfje"}},
    {u"aName", {"a_name", nullptr, "a_name", "a_name", nullptr, "a_name"}},
};
// Read from the party row, not from the header. The first three kinds use supplier columns and the
// last three customer columns, which must agree with the partyKind in each kind's DocStorage. xkzh
// and zczh are the names both sides share, fed from ghs_ or kh_ columns by kind.
const TradeVariable kPartyVariables[] = {
    {u"ghsName", {"ghs_name", "ghs_name", "ghs_name", nullptr, nullptr, nullptr}},
    {u"ghsLxr", {"ghs_lxr", "ghs_lxr", "ghs_lxr", nullptr, nullptr, nullptr}},
    {u"ghsTele", {"ghs_tele", "ghs_tele", "ghs_tele", nullptr, nullptr, nullptr}},
    {u"ghsAddress", {"ghs_address", "ghs_address", "ghs_address", nullptr, nullptr, nullptr}},
    {u"khName", {nullptr, nullptr, nullptr, "kh_name", "kh_name", "kh_name"}},
    {u"khLxr", {nullptr, nullptr, nullptr, "kh_lxr", "kh_lxr", "kh_lxr"}},
    {u"khTele", {nullptr, nullptr, nullptr, "kh_tele", "kh_tele", "kh_tele"}},
    {u"khAddress", {nullptr, nullptr, nullptr, "kh_address", "kh_address", "kh_address"}},
    {u"khNote", {nullptr, nullptr, nullptr, "kh_note", nullptr, "kh_note"}},
    {u"xkzh", {"ghs_xkzh", "ghs_xkzh", nullptr, "kh_xkzh", "kh_xkzh", nullptr}},
    {u"zczh", {"ghs_zczh", "ghs_zczh", nullptr, "kh_zczh", "kh_zczh", nullptr}},
};

// A nullptr cell sets nothing, while a column that is empty sets an empty text. For example,
// gldjh2 is skipped for Cgth but set for Cgjh even when j_sn2 is blank.
void setTradeVariables(const TradeVariable* vars, size_t count, Trade t, const Record& row, report::Report& r)
{
    for (size_t i = 0; i < count; ++i)
        if (const char* column = vars[i].columns[t])
            r.setVariable(QString::fromUtf16(vars[i].name), row[column]);
}

QString negated(const QString& amount)
{
    return db::realText(-amount.toDouble());
}

// Works in a fixed order: clear, company, header, party, capitals, balance. The party can be
// looked up only once the header has given its code, and the balance needs the header's code,
// amounts and status. When the document is not there, the header variables become empty texts.
void setTradeKind(db::TF_DataModule& dm, const RunState& s, report::Report& r, const QString& docNo, Trade t)
{
    // Table and column names come from the kind's DocStorage, which lets one function serve six
    // different header tables.
    const documents::DocStorage& k = *kTradeKinds[t];
    const bool supplier = k.partyKind == documents::PartyKind::Supplier;
    r.clearVariables();
    setCompany(r, s);
    // Table and column names cannot be bound as parameters, so they are inserted into the text,
    // while the document number is bound. The left joins keep the header row even when its
    // warehouse or user has no match.
    const Record header(dm,
                        QStringLiteral("select a.*, c.ck_name, u.u_name from %1 a"
                                       " left join jxc_ckxx c on c.ck_sn = a.ck_sn"
                                       " left join jxc_user u on u.u_sn = a.u_sn where a.%2 = ?")
                            .arg(documents::name(k.headerTable), documents::name(k.number)),
                        {docNo});
    setTradeVariables(kHeaderVariables, std::size(kHeaderVariables), t, header, r);

    const QString partyCode = header[k.party];
    const Record party(dm,
                       supplier ? QStringLiteral("select * from jxc_ghsxx where ghs_sn = ?")
                                  : QStringLiteral("select * from jxc_khxx where kh_sn = ?"),
                       {partyCode});
    setTradeVariables(kPartyVariables, std::size(kPartyVariables), t, party, r);

    // Kept as text for the capitals; the balance arithmetic below converts them to numbers.
    const QString due = header[k.due];
    const QString paid = header[k.paid];
    // A customer return stores its amounts negative; its capitals read the amount returned.
    r.setVariable(QStringLiteral("yf"), getCapitalAmount(t == Xsth ? negated(due) : due));
    r.setVariable(QStringLiteral("sf"), getCapitalAmount(t == Xsth ? negated(paid) : paid));

    if (t == Spxs) {
        // The sale's line amounts added up, apart from the due amount in the header. A sum over no
        // rows is NULL in SQL, hence the test for an empty result, which becomes "0" before the
        // conversion to capitals.
        QString total = dm.getSqlValue(QStringLiteral("select sum(ls_je) from jxc_lsxssp where gl_djh = ?"), {docNo});
        if (total.isEmpty())
            total = QStringLiteral("0");
        r.setVariable(QStringLiteral("yf2"), getCapitalAmount(formatNumber(total.toDouble(), QStringLiteral("#.00"))));
    }

    if (t == Spdd) {
        // An order shows the same latest balance under both names, without adding its own amounts.
        // A missing order gives blanks; without the found() test the lookup could answer "0" and
        // print it as a real balance.
        const QString b = header.found() ? partyLatestBalance(dm, s, partyCode, QStringLiteral("kh")) : QString();
        r.setVariable(QStringLiteral("khqk"), b);
        r.setVariable(QStringLiteral("ljqkje"), b);
    } else if (t == Spxs || t == Xsth) {
        // Blanks both variables for a missing document, so that no "0" is printed for an unknown
        // customer. The balance is the last step, so returning here skips nothing else.
        if (!header.found()) {
            r.setVariable(QStringLiteral("khqk"), QString());
            r.setVariable(QStringLiteral("ljqkje"), QString());
            return;
        }
        // The balance before this document and the balance with it, whether or not the
        // approval has already posted it to the customer's account.
        const QString status = header[t == Spxs ? "ls_status" : "th_status"];
        // Only a document with "1" in this column shifts the balance; for another value both
        // variables show the ledger balance as it is.
        const bool onAccount = header[t == Spxs ? "ls_jsfs" : "th_jsfs"] == u"1";
        const QString b = partyLatestBalance(dm, s, partyCode, QStringLiteral("kh"));
        // Both start at the ledger balance, and at most one is corrected below. With a balance of
        // 1000, due 300 and paid 100, status "0" gives 1000 before and 1200 with the sale. Once
        // approval has brought the ledger to 1200, status "1" gives the same pair by taking the
        // 200 off again. A return's negative amounts lower the balance through the same formulas.
        QString before = b;
        QString with = b;
        if (status == u"0" && onAccount)
            with = db::realText(b.toDouble() + due.toDouble() - paid.toDouble());
        // The ledger balance is the latest one, not the one at approval. On a later reprint it
        // also holds what was posted since, so `before` means the current balance without this
        // document.
        if (status == u"1" && onAccount)
            before = db::realText(b.toDouble() - due.toDouble() + paid.toDouble());
        r.setVariable(QStringLiteral("khqk"), before);
        r.setVariable(QStringLiteral("ljqkje"), with);
    }
}

// ---- stock kinds and lending ---------------------------------------------------------------

void setVariables(report::Report& r, const Record& row, std::initializer_list<std::pair<const char16_t*, const char*>> vars)
{
    // Every listed variable is set, with an empty text where the row or column is missing, so
    // values left from an earlier document do not survive under these names.
    for (const auto& [name, column] : vars)
        r.setVariable(QString::fromUtf16(name), row[column]);
}

// Three pieces at 20 and two at 15 give 90, which yf shows in capitals. The inner join leaves out
// lines whose goods code is not in jxc_goods.
void setTransfer(db::TF_DataModule& dm, const RunState& s, report::Report& r, const QString& docNo)
{
    // The moved goods valued at their preset sale price.
    const QString value = dm.getSqlValue(QStringLiteral("select sum(a.db_sl * b.g_sj) from jxc_dbsp a"
                                                        " join jxc_goods b on b.g_sn = a.g_sn where a.gl_djh = ?"),
                                         {docNo});
    r.setVariable(QStringLiteral("yf"), getCapitalAmount(value));
    // The warehouse table is joined twice, for the sending and the receiving side. The aliases
    // dcck and drck keep the two names apart, as both columns are called ck_name.
    const Record h(dm,
                   QStringLiteral("select a.*, c1.ck_name as dcck, c2.ck_name as drck, u.u_name from jxc_kcdbd a"
                                  " left join jxc_ckxx c1 on c1.ck_sn = a.ck_out left join jxc_ckxx c2 on c2.ck_sn = a.ck_in"
                                  " left join jxc_user u on u.u_sn = a.u_sn where a.gl_djh = ?"),
                   {docNo});
    setVariables(r, h, {{u"jhDate", "db_dbrq"}, {u"uName", "u_name"}, {u"ckOut", "dcck"}, {u"ckIn", "drck"}, {u"Note", "db_note"}});
    setCompany(r, s);
}

// One function for two tables with the same layout, whose own columns differ in the prefix cf or
// kb. The amounts and the note go out under cf names for both kinds, so a bundling template must
// use cfSl and the like too.
void setSplitOrBundle(db::TF_DataModule& dm, const RunState& s, report::Report& r, const QString& docNo, bool split)
{
    setCompany(r, s);
    const QString p = split ? QStringLiteral("cf") : QStringLiteral("kb");
    // zje is unit cost times quantity, so 12.5 times 4 gives 50. If several rows carry the number,
    // the one with the highest id is used, since Record keeps the first row.
    const Record h(dm,
                   QStringLiteral("select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, b.g_sccs, c.ck_name, u.u_name,"
                                  " a.%1_cbj * a.%1_sl as zje from %2 a left join jxc_goods b on b.g_sn = a.g_sn"
                                  " left join jxc_ckxx c on c.ck_sn = a.ck_sn left join jxc_user u on u.u_sn = a.u_sn"
                                  " where a.gl_djh = ? order by a.id desc")
                       .arg(p, split ? QStringLiteral("jxc_cfd") : QStringLiteral("jxc_kbd")),
                   {docNo});
    // Builds the column from the prefix, so "_sl" reads cf_sl or kb_sl.
    const auto col = [&](const char* suffix) { return h.value(p + QLatin1String(suffix)); };
    r.setVariable(QStringLiteral("jhDate"), col(split ? "_cfrq" : "_kbrq"));
    setVariables(r, h, {{u"aName", "a_name"}, {u"ckName", "ck_name"}, {u"uName", "u_name"}, {u"gName", "g_name"},
                        {u"gSn", "g_sn"}, {u"dwName", "dw_name"}, {u"ggName", "gg_name"}, {u"colorName", "color_name"},
                        {u"tYxq", "t_yxq"}, {u"tPh", "t_ph"}});
    r.setVariable(QStringLiteral("cfCbj"), col("_cbj"));
    r.setVariable(QStringLiteral("cfSl"), col("_sl"));
    r.setVariable(QStringLiteral("cfZje"), h["zje"]);
    r.setVariable(QStringLiteral("cfNote"), col("_note"));
    r.setVariable(QStringLiteral("tSccs"), h["g_sccs"]);
}

void setLossOrOverflow(db::TF_DataModule& dm, const RunState& s, report::Report& r, const QString& docNo, bool loss)
{
    // Both statements rename their date and note columns to rq and dnote, which lets one variable
    // list below serve the two tables.
    const Record h(dm,
                   loss ? QStringLiteral("select a.bs_bsrq as rq, a.bs_note as dnote, a.a_name, c.ck_name, u.u_name"
                                         " from jxc_bsd a left join jxc_ckxx c on c.ck_sn = a.ck_sn"
                                         " left join jxc_user u on u.u_sn = a.u_sn where a.gl_djh = ?")
                        : QStringLiteral("select a.by_byrq as rq, a.by_note as dnote, a.a_name, c.ck_name, u.u_name"
                                         " from jxc_byd a left join jxc_ckxx c on c.ck_sn = a.ck_sn"
                                         " left join jxc_user u on u.u_sn = a.u_sn where a.gl_djh = ?"),
                   {docNo});
    r.setVariable(QStringLiteral("title"), loss ? QStringLiteral("商品报损单") : QStringLiteral("商品报溢单"));
    setVariables(r, h, {{u"jhDate", "rq"}, {u"aName", "a_name"}, {u"ckName", "ck_name"}, {u"uName", "u_name"}, {u"dNote", "dnote"}});
    setCompany(r, s);
}

// Sets just the date, the note and the company; other variables keep what the template holds.
void setStockCount(db::TF_DataModule& dm, const RunState& s, report::Report& r, const QString& docNo)
{
    const Record h(dm, QStringLiteral("select * from jxc_kcpd where gl_djh = ?"), {docNo});
    setVariables(r, h, {{u"jhDate", "pd_rq"}, {u"Note", "pd_note"}});
    setCompany(r, s);
}

void setLending(db::TF_DataModule& dm, const RunState& s, report::Report& r, const QString& docNo)
{
    r.clearVariables();
    setCompany(r, s);
    // The kind is the same for lending and giving back, so the heading is taken from the document
    // number: one starting with "HH" prints 还货, any other 借货. The comparison is case-sensitive.
    r.setVariable(QStringLiteral("djName"), docNo.startsWith(u"HH") ? QStringLiteral("还货") : QStringLiteral("借货"));
    const Record h(dm,
                   QStringLiteral("select a.*, c.ck_name as ckname, u.u_name, k.kh_name, k.kh_lxr, k.kh_tele, k.kh_address"
                                  " from jxc_khjh a left join jxc_ckxx c on c.ck_sn = a.ck_sn"
                                  " left join jxc_user u on u.u_sn = a.u_sn left join jxc_khxx k on k.kh_sn = a.kh_sn"
                                  " where a.gl_djh = ?"),
                   {docNo});
    setVariables(r, h, {{u"ckName", "ckname"}, {u"jhDate", "jh_rq"}, {u"Note", "jh_note"}, {u"uName", "u_name"},
                        {u"khName", "kh_name"}, {u"khLxr", "kh_lxr"}, {u"khTele", "kh_tele"}, {u"khAddress", "kh_address"}});
}

void setGoodsIssue(db::TF_DataModule& dm, const RunState& s, report::Report& r, const QString& docNo)
{
    // Should several rows share the number, the one with the highest ck_status comes first and is
    // the one printed.
    const Record h(dm,
                   QStringLiteral("select a.*, c.ck_name, u.u_name, k.kh_name, k.kh_lxr, k.kh_tele, k.kh_address, k.kh_xkzh,"
                                  " k.kh_zczh from jxc_ckd a left join jxc_ckxx c on c.ck_sn = a.ck_sn"
                                  " left join jxc_user u on u.u_sn = a.u_sn left join jxc_khxx k on k.kh_sn = a.kh_sn"
                                  " where a.gl_djh = ? order by a.ck_status desc"),
                   {docNo});
    setVariables(r, h, {{u"khName", "kh_name"}, {u"khLxr", "kh_lxr"}, {u"khTele", "kh_tele"}, {u"khAddress", "kh_address"},
                        {u"ckName", "ck_name"}, {u"jhDate", "ck_rq"}, {u"Note", "ck_note"}, {u"uName", "u_name"},
                        {u"chkName", "ck_checker"}, {u"xkzh", "kh_xkzh"}, {u"zczh", "kh_zczh"}});
    setCompany(r, s);
}

}  // namespace

QString partyLatestBalance(db::TF_DataModule& dm, const RunState& state, const QString& partyCode, const QString& kind)
{
    // The newest date wins, and within one date the highest id, so several postings on a day still
    // give the last one. k_type is needed beside the code because customers and suppliers share
    // this ledger table.
    const QString b = dm.getSqlValue(QStringLiteral("select round(k_ljje, ?) from jxc_ysyfk where k_ghskh = ? and k_type = ?"
                                                    " order by k_rq desc, id desc limit 1"),
                                     {state.totalDecimals, partyCode, kind});
    return b.isEmpty() ? QStringLiteral("0") : b;
}

void setPrintVariables(db::TF_DataModule& dm, const RunState& state, report::Report& report, const QString& docNo,
                       const QString& kind)
{
    // The trade kinds are matched by the printKey of their storage. Casting the index to Trade is
    // valid only while kTradeKinds follows the enum's order.
    for (int t = 0; t < kTrades; ++t) {
        if (kind == QLatin1String(kTradeKinds[t]->printKey)) {
            setTradeKind(dm, state, report, docNo, Trade(t));
            return;
        }
    }
    // Kinds that share a setter pass the comparison on as its flag, so true stands for spcf and
    // for spbs.
    if (kind == u"kcdb")
        setTransfer(dm, state, report, docNo);
    else if (kind == u"spcf" || kind == u"spkb")
        setSplitOrBundle(dm, state, report, docNo, kind == u"spcf");
    else if (kind == u"spbs" || kind == u"spby")
        setLossOrOverflow(dm, state, report, docNo, kind == u"spbs");
    else if (kind == u"kcpd")
        setStockCount(dm, state, report, docNo);
    else if (kind == u"khjh")
        setLending(dm, state, report, docNo);
    else if (kind == u"spck")
        setGoodsIssue(dm, state, report, docNo);
}

std::vector<std::pair<QString, QString>> companyPrintVariables(const RunState& s)
{
    return {{QStringLiteral("comName"), s.companyName},
            {QStringLiteral("comTele"), s.companyPhone},
            {QStringLiteral("comLxr"), s.companyContact},
            {QStringLiteral("comAddress"), s.companyAddress}};
}

std::vector<std::pair<QString, QString>> customerContactVariables(db::TF_DataModule& dm, const QString& customerCode)
{
    // If a code occurs more than once, the row with the lowest id is taken, so repeated calls
    // agree.
    const Record c(dm, QStringLiteral("select kh_lxr, kh_tele, kh_address from jxc_khxx where kh_sn = ? order by id limit 1"),
                   {customerCode});
    return {{QStringLiteral("khLxr"), c["kh_lxr"]},
            {QStringLiteral("khTele"), c["kh_tele"]},
            {QStringLiteral("khAddress"), c["kh_address"]}};
}

std::vector<std::pair<QString, QString>> tradeEntryPrintVariables(const RunState& s, const documents::DocHeader& h,
                                                                  const EntryNames& names)
{
    const documents::TradeHeader& t = h.trade;
    // getCapitalAmount takes text, so the number is first formatted to two decimals.
    const auto capitals = [](double v) { return getCapitalAmount(formatNumber(v, QStringLiteral("#.00"))); };
    std::vector<std::pair<QString, QString>> v = companyPrintVariables(s);
    // The approval and discount names are set to empty texts instead of being left out, so the
    // template still finds them. xxyf and yf both come from t.due, and xxsf and sf from t.paid,
    // which keeps figures and capitals in step.
    v.insert(v.end(), {
        {QStringLiteral("ckName"), names.warehouse},
        {QStringLiteral("jhDate"), h.date},
        {QStringLiteral("Note"), h.note},
        {QStringLiteral("aName"), h.operatorName},
        {QStringLiteral("gldjh2"), t.originalNo.trimmed()},
        {QStringLiteral("uName"), names.handler},
        {QStringLiteral("Kmmc"), t.accountName},
        {QStringLiteral("yunfei"), db::realText(t.freight)},
        {QStringLiteral("baozfei"), db::realText(t.packing)},
        {QStringLiteral("fpno"), t.invoiceNo.trimmed()},
        {QStringLiteral("checker"), QString()},
        {QStringLiteral("chkrq"), QString()},
        {QStringLiteral("xxyh"), QString()},
        {QStringLiteral("xxyf"), db::realText(t.due)},
        {QStringLiteral("xxsf"), db::realText(t.paid)},
        {QStringLiteral("yf"), capitals(t.due)},
        {QStringLiteral("sf"), capitals(t.paid)},
    });
    return v;
}

}  // namespace common
