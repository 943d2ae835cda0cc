/*
 * Checks, stores, looks up and lists the entries of jxc_gdzc. saveAsset asks assetRefusal first
 * and then writes with one statement, so a refused entry leaves the table untouched. lookUpAsset
 * fills an entry from an earlier row of the same number, ready for a further increase or decrease
 * to be saved as its own row. assetQuery only builds text and parameters for a caller to run.
 */
#include "finance/assets.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/search.h"
#include "finance/texts.h"

namespace finance {

namespace {

QString t(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QString trimmed(const QString& s)
{
    return common::trimBlanks(s);
}

}  // namespace

QString assetRefusal(const AssetEntry& e)
{
    // Tested at the eight places that are stored, so 0.000000001 is refused as zero. A negative
    // amount passes, since it records a decrease.
    if (db::roundTo(e.amount, 8) == 0)
        return t(texts::kAssetAmountZero);
    if (trimmed(e.number).isEmpty())
        return t(texts::kAssetNumberMissing);
    if (trimmed(e.name).isEmpty())
        return t(texts::kAssetNameMissing);
    if (e.handler.isEmpty())
        return t(texts::kPickHandler);
    return {};
}

QString saveAsset(db::TF_DataModule& dm, const common::RunState& state, std::int64_t id, const AssetEntry& e)
{
    if (QString refusal = assetRefusal(e); !refusal.isEmpty())
        return refusal;
    // These thirteen values follow the column order of both statements below; the insert appends
    // the operator and the update appends the id for its where clause. Trimming before the cut
    // keeps leading blanks from using up the 16 characters.
    db::Params values{trimmed(e.number).left(kAssetNumberLength), trimmed(e.name), trimmed(e.kind), trimmed(e.unit),
                      trimmed(e.department), trimmed(e.months), trimmed(e.supplier), trimmed(e.innerClass),
                      trimmed(e.model), e.date, db::roundTo(e.amount, 8), common::safeText(trimmed(e.note)), e.handler};
    if (id == 0) {
        values.push_back(state.curOperatorName);
        dm.execSql(QStringLiteral("insert into jxc_gdzc (zc_bh, zc_mc, zc_lx, zc_dw, zc_bm, zc_zjys, zc_ghs, zc_nbfl, "
                                  "zc_ggxh, zc_rq, zc_je, zc_note, u_name, a_name) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    } else {
        values.push_back(static_cast<long long>(id));
        // a_name is not in the set list, so the row keeps the operator who first entered it.
        dm.execSql(QStringLiteral("update jxc_gdzc set zc_bh=?, zc_mc=?, zc_lx=?, zc_dw=?, zc_bm=?, zc_zjys=?, zc_ghs=?, "
                                  "zc_nbfl=?, zc_ggxh=?, zc_rq=?, zc_je=?, zc_note=?, u_name=? where id=?"),
                   values);
    }
    return {};
}

void deleteAsset(db::TF_DataModule& dm, std::int64_t id)
{
    dm.execSql(QStringLiteral("delete from jxc_gdzc where id=?"), {static_cast<long long>(id)});
}

// On false, for a blank or unknown number, the caller's entry is left as it was.
bool lookUpAsset(db::TF_DataModule& dm, const QString& number, AssetEntry& e)
{
    const QString no = trimmed(number);
    if (no.isEmpty())
        return false;
    db::Statement q(dm.ADOConn, QStringLiteral("select zc_mc, zc_lx, zc_rq, zc_dw, zc_bm, zc_zjys, zc_ggxh, zc_nbfl, "
                                               "zc_ghs, u_name, zc_note from jxc_gdzc where zc_bh=? order by id limit 1"));
    q.bind({no});
    if (!q.step())
        return false;
    e.number = no;
    // The indexes follow the select list and not the struct: 6 is zc_ggxh, the model, and 7 is
    // zc_nbfl, the inner class.
    e.name = q.value(0).toText();
    e.kind = q.value(1).toText();
    e.date = q.value(2).toText();
    e.unit = q.value(3).toText();
    e.department = q.value(4).toText();
    e.months = q.value(5).toText();
    e.model = q.value(6).toText();
    e.innerClass = q.value(7).toText();
    e.supplier = q.value(8).toText();
    e.handler = q.value(9).toText();
    e.note = q.value(10).toText();
    // The earlier row's amount is not carried over; assetRefusal turns the entry down until a new
    // one is set.
    e.amount = 0;
    return true;
}

common::documents::Query assetQuery(const AssetSearch& s)
{
    // Placeholders are positional, so a condition added to where must push its parameters at the
    // same point in the sequence: dates, key, ids.
    db::Params params{db::dateText(s.from), db::dateText(s.to)};
    QString where = QStringLiteral("zc_rq>=? and zc_rq<=?");
    if (s.filter == AssetFilter::Increase)
        where += QStringLiteral(" and zc_je>0");
    else if (s.filter == AssetFilter::Decrease)
        where += QStringLiteral(" and zc_je<0");
    // Bound and literal: number, name, class and model are stored as typed, so a key made safe
    // ("-" to its full-width twin) would miss them.
    if (const QString key = db::searchKey(trimmed(s.key)); !key.isEmpty())
        where += QStringLiteral(" and ")
                 + db::anyFieldContains({QStringLiteral("zc_bh"), QStringLiteral("zc_mc"), QStringLiteral("zc_lx"),
                                         QStringLiteral("zc_ggxh"), QStringLiteral("zc_note")},
                                        key, params);
    // With two ids the text becomes (conditions) or id in (?,?), so these rows appear even outside
    // the dates, filter and key. An empty list skips the step and avoids an empty "in ()".
    if (!s.alsoShown.empty()) {
        QStringList marks;
        for (const std::int64_t id : s.alsoShown) {
            marks << QStringLiteral("?");
            params.push_back(static_cast<long long>(id));
        }
        where = u'(' + where + QStringLiteral(") or id in (") + marks.join(u',') + u')';
    }
    return {QStringLiteral("select * from jxc_gdzc where ") + where + QStringLiteral(" order by id"), params};
}

}  // namespace finance
