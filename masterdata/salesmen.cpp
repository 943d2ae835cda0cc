/*
 * Builds the queries behind a salesman's staff list, documents and document lines, computes his
 * totals and maintains his note and work log. The statement functions run nothing: they return SQL
 * with its parameters for the caller to execute, and the number of parameters depends on the
 * operator's restrictions. One table of document kinds drives both the document list and the
 * totals.
 */
#include "masterdata/salesmen.h"

#include "common/combo_sql.h"
#include "common/rights.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "masterdata/party_texts.h"


namespace masterdata {

namespace {

// One kind of document of the salesman's list.
struct SalesmanDocument {
    const char* table;
    const char* number;
    const char* due;
    const char* paid;
    const char* status;
    const char16_t* kind;
    int order;
};

// The order of the rows counts: salesmanTotals takes the first two as purchases and the last two
// as sales. The texts go into the SQL unescaped, so a kind must not contain a single quote. The
// last number is the sort key of the document list.
constexpr SalesmanDocument kDocuments[] = {
    {"jxc_jhd", "j_sn", "j_yfje", "j_sfje", "j_status", u"采购进货", 1},
    {"jxc_thd", "gl_djh", "th_yfje", "th_sfje", "th_status", u"采购退货", 2},
    {"jxc_lsxsd", "gl_djh", "ls_yfje", "ls_sfje", "ls_status", u"商品销售", 4},
    {"jxc_xsthd", "gl_djh", "th_yfje", "th_sfje", "th_status", u"销售退货", 5},
};

QString latin(const char* s)
{
    return QString::fromLatin1(s);
}

bool warehouseRestricted(const common::RunState& state)
{
    return state.operatorWarehouseBinding && state.curRoleCode != QStringView(common::kAdminRole);
}

}  // namespace

SalesmanStatement salesmanStaffStatement(const common::RunState& state, bool newestFirst)
{
    // Starts with a blank because it is appended directly to either form of the query.
    const QString order = newestFirst ? QStringLiteral(" order by a.id desc") : QStringLiteral(" order by a.id");
    if (common::partyRestricted(state))
        return {QStringLiteral("select * from jxc_user a where ") + common::boundToOperatorWarehousesSql(u"a.") + order,
                {state.curOperatorCode}};
    return {QStringLiteral("select * from jxc_user a") + order, {}};
}

SalesmanStatement salesmanDocumentsStatement(const common::RunState& state, const QString& salesman)
{
    SalesmanStatement s;
    QStringList parts;
    for (const SalesmanDocument& d : kDocuments) {
        // The first arg call fills %1 to %4, the next %5 and the last %6 and %7, since each call
        // replaces the lowest markers left. Only names from kDocuments are inserted this way; the
        // salesman is bound. The left joins keep documents whose staff or warehouse record is
        // gone.
        QString part = QStringLiteral(
                           "select a.%1 as djh,a.%2 as yfje,a.%3 as sfje,'%4' as zflx,b.u_name,c.ck_name,a.u_sn,%5 as dsort "
                           "from %6 a left join jxc_user b on a.u_sn=b.u_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                           "where a.u_sn=? and a.%7=1")
                           .arg(latin(d.number), latin(d.due), latin(d.paid), QString::fromUtf16(d.kind))
                           .arg(d.order)
                           .arg(latin(d.table), latin(d.status));
        // Parameters are positional, so they are pushed in the order of the question marks, part
        // by part: four salesman codes without the restriction, or salesman and operator
        // alternating, eight in all, with it.
        s.params.push_back(salesman);
        if (warehouseRestricted(state)) {
            part += QStringLiteral(" and a.ck_sn in (select ck_sn from jxc_ckxx where ") + common::warehouseHasOperatorSql()
                    + u')';
            s.params.push_back(state.curOperatorCode);
        }
        parts << part;
    }
    // UNION ALL keeps rows that happen to be identical, which a plain UNION would merge. The
    // closing order applies to the whole union: by kind first, then by number.
    s.sql = parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by dsort,djh");
    return s;
}

SalesmanStatement salesmanLinesStatement(const QString& number)
{
    // The left join keeps a ledger row whose product no longer exists; its name and unit are then
    // null.
    return {QStringLiteral(R"(
        select a.g_sn,b.g_name,b.dw_name,a.gl_sl as sl,a.gl_dj as dj,a.gl_zje as zje,a.gl_zje as je,a.gl_tax as tax,
            a.gl_dj as taxdj,a.gl_taxje as taxje
        from jxc_goodslist a left join jxc_goods b on a.g_sn=b.g_sn where a.gl_djh=? order by a.id)"),
            {number}};
}

SalesmanTotals salesmanTotals(db::TF_DataModule& dm, const QString& salesman)
{
    // total() yields 0 where sum() would yield null, so a salesman without documents needs no
    // special case.
    const auto total = [&](const SalesmanDocument& d) {
        return dm.getSqlValue(QStringLiteral("select total(%1) from %2 where u_sn=?").arg(latin(d.due), latin(d.table)),
                              {salesman})
            .toDouble();
    };
    // Returns are added with their stored sign: 1000 of receipts and a return stored as -200 give
    // 800. Rounding to 8 places removes binary residue such as that of 0.1 + 0.2.
    return {db::roundTo(total(kDocuments[0]) + total(kDocuments[1]), 8),
            db::roundTo(total(kDocuments[2]) + total(kDocuments[3]), 8)};
}

QString salesmanAmountText(double amount)
{
    return db::realText(db::roundTo(amount, 2));
}

void saveSalesmanNote(db::TF_DataModule& dm, const QString& salesman, const QString& typed)
{
    // Unlike a log entry, a blank note is accepted and clears the old one.
    dm.execSql(QStringLiteral("update jxc_user set u_note=? where u_sn=?"), {common::trimBlanks(typed), salesman});
}

QString saveSalesmanLog(db::TF_DataModule& dm, std::optional<qint64> id, const QString& salesman, const QString& date,
                        const QString& typed)
{
    // Trimmed before the test, so an entry of blanks alone is refused before anything is written.
    const QString note = common::trimBlanks(typed);
    if (note.isEmpty())
        return QString::fromUtf16(texts::kLogNoteRequired);
    // Without an id a row is added for the salesman. With one, only date and text change: the
    // salesman argument is ignored and the entry stays with its owner.
    if (!id)
        dm.execSql(QStringLiteral("insert into jxc_ywyrz (rz_rq,rz_note,u_sn) values (?,?,?)"),
                   {date, common::safeTextKeepSigns(note), salesman});
    else
        dm.execSql(QStringLiteral("update jxc_ywyrz set rz_rq=?,rz_note=? where id=?"),
                   {date, common::safeTextKeepSigns(note), db::Value(static_cast<long long>(*id))});
    return {};
}

void deleteSalesmanLog(db::TF_DataModule& dm, qint64 id)
{
    // Deletes at once and asks nothing, so a confirmation has to come before the call; an id that
    // does not exist removes no row.
    dm.execSql(QStringLiteral("delete from jxc_ywyrz where id=?"), {db::Value(static_cast<long long>(id))});
}

}  // namespace masterdata
