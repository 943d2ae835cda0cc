/*
 * Lists ten kinds of stock documents in one union and fetches the goods lines of a single document
 * by its number. Both statements are assembled from one constant table of table and column names,
 * so a kind entered there reaches the list, the lines and the print kind. The list is made of one
 * select per kind, each giving the same columns in the same order. From a listed number, its first
 * two letters lead back to the table entry for the lines and for printing.
 */
#include "statistics/document_query.h"

#include "common/rights.h"

namespace statistics {

namespace {

// One kind of document as the query lists it.
struct DocKind {
    // Two capital letters, because kindOf compares them with the upper-cased start of a number.
    const char* prefix;
    const char* header;
    const char* number;
    const char* date;
    const char* due;         // "0" for kinds without money
    const char* paid;
    const char16_t* label;
    const char* party;       // "ghs" supplier, "kh" customer, "" none
    bool staff;              // the header names its handler (u_sn)
    const char* warehouse;   // the warehouse column (the issuing one for transfers)
    const char* source;      // the source number column, "" for none
    // This and noSource are put between apostrophes in the SQL text, so neither may contain one.
    const char* noParty;     // what the list shows without a party
    const char* noSource;
    // The first sort key of the list. The numbers have gaps, which do no harm, as they serve only
    // to order the kinds.
    int sort;
    const char* status;      // "" for kinds listed whatever their state
    const char* note;
    const char* lines;
    const char* lineNumber;
    const char* quantity;
    bool lineUnit;           // the line carries its unit (else the goods' base unit)
    const char* printKind;
};

// Entries are filled by position, so a member added to DocKind needs a value at the same place in
// each row. Receipts keep their number in j_sn, the other kinds in gl_djh; a transfer is listed
// under ck_out.
const DocKind kKinds[] = {
    {"CJ", "jxc_jhd", "j_sn", "j_jhrq", "j_yfje", "j_sfje", u"采购进货单", "ghs", true, "ck_sn", "j_sn2", "", "", 1,
     "j_status", "j_note", "jxc_jhsp", "j_sn", "jh_sl", true, "cgjh"},
    {"CT", "jxc_thd", "gl_djh", "th_thrq", "th_yfje", "th_sfje", u"采购退货单", "ghs", true, "ck_sn", "", "", "", 2,
     "th_status", "th_note", "jxc_thsp", "gl_djh", "th_sl", true, "cgth"},
    {"XS", "jxc_lsxsd", "gl_djh", "ls_xsrq", "ls_yfje", "ls_sfje", u"商品销售单", "kh", true, "ck_sn", "gl_djh2", "", "",
     4, "ls_status", "ls_note", "jxc_lsxssp", "gl_djh", "ls_sl", true, "spxs"},
    {"XT", "jxc_xsthd", "gl_djh", "th_xsrq", "th_yfje", "th_sfje", u"顾客退货单", "kh", true, "ck_sn", "", "", "", 5,
     "th_status", "th_note", "jxc_xsthsp", "gl_djh", "th_sl", true, "xsth"},
    {"DB", "jxc_kcdbd", "gl_djh", "db_dbrq", "0", "0", u"库存调拨单", "", true, "ck_out", "", "---------", "------", 7,
     "db_status", "db_note", "jxc_dbsp", "gl_djh", "db_sl", true, "kcdb"},
    {"BS", "jxc_bsd", "gl_djh", "bs_bsrq", "0", "0", u"商品报损单", "", true, "ck_sn", "", "---------", "------", 8,
     "bs_status", "bs_note", "jxc_bssp", "gl_djh", "bs_sl", false, "spbs"},
    {"BY", "jxc_byd", "gl_djh", "by_byrq", "0", "0", u"商品报溢单", "", true, "ck_sn", "", "---------", "------", 9,
     "by_status", "by_note", "jxc_bysp", "gl_djh", "by_sl", false, "spby"},
    {"CF", "jxc_cfd", "gl_djh", "cf_cfrq", "0", "0", u"商品拆分单", "", true, "ck_sn", "", "---------", "------", 10,
     "cf_status", "cf_note", "jxc_cfsp", "gl_djh", "cf_sl", false, "spcf"},
    {"KB", "jxc_kbd", "gl_djh", "kb_kbrq", "0", "0", u"商品捆绑单", "", true, "ck_sn", "", "---------", "------", 11,
     "kb_status", "kb_note", "jxc_kbsp", "gl_djh", "kb_sl", false, "spkb"},
    {"DH", "jxc_dhd", "gl_djh", "dh_dhrq", "0", "0", u"赠品兑换单", "", false, "ck_sn", "", "---------", "------", 12, "",
     "dh_note", "jxc_dhzp", "gl_djh", "dh_sl", false, ""},
};

// Case does not matter: cj0001 finds the CJ entry. An unknown prefix, or a number shorter than two
// characters, gives a null pointer that the callers have to test.
const DocKind* kindOf(const QString& number)
{
    const QString prefix = number.left(2).toUpper();
    for (const DocKind& k : kKinds)
        if (prefix == QLatin1String(k.prefix))
            return &k;
    return nullptr;
}

// The header table has the alias h in each select. The qualifier is needed because joined tables
// share column names with it, such as ck_sn.
QString col(const char* column)
{
    return QStringLiteral("h.") + QLatin1String(column);
}

Column c(const char* field, const char16_t* caption, ColumnKind kind = ColumnKind::Text, bool hidden = false)
{
    return {QLatin1String(field), QString::fromUtf16(caption), kind, Shown::Always, hidden};
}

}  // namespace

// The fields are the aliases of documentListQuery. The operator and dsort are delivered but
// hidden; dsort is there to keep the kinds in order.
const Statistic& documentList()
{
    static const Statistic s{QStringLiteral("Q_Djcx1"),
                             {c("djh", u"单据号"), c("rq", u"开单日期"), c("zflx", u"单据类型"), c("ghskh", u"供货商/客户"),
                              c("ck_name", u"仓库名称"), c("yfje", u"应付金额", ColumnKind::Amount),
                              c("sfje", u"实付金额", ColumnKind::Amount), c("u_name", u"经办人"), c("djh2", u"原始单号"),
                              c("dnote", u"备注"), c("a_name", u"操作员", ColumnKind::Text, true),
                              c("dsort", u"dsort", ColumnKind::Text, true)},
                             QStringLiteral("djh"),
                             QStringLiteral("单据合计："),
                             QString(),
                             QString()};
    return s;
}

Query documentListQuery(const DocumentQueryFilter& f)
{
    // Left joins: a document whose party, handler or warehouse row is gone is still listed,
    // with the name empty, as its print shows it.
    SqlBuilder b;
    for (const DocKind& k : kKinds) {
        // Text already in the builder means an earlier kind has been written, so the first select
        // gets no union before it. With union all no rows are merged or dropped.
        if (!b.query().sql.isEmpty())
            b.add(QStringLiteral(" union all "));
        const QString party = QLatin1String(k.party);
        // Alias p is the supplier or the customer table, joined further down under the same test.
        // A kind without a party has no p, so it must show a literal.
        const QString partyName = party == u"ghs"  ? QStringLiteral("coalesce(p.ghs_name, '')")
                                  : party == u"kh" ? QStringLiteral("coalesce(p.kh_name, '')")
                                                   : QStringLiteral("'") + QLatin1String(k.noParty) + u'\'';
        const QString source = *k.source ? col(k.source) : QStringLiteral("'") + QLatin1String(k.noSource) + u'\'';
        const QString number = col(k.number);
        // A union matches columns by position, so each kind has to deliver them in this order.
        // Kinds without money give a bare 0, since col would turn it into h.0. The label is a
        // parameter, and the cast gives it a type; labels have to fit its 16 characters.
        b.add(QStringLiteral("select ") + number + QStringLiteral(" as djh, ") + col(k.date) + QStringLiteral(" as rq, ") +
                  (QByteArray(k.due) == "0" ? QStringLiteral("0") : col(k.due)) + QStringLiteral(" as yfje, ") +
                  (QByteArray(k.paid) == "0" ? QStringLiteral("0") : col(k.paid)) +
                  QStringLiteral(" as sfje, cast(? as varchar(16)) as zflx, ") + col(k.note) +
                  QStringLiteral(" as dnote, h.a_name, ") + partyName + QStringLiteral(" as ghskh, ") +
                  (k.staff ? QStringLiteral("coalesce(u.u_name, '')") : QStringLiteral("''")) +
                  QStringLiteral(" as u_name, coalesce(w.ck_name, '') as ck_name, ") + source + QStringLiteral(" as djh2, ") +
                  QString::number(k.sort) + QStringLiteral(" as dsort from ") + QLatin1String(k.header) + QStringLiteral(" h"),
              {QString::fromUtf16(k.label)});
        if (party == u"ghs")
            b.add(QStringLiteral(" left join jxc_ghsxx p on h.ghs_sn=p.ghs_sn"));
        else if (party == u"kh")
            b.add(QStringLiteral(" left join jxc_khxx p on h.kh_sn=p.kh_sn"));
        if (k.staff)
            b.add(QStringLiteral(" left join jxc_user u on h.u_sn=u.u_sn"));
        // The 1=1 lets the conditions below follow in any combination, which gift exchanges need,
        // having no status condition.
        b.add(QStringLiteral(" left join jxc_ckxx w on ") + col(k.warehouse) + QStringLiteral("=w.ck_sn where 1=1"));
        if (*k.status)
            b.where(col(k.status) + QStringLiteral("=1"));
        addSalesDates(b, col(k.date), f.from, f.to);
        // Only CJ and XS have a source column, so the key is looked for in three columns there and
        // in two for the other kinds.
        QStringList searched = {number, col(k.note)};
        if (*k.source)
            searched.insert(1, col(k.source));
        b.anyContains(searched, f.key);
        // For a transfer w is the issuing warehouse, so a bound operator finds it by where the
        // goods leave, not by where they arrive.
        if (!f.boundOperator.isEmpty())
            b.where(common::warehouseHasOperatorSql(u"w."), {f.boundOperator});
    }
    // The wrapping select lets the order apply to the whole union by its aliases. The text added
    // holds no placeholder, so the values collected in q still line up.
    Query q = b.query();
    q.sql = QStringLiteral("select * from (") + q.sql + QStringLiteral(") t order by dsort, rq, djh");
    return q;
}

const Statistic& documentLines()
{
    static const Statistic s{QStringLiteral("Q_Djcx2"),
                             {c("g_sn", u"商品编号"), c("g_name", u"商品名称"), c("dw_name", u"单位"), c("gg_name", u"规格型号"),
                              c("color_name", u"注册证号"), c("sl", u"数量", ColumnKind::Quantity)},
                             QStringLiteral("g_sn"),
                             QStringLiteral("记录数："),
                             QString(),
                             QString()};
    return s;
}

// For BS0001 this reads l.bs_sl from jxc_bssp where l.gl_djh is the number, with the unit taken
// from the goods. The left join keeps a line whose goods row is missing, with the goods columns
// null. The prefix is matched without regard to case, but the number itself is compared as passed.
Query documentLinesQuery(const QString& number)
{
    const DocKind* k = kindOf(number);
    if (!k)
        return {};
    return {QStringLiteral("select l.") + QLatin1String(k->quantity) +
                QStringLiteral(" as sl, l.g_sn, g.g_name, ") +
                (k->lineUnit ? QStringLiteral("l.dw_name") : QStringLiteral("g.dw_name")) +
                QStringLiteral(" as dw_name, g.gg_name, g.color_name from ") + QLatin1String(k->lines) +
                QStringLiteral(" l left join jxc_goods g on l.g_sn=g.g_sn where l.") + QLatin1String(k->lineNumber) +
                QStringLiteral("=? order by l.id"),
            {number}};
}

// An empty result has two causes: an unknown prefix, or a kind whose entry has no print kind.
QString documentQueryPrintKind(const QString& number)
{
    const DocKind* k = kindOf(number);
    return k ? QLatin1String(k->printKind) : QString();
}

}  // namespace statistics
