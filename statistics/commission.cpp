#include "statistics/commission.h"

#include "common/rights.h"
#include "db/data_module.h"

namespace statistics {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

const QString kInsert = QStringLiteral(
    "insert into jxc_jxchz (g_sn, hz_txt1, hz_txt2, hz_flag, hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, "
    "hz_glkc, hz_glkczje, a_name) ");
const QString kGift = QStringLiteral("'%(赠品)'");

// The pieces every statement shares: the period on a date column, the warehouse restriction
// on a joined jxc_ckxx k, the salesman on a code column.
class Pieces {
public:
    explicit Pieces(const CommissionRequest& r) : r_(r) {}
    void period(SqlBuilder& b, const QString& field) const { addSalesPeriod(b, field, r_.from, r_.to); }
    void warehouse(SqlBuilder& b) const
    {
        if (!r_.boundOperator.isEmpty())
            b.where(common::warehouseHasOperatorSql(u"k."), {r_.boundOperator});
    }
    void salesman(SqlBuilder& b, const QString& field) const
    {
        if (r_.salesmanCode != u"-1" && !r_.salesmanCode.isEmpty())
            b.where(field + QStringLiteral("=?"), {r_.salesmanCode});
    }
    // Joins the warehouse when the restriction needs it.
    QString warehouseJoin(const QString& column) const
    {
        return r_.boundOperator.isEmpty() ? QString() : QStringLiteral(" join jxc_ckxx k on ") + column + QStringLiteral("=k.ck_sn");
    }
    const CommissionRequest& r_;
};

bool wantsKind(const CommissionRequest& r, int kind)
{
    return r.kindIndex == 0 || r.kindIndex == kind;
}

void exec(db::TF_DataModule& dm, const SqlBuilder& b)
{
    const Query q = b.query();
    dm.execSql(q.sql, q.params);
}

// Kind 101 from the party ledger of approved sales or returns (`header` given) or of hand
// entries and collections. The party ledger comes first, read in one pass over the period.
void salesAmountFromLedger(db::TF_DataModule& dm, const Pieces& p, const char* header, const char* status,
                           const char* warehouse)
{
    SqlBuilder b;
    b.add(kInsert + QStringLiteral("select u.u_sn, max(u.u_name), ?, '101', sum(y.k_yfje), sum(y.k_sfje), 0, 0, 0, "
                                   "sum(y.k_sfje)*max(u.u_tc)*0.01, 0, max(u.u_tc), ? from jxc_ysyfk y "
                                   "cross join jxc_user u"),
          {t(u"业务员按销售额提成"), p.r_.operatorName});
    if (header) {
        b.add(QStringLiteral(" join ") + QLatin1String(header) + QStringLiteral(" h on y.gl_djh=h.gl_djh") +
              p.warehouseJoin(QStringLiteral("h.") + QLatin1String(warehouse)));
        b.add(QStringLiteral(" where y.u_sn=u.u_sn and y.k_type='kh' and h.") + QLatin1String(status) + QStringLiteral("=1"));
        p.warehouse(b);
    } else {
        b.add(QStringLiteral(" where y.u_sn=u.u_sn and y.k_type='kh' and (y.k_djlx='YS' or y.k_djlx='SK')"));
    }
    b.where(QStringLiteral("u.u_tcfs=0 and u.u_tc>0"));
    p.period(b, QStringLiteral("y.k_rq"));
    p.salesman(b, QStringLiteral("y.u_sn"));
    b.add(QStringLiteral(" group by u.u_sn"));
    exec(dm, b);
}

// Kind 101 for goods with a commission class of their own: taken out of sales, added back
// for returns (document lines, read in one pass, each finding its header).
void ownClassLines(db::TF_DataModule& dm, const Pieces& p, bool sales)
{
    const QString amount = sales ? QStringLiteral("-sum(l.ls_zje)") : QStringLiteral("sum(l.th_zje)");
    SqlBuilder b;
    b.add(kInsert + QStringLiteral("select u.u_sn, max(u.u_name), ?, '101', %1, %1, 0, 0, 0, %1*max(u.u_tc)*0.01, 0, "
                                   "max(u.u_tc), ? from ")
                        .arg(amount) +
              (sales ? QStringLiteral("jxc_lsxssp l cross join jxc_lsxsd h") : QStringLiteral("jxc_xsthsp l cross join jxc_xsthd h")) +
              QStringLiteral(" join jxc_goods g on l.g_sn=g.g_sn join jxc_user u on h.u_sn=u.u_sn") +
              p.warehouseJoin(QStringLiteral("h.ck_sn")) +
              (sales ? QStringLiteral(" where l.gl_djh=h.gl_djh and h.ls_status=1")
                     : QStringLiteral(" where l.gl_djh=h.gl_djh and h.th_status=1")) +
              QStringLiteral(" and g.g_tclb<>0 and u.u_tcfs=0 and u.u_tc>0"),
          {t(u"业务员按销售额提成"), p.r_.operatorName});
    if (sales)
        b.where(QStringLiteral("coalesce(l.t_zp, '')<>?"), {t(u"(赠品)")});
    p.period(b, sales ? QStringLiteral("h.ls_xsrq") : QStringLiteral("h.th_xsrq"));
    p.warehouse(b);
    p.salesman(b, QStringLiteral("h.u_sn"));
    b.add(QStringLiteral(" group by u.u_sn"));
    exec(dm, b);
}

// The stock-ledger rows a salesman sold (joined by name) of goods whose commission class
// meets the condition.
// The period covers most of the ledger, so the ledger comes first and is read in one pass (the
// cross joins keep that order on the file engine), each row finding its salesman and goods.
// `joined` is one more table joined to every row.
void ledgerRows(SqlBuilder& b, const Pieces& p, const QString& goodsClass, const Query& joined = {})
{
    b.add(QStringLiteral(" from jxc_goodslist a cross join jxc_user u cross join jxc_goods g") +
          p.warehouseJoin(QStringLiteral("a.ck_sn")) + joined.sql,
          joined.params);
    b.add(QStringLiteral(" where a.u_name=u.u_name and a.g_sn=g.g_sn and (a.gl_flag='xs' or a.gl_flag='xt')"));
    if (!goodsClass.isEmpty())
        b.add(QStringLiteral(" and g.g_tclb") + goodsClass);
    p.period(b, QStringLiteral("a.gl_kdrq"));
    p.warehouse(b);
    p.salesman(b, QStringLiteral("u.u_sn"));
}

// The commissionable profit of a ledger row for a salesman on profit.
QString profitOf(bool till)
{
    return till ? QStringLiteral("(a.gl_dj-a.gl_cbj-u.u_zdlr)*a.gl_sl")
                : QStringLiteral("(a.gl_dj*a.gl_dzl-a.gl_cbj-u.u_zdlr)*a.gl_sl");
}

// The rows that count for a salesman on profit: above his minimum unit margin, or all of
// them without one. The till counts discount and gift rows through their own profit instead.
QString profitCondition(const CommissionRequest& r)
{
    QString c = QStringLiteral("g.g_tclb=0 and u.u_tcfs=1 and u.u_tc>0 and (u.u_zdlr=0 or a.gl_dj-a.gl_cbj>u.u_zdlr)");
    if (r.excludeGifts)
        c += QStringLiteral(" and a.g_name not like ") + kGift;
    if (r.till)
        c += QStringLiteral(" and a.g_sn<>'00000000' and a.g_name not like ") + kGift;
    return c;
}

void salesAmountCommission(db::TF_DataModule& dm, const Pieces& p)
{
    salesAmountFromLedger(dm, p, "jxc_lsxsd", "ls_status", "ck_sn");
    salesAmountFromLedger(dm, p, "jxc_xsthd", "th_status", "ck_sn");
    salesAmountFromLedger(dm, p, nullptr, nullptr, nullptr);
    ownClassLines(dm, p, true);
    ownClassLines(dm, p, false);
    const QString name = p.r_.operatorName;
    dm.execSql(kInsert + QStringLiteral("select g_sn, max(hz_txt1), ?, '1001', sum(hz_kc), sum(hz_kczje), 0, 0, 0, "
                                        "sum(hz_ckzje), 0, max(hz_glkczje), ? from jxc_jxchz "
                                        "where a_name=? and hz_flag='101' group by g_sn"),
               {t(u"业务员按销售额提成"), name, name});
    dm.execSql(kInsert + QStringLiteral("select g_sn, max(hz_txt1), ?, '1002', 0, -sum(hz_kc-hz_kczje), 0, 0, 0, "
                                        "-sum(hz_kc-hz_kczje)*max(hz_glkczje)*0.01, 0, max(hz_glkczje), ? "
                                        "from jxc_jxchz where a_name=? and hz_flag='101' group by g_sn"),
               {t(u"业务员按销售额提成欠款"), name, name});
}

// Kind 2001 from the 201 rows the ledger pass left.
void profitCommission(db::TF_DataModule& dm, const Pieces& p)
{
    const QString name = p.r_.operatorName;
    dm.execSql(kInsert + QStringLiteral("select h.g_sn, max(h.hz_txt1), ?, '2001', 0, 0, sum(h.hz_rksl), sum(h.hz_rkzje), 0, "
                                        "sum(h.hz_rkzje)*max(h.hz_glkczje)*0.01, max(u.u_zdlr), max(h.hz_glkczje), ? "
                                        "from jxc_jxchz h join jxc_user u on h.g_sn=u.u_sn "
                                        "where h.a_name=? and h.hz_flag='201' group by h.g_sn"),
               {t(u"业务员按利润提成"), name, name});
}

// Kinds 3001, 4001 and 5001: the goods' own commission, for whoever sold them.
struct GoodsKind {
    int index;             // the kind combo's entry
    const char16_t* text;
    const char* code;
    const char* goodsClass;
    const char* profit;    // gl_lr and tcje of a detail row
    const char* commission;
    bool gifts;            // the gift exclusion applies
};
const GoodsKind kGoodsKinds[] = {
    {3, u"商品按件提成", "3001", "=1", "0", "a.gl_sl*g.g_tc", true},
    {4, u"商品按金额提成", "4001", "=2", "a.gl_lr", "a.gl_zje*g.g_tc*0.01", false},
    {5, u"商品按利润提成", "5001", "=3", "a.gl_lr", "a.gl_lr*g.g_tc*0.01", true},
};

// A summary row the ledger pass writes per salesman: which rows count, and the figures of
// hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje (sums of the row expressions, "" for
// 0; a percentage is taken of the sum), hz_glkc and hz_glkczje.
struct LedgerRowKind {
    QString text;
    QString code;
    QString condition;
    QStringList sums;          // six row expressions
    QList<bool> percentOfSum;  // per sum: times 0.01 after summing
    QString glkc, glkczje;
};

QList<LedgerRowKind> ledgerRowKinds(const CommissionRequest& r)
{
    QList<LedgerRowKind> kinds;
    const QString none;
    const QList<bool> plain(6, false);
    if (wantsKind(r, 2)) {
        kinds.append({t(u"业务员按利润提成"), QStringLiteral("201"), profitCondition(r),
                      {none, none, QStringLiteral("a.gl_lr"), profitOf(r.till), none, none}, plain,
                      QStringLiteral("max(u.u_zdlr)"), QStringLiteral("max(u.u_tc)")});
        // The till counts discount and gift rows through their own profit, in a row of their own.
        if (r.till)
            kinds.append({t(u"业务员按利润提成"), QStringLiteral("201"),
                          QStringLiteral("g.g_tclb=0 and a.gl_flag='xs' and u.u_tcfs=1 and u.u_tc>0 and "
                                         "(a.g_sn='00000000' or a.g_name like ") + kGift + u')',
                          {none, none, QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_lr"), none, none}, plain,
                          QStringLiteral("max(u.u_zdlr)"), QStringLiteral("max(u.u_tc)")});
    }
    const auto goods = [&](int index, const char* goodsClass, bool gifts, QStringList sums, QList<bool> percent) {
        if (!wantsKind(r, index))
            return;
        for (const GoodsKind& k : kGoodsKinds)
            if (k.index == index) {
                QString condition = QStringLiteral("g.g_tclb") + QLatin1String(goodsClass);
                if (gifts && r.excludeGifts)
                    condition += QStringLiteral(" and a.g_name not like ") + kGift;
                kinds.append({QString::fromUtf16(k.text), QLatin1String(k.code), condition, std::move(sums),
                              std::move(percent), QStringLiteral("0"), QStringLiteral("0")});
            }
    };
    goods(3, "=1", true, {none, none, none, none, QStringLiteral("a.gl_sl"), QStringLiteral("a.gl_sl*g.g_tc")}, plain);
    goods(4, "=2", false,
          {QStringLiteral("a.gl_zje"), QStringLiteral("a.gl_zje"), none, none, none, QStringLiteral("a.gl_zje*g.g_tc")},
          {false, false, false, false, false, true});
    goods(5, "=3", true,
          {none, none, QStringLiteral("a.gl_lr"), QStringLiteral("a.gl_lr"), none, QStringLiteral("a.gl_lr*g.g_tc")},
          {false, false, false, false, false, true});
    return kinds;
}

// Kinds 201, 3001, 4001 and 5001 in one pass over the ledger: each kind is a condition on the
// same rows, summed apart, and gets a row for a salesman only when any of his rows meets it.
void ledgerCommission(db::TF_DataModule& dm, const Pieces& p)
{
    const QList<LedgerRowKind> kinds = ledgerRowKinds(p.r_);
    if (kinds.isEmpty())
        return;
    SqlBuilder b;
    QString columns = QStringLiteral("u.u_sn, max(u.u_name) as uname, max(u.u_zdlr) as zdlr, max(u.u_tc) as tc");
    for (int k = 0; k < kinds.size(); ++k) {
        const QString when = QStringLiteral("case when ") + kinds[k].condition + QStringLiteral(" then ");
        columns += QStringLiteral(", count(") + when + QStringLiteral("1 end) as n%1").arg(k);
        for (int i = 0; i < 6; ++i)
            if (!kinds[k].sums[i].isEmpty())
                columns += QStringLiteral(", sum(") + when + kinds[k].sums[i] + QStringLiteral(" end) as s%1_%2").arg(k).arg(i);
    }
    b.add(QStringLiteral("with s as (select ") + columns);
    ledgerRows(b, p, QString());
    b.add(QStringLiteral(" group by u.u_sn) ") + kInsert);
    for (int k = 0; k < kinds.size(); ++k) {
        const LedgerRowKind& kind = kinds[k];
        QStringList figures;
        for (int i = 0; i < 6; ++i) {
            const QString sum = QStringLiteral("s%1_%2").arg(k).arg(i);
            figures << (kind.sums[i].isEmpty() ? QStringLiteral("0") : kind.percentOfSum[i] ? sum + QStringLiteral("*0.01") : sum);
        }
        const auto outer = [](QString expr) {
            return expr.replace(QStringLiteral("max(u.u_zdlr)"), QStringLiteral("zdlr"))
                .replace(QStringLiteral("max(u.u_tc)"), QStringLiteral("tc"));
        };
        b.add((k ? QStringLiteral(" union all ") : QString()) + QStringLiteral("select u_sn, uname, ?, '") + kind.code +
                  QStringLiteral("', ") + figures.join(QStringLiteral(", ")) + QStringLiteral(", ") + outer(kind.glkc) +
                  QStringLiteral(", ") + outer(kind.glkczje) + QStringLiteral(", ? from s where n%1>0").arg(k),
              {kind.text, p.r_.operatorName});
    }
    exec(dm, b);
}



// A kind of detail rows the ledger gives: which rows earn it and the figures of each.
struct LedgerLineKind {
    QString text;
    QString code;
    QString condition;
    QString amount, profit, rate, minimum, commission;   // gl_zje, gl_lr, u_tc, u_zdlr, tcje
};

QList<LedgerLineKind> ledgerLineKinds(const CommissionRequest& r)
{
    QList<LedgerLineKind> kinds;
    // A salesman on the sales amount loses what goods with a commission of their own earn.
    if (wantsKind(r, 1))
        kinds.append({t(u"业务员按销售额提成-扣除商品提成"), QStringLiteral("1001"),
                      QStringLiteral("g.g_tclb<>0 and a.gl_zje<>0 and u.u_tcfs=0 and u.u_tc>0"), QStringLiteral("-a.gl_zje"),
                      QStringLiteral("0"), QStringLiteral("u.u_tc"), QStringLiteral("u.u_zdlr"),
                      QStringLiteral("-a.gl_zje*u.u_tc*0.01")});
    if (wantsKind(r, 2))
        kinds.append({t(u"业务员按利润提成"), QStringLiteral("2001"), profitCondition(r), QStringLiteral("a.gl_zje"),
                      profitOf(r.till), QStringLiteral("u.u_tc"), QStringLiteral("u.u_zdlr"),
                      profitOf(r.till) + QStringLiteral("*u.u_tc*0.01")});
    for (const GoodsKind& k : kGoodsKinds) {
        if (!wantsKind(r, k.index))
            continue;
        QString condition = QStringLiteral("g.g_tclb") + QLatin1String(k.goodsClass);
        if (k.gifts && r.excludeGifts)
            condition += QStringLiteral(" and a.g_name not like ") + kGift;
        kinds.append({QString::fromUtf16(k.text), QLatin1String(k.code), condition, QStringLiteral("a.gl_zje"),
                      QLatin1String(k.profit), QStringLiteral("g.g_tc"), QStringLiteral("0"), QLatin1String(k.commission)});
    }
    return kinds;
}

// The detail rows of every ledger kind in one pass over the ledger: each row is joined to
// the kinds (m) and kept for those whose condition it meets, with that kind's figures, so a
// year's ledger is read once rather than once per kind.
void ledgerDetail(SqlBuilder& b, const Pieces& p, const QString& lineColumns)
{
    const QList<LedgerLineKind> kinds = ledgerLineKinds(p.r_);
    if (kinds.isEmpty())
        return;
    const auto perKind = [&](QString LedgerLineKind::*figure) {
        QString c = QStringLiteral("case m.dsort");
        for (const LedgerLineKind& k : kinds)
            c += QStringLiteral(" when '") + k.code + QStringLiteral("' then ") + k.*figure;
        return c + QStringLiteral(" end");
    };
    Query joined{QStringLiteral(" cross join ("), {}};
    QString conditions;
    for (const LedgerLineKind& k : kinds) {
        if (!conditions.isEmpty()) {
            joined.sql += QStringLiteral(" union all ");
            conditions += QStringLiteral(" or ");
        }
        joined.sql += QStringLiteral("select '") + k.code + QStringLiteral("' as dsort, cast(? as varchar(32)) as tcfs");
        joined.params.push_back(k.text);
        conditions += QStringLiteral("(m.dsort='") + k.code + QStringLiteral("' and ") + k.condition + u')';
    }
    joined.sql += QStringLiteral(") m");
    if (!b.query().sql.isEmpty())
        b.add(QStringLiteral(" union all "));
    b.add(QStringLiteral("select u.u_sn, u.u_name, m.tcfs, m.dsort, ") + lineColumns + perKind(&LedgerLineKind::amount) +
          QStringLiteral(" as gl_zje, ") + perKind(&LedgerLineKind::profit) +
          QStringLiteral(" as gl_lr, a.gl_cbj, a.gl_zcb, ") + perKind(&LedgerLineKind::rate) + QStringLiteral(" as u_tc, ") +
          perKind(&LedgerLineKind::minimum) + QStringLiteral(" as u_zdlr, ") + perKind(&LedgerLineKind::commission) +
          QStringLiteral(" as tcje"));
    ledgerRows(b, p, QString(), joined);
    b.where(u'(' + conditions + u')');
}

Column col(const char* field, const char16_t* caption, ColumnKind kind = ColumnKind::Text, Shown shown = Shown::Always,
           bool hidden = false)
{
    return {QLatin1String(field), QString::fromUtf16(caption), kind, shown, hidden};
}

}  // namespace

QStringList commissionKindEntries()
{
    return {t(u"全部类别"), t(u"业务员按销售额提成"), t(u"业务员按毛利提成"), t(u"商品按件数提成"),
            t(u"商品按销售额提成"), t(u"商品按毛利提成")};
}

void buildCommissionSummary(db::TF_DataModule& dm, const CommissionRequest& r)
{
    const Pieces p(r);
    db::Transaction tx(dm.ADOConn);
    dm.execSql(QStringLiteral("delete from jxc_jxchz where a_name=?"), {r.operatorName});
    if (wantsKind(r, 1))
        salesAmountCommission(dm, p);
    ledgerCommission(dm, p);
    if (wantsKind(r, 2))
        profitCommission(dm, p);
    dm.execSql(QStringLiteral("delete from jxc_jxchz where a_name=? and (hz_flag='101' or hz_flag='201')"), {r.operatorName});
    dm.execSql(QStringLiteral("delete from jxc_jxchz where a_name=? and hz_flag='1002' and round(hz_ckzje, 8)=0"),
               {r.operatorName});
    dm.openQuery(dm.query(commissionSummary().dataset),
                 QStringLiteral("select * from jxc_jxchz where a_name=? order by g_sn, hz_flag"), {r.operatorName});
    tx.commit();
}

void listCommissionDetail(db::TF_DataModule& dm, const CommissionRequest& r)
{
    const Pieces p(r);
    SqlBuilder b;
    QStringList parts;
    const QString partyColumns = QStringLiteral(
        "'' as g_sn, '' as g_name, '' as dw_name, '' as gg_name, '' as color_name, y.gl_djh, y.k_rq as gl_kdrq, "
        "y.k_ghskh as ghs_sn, c.kh_name as ghs_name, 0 as gl_sl, 0 as gl_taxdj, ");
    const QString lineColumns = QStringLiteral(
        "a.g_sn, a.g_name, a.dw_name, a.gg_name, a.color_name, a.gl_djh, a.gl_kdrq, a.ghs_sn, a.ghs_name, a.gl_sl, "
        "a.gl_taxdj, ");
    const auto begin = [&](const char16_t* text, const char* code, const QString& columns, db::Params more = {}) {
        if (!b.query().sql.isEmpty())
            b.add(QStringLiteral(" union all "));
        more.insert(more.begin(), QString::fromUtf16(text));
        b.add(QStringLiteral("select u.u_sn, u.u_name, cast(? as varchar(32)) as tcfs, '") + QLatin1String(code) +
                  QStringLiteral("' as dsort, ") + columns,
              more);
    };
    if (wantsKind(r, 1)) {
        for (const auto& [header, status] : {std::pair{"jxc_lsxsd", "ls_status"}, std::pair{"jxc_xsthd", "th_status"}}) {
            begin(u"业务员按销售额提成", "1001",
                  partyColumns + QStringLiteral("y.k_sfje as gl_zje, 0 as gl_lr, 0 as gl_cbj, 0 as gl_zcb, u.u_tc, u.u_zdlr, "
                                                "y.k_sfje*u.u_tc*0.01 as tcje from jxc_ysyfk y join jxc_user u on y.u_sn=u.u_sn join ") +
                      QLatin1String(header) +
                      QStringLiteral(" h on y.gl_djh=h.gl_djh and y.k_ghskh=h.kh_sn left join jxc_khxx c on y.k_ghskh=c.kh_sn") +
                      p.warehouseJoin(QStringLiteral("h.ck_sn")) + QStringLiteral(" where y.k_type='kh' and h.") +
                      QLatin1String(status) + QStringLiteral("=1 and y.k_sfje<>0 and u.u_tcfs=0 and u.u_tc>0"));
            p.period(b, QStringLiteral("y.k_rq"));
            p.warehouse(b);
            p.salesman(b, QStringLiteral("y.u_sn"));
        }
        begin(u"业务员按销售额提成", "1001",
              partyColumns + QStringLiteral("y.k_sfje-y.k_yfje as gl_zje, 0 as gl_lr, 0 as gl_cbj, 0 as gl_zcb, u.u_tc, "
                                            "u.u_zdlr, y.k_sfje*u.u_tc*0.01 as tcje from jxc_ysyfk y "
                                            "join jxc_user u on y.u_sn=u.u_sn left join jxc_khxx c on y.k_ghskh=c.kh_sn "
                                            "where y.k_type='kh' and y.k_djlx='SK' and u.u_tcfs=0 and u.u_tc>0"));
        p.period(b, QStringLiteral("y.k_rq"));
        p.salesman(b, QStringLiteral("y.u_sn"));
        begin(u"业务员按销售额提成欠款", "1002",
              QStringLiteral("'' as g_sn, '' as g_name, '' as dw_name, '' as gg_name, '' as color_name, '' as gl_djh, "
                             "cast(? as varchar(32)) as gl_kdrq, '' as ghs_sn, '' as ghs_name, 0 as gl_sl, 0 as gl_taxdj, "
                             "-sum(y.k_yfje-y.k_sfje) as gl_zje, 0 as gl_lr, 0 as gl_cbj, 0 as gl_zcb, u.u_tc, u.u_zdlr, "
                             "-sum(y.k_yfje-y.k_sfje)*u.u_tc*0.01 as tcje from jxc_ysyfk y join jxc_user u on y.u_sn=u.u_sn "
                             "where y.k_type='kh' and u.u_tcfs=0 and u.u_tc>0"),
              {r.from.toString(QStringLiteral("yyyy-MM-dd"))});
        p.period(b, QStringLiteral("y.k_rq"));
        p.salesman(b, QStringLiteral("y.u_sn"));
        b.add(QStringLiteral(" group by u.u_sn, u.u_name, u.u_tc, u.u_zdlr"));
    }
    ledgerDetail(b, p, lineColumns);
    Query q = b.query();
    if (q.sql.isEmpty())
        return;
    // Only what the grid, the template and the order read: a year's detail is some 400,000 rows.
    q.sql = QStringLiteral("select u_sn, u_name, tcfs, dsort, gl_kdrq, gl_djh, gl_sl, gl_zje, gl_lr, u_tc, u_zdlr, tcje, "
                           "g_sn, g_name, dw_name, gg_name, ghs_name from (") +
            q.sql + QStringLiteral(") t order by u_sn, dsort, gl_kdrq desc");
    dm.openQuery(dm.query(commissionDetail().dataset), q.sql, q.params);
}

const Statistic& commissionSummary()
{
    static const Statistic s{
        QStringLiteral("Q_Xstj5"),
        {col("g_sn", u"业务员编号"), col("hz_txt1", u"业务员姓名"), col("hz_txt2", u"统计类别"),
         col("hz_flag", u"hz_flag", ColumnKind::Text, Shown::Always, true), col("hz_kc", u"销售金额", ColumnKind::Amount),
         col("hz_kczje", u"可提成金额", ColumnKind::Amount), col("hz_rksl", u"销售毛利", ColumnKind::Amount),
         col("hz_rkzje", u"可提成毛利", ColumnKind::Amount), col("hz_cksl", u"提成数量", ColumnKind::Quantity),
         col("hz_ckzje", u"提成金额", ColumnKind::Amount), col("hz_glkc", u"最低提成毛利", ColumnKind::Price),
         col("hz_glkczje", u"提成比例", ColumnKind::Rate)},
        QStringLiteral("g_sn"),
        QStringLiteral("记录数:"),
        QStringLiteral("ywyxstc.fr3"),
        QStringLiteral("ywyxstc")};
    return s;
}

const Statistic& commissionDetail()
{
    static const Statistic s{
        QStringLiteral("Q_Ckjth1"),
        {col("u_sn", u"业务员编号"), col("u_name", u"业务员姓名"), col("tcfs", u"提成方式"), col("gl_kdrq", u"开单日期"),
         col("gl_djh", u"单据号"), col("gl_sl", u"销售数量", ColumnKind::Quantity),
         col("gl_zje", u"销售金额", ColumnKind::Amount), col("gl_lr", u"提成毛利", ColumnKind::Amount, Shown::Cost),
         col("u_tc", u"提成比例", ColumnKind::Percent), col("u_zdlr", u"最低提成毛利", ColumnKind::Price),
         col("tcje", u"提成金额", ColumnKind::Amount), col("g_sn", u"商品编号"), col("g_name", u"商品名称"),
         col("dw_name", u"单位"), col("gg_name", u"规格型号"), col("ghs_name", u"客户名称")},
        QStringLiteral("u_sn"),
        QStringLiteral("记录数："),
        QStringLiteral("ywylrtc.fr3"),
        QStringLiteral("ywylrtc")};
    return s;
}

}  // namespace statistics
