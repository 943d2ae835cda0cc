/*
 * Builds the queries of the receivable and payable ledgers and answers the questions around them:
 * whether a row can be settled, which party a typed filter means, what balance stands at a date. A
 * LedgerSide supplies tables, columns, codes and texts, so the same functions serve customers and
 * suppliers. Rows of jxc_ysyfk carry a running balance in k_ljje; lastRows reads opening and
 * closing figures from it, while periodFrom and periodRows supply the movements between. SQL text
 * and parameters grow side by side and must stay in step. recomputeLedger has the stored balances
 * redone.
 */
#include "finance/party_ledger.h"

#include "common/combo_sql.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "finance/texts.h"
#include "posting/balances.h"

namespace finance {

using common::documents::Query;

namespace {

// owe and pay are compared with k_djlx, goodsOut and goodsBack with gl_flag, and the two document
// prefixes with the start of a number. They are search values against stored rows, so changing one
// here makes existing rows drop out of the lists.
LedgerSide makeReceivable()
{
    LedgerSide s;
    s.kind = QStringLiteral("kh");
    s.partyTable = QStringLiteral("jxc_khxx");
    s.partyCode = QStringLiteral("kh_sn");
    s.partyName = QStringLiteral("kh_name");
    s.partyForbid = QStringLiteral("kh_forbid");
    // Begins with a comma because partyColumns appends it directly to the name column. A side that
    // leaves it empty still gets valid SQL.
    s.contactColumns = QStringLiteral(", p.kh_tele, p.kh_address");
    s.owe = QStringLiteral("YS");
    s.pay = QStringLiteral("SK");
    s.goodsOut = QStringLiteral("xs");
    s.goodsBack = QStringLiteral("xt");
    s.openingText = QStringLiteral("期初应收");
    s.previousText = QStringLiteral("上期应收");
    s.oweText = QStringLiteral("应收款");
    s.payText = QStringLiteral("收款");
    s.closingText = QStringLiteral("期末应收");
    s.goodsOutText = QStringLiteral("商品销售");
    s.goodsBackText = QStringLiteral("顾客退货");
    s.allParties = QStringLiteral("所有客户");
    s.settleInListOnly = QString::fromUtf16(texts::kCollectInDocumentsOnly);
    s.settleWrongKind = QString::fromUtf16(texts::kCollectWrongKind);
    s.settleNotOwed = QString::fromUtf16(texts::kCollectNotOwed);
    // One question serves both ledgers; arg puts in the word for the one concerned.
    s.recomputeQuestion = QString::fromUtf16(texts::kRecomputeQuestion).arg(QString::fromUtf16(texts::kReceivableWord));
    s.docOutPrefix = QStringLiteral("XS");
    s.docBackPrefix = QStringLiteral("XT");
    s.listTemplate = QStringLiteral("yskmxb.fr3");
    s.summaryTemplate = QStringLiteral("yskglhzb.fr3");
    s.detailTemplate = QStringLiteral("yskglmxb.fr3");
    s.listLayout = QStringLiteral("yskgl");
    s.listDataset = QStringLiteral("yskmxb");
    s.summaryDataset = QStringLiteral("yskglhzb");
    s.detailDataset = QStringLiteral("yskglmxb");
    return s;
}

// contactColumns is not set, so the payable lists carry the party name without contact data. The
// kind also steers ledgerSettleRefusal, which reads the purchase tables for anything other than
// "kh".
LedgerSide makePayable()
{
    LedgerSide s;
    s.kind = QStringLiteral("ghs");
    s.partyTable = QStringLiteral("jxc_ghsxx");
    s.partyCode = QStringLiteral("ghs_sn");
    s.partyName = QStringLiteral("ghs_name");
    s.partyForbid = QStringLiteral("ghs_forbid");
    s.owe = QStringLiteral("YF");
    s.pay = QStringLiteral("FK");
    s.goodsOut = QStringLiteral("cj");
    s.goodsBack = QStringLiteral("ct");
    s.openingText = QStringLiteral("期初应付");
    s.previousText = QStringLiteral("上期应付");
    s.oweText = QStringLiteral("应付款");
    s.payText = QStringLiteral("付款");
    s.closingText = QStringLiteral("期末应付");
    s.goodsOutText = QStringLiteral("采购进货");
    s.goodsBackText = QStringLiteral("采购退货");
    s.allParties = QStringLiteral("所有供货商");
    s.settleInListOnly = QString::fromUtf16(texts::kPayInDocumentsOnly);
    s.settleWrongKind = QString::fromUtf16(texts::kPayWrongKind);
    s.settleNotOwed = QString::fromUtf16(texts::kPayNotOwed);
    s.recomputeQuestion = QString::fromUtf16(texts::kRecomputeQuestion).arg(QString::fromUtf16(texts::kPayableWord));
    s.docOutPrefix = QStringLiteral("CJ");
    s.docBackPrefix = QStringLiteral("CT");
    s.listTemplate = QStringLiteral("yfkmxb.fr3");
    s.summaryTemplate = QStringLiteral("yfkglhzb.fr3");
    s.detailTemplate = QStringLiteral("yfkglmxb.fr3");
    s.listLayout = QStringLiteral("yfkgl");
    s.listDataset = QStringLiteral("yfkmxb");
    s.summaryDataset = QStringLiteral("yfkglhzb");
    s.detailDataset = QStringLiteral("yfkglmxb");
    return s;
}

// The last ledger row of every party of the kind with k_rq `op` the bound: k_ghskh, id,
// k_ljje, gl_djh, k_note (of the one party when given). Per party the latest date first, then
// the greatest id on it, both read from the index on (party, kind, date, id). Binds the kind,
// the bound and the party, then the kind twice.
QString lastRows(const QString& op, const LedgerSide& side, const QString& bound, const std::optional<QString>& party,
                 db::Params& params)
{
    // The date decides before the id. With rows on 05-01 (id 12) and 05-03 (ids 4 and 9) and the
    // bound 05-10, the result is id 9, although 12 is greater. op is pasted into the SQL: "<"
    // gives an opening balance, "<=" a closing one.
    params.push_back(side.kind);
    params.push_back(bound);
    QString only;
    if (party) {
        // The party condition goes into the inner grouping, so its value belongs between the bound
        // and the two kinds pushed afterwards.
        only = QStringLiteral(" and k_ghskh=?");
        params.push_back(*party);
    }
    params.push_back(side.kind);
    params.push_back(side.kind);
    return QStringLiteral("(select l.k_ghskh, l.id, l.k_ljje, l.gl_djh, l.k_note from jxc_ysyfk l join (select k_ghskh, "
                          "max(k_rq) as mrq from jxc_ysyfk where k_type=? and k_rq")
           + op + QStringLiteral("?") + only
           + QStringLiteral(" group by k_ghskh) m on m.k_ghskh=l.k_ghskh and l.k_rq=m.mrq where l.k_type=? and "
                            "l.id=(select max(x.id) from jxc_ysyfk x where x.k_ghskh=l.k_ghskh and x.k_type=? and "
                            "x.k_rq=m.mrq))");
}

// The same for the staff member's view of the opening: per party the latest date before the
// bound with a row of that member, and on that date the row of greatest id, whoever handled it.
// Binds the kind, the bound, the member and the kind again.
QString staffLastRows(const LedgerSide& side, const QString& bound, const QString& staff, db::Params& params)
{
    // The member's rows choose the date, but k_ljje is the balance of the whole party. If the
    // member's last row is id 4 on 05-03 and a colleague has id 9 on that date, the balance of id
    // 9 is taken. There is no party condition here; the join in ledgerSummaryQuery narrows the
    // result.
    params.push_back(side.kind);
    params.push_back(bound);
    params.push_back(staff);
    params.push_back(side.kind);
    return QStringLiteral("(select k_ghskh, id, k_ljje, gl_djh, k_note from (select d.k_ghskh, d.id, d.k_ljje, d.gl_djh, "
                          "d.k_note, row_number() over (partition by d.k_ghskh order by d.id desc) as rn from jxc_ysyfk d "
                          "join (select k_ghskh, max(k_rq) as k_rq from jxc_ysyfk where k_type=? and k_rq<? and u_sn=? "
                          "group by k_ghskh) m on m.k_ghskh=d.k_ghskh and m.k_rq=d.k_rq where d.k_type=?) lr where rn=1)");
}

// The parties the operator may see, on the party table aliased p.
QString partySet(const LedgerSide& side, const common::RunState& state, db::Params& params, bool withForbidden = false)
{
    // 1=1 stands in when forbidden parties are wanted too, so the text is a complete condition
    // either way and callers can go on with "and".
    QString sql = withForbidden ? QStringLiteral("1=1") : QStringLiteral("p.") + side.partyForbid + QStringLiteral("=0");
    // The operator code is pushed just when the restriction applies. The call must therefore
    // happen where its text is appended; made earlier or later, it would shift the parameters
    // against their question marks.
    if (common::partyRestricted(state)) {
        sql += QStringLiteral(" and ") + common::boundToOperatorWarehousesSql(u"p.");
        params.push_back(state.curOperatorCode);
    }
    return sql;
}

// on names the column with the party code, alias included, because the callers join from different
// aliases.
QString partyJoin(const LedgerSide& side, const QString& on)
{
    return QStringLiteral(" join ") + side.partyTable + QStringLiteral(" p on p.") + side.partyCode + QStringLiteral("=")
           + on;
}

// A braced list is evaluated from left to right, so the values land in the order in which they are
// written.
void push(db::Params& params, std::initializer_list<QString> values)
{
    for (const QString& v : values)
        params.push_back(v);
}

// An empty code and "-1" both mean no staff filter. The opening rows of the document list and the
// unmoved parties of the summary depend on this test, since a balance belongs to a party and not
// to one member.
bool allStaff(const LedgerSearch& s)
{
    return s.staff.isEmpty() || s.staff == u"-1";
}

QString fromText(const LedgerSearch& s)
{
    return db::dateText(s.from);
}

// Bounds both the period rows and, with "<=", the closing balances, so a row booked at 14:20 on
// the last day counts in both.
QString toLimit(const LedgerSearch& s)
{
    return db::dateText(s.to) + QStringLiteral(" 23:59:59");
}

// Ledger rows, goods lines and the closing balance row all take their key from here, so they are
// searched with the same cleaned text.
QString keyOf(const LedgerSearch& s)
{
    return db::searchKey(common::safeText(common::trimBlanks(s.key)));
}

// The conditions of the period's ledger rows on alias a: dates, party set, staff, party, key.
// The rows come first (from the index on kind and date, or on party, kind and date), then their
// handler and party: the cross joins keep that order on the file, where the planner would
// otherwise walk every handler and party.
QString periodFrom(const LedgerSide& side)
{
    // Carries no join conditions; periodRows supplies them in its where clause. Used without it,
    // every ledger row would pair with every handler and every party.
    return QStringLiteral(" from jxc_ysyfk a cross join jxc_user u cross join ") + side.partyTable + QStringLiteral(" p");
}

QString periodRows(const LedgerSide& side, const common::RunState& state, const LedgerSearch& s, db::Params& params)
{
    // Opens the where clause, so a caller can add further "and" conditions after it, but any extra
    // join has to stand between periodFrom and this text, as in ledgerSummaryQuery.
    QString sql = QStringLiteral(" where u.u_sn=a.u_sn and p.") + side.partyCode
                  + QStringLiteral("=a.k_ghskh and a.k_type=? and a.k_rq>=? and a.k_rq<=? and ");
    params.push_back(side.kind);
    params.push_back(fromText(s));
    params.push_back(toLimit(s));
    sql += partySet(side, state, params);
    if (!allStaff(s)) {
        sql += QStringLiteral(" and a.u_sn=?");
        params.push_back(s.staff);
    }
    if (s.party) {
        sql += QStringLiteral(" and a.k_ghskh=?");
        params.push_back(*s.party);
    }
    if (const QString key = keyOf(s); !key.isEmpty())
        sql += QStringLiteral(" and ") + db::anyFieldContains({QStringLiteral("a.gl_djh"), QStringLiteral("a.k_note")}, key, params);
    return sql;
}

// ledgerSummaryQuery uses this both in the select list and in the group by, which keeps the two in
// agreement when a contact column is added.
QString partyColumns(const LedgerSide& side)
{
    return QStringLiteral("p.") + side.partyName + side.contactColumns;
}

}  // namespace

// Built at the first call; later calls return the same object, so the reference stays valid.
const LedgerSide& receivableSide()
{
    static const LedgerSide side = makeReceivable();
    return side;
}

const LedgerSide& payableSide()
{
    static const LedgerSide side = makePayable();
    return side;
}

// Lists an opening row per party and then its ledger rows of the period. With a staff member
// chosen the opening half is left out, because k_ljje covers every handler of the party and would
// not fit one member's rows.
Query ledgerDocumentQuery(const LedgerSide& side, const common::RunState& state, const LedgerSearch& s)
{
    db::Params params;
    QString sql;
    if (allStaff(s)) {
        // Four values for the select list, in the order of its question marks: k_fkfs, k_djlx,
        // k_djtxt, k_rq. They must go in before lastRows pushes its own.
        params.push_back(side.openingText);
        params.push_back(side.openingText);
        params.push_back(side.openingText);
        params.push_back(fromText(s));
        sql = QStringLiteral("select o.id as id, o.k_ghskh as k_ghskh, '' as a_name, '' as u_sn, '' as u_name, "
                             "? as k_fkfs, 0 as k_sfje, 0 as k_yhje, o.k_ljje as k_qcje, o.k_ljje as k_ljje, 0 as k_yfje, "
                             "'' as k_type, ? as k_djlx, ? as k_djtxt, '' as k_note, 0 as k_flag, ? as k_rq, '' as gl_djh, ")
              + partyColumns(side) + QStringLiteral(", 1 as dsort from ");
        sql += lastRows(QStringLiteral("<"), side, fromText(s), s.party, params);
        sql += QStringLiteral(" o") + partyJoin(side, QStringLiteral("o.k_ghskh")) + QStringLiteral(" where ");
        sql += partySet(side, state, params);
        if (s.party) {
            sql += QStringLiteral(" and o.k_ghskh=?");
            params.push_back(*s.party);
        }
        // The opening row is judged by the opening balance itself, the period rows further down by
        // the balance at the end of the period.
        if (s.hideZero)
            sql += QStringLiteral(" and o.k_ljje<>0");
        sql += QStringLiteral(" union ");
    }
    // The column order has to match the opening half, because a union pairs columns by position.
    // The key narrows these rows and not the opening ones.
    sql += QStringLiteral("select a.id as id, a.k_ghskh as k_ghskh, a.a_name, a.u_sn, u.u_name, a.k_fkfs, a.k_sfje, a.k_yhje, a.k_qcje, "
                          "a.k_ljje, a.k_yfje, a.k_type, a.k_djlx, a.k_djtxt, a.k_note, a.k_flag, a.k_rq, a.gl_djh, ")
           + partyColumns(side) + QStringLiteral(", 2 as dsort") + periodFrom(side)
           + periodRows(side, state, s, params);
    // Hides by party, not by row. A party whose last balance up to the end date is 0 loses its
    // period rows here; one still owing 200 keeps them, even a row after which k_ljje stood at 0
    // for a while.
    if (s.hideZero)
        sql += QStringLiteral(" and a.k_ghskh in (select c.k_ghskh from ")
               + lastRows(QStringLiteral("<="), side, toLimit(s), s.party, params) + QStringLiteral(" c where c.k_ljje<>0)");
    // The opening row has the start date and dsort 1, so it precedes a ledger row of that same
    // date, which has dsort 2.
    sql += QStringLiteral(" order by k_ghskh, k_rq, dsort, id");
    return {sql, params};
}

Query ledgerSummaryQuery(const LedgerSide& side, const common::RunState& state, const LedgerSearch& s)
{
    db::Params params;
    // Built before the main text, because its question marks stand in the left join, ahead of
    // those of periodRows. For one staff member the opening is taken at the last date on which
    // that member had a row.
    const QString opening = allStaff(s) ? lastRows(QStringLiteral("<"), side, fromText(s), s.party, params)
                                        : staffLastRows(side, fromText(s), s.staff, params);
    // The opening balance repeats on each joined row, so max takes it once: with three rows and an
    // opening of 200, sum would make it 600. coalesce gives 0 to a party without earlier rows.
    // Opening 200, owed 500 and paid 300 leave 400.
    const QString wfje = QStringLiteral("coalesce(max(o.k_ljje),0)+sum(a.k_yfje)-sum(a.k_sfje)");
    QString sql = QStringLiteral("select ") + partyColumns(side)
                  + QStringLiteral(", a.k_ghskh as k_ghskh, sum(a.k_yfje) as yfje, sum(a.k_sfje) as sfje, "
                                   "coalesce(max(o.k_ljje),0) as qcje, ")
                  + wfje + QStringLiteral(" as wfje") + periodFrom(side) + QStringLiteral(" left join ") + opening
                  + QStringLiteral(" o on o.k_ghskh=a.k_ghskh") + periodRows(side, state, s, params)
                  + QStringLiteral(" group by a.k_ghskh, ") + partyColumns(side);
    // The condition is on sums over the group, so it belongs in having and cannot join the where
    // clause.
    if (s.hideZero)
        sql += QStringLiteral(" having ") + wfje + QStringLiteral("<>0");
    // The first select starts from period rows and misses parties that did not move. This half
    // adds them, with the opening balance as both qcje and wfje, since nothing changed it.
    if (allStaff(s) && s.allParties) {
        sql += QStringLiteral(" union select ") + partyColumns(side)
               + QStringLiteral(", o.k_ghskh as k_ghskh, 0 as yfje, 0 as sfje, o.k_ljje as qcje, o.k_ljje as wfje from ");
        sql += lastRows(QStringLiteral("<"), side, fromText(s), s.party, params);
        sql += QStringLiteral(" o") + partyJoin(side, QStringLiteral("o.k_ghskh")) + QStringLiteral(" where ");
        // true lets forbidden parties in as well; the restriction to the operator's warehouses
        // still applies.
        sql += partySet(side, state, params, true);
        // Looks at the ledger rows of the period without regard to the key. A party whose rows the
        // key filtered out did move, so it is not listed here as unmoved.
        sql += QStringLiteral(" and o.k_ghskh not in (select k_ghskh from jxc_ysyfk where k_type=? and k_rq>=? and "
                                "k_rq<=?)");
        params.push_back(side.kind);
        params.push_back(fromText(s));
        params.push_back(toLimit(s));
        if (s.party) {
            sql += QStringLiteral(" and o.k_ghskh=?");
            params.push_back(*s.party);
        }
        if (s.hideZero)
            sql += QStringLiteral(" and o.k_ljje<>0");
    }
    sql += QStringLiteral(" order by k_ghskh");
    return {sql, params};
}

// Each party gets its previous balance (dsort 1), its vouchers and goods lines (2) and its closing
// balance (3). The parts are matched by position and take their column names from the first one,
// so a change to the columns has to be made in every part.
Query ledgerDetailQuery(const LedgerSide& side, const common::RunState& state, const LedgerSearch& s)
{
    db::Params params;
    // The parties with goods lines or vouchers in the period.
    QString sql = QStringLiteral("with moved as (select ghs_sn as k_ghskh from jxc_goodslist where gl_flag in (?, ?) and "
                                 "gl_kdrq>=? and gl_kdrq<=?");
    // moved limits the balance rows to parties with something in the period; without it, a party
    // with nothing but old ledger rows would be listed too. It goes by type, date and party, not
    // by key or staff.
    push(params, {side.goodsOut, side.goodsBack, fromText(s), toLimit(s)});
    if (s.party) {
        sql += QStringLiteral(" and ghs_sn=?");
        params.push_back(*s.party);
    }
    sql += QStringLiteral(" union select k_ghskh from jxc_ysyfk where k_type=? and k_djlx in (?, ?) and k_rq>=? and "
                          "k_rq<=?");
    push(params, {side.kind, side.owe, side.pay, fromText(s), toLimit(s)});
    if (s.party) {
        sql += QStringLiteral(" and k_ghskh=?");
        params.push_back(*s.party);
    }
    sql += QStringLiteral(") ");

    const QString party = partyColumns(side);
    // Fillers for the columns that goods lines alone can fill. Their number and order must follow
    // the goods select further down, from g_sn to gl_je.
    const QString noGoods = QStringLiteral("'' as g_sn, '' as g_name, '' as dw_name, '' as gg_name, '' as color_name, "
                                           "'' as gl_bz, 0 as gl_sl, 0 as gl_taxdj, 0 as gl_dzl, 0 as gl_tax, 0 as gl_dj, "
                                           "0 as gl_taxje, 0 as gl_je");
    // Balance rows: the previous before the period, the closing at its end.
    const auto balance = [&](const QString& op, const QString& bound, const QString& text, const QString& date, int sort,
                             bool keyed) {
        // djlx and k_rq stand in the select list, so their values go in ahead of those of
        // lastRows. Each call pushes while it builds, and has to be made at the place where its
        // text joins the query.
        params.push_back(text);
        params.push_back(date);
        QString part = QStringLiteral("select 0 as id, b.k_ghskh as k_ghskh, ") + noGoods
                       + QStringLiteral(", b.k_ljje as gl_zje, ? as djlx, ? as k_rq, '' as gl_djh, '' as a_name, "
                                        "'' as u_name, ")
                       + party + QStringLiteral(", ") + QString::number(sort) + QStringLiteral(" as dsort from ");
        part += lastRows(op, side, bound, s.party, params);
        part += QStringLiteral(" b") + partyJoin(side, QStringLiteral("b.k_ghskh"))
                + QStringLiteral(" where b.k_ghskh in (select k_ghskh from moved) and ");
        part += partySet(side, state, params);
        if (s.party) {
            part += QStringLiteral(" and b.k_ghskh=?");
            params.push_back(*s.party);
        }
        // The previous balance is not keyed and shows whatever the key is. The closing balance is
        // tested on the number and note of the party's last ledger row, which is why lastRows
        // returns these two columns.
        if (const QString key = keyOf(s); keyed && !key.isEmpty())
            part += QStringLiteral(" and ")
                    + db::anyFieldContains({QStringLiteral("b.gl_djh"), QStringLiteral("b.k_note")}, key, params);
        return part;
    };
    sql += balance(QStringLiteral("<"), fromText(s), side.previousText, fromText(s), 1, false);

    // The vouchers of the period.
    for (const bool owe : {true, false}) {
        // Fills djlx. A payment's amount is negated in the select, so gl_zje shows which way a
        // voucher moves the balance: 500 owed appears as 500, 300 paid as -300.
        params.push_back(owe ? side.oweText : side.payText);
        sql += QStringLiteral(" union all select a.id, a.k_ghskh, ") + noGoods
               + (owe ? QStringLiteral(", a.k_yfje") : QStringLiteral(", -a.k_sfje"))
               + QStringLiteral(" as gl_zje, ? as djlx, a.k_rq, a.gl_djh, a.a_name, u.u_name, ") + party
               + QStringLiteral(", 2 as dsort") + periodFrom(side) + periodRows(side, state, s, params)
               + QStringLiteral(" and a.k_djlx=?");
        // The k_djlx condition follows the text of periodRows, so its value is pushed after that
        // call.
        params.push_back(owe ? side.owe : side.pay);
    }

    // The goods lines of sales and returns (receipts and purchase returns).
    for (const bool out : {true, false}) {
        // Customers and suppliers are both found through ghs_sn in the goods lines; gl_flag tells
        // sales, sales returns, receipts and purchase returns apart.
        params.push_back(out ? side.goodsOutText : side.goodsBackText);
        sql += QStringLiteral(" union all select g.id, g.ghs_sn as k_ghskh, g.g_sn, g.g_name, g.dw_name, g.gg_name, "
                              "g.color_name, g.gl_bz, g.gl_sl, g.gl_taxdj, g.gl_dzl, g.gl_tax, g.gl_dj, g.gl_taxje, g.gl_je, "
                              "g.gl_zje, ? as djlx, g.gl_kdrq as k_rq, g.gl_djh, g.a_name, g.u_name, ")
               + party + QStringLiteral(", 2 as dsort from jxc_goodslist g") + partyJoin(side, QStringLiteral("g.ghs_sn"))
               + QStringLiteral(" where g.gl_flag=? and g.gl_kdrq>=? and g.gl_kdrq<=? and ");
        push(params, {(out ? side.goodsOut : side.goodsBack), fromText(s), toLimit(s)});
        sql += partySet(side, state, params);
        // Goods lines are matched on the handler's name, while ledger rows are matched on the
        // code. A search with staff set therefore needs the matching staffName.
        if (!allStaff(s)) {
            sql += QStringLiteral(" and g.u_name=?");
            params.push_back(s.staffName);
        }
        if (s.party) {
            sql += QStringLiteral(" and g.ghs_sn=?");
            params.push_back(*s.party);
        }
        if (const QString key = keyOf(s); !key.isEmpty())
            sql += QStringLiteral(" and ")
                   + db::anyFieldContains({QStringLiteral("g.gl_djh"), QStringLiteral("g.gl_bz")}, key, params);
    }

    // The balance is read up to the end of the last day, but the row shows the plain date.
    sql += QStringLiteral(" union all ")
           + balance(QStringLiteral("<="), toLimit(s), side.closingText, db::dateText(s.to), 3, true);
    // Among rows of one party and date, dsort orders previous balance, movements and closing
    // balance; the id settles the rest.
    sql += QStringLiteral(" order by k_ghskh, k_rq, dsort, id");
    return {sql, params};
}

// Gives the reason why a ledger row cannot be settled, or an empty text. The checks on the
// caller's values come first, and the document itself is read from the database last.
QString ledgerSettleRefusal(db::TF_DataModule& dm, const LedgerSide& side, bool documentView, const QString& number,
                            double paid, double due)
{
    if (!documentView)
        return side.settleInListOnly;
    const bool out = number.startsWith(side.docOutPrefix);
    const bool back = number.startsWith(side.docBackPrefix);
    if (!out && !back)
        return side.settleWrongKind;
    const bool customer = side.kind == u"kh";
    // The test is mirrored for returns, whose amounts are expected below zero. A sale with 300
    // paid of 500 gives -200 and goes on; a return with -40 paid of -100 gives 60 and goes on; a
    // difference of 0 is refused in both. Rounding to 8 places keeps a residue such as
    // 0.00000000001 from counting as open.
    if (out ? db::roundTo(paid - due, 8) >= 0 : db::roundTo(paid - due, 8) <= 0)
        return side.settleNotOwed;
    // Works out what is open from the document's own figures, not from the row on display. Sales
    // and receipts also take off a *_yhje amount, which returns do not have here, and jxc_jhd is
    // searched by j_sn instead of gl_djh.
    QString sql;
    if (customer)
        sql = out ? QStringLiteral("select ls_yfje-ls_sfje-ls_yhje-ls_hkje from jxc_lsxsd where gl_djh=?")
                  : QStringLiteral("select th_yfje-th_sfje-th_hkje from jxc_xsthd where gl_djh=?");
    else
        sql = out ? QStringLiteral("select j_yfje-j_sfje-j_yhje-j_hkje from jxc_jhd where j_sn=?")
                  : QStringLiteral("select th_yfje-th_sfje-th_hkje from jxc_thd where gl_djh=?");
    // A document that is gone owes nothing.
    const double open = dm.getSqlValue(sql, {number}).toDouble();
    // One test serves both directions: unlike the ledger row, a return's own figures must leave an
    // amount above zero to be settled.
    if (db::roundTo(open, 8) <= 0)
        return side.settleNotOwed;
    return {};
}

std::optional<QString> partyFilterCode(db::TF_DataModule& dm, const LedgerSide& side, const QString& pickedCode,
                                       const QString& pickedName, const QString& typed)
{
    // Blanks alone count as no text, and the empty optional then means no party filter.
    const QString name = common::trimBlanks(typed);
    if (name.isEmpty())
        return std::nullopt;
    // A picked code holds as long as the text is still the picked name. Once the user has typed
    // something else, the code is stale and the name is looked up again.
    if (!pickedCode.isEmpty() && name == common::trimBlanks(pickedName))
        return pickedCode;
    // An exact match, with the lowest id first when several parties share a name. The optional is
    // set even if the name is unknown, so the search stays filtered and does not fall back to
    // every party.
    return dm.getSqlValue(QStringLiteral("select ") + side.partyCode + QStringLiteral(" from ") + side.partyTable
                              + QStringLiteral(" where ") + side.partyName + QStringLiteral("=? order by id"),
                          {common::safeText(name)});
}

// Puts no condition on the forbidden flag, so the recomputes of both ledger and invoices cover
// forbidden parties too. Both names are pasted into the SQL and must come from constants such as
// those of a side.
QStringList allPartyCodes(db::TF_DataModule& dm, const QString& table, const QString& codeColumn)
{
    QStringList codes;
    db::Statement q(dm.ADOConn, QStringLiteral("select ") + codeColumn + QStringLiteral(" from ") + table
                                    + QStringLiteral(" order by id"));
    while (q.step())
        codes << q.value(0).toText();
    return codes;
}

void recomputeLedger(db::TF_DataModule& dm, const LedgerSide& side, const QString& party, const QString& fromDate,
                     const LedgerProgress& progress)
{
    // One transaction covers the whole run, so the balances of different parties are committed
    // together and not one by one.
    db::Transaction tx(dm.ADOConn);
    // Here an empty party means all of them, whereas recomputeInvoices uses an unset optional for
    // that.
    const QStringList parties = party.isEmpty() ? allPartyCodes(dm, side.partyTable, side.partyCode) : QStringList{party};
    const int total = int(parties.size());
    for (int i = 0; i < total; ++i) {
        posting::recalcPartyBalances(dm, parties[i], side.kind, fromDate);
        // Reports after each party, counting from 1, so the last call has both numbers equal. It
        // runs while the transaction is still open, and with no parties it is not called at all.
        if (progress)
            progress(i + 1, total);
    }
    tx.commit();
}

// Adds up the last balance of each party, not its movements: with last rows of 300 for one party
// and -50 for another, the result is 250. An empty party means every party of the kind, and
// coalesce gives 0 when there is no row.
double statementBalance(db::TF_DataModule& dm, const QString& kind, const QString& party, const QDate& to)
{
    db::Params params{kind, db::dateText(to)};
    QString sql = QStringLiteral("select coalesce(sum(k_ljje),0) from (select k_ljje, row_number() over (partition by "
                                 "k_ghskh order by k_rq desc, id desc) as rn from jxc_ysyfk where k_type=? and k_rq<=?");
    // The condition belongs inside the subquery, whose text is still open at this point; the next
    // append closes it and keeps the newest row per party.
    if (!party.isEmpty()) {
        sql += QStringLiteral(" and k_ghskh=?");
        params.push_back(party);
    }
    sql += QStringLiteral(") z where rn=1");
    return dm.getSqlValue(sql, params).toDouble();
}

}  // namespace finance
